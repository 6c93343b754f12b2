/*
 * Turns the text of a label description into a LabelDescription, stopping at the first error.
 * ParseDescription cuts the text into lines, has SplitStatement part each into a keyword and
 * fields, and passes the result to one DescriptionBuilder, which picks a method by keyword. That
 * method draws its values through a FieldReader made for the statement, which checks and converts
 * them and remembers the names asked for, so that leftovers can be refused at the end. The builder
 * carries the state between lines: label has to come before the other statements, and a font
 * before the text that names it.
 */
#include "tools/noxlabel/description_parser.h"

#include <cerrno>
#include <cstdio>
#include <set>

#include "tools/noxlabel/input_file.h"
#include "tools/noxlabel/label_catalogue.h"
#include "tools/noxlabel/standard_streams.h"
#include "tools/noxlabel/statement_line.h"
#include "tools/noxlabel/text_encoding.h"

namespace noxlabel {
namespace {

constexpr size_t kMaxFileBytes = 1024 * 1024;
constexpr size_t kMaxLineBytes = 64 * 1024;
constexpr int32_t kMaxFontSize = 500;  // points
constexpr int32_t kMaxTextSize = 1000;
constexpr int32_t kMaxQuietModules = 100;

// The fields of one statement, taken one by one; whatever is left unused is an error.
class FieldReader {
 public:
  // Keeps a reference to the statement, not a copy, so the statement must outlive the reader; Add
  // makes one reader per statement.
  FieldReader(const Statement& statement, std::string prefix) : statement_(statement), prefix_(std::move(prefix)) {}

  // Looking a field up also marks it as used, even when the caller only tests whether it is there.
  // NoneLeft relies on this.
  const StatementField* Find(const char* name) {
    for (const StatementField& field : statement_.fields) {
      if (field.name == name) {
        used_.insert(field.name);
        return &field;
      }
    }
    return nullptr;
  }

  // Returns false in every case, so that a caller can write the message and leave in one return
  // statement.
  bool Fail(const char* name, const std::string& what, std::string* error) const {
    *error = prefix_ + "field " + name + ": " + what;
    return false;
  }

  bool FailLine(const std::string& what, std::string* error) const {
    *error = prefix_ + what;
    return false;
  }

  // A value without column fields.
  bool Plain(const char* name, bool required, std::string* value, std::string* error) {
    // An optional field that is absent succeeds and leaves *value as it was, so the caller's
    // initial value acts as the default.
    const StatementField* field = Find(name);
    if (field == nullptr) return required ? FailLine("field " + std::string(name) + " is missing", error) : true;
    // Plain values are settled while the description is parsed, before a row is at hand to fill a
    // column from.
    if (field->value.find("{{") != std::string::npos) {
      return Fail(name, "column fields are allowed only in value, data and file", error);
    }
    if (!IsValidUtf8(field->value)) return Fail(name, "not valid UTF-8", error);
    *value = field->value;
    return true;
  }

  // Reads a whole number from min to max, both included in the message. When an optional field is
  // absent, *value is not touched.
  bool Integer(const char* name, bool required, int32_t min, int32_t max, int32_t* value, std::string* error) {
    std::string text;
    if (!Plain(name, required, &text, error)) return false;
    // Plain succeeds for an absent field as well as for an empty one, and text is empty in both
    // cases. Asking Find again tells them apart: absent keeps the default, empty goes on to
    // ParseInteger.
    if (Find(name) == nullptr) return true;
    if (!ParseInteger(text, min, max, value)) {
      return Fail(name, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                            ", found \"" + text + "\"", error);
    }
    return true;
  }

  // Works like Integer, with ParseLength as the converter: an absent optional field leaves *value
  // alone.
  bool LengthField(const char* name, bool required, Length* value, std::string* error) {
    std::string text;
    if (!Plain(name, required, &text, error)) return false;
    if (Find(name) == nullptr) return true;
    if (!ParseLength(text, value)) {
      return Fail(name, "expected dots (0 to 100000) or millimetres such as 12.5mm (up to 1000mm), found \"" +
                            text + "\"", error);
    }
    return true;
  }

  // An absent field leaves *value untouched. Once the field is known to be there it is read as
  // required into a local, so a failed parse does not set *value.
  bool OptionalLength(const char* name, std::optional<Length>* value, std::string* error) {
    if (Find(name) == nullptr) return true;
    Length length;
    if (!LengthField(name, true, &length, error)) return false;
    *value = length;
    return true;
  }

