#include "base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/path_service.h"

namespace zephyra {
namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, reporting whether the close succeeded (it may report a
  // failed write back).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string SystemReason(int error) { return std::strerror(error); }

std::string TypeReason(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is a pipe, not a plain file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a plain file";
  if (S_ISSOCK(mode)) return "is a socket, not a plain file";
  return "is not a plain file";
}

std::string SizeReason(std::size_t max_size) {
  return "is larger than " + std::to_string(max_size / (1024 * 1024)) + " MB (" + std::to_string(max_size) +
         " bytes), the most this program reads";
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The folder part of a path ("." for a bare name) and the name part.
std::pair<std::string, std::string> SplitFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

Result<std::vector<std::uint8_t>> ReadWholeFile(std::string_view path, std::size_t max_size) {
  const std::string resolved = ResolvePath(path);
  // Opened without blocking (a pipe would block the open for good), then
  // checked: only what was opened counts, not what the path named before.
  FileDescriptor fd(::open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return Error("no such file");
    return Error(SystemReason(error));
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return Error(SystemReason(errno));
  if (!S_ISREG(info.st_mode)) return Error(TypeReason(info.st_mode));
  if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > max_size) return Error(SizeReason(max_size));

  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(static_cast<std::size_t>(info.st_size));
  } catch (const std::bad_alloc&) {
    return Error("not enough memory to read " + std::to_string(info.st_size) + " bytes");
  }
  // Read to the end: a file may have grown since fstat, up to the limit.
  std::size_t filled = 0;
  std::uint8_t tail[4096];
  for (;;) {
    const bool in_place = filled < bytes.size();
    std::uint8_t* target = in_place ? bytes.data() + filled : tail;
    const std::size_t room = in_place ? bytes.size() - filled : sizeof tail;
    const ssize_t got = ::read(fd.get(), target, room);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Error(SystemReason(errno));
    }
    if (got == 0) break;
    const auto count = static_cast<std::size_t>(got);
    if (!in_place) {
      if (filled + count > max_size) return Error(SizeReason(max_size));
      try {
        bytes.insert(bytes.end(), tail, tail + count);
      } catch (const std::bad_alloc&) {
        return Error("not enough memory to read the file");
      }
    }
    filled += count;
  }
  bytes.resize(filled);
  return bytes;
}

Status WriteFileSafely(std::string_view path, std::string_view bytes) {
  const std::string resolved = ResolvePath(path);
  const auto [folder, name] = SplitFolder(resolved);
  if (name.empty()) return Error("names a folder, not a file");

  struct stat existing {};
  const bool exists = ::stat(resolved.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return Error("is a directory");

  std::string scratch = (folder == "/" ? std::string() : folder) + "/." + name + ".XXXXXX";
  FileDescriptor fd(::mkstemp(scratch.data()));
  if (fd.get() < 0) return Error("cannot make a scratch file beside it: " + SystemReason(errno));

  mode_t mode = 0;
  if (exists) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  int error = 0;
  if (!WriteAll(fd.get(), bytes) || ::fchmod(fd.get(), mode) != 0 || ::fsync(fd.get()) != 0) error = errno;
  if (!fd.Close() && error == 0) error = errno;
  if (error == 0 && ::rename(scratch.c_str(), resolved.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(scratch.c_str());
    return Error(SystemReason(error));
  }
  return {};
}

bool IsSameFile(std::string_view a, std::string_view b) {
  struct stat first {};
  struct stat second {};
  if (::stat(ResolvePath(a).c_str(), &first) != 0 || ::stat(ResolvePath(b).c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace zephyra
