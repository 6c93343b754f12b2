/*
 * Binds CUPS queues to printer models, lists those without one, explains refused labels and
 * follows a batch's jobs to their end. Questions to the server go through the CUPS module's queue
 * calls, and a name that a file printer also has is not treated as a queue. For a batch, Start
 * notes the newest job id before the first label, Observe refreshes the job states now and then,
 * and WaitForJobs polls until no job is pending. Both refresh through Ask, which merges each
 * answer into the jobs already known.
 */
#include "tools/noxlabel/printer_queues.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "NoxApi62.h"
#include "platform/spool/cups_jobs.h"
#include "platform/spool/cups_printer.h"
#include "platform/spool/file_printer.h"
#include "platform/spool/queue_binding.h"
#include "tools/noxlabel/commands.h"
#include "tools/noxlabel/library_errors.h"
#include "tools/noxlabel/library_modules.h"
#include "tools/noxlabel/private_spool.h"
#include "tools/noxlabel/progress_bar.h"
#include "tools/noxlabel/text_encoding.h"

namespace noxlabel {
namespace {

// The name the library gives every label's document, and so its CUPS job.
constexpr char kLabelJobName[] = "NoxApi Label";
constexpr auto kJobPoll = std::chrono::milliseconds(200);
// Observe asks the server at most about twice a second, however often it is called from one
// thread.
constexpr auto kObservePause = std::chrono::milliseconds(500);

// Hands the code back, so that a caller can report and return in one statement.
int Fail(std::FILE* err, int code, const std::string& message) {
  std::fprintf(err, "noxlabel: %s\n", message.c_str());
  return code;
}

// The server's queues; none without the CUPS module (or in a build without CUPS).
std::vector<spool::CupsQueue> ServerQueues() {
  const spool::CupsQueueCalls* cups = CupsQueueCallsOrNull();
  return cups != nullptr ? cups->queues() : std::vector<spool::CupsQueue>{};
}

// A file printer of that name is the printer that name opens: the library looks at
// the file printers before the CUPS queues.
bool IsFilePrinter(const std::string& printer) {
  const std::u16string name = Utf8ToUtf16(printer);
  for (const spool::FilePrinterConfig& config : spool::FilePrinters()) {
    if (config.name == name) return true;
  }
  return false;
}

// False also when the server's queues could not be had; a caller that must tell the two apart asks
// for the module itself.
bool FindQueue(const std::string& name, spool::CupsQueue* found) {
  for (spool::CupsQueue& queue : ServerQueues()) {
    if (queue.name != name) continue;
    *found = std::move(queue);
    return true;
  }
  return false;
}

// A model is what the library opens a printer of that driver name as: tried on a file
// printer of our own, so the library's own table decides.
bool LibraryKnowsModel(const std::string& model, std::string* error) {
  PrivateSpool spool;
  if (!spool.Create(300, error, model)) return false;
  const std::u16string printer = Utf8ToUtf16(PrivateSpool::PrinterName());
  const bool opened = NoxOpenPrinterW(printer.c_str(), 1, 1) != 0;
  // The failure is read before NoxClosePrinter, so that no other library call comes between the
  // error and its text.
  const std::string failure = opened ? std::string() : LibraryFailure("NoxOpenPrinterW");
  NoxClosePrinter();
  if (!opened) {
    *error = "\"" + model + "\" is no printer model of the library (" + failure +
             "); models are driver names such as \"Tessaly Spruce\" (300 dpi) or \"Tessaly Hazel\" (203 dpi)";
  }
  return opened;
}

// Asked of the module, which has the library's model table once the library has
// listed the queues.
bool NamesModel(const spool::CupsQueueCalls& cups, const spool::CupsQueue& queue) {
  return cups.modelDpi(Utf8ToUtf16(queue.makeAndModel)) != 0;
}

}  // namespace

// Binding needs the CUPS module, an existing queue and a model the library opens, checked in that
// order before anything is stored. Unbinding needs only a stored binding, so one whose queue is
// gone from the server can still be removed.
int RunPrinterBinding(const CommandLine& command, std::FILE* out, std::FILE* err) {
  spool::CupsQueue queue;
  const bool exists = FindQueue(command.bindQueue, &queue);
  if (command.unbind) {
    if (spool::BoundModel(command.bindQueue).empty()) {
      return Fail(err, kExitUsage, "\"" + command.bindQueue + "\" is bound to no model in " +
                                         spool::FilePrintersConfigPath());
    }
  } else {
    // Without this check a missing module would be reported as a missing queue, since FindQueue
    // returns false for both.
    std::string why;
    if (CupsQueueCallsOrNull(&why) == nullptr) {
      return Fail(err, kExitPrinterFailed, "the CUPS queues cannot be asked: " + why);
    }
    if (!exists) {
      return Fail(err, kExitUsage, "\"" + command.bindQueue + "\" is no CUPS queue of this server (" +
                                         "\"noxlabel printers --all\" lists them)");
    }
    std::string error;
    if (!LibraryKnowsModel(command.bindModel, &error)) return Fail(err, kExitUsage, error);
  }
  if (!spool::StoreQueueBinding(command.bindQueue, command.unbind ? std::string() : command.bindModel)) {
    return Fail(err, kExitPrinterFailed,
                "cannot write " + spool::FilePrintersConfigPath() + ": " + std::strerror(errno));
  }
  if (command.unbind) {
    std::fprintf(out, "\"%s\" is bound to no model any more\n", command.bindQueue.c_str());
  } else {
    std::fprintf(out, "\"%s\" prints as a %s (in %s)\n", command.bindQueue.c_str(), command.bindModel.c_str(),
                 spool::FilePrintersConfigPath().c_str());
  }
  return kExitDone;
}

// A queue is left out when it has a binding or when its own make and model already names a model.
// Without the CUPS module nothing is printed.
void ListUnboundQueues(std::FILE* err) {
  const spool::CupsQueueCalls* cups = CupsQueueCallsOrNull();
  if (cups == nullptr) return;
  std::vector<spool::CupsQueue> unbound;
  for (spool::CupsQueue& queue : cups->queues()) {
    if (queue.boundModel.empty() && !NamesModel(*cups, queue)) unbound.push_back(std::move(queue));
  }
  if (unbound.empty()) return;
  std::fprintf(err, "CUPS queues bound to no model (\"noxlabel printers bind QUEUE MODEL\" binds one):\n");
  for (const spool::CupsQueue& queue : unbound) {
    std::fprintf(err, "  %s: %s\n", queue.name.c_str(),
                 queue.makeAndModel.empty() ? "no make and model" : queue.makeAndModel.c_str());
  }
}

bool IsCupsQueue(const std::string& printer) {
  if (IsFilePrinter(printer)) return false;
  spool::CupsQueue queue;
  return FindQueue(printer, &queue);
}

// Looks for a reason in the document format first, then in the media; an empty string means there
// is nothing to add to the failure already reported.
std::string QueueRefusalHint(const std::string& printer, int32_t widthMm, int32_t lengthMm) {
  const spool::CupsQueueCalls* cups = CupsQueueCallsOrNull();
  if (cups == nullptr || !IsCupsQueue(printer)) return std::string();
  const std::string size = std::to_string(widthMm) + " x " + std::to_string(lengthMm) + " mm";
  std::string format;
  // Only EPROTO says that the format is the obstacle; after another failure the media are still
  // asked about.
  if (!cups->chooseDocumentFormat(printer, &format) && errno == EPROTO) {
    return "the driver of the CUPS queue \"" + printer + "\" reads only PDF or PostScript, which would draw the " +
           "label again at the driver's own page size: it is refused";
  }
  spool::CupsMedia media;
  // Paper is given in tenths of a millimetre: a label 100 mm wide goes in as 1000.
  if (!cups->chooseMedia(printer, spool::Paper{widthMm * 10, lengthMm * 10}, &media)) {
    return errno == ERANGE ? "no media of the CUPS queue \"" + printer + "\" holds a label of " + size : std::string();
  }
  return "the CUPS queue \"" + printer + "\" prints a label of " + size + " on " + cups->describeMedia(media) +
         "; a label whose black dots do not fit between those margins is refused, as they would be cut off";
}

// Must run before the batch's first label is sent, because only jobs newer than the id noted here
// are taken as its own. On false the watch stays off, and Observe and WaitForJobs do nothing.
bool QueueWatch::Start(const std::string& printer) {
  watching_ = false;
  if (!IsCupsQueue(printer)) return false;
  // The module is surely there: IsCupsQueue has just found the queue through it.
  const int32_t newest = CupsQueueCallsOrNull()->newestJobId(printer);
  if (newest < 0) return false;
  queue_ = printer;
  newestBefore_ = newest;
  watching_ = true;
  return true;
}

bool QueueWatch::Ask() {
  std::vector<spool::CupsJobState> states;
  std::lock_guard<std::mutex> lock(mutex_);
  // Set before the question, so a failed one also starts the pause that Observe keeps.
  lastAsked_ = std::chrono::steady_clock::now();
  const spool::CupsQueueCalls* cups = CupsQueueCallsOrNull();
  if (cups == nullptr || !cups->batchJobs(queue_, newestBefore_, kLabelJobName, &states)) return false;
  std::map<int32_t, spool::CupsJobState> listed;
  for (const spool::CupsJobState& state : states) listed[state.id] = state;
  for (auto& [id, job] : jobs_) {
    // Only a finished job leaves the scheduler's list; how it finished is lost.
    if (job.outcome == spool::CupsJobOutcome::Unfinished && listed.count(id) == 0) forgotten_.insert(id);
  }
  // Merged, not replaced: a job missing from this answer keeps the last state seen, so a completed
  // or cancelled one still counts at the end.
  for (const auto& [id, job] : listed) jobs_[id] = job;
  return true;
}

void QueueWatch::Observe() {
  if (!watching_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The lock ends with this block because Ask takes the same mutex itself, and a std::mutex
    // cannot be locked twice by one thread.
    if (std::chrono::steady_clock::now() - lastAsked_ < kObservePause) return;
  }
  Ask();
}

// Returns true when no job is known to be cancelled or aborted, and also when nothing is watched;
// false also when the server cannot be asked.
bool QueueWatch::WaitForJobs(size_t labels, std::FILE* out, std::FILE* err) {
  if (!watching_) return true;
  int32_t completed = 0, cancelled = 0, aborted = 0;
  {
    ProgressBar progress(err, isatty(fileno(err)) != 0, "waiting for the printer", long(labels));
    for (;;) {
      if (!Ask()) {
        Fail(err, kExitPrinterFailed, "cannot ask the CUPS server about \"" + queue_ + "\": " + std::strerror(errno));
        return false;
      }
      // Counted afresh in each round from all jobs known, as a job's outcome can change between
      // two answers.
      completed = cancelled = aborted = 0;
      bool pending = false;
      for (const auto& [id, job] : jobs_) {
        completed += job.outcome == spool::CupsJobOutcome::Completed;
        cancelled += job.outcome == spool::CupsJobOutcome::Cancelled;
        aborted += job.outcome == spool::CupsJobOutcome::Aborted;
        // A forgotten job would stay Unfinished here for good, so it must not keep the loop
        // waiting.
        pending = pending || (job.outcome == spool::CupsJobOutcome::Unfinished && forgotten_.count(id) == 0);
      }
      // The bar stays one short of its total while a job is pending, and fills up only when none
      // is.
      progress.Update(long(labels) - (pending ? 1 : 0));
      if (!pending) break;
      std::this_thread::sleep_for(kJobPoll);
    }
  }
  // Jobs the scheduler finished and forgot before they were seen finished: it keeps no
  // more jobs than its job limit, finished ones included.
  const int32_t unseen = std::max(0, int32_t(labels) - completed - cancelled - aborted);
  std::fprintf(out, "Printed %d label job%s on \"%s\"", int(completed + unseen), completed + unseen == 1 ? "" : "s",
               queue_.c_str());
  if (unseen > 0) {
    std::fprintf(out, " (%d of them finished while the scheduler, past its job limit, kept no record of them)",
                 int(unseen));
  }
  if (cancelled + aborted > 0) std::fprintf(out, "; %d cancelled, %d failed", int(cancelled), int(aborted));
  std::fprintf(out, "\n");
  // The summary goes to out, the cancelled and failed jobs one by one to err, with the scheduler's
  // reasons where it gave some.
  for (const auto& [id, job] : jobs_) {
    if (job.outcome != spool::CupsJobOutcome::Cancelled && job.outcome != spool::CupsJobOutcome::Aborted) continue;
    std::fprintf(err, "noxlabel: %s-%d: %s%s\n", queue_.c_str(), int(id),
                 job.outcome == spool::CupsJobOutcome::Cancelled ? "cancelled" : "failed",
                 job.reasons.empty() ? "" : (" (" + job.reasons + ")").c_str());
  }
  return cancelled + aborted == 0;
}

}  // namespace noxlabel
