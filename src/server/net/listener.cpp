#include "server/net/listener.h"

#include <array>
#include <cstdio>
#include <exception>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <utility>

#include <asio.hpp>

namespace zephyra::server {

namespace {

using asio::ip::tcp;

// Bytes taken from a connection at a time.
constexpr std::size_t kReceiveBytes = 1024;
// The pause before accepting again after accept failed (out of descriptors,
// out of memory), so that the workers do not spin.
constexpr std::chrono::milliseconds kAcceptRetryPause{100};

// One connection: reads one request, answers it, closes. Every handler of a
// connection runs on the connection's strand.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, const PageHostFunction& host, std::chrono::milliseconds idle_timeout)
      : socket_(std::move(socket)), timer_(socket_.get_executor()), host_(host), idle_timeout_(idle_timeout) {}

  void Start() {
    ArmTimer();
    Read();
  }

 private:
  // The connection is dropped when the timer runs out before the next
  // receive (or the whole answer) is done.
  void ArmTimer() {
    timer_.expires_after(idle_timeout_);
    timer_.async_wait([self = shared_from_this()](const asio::error_code& error) {
      if (error == asio::error::operation_aborted) return;
      // A wait that ran out just as the timer was set again is no time-out.
      if (self->timer_.expiry() > asio::steady_timer::clock_type::now()) return;
      self->Close();
    });
  }

  void Read() {
    socket_.async_read_some(asio::buffer(buffer_), [self = shared_from_this()](const asio::error_code& error,
                                                                                std::size_t received) {
      // A connection closed (or failed) before the request is complete gets no answer.
      if (error) return self->Close();
      switch (self->request_.Feed(std::span<const char>(self->buffer_.data(), received))) {
        case ReadProgress::kRefused:
          return self->Close();
        case ReadProgress::kNeedMore:
          self->ArmTimer();
          return self->Read();
        case ReadProgress::kComplete:
          return self->Answer();
      }
    });
  }

  void Answer() {
    try {
      answer_ = ComposeAnswer(request_, host_);
    } catch (const std::exception&) {
      // The host could not answer (out of memory): close without an answer.
      return Close();
    }
    ArmTimer();
    const std::array<asio::const_buffer, 2> pieces = {asio::buffer(answer_.head), asio::buffer(answer_.body)};
    asio::async_write(socket_, pieces, [self = shared_from_this()](const asio::error_code& error, std::size_t) {
      if (error) return self->Close();
      self->answer_ = HttpAnswer();
      asio::error_code ignored;
      self->socket_.shutdown(tcp::socket::shutdown_send, ignored);
      self->Drain();
    });
  }

  // After the answer the connection reads and drops whatever the client
  // still sends until it closes its side, so that closing never resets a
  // connection whose answer the client has not read yet.
  void Drain() {
    socket_.async_read_some(asio::buffer(buffer_),
                            [self = shared_from_this()](const asio::error_code& error, std::size_t) {
                              if (error) return self->Close();
                              self->Drain();
                            });
  }

  void Close() {
    asio::error_code ignored;
    timer_.cancel();
    socket_.close(ignored);
  }

  tcp::socket socket_;
  asio::steady_timer timer_;
  const PageHostFunction& host_;
  std::chrono::milliseconds idle_timeout_;
  std::array<char, kReceiveBytes> buffer_{};
  HttpRequest request_;
  HttpAnswer answer_;
};

bool IsIpv6Missing(const asio::error_code& error) {
  return error == std::errc::address_family_not_supported || error == std::errc::address_not_available;
}

// Appended piece by piece: joining temporaries with + makes GCC 12 at -O3
// warn about overlapping copies that cannot happen.
std::string UrlOf(const tcp::endpoint& endpoint) {
  const asio::ip::address address = endpoint.address();
  std::string url = "http://";
  if (address.is_v6()) url.append("[");
  url.append(address.to_string());
  if (address.is_v6()) url.append("]");
  url.append(":").append(std::to_string(endpoint.port())).append("/");
  return url;
}

}  // namespace

class Listener::Impl {
 public:
  Impl(PageHostFunction host, ListenerOptions options) : host_(std::move(host)), options_(std::move(options)) {}
  ~Impl() { Stop(); }

