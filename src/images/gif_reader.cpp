#include "images/gif_reader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/byte_order.h"

namespace zephyra::images {
namespace {

constexpr int kTableSize = 4096;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;
constexpr std::size_t kSignatureSize = 6;
constexpr std::size_t kScreenSize = 7;
constexpr std::size_t kDescriptorSize = 9;

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Position() const { return pos_; }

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
  // The data sub-blocks up to the zero-length one (or the end of the file),
  // joined; never more than the input holds.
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
  // Passes over the data sub-blocks up to the zero-length one (or the end of the file).
  void SkipSubBlocks() {
    while (const std::optional<std::uint8_t> length = Byte()) {
      if (*length == 0) break;
      pos_ += std::min<std::size_t>(*length, bytes_.size() - pos_);
    }
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// A colour table of 2 to the power of `bits` entries, three bytes each (red, green, blue).
struct ColourTable {
  int bits = 1;
  std::span<const std::uint8_t> rgb;  // empty when the file holds no table
};

// What the signature and the logical screen descriptor tell.
struct Screen {
  ColourTable global;  // its bits count even when the file holds no global table
};

// An image descriptor with its local colour table.
struct ImageDescriptor {
  std::size_t size_at = 0;  // where width and height stand
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool interlaced = false;
  std::optional<ColourTable> local;
};

Result<ColourTable> ReadColourTable(ByteReader& in, int bits, std::string_view what) {
  const std::size_t at = in.Position();
  const auto rgb = in.Take(std::size_t{3} << bits);
  if (!rgb) {
    return ErrorAtByte(at, std::string(what) + " of " + std::to_string(1 << bits) + " entries cut short");
  }
  return ColourTable{bits, *rgb};
}

// The signature ("GIF87a" or "GIF89a"), the logical screen descriptor and
// the global colour table when the flags announce one. The screen's size is
// not the picture's.
Result<Screen> ReadHeader(ByteReader& in) {
  const auto signature = in.Take(kSignatureSize);
  const std::string_view sig =
      signature ? std::string_view(reinterpret_cast<const char*>(signature->data()), kSignatureSize) : "";
  if (sig != "GIF87a" && sig != "GIF89a") return ErrorAtByte(0, "no GIF signature \"GIF87a\" or \"GIF89a\"");
  const auto screen = in.Take(kScreenSize);
  if (!screen) return ErrorAtByte(kSignatureSize, "logical screen descriptor cut short");
  const std::uint8_t flags = (*screen)[4];
  const int bits = (flags & 7) + 1;
  if (!(flags & 0x80)) return Screen{ColourTable{bits, {}}};
  auto global = ReadColourTable(in, bits, "global colour table");
  if (!global) return global.error();
  return Screen{*global};
}

// An extension's label and data sub-blocks; every extension (graphic control,
// comment, plain text, application or any other) is passed over alike.
Status SkipExtension(ByteReader& in) {
  const std::size_t at = in.Position();
  if (!in.Byte()) return ErrorAtByte(at, "extension label cut short");
  in.SkipSubBlocks();
  return {};
}

// The image descriptor behind its introducer: left, top, width, height and
// flags, then the local colour table when the flags announce one.
Result<ImageDescriptor> ReadImageDescriptor(ByteReader& in) {
  const std::size_t at = in.Position();
  const auto fields = in.Take(kDescriptorSize);
  if (!fields) return ErrorAtByte(at, "image descriptor cut short");
  ImageDescriptor image;
  image.size_at = at + 4;
  image.width = ReadLe16(*fields, 4);
  image.height = ReadLe16(*fields, 6);
  const std::uint8_t flags = (*fields)[8];
  image.interlaced = (flags & 0x40) != 0;
  if (flags & 0x80) {
    auto local = ReadColourTable(in, (flags & 7) + 1, "local colour table");
    if (!local) return local.error();
    image.local = *local;
  }
  return image;
}

// The most pixels that `bytes` bytes of image data can decode to: the n-th
// code of a run gives at most n pixels (each new string is one longer than an
// earlier one), and no string is longer than the table.
std::uint64_t MostPixels(std::size_t bytes, int min_code_size) {
  const std::uint64_t codes = static_cast<std::uint64_t>(bytes) * 8 / static_cast<std::uint64_t>(min_code_size + 1);
  constexpr std::uint64_t kLongest = kTableSize + 1;
  if (codes <= kLongest) return codes * (codes + 1) / 2;
  return kLongest * (kLongest + 1) / 2 + (codes - kLongest) * kLongest;
}

// Checked before the pixels are allocated: a size of at least one pixel each
// way, at most kMaxPicturePixels, and no more than the data can decode to
// unless the picture is small enough to be accepted anyway.
Status CheckImageSize(const ImageDescriptor& image, std::optional<int> min_code_size, std::size_t data_at,
                      std::size_t data_size) {
  const std::string size = std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels";
  if (image.width == 0 || image.height == 0) return ErrorAtByte(image.size_at, "image of " + size + " is empty");
  const std::uint64_t pixels = static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height);
  if (pixels > kMaxPicturePixels) {
    return ErrorAtByte(image.size_at,
                       "image of " + size + " is larger than " + std::to_string(kMaxPicturePixels) + " pixels");
  }
  if (pixels <= kPixelsAlwaysAccepted) return {};
  if (!min_code_size) return ErrorAtByte(data_at, "image data of " + size + " missing");
  if (pixels > MostPixels(data_size, *min_code_size)) {
    return ErrorAtByte(data_at, "image data of " + std::to_string(data_size) + " bytes cannot fill " + size);
  }
  return {};
}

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
    NextRow();
  }

