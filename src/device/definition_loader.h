// Loading phone definition files, finding the one to load at start, and
// loading a definition's skin picture.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/settings_store.h"
#include "device/phone_definition.h"
#include "images/packed_bitmap.h"

namespace zephyra::device {

inline constexpr std::string_view kProjectSection = "q4vixWapProject";
inline constexpr std::string_view kDefaultPhoneValue = "DefaultPhone";

// What a load needs from the application.
struct DefinitionLoadOptions {
  std::string program_folder;
  bool request_in_progress = false;  // a content request runs: the load fails at once
  // The application's start addresses; each wins over the file's when not empty.
  std::string phone_start_address;
  std::string web_start_address;
  // Called after a successful load with the chosen phone and web view start addresses.
  std::function<void(const std::string& phone, const std::string& web)> start_pages;
};

// Fills the definition from the file at `path`. On failure the definition
// keeps what was read before the first missing or malformed entry (a file
// that cannot be read leaves it cleared), and the reason names the file and
// the entry with its section, and the line of a malformed entry. While a
// content request runs the load fails at once and the definition is kept.
Status LoadDefinition(PhoneDefinition& definition, std::string_view path,
                      const DefinitionLoadOptions& options);

// The same with the file's content given: `path` names the definition's
// folder and the file in reasons.
Status LoadDefinitionText(PhoneDefinition& definition, std::string_view path, std::string_view text,
                          const DefinitionLoadOptions& options);

// The definition to load at start: "%s\Phones\%s.qwp" for the stored
// "DefaultPhone" value, else (no value, or its file is gone) "%s\Startup\Startup.qwp".
std::string DefaultPhoneFile(const SettingsStore& settings, std::string_view program_folder);

// The skin picture: the bitmap handed over in advance (taken once), else the
// file "%s/phones/%s" with the last path part of "Device". Fails without a
// "Device" value, or with the file's name and the reason when the file is no
// readable picture; the phone is then shown without a skin.
Result<images::DeviceBitmap> LoadSkinBitmap(PhoneDefinition& definition, std::string_view program_folder);

// The last path part of a file name (after the last "/" or "\").
std::string_view LastPathPart(std::string_view path);

}  // namespace zephyra::device
