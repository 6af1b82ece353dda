// Reading and writing whole files of outside data: decks, binary WML,
// pictures, phone definitions and settings. Every path goes through the path
// service first (Windows-style names, case-insensitive lookup).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace zephyra {

// No file the program reads whole may be larger than this: decks, binary
// WML, pictures, definitions and settings are far smaller, and a larger file
// is refused before anything is read or allocated.
inline constexpr std::size_t kMaxInputFileSize = std::size_t{256} * 1024 * 1024;

// The whole content of a plain file (also behind a link). Fails, with the
// reason, when the file is missing, is a folder, a pipe or a device, cannot
// be read, is larger than `max_size` (also when it grows past it while being
// read), or when memory runs out. The file is opened first without blocking
// and then checked, so a path swapped for a pipe in between never blocks.
Result<std::vector<std::uint8_t>> ReadWholeFile(std::string_view path, std::size_t max_size = kMaxInputFileSize);

// Everything standard input gives until its end (a file, a pipe or a
// terminal), with the size limit and reasons of ReadWholeFile.
Result<std::vector<std::uint8_t>> ReadStandardInput(std::size_t max_size = kMaxInputFileSize);

// Writes `bytes` as the file at `path`: first into a scratch file in the same
// folder, which is renamed into place only when it is complete, so a full
// disk or a crash leaves an existing file as it was and no partial one. A new
// file gets the usual permissions (the umask applies), an existing one keeps
// its own, and its owner where this process may give files away. A link is
// written through: the file it names is replaced and the link stays. Only a
// plain file is replaced; a folder, pipe, device or socket at the path, or a
// link to nothing, fails with the reason and is left as it is.
//
// kDurable waits until file and folder entry are on the disk before it
// returns; kAtomic leaves that to the system, as compilers do with what they
// make: a failed write still leaves no partial file, but a machine that
// stops in the next seconds may lose the new content.
enum class WriteSync { kDurable, kAtomic };
Status WriteFileSafely(std::string_view path, std::string_view bytes, WriteSync sync = WriteSync::kDurable);

// Whether both paths name the same existing file (also through links or
// other spellings).
bool IsSameFile(std::string_view a, std::string_view b);

}  // namespace zephyra