 private:
  // Plain rows run top to bottom; interlaced ones in four passes: rows 0, 8,
  // 16, ... then 4, 12, ... then 2, 6, ... then 1, 3, 5, ...
  void NextRow() {
    if (!interlaced_) {
      ++y_;
      return;
    }
    static constexpr std::array<int, 4> kStart = {0, 4, 2, 1};
    static constexpr std::array<int, 4> kStep = {8, 8, 4, 2};
    y_ += kStep[static_cast<std::size_t>(pass_)];
    while (y_ >= dib_.header.height && pass_ < 3) {
      ++pass_;
      y_ = kStart[static_cast<std::size_t>(pass_)];
    }
  }

  PackedBitmap& dib_;
  std::size_t stride_;
  bool interlaced_;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  int pass_ = 0;
};

// The string table of LZW decoding: up to 4096 entries of a prefix code and a
// suffix character, the codes below the clear code standing for themselves.
// The code width grows by one bit whenever the next free code reaches the
// limit, up to 12 bits.
class LzwTable {
 public:
  explicit LzwTable(int min_code_size) : min_code_size_(min_code_size), clear_(1 << min_code_size) { Reset(); }

  int Clear() const { return clear_; }
  int End() const { return clear_ + 1; }
  int Width() const { return width_; }
  bool Holds(int code) const { return code < next_free_; }

  void Reset() {
    width_ = min_code_size_ + 1;
    limit_ = 2 * clear_;
    next_free_ = clear_ + 2;
  }

  // Pushes the characters of `code`'s string onto `stack`, last first, and
  // returns its first character. Entries made from broken data may chain in
  // circles; no real string is longer than the table.
  int Expand(int code, std::vector<int>& stack) const {
    while (code >= clear_ && stack.size() <= kTableSize) {
      stack.push_back(suffix_[static_cast<std::size_t>(code)]);
      code = prefix_[static_cast<std::size_t>(code)];
    }
    stack.push_back(code);
    return code;
  }

  // The next free entry, while the table has room.
  void Add(int prefix, int suffix) {
    if (next_free_ >= kTableSize) return;
    prefix_[static_cast<std::size_t>(next_free_)] = static_cast<std::uint16_t>(prefix);
    suffix_[static_cast<std::size_t>(next_free_)] = static_cast<std::uint16_t>(suffix);
    ++next_free_;
    if (next_free_ >= limit_ && limit_ < kTableSize) {
      ++width_;
      limit_ *= 2;
    }
  }

 private:
  int min_code_size_;
  int clear_;
  int width_ = 0;
  int limit_ = 0;
  int next_free_ = 0;
  std::array<std::uint16_t, kTableSize> prefix_{};
  std::array<std::uint16_t, kTableSize> suffix_{};
};

