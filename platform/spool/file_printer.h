// The file printer: every page becomes a one-bit PNG carrying its resolution in the
// printer's folder, and a line in the folder's job log names it.
//
// Printers come from the configuration file (NOX_PRINTERS_FILE, else printers.conf in
// the spool root), one section a printer:
//
//     [NOX Desk 203]
//     driver = Tessaly Hazel
//     dpi = 203
//     folder = /home/me/labels    (optional; relative to the file's folder)
//
// driver defaults to "Tessaly Spruce", dpi to 300 (accepted: 72 to 2400), folder to
// the printer's name (made safe for a file name) in the spool root. Lines starting with
// '#' or ';' are comments; a section with a bad value, or repeating a name, is left
// out. Without any usable section there is one printer, "NOX Label Preview". The file
// is read whenever the printers are asked for, and only when it is a regular file that
// nobody but its owner (this user or root) may change.
#pragma once

#include <string>
#include <vector>

#include "platform/spool/printer_backend.h"

namespace spool {

constexpr char16_t kDefaultFilePrinterName[] = u"NOX Label Preview";
constexpr char16_t kDefaultFilePrinterDriver[] = u"Tessaly Spruce";
constexpr int32_t kDefaultFilePrinterDpi = 300;
constexpr char kJobLogName[] = "jobs.log";

struct FilePrinterConfig {
  std::u16string name;
  std::u16string driverName;
  int32_t dpi = kDefaultFilePrinterDpi;
  std::string folder;  // absolute
};

std::string FilePrintersConfigPath();
// Parses a configuration text; relative folders are taken relative to baseFolder.
std::vector<FilePrinterConfig> ParseFilePrintersConfig(const std::string& text, const std::string& baseFolder);
// The configured printers, or the default one.
std::vector<FilePrinterConfig> FilePrinters();

class FilePrinterBackend : public PrinterBackend {
 public:
  std::vector<PrinterDescription> Printers() override;
  std::shared_ptr<PageSink> CreatePageSink(const PrinterDescription& printer) override;
};

}  // namespace spool
