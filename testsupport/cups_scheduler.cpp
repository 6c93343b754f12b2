/*
 * Runs a throwaway cupsd for tests in a temporary folder, with queues whose output lands in files
 * there. Start comes first: it picks the folder, socket and port, writes the configuration, has
 * cupsd check it and then launches the server. Queues are added by running lpadmin against that
 * socket, job state is asked through the CUPS client library, and printed data is read from the
 * device files. Failed starts leave their reason in problem_. Stop ends the process and deletes
 * the folder, so device data must be read before it.
 */
#include "testsupport/cups_scheduler.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

extern char** environ;

namespace cupstest {
namespace {

constexpr char kCupsd[] = "/usr/sbin/cupsd";
// LabelPpd names this filter for each document format, so Start looks for it before it launches
// anything.
constexpr char kCopyFilter[] = "/usr/lib/cups/filter/gziptoany";
// A Unix socket's path must fit sockaddr_un (108 bytes with its terminator).
constexpr size_t kSocketPathRoom = sizeof(sockaddr_un{}.sun_path) - 1;

using Clock = std::chrono::steady_clock;

// The flush before the test makes a write that fails only when the buffer is emptied, as on a full
// disk, count as a failure.
bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::trunc);
  out << text;
  return bool(out.flush());
}

// A file that cannot be opened reads as an empty string, so callers cannot tell a missing file
// from an empty one.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Tail(const std::string& text, size_t bytes) {
  return text.size() <= bytes ? text : text.substr(text.size() - bytes);
}

// A short folder the scheduler's filters (run as user lp when we are root) can reach.
std::string BaseFolder() {
  // A relative or unset TMPDIR falls back to /tmp. The 32 bytes leave room for what Start appends:
  // "/cups.XXXXXX" takes 12 and "/cups.sock" 10. With 107 usable bytes, a base of up to 74
  // characters is accepted.
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
  return base.size() + 32 < kSocketPathRoom ? base : std::string("/tmp");
}

// Runs argv with extra environment settings, output to log; true when it exits with 0.
// With background, returns at once with the process id there.
bool Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
           const std::string& log, pid_t* background) {
  // The argument and environment lists are built before fork, so that the child does not allocate
  // memory for them; another thread could have held the heap lock at the moment of the fork.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> environment(extraEnvironment);
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string setting = *entry;
    bool replaced = false;
    for (const std::string& extra : extraEnvironment) {
      // Compares names up to and including the equals sign: an extra "CUPS_SERVER=/x" replaces an
      // inherited "CUPS_SERVER=..." but leaves "CUPS_SERVERX=..." in place.
      replaced = replaced || setting.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
    }
    if (!replaced) environment.push_back(setting);
  }
  std::vector<char*> envp;
  // The pointers are taken only once environment is complete, because a later push_back could move
  // the strings.
  for (std::string& setting : environment) envp.push_back(setting.data());
  envp.push_back(nullptr);

  // Taken before fork so that the child can compare it with getppid(). If the parent died before
  // prctl took effect, no death signal would come, and the child must leave by itself.
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // A scheduler outlives no crashed test: it is stopped when the test program ends.
    if (background != nullptr && (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)) _exit(127);
    int input = open("/dev/null", O_RDONLY);
    int output = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (input < 0 || output < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0 || dup2(output, 2) < 0) _exit(127);
    execvpe(args[0], args.data(), envp.data());
    // Reached only when exec failed. A foreground call then returns false; a background caller
    // learns of it only by waiting for the process, as WaitUntilAccepting does.
    _exit(127);
  }
  if (background != nullptr) {
    *background = pid;
    return true;
  }
  int status = 0;
  // Retried after a signal: status is still 0 then, which would read as a successful exit.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A port nobody listens on now (the scheduler takes it a moment later).
