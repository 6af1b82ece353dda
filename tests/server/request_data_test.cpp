/*
 * Checks the helpers that turn a raw request into form text. They read the user agent from an
 * environment list, find the multipart delimiter in a content type, collect the plain fields of a
 * multipart body, percent-escape values and fold UTF-8 escapes into Latin-1. The last test runs
 * them together through PrepareRequestData, whose query_text depends on the data and on
 * CONTENT_TYPE, HTTP_USER_AGENT and HTTP_ACCEPT_CHARSET. Each test is a table of cases, and every
 * failing case is printed next to its expectation.
 */
#include "server/request_data.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "server/environment_list.h"

namespace zephyra::server {
namespace {

// Builds an environment list with SERVER_NAME=localhost first, then the given entries in order
// through AppendEnvironment, so no case is ever an empty list.
std::string Environment(const std::vector<std::string>& entries) {
  std::string list;
  AppendEnvironment(list, "SERVER_NAME=localhost");
  for (const auto& entry : entries) AppendEnvironment(list, entry);
  return list;
}

TEST(RequestDataTest, UserAgentIsTakenFromTheEnvironment) {
  struct Case {
    std::vector<std::string> entries;
    std::string agent;
  };
  // The name is matched whole and in any case. Leading blanks and tabs of the value are dropped
  // but trailing ones stay. A missing entry gives "unknown" while an empty one gives "", and the
  // first of two entries wins. An entry that starts with a blank or tab, or a line break followed
  // by blanks inside a value, continues the previous value with one space, so "Foo", " bar", "\t
  // baz" read as "Foo bar baz".
  const std::vector<Case> cases = {
      {{"HTTP_USER_AGENT=Foo/1.0"}, "Foo/1.0"},
      {{"http_user_agent=Foo"}, "Foo"},
      {{"HTTP_USER_AGENT=  \tFoo bar "}, "Foo bar "},
      {{}, "unknown"},
      {{"HTTP_ACCEPT=x"}, "unknown"},
      {{"HTTP_USER_AGENTX=Foo"}, "unknown"},
      {{"X_HTTP_USER_AGENT=Foo"}, "unknown"},
      {{"HTTP_USER_AGENT="}, ""},
      {{"HTTP_USER_AGENT=First", "HTTP_USER_AGENT=Second"}, "First"},
      {{"HTTP_USER_AGENT=Foo", " bar", "\t baz", "HTTP_X=y"}, "Foo bar baz"},
      {{"HTTP_USER_AGENT=Foo\n  bar\nHTTP_X=1"}, "Foo bar"},
      {{"HTTP_USER_AGENT=a^b\\c"}, "a^b\\c"},
  };
  for (const Case& c : cases) EXPECT_EQ(UserAgentOf(Environment(c.entries)), c.agent) << ::testing::PrintToString(c.entries);
}

TEST(RequestDataTest, MultipartDelimiterComesFromTheContentType) {
  struct Case {
    std::string content_type;
    std::optional<std::string> delimiter;
  };
  // The delimiter is "--" followed by the boundary value, so boundary=----x gives "------x". Type
  // and parameter name match in any case, for any multipart subtype, with or without a blank after
  // ';', after other parameters, and with surrounding blanks trimmed. No delimiter comes back for
  // a missing or empty boundary, a parameter whose name only ends in boundary, a non-multipart
  // type, a quoted type or empty input.
  const std::vector<Case> cases = {
      {"multipart/form-data; boundary=abc", "--abc"},
      {"Multipart/Form-Data; BOUNDARY=abc", "--abc"},
      {"multipart/form-data;boundary=abc", "--abc"},
      {"multipart/form-data; boundary=\"a b;c\"", "--a b"},
      {"multipart/form-data; boundary=\"abc\"", "--abc"},
      {"multipart/form-data; charset=x; boundary=q", "--q"},
      {"multipart/mixed; boundary=----x", "------x"},
      {"  multipart/form-data; boundary=abc  ", "--abc"},
      {"multipart/form-data", std::nullopt},
      {"multipart/form-data; boundary=", std::nullopt},
      {"multipart/form-data; boundary=\"\"", std::nullopt},
      {"multipart/form-data; xboundary=abc", std::nullopt},
      {"text/plain; boundary=abc", std::nullopt},
      {"application/x-www-form-urlencoded", std::nullopt},
      {"\"multipart/form-data\"; boundary=abc", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(MultipartDelimiter(c.content_type), c.delimiter) << c.content_type;
}

TEST(RequestDataTest, MultipartFieldsAreReadAndFilePartsSetAside) {
  struct Case {
    std::string name;
    std::string data;
    std::vector<FormField> fields;
  };
  // Only parts with a non-empty name and no file marker become fields; a filename parameter, even
  // an empty one, or a Content-type line without Content-Disposition sets the part aside. Lines
  // may end in CR LF or LF alone, and only the break just before a delimiter is cut from the
  // content, so "l1\r\nl2\n\r\n--b--" keeps "l1\r\nl2\n". A delimiter counts only at a line start,
  // text before the first and after the closing one is skipped, and without a closing delimiter
  // nothing is returned.
  const std::vector<Case> cases = {
      {"CR LF", "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nb c\r\n--b--\r\n", {{"a", "b c"}}},
      {"LF", "--b\nContent-Disposition: form-data; name=\"a\"\n\nb c\n--b--\n", {{"a", "b c"}}},
      {"two fields",
       "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n"
       "--b\r\nContent-Disposition: form-data; name=\"c\"\r\n\r\n2\r\n--b--\r\n",
       {{"a", "1"}, {"c", "2"}}},
      {"file part set aside",
       "--b\r\nContent-Disposition: form-data; name=\"up\"; filename=\"f.txt\"\r\nContent-Type: text/plain\r\n\r\n"
       "file body\r\n--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nx\r\n--b--\r\n",
       {{"a", "x"}}},
      {"empty file name is still a file part",
       "--b\nContent-Disposition: form-data; name=\"up\"; filename=\"\"\n\n\n--b--\n", {}},
      {"type with a name is a file part", "--b\nContent-type: image/gif; name=\"p.gif\"\n\nGIF\n--b--\n", {}},
      {"type without a name and no disposition", "--b\nContent-type: text/plain\n\nx\n--b--\n", {}},
      {"quoted name with separators",
       "--b\nContent-Disposition: form-data; name=\"x; filename=y\"\n\nv\n--b--\n", {{"x; filename=y", "v"}}},
      {"unquoted name", "--b\nContent-Disposition: form-data; name=abc \n\nv\n--b--\n", {{"abc", "v"}}},
      {"parameter names in any case", "--b\ncontent-disposition: form-data; NAME=\"n\"\n\nv\n--b--\n", {{"n", "v"}}},
      {"empty name", "--b\nContent-Disposition: form-data; name=\"\"\n\nv\n--b--\n", {}},
      {"no name", "--b\nContent-Disposition: form-data\n\nv\n--b--\n", {}},
      {"content keeps its line breaks",
       "--b\r\nContent-Disposition: form-data; name=\"t\"\r\n\r\nl1\r\nl2\n\r\n--b--\r\n", {{"t", "l1\r\nl2\n"}}},
      {"preamble and epilogue ignored",
       "preamble\r\n--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--b--\r\nContent-Disposition: "
       "form-data; name=\"e\"\r\n\r\n2\r\n",
       {{"a", "1"}}},
      {"no closing delimiter", "--b\nContent-Disposition: form-data; name=\"a\"\n\n1\n", {}},
      {"part without an empty line has no content", "--b\nContent-Disposition: form-data; name=\"a\"\n--b--\n",
       {{"a", ""}}},
      {"delimiter only at a line start",
       "--b\nContent-Disposition: form-data; name=\"a\"\n\nx--b y\n--b--\n", {{"a", "x--b y"}}},
      {"empty part", "--b\n--b\nContent-Disposition: form-data; name=\"a\"\n\n1\n--b--", {{"a", "1"}}},
      {"binary content", std::string("--b\nContent-Disposition: form-data; name=\"z\"\n\n\0\xFF\n--b--\n", 55),
       {{"z", std::string("\0\xFF", 2)}}},
      {"nothing", "", {}},
  };
  // Each case is parsed with "--b", the delimiter MultipartDelimiter gives for boundary=b. The
  // binary case is built with its full length of 55, so the zero byte inside stays part of the
  // data.
  for (const Case& c : cases) EXPECT_EQ(ParseMultipartFields(c.data, "--b"), c.fields) << c.name;
}

TEST(RequestDataTest, FieldValuesAreEscapedForUrls) {
  struct Case {
    std::string text;
    std::string escaped;
  };
  // Letters, digits and -_.!~*'() pass through, as does the byte 0x7F. Blanks, reserved marks,
  // control bytes, the zero byte and bytes from 0x80 up become '%' and two upper-case hex digits,
  // so "b c" becomes "b%20c".
  const std::vector<Case> cases = {
      {"b c", "b%20c"},
      {";/?:@&=+$,", "%3B%2F%3F%3A%40%26%3D%2B%24%2C"},
      {"{}|^\\[]`<>#%\"", "%7B%7D%7C%5E%5C%5B%5D%60%3C%3E%23%25%22"},
      {"azAZ09-_.!~*'()", "azAZ09-_.!~*'()"},
      {"\t\r\n", "%09%0D%0A"},
      {std::string(1, '\0'), "%00"},
      {"\x7F", "\x7F"},
      {"\x80\xE9\xFF", "%80%E9%FF"},
      {"!", "!"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeForUrl(c.text), c.escaped) << c.text;
}

TEST(RequestDataTest, Utf8EscapesBecomeLatin1) {
  struct Case {
    std::string text;
    std::string converted;
  };
  // Only %C3 followed at once by another complete two-digit escape is rewritten into one byte,
  // with hex digits in either case: "%C3%A9" becomes the byte E9, and some second bytes give "?"
  // as the table pins. A %C3 without a full escape after it, or another first byte such as %C4, is
  // left as written and scanning goes on, so "%C3%%C3%A9" keeps its first "%C3%" and converts the
  // rest.
  const std::vector<Case> cases = {
      {"n=%C3%A9", "n=\xE9"},      {"n=%c3%a9", "n=\xE9"},    {"%C3%9F", "\xDF"},        {"%C3%BF", "\xFF"},
      {"%C3%9E", "?"},             {"%C3%80", "?"},           {"%C3%C0", "\xC0"},        {"%C3%FE", "\xFE"},
      {"%C3%FF", "?"},             {"%C3%G1", "%C3%G1"},      {"%C3%A", "%C3%A"},        {"%C4%A9", "%C4%A9"},
      {"x%C3%A9y%C3%B6", "x\xE9y\xF6"}, {"%C3%%C3%A9", "%C3%\xE9"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertUtf8EscapesToLatin1(c.text), c.converted) << c.text;
}

TEST(RequestDataTest, QueryTextFromDataAndEnvironment) {
  // A content type whose boundary makes the data multipart with the delimiter "--XyZ".
  const std::string multipart_type = "CONTENT_TYPE=multipart/form-data; boundary=XyZ";
  struct Case {
    std::string name;
    std::optional<std::string> data;
    std::vector<std::string> entries;
    std::optional<std::string> query;
  };
  // Plain data passes through up to its first zero byte, and text that is empty there gives no
  // query. A multipart body becomes name=escaped-value pairs joined by '&', so field b holding
  // "2&3" gives "b=2%263". With only file parts there is no query, and a zero byte in a field is
  // escaped instead of ending the text. A boundary on a non-multipart type leaves the data raw.
  const std::vector<Case> cases = {
      {"no data", std::nullopt, {}, std::nullopt},
      {"query string", "x=1", {}, "x=1"},
      {"form body", "a=b&c=d", {"CONTENT_TYPE=application/x-www-form-urlencoded"}, "a=b&c=d"},
      {"text ends at a zero byte", std::string("a\0b", 3), {}, "a"},
      {"empty text", std::string("\0b", 2), {}, std::nullopt},
      {"multipart field", "--XyZ\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nb c\r\n--XyZ--\r\n",
       {multipart_type}, "a=b%20c"},
      {"multipart fields joined",
       "--XyZ\nContent-Disposition: form-data; name=\"a\"\n\n1\n--XyZ\nContent-Disposition: form-data; "
       "name=\"b\"\n\n2&3\n--XyZ--\n",
       {multipart_type}, "a=1&b=2%263"},
      {"multipart with only a file part",
       "--XyZ\nContent-Disposition: form-data; name=\"f\"; filename=\"a.wbmp\"\n\n\x01\x02\n--XyZ--\n",
       {multipart_type}, std::nullopt},
      {"multipart data with a zero byte",
       std::string("--XyZ\nContent-Disposition: form-data; name=\"a\"\n\n\0\n--XyZ--\n", 58), {multipart_type}, "a=%00"},
      {"boundary of another type", "--XyZ\n\n1\n--XyZ--\n", {"CONTENT_TYPE=text/plain; boundary=XyZ"},
       "--XyZ\n\n1\n--XyZ--\n"},
      {"UP browser without Latin-1", "n=%C3%A9",
       {"HTTP_USER_AGENT=UP/4.1 UP.Browser", "HTTP_ACCEPT_CHARSET=utf-8"}, "n=\xE9"},
      {"UP browser accepting Latin-1", "n=%C3%A9",
       {"HTTP_USER_AGENT=UP/4.1", "HTTP_ACCEPT_CHARSET=utf-8, iso-8859-1"}, "n=%C3%A9"},
      {"UP browser without accepted charsets", "n=%C3%A9", {"HTTP_USER_AGENT=UP/4.1"}, "n=%C3%A9"},
      {"other browser", "n=%C3%A9", {"HTTP_USER_AGENT=Nokia7110", "HTTP_ACCEPT_CHARSET=utf-8"}, "n=%C3%A9"},
      {"UP browser sending a multipart field in UTF-8",
       "--XyZ\nContent-Disposition: form-data; name=\"n\"\n\n\xC3\xA9\n--XyZ--\n",
       {multipart_type, "HTTP_USER_AGENT=UP/4.1", "HTTP_ACCEPT_CHARSET=utf-8"}, "n=\xE9"},
  };
  // UTF-8 escapes become Latin-1 only for the UP agents here whose HTTP_ACCEPT_CHARSET is present
  // and lacks iso-8859-1. A multipart field is escaped first, so its raw bytes C3 A9 become
  // "%C3%A9" and then the byte E9.
  for (const Case& c : cases) {
    // The view points into the case's own string, which outlives the call.
    const std::optional<std::string_view> data =
        c.data ? std::optional<std::string_view>(*c.data) : std::nullopt;
    const PreparedRequest prepared = PrepareRequestData(data, Environment(c.entries));
    EXPECT_EQ(prepared.query_text, c.query) << c.name;
  }
}

}  // namespace
}  // namespace zephyra::server
