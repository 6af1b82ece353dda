/*
 * Runs a real Listener on a loopback port and drives it with libcurl and with a raw socket client,
 * using a RecordingHost as the page host. The tests cover a full GET and POST, the bare answer to
 * a request without a version, a request that arrives in pieces, connections that end early or ask
 * for too much, idle time-outs, many idle clients against few workers, bind failures, the default
 * addresses and a repeated Stop. Port 0 lets the system pick a free port, which Port() reports
 * after Start.
 */
#include "server/net/listener.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "base/file_descriptor.h"
#include "server/environment_list.h"

namespace zephyra::server {
namespace {

using namespace std::string_literals;

// A host that answers every path with a short text and remembers what it was asked.
struct RecordingHost {
  // The call count is atomic, so tests can read it without taking the mutex.
  std::atomic<int> calls{0};
  // Guards the three last_ strings, which worker threads write while the test thread reads them.
  std::mutex mutex;
  std::string last_path;
  std::string last_data;
  std::string last_environment;

  // The callback captures this, so the host must outlive every listener that uses it. Each answer
  // is a WML body naming the path, with an empty type so that the path decides the content type.
  PageHostFunction Callback() {
    return [this](std::string_view path, std::optional<std::string_view> data, std::string_view environment) {
      ++calls;
      std::lock_guard lock(mutex);
      last_path = path;
      // Missing data is recorded as an empty string, so these tests cannot tell no data from empty
      // data.
      last_data = data ? std::string(*data) : "";
      last_environment = environment;
      return PageAnswer{"", "<wml>" + std::string(path) + "</wml>"};
    };
  }
};

// Port 0 asks the system for any free port, and only IPv4 loopback is listened on.
ListenerOptions TestOptions() {
  ListenerOptions options;
  options.port = 0;
  options.addresses = {"127.0.0.1"};
  return options;
}

// A plain client socket on 127.0.0.1; every receive gives up after a minute
// so that a fault cannot hang the tests.
class Client {
 public:
  // The socket is opened in the initialiser. connected_ records whether connect succeeded and is
  // false on any failure, including a refused port.
  explicit Client(std::uint16_t port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    // SO_RCVTIMEO makes recv fail after 60 s instead of blocking forever.
    timeval limit{60, 0};
    setsockopt(socket_.get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(socket_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  bool connected() const { return connected_; }

  void Send(std::string_view bytes) {
    while (!bytes.empty()) {
      // MSG_NOSIGNAL stops a write to a closed connection from raising SIGPIPE, which would
      // otherwise end the whole test process.
      const ssize_t sent = ::send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return;  // the server may close while we write
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
  }
  // Closes only the write side, so the server sees the end of the stream while the client can
  // still read the answer.
  void EndSending() { ::shutdown(socket_.get(), SHUT_WR); }

  // Everything up to the end of the connection. `closed` says whether it
  // ended (end of stream or reset) rather than by the safety time-out.
  std::string ReceiveAll(bool* closed = nullptr) {
    std::string bytes;
    char piece[4096];
    for (;;) {
      const ssize_t got = ::recv(socket_.get(), piece, sizeof piece, 0);
      if (got > 0) {
        bytes.append(piece, static_cast<std::size_t>(got));
        continue;
      }
      // When the time-out fires, recv returns -1 with an errno other than ECONNRESET, so closed
      // stays false.
      const bool ended = got == 0 || errno == ECONNRESET;
      if (closed) *closed = ended;
      return bytes;
    }
  }

 private:
  FileDescriptor socket_;
  bool connected_ = false;
};

// The libcurl write callback appends each chunk to the string given as WRITEDATA. It returns the
// full byte count because returning less makes libcurl abort the transfer.
std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

struct CurlAnswer {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string content_type;
  std::string body;
};

// Performs one request. When post is given, its bytes are sent as the body with an explicit size,
// which makes the request a POST. The status and content type are read even after a failed
// transfer, and they stay 0 and empty when the server sent none.
CurlAnswer Fetch(const std::string& url, const std::string* post = nullptr) {
  CurlAnswer answer;
  // curl_easy_cleanup runs when the handle leaves scope, on every return path.
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, CollectBody);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer.body);
  // The user agent contains a caret so that the test can check that it survives the
  // caret-separated environment list.
  curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, "Phone^1.0");
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 60L);
  // Matching every host against NOPROXY keeps a proxy set in the environment from taking the
  // loopback requests.
  curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
  if (post) {
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, post->data());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(post->size()));
  }
  answer.code = curl_easy_perform(curl.get());
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &answer.status);
  char* type = nullptr;
  curl_easy_getinfo(curl.get(), CURLINFO_CONTENT_TYPE, &type);
  if (type) answer.content_type = type;
  return answer;
}

