// What the engine asks of the program that hosts it: the script request
// exchange with the host window, message boxes, the frame window, the
// cursor, the portal, and default processing of errors. The command line's
// console host and the main window each implement it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "script/variables.h"

namespace zephyra::script {

class ScriptEngine;
class ScriptObject;

// The request codes of the exchange.
enum class RequestCode : int {
  kRunHandler = 4,       // a dialog or control event: run the function (invocation kind 1)
  kRunMethod = 5,        // a script class's method: run it for the object (kind 3)
  kRunErrorHandler = 6,  // error dispatch: run the error handler (kind 1)
};

struct ScriptRequest {
  RequestCode code = RequestCode::kRunHandler;
  std::string function;                   // the function to run, as its module knows it
  std::string module;                     // the module that holds it
  std::shared_ptr<ScriptObject> object;   // the object it runs for, or null
  ArgumentBindings bindings;              // its arguments (code 5)
};

enum class MessageBoxButtons { kOk, kOkCancel, kYesNo, kYesNoCancel };
enum class MessageBoxIcon { kNone, kStop, kExclamation, kInformation, kQuestion };

// The answers of a message box, as the system numbers them.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

struct MessageBoxRequest {
  std::string text;     // Windows-1252
  std::string caption;  // Windows-1252
  MessageBoxButtons buttons = MessageBoxButtons::kOk;
  MessageBoxIcon icon = MessageBoxIcon::kNone;
};

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  // Sends a request and returns when it has been answered; a host that runs
  // it does so before returning, through ScriptEngine::RunRequest.
  virtual void SendScriptRequest(ScriptEngine& engine, ScriptRequest request) = 0;
  // Shows a message box and returns the pressed button (kAnswerOk, ...).
  virtual int ShowMessageBox(const MessageBoxRequest& box) = 0;
  // Default processing of a dispatched error: `line` is its one-line report.
  virtual void ReportError(std::string_view line) = 0;
  // "SW_MINIMIZE", "SW_MAXIMIZE", "SW_HIDE" or anything else (normal).
  virtual void ShowWindow(std::string_view /*state*/) {}
  // One of the standard cursor names ("IDC_WAIT", ...).
  virtual void LoadCursor(std::string_view /*name*/) {}
  // The portal's answer to the base address followed by `path`, or none.
  virtual std::optional<std::string> OpenUrl(std::string_view /*path*/) { return std::nullopt; }
  // Opens the portal's script page `page` (a name ending in ".html").
  virtual void OpenBrowser(std::string_view /*page*/) {}
  // Dispatches the window messages that are waiting.
  virtual void PumpMessages() {}
  // The application's language code.
  virtual std::string LanguageCode() { return "de"; }
};

}  // namespace zephyra::script
