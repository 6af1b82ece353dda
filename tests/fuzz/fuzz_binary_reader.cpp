// Arbitrary bytes as binary WML, read in both forms (the phones' one-byte
// integers and standard WBXML's multi-byte ones): the reader must decode them
// or refuse them with a reason that names a byte inside the data, and a
// refusal must leave the decks already held exactly as they were. What it
// decodes must print.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_reason.h"
#include "wml/binary/binary_reader.h"
#include "wml/binary/deck_printer.h"

namespace {

void ReadInForm(std::string_view bytes, zephyra::wml::BinaryForm form) {
  static const std::string kHeld{'\x01', '\x04', '\x6A', '\x00', '\x3F'};
  zephyra::wml::DeckNodeList nodes;
  std::string table;
  if (!zephyra::wml::ReadBinaryDeck(nodes, table, kHeld, "held")) __builtin_trap();
  const std::size_t held = nodes.size();
  const zephyra::Status read = zephyra::wml::ReadBinaryDeck(nodes, table, bytes, "http://host/dir", form);
  if (!read) {
    if (nodes.size() != held || nodes.last()->next() != nullptr || !table.empty()) __builtin_trap();
    if (!zephyra::fuzz::ReasonNamesAByteWithin(read.reason(), bytes.size())) __builtin_trap();
    return;
  }
  std::size_t lines = 0;
  zephyra::wml::PrintDeckNodes(nodes, [&lines](std::string_view) {
    ++lines;
    return true;
  });
  if (lines != nodes.size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ReadInForm(bytes, zephyra::wml::BinaryForm::kPhone);
  ReadInForm(bytes, zephyra::wml::BinaryForm::kWbxml);
  (void)zephyra::wml::DetectBinaryForm(bytes);
  return 0;
}
