/*
 * Tests LoadPageHostConfig, which reads the page host's settings from an INI-backed SettingsStore
 * under kPageHostKey. It fills a table of values indexed like kPageHostSettingNames, plus a port
 * and a bind address. Each test writes settings into a fresh temporary folder and loads them with
 * '/opt/zephyra' as the base for the default folders. The tests cover defaults, case-insensitive
 * matching of the key and names, length limits, port parsing and an unreadable store.
 */
#include "server/page_host_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace zephyra::server {
namespace {

class PageHostConfigTest : public ::testing::Test {
 protected:
  // Each call opens a new store on the same file, so values written through one store are seen by
  // the next Load.
  SettingsStore Store() const { return SettingsStore((folder_.path() / "settings.ini").string()); }
  PageHostConfig Load() const { return LoadPageHostConfig(Store(), "/opt/zephyra"); }
  void Write(std::string_view name, std::string_view value) {
    SettingsStore store = Store();
    // An ASSERT inside a void helper returns only from the helper, and the test itself goes on.
    ASSERT_TRUE(store.WriteText(kPageHostKey, name, value)) << name;
  }
  testing_support::TempFolder folder_{"page-host-config"};
};

TEST_F(PageHostConfigTest, DefaultsWithoutSettings) {
  const PageHostConfig config = Load();
  // The default for the temporary folder comes from the TEMP environment variable and is empty
  // when TEMP is unset.
  const char* temp = std::getenv("TEMP");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"QSPHost", "localhost"},
      {"KZDocs", "/opt/zephyra/htdocs"},
      {"MailPath", "/opt/zephyra/mails"},
      {"ImagePath", "/opt/zephyra/images"},
      {"TempPath", temp != nullptr ? temp : ""},
      {"DBPath", "/opt/zephyra/db"},
      {"SMTPServer", std::string(kPortalMailHost)},
      {"EMailDomain", std::string(kPortalMailDomain)},
  };
  // A name with no expected default must load as an empty string.
  for (std::size_t i = 0; i < kPageHostSettingNames.size(); ++i) {
    std::string want;
    for (const auto& [name, value] : expected) {
      if (name == kPageHostSettingNames[i]) want = value;
    }
    EXPECT_EQ(config.values[i], want) << kPageHostSettingNames[i];
  }
  EXPECT_EQ(config.port, 8080);
  EXPECT_EQ(config.bind_address, "");
}

TEST_F(PageHostConfigTest, ValuesComeFromTheLocalMachineKey) {
  for (std::size_t i = 0; i < kPageHostSettingNames.size(); ++i) {
    // SQLPassword is skipped here because it is accepted only at exactly 64 characters, as a later
    // test shows.
    if (kPageHostSettingNames[i] == "SQLPassword") continue;
    Write(kPageHostSettingNames[i], "value of " + std::string(kPageHostSettingNames[i]));
  }
  const std::string scrambled(64, 'Q');
  Write("SQLPassword", scrambled);
  const PageHostConfig config = Load();
  for (std::size_t i = 0; i < kPageHostSettingNames.size(); ++i) {
    const std::string want =
        kPageHostSettingNames[i] == "SQLPassword" ? scrambled : "value of " + std::string(kPageHostSettingNames[i]);
    EXPECT_EQ(config.values[i], want) << kPageHostSettingNames[i];
    // GetPageHostSetting must find every one of these values by name as well.
    EXPECT_EQ(GetPageHostSetting(config, kPageHostSettingNames[i]), want);
  }
  EXPECT_EQ(config.qsp_host(), "value of QSPHost");
  EXPECT_EQ(config.document_folder(), "value of KZDocs");
}

TEST_F(PageHostConfigTest, KeyAndNamesMatchWithoutRegardToCase) {
  // Written as raw INI, the section and value names differ in case from what the loader asks for.
  // The trailing backslash stays in the value.
  folder_.Write("settings.ini", "[software\\q4vix\\TERVALA\\wap settings\\VELTO]\nqsphost=here\nkzdocs=C:\\docs\\\n");
  const PageHostConfig config = Load();
  EXPECT_EQ(config.qsp_host(), "here");
  EXPECT_EQ(config.document_folder(), "C:\\docs\\");
}

