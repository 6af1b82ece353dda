// The built-in pages for a file that is missing or cannot be read, in a WAP
// (WML deck) and an HTML flavour. Each names the file it stands for.
#pragma once

#include <string>
#include <string_view>

namespace zephyra::server {

enum class PageFlavour { kWap, kHtml };
enum class ErrorPageKind { kFileNotFound, kNoAccess };

// The flavour of the answer for a file: WAP when the text after the last "."
// of its name is "wml", "wbmp" or "wmls" (in any case), else HTML.
PageFlavour FlavourOfFile(std::string_view file_name);

// The file name escaped for a page of the flavour.
std::string EscapeForPage(std::string_view file_name, PageFlavour flavour);

// The page with its placeholder replaced by the escaped file name.
std::string ErrorPage(ErrorPageKind kind, PageFlavour flavour, std::string_view file_name);

}  // namespace zephyra::server
