/*
 * Gives the zephyra-wml commands one shared way to parse their arguments, read and write whole
 * files, and report failures on standard error as "zephyra-wml COMMAND: ...". Each helper that can
 * fail prints its own message before it returns none or false. A command therefore only has to
 * turn that result into an exit code. PrintLine converts program texts, which are held in
 * Windows-1252, to UTF-8 as they are printed.
 */
#include "cli_support.h"

#include <algorithm>
#include <exception>
#include <new>

#include "base/cp1252.h"
#include "base/file_io.h"
#include "base/path_service.h"

namespace zephyra::cli {

// Scans the arguments from left to right. An option always takes the next argument as its value,
// even one that starts with '-', so "-o -x" sets -o to "-x". A repeated option keeps its last
// value, and a repeated flag is stored once. A lone "-" is longer than nothing but not than one
// character, so it stays positional and can name standard input.
std::optional<ParsedArgs> ParseArgs(std::string_view command, const Args& args,
                                    const std::vector<std::string>& options, std::size_t positional_count,
                                    const std::vector<std::string>& required,
                                    const std::vector<std::string>& flags) {
  ParsedArgs parsed;
  const std::string name(command);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (std::find(options.begin(), options.end(), arg) != options.end()) {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "zephyra-wml %s: %s needs a value\n", name.c_str(), arg.c_str());
        return std::nullopt;
      }
      parsed.options[arg] = args[++i];
    } else if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
      parsed.flags.insert(arg);
    } else if (arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "zephyra-wml %s: unknown option %s\n", name.c_str(), arg.c_str());
      return std::nullopt;
    } else {
      parsed.positional.push_back(arg);
    }
  }
  // The counts are checked only after the whole scan, so an unknown option is reported before a
  // wrong number of file arguments.
  if (positional_count == kOneOrMore ? parsed.positional.empty() : parsed.positional.size() != positional_count) {
    if (positional_count == kOneOrMore) {
      std::fprintf(stderr, "zephyra-wml %s: expected at least one file argument, see --help\n", name.c_str());
      return std::nullopt;
    }
    std::fprintf(stderr, "zephyra-wml %s: expected %zu file argument(s), see --help\n", name.c_str(),
                 positional_count);
    return std::nullopt;
  }
  // Required options are checked last. The scan has already given each option found a value, so
  // only absence is an error here.
  for (const std::string& option : required) {
    if (!parsed.options.contains(option)) {
      std::fprintf(stderr, "zephyra-wml %s: %s is required, see --help\n", name.c_str(), option.c_str());
      return std::nullopt;
    }
  }
  return parsed;
}

std::optional<std::string> ReadInput(const std::string& path) {
  // The bytes are copied into the string unchanged; no text conversion happens on reading.
  auto bytes = ReadWholeFile(path);
  if (bytes) return std::string(bytes->begin(), bytes->end());
  std::fprintf(stderr, "zephyra-wml: cannot read %s: %s\n", path.c_str(), bytes.reason().c_str());
  return std::nullopt;
}

bool WriteOutput(const std::string& path, std::string_view bytes) {
  // What the commands write is made again from its source at will: it is
  // replaced atomically, without waiting for the disk.
  const Status written = WriteFileSafely(path, bytes, WriteSync::kAtomic);
  if (written) return true;
  std::fprintf(stderr, "zephyra-wml: cannot write %s: %s\n", path.c_str(), written.reason().c_str());
  return false;
}

bool OutputIsNotInput(std::string_view command, const std::string& input, const std::string& output) {
  // The command is refused only when IsSameFile reports one file; every other answer lets the
  // write go ahead.
  if (!IsSameFile(input, output)) return true;
  std::fprintf(stderr, "zephyra-wml %s: output %s is the input file %s; write the output to another file\n",
               std::string(command).c_str(), output.c_str(), input.c_str());
  return false;
}

void PrintFileReason(std::string_view command, const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "zephyra-wml %s: %s: %s\n", std::string(command).c_str(), path.c_str(), reason.c_str());
}

void PrintLine(std::FILE* stream, std::string_view cp1252_text) {
  // A failed write is not reported: the results of fwrite and fputc are dropped.
  const std::string text = Cp1252ToUtf8(cp1252_text);
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
}

bool IsHttpLocation(std::string_view argument) {
  return argument.starts_with("http://") || argument.starts_with("https://");
}

}  // namespace zephyra::cli
