// A printer's form database: the built-in forms and the user forms kept in a file, so
// that a form added by one process is seen by every later one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/spool/spool.h"

namespace spool {

struct Form {
  std::u16string name;
  DWORD flags = FORM_USER;
  SIZEL size;  // thousandths of a millimetre
  RECTL imageableArea;
};

constexpr size_t kFormNameMax = 127;
// The built-in form of the label printers' usual stock.
constexpr char16_t kShippingFormName[] = u"Shipping 54 x 101 mm";

// Forms every printer has.
const std::vector<Form>& BuiltinForms();

class FormStore {
 public:
  explicit FormStore(std::string path) : path_(std::move(path)) {}

  // Built-in forms first, then user forms in the order they were added.
  std::vector<Form> Forms() const;
  const Form* Find(const std::vector<Form>& forms, const std::u16string& name) const;

  // Each returns 0 or an errno value: EINVAL for a bad name or size, EEXIST for a
  // taken name, ENOENT for a missing one, EPERM for a built-in form.
  int Add(const Form& form);
  int Set(const std::u16string& name, const Form& form);
  int Delete(const std::u16string& name);

 private:
  std::vector<Form> ReadUserForms() const;
  int WriteUserForms(const std::vector<Form>& forms) const;
  int Modify(const std::function<int(std::vector<Form>&)>& change) const;

  std::string path_;
};

}  // namespace spool
