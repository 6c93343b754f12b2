/*
 * Checks the order in which a profile setting is looked up, how stored text becomes a number, and
 * which section names are refused. Each test starts from an empty registry root set up by the
 * fixture, so whatever it reads back it has written itself.
 */
#include "platform/registry/profile.h"

#include <cerrno>

#include "platform/registry/tests/registry_fixture.h"

namespace {

using namespace registry;
using Profile = RegistryFixture;

TEST_F(Profile, StoredSettingsWinOverDefaults) {
  EXPECT_EQ(GetProfileString(u"windows", u"device", u"none"), u"none");
  EXPECT_EQ(GetProfileInt(u"windows", u"count", 7), 7);
  ASSERT_EQ(WriteProfileString(u"windows", u"device", u"Label,driver"), 0);
  // The other spelling must reach the same setting, both as a section and as a key.
  EXPECT_EQ(GetProfileString(u"WINDOWS", u"Device", u"none"), u"Label,driver");
}

TEST_F(Profile, IntegersAreTheLeadingNumber) {
  struct Case {
    std::u16string stored;
    int32_t expected;
  };
  // The read below passes 5 as default, so the zeros for "abc" and "" show that stored text wins
  // even without a number.
  const Case cases[] = {{u"12", 12}, {u"12abc", 12}, {u"abc", 0}, {u"", 0}, {u"  -3", -3}, {u"99999999999", INT32_MAX}};
  for (const Case& c : cases) {
    ASSERT_EQ(WriteProfileString(u"numbers", u"n", c.stored), 0);
    EXPECT_EQ(GetProfileInt(u"numbers", u"n", 5), c.expected);
  }
}

TEST_F(Profile, MeasurementFallsBackToTheLocale) {
  // The C and POSIX locales state no preference: the U.S. system applies.
  for (const char* neutral : {"C", "POSIX", "C.UTF-8"}) {
    setenv("LC_ALL", neutral, 1);
    EXPECT_EQ(LocaleMeasurementSystem(), 1) << neutral;
  }
  setenv("LC_ALL", "C", 1);
  // The default of 0 differs from the locale's 1, which shows where the answer came from.
  EXPECT_EQ(GetProfileInt(u"intl", u"iMeasure", 0), 1);
  EXPECT_EQ(GetProfileString(u"intl", u"iMeasure", u"0"), u"1");
  ASSERT_EQ(WriteProfileString(u"intl", u"iMeasure", u"1"), 0);
  EXPECT_EQ(GetProfileInt(u"Intl", u"imeasure", 0), 1);
}

TEST_F(Profile, SectionsAreSingleNames) {
  EXPECT_EQ(WriteProfileString(u"a\\b", u"k", u"v"), EINVAL);
  EXPECT_EQ(WriteProfileString(u"", u"k", u"v"), EINVAL);
  EXPECT_EQ(GetProfileString(u"a\\b", u"k", u"d"), u"d");
}

}  // namespace