  // The one reader that accepts column fields, and it has no optional form. It splits the text
  // into parts but does not check that the columns exist; that takes a header, in BindColumns.
  bool Template(const char* name, FieldTemplate* value, std::string* error) {
    const StatementField* field = Find(name);
    if (field == nullptr) return FailLine("field " + std::string(name) + " is missing", error);
    if (!IsValidUtf8(field->value)) return Fail(name, "not valid UTF-8", error);
    std::string why;
    if (!ParseTemplate(field->value, value, &why)) return Fail(name, why, error);
    return true;
  }

  // One of the words; *index becomes its position.
  bool Choice(const char* name, std::initializer_list<const char*> words, int* index, std::string* error) {
    // Without the field *index keeps what the caller put there, which therefore names the default
    // word. The comparison is exact, case included.
    std::string text;
    if (!Plain(name, false, &text, error)) return false;
    if (Find(name) == nullptr) return true;
    int i = 0;
    std::string list;
    for (const char* word : words) {
      if (text == word) {
        *index = i;
        return true;
      }
      // i moves on only after a mismatch, so at a match it equals the word's position. The list
      // gathered on the way serves the error message.
      list += (i++ == 0 ? "" : ", ") + std::string(word);
    }
    return Fail(name, "expected one of " + list + ", found \"" + text + "\"", error);
  }

  // bold, italic and underline, comma-separated, or plain.
  bool Attributes(const char* name, int32_t* attributes, std::string* error) {
    // Combines the words as bits: "bold,underline" gives 1 | 4 = 5. If the field is given, its
    // value replaces the earlier attributes instead of adding to them.
    std::string text;
    if (!Plain(name, false, &text, error)) return false;
    if (Find(name) == nullptr) return true;
    *attributes = 0;
    size_t at = 0;
    // The bound is <= so that an empty word at the end is still looked at: "bold," leaves at equal
    // to the size, reads "" and is refused, as is an empty value. For "bold" alone, at becomes 5,
    // past the size of 4, and the loop ends.
    while (at <= text.size()) {
      const size_t comma = std::min(text.find(',', at), text.size());
      const std::string word = text.substr(at, comma - at);
      if (word == "bold") {
        *attributes |= 1;
      } else if (word == "italic") {
        *attributes |= 2;
      } else if (word == "underline") {
        *attributes |= 4;
      } else if (word != "plain" || text != "plain") {
        return Fail(name, "expected plain, or bold, italic and underline joined by commas, found \"" + text + "\"",
                    error);
      }
      at = comma + 1;
    }
    return true;
  }

  bool Rotation(int32_t* rotation, std::string* error) {
    return Integer("rotation", false, 0, 3, rotation, error);
  }

  // Must run after the statement's method has asked for its fields. A field that exists for other
  // cases but was not asked for in this one, such as ratio on a symbology that takes none, is
  // reported here as unknown.
  bool NoneLeft(std::string* error) const {
    for (const StatementField& field : statement_.fields) {
      if (used_.count(field.name) == 0) {
        return FailLine("unknown field " + field.name + " for " + statement_.keyword, error);
      }
    }
    return true;
  }

 private:
  const Statement& statement_;
  std::string prefix_;
  std::set<std::string> used_;
};

// Fills a description it does not own, statement by statement. After a false from Add the
// description may be partly filled, and parsing is not continued.
class DescriptionBuilder {
 public:
  explicit DescriptionBuilder(LabelDescription* description) : description_(description) {}

