// Random and mangled input must give an answer, never a crash or an overrun (run this
// under the sanitizers).
#include <gtest/gtest.h>

#include <random>

#include "tools/noxlabel/csv_reader.h"
#include "tools/noxlabel/description_parser.h"
#include "tools/noxlabel/label_checks.h"

namespace noxlabel {
namespace {

// The seeds are valid and belong together: the columns name, id and image used here are in the CSV
// header below. Unmangled they would bind, so lightly damaged pairs still reach the later checks.
const std::string kSeedDescription =
    "label type=2 orientation=portrait\n"
    "font name=f face=\"Arial\" size=10 style=bold,italic\n"
    "text x=center y=2mm font=f rotation=1 value=\"To {{name}}\\n\\\"x\\\"\"\n"
    "barcode type=pdf417 ecc=2 x=1mm y=3mm width=40mm height=20mm data=\"{{id}}\"\n"
    "picture x=0 y=0 width=10mm file=\"{{image}}.png\"\n";
const std::string kSeedCsv = "id,name,image\r\n1,\"Doe, \"\"J\"\"\",logo\r\n2,\"multi\nline\",x\r\n";

// Makes one to eight edits, each overwriting a byte, erasing one to four, or inserting one. The
// alphabet favours characters with meaning to the parsers, plus C3 and FF to break UTF-8; "sizeof
// alphabet - 1" leaves out the terminating NUL. The loop stops on empty text, where the modulo
// would divide by zero.
std::string Mangle(const std::string& seed, std::mt19937& random) {
  std::string text = seed;
  const int edits = 1 + static_cast<int>(random() % 8);
  const char alphabet[] = "\"\\{}=,\n\r #ax0-.mm\xC3\xFF";
  for (int i = 0; i < edits && !text.empty(); ++i) {
    const size_t at = random() % text.size();
    switch (random() % 3) {
      case 0: text[at] = alphabet[random() % (sizeof alphabet - 1)]; break;
      case 1: text.erase(at, 1 + random() % 4); break;
      default: text.insert(at, 1, alphabet[random() % (sizeof alphabet - 1)]); break;
    }
  }
  return text;
}

TEST(GarbageInput, MangledDescriptionsAndCsvAreAnsweredSafely) {
  // A fixed seed gives the same inputs on each run, so a failing round can be repeated.
  std::mt19937 random(20261222);
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    LabelDescription description;
    CsvTable table;
    CsvError csvError;
    std::string error;
    const bool parsed = ParseDescription(Mangle(kSeedDescription, random), "g.nox", &description, &error);
    const bool read = ParseCsv(Mangle(kSeedCsv, random), CsvLimits{}, &table, &csvError);
    EXPECT_TRUE(parsed || !error.empty());
    EXPECT_TRUE(read || !csvError.message.empty());
    if (parsed && read && BindDataColumns(&description, &table, "g.csv", &error)) {
      ++accepted;
      // The verdicts of both checks are ignored: mangled labels may well be refused, and only
      // getting through them matters.
      CheckAllRows(description, &table, "g.csv", &error);
      CheckGeometry(description, 300, 566, 1098, &error);
    }
  }
  EXPECT_GT(accepted, 0);  // some mangled pairs still make sense and go the whole way
}

}  // namespace
}  // namespace noxlabel
