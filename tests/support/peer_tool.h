// Running other programs from tests: the peer tools that read and write the
// same formats as we do (libwbxml's converters, ImageMagick), and our own
// command-line tool.
#pragma once

#include <string>
#include <string_view>

namespace zephyra::testing_support {

struct CommandOutput {
  int exit_code = -1;  // -1 when the command could not be started or ended by a signal
  std::string out;     // everything it wrote on standard output
};

// Runs `command` through the shell and captures its standard output;
// standard error goes where the test's goes.
CommandOutput RunCommand(const std::string& command);

// The text in single quotes for the shell, so that any file name passes.
std::string ShellQuote(std::string_view text);

// Whether a program of this name can be found on the PATH.
bool HaveTool(std::string_view name);

// Whether `convert` is ImageMagick's (another program of that name exists).
bool HaveImageMagick();

}  // namespace zephyra::testing_support
