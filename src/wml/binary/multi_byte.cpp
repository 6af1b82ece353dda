/*
 * Encodes and decodes WBXML multi-byte integers through a five-byte limit that covers 32 bits.
 */
#include "wml/binary/multi_byte.h"

namespace zephyra::wml {
namespace {

constexpr int kMaxBytes = 5;  // 5 * 7 bits hold 32
constexpr std::uint8_t kMore = 0x80;

}  // namespace

void AppendMultiByte(std::string& out, std::uint32_t value) {
  char bytes[kMaxBytes];
  int count = 0;
  do {
    // Fills the buffer from its end so the low seven bits come last, and only that last byte lacks
    // 0x80: 300 becomes 0x82 0x2C.
    bytes[kMaxBytes - 1 - count] = static_cast<char>((value & 0x7F) | (count == 0 ? 0 : kMore));
    value >>= 7;
    ++count;
  } while (value != 0);
  out.append(bytes + kMaxBytes - count, static_cast<std::size_t>(count));
}

std::optional<std::uint32_t> ReadMultiByte(std::string_view bytes, std::size_t& pos) {
  std::uint64_t value = 0;
  // A 64-bit accumulator holds five 7-bit groups (35 bits), so values above 32 bits are caught
  // below instead of wrapping.
  for (std::size_t at = pos; at < bytes.size() && at - pos < kMaxBytes; ++at) {
    const auto byte = static_cast<std::uint8_t>(bytes[at]);
    value = (value << 7) | (byte & 0x7F);
    if ((byte & kMore) == 0) {
      if (value > 0xFFFFFFFFu) return std::nullopt;
      pos = at + 1;
      return static_cast<std::uint32_t>(value);
    }
  }
  return std::nullopt;
}

}  // namespace zephyra::wml
