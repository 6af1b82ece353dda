// The script host of the command line: message boxes become lines on
// standard output answered from a list, default processing of errors writes
// a line on standard error, and every script request is run at once.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>
#include <vector>

#include "script/script_host.h"

namespace zephyra::script_cli {

class ConsoleHost : public script::ScriptHost {
 public:
  // `answers`: the buttons the message boxes are answered with, in order;
  // when they run out, a box is answered with its first button.
  ConsoleHost(std::vector<int> answers, std::FILE* out, std::FILE* err)
      : answers_(std::move(answers)), out_(out), err_(err) {}

  void SendScriptRequest(script::ScriptEngine& engine, script::ScriptRequest request) override;
  int ShowMessageBox(const script::MessageBoxRequest& box) override;
  void ReportError(std::string_view line) override;

 private:
  std::vector<int> answers_;
  std::size_t next_answer_ = 0;
  std::FILE* out_;
  std::FILE* err_;
};

}  // namespace zephyra::script_cli
