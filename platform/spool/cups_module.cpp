#include "platform/spool/cups_module.h"

#include <dlfcn.h>

#include <cerrno>

#include "platform/spool/cups_module_entry.h"
#include "platform/text/codepage.h"

namespace spool {
namespace {

constexpr const char* kModule = "cups_module";

// The module's sink behind one of ours: pages go over as their pixels.
class ModulePageSink : public PageSink {
 public:
  ModulePageSink(const CupsModule& module, std::shared_ptr<PageSink> sink)
      : module_(module), sink_(std::move(sink)) {}
  void UsePaper(const Paper& paper) override { sink_->UsePaper(paper); }
  int32_t StartDoc(const std::u16string& documentName) override { return sink_->StartDoc(documentName); }
  int32_t StartPage() override { return sink_->StartPage(); }
  int32_t EndPage(gdi::HBITMAP page, int32_t dpiX, int32_t dpiY) override {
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

const CupsModule* OpenModule() {
  const std::string path = CupsModulePath();
  // Never closed: the module's objects live as long as the process.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    WriteDebugLine(kModule, __LINE__, u"No CUPS queues: " + text::Utf8ToUtf16(why != nullptr ? why : path));
    return nullptr;
  }
  using Open = const CupsModule* (*)(const CupsModuleHost*);
  auto open = reinterpret_cast<Open>(::dlsym(handle, "NoxCupsModuleOpen"));
  CupsModuleHost host;
  host.writeDebugLine = &WriteDebugLine;
  const CupsModule* module = open != nullptr ? open(&host) : nullptr;
  if (module == nullptr) WriteDebugLine(kModule, __LINE__, u"No CUPS queues: " + text::Utf8ToUtf16(path) + u" does not fit");
  return module;
}

// Opened once; a module that is missing stays missing for the process.
const CupsModule* Module() {
  static const CupsModule* const module = OpenModule();
  return module;
}

}  // namespace

std::string CupsModulePath() {
  Dl_info info{};
  std::string folder = ".";
  if (::dladdr(reinterpret_cast<const void*>(&CupsModulePath), &info) != 0 && info.dli_fname != nullptr) {
    const std::string self = info.dli_fname;
    const size_t slash = self.rfind('/');
    if (slash != std::string::npos) folder = self.substr(0, slash);
  }
  return folder + "/" + kCupsModuleFolder + "/" + kCupsModuleFile;
}

std::vector<PrinterDescription> CupsModuleBackend::Printers() {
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
