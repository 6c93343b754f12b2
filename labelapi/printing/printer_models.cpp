/*
 * Matches printer driver names against a constant table and hands back a model bit with the values
 * derived from it. DotsPerInchOf cuts off the text before the product word and relies on
 * LookupDriver for the rest, which accepts only a whole name equal apart from ASCII case.
 */
#include "labelapi/printing/printer_models.h"

#include <array>

namespace {

// The 300-dpi models.
constexpr uint32_t kFineModels = 0x3C000;

// A bit inside kFineModels gives 11811 dots per metre (300 / 0.0254), any other bit 8000, which is
// about 203 dpi.
constexpr NoxModelRecord Row(const char16_t* driverName, uint32_t modelBit) {
  bool fine = (modelBit & kFineModels) != 0;
  return NoxModelRecord{driverName, modelBit, fine ? 11811 : 8000, fine ? 22 : 0};
}

// Some drivers serve two models and share one model bit.
constexpr std::array<NoxModelRecord, 16> kModels = {
    Row(u"Tessaly Spruce", 0x20000),       Row(u"Tessaly Cedar", 0x10000),
    Row(u"Tessaly Larch", 0x8000),         Row(u"Tessaly Maple", 0x4000),
    Row(u"Tessaly Hazel", 0x2000),         Row(u"Tessaly Alder & Hazel", 0x2000),
    Row(u"Tessaly Rowan", 0x1000),         Row(u"Tessaly Birch & Rowan", 0x1000),
    Row(u"Tessaly Aspen", 0x800),          Row(u"Tessaly Elm & Aspen", 0x800),
    Row(u"Tessaly Alder", 0x400),          Row(u"Tessaly Holly", 0x20),
    Row(u"Tessaly Birch", 0x80),           Row(u"Tessaly Willow", 0x10),
    Row(u"Tessaly Elm", 0x40),             Row(u"Tessaly Yew", 0x8),
};

char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

}  // namespace

// "My Tessaly cedar" is cut to "Tessaly cedar", matches bit 0x10000 and gives 300. The search for
// the product word itself is case-sensitive.
int32_t CNOXInfo::DotsPerInchOf(std::u16string_view driverName) {
  size_t product = driverName.find(u"Tessaly");
  NoxModelRecord model;
  // The npos test must come first, because substr throws when its start lies past the end.
  if (product == std::u16string_view::npos || LookupDriver(driverName.substr(product), &model) == 0) return 0;
  return (model.modelBit & kFineModels) != 0 ? 300 : 203;
}

// Without a match *model keeps its old content.
uint32_t CNOXInfo::LookupDriver(std::u16string_view driverName, NoxModelRecord* model) {
  for (const NoxModelRecord& row : kModels) {
    if (!EqualIgnoringCase(driverName, row.driverName)) continue;
    if (model != nullptr) *model = row;
    return row.modelBit;
  }
  return 0;
}
