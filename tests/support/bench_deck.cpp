/*
 * Builds a WML deck as text: a fixed prolog with a template, then whole cards appended until the
 * text reaches the requested size, then the closing root tag.
 */
#include "support/bench_deck.h"

namespace zephyra::testing_support {

std::string GenerateBenchDeck(std::size_t target) {
  std::string deck =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
      "<wml>\n<template><do type=\"prev\" label=\"Back\"><prev/></do></template>\n";
  // The size is checked only before each card, so the result overshoots `target` by up to one card
  // plus the closing tag. With `target` 0 no card is written at all.
  for (int card = 0; deck.size() < target; ++card) {
    const std::string number = std::to_string(card);
    // Card N's accept task goes to #c(N+1), and its text links back to #cN. For example, card 3
    // posts to #c4.
    const std::string next = std::to_string(card + 1);
    deck.append("<card id=\"c").append(number).append("\" title=\"Karte ").append(number).append("\">\n");
    deck.append("<do type=\"accept\" label=\"OK\"><go href=\"#c")
        .append(next)
        .append("\" method=\"post\"><postfield name=\"v\" value=\"$(name:escape)\"/></go></do>\n");
    deck.append("<p align=\"left\">Hallo $(name), sch&#246;n &amp; gut. <b>Fett</b> <a href=\"#c")
        .append(number)
        .append("\">Link</a><br/>\n");
    deck.append("<input name=\"name\" format=\"*M\" maxlength=\"20\"/>\n");
    deck.append("<select name=\"s\"><option value=\"1\">Eins</option><option value=\"2\">Zwei</option></select>\n");
    deck.append("</p>\n</card>\n");
  }
  deck += "</wml>\n";
  return deck;
}

}  // namespace zephyra::testing_support
