/*
 * Tests WBMP type 0 pictures and the conversion of one-bit BMP files into them. WBMP integers are
 * groups of seven bits, most significant first, with the high bit set on every group but the last.
 * ReadWbmp decodes the header and the unpadded rows into a MonoBitmap. BmpBytesToWbmp, or
 * BmpToWbmp on a file, turns a BMP into WBMP bytes, passing each pixel through the colour table.
 * MonochromeBmp builds the BMP inputs; several tests read the output back with ReadWbmp or compare
 * it with ImageMagick's conversion.
 */
#include "images/wbmp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "base/byte_order.h"
#include "base/file_io.h"
#include "images/bmp_to_wbmp.h"
#include "support/peer_tool.h"
#include "support/picture_builder.h"
#include "support/temp_folder.h"

namespace zephyra::images {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Overwrites two bytes, low byte first, as BMP stores its fields; the vector is never grown, so at
// + 1 must lie inside it.
void Put16(Bytes& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Same for four bytes: 0x12345678 goes in as 78 56 34 12.
void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Field offsets of a BMP file with the 40-byte information header.
constexpr std::size_t kInfoSize = 14, kWidth = 18, kHeight = 22, kPlanes = 26, kBitCount = 28, kColoursUsed = 46;

// A 1-bit BMP of `rows` (top row first, ceiling(width / 8) bytes each), stored
// bottom-up or top-down, every row padded to 4 bytes with 0xEE so that padding
// copied by mistake shows; colour 0 black and colour 1 white unless `table`
// says otherwise.
Bytes MonochromeBmp(std::int32_t width, const std::vector<Bytes>& rows, bool top_down,
                    std::uint32_t info_size = 40, std::vector<std::uint32_t> table = {0x000000, 0xFFFFFF}) {
  // With 12 pixels a row is 2 bytes plus 2 bytes of padding, so three rows make a file of 14 + 40
  // + 8 + 12 = 74 bytes. The pixels start at byte 62, behind the two four-byte colour table
  // entries.
  images::testing::BmpLayout layout;
  layout.width = width;
  layout.height = static_cast<int>(rows.size());
  layout.bit_count = 1;
  layout.table = std::move(table);
  layout.rows = rows;
  layout.top_down = top_down;
  layout.info_size = info_size;
  layout.padding = 0xEE;
  return images::testing::MakeBmp(layout);
}

const std::vector<Bytes> kRows12x3 = {{0xA5, 0xF0}, {0x0F, 0x30}, {0xFF, 0xC0}};
// Type 0, fixed header 0, width 12, height 3, then the rows of kRows12x3 with no padding: the WBMP
// that both row orders of that BMP must give.
const Bytes kWbmp12x3 = {0, 0, 12, 3, 0xA5, 0xF0, 0x0F, 0x30, 0xFF, 0xC0};

TEST(WbmpInteger, ReadsGroupsAndMovesBehindThem) {
  struct Case {
    Bytes bytes;
    std::size_t start;
    std::uint32_t value;
    std::size_t end;
  };
  // Each group adds seven bits: 0x81 0x48 is 1 × 128 + 0x48 = 200, and 0x8F FF FF FF 7F fills
  // exactly 32 bits. end is the position behind the last group; the fourth case starts at 2 to
  // show the read begins at the given position.
  const Case cases[] = {
      {{0x00}, 0, 0, 1},
      {{0x7F, 0x55}, 0, 127, 1},
      {{0x81, 0x48}, 0, 200, 2},
      {{0, 0, 0x81, 0x00, 0x07}, 2, 128, 4},
      {{0x80, 0x80, 0x80, 0x80, 0x05}, 0, 5, 5},  // leading empty groups are read
      {{0x8F, 0xFF, 0xFF, 0xFF, 0x7F}, 0, 0xFFFFFFFF, 5},
  };
  for (const Case& c : cases) {
    std::size_t position = c.start;
    EXPECT_EQ(ReadWbmpInteger(c.bytes, position), c.value) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(position, c.end) << ::testing::PrintToString(c.bytes);
  }
}

TEST(WbmpInteger, RefusesRunawayAndOversizedIntegers) {
  // A refused integer leaves the position unchanged, whether it runs off the end, needs six
  // groups, or reaches 2^32 (0x10 in the leading group lands on bit 32).
  const Bytes cases[] = {
      {},
      {0x81},                                // runs off the end
      {0xFF, 0xFF, 0xFF},                    // runs off the end
      {0x80, 0x80, 0x80, 0x80, 0x80, 0x01},  // six bytes
      {0x90, 0x80, 0x80, 0x80, 0x00},        // 2^32
  };
  for (const Bytes& bytes : cases) {
    std::size_t position = 0;
    EXPECT_FALSE(ReadWbmpInteger(bytes, position)) << ::testing::PrintToString(bytes);
    EXPECT_EQ(position, 0u);
  }
  const Bytes bytes = {0x05};
  std::size_t position = 1;
  EXPECT_FALSE(ReadWbmpInteger(bytes, position)) << "position at the end";
}

TEST(WbmpInteger, WritesShortestFormThatReadsBack) {
  // Shortest forms: 128 needs a second group (0x81 0x00), 16383 = 0x3FFF is the largest that fits
  // in two groups, and 16384 takes three.
  const std::pair<std::uint32_t, Bytes> cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x81, 0x00}},
      {200, {0x81, 0x48}},
      {16383, {0xFF, 0x7F}},
      {16384, {0x81, 0x80, 0x00}},
      {0xFFFFFFFF, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& [value, expected] : cases) {
    // The leading 0x42 shows that the integer is appended behind what the vector holds; reading it
    // back from position 1 must end exactly at the new size.
    Bytes out = {0x42};
    AppendWbmpInteger(out, value);
    Bytes prefixed = {0x42};
    prefixed.insert(prefixed.end(), expected.begin(), expected.end());
    EXPECT_EQ(out, prefixed) << value;
    std::size_t position = 1;
    EXPECT_EQ(ReadWbmpInteger(out, position), value);
    EXPECT_EQ(position, out.size());
  }
}

