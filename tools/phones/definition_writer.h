// The phone definition file (".qwp") of a handset, in Windows-1252 with
// Windows line ends, as the definition loader reads it.
#pragma once

#include <optional>
#include <string>

#include "tools/phones/handsets.h"

namespace zephyra::phones {

struct DefinitionPlaces {
  std::string start_deck;  // "Deck1" "File"
  std::string start_page;  // "Deck1" "HtmlFile"
  std::optional<std::string> animation;  // "Avi": a file in the graphics folder
};

// The skin file named by a handset's definition, and its preview.
std::string SkinFileName(const Handset& phone);
std::string PreviewFileName(const Handset& phone);

// The definition: the project section, the start decks, the display as
// "Button1" and every key after it.
std::string DefinitionText(const Handset& phone, const DefinitionPlaces& places);

}  // namespace zephyra::phones
