/*
 * Tests SettingsStore, which keeps named values under key paths in an INI file, one section per
 * key path. Key paths and value names match without regard to case, and the spelling first written
 * stays in the file. Text values keep their blanks and quotes, and numbers are 32-bit unsigned.
 * Refused input gets a reason and leaves the file as it was. The fixture points each store at
 * zephyra/settings.ini in a fresh temporary folder, whose zephyra folder the store makes on its
 * first write. FileText reads the result back byte for byte so that whole layouts can be compared.
 */
#include "base/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/file_io.h"
#include "support/temp_folder.h"

namespace zephyra {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
 protected:
  std::string FileText() const {
    std::ifstream in(root_ / "zephyra" / "settings.ini", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string File() const { return (root_ / "zephyra" / "settings.ini").string(); }
  testing_support::TempFolder folder_{"settings"};
  const fs::path root_ = folder_.path();
};

TEST_F(SettingsStoreTest, WritesAndReadsValuesOfKeys) {
  SettingsStore store(File());
  EXPECT_FALSE(store.HasKey(kApplicationKey));
  EXPECT_EQ(store.ReadText(kApplicationKey, "DefaultPhone"), std::nullopt);

  ASSERT_TRUE(store.WriteText(kApplicationKey, "DefaultPhone", "nokia7110"));
  ASSERT_TRUE(store.WriteText("Software\\Other", "Name", "x"));
  ASSERT_TRUE(store.WriteText("software\\tervala", "defaultphone", "sony"));
  // 4294967295 is the largest 32-bit unsigned value, and it reads back unchanged.
  ASSERT_TRUE(store.WriteNumber(kApplicationKey, "ProxyEnable", 4294967295u));
  EXPECT_TRUE(store.HasKey("SOFTWARE\\tervala"));
  EXPECT_EQ(store.ReadText("Software\\Tervala", "DEFAULTPHONE"), "sony")
      << "key paths and value names match without regard to case";
  EXPECT_EQ(store.ReadNumber(kApplicationKey, "ProxyEnable"), 4294967295u);
  // A text value read as a number gives nullopt.
  EXPECT_EQ(store.ReadNumber(kApplicationKey, "DefaultPhone"), std::nullopt);
  // The header keeps the spelling of kApplicationKey, and "DefaultPhone" keeps its first spelling
  // while its value is replaced. New values go at the end of their section, and sections are
  // separated by an empty line.
  EXPECT_EQ(FileText(),
            "[SOFTWARE\\TERVALA]\nDefaultPhone=sony\nProxyEnable=4294967295\n\n"
            "[Software\\Other]\nName=x\n");
}

TEST_F(SettingsStoreTest, TextsKeepTheirBlanksAndQuotes) {
  SettingsStore store(File());
  // Each write replaces the previous value of K/V and must read back exactly, including an empty
  // text and a lone quote.
  for (const std::string value : {"  padded ", "\"quoted\"", "'", "", "a=b;c", "x\"y"}) {
    ASSERT_TRUE(store.WriteText("K", "V", value)) << value;
    EXPECT_EQ(store.ReadText("K", "V"), value);
  }
  EXPECT_FALSE(store.WriteText("K", "V", "two\nlines"));
  EXPECT_FALSE(store.WriteText("K", "a=b", "x"));
  EXPECT_FALSE(store.WriteText("K", " V", "x"));
  EXPECT_FALSE(store.WriteText("", "V", "x"));
}

TEST_F(SettingsStoreTest, RefusedTextsSayWhy) {
  SettingsStore store(File());
  struct Case {
    std::string key;
    std::string name;
    std::string value;
    const char* reason;
  };
  const Case cases[] = {
      {"K", "V", "two\nlines", "the value holds a line break or a zero byte"},
      {"K", "V", std::string("a\0b", 3), "the value holds a line break or a zero byte"},
      {"K\r", "V", "x", "the key path holds a line break or a zero byte"},
      {"K", "V\n", "x", "the value name holds a line break or a zero byte"},
      {"", "V", "x", "the key path is empty"},
      {"K ", "V", "x", "the key path begins or ends with a blank"},
      {"K", "", "x", "the value name is empty"},
      {"K", "a=b", "x", "the value name holds \"=\""},
      {"K", " V", "x", "the value name begins or ends with a blank"},
      {"K", ";V", "x", "the value name begins with \";\" or \"[\""},
      {"K", "[V", "x", "the value name begins with \";\" or \"[\""},
  };
  for (const Case& c : cases) {
    const Status written = store.WriteText(c.key, c.name, c.value);
    ASSERT_FALSE(written) << c.reason;
    EXPECT_EQ(written.reason(), c.reason);
  }
  // None of the refused writes creates the file.
  EXPECT_FALSE(fs::exists(File())) << "nothing was written";
}

TEST_F(SettingsStoreTest, AMissingFileIsAnEmptyStore) {
  SettingsStore store((root_ / "none" / "settings.ini").string());
  const Result<SettingsValues> values = store.Read();
  ASSERT_TRUE(values) << values.reason();
  EXPECT_FALSE(values->HasKey(kApplicationKey));
  EXPECT_EQ(values->Text(kApplicationKey, "DefaultPhone"), std::nullopt);
}

// A file that is there but cannot be read is reported, and a write leaves it
// as it is instead of replacing all its values by the one written.
TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsLeftAlone) {
  fs::create_directories(root_ / "zephyra");
  const fs::path huge = root_ / "zephyra" / "huge.ini";
  std::ofstream(huge, std::ios::binary) << "[SOFTWARE\\TERVALA]\nDefaultPhone=nokia\n";
  // The first bytes hold a valid section, but the size is one byte over the read limit.
  fs::resize_file(huge, kMaxInputFileSize + 1);  // sparse: takes no room on disk
  const fs::path pipe = root_ / "zephyra" / "pipe.ini";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const fs::path folder = root_ / "zephyra" / "folder.ini";
  fs::create_directories(folder);

  const std::pair<fs::path, const char*> cases[] = {
      {huge, "is larger than 256 MB (268435456 bytes), the most this program reads"},
      {pipe, "is a pipe, not a plain file"},
      {folder, "is a directory"},
  };
  for (const auto& [file, why] : cases) {
    SettingsStore store(file.string());
    const std::string reason = "cannot read the settings file " + file.string() + ": " + why;
    const Result<SettingsValues> values = store.Read();
    ASSERT_FALSE(values) << file;
    EXPECT_EQ(values.reason(), reason);
    // The read helpers treat an unreadable file as empty. WriteText instead refuses with the same
    // reason as Read.
    EXPECT_EQ(store.ReadText(kApplicationKey, "DefaultPhone"), std::nullopt) << "counts as missing";
    EXPECT_FALSE(store.HasKey(kApplicationKey));
    const Status written = store.WriteText(kApplicationKey, "ProxyEnable", "1");
    ASSERT_FALSE(written) << file;
    EXPECT_EQ(written.reason(), reason);
  }
  // All three entries are still as they were made.
  EXPECT_EQ(fs::file_size(huge), kMaxInputFileSize + 1);
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(SettingsStoreTest, KeepsOtherLinesOfAnEditedFile) {
  fs::create_directories(root_ / "zephyra");
  std::ofstream(File(), std::ios::binary) << "; written by hand\n[A]\nOne=1\n\n[B]\nTwo=2\n";
  SettingsStore store(File());
  ASSERT_TRUE(store.WriteText("a", "Three", "3"));
  ASSERT_TRUE(store.WriteText("B", "two", "22"));
  // The hand-written comment line stays. "Three" goes at the end of [A], before its empty line,
  // and "Two" keeps its spelling although it was written as "two".
  EXPECT_EQ(FileText(), "; written by hand\n[A]\nOne=1\nThree=3\n\n[B]\nTwo=22\n");
}

TEST_F(SettingsStoreTest, FilesLiveInTheUsersConfigurationFolder) {
  const char* old_config = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old_config != nullptr ? old_config : "";
  // With XDG_CONFIG_HOME set to root_, the per-user file is root_/zephyra/settings.ini, the same
  // as File(). Once the variable is unset, HOME/.config is used instead.
  setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
  EXPECT_EQ(SettingsStore::DefaultFile(SettingsRoot::kCurrentUser), File());
  unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    EXPECT_EQ(SettingsStore::DefaultFile(SettingsRoot::kCurrentUser),
              (fs::path(home) / ".config" / "zephyra" / "settings.ini").string());
  }
  EXPECT_EQ(SettingsStore::DefaultFile(SettingsRoot::kLocalMachine), "/etc/zephyra/settings.ini");
  // If XDG_CONFIG_HOME was not set before, it stays unset from the earlier unsetenv.
  if (old_config != nullptr) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace zephyra
