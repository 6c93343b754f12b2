// The jobs of a CUPS queue as a batch sees them: the newest job before the batch, and
// how the batch's jobs (those after it, of one name and the current user) stand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace spool {

struct CupsJobTally {
  int32_t pending = 0;    // not finished yet (pending, held, processing, stopped)
  int32_t completed = 0;
  int32_t cancelled = 0;
  int32_t aborted = 0;
  std::vector<std::string> unfinished;  // "ZPL-12: aborted (the reason)" for the failed and cancelled
};

// The highest job id the queue (printer or class) has had; 0 when none, -1 with errno
// when the server cannot be asked.
int32_t NewestCupsJobId(const std::string& queue);

// The jobs of queue after afterJobId named jobName, of the current user (a job whose
// name or user the scheduler no longer tells counts); false with errno
// when the server cannot be asked.
bool TallyCupsJobs(const std::string& queue, int32_t afterJobId, const std::string& jobName, CupsJobTally* tally);

}  // namespace spool