TEST(ReadWbmp, RowsBecomeWordAligned) {
  // Pixels run most significant bit first and a set bit reads as true. 0xA5 is 10100101, so pixel
  // 0 is set and pixel 1 is not. Pixel 11 of row 1 is bit 4 of 0x30, which is set.
  const auto narrow = ReadWbmp(kWbmp12x3);
  ASSERT_TRUE(narrow);
  EXPECT_EQ(*narrow, (MonoBitmap{12, 3, {0xA5, 0xF0, 0x0F, 0x30, 0xFF, 0xC0}}));
  EXPECT_TRUE(narrow->Pixel(0, 0));
  EXPECT_FALSE(narrow->Pixel(1, 0));
  EXPECT_TRUE(narrow->Pixel(11, 1));

  // Three bytes per row in the file, four in the bitmap; bytes behind the
  // last row are ignored.
  const auto odd = ReadWbmp(Bytes{0, 0, 20, 2, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x99});
  ASSERT_TRUE(odd);
  // The bitmap pads each row with zeros to an even number of bytes: 20 pixels take 3 bytes in the
  // file and 4 in the bitmap, and the trailing 0x99 is never read.
  EXPECT_EQ(*odd, (MonoBitmap{20, 2, {0x11, 0x22, 0x33, 0, 0x44, 0x55, 0x66, 0}}));

  // A width of 200 takes two header bytes.
  Bytes wide = {0, 0, 0x81, 0x48, 1};
  // Height 1 and 25 pixel bytes (200 / 8); in the bitmap the row grows to 26 bytes.
  wide.resize(wide.size() + 25, 0x0F);
  const auto read_wide = ReadWbmp(wide);
  ASSERT_TRUE(read_wide);
  EXPECT_EQ(read_wide->width, 200);
  EXPECT_EQ(read_wide->bits.size(), 26u);
}

TEST(ReadWbmp, PictureWithoutColumnsHasNoBits) {
  // Width 0 and height 0x87 FF FF FF 7F, which is 2^31 − 1. Rows of zero bytes need no pixel data,
  // so even this height is accepted.
  const auto empty = ReadWbmp(Bytes{0, 0, 0, 0x87, 0xFF, 0xFF, 0xFF, 0x7F});
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->width, 0);
  EXPECT_EQ(empty->height, std::numeric_limits<int>::max());
  EXPECT_TRUE(empty->bits.empty());
}

