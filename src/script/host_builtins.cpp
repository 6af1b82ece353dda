// The commands that reach the host: MessageBox, ShowWindow, LoadCursor,
// ZPOpenURL and ZPOpenBrowser, and the ones that read the program's
// environment: GetAppName, GetClientEnv, ZPGetLanguage.
#include <array>
#include <cstdlib>
#include <string>

#include "script/builtins.h"
#include "script/script_engine.h"

namespace zephyra::script {
namespace {

constexpr std::string_view kAppName = "q4vix.vlm";

// The standard cursors LoadCursor knows.
constexpr std::array<std::string_view, 10> kCursorNames = {
    "IDC_ARROW", "IDC_CROSS", "IDC_IBEAM", "IDC_NO", "IDC_SIZENESW",
    "IDC_SIZENS", "IDC_SIZENWSE", "IDC_SIZEWE", "IDC_UPARROW", "IDC_WAIT",
};

// Flags are matched as substrings, so "MB_OKCANCEL|MB_ICONHAND" sets both the buttons and the
// icon.
bool Contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

MessageBoxButtons ButtonsOf(std::string_view flags) {
  // MB_YESNOCANCEL is tested before MB_YESNO because it contains that word; in the other order it
  // would give Yes/No.
  if (Contains(flags, "MB_YESNOCANCEL")) return MessageBoxButtons::kYesNoCancel;
  if (Contains(flags, "MB_OKCANCEL")) return MessageBoxButtons::kOkCancel;
  if (Contains(flags, "MB_YESNO")) return MessageBoxButtons::kYesNo;
  return MessageBoxButtons::kOk;
}

MessageBoxIcon IconOf(std::string_view flags) {
  // The first icon word found wins, and without any the box has no icon.
  if (Contains(flags, "MB_ICONHAND")) return MessageBoxIcon::kStop;
  if (Contains(flags, "MB_ICONEXCLAMATION")) return MessageBoxIcon::kExclamation;
  if (Contains(flags, "MB_ICONINFORMATION")) return MessageBoxIcon::kInformation;
  if (Contains(flags, "MB_ICONQUESTION")) return MessageBoxIcon::kQuestion;
  return MessageBoxIcon::kNone;
}

}  // namespace

// MessageBox TEXT [, CAPTION [, FLAGS [, $result]]]
void MessageBox(BuiltinCall& call) {
  MessageBoxRequest box;
  box.text = call.Operand(0);
  box.caption = call.Operand(1);
  const std::string flags = call.Operand(2);
  box.buttons = ButtonsOf(flags);
  box.icon = IconOf(flags);
  const int answer = call.engine().ShowMessageBox(box);
  // The host's answer is stored as decimal text only when a fourth argument was given.
  if (call.count() > 3) call.Store(3, std::to_string(answer));
}

void ShowWindow(BuiltinCall& call) { call.engine().host().ShowWindow(call.Operand(0)); }

void LoadCursor(BuiltinCall& call) {
  const std::string name = call.Operand(0);
  // Names are compared exactly and case-sensitively, and any other name is ignored without an
  // error.
  for (const std::string_view known : kCursorNames) {
    if (name == known) {
      call.engine().host().LoadCursor(name);
      return;
    }
  }
}

// Stores the fixed name constant in the first argument.
void GetAppName(BuiltinCall& call) { call.Store(0, kAppName); }

void GetClientEnv(BuiltinCall& call) {
  const std::string name = call.Operand(0);
  // An empty name skips the lookup, and an unset variable stores the empty string.
  const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
  call.Store(1, value != nullptr ? value : "");
}

void ZPGetLanguage(BuiltinCall& call) { call.Store(0, call.engine().host().LanguageCode()); }

// ZPOpenURL PATH, $result: the portal's answer to its base address and PATH.
void ZPOpenURL(BuiltinCall& call) {
  if (call.count() < 2) {
    call.Raise(ScriptError::kMissingArgument);
    return;
  }
  const std::string_view target = call.text(1);
  // The result target is checked before the host is asked, so no request is made whose answer
  // could not be stored.
  if (target.empty() || target[0] != '$') {
    call.Raise(ScriptError::kDollarExpected);
    return;
  }
  const std::string path = call.Operand(0);
  const std::optional<std::string> answer = call.engine().host().OpenUrl(path);
  if (!answer) {
    // A failed request names the path in the error and leaves the result variable untouched.
    call.Raise(ScriptError::kNoAnswer, {path});
    return;
  }
  call.Store(1, *answer);
}

// ZPOpenBrowser PAGE: only pages whose name ends in ".html" are opened.
void ZPOpenBrowser(BuiltinCall& call) {
  const std::string page = call.Operand(0);
  constexpr std::string_view kSuffix = ".html";
  // The suffix check is case-sensitive: "help.html" opens, while "help.HTML" and "html" do
  // nothing.
  if (page.size() >= kSuffix.size() && page.compare(page.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0) {
    call.engine().host().OpenBrowser(page);
  }
}

}  // namespace zephyra::script
