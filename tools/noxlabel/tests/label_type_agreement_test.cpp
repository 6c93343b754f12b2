// The tool's label catalogue against the library: the types a description may name,
// the ones `noxlabel types` lists and the canvas sizes it shows must be the library's,
// at both printer classes' resolutions and in both orientations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "NoxApi62.h"
#include "tools/noxlabel/commands.h"
#include "tools/noxlabel/description_parser.h"
#include "tools/noxlabel/label_catalogue.h"
#include "tools/noxlabel/label_printer.h"
#include "tools/noxlabel/tests/library_printers.h"
#include "tools/noxlabel/text_encoding.h"

namespace noxlabel {
namespace {

using testing::LibraryPrinter;

struct Canvas {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const Canvas&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Canvas& canvas) {
  return out << canvas.width << " x " << canvas.height;
}

std::string ReadBack(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += char(c);
  return text;
}

// The canvas of every type `noxlabel types` lists; its lines end in "W x H".
std::map<int32_t, Canvas> TypesListing(int32_t dpi, bool portrait) {
  CommandLine command;
  command.kind = CommandKind::Types;
  command.dpi = dpi;
  command.portrait = portrait;
  command.units = 1;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(RunCommand(command, out, err), kExitDone) << ReadBack(err);
  const std::string text = ReadBack(out);
  std::fclose(out);
  std::fclose(err);
  std::map<int32_t, Canvas> listing;
  size_t start = text.find('\n') + 1;  // after the heading
  for (size_t end = text.find('\n', start); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
    const std::string line = text.substr(start, end - start);
    const size_t by = line.rfind(" x ");
    const size_t widthAt = line.rfind("  ", by);
    if (by == std::string::npos || widthAt == std::string::npos) {
      ADD_FAILURE() << "unexpected line: " << line;
      continue;
    }
    listing[std::atoi(line.c_str())] = Canvas{std::atoi(line.c_str() + widthAt), std::atoi(line.c_str() + by + 3)};
  }
  return listing;
}

bool ToolAcceptsType(int32_t number, bool portrait) {
  const std::string text = "label type=" + std::to_string(number) +
                           (portrait ? " orientation=portrait\n" : " orientation=landscape\n");
  LabelDescription description;
  std::string error;
  return ParseDescription(text, "probe.nox", &description, &error);
}

struct LibraryLabel {
  bool opened = false;
  int32_t error = 0;
  Canvas canvas;
};

LibraryLabel OpenInLibrary(int32_t dpi, int32_t number, bool portrait) {
  LibraryLabel label;
  label.opened = NoxOpenPrinterW(LibraryPrinter(dpi).c_str(), number, portrait ? 1 : 0) != 0;
  label.error = NoxGetErrorCode();
  label.canvas = Canvas{NoxGetLabelWidth(), NoxGetLabelHeight()};
  NoxClosePrinter();
  return label;
}

// The canvas the tool prints on, through its own printer class.
Canvas ToolPrintCanvas(int32_t dpi, int32_t number, bool portrait) {
  LabelDescription description;
  description.labelType = number;
  description.portrait = portrait;
  LabelPrinter printer;
  std::string error;
  EXPECT_TRUE(printer.Open(Utf16ToUtf8(LibraryPrinter(dpi)), description, &error)) << error;
  EXPECT_EQ(printer.Dpi(), dpi);
  return Canvas{printer.CanvasWidth(), printer.CanvasHeight()};
}

// The catalogue's stock sizes hold the library's canvas, whichever way the label runs.
// Margins are a few millimetres, so a canvas under half its stock's size would mean
// the catalogue describes some other label.
void ExpectOnTheStock(const CatalogueEntry& entry, int32_t dpi, const Canvas& canvas) {
  const auto dots = [dpi](int32_t millimetres) { return millimetres * dpi * 10 / 254; };
  const int32_t stockShort = dots(std::min(entry.widthMm, entry.lengthMm));
  const int32_t stockLong = dots(std::max(entry.widthMm, entry.lengthMm));
  const int32_t canvasShort = std::min(canvas.width, canvas.height);
  const int32_t canvasLong = std::max(canvas.width, canvas.height);
  EXPECT_LE(canvasShort, stockShort) << canvas;
  EXPECT_LE(canvasLong, stockLong) << canvas;
  EXPECT_GT(canvasShort * 2, stockShort) << canvas;
  EXPECT_GT(canvasLong * 2, stockLong) << canvas;
}

TEST(LabelTypeAgreement, TheToolKnowsExactlyTheLibrarysTypesAndTheirCanvases) {
  testing::UseLibraryPrinters();
  for (const int32_t dpi : {203, 300}) {
    for (const bool portrait : {true, false}) {
      const std::map<int32_t, Canvas> listing = TypesListing(dpi, portrait);
      // The numbers just outside the tool's range, its empty slot, and one far off.
      for (int32_t number = kFirstLabelType - 2; number <= kLastLabelType + 2; ++number) {
        SCOPED_TRACE("label type " + std::to_string(number) + " at " + std::to_string(dpi) + " dpi, " +
                     (portrait ? "portrait" : "landscape"));
        const LibraryLabel library = OpenInLibrary(dpi, number, portrait);
        EXPECT_EQ(ToolAcceptsType(number, portrait), library.opened);
        const auto listed = listing.find(number);
        EXPECT_EQ(listed != listing.end(), library.opened);
        if (!library.opened) {
          EXPECT_EQ(library.error, NOX_ERR_BAD_LABEL_TYPE);
          continue;
        }
        if (listed != listing.end()) {
          EXPECT_EQ(listed->second, library.canvas);
        }
        EXPECT_EQ(ToolPrintCanvas(dpi, number, portrait), library.canvas);
        ExpectOnTheStock(CatalogueEntryOf(number), dpi, library.canvas);
      }
    }
  }
}

}  // namespace
}  // namespace noxlabel