TEST(ReadWbmp, RefusesWhatIsNotAWholeType0PictureAndSaysWhy) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;
  };
  // Each reason ends with the offset of the field at fault. A width of 2^31 − 1 gives rows of
  // ceiling(2147483647 / 8) = 268435456 bytes, and the reason states the row count and row size
  // separately. Values above 2147483647 are refused even when they fit 32 bits.
  const Case cases[] = {
      {"empty", {}, "header cut short: 0 bytes, at least 5 needed (at byte 0)"},
      {"four bytes", {0, 0, 1, 1}, "header cut short: 4 bytes, at least 5 needed (at byte 0)"},
      {"type 1", {1, 0, 8, 1, 0xFF}, "type 1 is not 0 (at byte 0)"},
      {"extended fixed header", {0, 0x80, 8, 1, 0xFF}, "fixed header 128 is not 0 (at byte 1)"},
      {"rows missing", {0, 0, 12, 3, 1, 2, 3, 4, 5},
       "pixel rows cut short: 3 rows of 2 bytes announced, only 5 bytes follow (at byte 4)"},
      {"width runs off the end", {0, 0, 0x81, 0x81, 0x81}, "width cut short (at byte 2)"},
      {"height missing", {0, 0, 0x81, 0x81, 0x01}, "height cut short (at byte 5)"},
      {"six-byte width", {0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01, 1, 0}, "width runs over more than 5 bytes (at byte 2)"},
      {"width over 32 bits", {0, 0, 0x90, 0x80, 0x80, 0x80, 0x00, 0}, "width 4294967296 does not fit 32 bits (at byte 2)"},
      {"width over 2147483647", {0, 0, 0x88, 0x80, 0x80, 0x80, 0x00, 0}, "width 2147483648 is above 2147483647 (at byte 2)"},
      {"height over 2147483647", {0, 0, 1, 0x88, 0x80, 0x80, 0x80, 0x00, 0}, "height 2147483648 is above 2147483647 (at byte 3)"},
      {"huge picture in a tiny file", {0, 0, 0x87, 0xFF, 0xFF, 0xFF, 0x7F, 0x87, 0xFF, 0xFF, 0xFF, 0x7F, 0},
       "pixel rows cut short: 2147483647 rows of 268435456 bytes announced, only 1 bytes follow (at byte 12)"},
      {"one row of a 2^28-byte width", {0, 0, 0x87, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0},
       "pixel rows cut short: 1 rows of 268435456 bytes announced, only 3 bytes follow (at byte 8)"},
  };
  for (const Case& c : cases) {
    const auto bitmap = ReadWbmp(c.bytes);
    ASSERT_FALSE(bitmap) << c.name;
    EXPECT_EQ(bitmap.reason(), c.reason) << c.name;
  }
}

TEST(BmpToWbmp, ConvertsMonochromeBitmapsInEitherRowOrder) {
  for (const bool top_down : {false, true}) {
    // The BMP stores its rows bottom-up or top-down; both must give the same top-first WBMP, and
    // success leaves the reason empty.
    const BmpToWbmpOutcome converted = BmpBytesToWbmp(MonochromeBmp(12, kRows12x3, top_down));
    EXPECT_EQ(converted.result, BmpToWbmpResult::kOk) << converted.reason;
    EXPECT_EQ(converted.wbmp, kWbmp12x3) << (top_down ? "top-down" : "bottom-up");
    EXPECT_EQ(converted.reason, "");
  }
}

