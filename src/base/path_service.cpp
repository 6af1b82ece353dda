#include "base/path_service.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/file_descriptor.h"
#include "base/text_case.h"

namespace zephyra {
namespace {

namespace fs = std::filesystem;

// A path is walked one component at a time from a descriptor of the folder
// reached so far, so each step costs the same however long the path is: a
// lookup of the whole prefix would walk it again for every component.

// The folder `name` below `folder` (links followed), or an invalid
// descriptor when it is no folder or cannot be reached.
FileDescriptor OpenFolder(int folder, const std::string& name) {
  return FileDescriptor(::openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Whether `folder` has an entry `name` (a link counts even when its target is gone).
bool HasEntry(int folder, const std::string& name) {
  struct stat info {};
  return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// The first entry of `folder` (in byte order) whose name matches `name`
// without regard to case.
std::optional<std::string> MatchInFolder(int folder, std::string_view name) {
  FileDescriptor listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!listing.valid()) return std::nullopt;
  const std::unique_ptr<DIR, DirCloser> dir(::fdopendir(listing.get()));
  if (!dir) return std::nullopt;
  listing.Release();  // the stream owns it now
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view entry_name(entry->d_name);
    if (entry_name == "." || entry_name == "..") continue;
    if (EqualsIgnoringCase(entry_name, name) && (!best || entry_name < *best)) best = std::string(entry_name);
  }
  return best;
}

}  // namespace

std::string ResolvePath(std::string_view path) {
  std::string slashed(path);
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  if (slashed.empty()) return slashed;
  // No name holds a zero byte: such a path is walked up to it and kept as written from there.
  struct stat info {};
  if (slashed.find('\0') == std::string::npos && ::lstat(slashed.c_str(), &info) == 0) return slashed;

  std::string resolved;
  std::size_t pos = 0;
  if (slashed.front() == '/') {
    resolved = "/";
    pos = 1;
  }
  // Invalid once the walk has reached something that is no folder: from the
  // next component that must be looked up on, the rest stays as written.
  FileDescriptor folder = OpenFolder(AT_FDCWD, resolved.empty() ? "." : "/");
  std::string name;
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
    name.assign(component);
    const bool dots = component == "." || component == "..";
    const bool searchable = folder.valid() && component.find('\0') == std::string_view::npos;
    if (!dots && !(searchable && HasEntry(folder.get(), name))) {
      std::optional<std::string> match;
      if (searchable) match = MatchInFolder(folder.get(), component);
      if (!match) {
        resolved.append(slashed, pos);
        return resolved;
      }
      name = std::move(*match);
    }
    resolved += name;
    if (last) break;
    if (folder.valid() && component != ".") folder = OpenFolder(folder.get(), name);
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

std::string AbsolutePath(std::string_view path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), error);
  return error ? std::string(path) : absolute.string();
}

}  // namespace zephyra
