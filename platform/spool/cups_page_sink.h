// The pages of one printer device context of a CUPS queue: a document becomes one job
// named after it, created when the document starts (so that a queue's refusal shows
// there) and given its pages when it ends. Pages go as the driver's CUPS raster where
// the queue has a raster driver, else PWG raster, else PNG; always at the printer's
// resolution, on a media the queue supports that holds the paper, without scaling.
// A paper no media holds is refused at the start, a page with black dots in the
// media's margins at its end: nothing cropped or scaled is ever printed. A queue that
// is full (the scheduler's job limit) is waited for, up to NOX_CUPS_QUEUE_WAIT seconds
// (default 300).
#pragma once

#include <string>
#include <vector>

#include "platform/spool/cups_documents.h"
#include "platform/spool/cups_media.h"
#include "platform/spool/printer_backend.h"

namespace spool {

// The format a queue's pages go in: the driver's own CUPS raster where its PPD has a
// raster driver, else PWG raster, else PNG. False with errno EPROTO (and a debug line)
// for a queue whose driver reads only PDF or PostScript, which would draw the page
// again at its own size; other errno values when the queue cannot be asked.
bool ChooseCupsDocumentFormat(const std::string& queue, std::string* format);

class CupsPageSink : public PageSink {
 public:
  CupsPageSink(std::string queue, int32_t dpi) : queue_(std::move(queue)), dpi_(dpi) {}
  ~CupsPageSink() override;
  CupsPageSink(const CupsPageSink&) = delete;
  CupsPageSink& operator=(const CupsPageSink&) = delete;

  void UsePaper(const Paper& paper) override { paper_ = paper; }

  // Each returns > 0 on success, -1 with errno set on failure. A failed end cancels
  // the job; a document without pages cancels it and succeeds.
  int32_t StartDoc(const std::u16string& documentName) override;
  int32_t StartPage() override;
  int32_t EndPage(gdi::HBITMAP page, int32_t dpiX, int32_t dpiY) override;
  int32_t EndDoc() override;
  int32_t AbortDoc() override;

 private:
  bool CreateJob(const std::string& jobName);
  bool SendDocuments();
  bool SendDocument(const DocumentFile& file, const char* format, bool last);
  void CancelJob();
  void Forget();

  std::string queue_;
  int32_t dpi_ = 0;
  Paper paper_;
  CupsMedia media_;
  std::string documentName_;
  std::string format_;
  int32_t job_ = 0;  // 0 while no document is open
  bool inPage_ = false;
  std::vector<RasterPage> rasterPages_;
  std::vector<DocumentFile> pngPages_;
};

}  // namespace spool
