// What the content loading tests share: an environment as the application
// sets it up, and the request head with its Date line made comparable.
#pragma once

#include <regex>
#include <string>
#include <string_view>

#include "support/http_server/test_http_server.h"
#include "wml/environment/environment_services.h"
#include "wml/http/http_client.h"

namespace zephyra::wml {

using testing_support::Answer;
using testing_support::Raw;
using testing_support::RecordedRequest;
using testing_support::Reply;
using testing_support::TestHttpServer;

// A WML 1.1 deck of `body`.
inline std::string Deck(std::string_view body) {
  std::string deck = "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"x\">\n<wml>";
  deck += body;
  deck += "</wml>";
  return deck;
}

// The handset's fixed lines that come before the Host line, with `date` as
// the Date line's value.
inline std::string FixedLines(std::string_view date) {
  std::string lines = "Cache-Control: no-cache\r\nDate: ";
  lines += date;
  lines +=
      "\r\nPragma: no-cache\r\n"
      "Accept-Charset: ISO-8859-1, UTF-8\r\n"
      "Accept: application/vnd.wap.wmlc, application/vnd.wap.wmlscriptc, image/vnd.wap.wbmp, "
      "text/vnd.wap.wml, text/vnd.wap.wmlscript\r\n";
  return lines;
}

// The head with the Date line's value replaced by "D"; `date` gets the value.
inline std::string WithoutDate(const std::string& head, std::string* date = nullptr) {
  static const std::regex line("\r\nDate: ([^\r]*)\r\n");
  std::smatch match;
  if (std::regex_search(head, match, line) && date) *date = match[1];
  return std::regex_replace(head, line, "\r\nDate: D\r\n");
}

// Every test starts with no request running and no stop pending.
inline void ExpectIdle() {
  EXPECT_FALSE(RequestBusy.load());
}

}  // namespace zephyra::wml
