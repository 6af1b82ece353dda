/*
 * Turns text lines from a local socket into key presses: KeyMessageServer accepts connections,
 * gives each its own KeyMessageReader, and passes every index the reader completes to the press
 * callback in arrival order. ParseIndex decides what counts as a number, and KeyMessageEvent maps
 * an index to its event name through a fixed table.
 */
#include "device/window/key_message.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <array>
#include <charconv>
#include <memory>

namespace zephyra::device {
namespace {

constexpr std::array<std::string_view, 17> kEvents = {
    "Select Item", "Scroll Up", "Scroll Down", "prev",     "accept",    "KeyPad 0",
    "KeyPad 1",    "KeyPad 2",  "KeyPad 3",    "KeyPad 4", "KeyPad 5",  "KeyPad 6",
    "KeyPad 7",    "KeyPad 8",  "KeyPad 9",    "KeyPad 10", "KeyPad 11"};

// Eighteen digits stay below the largest long long, so from_chars cannot overflow on an accepted
// line.
constexpr std::size_t kMaxDigits = 18;

std::optional<long long> ParseIndex(std::string_view line) {
  const std::string_view digits = line.starts_with('-') ? line.substr(1) : line;
  if (digits.empty() || digits.size() > kMaxDigits || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  long long value = 0;
  // Parses the whole line, sign included, so "-3" gives -3, for which KeyMessageEvent later finds
  // no event.
  std::from_chars(line.data(), line.data() + line.size(), value);
  return value;
}

}  // namespace

std::optional<std::string_view> KeyMessageEvent(long long index) {
  if (index < 0 || index >= static_cast<long long>(kEvents.size())) return std::nullopt;
  return kEvents[static_cast<std::size_t>(index)];
}

std::vector<long long> KeyMessageReader::Feed(std::string_view bytes) {
  std::vector<long long> indices;
  for (const char c : bytes) {
    if (c == '\n') {
      if (!overlong_) {
        std::string_view line = line_;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (const auto index = ParseIndex(line)) indices.push_back(*index);
      }
      line_.clear();
      overlong_ = false;
    } else if (!overlong_) {
      // A line may hold up to kMaxLine characters, a trailing "\r" included; one more character
      // before "\n" discards it and everything up to the newline.
      if (line_.size() == kMaxLine) {
        line_.clear();
        overlong_ = true;
      } else {
        line_.push_back(c);
      }
    }
  }
  return indices;
}

KeyMessageServer::KeyMessageServer(std::function<void(long long)> press, QObject* parent)
    : QObject(parent), press_(std::move(press)), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &KeyMessageServer::Accept);
}

bool KeyMessageServer::Listen(const QString& name, QString* reason) {
  if (server_->listen(name)) return true;
  // A socket file of a program that ended refuses the name; one that still
  // answers belongs to a running program and is left to it.
  QLocalSocket probe;
  probe.connectToServer(name);
  // The probe waits at most 200 ms; a name nobody answers on is removed and listened on again,
  // while an owner that answers makes Listen fail.
  if (!probe.waitForConnected(200) && QLocalServer::removeServer(name) && server_->listen(name)) return true;
  if (reason) *reason = server_->errorString();
  return false;
}

void KeyMessageServer::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    socket->setParent(this);
    // Each connection has its own reader, kept alive by the lambda, so a line split across reads
    // is never mixed with another connection's bytes.
    auto reader = std::make_shared<KeyMessageReader>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
      const QByteArray bytes = socket->readAll();
      for (const long long index : reader->Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        press_(index);
    });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  }
}

}  // namespace zephyra::device
