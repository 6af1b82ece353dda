/*
 * Runs the HTTP client against a local TestHttpServer that records each request it gets. The tests
 * cover the exact header block of GET and POST, which statuses count as success, redirects, Basic
 * authentication with a retry, aborting a slow body, download progress and stop, broken answers,
 * HTTPS with an extra trusted certificate, and the http_proxy variable. Busy and abort state are
 * globals (RequestBusy, RequestAbort) shared across tests, so the fixture's teardown checks that
 * no request is still marked busy.
 */
#include "wml/http/http_client.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "http_fixture.h"
#include "support/peer_tool.h"
#include "support/temp_folder.h"
#include "wml/http/request_headers.h"

namespace zephyra::wml {
namespace {

using testing_support::TempFolder;

// Upper bound on waiting for the client to drop the held connection after an abort.
constexpr auto kCloseLimit = std::chrono::seconds(60);

// The fixture's destructor runs ExpectIdle after every test. env is a fresh environment, which the
// client reads for the user agent, the identifiers and the handlers.
class HttpClient : public ::testing::Test {
 protected:
  ~HttpClient() override { ExpectIdle(); }
  EnvironmentServices env;
};

// The request goes out exactly as the preview (and --header-dump) says:
// the transport's Host and User-Agent lines, then the handset's block in its
// order, the identifier line also when it is empty.
TEST_F(HttpClient, SendsTheHeaderBlockByteForByte) {
  TestHttpServer server([](const RecordedRequest&) { return Answer("200 OK", "ok"); });
  const std::string url = server.Url("/dir/deck.wml?x=2");
  // HttpGet returns only when the answer is complete or has failed; on success ok is set, status
  // is 200 and data holds the body.
  const HttpResult got = HttpGet(env, url);
  ASSERT_TRUE(got.ok) << got.reason;
  EXPECT_EQ(got.data, "ok");
  EXPECT_EQ(got.status, 200);
  ASSERT_EQ(server.requests().size(), 1u);
  std::string date;
  // WithoutDate replaces the Date value with "D" so the rest of the head can be compared, and
  // passes out the real value for the format check below.
  const std::string head = WithoutDate(server.requests()[0].head, &date);
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  EXPECT_EQ(head,
            "GET /dir/deck.wml?x=2 HTTP/1.1\r\n"
            "Host: " + host + "\r\n"
            "User-Agent: " + env.UserAgent() + "\r\n"
            + FixedLines("D") +
            "X-Language: de\r\n"
            "X-UniqueZPID:\r\n"
            "\r\n");
  // regex_match needs the whole value to be a day name, day, month, year and time with nothing
  // after it.
  EXPECT_TRUE(std::regex_match(date, std::regex("(Sun|Mon|Tue|Wed|Thu|Fri|Sat), [0-3][0-9] "
                                                "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                                                "[0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-6][0-9]")))
      << date;
  // RequestPreview builds the same head without sending anything; nullptr means no body.
  EXPECT_EQ(head, WithoutDate(RequestPreview(url, nullptr, env, LocalTimeNow())));
}

TEST_F(HttpClient, PostSendsTheTextAsBodyWithTheSubscriberLines) {
  // With both values set, the identifier line is no longer empty and a subscriber line follows it.
  env.SetUniqueClientId("Z42");
  env.SetSubscriberNumber("491701234567");
  TestHttpServer server([](const RecordedRequest&) { return Answer("200 OK", "ok"); });
  const std::string body = "name=Anna%20B&x=%E4";
  const std::string url = server.Url("/form");
  ASSERT_TRUE(HttpPost(env, url, body).ok);
  ASSERT_EQ(server.requests().size(), 1u);
  const RecordedRequest request = server.requests()[0];
  EXPECT_EQ(request.body, body);
  EXPECT_EQ(WithoutDate(request.head), WithoutDate(RequestPreview(url, &body, env, LocalTimeNow())));
  // The identifier, subscriber and Content-Type lines must appear together in this order.
  EXPECT_NE(request.head.find("\r\nX-UniqueZPID: Z42\r\nX-KZCmsisdn: 491701234567\r\n"
                              "Content-Type: application/x-www-form-urlencoded\r\n"),
            std::string::npos)
      << request.head;
}

// Only 200 is success; redirections are followed to their end.
TEST_F(HttpClient, StatusRules) {
  struct Case {
    const char* status;
    bool ok;
  };
  // 302 counts as success only because its redirect to /moved ends in 200. Every failing status
  // must leave data empty, even though the server sends a body.
  for (const Case c : {Case{"200 OK", true}, Case{"404 Not Found", false}, Case{"500 Oops", false},
                       Case{"201 Created", false}, Case{"204 No Content", false}, Case{"302 Found", true}}) {
    TestHttpServer server([&c](const RecordedRequest& request) {
      if (request.head.starts_with("GET /moved ")) return Answer("200 OK", "moved here");
      if (std::string_view(c.status).starts_with("302")) return Answer(c.status, "", "Location: /moved\r\n");
      return Answer(c.status, "body");
    });
    const HttpResult got = HttpGet(env, server.Url("/x"));
    EXPECT_EQ(got.ok, c.ok) << c.status;
    if (!c.ok) {
      EXPECT_EQ(got.data, "") << c.status;
    }
  }
}

// A 401 asks for a user name and password: an answer sends again with
// them, no answer counts as 404; a second refusal says it is a retry.
TEST_F(HttpClient, AuthenticationRetryAndCancel) {
  // Only requests carrying one fixed Authorization line are accepted; all others get 401 with a
  // Basic challenge.
  const auto server_handler = [](const RecordedRequest& request) {
    if (request.head.find("\r\nAuthorization: Basic YW5uYTpnZWhlaW0=\r\n") != std::string::npos)
      return Answer("200 OK", "welcome");
    return Answer("401 Unauthorized", "who?", "WWW-Authenticate: Basic realm=\"wap\"\r\n");
  };
  TestHttpServer server(server_handler);
  std::vector<EnvironmentServices::AuthenticationRequest> asked;
  // The handler takes answers from the front: the first credentials are refused, so the client
  // asks again with retry set, and the second are accepted.
  std::vector<std::optional<EnvironmentServices::Credentials>> answers = {
      EnvironmentServices::Credentials{"anna", "falsch"}, EnvironmentServices::Credentials{"anna", "geheim"}};
  env.SetAuthenticationHandler([&](const EnvironmentServices::AuthenticationRequest& request) {
    asked.push_back(request);
    auto answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  });
  const HttpResult got = HttpGet(env, server.Url("/secret"));
  ASSERT_TRUE(got.ok) << got.reason;
  EXPECT_EQ(got.data, "welcome");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].status, 401);
  EXPECT_EQ(asked[0].challenge, "Basic realm=\"wap\"");
  EXPECT_FALSE(asked[0].retry);
  EXPECT_TRUE(asked[1].retry);

  // Returning no credentials cancels the login, and the client then reports status 404.
  env.SetAuthenticationHandler([](const EnvironmentServices::AuthenticationRequest&) { return std::nullopt; });
  const HttpResult cancelled = HttpGet(env, server.Url("/secret"));
  EXPECT_FALSE(cancelled.ok);
  EXPECT_EQ(cancelled.status, 404);
}

// The stop command ends the reading of a body that trickles: the request
// fails as aborted, the connection is closed, and while it ran every other
// request was refused at once without disturbing it.
TEST_F(HttpClient, AbortDuringASlowBodyAndOneRequestAtATime) {
  // Set by the server once the head and ten body bytes are written, so the second request is made
  // only while the first is already reading the body.
  std::atomic<bool> body_sent{false};
  TestHttpServer server([&body_sent](const RecordedRequest&) {
    Reply reply = Answer("200 OK", std::string(100000, 'a'));
    // The body is 100000 bytes, and resize cuts the reply by 99990, leaving ten. The
    // Content-Length still promises the full size, and kHold keeps the connection open, so the
    // client keeps waiting.
    reply.bytes.resize(reply.bytes.size() - 99990);  // ten bytes of the body
    reply.then = Reply::Then::kHold;
    reply.after_write = [&body_sent] { body_sent = true; };
    return reply;
  });
  std::vector<bool> busy;
  std::optional<HttpResult> second;
  int painted = 0;
  env.SetPhoneBusyHandler([&busy](bool on) { busy.push_back(on); });
  // Called while the client waits. The first call after the body starts makes a nested request,
  // which must be refused, and then raises the stop flag for the running one.
  env.SetKeepPaintedHandler([&] {
    ++painted;
    if (body_sent && !second) {
      second = HttpGet(env, server.Url("/second"));
      RequestAbort = true;  // the stop command, given while the window is kept painted
    }
  });
  const HttpResult got = HttpGet(env, server.Url("/slow"));
  EXPECT_FALSE(got.ok);
  EXPECT_TRUE(got.aborted);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->ok);
  EXPECT_FALSE(second->aborted);
  EXPECT_EQ(second->reason, "another request is running");
  EXPECT_GE(painted, 1);
  // Exactly one on and one off: the refused request did not toggle the busy state.
  EXPECT_EQ(busy, (std::vector<bool>{true, false}));
  EXPECT_TRUE(server.WaitForClientClose(kCloseLimit));
  // One recorded request means the refused one never reached the server.
  EXPECT_EQ(server.requests().size(), 1u);  // the refused request never left
}

// Downloads report their progress; the stop flag abandons them, the stop
// command keeps what arrived.
TEST_F(HttpClient, DownloadProgressStopAndAbort) {
  const std::string big(300000, 'z');
  TestHttpServer server([&big](const RecordedRequest& request) {
    if (request.head.starts_with("GET /whole ")) return Answer("200 OK", big);
    Reply reply = Answer("200 OK", big);
    // The reply keeps its head plus the first 5000 body bytes (size - 300000 + 5000), and the
    // connection is then held open.
    reply.bytes.resize(reply.bytes.size() - big.size() + 5000);
    reply.then = Reply::Then::kHold;
    return reply;
  });
  // The same flag serves all three downloads, so the value set during the second download has to
  // be cleared again for the third.
  std::atomic<bool> stop{true};  // cleared at the start
  std::vector<std::size_t> totals;
  const HttpResult whole = HttpDownload(env, server.Url("/whole"), stop, [&](std::size_t n) { totals.push_back(n); });
  ASSERT_TRUE(whole.ok) << whole.reason;
  EXPECT_EQ(whole.data, big);
  ASSERT_FALSE(totals.empty());
  EXPECT_EQ(totals.back(), big.size());
  // Progress totals only grow and end at the full 300000 bytes.
  EXPECT_TRUE(std::is_sorted(totals.begin(), totals.end()));

  const HttpResult stopped = HttpDownload(env, server.Url("/part"), stop, [&](std::size_t n) {
    if (n >= 5000) stop = true;
  });
  // The stop flag abandons the download, so the bytes that arrived are not returned as a success.
  EXPECT_FALSE(stopped.ok);

  const HttpResult kept = HttpDownload(env, server.Url("/part"), stop, [&](std::size_t n) {
    if (n >= 5000) RequestAbort = true;
  });
  ASSERT_TRUE(kept.ok) << kept.reason;
  // RequestAbort instead keeps the 5000 bytes that arrived, and the result counts as ok.
  EXPECT_EQ(kept.data, big.substr(0, 5000));
}

// Hostile servers: each request fails cleanly, without unbounded growth.
TEST_F(HttpClient, BadAnswersFailCleanly) {
  struct Case {
    const char* name;
    Reply reply;
  };
  // Five answers: a body with no length that never ends, a Content-Length far above the limit, an
  // unreadable status line, a reply that is not HTTP, and a body cut short.
  const Reply endless = Raw("HTTP/1.1 200 OK\r\n\r\n", Reply::Then::kEndless);  // no length: the body runs until the close
  const Reply huge = Raw("HTTP/1.1 200 OK\r\nContent-Length: 999999999999999\r\n\r\nabc", Reply::Then::kHold);
  const Reply garbage = Raw("HTTP/1.1 twohundred\r\n\x01\x02\x03\r\n\r\n", Reply::Then::kClose);
  const Reply nonsense = Raw("\x7f\x45LF\r\n\r\nbinary", Reply::Then::kClose);
  Reply cut = Answer("200 OK", std::string(5000, 'c'));
  // Only 1000 of the promised 5000 body bytes are sent before the close.
  cut.bytes.resize(cut.bytes.size() - 4000);
  cut.then = Reply::Then::kClose;
  const Case cases[] = {{"endless", endless}, {"huge", huge}, {"garbage", garbage}, {"nonsense", nonsense},
                        {"cut", cut}};
  for (const Case& c : cases) {
    TestHttpServer server([&c](const RecordedRequest&) { return c.reply; });
    const HttpResult got = HttpGet(env, server.Url("/bad"));
    EXPECT_FALSE(got.ok) << c.name;
    EXPECT_FALSE(got.aborted) << c.name;
    EXPECT_FALSE(got.reason.empty()) << c.name;
    // Even the endless body must stop growing at kMaxResponseBytes.
    EXPECT_LE(got.data.size(), kMaxResponseBytes) << c.name;
  }
}

TEST_F(HttpClient, HttpsWithTheServersCertificate) {
  if (!testing_support::HaveTool("openssl")) GTEST_SKIP() << "openssl is not installed";
  TempFolder folder("tls");
  const auto files = testing_support::MakeTestCertificate(folder.path());
  ASSERT_TRUE(files);
  TestHttpServer server([](const RecordedRequest&) { return Answer("200 OK", "secret deck"); }, files);
  const std::string url = server.Url("/deck.wml");
  ASSERT_TRUE(url.starts_with("https://"));

  // Not trusted: the certificate is refused.
  SetExtraCertificateFile(std::nullopt);
  EXPECT_FALSE(HttpGet(env, url).ok);

  SetExtraCertificateFile(files->certificate.string());
  const HttpResult got = HttpGet(env, url);
  // Cleared at once, because the setting is global and would otherwise reach later tests.
  SetExtraCertificateFile(std::nullopt);
  ASSERT_TRUE(got.ok) << got.reason;
  EXPECT_EQ(got.data, "secret deck");
  ASSERT_FALSE(server.requests().empty());
  EXPECT_EQ(WithoutDate(server.requests().back().head), WithoutDate(RequestPreview(url, nullptr, env, LocalTimeNow())));
}

// The proxy of the standard environment variables carries requests to
// other hosts; local addresses never go through it.
class ProxyVariable {
 public:
  // Sets http_proxy for the object's lifetime; the destructor removes the variable rather than
  // restoring an earlier value.
  explicit ProxyVariable(const std::string& value) { setenv("http_proxy", value.c_str(), 1); }
  ~ProxyVariable() { unsetenv("http_proxy"); }
};

TEST_F(HttpClient, ProxyFromTheEnvironmentButNotForLocalAddresses) {
  TestHttpServer proxy([](const RecordedRequest&) { return Answer("200 OK", "via proxy"); });
  TestHttpServer direct([](const RecordedRequest&) { return Answer("200 OK", "direct"); });
  const ProxyVariable variable(proxy.Url(""));
  // A .invalid name never resolves, so a successful answer shows the request went to the proxy.
  const HttpResult remote = HttpGet(env, "http://wap.example.invalid/index.wml");
  ASSERT_TRUE(remote.ok) << remote.reason;
  EXPECT_EQ(remote.data, "via proxy");
  ASSERT_EQ(proxy.requests().size(), 1u);
  // Through the proxy, the request line carries the absolute URL instead of just the path.
  EXPECT_TRUE(proxy.requests()[0].head.starts_with("GET http://wap.example.invalid/index.wml HTTP/1.1\r\n"));

  const HttpResult local = HttpGet(env, direct.Url("/x"));
  ASSERT_TRUE(local.ok) << local.reason;
  EXPECT_EQ(local.data, "direct");
  // The count staying at 1 shows the local address bypassed the proxy.
  EXPECT_EQ(proxy.requests().size(), 1u);
}

}  // namespace
}  // namespace zephyra::wml
