/*
 * These tests cover the checks made on a parsed description before printing: columns against the
 * data file, bar code contents, picture names and files, and the geometry on a canvas. Most tests
 * parse a short body, bind it to a table built in memory and then check single rows or the whole
 * table. Binding comes first because the later checks fill the templates from the bound columns.
 * The expected messages are compared almost word for word, including the description's path and
 * line.
 */
#include "tools/noxlabel/label_checks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "tools/noxlabel/description_parser.h"
#include "tools/noxlabel/text_encoding.h"

namespace noxlabel {
namespace {

// A folder of its own holding a picture, for the picture checks.
class LabelChecks : public ::testing::Test {
 protected:
  // Runs before each test. The mkdir results are ignored because the folders usually exist from
  // the test before, and the streams overwrite the files. logo.png is just the PNG signature and
  // 20 zero bytes, enough for a check that does not decode the picture.
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    folder_ = std::string(tmp != nullptr ? tmp : "/tmp") + "/label_checks";
    mkdir(folder_.c_str(), 0755);
    mkdir((folder_ + "/pictures").c_str(), 0755);
    std::ofstream(folder_ + "/pictures/logo.png", std::ios::binary) << "\x89PNG\r\n\x1a\n" << std::string(20, '\0');
    std::ofstream(folder_ + "/pictures/notes.txt") << "not a picture at all";
    // A valid picture outside pictures/, so that refusing "../secret.png" can only be due to the
    // name and not to a missing or unreadable file.
    std::ofstream(folder_ + "/secret.png", std::ios::binary) << "\x89PNG\r\n\x1a\n" << std::string(20, '\0');
  }

  LabelDescription Description(const std::string& body) {
    LabelDescription description;
    std::string error;
    EXPECT_TRUE(ParseDescription("label type=2\n" + body, folder_ + "/d.nox", &description, &error)) << error;
    return description;
  }

  static CsvTable Table(std::vector<std::string> header, std::vector<std::vector<std::string>> rows) {
    CsvTable table;
    table.header = std::move(header);
    int line = 2;
    for (auto& row : rows) table.rows.push_back(CsvRecord{line++, std::move(row)});
    return table;
  }

