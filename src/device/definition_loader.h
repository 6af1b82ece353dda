// Loading phone definition files, finding the one to load at start, and
// loading a definition's skin picture.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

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
// keeps what was read before the first missing or malformed entry.
bool LoadDefinition(PhoneDefinition& definition, std::string_view path,
                    const DefinitionLoadOptions& options);

// The same with the file's content given: `path` only names the definition's folder.
bool LoadDefinitionText(PhoneDefinition& definition, std::string_view path, std::string_view text,
                        const DefinitionLoadOptions& options);

// The definition to load at start: "%s\Phones\%s.qwp" for the stored
// "DefaultPhone" value, else (no value, or its file is gone) "%s\Startup\Startup.qwp".
std::string DefaultPhoneFile(const SettingsStore& settings, std::string_view program_folder);

// The skin picture: the bitmap handed over in advance (taken once), else the
// file "%s/phones/%s" with the last path part of "Device". None without a
// "Device" value or when the file is no readable picture.
std::optional<images::DeviceBitmap> LoadSkinBitmap(PhoneDefinition& definition,
                                                   std::string_view program_folder);

// The last path part of a file name (after the last "/" or "\").
std::string_view LastPathPart(std::string_view path);

}  // namespace zephyra::device