  bool Add(const Statement& statement, int line, std::string* error) {
    const std::string prefix = description_->fileName + ":" + std::to_string(line) + ": ";
    FieldReader fields(statement, prefix);
    // NoneLeft runs only if Label succeeded, so the first message in *error is not overwritten.
    if (statement.keyword == "label") return Label(fields, line, error) && fields.NoneLeft(error);
    if (!haveLabel_) return fields.FailLine("the first statement must be label", error);
    LabelItem item;
    item.line = line;
    bool ok = false;
    if (statement.keyword == "font") {
      // A font goes into the description's fonts, not its items, hence the early return past the
      // push at the end.
      ok = Font(fields, line, error);
      return ok && fields.NoneLeft(error);
    } else if (statement.keyword == "text") {
      ok = Text(fields, &item, error);
    } else if (statement.keyword == "line") {
      ok = Line(fields, &item, error);
    } else if (statement.keyword == "frame") {
      ok = Frame(fields, &item, error);
    } else if (statement.keyword == "picture") {
      ok = Picture(fields, &item, error);
    } else if (statement.keyword == "barcode") {
      ok = Barcode(fields, &item, error);
    } else {
      return fields.FailLine("unknown statement " + statement.keyword +
                                 " (label, font, text, line, frame, picture, barcode)",
                             error);
    }
    // The item is appended only once its fields are read and none is left over, so a refused
    // statement adds no item.
    if (!ok || !fields.NoneLeft(error)) return false;
    description_->items.push_back(std::move(item));
    return true;
  }

  bool Finish(std::string* error) const {
    if (haveLabel_) return true;
    *error = description_->fileName + ":1: the description has no label statement";
    return false;
  }

 private:
  bool Label(FieldReader& fields, int line, std::string* error) {
    if (haveLabel_) return fields.FailLine("label is given twice (first on line " + std::to_string(labelLine_) + ")",
                                           error);
    haveLabel_ = true;
    labelLine_ = line;
    if (!fields.Integer("type", true, kFirstLabelType, kLastLabelType, &description_->labelType, error)) return false;
    // A number within the range can still belong to a slot without a label, so the catalogue is
    // asked as well.
    if (CatalogueEntryOf(description_->labelType).description == nullptr) {
      return fields.Fail("type", "label type " + std::to_string(description_->labelType) +
                                     " is an empty slot of the catalogue", error);
    }
    // 0 is the position of portrait, which makes it the default when orientation is absent.
    int orientation = 0;
    if (!fields.Choice("orientation", {"portrait", "landscape"}, &orientation, error)) return false;
    description_->portrait = orientation == 0;
    return true;
  }

  bool Font(FieldReader& fields, int line, std::string* error) {
    FontSpec font;
    font.line = line;
    if (!fields.Plain("name", true, &font.name, error)) return false;
    // Text looks fonts up by name, so a name must stand for one font. The line kept in each
    // FontSpec lets the message point to the earlier definition.
    for (const FontSpec& other : description_->fonts) {
      if (other.name == font.name) {
        return fields.Fail("name", "the font " + font.name + " is defined twice (first on line " +
                                       std::to_string(other.line) + ")",
                           error);
      }
    }
    if (!fields.Plain("face", true, &font.face, error)) return false;
    if (font.face.empty() || font.face.size() > 31) return fields.Fail("face", "expected 1 to 31 characters", error);
    if (!fields.Integer("size", true, 1, kMaxFontSize, &font.size, error)) return false;
    if (!fields.Attributes("style", &font.attributes, error)) return false;
    description_->fonts.push_back(font);
    return true;
  }

  bool Text(FieldReader& fields, LabelItem* item, std::string* error) {
    TextItem text;
    std::string x;
    // x is read as plain text first because LengthField would refuse the word center. For any
    // other value the same field is read again as a length; with center, text.x keeps its default.
    if (!fields.Plain("x", true, &x, error)) return false;
    if (x == "center") {
      text.centred = true;
    } else if (!fields.LengthField("x", true, &text.x, error)) {
      return false;
    }
    if (!fields.LengthField("y", true, &text.y, error)) return false;
    std::string fontName;
    if (!fields.Plain("font", true, &fontName, error)) return false;
    text.font = -1;
    // The item stores the font's index, not its name. That index stays right because fonts are
    // only appended while parsing. A font defined further down is not in the list yet, so it is
    // refused.
    for (size_t i = 0; i < description_->fonts.size(); ++i) {
      if (description_->fonts[i].name == fontName) text.font = static_cast<int>(i);
    }
    if (text.font < 0) return fields.Fail("font", "no font named " + fontName + " is defined above", error);
    if (!fields.Rotation(&text.rotation, error) || !fields.Template("value", &text.value, error)) return false;
    item->shape = std::move(text);
    return true;
  }

