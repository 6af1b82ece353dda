// zephyra-wml: command-line tools for people who write WML decks.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp1252.h"
#include "file_io.h"
#include "wml/compiler.h"
#include "wml/environment_services.h"

namespace {

using Args = std::vector<std::string>;

constexpr const char* kUsage =
    "Usage: zephyra-wml COMMAND [ARGS]\n"
    "\n"
    "Tools for WML 1.1 decks as the simulated phones read them.\n"
    "\n"
    "Commands:\n"
    "  check FILE    Check a WML 1.1 deck. A valid deck prints nothing and exits 0;\n"
    "                an invalid one prints \"Fehler in Zeile N: ...\" and exits 1.\n"
    "                A file that cannot be read exits 2.\n"
    "\n"
    "Options:\n"
    "  -h, --help    Show this help.\n";

constexpr int kExitInvalid = 1;
constexpr int kExitUsage = 2;
constexpr int kExitUnreadable = 2;

void PrintUtf8Line(std::FILE* stream, std::string_view cp1252_text) {
  const std::string text = zephyra::Cp1252ToUtf8(cp1252_text);
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
}

// Reads an input file or says on standard error why it cannot be read.
std::optional<std::string> ReadInput(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    std::fprintf(stderr, "zephyra-wml: cannot read %s: is a directory\n", path.c_str());
    return std::nullopt;
  }
  auto bytes = zephyra::cli::ReadWholeFile(path);
  if (!bytes) std::fprintf(stderr, "zephyra-wml: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
  return bytes;
}

int Check(const Args& args) {
  if (args.size() != 1) {
    std::fputs("zephyra-wml: check needs exactly one FILE\n", stderr);
    return kExitUsage;
  }
  const auto source = ReadInput(args[0]);
  if (!source) return kExitUnreadable;

  zephyra::EnvironmentServices env;
  env.SetErrorReportMode(1);
  std::string message;
  env.SetErrorMessageBox([&](std::string_view text, std::string_view) { message = text; });
  zephyra::wml::WmlCompiler compiler(env);
  int line = 0;
  if (compiler.CompileDeck(*source, line)) return 0;
  PrintUtf8Line(stdout, message);
  return kExitInvalid;
}

struct Command {
  std::string_view name;
  std::function<int(const Args&)> run;
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Command> commands = {
      {"check", Check},
  };
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  const std::string_view name = argv[1];
  if (name == "-h" || name == "--help" || name == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const Args args(argv + 2, argv + argc);
  for (const Command& command : commands)
    if (command.name == name) return command.run(args);
  std::fprintf(stderr, "zephyra-wml: unknown command '%s'\n\n%s", argv[1], kUsage);
  return kExitUsage;
}