TEST(ListenerTest, CurlFetchesAnAnswer) {
  RecordingHost host;
  Listener listener(host.Callback(), TestOptions());
  ASSERT_TRUE(listener.Start());
  // Port() reports the port that was actually bound, not the 0 that was asked for.
  ASSERT_NE(listener.Port(), 0);
  const std::string base = "http://127.0.0.1:" + std::to_string(listener.Port());
  // With one address configured there is exactly one URL, and it ends in '/'.
  EXPECT_EQ(listener.Urls(), std::vector<std::string>{base + "/"});

  const CurlAnswer get = Fetch(base + "/decks/a.wml?x=1");
  EXPECT_EQ(get.code, CURLE_OK) << curl_easy_strerror(get.code);
  EXPECT_EQ(get.status, 200);
  EXPECT_EQ(get.content_type, "text/vnd.wap.wml");
  EXPECT_EQ(get.body, "<wml>/decks/a.wml</wml>");
  {
    // A worker thread wrote these fields, so they are read under the host's mutex.
    std::lock_guard lock(host.mutex);
    EXPECT_EQ(host.last_data, "x=1");
    EXPECT_EQ(FindEnvironmentValue(host.last_environment, "HTTP_USER_AGENT"), "Phone^1.0");
  }

  // A percent-encoded caret and a raw backslash check that POST data reaches the host unescaped.
  const std::string form = "name=a%5Eb&x=\\";
  const CurlAnswer post = Fetch(base + "/form.qsp/rest", &form);
  EXPECT_EQ(post.code, CURLE_OK) << curl_easy_strerror(post.code);
  // The path is cut at '.qsp', so the type is text/html and the body names /form.qsp.
  EXPECT_EQ(post.content_type, "text/html");
  EXPECT_EQ(post.body, "<wml>/form.qsp</wml>");
  std::lock_guard lock(host.mutex);
  EXPECT_EQ(host.last_data, form);
  // curl sends a form content type for POSTFIELDS, and the environment passes it on as
  // CONTENT_TYPE.
  EXPECT_EQ(FindEnvironmentValue(host.last_environment, "CONTENT_TYPE"), "application/x-www-form-urlencoded");
}

TEST(ListenerTest, SimpleRequestGetsTheBodyAlone) {
  RecordingHost host;
  Listener listener(host.Callback(), TestOptions());
  ASSERT_TRUE(listener.Start());
  Client client(listener.Port());
  ASSERT_TRUE(client.connected());
  client.Send("GET /d.wml\r\n\r\n");
  bool closed = false;
  // A request without a version gets the bare body and a trailing zero byte, and then the
  // connection closes.
  EXPECT_EQ(client.ReceiveAll(&closed), "<wml>/d.wml</wml>\0"s);
  EXPECT_TRUE(closed);
}