  bool Line(FieldReader& fields, LabelItem* item, std::string* error) {
    LineItem line;
    // Thickness may be 0 here, while a frame needs at least 1. Left out, it keeps the default of
    // LineItem.
    if (!fields.LengthField("x1", true, &line.x1, error) || !fields.LengthField("y1", true, &line.y1, error) ||
        !fields.LengthField("x2", true, &line.x2, error) || !fields.LengthField("y2", true, &line.y2, error) ||
        !fields.Integer("thickness", false, 0, 100, &line.thickness, error)) {
      return false;
    }
    item->shape = line;
    return true;
  }

  bool Frame(FieldReader& fields, LabelItem* item, std::string* error) {
    FrameItem frame;
    if (!fields.LengthField("x", true, &frame.x, error) || !fields.LengthField("y", true, &frame.y, error) ||
        !fields.LengthField("width", true, &frame.width, error) ||
        !fields.LengthField("height", true, &frame.height, error) ||
        !fields.Integer("thickness", false, 1, 8, &frame.thickness, error)) {
      return false;
    }
    item->shape = frame;
    return true;
  }

  bool Picture(FieldReader& fields, LabelItem* item, std::string* error) {
    PictureItem picture;
    // Width and height are optional independently of each other, so one may be set while the other
    // stays empty. The file is a template and can thus name a different picture for each row.
    if (!fields.LengthField("x", true, &picture.x, error) || !fields.LengthField("y", true, &picture.y, error) ||
        !fields.OptionalLength("width", &picture.width, error) ||
        !fields.OptionalLength("height", &picture.height, error) || !fields.Rotation(&picture.rotation, error) ||
        !fields.Template("file", &picture.file, error)) {
      return false;
    }
    item->shape = std::move(picture);
    return true;
  }

  // Stores the ratio in tenths: "2.5" becomes 2 * 10 + 5 = 25. Left out, the ratio keeps its
  // default.
  bool Ratio(FieldReader& fields, int32_t* ratio, std::string* error) {
    std::string text;
    if (!fields.Plain("ratio", false, &text, error)) return false;
    if (fields.Find("ratio") == nullptr) return true;
    // Exactly three characters are accepted, so "2" and "2.50" fail. The digits alone would let
    // 3.1 to 3.9 through; the test for more than 30 tenths refuses those.
    const bool shape = text.size() == 3 && text[1] == '.' && text[0] >= '2' && text[0] <= '3' && text[2] >= '0' &&
                       text[2] <= '9';
    const int32_t tenths = shape ? (text[0] - '0') * 10 + (text[2] - '0') : 0;
    if (!shape || tenths > 30) return fields.Fail("ratio", "expected 2.0 to 3.0, found \"" + text + "\"", error);
    *ratio = tenths;
    return true;
  }

  // Needs style->symbology to be set already. What option1 and option2 mean depends on the
  // symbology's kind of options: a mode, a compaction and error correction level, or a shape and
  // smallest size.
  bool BarcodeOptionsFor(FieldReader& fields, BarcodeStyle* style, std::string* error) {
    switch (style->symbology->options) {
      case BarcodeOptions::None:
        return true;
      case BarcodeOptions::MaxiCode: {
        // Index 1 is the word "5", so mode 5 is the default. The words and the array below must
        // keep the same order, since the index found in one is used in the other.
        int mode = 1;
        if (!fields.Choice("mode", {"4", "5", "2", "3"}, &mode, error)) return false;
        const int32_t modes[] = {4, 5, 2, 3};
        style->option1 = modes[mode];
        return true;
      }
      case BarcodeOptions::Pdf417: {
        int compaction = 0;
        if (!fields.Choice("compaction", {"text", "byte"}, &compaction, error)) return false;
        // text is stored as 0 and byte as 4, not as the position of the word.
        style->option1 = compaction == 0 ? 0 : 4;
        return fields.Integer("ecc", false, 0, 8, &style->option2, error);
      }
      case BarcodeOptions::DataMatrix: {
        int shape = 0;
        if (!fields.Choice("shape", {"square", "rectangle"}, &shape, error)) return false;
        style->option1 = shape;
        // The upper limit depends on the shape, so shape has to be read first: minsize=10 is
        // accepted for a square and refused for a rectangle.
        return fields.Integer("minsize", false, 0, shape == 0 ? 24 : 6, &style->option2, error);
      }
    }
    return true;
  }

