/*
 * Runs shell commands through popen, collecting standard output and decoding the exit status, and
 * wraps text in single quotes as a shell argument. The tool checks are built on these two.
 */
#include "support/peer_tool.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace zephyra::testing_support {

CommandOutput RunCommand(const std::string& command) {
  CommandOutput result;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer;
  // Reads until fread returns 0, at end of output or on a read error.
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) result.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  if (status != -1 && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  return result;
}

// Each quote inside closes the quoted span, adds an escaped quote and reopens the span: it's
// becomes 'it'\''s'.
std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

bool HaveTool(std::string_view name) {
  return RunCommand("command -v " + ShellQuote(name) + " >/dev/null 2>&1").exit_code == 0;
}

bool HaveImageMagick() {
  // Looks at the version text rather than the exit code.
  return RunCommand("convert -version 2>/dev/null").out.find("ImageMagick") != std::string::npos;
}

}  // namespace zephyra::testing_support
