/*
 * Builds a PageHostConfig from the settings store. Each of the twenty named texts is read under
 * the page host key. A value is dropped when it is over its length limit, or, for the password,
 * when it is not exactly 64 characters. A missing or empty value then takes its default. Port and
 * bind address come from the same key. The overloads pass down from the machine's store to a
 * SettingsValues set. GetPageHostSetting looks a value up by name, ignoring case.
 */
#include "server/page_host_config.h"

#include <cstdlib>

#include "base/program_folder.h"
#include "base/text_case.h"

namespace zephyra::server {
namespace {

constexpr std::size_t kFirstSettingLimit = 127;
constexpr std::size_t kSettingLimit = 511;
constexpr std::size_t kScrambledPasswordLength = 64;

// Indexes into kPageHostSettingNames and must follow that array's order, for example SQLPassword
// at 10 and EMailDomain at 12.
enum Setting : std::size_t {
  kQspHost = 0,
  kKzDocs = 1,
  kMailPath = 2,
  kImagePath = 3,
  kTempPath = 4,
  kDbPath = 5,
  kSmtpServer = 6,
  kSqlPassword = 10,
  kEMailDomain = 12,
};

// Settings not listed here default to an empty text; TempPath is empty as well when TEMP is unset.
std::string DefaultValue(std::size_t index, std::string_view program_folder) {
  const std::string folder(program_folder);
  switch (index) {
    case kQspHost: return "localhost";
    case kKzDocs: return folder + "/htdocs";
    case kMailPath: return folder + "/mails";
    case kImagePath: return folder + "/images";
    case kTempPath: {
      const char* temp = std::getenv("TEMP");
      return temp != nullptr ? temp : "";
    }
    case kDbPath: return folder + "/db";
    case kSmtpServer: return std::string(kPortalMailHost);
    case kEMailDomain: return std::string(kPortalMailDomain);
    default: return {};
  }
}

}  // namespace

PageHostConfig LoadPageHostConfig() {
  return LoadPageHostConfig(SettingsStore::ForRoot(SettingsRoot::kLocalMachine), ProgramFolder());
}

PageHostConfig LoadPageHostConfig(const SettingsStore& store, std::string_view program_folder) {
  auto values = store.Read();
  // A store that cannot be read counts as an empty value set, so every setting takes its default.
  return LoadPageHostConfig(values ? *values : SettingsValues(), program_folder);
}

PageHostConfig LoadPageHostConfig(const SettingsValues& values, std::string_view program_folder) {
  PageHostConfig config;
  for (std::size_t i = 0; i < kPageHostSettingNames.size(); ++i) {
    // Example: a 200-character QSPHost is over 127 and falls back to "localhost", while a KZDocs
    // of the same length is kept because its limit is 511.
    const std::size_t limit = i == kQspHost ? kFirstSettingLimit : kSettingLimit;
    std::optional<std::string> value = values.Text(kPageHostKey, kPageHostSettingNames[i]);
    if (value && value->size() > limit) value.reset();
    // A password of the wrong length is dropped, and its default is empty.
    if (i == kSqlPassword && value && value->size() != kScrambledPasswordLength) value.reset();
    config.values[i] = value && !value->empty() ? std::move(*value) : DefaultValue(i, program_folder);
  }
  // The range is checked before the cast, so an out-of-range number such as 70000 keeps
  // kDefaultPort instead of wrapping to 4464.
  if (const auto port = values.Number(kPageHostKey, kPortValueName); port && *port >= 1 && *port <= 65535) {
    config.port = static_cast<std::uint16_t>(*port);
  }
  // BindAddress is kept as read, even when it is empty.
  if (auto bind = values.Text(kPageHostKey, kBindAddressValueName)) config.bind_address = std::move(*bind);
  return config;
}

std::optional<std::string> GetPageHostSetting(const PageHostConfig& config, std::string_view name) {
  for (std::size_t i = 0; i < kPageHostSettingNames.size(); ++i) {
    if (EqualsIgnoringCase(kPageHostSettingNames[i], name)) {
      // A stored value that is empty reports as absent, the same as an unknown name.
      if (config.values[i].empty()) return std::nullopt;
      return config.values[i];
    }
  }
  return std::nullopt;
}

}  // namespace zephyra::server