// LZW decoding of one image's data into the sink; stops at the end code, at
// the end of the data or when every pixel is filled. A code size above 11
// leaves no room in the table for the first codes: nothing is decoded.
void DecodeLzw(const std::vector<std::uint8_t>& data, int min_code_size, PixelSink& sink) {
  if (min_code_size > 11) return;
  LzwTable table(min_code_size);
  std::vector<int> stack;
  stack.reserve(kTableSize + 2);
  int previous = -1;  // none at the start of a run
  int first = 0;
  CodeReader reader(data);
  while (!sink.Full()) {
    const std::optional<int> read = reader.Read(table.Width());
    if (!read || *read == table.End()) break;
    const int code = *read;
    if (code == table.Clear()) {
      table.Reset();
      previous = -1;
      continue;
    }
    if (previous < 0) {
      // The first code of a run stands for itself.
      sink.Put(code);
      previous = code;
      first = code;
      continue;
    }
    stack.clear();
    if (table.Holds(code)) {
      first = table.Expand(code, stack);
    } else {
      // A code not yet in the table repeats the previous string's first character.
      stack.push_back(first);
      first = table.Expand(previous, stack);
    }
    for (auto it = stack.rbegin(); it != stack.rend() && !sink.Full(); ++it) sink.Put(*it);
    table.Add(previous, first);
    previous = code;
  }
}

int DepthFor(int table_bits) {
  if (table_bits == 1) return 1;
  return table_bits <= 4 ? 4 : 8;
}

// The packed block of an image: 1, 4 or 8 bits per pixel from the colour
// table's size, colours used and important both the table's entry count, a
// colour table of 2 to the power of the depth entries (black beyond the
// file's table) and pixels all at index 0.
PackedBitmap MakePackedBitmap(const ImageDescriptor& image, const ColourTable& table) {
  PackedBitmap dib;
  const int depth = DepthFor(table.bits);
  const std::uint32_t colour_count = 1u << table.bits;
  dib.header.width = image.width;
  dib.header.height = image.height;
  dib.header.bit_count = static_cast<std::uint16_t>(depth);
  dib.header.size_image = static_cast<std::uint32_t>(dib.RowBytes() * static_cast<std::size_t>(image.height));
  dib.header.colors_used = colour_count;
  dib.header.colors_important = colour_count;
  dib.colors.resize(std::size_t{1} << depth);
  const std::span<const std::uint8_t> rgb = table.rgb;
  for (std::size_t i = 0; i < colour_count && (i + 1) * 3 <= rgb.size(); ++i) {
    dib.colors[i] = {rgb[i * 3 + 2], rgb[i * 3 + 1], rgb[i * 3], 0};
  }
  dib.pixels.assign(dib.header.size_image, 0);
  return dib;
}

// The image behind its descriptor: the code size byte and the data
// sub-blocks, decoded with the local colour table or else the global one.
Result<PackedBitmap> DecodeImage(ByteReader& in, const ImageDescriptor& image, const Screen& screen) {
  const std::optional<std::uint8_t> min_code_size = in.Byte();
  const std::size_t data_at = in.Position();
  const std::vector<std::uint8_t> data = in.SubBlocks();
  if (Status fits = CheckImageSize(image, min_code_size, data_at, data.size()); !fits) return fits.error();
  PackedBitmap dib = MakePackedBitmap(image, image.local ? *image.local : screen.global);
  if (min_code_size) {
    PixelSink sink(dib, image.interlaced);
    DecodeLzw(data, *min_code_size, sink);
  }
  return dib;
}

// Reads the blocks behind the header up to the first image and decodes it;
// stray bytes between blocks are passed over.
Result<PackedBitmap> DecodeFirstImage(ByteReader& in, const Screen& screen) {
  for (;;) {
    const std::size_t at = in.Position();
    const std::optional<std::uint8_t> introducer = in.Byte();
    if (!introducer) return ErrorAtByte(at, "no image before the end of the data");
    if (*introducer == kTrailer) return ErrorAtByte(at, "trailer before any image");
    if (*introducer == kExtension) {
      if (Status skipped = SkipExtension(in); !skipped) return skipped.error();
    } else if (*introducer == kImage) {
      const auto image = ReadImageDescriptor(in);
      if (!image) return image.error();
      return DecodeImage(in, *image, screen);
    }
  }
}

}  // namespace

Result<Picture> DecodeGif(std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes);
  const auto screen = ReadHeader(in);
  if (!screen) return screen.error();
  auto dib = DecodeFirstImage(in, *screen);
  if (!dib) return dib.error();
  Picture picture;
  picture.packed = std::move(*dib);
  picture.palette = CreateDibPalette(picture.packed);
  picture.bitmap = MakeDeviceBitmap(picture.packed);
  return picture;
}

}  // namespace zephyra::images
