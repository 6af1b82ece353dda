#include "images/wbmp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "images/bmp_to_wbmp.h"
#include "support/peer_tool.h"
#include "support/temp_folder.h"

namespace zephyra::images {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Field offsets of a BMP file with the 40-byte information header.
constexpr std::size_t kInfoSize = 14, kWidth = 18, kHeight = 22, kPlanes = 26, kBitCount = 28, kColoursUsed = 46;

// A 1-bit BMP of `rows` (top row first, ceiling(width / 8) bytes each), stored
// bottom-up or top-down, every row padded to 4 bytes with 0xEE so that padding
// copied by mistake shows.
Bytes MonochromeBmp(std::int32_t width, const std::vector<Bytes>& rows, bool top_down,
                    std::uint32_t info_size = 40) {
  Bytes bmp(14 + info_size + 8, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  Put32(bmp, 10, static_cast<std::uint32_t>(bmp.size()));
  Put32(bmp, kInfoSize, info_size);
  Put32(bmp, kWidth, static_cast<std::uint32_t>(width));
  const auto height = static_cast<std::int32_t>(rows.size());
  Put32(bmp, kHeight, static_cast<std::uint32_t>(top_down ? -height : height));
  Put16(bmp, kPlanes, 1);
  Put16(bmp, kBitCount, 1);
  Put32(bmp, 14 + info_size + 4, 0x00FFFFFF);  // colour 1 white, colour 0 black
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Bytes row = rows[top_down ? i : rows.size() - 1 - i];
    row.resize((row.size() + 3) / 4 * 4, 0xEE);
    bmp.insert(bmp.end(), row.begin(), row.end());
  }
  Put32(bmp, 2, static_cast<std::uint32_t>(bmp.size()));
  return bmp;
}

const std::vector<Bytes> kRows12x3 = {{0xA5, 0xF0}, {0x0F, 0x30}, {0xFF, 0xC0}};
const Bytes kWbmp12x3 = {0, 0, 12, 3, 0xA5, 0xF0, 0x0F, 0x30, 0xFF, 0xC0};

TEST(WbmpInteger, ReadsGroupsAndMovesBehindThem) {
  struct Case {
    Bytes bytes;
    std::size_t start;
    std::uint32_t value;
    std::size_t end;
  };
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
    EXPECT_EQ(ReadWbmpInteger(c.bytes, position), c.value) << testing::PrintToString(c.bytes);
    EXPECT_EQ(position, c.end) << testing::PrintToString(c.bytes);
  }
}

TEST(WbmpInteger, RefusesRunawayAndOversizedIntegers) {
  const Bytes cases[] = {
      {},
      {0x81},                                // runs off the end
      {0xFF, 0xFF, 0xFF},                    // runs off the end
      {0x80, 0x80, 0x80, 0x80, 0x80, 0x01},  // six bytes
      {0x90, 0x80, 0x80, 0x80, 0x00},        // 2^32
  };
  for (const Bytes& bytes : cases) {
    std::size_t position = 0;
    EXPECT_FALSE(ReadWbmpInteger(bytes, position)) << testing::PrintToString(bytes);
    EXPECT_EQ(position, 0u);
  }
  const Bytes bytes = {0x05};
  std::size_t position = 1;
  EXPECT_FALSE(ReadWbmpInteger(bytes, position)) << "position at the end";
}

TEST(WbmpInteger, WritesShortestFormThatReadsBack) {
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
  EXPECT_EQ(*odd, (MonoBitmap{20, 2, {0x11, 0x22, 0x33, 0, 0x44, 0x55, 0x66, 0}}));

  // A width of 200 takes two header bytes.
  Bytes wide = {0, 0, 0x81, 0x48, 1};
  wide.resize(wide.size() + 25, 0x0F);
  const auto read_wide = ReadWbmp(wide);
  ASSERT_TRUE(read_wide);
  EXPECT_EQ(read_wide->width, 200);
  EXPECT_EQ(read_wide->bits.size(), 26u);
}

TEST(ReadWbmp, PictureWithoutColumnsHasNoBits) {
  const auto empty = ReadWbmp(Bytes{0, 0, 0, 0x87, 0xFF, 0xFF, 0xFF, 0x7F});
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->width, 0);
  EXPECT_EQ(empty->height, std::numeric_limits<int>::max());
  EXPECT_TRUE(empty->bits.empty());
}

