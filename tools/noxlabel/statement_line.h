// One line of a description: a keyword and its name=value fields, e.g.
//   text x=center y=2mm font=title value="Ship to {{name}}"
// A value is a bare word or a double-quoted string with the escapes \" \\ \n and \t.
// "#" at the start of a word begins a comment that runs to the end of the line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace noxlabel {

struct StatementField {
  std::string name;
  std::string value;
};

struct Statement {
  std::string keyword;  // empty for a blank or comment line
  std::vector<StatementField> fields;
};

// Splits one line; on failure says why in *error (the field concerned, if any, named).
bool SplitStatement(std::string_view line, Statement* statement, std::string* error);

}  // namespace noxlabel
