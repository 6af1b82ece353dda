/*
 * Checks LoadPictureFile, ReadGifFile and ReadBmpFile on files written to a temporary folder, and
 * CreateDibPalette on a hand-built packed block. LoadPictureFile is expected to choose the reader
 * by the bytes, not by the file name, while each typed reader refuses the other format. The
 * failure cases pin the exact reason each function gives.
 */
#include "images/picture_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "images/bmp_reader.h"
#include "images/gif_reader.h"
#include "support/picture_builder.h"
#include "support/temp_folder.h"

namespace zephyra::images {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;

// Each test gets its own TempFolder named pictures; Write stores bytes under a name there and
// returns the path.
class PictureFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const Bytes& bytes) const { return folder_.Write(name, bytes); }
  // A BMP of one pixel of colour 0x112233.
  static Bytes OnePixelBmp() {
    testing::BmpLayout layout;
    layout.width = 1;
    layout.height = 1;
    layout.bit_count = 24;
    // 24-bit pixels are stored blue, green, red, so 0x33, 0x22, 0x11 read as 0x112233.
    layout.rows = {{0x33, 0x22, 0x11}};
    return MakeBmp(layout);
  }
  testing_support::TempFolder folder_{"pictures"};
  const fs::path root_ = folder_.path();
};

TEST_F(PictureFileTest, LoadsGifOrBmpWhateverTheName) {
  Bytes gif = testing::GifHeader(2, 2, 1, testing::RgbTable(2));
  testing::AppendImage(gif, 2, 2, {0, 1, 1, 0}, 2);
  gif.push_back(0x3B);
  // The extensions are swapped: GIF bytes go into a .bmp file and BMP bytes into a .gif file.
  const std::string gif_path = Write("skin.bmp", gif);
  const std::string bmp_path = Write("Skin2.gif", OnePixelBmp());

  const auto from_gif = LoadPictureFile(gif_path);
  ASSERT_TRUE(from_gif);
  EXPECT_EQ(from_gif->packed.header.bit_count, 1);
  // A path with a backslash and upper-case letters, for a file written as Skin2.gif, must still
  // load.
  const auto from_bmp = LoadPictureFile(root_.string() + "\\SKIN2.GIF");
  ASSERT_TRUE(from_bmp);
  EXPECT_EQ(from_bmp->bitmap.At(0, 0), 0x112233u);
  EXPECT_FALSE(from_bmp->palette);

  EXPECT_TRUE(ReadGifFile(gif_path));
  EXPECT_FALSE(ReadGifFile(bmp_path));
  EXPECT_TRUE(ReadBmpFile(bmp_path));
  EXPECT_FALSE(ReadBmpFile(gif_path));

  EXPECT_FALSE(LoadPictureFile(Write("text.gif", Bytes{'h', 'e', 'l', 'l', 'o'})));
  EXPECT_FALSE(LoadPictureFile((root_ / "missing.gif").string()));
  // A folder path is refused as well.
  EXPECT_FALSE(LoadPictureFile(root_.string()));
}

// A file that gives no picture says why: the file reader's reason, the reason
// of the reader whose signature the bytes carry, or that they carry none.
TEST_F(PictureFileTest, FailuresSayWhy) {
  Bytes gif = testing::GifHeader(2, 2, 1, testing::RgbTable(2));
  gif.push_back(0x3B);
  Bytes bmp = OnePixelBmp();
  // The 3 pixel bytes of the row are announced as 4, so 2 remain after the cut.
  bmp.erase(bmp.end() - 2, bmp.end());  // the last two pixel bytes
  const std::string gif_path = Write("empty.gif", gif);
  const std::string bmp_path = Write("short.bmp", bmp);
  const std::string text_path = Write("text.gif", Bytes{'h', 'e', 'l', 'l', 'o'});
  const std::string missing = (root_ / "missing.gif").string();
  const char* const no_such_file = "no such file";
  // 13 bytes of header and screen descriptor plus 2 entries of 3 bytes put the trailer at 19.
  const char* const trailer = "trailer before any image (at byte 19)";
  const char* const cut_short = "pixel rows cut short: 1 rows of 4 bytes announced, only 2 bytes follow (at byte 54)";
  const char* const no_gif = "no GIF signature \"GIF87a\" or \"GIF89a\" (at byte 0)";
  const char* const no_bmp = "no BMP signature \"BM\" (at byte 0)";
  struct Case {
    const char* name;
    Result<Picture> (*read)(std::string_view);
    std::string path;
    const char* reason;
  };
  // LoadPictureFile passes on the reason of the reader whose signature matches and gives its own
  // reason only when neither matches. The typed readers report their own signature check.
  const Case cases[] = {
      {"picture: missing", &LoadPictureFile, missing, no_such_file},
      {"picture: folder", &LoadPictureFile, root_.string(), "is a directory"},
      {"picture: GIF without image", &LoadPictureFile, gif_path, trailer},
      {"picture: BMP cut short", &LoadPictureFile, bmp_path, cut_short},
      {"picture: text", &LoadPictureFile, text_path, "neither a GIF nor a BMP picture (at byte 0)"},
      {"GIF: missing", &ReadGifFile, missing, no_such_file},
      {"GIF: GIF without image", &ReadGifFile, gif_path, trailer},
      {"GIF: BMP", &ReadGifFile, bmp_path, no_gif},
      {"BMP: missing", &ReadBmpFile, missing, no_such_file},
      {"BMP: BMP cut short", &ReadBmpFile, bmp_path, cut_short},
      {"BMP: GIF", &ReadBmpFile, gif_path, no_bmp},
  };
  for (const Case& c : cases) {
    const Result<Picture> picture = c.read(c.path);
    ASSERT_FALSE(picture) << c.name;
    EXPECT_EQ(picture.reason(), c.reason) << c.name;
  }
}

TEST(DibPalette, CountFromHeaderOrBitCount) {
  PackedBitmap dib;
  dib.header.bit_count = 4;
  // The reserved byte is set to 9 to show it does not reach the palette flags, which come out 0.
  dib.colors.resize(16, RgbQuad{1, 2, 3, 9});
  EXPECT_EQ(CreateDibPalette(dib)->entries.size(), 16u);
  EXPECT_EQ(CreateDibPalette(dib)->entries[0], (PaletteEntry{3, 2, 1, 0}));
  dib.header.colors_used = 5;
  // A nonzero colours used limits the palette to that many entries.
  EXPECT_EQ(CreateDibPalette(dib)->entries.size(), 5u);
  dib.header.colors_used = 17;
  EXPECT_FALSE(CreateDibPalette(dib)) << "more entries than the table holds";
  dib.header.colors_used = 0;
  // With colours used 0 the count comes from the bit count, and 24 bits give no palette even with
  // 16 table entries present.
  dib.header.bit_count = 24;
  EXPECT_FALSE(CreateDibPalette(dib));
}

}  // namespace
}  // namespace zephyra::images
