// The application services that the WML engine reaches: the parse error text
// of the last compile, the error report mode, the message box through which a
// failed compile is shown to the user, the status bar and the notice that a
// load begins.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "base/text_format.h"
#include "wml/environment/device_class.h"
#include "string_table.h"

namespace zephyra {

class EnvironmentServices {
 public:
  // Message texts are formatted into a buffer of this many characters,
  // terminator included; longer messages are cut.
  static constexpr std::size_t kParseErrorBufferSize = 2048;

  // Shows a message to the user: text and caption in Windows-1252.
  using MessageBox = std::function<void(std::string_view text, std::string_view caption)>;

  // Loads message `id` from the string table, formats it with the arguments
  // and keeps it as the parse error text, replacing any earlier one.
  void SetParseError(StringId id, std::initializer_list<FormatArg> args = {});
  // The parse error text, or none when none was recorded since the last clear.
  std::optional<std::string_view> ParseErrorText() const;
  void ClearParseError();

  // 1 asks for a message box (and the error line) when a compile fails.
  int ErrorReportMode() const { return error_report_mode_; }
  void SetErrorReportMode(int mode) { error_report_mode_ = mode; }

  // The front end installs the box; until then nothing is shown.
  void SetErrorMessageBox(MessageBox box) { error_box_ = std::move(box); }
  void ShowErrorMessage(std::string_view text, std::string_view caption) const;

  // The first pane of the main window's status bar (Windows-1252 text).
  using StatusText = std::function<void(std::string_view text)>;
  void SetStatusTextHandler(StatusText handler) { status_text_ = std::move(handler); }
  void ShowStatusText(std::string_view text) const {
    if (status_text_) status_text_(text);
  }

  // Told whenever a phone starts loading a location.
  void SetLoadBeginsHandler(std::function<void()> handler) { load_begins_ = std::move(handler); }
  void NotifyLoadBegins() const {
    if (load_begins_) load_begins_();
  }

  // The current phone definition's display settings; none while no
  // definition is loaded (the engines then serve type 1).
  const std::optional<DeviceProfile>& device() const { return device_; }
  void SetDevice(std::optional<DeviceProfile> device) { device_ = std::move(device); }
  // The device type of the current definition, 1 when none is loaded.
  int DeviceType() const { return device_ ? device_->type : 1; }

  // The user agent of the phone's requests: the application's agent prefix,
  // the device word of the current type and the program's version text.
  void SetAgentPrefix(std::string prefix) { agent_prefix_ = std::move(prefix); }
  void SetVersion(std::string version) { version_ = std::move(version); }
  const std::string& version() const { return version_; }
  std::string UserAgent() const;

 private:
  std::optional<std::string> parse_error_;
  std::optional<DeviceProfile> device_;
  std::string agent_prefix_;
  std::string version_;
  int error_report_mode_ = 0;
  MessageBox error_box_;
  StatusText status_text_;
  std::function<void()> load_begins_;
};

}  // namespace zephyra
