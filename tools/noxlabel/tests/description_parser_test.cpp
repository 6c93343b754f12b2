/*
 * These tests parse label descriptions held in strings and check the result field by field, or
 * check the exact wording of the refusal. Two helpers split the work: one expects success and
 * hands back the parsed label, the other expects failure and hands back the message. The strings
 * are parsed under the file name d.nox, which is why the expected messages start with it, followed
 * by a line number counted from 1. The last test reads the example descriptions from disk instead.
 */
#include "tools/noxlabel/description_parser.h"

#include <gtest/gtest.h>

namespace noxlabel {
namespace {

// The expectation is not fatal, because gtest's ASSERT macros cannot be used in a function that
// returns a value. After a failed parse the caller still gets a description, so a test that
// indexes into it should check the sizes with ASSERT first.
LabelDescription Parse(const std::string& text) {
  LabelDescription description;
  std::string error;
  EXPECT_TRUE(ParseDescription(text, "d.nox", &description, &error)) << error;
  return description;
}

// On an unexpected success the failure output shows the text, and the returned error is whatever
// the parser left in the string, so the caller's comparison normally fails as well.
std::string ErrorOf(const std::string& text) {
  LabelDescription description;
  std::string error;
  EXPECT_FALSE(ParseDescription(text, "d.nox", &description, &error)) << text;
  return error;
}

// One label uses each statement kind, and the assertions then pick items by position. Items keep
// the order of the text: two texts, a line, a frame, a picture and four bar codes at 0 to 8. A
// statement inserted in the middle shifts the later indices, and std::get throws when the item
// there is of another kind.
TEST(DescriptionParser, EveryStatementAndField) {
  const LabelDescription d = Parse(
      "# a label\n"
      "label type=2 orientation=landscape\n"
      "font name=big face=\"Liberation Sans\" size=14 style=bold,italic,underline\n"
      "font name=small face=Arial size=8\n"
      "text x=center y=2.5mm font=big rotation=1 value=\"To {{name}}\"\n"
      "text x=10 y=0 font=small value=plain\n"
      "line x1=0 y1=1mm x2=48mm y2=1mm thickness=3\n"
      "frame x=0 y=0 width=100 height=50 thickness=8\n"
      "picture x=1mm y=2mm height=10mm rotation=3 file=logo.png\n"
      "barcode type=code39 ratio=2.5 readable=yes textsize=40 textstyle=bold textface=Courier x=0 y=0 "
      "width=300 height=100 data=ABC\n"
      "barcode type=pdf417 compaction=byte ecc=5 x=0 y=0 width=300 height=100 rotation=2 data=\"{{id}}\"\n"
      "barcode type=datamatrix shape=rectangle minsize=6 x=0 y=0 width=300 height=100 data=x\n"
      "barcode type=maxicode mode=4 x=0 y=0 width=300 height=300 data=x\n");
  EXPECT_EQ(d.labelType, 2);
  EXPECT_FALSE(d.portrait);
  ASSERT_EQ(d.fonts.size(), 2u);
  EXPECT_EQ(d.fonts[0].face, "Liberation Sans");
  EXPECT_EQ(d.fonts[0].size, 14);
  // Styles are added up as bits: bold alone gives 1 (see the bar code text below), and bold,
  // italic and underline together give 7. A font without a style has 0.
  EXPECT_EQ(d.fonts[0].attributes, 7);
  EXPECT_EQ(d.fonts[1].attributes, 0);
  // Fatal on purpose, since the lines below index up to items[8]. Label and font statements are
  // not items, which leaves nine from the thirteen statements.
  ASSERT_EQ(d.items.size(), 9u);
  // True because of {{name}} in the first text and {{id}} in the PDF417 data; one column field
  // anywhere is enough.
  EXPECT_TRUE(d.HasColumns());

  const auto& title = std::get<TextItem>(d.items[0].shape);
  EXPECT_EQ(d.items[0].line, 5);
  EXPECT_TRUE(title.centred);
  EXPECT_EQ(ToDots(title.y, 300), 29);  // 2.5 mm at 300 dpi, truncated
  EXPECT_EQ(title.rotation, 1);
  // A text keeps its font as an index into d.fonts, not as a name: small was defined second, so it
  // is 1.
  EXPECT_EQ(std::get<TextItem>(d.items[1].shape).font, 1);

  const auto& line = std::get<LineItem>(d.items[2].shape);
  // 48 mm at 203 dpi is 48 * 203 / 25.4 = 383.6, cut to 383. Positions stay in their written unit
  // until a resolution is given, so one description serves printers of different dpi.
  EXPECT_EQ(ToDots(line.x2, 203), 383);
  EXPECT_EQ(line.thickness, 3);
  EXPECT_EQ(std::get<FrameItem>(d.items[3].shape).thickness, 8);

  const auto& picture = std::get<PictureItem>(d.items[4].shape);
  // A picture may give one side only. The absent side stays an empty optional rather than 0, so
  // later code can tell "not given" from a size.
  EXPECT_FALSE(picture.width.has_value());
  ASSERT_TRUE(picture.height.has_value());
  EXPECT_EQ(picture.rotation, 3);

  const auto& code39 = std::get<BarcodeItem>(d.items[5].shape).style;
  EXPECT_EQ(code39.symbology->publicNumber, 1);
  // The ratio is held in tenths as a whole number, so 2.5 becomes 25.
  EXPECT_EQ(code39.ratio, 25);
  EXPECT_TRUE(code39.readable);
  EXPECT_EQ(code39.textSize, 40);
  EXPECT_EQ(code39.textAttributes, 1);
  EXPECT_EQ(code39.textFace, "Courier");

  const auto& pdf = std::get<BarcodeItem>(d.items[6].shape);
  EXPECT_EQ(pdf.style.symbology->publicNumber, 21);
  // option1 and option2 mean something different for each symbology. Here they are the compaction
  // (byte is 4) and the ecc level; for Data Matrix below they are the shape (rectangle is 1) and
  // minsize, and for MaxiCode option1 is the mode.
  EXPECT_EQ(pdf.style.option1, 4);
  EXPECT_EQ(pdf.style.option2, 5);
  EXPECT_EQ(pdf.rotation, 2);
  EXPECT_FALSE(pdf.style.readable);

  const auto& matrix = std::get<BarcodeItem>(d.items[7].shape).style;
  EXPECT_EQ(matrix.option1, 1);
  EXPECT_EQ(matrix.option2, 6);
  EXPECT_EQ(std::get<BarcodeItem>(d.items[8].shape).style.option1, 4);
}

// Fields left out must get fixed values, because a changed default would alter existing labels
// without any error. The EAN-13 data of a single digit parses here: this step does not judge the
// data's length.
TEST(DescriptionParser, Defaults) {
  const LabelDescription d = Parse(
      "label type=1\n"
      "barcode type=maxicode x=0 y=0 width=300 height=300 data=x\n"
      "barcode type=ean13 x=0 y=0 width=300 height=100 data=1\n"
      "barcode type=datamatrix x=0 y=0 width=100 height=100 data=x\n");
  EXPECT_TRUE(d.portrait);
  // MaxiCode without a mode gets 5, so 0 is not its "unset" value, whereas Data Matrix without a
  // shape gets 0.
  EXPECT_EQ(std::get<BarcodeItem>(d.items[0].shape).style.option1, 5);
  const auto& ean = std::get<BarcodeItem>(d.items[1].shape).style;
  EXPECT_FALSE(ean.readable);
  EXPECT_EQ(ean.textSize, 8);
  // EAN-13 takes no ratio field at all (the error cases refuse it), so the style keeps 0.
  EXPECT_EQ(ean.ratio, 0);
  EXPECT_EQ(ean.textFace, "Arial");
  EXPECT_EQ(std::get<BarcodeItem>(d.items[2].shape).style.option1, 0);
  EXPECT_FALSE(d.HasColumns());
}

// Each text is meant to have one mistake that decides the message. Where several things are wrong,
// the expected message also fixes which check comes first: the unclosed quote is reported although
// that text statement lacks x, y and font as well.
TEST(DescriptionParser, ErrorsNameTheLineAndField) {
  struct Case {
    // A std::string and not a char pointer, because the NUL case needs its explicit length of 30
    // bytes; a plain literal would end at the NUL and hide the very character under test.
    std::string text;
    const char* message;
  };
  // Several limits depend on other fields. A label type of 34 is out of range while 6 is in range
  // but empty, so the messages differ. postcode is required for MaxiCode modes 2 and 3 yet unknown
  // for mode 4, and minsize stops at 6 once the shape is rectangle. A font must be defined above
  // the text that uses it. In the UTF-8 case, C3 opens a two-byte sequence that 28 cannot
  // continue.
  const Case cases[] = {
      {"", "d.nox:1: the description has no label statement"},
      {"font name=a face=Arial size=9\n", "d.nox:1: the first statement must be label"},
      {"label type=34\n", "d.nox:1: field type: expected a whole number from 1 to 33, found \"34\""},
      {"label type=6\n", "d.nox:1: field type: label type 6 is an empty slot of the catalogue"},
      {"label\n", "d.nox:1: field type is missing"},
      {"label type=1 orientation=upright\n",
       "d.nox:1: field orientation: expected one of portrait, landscape, found \"upright\""},
      {"label type=1\nlabel type=2\n", "d.nox:2: label is given twice (first on line 1)"},
      {"label type=1 colour=red\n", "d.nox:1: unknown field colour for label"},
      {"label type=1\ncircle x=1\n",
       "d.nox:2: unknown statement circle (label, font, text, line, frame, picture, barcode)"},
      {"label type=1\nfont name=a face=Arial size=0\n",
       "d.nox:2: field size: expected a whole number from 1 to 500, found \"0\""},
      {"label type=1\nfont name=a face=Arial size=9 style=bold,heavy\n",
       "d.nox:2: field style: expected plain, or bold, italic and underline joined by commas, found \"bold,heavy\""},
      {"label type=1\nfont name=a face=Arial size=9\nfont name=a face=Arial size=9\n",
       "d.nox:3: field name: the font a is defined twice (first on line 2)"},
      {"label type=1\nfont name=a face=\"\" size=9\n", "d.nox:2: field face: expected 1 to 31 characters"},
      {"label type=1\ntext x=1 y=1 font=none value=x\n", "d.nox:2: field font: no font named none is defined above"},
      {"label type=1\nfont name=a face=Arial size=9\ntext x=1 y=1 font=a\n", "d.nox:3: field value is missing"},
      {"label type=1\nfont name=a face=Arial size=9\ntext x=-1 y=1 font=a value=x\n",
       "d.nox:3: field x: expected dots (0 to 100000) or millimetres such as 12.5mm (up to 1000mm), found \"-1\""},
      {"label type=1\nfont name=a face=Arial size=9\ntext x=1.234mm y=1 font=a value=x\n",
       "d.nox:3: field x: expected dots (0 to 100000) or millimetres such as 12.5mm (up to 1000mm), found "
       "\"1.234mm\""},
      {"label type=1\nfont name=a face=Arial size=9\ntext x=1 y=1 font=a rotation=4 value=x\n",
       "d.nox:3: field rotation: expected a whole number from 0 to 3, found \"4\""},
      {"label type=1\nfont name=a face=Arial size=9\ntext x=1 y=1 font=a value=\"{{name\"\n",
       "d.nox:3: field value: \"{{\" without its closing \"}}\""},
      {"label type=1\nline x1=0 y1=0 x2={{x}} y2=0\n",
       "d.nox:2: field x2: column fields are allowed only in value, data and file"},
      {"label type=1\nline x1=0 y1=0 x2=5 y2=0 rotation=1\n", "d.nox:2: unknown field rotation for line"},
      {"label type=1\nframe x=0 y=0 width=5 height=5 thickness=9\n",
       "d.nox:2: field thickness: expected a whole number from 1 to 8, found \"9\""},
      {"label type=1\npicture x=0 y=0\n", "d.nox:2: field file is missing"},
      {"label type=1\nbarcode type=code93 x=0 y=0 width=5 height=5 data=1\n",
       "d.nox:2: field type: unknown bar code type \"code93\" (code39, itf, codabar, code128, upca, upce, ean13, "
       "postnet, rm4scc, maxicode, pdf417, datamatrix, qrcode, gs1-128, gs1-datamatrix, gs1-qr)"},
      {"label type=1\nbarcode type=code39 ratio=3.1 x=0 y=0 width=5 height=5 data=1\n",
       "d.nox:2: field ratio: expected 2.0 to 3.0, found \"3.1\""},
      {"label type=1\nbarcode type=ean13 ratio=2.5 x=0 y=0 width=5 height=5 data=1\n",
       "d.nox:2: unknown field ratio for barcode"},
      {"label type=1\nbarcode type=qrcode readable=yes x=0 y=0 width=5 height=5 data=1\n",
       "d.nox:2: QR Code prints no text"},
      {"label type=1\nbarcode type=maxicode mode=6 x=0 y=0 width=5 height=5 data=1\n",
       "d.nox:2: field mode: expected one of 4, 5, 2, 3, found \"6\""},
      {"label type=1\nbarcode type=maxicode mode=3 x=0 y=0 width=5 height=5 data=1\n",
       "d.nox:2: field postcode is missing"},
      {"label type=1\nbarcode type=maxicode mode=2 postcode=1 country=840 x=0 y=0 width=5 height=5 data=1\n",
       "d.nox:2: field service is missing"},
      {"label type=1\nbarcode type=maxicode mode=4 postcode=1 x=0 y=0 width=5 height=5 data=1\n",
       "d.nox:2: unknown field postcode for barcode"},
      {"label type=1\nbarcode type=pdf417 ecc=9 x=0 y=0 width=5 height=5 data=1\n",
       "d.nox:2: field ecc: expected a whole number from 0 to 8, found \"9\""},
      {"label type=1\nbarcode type=datamatrix shape=rectangle minsize=7 x=0 y=0 width=5 height=5 data=1\n",
       "d.nox:2: field minsize: expected a whole number from 0 to 6, found \"7\""},
      {"label type=1\nbarcode type=datamatrix mode=4 x=0 y=0 width=5 height=5 data=1\n",
       "d.nox:2: unknown field mode for barcode"},
      {"label type=1\nbarcode type=code128 x=0 y=0 width=5 data=1\n", "d.nox:2: field height is missing"},
      {"label type=1\ntext value=\"open\n", "d.nox:2: field value: the quoted value has no closing quote"},
      {"label type=1\nfont name=a face=\"\xC3\x28\" size=9\n", "d.nox:2: field face: not valid UTF-8"},
      {std::string("label type=1\ntext value=\"a\0b\"\n", 30), "d.nox:2: the line holds a NUL character"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

// The long line is a comment of 70002 bytes, so the length limit must apply to comments too and
// not only to statements.
TEST(DescriptionParser, OverLongLineIsRefused) {
  EXPECT_EQ(ErrorOf("label type=1\n# " + std::string(70000, 'x') + "\n"),
            "d.nox:2: the line is longer than 65536 bytes");
}

// The names are listed by hand, so a new example is covered only once it is added here.
// NOXLABEL_EXAMPLES has to be defined by the build as the folder that holds them.
TEST(DescriptionParser, ShippedExamplesParse) {
  for (const char* name : {"shipping.nox", "address.nox", "product.nox", "asset-tag.nox", "sample.nox"}) {
    LabelDescription description;
    std::string error;
    EXPECT_TRUE(ReadDescriptionFile(std::string(NOXLABEL_EXAMPLES) + "/" + name, &description, &error)) << error;
  }
}

}  // namespace
}  // namespace noxlabel
