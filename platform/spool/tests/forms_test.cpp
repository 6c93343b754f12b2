// Forms: built-in and user forms, kept per printer and across processes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/spool/form_store.h"
#include "platform/spool/spool.h"
#include "platform/spool/spool_paths.h"
#include "testsupport/spool_test_support.h"

namespace {

using namespace spool;
using spooltest::Narrow;

// A form copied out of the enumeration buffer, so it stays valid after Forms has returned and the
// buffer is gone.
struct FormSeen {
  std::string name;
  DWORD flags;
  SIZEL size;
  RECTL area;
};

std::vector<FormSeen> Forms(HANDLE printer) {
  DWORD needed = 0, returned = 0;
  // Also checks the size question itself: without a buffer the call has to fail with
  // ERROR_INSUFFICIENT_BUFFER and still report the bytes needed. Built-in forms mean there is
  // something to report even for a new printer.
  EXPECT_FALSE(EnumFormsW(printer, 1, nullptr, 0, &needed, &returned));
  EXPECT_EQ(errno, ERROR_INSUFFICIENT_BUFFER);
  std::vector<uint64_t> storage(needed / 8 + 1);
  auto* buffer = reinterpret_cast<uint8_t*>(storage.data());
  EXPECT_TRUE(EnumFormsW(printer, 1, buffer, needed, &needed, &returned));
  std::vector<FormSeen> forms;
  auto* info = reinterpret_cast<FORM_INFO_1W*>(buffer);
  for (DWORD i = 0; i < returned; ++i) {
    forms.push_back({Narrow(info[i].pName), info[i].Flags, info[i].Size, info[i].ImageableArea});
  }
  return forms;
}

// The result points into the list passed in and is good only as long as that list. A missing name
// gives null, which tests use to check that a form is absent.
const FormSeen* Find(const std::vector<FormSeen>& forms, const std::string& name) {
  for (const FormSeen& form : forms) {
    if (form.name == name) return &form;
  }
  return nullptr;
}

FORM_INFO_1W WholeForm(const char16_t* name, int32_t width, int32_t height) {
  FORM_INFO_1W form;
  // pName is not const in the structure, hence the cast. The name is not copied, so it has to
  // outlive the form; the tests pass literals.
  form.pName = const_cast<char16_t*>(name);
  form.Size = {width, height};
  form.ImageableArea = {0, 0, width, height};
  return form;
}

// Two printers, so that a test can add a form to one and look for it on the other.
class FormDatabase : public testing::Test {
 protected:
  void SetUp() override {
    spooltest::WritePrinterConfig("[Forms A]\n[Forms B]\n");
    ASSERT_TRUE(OpenPrinterW(u"Forms A", &a_, nullptr));
    ASSERT_TRUE(OpenPrinterW(u"Forms B", &b_, nullptr));
  }
  void TearDown() override {
    ClosePrinter(a_);
    ClosePrinter(b_);
    spooltest::WritePrinterConfig("");
  }
  HANDLE a_ = 0, b_ = 0;
};

TEST_F(FormDatabase, UserFormsAreAddedChangedAndDeleted) {
  std::vector<FormSeen> before = Forms(a_);
  ASSERT_NE(Find(before, "Letter"), nullptr);
  EXPECT_EQ(Find(before, "Letter")->flags, FORM_BUILTIN);

  FORM_INFO_1W label = WholeForm(u"NOX-FW 300 DPI wide(2.13x7.50)", 28000, 89000);
  ASSERT_TRUE(AddFormW(a_, 1, &label));
  const FormSeen* added = Find(Forms(a_), "NOX-FW 300 DPI wide(2.13x7.50)");
  ASSERT_NE(added, nullptr);
  // Kept in a variable because Find points into its list. The list searched above ended with its
  // statement, so that first pointer serves only for the null check.
  std::vector<FormSeen> after = Forms(a_);
  added = Find(after, "NOX-FW 300 DPI wide(2.13x7.50)");
  EXPECT_EQ(added->flags, FORM_USER);
  EXPECT_EQ(added->size.cx, 28000);
  EXPECT_EQ(added->area.bottom, 89000);
  EXPECT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(Find(Forms(b_), "NOX-FW 300 DPI wide(2.13x7.50)"), nullptr);  // per printer

  EXPECT_FALSE(AddFormW(a_, 1, &label));
  EXPECT_EQ(errno, ERROR_FILE_EXISTS);

  // SetFormW goes by the name in its argument. The name inside the structure is not used, so the
  // form is changed and not renamed.
  FORM_INFO_1W wider = WholeForm(u"ignored", 54000, 101000);
  ASSERT_TRUE(SetFormW(a_, u"NOX-FW 300 DPI wide(2.13x7.50)", 1, &wider));
  EXPECT_EQ(Find(Forms(a_), "NOX-FW 300 DPI wide(2.13x7.50)")->size.cx, 54000);
  // Built-in forms can be neither changed nor deleted; the failed delete is checked at the end.
  EXPECT_FALSE(SetFormW(a_, u"Letter", 1, &wider));
  EXPECT_FALSE(SetFormW(a_, u"Missing", 1, &wider));
  EXPECT_EQ(errno, ENOENT);

  ASSERT_TRUE(DeleteFormW(a_, u"NOX-FW 300 DPI wide(2.13x7.50)"));
  EXPECT_EQ(Find(Forms(a_), "NOX-FW 300 DPI wide(2.13x7.50)"), nullptr);
  EXPECT_FALSE(DeleteFormW(a_, u"Letter"));
}

TEST_F(FormDatabase, BadFormsAreRefused) {
  struct Case {
    const char* why;
    FORM_INFO_1W form;
  };
  FORM_INFO_1W noArea = WholeForm(u"x", 1000, 1000);
  // Left and right are both 0, so the area has no width.
  noArea.ImageableArea = {0, 0, 0, 1000};
  FORM_INFO_1W outside = WholeForm(u"x", 1000, 1000);
  // One unit past the form's width of 1000, the smallest overrun there is.
  outside.ImageableArea.right = 1001;
  FORM_INFO_1W noName = WholeForm(u"x", 1000, 1000);
  noName.pName = nullptr;
  // The store keeps one form to a line, so a line break in a name would split its record.
  FORM_INFO_1W lineBreak = WholeForm(u"two\nlines", 1000, 1000);
  const Case cases[] = {
      {"zero width", WholeForm(u"x", 0, 1000)},  {"negative", WholeForm(u"x", 1000, -5)},
      {"empty area", noArea},                    {"area outside", outside},
      {"no name", noName},                       {"empty name", WholeForm(u"", 1000, 1000)},
      {"line break", lineBreak},                 {"built-in name", WholeForm(u"A4", 1000, 1000)},
  };
  size_t count = Forms(a_).size();
  for (const Case& c : cases) {
    EXPECT_FALSE(AddFormW(a_, 1, &c.form)) << c.why;
  }
  // A refused form must not reach the store either, so the number of forms is compared as well as
  // the results.
  EXPECT_EQ(Forms(a_).size(), count);
  // A form with nothing wrong in it, so the refusals below come from the level 2 and the missing
  // handle.
  FORM_INFO_1W good = WholeForm(u"good", 1000, 1000);
  EXPECT_FALSE(AddFormW(a_, 2, &good));
  EXPECT_FALSE(AddFormW(0, 1, &good));
  EXPECT_EQ(errno, ERROR_INVALID_HANDLE);
  EXPECT_FALSE(AddFormW(a_, 1, nullptr));
}

// Adds a form from a new process with a handle of its own and returns the process id to wait for.
// The outcome comes back as the exit status, 0 for success, since a failed check inside the child
// wouldn't reach the parent's test.
int AddInChild(const char16_t* printerName, const char16_t* formName) {
  pid_t child = fork();
  if (child == 0) {
    HANDLE printer = 0;
    FORM_INFO_1W form = WholeForm(formName, 38000, 11000);
    bool ok = OpenPrinterW(printerName, &printer, nullptr) && AddFormW(printer, 1, &form);
    // _exit skips the exit handlers and buffered output copied from the parent, which would
    // otherwise run or be written twice.
    _exit(ok ? 0 : 1);
  }
  return child;
}

TEST_F(FormDatabase, FormsLastAcrossProcessesAndConcurrentAddsAreKept) {
  constexpr int kChildren = 8;
  const char16_t* names[kChildren] = {u"f0", u"f1", u"f2", u"f3", u"f4", u"f5", u"f6", u"f7"};
  std::vector<pid_t> children;
  // The children are all started before the first is waited for, so their adds can overlap. If two
  // read the file and then both wrote it back, one form would be lost.
  for (const char16_t* name : names) children.push_back(AddInChild(u"Forms B", name));
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // b_ was opened before the children ran, so finding their forms shows that the handle doesn't
  // hold on to an old list.
  std::vector<FormSeen> forms = Forms(b_);
  for (const char16_t* name : names) {
    const FormSeen* form = Find(forms, Narrow(name));
    ASSERT_NE(form, nullptr) << Narrow(name);
    EXPECT_EQ(form->size.cy, 11000);
  }
}

TEST(FormStoreFile, DamagedLinesAreSkipped) {
  std::string path = SpoolRoot() + "/damaged-forms.txt";
  // Tab-separated fields: width, height, left, top, right, bottom, name. The bad lines lack
  // fields, have letters for a number, put the right edge at 3000 on a width of 1000, or have an
  // empty name. The stream is a temporary, so the file is written and closed before the store
  // reads it.
  std::ofstream(path) << "1000\t2000\t0\t0\t1000\t2000\tgood\n"
                         "1000\t2000\t0\t0\t1000\n"
                         "abc\t2000\t0\t0\t1000\t2000\tletters\n"
                         "1000\t2000\t0\t0\t3000\t2000\toutside\n"
                         "1000\t2000\t0\t0\t1000\t2000\t\n";
  std::vector<Form> forms = FormStore(path).Forms();
  // One more than the built-in forms: the good line counts, and the damaged ones after it neither
  // add a form nor make the store drop it. User forms come after the built-in ones, so it is the
  // last.
  ASSERT_EQ(forms.size(), BuiltinForms().size() + 1);
  EXPECT_EQ(Narrow(forms.back().name.c_str()), "good");
}

}  // namespace
