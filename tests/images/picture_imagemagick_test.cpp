// GIF and BMP decoding compared pixel by pixel with ImageMagick: the tool
// draws the pictures, writes them as GIF or BMP, and converts them to PPM for
// the comparison.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/path_service.h"
#include "images/bmp_reader.h"
#include "images/gif_reader.h"
#include "support/peer_tool.h"
#include "support/temp_folder.h"

namespace zephyra::images {
namespace {

namespace fs = std::filesystem;

using testing_support::HaveImageMagick;

// Appends a redirection that throws away the tool's output and error text, so only the exit status
// counts: true means the tool exited with 0.
bool RunTool(const std::string& command) {
  return testing_support::RunCommand(command + " >/dev/null 2>&1").exit_code == 0;
}

struct Ppm {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// Reads a binary P6 file whose maximum sample is 255 and accepts no other form. Another magic or
// maxval, or a stream that fails while reading the header or the width × height × 3 pixel bytes,
// yields nullopt. A 97x61 picture needs 17751 bytes behind the header.
std::optional<Ppm> ReadPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  Ppm ppm;
  in >> magic >> ppm.width >> ppm.height >> maxval;
  if (!in || magic != "P6" || maxval != 255) return std::nullopt;
  // Consumes the one whitespace byte between the maxval and the pixels; without this every sample
  // would be read one byte early.
  in.get();
  ppm.rgb.resize(static_cast<std::size_t>(ppm.width) * static_cast<std::size_t>(ppm.height) * 3);
  in.read(reinterpret_cast<char*>(ppm.rgb.data()), static_cast<std::streamsize>(ppm.rgb.size()));
  if (!in) return std::nullopt;
  return ppm;
}

// A picture of many colours that change from pixel to pixel, made from three
// arithmetic channel patterns, so that it is the same on every run.
std::string ColourField(int width, int height) {
  // Each channel is a grey picture computed by -fx from column i and row j, taken modulo a prime
  // and divided by one less than that prime, so values span 0 to 1. The -combine step makes the
  // three pictures the red, green and blue channels. At column 2, row 1 the red value is
  // (4+7)%251/250 = 11/250. The escaped parentheses reach the shell as \( and \).
  const std::string size = "-size " + std::to_string(width) + "x" + std::to_string(height) + " xc: -fx ";
  return "\\( " + size + "\"(i*i+j*7)%251/250\" \\) \\( " + size + "\"(i*13+j*j)%241/240\" \\) \\( " + size +
         "\"(i*j+i*5)%239/238\" \\) -combine";
}

// Draws each picture with the tool into `extension` files and compares what
// `read` makes of them with the tool's own PPM.
void Compare(const std::vector<std::pair<std::string, std::string>>& pictures, const std::string& extension,
             Result<Picture> (*read)(std::string_view)) {
  const testing_support::TempFolder folder("magick");
  const fs::path& root = folder.path();
  for (const auto& [name, drawing] : pictures) {
    SCOPED_TRACE(name);
    const std::string file = (root / (name + ".pic")).string();
    const std::string ppm = (root / (name + ".ppm")).string();
    // The file ends in .pic, so only the format prefix decides what is written. The second call
    // takes frame [0] and forces 8-bit depth so that the PPM has the maxval ReadPpm accepts.
    ASSERT_TRUE(RunTool("convert " + drawing + " '" + extension + ":" + file + "'"));
    ASSERT_TRUE(RunTool("convert '" + file + "[0]' -depth 8 'ppm:" + ppm + "'"));

    const Result<Picture> picture = read(file);
    ASSERT_TRUE(picture) << picture.reason();
    const std::optional<Ppm> want = ReadPpm(ppm);
    ASSERT_TRUE(want);
    ASSERT_EQ(picture->bitmap.width, want->width);
    ASSERT_EQ(picture->bitmap.height, want->height);
    int differing = 0;
    for (int y = 0; y < want->height; ++y) {
      for (int x = 0; x < want->width; ++x) {
        // Three bytes a pixel, row after row; they are packed as 0xRRGGBB for the comparison, so
        // red 0x12, green 0x34, blue 0x56 gives 0x123456.
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(want->width) + static_cast<std::size_t>(x)) * 3;
        const std::uint32_t rgb = static_cast<std::uint32_t>(want->rgb[at]) << 16 |
                                  static_cast<std::uint32_t>(want->rgb[at + 1]) << 8 | want->rgb[at + 2];
        // The post-increment runs only for differing pixels, so every difference is counted but
        // only the first five are reported.
        if (picture->bitmap.At(x, y) != rgb && differing++ < 5) {
          ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << picture->bitmap.At(x, y)
                        << " instead of " << rgb;
        }
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST(PictureAgainstImageMagick, Gif) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  Compare({
      {"gradient", "-size 64x48 gradient:red-blue -colors 16"},
      {"colour field", ColourField(97, 61) + " -colors 200"},
      {"interlaced", ColourField(80, 53) + " -colors 64 -interlace GIF"},
      {"drawing", "-size 120x90 xc:white -fill black -draw \"circle 60,45 60,5\" -colors 2"},
      {"dense colours", ColourField(150, 100) + " -colors 256"},
      {"three colours", "-size 33x17 xc:red -fill blue -draw \"rectangle 3,3 20,12\" "
                        "-fill lime -draw \"rectangle 10,8 30,16\""},
  }, "gif", &ReadGifFile);
}

TEST(PictureAgainstImageMagick, Bmp) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  Compare({
      {"mono", "-size 37x11 xc:white -fill black -draw \"line 0,0 36,10\" -monochrome"},
      {"16 colours", ColourField(29, 13) + " -colors 16 -type Palette"},
      {"256 colours", ColourField(41, 23) + " -colors 200 -type Palette"},
      {"true colour", ColourField(23, 9) + " -type TrueColor"},
  }, "bmp3", &ReadBmpFile);
  Compare({
      {"5-6-5 bit fields", "-size 13x7 gradient:lime-blue -define bmp:subtype=RGB565"},
      {"version 5 true colour", ColourField(17, 5) + " -type TrueColor"},
  }, "bmp", &ReadBmpFile);
}

}  // namespace
}  // namespace zephyra::images