int FreeLoopbackPort() {
  // Binding to port 0 lets the kernel choose a free port, and getsockname tells which one it was.
  // A failed step gives 0, which Start reports as an error.
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

bool Accepts(const std::string& socketPath) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address is zeroed and the copy stops one byte short of the array, so the path stays
  // terminated.
  std::strncpy(address.sun_path, socketPath.c_str(), kSocketPathRoom);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

struct HttpCloser {
  void operator()(http_t* http) const { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpCloser>;

Http Connect(const std::string& socketPath) {
  // A host name that begins with a slash makes libcups use the Unix socket, so the port number has
  // no effect. The connection attempt is given 5000 ms; on failure the pointer is null.
  return Http(httpConnect2(socketPath.c_str(), 631, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr));
}

// Asks the scheduler for the media attribute of one job. cupsDoRequest frees the request itself,
// so only the response is deleted here. A failed request or a job without media gives an empty
// name.
std::string JobMedia(http_t* http, int job) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  char uri[64];
  std::snprintf(uri, sizeof uri, "ipp://localhost/jobs/%d", job);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "media");
  ipp_t* response = cupsDoRequest(http, request, "/");
  ipp_attribute_t* media = ippFindAttribute(response, "media", IPP_TAG_ZERO);
  std::string name =
      media != nullptr && ippGetString(media, 0, nullptr) != nullptr ? ippGetString(media, 0, nullptr) : "";
  ippDelete(response);
  return name;
}

struct LabelSize {
  const char* name;
  double width, length;  // points
};
// Points are 1/72 inch: 54 mm / 25.4 * 72 = 153.07. LabelPpd spells out the first name as the
// default size, so renaming it here means changing it there too.
constexpr LabelSize kLabelSizes[] = {{"54x101mm", 153.07, 286.30}, {"28x89mm", 79.37, 252.28}};

// One line a size: "<keyword> <size>: <value>", the value made from width and length.
template <typename Value>
std::string SizeLines(const char* keyword, Value value) {
  // With Dimensions as the value, the first line for PaperDimension reads *PaperDimension
  // 54x101mm: "153.07 286.3".
  std::ostringstream out;
  for (const LabelSize& size : kLabelSizes)
    out << '*' << keyword << ' ' << size.name << ": \"" << value(size) << "\"\n";
  return out.str();
}

std::string PageDevice(const LabelSize& size) {
  std::ostringstream out;
  out << "<</PageSize[" << size.width << ' ' << size.length << "]/ImagingBBox null>>setpagedevice";
  return out.str();
}

std::string Dimensions(const LabelSize& size) {
  std::ostringstream out;
  out << size.width << ' ' << size.length;
  return out.str();
}

}  // namespace

