// Windows-style paths on the Linux file system. The program builds paths such
// as "%s\Phones\%s.qwp" under its program folder; here backslashes become
// slashes and every path component that does not exist as written is looked
// up without regard to case, so that "Phones" and "phones" name the same
// folder. Every file the phone, picture and scratch-file code touches is
// reached through these functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zephyra {

// The path as the file system knows it: backslashes turned into slashes, and
// each component that is missing as written replaced by the first entry of
// its folder (in byte order) that matches it without regard to case. From the
// first component that matches nothing on, the rest stays as written. "."
// and ".." and repeated or trailing slashes stay as written. The time grows
// with the length of the path (and the size of the folders searched), so
// long paths cost no more per component than short ones.
std::string ResolvePath(std::string_view path);

// The path made absolute against the working folder, so that a file named
// without a folder ("deck.wml") still finds the files beside it; the path as
// given when the working folder cannot be read.
std::string AbsolutePath(std::string_view path);

// What lies at a path.
enum class PathState {
  kFile,         // a file (or anything that is not a folder)
  kFolder,
  kMissing,      // the file or a folder on the way does not exist
  kUnreachable,  // the file system refused to tell (permissions, loops, ...)
};
PathState ProbePath(std::string_view path);

// Whether a file or folder exists at the path.
bool PathExists(std::string_view path);

}  // namespace zephyra
