/*
 * Checks how the WML HTTP client splits a URL into host, port, path and scheme, builds the Host
 * line, formats the request date, assembles the header block and renders the full request preview.
 * SampleTime gives one fixed broken-down time, so every date string can be compared exactly. An
 * EnvironmentServices object supplies the client identifier and subscriber number. The header
 * block and preview tests compare whole strings, so they pin the order of the lines as well as
 * their text. The preview test also covers the request line, the User-Agent line and the body
 * length.
 */
#include "wml/http/request_headers.h"

#include <gtest/gtest.h>

#include "http_fixture.h"

namespace zephyra::wml {
namespace {

// A fixed time for all date checks; tm_wday is set by hand, and the December case shows that the
// printed weekday name follows tm_wday.
std::tm SampleTime() {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so 2001 is stored as 101 and March as 2.
  t.tm_year = 2001 - 1900;
  t.tm_mon = 2;  // March
  t.tm_mday = 4;
  t.tm_wday = 0;  // Sunday
  t.tm_hour = 7;
  t.tm_min = 5;
  t.tm_sec = 9;
  return t;
}

TEST(SplitUrl, HostPortPathAndScheme) {
  struct Case {
    const char* url;
    const char* host;
    int port;
    const char* path;
    bool secure;
  };
  const Case cases[] = {
      {"http://wap.example.com/dir/index.wml", "wap.example.com", 80, "/dir/index.wml", false},
      {"https://wap.example.com/a?b=c", "wap.example.com", 443, "/a?b=c", true},
      {"http://wap.example.com", "wap.example.com", 80, "/", false},
      {"http://127.0.0.1:8080/x.wml", "127.0.0.1", 8080, "/x.wml", false},
      {"https://h:8443", "h", 8443, "/", true},
      {"wap.example.com/x", "wap.example.com", 80, "/x", false},
      // A port that is no number from 1 to 65535 leaves the scheme's default.
      {"http://h:0/", "h", 80, "/", false},
      {"http://h:99999/", "h", 80, "/", false},
      {"http://h:8x/", "h", 80, "/", false},
      {"http://", "", 80, "/", false},
  };
  // Streaming c.url after each expectation names the failing case in the test output.
  for (const Case& c : cases) {
    const UrlParts parts = SplitUrl(c.url);
    EXPECT_EQ(parts.host, c.host) << c.url;
    EXPECT_EQ(parts.port, c.port) << c.url;
    EXPECT_EQ(parts.path, c.path) << c.url;
    EXPECT_EQ(parts.secure, c.secure) << c.url;
  }
}

// The port is kept only when it differs from the default of the URL's own scheme, so https on port
// 80 keeps ":80".
TEST(SplitUrl, HostLineCarriesOnlyAPortThatIsNotTheDefault) {
  EXPECT_EQ(HostHeaderValue(SplitUrl("http://h/x")), "h");
  EXPECT_EQ(HostHeaderValue(SplitUrl("http://h:80/x")), "h");
  EXPECT_EQ(HostHeaderValue(SplitUrl("https://h:443/x")), "h");
  EXPECT_EQ(HostHeaderValue(SplitUrl("http://h:8080/x")), "h:8080");
  EXPECT_EQ(HostHeaderValue(SplitUrl("https://h:80/x")), "h:80");
}

// Expected form: English three-letter weekday and month, two-digit day, four-digit year, then the
// time with no zone suffix.
TEST(RequestHeaders, DateIsEnglishWithoutZone) {
  EXPECT_EQ(FormatRequestDate(SampleTime()), "Sun, 04 Mar 2001 07:05:09");
  // tm_mon 11 must print "Dec", and tm_wday 6 must print "Sat".
  std::tm december = SampleTime();
  december.tm_mon = 11;
  december.tm_wday = 6;
  december.tm_mday = 31;
  EXPECT_EQ(FormatRequestDate(december), "Sat, 31 Dec 2001 07:05:09");
}

// With no identifier set, the identifier line is still sent with an empty value and the subscriber
// line is left out; passing true adds the form Content-Type line last.
TEST(RequestHeaders, BlockInItsOrder) {
  EnvironmentServices env;
  const std::string common =
      FixedLines("Sun, 04 Mar 2001 07:05:09") + "Host: wap.example.com\r\nX-Language: de\r\n";
  // The identifier line is sent also when it is empty; no number, no line.
  EXPECT_EQ(BuildRequestHeaders("wap.example.com", env, false, SampleTime()), common + "X-UniqueZPID: \r\n");

  env.SetUniqueClientId("Z42");
  env.SetSubscriberNumber("491701234567");
  EXPECT_EQ(BuildRequestHeaders("wap.example.com", env, true, SampleTime()),
            common +
                "X-UniqueZPID: Z42\r\n"
                "X-KZCmsisdn: 491701234567\r\n"
                "Content-Type: application/x-www-form-urlencoded\r\n");
}

// Values from outside cannot start header lines of their own.
TEST(RequestHeaders, LineBreaksInValuesBecomeBlanks) {
  // CR and LF each become one blank, so "\r\n" turns into two spaces and a lone "\n" into one, for
  // the host as well as for environment values.
  EnvironmentServices env;
  env.SetUniqueClientId("Z\r\nX-Evil: 1");
  env.SetSubscriberNumber("49\n170");
  const std::string block = BuildRequestHeaders("h\r\nX: y", env, false, SampleTime());
  EXPECT_NE(block.find("\r\nHost: h  X: y\r\n"), std::string::npos) << block;
  EXPECT_NE(block.find("\r\nX-UniqueZPID: Z  X-Evil: 1\r\nX-KZCmsisdn: 49 170\r\n"), std::string::npos) << block;
}

// A POST with the 7-byte body "a=1&b=2": the path keeps its query, Host carries ":8080",
// Content-Length equals the body size, and an empty line ends the headers.
TEST(RequestHeaders, PreviewIsTheRequestAsItGoesOut) {
  EnvironmentServices env;
  EXPECT_EQ(env.UserAgent(), "Tervala Nokia7110/2.51") << "the program's own identity until branding changes it";
  const std::string body = "a=1&b=2";
  const std::string preview = RequestPreview("http://h:8080/p/x.wml?q=1", &body, env, SampleTime());
  EXPECT_EQ(preview,
            "POST /p/x.wml?q=1 HTTP/1.1\r\n"
            "Host: h:8080\r\n"
            "User-Agent: " + env.UserAgent() + "\r\n" + FixedLines("Sun, 04 Mar 2001 07:05:09") +
                "X-Language: de\r\n"
                "X-UniqueZPID:\r\n"
                "Content-Type: application/x-www-form-urlencoded\r\n"
                "Content-Length: 7\r\n"
                "\r\n");
}

}  // namespace
}  // namespace zephyra::wml
