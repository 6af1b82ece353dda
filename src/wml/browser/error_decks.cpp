/*
 * Builds the WML text of the built-in error decks. A small table gives each code's comment, card
 * id, title and body line, and these are placed into one fixed card template with a prev action.
 */
#include "wml/browser/error_decks.h"

namespace zephyra::wml {
namespace {

struct ErrorDeck {
  int code;
  std::string_view comment;
  std::string_view card_id;
  std::string_view title;
  std::string_view text;
};

// Codes are unique, so at most one row matches any code.
constexpr ErrorDeck kDecks[] = {
    {404, "Deck 404 FileNotFound", "c404", "File Not Found", "URL not found "},
    {500, "Deck No Access", "cNA", "Invalid Code", "Invalid WML code"},
    {501, "Deck No Access", "cNA", "No data", "No data received"},
    {601, "Deck No Access", "cNA", "WML Script", "WML Script has not yet been implemented"},
};

}  // namespace

std::string ErrorDeckSource(int code) {
  // The 404 row is the fallback: a code of 700 finds no match and keeps it.
  const ErrorDeck* deck = &kDecks[0];
  for (const ErrorDeck& candidate : kDecks)
    if (candidate.code == code) deck = &candidate;

  // Appended piece by piece: temporary strings joined with "+" make GCC 12
  // warn falsely (-Wrestrict) at -O3.
  const std::string_view pieces[] = {
      "<?xml version=\"1.0\"?>\n",
      "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n",
      "<!-- ", deck->comment, " -->\n",
      "<wml>\n",
      "\t<card id=\"", deck->card_id, "\" title=\"", deck->title, "\">\n",
      "\n",
      "\t<do type=\"prev\">\n",
      "\t\t<prev/>\n",
      "\t</do>\n",
      "\n",
      "\t<p>\n",
      "\t", deck->text, "\n",
      "\t</p>\n",
      "\t</card>\n",
      "</wml>\n\n",
  };
  // The table texts go in without escaping, so they must themselves be valid WML text.
  std::string out;
  for (const std::string_view piece : pieces) out.append(piece);
  return out;
}

}  // namespace zephyra::wml
