// Job numbers of a file printer's folder.
#pragma once

#include <cstdint>
#include <string>

#include "platform/spool/kept_file.h"

namespace spool {

// The job numbers of one folder (from 1), kept in its ".job-number" (the last number
// and a newline) under a lock on the folder, so that processes printing at the same time
// get different numbers. The counter stays open from one job to the next and is
// overwritten in place: no new file, no rename. Numbering goes on after the highest page
// in the folder when the counter is missing or unreadable, and also when the first page
// of the number it would give exists already (a counter older than the pages, as after
// a crash before it reached the disk).
class JobCounter {
 public:
  // The next number for the open folder; 0 on failure (errno set), which hands out none.
  int32_t Next(int folder);

 private:
  int32_t Advance(int folder);

  KeptFile counter_;
};

// "job<number>-page<page>.png", the number at least six digits wide.
std::string PageFileName(int32_t job, int32_t page);

}  // namespace spool
