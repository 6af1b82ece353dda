// The application services that the WML engine reaches: the parse error text
// of the last compile, the error report mode, the message box through which a
// failed compile is shown to the user, the status bar and the notice that a
// load begins; for the phone's requests the identity they carry (language,
// client identifier, subscriber number), the busy indicator, the wait cursor,
// the callback that keeps the windows painted while a request blocks, and
// the question for a user name and password.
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
  // the device word of the current type and the program's version text. Both
  // start as the program's own ("Tervala", "2.51"); branding may change them.
  void SetAgentPrefix(std::string prefix) { agent_prefix_ = std::move(prefix); }
  void SetVersion(std::string version) { version_ = std::move(version); }
  const std::string& version() const { return version_; }
  std::string UserAgent() const;

  // The language code the requests name: string 10040.
  std::string_view LanguageCode() const;
  // The unique client identifier (may be empty) and the subscriber number
  // (none unless the application was given one).
  void SetUniqueClientId(std::string id) { unique_client_id_ = std::move(id); }
  const std::string& UniqueClientId() const { return unique_client_id_; }
  void SetSubscriberNumber(std::optional<std::string> number) { subscriber_number_ = std::move(number); }
  const std::optional<std::string>& SubscriberNumber() const { return subscriber_number_; }

  // The phone's busy indicator and the arrow-with-hourglass cursor, switched
  // on while a request runs and off when it ends.
  using Switch = std::function<void(bool on)>;
  void SetPhoneBusyHandler(Switch handler) { phone_busy_ = std::move(handler); }
  void PhoneBusy(bool on) const {
    if (phone_busy_) phone_busy_(on);
  }
  void SetWaitCursorHandler(Switch handler) { wait_cursor_ = std::move(handler); }
  void WaitCursor(bool on) const {
    if (wait_cursor_) wait_cursor_(on);
  }

  // Called again and again while a request blocks the user-interface
  // thread: the front end repaints its windows there (moves, sizes and
  // paints only; other input waits until the request has ended).
  void SetKeepPaintedHandler(std::function<void()> handler) { keep_painted_ = std::move(handler); }
  void KeepPainted() const {
    if (keep_painted_) keep_painted_();
  }

  // A server or proxy asks who is there (status 401 or 407). The answer is
  // the user name and password to send again with, or none to give up.
  struct Credentials {
    std::string user;
    std::string password;
  };
  struct AuthenticationRequest {
    int status = 0;           // 401 (server) or 407 (proxy)
    std::string location;     // the URL asked for
    std::string challenge;    // the authenticate line's value, as the server sent it
    bool retry = false;       // the credentials given last time were refused
  };
  using Authenticate = std::function<std::optional<Credentials>(const AuthenticationRequest& request)>;
  void SetAuthenticationHandler(Authenticate handler) { authenticate_ = std::move(handler); }
  // None (give up) when no handler is installed.
  std::optional<Credentials> AskCredentials(const AuthenticationRequest& request) const {
    return authenticate_ ? authenticate_(request) : std::nullopt;
  }

 private:
  std::optional<std::string> parse_error_;
  std::optional<DeviceProfile> device_;
  std::string agent_prefix_ = "Tervala";
  std::string version_ = "2.51";
  int error_report_mode_ = 0;
  MessageBox error_box_;
  StatusText status_text_;
  std::function<void()> load_begins_;
  std::string unique_client_id_;
  std::optional<std::string> subscriber_number_;
  Switch phone_busy_;
  Switch wait_cursor_;
  std::function<void()> keep_painted_;
  Authenticate authenticate_;
};

}  // namespace zephyra