  bool BarcodeText(FieldReader& fields, BarcodeStyle* style, std::string* error) {
    // The chain stops at the first field found and may leave later ones unmarked. That does no
    // harm: either the statement fails just below, or the reads further down ask for all four
    // again.
    const bool given = fields.Find("readable") || fields.Find("textsize") || fields.Find("textstyle") ||
                       fields.Find("textface");
    if (!style->symbology->printsText) {
      // Failing here tells the user why the fields don't apply, where NoneLeft would only call
      // them unknown.
      if (given) return fields.FailLine(std::string(style->symbology->displayName) + " prints no text", error);
      return true;
    }
    int readable = 1;
    if (!fields.Choice("readable", {"yes", "no"}, &readable, error)) return false;
    style->readable = readable == 0;
    // These defaults are set before the reads, which leave them alone when the fields are absent.
    // They are set even with readable=no, and the text fields are still checked then.
    style->textSize = 8;
    style->textFace = "Arial";
    if (!fields.Integer("textsize", false, 1, kMaxTextSize, &style->textSize, error) ||
        !fields.Attributes("textstyle", &style->textAttributes, error) ||
        !fields.Plain("textface", false, &style->textFace, error)) {
      return false;
    }
    if (style->textFace.empty() || style->textFace.size() > 30) {
      return fields.Fail("textface", "expected 1 to 30 characters", error);
    }
    return true;
  }

  // quiet= of the bar codes stretched over their box (those that print text) and the 2-D
  // ones; xdim= of the stretched ones.
  bool QuietAndModule(FieldReader& fields, BarcodeItem* barcode, std::string* error) {
    const bool stretched = barcode->style.symbology->printsText;
    // Returns without asking for quiet or xdim, so NoneLeft refuses them for such a symbology. In
    // the same way xdim is refused for a 2-D code that is not stretched.
    if (!stretched && !IsTwoDimensional(*barcode->style.symbology)) return true;
    int32_t quiet = 0;
    if (!fields.Integer("quiet", false, 0, kMaxQuietModules, &quiet, error) ||
        (stretched && !fields.OptionalLength("xdim", &barcode->xdim, error))) {
      return false;
    }
    // Assigned only when the field is given, so that an absent quiet leaves the item's default in
    // place instead of turning it into an explicit 0.
    if (fields.Find("quiet") != nullptr) barcode->quiet = quiet;
    // ParseLength accepts 0 dots, which is a valid position but no width for a module.
    if (barcode->xdim && barcode->xdim->amount == 0) return fields.Fail("xdim", "expected more than 0", error);
    return true;
  }

  bool Barcode(FieldReader& fields, LabelItem* item, std::string* error) {
    BarcodeItem barcode;
    std::string type;
    // The type comes first because the symbology decides which other fields are asked for and
    // which limits they have.
    if (!fields.Plain("type", true, &type, error)) return false;
    barcode.style.symbology = FindSymbology(type);
    if (barcode.style.symbology == nullptr) {
      return fields.Fail("type", "unknown bar code type \"" + type + "\" (" + SymbologyKeywords() + ")", error);
    }
    if (barcode.style.symbology->takesRatio) {
      if (!Ratio(fields, &barcode.style.ratio, error)) return false;
    }
    // The order matters at the end: CarrierFields needs the mode stored by BarcodeOptionsFor and
    // the data already read, since it puts its own parts in front of them.
    if (!BarcodeOptionsFor(fields, &barcode.style, error) || !BarcodeText(fields, &barcode.style, error) ||
        !fields.LengthField("x", true, &barcode.x, error) || !fields.LengthField("y", true, &barcode.y, error) ||
        !fields.LengthField("width", true, &barcode.width, error) ||
        !fields.LengthField("height", true, &barcode.height, error) || !fields.Rotation(&barcode.rotation, error) ||
        !fields.Template("data", &barcode.data, error) || !QuietAndModule(fields, &barcode, error) ||
        !CarrierFields(fields, &barcode, error)) {
      return false;
    }
    item->shape = std::move(barcode);
    return true;
  }