  Status Start() {
    if (context_) return Error("the listener is already started");
    context_.emplace();
    Status bound = BindAll();
    if (!bound) {
      acceptors_.clear();
      context_.reset();
      std::fputs("Cannot bind listen socket. Exiting.\n", stdout);
      std::fflush(stdout);
      return bound;
    }
    for (tcp::acceptor& acceptor : acceptors_) Accept(acceptor);
    const int count = options_.worker_threads > 0 ? options_.worker_threads : 1;
    for (int i = 0; i < count; ++i) {
      workers_.emplace_back([this] { Work(); });
    }
    return {};
  }

  void Stop() {
    if (!context_) return;
    context_->stop();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
    // Closes the listening sockets, then every open connection with the
    // handlers that hold it.
    acceptors_.clear();
    context_.reset();
  }

  std::uint16_t port() const { return port_; }
  const std::vector<std::string>& urls() const { return urls_; }

 private:
  struct Address {
    asio::ip::address address;
    bool optional = false;  // ::1 of the default set, left out without IPv6
  };

  Result<std::vector<Address>> Addresses() const {
    std::vector<Address> addresses;
    if (options_.addresses.empty()) {
      addresses.push_back({asio::ip::address_v4::loopback(), false});
      addresses.push_back({asio::ip::address_v6::loopback(), true});
      return addresses;
    }
    for (const std::string& text : options_.addresses) {
      asio::error_code error;
      const asio::ip::address address = asio::ip::make_address(text, error);
      if (error) return Error("not an IP address: \"" + text + "\"");
      addresses.push_back({address, false});
    }
    return addresses;
  }

  Status BindAll() {
    auto addresses = Addresses();
    if (!addresses) return addresses.error();
    // With port 0 the first address gets a free port and the others must get
    // the same one; when another program holds it there, try again.
    const int attempts = options_.port == 0 ? 8 : 1;
    Status bound;
    for (int attempt = 0; attempt < attempts; ++attempt) {
      acceptors_.clear();
      urls_.clear();
      port_ = options_.port;
      bound = BindEach(*addresses);
      if (bound) return bound;
    }
    return bound;
  }

  Status BindEach(const std::vector<Address>& addresses) {
    for (const Address& address : addresses) {
      tcp::acceptor acceptor(*context_);
      const tcp::endpoint endpoint(address.address, port_);
      asio::error_code error;
      acceptor.open(endpoint.protocol(), error);
      if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
      if (!error && address.address.is_v6()) acceptor.set_option(asio::ip::v6_only(true), error);
      if (!error) acceptor.bind(endpoint, error);
      if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
      if (error && address.optional && IsIpv6Missing(error)) continue;
      if (error) return Error(UrlOf(endpoint) + ": " + error.message());
      const tcp::endpoint local = acceptor.local_endpoint(error);
      if (error) return Error(UrlOf(endpoint) + ": " + error.message());
      port_ = local.port();
      urls_.push_back(UrlOf(local));
      acceptors_.push_back(std::move(acceptor));
    }
    return {};
  }

  void Accept(tcp::acceptor& acceptor) {
    acceptor.async_accept(asio::make_strand(*context_), [this, &acceptor](const asio::error_code& error,
                                                                          tcp::socket socket) {
      if (error == asio::error::operation_aborted || !acceptor.is_open()) return;
      if (!error) {
        std::make_shared<Connection>(std::move(socket), host_, options_.idle_timeout)->Start();
        return Accept(acceptor);
      }
      auto pause = std::make_shared<asio::steady_timer>(*context_, kAcceptRetryPause);
      pause->async_wait([this, &acceptor, pause](const asio::error_code&) { Accept(acceptor); });
    });
  }

  void Work() {
    for (;;) {
      try {
        context_->run();
        return;
      } catch (const std::exception&) {
        // A handler failed (out of memory); its connection is gone, the
        // others go on.
      }
    }
  }

  PageHostFunction host_;
  ListenerOptions options_;
  std::optional<asio::io_context> context_;
  std::vector<tcp::acceptor> acceptors_;
  std::vector<std::thread> workers_;
  std::uint16_t port_ = 0;
  std::vector<std::string> urls_;
};

Listener::Listener(PageHostFunction host, ListenerOptions options)
    : impl_(std::make_unique<Impl>(std::move(host), std::move(options))) {}

Listener::~Listener() = default;

Status Listener::Start() { return impl_->Start(); }
void Listener::Stop() { impl_->Stop(); }
std::uint16_t Listener::Port() const { return impl_->port(); }
std::vector<std::string> Listener::Urls() const { return impl_->urls(); }

}  // namespace zephyra::server
