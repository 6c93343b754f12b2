// Pages of one printer device context of a file printer.
#pragma once

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/png_writer.h"
#include "platform/spool/file_printer.h"
#include "platform/spool/job_counter.h"
#include "platform/spool/kept_file.h"

namespace spool {

// Every file is opened relative to the printer's folder, opened once a device context
// and refused unless private (spool_paths.h); the job log and the counter only when
// they are this user's regular files. Both stay open for the device context's later
// jobs as long as their names still stand for them (kept_file.h).
class FilePageSink : public PageSink {
 public:
  explicit FilePageSink(FilePrinterConfig printer) : printer_(std::move(printer)) {}
  ~FilePageSink() override;
  FilePageSink(const FilePageSink&) = delete;
  FilePageSink& operator=(const FilePageSink&) = delete;

  // Opens (creating) the folder and takes the next job number from it.
  int32_t StartDoc(const std::u16string& documentName) override;
  int32_t StartPage() override;
  // Creates "job<number>-page<n>.png" (never replacing a file) and logs it; a page
  // that cannot be written is removed and logged as failed.
  int32_t EndPage(gdi::HBITMAP page, int32_t dpiX, int32_t dpiY) override;
  int32_t EndDoc() override;
  int32_t AbortDoc() override;

 private:
  bool OpenFolder();
  bool WritePage(gdi::HBITMAP page, const std::string& name, int32_t dpiX, int32_t dpiY);
  void Log(const std::string& text);

  FilePrinterConfig printer_;
  int folder_ = -1;
  JobCounter counter_;
  KeptFile log_;
  gdi::PngWriter png_;  // its compressor and buffers serve every page of the device context
  std::string documentName_;
  int32_t job_ = 0;  // 0 while no document is open
  int32_t pages_ = 0;  // pages written
  bool inPage_ = false;
};

}  // namespace spool
