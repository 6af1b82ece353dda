// Test pictures drawn in code: GIF files with or without colour tables,
// interlaced, several images or cut short, and BMP files of every bit count,
// with any colour table order, header length and row padding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zephyra::images::testing {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// `count` colours, entry i = (i * 16, 255 - i, i * 3) modulo 256.
inline Bytes RgbTable(int count) {
  Bytes table;
  for (int i = 0; i < count; ++i) {
    table.push_back(static_cast<std::uint8_t>(i * 16));
    table.push_back(static_cast<std::uint8_t>(255 - i));
    table.push_back(static_cast<std::uint8_t>(i * 3));
  }
  return table;
}

// The signature and logical screen; `table_bits` - 1 goes into the flags, and
// the global table is written when given.
inline Bytes GifHeader(int screen_width, int screen_height, int table_bits, const Bytes& global) {
  Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
  Put16(out, static_cast<unsigned>(screen_width));
  Put16(out, static_cast<unsigned>(screen_height));
  out.push_back(static_cast<std::uint8_t>((global.empty() ? 0 : 0x80) | (table_bits - 1)));
  out.push_back(0);
  out.push_back(0);
  out.insert(out.end(), global.begin(), global.end());
  return out;
}

// LZW data (code size byte and sub-blocks) holding `codes` as root codes only,
// with a clear code before the table would widen the codes.
inline Bytes LzwData(const std::vector<int>& codes, int min_code_size, bool end_code = true) {
  const int clear = 1 << min_code_size;
  const int width = min_code_size + 1;
  const int run = clear > 3 ? clear - 2 : 1;  // codes per run before the width would grow
  Bytes packed;
  std::uint32_t acc = 0;
  int bits = 0;
  auto emit = [&](int code) {
    acc |= static_cast<std::uint32_t>(code) << bits;
    bits += width;
    while (bits >= 8) {
      packed.push_back(static_cast<std::uint8_t>(acc));
      acc >>= 8;
      bits -= 8;
    }
  };
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (i % static_cast<std::size_t>(run) == 0) emit(clear);
    emit(codes[i]);
  }
  if (end_code) emit(clear + 1);
  if (bits > 0) packed.push_back(static_cast<std::uint8_t>(acc));
  Bytes out = {static_cast<std::uint8_t>(min_code_size)};
  for (std::size_t at = 0; at < packed.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, packed.size() - at);
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
               packed.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  out.push_back(0);
  return out;
}

// An image descriptor and its data; `pixels` are in the order the file holds them.
inline void AppendImage(Bytes& out, int width, int height, const std::vector<int>& pixels,
                        int min_code_size, bool interlaced = false, const Bytes& local = {},
                        int local_bits = 1) {
  out.push_back(0x2C);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<unsigned>(width));
  Put16(out, static_cast<unsigned>(height));
  out.push_back(static_cast<std::uint8_t>((local.empty() ? 0 : 0x80 | (local_bits - 1)) |
                                          (interlaced ? 0x40 : 0)));
  out.insert(out.end(), local.begin(), local.end());
  const Bytes data = LzwData(pixels, min_code_size);
  out.insert(out.end(), data.begin(), data.end());
}

// A BMP file: `rows` are the pixel rows top to bottom, already packed to the
// bit count (without padding); they are written bottom-up (or top-down with a
// negative height) and padded.
struct BmpLayout {
  int width = 0;
  int height = 0;
  int bit_count = 8;
  std::uint32_t compression = 0;
  std::uint32_t colors_used = 0;
  std::vector<std::uint32_t> table;   // 0x00RRGGBB entries, in file order
  std::vector<std::uint32_t> masks;   // written behind the first 40 header bytes for compression 3
  std::vector<Bytes> rows;
  bool top_down = false;
  // A longer information header (version 4 or 5) is filled up with zeros
  // behind its first 40 bytes and the masks.
  std::uint32_t info_size = 40;
  // The byte that pads each row to a multiple of 4 bytes; other than 0 it
  // shows padding that is copied by mistake.
  std::uint8_t padding = 0;
};

inline Bytes MakeBmp(const BmpLayout& layout) {
  const std::size_t stride = (static_cast<std::size_t>(layout.width) * layout.bit_count + 31) / 32 * 4;
  Bytes body;
  Put32(body, layout.info_size);
  Put32(body, static_cast<std::uint32_t>(layout.width));
  Put32(body, static_cast<std::uint32_t>(layout.top_down ? -layout.height : layout.height));
  Put16(body, 1);
  Put16(body, static_cast<unsigned>(layout.bit_count));
  Put32(body, layout.compression);
  Put32(body, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(layout.height)));
  Put32(body, 2835);
  Put32(body, 2835);
  Put32(body, layout.colors_used);
  Put32(body, 0);
  for (const std::uint32_t m : layout.masks) Put32(body, m);
  if (body.size() < layout.info_size) body.resize(layout.info_size, 0);
  const std::size_t table_at = body.size();
  for (const std::uint32_t c : layout.table) {
    body.push_back(static_cast<std::uint8_t>(c));
    body.push_back(static_cast<std::uint8_t>(c >> 8));
    body.push_back(static_cast<std::uint8_t>(c >> 16));
    body.push_back(0);
  }
  for (int i = 0; i < layout.height; ++i) {
    const Bytes& row = layout.rows[static_cast<std::size_t>(layout.top_down ? i : layout.height - 1 - i)];
    Bytes padded = row;
    padded.resize(stride, layout.padding);
    body.insert(body.end(), padded.begin(), padded.end());
  }
  Bytes out = {'B', 'M'};
  Put32(out, static_cast<std::uint32_t>(14 + body.size()));
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(14 + table_at + layout.table.size() * 4));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace zephyra::images::testing
