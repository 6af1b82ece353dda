// The local server's listener: accepts connections on the given addresses,
// reads one request per connection with the request reader, asks the page
// host for the answer, sends it whole and closes the connection. A small
// fixed pool of worker threads serves every connection, so many slow or idle
// clients cost memory for their sockets only, not threads.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "server/http_answer.h"

namespace zephyra::server {

struct ListenerOptions {
  // 0 lets the system choose a free port (Port() tells which).
  std::uint16_t port = 8080;
  // Addresses to listen on; empty means the loopback addresses 127.0.0.1 and
  // ::1 (the latter only where the system has IPv6).
  std::vector<std::string> addresses;
  // A client that sends nothing (or takes nothing of its answer) for this
  // long is dropped.
  std::chrono::milliseconds idle_timeout{10'000};
  int worker_threads = 4;
};

class Listener {
 public:
  Listener(PageHostFunction host, ListenerOptions options);
  ~Listener();  // stops
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // Binds, listens and starts the worker threads. When an address cannot be
  // bound, writes "Cannot bind listen socket. Exiting.\n" to standard output
  // and fails with the reason; the caller goes on without the server.
  Status Start();
  // Closes the listening sockets and every open connection, and joins the
  // worker threads. Safe to call more than once.
  void Stop();

  // The port listened on (after Start()).
  std::uint16_t Port() const;
  // The addresses listened on, as URLs ("http://127.0.0.1:8080/").
  std::vector<std::string> Urls() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zephyra::server
