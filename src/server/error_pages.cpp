/*
 * Builds the built-in error pages. FlavourOfFile picks WML or HTML from a file name's extension,
 * and ErrorPage takes the matching template and replaces each placeholder in it with the file name
 * passed through EscapeForPage.
 */
#include "server/error_pages.h"

#include "base/text_case.h"

namespace zephyra::server {
namespace {

constexpr std::string_view kPlaceholder = "__q4vix_URL__";

constexpr std::string_view kWmlProlog =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n";

constexpr std::string_view kWmlNotFound =
    "<!-- Deck 404 FileNotFound -->\n<wml>\n\t<card id=\"c404\" title=\"File Not Found\">\n\n"
    "\t<do type=\"prev\">\n\t\t<prev/>\n\t</do>\n\n\t<p>\n\t__q4vix_URL__ not found\n\t</p>\n\t</card>\n</wml>\n\n";

constexpr std::string_view kWmlNoAccess =
    "<!-- Deck No Access -->\n<wml>\n\t<card id=\"cNA\" title=\"No Access\">\n\n"
    "\t<do type=\"prev\">\n\t\t<prev/>\n\t</do>\n\n\t<p>\n\t__q4vix_URL__ could not be accessed\n\t</p>\n\t</card>\n</wml>\n\n";

constexpr std::string_view kHtmlNotFound =
    "<html>\n<body>\n\tFile Not Found: \n\t<br> \n\t__q4vix_URL__ not found\n</body>\n</html>\n\n";

constexpr std::string_view kHtmlNoAccess = "<html>\n<body>\n\t__q4vix_URL__ could not be accessed\n</body>\n</html>\n\n";

}  // namespace

PageFlavour FlavourOfFile(std::string_view file_name) {
  // Only the text after the last '.' counts: "Index.WML" is WAP, while "deck.wml.bak" and a name
  // without any '.' are HTML.
  const auto dot = file_name.rfind('.');
  if (dot == std::string_view::npos) return PageFlavour::kHtml;
  const std::string_view extension = file_name.substr(dot + 1);
  for (std::string_view wap : {"wml", "wbmp", "wmls"}) {
    if (EqualsIgnoringCase(extension, wap)) return PageFlavour::kWap;
  }
  return PageFlavour::kHtml;
}

std::string EscapeForPage(std::string_view file_name, PageFlavour flavour) {
  const bool wap = flavour == PageFlavour::kWap;
  std::string out;
  out.reserve(file_name.size());
  for (char c : file_name) {
    const auto byte = static_cast<unsigned char>(c);
    // Both flavours escape angle brackets, turn a newline into a line break and drop a carriage
    // return.
    switch (c) {
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      case '\n': out += wap ? "<br/>" : "<br>"; continue;
      case '\r': continue;
      default: break;
    }
    // WML decks also need entities for '&', quotes and apostrophes, and a doubled '$' because WML
    // reads '$' as the start of a variable reference. Each byte from 0x80 up is written as a
    // decimal character reference, e.g. 0xE9 as "&#233;".
    if (wap) {
      switch (c) {
        case '&': out += "&amp;"; continue;
        case '\'': out += "&apos;"; continue;
        case '"': out += "&quot;"; continue;
        case '$': out += "$$"; continue;
        default: break;
      }
      if (byte >= 0x80) {
        out += "&#" + std::to_string(byte) + ";";
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

std::string ErrorPage(ErrorPageKind kind, PageFlavour flavour, std::string_view file_name) {
  std::string page;
  if (flavour == PageFlavour::kWap) {
    page = kWmlProlog;
    page += kind == ErrorPageKind::kFileNotFound ? kWmlNotFound : kWmlNoAccess;
  } else {
    page = kind == ErrorPageKind::kFileNotFound ? kHtmlNotFound : kHtmlNoAccess;
  }
  // The escaping follows the page itself, as the deck's type declaration says.
  const PageFlavour escaping =
      page.find("!DOCTYPE wml PUBLIC") != std::string::npos ? PageFlavour::kWap : PageFlavour::kHtml;
  const std::string name = EscapeForPage(file_name, escaping);
  std::string out;
  std::size_t from = 0;
  // Every placeholder in the template is replaced, and the search runs over the template rather
  // than the output, so a file name that contains the placeholder text is never replaced again.
  for (auto at = page.find(kPlaceholder); at != std::string::npos; at = page.find(kPlaceholder, from)) {
    out.append(page, from, at - from);
    out += name;
    from = at + kPlaceholder.size();
  }
  out.append(page, from);
  return out;
}

}  // namespace zephyra::server