TEST(ListenerTest, RequestInPiecesIsAnsweredOnce) {
  RecordingHost host;
  Listener listener(host.Callback(), TestOptions());
  ASSERT_TRUE(listener.Start());
  Client client(listener.Port());
  ASSERT_TRUE(client.connected());
  const std::string body(5000, 'z');
  // The request is sent in 700-byte pieces, so piece borders fall inside the head and inside the
  // 5000-byte body. The bytes after the body are ignored, and the host is called once with exactly
  // the body.
  const std::string request = "POST /p.qsp HTTP/1.0\r\nContent-Length: 5000\r\n\r\n" + body + "extra bytes";
  for (std::size_t at = 0; at < request.size(); at += 700) client.Send(request.substr(at, 700));
  bool closed = false;
  const std::string answer = client.ReceiveAll(&closed);
  EXPECT_TRUE(closed);
  EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer;
  EXPECT_EQ(host.calls, 1);
  std::lock_guard lock(host.mutex);
  EXPECT_EQ(host.last_data, body);
}

TEST(ListenerTest, ConnectionsEndedOrRefusedGetNoAnswer) {
  struct Case {
    std::string name;
    std::string sent;
  };
  // Each case stops before the request is complete or goes past a limit: a head of kMaxHeadBytes
  // with no line end, or a Content-Length of 2^32. The server must close without an answer, and
  // the host is never called.
  const std::vector<Case> cases = {
      {"nothing", ""},
      {"request line only", "GET /a.wml HTTP/1.0\r\n"},
      {"headers without end", "GET /a.wml HTTP/1.0\r\nHost: x\r\n"},
      {"body short", "POST /a.qsp HTTP/1.0\r\nContent-Length: 10\r\n\r\nabc"},
      {"line too long", "GET /" + std::string(HttpRequest::kMaxHeadBytes, 'a')},
      {"body too long", "POST /a.qsp HTTP/1.0\r\nContent-Length: 4294967296\r\n\r\n"},
  };
  RecordingHost host;
  Listener listener(host.Callback(), TestOptions());
  ASSERT_TRUE(listener.Start());
  for (const Case& c : cases) {
    Client client(listener.Port());
    ASSERT_TRUE(client.connected());
    client.Send(c.sent);
    // Closing the write side tells the server that no more bytes are coming, so an incomplete
    // request ends instead of waiting for the idle time-out.
    client.EndSending();
    bool closed = false;
    EXPECT_EQ(client.ReceiveAll(&closed), "") << c.name;
    EXPECT_TRUE(closed) << c.name;
  }
  EXPECT_EQ(host.calls, 0);
}

// A Content-Length of 99999999 is refused from the head alone. The client never closes its side,
// so the close must come from the server.
TEST(ListenerTest, OverlongRequestIsClosedWithoutWaitingForItsEnd) {
  RecordingHost host;
  Listener listener(host.Callback(), TestOptions());
  ASSERT_TRUE(listener.Start());
  Client client(listener.Port());
  ASSERT_TRUE(client.connected());
  client.Send("POST /a.qsp HTTP/1.0\r\nContent-Length: 99999999\r\n\r\n");
  bool closed = false;
  EXPECT_EQ(client.ReceiveAll(&closed), "");
  EXPECT_TRUE(closed);
  EXPECT_EQ(host.calls, 0);
}

TEST(ListenerTest, IdleClientIsDropped) {
  RecordingHost host;
  ListenerOptions options = TestOptions();
  // A short idle time-out lets the test see the drop quickly. No write side is closed here, so
  // only the server's timer can end these connections.
  options.idle_timeout = std::chrono::milliseconds(200);
  Listener listener(host.Callback(), options);
  ASSERT_TRUE(listener.Start());
  for (const std::string sent : {"", "GET /a.wml HTTP/1.0\r\n"}) {
    Client client(listener.Port());
    ASSERT_TRUE(client.connected());
    client.Send(sent);
    bool closed = false;
    EXPECT_EQ(client.ReceiveAll(&closed), "") << sent;
    EXPECT_TRUE(closed) << sent;
  }
  EXPECT_EQ(host.calls, 0);
}

