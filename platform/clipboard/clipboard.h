// Clipboard: where a copied label goes, as a PNG picture.
//
// The destination is chosen on every copy:
//   1. NOX_CLIPBOARD_FILE set and not empty: that file (the test runner sets it);
//   2. a Wayland session (WAYLAND_DISPLAY) with wl-copy on PATH:
//        wl-copy --type image/png
//   3. an X11 session (DISPLAY) with xclip on PATH:
//        xclip -selection clipboard -target image/png -in
//   4. otherwise, or when the tool fails: the file "clipboard.png" in the spool folder
//      (NOX_SPOOL_DIR, else $XDG_DATA_HOME/nox/spool, else ~/.local/share/nox/spool).
// The tools get the PNG on standard input and are started with an argument vector, never
// through a shell. A file is replaced whole (written beside it, then renamed), so a reader
// never sees half a picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gdi/gdi.h"

namespace clipboard {

enum class Destination { None, File, WaylandTool, X11Tool };

// Hands size bytes of PNG data to the clipboard. Returns where they went, None on failure
// (null data, no bytes, or no destination could take them).
Destination CopyPngToClipboard(const uint8_t* png, size_t size);

// A bitmap (1-bit, or 24-bit) as a PNG carrying dotsPerInch (1 to 100000) as its
// resolution. None for a missing bitmap or a resolution out of range.
Destination CopyBitmapToClipboard(gdi::HBITMAP bitmap, int32_t dotsPerInch);

// The file a copy goes to when no desktop clipboard takes it (rules 1 and 4 above).
std::string ClipboardFilePath();

}  // namespace clipboard