// Builds the PPD as one text from the queue's model, formats and dpi and from kLabelSizes. Only
// 203 and 300 dpi are offered as choices, so queue.dpi has to be one of them for the default to
// name an existing choice. The margins are zero, so the imageable area is the whole label. Custom
// sizes, when allowed, run from 36 to 288 points in width and from 36 to 1440 in height, that is
// up to 4 by 20 inches.
std::string LabelPpd(const QueueSpec& queue) {
  std::ostringstream ppd;
  ppd << "*PPD-Adobe: \"4.3\"\n"
         "*FormatVersion: \"4.3\"\n"
         "*FileVersion: \"1.0\"\n"
         "*LanguageVersion: English\n"
         "*LanguageEncoding: ISOLatin1\n"
         "*PCFileName: \"NOXTEST.PPD\"\n"
         "*Manufacturer: \"Tessaly\"\n"
      << "*Product: \"(" << queue.model << ")\"\n"
      << "*ModelName: \"" << queue.model << "\"\n"
      << "*ShortNickName: \"" << queue.model << "\"\n"
      << "*NickName: \"" << queue.model << "\"\n"
      << "*PSVersion: \"(3010.000) 0\"\n"
         "*LanguageLevel: \"3\"\n"
         "*ColorDevice: False\n"
         "*DefaultColorSpace: Gray\n"
         "*FileSystem: False\n"
         "*Throughput: \"1\"\n"
         "*LandscapeOrientation: Plus90\n"
         "*TTRasterizer: Type42\n"
         "*cupsVersion: 2.4\n"
         "*cupsManualCopies: True\n";
  // gziptoany copies what it is given: without a program the file device gets nothing.
  for (const std::string& format : queue.formats) {
    // The fields are source type, destination type, relative cost and program. Equal types, as in
    // "image/png image/png 0 gziptoany", mean that the document is not converted.
    ppd << "*cupsFilter2: \"" << format << ' ' << format << " 0 gziptoany\"\n";
  }
  ppd << "*OpenUI *PageSize/Media Size: PickOne\n"
         "*OrderDependency: 10 AnySetup *PageSize\n"
         "*DefaultPageSize: 54x101mm\n"
      << SizeLines("PageSize", PageDevice)
      << "*CloseUI: *PageSize\n"
         "*OpenUI *PageRegion/Media Size: PickOne\n"
         "*OrderDependency: 10 AnySetup *PageRegion\n"
         "*DefaultPageRegion: 54x101mm\n"
      << SizeLines("PageRegion", PageDevice)
      << "*CloseUI: *PageRegion\n"
         "*DefaultImageableArea: 54x101mm\n"
      << SizeLines("ImageableArea", [](const LabelSize& size) { return "0 0 " + Dimensions(size); })
      << "*DefaultPaperDimension: 54x101mm\n"
      << SizeLines("PaperDimension", Dimensions)
      << "*HWMargins: 0 0 0 0\n"
      << (queue.customSizes ? "*MaxMediaWidth: \"288\"\n"
                              "*MaxMediaHeight: \"1440\"\n"
                              "*CustomPageSize True: \"pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>setpagedevice\"\n"
                              "*ParamCustomPageSize Width: 1 points 36 288\n"
                              "*ParamCustomPageSize Height: 2 points 36 1440\n"
                              "*ParamCustomPageSize WidthOffset: 3 points 0 0\n"
                              "*ParamCustomPageSize HeightOffset: 4 points 0 0\n"
                              "*ParamCustomPageSize Orientation: 5 int 0 0\n"
                            : "")
      << "*OpenUI *Resolution/Resolution: PickOne\n"
         "*OrderDependency: 10 AnySetup *Resolution\n"
      << "*DefaultResolution: " << queue.dpi << "dpi\n"
      << "*Resolution 203dpi/203 dpi: \"<</HWResolution[203 203]>>setpagedevice\"\n"
         "*Resolution 300dpi/300 dpi: \"<</HWResolution[300 300]>>setpagedevice\"\n"
         "*CloseUI: *Resolution\n"
         "*DefaultFont: Courier\n"
         "*Font Courier: Standard \"(002.004)\" Standard ROM\n";
  return ppd.str();
}

PrivateScheduler::~PrivateScheduler() { Stop(); }

// Needs folder_, socket_ and tcpPort_ to be set already, since they are written into the files.
bool PrivateScheduler::WriteConfiguration() {
  const std::string& f = folder_;
  // mkdir makes no parent folders, so a parent has to stand before its children in this list.
  for (const char* sub : {"/etc", "/etc/ppd", "/spool", "/spool/tmp", "/cache", "/state", "/log", "/out", "/ppd"}) {
    if (mkdir((f + sub).c_str(), 0755) != 0) return false;
  }
  // FileDevice Yes admits the file: device addresses that AddQueue gives its queues. The paths
  // point into the private folder, away from the system's own scheduler.
  std::string files = "ServerRoot " + f + "/etc\nRequestRoot " + f + "/spool\nTempDir " + f + "/spool/tmp\nCacheDir " +
                      f + "/cache\nStateDir " + f + "/state\nAccessLog " + f + "/log/access_log\nErrorLog " + f +
                      "/log/error_log\nPageLog " + f + "/log/page_log\nPrintcap " + f +
                      "/printcap\nFileDevice Yes\nSystemGroup root\n";
  // PreserveJobHistory keeps finished jobs listed, which WaitForQueue and JobCount depend on.
  // JobPrivateValues none leaves job attributes such as the title readable, and the open policy
  // lets lpadmin work without a password. MaxJobs is left out at 0, so that the default of CUPS
  // applies.
  std::string daemon = "LogLevel info\nListen " + socket_ + "\nListen " + TcpAddress() +
                       "\nBrowsing No\nBrowseLocalProtocols none\nDefaultShared No\nWebInterface No\n"
                       "DefaultAuthType None\nMaxJobTime 60\nPreserveJobHistory Yes\nPreserveJobFiles No\n" +
                       (maxJobs_ > 0 ? "MaxJobs " + std::to_string(maxJobs_) + "\n" : std::string()) +
                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
                       "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                       "  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n";
  return WriteFile(f + "/etc/cups-files.conf", files) && WriteFile(f + "/etc/cupsd.conf", daemon);
}

