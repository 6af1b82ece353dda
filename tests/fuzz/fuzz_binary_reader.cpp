// Arbitrary bytes as binary WML: the reader must decode them or refuse them,
// and a refusal must leave the decks already held exactly as they were.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "wml/binary/binary_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string kHeld{'\x01', '\x04', '\x6A', '\x00', '\x3F'};
  zephyra::wml::DeckNodeList nodes;
  std::string table;
  if (!zephyra::wml::ReadBinaryDeck(nodes, table, kHeld, "held")) __builtin_trap();
  const std::size_t held = nodes.size();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!zephyra::wml::ReadBinaryDeck(nodes, table, bytes, "http://host/dir")) {
    if (nodes.size() != held || nodes.last()->next() != nullptr) __builtin_trap();
  }
  return 0;
}
