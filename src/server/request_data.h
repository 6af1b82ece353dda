// What the page host reads from a request's data and environment: the query
// text (form fields of a query string, a form body or a multipart body) and
// the user agent. The data comes from outside: every reader here takes any
// bytes and keeps its time and memory proportional to them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zephyra::server {

struct PreparedRequest {
  std::optional<std::string> query_text;  // none: no query text (never empty)
  std::string user_agent;
};

// Prepares the request data (the body or the query string, as the listener
// gives it, without a terminating zero; none when the request has neither)
// with the request's environment list.
PreparedRequest PrepareRequestData(std::optional<std::string_view> request_data, std::string_view environment);

// The user agent of an environment list: the entry HTTP_USER_AGENT (its name
// in any case, leading blanks of the value skipped, following lines that
// begin with a blank or tab joined with one space), else "unknown".
std::string UserAgentOf(std::string_view environment);

// The multipart delimiter ("--" and the boundary) of a CONTENT_TYPE value,
// or none when the type is not multipart or names no (or an empty) boundary.
std::optional<std::string> MultipartDelimiter(std::string_view content_type);

struct FormField {
  std::string name;
  std::string value;  // the part's content as sent

  bool operator==(const FormField&) const = default;
};

// The named form fields of a multipart body, in their order; file parts and
// parts without a name are left out.
std::vector<FormField> ParseMultipartFields(std::string_view data, std::string_view delimiter);

// The text with every byte that a URL must not hold as it is written as
// "%XX" (upper-case hexadecimal).
std::string EscapeForUrl(std::string_view text);

// Turns the two-byte UTF-8 escapes "%C3%HH" (also "%c3%") of a query text
// into single Latin-1 bytes: HH + 0x40 for HH 9F to BF, HH itself for C0 to
// FE, "?" for any other HH.
std::string ConvertUtf8EscapesToLatin1(std::string_view text);

}  // namespace zephyra::server
