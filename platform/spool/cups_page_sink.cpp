/*
 * Prints a document as one CUPS job over IPP. StartDoc settles the document format and the media
 * and creates the job; EndPage checks a page and keeps it; no page data goes to the server before
 * EndDoc. The calls share job_, which is nonzero from a successful CreateJob until Forget, and
 * inPage_, which holds StartPage and EndPage to pairs. EndDoc sends the pages and forgets the job,
 * while AbortDoc, a failed EndDoc and the destructor cancel it.
 */
#include "platform/spool/cups_page_sink.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/spool/cups_connection.h"
#include "platform/spool/spool_debug.h"
#include "platform/text/codepage.h"

namespace spool {
namespace {

constexpr const char* kModule = "CupsPageSink";

// IPP names are at most 255 octets; a cut never splits a character.
std::string JobName(const std::u16string& documentName) {
  std::string name = text::Utf16ToUtf8(documentName);
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  if (name.size() > 255) {
    // Steps back while the first byte to be dropped is a UTF-8 continuation byte. With a two-byte
    // character at 254 and 255, cut goes from 255 to 254 and the character is dropped whole.
    size_t cut = 255;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return name;
}

bool Supports(ipp_attribute_t* formats, const char* format) {
  return formats != nullptr && ippContainsString(formats, format) != 0;
}

// The document formats the filters of the queue's PPD read, from its cupsFilter and
// cupsFilter2 lines; empty when the queue has no PPD (a raw or remote queue). None of
// them taking raster or PNG means the page would be drawn again through PDF or
// PostScript, at the driver's own page size.
std::vector<std::string> PpdInputFormats(CupsConnection& connection, const std::string& queue, bool* hasPpd) {
  std::vector<std::string> formats;
  *hasPpd = false;
  // The PPD is held in an anonymous memory file, because cupsGetFd writes to a descriptor; it has
  // no name on disk and goes with the close below.
  int fd = memfd_create("nox-ppd", MFD_CLOEXEC);
  if (fd < 0) return formats;
  std::string resource = CupsPrinterResource(queue) + ".ppd";
  // The download leaves the offset at the end of the text, so it is wound back before reading.
  if (cupsGetFd(connection.Http(), resource.c_str(), fd) == HTTP_STATUS_OK && lseek(fd, 0, SEEK_SET) == 0) {
    std::string text;
    char buffer[8192];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    *hasPpd = text.compare(0, 11, "*PPD-Adobe:") == 0;
    // The search text also matches the start of "*cupsFilter2"; in both kinds of line the first
    // word in the quotes is the type the filter reads. From *cupsFilter:
    // "application/vnd.cups-raster 0 rastertolabel" it takes application/vnd.cups-raster.
    for (size_t at = text.find("*cupsFilter"); at != std::string::npos; at = text.find("*cupsFilter", at + 1)) {
      size_t quote = text.find('"', at);
      if (quote == std::string::npos) break;
      size_t end = text.find_first_of(" \t\"", quote + 1);
      if (end != std::string::npos) formats.push_back(text.substr(quote + 1, end - quote - 1));
    }
  }
  close(fd);
  return formats;
}

bool Has(const std::vector<std::string>& formats, const char* format) {
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

// A raster driver's own input reaches it with no filter between (no scaling, no
// margins added); PWG raster carries our dots unchanged to a driverless queue; PNG is
// the way into a queue that takes pictures but no raster. A queue whose driver reads
// only PDF or PostScript would draw the page again at its own size: refused (EPROTO).
}  // namespace

// A PPD decides alone, by what its filters read. The queue's document-format-supported is asked
// for only without one, because for a PPD queue that list also names formats the scheduler would
// convert first.
bool ChooseCupsDocumentFormat(const std::string& queue, std::string* format) {
  CupsConnection connection(kCupsQueryTimeoutSeconds);
  if (!connection.Ok()) return false;
  bool hasPpd = false;
  std::vector<std::string> driverInput = PpdInputFormats(connection, queue, &hasPpd);
  if (hasPpd) {
    // The order is the preference: the first of these that the driver reads wins, wherever it
    // stands in the PPD.
    for (const char* own : {kCupsRasterFormat, kPwgRasterFormat, kPngFormat}) {
      if (!Has(driverInput, own)) continue;
      *format = own;
      return true;
    }
    WriteDebugLine(kModule, __LINE__,
                   u"CUPS queue '" + text::Utf8ToUtf16(queue) +
                       u"': its driver reads neither raster nor PNG (only PDF or PostScript, drawn again at the "
                       u"driver's own page size); nothing sent");
    errno = EPROTO;
    return false;
  }
  IppPtr request = NewCupsPrinterRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "document-format-supported");
  IppPtr response = connection.Send(std::move(request), CupsPrinterResource(queue));
  if (response == nullptr) return false;
  ipp_attribute_t* formats = ippFindAttribute(response.get(), "document-format-supported", IPP_TAG_MIMETYPE);
  // PNG is taken only when the queue lists it and does not list PWG raster. A queue that lists
  // neither, or sends no list, gets PWG raster.
  bool png = !Supports(formats, kPwgRasterFormat) && Supports(formats, kPngFormat);
  *format = png ? kPngFormat : kPwgRasterFormat;
  return true;
}

namespace {

constexpr double kDefaultQueueWaitSeconds = 300;
constexpr auto kFullQueuePoll = std::chrono::milliseconds(200);

// NOX_CUPS_QUEUE_WAIT: how long a full queue is waited for, in seconds.
double QueueWaitSeconds() {
  const char* text = std::getenv("NOX_CUPS_QUEUE_WAIT");
  if (text == nullptr || *text == '\0') return kDefaultQueueWaitSeconds;
  char* end = nullptr;
  double seconds = std::strtod(text, &end);
  // The whole text must be a number from 0 to 86400, a day. "30s" leaves text after the number and
  // falls back to 300, as does a NaN, which fails the comparisons; "0" is valid and means one try
  // without waiting.
  return end != text && *end == '\0' && seconds >= 0 && seconds <= 86400 ? seconds : kDefaultQueueWaitSeconds;
}

// The scheduler refuses a job because it holds as many as it may (MaxJobs and its
// per-printer and per-user limits).
bool QueueFull(ipp_status_t status) {
  if (status == IPP_STATUS_ERROR_TOO_MANY_JOBS || status == IPP_STATUS_ERROR_BUSY) return true;
  const char* message = cupsLastErrorString();
  // Not-possible covers refusals of many kinds, so the message decides; "oo many" matches both
  // "Too many" and "too many".
  return status == IPP_STATUS_ERROR_NOT_POSSIBLE && message != nullptr && std::strstr(message, "oo many") != nullptr;
}

void AddJobAttributes(ipp_t* request, const std::string& media, int32_t dpi) {
  ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "media", nullptr, media.c_str());
  ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "print-color-mode", nullptr, "monochrome");
  // Scaling would resample the one-bit dots and change the size of the label.
  ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "print-scaling", nullptr, "none");
  // The same for the filters of a PPD queue, should anything pass through them.
  ippAddBoolean(request, IPP_TAG_JOB, "fit-to-page", 0);
  ippAddInteger(request, IPP_TAG_JOB, IPP_TAG_INTEGER, "scaling", 100);
  if (dpi > 0) ippAddResolution(request, IPP_TAG_JOB, "printer-resolution", IPP_RES_PER_INCH, dpi, dpi);
}

}  // namespace

