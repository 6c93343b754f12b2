/*
 * These tests run a template through its three steps: parsing splits it into literal text and
 * column fields, binding looks the names up in a header, and filling joins the pieces with one
 * row's values. Binding has to come before filling whenever there are columns.
 */
#include "tools/noxlabel/field_template.h"

#include <gtest/gtest.h>

namespace noxlabel {
namespace {

TEST(FieldTemplate, FillsColumnsByName) {
  FieldTemplate value;
  std::string error;
  ASSERT_TRUE(ParseTemplate("To: {{ name }}, {{zip}}{{zip}}!", &value, &error)) << error;
  EXPECT_TRUE(value.HasColumns());
  std::string missing;
  // The header order differs from the order in the template, so name must resolve to column 1 and
  // zip to column 0; the spaces inside {{ name }} are not part of the name.
  ASSERT_TRUE(BindColumns(&value, {"zip", "name"}, &missing));
  const std::vector<std::string> row = {"12345", "Ann {{x}}"};
  // A value that looks like a field is data, not a further field.
  EXPECT_EQ(FillTemplate(value, &row), "To: Ann {{x}}, 1234512345!");
}

TEST(FieldTemplate, LiteralTextStaysAsItIs) {
  FieldTemplate value;
  std::string error;
  ASSERT_TRUE(ParseTemplate("a } b {c} }}", &value, &error));
  EXPECT_FALSE(value.HasColumns());
  // Without columns no binding and no row are needed, so the row may be null. A closing "}}" with
  // no opening pair is ordinary text.
  EXPECT_EQ(FillTemplate(value, nullptr), "a } b {c} }}");
  ASSERT_TRUE(ParseTemplate("", &value, &error));
  EXPECT_EQ(FillTemplate(value, nullptr), "");
}

TEST(FieldTemplate, Errors) {
  FieldTemplate value;
  std::string error;
  EXPECT_FALSE(ParseTemplate("{{name", &value, &error));
  EXPECT_EQ(error, "\"{{\" without its closing \"}}\"");
  EXPECT_FALSE(ParseTemplate("x {{  }} y", &value, &error));
  EXPECT_EQ(error, "\"{{}}\" names no column");
  ASSERT_TRUE(ParseTemplate("{{a}}{{b}}", &value, &error));
  std::string missing;
  // Column names are case-sensitive: a is found, but b does not match B and is returned as
  // missing.
  EXPECT_FALSE(BindColumns(&value, {"a", "B"}, &missing));
  EXPECT_EQ(missing, "b");
}

}  // namespace
}  // namespace noxlabel
