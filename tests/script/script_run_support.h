// Running a script source in a test: an engine with a host that records the
// message boxes and error reports, and runs every script request at once.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/load_diagnostic.h"
#include "script/module_loader.h"
#include "script/script_engine.h"

namespace zephyra::script::testing {

class RecordingHost : public ScriptHost {
 public:
  std::vector<std::string> boxes;   // "TEXT" of each message box
  std::vector<std::string> errors;  // the report line of each error that reached default processing
  std::vector<int> requests;        // the code of each request
  std::vector<int> answers;         // answers to give, in order; then the first button
  bool run_requests = true;

  void SendScriptRequest(ScriptEngine& engine, ScriptRequest request) override {
    requests.push_back(static_cast<int>(request.code));
    if (run_requests) engine.RunRequest(std::move(request));
  }
  int ShowMessageBox(const MessageBoxRequest& box) override {
    boxes.push_back(box.text);
    if (!answers.empty()) {
      const int answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    }
    const bool yes = box.buttons == MessageBoxButtons::kYesNo || box.buttons == MessageBoxButtons::kYesNoCancel;
    return yes ? kAnswerYes : kAnswerOk;
  }
  void ReportError(std::string_view line) override { errors.emplace_back(line); }
};

// A module named "test" compiled from `source`, ready to run.
class ScriptRun {
 public:
  explicit ScriptRun(std::string_view source) : engine_(host_) {
    module_ = &engine_.RegisterModule("test", "test.scr");
    auto compiled = CompileModuleSource(source, "test");
    if (!compiled.ok()) {
      ADD_FAILURE() << "does not load: " << DiagnosticText(compiled.diagnostic());
      return;
    }
    module_->functions = std::move(compiled).value();
    module_->loaded = true;
  }

  RunOutcome Run(const std::vector<std::string>& arguments = {}) { return engine_.RunModule(*module_, arguments); }

  // The value of a global variable after the run, or "<none>".
  std::string Global(std::string_view name) {
    const Variable* v = engine_.globals().Find(name);
    return v != nullptr ? v->value : "<none>";
  }
  // The numbers of the errors that reached default processing, in order.
  std::vector<int> ErrorNumbers() const {
    std::vector<int> numbers;
    for (const std::string& line : host_.errors) {
      numbers.push_back(std::stoi(line.substr(std::string_view("Skriptfehler ").size())));
    }
    return numbers;
  }

  RecordingHost& host() { return host_; }
  ScriptEngine& engine() { return engine_; }

 private:
  RecordingHost host_;
  ScriptEngine engine_;
  ScriptModule* module_ = nullptr;
};

// The body lines wrapped in `function main` with its braces.
inline std::string Main(std::string_view body) {
  std::string source = "function main\n{\n";
  source += body;
  source += "\n}\n";
  return source;
}

// Runs `setup` and then `statement` as the main function and expects it to
// finish with $r holding `stored` ("<none>": never assigned) and exactly
// `errors` reported.
inline void ExpectRunStores(std::string_view setup, std::string_view statement, std::string_view stored,
                            const std::vector<int>& errors) {
  std::string body(setup);
  body += "\n";
  body += statement;
  ScriptRun run(Main(body));
  EXPECT_EQ(run.Run(), RunOutcome::kFinished) << statement;
  EXPECT_EQ(run.Global("$r"), stored) << statement;
  EXPECT_EQ(run.ErrorNumbers(), errors) << statement;
}

// Expects each global NAME to hold its VALUE after the run.
inline void ExpectGlobals(ScriptRun& run, std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  for (const auto& [name, value] : values) EXPECT_EQ(run.Global(name), value) << name;
}

}  // namespace zephyra::script::testing
