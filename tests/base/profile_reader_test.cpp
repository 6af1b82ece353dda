/*
 * Tests ProfileDocument and the profile helpers on INI-style text. Sections and keys match without
 * regard to case, and only the first section and first key of a given name are searched. Value
 * trims blanks and one pair of matching quotes and cuts the text at a buffer size and at a zero
 * byte, while Find returns the whole text. ProfileInteger reads a leading signed number and clamps
 * it to the int range. Reading a file refuses anything but a plain file, with a reason that names
 * the path.
 */
#include "base/profile_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "base/file_io.h"
#include "support/temp_folder.h"

namespace zephyra {
namespace {

TEST(ProfileReader, FindsValuesAsWindowsDoes) {
  const ProfileDocument doc(
      "ignored=before any section\r\n"
      "[ Phone ]\r\n"
      "  Name  =  Nokia 7110  \r\n"
      "Quoted=\"  padded  \"\n"
      "Single='x'\n"
      "Half=\"open\n"
      "Mixed=\"a'\n"
      "Empty=\n"
      "NAME=second wins not\n"
      "no equals sign here\n"
      "; Comment=not a key\n"
      "Eq=a=b\n"
      "[broken\n"
      "Tail=still in Phone\n"
      "[phone]\n"
      "Late=later section of the same name is never searched\n"
      "[Other]\r"
      "Name=other\r");
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> want;
  };
  // "Half" keeps its lone quote and "Mixed" its unlike quotes, since only a matching pair is
  // removed. "[broken" has no closing bracket, so it starts no section and "Tail" stays in Phone.
  // Entries before the first header belong to no section.
  const Case cases[] = {
      {"phone", "name", "Nokia 7110"},
      {"PHONE", "Quoted", "  padded  "},
      {"Phone", "Single", "x"},
      {"Phone", "Half", "\"open"},
      {"Phone", "Mixed", "\"a'"},
      {"Phone", "Empty", ""},
      {"Phone", "Eq", "a=b"},
      {"Phone", "no equals sign here", std::nullopt},
      {"Phone", "; Comment", std::nullopt},
      {"Phone", "Tail", "still in Phone"},
      {"Phone", "Late", std::nullopt},
      {"Phone", "ignored", std::nullopt},
      {"other", "name", "other"},
      {"Missing", "Name", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(doc.Value(c.section, c.key), c.want) << c.section << "/" << c.key;
  }
}

TEST(ProfileReader, ReadBufferAndDefaultText) {
  const std::string long_value(2000, 'v');
  const ProfileDocument doc("[s]\nlong=" + long_value + "\nsentinel=" +
                            std::string(kProfileDefault) + "\nzero=ab" + std::string(1, '\0') +
                            "cd\n");
  // 1023 characters: the buffer holds 1024 bytes, one of which goes to the terminating zero.
  EXPECT_EQ(doc.Value("s", "long"), std::string(1023, 'v')) << "one byte less than the buffer";
  EXPECT_EQ(doc.Find("s", "long"), long_value);
  // A stored value equal to kProfileDefault cannot be told apart from a missing key, so it reads
  // as nullopt.
  EXPECT_EQ(doc.Value("s", "sentinel"), std::nullopt) << "the default text counts as absent";
  EXPECT_EQ(doc.Value("s", "zero"), "ab");
}

TEST(ProfileReader, Integers) {
  // Leading blanks are skipped and digits stop at the first non-digit. No digits, or a sign
  // followed by a blank, gives 0. Values out of range clamp to 2147483647 or -2147483648.
  const std::pair<const char*, int> cases[] = {
      {"42", 42},         {"  -17xyz", -17}, {"+8", 8},   {"abc", 0},
      {"", 0},            {"- 5", 0},        {"007", 7},  {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(ProfileInteger(text), want) << text;
  const ProfileDocument doc("[s]\nn= 12 \nempty=\n");
  EXPECT_EQ(doc.Integer("s", "n"), 12);
  // An empty value gives 0, while a missing key gives nullopt.
  EXPECT_EQ(doc.Integer("s", "empty"), 0);
  EXPECT_EQ(doc.Integer("s", "none"), std::nullopt);
}

TEST(ProfileReader, ReadsFiles) {
  // A fixed name in the system temporary folder, removed before the last check so that reading a
  // missing file can be tested.
  const auto path = std::filesystem::temp_directory_path() / "zephyra-profile-test.ini";
  std::ofstream(path, std::ios::binary) << "[Deck1]\nFile=start.wml\nCount=3\n";
  EXPECT_EQ(ReadProfileValue("deck1", "FILE", path.string()), "start.wml");
  EXPECT_EQ(ReadProfileInteger("Deck1", "Count", path.string()), 3);
  EXPECT_EQ(ReadProfileValue("Deck1", "Other", path.string()), std::nullopt);
  std::filesystem::remove(path);
  EXPECT_EQ(ReadProfileValue("Deck1", "File", path.string()), std::nullopt);
}

TEST(ProfileReader, OnlyPlainFilesAreRead) {
  // A device or pipe in place of a profile would never end or never answer.
  EXPECT_FALSE(ReadWholeFile("/dev/null"));
  EXPECT_EQ(ReadProfileValue("s", "k", "/dev/null"), std::nullopt);
}

TEST(ProfileReader, FilesThatCannotBeReadSayWhichAndWhy) {
  const testing_support::TempFolder folder("profile");
  const std::string file = folder.Write("phone.ini", "[s]\nk=v\n");
  const std::pair<std::string, std::string> cases[] = {
      {folder.path().string(), "cannot read " + folder.path().string() + ": is a directory"},
      {file + ".gone", "cannot read " + file + ".gone: no such file"},
      {"/dev/null", "cannot read /dev/null: is a device, not a plain file"},
  };
  for (const auto& [path, reason] : cases) {
    const Result<ProfileDocument> document = ReadProfileFile(path);
    ASSERT_FALSE(document) << path;
    EXPECT_EQ(document.reason(), reason);
  }
  const Result<ProfileDocument> document = ReadProfileFile(file);
  ASSERT_TRUE(document) << document.reason();
  EXPECT_EQ(document->Value("S", "K"), "v");
}

TEST(ProfileReader, LinesOfEntriesAndSections) {
  // CR LF, a lone CR and a lone LF each end one line; LF CR ends two.
  const ProfileDocument doc("[a]\r\none=1\rtwo=2\n\n\rthree=3\r\n[B]\nfour=4\none=later\n[A]\nfive=5\n[empty]\n");
  const std::tuple<const char*, const char*, std::optional<std::size_t>> cases[] = {
      {"a", "one", 2}, {"a", "two", 3}, {"A", "THREE", 6}, {"b", "four", 8},
      {"b", "one", 9}, {"a", "five", std::nullopt}, {"c", "one", std::nullopt},
  };
  for (const auto& [section, key, line] : cases) {
    EXPECT_EQ(doc.Line(section, key), line) << section << "/" << key;
  }
  EXPECT_TRUE(doc.HasSection("EMPTY")) << "a section without entries is there";
  EXPECT_TRUE(doc.HasSection("b"));
  EXPECT_FALSE(doc.HasSection("c"));
}

}  // namespace
}  // namespace zephyra
