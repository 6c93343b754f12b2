// Pages of one printer device context of a file printer.
#pragma once

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/spool/file_printer.h"

namespace spool {

// Every file is opened relative to the printer's folder, opened once a device context
// and refused unless private (spool_paths.h); the job log and the counter only when
// they are this user's regular files.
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
  bool WritePage(gdi::HBITMAP page, const std::string& name, int32_t dpiX, int32_t dpiY) const;
  void Log(const std::string& text) const;

  FilePrinterConfig printer_;
  int folder_ = -1;
  std::string documentName_;
  int32_t job_ = 0;  // 0 while no document is open
  int32_t pages_ = 0;  // pages written
  bool inPage_ = false;
};

// The next job number of an open folder (from 1), kept in its ".job-number" under a
// lock on the folder, so that processes printing at the same time get different
// numbers. The file is replaced whole by rename: a failed write (a full disk) keeps
// the old number. Without the file, numbering goes on after the highest page there.
// 0 on failure (errno set).
int32_t NextJobNumber(int folder, const std::string& folderPath);

}  // namespace spool
