/*
 * Draws a progress line over itself: each drawing returns to the line's start, writes the new text
 * and erases what an earlier, longer one left behind. Update and Note share the last drawn count,
 * and drawn_ makes Clear write only when there is a line to erase.
 */
#include "tools/noxlabel/progress_bar.h"

namespace noxlabel {
namespace {

constexpr int kBarWidth = 30;

}  // namespace

ProgressBar::ProgressBar(std::FILE* stream, bool enabled, std::string caption, long total)
    : stream_(stream), enabled_(enabled && total > 0), caption_(std::move(caption)), total_(total) {}

ProgressBar::~ProgressBar() { Clear(); }

std::string ProgressBar::Render(const std::string& caption, long done, long total, int width) {
  if (total <= 0) total = 1;
  if (done < 0) done = 0;
  if (done > total) done = total;
  // Rounds down, so the bar is full only at the total: 50 of 100 at width 10 fills 5 cells.
  const long filled = done * width / total;
  std::string line = caption + " [";
  line.append(static_cast<size_t>(filled), '#');
  line.append(static_cast<size_t>(width - filled), '.');
  const std::string count = std::to_string(done) + "/" + std::to_string(total);
  const std::string totalText = std::to_string(total);
  line += "] ";
  // Pads the count to its widest form so that it does not shift: 50/100 has 6 characters of a
  // possible 7 and gets one space.
  line.append(2 * totalText.size() + 1 - count.size(), ' ');
  return line + count;
}

// Redraws only when a thousandth more is done, so a long run writes about a thousand lines.
void ProgressBar::Update(long done) {
  if (!enabled_) return;
  const int permille = static_cast<int>(done * 1000 / total_);
  if (permille == lastPermille_ && done != total_) return;
  lastPermille_ = permille;
  lastDone_ = done;
  std::fprintf(stream_, "\r%s\033[K", Render(caption_, done, total_, kBarWidth).c_str());
  std::fflush(stream_);
  drawn_ = true;
}

void ProgressBar::Note(const std::string& note) {
  if (!enabled_) return;
  std::fprintf(stream_, "\r%s  %s\033[K", Render(caption_, lastDone_, total_, kBarWidth).c_str(), note.c_str());
  std::fflush(stream_);
  drawn_ = true;
}

void ProgressBar::Clear() {
  if (!drawn_) return;
  std::fprintf(stream_, "\r\033[K");
  std::fflush(stream_);
  drawn_ = false;
}

}  // namespace noxlabel
