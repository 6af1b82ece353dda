// Shared helpers of the zephyra-wml commands: argument parsing, reading input
// files with a clear message, and printing program texts as UTF-8.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/command_dispatch.h"

namespace zephyra::cli {

inline constexpr int kExitUnreadable = 2;

// Positional arguments, the values of options such as "-o OUT" and the flags
// given, such as "--text".
struct ParsedArgs {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;
  std::set<std::string> flags;
};

// A positional count for ParseArgs: one or more.
inline constexpr std::size_t kOneOrMore = static_cast<std::size_t>(-1);

// Parses `args` allowing exactly the options named in `options` (each takes a
// value), the flags named in `flags` (without a value) and `positional_count`
// positional arguments (kOneOrMore: at least one). On a usage error prints "zephyra-wml COMMAND: ..." to
// standard error and returns none.
std::optional<ParsedArgs> ParseArgs(std::string_view command, const Args& args,
                                    const std::vector<std::string>& options, std::size_t positional_count,
                                    const std::vector<std::string>& required = {},
                                    const std::vector<std::string>& flags = {});

// The whole file, or none after a message on standard error.
std::optional<std::string> ReadInput(const std::string& path);
// Writes the file, or returns false after a message on standard error.
bool WriteOutput(const std::string& path, std::string_view bytes);
// Whether `output` may be written: false, after a message on standard error,
// when it names the file `input` (also through a link or another spelling),
// which writing would replace. Commands call it before reading anything and
// exit with kExitUsage when it fails.
bool OutputIsNotInput(std::string_view command, const std::string& input, const std::string& output);

// Prints "zephyra-wml COMMAND: FILE: REASON" on standard error: why the file
// at `path` was refused.
void PrintFileReason(std::string_view command, const std::string& path, const std::string& reason);

// Whether `argument` names an http:// or https:// location rather than a file.
bool IsHttpLocation(std::string_view argument);

// Prints a Windows-1252 text as UTF-8 followed by a line feed.
void PrintLine(std::FILE* stream, std::string_view cp1252_text);

}  // namespace zephyra::cli
