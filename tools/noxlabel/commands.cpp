/*
 * Runs the parsed command and turns its outcome into an exit code. Print and preview share one
 * path: the description and its data are loaded and checked row by row, a printer is opened, the
 * geometry is checked against its canvas, and the labels are drawn and printed through callbacks
 * given to the row walker. Print draws the whole run once beforehand, while preview prints into a
 * private spool and reads the pages back from there. Results go to out and messages to err, except
 * that a page written to standard output moves the summary to err.
 */
#include "tools/noxlabel/commands.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "NoxApi62.h"
#include "tools/noxlabel/csv_reader.h"
#include "tools/noxlabel/default_printer.h"
#include "tools/noxlabel/description_parser.h"
#include "tools/noxlabel/font_faces.h"
#include "tools/noxlabel/label_catalogue.h"
#include "tools/noxlabel/label_checks.h"
#include "tools/noxlabel/label_printer.h"
#include "tools/noxlabel/library_errors.h"
#include "tools/noxlabel/library_modules.h"
#include "tools/noxlabel/printer_queues.h"
#include "tools/noxlabel/private_spool.h"
#include "tools/noxlabel/progress_bar.h"
#include "tools/noxlabel/run_warnings.h"
#include "tools/noxlabel/slow_call_note.h"
#include "tools/noxlabel/standard_streams.h"
#include "tools/noxlabel/text_encoding.h"

