// What a phone's request says besides its URL: the parts of the URL the
// connection needs, and the header block of a WAP handset.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace zephyra {
class EnvironmentServices;
}

namespace zephyra::wml {

struct UrlParts {
  std::string host;       // without the port
  std::uint16_t port = 80;
  std::string path = "/";  // the object path, query included
  bool secure = false;     // "https"
  bool port_given = false;
};

// Splits a location: the host follows "://" (the whole text when there is
// none), the path starts at the first "/" after it ("/" without one), and a
// ":" in the host part gives the port (443 for https, else 80, when not
// given or not a number from 1 to 65535).
UrlParts SplitUrl(std::string_view url);

// "Sat, 12 Dec 2026 23:05:09": English day and month names, no zone.
std::string FormatRequestDate(const std::tm& local_time);

struct HeaderLine {
  std::string_view name;
  std::string value;
};

// The header lines of a request to `host`, in their order:
// Cache-Control, Date, Pragma, Accept-Charset, Accept, Host, X-Language,
// X-UniqueZPID (also when the identifier is empty), X-KZCmsisdn (only with a
// subscriber number), and for a POST the form's Content-Type last.
std::vector<HeaderLine> RequestHeaderLines(std::string_view host, const EnvironmentServices& env, bool is_post,
                                           const std::tm& local_time);

// The same lines as one block, each "Name: value" ended by CR LF.
std::string BuildRequestHeaders(std::string_view host, const EnvironmentServices& env, bool is_post,
                                const std::tm& local_time);

// The current local time, for the Date line.
std::tm LocalTimeNow();

// The request as it goes out for `url` (a POST when `post_body` is given):
// the request line, the transport's own Host line (with the port when it is
// not the scheme's default) and the user agent, then the block's lines in
// their order except its Host line, an empty identifier written "Name:", and
// for a POST the body's length. The client sends exactly these lines.
std::string RequestPreview(std::string_view url, const std::string* post_body, const EnvironmentServices& env,
                           const std::tm& local_time);

// The transport's Host value: the host, with ":port" when the port is not
// the default of the scheme.
std::string HostHeaderValue(const UrlParts& parts);

}  // namespace zephyra::wml