// After a failure the folder, and after a timeout also the process, stay until Stop or the
// destructor clears them away.
bool PrivateScheduler::Start() {
  if (access(kCupsd, X_OK) != 0) {
    problem_ = std::string(kCupsd) + " is missing (Debian package cups-daemon)";
    return false;
  }
  if (access(kCopyFilter, X_OK) != 0) {
    problem_ = std::string(kCopyFilter) + " is missing (Debian package cups-core-drivers)";
    return false;
  }
  std::string pattern = BaseFolder() + "/cups.XXXXXX";
  // mkdtemp replaces the X characters in place, so pattern holds the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    problem_ = "cannot make a folder under " + BaseFolder() + ": " + std::strerror(errno);
    return false;
  }
  folder_ = pattern;
  socket_ = folder_ + "/cups.sock";
  tcpPort_ = FreeLoopbackPort();
  if (tcpPort_ == 0) {
    problem_ = std::string("no free port on the loopback interface: ") + std::strerror(errno);
    return false;
  }
  // The filters run as user lp when we are root: they must reach the PPDs and the spool.
  chmod(folder_.c_str(), 0755);
  if (!WriteConfiguration()) {
    problem_ = "cannot write the scheduler's configuration in " + folder_;
    return false;
  }
  std::string conf = folder_ + "/etc/cupsd.conf";
  std::string files = folder_ + "/etc/cups-files.conf";
  std::string out = folder_ + "/log/cupsd.out";
  // With -t cupsd only checks the configuration and exits, so this run is waited for and its
  // output explains a refusal.
  if (!Spawn({kCupsd, "-t", "-c", conf, "-s", files}, {}, out, nullptr)) {
    problem_ = "cupsd refuses the configuration: " + Tail(ReadFile(out), 600);
    return false;
  }
  // With -f cupsd stays in the foreground, so pid_ is the server itself. If it detached, pid_
  // would name a process that had already ended, and Stop could not reach the server.
  if (!Spawn({kCupsd, "-f", "-c", conf, "-s", files}, {}, out, &pid_)) {
    problem_ = std::string("cannot start cupsd: ") + std::strerror(errno);
    pid_ = -1;
    return false;
  }
  return WaitUntilAccepting();
}

bool PrivateScheduler::WaitUntilAccepting() {
  auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    int status = 0;
    // Looking for an exit before connecting reports an early death at once and not after ten
    // seconds. This call also reaps the process, so pid_ is reset to keep Stop from signalling a
    // number the system may have given to another process.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      problem_ = "cupsd exited at start: " + Tail(ReadFile(folder_ + "/log/cupsd.out"), 300) +
                 Tail(ReadFile(folder_ + "/log/error_log"), 600);
      return false;
    }
    if (Accepts(socket_)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  problem_ = "cupsd does not accept connections on " + socket_ + " after 10 s";
  return false;
}

// May be called again, or after a failed Start: pid_ and folder_ are reset once dealt with, so a
// second call does nothing.
void PrivateScheduler::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    auto deadline = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    // waitpid gives 0 as long as the process still runs, and its id once it has ended.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
  }
  if (!folder_.empty()) {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing, which matters because
    // the destructor calls Stop.
    std::filesystem::remove_all(folder_, ignored);
    folder_.clear();
  }
}

bool PrivateScheduler::RunTool(const std::vector<std::string>& argv) {
  // CUPS_SERVER is set for the tool alone; the environment of the test program stays as it was.
  return Spawn(argv, {"CUPS_SERVER=" + socket_}, ToolLog(), nullptr);
}