TEST(BmpToWbmp, AcceptsVariantsOfTheHeader) {
  // Accepted variants: a colours-used count of 2, a 124-byte information header, and a last stored
  // row cut to its 2 pixel bytes (the erased bytes are its padding). Also accepted are trailing
  // bytes and a pixel offset at byte 10 far past the end, which shows the rows are taken from
  // behind the colour table.
  const std::pair<const char*, std::function<Bytes()>> cases[] = {
      {"colours used 2", [] {
         Bytes bmp = MonochromeBmp(12, kRows12x3, false);
         Put32(bmp, kColoursUsed, 2);
         return bmp;
       }},
      {"larger information header", [] { return MonochromeBmp(12, kRows12x3, false, 124); }},
      {"last row without padding", [] {
         Bytes bmp = MonochromeBmp(12, kRows12x3, false);
         bmp.erase(bmp.end() - 2, bmp.end());
         return bmp;
       }},
      {"bytes behind the pixels", [] {
         Bytes bmp = MonochromeBmp(12, kRows12x3, true);
         bmp.resize(bmp.size() + 7, 0x33);
         return bmp;
       }},
      {"pixel offset of the file header is not used", [] {
         Bytes bmp = MonochromeBmp(12, kRows12x3, false);
         Put32(bmp, 10, 0x7FFFFFFF);
         return bmp;
       }},
  };
  for (const auto& [name, make] : cases) {
    const BmpToWbmpOutcome converted = BmpBytesToWbmp(make());
    EXPECT_EQ(converted.result, BmpToWbmpResult::kOk) << name << ": " << converted.reason;
    EXPECT_EQ(converted.wbmp, kWbmp12x3) << name;
  }
}

// Every pixel goes through the colour table: light entries become WBMP 1
// (white), dark ones 0 (black), and the bits behind the last pixel of a row
// are 0 whatever the file holds there.
TEST(BmpToWbmp, PixelsGoThroughTheColourTable) {
  // 12 pixels a row: the low four bits of each second byte lie behind the last pixel.
  const std::vector<Bytes> rows = {{0xA5, 0xFF}, {0x0F, 0x3C}};
  // inverted flips every pixel bit: 0xA5 becomes 0x5A, and 0x3C becomes 0xC3, then 0xC0 once the
  // four bits behind pixel 12 are cleared. white and black set or clear every pixel bit.
  const Bytes as_stored = {0, 0, 12, 2, 0xA5, 0xF0, 0x0F, 0x30};
  const Bytes inverted = {0, 0, 12, 2, 0x5A, 0x00, 0xF0, 0xC0};
  const Bytes white = {0, 0, 12, 2, 0xFF, 0xF0, 0xFF, 0xF0};
  const Bytes black = {0, 0, 12, 2, 0x00, 0x00, 0x00, 0x00};
  struct Case {
    const char* name;
    std::uint32_t colour0;
    std::uint32_t colour1;
    const Bytes& wbmp;
  };
  const Case cases[] = {
      {"black first", 0x000000, 0xFFFFFF, as_stored},
      {"white first", 0xFFFFFF, 0x000000, inverted},
      {"both light", 0xFFFFFF, 0xE6E6E6, white},
      {"both dark", 0x000000, 0x383838, black},
      {"dark and light greys", 0x383838, 0xE6E6E6, as_stored},
      // The threshold is a luma of 127.5: grey 128 is light, grey 127 dark.
      {"greys either side of the threshold", 0x7F7F7F, 0x808080, as_stored},
      // Green weighs most, blue least: pure green is light, pure red and blue dark.
      {"green first, then red", 0x00FF00, 0xFF0000, inverted},
      {"blue first, then yellow", 0x0000FF, 0xFFFF00, as_stored},
  };
  for (const Case& c : cases) {
    for (const bool top_down : {false, true}) {
      const BmpToWbmpOutcome converted = BmpBytesToWbmp(MonochromeBmp(12, rows, top_down, 40, {c.colour0, c.colour1}));
      ASSERT_EQ(converted.result, BmpToWbmpResult::kOk) << c.name << ": " << converted.reason;
      EXPECT_EQ(converted.wbmp, c.wbmp) << c.name << (top_down ? ", top-down" : ", bottom-up");
    }
  }
}

TEST(BmpToWbmp, WritesWideSizesAsMultiByteIntegers) {
  const std::vector<Bytes> rows(130, Bytes(25, 0x5A));
  const BmpToWbmpOutcome converted = BmpBytesToWbmp(MonochromeBmp(200, rows, false));
  ASSERT_EQ(converted.result, BmpToWbmpResult::kOk) << converted.reason;
  const Bytes& wbmp = converted.wbmp;
  ASSERT_EQ(wbmp.size(), 6u + 130 * 25);
  // 200 is 0x81 0x48 and 130 is 0x81 0x02 (128 + 2), so the header takes 6 bytes, followed by 130
  // × 25 unpadded pixel bytes.
  EXPECT_EQ(Bytes(wbmp.begin(), wbmp.begin() + 6), (Bytes{0, 0, 0x81, 0x48, 0x81, 0x02}));
  const auto bitmap = ReadWbmp(wbmp);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->height, 130);
  // 0x5A is 01011010: pixel 199, the lowest bit of byte 24 of the last row, is clear, and pixel
  // 198 is set.
  EXPECT_FALSE(bitmap->Pixel(199, 129));
  EXPECT_TRUE(bitmap->Pixel(198, 129));
}