CupsPageSink::~CupsPageSink() {
  // A document left without EndDoc or AbortDoc would otherwise stay in the queue as a job still
  // waiting for its data.
  if (job_ != 0) CancelJob();
}

int32_t CupsPageSink::StartDoc(const std::u16string& documentName) {
  if (job_ != 0) {
    errno = EBUSY;
    return -1;
  }
  if (PwgMediaName(paper_).empty()) {
    errno = EINVAL;
    return -1;
  }
  std::string format;
  // Format and media are settled before the job exists, so a queue that cannot take the label is
  // refused without an empty job left on it. CreateJob also needs the name in media_.
  if (!ChooseCupsDocumentFormat(queue_, &format)) return -1;
  if (!ChooseCupsMedia(queue_, paper_, &media_)) return -1;
  std::string jobName = JobName(documentName);
  if (!CreateJob(jobName)) return -1;
  documentName_ = jobName;
  format_ = format;
  inPage_ = false;
  rasterPages_.clear();
  pngPages_.clear();
  // The job id serves as the document's number; CreateJob succeeds only with one above 0.
  return job_;
}

// Tries until the scheduler takes the job, refuses it for a reason other than being full, or the
// wait runs out. A try has its own connection and request, so none is held open while sleeping.
bool CupsPageSink::CreateJob(const std::string& jobName) {
  using Clock = std::chrono::steady_clock;
  // The steady clock keeps the wait at its length when the system time is set meanwhile.
  Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(QueueWaitSeconds()));
  bool waited = false;
  for (;;) {
    CupsConnection connection(kCupsJobTimeoutSeconds);
    if (!connection.Ok()) return false;
    IppPtr request = NewCupsPrinterRequest(IPP_OP_CREATE_JOB, queue_);
    if (!jobName.empty()) {
      ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, jobName.c_str());
    }
    AddJobAttributes(request.get(), media_.name, dpi_);
    IppPtr response = connection.Send(std::move(request), CupsPrinterResource(queue_));
    if (response != nullptr) {
      ipp_attribute_t* jobId = ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER);
      // An answer without a positive job id counts as a failure (EIO), with job_ back at 0 so that
      // nothing is cancelled later.
      job_ = jobId != nullptr ? ippGetInteger(jobId, 0) : 0;
      if (waited) WriteDebugLine(kModule, __LINE__, u"CUPS queue '" + text::Utf8ToUtf16(queue_) + u"' has room again");
      if (job_ > 0) return true;
      job_ = 0;
      errno = EIO;
      return false;
    }
    // Taken at once, before the checks and the debug line can change it.
    int error = errno;
    // The deadline is looked at only after a refused try, so at least one is made even with a wait
    // of 0.
    if (!QueueFull(connection.LastStatus()) || Clock::now() >= deadline) {
      if (waited) WriteDebugLine(kModule, __LINE__, u"CUPS queue '" + text::Utf8ToUtf16(queue_) + u"' is still full; job refused");
      errno = error;
      return false;
    }
    // One line for the whole wait: at a poll every 200 ms, 300 s would otherwise give up to about
    // 1500.
    if (!waited) {
      WriteDebugLine(kModule, __LINE__,
                     u"CUPS queue '" + text::Utf8ToUtf16(queue_) + u"' is full (" +
                         text::Utf8ToUtf16(cupsLastErrorString()) + u"); waiting up to " +
                         text::Utf8ToUtf16(std::to_string(int(QueueWaitSeconds()))) + u" s for room");
    }
    waited = true;
    std::this_thread::sleep_for(kFullQueuePoll);
  }
}

