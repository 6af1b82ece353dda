// Statements per second of the script interpreter: a counting loop and a
// loop that builds a text. tools/script_vs_tclsh.sh runs the same loops in
// tclsh beside zephyra-script.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "script/module_loader.h"
#include "script/script_engine.h"

namespace {

using namespace zephyra::script;

class SilentHost : public ScriptHost {
 public:
  void SendScriptRequest(ScriptEngine& engine, ScriptRequest request) override { engine.RunRequest(std::move(request)); }
  int ShowMessageBox(const MessageBoxRequest&) override { return kAnswerOk; }
  void ReportError(std::string_view) override {}
};

void RunLoop(benchmark::State& state, std::string_view body) {
  std::string source = "function main\n{\n  let $n = ";
  source += std::to_string(state.range(0));
  source += "\n";
  source += body;
  source += "\n}\n";
  auto compiled = CompileModuleSource(source, "bench");
  if (!compiled.ok()) {
    state.SkipWithError("the loop does not load");
    return;
  }
  SilentHost host;
  ScriptEngine engine(host);
  ScriptModule& module = engine.RegisterModule("bench", "bench.scr");
  module.functions = std::move(compiled).value();
  module.loaded = true;
  std::uint64_t statements = 0;
  for (auto _ : state) {
    const std::uint64_t before = engine.statements_run();
    engine.RunModule(module);
    statements += engine.statements_run() - before;
  }
  state.counters["statements/s"] = benchmark::Counter(static_cast<double>(statements), benchmark::Counter::kIsRate);
}

// while ($i < N) { let $i += 1 }
void BM_CountingLoop(benchmark::State& state) {
  RunLoop(state, "  let $i = 0\n  while ($i < $n)\n  {\n    let $i += 1\n  }");
}
BENCHMARK(BM_CountingLoop)->Arg(100000)->Unit(benchmark::kMillisecond);

// while ($i < N) { let $s += "x"; let $i += 1 }
void BM_StringBuildingLoop(benchmark::State& state) {
  RunLoop(state, "  let $i = 0\n  let $s = \"\"\n  while ($i < $n)\n  {\n    let $s += \"x\"\n    let $i += 1\n  }");
}
BENCHMARK(BM_StringBuildingLoop)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
