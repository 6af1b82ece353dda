// Arbitrary bytes as received on the key message socket, fed in two pieces
// split where the first byte says: the reader must give the same indices as
// from one piece, and every index it gives must either name an event or be
// refused.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "device/window/key_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  zephyra::device::KeyMessageReader whole;
  const auto at_once = whole.Feed(bytes);
  zephyra::device::KeyMessageReader split;
  const std::size_t cut = size == 0 ? 0 : static_cast<std::uint8_t>(bytes[0]) % (size + 1);
  auto in_pieces = split.Feed(bytes.substr(0, cut));
  const auto rest = split.Feed(bytes.substr(cut));
  in_pieces.insert(in_pieces.end(), rest.begin(), rest.end());
  if (in_pieces != at_once) __builtin_trap();
  for (const long long index : at_once) {
    const auto event = zephyra::device::KeyMessageEvent(index);
    if (event.has_value() != (index >= 0 && index <= 16)) __builtin_trap();
  }
  return 0;
}
