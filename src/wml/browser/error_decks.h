// The built-in decks a phone shows when content cannot be shown.
#pragma once

#include <string>
#include <string_view>

namespace zephyra::wml {

// The location under which an error deck is decoded.
inline constexpr std::string_view kErrorDeckLocation = "WapErrorPage";

// The WML source of the error deck for `code`: 404 (file not found), 500
// (invalid code), 501 (no data) or 601 (WML Script); any other code gives 404.
std::string ErrorDeckSource(int code);

}  // namespace zephyra::wml