TEST(ReadWbmp, RefusesWhatIsNotAWholeType0Picture) {
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"four bytes", {0, 0, 1, 1}},
      {"type 1", {1, 0, 8, 1, 0xFF}},
      {"extended fixed header", {0, 0x80, 8, 1, 0xFF}},
      {"rows missing", {0, 0, 12, 3, 1, 2, 3, 4, 5}},
      {"width runs off the end", {0, 0, 0x81, 0x81, 0x81}},
      {"height missing", {0, 0, 0x81, 0x81, 0x01}},
      {"six-byte width", {0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01, 1, 0}},
      {"width over 32 bits", {0, 0, 0x90, 0x80, 0x80, 0x80, 0x00, 0}},
      {"width over 2147483647", {0, 0, 0x88, 0x80, 0x80, 0x80, 0x00, 0}},
      {"huge picture in a tiny file", {0, 0, 0x87, 0xFF, 0xFF, 0xFF, 0x7F, 0x87, 0xFF, 0xFF, 0xFF, 0x7F, 0}},
      {"one row of a 2^28-byte width", {0, 0, 0x87, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0}},
  };
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(ReadWbmp(bytes)) << name;
}

TEST(BmpToWbmp, ConvertsMonochromeBitmapsInEitherRowOrder) {
  for (const bool top_down : {false, true}) {
    Bytes wbmp;
    EXPECT_EQ(BmpBytesToWbmp(MonochromeBmp(12, kRows12x3, top_down), wbmp), BmpToWbmpResult::kOk);
    EXPECT_EQ(wbmp, kWbmp12x3) << (top_down ? "top-down" : "bottom-up");
  }
}

TEST(BmpToWbmp, AcceptsVariantsOfTheHeader) {
  const std::pair<const char*, std::function<Bytes()>> cases[] = {
      {"colours used 2", [] {
         Bytes bmp = MonochromeBmp(12, kRows12x3, false);
         Put32(bmp, kColoursUsed, 2);
         return bmp;
       }},
      {"larger information header", [] { return MonochromeBmp(12, kRows12x3, false, 124); }},
      {"last row without padding", [] {
         Bytes bmp = MonochromeBmp(12, kRows12x3, false);
         bmp.resize(bmp.size() - 2);
         return bmp;
       }},
      {"bytes behind the pixels", [] {
         Bytes bmp = MonochromeBmp(12, kRows12x3, true);
         bmp.resize(bmp.size() + 7, 0x33);
         return bmp;
       }},
  };
  for (const auto& [name, make] : cases) {
    Bytes wbmp;
    EXPECT_EQ(BmpBytesToWbmp(make(), wbmp), BmpToWbmpResult::kOk) << name;
    EXPECT_EQ(wbmp, kWbmp12x3) << name;
  }
}

TEST(BmpToWbmp, WritesWideSizesAsMultiByteIntegers) {
  const std::vector<Bytes> rows(130, Bytes(25, 0x5A));
  Bytes wbmp;
  ASSERT_EQ(BmpBytesToWbmp(MonochromeBmp(200, rows, false), wbmp), BmpToWbmpResult::kOk);
  ASSERT_EQ(wbmp.size(), 6u + 130 * 25);
  EXPECT_EQ(Bytes(wbmp.begin(), wbmp.begin() + 6), (Bytes{0, 0, 0x81, 0x48, 0x81, 0x02}));
  const auto bitmap = ReadWbmp(wbmp);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->height, 130);
  EXPECT_FALSE(bitmap->Pixel(199, 129));
  EXPECT_TRUE(bitmap->Pixel(198, 129));
}

