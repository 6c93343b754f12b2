// The library's one state object: constructed and started when the library is
// loaded, destroyed (reporting fonts never deleted) when it is unloaded.
#include "labelapi/state/library_app.h"

#include "labelapi/diagnostics/log.h"
#include "labelapi/state/library_identity.h"
#include "labelapi/state/registry_settings.h"
#include "labelapi/printing/printer_models.h"
#include "platform/spool/queue_binding.h"
#include "platform/spool/spool_debug.h"

namespace nox {
namespace {

// The spooler layer's debug lines become the library's own.
void WriteSpoolDebugLine(const char* module, int32_t line, const std::u16string& text) {
  SetSourceLocation(CallSite(module, line));
  DebugLog(u"%s", text);
}

// CUPS queues take the resolution of the model they stand for.
int32_t ModelDotsPerInch(const std::u16string& driverName) { return CNOXInfo::DotsPerInchOf(driverName); }

}  // namespace

CNoxApi7xApp::CNoxApi7xApp() = default;

CNoxApi7xApp::~CNoxApi7xApp() { ReportUndeletedFonts(); }

void CNoxApi7xApp::ReportUndeletedFonts() {
  for (const NOX_HFONT font : m_fonts.Handles()) {
    SetSourceLocation(kExportsModule);
    DebugLog(u"Font 0x%p was not deleted.", font);
    m_fonts.Remove(font);  // the font object itself is left to the platform layer
  }
}

bool CNoxApi7xApp::InitInstance() {
  spool::SetDebugLineListener(WriteSpoolDebugLine);
  spool::SetModelDpiRule(ModelDotsPerInch);
  // A missing or unreadable value leaves the low half zero: no modes.
  uint32_t modes = 0xFFFF0000;
  SetDebugModes(modes);
  GetRegString(u"Tessaly\\NOX32", u"NoxApiDebug", &modes, sizeof modes, nullptr);
  SetDebugModes(modes);
  NoxDebugMode(static_cast<int32_t>(modes & 0xFFFF));
  return true;
}

namespace {

CNoxApi7xApp theApp;
[[maybe_unused]] const bool theAppStarted = theApp.InitInstance();

}  // namespace

CNoxApi7xApp& App() { return theApp; }

}  // namespace nox
