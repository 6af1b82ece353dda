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

class PictureFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const Bytes& bytes) const { return folder_.Write(name, bytes); }
  testing_support::TempFolder folder_{"pictures"};
  const fs::path root_ = folder_.path();
};

TEST_F(PictureFileTest, LoadsGifOrBmpWhateverTheName) {
  Bytes gif = testing::GifHeader(2, 2, 1, testing::RgbTable(2));
  testing::AppendImage(gif, 2, 2, {0, 1, 1, 0}, 2);
  gif.push_back(0x3B);
  testing::BmpLayout layout;
  layout.width = 1;
  layout.height = 1;
  layout.bit_count = 24;
  layout.rows = {{0x33, 0x22, 0x11}};
  const std::string gif_path = Write("skin.bmp", gif);
  const std::string bmp_path = Write("Skin2.gif", MakeBmp(layout));

  const auto from_gif = LoadPictureFile(gif_path);
  ASSERT_TRUE(from_gif);
  EXPECT_EQ(from_gif->packed.header.bit_count, 1);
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
  EXPECT_FALSE(LoadPictureFile(root_.string()));
}

TEST(DibPalette, CountFromHeaderOrBitCount) {
  PackedBitmap dib;
  dib.header.bit_count = 4;
  dib.colors.resize(16, RgbQuad{1, 2, 3, 9});
  EXPECT_EQ(CreateDibPalette(dib)->entries.size(), 16u);
  EXPECT_EQ(CreateDibPalette(dib)->entries[0], (PaletteEntry{3, 2, 1, 0}));
  dib.header.colors_used = 5;
  EXPECT_EQ(CreateDibPalette(dib)->entries.size(), 5u);
  dib.header.colors_used = 17;
  EXPECT_FALSE(CreateDibPalette(dib)) << "more entries than the table holds";
  dib.header.colors_used = 0;
  dib.header.bit_count = 24;
  EXPECT_FALSE(CreateDibPalette(dib));
}

}  // namespace
}  // namespace zephyra::images
