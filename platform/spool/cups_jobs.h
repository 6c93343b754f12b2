// The jobs of a CUPS queue as a batch sees them: the newest job before the batch, and
// the state of the batch's jobs (those after it, of one name and the current user).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace spool {

enum class CupsJobOutcome { Unfinished, Completed, Cancelled, Aborted };

struct CupsJobState {
  int32_t id = 0;
  CupsJobOutcome outcome = CupsJobOutcome::Unfinished;
  std::string reasons;  // job-state-reasons, comma-separated
};

// The highest job id the queue (printer or class) has had; 0 when none, -1 with errno
// when the server cannot be asked.
int32_t NewestCupsJobId(const std::string& queue);

// The jobs of queue after afterJobId named jobName, of the current user (a job whose
// name or user the scheduler no longer tells counts), as the scheduler has them now: it
// forgets the oldest finished jobs past its job limit, so a long batch is asked about
// while it runs. False with errno when the server cannot be asked.
bool CupsBatchJobs(const std::string& queue, int32_t afterJobId, const std::string& jobName,
                   std::vector<CupsJobState>* states);

}  // namespace spool
