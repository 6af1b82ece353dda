// The page host's settings. They live in the local machine's settings store
// (see base/settings_store.h) under the key kPageHostKey, one value each, and
// are read once at start-up.
//
// The twenty values of the page host, each a text; a value that is missing,
// empty or longer than its limit (127 characters for QSPHost, 511 for the
// others) takes its default:
//   QSPHost          "localhost"; the host answers nothing while it is empty
//   KZDocs           <program folder>/htdocs: the document folder
//   MailPath         <program folder>/mails
//   ImagePath        <program folder>/images
//   TempPath         the environment variable TEMP
//   DBPath           <program folder>/db
//   SMTPServer       kPortalMailHost
//   EMailDomain      kPortalMailDomain
//   SMTPServer2, SQLServerHost, SQLLogin, SQLPassword, SIDTimeout,
//   MailStorageItems, MailStorageSize, SQLMode, LoginManHost, LoginManPort,
//   ExtendedStatistics, UseLoginMan: none.
// Only QSPHost and KZDocs change an answer; the others are kept for the rest
// of the program. SQLPassword is kept only when it is exactly 64 characters
// (its scrambled form) and is never unscrambled, since nothing here uses it.
//
// The listener's own settings, in the same key:
//   Port             a number, 1 to 65535; missing or out of range: 8080
//   BindAddress      a text, the address to listen on; missing or empty: the
//                    loopback addresses (127.0.0.1 and ::1)
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/settings_store.h"

namespace zephyra::server {

// The key path of the page host's settings ("%s\%s" of the key and its sub key).
inline constexpr std::string_view kPageHostKey = "SOFTWARE\\Q4VIX\\tervala\\WAP Settings\\velto";

inline constexpr std::string_view kPortalMailHost = "mail.portal.example";
inline constexpr std::string_view kPortalMailDomain = "portal.example";

inline constexpr std::string_view kPortValueName = "Port";
inline constexpr std::string_view kBindAddressValueName = "BindAddress";
inline constexpr std::uint16_t kDefaultPort = 8080;

// The value names of the page host's settings, in the order of the table above.
inline constexpr std::array<std::string_view, 20> kPageHostSettingNames = {
    "QSPHost",      "KZDocs",         "MailPath",      "ImagePath",          "TempPath",
    "DBPath",       "SMTPServer",     "SMTPServer2",   "SQLServerHost",      "SQLLogin",
    "SQLPassword",  "SIDTimeout",     "EMailDomain",   "MailStorageItems",   "MailStorageSize",
    "SQLMode",      "LoginManHost",   "LoginManPort",  "ExtendedStatistics", "UseLoginMan",
};

struct PageHostConfig {
  // The settings' texts, in the order of kPageHostSettingNames.
  std::array<std::string, kPageHostSettingNames.size()> values;
  std::uint16_t port = kDefaultPort;
  std::string bind_address;  // empty: the loopback addresses

  const std::string& qsp_host() const { return values[0]; }
  const std::string& document_folder() const { return values[1]; }
};

// Reads the settings from the local machine's store, with the program folder
// of base/program_folder.h. A store that cannot be read, or has no key for
// the page host, leaves every setting at its default.
PageHostConfig LoadPageHostConfig();
// The same from a given store and program folder.
PageHostConfig LoadPageHostConfig(const SettingsStore& store, std::string_view program_folder);
PageHostConfig LoadPageHostConfig(const SettingsValues& values, std::string_view program_folder);

// The setting's text, or none when `name` is not one of kPageHostSettingNames
// (compared without regard to case) or the setting is empty.
std::optional<std::string> GetPageHostSetting(const PageHostConfig& config, std::string_view name);

}  // namespace zephyra::server
