/*
 * Builds the header lines of a phone's request in one fixed order, from the environment's identity
 * and a given local time, and renders them as text. RequestHeaderLines is the single source.
 * BuildRequestHeaders writes each of its lines as "Name: value". RequestPreview writes the request
 * line, a Host line from HostHeaderValue and the user agent first, skips the block's own Host
 * line, and ends with the body's length. SplitUrl supplies host, port and path, and values taken
 * from outside pass through SingleLine.
 */
#include "wml/http/request_headers.h"

#include <charconv>
#include <span>

#include "wml/environment/environment_services.h"

namespace zephyra::wml {
namespace {

constexpr std::string_view kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::string_view kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The accepted types, assembled from their pieces in this order.
constexpr std::string_view kAcceptPieces[] = {
    "application/vnd.wap.wmlc, ",
    "application/vnd.wap.wmlscriptc, ",
    "image/vnd.wap.wbmp, ",
    "text/vnd.wap.wml, text/vnd.wap.wmlscript",
};

void AppendTwoDigits(std::string& out, int value) {
  // Only the last two digits are written: 7 gives "07", and 123 gives "23".
  out.push_back(static_cast<char>('0' + value / 10 % 10));
  out.push_back(static_cast<char>('0' + value % 10));
}

void AppendLine(std::string& out, std::string_view name, std::string_view value) {
  out.append(name);
  out.append(": ");
  out.append(value);
  out.append("\r\n");
}

// A value from outside (the URL's host, the client identifier, the
// subscriber number) stays on its line: line breaks in it become blanks, so
// that it cannot start header lines of its own.
std::string SingleLine(std::string_view value) {
  std::string line(value);
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line;
}

std::string_view Pick(std::span<const std::string_view> names, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < names.size() ? names[static_cast<std::size_t>(index)] : "???";
}

}  // namespace

UrlParts SplitUrl(std::string_view url) {
  UrlParts parts;
  std::string_view rest = url;
  if (const auto scheme_end = url.find("://"); scheme_end != std::string_view::npos) {
    // Secure only with an "https" prefix. Without "://" the host search starts at the text's
    // beginning, and the port stays 80.
    parts.secure = url.starts_with("https");
    rest = url.substr(scheme_end + 3);
  }
  parts.port = parts.secure ? 443 : 80;
  const auto slash = rest.find('/');
  // Without a slash, substr takes the whole rest as the host, and the path keeps its default "/".
  std::string_view host = rest.substr(0, slash);
  if (slash != std::string_view::npos) parts.path = rest.substr(slash);
  if (const auto colon = host.find(':'); colon != std::string_view::npos) {
    const std::string_view digits = host.substr(colon + 1);
    unsigned port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // An invalid port keeps the scheme default but is still cut from the host: "a.b:99999/x" gives
    // host "a.b" and port 80, while "a.b:8080/x" gives port 8080.
    if (error == std::errc() && end == digits.data() + digits.size() && port >= 1 && port <= 65535) {
      parts.port = static_cast<std::uint16_t>(port);
      parts.port_given = true;
    }
    host = host.substr(0, colon);
  }
  parts.host = host;
  return parts;
}

std::string HostHeaderValue(const UrlParts& parts) {
  std::string value = parts.host;
  if (parts.port != (parts.secure ? 443 : 80)) {
    value.push_back(':');
    value.append(std::to_string(parts.port));
  }
  return value;
}

std::string FormatRequestDate(const std::tm& t) {
  std::string out(Pick(kDayNames, t.tm_wday));
  out.append(", ");
  AppendTwoDigits(out, t.tm_mday);
  out.push_back(' ');
  out.append(Pick(kMonthNames, t.tm_mon));
  out.push_back(' ');
  out.append(std::to_string(t.tm_year + 1900));
  out.push_back(' ');
  AppendTwoDigits(out, t.tm_hour);
  out.push_back(':');
  AppendTwoDigits(out, t.tm_min);
  out.push_back(':');
  AppendTwoDigits(out, t.tm_sec);
  return out;
}

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills this local copy instead of the shared buffer that localtime returns.
  localtime_r(&now, &local);
  return local;
}

std::vector<HeaderLine> RequestHeaderLines(std::string_view host, const EnvironmentServices& env, bool is_post,
                                           const std::tm& local_time) {
  std::string accept;
  for (const std::string_view piece : kAcceptPieces) accept.append(piece);
  std::vector<HeaderLine> lines = {
      {"Cache-Control", "no-cache"},
      {"Date", FormatRequestDate(local_time)},
      {"Pragma", "no-cache"},
      {"Accept-Charset", "ISO-8859-1, UTF-8"},
      {"Accept", std::move(accept)},
      {"Host", SingleLine(host)},
      {"X-Language", std::string(env.LanguageCode())},
      {"X-UniqueZPID", SingleLine(env.UniqueClientId())},
  };
  if (const auto& number = env.SubscriberNumber()) lines.push_back({"X-KZCmsisdn", SingleLine(*number)});
  if (is_post) lines.push_back({"Content-Type", "application/x-www-form-urlencoded"});
  return lines;
}

std::string BuildRequestHeaders(std::string_view host, const EnvironmentServices& env, bool is_post,
                                const std::tm& local_time) {
  std::string block;
  for (const HeaderLine& line : RequestHeaderLines(host, env, is_post, local_time))
    AppendLine(block, line.name, line.value);
  return block;
}

std::string RequestPreview(std::string_view url, const std::string* post_body, const EnvironmentServices& env,
                           const std::tm& local_time) {
  const UrlParts parts = SplitUrl(url);
  std::string out(post_body ? "POST " : "GET ");
  // The path goes through SingleLine too, so a line break in the URL cannot end the request line
  // early.
  out.append(SingleLine(parts.path));
  out.append(" HTTP/1.1\r\n");
  AppendLine(out, "Host", SingleLine(HostHeaderValue(parts)));
  AppendLine(out, "User-Agent", env.UserAgent());
  for (const HeaderLine& line : RequestHeaderLines(parts.host, env, post_body != nullptr, local_time)) {
    if (line.name == "Host") continue;
    // Empty values are written "Name:" with nothing after it, which is how the client sends them.
    if (line.value.empty()) {
      out.append(line.name);
      out.append(":\r\n");
    } else {
      AppendLine(out, line.name, line.value);
    }
  }
  if (post_body) AppendLine(out, "Content-Length", std::to_string(post_body->size()));
  // The blank line closes the header block; the body itself is not part of the preview.
  out.append("\r\n");
  return out;
}

}  // namespace zephyra::wml
