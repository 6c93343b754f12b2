#include "tools/noxlabel/slow_call_note.h"

#include <string>

namespace noxlabel {
namespace {

constexpr auto kSecond = std::chrono::seconds(1);

}  // namespace

SlowCallNote::SlowCallNote(ProgressBar& progress, QueueWatch& queue)
    : progress_(progress), queue_(queue), ticker_([this] { Tick(); }) {}

SlowCallNote::~SlowCallNote() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
  }
  stop_.notify_one();
  ticker_.join();
}

// Wakes once a second while no call runs (a call is not told to the ticker, which would
// cost a wake-up each), and at each whole second of a call that runs.
void SlowCallNote::Tick() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!finished_) {
    const auto now = std::chrono::steady_clock::now();
    auto wake = now + kSecond;
    if (inCall_) {
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - callStart_);
      if (seconds >= kSecond) {
        // Noted under the lock: the call's end, and the progress bar's next update, wait.
        progress_.Note("waiting for room in the printer's queue, " + std::to_string(seconds.count()) + " s");
        queue_.Observe();
      }
      wake = callStart_ + seconds + kSecond;
    }
    stop_.wait_until(lock, wake, [this] { return finished_; });
  }
}

SlowCallNote::Call::Call(SlowCallNote& note) : note_(note) {
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> lock(note_.mutex_);
  note_.inCall_ = true;
  note_.callStart_ = now;
}

SlowCallNote::Call::~Call() {
  std::lock_guard<std::mutex> lock(note_.mutex_);
  note_.inCall_ = false;
}

}  // namespace noxlabel
