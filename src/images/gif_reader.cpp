#include "images/gif_reader.h"

#include <array>
#include <vector>

#include "base/byte_order.h"

namespace zephyra::images {
namespace {

constexpr int kTableSize = 4096;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::optional<std::uint8_t> Byte() {
    if (pos_ >= bytes_.size()) return std::nullopt;
    return bytes_[pos_++];
  }
  std::optional<std::span<const std::uint8_t>> Take(std::size_t n) {
    if (bytes_.size() - pos_ < n) return std::nullopt;
    const auto part = bytes_.subspan(pos_, n);
    pos_ += n;
    return part;
  }
  // Skips up to n bytes; false when the data ends first.
  bool Skip(std::size_t n) {
    const bool whole = bytes_.size() - pos_ >= n;
    pos_ = whole ? pos_ + n : bytes_.size();
    return whole;
  }
  // The data sub-blocks up to the zero-length one (or the end of the file), joined.
  std::vector<std::uint8_t> SubBlocks() {
    std::vector<std::uint8_t> data;
    while (const std::optional<std::uint8_t> length = Byte()) {
      if (*length == 0) break;
      const std::size_t n = std::min<std::size_t>(*length, bytes_.size() - pos_);
      data.insert(data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                  bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
      pos_ += n;
    }
    return data;
  }
  void SkipSubBlocks() {
    while (const std::optional<std::uint8_t> length = Byte()) {
      if (*length == 0 || !Skip(*length)) break;
    }
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// Codes read least significant bit first from the joined sub-blocks.
class CodeReader {
 public:
  explicit CodeReader(const std::vector<std::uint8_t>& data) : data_(data) {}
  std::optional<int> Read(int width) {
    if (bit_ + static_cast<std::size_t>(width) > data_.size() * 8) return std::nullopt;
    int code = 0;
    for (int i = 0; i < width; ++i, ++bit_) {
      code |= ((data_[bit_ / 8] >> (bit_ % 8)) & 1) << i;
    }
    return code;
  }

 private:
  const std::vector<std::uint8_t>& data_;
  std::size_t bit_ = 0;
};

// Writes decoded colour indexes into the bottom-up rows of the packed block,
// in plain or interlaced row order.
class PixelSink {
 public:
  PixelSink(PackedBitmap& dib, bool interlaced)
      : dib_(dib), stride_(dib.RowBytes()), interlaced_(interlaced) {}

  bool Full() const { return y_ >= dib_.header.height; }

  void Put(int index) {
    if (Full()) return;
    const int bits = dib_.header.bit_count;
    const std::size_t row = static_cast<std::size_t>(dib_.header.height - 1 - y_);
    const std::size_t bit = static_cast<std::size_t>(x_) * static_cast<std::size_t>(bits);
    const int shift = 8 - bits - static_cast<int>(bit % 8);
    const int value = index & ((1 << bits) - 1);
    dib_.pixels[row * stride_ + bit / 8] |= static_cast<std::uint8_t>(value << shift);
    if (++x_ < dib_.header.width) return;
    x_ = 0;
    if (!interlaced_) {
      ++y_;
      return;
    }
    // Rows 0, 8, 16, ... then 4, 12, ... then 2, 6, ... then 1, 3, 5, ...
    static constexpr std::array<int, 4> kStart = {0, 4, 2, 1};
    static constexpr std::array<int, 4> kStep = {8, 8, 4, 2};
    y_ += kStep[static_cast<std::size_t>(pass_)];
    while (y_ >= dib_.header.height && pass_ < 3) {
      ++pass_;
      y_ = kStart[static_cast<std::size_t>(pass_)];
    }
  }

 private:
  PackedBitmap& dib_;
  std::size_t stride_;
  bool interlaced_;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  int pass_ = 0;
};

// The most pixels that `bytes` bytes of image data can decode to: the n-th
// code of a run gives at most n pixels (each new string is one longer than an
// earlier one), and no string is longer than the table.
std::uint64_t MostPixels(std::size_t bytes, int min_code_size) {
  const std::uint64_t codes = static_cast<std::uint64_t>(bytes) * 8 / static_cast<std::uint64_t>(min_code_size + 1);
  constexpr std::uint64_t kLongest = kTableSize + 1;
  if (codes <= kLongest) return codes * (codes + 1) / 2;
  return kLongest * (kLongest + 1) / 2 + (codes - kLongest) * kLongest;
}

// LZW decoding of one image's data into the sink; stops at the end code, at
// the end of the data or when every pixel is filled.
void DecodeImageData(const std::vector<std::uint8_t>& data, int min_code_size, PixelSink& sink) {
  if (min_code_size > 11) return;  // no room in the table for its first codes
  const int clear = 1 << min_code_size;
  const int end = clear + 1;
  std::array<std::uint16_t, kTableSize> prefix{};
  std::array<std::uint16_t, kTableSize> suffix{};
  std::vector<int> stack;
  stack.reserve(kTableSize + 2);

  int width = min_code_size + 1;
  int limit = 2 * clear;
  int next_free = clear + 2;
  int previous = -1;  // none at the start of a run
  int first = 0;
  CodeReader reader(data);
  while (!sink.Full()) {
    const std::optional<int> read = reader.Read(width);
    if (!read) break;
    int code = *read;
    if (code == clear) {
      width = min_code_size + 1;
      limit = 2 * clear;
      next_free = clear + 2;
      previous = -1;
      continue;
    }
    if (code == end) break;
    if (previous < 0) {
      // The first code of a run stands for itself.
      sink.Put(code);
      previous = code;
      first = code;
      continue;
    }
    const int incoming = code;
    stack.clear();
    if (code >= next_free) {
      // A code not yet in the table repeats the previous string's first character.
      stack.push_back(first);
      code = previous;
    }
    // Entries made from broken data may chain in circles; no real string is
    // longer than the table.
    while (code >= clear && stack.size() <= kTableSize) {
      stack.push_back(suffix[static_cast<std::size_t>(code)]);
      code = prefix[static_cast<std::size_t>(code)];
    }
    first = code;
    stack.push_back(first);
    for (auto it = stack.rbegin(); it != stack.rend() && !sink.Full(); ++it) sink.Put(*it);
    if (next_free < kTableSize) {
      prefix[static_cast<std::size_t>(next_free)] = static_cast<std::uint16_t>(previous);
      suffix[static_cast<std::size_t>(next_free)] = static_cast<std::uint16_t>(first);
      ++next_free;
      if (next_free >= limit && limit < kTableSize) {
        ++width;
        limit *= 2;
      }
    }
    previous = incoming;
  }
}

int DepthFor(int table_bits) {
  if (table_bits == 1) return 1;
  return table_bits <= 4 ? 4 : 8;
}

}  // namespace

std::optional<Picture> DecodeGif(std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes);
  const auto signature = in.Take(6);
  if (!signature) return std::nullopt;
  const std::string_view sig(reinterpret_cast<const char*>(signature->data()), 6);
  if (sig != "GIF87a" && sig != "GIF89a") return std::nullopt;
  const auto screen = in.Take(7);
  if (!screen) return std::nullopt;
  const std::uint8_t screen_flags = (*screen)[4];

  // The colour count and bit depth come from the colour table of the first
  // image: its local table when it has one, else the global one (whose count
  // stands even when the file holds no global table).
  int table_bits = (screen_flags & 7) + 1;
  std::span<const std::uint8_t> global_table;
  if (screen_flags & 0x80) {
    const auto table = in.Take(static_cast<std::size_t>(3) << table_bits);
    if (!table) return std::nullopt;
    global_table = *table;
  }

  std::optional<Picture> picture;
  std::span<const std::uint8_t> colour_table = global_table;
  int images = 0;
  for (;;) {
    const std::optional<std::uint8_t> introducer = in.Byte();
    if (!introducer || *introducer == kTrailer) break;
    if (*introducer == kExtension) {
      if (!in.Byte()) break;  // the label; every extension's data is skipped alike
      in.SkipSubBlocks();
      continue;
    }
    if (*introducer != kImage) continue;
    ++images;
    const auto descriptor = in.Take(9);
    if (!descriptor) break;
    const std::uint8_t flags = (*descriptor)[8];
    std::span<const std::uint8_t> local_table;
    if (flags & 0x80) {
      const auto table = in.Take(static_cast<std::size_t>(3) << ((flags & 7) + 1));
      if (!table) break;
      local_table = *table;
    }
    if (images > 1) {
      // Only the first image is shown; later ones are passed over.
      if (!in.Byte()) break;
      in.SkipSubBlocks();
      continue;
    }
    const std::int32_t width = ReadLe16(*descriptor, 4);
    const std::int32_t height = ReadLe16(*descriptor, 6);
    if (flags & 0x80) {
      table_bits = (flags & 7) + 1;
      colour_table = local_table;
    }
    const std::optional<std::uint8_t> min_code_size = in.Byte();
    const std::vector<std::uint8_t> data = in.SubBlocks();
    if (width == 0 || height == 0) return std::nullopt;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (pixels > kMaxPicturePixels) return std::nullopt;
    if (pixels > kPixelsAlwaysAccepted &&
        (!min_code_size || pixels > MostPixels(data.size(), *min_code_size))) {
      return std::nullopt;
    }

    picture.emplace();
    PackedBitmap& dib = picture->packed;
    const int depth = DepthFor(table_bits);
    const std::uint32_t colour_count = 1u << table_bits;
    dib.header.width = width;
    dib.header.height = height;
    dib.header.bit_count = static_cast<std::uint16_t>(depth);
    dib.header.size_image = static_cast<std::uint32_t>(dib.RowBytes() * static_cast<std::size_t>(height));
    dib.header.colors_used = colour_count;
    dib.header.colors_important = colour_count;
    dib.colors.resize(std::size_t{1} << depth);
    for (std::size_t i = 0; i < colour_count && (i + 1) * 3 <= colour_table.size(); ++i) {
      dib.colors[i] = {colour_table[i * 3 + 2], colour_table[i * 3 + 1], colour_table[i * 3], 0};
    }
    dib.pixels.assign(dib.header.size_image, 0);
    if (min_code_size) {
      PixelSink sink(dib, (flags & 0x40) != 0);
      DecodeImageData(data, *min_code_size, sink);
    }
  }
  if (!picture) return std::nullopt;
  picture->palette = CreateDibPalette(picture->packed);
  picture->bitmap = MakeDeviceBitmap(picture->packed);
  return picture;
}

}  // namespace zephyra::images
