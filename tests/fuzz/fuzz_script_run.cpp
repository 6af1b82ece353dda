// Arbitrary bytes as a script file, loaded and run with a statement budget:
// the run must end (finished, terminated or out of budget), never crash,
// hang or recurse without bound, and never run more statements than allowed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/module_loader.h"
#include "script/script_engine.h"

namespace {

constexpr std::uint64_t kBudget = 2000;

// Answers every box with its first button and runs every request.
class QuietHost : public zephyra::script::ScriptHost {
 public:
  void SendScriptRequest(zephyra::script::ScriptEngine& engine, zephyra::script::ScriptRequest request) override {
    engine.RunRequest(std::move(request));
  }
  int ShowMessageBox(const zephyra::script::MessageBoxRequest&) override { return zephyra::script::kAnswerOk; }
  void ReportError(std::string_view line) override {
    if (line.rfind("Skriptfehler ", 0) != 0) __builtin_trap();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zephyra::script;
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  auto compiled = CompileModuleSource(source, "fuzz");
  if (!compiled.ok()) return 0;

  QuietHost host;
  ScriptEngine engine(host);
  engine.set_statement_budget(kBudget);
  // A path no file has, so that PurgeScript and calls into it stay in memory.
  ScriptModule& module = engine.RegisterModule("fuzz", "/nonexistent/fuzz.scr");
  module.functions = std::move(compiled).value();
  module.loaded = true;
  if (module.functions.empty()) return 0;

  const std::vector<std::string> arguments = {"eins", "zwei"};
  const RunOutcome first = engine.RunModule(module, arguments);
  if (first == RunOutcome::kNotLoaded || engine.statements_run() > kBudget) __builtin_trap();
  return 0;
}
