// zephyra-script: loads and runs the portal's script files from the command line.

#include "common/command_dispatch.h"
#include "script_commands.h"

namespace {

// Printed to standard output for -h, --help and help, and after the error on standard error for a
// missing or unknown command.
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

}  // namespace

// Running out of memory, or a std::exception thrown from a command, ends in a message and exit 2
// through RunGuarded.
int main(int argc, char** argv) {
  using namespace zephyra::script_cli;
  // Names are compared exactly with the first argument and the first match runs; each function
  // converts to the std::function of NamedCommand.
  const zephyra::cli::NamedCommand commands[] = {
      {"check", RunCheck},
      {"run", RunRun},
  };
  // No version is passed, so --version counts as an unknown command and exits 2.
  return zephyra::cli::RunCommandLine("zephyra-script", kUsage, commands, argc, argv);
}
