/*
 * Chooses where PNG bytes go from environment variables read afresh on each call, so no state
 * carries over between copies. A Wayland tool that fails leads on to the X11 tool when DISPLAY is
 * set too, and ReplaceFile is the last resort.
 */
#include "platform/clipboard/clipboard.h"

#include <cstdlib>

#include "platform/clipboard/clipboard_io.h"

namespace clipboard {
namespace {

// An unset variable and one set to nothing both come back empty, so callers need only test
// empty().
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string SpoolFolder() {
  if (std::string spool = Environment("NOX_SPOOL_DIR"); !spool.empty()) return spool;
  if (std::string data = Environment("XDG_DATA_HOME"); !data.empty()) return data + "/nox/spool";
  if (std::string home = Environment("HOME"); !home.empty()) return home + "/.local/share/nox/spool";
  return "/tmp/nox/spool";
}

}  // namespace

std::string ClipboardFilePath() {
  if (std::string file = Environment("NOX_CLIPBOARD_FILE"); !file.empty()) return file;
  return SpoolFolder() + "/clipboard.png";
}

Destination CopyPngToClipboard(const uint8_t* png, size_t size) {
  if (png == nullptr || size == 0) return Destination::None;
  // ClipboardFilePath() below reads the same variable again, so skipping the tools here leads
  // straight to the redirect file.
  if (Environment("NOX_CLIPBOARD_FILE").empty()) {
    if (!Environment("WAYLAND_DISPLAY").empty() && detail::RunWithInput({"wl-copy", "--type", "image/png"}, png, size))
      return Destination::WaylandTool;
    if (!Environment("DISPLAY").empty() &&
        detail::RunWithInput({"xclip", "-selection", "clipboard", "-target", "image/png", "-in"}, png, size))
      return Destination::X11Tool;
  }
  return detail::ReplaceFile(ClipboardFilePath(), png, size) ? Destination::File : Destination::None;
}

}  // namespace clipboard
