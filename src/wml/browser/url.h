// Locations of decks: the base a deck's relative URLs resolve against, and
// the resolution itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zephyra::wml {

// The base of a deck loaded from `location`: the location up to its last "/"
// or "\" (after any "http://" or "https://") when the part after that
// separator names a file (contains a "."), otherwise the whole location.
std::string BaseLocation(std::string_view location);

// Resolves `url` against a deck's base (none when the deck has none):
// absolute URLs and drive paths stay, "/x" replaces the base's path, anything
// else is joined as base "/" url. Dot segments are kept.
std::string ResolveUrl(std::string_view url, std::optional<std::string_view> base);

}  // namespace zephyra::wml
