// A small HTTP server for tests, on 127.0.0.1 at a port the system picks,
// plain or behind TLS. It keeps the raw bytes of every request it reads and
// answers each with what the test's handler returns: any bytes at all (a
// status line of garbage too), followed by nothing, by the connection held
// open until the client closes it, by a body without end, or by a close.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zephyra::testing_support {

struct RecordedRequest {
  std::string head;  // the request line and header lines, with the empty line
  std::string body;  // as many bytes as its Content-Length said
};

struct Reply {
  enum class Then {
    kKeepAlive,  // read the next request on the connection
    kClose,      // close the connection
    kHold,       // keep the connection until the client closes it
    kEndless,    // write filler bytes until the client closes
  };
  std::string bytes;
  Then then = Then::kKeepAlive;
  // Runs once the bytes are written (on the server's thread).
  std::function<void()> after_write;
};

// A complete answer with this status line ("200 OK"), Content-Length and body.
Reply Answer(std::string_view status, std::string_view body, std::string_view extra_headers = "");

// These bytes as they stand (a status line of garbage too), then `then`.
inline Reply Raw(std::string bytes, Reply::Then then) {
  Reply reply;
  reply.bytes = std::move(bytes);
  reply.then = then;
  return reply;
}

struct TlsFiles {
  std::filesystem::path certificate;  // PEM
  std::filesystem::path key;          // PEM
};

// Makes a self-signed certificate for 127.0.0.1 in `folder` with the openssl
// command; none when that fails.
std::optional<TlsFiles> MakeTestCertificate(const std::filesystem::path& folder);

class TestHttpServer {
 public:
  using Handler = std::function<Reply(const RecordedRequest& request)>;

  explicit TestHttpServer(Handler handler, std::optional<TlsFiles> tls = std::nullopt);
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  std::uint16_t port() const;
  // "http://127.0.0.1:PORT" (or https) followed by `path`.
  std::string Url(std::string_view path) const;
  // Every request read so far, in order.
  std::vector<RecordedRequest> requests() const;
  // Waits until a connection held open (kHold, kEndless) has been closed by
  // the client; false when that has not happened within `limit`.
  bool WaitForClientClose(std::chrono::seconds limit) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zephyra::testing_support
