/*
 * Decodes GIF files built with GifHeader and AppendImage through DecodeGif and checks the Picture
 * it returns. That Picture holds a packed block with a 40-byte header, a colour table of 2 to the
 * bit depth entries and bottom-up rows; a bitmap of colours; and a palette. The tests cover the
 * depth chosen from the colour count, global, local and missing tables, interlaced rows, skipped
 * extensions and later images, data cut short, and the reasons given for refused files. TableColor
 * and Pattern give the expected colours and indexes, and ExpectPixels compares both at every
 * pixel.
 */
#include "images/gif_reader.h"

#include <gtest/gtest.h>

#include "support/picture_builder.h"

namespace zephyra::images {
namespace {

using testing::AppendImage;
using testing::Bytes;
using testing::GifHeader;
using testing::RgbTable;

// The colour table entry i of RgbTable() as 0x00RRGGBB.
std::uint32_t TableColor(int i) {
  // Red is i * 16, green 255 - i and blue i * 3, each cut to 8 bits, so entry 1 is 16, 254, 3.
  return static_cast<std::uint32_t>((i * 16) & 0xFF) << 16 |
         static_cast<std::uint32_t>((255 - i) & 0xFF) << 8 | static_cast<std::uint32_t>((i * 3) & 0xFF);
}

std::vector<int> Pattern(int width, int height, int colours) {
  std::vector<int> pixels;
  for (int y = 0; y < height; ++y) {
    // The index is (x + 2y) mod colours, so neighbouring rows differ by two.
    for (int x = 0; x < width; ++x) pixels.push_back((x + 2 * y) % colours);
  }
  return pixels;
}

void ExpectPixels(const Picture& picture, const std::vector<int>& indexes,
                  bool black_table = false) {
  const PackedBitmap& dib = picture.packed;
  for (int y = 0; y < dib.header.height; ++y) {
    for (int x = 0; x < dib.header.width; ++x) {
      // Expected indexes are laid out top row first, at y * width + x.
      const int want = indexes[static_cast<std::size_t>(y * dib.header.width + x)];
      ASSERT_EQ(dib.IndexAt(x, y), static_cast<std::uint32_t>(want)) << x << "," << y;
      // With black_table set, every expected colour is 0, as when the file carries no table.
      ASSERT_EQ(picture.bitmap.At(x, y), black_table ? 0u : TableColor(want)) << x << "," << y;
    }
  }
}

TEST(GifReader, DepthAndColourTableFollowTheTableSize) {
  struct Case {
    int table_bits;
    int depth;
  };
  // The depth is the smallest of 1, 4 and 8 bits that holds the colour count: 2 colours take 1
  // bit, 4 to 16 take 4, and 32 or 256 take 8.
  for (const Case c : {Case{1, 1}, Case{2, 4}, Case{3, 4}, Case{4, 4}, Case{5, 8}, Case{8, 8}}) {
    const int colours = 1 << c.table_bits;
    Bytes file = GifHeader(11, 3, c.table_bits, RgbTable(colours));
    const std::vector<int> pixels = Pattern(11, 3, colours);
    // The code size byte is at least 2, so a 2-colour image still uses 2.
    AppendImage(file, 11, 3, pixels, std::max(2, c.table_bits));
    file.push_back(0x3B);
    const Result<Picture> picture = DecodeGif(file);
    ASSERT_TRUE(picture) << c.table_bits;
    const BitmapInfoHeader& h = picture->packed.header;
    EXPECT_EQ(h.size, 40u);
    EXPECT_EQ(h.width, 11);
    EXPECT_EQ(h.height, 3);
    EXPECT_EQ(h.planes, 1);
    EXPECT_EQ(h.bit_count, c.depth);
    EXPECT_EQ(h.compression, 0u);
    EXPECT_EQ(h.colors_used, static_cast<std::uint32_t>(colours));
    EXPECT_EQ(h.colors_important, static_cast<std::uint32_t>(colours));
    // The packed table has 2 to the depth entries, so 4 colours at depth 4 give 16 entries with
    // the last 12 black. Colours used and the palette keep the real count.
    ASSERT_EQ(picture->packed.colors.size(), std::size_t{1} << c.depth);
    for (std::size_t i = 0; i < picture->packed.colors.size(); ++i) {
      const RgbQuad q = picture->packed.colors[i];
      const std::uint32_t rgb = static_cast<std::uint32_t>(q.red) << 16 | q.green << 8 | q.blue;
      EXPECT_EQ(rgb, i < static_cast<std::size_t>(colours) ? TableColor(static_cast<int>(i)) : 0u)
          << "entries beyond the colour count are black";
    }
    // Rows pad to 32 bits: 11 pixels take 4 bytes at 1 bit, 8 bytes at 4 bits (44 bits) and 12
    // bytes at 8 bits (88 bits).
    const std::size_t row_bytes = (11 * static_cast<std::size_t>(c.depth) + 31) / 32 * 4;
    EXPECT_EQ(picture->packed.pixels.size(), row_bytes * 3);
    EXPECT_EQ(h.size_image, row_bytes * 3);
    ExpectPixels(*picture, pixels);
    ASSERT_TRUE(picture->palette);
    EXPECT_EQ(picture->palette->version, 0x300);
    EXPECT_EQ(picture->palette->entries.size(), static_cast<std::size_t>(colours));
    EXPECT_EQ(picture->palette->entries[1], (PaletteEntry{16, 254, 3, 0}));
  }
}

TEST(GifReader, RowsAreStoredBottomUpAndPackedHighBitsFirst) {
  Bytes file = GifHeader(3, 2, 1, RgbTable(2));
  AppendImage(file, 3, 2, {1, 0, 1, 0, 1, 1}, 2);
  file.push_back(0x3B);
  const Result<Picture> picture = DecodeGif(file);
  ASSERT_TRUE(picture);
  // The top row 1, 0, 1 packs to 0xA0 and the bottom row 0, 1, 1 to 0x60. The bottom row comes
  // first, and each row is padded to 4 bytes.
  const std::vector<std::uint8_t> want = {0x60, 0, 0, 0, 0xA0, 0, 0, 0};
  EXPECT_EQ(picture->packed.pixels, want) << "bottom row first, each padded to 4 bytes";
  const std::vector<std::uint8_t> bytes = picture->packed.ToBytes();
  // The bytes are 40 header bytes, 2 table entries of 4 bytes, and 8 pixel bytes.
  ASSERT_EQ(bytes.size(), 40u + 2 * 4 + 8);
  EXPECT_EQ(bytes[0], 40);
  EXPECT_EQ(bytes[40 + 4], 3) << "second colour: blue, green, red, 0";
  EXPECT_EQ(bytes[40 + 5], 254);
  EXPECT_EQ(bytes[40 + 6], 16);
  EXPECT_EQ(bytes[40 + 7], 0);
}

TEST(GifReader, TablesFromGlobalLocalOrNone) {
  const std::vector<int> pixels = Pattern(5, 4, 4);
  {
    // No global table: the flags still give the colour count; the table is black.
    Bytes file = GifHeader(5, 4, 2, {});
    AppendImage(file, 5, 4, pixels, 2);
    file.push_back(0x3B);
    const auto picture = DecodeGif(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->packed.header.colors_used, 4u);
    EXPECT_EQ(picture->packed.header.bit_count, 4);
    ExpectPixels(*picture, pixels, /*black_table=*/true);
  }
  {
    // A local table rules the image and the bit depth.
    Bytes file = GifHeader(5, 4, 1, {});
    // The local table has 16 entries at 4 bits, so colours used follows it rather than the global
    // flags of 2 colours.
    AppendImage(file, 5, 4, pixels, 2, false, RgbTable(16), 4);
    file.push_back(0x3B);
    const auto picture = DecodeGif(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->packed.header.colors_used, 16u);
    EXPECT_EQ(picture->packed.header.bit_count, 4);
    ExpectPixels(*picture, pixels);
  }
  {
    // A local table wins over the global one.
    Bytes global(4 * 3, 0x55);
    Bytes file = GifHeader(5, 4, 2, global);
    AppendImage(file, 5, 4, pixels, 2, false, RgbTable(4), 2);
    file.push_back(0x3B);
    const auto picture = DecodeGif(file);
    ASSERT_TRUE(picture);
    ExpectPixels(*picture, pixels);
  }
}

TEST(GifReader, InterlacedRowsFillInFourPasses) {
  const int height = 11;
  // For 11 rows, pass 1 takes every 8th row from 0 (rows 0 and 8), pass 2 every 8th from 4, pass 3
  // every 4th from 2, and pass 4 the odd rows.
  const std::vector<int> order = {0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9};
  std::vector<int> stream;  // row r holds colour r % 16, two pixels wide
  for (const int row : order) {
    stream.push_back(row);
    stream.push_back(row);
  }
  Bytes file = GifHeader(2, height, 4, RgbTable(16));
  AppendImage(file, 2, height, stream, 4, /*interlaced=*/true);
  file.push_back(0x3B);
  const auto picture = DecodeGif(file);
  ASSERT_TRUE(picture);
  // Each row carries its own number as its colour, so index y at row y shows that every streamed
  // row landed in its place.
  for (int y = 0; y < height; ++y) EXPECT_EQ(picture->packed.IndexAt(1, y), static_cast<std::uint32_t>(y));
}

TEST(GifReader, FirstImageOfSeveralAndExtensionsSkipped) {
  Bytes file = GifHeader(200, 100, 2, RgbTable(4));
  // Graphic control, comment, application and unknown extensions.
  for (const Bytes& ext : {Bytes{0x21, 0xF9, 4, 1, 0, 0, 2, 0}, Bytes{0x21, 0xFE, 3, 'a', 'b', 'c', 0},
                           Bytes{0x21, 0xFF, 2, 'x', 'y', 1, 'z', 0}, Bytes{0x21, 0x77, 0}}) {
    file.insert(file.end(), ext.begin(), ext.end());
  }
  file.push_back(0x00);  // a stray byte between blocks is passed over
  const std::vector<int> first = Pattern(5, 4, 4);
  AppendImage(file, 5, 4, first, 2);
  // A second 7 x 7 image with its own 8-entry table follows and must not be read.
  AppendImage(file, 7, 7, std::vector<int>(49, 3), 2, false, RgbTable(8), 3);
  file.push_back(0x3B);
  const auto picture = DecodeGif(file);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->packed.header.width, 5) << "the first image's size, not the screen's";
  EXPECT_EQ(picture->packed.header.height, 4);
  ExpectPixels(*picture, first);
}

TEST(GifReader, CutShortDataKeepsTheRowsDecoded) {
  const std::vector<int> pixels = Pattern(8, 6, 4);
  Bytes file = GifHeader(8, 6, 2, RgbTable(4));
  AppendImage(file, 8, 6, pixels, 2);
  const auto whole = DecodeGif(file);  // no trailer: the image counts
  ASSERT_TRUE(whole);
  ExpectPixels(*whole, pixels);

  // Keep the header, table, descriptor and about half the image data.
  const std::size_t header = 13 + 12 + 10;
  // After it come the code size byte, the first sub-block's length byte and 16 of its data bytes.
  file.resize(header + 1 + 1 + 16);
  const auto cut = DecodeGif(file);
  ASSERT_TRUE(cut);
  int decoded = 0;
  for (int y = 0; y < 6; ++y) {
    bool row_matches = true;
    for (int x = 0; x < 8; ++x) {
      const std::uint32_t got = cut->packed.IndexAt(x, y);
      if (got != static_cast<std::uint32_t>(pixels[static_cast<std::size_t>(y * 8 + x)])) row_matches = false;
      if (y >= 4) {
        EXPECT_EQ(got, 0u) << "rows past the data stay at index 0";
      }
    }
    if (row_matches) ++decoded;
  }
  // About half the data is kept, so at least 3 of the 6 rows must come out whole.
  EXPECT_GE(decoded, 3);
}

TEST(GifReader, RejectsWhatIsNoPictureAndSaysWhy) {
  Bytes good = GifHeader(4, 4, 2, RgbTable(4));
  AppendImage(good, 4, 4, Pattern(4, 4, 4), 2);
  good.push_back(0x3B);
  ASSERT_TRUE(DecodeGif(good));

  // Overwrites one byte of a copy; byte 4 is the version digit after the 8.
  auto with = [&](std::size_t at, std::uint8_t byte) {
    Bytes b = good;
    b[at] = byte;
    return b;
  };
  Bytes huge = GifHeader(4, 4, 2, RgbTable(4));
  AppendImage(huge, 4, 4, Pattern(4, 4, 4), 2);
  // The image descriptor follows the 25 bytes of header, screen descriptor and table. Its width
  // sits at bytes 30 and 31 and its height at 32 and 33, low byte first.
  huge[13 + 12 + 5] = 0xFF;  // width 65535
  huge[13 + 12 + 6] = 0xFF;
  huge[13 + 12 + 7] = 0xFF;  // height 65535
  huge[13 + 12 + 8] = 0xFF;
  Bytes big = huge;
  // 0x07D0 is 2000, and 2000 x 2000 is under the 16777216 limit, so only the check against the
  // data length refuses it.
  big[13 + 12 + 5] = 0xD0;  // 2000 x 2000 from a few bytes of data
  big[13 + 12 + 6] = 0x07;
  big[13 + 12 + 7] = 0xD0;
  big[13 + 12 + 8] = 0x07;
  Bytes zero = good;
  zero[13 + 12 + 5] = 0;
  zero[13 + 12 + 6] = 0;

  Bytes trailer_only = GifHeader(4, 4, 2, RgbTable(4));
  trailer_only.push_back(0x3B);
  Bytes extension_cut = GifHeader(4, 4, 2, RgbTable(4));
  extension_cut.push_back(0x21);
  Bytes local_table_cut = GifHeader(4, 4, 2, {});
  AppendImage(local_table_cut, 4, 4, Pattern(4, 4, 4), 2, false, RgbTable(8), 3);
  // With no global table the local table starts at 23; 43 bytes leave 20 of its 24.
  local_table_cut.resize(13 + 10 + 20);

  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;
  };
  // The screen descriptor starts at 6, the global table at 13 and the first block at 25. Byte 35
  // is the code size byte and 36 begins the image data, so a cut at 35 bytes stops before the code
  // size.
  const Case cases[] = {
      {"empty", {}, "no GIF signature \"GIF87a\" or \"GIF89a\" (at byte 0)"},
      {"version", with(4, '8'), "no GIF signature \"GIF87a\" or \"GIF89a\" (at byte 0)"},
      {"not a gif", Bytes{'B', 'M', 0, 0}, "no GIF signature \"GIF87a\" or \"GIF89a\" (at byte 0)"},
      {"screen cut short", Bytes(good.begin(), good.begin() + 10), "logical screen descriptor cut short (at byte 6)"},
      {"table cut short", Bytes(good.begin(), good.begin() + 20), "global colour table of 4 entries cut short (at byte 13)"},
      {"header only", Bytes(good.begin(), good.begin() + 25), "no image before the end of the data (at byte 25)"},
      {"trailer before any image", trailer_only, "trailer before any image (at byte 25)"},
      {"extension without its label", extension_cut, "extension label cut short (at byte 26)"},
      {"descriptor cut short", Bytes(good.begin(), good.begin() + 30), "image descriptor cut short (at byte 26)"},
      {"local table cut short", local_table_cut, "local colour table of 8 entries cut short (at byte 23)"},
      {"huge size in a tiny file", huge, "image of 65535 x 65535 pixels is larger than 16777216 pixels (at byte 30)"},
      {"more pixels than the data can hold", big, "image data of 10 bytes cannot fill 2000 x 2000 pixels (at byte 36)"},
      {"no image data", Bytes(big.begin(), big.begin() + 35), "image data of 2000 x 2000 pixels missing (at byte 35)"},
      {"zero width", zero, "image of 0 x 4 pixels is empty (at byte 30)"},
  };
  for (const Case& c : cases) {
    const auto picture = DecodeGif(c.bytes);
    ASSERT_FALSE(picture) << c.name;
    EXPECT_EQ(picture.reason(), c.reason) << c.name;
  }
}

// A code size byte above 11 leaves no room in the table for the first codes:
// the image keeps all its pixels at index 0, as when its data ends at once.
TEST(GifReader, CodeSizeAboveElevenDecodesNothing) {
  for (const int code_size : {12, 13, 255}) {
    Bytes file = GifHeader(4, 2, 2, RgbTable(4));
    AppendImage(file, 4, 2, Pattern(4, 2, 4), 2);
    // Byte 35, right after the image descriptor, is the code size byte.
    file[13 + 12 + 10] = static_cast<std::uint8_t>(code_size);
    const auto picture = DecodeGif(file);
    ASSERT_TRUE(picture) << code_size << ": " << picture.reason();
    ExpectPixels(*picture, std::vector<int>(8, 0));
  }
}

}  // namespace
}  // namespace zephyra::images