TEST(BmpToWbmp, RefusesWhatIsNotAWholeMonochromeBitmapAndSaysWhy) {
  const Bytes good = MonochromeBmp(12, kRows12x3, false);
  // Each case copies the good 74-byte file and changes it through one lambda.
  auto spoilt = [&good](std::function<void(Bytes&)> spoil) {
    Bytes bmp = good;
    spoil(bmp);
    return bmp;
  };
  struct Case {
    const char* name;
    Bytes bmp;
    const char* reason;
  };
  // Offsets follow the file layout: the information header at 14, the colour table at 54, the
  // pixels at 62, so a 71-byte file leaves 9 of the 12 row bytes. Width must be positive. Height 0
  // is refused, while any other height, even 0x80000000, is taken as a row count by its size
  // (2147483648 here) and then found too large for the bytes that follow.
  const Case cases[] = {
      {"empty", {}, "file header cut short (at byte 0)"},
      {"file header only", Bytes(good.begin(), good.begin() + 14), "information header cut short (at byte 14)"},
      {"information header cut", Bytes(good.begin(), good.begin() + 50), "information header cut short (at byte 14)"},
      {"colour table cut", Bytes(good.begin(), good.begin() + 58), "colour table of 2 entries cut short (at byte 54)"},
      {"pixel rows cut", Bytes(good.begin(), good.end() - 3),
       "pixel rows cut short: 3 rows of 4 bytes announced, only 9 bytes follow (at byte 62)"},
      {"not BM", spoilt([](Bytes& b) { b[1] = 'A'; }), "no BMP signature \"BM\" (at byte 0)"},
      {"4 bits per pixel", spoilt([](Bytes& b) { Put16(b, kBitCount, 4); }), "bit count 4 is not 1 (at byte 28)"},
      {"4 bits per pixel, 2 colours used", spoilt([](Bytes& b) {
         Put16(b, kBitCount, 4);
         Put32(b, kColoursUsed, 2);
       }),
       "bit count 4 is not 1 (at byte 28)"},
      {"1 bit, 1 colour used", spoilt([](Bytes& b) { Put32(b, kColoursUsed, 1); }), "colour count 1 is not 2 (at byte 46)"},
      {"2 planes", spoilt([](Bytes& b) { Put16(b, kPlanes, 2); }), "2 planes, not 1 (at byte 26)"},
      {"bit count 65535", spoilt([](Bytes& b) { Put16(b, kBitCount, 0xFFFF); }), "bit count 65535 is not 1 (at byte 28)"},
      {"colour table past the end", spoilt([](Bytes& b) { Put32(b, kColoursUsed, 0xFFFFFFFF); }),
       "colour count 4294967295 is not 2 (at byte 46)"},
      {"core header", spoilt([](Bytes& b) { Put32(b, kInfoSize, 12); }), "information header size 12 is below 40 (at byte 14)"},
      {"information header past the end", spoilt([](Bytes& b) { Put32(b, kInfoSize, 0xFFFFFFF0); }),
       "information header of 4294967280 bytes runs past the end of the file (at byte 14)"},
      {"zero width", spoilt([](Bytes& b) { Put32(b, kWidth, 0); }), "width 0 is not positive (at byte 18)"},
      {"negative width", spoilt([](Bytes& b) { Put32(b, kWidth, 0xFFFFFFF4); }), "width -12 is not positive (at byte 18)"},
      {"zero height", spoilt([](Bytes& b) { Put32(b, kHeight, 0); }), "height is 0 (at byte 22)"},
      {"huge width", spoilt([](Bytes& b) { Put32(b, kWidth, 0x7FFFFFFF); }),
       "pixel rows cut short: 3 rows of 268435456 bytes announced, only 12 bytes follow (at byte 62)"},
      {"huge height", spoilt([](Bytes& b) { Put32(b, kHeight, 0x7FFFFFFF); }),
       "pixel rows cut short: 2147483647 rows of 4 bytes announced, only 12 bytes follow (at byte 62)"},
      {"most negative height", spoilt([](Bytes& b) { Put32(b, kHeight, 0x80000000); }),
       "pixel rows cut short: 2147483648 rows of 4 bytes announced, only 12 bytes follow (at byte 62)"},
      {"4 rows in 3 rows' bytes", spoilt([](Bytes& b) { Put32(b, kHeight, 4); }),
       "pixel rows cut short: 4 rows of 4 bytes announced, only 12 bytes follow (at byte 62)"},
  };
  for (const Case& c : cases) {
    const BmpToWbmpOutcome converted = BmpBytesToWbmp(c.bmp);
    EXPECT_EQ(converted.result, BmpToWbmpResult::kNotMonochromeBmp) << c.name;
    EXPECT_EQ(converted.reason, c.reason) << c.name;
    EXPECT_TRUE(converted.wbmp.empty()) << c.name;
  }
}