TEST(ListenerTest, IdleClientsDoNotBlockOthers) {
  RecordingHost host;
  ListenerOptions options = TestOptions();
  // The curl fetch must still be answered while fifty connections hold unfinished requests and
  // there are only two worker threads.
  options.worker_threads = 2;
  Listener listener(host.Callback(), options);
  ASSERT_TRUE(listener.Start());
  std::vector<Client> idle;
  for (int i = 0; i < 50; ++i) {
    idle.emplace_back(listener.Port());
    idle.back().Send("GET /slow");
  }
  const CurlAnswer answer = Fetch("http://127.0.0.1:" + std::to_string(listener.Port()) + "/a.wml");
  EXPECT_EQ(answer.code, CURLE_OK) << curl_easy_strerror(answer.code);
  EXPECT_EQ(answer.body, "<wml>/a.wml</wml>");
  // Stopping closes the idle connections too.
  listener.Stop();
  // Each idle client must see its connection closed without receiving any bytes.
  for (Client& client : idle) {
    bool closed = false;
    EXPECT_EQ(client.ReceiveAll(&closed), "");
    EXPECT_TRUE(closed);
  }
}

// A second listener must fail when the port is taken, when the address is a host name rather than
// a numeric address, or when the address belongs to no local interface. Each failure prints one
// line and returns a status that carries a reason.
TEST(ListenerTest, BindFailureIsReported) {
  RecordingHost host;
  Listener first(host.Callback(), TestOptions());
  ASSERT_TRUE(first.Start());

  struct Case {
    std::string name;
    ListenerOptions options;
  };
  ListenerOptions taken = TestOptions();
  taken.port = first.Port();
  ListenerOptions not_an_address = TestOptions();
  not_an_address.addresses = {"localhost.invalid"};
  ListenerOptions foreign = TestOptions();
  foreign.addresses = {"192.0.2.1"};  // an address of no interface here
  const std::vector<Case> cases = {{"port taken", taken}, {"not an address", not_an_address},
                                   {"foreign address", foreign}};
  for (const Case& c : cases) {
    Listener second(host.Callback(), c.options);
    // Start writes its message to stdout, so stdout is captured to compare it.
    testing::internal::CaptureStdout();
    const Status started = second.Start();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot bind listen socket. Exiting.\n") << c.name;
    EXPECT_FALSE(started) << c.name;
    if (!started) {
      EXPECT_FALSE(started.reason().empty());
    }
  }
  // The first listener still answers.
  EXPECT_EQ(Fetch(first.Urls().front() + "x.wml").body, "<wml>/x.wml</wml>");
}

TEST(ListenerTest, DefaultListensOnLoopbackOnly) {
  RecordingHost host;
  ListenerOptions options;
  options.port = 0;
  Listener listener(host.Callback(), options);
  ASSERT_TRUE(listener.Start());
  const std::string port = std::to_string(listener.Port());
  const std::vector<std::string> urls = listener.Urls();
  ASSERT_FALSE(urls.empty());
  EXPECT_EQ(urls.front(), "http://127.0.0.1:" + port + "/");
  for (const std::string& url : urls) {
    EXPECT_TRUE(url == "http://127.0.0.1:" + port + "/" || url == "http://[::1]:" + port + "/") << url;
    EXPECT_EQ(Fetch(url + "a.wml").body, "<wml>/a.wml</wml>") << url;
  }
}

// A second Stop must return normally, and after Stop the old port refuses connections.
TEST(ListenerTest, StopIsIdempotent) {
  RecordingHost host;
  Listener listener(host.Callback(), TestOptions());
  ASSERT_TRUE(listener.Start());
  listener.Stop();
  listener.Stop();
  Client client(listener.Port());
  EXPECT_FALSE(client.connected());
}

}  // namespace
}  // namespace zephyra::server
