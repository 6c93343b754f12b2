/*
 * Asks the scheduler for a queue's jobs with one Get-Jobs request and reads the answer in two
 * ways: as the highest job id, and as the outcomes of the jobs that belong to a batch. Both ways
 * go through QueueJobs, which opens a connection per call and keeps nothing between calls. The id
 * taken before a batch comes back later as afterJobId, which keeps older jobs of the same name
 * out.
 */
#include "platform/spool/cups_jobs.h"

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <string_view>

#include "platform/spool/cups_connection.h"

namespace spool {
namespace {

constexpr const char* kJobAttributes[] = {"job-id", "job-name", "job-state", "job-state-reasons",
                                          "job-originating-user-name"};

struct Job {
  int32_t id = 0;
  std::string name;
  std::string user;
  int32_t state = 0;
  std::string reasons;
};

// Attributes may come in any order; a name not handled here is passed over, and one the server
// leaves out keeps the default of its field.
void TakeAttribute(ipp_attribute_t* attribute, Job* job) {
  std::string_view name = ippGetName(attribute);
  const char* text = ippGetString(attribute, 0, nullptr);
  if (name == "job-id") {
    job->id = ippGetInteger(attribute, 0);
  } else if (name == "job-state") {
    job->state = ippGetInteger(attribute, 0);
  } else if (name == "job-name" && text != nullptr) {
    job->name = text;
  } else if (name == "job-originating-user-name" && text != nullptr) {
    job->user = text;
  } else if (name == "job-state-reasons") {
    for (int i = 0; i < ippGetCount(attribute); ++i) {
      const char* reason = ippGetString(attribute, i, nullptr);
      if (reason == nullptr) continue;
      if (!job->reasons.empty()) job->reasons += ", ";
      job->reasons += reason;
    }
  }
}

// Every job of queue, finished ones included.
bool QueueJobs(const std::string& queue, std::vector<Job>* jobs) {
  CupsConnection connection(kCupsQueryTimeoutSeconds);
  if (!connection.Ok()) return false;
  IppPtr request = NewCupsPrinterRequest(IPP_OP_GET_JOBS, queue);
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
  ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                int(std::size(kJobAttributes)), nullptr, kJobAttributes);
  IppPtr response = connection.Send(std::move(request), CupsPrinterResource(queue));
  if (response == nullptr) return false;
  Job job;
  // Keeps the job gathered so far and empties it, so that no name or reason carries over into the
  // next. A job without an id still has 0 and is dropped.
  auto finish = [&] {
    if (job.id > 0) jobs->push_back(job);
    job = Job{};
  };
  ForEachGroup(response.get(), IPP_TAG_JOB, [&](ipp_attribute_t* attribute) { TakeAttribute(attribute, &job); }, finish);
  return true;
}

}  // namespace

int32_t NewestCupsJobId(const std::string& queue) {
  std::vector<Job> jobs;
  if (!QueueJobs(queue, &jobs)) return -1;
  // QueueJobs keeps ids above 0, so 0 can stand for a queue without jobs and, as afterJobId,
  // leaves none out.
  int32_t newest = 0;
  for (const Job& job : jobs) newest = std::max(newest, job.id);
  return newest;
}

bool CupsBatchJobs(const std::string& queue, int32_t afterJobId, const std::string& jobName,
                   std::vector<CupsJobState>* states) {
  auto outcome = [](int32_t state) {
    switch (state) {
      case IPP_JSTATE_COMPLETED: return CupsJobOutcome::Completed;
      case IPP_JSTATE_CANCELED: return CupsJobOutcome::Cancelled;
      case IPP_JSTATE_ABORTED: return CupsJobOutcome::Aborted;
      // Pending, held, processing and stopped jobs land here, as does state 0, a job whose state
      // was not told.
      default: return CupsJobOutcome::Unfinished;
    }
  };
  std::vector<Job> jobs;
  if (!QueueJobs(queue, &jobs)) return false;
  // Cleared once the server has answered: on failure the caller keeps the states it had.
  states->clear();
  const std::string user = cupsUser();
  for (const Job& job : jobs) {
    // The scheduler may forget a finished job's name (and hide a user's): what it says
    // must match, what it no longer says is no reason to leave a job out.
    if (job.id <= afterJobId || (!job.name.empty() && job.name != jobName) || (!job.user.empty() && job.user != user)) {
      continue;
    }
    states->push_back({job.id, outcome(job.state), job.reasons});
  }
  return true;
}

}  // namespace spool