class BmpFileTest : public ::testing::Test {
 protected:
  // Returns the path of the written file, which the cases pass on to BmpToWbmp.
  std::string Write(const std::string& name, const Bytes& bytes) { return scratch_.Write(name, bytes); }

  testing_support::TempFolder scratch_{"bmp-to-wbmp"};
  const std::filesystem::path& folder_ = scratch_.path();
};

TEST_F(BmpFileTest, ResultTellsUnopenableFromUnsuitableFiles) {
  const BmpToWbmpOutcome converted = BmpToWbmp(Write("picture.bmp", MonochromeBmp(12, kRows12x3, false)));
  EXPECT_EQ(converted.result, BmpToWbmpResult::kOk) << converted.reason;
  EXPECT_EQ(converted.wbmp, kWbmp12x3);

  struct Case {
    std::string path;
    BmpToWbmpResult result;
    const char* reason;
  };
  // kCannotOpen is for paths that give no readable file, whether missing or a folder. A file that
  // opens but holds no suitable BMP gives kNotMonochromeBmp, with the same reason the byte version
  // gives.
  const Case cases[] = {
      {(folder_ / "missing.bmp").string(), BmpToWbmpResult::kCannotOpen, "no such file"},
      {folder_.string(), BmpToWbmpResult::kCannotOpen, "is a directory"},
      {Write("empty.bmp", {}), BmpToWbmpResult::kNotMonochromeBmp, "file header cut short (at byte 0)"},
      {Write("text.bmp", Bytes(100, 'x')), BmpToWbmpResult::kNotMonochromeBmp, "no BMP signature \"BM\" (at byte 0)"},
  };
  for (const Case& c : cases) {
    const BmpToWbmpOutcome refused = BmpToWbmp(c.path);
    EXPECT_EQ(refused.result, c.result) << c.path;
    EXPECT_EQ(refused.reason, c.reason) << c.path;
    EXPECT_TRUE(refused.wbmp.empty()) << c.path;
  }
}

// ImageMagick reads the written WBMP as the same picture (WBMP 0 is black).
TEST_F(BmpFileTest, ImageMagickReadsTheSamePixels) {
  if (!testing_support::HaveImageMagick()) GTEST_SKIP() << "ImageMagick convert not found";

  const std::vector<Bytes> rows = {{0xA5, 0xF0, 0x80}, {0x0F, 0x31, 0x00}, {0xFF, 0xC0, 0x80}, {0x00, 0x00, 0x00}};
  const BmpToWbmpOutcome converted = BmpToWbmp(Write("peer.bmp", MonochromeBmp(17, rows, false)));
  ASSERT_EQ(converted.result, BmpToWbmpResult::kOk) << converted.reason;
  const Bytes& wbmp = converted.wbmp;
  const std::string wbmp_path = Write("peer.wbmp", wbmp);

  const auto read = testing_support::RunCommand("convert " + testing_support::ShellQuote("wbmp:" + wbmp_path) + " pbm:-");
  ASSERT_EQ(read.exit_code, 0);
  const std::string& pbm = read.out;
  // PBM P4 stores rows of whole bytes with 1 for black, so 17 × 4 pixels take 3 × 4 bytes, and a
  // black PBM bit must match a clear WBMP bit.
  const std::string header = "P4\n17 4\n";
  ASSERT_EQ(pbm.substr(0, header.size()), header);
  const std::string pixels = pbm.substr(header.size());
  ASSERT_EQ(pixels.size(), 3u * 4);
  const auto bitmap = ReadWbmp(wbmp);
  ASSERT_TRUE(bitmap);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 17; ++x) {
      // Bit 7 − x % 8 of byte x / 8 in row y; pixel 16 is the high bit of each row's third byte.
      const bool black = (static_cast<std::uint8_t>(pixels[y * 3 + x / 8]) >> (7 - x % 8)) & 1;
      EXPECT_EQ(black, !bitmap->Pixel(x, y)) << x << "," << y;
    }
}

