#include "script/field_format.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace zephyra::script {
namespace {

TEST(FieldFormat, DateFormatsAcceptedAndRefused) {
  struct Case {
    const char* text;
    bool accepted;
    const char* letters;
  };
  const Case kCases[] = {
      {"%D.%M.%Y", true, "DMY"},
      {"%Y-%M-%D", true, "YMD"},
      {"%M/%D/%Y", true, "MDY"},
      {"%D%%M%%Y", true, "DMY"},  // the separator may be any character
      {"%D.%M-%Y", false, ""},    // separators differ
      {"%D.%M.%y", false, ""},    // field codes are capitals
      {"%D.%D.%Y", false, ""},    // a field twice, one missing
      {"%D.%M.%H", false, ""},
      {"DD.MM.YY", false, ""},    // no field codes
      {"%D.%M.%YY", false, ""},   // 9 characters
      {"%D.%M.Y", false, ""},
      {"%D%M.%Y.", false, ""},    // codes in place but not at the field places
      {"", false, ""},
  };
  for (const auto& c : kCases) {
    const auto format = FieldFormat::ForDate(c.text);
    ASSERT_EQ(format.has_value(), c.accepted) << c.text;
    if (format) {
      EXPECT_EQ(format->letters(), c.letters) << c.text;
      EXPECT_EQ(format->text(), c.text);
    }
  }
}

TEST(FieldFormat, TimeFormatsAcceptedAndRefused) {
  struct Case {
    const char* text;
    bool accepted;
    const char* letters;
  };
  const Case kCases[] = {
      {"%H:%M:%S", true, "HMS"},
      {"%S.%M.%H", true, "SMH"},
      {"%H:%M", true, "HM"},
      {"%M:%H", true, "MH"},
      {"%H-%M:%S", false, ""},  // separators differ
      {"%H:%M:%M", false, ""},
      {"%H:%S", false, ""},     // a short format has hours and minutes
      {"%H:%M:", false, ""},
      {"HH:MM", false, ""},
      {"%H:%M:%S:", false, ""},
      {"%D.%M.%Y", false, ""},
      {"", false, ""},
  };
  for (const auto& c : kCases) {
    const auto format = FieldFormat::ForTime(c.text);
    ASSERT_EQ(format.has_value(), c.accepted) << c.text;
    if (format) {
      EXPECT_EQ(format->letters(), c.letters) << c.text;
    }
  }
}

TEST(FieldFormat, ReadsFieldsInTheFormatsOrder) {
  struct Case {
    const char* format;
    const char* text;
    bool fits;
    std::array<std::int32_t, 3> values;  // in the order D, M, Y
  };
  const Case kCases[] = {
      {"%D.%M.%Y", "31.12.1999", true, {31, 12, 1999}},
      {"%Y-%M-%D", "2001-3-5", true, {5, 3, 2001}},
      {"%D.%M.%Y", "01.02.03", true, {1, 2, 3}},         // taken as written
      {"%D.%M.%Y", "5x.3 .abc", true, {5, 3, 0}},        // leading digits; none read as 0
      {"%D.%M.%Y", " 5.+3.-7", true, {5, 3, -7}},        // blanks and a sign before the digits
      {"%D.%M.%Y", "..", true, {0, 0, 0}},
      {"%D.%M.%Y", "1.2", false, {}},                    // no second separator
      {"%D.%M.%Y", "1.2.3.4", false, {}},                // a third separator
      {"%D.%M.%Y", "1-2-3", false, {}},
      {"%D.%M.%Y", "", false, {}},
      {"%D.%M.%Y", "1.2.99999999999", false, {}},        // beyond 32 bits
      {"%D.%M.%Y", "1.2.-2147483648", true, {1, 2, -2147483647 - 1}},
      {"%D.%M.%Y", "1.2.2147483648", false, {}},
  };
  for (const auto& c : kCases) {
    const auto format = FieldFormat::ForDate(c.format);
    ASSERT_TRUE(format);
    const auto values = format->Read(c.text, "DMY");
    ASSERT_EQ(values.ok(), c.fits) << c.format << " " << c.text;
    if (values.ok()) {
      EXPECT_EQ(*values, c.values) << c.format << " " << c.text;
    } else {
      EXPECT_NE(values.reason().find(c.format), std::string::npos) << values.reason();
    }
  }
}

TEST(FieldFormat, ShortTimeFormatReadsTwoFields) {
  const auto format = FieldFormat::ForTime("%M:%H");
  ASSERT_TRUE(format);
  const auto values = format->Read("5:9", "HMS");
  ASSERT_TRUE(values.ok());
  EXPECT_EQ(*values, (std::array<std::int32_t, 3>{9, 5, 0}));
  EXPECT_FALSE(format->Read("5:9:0", "HMS").ok());  // a second separator
  EXPECT_FALSE(format->Read("59", "HMS").ok());
}

TEST(FieldFormat, WritesFieldsInTheFormatsOrder) {
  const std::array<std::int32_t, 3> values = {5, 3, 2001};
  EXPECT_EQ(FieldFormat::ForDate("%D.%M.%Y")->Write(values, "DMY", "%d"), "5.3.2001");
  EXPECT_EQ(FieldFormat::ForDate("%Y-%M-%D")->Write(values, "DMY", "%d"), "2001-3-5");
  EXPECT_EQ(FieldFormat::ForTime("%H:%M")->Write(values, "HMS", "%02d"), "05:03");
  EXPECT_EQ(FieldFormat::ForTime("%S %M %H")->Write(values, "HMS", "%02d"), "2001 03 05");
}

}  // namespace
}  // namespace zephyra::script
