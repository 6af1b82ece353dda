#include "script/field_format.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace zephyra::script {
namespace {

TEST(FieldFormat, FormatsAcceptedAndRefused) {
  struct Case {
    bool time;  // a time format, else a date format
    const char* text;
    const char* letters;  // empty when the format is refused
  };
  const Case kCases[] = {
      {false, "%D.%M.%Y", "DMY"},
      {false, "%Y-%M-%D", "YMD"},
      {false, "%M/%D/%Y", "MDY"},
      {false, "%D%%M%%Y", "DMY"},  // the separator may be any character
      {false, "%D.%M-%Y", ""},     // separators differ
      {false, "%D.%M.%y", ""},     // field codes are capitals
      {false, "%D.%D.%Y", ""},     // a field twice, one missing
      {false, "%D.%M.%H", ""},
      {false, "DD.MM.YY", ""},     // no field codes
      {false, "%D.%M.%YY", ""},    // 9 characters
      {false, "%D.%M.Y", ""},
      {false, "%D%M.%Y.", ""},     // codes in place but not at the field places
      {false, "%H:%M", ""},
      {false, "", ""},
      {true, "%H:%M:%S", "HMS"},
      {true, "%S.%M.%H", "SMH"},
      {true, "%H:%M", "HM"},
      {true, "%M:%H", "MH"},
      {true, "%H-%M:%S", ""},      // separators differ
      {true, "%H:%M:%M", ""},
      {true, "%H:%S", ""},         // a short format has hours and minutes
      {true, "%H:%M:", ""},
      {true, "HH:MM", ""},
      {true, "%H:%M:%S:", ""},
      {true, "%D.%M.%Y", ""},
      {true, "", ""},
  };
  for (const auto& c : kCases) {
    const auto format = c.time ? FieldFormat::ForTime(c.text) : FieldFormat::ForDate(c.text);
    ASSERT_EQ(format.has_value(), *c.letters != '\0') << c.text;
    if (format) {
      EXPECT_EQ(format->letters(), c.letters) << c.text;
      EXPECT_EQ(format->text(), c.text);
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