  // MaxiCode modes 2 and 3: postcode, country and class of service go before the data
  // as the carrier message's plain form, postcode GS country GS class GS data.
  bool CarrierFields(FieldReader& fields, BarcodeItem* barcode, std::string* error) {
    // option1 holds a mode only for MaxiCode; the same number means something else for other
    // symbologies, so the kind of options is tested too.
    const int32_t mode = barcode->style.option1;
    if (barcode->style.symbology->options != BarcodeOptions::MaxiCode || (mode != 2 && mode != 3)) return true;
    FieldTemplate message;
    // All three fields are required in these modes, and each may hold column fields. The GS after
    // each is a literal part, so BindColumns passes over it. An empty value adds no part but still
    // gets its GS, which keeps the later fields in position.
    for (const char* name : {"postcode", "country", "service"}) {
      FieldTemplate part;
      if (!fields.Template(name, &part, error)) return false;
      message.parts.insert(message.parts.end(), part.parts.begin(), part.parts.end());
      message.parts.push_back(TemplatePart{false, "\x1D", -1});
    }
    message.parts.insert(message.parts.end(), barcode->data.parts.begin(), barcode->data.parts.end());
    barcode->data = std::move(message);
    return true;
  }

  LabelDescription* description_;
  bool haveLabel_ = false;
  int labelLine_ = 0;
};

// "labels/a.txt" gives "labels", "a.txt" gives "." and "/a.txt" gives "/", where cutting at the
// slash would leave an empty string.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// Only text, pictures and bar codes carry a template; lines and frames fall through to false.
bool LabelItem::HasColumns() const {
  if (const auto* text = std::get_if<TextItem>(&shape)) return text->value.HasColumns();
  if (const auto* picture = std::get_if<PictureItem>(&shape)) return picture->file.HasColumns();
  if (const auto* barcode = std::get_if<BarcodeItem>(&shape)) return barcode->data.HasColumns();
  return false;
}

bool LabelDescription::HasColumns() const {
  for (const LabelItem& item : items) {
    if (item.HasColumns()) return true;
  }
  return false;
}

bool ParseDescription(std::string_view text, const std::string& fileName, LabelDescription* description,
                      std::string* error) {
  *description = LabelDescription{};
  // Set before the first Add, because the builder takes the file name for its messages from the
  // description.
  description->fileName = fileName;
  description->folder = FolderOf(fileName);
  DescriptionBuilder builder(description);
  int line = 0;
  size_t at = 0;
  while (at < text.size()) {
    ++line;
    // min turns "not found" into the end of the text, so a last line without a newline is read
    // too. For "a\nb" the lines are [0,1) and [2,3), and at ends at 4. A newline at the very end
    // starts no further line.
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view content = text.substr(at, end - at);
    at = end + 1;
    const std::string prefix = fileName + ":" + std::to_string(line) + ": ";
    if (content.size() > kMaxLineBytes) {
      *error = prefix + "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes";
      return false;
    }
    if (content.find('\0') != std::string_view::npos) {
      *error = prefix + "the line holds a NUL character";
      return false;
    }
    Statement statement;
    std::string why;
    if (!SplitStatement(content, &statement, &why)) {
      *error = prefix + why;
      return false;
    }
    // A line without a keyword adds nothing, but it has been counted, so later messages keep the
    // right line number.
    if (statement.keyword.empty()) continue;
    if (!builder.Add(statement, line, error)) return false;
  }
  return builder.Finish(error);
}

// Both ways in, standard input and a named file, apply the same size limit and end in
// ParseDescription. They differ in the name that messages carry.
bool ReadDescriptionFile(const std::string& path, LabelDescription* description, std::string* error) {
  if (path == kStandardStreamName) {
    std::string text;
    return ReadStandardInput(kMaxFileBytes, &text, error) &&
           ParseDescription(text, kStandardInputLabel, description, error);
  }
  std::FILE* in = OpenInputFile(path, error);
  if (in == nullptr) return false;
  std::string text;
  char buffer[8192];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
    text.append(buffer, n);
    // Checked after each block, so an oversized file is given up after at most one buffer beyond
    // the limit. Exactly 1 MiB still passes.
    if (text.size() > kMaxFileBytes) {
      std::fclose(in);
      *error = path + ": larger than 1 MiB";
      return false;
    }
  }
  // fread returns 0 both at the end and on an error; ferror tells which. errno is saved before
  // fclose, which may change it.
  const int readError = std::ferror(in) != 0 ? errno : 0;
  std::fclose(in);
  if (readError != 0) {
    *error = FileFailure(path, readError);
    return false;
  }
  return ParseDescription(text, path, description, error);
}

}  // namespace noxlabel