TEST(BmpToWbmp, RefusesWhatIsNotAWholeMonochromeBitmap) {
  const Bytes good = MonochromeBmp(12, kRows12x3, false);
  auto spoilt = [&good](std::function<void(Bytes&)> spoil) {
    Bytes bmp = good;
    spoil(bmp);
    return bmp;
  };
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"file header only", Bytes(good.begin(), good.begin() + 14)},
      {"information header cut", Bytes(good.begin(), good.begin() + 50)},
      {"colour table cut", Bytes(good.begin(), good.begin() + 58)},
      {"pixel rows cut", Bytes(good.begin(), good.end() - 3)},
      {"not BM", spoilt([](Bytes& b) { b[1] = 'A'; })},
      {"4 bits per pixel", spoilt([](Bytes& b) { Put16(b, kBitCount, 4); })},
      {"4 bits per pixel, 2 colours used", spoilt([](Bytes& b) {
         Put16(b, kBitCount, 4);
         Put32(b, kColoursUsed, 2);
       })},
      {"1 bit, 1 colour used", spoilt([](Bytes& b) { Put32(b, kColoursUsed, 1); })},
      {"2 planes", spoilt([](Bytes& b) { Put16(b, kPlanes, 2); })},
      {"bit count 65535", spoilt([](Bytes& b) { Put16(b, kBitCount, 0xFFFF); })},
      {"colour table past the end", spoilt([](Bytes& b) { Put32(b, kColoursUsed, 0xFFFFFFFF); })},
      {"core header", spoilt([](Bytes& b) { Put32(b, kInfoSize, 12); })},
      {"information header past the end", spoilt([](Bytes& b) { Put32(b, kInfoSize, 0xFFFFFFF0); })},
      {"zero width", spoilt([](Bytes& b) { Put32(b, kWidth, 0); })},
      {"negative width", spoilt([](Bytes& b) { Put32(b, kWidth, 0xFFFFFFF4); })},
      {"zero height", spoilt([](Bytes& b) { Put32(b, kHeight, 0); })},
      {"huge width", spoilt([](Bytes& b) { Put32(b, kWidth, 0x7FFFFFFF); })},
      {"huge height", spoilt([](Bytes& b) { Put32(b, kHeight, 0x7FFFFFFF); })},
      {"most negative height", spoilt([](Bytes& b) { Put32(b, kHeight, 0x80000000); })},
      {"4 rows in 3 rows' bytes", spoilt([](Bytes& b) { Put32(b, kHeight, 4); })},
  };
  for (const auto& [name, bmp] : cases) {
    Bytes wbmp = {0x42};
    EXPECT_EQ(BmpBytesToWbmp(bmp, wbmp), BmpToWbmpResult::kNotMonochromeBmp) << name;
    EXPECT_EQ(wbmp, Bytes{0x42}) << name;
  }
}

class BmpFileTest : public testing::Test {
 protected:
  std::string Write(const std::string& name, const Bytes& bytes) { return scratch_.Write(name, bytes); }

  testing_support::TempFolder scratch_{"bmp-to-wbmp"};
  const std::filesystem::path& folder_ = scratch_.path();
};

TEST_F(BmpFileTest, ResultTellsUnopenableFromUnsuitableFiles) {
  Bytes wbmp;
  EXPECT_EQ(BmpToWbmp(Write("picture.bmp", MonochromeBmp(12, kRows12x3, false)), wbmp), BmpToWbmpResult::kOk);
  EXPECT_EQ(wbmp, kWbmp12x3);

  wbmp = {0x42};
  EXPECT_EQ(BmpToWbmp((folder_ / "missing.bmp").string(), wbmp), BmpToWbmpResult::kCannotOpen);
  EXPECT_EQ(BmpToWbmp(folder_.string(), wbmp), BmpToWbmpResult::kCannotOpen);
  EXPECT_EQ(BmpToWbmp(Write("empty.bmp", {}), wbmp), BmpToWbmpResult::kNotMonochromeBmp);
  EXPECT_EQ(BmpToWbmp(Write("text.bmp", Bytes(100, 'x')), wbmp), BmpToWbmpResult::kNotMonochromeBmp);
  EXPECT_EQ(wbmp, Bytes{0x42});
}

// ImageMagick reads the written WBMP as the same picture (WBMP 0 is black).
TEST_F(BmpFileTest, ImageMagickReadsTheSamePixels) {
  if (!testing_support::HaveImageMagick()) GTEST_SKIP() << "ImageMagick convert not found";

  const std::vector<Bytes> rows = {{0xA5, 0xF0, 0x80}, {0x0F, 0x31, 0x00}, {0xFF, 0xC0, 0x80}, {0x00, 0x00, 0x00}};
  Bytes wbmp;
  ASSERT_EQ(BmpToWbmp(Write("peer.bmp", MonochromeBmp(17, rows, false)), wbmp), BmpToWbmpResult::kOk);
  const std::string wbmp_path = Write("peer.wbmp", wbmp);

  const auto converted = testing_support::RunCommand("convert " + testing_support::ShellQuote("wbmp:" + wbmp_path) + " pbm:-");
  ASSERT_EQ(converted.exit_code, 0);
  const std::string& pbm = converted.out;
  const std::string header = "P4\n17 4\n";
  ASSERT_EQ(pbm.substr(0, header.size()), header);
  const std::string pixels = pbm.substr(header.size());
  ASSERT_EQ(pixels.size(), 3u * 4);
  const auto bitmap = ReadWbmp(wbmp);
  ASSERT_TRUE(bitmap);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 17; ++x) {
      const bool black = (static_cast<std::uint8_t>(pixels[y * 3 + x / 8]) >> (7 - x % 8)) & 1;
      EXPECT_EQ(black, !bitmap->Pixel(x, y)) << x << "," << y;
    }
}

}  // namespace
}  // namespace zephyra::images
