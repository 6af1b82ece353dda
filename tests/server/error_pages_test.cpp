/*
 * Tests the error pages sent for a file that is missing or cannot be read. ErrorPage builds a WML
 * deck or an HTML page around the escaped file name, EscapeForPage does the escaping for each
 * flavour, and FlavourOfFile picks the flavour from the file's extension. Pages are compared byte
 * for byte, including the tabs and the blank line at the end of each page.
 */
#include "server/error_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zephyra::server {
namespace {

// Every WAP page starts with this XML declaration and the WML DOCTYPE.
const std::string kWmlHead =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n";

// The two WAP decks differ in their comment, card id, title and message text. The HTML not-found
// page adds a title line and a <br> that the no-access page does not have.
TEST(ErrorPagesTest, PagesAreExactInBothFlavours) {
  const std::string name = "/docs/wml/none.wml";
  EXPECT_EQ(ErrorPage(ErrorPageKind::kFileNotFound, PageFlavour::kWap, name),
            kWmlHead +
                "<!-- Deck 404 FileNotFound -->\n"
                "<wml>\n"
                "\t<card id=\"c404\" title=\"File Not Found\">\n"
                "\n"
                "\t<do type=\"prev\">\n"
                "\t\t<prev/>\n"
                "\t</do>\n"
                "\n"
                "\t<p>\n"
                "\t/docs/wml/none.wml not found\n"
                "\t</p>\n"
                "\t</card>\n"
                "</wml>\n"
                "\n");
  EXPECT_EQ(ErrorPage(ErrorPageKind::kNoAccess, PageFlavour::kWap, name),
            kWmlHead +
                "<!-- Deck No Access -->\n"
                "<wml>\n"
                "\t<card id=\"cNA\" title=\"No Access\">\n"
                "\n"
                "\t<do type=\"prev\">\n"
                "\t\t<prev/>\n"
                "\t</do>\n"
                "\n"
                "\t<p>\n"
                "\t/docs/wml/none.wml could not be accessed\n"
                "\t</p>\n"
                "\t</card>\n"
                "</wml>\n"
                "\n");
  EXPECT_EQ(ErrorPage(ErrorPageKind::kFileNotFound, PageFlavour::kHtml, "/docs/none.html"),
            "<html>\n<body>\n\tFile Not Found: \n\t<br> \n\t/docs/none.html not found\n</body>\n</html>\n\n");
  EXPECT_EQ(ErrorPage(ErrorPageKind::kNoAccess, PageFlavour::kHtml, "/docs/none.html"),
            "<html>\n<body>\n\t/docs/none.html could not be accessed\n</body>\n</html>\n\n");
}

TEST(ErrorPagesTest, FileNamesAreEscapedForTheirFlavour) {
  struct Case {
    std::string name;
    std::string wap;
    std::string html;
  };
  // WAP escapes the five XML special characters, doubles '$' (which WML would otherwise read as a
  // variable reference), and writes bytes 128 and up as numeric references. HTML escapes only '<'
  // and '>'. Both flavours turn a newline into a break and drop carriage returns, and they leave
  // DEL, NUL, spaces and percent signs alone.
  const std::vector<Case> cases = {
      {"&", "&amp;", "&"},
      {"'", "&apos;", "'"},
      {"\"", "&quot;", "\""},
      {"<", "&lt;", "&lt;"},
      {">", "&gt;", "&gt;"},
      {"$", "$$", "$"},
      {"\n", "<br/>", "<br>"},
      {"\r", "", ""},
      {"a\r\nb", "a<br/>b", "a<br>b"},
      {"\x80", "&#128;", "\x80"},
      {"\xE9", "&#233;", "\xE9"},
      {"\xFF", "&#255;", "\xFF"},
      {"\x7F", "\x7F", "\x7F"},
      {std::string(1, '\0'), std::string(1, '\0'), std::string(1, '\0')},
      {"/a b/c%20.wml;x", "/a b/c%20.wml;x", "/a b/c%20.wml;x"},
      {"<$&>", "&lt;$$&amp;&gt;", "&lt;$&&gt;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeForPage(c.name, PageFlavour::kWap), c.wap) << c.name;
    EXPECT_EQ(EscapeForPage(c.name, PageFlavour::kHtml), c.html) << c.name;
  }
}

TEST(ErrorPagesTest, PagesCarryTheEscapedNameOnce) {
  // The name is escaped only once: its '&' becomes '&amp;', not '&amp;amp;', and the rest of the
  // name passes through as it is.
  const std::string wap = ErrorPage(ErrorPageKind::kFileNotFound, PageFlavour::kWap, "a&b__q4vix_URL__.wml");
  EXPECT_NE(wap.find("\ta&amp;b__q4vix_URL__.wml not found\n"), std::string::npos) << wap;
  // In HTML the trailing newline becomes a <br> right before the message, and '&' is left as it
  // is.
  const std::string html = ErrorPage(ErrorPageKind::kNoAccess, PageFlavour::kHtml, "<a&b>\n");
  EXPECT_EQ(html, "<html>\n<body>\n\t&lt;a&b&gt;<br> could not be accessed\n</body>\n</html>\n\n");
}

// Only the text after the last dot of the last path part counts, compared without case. wml, wbmp
// and wmls give WAP. Anything else gives HTML, including no extension, a bare dot, a longer
// extension or a dot in a folder name.
TEST(ErrorPagesTest, FlavourFollowsTheLastExtension) {
  struct Case {
    std::string name;
    PageFlavour flavour;
  };
  const std::vector<Case> cases = {
      {"/d/a.wml", PageFlavour::kWap},   {"/d/a.WML", PageFlavour::kWap},   {"/d/a.wbmp", PageFlavour::kWap},
      {"/d/a.WmLs", PageFlavour::kWap},  {"/d/a.html", PageFlavour::kHtml}, {"/d/a.wml.bak", PageFlavour::kHtml},
      {"/d/a.bak.wml", PageFlavour::kWap}, {"/d/a", PageFlavour::kHtml},     {"/d.wml/a", PageFlavour::kHtml},
      {"/d/a.", PageFlavour::kHtml},     {"/d/a.wmlx", PageFlavour::kHtml}, {"", PageFlavour::kHtml},
  };
  for (const Case& c : cases) EXPECT_EQ(FlavourOfFile(c.name), c.flavour) << c.name;
}

}  // namespace
}  // namespace zephyra::server
