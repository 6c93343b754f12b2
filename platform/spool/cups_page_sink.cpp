#include "platform/spool/cups_page_sink.h"

#include <cerrno>

#include "platform/spool/cups_connection.h"
#include "platform/text/codepage.h"

namespace spool {
namespace {

// IPP names are at most 255 octets; a cut never splits a character.
std::string JobName(const std::u16string& documentName) {
  std::string name = text::Utf16ToUtf8(documentName);
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  if (name.size() > 255) {
    size_t cut = 255;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return name;
}

bool Supports(ipp_attribute_t* formats, const char* format) {
  return formats != nullptr && ippContainsString(formats, format) != 0;
}

// PWG raster carries our dots unchanged; PNG is the way into a queue that takes
// pictures but no raster. The server refuses what the queue cannot print.
bool ChooseFormat(const std::string& queue, std::string* format) {
  CupsConnection connection(kCupsQueryTimeoutSeconds);
  if (!connection.Ok()) return false;
  IppPtr request = NewCupsPrinterRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "document-format-supported");
  IppPtr response = connection.Send(std::move(request), CupsPrinterResource(queue));
  if (response == nullptr) return false;
  ipp_attribute_t* formats = ippFindAttribute(response.get(), "document-format-supported", IPP_TAG_MIMETYPE);
  bool png = !Supports(formats, kPwgRasterFormat) && Supports(formats, kPngFormat);
  *format = png ? kPngFormat : kPwgRasterFormat;
  return true;
}

}  // namespace

CupsPageSink::~CupsPageSink() {
  if (job_ != 0) CancelJob();
}

int32_t CupsPageSink::StartDoc(const std::u16string& documentName) {
  if (job_ != 0) {
    errno = EBUSY;
    return -1;
  }
  std::string media = PwgMediaName(paper_);
  if (media.empty()) {
    errno = EINVAL;
    return -1;
  }
  std::string format;
  if (!ChooseFormat(queue_, &format)) return -1;
  std::string jobName = JobName(documentName);

  CupsConnection connection(kCupsJobTimeoutSeconds);
  if (!connection.Ok()) return -1;
  IppPtr request = NewCupsPrinterRequest(IPP_OP_CREATE_JOB, queue_);
  if (!jobName.empty()) {
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, jobName.c_str());
  }
  ippAddString(request.get(), IPP_TAG_JOB, IPP_TAG_KEYWORD, "media", nullptr, media.c_str());
  ippAddString(request.get(), IPP_TAG_JOB, IPP_TAG_KEYWORD, "print-color-mode", nullptr, "monochrome");
  IppPtr response = connection.Send(std::move(request), CupsPrinterResource(queue_));
  if (response == nullptr) return -1;
  ipp_attribute_t* jobId = ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER);
  int32_t job = jobId != nullptr ? ippGetInteger(jobId, 0) : 0;
  if (job <= 0) {
    errno = EIO;
    return -1;
  }
  job_ = job;
  documentName_ = jobName;
  format_ = format;
  inPage_ = false;
  rasterPages_.clear();
  pngPages_.clear();
  return job_;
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
  inPage_ = false;
  if (format_ == kPngFormat) {
    DocumentFile file = WritePng(page, dpiX, dpiY);
    if (!file.Ok()) return -1;
    pngPages_.push_back(std::move(file));
    return 1;
  }
  RasterPage raster;
  if (!CopyRasterPage(page, dpiX, dpiY, paper_, &raster)) return -1;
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
    CancelJob();
    errno = error;
    return -1;
  }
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
      if (!SendDocument(pngPages_[i], kPngFormat, i + 1 == pngPages_.size())) return false;
    }
    return true;
  }
  DocumentFile raster = WritePwgRaster(rasterPages_);
  return raster.Ok() && SendDocument(raster, kPwgRasterFormat, true);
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
  ippAddBoolean(request.get(), IPP_TAG_OPERATION, "last-document", last ? 1 : 0);
  return connection.Send(std::move(request), CupsPrinterResource(queue_), fd) != nullptr;
}

// Best effort: a job the server has already dropped needs no cancelling.
void CupsPageSink::CancelJob() {
  int error = errno;
  CupsConnection connection(kCupsQueryTimeoutSeconds);
  if (connection.Ok()) {
    IppPtr request = NewCupsPrinterRequest(IPP_OP_CANCEL_JOB, queue_);
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_);
    connection.Send(std::move(request), CupsPrinterResource(queue_));
  }
  Forget();
  errno = error;
}

void CupsPageSink::Forget() {
  job_ = 0;
  inPage_ = false;
  rasterPages_.clear();
  pngPages_.clear();
}

}  // namespace spool
