/*
 * Drives HttpRequest through Feed with text that arrives whole or in pieces, and checks what it
 * parsed: path, query, simple_request, the environment list, the content length and the body. Feed
 * returns kNeedMore until the head has ended and the announced body has arrived, kComplete after
 * that, and kRefused once a limit is passed; both final states stick. Headers become CGI-style
 * entries after a leading SERVER_NAME=localhost, in the list that environment() returns and
 * EnvironmentCursor walks.
 */
#include "server/request_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/environment_list.h"

namespace zephyra::server {
namespace {

// Passes the text as a span of its bytes, with no terminating zero.
ReadProgress FeedText(HttpRequest& request, std::string_view text) {
  return request.Feed(std::span<const char>(text.data(), text.size()));
}

// Feeds `text` in pieces of `piece` bytes; gives the progress after the last.
ReadProgress FeedInPieces(HttpRequest& request, std::string_view text, std::size_t piece) {
  // Starting from progress() lets empty text return the request's current state.
  ReadProgress progress = request.progress();
  // substr clips the last piece when the text size is not a multiple of the piece size.
  for (std::size_t at = 0; at < text.size(); at += piece) progress = FeedText(request, text.substr(at, piece));
  return progress;
}

// Lists the entries in stored order, stopping when the cursor returns an empty result.
std::vector<std::string> Entries(const HttpRequest& request) {
  std::vector<std::string> entries;
  EnvironmentCursor cursor(request.environment());
  while (auto entry = cursor.NextEnvironmentEntry()) entries.push_back(*entry);
  return entries;
}

TEST(RequestReaderTest, RequestLineForms) {
  struct Case {
    std::string line;
    std::string path;
    std::string query;
    bool simple;
  };
  // The target ends at the first '?' and the query keeps any later ones. Words are split only by
  // blanks, any number of them. A request is simple when the text after the target lacks the
  // upper-case word HTTP anywhere. A tab is no separator, so "GET\t/tab" is the first word and
  // "HTTP/1.1" becomes the path with nothing after it.
  const std::vector<Case> cases = {
      {"GET /a.qsp?x=1 HTTP/1.0", "/a.qsp", "x=1", false},
      {"GET /a.wml", "/a.wml", "", true},
      {"GET    /spaced    HTTP/1.1", "/spaced", "", false},
      {"GET /a?b?c HTTP/1.1", "/a", "b?c", false},
      {"GET /a? HTTP/1.1", "/a", "", false},
      {"GET ?q HTTP/1.1", "", "q", false},
      {"POST /form.qsp HTTP/1.1", "/form.qsp", "", false},
      {"GET /x junk", "/x", "", true},             // the rest carries no "HTTP"
      {"GET /x http/1.1", "/x", "", true},         // the protocol word is upper case
      {"GET /x XHTTPX", "/x", "", false},          // "HTTP" anywhere in the rest
      {"GET", "", "", true},                       // no blank at all
      {"GET ", "", "", true},
      {"", "", "", true},
      {"GET /HTTP", "/HTTP", "", true},            // the target is not the rest
      {"GET\t/tab HTTP/1.1", "HTTP/1.1", "", true},  // only blanks separate
  };
  for (const Case& c : cases) {
    HttpRequest request;
    // Each line is followed by an empty line so that the head ends.
    EXPECT_EQ(FeedText(request, c.line + "\r\n\r\n"), ReadProgress::kComplete) << c.line;
    EXPECT_EQ(request.path(), c.path) << c.line;
    EXPECT_EQ(request.query(), c.query) << c.line;
    EXPECT_EQ(request.simple_request(), c.simple) << c.line;
  }
}

TEST(RequestReaderTest, LineEnds) {
  struct Case {
    std::string text;
    ReadProgress progress;
    std::string path;
  };
  // LF alone ends a line, and CR is removed wherever it appears, so "\r\r\n" is one line end and
  // "/a\rb" becomes "/ab". A leading empty line is taken as the request line, which leaves the
  // path empty.
  const std::vector<Case> cases = {
      {"GET /a HTTP/1.0\r\n\r\n", ReadProgress::kComplete, "/a"},
      {"GET /a HTTP/1.0\n\n", ReadProgress::kComplete, "/a"},
      {"GET /a HTTP/1.0\r\n\r", ReadProgress::kNeedMore, "/a"},     // CR alone ends no line
      {"GET /a HTTP/1.0\r\r\n\r\r\n", ReadProgress::kComplete, "/a"},
      {"GET /a\rb HTTP/1.0\n\n", ReadProgress::kComplete, "/ab"},  // CR is dropped anywhere
      {"GET /a HTTP/1.0\r\n", ReadProgress::kNeedMore, "/a"},
      {"GET /a HTTP/1.0", ReadProgress::kNeedMore, ""},
      {"\r\nGET /a HTTP/1.0\r\n\r\n", ReadProgress::kComplete, ""},  // the first line is the request line
  };
  for (const Case& c : cases) {
    HttpRequest request;
    EXPECT_EQ(FeedText(request, c.text), c.progress) << c.text;
    EXPECT_EQ(request.path(), c.path) << c.text;
  }
}

TEST(RequestReaderTest, HeaderNamesBecomeCgiNames) {
  struct Case {
    std::string line;
    std::vector<std::string> entries;  // after SERVER_NAME=localhost
  };
  // Names are upper-cased in ASCII only, '-' becomes '_' and HTTP_ is put in front. Content-Type
  // and Content-Length instead map to CONTENT_TYPE and CONTENT_LENGTH, and UserAgent in any case
  // maps to HTTP_USER_AGENT. The first colon splits the line and blanks right after it go; a blank
  // before it stays in the name and blocks the CONTENT_TYPE mapping.
  const std::vector<Case> cases = {
      {"User-Agent: Foo", {"HTTP_USER_AGENT=Foo"}},
      {"UserAgent: Foo", {"HTTP_USER_AGENT=Foo"}},
      {"useragent:Foo", {"HTTP_USER_AGENT=Foo"}},
      {"Accept-Charset: x", {"HTTP_ACCEPT_CHARSET=x"}},
      {"Content-Type: text/plain", {"CONTENT_TYPE=text/plain"}},
      {"content-length: 0", {"CONTENT_LENGTH=0"}},
      {"X-Up-Subno:    a b  ", {"HTTP_X_UP_SUBNO=a b  "}},     // only leading blanks go
      {"Host:", {"HTTP_HOST="}},
      {"A: b: c", {"HTTP_A=b: c"}},                             // the first colon splits
      {": nameless", {"HTTP_=nameless"}},
      {"Content-Type : x", {"HTTP_CONTENT_TYPE =x"}},           // the name is taken as it stands
      {"no colon here", {}},
      {"Hat: ^\\", {"HTTP_HAT=^\\"}},
      {"Straße: ä", {"HTTP_STRAßE=ä"}},                          // only ASCII letters change case
  };
  for (const Case& c : cases) {
    HttpRequest request;
    // ASSERT ends the whole test when a head is not complete, since its entries would mean
    // nothing.
    ASSERT_EQ(FeedText(request, "GET / HTTP/1.0\r\n" + c.line + "\r\n\r\n"), ReadProgress::kComplete) << c.line;
    std::vector<std::string> expected = {"SERVER_NAME=localhost"};
    expected.insert(expected.end(), c.entries.begin(), c.entries.end());
    EXPECT_EQ(Entries(request), expected) << c.line;
  }
}

TEST(RequestReaderTest, EnvironmentListIsEscaped) {
  HttpRequest request;
  ASSERT_EQ(FeedText(request, "GET / HTTP/1.0\r\nX: a^b\\c\r\nY: ^\r\n\r\n"), ReadProgress::kComplete);
  // Each entry is followed by '^', and '^' and '\\' inside a value get a backslash before them:
  // "a^b\\c" is stored as "a\\^b\\\\c", and FindEnvironmentValue gives back the unescaped value.
  EXPECT_EQ(request.environment(), "SERVER_NAME=localhost^HTTP_X=a\\^b\\\\c^HTTP_Y=\\^^");
  EXPECT_EQ(FindEnvironmentValue(request.environment(), "HTTP_X"), "a^b\\c");
}

TEST(RequestReaderTest, ContentLengthDecidesTheBody) {
  struct Case {
    std::string head;  // header lines
    std::string after;  // bytes after the empty line
    ReadProgress progress;
    long long length;
    std::string body;
  };
  // Without Content-Length the length is -1 and the request completes at the empty line, ignoring
  // what follows; a length of zero or below does the same. A value is read from its leading
  // digits, so "3x" is 3 and "abc" is 0, and the last header wins. The body is cut at the
  // announced length and, unlike the head, keeps its CR bytes.
  const std::vector<Case> cases = {
      {"", "", ReadProgress::kComplete, -1, ""},
      {"", "ignored", ReadProgress::kComplete, -1, ""},
      {"Content-Length: 0\r\n", "ignored", ReadProgress::kComplete, 0, ""},
      {"Content-Length: -5\r\n", "ignored", ReadProgress::kComplete, -5, ""},
      {"Content-Length: abc\r\n", "ignored", ReadProgress::kComplete, 0, ""},
      {"Content-Length: 3\r\n", "abc", ReadProgress::kComplete, 3, "abc"},
      {"Content-Length: 3\r\n", "abcdef", ReadProgress::kComplete, 3, "abc"},  // bytes beyond are ignored
      {"Content-Length: 3\r\n", "ab", ReadProgress::kNeedMore, 3, "ab"},
      {"Content-Length: 3x\r\n", "abc", ReadProgress::kComplete, 3, "abc"},
      {"Content-Length: 1\r\nContent-Length: 2\r\n", "abc", ReadProgress::kComplete, 2, "ab"},
      {"Content-Length: 4\r\n", "\r\n\r\n", ReadProgress::kComplete, 4, "\r\n\r\n"},  // the body keeps CR
  };
  for (const Case& c : cases) {
    HttpRequest request;
    EXPECT_EQ(FeedText(request, "POST /f.qsp HTTP/1.0\r\n" + c.head + "\r\n" + c.after), c.progress) << c.head;
    EXPECT_EQ(request.content_length(), c.length) << c.head;
    EXPECT_EQ(request.body(), c.body) << c.head;
  }
}

TEST(RequestReaderTest, RequestArrivingInPiecesIsTheSame) {
  // 3000 body bytes span several 1024-byte pieces, while a piece size of 1 splits the head at
  // every byte, including between CR and LF.
  const std::string body(3000, 'b');
  const std::string text = "POST /a.qsp?q=1 HTTP/1.1\r\nUser-Agent: Phone/1.0\r\nContent-Length: 3000\r\n\r\n" + body;
  HttpRequest whole;
  ASSERT_EQ(FeedText(whole, text), ReadProgress::kComplete);
  for (std::size_t piece : {1u, 2u, 3u, 7u, 1024u}) {
    HttpRequest request;
    // Complete only when the last byte of the announced length has arrived.
    EXPECT_EQ(FeedInPieces(request, text.substr(0, text.size() - 1), piece), ReadProgress::kNeedMore) << piece;
    EXPECT_EQ(FeedText(request, text.substr(text.size() - 1)), ReadProgress::kComplete) << piece;
    EXPECT_EQ(request.path(), whole.path());
    EXPECT_EQ(request.query(), whole.query());
    EXPECT_EQ(request.environment(), whole.environment());
    EXPECT_EQ(request.body(), body);
  }
}

TEST(RequestReaderTest, BytesAfterCompletionAreIgnored) {
  HttpRequest request;
  ASSERT_EQ(FeedText(request, "GET /a HTTP/1.0\r\n\r\n"), ReadProgress::kComplete);
  // A second request fed after completion is neither parsed nor added to the environment.
  EXPECT_EQ(FeedText(request, "GET /b HTTP/1.0\r\nX: y\r\n\r\n"), ReadProgress::kComplete);
  EXPECT_EQ(request.path(), "/a");
  EXPECT_EQ(request.environment(), "SERVER_NAME=localhost^");
}

TEST(RequestReaderTest, LimitsRefuseTheRequest) {
  const std::string line = "GET / HTTP/1.0\r\n";
  // The head limit counts request line and headers together. In "head at the limit" the line, "X:
  // ", the filler and the closing "\r\n\r\n" add up to exactly cap bytes, and one more x is
  // refused. A request line with no end is refused only past cap.
  const std::size_t cap = HttpRequest::kMaxHeadBytes;
  const std::string filler_header = "X: ";
  struct Case {
    std::string name;
    std::string text;
    ReadProgress progress;
  };
  const std::vector<Case> cases = {
      {"request line without end", std::string(cap + 1, 'a'), ReadProgress::kRefused},
      {"request line at the limit", std::string(cap, 'a'), ReadProgress::kNeedMore},
      {"head at the limit", line + filler_header + std::string(cap - line.size() - 3 - 4, 'x') + "\r\n\r\n",
       ReadProgress::kComplete},
      {"head one byte over", line + filler_header + std::string(cap - line.size() - 3 - 3, 'x') + "\r\n\r\n",
       ReadProgress::kRefused},
      {"many short headers", line + [&] {
         // Five-byte lines are added until the text exceeds cap, so no single line is long but the
         // head is.
         std::string many;
         while (many.size() <= cap) many += "A: b\n";
         return many;
       }(),
       ReadProgress::kRefused},
      {"body at the limit", line + "Content-Length: 8388608\r\n\r\n", ReadProgress::kNeedMore},
      {"body over the limit", line + "Content-Length: 8388609\r\n\r\n", ReadProgress::kRefused},
      {"four gigabytes", line + "Content-Length: 4294967296\r\n\r\n", ReadProgress::kRefused},
  };
  // A Content-Length of 8388608 still waits for its body, while 8388609 and larger are refused
  // before any body byte arrives.
  for (const Case& c : cases) {
    // Each case is fed in 1024-byte pieces and again in one piece.
    for (std::size_t piece : {std::size_t{1024}, c.text.size()}) {
      HttpRequest request;
      EXPECT_EQ(FeedInPieces(request, c.text, piece), c.progress) << c.name << " in pieces of " << piece;
      // The body's capacity stays small even for an accepted length, so the announced length is
      // not reserved in advance.
      EXPECT_LE(request.body().capacity(), std::size_t{1024}) << c.name;
    }
  }
}

TEST(RequestReaderTest, RefusedRequestStaysRefused) {
  HttpRequest request;
  // Once refused, further input keeps kRefused, even a line end that would close the request line.
  ASSERT_EQ(FeedText(request, std::string(HttpRequest::kMaxHeadBytes + 1, 'a')), ReadProgress::kRefused);
  EXPECT_EQ(FeedText(request, "\r\n"), ReadProgress::kRefused);
}

}  // namespace
}  // namespace zephyra::server
