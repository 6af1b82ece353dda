#include "base/settings_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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
  ASSERT_TRUE(store.WriteNumber(kApplicationKey, "ProxyEnable", 4294967295u));
  EXPECT_TRUE(store.HasKey("SOFTWARE\\tervala"));
  EXPECT_EQ(store.ReadText("Software\\Tervala", "DEFAULTPHONE"), "sony")
      << "key paths and value names match without regard to case";
  EXPECT_EQ(store.ReadNumber(kApplicationKey, "ProxyEnable"), 4294967295u);
  EXPECT_EQ(store.ReadNumber(kApplicationKey, "DefaultPhone"), std::nullopt);
  EXPECT_EQ(FileText(),
            "[SOFTWARE\\TERVALA]\nDefaultPhone=sony\nProxyEnable=4294967295\n\n"
            "[Software\\Other]\nName=x\n");
}

TEST_F(SettingsStoreTest, TextsKeepTheirBlanksAndQuotes) {
  SettingsStore store(File());
  for (const std::string value : {"  padded ", "\"quoted\"", "'", "", "a=b;c", "x\"y"}) {
    ASSERT_TRUE(store.WriteText("K", "V", value)) << value;
    EXPECT_EQ(store.ReadText("K", "V"), value);
  }
  EXPECT_FALSE(store.WriteText("K", "V", "two\nlines"));
  EXPECT_FALSE(store.WriteText("K", "a=b", "x"));
  EXPECT_FALSE(store.WriteText("K", " V", "x"));
  EXPECT_FALSE(store.WriteText("", "V", "x"));
}

TEST_F(SettingsStoreTest, KeepsOtherLinesOfAnEditedFile) {
  fs::create_directories(root_ / "zephyra");
  std::ofstream(File(), std::ios::binary) << "; written by hand\n[A]\nOne=1\n\n[B]\nTwo=2\n";
  SettingsStore store(File());
  ASSERT_TRUE(store.WriteText("a", "Three", "3"));
  ASSERT_TRUE(store.WriteText("B", "two", "22"));
  EXPECT_EQ(FileText(), "; written by hand\n[A]\nOne=1\nThree=3\n\n[B]\nTwo=22\n");
}

TEST_F(SettingsStoreTest, FilesLiveInTheUsersConfigurationFolder) {
  const char* old_config = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old_config != nullptr ? old_config : "";
  setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
  EXPECT_EQ(SettingsStore::DefaultFile(SettingsRoot::kCurrentUser), File());
  unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    EXPECT_EQ(SettingsStore::DefaultFile(SettingsRoot::kCurrentUser),
              (fs::path(home) / ".config" / "zephyra" / "settings.ini").string());
  }
  EXPECT_EQ(SettingsStore::DefaultFile(SettingsRoot::kLocalMachine), "/etc/zephyra/settings.ini");
  if (old_config != nullptr) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace zephyra
