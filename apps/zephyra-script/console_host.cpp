/*
 * Each message box prints its text and takes the next given answer, else Yes for yes/no boxes and
 * OK for the others; errors go to the error stream.
 */
#include "console_host.h"

#include <string>
#include <utility>

#include "base/cp1252.h"
#include "script/script_engine.h"

namespace zephyra::script_cli {
namespace {

// A script text as one terminal line: UTF-8, line breaks as blanks.
std::string TerminalLine(std::string_view text) {
  std::string line = Cp1252ToUtf8(text);
  for (char& c : line) {
    // Every byte of a non-ASCII character in UTF-8 is above 0x7F, so replacing bytes in place
    // cannot split a character.
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

}  // namespace

void ConsoleHost::SendScriptRequest(script::ScriptEngine& engine, script::ScriptRequest request) {
  engine.RunRequest(std::move(request));
}

int ConsoleHost::ShowMessageBox(const script::MessageBoxRequest& box) {
  std::fprintf(out_, "MessageBox: %s\n", TerminalLine(box.text).c_str());
  std::fflush(out_);
  // The given answers are used once each, in order, and passed on unchecked.
  if (next_answer_ < answers_.size()) return answers_[next_answer_++];
  const bool yes_first =
      box.buttons == script::MessageBoxButtons::kYesNo || box.buttons == script::MessageBoxButtons::kYesNoCancel;
  return yes_first ? script::kAnswerYes : script::kAnswerOk;
}

void ConsoleHost::ReportError(std::string_view line) {
  std::fprintf(err_, "%s\n", TerminalLine(line).c_str());
  std::fflush(err_);
}

}  // namespace zephyra::script_cli
