#include "images/temp_name.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/path_service.h"

namespace zephyra::images {
namespace {

// Whether a name is taken: by any entry of its folder, also by a link whose
// target is gone, since a file written under that name would follow the link.
bool NameTaken(const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(ResolvePath(name), ec));
}

}  // namespace

std::string TempFolder() {
  for (const char* name : {"OTMP", "TEMP"}) {
    if (const char* value = std::getenv(name)) return value;
  }
  std::error_code ec;
  std::string system = std::filesystem::temp_directory_path(ec).string();
  return ec || system.empty() ? std::string("/tmp") : system;
}

std::optional<std::string> MakeTempNameIn(std::size_t buffer_size,
                                          std::optional<std::string_view> extension,
                                          std::string_view folder) {
  std::string prefix(folder);
  if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\') prefix += '/';
  prefix += "t_";
  std::string suffix;
  if (extension && !extension->empty()) {
    suffix = ".";
    suffix += *extension;
  }
  std::string name;
  for (long n = 0; n <= kLastTempNumber; ++n) {
    name = prefix + std::to_string(n) + suffix;
    if (!NameTaken(name)) break;
  }
  if (name.size() + 1 > buffer_size) return std::nullopt;
  return name;
}

std::optional<std::string> MakeTempName(std::size_t buffer_size,
                                        std::optional<std::string_view> extension) {
  return MakeTempNameIn(buffer_size, extension, TempFolder());
}

}  // namespace zephyra::images
