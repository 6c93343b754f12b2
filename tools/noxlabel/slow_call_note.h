// A call that takes longer than a second (a full CUPS queue the library waits on) shown
// on the progress bar as a wait, counted in seconds, with the queue's jobs watched on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tools/noxlabel/printer_queues.h"
#include "tools/noxlabel/progress_bar.h"

namespace noxlabel {

// One ticker thread for a whole run, not one a call: a call only notes its start and
// end under an uncontended lock, which costs no system call.
class SlowCallNote {
 public:
  SlowCallNote(ProgressBar& progress, QueueWatch& queue);
  ~SlowCallNote();
  SlowCallNote(const SlowCallNote&) = delete;
  SlowCallNote& operator=(const SlowCallNote&) = delete;

  // While it lives, the call it wraps is watched.
  class Call {
   public:
    explicit Call(SlowCallNote& note);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

   private:
    SlowCallNote& note_;
  };

 private:
  void Tick();

  ProgressBar& progress_;
  QueueWatch& queue_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool finished_ = false;
  bool inCall_ = false;
  std::chrono::steady_clock::time_point callStart_;
  std::thread ticker_;
};

}  // namespace noxlabel
