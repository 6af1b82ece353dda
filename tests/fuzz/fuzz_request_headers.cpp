// Arbitrary bytes as the parts of a phone's request: the first line is the
// location (from a deck), the second the client identifier, the rest the
// subscriber number. The header block and the request preview must keep
// every value on its own line, and the URL's parts must stay well formed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "wml/environment/environment_services.h"
#include "wml/http/request_headers.h"

namespace {

std::string_view NextLine(std::string_view& rest) {
  const auto end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return line;
}

// Every CR and LF of the text belongs to a line end "\r\n".
bool OnlyWholeLineEnds(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

std::size_t CountLines(std::string_view text) {
  std::size_t lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2)) ++lines;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string_view url = NextLine(rest);
  const std::string_view id = NextLine(rest);
  zephyra::EnvironmentServices env;
  env.SetUniqueClientId(std::string(id));
  if (!rest.empty()) env.SetSubscriberNumber(std::string(rest));

  const zephyra::wml::UrlParts parts = zephyra::wml::SplitUrl(url);
  if (parts.path.empty() || parts.path.front() != '/' || parts.port == 0) __builtin_trap();
  if (parts.host.find(':') != std::string::npos || parts.host.find('/') != std::string::npos) __builtin_trap();

  std::tm when{};
  when.tm_wday = static_cast<int>(size % 9) - 1;  // also outside the week
  when.tm_mon = static_cast<int>(size % 14) - 1;
  const std::string block = zephyra::wml::BuildRequestHeaders(parts.host, env, size % 2 == 0, when);
  const std::size_t expected = 8 + (env.SubscriberNumber() ? 1 : 0) + (size % 2 == 0 ? 1 : 0);
  if (!OnlyWholeLineEnds(block) || CountLines(block) != expected) __builtin_trap();

  const std::string post(rest);
  const std::string preview = zephyra::wml::RequestPreview(url, size % 3 == 0 ? &post : nullptr, env, when);
  if (!OnlyWholeLineEnds(preview) || !preview.ends_with("\r\n\r\n")) __builtin_trap();
  return 0;
}
