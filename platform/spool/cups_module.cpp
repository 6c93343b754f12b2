/*
 * Presents the CUPS module, a shared library loaded on first use, as an ordinary printer backend.
 * Both backend methods go through Module(), which opens the library once and remembers the result.
 * A sink made by the module is wrapped in ModulePageSink, which passes calls straight on except
 * EndPage: a bitmap handle belongs to this side's graphics layer, so the pixels go over instead.
 */
#include "platform/spool/cups_module.h"

#include <cerrno>

#include "platform/spool/private_module.h"
#include "platform/spool/queue_binding.h"
#include "platform/text/codepage.h"

namespace spool {
namespace {

constexpr const char* kModule = "cups_module";

// The module's sink behind one of ours: pages go over as their pixels.
class ModulePageSink : public PageSink {
 public:
  // The module is held by reference and must outlive the sink; the sink itself is shared.
  ModulePageSink(const CupsModule& module, std::shared_ptr<PageSink> sink)
      : module_(module), sink_(std::move(sink)) {}
  void UsePaper(const Paper& paper) override { sink_->UsePaper(paper); }
  int32_t StartDoc(const std::u16string& documentName) override { return sink_->StartDoc(documentName); }
  int32_t StartPage() override { return sink_->StartPage(); }
  int32_t EndPage(gdi::HBITMAP page, int32_t dpiX, int32_t dpiY) override {
    // Lent for the length of the call: the module copies the pixels into a bitmap of its own
    // before its sink reads them.
    gdi::BitmapData data;
    if (!gdi::GetBitmapData(page, &data)) {
      errno = EINVAL;
      return -1;
    }
    return module_.endPage(sink_.get(), &data, dpiX, dpiY);
  }
  int32_t EndDoc() override { return sink_->EndDoc(); }
  int32_t AbortDoc() override { return sink_->AbortDoc(); }

 private:
  const CupsModule& module_;
  std::shared_ptr<PageSink> sink_;
};

// The library's own: its debug lines go to the library's log, and the library's model
// table says which driver names are models.
const CupsModule* OpenModule() {
  CupsModuleHost host;
  host.writeDebugLine = &WriteDebugLine;
  host.modelDpi = &ModelDpi;
  std::string why;
  const CupsModule* module = OpenCupsModule(reinterpret_cast<const void*>(&OpenCupsModule), host, &why);
  if (module == nullptr) WriteDebugLine(kModule, __LINE__, u"No CUPS queues: " + text::Utf8ToUtf16(why));
  return module;
}

// Opened once; a module that is missing stays missing for the process.
const CupsModule* Module() {
  // A function's static is initialised once even when several threads arrive together; the others
  // wait for the result.
  static const CupsModule* const module = OpenModule();
  return module;
}

}  // namespace

const CupsModule* OpenCupsModule(const void* anchor, const CupsModuleHost& host, std::string* why) {
  const std::string path = PrivateModulePath(anchor, kCupsModuleFolder, kCupsModuleFile);
  using Open = const CupsModule* (*)(const CupsModuleHost*);
  auto open = reinterpret_cast<Open>(OpenPrivateModule(path, "NoxCupsModuleOpen", why));
  if (open == nullptr) return nullptr;
  const CupsModule* module = open(&host);
  // The entry answers null when host.version differs from the version it was built with.
  if (module == nullptr) *why = path + " does not fit this program";
  return module;
}

std::vector<PrinterDescription> CupsModuleBackend::Printers() {
  // A module that did not open reads as an empty list, not as an error.
  const CupsModule* module = Module();
  return module != nullptr ? module->backend->Printers() : std::vector<PrinterDescription>{};
}

std::shared_ptr<PageSink> CupsModuleBackend::CreatePageSink(const PrinterDescription& printer) {
  const CupsModule* module = Module();
  if (module == nullptr) return nullptr;
  std::shared_ptr<PageSink> sink = module->backend->CreatePageSink(printer);
  if (sink == nullptr) return nullptr;
  return std::make_shared<ModulePageSink>(*module, std::move(sink));
}

}  // namespace spool
