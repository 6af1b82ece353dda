#include "base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <random>

#include "base/file_descriptor.h"
#include "base/path_service.h"

namespace zephyra {
namespace {

constexpr std::size_t kMegabyte = std::size_t{1024} * 1024;

// Room added at a time when a file turns out longer than it said.
constexpr std::size_t kGrowthStep = std::size_t{64} * 1024;

// Scratch files are named ".NAME.XXXXXX" beside their file, with NAME cut to
// this many bytes so that the scratch name stays within the file system's
// limit of 255 bytes.
constexpr std::size_t kScratchNameKept = 200;
constexpr int kScratchAttempts = 100;

std::string SystemReason(int error) { return std::strerror(error); }

std::string TypeReason(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is a pipe, not a plain file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a plain file";
  if (S_ISSOCK(mode)) return "is a socket, not a plain file";
  return "is not a plain file";
}

Error SizeError(std::size_t max_size) {
  if (max_size % kMegabyte == 0) {
    return Error("is larger than " + std::to_string(max_size / kMegabyte) + " MB (" + std::to_string(max_size) +
                 " bytes), the most this program reads");
  }
  return Error("is larger than " + std::to_string(max_size) + " bytes, the most this program reads");
}

// Everything `fd` gives until its end, at most `max_size` bytes; `size` is
// what it is expected to hold. Room for one byte more than that is made at
// first, so that the end is seen without growing; a file that grows since (or
// that does not know its size, as those under /proc or a pipe) is read on up
// to one byte over the limit.
Result<std::vector<std::uint8_t>> ReadToEnd(int fd, std::size_t size, std::size_t max_size) {
  const std::size_t limit = max_size == SIZE_MAX ? max_size : max_size + 1;
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(std::min(size + 1, limit));
  } catch (const std::bad_alloc&) {
    return Error("not enough memory to read " + std::to_string(size) + " bytes");
  }
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (filled == limit) break;
      try {
        bytes.resize(filled + std::min(limit - filled, std::max(filled / 2, kGrowthStep)));
      } catch (const std::bad_alloc&) {
        return Error("not enough memory to read the file");
      }
    }
    const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Error(SystemReason(errno));
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  if (filled > max_size) return SizeError(max_size);
  bytes.resize(filled);
  return bytes;
}

// File names end at a zero byte: a path holding one would name another file.
bool HoldsZeroByte(std::string_view path) { return path.find('\0') != std::string_view::npos; }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = EIO;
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

// A new scratch file ".NAME.XXXXXX" in `folder`, made with `mode` (to which
// the kernel applies the umask and the folder's default permissions), and its
// path; an invalid descriptor and errno when none could be made.
std::pair<FileDescriptor, std::string> MakeScratchFile(const std::string& folder, const std::string& name,
                                                       mode_t mode) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  const std::string stem = (folder == "/" ? std::string() : folder) + "/." + name.substr(0, kScratchNameKept) + ".";
  for (int attempt = 0; attempt < kScratchAttempts; ++attempt) {
    std::string scratch = stem;
    for (int i = 0; i < 6; ++i) scratch += kLetters[pick(random)];
    FileDescriptor fd(::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
    if (fd.valid()) return {std::move(fd), std::move(scratch)};
    if (errno != EEXIST) break;
  }
  return {FileDescriptor(), std::string()};
}

// Makes a written file's folder entry lasting; a failure here leaves the
// file written, so it is not reported.
void SyncFolder(const std::string& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) (void)::fsync(fd.get());
}

}  // namespace

Result<std::vector<std::uint8_t>> ReadWholeFile(std::string_view path, std::size_t max_size) {
  if (HoldsZeroByte(path)) return Error("the file name holds a zero byte");
  const std::string resolved = ResolvePath(path);
  // Opened without blocking (a pipe would block the open for good), then
  // checked: only what was opened counts, not what the path named before.
  FileDescriptor fd(::open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return Error("no such file");
    return Error(SystemReason(error));
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return Error(SystemReason(errno));
  if (!S_ISREG(info.st_mode)) return Error(TypeReason(info.st_mode));
  if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > max_size) return SizeError(max_size);

  return ReadToEnd(fd.get(), static_cast<std::size_t>(info.st_size), max_size);
}

Result<std::vector<std::uint8_t>> ReadStandardInput(std::size_t max_size) {
  return ReadToEnd(STDIN_FILENO, 0, max_size);
}

Status WriteFileSafely(std::string_view path, std::string_view bytes, WriteSync sync) {
  if (HoldsZeroByte(path)) return Error("the file name holds a zero byte");
  std::string target = ResolvePath(path);
  if (SplitFolder(target).second.empty()) return Error("names a folder, not a file");

  // A link is written through: the file it names is replaced, the link stays.
  struct stat existing {};
  bool exists = ::lstat(target.c_str(), &existing) == 0;
  if (exists && S_ISLNK(existing.st_mode)) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(target.c_str(), nullptr), &std::free);
    if (!real) return Error("is a link to a file that cannot be reached: " + SystemReason(errno));
    target = real.get();
    exists = ::stat(target.c_str(), &existing) == 0;
  }
  // Only a plain file is replaced: a pipe or a device in its place would be
  // swapped for a file, and a folder cannot be.
  if (exists && !S_ISREG(existing.st_mode)) return Error(TypeReason(existing.st_mode));

  const auto [folder, name] = SplitFolder(target);
  // A replaced file keeps its permissions; until they are set the scratch
  // file is private, as the file may be.
  auto [fd, scratch] = MakeScratchFile(folder, name, exists ? 0600 : 0666);
  if (!fd.valid()) return Error("cannot make a scratch file beside it: " + SystemReason(errno));

  int error = 0;
  if (!WriteAll(fd.get(), bytes)) error = errno;
  if (error == 0 && exists) {
    // The owner is kept where this process may give the file away (as root);
    // elsewhere the file becomes the writer's, as an edited file does.
    if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
      (void)::fchown(fd.get(), existing.st_uid, existing.st_gid);
    }
    if (::fchmod(fd.get(), existing.st_mode & 07777) != 0) error = errno;
  }
  if (error == 0 && sync == WriteSync::kDurable && ::fsync(fd.get()) != 0) error = errno;
  if (!fd.Close() && error == 0) error = errno;
  if (error == 0 && ::rename(scratch.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(scratch.c_str());
    return Error(SystemReason(error));
  }
  if (sync == WriteSync::kDurable) SyncFolder(folder);
  return {};
}

bool IsSameFile(std::string_view a, std::string_view b) {
  if (HoldsZeroByte(a) || HoldsZeroByte(b)) return false;
  struct stat first {};
  struct stat second {};
  if (::stat(ResolvePath(a).c_str(), &first) != 0 || ::stat(ResolvePath(b).c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace zephyra
