#include "labelapi/library_state.h"

#include <algorithm>
#include <cstring>

#include "platform/spool/spool_debug.h"

namespace nox {
namespace {

constinit int32_t g_errorCode = 0;

constexpr const char16_t* kErrorTexts[18] = {
    u"",
    u"No device context",
    u"Generic error",
    u"Bad label type",
    u"Bad font handle",
    u"Bad thickness",
    u"Bad bar code style",
    u"Bad printer type",
    u"Invalid port",
    u"Invalid label type",
    u"Invalid bar code handle",
    u"Invalid bitmap handle",
    u"No bar code library",
    u"Invalid library function",
    u"Printer open error",
    u"Invalid image file",
    u"Image error",
    u"Invalid error code",
};

// The spooler layer's debug lines become the library's own.
void WriteSpoolDebugLine(const char* module, int32_t line, const std::u16string& text) {
  SetSourceLocation(module, line);
  DebugLog(u"%s", text);
}

}  // namespace

int32_t SetError(int32_t code, const char* module, int32_t line) {
  g_errorCode = code;
  if (code != NOX_ERR_NONE) {
    SetSourceLocation(module, line);
    DebugLog(u"Error %d: %s - %s(%d)", code, ErrorText(code), SourceModule(), line);
  }
  return code;
}

int32_t GetError() { return g_errorCode; }

const char16_t* ErrorText(int32_t code) {
  const int32_t row = (code < NOX_ERR_INVALID_ERROR_CODE || code > 0) ? 2 : -code;
  return kErrorTexts[row];
}

void FontList::Add(NOX_HFONT font) { fonts_.push_back(font); }

bool FontList::Remove(NOX_HFONT font) {
  const auto it = std::find(fonts_.rbegin(), fonts_.rend(), font);
  if (it == fonts_.rend()) return false;
  fonts_.erase(std::next(it).base());
  return true;
}

bool FontList::Contains(NOX_HFONT font) const {
  return std::find(fonts_.begin(), fonts_.end(), font) != fonts_.end();
}

std::vector<NOX_HFONT> FontList::Handles() const { return std::vector<NOX_HFONT>(fonts_.rbegin(), fonts_.rend()); }

CNoxApi7xApp::CNoxApi7xApp() = default;

CNoxApi7xApp::~CNoxApi7xApp() { ReportUndeletedFonts(); }

void CNoxApi7xApp::ReportUndeletedFonts() {
  for (const NOX_HFONT font : m_fonts.Handles()) {
    SetSourceLocation(kExportsModule, __LINE__);
    DebugLog(u"Font 0x%p was not deleted.", font);
    m_fonts.Remove(font);  // the font object itself is left to the platform layer
  }
}

bool CNoxApi7xApp::InitInstance() {
  spool::SetDebugLineListener(WriteSpoolDebugLine);
  // A missing or unreadable value leaves the low half zero: no modes.
  uint32_t modes = 0xFFFF0000;
  SetDebugModes(modes);
  GetRegString(u"Tessaly\\NOX32", u"NoxApiDebug", &modes, sizeof modes, nullptr);
  SetDebugModes(modes);
  NoxDebugMode(static_cast<int32_t>(modes & 0xFFFF));
  return true;
}

}  // namespace nox
