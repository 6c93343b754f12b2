// noxlabel's side of CUPS queues: binding a queue to a model in the user's printer
// settings, listing the queues bound to none, and waiting for a batch's jobs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <chrono>
#include <map>
#include <set>
#include <mutex>
#include <string>

#include "platform/spool/cups_jobs.h"
#include "tools/noxlabel/command_line.h"
#include "tools/noxlabel/progress_bar.h"

namespace noxlabel {

// printers bind QUEUE MODEL and printers unbind QUEUE: checked against the server's
// queues and the library's models, then written to the settings.
int RunPrinterBinding(const CommandLine& command, std::FILE* out, std::FILE* err);

// Lines for printers --all, on err so that the names stay one a line on standard
// output: each CUPS queue bound to no model, with its make and model, and how to bind
// one. Nothing when there is none.
void ListUnboundQueues(std::FILE* err);

// Whether printer is a queue of the CUPS server.
bool IsCupsQueue(const std::string& printer);

// After a label failed to print on printer: when it is a CUPS queue, what the queue
// offers a label of that size (the media and its margins, or that none holds it), for
// the library refuses a label no media holds or whose ink the margins would crop.
// Empty for any other printer.
std::string QueueRefusalHint(const std::string& printer, int32_t widthMm, int32_t lengthMm);

// The jobs a batch sends to one CUPS queue, seen from the queue.
class QueueWatch {
 public:
  // Notes the queue's newest job; false (and Watching() false) when printer is no CUPS
  // queue.
  bool Start(const std::string& printer);
  bool Watching() const { return watching_; }
  // Notes how the batch's jobs stand, at most twice a second: called while the batch is
  // sent, so that no job the scheduler later forgets goes uncounted.
  void Observe();
  // Waits until the queue has no job of the batch left to do, showing how many are
  // left on err's terminal; prints the count of labels printed and names the jobs that
  // failed or were cancelled. Returns false when any did, or the queue cannot be asked.
  bool WaitForJobs(size_t labels, std::FILE* out, std::FILE* err);

 private:
  bool Ask();

  std::string queue_;
  int32_t newestBefore_ = 0;
  bool watching_ = false;
  std::mutex mutex_;  // Observe runs on SlowCallNote's ticker too
  std::map<int32_t, spool::CupsJobState> jobs_;  // by job id, the last state seen
  std::set<int32_t> forgotten_;                  // seen unfinished, then gone from the list
  std::chrono::steady_clock::time_point lastAsked_;
};

}  // namespace noxlabel
