#include "tools/noxlabel/commands.h"

#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>

#include "NoxApi62.h"
#include "tools/noxlabel/csv_reader.h"
#include "tools/noxlabel/description_parser.h"
#include "tools/noxlabel/label_catalogue.h"
#include "tools/noxlabel/label_checks.h"
#include "tools/noxlabel/label_printer.h"
#include "tools/noxlabel/library_errors.h"
#include "tools/noxlabel/private_spool.h"
#include "tools/noxlabel/progress_bar.h"
#include "tools/noxlabel/standard_streams.h"
#include "tools/noxlabel/text_encoding.h"

namespace noxlabel {
namespace {

constexpr int32_t kPrinterNameRoom = 260;

int Fail(std::FILE* err, int code, const std::string& message) {
  std::fprintf(err, "noxlabel: %s\n", message.c_str());
  return code;
}

std::vector<std::string> PrinterNames(bool all) {
  std::vector<std::string> names;
  const int32_t count = NoxFindPrinters(all ? 1 : 0);
  for (int32_t i = 0; i < count; ++i) {
    char16_t name[kPrinterNameRoom] = {};
    if (NoxGetPrinterNameW(i, name, kPrinterNameRoom) > 0) names.push_back(Utf16ToUtf8(name));
  }
  return names;
}

// The description and its data, bound and checked for every row. The rows are read as
// a stream, once for each pass (checked, rehearsed, printed), so that no more than one
// row is held whatever the size of the data.
struct LabelJob {
  LabelDescription description;
  std::unique_ptr<CsvReader> data;
  std::string dataName;
  size_t rowCount = 1;  // labels: one a row, or one without data
};

// Gives visit every label's row (nullptr without data) in order. visit returns false to
// stop: with *error set for a failure, which is then prefixed "data:line: row N: ".
using RowVisit = std::function<bool(const CsvRow* row, size_t index, std::string* error)>;
bool ForEachRow(LabelJob& job, const RowVisit& visit, std::string* error) {
  error->clear();
  if (!job.data) return visit(nullptr, 0, error) || error->empty();
  CsvError why;
  if (!job.data->Rewind(&why)) {
    *error = job.data->Describe(why);
    return false;
  }
  CsvRecord record;
  for (size_t index = 0; job.data->Next(&record, &why); ++index) {
    if (visit(&record.fields, index, error)) continue;
    if (error->empty()) return true;
    *error = job.dataName + ":" + std::to_string(record.line) + ": row " + std::to_string(index + 1) + ": " + *error;
    return false;
  }
  if (why.message.empty()) return true;
  *error = job.data->Describe(why);
  return false;
}

bool LoadJob(const std::string& file, const std::string& dataFile, LabelJob* job, std::string* error) {
  if (!ReadDescriptionFile(file, &job->description, error)) return false;
  CsvTable columns;
  if (!dataFile.empty()) {
    job->data = std::make_unique<CsvReader>();
    job->dataName = dataFile;
    if (!job->data->Open(dataFile, error)) return false;
    columns.header = job->data->Header();
  }
  if (!BindDataColumns(&job->description, job->data ? &columns : nullptr, dataFile, error)) return false;
  job->rowCount = 0;
  const bool checked = ForEachRow(
      *job,
      [job](const CsvRow* row, size_t, std::string* why) {
        ++job->rowCount;
        return CheckLabelValues(job->description, row, why);
      },
      error);
  if (!checked) return false;
  if (job->rowCount == 0) {
    *error = dataFile + ": the file has a header but no rows";
    return false;
  }
  return true;
}

bool UseStderrProgress(std::FILE* err) { return isatty(fileno(err)) != 0; }

// Draws every label once without printing, so that a label the library refuses stops
// the run before anything reaches the printer.
bool Rehearse(LabelPrinter& printer, LabelJob& job, std::FILE* err, std::string* error) {
  ProgressBar progress(err, UseStderrProgress(err) && job.rowCount > 1, "checking", long(job.rowCount));
  return ForEachRow(
      job,
      [&](const CsvRow* row, size_t index, std::string* why) {
        if (!printer.Compose(job.description, row, why)) return false;
        progress.Update(long(index + 1));
        return true;
      },
      error);
}

int RunPrinters(const CommandLine& command, std::FILE* out, std::FILE* err) {
  const std::vector<std::string> names = PrinterNames(command.allPrinters);
  if (names.empty()) {
    return Fail(err, kExitPrinterFailed, command.allPrinters ? "no printers found" : "no label printers found");
  }
  for (const std::string& name : names) std::fprintf(out, "%s\n", name.c_str());
  return kExitDone;
}

int RunTypes(const CommandLine& command, std::FILE* out, std::FILE* err) {
  PrivateSpool spool;
  std::string error;
  if (!spool.Create(command.dpi, &error)) return Fail(err, kExitPrinterFailed, error);
  const bool inches = command.units == 0 ? LocaleUsesInches() : command.units == 2;
  const std::u16string printer = Utf8ToUtf16(PrivateSpool::PrinterName());
  std::fprintf(out, "Type  %-46s  Canvas in dots at %d dpi, %s\n", "Name", int(command.dpi),
               command.portrait ? "portrait" : "landscape");
  for (int32_t number = kFirstLabelType; number <= kLastLabelType; ++number) {
    const CatalogueEntry entry = CatalogueEntryOf(number);
    if (entry.description == nullptr) continue;
    const bool opened = NoxOpenPrinterW(printer.c_str(), number, command.portrait ? 1 : 0) != 0;
    const std::string failure = opened ? std::string() : LibraryFailure("NoxOpenPrinterW");
    const int32_t width = NoxGetLabelWidth();
    const int32_t height = NoxGetLabelHeight();
    NoxClosePrinter();
    if (!opened) return Fail(err, kExitPrinterFailed, "label type " + std::to_string(number) + ": " + failure);
    std::fprintf(out, "%4d  %-46s  %5d x %d\n", int(number), DisplayName(entry, inches).c_str(), int(width),
                 int(height));
  }
  return kExitDone;
}

int RunPrint(const CommandLine& command, std::FILE* out, std::FILE* err) {
  LabelJob job;
  std::string error;
  if (!LoadJob(command.file, command.data, &job, &error)) return Fail(err, kExitInvalid, error);
  std::string printerName = command.printer;
  if (printerName.empty()) {
    const std::vector<std::string> names = PrinterNames(false);
    if (names.empty()) return Fail(err, kExitPrinterFailed, "no label printers found (name one with --printer)");
    printerName = names.front();
  }
  LabelPrinter printer;
  if (!printer.Open(printerName, job.description, &error)) return Fail(err, kExitPrinterFailed, error);
  if (!CheckGeometry(job.description, printer.Dpi(), printer.CanvasWidth(), printer.CanvasHeight(), &error)) {
    return Fail(err, kExitInvalid, error);
  }
  if (!Rehearse(printer, job, err, &error)) return Fail(err, kExitInvalid, error);

  const auto start = std::chrono::steady_clock::now();
  size_t printed = 0;
  bool allPrinted = false;
  {
    ProgressBar progress(err, UseStderrProgress(err) && job.rowCount > 1, "printing", long(job.rowCount));
    allPrinted = ForEachRow(
        job,
        [&](const CsvRow* row, size_t, std::string* why) {
          if (!printer.Compose(job.description, row, why) || !printer.Print(command.copies, why)) return false;
          progress.Update(long(++printed));
          return true;
        },
        &error);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!allPrinted || printed < job.rowCount) {
    if (error.empty()) error = job.dataName + ": changed while it was printed";
    Fail(err, kExitPrinterFailed, error);
    std::fprintf(err, "noxlabel: printed %zu of %zu labels before the failure\n", printed, job.rowCount);
    return kExitPrinterFailed;
  }
  std::fprintf(out, "Printed %zu label%s (%zu page%s) on \"%s\" in %.2f s\n", printed, printed == 1 ? "" : "s",
               printed * size_t(command.copies), printed * size_t(command.copies) == 1 ? "" : "s",
               printerName.c_str(), seconds);
  return kExitDone;
}

int RunPreview(const CommandLine& command, std::FILE* out, std::FILE* err) {
  LabelJob job;
  std::string error;
  if (!LoadJob(command.file, command.data, &job, &error)) return Fail(err, kExitInvalid, error);
  if (static_cast<size_t>(command.row) > job.rowCount) {
    return Fail(err, kExitUsage, "--row " + std::to_string(command.row) + ": " + command.data + " has " +
                                     std::to_string(job.rowCount) + " rows");
  }
  const size_t index = static_cast<size_t>(command.row - 1);
  PrivateSpool spool;
  if (!spool.Create(command.dpi, &error)) return Fail(err, kExitPrinterFailed, error);
  LabelPrinter printer;
  if (!printer.Open(PrivateSpool::PrinterName(), job.description, &error)) {
    return Fail(err, kExitPrinterFailed, error);
  }
  if (!CheckGeometry(job.description, printer.Dpi(), printer.CanvasWidth(), printer.CanvasHeight(), &error)) {
    return Fail(err, kExitInvalid, error);
  }
  bool composed = false;
  const bool read = ForEachRow(
      job,
      [&](const CsvRow* row, size_t at, std::string* why) {
        if (at < index) return true;
        composed = printer.Compose(job.description, row, why);
        return false;
      },
      &error);
  if (!read || !composed) return Fail(err, kExitInvalid, error);
  if (!printer.Print(1, &error)) return Fail(err, kExitPrinterFailed, error);
  std::string page;
  if (!spool.ReadLastPage(&page, &error)) return Fail(err, kExitPrinterFailed, error);
  if (!WriteOutputFile(command.output, page, out, &error)) return Fail(err, kExitPrinterFailed, error);
  // With the page on standard output, the summary goes to standard error.
  const bool pageOnOut = command.output == kStandardStreamName;
  std::fprintf(pageOnOut ? err : out, "Preview written to %s (canvas %d x %d dots at %d dpi)\n",
               pageOnOut ? "standard output" : command.output.c_str(), int(printer.CanvasWidth()),
               int(printer.CanvasHeight()), int(printer.Dpi()));
  return kExitDone;
}

int RunVersion(std::FILE* out) {
  char version[32] = {};
  NoxGetVersion(version);
  std::fprintf(out, "noxlabel, libNoxApi62 %s\n", version);
  return kExitDone;
}

}  // namespace

int RunCommand(const CommandLine& command, std::FILE* out, std::FILE* err) {
  switch (command.kind) {
    case CommandKind::Help:
      std::fputs(command.helpText.c_str(), out);
      return kExitDone;
    case CommandKind::Version: return RunVersion(out);
    case CommandKind::Printers: return RunPrinters(command, out, err);
    case CommandKind::Types: return RunTypes(command, out, err);
    case CommandKind::Print: return RunPrint(command, out, err);
    case CommandKind::Preview: return RunPreview(command, out, err);
  }
  return kExitUsage;
}

}  // namespace noxlabel
