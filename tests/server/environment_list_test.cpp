/*
 * Tests the caret-separated environment list. AppendEnvironment writes an entry with backslash
 * escapes and a closing caret, EnvironmentCursor reads the entries back one at a time, and
 * FindEnvironmentValue looks up a value by name. The tests fix the exact escaping, check that
 * writing then reading round-trips, and show how the reader treats lists that AppendEnvironment
 * did not write.
 */
#include "server/environment_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zephyra::server {
namespace {

// Drains a cursor. NextEnvironmentEntry returns an empty optional once the list is used up, which
// ends the loop.
std::vector<std::string> ReadAll(std::string_view list) {
  std::vector<std::string> entries;
  EnvironmentCursor cursor(list);
  while (auto entry = cursor.NextEnvironmentEntry()) entries.push_back(*entry);
  return entries;
}

TEST(EnvironmentListTest, EntriesAreEscapedAndEndedByCaret) {
  struct Case {
    std::string entry;
    std::string written;
  };
  // A caret or backslash inside an entry gets a backslash in front of it, so '\^' becomes four
  // characters before the closing caret. An empty entry is written as a lone caret.
  const std::vector<Case> cases = {
      {"A=b", "A=b^"},
      {"A=x^y", "A=x\\^y^"},
      {"A=x\\y", "A=x\\\\y^"},
      {"A=\\^", "A=\\\\\\^^"},
      {"", "^"},
  };
  for (const Case& c : cases) {
    std::string list;
    AppendEnvironment(list, c.entry);
    EXPECT_EQ(list, c.written) << c.entry;
  }
}

TEST(EnvironmentListTest, EntriesRoundTrip) {
  // These entries have escapes at their ends, an empty entry, a lone '=' and a non-ASCII byte, and
  // all of them must come back unchanged.
  const std::vector<std::string> entries = {"SERVER_NAME=localhost", "HTTP_X=a^b", "HTTP_Y=c\\d",
                                            "HTTP_Z=^^\\\\^", "", "TRAILING=\\", "=", "E=é"};
  std::string list;
  for (const std::string& entry : entries) AppendEnvironment(list, entry);
  EXPECT_EQ(ReadAll(list), entries);
}

TEST(EnvironmentListTest, ReaderTakesListsAsFound) {
  struct Case {
    std::string list;
    std::vector<std::string> entries;
  };
  // A last entry may lack its caret, and a backslash quotes whatever character follows it. A
  // trailing backslash is kept as itself.
  const std::vector<Case> cases = {
      {"", {}},
      {"A=1", {"A=1"}},                // a last entry without its caret
      {"A=1^B=2", {"A=1", "B=2"}},
      {"A=\\", {"A=\\"}},              // a backslash at the very end stands for itself
      {"A=\\x^", {"A=x"}},             // any quoted character stands for itself
      {"^^", {"", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(c.list), c.entries) << c.list;
}

TEST(EnvironmentListTest, IntegerVariantsConvertEachEntry) {
  // Each call takes one entry. Text that is not a number reads as 0, a value beyond int32 reads as
  // 2147483647 even through the long variant, and past the end both calls give nullopt.
  EnvironmentCursor cursor("12^ -7^x^99999999999^");
  EXPECT_EQ(cursor.NextEnvironmentInteger(), 12);
  EXPECT_EQ(cursor.NextEnvironmentLong(), -7);
  EXPECT_EQ(cursor.NextEnvironmentInteger(), 0);
  EXPECT_EQ(cursor.NextEnvironmentLong(), 2147483647);
  EXPECT_EQ(cursor.NextEnvironmentInteger(), std::nullopt);
  EXPECT_EQ(cursor.NextEnvironmentLong(), std::nullopt);
}

// Lookup matches the whole name with case, returns the first of two entries with the same name
// with its escapes undone, and tells an empty value apart from a missing name.
TEST(EnvironmentListTest, FindsValuesByExactName) {
  std::string list;
  AppendEnvironment(list, "SERVER_NAME=localhost");
  AppendEnvironment(list, "HTTP_USER_AGENT=Foo^Bar");
  AppendEnvironment(list, "HTTP_USER_AGENT=second");
  AppendEnvironment(list, "EMPTY=");
  EXPECT_EQ(FindEnvironmentValue(list, "HTTP_USER_AGENT"), "Foo^Bar");
  EXPECT_EQ(FindEnvironmentValue(list, "EMPTY"), "");
  EXPECT_EQ(FindEnvironmentValue(list, "http_user_agent"), std::nullopt);
  EXPECT_EQ(FindEnvironmentValue(list, "HTTP_USER"), std::nullopt);
  EXPECT_EQ(FindEnvironmentValue(list, "MISSING"), std::nullopt);
}

}  // namespace
}  // namespace zephyra::server
