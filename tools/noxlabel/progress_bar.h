// A one-line progress bar on a terminal; silent when the stream is not one.
#pragma once

#include <cstdio>
#include <string>

namespace noxlabel {

class ProgressBar {
 public:
  // enabled: usually isatty(fileno(stream)).
  ProgressBar(std::FILE* stream, bool enabled, std::string caption, long total);
  ~ProgressBar();  // clears the line

  void Update(long done);
  // Redraws the last state with a note after it ("... 519/1000  waiting ..."); the next
  // Update drops the note.
  void Note(const std::string& note);

  // The line as drawn for done of total, for tests: "caption [#####.....]  50/100".
  static std::string Render(const std::string& caption, long done, long total, int width);

 private:
  void Clear();

  std::FILE* stream_;
  bool enabled_;
  std::string caption_;
  long total_;
  int lastPermille_ = -1;
  long lastDone_ = 0;
  bool drawn_ = false;
};

}  // namespace noxlabel
