#include "support/http_server/test_http_server.h"

#include <asio.hpp>
#include <asio/ssl.hpp>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/text_case.h"
#include "support/peer_tool.h"

namespace zephyra::testing_support {
namespace {

using asio::ip::tcp;

// Size of each block of 'x' bytes written in the kEndless loop.
constexpr std::size_t kFillerBytes = 64 * 1024;
// A request body larger than this is not the test's: the connection closes.
constexpr std::size_t kMaxRequestBody = 64 * 1024 * 1024;

// Scans the header block line by line for a Content-Length field, comparing the name without case,
// and returns 0 when there is none. Only digits after the colon count, so " 12" gives 12. The
// running value is capped at kMaxRequestBody + 1, so a huge number cannot overflow yet still
// exceeds the limit.
std::size_t ContentLength(std::string_view head) {
  std::size_t start = 0;
  while (start < head.size()) {
    // The last line may lack its CRLF; clamping npos to the size makes that line run to the end.
    const std::size_t end = std::min(head.find("\r\n", start), head.size());
    const std::string_view line = head.substr(start, end - start);
    const auto colon = line.find(':');
    if (colon != std::string_view::npos && EqualsIgnoringCase(line.substr(0, colon), "Content-Length")) {
      std::size_t value = 0;
      for (const char c : line.substr(colon + 1))
        if (c >= '0' && c <= '9') value = std::min(value * 10 + static_cast<std::size_t>(c - '0'), kMaxRequestBody + 1);
      return value;
    }
    // Steps over the CRLF. When `end` was the size, `start` passes it and the loop ends.
    start = end + 2;
  }
  return 0;
}

}  // namespace

// `extra_headers` is copied verbatim, so each of its lines must already end in CRLF; the lone CRLF
// after it ends the head. Answer("200 OK", "hi") gives "HTTP/1.1 200 OK\r\nContent-Length:
// 2\r\n\r\nhi".
Reply Answer(std::string_view status, std::string_view body, std::string_view extra_headers) {
  Reply reply;
  reply.bytes = "HTTP/1.1 ";
  reply.bytes += status;
  reply.bytes += "\r\nContent-Length: ";
  reply.bytes += std::to_string(body.size());
  reply.bytes += "\r\n";
  reply.bytes += extra_headers;
  reply.bytes += "\r\n";
  reply.bytes += body;
  return reply;
}

std::optional<TlsFiles> MakeTestCertificate(const std::filesystem::path& folder) {
  TlsFiles files{folder / "server.crt", folder / "server.key"};
  std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2";
  command += " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout ";
  command += ShellQuote(files.key.string());
  command += " -out ";
  command += ShellQuote(files.certificate.string());
  command += " 2>/dev/null";
  if (RunCommand(command).exit_code != 0) return std::nullopt;
  return files;
}

// Everything the I/O thread and the test thread share. It sits behind a unique_ptr so the thread's
// lambda can hold a stable pointer. `requests` and `client_closes` are read and written only under
// `mutex`.
struct TestHttpServer::State {
  Handler handler;
  // Declared before the I/O context, so that connections still pending when
  // it is destroyed do not outlive their TLS context.
  std::optional<asio::ssl::context> tls;
  asio::io_context io;
  tcp::acceptor acceptor{io};
  std::uint16_t port = 0;
  std::thread thread;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::vector<RecordedRequest> requests;
  // Counts connections closed by the client during kHold or kEndless. It is never reset.
  int client_closes = 0;

  void ClientClosed() {
    std::lock_guard lock(mutex);
    ++client_closes;
    changed.notify_all();
  }

