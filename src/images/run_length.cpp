#include "images/run_length.h"

namespace zephyra::images {
namespace {

class RunLengthDecoder {
 public:
  RunLengthDecoder(std::span<const std::uint8_t> data, PackedBitmap& dib)
      : data_(data), dib_(dib), bits_(dib.header.bit_count), row_bytes_(dib.RowBytes()) {}

  void Decode() {
    while (y_ < dib_.header.height && pos_ + 2 <= data_.size()) {
      const std::uint8_t count = data_[pos_];
      const std::uint8_t code = data_[pos_ + 1];
      pos_ += 2;
      if (count > 0) {
        Run(count, code);
      } else if (!Escape(code)) {
        return;
      }
    }
  }

 private:
  // `count` pixels from the one byte `code`, up to the row end.
  void Run(std::uint8_t count, std::uint8_t code) {
    for (std::size_t i = 0; i < count && x_ < dib_.header.width; ++i) Put(Pixel(code, i));
  }

  // The codes behind a zero count; false when decoding ends.
  bool Escape(std::uint8_t code) {
    switch (code) {
      case 0:  // end of row
        x_ = 0;
        ++y_;
        return true;
      case 1:  // end of picture
        return false;
      case 2:
        return Move();
      default:
        return Literal(code);
    }
  }

  // Moves right and up by the next two bytes.
  bool Move() {
    if (pos_ + 2 > data_.size()) return false;
    x_ += data_[pos_];
    y_ += data_[pos_ + 1];
    pos_ += 2;
    return true;
  }

  // `count` pixels as they stand, padded to an even byte count.
  bool Literal(std::uint8_t count) {
    const std::size_t bytes = bits_ == 8 ? count : (count + 1u) / 2;
    if (pos_ + bytes > data_.size()) return false;
    for (std::size_t i = 0; i < count; ++i) Put(Pixel(data_[pos_ + (bits_ == 8 ? i : i / 2)], i));
    pos_ += bytes + (bytes % 2);
    return true;
  }

  // The pixel `i` of a run or literal byte: 4-bit pictures take nibbles high first.
  std::uint8_t Pixel(std::uint8_t byte, std::size_t i) const {
    return bits_ == 8 ? byte : static_cast<std::uint8_t>(i % 2 == 0 ? byte >> 4 : byte & 0x0F);
  }

  void Put(std::uint8_t index) {
    if (x_ < dib_.header.width && y_ < dib_.header.height) {
      std::uint8_t& byte = dib_.pixels[static_cast<std::size_t>(y_) * row_bytes_ +
                                       static_cast<std::size_t>(bits_ == 8 ? x_ : x_ / 2)];
      if (bits_ == 8) {
        byte = index;
      } else {
        byte |= static_cast<std::uint8_t>((index & 0x0F) << (x_ % 2 == 0 ? 4 : 0));
      }
    }
    ++x_;
  }

  std::span<const std::uint8_t> data_;
  PackedBitmap& dib_;
  int bits_;
  std::size_t row_bytes_;
  std::size_t pos_ = 0;
  std::int64_t x_ = 0;
  std::int64_t y_ = 0;
};

}  // namespace

void DecodeRunLength(std::span<const std::uint8_t> data, PackedBitmap& dib) { RunLengthDecoder(data, dib).Decode(); }

}  // namespace zephyra::images
