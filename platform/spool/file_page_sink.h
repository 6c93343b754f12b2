// Pages of one printer device context of a file printer.
#pragma once

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/spool/file_printer.h"

namespace spool {

class FilePageSink : public PageSink {
 public:
  explicit FilePageSink(FilePrinterConfig printer) : printer_(std::move(printer)) {}

  // Creates the folder and takes the next job number from it.
  int32_t StartDoc(const std::u16string& documentName) override;
  int32_t StartPage() override;
  // Writes "job<number>-page<n>.png" and its line in the job log.
  int32_t EndPage(gdi::HBITMAP page, int32_t dpiX, int32_t dpiY) override;
  int32_t EndDoc() override;
  int32_t AbortDoc() override;

 private:
  void Log(const std::string& text) const;

  FilePrinterConfig printer_;
  std::string documentName_;
  int32_t job_ = 0;  // 0 while no document is open
  int32_t pages_ = 0;
  bool inPage_ = false;
};

// The next job number of a folder (from 1), kept in the folder under a lock so that
// processes printing at the same time get different numbers. 0 on failure.
int32_t NextJobNumber(const std::string& folder);

}  // namespace spool
