// zephyra-script: loads and runs the portal's script files from the command line.

#include <cstdio>
#include <exception>
#include <new>
#include <string_view>

#include "script_commands.h"

namespace {

constexpr const char* kUsage =
    "Usage: zephyra-script COMMAND [ARGS]\n"
    "\n"
    "Tools for the portal's script files.\n"
    "\n"
    "Commands:\n"
    "  check FILE                 Load a script file. A file that loads prints nothing and\n"
    "                             exits 0; one that does not prints \"Zeile N: TEXT (NUMBER)\"\n"
    "                             (or \"TEXT (NUMBER)\" for a fault of no one line) and exits 1.\n"
    "                             A file that cannot be read exits 2.\n"
    "  run FILE [FUNCTION] [--answers N,N,...] [--max-statements N] [-- ARG...]\n"
    "                             Run the file's entry function (or FUNCTION); $$argc and\n"
    "                             $$argv hold the ARGs. A message box prints \"MessageBox: TEXT\"\n"
    "                             and is answered with its first button, or with the next of\n"
    "                             --answers (1 OK, 2 Cancel, 6 Yes, 7 No). An error without a\n"
    "                             handler prints \"Skriptfehler N in MODULE, Zeile L: TEXTS\" on\n"
    "                             standard error and the run goes on. Exits 0 when the run\n"
    "                             ended, 1 when the file did not load, 3 when an error asked\n"
    "                             for termination or more than --max-statements statements\n"
    "                             ran (default 100000000).\n"
    "\n"
    "Options:\n"
    "  -h, --help                 Show this help.\n";

struct Command {
  std::string_view name;
  int (*run)(const zephyra::script_cli::Args&);
};

constexpr Command kCommands[] = {
    {"check", zephyra::script_cli::RunCheck},
    {"run", zephyra::script_cli::RunRun},
};

int Run(int argc, char** argv) {
  using namespace zephyra::script_cli;
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  const std::string_view name = argv[1];
  if (name == "-h" || name == "--help" || name == "help") {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  const Args args(argv + 2, argv + argc);
  for (const Command& command : kCommands)
    if (command.name == name) return command.run(args);
  std::fprintf(stderr, "zephyra-script: unknown command '%s'\n\n%s", argv[1], kUsage);
  return kExitUsage;
}

}  // namespace

// Memory may run out anywhere; the program then ends with a message instead
// of an abort.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("zephyra-script: out of memory\n", stderr);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zephyra-script: internal error: %s\n", error.what());
  }
  return zephyra::script_cli::kExitUsage;
}
