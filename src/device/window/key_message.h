// The key message through which other programs press the phone's keys: a
// key index, as a line of decimal digits, sent to the local socket
// "zephyra-VLM_MSG" (for example `echo 0 | socat - UNIX-CONNECT:...`, or
// QLocalSocket with that name). Several lines on one connection press
// several keys, in order.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLocalServer;

namespace zephyra::device {

inline constexpr std::string_view kKeyMessageName = "zephyra-VLM_MSG";

// The event of a key index: 0 "Select Item", 1 "Scroll Up", 2 "Scroll Down",
// 3 "prev", 4 "accept", 5 to 16 "KeyPad 0" to "KeyPad 11"; none for any
// other index.
std::optional<std::string_view> KeyMessageEvent(long long index);

// Cuts received bytes into lines and reads each as a key index. A line ends
// at "\n" ("\r" before it is dropped); a line that is not a decimal number
// (an optional "-" and at most 18 digits) gives no index, and a line longer
// than kMaxLine is dropped as it arrives, so a sender cannot make the
// reader hold more than that.
class KeyMessageReader {
 public:
  static constexpr std::size_t kMaxLine = 32;

  // The indices of the lines completed by `bytes`.
  std::vector<long long> Feed(std::string_view bytes);

 private:
  std::string line_;
  bool overlong_ = false;
};

// Listens on the key message socket and hands each index to `press`. When
// another program holds the name, the socket is not offered.
class KeyMessageServer : public QObject {
 public:
  explicit KeyMessageServer(std::function<void(long long index)> press, QObject* parent = nullptr);
  // Starts listening under `name`, taking over a socket file left behind by
  // a program that ended; false (with the reason) when that fails.
  bool Listen(const QString& name, QString* reason = nullptr);

 private:
  void Accept();

  std::function<void(long long)> press_;
  QLocalServer* server_;
};

}  // namespace zephyra::device
