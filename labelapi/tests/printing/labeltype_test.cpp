// The label type catalogue and Rollmark decoding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "labelapi/printing/label_catalogue.h"
#include "labelapi/printing/label_type.h"
#include "labelapi/printing/rollmark.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"

namespace nox {
namespace {

// Checks how a catalogue number or a Rollmark entry string becomes a label type record with its
// sizes, offsets, flags and display name. The catalogue tests compare GetLabelType with a table of
// expected columns; the Rollmark tests feed strings through Parse to ParseLabelTypeString, or call
// DecodeRollmark directly. The tests share the iMeasure profile value, which chooses inches or
// millimetres for the display name, so a test that compares that text has to set or delete it
// first. The assertion in SetMeasure leaves only the helper when it fails; the calling test goes
// on.
void SetMeasure(const char16_t* value) { ASSERT_EQ(registry::WriteProfileString(u"intl", u"iMeasure", value), 0); }

// Rows are filled by position, so the order of the fields must match the table. Sizes are in
// millimetres. The inch texts move in steps of 0.05 and are not exact conversions: 54 mm is about
// 2.126 in but reads 2.15. Both texts are spelled out here instead of computed, so that the test
// does not repeat the formatting it checks.
struct CatalogueRow {
  int number;
  const char16_t* identifier;
  const char16_t* description;
  // In each row indent is half of what printableWidth leaves of 48, rounded down: 17 gives 31 / 2
  // = 15. Some flag bits follow the other columns: 0x0002 marks stock wider than long, 0x0080 an
  // identifier with further groups after a hyphen, 0x0100 the U prefix and 0x0200 the rows 30 mm
  // or wider. Changing a size or identifier can therefore change flags and indent too.
  uint16_t width, length, printableWidth, printableLength, xOffset, yOffset, indent, flags;
  const char16_t* inches;
  const char16_t* millimetres;
};

// The decoded columns of the built-in catalogue (slot 6 is empty).
const CatalogueRow kCatalogue[] = {
    {1, u"51KW", u"Address", 28, 89, 24, 81, 2, 0, 12, 0x0000, u"Address (1.10 x 3.50 in)", u"Address (28 x 89 mm)"},
    {2, u"69BP", u"Shipping", 54, 101, 48, 93, 3, 0, 0, 0x0200, u"Shipping (2.15 x 4.00 in)", u"Shipping (54 x 101 mm)"},
    {3, u"49DP", u"Diskette", 54, 70, 48, 62, 3, 0, 0, 0x0200, u"Diskette (2.15 x 2.75 in)", u"Diskette (54 x 70 mm)"},
    {4, u"58L4", u"Large Address (Euro)", 36, 89, 34, 81, 1, 0, 7, 0x0200, u"Large Address (Euro) (1.40 x 3.50 in)", u"Large Address (Euro) (36 x 89 mm)"},
    {5, u"354W", u"1x2 Multi-Purpose", 28, 50, 24, 42, 2, 0, 12, 0x0000, u"1x2 Multi-Purpose (1.10 x 1.95 in)", u"1x2 Multi-Purpose (28 x 50 mm)"},
    {7, u"946L", u"Video Cassette Spine", 19, 147, 17, 139, 1, 0, 15, 0x0000, u"Video Cassette Spine (0.75 x 5.80 in)", u"Video Cassette Spine (19 x 147 mm)"},
    {8, u"45VF", u"Video Cassette Face", 46, 77, 44, 69, 1, 0, 2, 0x0200, u"Video Cassette Face (1.80 x 3.05 in)", u"Video Cassette Face (46 x 77 mm)"},
    {9, u"40HA", u"8mm Spine", 10, 72, 8, 64, 1, 0, 20, 0x0000, u"8mm Spine (0.40 x 2.85 in)", u"8mm Spine (10 x 72 mm)"},
    {10, u"53FF-44YA-0202", u"File Folder", 14, 87, 10, 79, 2, 0, 19, 0x0080, u"File Folder (0.55 x 3.45 in)", u"File Folder (14 x 87 mm)"},
    {11, u"H5Q6-09J2-H802", u"35mm Slide", 38, 11, 34, 8, 2, 0, 7, 0x0286, u"35mm Slide (1.50 x 0.45 in)", u"35mm Slide (38 x 11 mm)"},
    {12, u"49DP-30SC-0422", u"Name Badge", 54, 70, 44, 60, 2, 1, 2, 0x0280, u"Name Badge (2.15 x 2.75 in)", u"Name Badge (54 x 70 mm)"},
    {13, u"B4V6-B4B2-0202", u"Euro Folder Narrow", 38, 189, 34, 181, 2, 0, 7, 0x0280, u"Euro Folder Narrow (1.50 x 7.45 in)", u"Euro Folder Narrow (38 x 189 mm)"},
    {14, u"B0VP-B2BA-0303", u"Euro Folder Wide", 54, 189, 42, 181, 3, 0, 3, 0x0280, u"Euro Folder Wide (2.15 x 7.45 in)", u"Euro Folder Wide (54 x 189 mm)"},
    {15, u"34QK", u"Removable Disk", 50, 59, 48, 51, 1, 0, 0, 0x0200, u"Removable Disk (1.95 x 2.35 in)", u"Removable Disk (50 x 59 mm)"},
    {16, u"A79K", u"Electronic Postage", 50, 164, 48, 156, 1, 0, 0, 0x0200, u"Electronic Postage (1.95 x 6.45 in)", u"Electronic Postage (50 x 164 mm)"},
    {17, u"J0ZP", u"Jewelry", 54, 31, 48, 23, 3, 0, 0, 0x0202, u"Jewelry (2.15 x 1.25 in)", u"Jewelry (54 x 31 mm)"},
    {18, u"4776", u"Euro Name Tag", 38, 67, 36, 59, 1, 0, 6, 0x0200, u"Euro Name Tag (1.50 x 2.65 in)", u"Euro Name Tag (38 x 67 mm)"},
    {19, u"53KY-42YW-0101", u"Hanging File Folder 1/3 Cut", 30, 89, 28, 79, 1, 0, 10, 0x0280, u"Hanging File Folder 1/3 Cut (1.20 x 3.50 in)", u"Hanging File Folder 1/3 Cut (30 x 89 mm)"},
    {20, u"374Y-26HW-0101", u"Hanging File Folder 1/5 Cut", 30, 50, 28, 40, 1, 0, 10, 0x0280, u"Hanging File Folder 1/5 Cut (1.20 x 1.95 in)", u"Hanging File Folder 1/5 Cut (30 x 50 mm)"},
    {21, u"35S7-3456-0101", u"European Hanging File Folder", 39, 60, 38, 50, 1, 0, 5, 0x0280, u"European Hanging File Folder (1.55 x 2.35 in)", u"European Hanging File Folder (39 x 60 mm)"},
    {22, u"52DR", u"Fanfold Card Stock", 56, 86, 48, 78, 4, 0, 0, 0x0200, u"Fanfold Card Stock (2.20 x 3.40 in)", u"Fanfold Card Stock (56 x 86 mm)"},
    {23, u"52DR", u"European Name Tag Large", 56, 86, 48, 78, 4, 0, 0, 0x0200, u"European Name Tag Large (2.20 x 3.40 in)", u"European Name Tag Large (56 x 86 mm)"},
    {24, u"U27D2-2310-0101", u"Retail Label", 34, 38, 32, 32, 1, 0, 8, 0x0380, u"Retail Label (1.35 x 1.50 in)", u"Retail Label (34 x 38 mm)"},
    {25, u"94DP", u"Security Paper", 54, 150, 48, 142, 3, 0, 0, 0x0200, u"Security Paper (2.15 x 5.90 in)", u"Security Paper (54 x 150 mm)"},
    {26, u"94DP", u"Topcoated Paper", 54, 150, 48, 142, 3, 0, 0, 0x0200, u"Topcoated Paper (2.15 x 5.90 in)", u"Topcoated Paper (54 x 150 mm)"},
    {27, u"314F", u"Return Address", 14, 50, 12, 42, 1, 0, 18, 0x0000, u"Return Address (0.55 x 1.95 in)", u"Return Address (14 x 50 mm)"},
    {28, u"17WW", u"Round", 28, 30, 24, 22, 2, 0, 12, 0x0000, u"Round (1.10 x 1.20 in)", u"Round (28 x 30 mm)"},
    {29, u"65JP", u"Multi-Part", 54, 104, 48, 96, 3, 0, 0, 0x0200, u"Multi-Part (2.15 x 4.10 in)", u"Multi-Part (54 x 104 mm)"},
    {30, u"356H-26PC-0202", u"Clear Return Address", 16, 51, 12, 43, 2, 0, 18, 0x0080, u"Clear Return Address (0.65 x 2.00 in)", u"Clear Return Address (16 x 51 mm)"},
    {31, u"J8LP", u"Tamper Proof Label", 54, 25, 48, 17, 3, 0, 0, 0x0202, u"Tamper Proof Label (2.15 x 1.00 in)", u"Tamper Proof Label (54 x 25 mm)"},
    {32, u"21J2", u"Postage Label", 34, 40, 32, 32, 1, 0, 8, 0x0200, u"Postage Label (1.35 x 1.60 in)", u"Postage Label (34 x 40 mm)"},
    {33, u"4932", u"Large Postage Label", 34, 65, 32, 57, 1, 0, 8, 0x0200, u"Large Postage Label (1.35 x 2.55 in)", u"Large Postage Label (34 x 65 mm)"},
};

// The whole table runs once per unit, since the setting may change only the display name; the
// numeric columns must come out the same both times.
TEST(LabelCatalogue, EveryEntryDecodesToItsColumns) {
  for (const char16_t* measure : {u"1", u"0"}) {
    SetMeasure(measure);
    for (const CatalogueRow& row : kCatalogue) {
      SCOPED_TRACE(row.number);
      std::optional<LabelTypeRecord> record = GetLabelType(row.number);
      ASSERT_TRUE(record.has_value());
      EXPECT_EQ(record->number, row.number);
      EXPECT_EQ(record->identifier, row.identifier);
      EXPECT_EQ(record->description, row.description);
      EXPECT_EQ(record->width, row.width);
      EXPECT_EQ(record->length, row.length);
      EXPECT_EQ(record->printableWidth, row.printableWidth);
      EXPECT_EQ(record->printableLength, row.printableLength);
      EXPECT_EQ(record->xOffset, row.xOffset);
      EXPECT_EQ(record->yOffset, row.yOffset);
      EXPECT_EQ(record->indent, row.indent);
      EXPECT_EQ(record->flags, row.flags);
      EXPECT_EQ(record->displayName, measure[0] == u'1' ? row.inches : row.millimetres);
    }
  }
}

TEST(LabelCatalogue, NumbersWithoutAnEntryFail) {
  // 6 is the gap inside the catalogue, 0 and -1 lie below its first number and 34 just above its
  // last.
  for (int number : {6, 0, 34, -1}) {
    SCOPED_TRACE(number);
    EXPECT_FALSE(GetLabelType(number).has_value());
  }
}

// The three lookups of one type differ only in the setting, so the value has to be read again for
// each lookup and not kept from the first.
TEST(LabelCatalogue, ProfileMeasureOverridesAndMissingMeansInches) {
  SetMeasure(u"0");
  EXPECT_EQ(GetLabelType(1)->displayName, u"Address (28 x 89 mm)");
  SetMeasure(u"1");
  EXPECT_EQ(GetLabelType(1)->displayName, u"Address (1.10 x 3.50 in)");
  SetMeasure(u"2");  // any non-zero value means inches
  EXPECT_EQ(GetLabelType(1)->displayName, u"Address (1.10 x 3.50 in)");
}

TEST(LabelCatalogue, WithoutProfileOrKnownLocaleTheSizesAreInInches) {
  // Written first so that the value surely exists: the deletion below is expected to succeed and
  // would have nothing to delete otherwise.
  ASSERT_EQ(registry::WriteProfileString(u"intl", u"iMeasure", u"0"), 0);
  const char* saved = std::getenv("LC_ALL");
  // Copied because the setenv call below may invalidate the pointer getenv returned; afterwards
  // that pointer is only compared with null.
  std::string previous = saved != nullptr ? saved : "";
  // No profile value, and a locale that is not installed here: neither says.
  registry::Key key;
  ASSERT_EQ(registry::OpenKey(registry::HKEY_CURRENT_USER, u"Profile\\intl", &key), 0);
  ASSERT_EQ(registry::DeleteValue(key, u"iMeasure"), 0);
  setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
  EXPECT_EQ(GetLabelType(1)->displayName, u"Address (1.10 x 3.50 in)");
  // The environment belongs to the whole process, so later tests would see the odd locale. A
  // variable that was unset is removed again, because an empty one is not the same as none.
  if (saved != nullptr) {
    setenv("LC_ALL", previous.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

// Passes the outcome through ok and returns the record even after a failure, so that callers can
// check that nothing of the seeded width or of a half-read entry is left in it.
LabelTypeRecord Parse(std::u16string_view entry, bool* ok) {
  LabelTypeRecord record;
  record.width = 99;  // a failure must zero everything
  *ok = ParseLabelTypeString(entry, &record);
  return record;
}

// The defaults let a refused entry list just its text and false; the other columns are not looked
// at for it.
struct RollmarkCase {
  const char16_t* entry = nullptr;
  bool ok = false;
  const char16_t* identifier = nullptr;
  uint16_t width = 0, length = 0, flags = 0, number = 0;
  const char16_t* millimetres = nullptr;
};

// The prefixes act on the 28 x 89 mm of 51KW: B doubles the length to 178, X makes it 8 x 89 =
// 712, C keeps 89 in the record but drops it from the text, and U only sets a flag. An index group
// holds two base-32 digits and a check digit, the value modulo 9: in 127 the digits 1 and 2 give
// 32 + 2 = 34, and 34 mod 9 = 7. That value becomes the record's number, and the group is left out
// of the identifier.
TEST(Rollmark, EdgeCases) {
  SetMeasure(u"0");
  // The number between the semicolons reaches the flags only in part: 16384 gives 0x4000 and
  // -16384, taken as 16 bits, 0xC000, while the low bits of 3 are dropped. Spaces around it and
  // before the description are ignored, and lower-case letters come back in upper case.
  const RollmarkCase cases[] = {
      {u"51kw;0;Address", true, u"51KW", 28, 89, 0x0000, 0, u"Address (28 x 89 mm)"},
      {u"52KW;0;Address", false},  // check character
      {u"C51KW;0;Address", true, u"C51KW", 28, 89, 0x0400, 0, u"Address (28 mm)"},
      {u"B51KW;0;Address", true, u"B51KW", 28, 178, 0x0800, 0, u"Address (28 x 178 mm)"},
      {u"X51KW;0;Address", true, u"X51KW", 28, 712, 0x1000, 0, u"Address (28 x 712 mm)"},
      {u"U51KW;0;Address", true, u"U51KW", 28, 89, 0x0100, 0, u"Address (28 x 89 mm)"},
      {u"E51KW;0;Address", false},  // not a prefix
      {u"51KW-127;0;Address", true, u"51KW", 28, 89, 0x0000, 34, u"Address (28 x 89 mm)"},
      {u"51KW-123;0;Address", false},  // index check digit
      {u"51KW-1Z7;0;Address", false},  // 32 + 31 = 63, 63 mod 9 = 0
      {u"U27D2-2310-0101-127;0;Retail", true, u"U27D2-2310-0101", 34, 38, 0x0380, 34, u"Retail (34 x 38 mm)"},
      {u"51KW;16384;Address", true, u"51KW", 28, 89, 0x4000, 0, u"Address (28 x 89 mm)"},
      {u"51KW; -16384 ;Address", true, u"51KW", 28, 89, 0xC000, 0, u"Address (28 x 89 mm)"},
      {u"51KW;3;Address", true, u"51KW", 28, 89, 0x0000, 0, u"Address (28 x 89 mm)"},
      {u"51KW;0;   Address", true, u"51KW", 28, 89, 0x0000, 0, u"Address (28 x 89 mm)"},
      {u"51KW", false},              // no semicolon
      {u"51KW;0", false},            // no second semicolon
      {u"51K;0;Address", false},     // shape
      {u"51KWA;0;Address", false},   // five characters, A is no prefix
      {u"51IW;0;Address", false},    // I is not in the alphabet
      {u"51KW-12;0;Address", false},  // wrong length
      {u"53FF-44Y;0;X", false},       // second part is no index group
      {u"53FF-44YB-0202;0;X", false},  // check character of the second group
      {u"", false},
  };
  for (const RollmarkCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.entry, c.entry + std::char_traits<char16_t>::length(c.entry)));
    bool ok = false;
    LabelTypeRecord record = Parse(c.entry, &ok);
    ASSERT_EQ(ok, c.ok);
    if (!c.ok) {
      // Parse seeded the width with 99, so equality with an empty record shows that the failure
      // cleared it.
      EXPECT_EQ(record, LabelTypeRecord{});
      continue;
    }
    EXPECT_EQ(record.identifier, c.identifier);
    EXPECT_EQ(record.width, c.width);
    EXPECT_EQ(record.length, c.length);
    EXPECT_EQ(record.flags, c.flags);
    EXPECT_EQ(record.number, c.number);
    EXPECT_EQ(record.displayName, c.millimetres);
  }
}

// With the C prefix the size text has no length in inches either.
TEST(Rollmark, InchSizeTextOfWidthOnly) {
  SetMeasure(u"1");
  bool ok = false;
  EXPECT_EQ(Parse(u"C51KW;0;Address", &ok).displayName, u"Address (1.10 in)");
  EXPECT_TRUE(ok);
}

TEST(Rollmark, LongDescriptionIsCutToSixtyThreeCharacters) {
  SetMeasure(u"0");
  std::u16string description(60, u'd');
  bool ok = false;
  LabelTypeRecord record = Parse(u"51KW;0;" + description, &ok);
  ASSERT_TRUE(ok);
  // The size text is kept whole and the description gives way: 63 - 13 leaves 50 characters, three
  // of them for the dots, so 47 letters remain of the 60.
  EXPECT_EQ(record.displayName, std::u16string(47, u'd') + u"..." + u" (28 x 89 mm)");
  EXPECT_EQ(record.displayName.size(), 63u);

  // A description that just fits is kept: 50 + 13 + 1 = 64.
  record = Parse(u"51KW;0;" + std::u16string(50, u'e'), &ok);
  EXPECT_EQ(record.displayName, std::u16string(50, u'e') + u" (28 x 89 mm)");
}

TEST(Rollmark, OverlongIdentifierAndEntryAreRefused) {
  // Starts as true so that the first false has to come from the parser.
  bool ok = true;
  Parse(std::u16string(64, u'5') + u";0;x", &ok);
  EXPECT_FALSE(ok);
  // Only 199 characters are read: the second semicolon lies beyond them.
  Parse(u"51KW;" + std::u16string(200, u'0') + u";x", &ok);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(ParseLabelTypeString(u"51KW;0;x", nullptr));
}

TEST(Rollmark, DefaultAreaOfVeryNarrowStock) {
  // Width 0 wraps below zero, is limited to 48 and then, being narrow stock, to 24;
  // the 16-bit fields wrap like the record's.
  SetMeasure(u"0");
  // Only the identifier is filled in, as DecodeRollmark works on the record in place and needs
  // neither the semicolons nor a description.
  LabelTypeRecord record;
  record.identifier = u"0000";  // width 0, length 0
  ASSERT_TRUE(DecodeRollmark(&record));
  EXPECT_EQ(record.printableWidth, 24);
  // Eight millimetres come off the length even when there are none, so the field holds 65528.
  EXPECT_EQ(record.printableLength, uint16_t(0 - 8));
  // Half of width minus printable width, (0 - 24) / 2 = -12, stored as 65524. The indent below
  // stays in range, since it is (48 - 24) / 2 = 12.
  EXPECT_EQ(record.xOffset, uint16_t(-12));
  EXPECT_EQ(record.indent, 12);
  EXPECT_EQ(record.flags, 0);
}

}  // namespace
}  // namespace nox
