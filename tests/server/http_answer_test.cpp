/*
 * Tests ComposeAnswer, which takes a parsed HttpRequest and calls a host function with the page
 * path, the request data and the environment list. It then wraps the returned PageAnswer into the
 * bytes to send. The tests show how the path is cut and the data chosen, how the content type
 * follows the path, and how a full HTTP response differs from the bare body given to a request
 * without a version.
 */
#include "server/http_answer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zephyra::server {
namespace {

using namespace std::string_literals;

// Parses a whole request with one Feed call, so a request that does not complete in one piece
// fails the test here.
HttpRequest Read(std::string_view text) {
  HttpRequest request;
  EXPECT_EQ(request.Feed(std::span<const char>(text.data(), text.size())), ReadProgress::kComplete) << text;
  return request;
}

// What the host was asked.
struct HostCall {
  std::string path;
  std::optional<std::string> data;  // with the zero byte after it, when there is data
  std::string environment;
};

TEST(HttpAnswerTest, HostGetsPathDataAndEnvironment) {
  struct Case {
    std::string request;
    std::string path;
    std::optional<std::string> data;
  };
  // The path is cut after its first '.qsp', and the query string becomes the data; an empty query
  // gives no data. A POST body replaces the query unless its Content-Length is 0, and binary bytes
  // pass through whole.
  const std::vector<Case> cases = {
      {"GET /a.qsp?x=1 HTTP/1.0\r\n\r\n", "/a.qsp", "x=1\0"s},
      {"GET /x.qsp/more HTTP/1.0\r\n\r\n", "/x.qsp", std::nullopt},
      {"GET /x.qsp/more?y=2 HTTP/1.0\r\n\r\n", "/x.qsp", "y=2\0"s},
      {"GET /a.qsp.qsp HTTP/1.0\r\n\r\n", "/a.qsp", std::nullopt},  // cut after the first
      {"GET /deck.wml HTTP/1.0\r\n\r\n", "/deck.wml", std::nullopt},
      {"GET /deck.wml? HTTP/1.0\r\n\r\n", "/deck.wml", std::nullopt},
      {"POST /f.qsp?q=1 HTTP/1.0\r\nContent-Length: 3\r\n\r\na=b", "/f.qsp", "a=b\0"s},  // the body wins
      {"POST /f.qsp?q=1 HTTP/1.0\r\nContent-Length: 0\r\n\r\n", "/f.qsp", "q=1\0"s},
      {"POST /f HTTP/1.0\r\nContent-Length: 2\r\n\r\n\0\0"s, "/f", "\0\0\0"s},  // binary bodies pass whole
  };
  for (const Case& c : cases) {
    const HttpRequest request = Read(c.request);
    HostCall call;
    ComposeAnswer(request, [&](std::string_view path, std::optional<std::string_view> data,
                               std::string_view environment) {
      call.path = path;
      // Copies one byte past the view so that the test can check that the data the host gets is
      // followed by a zero byte.
      if (data) call.data = std::string(data->data(), data->size() + 1);
      call.environment = environment;
      return PageAnswer{};
    });
    EXPECT_EQ(call.path, c.path) << c.request;
    EXPECT_EQ(call.data, c.data) << c.request;
    // The host is given the request's own environment list, unchanged.
    EXPECT_EQ(call.environment, request.environment()) << c.request;
  }
}

TEST(HttpAnswerTest, ContentTypeFromThePath) {
  struct Case {
    std::string path;
    std::string type;
  };
  // The type is chosen by substring in a fixed order: '.wmls' is tried before '.wml', and '.wml'
  // before '.wbmp'. Matching is case-sensitive, and anything else gets text/html.
  const std::vector<Case> cases = {
      {"/s.wmls", "text/vnd.wap.wmlscript"},
      {"/d.wml", "text/vnd.wap.wml"},
      {"/d.wmlc", "text/vnd.wap.wml"},           // contains ".wml"
      {"/p.qwsp", "text/vnd.wap.wml"},
      {"/i.wbmp", "image/vnd.wap.wbmp"},
      {"/a.wbmp.wml", "text/vnd.wap.wml"},       // tested in order
      {"/x.wmls.wml", "text/vnd.wap.wmlscript"},
      {"/p.html", "text/html"},
      {"/", "text/html"},
      {"", "text/html"},
      {"/D.WML", "text/html"},                   // exact case
  };
  for (const Case& c : cases) EXPECT_EQ(ContentTypeForPath(c.path), c.type) << c.path;
}

TEST(HttpAnswerTest, AnswerForms) {
  struct Case {
    std::string request;
    PageAnswer page;
    std::string bytes;
  };
  // With a version, the answer is an HTTP/1.1 200 with the type, length and Connection: close. A
  // non-empty type from the host replaces the one from the path, and the path type comes from the
  // cut path, so /x.qsp/a.wml is text/html. Without a version only the body is sent, followed by a
  // zero byte unless the type in use is the WBMP image type.
  const std::vector<Case> cases = {
      {"GET /d.wml HTTP/1.0\r\n\r\n", {"", "<wml/>"},
       "HTTP/1.1 200 OK\r\nContent-Type: text/vnd.wap.wml\r\nContent-Length: 6\r\nConnection: close\r\n\r\n<wml/>"},
      {"GET /d.wml HTTP/1.0\r\n\r\n", {"text/plain", "hi"},
       "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\nConnection: close\r\n\r\nhi"},
      {"GET /x.qsp/a.wml HTTP/1.1\r\n\r\n", {"", ""},
       "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
      {"GET /d.wml\r\n\r\n", {"", "<wml/>"}, "<wml/>\0"s},
      {"GET /i.wbmp\r\n\r\n", {"", "\0\0\1\1\x80"s}, "\0\0\1\1\x80"s},
      {"GET /i.html\r\n\r\n", {"image/vnd.wap.wbmp", "x"}, "x"},
      {"GET /i.wbmp\r\n\r\n", {"text/plain", "x"}, "x\0"s},
      {"GET /e.wml\r\n\r\n", {"", ""}, "\0"s},
  };
  for (const Case& c : cases) {
    const HttpAnswer answer = ComposeAnswer(Read(c.request), [&](auto, auto, auto) { return c.page; });
    EXPECT_EQ(answer.Bytes(), c.bytes) << c.request;
  }
}

}  // namespace
}  // namespace zephyra::server
