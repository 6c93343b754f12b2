// A private CUPS scheduler for tests: its own configuration folder, a Unix socket, no
// browsing, file devices allowed; queues with small PPD files of our own whose copy
// filter hands our documents to a file unchanged. Stopped by its process id.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace cupstest {

struct QueueSpec {
  std::string name;
  std::string model;                 // the PPD's model name: the queue's make and model
  int dpi = 300;                     // its default resolution
  std::vector<std::string> formats;  // document formats copied to the device unchanged
  std::string info;                  // lpadmin -D
  std::string location;              // lpadmin -L
  bool raw = false;                  // no PPD at all: a raw queue
  std::string driver;                // lpadmin -m: a driver of the system (drv:///..., dymo:...)
  std::vector<std::string> options;  // lpadmin -o: the queue's defaults ("Resolution=300dpi")
  bool customSizes = true;           // our own PPD: custom page sizes allowed
};

struct FinishedJob {
  int id = 0;
  int state = 0;  // IPP job state; 0 when the wait timed out
  std::string name;
  std::string media;
};

class PrivateScheduler {
 public:
  PrivateScheduler() = default;
  ~PrivateScheduler();
  PrivateScheduler(const PrivateScheduler&) = delete;
  PrivateScheduler& operator=(const PrivateScheduler&) = delete;

  // Starts cupsd and waits until it accepts connections; false with Problem() saying
  // why (cupsd missing, refusing its configuration, exiting early, not answering).
  bool Start();
  // SIGTERM to the scheduler's pid, SIGKILL after ten seconds; removes its folder.
  void Stop();
  const std::string& Problem() const { return problem_; }
  const std::string& Socket() const { return socket_; }
  // It also listens on the loopback interface: "127.0.0.1:<port>".
  std::string TcpAddress() const { return "127.0.0.1:" + std::to_string(tcpPort_); }

  bool AddQueue(const QueueSpec& queue);
  // A class of queues (lpadmin -c), accepting and enabled.
  bool AddClass(const std::string& name, const std::vector<std::string>& members);
  // The scheduler's job limit (MaxJobs, active jobs at once); before Start. 0: CUPS's
  // default, 500.
  void SetMaxJobs(int maxJobs) { maxJobs_ = maxJobs; }
  // Runs a CUPS command-line tool (lpadmin, cupsreject, ...) against this scheduler.
  bool RunTool(const std::vector<std::string>& argv);

  std::string DevicePath(const std::string& queue) const { return folder_ + "/out/" + queue + ".prn"; }
  std::vector<unsigned char> DeviceBytes(const std::string& queue) const;
  // Empties the device file, so that the next job's data is told from the last one's.
  void ClearDevice(const std::string& queue) const;

  // Waits until queue has no job left to do, then describes its newest job.
  FinishedJob WaitForQueue(const std::string& queue, double seconds = 30) const;
  // Jobs the scheduler has, of every state; ActiveJobCount: those not finished.
  int JobCount(const std::string& queue) const;
  int ActiveJobCount(const std::string& queue) const;

 private:
  bool WriteConfiguration();
  bool WaitUntilAccepting();
  int CountJobs(const std::string& queue, int which) const;
  std::string ToolLog() const { return folder_ + "/log/tools.out"; }

  std::string folder_;
  std::string socket_;
  std::string problem_;
  int tcpPort_ = 0;
  int maxJobs_ = 0;
  pid_t pid_ = -1;
};

// The text of our own PPD for a label printer (the queue's model, resolution, sizes
// and copy filters).
std::string LabelPpd(const QueueSpec& queue);

}  // namespace cupstest
