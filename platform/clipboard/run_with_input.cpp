// A desktop clipboard tool gets the picture through a pipe. Its output goes to /dev/null:
// the tools stay in the background to serve the clipboard, and must not hold our
// standard output open. SIGPIPE is blocked while we write, so a tool that exits early
// gives EPIPE instead of ending this process.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/clipboard/clipboard_io.h"

extern char** environ;

namespace clipboard::detail {
namespace {

// The tools take a picture in milliseconds; a stuck one must not hang the label library.
constexpr int kWriteTimeoutMs = 2000;
constexpr auto kExitTimeout = std::chrono::seconds(2);

class SigpipeBlocked {
 public:
  SigpipeBlocked() {
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous_);
  }
  ~SigpipeBlocked() {
    if (!wasPending_) {
      // Swallow a SIGPIPE our own write raised, then restore the mask.
      sigset_t pipeOnly;
      sigemptyset(&pipeOnly);
      sigaddset(&pipeOnly, SIGPIPE);
      const timespec noWait{0, 0};
      while (sigtimedwait(&pipeOnly, nullptr, &noWait) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeBlocked(const SigpipeBlocked&) = delete;
  SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

 private:
  sigset_t previous_{};
  bool wasPending_ = false;
};

bool FeedPipe(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    pollfd ready{fd, POLLOUT, 0};
    const int polled = ::poll(&ready, 1, kWriteTimeoutMs);
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0 || (ready.revents & (POLLERR | POLLHUP)) != 0) return false;
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (written <= 0) return false;
    data += written;
    size -= size_t(written);
  }
  return true;
}

// Waits for the child; one that does not finish in time is killed.
bool WaitForExit(pid_t child) {
  const auto deadline = std::chrono::steady_clock::now() + kExitTimeout;
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0 && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(child, SIGKILL);
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

pid_t Spawn(const std::vector<std::string>& arguments, int inputFd) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  posix_spawn_file_actions_adddup2(&actions, inputFd, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? child : -1;
}

}  // namespace

bool RunWithInput(const std::vector<std::string>& arguments, const uint8_t* data, size_t size) {
  if (arguments.empty() || arguments[0].empty()) return false;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  const pid_t child = Spawn(arguments, ends[0]);
  ::close(ends[0]);
  if (child < 0) {
    ::close(ends[1]);
    return false;
  }
  ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
  bool fed = false;
  {
    SigpipeBlocked guard;
    fed = FeedPipe(ends[1], data, size);
    ::close(ends[1]);
  }
  const bool exited = WaitForExit(child);
  return fed && exited;
}

}  // namespace clipboard::detail
