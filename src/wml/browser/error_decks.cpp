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

constexpr ErrorDeck kDecks[] = {
    {404, "Deck 404 FileNotFound", "c404", "File Not Found", "URL not found "},
    {500, "Deck No Access", "cNA", "Invalid Code", "Invalid WML code"},
    {501, "Deck No Access", "cNA", "No data", "No data received"},
    {601, "Deck No Access", "cNA", "WML Script", "WML Script has not yet been implemented"},
};

}  // namespace

std::string ErrorDeckSource(int code) {
  const ErrorDeck* deck = &kDecks[0];
  for (const ErrorDeck& candidate : kDecks)
    if (candidate.code == code) deck = &candidate;

  std::string out;
  out += "<?xml version=\"1.0\"?>\n";
  out += "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n";
  out += "<!-- " + std::string(deck->comment) + " -->\n";
  out += "<wml>\n";
  out += "\t<card id=\"" + std::string(deck->card_id) + "\" title=\"" + std::string(deck->title) + "\">\n";
  out += "\n";
  out += "\t<do type=\"prev\">\n";
  out += "\t\t<prev/>\n";
  out += "\t</do>\n";
  out += "\n";
  out += "\t<p>\n";
  out += "\t" + std::string(deck->text) + "\n";
  out += "\t</p>\n";
  out += "\t</card>\n";
  out += "</wml>\n\n";
  return out;
}

}  // namespace zephyra::wml
