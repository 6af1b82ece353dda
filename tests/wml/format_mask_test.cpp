/*
 * Tests the input-mask helpers against hand-built masks. The helpers report which format code and
 * literal apply at a position, the length limits in force there, whether a whole value fits the
 * mask, and whether one typed character is accepted (possibly with its case changed). Each test
 * builds its masks with the Mask helper and compares the results with the expected values.
 */
#include "wml/source/format_mask.h"

#include <gtest/gtest.h>

namespace zephyra::wml {
namespace {

// Leaving maxlength and emptyok out keeps them unset, so only the format drives the result.
InputMask Mask(std::optional<std::string> format, std::optional<std::string> maxlength = {},
               std::optional<std::string> emptyok = {}) {
  return {std::move(format), std::move(maxlength), std::move(emptyok)};
}

TEST(FormatMask, CodeAndLiteralAtPositions) {
  // With no format at all, every position, even 99, takes 'M', and no position is a literal.
  const InputMask none = Mask(std::nullopt);
  EXPECT_EQ(FormatCodeAt(none, 0), 'M');
  EXPECT_EQ(FormatCodeAt(none, 99), 'M');
  EXPECT_FALSE(FormatLiteralAt(none, 0));

  // The C++ literal is NN\-NN: positions 0, 1, 3 and 4 take 'N', position 2 holds the literal '-',
  // and position 5 lies past the end.
  const InputMask date = Mask("NN\\-NN");
  EXPECT_EQ(FormatCodeAt(date, 0), 'N');
  EXPECT_EQ(FormatCodeAt(date, 3), 'N');
  EXPECT_EQ(FormatCodeAt(date, 5), 0) << "past the end nothing is allowed";
  EXPECT_EQ(FormatLiteralAt(date, 2), '-');
  EXPECT_FALSE(FormatLiteralAt(date, 3));

  // A '*' code repeats to any length, so position 7 still gives 'a'; a count such as 12 still
  // yields its code at position 50.
  EXPECT_EQ(FormatCodeAt(Mask("A*a"), 0), 'A');
  EXPECT_EQ(FormatCodeAt(Mask("A*a"), 7), 'a');
  EXPECT_EQ(FormatCodeAt(Mask("X3N"), 2), 'N');
  EXPECT_EQ(FormatCodeAt(Mask("X12N"), 50), 'N');
}

TEST(FormatMask, Limits) {
  auto limits = FormatLimits(Mask(std::nullopt), 3);
  EXPECT_EQ(limits.code, 'M');
  EXPECT_EQ(limits.previous_code, 'M');
  EXPECT_EQ(limits.max_length, kUnlimitedLength);

  EXPECT_EQ(FormatLimits(Mask(std::nullopt, "8"), 0).max_length, 8);
  // a, \-, and 3N add up to 1 + 1 + 3 = 5, which replaces the maxlength of 50.
  EXPECT_EQ(FormatLimits(Mask("a\\-3N", "50"), 0).max_length, 5) << "a count form wins";
  limits = FormatLimits(Mask("a\\-3N"), 1);
  // At position 1 the reported code is the escaping backslash itself, and the literal it
  // introduces is reported separately.
  EXPECT_EQ(limits.code, '\\');
  EXPECT_EQ(limits.previous_code, 'a');
  EXPECT_EQ(limits.literal, '-');
  EXPECT_EQ(FormatLimits(Mask("NNN"), 1).max_length, kUnlimitedLength);
  EXPECT_EQ(FormatLimits(Mask("NNN"), 3).max_length, 3) << "past a fixed mask the field is full";
  EXPECT_EQ(FormatLimits(Mask("N*N"), 9).max_length, kUnlimitedLength);
}

TEST(FormatMask, ValueFits) {
  struct Case {
    InputMask mask;
    std::string value;
    bool fits;
  };
  // Fixed masks need the exact length, "3N" needs all three, "N2a" caps the total at three, empty
  // fails unless emptyok is "true", and "*N" may match nothing.
  const Case cases[] = {
      {Mask(std::nullopt), "anything", true},
      {Mask("NNN"), "12", false},
      {Mask("NNN"), "123", true},
      {Mask("NNN"), "1234", false},
      {Mask("3N"), "123", true},
      {Mask("3N"), "12", false},
      {Mask("*M"), "", true},
      {Mask(""), "", true},
      {Mask("N"), "", false},
      {Mask("N", {}, "true"), "", true},
      {Mask("N", {}, "false"), "", false},
      {Mask("NN\\-NN"), "12-34", true},
      {Mask("NN\\-NN"), "12+34", false},
      {Mask("A\\-*M"), "x+", true},
      {Mask("NN*N"), "1", false},
      {Mask("NN*N"), "12", true},
      {Mask("N2a"), "1ab", true},
      {Mask("N2a"), "1abc", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ValueFitsFormat(c.mask, c.value), c.fits) << c.value;
}

TEST(FormatMask, AcceptChar) {
  struct Case {
    char code, in;
    bool accepted;
    char out;
  };
  // Bytes 0xE4, 0xF6 and 0xFC become 0xC4, 0xD6 and 0xDC under 'A', while 0xE9 passes unchanged;
  // unknown codes and code 0 reject.
  const Case cases[] = {
      {'A', 'b', true, 'B'},      {'A', '\xE4', true, '\xC4'}, {'A', '\xF6', true, '\xD6'},
      {'A', '\xFC', true, '\xDC'}, {'A', '5', false, '5'},     {'A', '\xE9', true, '\xE9'},
      {'a', 'Q', true, 'q'},      {'a', '\xC4', true, '\xC4'}, {'a', '0', false, '0'},
      {'N', '7', true, '7'},      {'N', 'x', false, 'x'},      {'X', '5', true, '5'},
      {'X', 'z', true, 'Z'},      {'x', 'Z', true, 'z'},       {'M', 'Z', true, 'Z'},
      {'m', '!', true, '!'},      {'Q', 'a', false, 'a'},      {0, 'a', false, 'a'},
  };
  for (const Case& c : cases) {
    // AcceptFormatChar may rewrite ch in place, so a copy is passed and checked even when the
    // character is refused.
    char ch = c.in;
    EXPECT_EQ(AcceptFormatChar(c.code, ch), c.accepted) << c.code << c.in;
    EXPECT_EQ(ch, c.out) << c.code << c.in;
  }
}

}  // namespace
}  // namespace zephyra::wml