int32_t CupsPageSink::StartPage() {
  if (job_ == 0 || inPage_) {
    errno = EINVAL;
    return -1;
  }
  inPage_ = true;
  return 1;
}

int32_t CupsPageSink::EndPage(gdi::HBITMAP page, int32_t dpiX, int32_t dpiY) {
  if (job_ == 0 || !inPage_) {
    errno = EINVAL;
    return -1;
  }
  // The page is over even when a step below fails. The job stays open then, and the caller ends it
  // with AbortDoc or leaves it to the destructor.
  inPage_ = false;
  RasterPage raster;
  // Copied for a PNG queue too, because the margin check reads the dots from this copy.
  if (!CopyRasterPage(page, dpiX, dpiY, paper_, &raster)) return -1;
  std::string cropped;
  if (CroppedByMargins(raster, media_, &cropped)) {
    WriteDebugLine(kModule, __LINE__,
                   text::Utf8ToUtf16("CUPS queue '" + queue_ + "' would crop the label: " + cropped + " of media " +
                                     DescribeMedia(media_) + "; nothing printed"));
    errno = ERANGE;
    return -1;
  }
  // StartDoc fixes the format for the whole job, so only one of the two page lists fills up.
  if (format_ == kPngFormat) {
    DocumentFile file = WritePng(page, dpiX, dpiY);
    if (!file.Ok()) return -1;
    pngPages_.push_back(std::move(file));
    return 1;
  }
  rasterPages_.push_back(std::move(raster));
  return 1;
}