// Two-colour BMP files written by ImageMagick (a monochrome picture's table
// starts with the colour of the top left pixel) convert to the same bytes as
// ImageMagick's own conversion to WBMP, whichever colour comes first.
TEST_F(BmpFileTest, ConversionMatchesImageMagickForEitherTableOrder) {
  if (!testing_support::HaveImageMagick()) GTEST_SKIP() << "ImageMagick convert not found";
  struct Case {
    const char* name;
    std::string drawing;
    std::uint32_t first_colour;  // of the table ImageMagick writes, 0x00RRGGBB
  };
  const Case cases[] = {
      {"white first", "-size 19x3 xc:white -fill black -draw \"line 0,0 18,2\" -monochrome", 0xFFFFFF},
      {"black first", "-size 19x3 xc:black -fill white -draw \"line 0,0 18,2\" -monochrome", 0x000000},
      {"all white", "-size 16x2 xc:white -monochrome -type bilevel", 0xFFFFFF},
      {"all black", "-size 16x2 xc:black -monochrome -type bilevel", 0x000000},
      // Palette pictures of two colours; ImageMagick sorts their tables.
      {"dark grey first", "-size 21x4 xc:gray90 -fill gray22 -draw \"rectangle 3,1 15,2\" -type palette", 0x383838},
      {"yellow first, then navy", "-size 21x4 xc:navy -fill yellow -draw \"rectangle 3,1 15,2\" -type palette",
       0xFFFF00},
      {"red first, then lime", "-size 21x4 xc:lime -fill red -draw \"rectangle 3,1 15,2\" -type palette", 0xFF0000},
      {"wide, white first", "-size 203x5 xc:white -fill black -draw \"line 0,4 202,0\" -monochrome", 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bmp = (folder_ / "drawn.bmp").string();
    const std::string theirs = (folder_ / "theirs.wbmp").string();
    ASSERT_EQ(testing_support::RunCommand("convert " + c.drawing + " " + testing_support::ShellQuote("bmp3:" + bmp)).exit_code, 0);
    ASSERT_EQ(testing_support::RunCommand("convert " + testing_support::ShellQuote(bmp) + " " +
                                          testing_support::ShellQuote("wbmp:" + theirs)).exit_code, 0);
    const auto drawn = ReadWholeFile(bmp);
    ASSERT_TRUE(drawn);
    // 62 bytes reach the end of a two-entry colour table. Entries are stored blue, green, red, so
    // the low three bytes of the little-endian word at 54 read as 0xRRGGBB.
    ASSERT_GE(drawn->size(), 62u);
    EXPECT_EQ(ReadLe16(*drawn, 28), 1) << "ImageMagick wrote no 1-bit picture";
    EXPECT_EQ(ReadLe32(*drawn, 54) & 0xFFFFFF, c.first_colour) << "the table order the case is about";

    const BmpToWbmpOutcome ours = BmpToWbmp(bmp);
    ASSERT_EQ(ours.result, BmpToWbmpResult::kOk) << ours.reason;
    const auto expected = ReadWholeFile(theirs);
    ASSERT_TRUE(expected);
    // The whole file must match ImageMagick's WBMP byte for byte, header included.
    EXPECT_EQ(ours.wbmp, *expected);
  }
}

}  // namespace
}  // namespace zephyra::images
