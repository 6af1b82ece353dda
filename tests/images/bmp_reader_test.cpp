/*
 * Decodes BMP files built from BmpLayout values with DecodeBmp and checks both results: the packed
 * block, with its header, colour table and bottom-up rows, and the bitmap of colours. The tests
 * cover indexed, true-colour, bit-field, top-down, run-length and longer-header files. They also
 * cover broken files, whose expected reasons name the byte where reading stopped. Drawn and
 * RunLengthBmp turn readable rows of values, or encoded run-length bytes, into layouts and files.
 * Throughout, y 0 is the top row, both in the values given to Drawn and in IndexAt and At.
 */
#include "images/bmp_reader.h"

#include <gtest/gtest.h>

#include "support/picture_builder.h"

namespace zephyra::images {
namespace {

using testing::BmpLayout;
using testing::Bytes;
using testing::MakeBmp;

// A 5 x 3 picture at each bit count: rows given as colours, packed here.
BmpLayout Drawn(int bit_count, const std::vector<std::uint32_t>& table,
              const std::vector<std::vector<std::uint32_t>>& values) {
  // Colours used follows the table size, so an empty table leaves it at 0.
  BmpLayout layout;
  layout.bit_count = bit_count;
  layout.table = table;
  layout.colors_used = static_cast<std::uint32_t>(table.size());
  layout.height = static_cast<int>(values.size());
  layout.width = static_cast<int>(values[0].size());
  for (const auto& row : values) {
    Bytes packed;
    if (bit_count < 8) {
      // Below 8 bits a row takes whole bytes only, with no padding to 4: 5 pixels at 4 bits give
      // (20 + 7) / 8 = 3 bytes.
      packed.assign((row.size() * static_cast<std::size_t>(bit_count) + 7) / 8, 0);
      for (std::size_t x = 0; x < row.size(); ++x) {
        const std::size_t bit = x * static_cast<std::size_t>(bit_count);
        // Pixels fill high bits first. At 4 bits, pixel 0 shifts by 8 - 4 - 0 = 4 into the high
        // nibble and pixel 1 shifts by 0 into the low one. At 1 bit, pixel 2 shifts by 5.
        packed[bit / 8] |= static_cast<std::uint8_t>(row[x] << (8 - bit_count - bit % 8));
      }
    } else {
      for (const std::uint32_t v : row) {
        // At 8 bits and above, each value is written low byte first over bit_count / 8 bytes, so
        // 0xF800 at 16 bits becomes 0x00, 0xF8.
        for (int b = 0; b < bit_count / 8; ++b) packed.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
      }
    }
    layout.rows.push_back(packed);
  }
  return layout;
}

TEST(BmpReader, IndexedPicturesOfOneFourAndEightBits) {
  const std::vector<std::vector<std::uint32_t>> values = {{0, 1, 1, 0, 1}, {1, 0, 0, 1, 1}, {1, 1, 0, 0, 0}};
  for (const int bits : {1, 4, 8}) {
    const std::vector<std::uint32_t> table = {0x102030, 0xA0B0C0};
    const auto picture = DecodeBmp(MakeBmp(Drawn(bits, table, values)));
    ASSERT_TRUE(picture) << bits;
    const PackedBitmap& dib = picture->packed;
    EXPECT_EQ(dib.header.bit_count, bits);
    EXPECT_EQ(dib.header.height, 3);
    // Rows are padded to whole 32-bit words. 5 pixels at 8 bits are 40 bits, giving 8 bytes; at 4
    // or 1 bit they are 20 or 5 bits, giving 4.
    EXPECT_EQ(dib.RowBytes(), bits == 8 ? 8u : 4u) << "5 pixels padded to 4 bytes";
    ASSERT_EQ(dib.colors.size(), 2u) << "colours used 2";
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        const std::uint32_t index = values[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        EXPECT_EQ(dib.IndexAt(x, y), index);
        EXPECT_EQ(picture->bitmap.At(x, y), table[index]) << bits << ": " << x << "," << y;
      }
    }
    ASSERT_TRUE(picture->palette);
    EXPECT_EQ(picture->palette->entries.size(), 2u);
    // Palette entries hold red, green, blue and flags, so 0xA0B0C0 gives 0xA0, 0xB0, 0xC0, the
    // reverse of the table's byte order.
    EXPECT_EQ(picture->palette->entries[1], (PaletteEntry{0xA0, 0xB0, 0xC0, 0}));
  }
}

TEST(BmpReader, ColoursUsedZeroMeansAFullTable) {
  std::vector<std::uint32_t> table(256);
  // Entry i has red i and blue 255 - i, so no two indexes share a colour.
  for (std::uint32_t i = 0; i < 256; ++i) table[i] = i << 16 | (255 - i);
  BmpLayout layout = Drawn(8, table, {{7, 200}, {255, 0}});
  // With colours used 0, an 8-bit file carries 2 to the 8th, 256 entries.
  layout.colors_used = 0;
  const auto picture = DecodeBmp(MakeBmp(layout));
  ASSERT_TRUE(picture);
  ASSERT_TRUE(picture->palette);
  EXPECT_EQ(picture->palette->entries.size(), 256u);
  EXPECT_EQ(picture->packed.colors.size(), 256u);
  EXPECT_EQ(picture->bitmap.At(1, 0), table[200]);
  EXPECT_EQ(picture->bitmap.At(0, 1), table[255]);
  // CreateDibPalette on the packed block must give the same entries as the palette DecodeBmp
  // returned.
  const auto palette = CreateDibPalette(picture->packed);
  ASSERT_TRUE(palette);
  EXPECT_EQ(palette->entries, picture->palette->entries);
}

TEST(BmpReader, TrueColourPicturesHaveNoPalette) {
  const std::vector<std::vector<std::uint32_t>> values = {{0x112233, 0xFFFFFF, 0x000000}, {0x0000FF, 0x00FF00, 0xFF0000}};
  const auto picture = DecodeBmp(MakeBmp(Drawn(24, {}, values)));
  ASSERT_TRUE(picture);
  EXPECT_FALSE(picture->palette);
  EXPECT_TRUE(picture->packed.colors.empty());
  // Three 24-bit pixels take 9 bytes, padded to 12.
  EXPECT_EQ(picture->packed.RowBytes(), 12u);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(picture->bitmap.At(x, y), values[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
  }

  const auto rgb32 = DecodeBmp(MakeBmp(Drawn(32, {}, values)));
  ASSERT_TRUE(rgb32);
  EXPECT_EQ(rgb32->bitmap.At(0, 0), 0x112233u);

  // 5-6-5 bit fields: pure red, green and blue.
  BmpLayout fields = Drawn(16, {}, {{0xF800, 0x07E0, 0x001F}});
  // Compression 3 at 16 bits takes the three masks after the header, and each field is scaled to 8
  // bits, so the full 5-bit red of 0xF800 gives 0xFF.
  fields.compression = 3;
  fields.masks = {0xF800, 0x07E0, 0x001F};
  const auto rgb565 = DecodeBmp(MakeBmp(fields));
  ASSERT_TRUE(rgb565);
  EXPECT_EQ(rgb565->bitmap.At(0, 0), 0xFF0000u);
  EXPECT_EQ(rgb565->bitmap.At(1, 0), 0x00FF00u);
  EXPECT_EQ(rgb565->bitmap.At(2, 0), 0x0000FFu);
  // The packed block keeps the masks: 40 header bytes, 12 mask bytes, and one row of 3 x 16 bits
  // padded to 8 bytes.
  EXPECT_EQ(rgb565->packed.ToBytes().size(), 40u + 12 + 8) << "masks follow the header";

  // Without compression 3, a 16-bit file is read as 5-5-5, so 0x7C00 is full red and 0x03E0 full
  // green.
  const auto rgb555 = DecodeBmp(MakeBmp(Drawn(16, {}, {{0x7C00, 0x03E0}})));
  ASSERT_TRUE(rgb555);
  EXPECT_EQ(rgb555->bitmap.At(0, 0), 0xFF0000u);
  EXPECT_EQ(rgb555->bitmap.At(1, 0), 0x00FF00u);
}

TEST(BmpReader, TopDownRowsBecomeBottomUp) {
  BmpLayout layout = Drawn(8, {0x000000, 0xFFFFFF}, {{1, 1}, {0, 0}});
  const auto up = DecodeBmp(MakeBmp(layout));
  layout.top_down = true;
  const auto down = DecodeBmp(MakeBmp(layout));
  ASSERT_TRUE(up && down);
  // The decoded header keeps a positive height and stores rows bottom-up, so both files give the
  // same pixel bytes.
  EXPECT_EQ(down->packed.header.height, 2);
  EXPECT_EQ(down->packed.pixels, up->packed.pixels);
  EXPECT_EQ(down->bitmap.At(0, 0), 0xFFFFFFu);
}

TEST(BmpReader, RejectsBrokenFilesAndSaysWhy) {
  // This is 3 x 2 pixels at 8 bits with 2 entries. The 14 + 40 header bytes end at 54, the table
  // at 62 and the two 4-byte rows at 70; the offsets in the cases below follow from this.
  const BmpLayout good = Drawn(8, {0, 0xFFFFFF}, {{0, 1, 1}, {1, 0, 0}});
  const Bytes file = MakeBmp(good);
  ASSERT_TRUE(DecodeBmp(file));
  // Writes a 32-bit value low byte first into a copy: at 18 for the width, 22 for the height, 28
  // for the bit count, 46 for colours used or 14 for the header size.
  auto patched = [&](std::size_t at, std::uint32_t value) {
    Bytes b = file;
    b[at] = static_cast<std::uint8_t>(value);
    b[at + 1] = static_cast<std::uint8_t>(value >> 8);
    b[at + 2] = static_cast<std::uint8_t>(value >> 16);
    b[at + 3] = static_cast<std::uint8_t>(value >> 24);
    return b;
  };
  Bytes no_bm = file;
  no_bm[1] = 'A';
  BmpLayout rle24 = Drawn(24, {}, {{1}});
  rle24.compression = 1;
  BmpLayout rle_top_down = good;
  rle_top_down.compression = 1;
  rle_top_down.top_down = true;
  BmpLayout fields = Drawn(16, {}, {{0xF800}});
  fields.compression = 3;
  fields.masks = {0xF800, 0x07E0, 0x001F};
  const Bytes masks_cut = [&] {
    Bytes b = MakeBmp(fields);
    // Cutting the file to 62 bytes leaves only 8 of the 12 mask bytes behind the 40-byte header.
    b.resize(14 + 40 + 8);
    return b;
  }();
  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;
  };
  // The size limit is 16777216 pixels, 2 to the 24th, and it is reported at byte 18 even when the
  // height is what is too large. The lowest height, 0x80000000, shows as 2147483648 rows. A cut at
  // 69 bytes leaves 7 of the 8 pixel bytes behind byte 62.
  const Case cases[] = {
      {"empty", {}, "file header cut short (at byte 0)"},
      {"not BM", no_bm, "no BMP signature \"BM\" (at byte 0)"},
      {"file header only", Bytes(file.begin(), file.begin() + 14), "information header cut short (at byte 14)"},
      {"info header cut short", Bytes(file.begin(), file.begin() + 40), "information header cut short (at byte 14)"},
      {"colour table cut short", Bytes(file.begin(), file.begin() + 60), "colour table of 2 entries cut short (at byte 54)"},
      {"pixels cut short", Bytes(file.begin(), file.end() - 1),
       "pixel rows cut short: 2 rows of 4 bytes announced, only 7 bytes follow (at byte 62)"},
      {"huge width in a tiny file", patched(18, 0x7FFFFFFF),
       "picture of 2147483647 x 2 pixels is larger than 16777216 pixels (at byte 18)"},
      {"huge height in a tiny file", patched(22, 0x40000000),
       "picture of 3 x 1073741824 pixels is larger than 16777216 pixels (at byte 18)"},
      {"negative width", patched(18, 0xFFFFFFFE), "width -2 is not positive (at byte 18)"},
      {"zero height", patched(22, 0), "height is 0 (at byte 22)"},
      {"lowest height", patched(22, 0x80000000),
       "picture of 3 x 2147483648 pixels is larger than 16777216 pixels (at byte 18)"},
      {"colour count beyond the file", patched(46, 0x40000000),
       "colour table of 1073741824 entries cut short (at byte 54)"},
      {"bit count 7", patched(28, 7), "bit count 7 is not 1, 4, 8, 16, 24 or 32 (at byte 28)"},
      {"header size past the file", patched(14, 5000),
       "information header of 5000 bytes runs past the end of the file (at byte 14)"},
      {"core header", patched(14, 12), "information header size 12 is below 40 (at byte 14)"},
      {"run-length for 24 bits", MakeBmp(rle24), "compression 1 does not go with 24 bits per pixel (at byte 30)"},
      {"run-length rows top-down", MakeBmp(rle_top_down), "run-length picture with rows top-down (at byte 22)"},
      {"bit-field masks cut short", masks_cut, "bit-field masks cut short (at byte 54)"},
  };
  for (const Case& c : cases) {
    const auto picture = DecodeBmp(c.bytes);
    ASSERT_FALSE(picture) << c.name;
    EXPECT_EQ(picture.reason(), c.reason) << c.name;
  }
}

// A run-length picture of 6 x 4 pixels from its encoded bytes (bottom row first).
Bytes RunLengthBmp(int bits, const Bytes& data) {
  BmpLayout layout;
  layout.width = 6;
  layout.height = 0;  // the rows are the encoded data
  layout.bit_count = bits;
  // Compression 1 goes with 8 bits and 2 with 4 bits.
  layout.compression = bits == 8 ? 1 : 2;
  layout.colors_used = 16;
  // Index i has the grey i * 0x111111, so a pixel's colour is its index times 0x111111.
  for (std::uint32_t i = 0; i < 16; ++i) layout.table.push_back(i * 0x111111);
  Bytes file = MakeBmp(layout);
  // The height is set only after MakeBmp, so the layout needs no rows, and the encoded data lands
  // right after the 16-entry table.
  file[22] = 4;  // the height field
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

TEST(BmpReader, RunLengthPictures) {
  struct Case {
    const char* name;
    int bits;
    Bytes data;
    std::vector<std::string> rows;  // top to bottom, one hex digit a pixel
  };
  // Data is read as byte pairs. A count and an index make a run; 0, 0 ends the row; 0, 1 ends the
  // picture; 0, 2, dx, dy moves right and up; and 0, n with n of 3 or more copies n literal
  // indexes, padded to an even byte count. In the first case, 3, 5, 3, 6 paint the bottom row
  // 555666, 0, 0 moves up a row, 2, 7 paint 77, and 0, 1 ends; pixels never reached stay 0.
  const Case cases[] = {
      {"runs and row ends", 8, {3, 5, 3, 6, 0, 0, 2, 7, 0, 0, 0, 1},
       {"000000", "000000", "770000", "555666"}},
      {"literal pixels padded to even bytes", 8, {0, 3, 1, 2, 3, 0, 1, 9, 0, 0, 6, 4, 0, 1},
       {"000000", "000000", "444444", "123900"}},
      {"move right and up", 8, {1, 1, 0, 2, 2, 1, 2, 8, 0, 1}, {"000000", "000000", "000880", "100000"}},
      {"long runs are cut at the row end", 8, {200, 3, 0, 1}, {"000000", "000000", "000000", "333333"}},
      {"data cut short keeps what came", 8, {6, 2, 0, 0, 6, 3, 0, 3, 1}, {"000000", "000000", "333333", "222222"}},
      {"four bits: nibbles high first", 4, {5, 0x12, 0, 0, 0, 5, 0xAB, 0xCD, 0xE0, 0, 0, 1},
       {"000000", "000000", "ABCDE0", "121210"}},
  };
  // In the move case, 1, 1 puts 1 at x 0, then 0, 2, 2, 1 moves to x 3 one row up, and 2, 8 paint
  // x 3 and 4. At 4 bits, a run of 5 with byte 0x12 alternates the nibbles 1 and 2. The 5 literal
  // nibbles take 3 bytes plus one pad byte.
  for (const Case& c : cases) {
    const auto picture = DecodeBmp(RunLengthBmp(c.bits, c.data));
    ASSERT_TRUE(picture) << c.name;
    EXPECT_EQ(picture->packed.header.compression, 0u) << "the packed block holds plain rows";
    for (int y = 0; y < 4; ++y) {
      std::string row;
      for (int x = 0; x < 6; ++x) row += "0123456789ABCDEF"[picture->packed.IndexAt(x, y) & 15];
      EXPECT_EQ(row, c.rows[static_cast<std::size_t>(y)]) << c.name << " row " << y;
    }
    EXPECT_EQ(picture->bitmap.At(0, 3), picture->packed.IndexAt(0, 3) * 0x111111u) << c.name;
  }
  Bytes huge = RunLengthBmp(8, {0, 1});
  // 4095 x 4095 is 16769025 pixels, under the 16777216 limit, so only the amount of data can
  // refuse it. The data starts at 118, which is 14 + 40 + 16 * 4.
  huge[18] = 0xFF;  // 4095 x 4095 pixels from two bytes
  huge[19] = 0x0F;
  huge[22] = 0xFF;
  huge[23] = 0x0F;
  const auto refused = DecodeBmp(huge);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.reason(), "run-length data of 2 bytes cannot fill 4095 x 4095 pixels (at byte 118)");
}

TEST(BmpReader, LongerInformationHeadersAreSkipped) {
  // A version 5 header (124 bytes) with bit-field masks inside it.
  BmpLayout layout = Drawn(32, {}, {{0x00AABBCC}});
  Bytes file = MakeBmp(layout);
  // The first 54 bytes are copied, the size is set to 124, and compression 3 is written at byte
  // 30. The three masks then land at bytes 54 to 65, inside the longer header, and zeros fill it
  // up to 138 before the pixels. The pixel offset in the file header is not updated; the reader
  // places pixels behind the header and table.
  Bytes longer(file.begin(), file.begin() + 14 + 40);
  longer[14] = 124;
  longer[14 + 16] = 3;  // bit fields
  testing::Put32(longer, 0x00FF0000);
  testing::Put32(longer, 0x0000FF00);
  testing::Put32(longer, 0x000000FF);
  longer.resize(14 + 124, 0);
  longer.insert(longer.end(), file.begin() + 14 + 40, file.end());
  const auto picture = DecodeBmp(longer);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->bitmap.At(0, 0), 0xAABBCCu);
  // The packed block gets a 40-byte header whatever the header size in the file.
  EXPECT_EQ(picture->packed.header.size, 40u);
}

}  // namespace
}  // namespace zephyra::images