TEST_F(PageHostConfigTest, EmptyTooLongAndOddValuesTakeTheDefault) {
  struct Case {
    std::string name;
    std::string value;
    std::string read;
  };
  // QSPHost keeps up to 127 characters, and KZDocs and SQLLogin up to 511. A longer or empty value
  // falls back to the default, which is empty for SQLLogin. SQLPassword is kept only at exactly 64
  // characters.
  const std::vector<Case> cases = {
      {"QSPHost", "", "localhost"},
      {"QSPHost", std::string(127, 'h'), std::string(127, 'h')},
      {"QSPHost", std::string(128, 'h'), "localhost"},
      {"KZDocs", std::string(511, 'd'), std::string(511, 'd')},
      {"KZDocs", std::string(512, 'd'), "/opt/zephyra/htdocs"},
      {"SQLLogin", std::string(511, 'l'), std::string(511, 'l')},
      {"SQLLogin", std::string(512, 'l'), ""},
      {"SQLPassword", std::string(63, 'p'), ""},
      {"SQLPassword", std::string(65, 'p'), ""},
      {"SQLPassword", std::string(64, 'p'), std::string(64, 'p')},
  };
  for (const Case& c : cases) {
    Write(c.name, c.value);
    // A setting with no value reads back as nullopt, which is shown here as empty.
    EXPECT_EQ(GetPageHostSetting(Load(), c.name).value_or(""), c.read) << c.name << " of " << c.value.size();
  }
}

TEST_F(PageHostConfigTest, ListenerPortAndAddress) {
  struct Case {
    std::string port;
    std::uint16_t read;
  };
  // Ports 1 to 65535 are taken as written. 0, a value out of range, non-numeric text or empty text
  // gives the default of 8080.
  const std::vector<Case> cases = {
      {"9090", 9090}, {"1", 1}, {"65535", 65535}, {"0", 8080}, {"65536", 8080}, {"http", 8080}, {"", 8080},
  };
  for (const Case& c : cases) {
    Write("Port", c.port);
    EXPECT_EQ(Load().port, c.read) << c.port;
  }
  Write("BindAddress", "0.0.0.0");
  // The bind address is kept as written and is empty when unset.
  EXPECT_EQ(Load().bind_address, "0.0.0.0");
}

TEST_F(PageHostConfigTest, UnreadableStoreLeavesTheDefaults) {
  // A folder in place of the settings file makes the store unreadable, and loading still succeeds
  // with the defaults.
  std::filesystem::create_directory(folder_.path() / "settings.ini");
  const PageHostConfig config = Load();
  EXPECT_EQ(config.qsp_host(), "localhost");
  EXPECT_EQ(config.document_folder(), "/opt/zephyra/htdocs");
}

// Lookup ignores case and gives nullopt for an empty value. It covers only the table names, so
// Port is not found.
TEST_F(PageHostConfigTest, SettingsAreFoundByName) {
  const PageHostConfig config = Load();
  EXPECT_EQ(GetPageHostSetting(config, "QSPHost"), "localhost");
  EXPECT_EQ(GetPageHostSetting(config, "qsphost"), "localhost");
  EXPECT_EQ(GetPageHostSetting(config, "kzDocs"), "/opt/zephyra/htdocs");
  EXPECT_EQ(GetPageHostSetting(config, "SQLLogin"), std::nullopt) << "empty";
  EXPECT_EQ(GetPageHostSetting(config, "Port"), std::nullopt) << "not one of the table";
  EXPECT_EQ(GetPageHostSetting(config, "Nope"), std::nullopt);
  EXPECT_EQ(GetPageHostSetting(config, ""), std::nullopt);
}

}  // namespace
}  // namespace zephyra::server
