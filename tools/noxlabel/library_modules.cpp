#include "tools/noxlabel/library_modules.h"

#include <dlfcn.h>

#include "platform/spool/private_module.h"
#ifdef NOX_WITH_CUPS
#include "platform/spool/cups_module.h"
#endif

namespace noxlabel {
namespace {

// An address inside libNoxApi62.so, beside which the modules lie. Looked up at run time:
// the program's own reference to an export can be a stub inside the program.
const void* LabelLibraryAddress() { return ::dlsym(RTLD_DEFAULT, "NoxGetVersion"); }

#ifdef NOX_WITH_CUPS
struct OpenedQueueCalls {
  const spool::CupsQueueCalls* calls = nullptr;
  std::string why;
};

// noxlabel gives the module no debug line writer and no model rule: the label library,
// which opens the same module, gives them, and they stay its own.
OpenedQueueCalls OpenQueueCalls() {
  OpenedQueueCalls opened;
  const spool::CupsModule* module = spool::OpenCupsModule(LabelLibraryAddress(), spool::CupsModuleHost{}, &opened.why);
  if (module != nullptr) opened.calls = module->queueCalls;
  return opened;
}
#endif

}  // namespace

const spool::CupsQueueCalls* CupsQueueCallsOrNull(std::string* why) {
#ifdef NOX_WITH_CUPS
  static const OpenedQueueCalls opened = OpenQueueCalls();
  if (opened.calls == nullptr && why != nullptr) *why = opened.why;
  return opened.calls;
#else
  if (why != nullptr) *why = "this build of noxlabel has no CUPS queues";
  return nullptr;
#endif
}

std::unique_ptr<PdfDocument> NewPdfDocument(std::string* error) {
  static std::string why;
  static const auto newDocument = reinterpret_cast<PdfModuleNewDocument>(spool::OpenPrivateModule(
      spool::PrivateModulePath(LabelLibraryAddress(), kPdfModuleFolder, kPdfModuleFile), kPdfModuleEntry, &why));
  if (newDocument == nullptr) {
    *error = "PDF pages need noxlabel's PDF module: " + why;
    return nullptr;
  }
  std::unique_ptr<PdfDocument> document(newDocument(kPdfModuleVersion));
  if (document == nullptr) *error = "noxlabel's PDF module does not fit this noxlabel";
  return document;
}

}  // namespace noxlabel