// The first match decides where the driver comes from: raw, then a named driver, and otherwise our
// own PPD, written into the folder. A raw queue therefore ignores model, dpi and formats.
bool PrivateScheduler::AddQueue(const QueueSpec& queue) {
  // -E has to come after -p: there it enables the queue and lets it accept jobs, whereas before -p
  // it asks for encryption.
  std::vector<std::string> argv = {"lpadmin", "-p", queue.name, "-E", "-v", "file://" + DevicePath(queue.name)};
  if (queue.raw) {
    argv.insert(argv.end(), {"-m", "raw"});
  } else if (!queue.driver.empty()) {
    argv.insert(argv.end(), {"-m", queue.driver});
  } else {
    std::string ppd = folder_ + "/ppd/" + queue.name + ".ppd";
    if (!WriteFile(ppd, LabelPpd(queue))) return false;
    argv.insert(argv.end(), {"-P", ppd});
  }
  if (!queue.info.empty()) argv.insert(argv.end(), {"-D", queue.info});
  if (!queue.location.empty()) argv.insert(argv.end(), {"-L", queue.location});
  for (const std::string& option : queue.options) argv.insert(argv.end(), {"-o", option});
  if (!RunTool(argv)) {
    problem_ = "lpadmin cannot add " + queue.name + ": " + Tail(ReadFile(ToolLog()), 600);
    return false;
  }
  return true;
}

// lpadmin creates the class when its first member is added, so members must not be empty. A member
// that fails ends the loop, and those added before it stay in the class.
bool PrivateScheduler::AddClass(const std::string& name, const std::vector<std::string>& members) {
  for (const std::string& member : members) {
    if (!RunTool({"lpadmin", "-p", member, "-c", name})) {
      problem_ = "lpadmin cannot add " + member + " to class " + name + ": " + Tail(ReadFile(ToolLog()), 600);
      return false;
    }
  }
  return RunTool({"cupsenable", name}) && RunTool({"cupsaccept", name});
}

// A queue that has printed nothing yet has no device file or an empty one; both give an empty
// vector.
std::vector<unsigned char> PrivateScheduler::DeviceBytes(const std::string& queue) const {
  std::string bytes = ReadFile(DevicePath(queue));
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

void PrivateScheduler::ClearDevice(const std::string& queue) const { WriteFile(DevicePath(queue), ""); }

// Polls until the queue is idle, then picks the newest job. A result with id 0 means that the wait
// timed out, the connection failed or the queue has had no job.
FinishedJob PrivateScheduler::WaitForQueue(const std::string& queue, double seconds) const {
  FinishedJob finished;
  Http http = Connect(socket_);
  if (http == nullptr) return finished;
  auto deadline = Clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000));
  for (;;) {
    cups_job_t* jobs = nullptr;
    int active = cupsGetJobs2(http.get(), &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(active, jobs);
    // A failed request gives -1 and not 0, so it is tried again until the deadline and not taken
    // for an idle queue.
    if (active == 0) break;
    if (Clock::now() > deadline) return finished;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  cups_job_t* jobs = nullptr;
  int count = cupsGetJobs2(http.get(), &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  for (int i = 0; i < count; ++i) {
    // Keeps the highest id whatever order the list comes in: 4, 7, 5 ends with job 7.
    if (jobs[i].id <= finished.id) continue;
    finished.id = jobs[i].id;
    finished.state = jobs[i].state;
    finished.name = jobs[i].title != nullptr ? jobs[i].title : "";
  }
  cupsFreeJobs(count, jobs);
  // The media is asked for separately, because the job list does not carry it.
  if (finished.id > 0) finished.media = JobMedia(http.get(), finished.id);
  return finished;
}

int PrivateScheduler::JobCount(const std::string& queue) const { return CountJobs(queue, CUPS_WHICHJOBS_ALL); }

int PrivateScheduler::ActiveJobCount(const std::string& queue) const { return CountJobs(queue, CUPS_WHICHJOBS_ACTIVE); }

// The 0 passed to cupsGetJobs2 asks for the jobs of all users. A result of -1 means that the
// connection or the request failed, which differs from 0 for no jobs.
int PrivateScheduler::CountJobs(const std::string& queue, int which) const {
  Http http = Connect(socket_);
  if (http == nullptr) return -1;
  cups_job_t* jobs = nullptr;
  int count = cupsGetJobs2(http.get(), &jobs, queue.c_str(), 0, which);
  cupsFreeJobs(count, jobs);
  return count;
}

}  // namespace cupstest
