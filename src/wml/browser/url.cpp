/*
 * Derives a deck's base location and resolves relative URLs against it. "/" and "\" are treated
 * alike, and the scheme prefix is skipped so that its slashes are never taken as path separators.
 */
#include "wml/browser/url.h"

namespace zephyra::wml {
namespace {

std::size_t SchemeLength(std::string_view location) {
  if (location.starts_with("http://")) return 7;
  if (location.starts_with("https://")) return 8;
  return 0;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string BaseLocation(std::string_view location) {
  const std::size_t start = SchemeLength(location);
  const auto last = location.find_last_of("/\\");
  if (last == std::string_view::npos || last < start) return std::string(location);
  if (location.substr(last + 1).find('.') != std::string_view::npos) return std::string(location.substr(0, last));
  return std::string(location);
}

std::string ResolveUrl(std::string_view url, std::optional<std::string_view> base) {
  // A second character ':' marks a drive path such as "C:\x", which is kept as given.
  if (!base || SchemeLength(url) > 0 || (url.size() >= 2 && url[1] == ':')) return std::string(url);
  // An empty url gives the base followed by "/".
  if (url.empty() || !IsSeparator(url[0])) {
    std::string joined(*base);
    joined.push_back('/');
    joined.append(url);
    return joined;
  }
  const std::size_t host_start = SchemeLength(*base);
  const auto separator = base->find_first_of("/\\", host_start);
  std::string resolved(base->substr(0, separator));
  resolved.append(url);
  return resolved;
}

}  // namespace zephyra::wml
