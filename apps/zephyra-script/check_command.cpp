#include <cstdio>
#include <filesystem>

#include "base/cp1252.h"
#include "script/load_diagnostic.h"
#include "script/module_loader.h"
#include "script_commands.h"

namespace zephyra::script_cli {

int RunCheck(const Args& args) {
  if (args.size() != 1 || (!args[0].empty() && args[0][0] == '-')) {
    std::fputs("zephyra-script check: expected one script file, see --help\n", stderr);
    return kExitUsage;
  }
  script::ScriptModule module;
  module.name = std::filesystem::path(args[0]).stem().string();  // as `run` registers it
  module.path = args[0];
  const script::LoadStatus status = script::LoadModule(module);
  if (status) return kExitOk;
  if (const Error* error = status.file_error()) {
    // A file that cannot be read does not load either: exit 1 as for a fault,
    // with the reason on standard error.
    std::fprintf(stderr, "zephyra-script check: cannot read %s: %s\n", args[0].c_str(), error->reason().c_str());
    return kExitFailed;
  }
  const std::string line = Cp1252ToUtf8(script::DiagnosticText(*status.diagnostic()));
  std::printf("%s\n", line.c_str());
  return kExitFailed;
}

}  // namespace zephyra::script_cli