int32_t CupsPageSink::EndDoc() {
  if (job_ == 0 || inPage_) {
    errno = EINVAL;
    return -1;
  }
  if (rasterPages_.empty() && pngPages_.empty()) {
    CancelJob();  // nothing to print
    return 1;
  }
  if (!SendDocuments()) {
    int error = errno;
    // Some PNG pages may have reached the server by now; cancelling the job covers those as well.
    CancelJob();
    errno = error;
    return -1;
  }
  // Sets job_ to 0 without cancelling, so the destructor leaves the sent job alone.
  Forget();
  return 1;
}

int32_t CupsPageSink::AbortDoc() {
  if (job_ == 0) {
    errno = EINVAL;
    return -1;
  }
  CancelJob();
  return 1;
}

bool CupsPageSink::SendDocuments() {
  if (format_ == kPngFormat) {
    for (size_t i = 0; i < pngPages_.size(); ++i) {
      // A PNG holds one page, so each goes as a document of the same job. Only the final one is
      // marked last: of three pages, i = 2 gives 3 == 3. The first failure stops the rest.
      if (!SendDocument(pngPages_[i], kPngFormat, i + 1 == pngPages_.size())) return false;
    }
    return true;
  }
  bool cupsRaster = format_ == kCupsRasterFormat;
  DocumentFile raster = WritePwgRaster(rasterPages_, cupsRaster);
  // The raster stream holds all the pages, so this one document is also the last.
  return raster.Ok() && SendDocument(raster, format_.c_str(), true);
}

bool CupsPageSink::SendDocument(const DocumentFile& file, const char* format, bool last) {
  int fd = file.Rewound();
  if (fd < 0) {
    errno = EIO;
    return false;
  }
  CupsConnection connection(kCupsJobTimeoutSeconds);
  if (!connection.Ok()) return false;
  IppPtr request = NewCupsPrinterRequest(IPP_OP_SEND_DOCUMENT, queue_);
  ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_);
  if (!documentName_.empty()) {
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, documentName_.c_str());
  }
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, format);
  // The job was created without data; this flag tells the scheduler that no more documents follow
  // and the job is complete.
  ippAddBoolean(request.get(), IPP_TAG_OPERATION, "last-document", last ? 1 : 0);
  return connection.Send(std::move(request), CupsPrinterResource(queue_), fd) != nullptr;
}

// Best effort: a job the server has already dropped needs no cancelling.
void CupsPageSink::CancelJob() {
  // Put back at the end, since failure paths call this while the caller still needs the first
  // error.
  int error = errno;
  CupsConnection connection(kCupsQueryTimeoutSeconds);
  if (connection.Ok()) {
    IppPtr request = NewCupsPrinterRequest(IPP_OP_CANCEL_JOB, queue_);
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_);
    connection.Send(std::move(request), CupsPrinterResource(queue_));
  }
  // Done whether or not the server answered, so the destructor does not ask a second time.
  Forget();
  errno = error;
}

// Brings the sink back to where StartDoc takes a new document. Clearing pngPages_ closes the files
// it holds; media_, format_ and documentName_ stay until the next StartDoc sets them.
void CupsPageSink::Forget() {
  job_ = 0;
  inPage_ = false;
  rasterPages_.clear();
  pngPages_.clear();
}

}  // namespace spool
