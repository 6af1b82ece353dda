/*
 * Tests FormatText's printf-like conversions over a list of FormatArg values, the round trip
 * between Windows-1252 and UTF-8, and the string table's texts and numbers.
 */
#include "base/text_format.h"

#include <gtest/gtest.h>

#include "base/cp1252.h"
#include "string_table.h"

namespace zephyra {
namespace {

std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args) {
  // The span views the initializer list's array, which lives until the end of the full expression,
  // so for the whole FormatText call.
  return FormatText(pattern, std::span<const FormatArg>(args.begin(), args.size()));
}

TEST(FormatText, Conversions) {
  EXPECT_EQ(Format("Fehler in Zeile %d: %s", {7LL, "x"}), "Fehler in Zeile 7: x");
  EXPECT_EQ(Format("%c erwartet!", {'='}), "= erwartet!");
  EXPECT_EQ(Format("%%%02X", {10LL}), "%0A");
  // "%-" at the end has no conversion letter and is copied as written.
  EXPECT_EQ(Format("%5d|%-", {42LL}), "   42|%-");
  EXPECT_EQ(Format("%s and %s", {"one"}), "one and ") << "a missing argument writes nothing";
  // A text argument given to %d is written as 0.
  EXPECT_EQ(Format("%d", {"text"}), "0");
  EXPECT_EQ(Format("100%", {}), "100%");
}

TEST(Cp1252, RoundTripsEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  EXPECT_EQ(Cp1252ToUtf8("\x80\xFC"), "\u20AC\u00FC");
  // A character with no Windows-1252 byte becomes "?".
  EXPECT_EQ(Utf8ToCp1252("\u4E2D"), "?");
}

TEST(StringTable, TextsAreWindows1252) {
  EXPECT_EQ(LoadString(StringId::kUnclosedTag), "Abschliessenden WML-tag f\xFCr tag %s nicht gefunden!");
  EXPECT_EQ(static_cast<int>(StringId::kUnclosedTag), 25006);
}

// Every message the code can name has a text, and only those numbers are known.
TEST(StringTable, EveryMessageHasItsText) {
  ASSERT_FALSE(AllStringIds().empty());
  for (const StringId id : AllStringIds()) {
    EXPECT_FALSE(LoadString(id).empty()) << static_cast<int>(id);
    EXPECT_TRUE(HasString(static_cast<int>(id)));
  }
  // Numbers on either side of the known ids, plus 0 and 1, have no text.
  for (int number : {0, 1, 24999, 25023, 25029}) EXPECT_FALSE(HasString(number)) << number;
}

}  // namespace
}  // namespace zephyra