  std::string folder_;
};

TEST_F(LabelChecks, ColumnsMustExistAndNeedData) {
  LabelDescription d = Description("barcode type=code128 x=0 y=0 width=300 height=100 data=\"{{sku}}-{{lot}}\"\n");
  std::string error;
  // Without a table the first column field is reported, with a hint at --data. With one, sku is
  // found and the message moves on to lot.
  EXPECT_FALSE(BindDataColumns(&d, nullptr, "", &error));
  EXPECT_EQ(error, folder_ + "/d.nox:2: field data: the column field {{sku}} needs --data");
  const CsvTable table = Table({"sku", "price"}, {{"1", "2"}});
  EXPECT_FALSE(BindDataColumns(&d, &table, "rows.csv", &error));
  EXPECT_EQ(error, folder_ + "/d.nox:2: field data: the column \"lot\" is not in rows.csv");
}

TEST_F(LabelChecks, EveryRowsBarcodeDataIsChecked) {
  LabelDescription d = Description(
      "barcode type=ean13 x=0 y=0 width=300 height=100 data=\"{{ean}}\"\n"
      "barcode type=code39 x=0 y=100 width=300 height=100 data=\"{{ref}}\"\n");
  const CsvTable table = Table({"ean", "ref"}, {{"400638133393", "abc"}, {"40063813339", "x"}, {"4006381333931", "y"}});
  std::string error;
  ASSERT_TRUE(BindDataColumns(&d, &table, "rows.csv", &error)) << error;
  EXPECT_FALSE(CheckAllRows(d, &table, "rows.csv", &error));
  // The third row: 13 digits, where EAN-13 takes the 12 before the check digit.
  EXPECT_EQ(error, "rows.csv:4: row 3: " + folder_ + "/d.nox:2: field data: EAN-13 data is longer than 12 characters");
}

TEST_F(LabelChecks, BarcodeDataRules) {
  struct Case {
    const char* type;
    std::u16string data;
    const char* message;  // empty: accepted
  };
  const Case cases[] = {
      {"code39", u"abc-1 $", ""},  // lower case is upper-cased first
      {"code39", u"AB_1", "Code 39 data cannot hold the character \"_\" (position 3)"},
      {"code39", std::u16string(80, u'A'), ""},
      {"code39", std::u16string(81, u'A'), "Code 39 data is longer than 80 characters"},
      {"itf", u"12a4", "Interleaved 2 of 5 data cannot hold the character \"a\" (position 3)"},
      {"codabar", u"a123b", ""},
      {"codabar", u"E12", "Codabar data cannot hold the character \"E\" (position 1)"},
      {"code128", u"Ab~\u007f", ""},
      {"code128", u"caf\u00e9", "Code 128 data cannot hold the character U+00E9 (position 4)"},
      {"upca", u"12345", ""},
      {"upca", u"123456789012", "UPC-A data is longer than 11 characters"},
      {"upce", u"1234567", "UPC-E data is longer than 6 characters"},
      {"postnet", u"12345-6789", ""},
      {"postnet", u"12345-678A", "POSTNET data cannot hold the character \"A\" (position 10)"},
      {"postnet", u"12345-6789-0123", ""},
      {"postnet", u"12345678901234", "POSTNET data is longer than 13 characters"},
      {"rm4scc", u"sn34rd1a", ""},
      {"rm4scc", u"SN3 4", "RM4SCC data cannot hold the character \" \" (position 4)"},
      {"maxicode", std::u16string(84, u'1'), ""},
      {"maxicode", std::u16string(85, u'1'), "MaxiCode data is longer than 84 characters"},
      {"pdf417", std::u16string(4001, u'x'), "PDF417 data is longer than 4000 characters"},
      // Data Matrix and QR Code take any text, but not half a surrogate pair.
      {"datamatrix", u"\u00fc\u6771", ""},
      {"datamatrix", u"\xD800", "Data Matrix data cannot hold the character U+D800 (position 1)"},
      {"qrcode", u"Gr\u00fc\u00dfe \u20ac", ""},
      {"qrcode", u"a\xDC00", "QR Code data cannot hold the character U+DC00 (position 2)"},
      {"gs1-128", u"(01)09521234543214", "GS1-128 data: GS1 AI (01): wrong check digit"},
      {"gs1-qr", u"(17)261231", ""},
  };
  for (const Case& c : cases) {
    std::string error;
    const bool ok = CheckBarcodeData(*FindSymbology(c.type), c.data, &error);
    EXPECT_EQ(ok, c.message[0] == '\0') << c.type << " " << Utf16ToUtf8(c.data);
    // Also checked for accepted data, where the message is empty: a success must leave the error
    // string untouched.
    EXPECT_EQ(error, c.message) << c.type;
  }
}

// The slash in the description's own "pictures/" is allowed; the restriction applies only to what
// a column puts in, so a data file cannot lead out of the folder the description chose.
TEST_F(LabelChecks, PictureNamesFromDataStayPlainFileNames) {
  LabelDescription d = Description("picture x=0 y=0 width=100 file=\"pictures/{{image}}\"\n");
  const CsvTable table = Table({"image"}, {{"logo.png"}});
  std::string error;
  ASSERT_TRUE(BindDataColumns(&d, &table, "rows.csv", &error));
  const auto& picture = std::get<PictureItem>(d.items[0].shape);
  struct Case {
    const char* value;
    const char* message;  // empty: accepted
  };
  const Case cases[] = {
      {"logo.png", ""},
      {"../secret.png", "field file: the column image holds \"../secret.png\", which is not a plain file name (no "
                        "\"/\", not empty, \".\" or \"..\")"},
      {"..", "field file: the column image holds \"..\", which is not a plain file name (no \"/\", not empty, \".\" "
             "or \"..\")"},
      {"", "field file: the column image holds \"\", which is not a plain file name (no \"/\", not empty, \".\" or "
           "\"..\")"},
      {"a\nb", "field file: the column image holds \"a\nb\", which is not a plain file name (no \"/\", not empty, "
               "\".\" or \"..\")"},
  };
  for (const Case& c : cases) {
    const CsvRow row = {c.value};
    std::string path;
    // The string is shared by the cases, and an accepted name is expected to leave it empty, so a
    // message from an earlier case must not linger.
    error.clear();
    const bool ok = PicturePath(d, picture, &row, &path, &error);
    EXPECT_EQ(ok, c.message[0] == '\0') << c.value;
    EXPECT_EQ(error, c.message);
    if (ok) {
      EXPECT_EQ(path, folder_ + "/pictures/logo.png");
    }
  }
}

// Three outcomes in turn: a file with a picture's signature, a file that exists but has other
// content, and a missing file, whose message ends in the system's own error text.
TEST_F(LabelChecks, PictureFilesMustExistAndBePictures) {
  LabelDescription d = Description("picture x=0 y=0 file=\"pictures/{{image}}\"\n");
  const CsvTable table = Table({"image"}, {{"logo.png"}, {"notes.txt"}, {"gone.png"}});
  std::string error;
  ASSERT_TRUE(BindDataColumns(&d, &table, "rows.csv", &error));
  EXPECT_TRUE(CheckLabelValues(d, &table.rows[0].fields, &error)) << error;
  EXPECT_FALSE(CheckLabelValues(d, &table.rows[1].fields, &error));
  EXPECT_EQ(error, folder_ + "/d.nox:2: field file: " + folder_ + "/pictures/notes.txt: not a PNG, JPEG or BMP picture");
  EXPECT_FALSE(CheckLabelValues(d, &table.rows[2].fields, &error));
  EXPECT_EQ(error, folder_ + "/d.nox:2: field file: " + folder_ + "/pictures/gone.png: No such file or directory");
}

// The accented e and the euro sign have codes in Windows-1252, the Chinese character has none. The
// first two names pass although no such files exist: PicturePath judges the name only, and the
// file is looked at in CheckLabelValues.
TEST_F(LabelChecks, PictureNamesMustFitTheLibrarysCodePage) {
  LabelDescription d = Description("picture x=0 y=0 file=\"{{image}}\"\n");
  const CsvTable table = Table({"image"}, {{"caf\xC3\xA9.png"}, {"\xE2\x82\xAC.png"}, {"\xE4\xB8\xAD.png"}});
  std::string error;
  ASSERT_TRUE(BindDataColumns(&d, &table, "rows.csv", &error));
  const auto& picture = std::get<PictureItem>(d.items[0].shape);
  std::string path;
  EXPECT_TRUE(PicturePath(d, picture, &table.rows[0].fields, &path, &error)) << error;
  EXPECT_TRUE(PicturePath(d, picture, &table.rows[1].fields, &path, &error)) << error;  // the euro sign is in it
  EXPECT_FALSE(PicturePath(d, picture, &table.rows[2].fields, &path, &error));
  EXPECT_NE(error.find("at most 255 Windows-1252 characters"), std::string::npos) << error;
}

TEST_F(LabelChecks, GeometryAgainstTheCanvas) {
  struct Case {
    const char* item;
    const char* message;  // empty: accepted
  };
  // A box may touch the canvas edge: 0 + 566 fits into 566, while 1 + 566 = 567 does not. A frame
  // may be as thick as its shorter side but no thicker. The picture's 0.5 mm at 300 dpi comes to 5
  // dots, under the minimum of 10; its file does not exist, and the geometry check does not mind.
  const Case cases[] = {
      {"barcode type=qrcode x=0 y=0 width=566 height=566 data=x", ""},
      {"barcode type=qrcode x=1 y=0 width=566 height=566 data=x",
       ":2: the bar code box (1, 0) to (567, 566) does not fit the canvas of 566 x 1098 dots"},
      {"barcode type=qrcode x=0 y=0 width=9 height=50 data=x",
       ":2: the bar code box of 9 x 50 dots is smaller than 10 x 10 dots"},
      {"frame x=0 y=0 width=3 height=50 thickness=4", ":2: a frame of 3 x 50 dots cannot be 4 dots thick"},
      {"frame x=0 y=0 width=4 height=50 thickness=4", ""},
      {"picture x=0 y=0 width=0.5mm file=a.png", ":2: a picture needs at least 10 dots of width and height"},
  };
  for (const Case& c : cases) {
    const LabelDescription d = Description(std::string(c.item) + "\n");
    std::string error;
    const bool ok = CheckGeometry(d, 300, 566, 1098, &error);
    EXPECT_EQ(ok, c.message[0] == '\0') << c.item;
    if (!ok) {
      EXPECT_EQ(error, folder_ + "/d.nox" + c.message);
    }
  }
}

}  // namespace
}  // namespace noxlabel
