// What every command-line tool of Zephyra does around its commands: pick the
// command named by the first argument (PROGRAM COMMAND [ARGS]), print the
// usage for -h, --help and help and for a missing or unknown command, and end
// with a message instead of an abort when memory runs out. Header only, for
// the programs in apps/.
#pragma once

#include <cstdio>
#include <exception>
#include <functional>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zephyra::cli {

// The arguments after a command's name.
using Args = std::vector<std::string>;

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
// A wrong command line, and a run that ran out of memory.
inline constexpr int kExitUsage = 2;

struct NamedCommand {
  std::string_view name;
  std::function<int(const Args&)> run;
};

// Runs `command`. Memory may run out anywhere (a file whose decoded form
// needs more than the machine gives): the program then ends with a message
// and kExitUsage instead of an abort. Nothing else is thrown to here; should
// anything be, it ends the same way.
inline int RunGuarded(const char* program, const std::function<int()>& command) {
  try {
    return command();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: out of memory\n", program);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: internal error: %s\n", program, error.what());
  }
  return kExitUsage;
}

// Runs the command of `argv[1]` with the arguments after it and returns its
// exit code, guarded as RunGuarded. With a `version`, --version prints
// "PROGRAM VERSION".
inline int RunCommandLine(const char* program, const char* usage, std::span<const NamedCommand> commands, int argc,
                          char** argv, const char* version = nullptr) {
  return RunGuarded(program, [&]() -> int {
    if (argc < 2) {
      std::fputs(usage, stderr);
      return kExitUsage;
    }
    const std::string_view name = argv[1];
    if (name == "-h" || name == "--help" || name == "help") {
      std::fputs(usage, stdout);
      return kExitOk;
    }
    if (version != nullptr && name == "--version") {
      std::printf("%s %s\n", program, version);
      return kExitOk;
    }
    const Args args(argv + 2, argv + argc);
    for (const NamedCommand& command : commands) {
      if (command.name == name) return command.run(args);
    }
    std::fprintf(stderr, "%s: unknown command '%s'\n\n%s", program, argv[1], usage);
    return kExitUsage;
  });
}

}  // namespace zephyra::cli