namespace noxlabel {
namespace {

// Counted in UTF-16 units, as the library fills a char16_t buffer of this length.
constexpr int32_t kPrinterNameRoom = 260;

// Hands the code back so that a caller can report and return in one statement.
int Fail(std::FILE* err, int code, const std::string& message) {
  std::fprintf(err, "noxlabel: %s\n", message.c_str());
  return code;
}

// An index for which the library returns no length is left out, so the result can be shorter than
// the count it reported.
std::vector<std::string> PrinterNames(bool all) {
  std::vector<std::string> names;
  const int32_t count = NoxFindPrinters(all ? 1 : 0);
  for (int32_t i = 0; i < count; ++i) {
    char16_t name[kPrinterNameRoom] = {};
    if (NoxGetPrinterNameW(i, name, kPrinterNameRoom) > 0) names.push_back(Utf16ToUtf8(name));
  }
  return names;
}

// A printer name that names none of the printers: which ones there are instead.
std::string NoSuchPrinter(const std::string& name) {
  const std::vector<std::string> all = PrinterNames(true);
  // An empty result means that the printer does exist, by an exact comparison that respects case.
  // The caller then keeps the error it got from opening it.
  if (std::find(all.begin(), all.end(), name) != all.end()) return std::string();
  const std::vector<std::string> labels = PrinterNames(false);
  std::string message = "printer \"" + name + "\" is not set up; ";
  if (labels.empty()) {
    message += "there are no label printers";
  } else {
    // Two label printers A and B read as: the label printers are "A", "B".
    message += labels.size() == 1 ? "the label printer is" : "the label printers are";
    for (size_t i = 0; i < labels.size(); ++i) message += (i == 0 ? " \"" : ", \"") + labels[i] + "\"";
  }
  return message + " (\"noxlabel printers --all\" lists every printer)";
}

// The description and its data, bound and checked for every row. The rows are read as
// a stream, once for each pass (checked, rehearsed, printed), so that no more than one
// row is held whatever the size of the data.
struct LabelJob {
  LabelDescription description;
  std::unique_ptr<CsvReader> data;
  std::string dataName;
  // LoadJob sets this by counting during the checking pass; later passes measure themselves
  // against it.
  size_t rowCount = 1;  // labels: one a row, or one without data
};

// Gives visit every label's row (nullptr without data) in order, with the row's place
// for messages ("data:line: row N: ", empty without data). visit returns false to stop,
// with *error set for a failure.
using RowVisit = std::function<bool(const CsvRow* row, size_t index, const std::string& place, std::string* error)>;
// The result is false only for a failure. A visit that returns false and leaves *error empty has
// merely seen enough, and the walk then counts as successful. The row pointer is good only during
// the visit, because one record is reused for every row.
bool ForEachRow(LabelJob& job, const RowVisit& visit, std::string* error) {
  error->clear();
  // Without data there is exactly one visit, so a description without columns takes the same path
  // as a row.
  if (!job.data) return visit(nullptr, 0, std::string(), error) || error->empty();
  CsvError why;
  // Each pass starts over at the first row, which is why the reader must be able to go back, even
  // for standard input.
  if (!job.data->Rewind(&why)) {
    *error = job.data->Describe(why);
    return false;
  }
  CsvRecord record;
  for (size_t index = 0; job.data->Next(&record, &why); ++index) {
    const std::string place =
        job.dataName + ":" + std::to_string(record.line) + ": row " + std::to_string(index + 1) + ": ";
    if (!visit(&record.fields, index, place, error)) return error->empty();
  }
  // Next returns false both at the end and on an error; only the message tells them apart.
  if (why.message.empty()) return true;
  *error = job.data->Describe(why);
  return false;
}

// The order matters: the header must be read before the columns can be bound, and the columns must
// be bound before a row's values can be checked. On success every row has passed CheckLabelValues
// and rowCount is at least 1.
bool LoadJob(const std::string& file, const std::string& dataFile, LabelJob* job, std::string* error) {
  if (!ReadDescriptionFile(file, &job->description, error)) return false;
  CsvTable columns;
  if (!dataFile.empty()) {
    job->data = std::make_unique<CsvReader>();
    job->dataName = dataFile;
    if (!job->data->Open(dataFile, error)) return false;
    columns.header = job->data->Header();
  }
  // A null table tells the binding that there is no data at all, which differs from a table with a
  // header. The rows of the table stay empty, as they are streamed later.
  if (!BindDataColumns(&job->description, job->data ? &columns : nullptr, dataFile, error)) return false;
  // Starts from 0 instead of the default 1, since the visit below counts each row, including the
  // single visit made without data.
  job->rowCount = 0;
  const bool checked = ForEachRow(
      *job,
      [job](const CsvRow* row, size_t, const std::string& place, std::string* why) {
        ++job->rowCount;
        if (CheckLabelValues(job->description, row, why)) return true;
        *why = place + *why;
        return false;
      },
      error);
  if (!checked) return false;
  // Only a data file can lead here, because without data the one visit has made the count 1.
  if (job->rowCount == 0) {
    *error = dataFile + ": the file has a header but no rows";
    return false;
  }
  return true;
}

// The two lowest bits of attributes are passed as separate flags, so the lookup is for the face in
// that style and not for the face name alone.
void WarnIfReplaced(const std::string& key, const std::string& place, const std::string& face, int32_t attributes,
                    RunWarnings* warnings) {
  const std::string used = ReplacedFace(face, (attributes & 1) != 0, (attributes & 2) != 0);
  if (used.empty()) return;
  warnings->Add(key,
                place + "the face \"" + face + "\" is not installed; fontconfig gives \"" + used + "\" in its place");
}

// Faces fontconfig replaces with another, in fonts and in bar codes' text: the text
// will not look as laid out.
void WarnOfReplacedFaces(const LabelDescription& description, RunWarnings* warnings) {
  for (const FontSpec& font : description.fonts) {
    WarnIfReplaced("font " + font.name, ItemPlace(description, font.line) + "font " + font.name + ": ", font.face,
                   font.attributes, warnings);
  }
  for (const LabelItem& item : description.items) {
    const auto* barcode = std::get_if<BarcodeItem>(&item.shape);
    // A bar code without readable text draws nothing in its text face, so a replaced face there
    // does not matter.
    if (barcode == nullptr || !barcode->style.readable) continue;
    WarnIfReplaced("textface " + std::to_string(item.line), ItemPlace(description, item.line) + "field textface: ",
                   barcode->style.textFace, barcode->style.textAttributes, warnings);
  }
}

// The key names only the item's line in the description, so warnings about one item share a key
// across rows, while the message carries the place of the row that caused it.
void WarnOfItems(const LabelJob& job, const std::vector<ItemWarning>& items, const std::string& rowPlace,
                 RunWarnings* warnings) {
  for (const ItemWarning& item : items) {
    warnings->Add("item " + std::to_string(item.line),
                  rowPlace + ItemPlace(job.description, item.line) + item.message);
  }
}

// What is known before the first label is drawn: the faces and the fixed geometry.
void WarnBeforeDrawing(const LabelJob& job, const LabelPrinter& printer, RunWarnings* warnings) {
  // Needs an open printer, as the geometry is judged by its resolution and canvas. These warnings
  // hold for the whole run, hence the empty row place.
  WarnOfReplacedFaces(job.description, warnings);
  WarnOfItems(job,
              GeometryWarnings(job.description, printer.Dpi(), printer.CanvasWidth(), printer.CanvasHeight()),
              std::string(), warnings);
}

// Draws one label and notes the texts the canvas cuts off.
bool ComposeRow(LabelPrinter& printer, const LabelJob& job, const CsvRow* row, const std::string& place,
                RunWarnings* warnings, std::string* error, ComposeMode mode = ComposeMode::Checked) {
  // Cut-off texts are collected apart from *error: they become warnings and do not stop the run.
  std::vector<ItemWarning> offCanvas;
  if (!printer.Compose(job.description, row, error, &offCanvas, mode)) {
    *error = place + *error;
    return false;
  }
  WarnOfItems(job, offCanvas, place, warnings);
  return true;
}

// The bar is for a person watching; with err redirected to a file or a pipe it stays off.
bool UseStderrProgress(std::FILE* err) { return isatty(fileno(err)) != 0; }

// Draws every label once without printing, so that a label the library refuses stops
// the run before anything reaches the printer. The items without columns draw alike on
// every label: drawn on the first, they are not drawn again.
bool Rehearse(LabelPrinter& printer, LabelJob& job, std::FILE* err, RunWarnings* warnings, std::string* error) {
  ProgressBar progress(err, UseStderrProgress(err) && job.rowCount > 1, "checking", long(job.rowCount));
  return ForEachRow(
      job,
      [&](const CsvRow* row, size_t index, const std::string& place, std::string* why) {
        // The first row draws and checks all items; for later rows the mode limits the work to
        // items that depend on the row. This relies on ForEachRow giving index 0 first.
        const ComposeMode mode = index == 0 ? ComposeMode::Checked : ComposeMode::RowItemsChecked;
        if (!ComposeRow(printer, job, row, place, warnings, why, mode)) return false;
        progress.Update(long(index + 1));
        return true;
      },
      error);
}

// A queue name turns the command into bind or unbind. Otherwise the names go to out, one a line,
// and the note on unbound queues goes to err, so that out can be read by a program.
int RunPrinters(const CommandLine& command, std::FILE* out, std::FILE* err) {
  if (!command.bindQueue.empty()) return RunPrinterBinding(command, out, err);
  const std::vector<std::string> names = PrinterNames(command.allPrinters);
  // An empty list is a failure with its own message, so a script can test the exit code instead of
  // the output.
  if (names.empty()) {
    return Fail(err, kExitPrinterFailed, command.allPrinters ? "no printers found" : "no label printers found");
  }
  for (const std::string& name : names) std::fprintf(out, "%s\n", name.c_str());
  if (command.allPrinters) ListUnboundQueues(err);
  return kExitDone;
}

// The canvas sizes are measured, not tabulated: each type is opened on the private spool's printer
// and the library is asked for the width and height.
int RunTypes(const CommandLine& command, std::FILE* out, std::FILE* err) {
  PrivateSpool spool;
  std::string error;
  if (!spool.Create(command.dpi, &error)) return Fail(err, kExitPrinterFailed, error);
  // Units 0 follows the locale, 2 gives inches and 1 millimetres.
  const bool inches = command.units == 0 ? LocaleUsesInches() : command.units == 2;
  const std::u16string printer = Utf8ToUtf16(PrivateSpool::PrinterName());
  std::fprintf(out, "Type  %-46s  Canvas in dots at %d dpi, %s\n", "Name", int(command.dpi),
               command.portrait ? "portrait" : "landscape");
  for (int32_t number = kFirstLabelType; number <= kLastLabelType; ++number) {
    const CatalogueEntry entry = CatalogueEntryOf(number);
    // The numbers between the first and last type may have gaps, which the catalogue marks with a
    // null description.
    if (entry.description == nullptr) continue;
    const bool opened = NoxOpenPrinterW(printer.c_str(), number, command.portrait ? 1 : 0) != 0;
    // The failure text is fetched directly after the open, before the other library calls and the
    // close.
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

// Everything that can be refused is tried before the first real print: values, printer, geometry
// and a full rehearsal. Problems in the input give kExitInvalid, those of the printer
// kExitPrinterFailed.
int RunPrint(const CommandLine& command, std::FILE* out, std::FILE* err) {
  LabelJob job;
  std::string error;
  if (!LoadJob(command.file, command.data, &job, &error)) return Fail(err, kExitInvalid, error);
  std::string printerName = command.printer;
  // The choice goes from --printer to FirstFileLabelPrinter and last to the first label printer
  // the library lists.
  if (printerName.empty()) printerName = FirstFileLabelPrinter();
  if (printerName.empty()) {
    const std::vector<std::string> names = PrinterNames(false);
    if (names.empty()) return Fail(err, kExitPrinterFailed, "no label printers found (name one with --printer)");
    printerName = names.front();
  }
  LabelPrinter printer;
  if (!printer.Open(printerName, job.description, &error)) {
    // The library's error is replaced only if the name is not among the printers; for one that is
    // there, its own reason is more useful.
    const std::string unknown = NoSuchPrinter(printerName);
    return Fail(err, kExitPrinterFailed, unknown.empty() ? error : unknown);
  }
  if (!CheckGeometry(job.description, printer.Dpi(), printer.CanvasWidth(), printer.CanvasHeight(), &error)) {
    return Fail(err, kExitInvalid, error);
  }
  RunWarnings warnings;
  WarnBeforeDrawing(job, printer, &warnings);
  // A failure here returns before the collected warnings are shown, and before a label is printed.
  if (!Rehearse(printer, job, err, &warnings, &error)) return Fail(err, kExitInvalid, error);
  warnings.Print(err);

  // Watching starts before the first label is sent. If the printer is no CUPS queue, the run goes
  // on and the wait at the end is skipped.
  QueueWatch queue;
  if (command.wait && !queue.Start(printerName)) {
    std::fprintf(err, "noxlabel: --wait: \"%s\" is no CUPS queue; its labels are done when printed\n",
                 printerName.c_str());
  }
  const auto start = std::chrono::steady_clock::now();
  size_t printed = 0;
  bool allPrinted = false;
  // A single label is still on the canvas from the rehearsal: printed without drawing it again.
  const bool rehearsedOnCanvas = job.rowCount == 1;
  {
    // The block ends both helpers before the messages below are written to err. The note refers to
    // the bar and is declared after it, so it is destroyed first.
    ProgressBar progress(err, UseStderrProgress(err) && job.rowCount > 1, "printing", long(job.rowCount));
    SlowCallNote slowCalls(progress, queue);
    allPrinted = ForEachRow(
        job,
        [&](const CsvRow* row, size_t, const std::string& place, std::string* why) {
          // The rehearsal has already checked each row and gathered its warnings, so this pass
          // asks for neither.
          if (!rehearsedOnCanvas && !printer.Compose(job.description, row, why, nullptr, ComposeMode::AlreadyChecked)) {
            *why = place + *why;
            return false;
          }
          // Lives until the end of this visit, so it spans the print call and the updates after
          // it.
          const SlowCallNote::Call call(slowCalls);
          if (!printer.Print(command.copies, why)) {
            *why = place + *why;
            return false;
          }
          // Counted only after a successful print, so the failure message below gives the labels
          // that the library accepted.
          progress.Update(long(++printed));
          queue.Observe();
          return true;
        },
        &error);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Rows are read anew for this pass, so a file that became shorter after the check ends early
  // without an error. The missing rows are caught by the count.
  if (!allPrinted || printed < job.rowCount) {
    if (error.empty()) error = job.dataName + ": changed while it was printed";
    // The code returned by Fail is ignored because the hint and the count still have to follow.
    Fail(err, kExitPrinterFailed, error);
    const CatalogueEntry entry = CatalogueEntryOf(job.description.labelType);
    const std::string hint = QueueRefusalHint(printerName, entry.widthMm, entry.lengthMm);
    if (!hint.empty()) std::fprintf(err, "noxlabel: %s\n", hint.c_str());
    std::fprintf(err, "noxlabel: printed %zu of %zu labels before the failure\n", printed, job.rowCount);
    return kExitPrinterFailed;
  }
  // A CUPS queue has the labels once they are sent; --wait tells when they are printed.
  const bool sent = queue.Watching() || IsCupsQueue(printerName);
  // Labels are rows and pages include copies: 3 rows with 2 copies give "3 labels (6 pages)".
  std::fprintf(out, "%s %zu label%s (%zu page%s) %s \"%s\" in %.2f s\n", sent ? "Sent" : "Printed", printed,
               printed == 1 ? "" : "s", printed * size_t(command.copies), printed * size_t(command.copies) == 1 ? "" : "s",
               sent ? "to the CUPS queue" : "on", printerName.c_str(), seconds);
  if (queue.Watching() && !queue.WaitForJobs(printed * size_t(command.copies), out, err)) return kExitPrinterFailed;
  return kExitDone;
}

// The rows a preview draws: the one --row names, else the first, or every row in a PDF.
std::vector<size_t> PreviewRows(const CommandLine& command, const LabelJob& job) {
  // Rows count from 1 on the command line and from 0 here: --row 2 gives {1}. Without --row, a job
  // of 3 rows gives {0} for PNG and {0, 1, 2} for PDF.
  if (command.row > 0) return {static_cast<size_t>(command.row - 1)};
  std::vector<size_t> rows = {0};
  if (command.format == PageFormat::Pdf) {
    for (size_t i = 1; i < job.rowCount; ++i) rows.push_back(i);
  }
  return rows;
}

// The file the preview writes: the page itself, or a PDF of every page.
bool PreviewFile(const CommandLine& command, const LabelJob& job, int32_t dpi, const std::vector<std::string>& pages,
                 std::string* bytes, std::string* error) {
  // A PNG holds a single page, so the last page read from the spool is taken; pages must not be
  // empty.
  if (command.format == PageFormat::Png) {
    *bytes = pages.back();
    return true;
  }
  const CatalogueEntry label = CatalogueEntryOf(job.description.labelType);
  std::unique_ptr<PdfDocument> pdf = NewPdfDocument(error);
  if (pdf == nullptr) return false;
  for (const std::string& page : pages) {
    if (!pdf->AddPage(page, dpi, label.widthMm, label.lengthMm, error)) return false;
  }
  return pdf->Finish(bytes, error);
}

// Draws with the same code as a print run, but on the private spool's printer. No rehearsal is
// needed, since the output file is written only after all wanted rows have been drawn.
int RunPreview(const CommandLine& command, std::FILE* out, std::FILE* err) {
  // A page's bytes on a terminal are noise that can unsettle it.
  if (command.output == kStandardStreamName && isatty(fileno(out)) != 0) {
    return Fail(err, kExitUsage,
                "standard output is a terminal; redirect it to a file or a program, or name a file with -o");
  }
  LabelJob job;
  std::string error;
  if (!LoadJob(command.file, command.data, &job, &error)) return Fail(err, kExitInvalid, error);
  // Row 0, meaning none was named, passes this test. The count is known only after loading, so the
  // check cannot be made while parsing.
  if (static_cast<size_t>(command.row) > job.rowCount) {
    return Fail(err, kExitUsage, "--row " + std::to_string(command.row) + ": " + command.data + " has " +
                                     std::to_string(job.rowCount) + " rows");
  }
  // Declared before the printer so that it is destroyed after it.
  PrivateSpool spool;
  if (!spool.Create(command.dpi, &error)) return Fail(err, kExitPrinterFailed, error);
  LabelPrinter printer;
  if (!printer.Open(PrivateSpool::PrinterName(), job.description, &error)) {
    return Fail(err, kExitPrinterFailed, error);
  }
  if (!CheckGeometry(job.description, printer.Dpi(), printer.CanvasWidth(), printer.CanvasHeight(), &error)) {
    return Fail(err, kExitInvalid, error);
  }
  RunWarnings warnings;
  WarnBeforeDrawing(job, printer, &warnings);
  const std::vector<size_t> rows = PreviewRows(command, job);  // in ascending order
  size_t next = 0;
  // Tells a refused label from a failed print. It stays kExitDone if reading the data fails, which
  // is then reported as invalid input.
  int failure = kExitDone;
  const bool drawn = ForEachRow(
      job,
      [&](const CsvRow* row, size_t index, const std::string& place, std::string* why) {
        // One index into rows is enough because both sequences ascend. For --row 3, rows is {2}:
        // indexes 0 and 1 are passed over, index 2 is drawn, next becomes 1 and the walk stops.
        if (index != rows[next]) return true;
        if (!ComposeRow(printer, job, row, place, &warnings, why)) {
          failure = kExitInvalid;
          return false;
        }
        if (!printer.Print(1, why)) {
          failure = kExitPrinterFailed;
          return false;
        }
        // After the last wanted row this is false with no error set, which ForEachRow takes as a
        // successful stop; the rest of the data is not read again.
        return ++next < rows.size();
      },
      &error);
  if (!drawn || next < rows.size()) {
    if (error.empty()) error = job.dataName + ": changed while it was read";
    return Fail(err, failure != kExitDone ? failure : kExitInvalid, error);
  }
  warnings.Print(err);
  std::vector<std::string> pages;
  std::string bytes;
  // Each step needs the result of the one before, and the short circuit keeps a failed step from
  // reaching the output.
  if (!spool.ReadPages(&pages, &error) || !PreviewFile(command, job, printer.Dpi(), pages, &bytes, &error) ||
      !WriteOutputFile(command.output, bytes, out, &error)) {
    return Fail(err, kExitPrinterFailed, error);
  }
  // With the page on standard output, the summary goes to standard error.
  const bool pageOnOut = command.output == kStandardStreamName;
  const std::string labels = rows.size() == 1 ? std::string() : " of " + std::to_string(rows.size()) + " labels";
  std::fprintf(pageOnOut ? err : out, "Preview%s written to %s (canvas %d x %d dots at %d dpi)\n", labels.c_str(),
               pageOnOut ? "standard output" : command.output.c_str(), int(printer.CanvasWidth()),
               int(printer.CanvasHeight()), int(printer.Dpi()));
  return kExitDone;
}

int RunVersion(std::FILE* out) {
  // Zeroed so that the text is terminated even if the library writes nothing.
  char version[32] = {};
  NoxGetVersion(version);
  std::fprintf(out, "noxlabel, libNoxApi62 %s\n", version);
  return kExitDone;
}

}  // namespace

// The help text was already chosen by the parser, so showing it needs no printer.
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
  // Reached only if kind holds a value outside the enumeration.
  return kExitUsage;
}

}  // namespace noxlabel
