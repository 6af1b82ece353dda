#include "base/path_service.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/text_case.h"

namespace zephyra {
namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec)) && !ec;
}

// The first entry of `folder` (in byte order) whose name matches `name`
// without regard to case.
std::optional<std::string> MatchInFolder(const std::string& folder, std::string_view name) {
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? std::string(".") : folder, ec);
  std::optional<std::string> best;
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (EqualsIgnoringCase(entry, name) && (!best || entry < *best)) best = std::move(entry);
  }
  return best;
}

}  // namespace

std::string ResolvePath(std::string_view path) {
  std::string slashed(path);
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  if (slashed.empty() || Exists(slashed)) return slashed;

  std::string resolved;
  std::size_t pos = 0;
  if (slashed.front() == '/') {
    resolved = "/";
    pos = 1;
  }
  while (pos <= slashed.size()) {
    std::size_t end = slashed.find('/', pos);
    if (end == std::string::npos) end = slashed.size();
    const std::string_view component = std::string_view(slashed).substr(pos, end - pos);
    const bool last = end == slashed.size();
    if (component.empty()) {
      // Repeated or trailing slashes stay as written.
      if (!last) resolved += '/';
      pos = end + 1;
      continue;
    }
    std::string candidate = resolved + std::string(component);
    if (!Exists(candidate) && component != "." && component != "..") {
      const std::optional<std::string> match = MatchInFolder(resolved, component);
      if (!match) return resolved + slashed.substr(pos);
      candidate = resolved + *match;
    }
    resolved = std::move(candidate);
    if (last) break;
    resolved += '/';
    pos = end + 1;
  }
  return resolved;
}

PathState ProbePath(std::string_view path) {
  std::error_code ec;
  const fs::file_status status = fs::status(ResolvePath(path), ec);
  if (status.type() == fs::file_type::not_found) return PathState::kMissing;
  if (ec) {
    return ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory
               ? PathState::kMissing
               : PathState::kUnreachable;
  }
  return status.type() == fs::file_type::directory ? PathState::kFolder : PathState::kFile;
}

bool PathExists(std::string_view path) {
  const PathState state = ProbePath(path);
  return state == PathState::kFile || state == PathState::kFolder;
}

}  // namespace zephyra
