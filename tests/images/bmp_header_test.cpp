/*
 * Checks ReadBmpHeaders and ReadBmpColourTable on files that MakeBmp builds from a BmpLayout.
 * ReadBmpHeaders returns the header fields, the masks and the derived offsets. ReadBmpColourTable
 * then takes the file and those headers and reads the table. The tests expect the table right
 * after the information header and any masks, and the pixels right after the table.
 */
#include "images/bmp_header.h"

#include <gtest/gtest.h>

#include "support/picture_builder.h"

namespace zephyra::images {
namespace {

using testing::BmpLayout;
using testing::Bytes;
using testing::MakeBmp;

// Where both BMP readers find the colour table and the pixels: behind the
// information header and the masks that follow it, whatever the file header's
// pixel offset says.
TEST(BmpHeaders, PlaceTheColourTableAndThePixels) {
  // Each case holds a layout plus the table offset, entry count and mask presence that the headers
  // should report for it.
  struct Case {
    const char* name;
    BmpLayout layout;
    std::size_t table_at;
    std::uint64_t table_entries;
    bool masks;
  };
  // Builds a 3 x 2 picture whose table entries are all 0x123456, so the last entry can be checked
  // byte by byte.
  auto layout = [](int bits, std::uint32_t compression, std::uint32_t colours_used, std::size_t table,
                   std::vector<std::uint32_t> masks = {}, std::uint32_t info_size = 40) {
    BmpLayout l;
    l.width = 3;
    l.height = 2;
    l.bit_count = bits;
    l.compression = compression;
    l.colors_used = colours_used;
    l.table.assign(table, 0x123456);
    l.masks = std::move(masks);
    l.info_size = info_size;
    // Two rows of 12 bytes are enough for 3 pixels even at 32 bits.
    l.rows.assign(2, Bytes(12, 0));
    return l;
  };
  const std::vector<std::uint32_t> masks = {0xF800, 0x07E0, 0x001F};
  // The expected offset is 14 plus the information header size, plus 12 when three masks trail a
  // 40-byte header: 14 + 40 = 54, 54 + 12 = 66, 14 + 108 = 122, and 14 + 124 = 138 with the masks
  // inside the header. With colours used 0 the count is 2 to the bit count, so 1 bit gives 2
  // entries.
  const Case cases[] = {
      {"1 bit, colours used 0", layout(1, 0, 0, 2), 54, 2, false},
      {"8 bits, colours used 3", layout(8, 0, 3, 3), 54, 3, false},
      {"24 bits without a table", layout(24, 0, 0, 0), 54, 0, false},
      {"24 bits with 16 colours used", layout(24, 0, 16, 16), 54, 16, false},
      {"16-bit fields behind a 40-byte header", layout(16, 3, 0, 0, masks), 66, 0, true},
      {"16-bit fields inside a 124-byte header", layout(16, 3, 0, 0, masks, 124), 138, 0, true},
      {"32-bit fields and a table", layout(32, 3, 2, 2, masks), 66, 2, true},
      {"8 bits with compression 3 have no masks", layout(8, 3, 2, 2), 54, 2, false},
      {"longer header, 4 bits", layout(4, 0, 0, 16, {}, 108), 122, 16, false},
  };
  for (const Case& c : cases) {
    Bytes file = MakeBmp(c.layout);
    file[10] = 0xFF;  // a pixel offset that is not used
    const auto headers = ReadBmpHeaders(file);
    ASSERT_TRUE(headers) << c.name << ": " << headers.reason();
    EXPECT_EQ(headers->table_at, c.table_at) << c.name;
    EXPECT_EQ(headers->table_entries, c.table_entries) << c.name;
    // Each entry takes 4 bytes, so 16 entries at 122 put the pixels at 186.
    EXPECT_EQ(headers->PixelsAt(), c.table_at + 4 * c.table_entries) << c.name;
    EXPECT_EQ(headers->masks.has_value(), c.masks) << c.name;
    if (c.masks) {
      EXPECT_EQ(*headers->masks, (std::array<std::uint32_t, 3>{0xF800, 0x07E0, 0x001F})) << c.name;
    }
    EXPECT_EQ(headers->info.size, c.layout.info_size) << c.name;
    EXPECT_EQ(headers->Rows(), 2u) << c.name;
    const auto table = ReadBmpColourTable(file, *headers);
    ASSERT_TRUE(table) << c.name;
    ASSERT_EQ(table->size(), c.table_entries) << c.name;
    if (!table->empty()) {
      // Entries come back as blue, green, red and reserved, so 0x123456 reads as 0x56, 0x34, 0x12.
      EXPECT_EQ(table->back(), (RgbQuad{0x56, 0x34, 0x12, 0})) << c.name;
    }
  }
}

TEST(BmpHeaders, ColourCountAndRowOrder) {
  BmpLayout l;
  l.width = 1;
  l.height = 3;
  l.top_down = true;
  l.bit_count = 4;
  l.rows.assign(3, Bytes(1, 0));
  // This layout has 4 bits, colours used 0 and no table, so the headers still announce 16 entries.
  // ReadBmpHeaders succeeds, and only ReadBmpColourTable finds the 64 bytes after byte 54 missing.
  const Bytes file = MakeBmp(l);
  const auto headers = ReadBmpHeaders(file);
  ASSERT_TRUE(headers);
  EXPECT_TRUE(headers->TopDown());
  EXPECT_EQ(headers->Rows(), 3u);
  EXPECT_EQ(headers->colour_count, 16u) << "2 to the power of the bit count";
  EXPECT_EQ(headers->table_entries, 16u);
  const auto table = ReadBmpColourTable(file, *headers);
  ASSERT_FALSE(table) << "the layout holds no table";
  EXPECT_EQ(table.reason(), "colour table of 16 entries cut short (at byte 54)");
}

}  // namespace
}  // namespace zephyra::images