  // One connection: requests read one after another, each answered as the
  // handler says.
  template <class Stream>
  asio::awaitable<void> Serve(Stream& stream) {
    // Bytes read but not yet consumed; data of a following request stays here for the next pass.
    std::string buffer;
    std::error_code error;
    char piece[4096];
    for (;;) {
      std::size_t head_end = 0;
      // Reads until the blank line that ends the head. Any read error, the client's close
      // included, ends the connection without recording anything.
      while ((head_end = buffer.find("\r\n\r\n")) == std::string::npos) {
        const std::size_t got = co_await stream.async_read_some(asio::buffer(piece),
                                                                asio::redirect_error(asio::use_awaitable, error));
        if (error) co_return;
        buffer.append(piece, got);
      }
      RecordedRequest request;
      // The head keeps the final empty line: 4 bytes past where CRLFCRLF begins.
      request.head = buffer.substr(0, head_end + 4);
      const std::size_t length = ContentLength(request.head);
      // A declared body over the limit drops the connection before any of it is read.
      if (length > kMaxRequestBody) co_return;
      // For example, a 100-byte head with Content-Length 10 waits until 110 bytes are buffered.
      while (buffer.size() < head_end + 4 + length) {
        const std::size_t got = co_await stream.async_read_some(asio::buffer(piece),
                                                                asio::redirect_error(asio::use_awaitable, error));
        if (error) co_return;
        buffer.append(piece, got);
      }
      request.body = buffer.substr(head_end + 4, length);
      // Removes exactly this request, leaving any later bytes for the next one.
      buffer.erase(0, head_end + 4 + length);
      {
        std::lock_guard lock(mutex);
        // Recorded before the handler runs, so the request is kept even when the reply's write
        // fails.
        requests.push_back(request);
      }
      // The handler runs on the server thread without the lock held.
      const Reply reply = handler(request);
      co_await asio::async_write(stream, asio::buffer(reply.bytes), asio::redirect_error(asio::use_awaitable, error));
      // after_write runs even when the write failed, because the error is checked only afterwards.
      if (reply.after_write) reply.after_write();
      if (error) co_return;
      switch (reply.then) {
        case Reply::Then::kKeepAlive:
          break;
        case Reply::Then::kClose:
          co_return;
        case Reply::Then::kHold:
          // Reads and drops whatever arrives until a read fails, as it does at end of stream, then
          // wakes the waiting test.
          while (!error)
            co_await stream.async_read_some(asio::buffer(piece), asio::redirect_error(asio::use_awaitable, error));
          ClientClosed();
          co_return;
        case Reply::Then::kEndless: {
          // Keeps writing until a write fails, once the client has closed.
          const std::string filler(kFillerBytes, 'x');
          while (!error)
            co_await asio::async_write(stream, asio::buffer(filler), asio::redirect_error(asio::use_awaitable, error));
          ClientClosed();
          co_return;
        }
      }
    }
  }

  // Plain sockets are served directly. With TLS the socket moves into an ssl::stream and is served
  // only after a successful server handshake. A failed handshake just drops the connection and
  // counts no client close.
  asio::awaitable<void> Connection(tcp::socket socket) {
    if (!tls) {
      co_await Serve(socket);
      co_return;
    }
    asio::ssl::stream<tcp::socket> stream(std::move(socket), *tls);
    std::error_code error;
    co_await stream.async_handshake(asio::ssl::stream_base::server, asio::redirect_error(asio::use_awaitable, error));
    if (!error) co_await Serve(stream);
  }

  asio::awaitable<void> Accept() {
    for (;;) {
      std::error_code error;
      tcp::socket socket = co_await acceptor.async_accept(asio::redirect_error(asio::use_awaitable, error));
      // An accept error ends accepting for the rest of the server's life.
      if (error) co_return;
      // Connections run interleaved on the one context thread; detached, so nothing awaits their
      // end.
      asio::co_spawn(io, Connection(std::move(socket)), asio::detached);
    }
  }
};

TestHttpServer::TestHttpServer(Handler handler, std::optional<TlsFiles> tls) : state_(std::make_unique<State>()) {
  state_->handler = std::move(handler);
  if (tls) {
    state_->tls.emplace(asio::ssl::context::tls_server);
    state_->tls->use_certificate_chain_file(tls->certificate.string());
    state_->tls->use_private_key_file(tls->key.string(), asio::ssl::context::pem);
  }
  // Port 0 lets the system pick a free port, read back after listen.
  const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  state_->acceptor.open(endpoint.protocol());
  state_->acceptor.bind(endpoint);
  state_->acceptor.listen();
  state_->port = state_->acceptor.local_endpoint().port();
  asio::co_spawn(state_->io, state_->Accept(), asio::detached);
  // The accept coroutine is queued before the thread starts, so run() finds work at once.
  state_->thread = std::thread([state = state_.get()] { state->io.run(); });
}

// stop() makes run() return even with connections pending. The join must follow, so the thread has
// ended before state_ and its io_context are destroyed.
TestHttpServer::~TestHttpServer() {
  state_->io.stop();
  state_->thread.join();
}

std::uint16_t TestHttpServer::port() const { return state_->port; }

std::string TestHttpServer::Url(std::string_view path) const {
  std::string url = state_->tls ? "https://127.0.0.1:" : "http://127.0.0.1:";
  url += std::to_string(port());
  url += path;
  return url;
}

std::vector<RecordedRequest> TestHttpServer::requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}

bool TestHttpServer::WaitForClientClose(std::chrono::seconds limit) const {
  std::unique_lock lock(state_->mutex);
  // The predicate is checked before waiting, so this returns true at once if any close has already
  // happened. Since the count is never reset, later calls return true as well.
  return state_->changed.wait_for(lock, limit, [this] { return state_->client_closes > 0; });
}

}  // namespace zephyra::testing_support
