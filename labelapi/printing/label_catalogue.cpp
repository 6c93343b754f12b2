/*
 * Maps a catalogue number to a decoded label type. CatalogueEntry turns the number into the raw
 * entry text; GetLabelType hands that text to the parser and stamps the number on the result. The
 * table is constant and nothing is cached, so each lookup parses its entry afresh.
 */
#include "labelapi/printing/label_catalogue.h"

#include <array>

#include "labelapi/diagnostics/log.h"

namespace nox {
namespace {

constexpr const char* kModule = "NoxRollmark";

// Numbered from 1. 22/23 and 25/26 share their stock and differ in description only.
constexpr std::array<std::u16string_view, kLabelCatalogueSize> kCatalogue = {
    u"51KW;0;Address",  // 1
    u"69BP;0;Shipping",  // 2
    u"49DP;0;Diskette",  // 3
    u"58L4;0;Large Address (Euro)",  // 4
    u"354W;0;1x2 Multi-Purpose",  // 5
    u"",  // 6: empty slot
    u"946L;0;Video Cassette Spine",  // 7
    u"45VF;0;Video Cassette Face",  // 8
    u"40HA;0;8mm Spine",  // 9
    u"53FF-44YA-0202;0;File Folder",  // 10
    u"H5Q6-09J2-H802;0;35mm Slide",  // 11
    u"49DP-30SC-0422;0;Name Badge",  // 12
    u"B4V6-B4B2-0202;0;Euro Folder Narrow",  // 13
    u"B0VP-B2BA-0303;0;Euro Folder Wide",  // 14
    u"34QK;0;Removable Disk",  // 15
    u"A79K;0;Electronic Postage",  // 16
    u"J0ZP;0;Jewelry",  // 17
    u"4776;0;Euro Name Tag",  // 18
    u"53KY-42YW-0101;0;Hanging File Folder 1/3 Cut",  // 19
    u"374Y-26HW-0101;0;Hanging File Folder 1/5 Cut",  // 20
    u"35S7-3456-0101;0;European Hanging File Folder",  // 21
    u"52DR;0;Fanfold Card Stock",  // 22
    u"52DR;0;European Name Tag Large",  // 23
    u"U27D2-2310-0101;0;Retail Label",  // 24
    u"94DP;0;Security Paper",  // 25
    u"94DP;0;Topcoated Paper",  // 26
    u"314F;0;Return Address",  // 27
    u"17WW;0;Round",  // 28
    u"65JP;0;Multi-Part",  // 29
    u"356H-26PC-0202;0;Clear Return Address",  // 30
    u"J8LP;0;Tamper Proof Label",  // 31
    u"21J2;0;Postage Label",  // 32
    u"4932;0;Large Postage Label",  // 33
};

}  // namespace

std::u16string_view CatalogueEntry(int number) {
  // Numbers count from 1 and the array from 0: 1 reads index 0 and 33 reads index 32, while 0 and
  // 34 answer an empty view.
  if (number < 1 || number > kLabelCatalogueSize) return {};
  return kCatalogue[size_t(number - 1)];
}

std::optional<LabelTypeRecord> GetLabelType(int number) {
  std::u16string digits = FormatText(u"%04d", number);
  std::u16string_view entry = CatalogueEntry(number);
  LabelTypeRecord record;
  // An empty entry, from slot 6 or a number out of range, never reaches the parser and is reported
  // once, below. An entry that fails to parse is reported by the parser as well.
  if (!entry.empty() && ParseLabelTypeString(entry, &record)) {
    SetSourceLocation(kModule);
    DebugLog(u"GetLabelType() found type %s (%s)", digits, record.displayName);
    // Set only now because the parser resets the whole record before filling it.
    record.number = uint16_t(number);
    return record;
  }
  SetSourceLocation(kModule);
  ReportError(u"GetLabelType() failed: szIdent = %s", digits);
  return std::nullopt;
}

}  // namespace nox
