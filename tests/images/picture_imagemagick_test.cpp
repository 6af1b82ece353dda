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
#include "support/temp_folder.h"

namespace zephyra::images {
namespace {

namespace fs = std::filesystem;

bool RunTool(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

bool HaveImageMagick() {
  FILE* pipe = popen("convert -version 2>/dev/null", "r");
  if (pipe == nullptr) return false;
  char line[256] = {};
  const bool found = std::fgets(line, sizeof line, pipe) != nullptr &&
                     std::string_view(line).find("ImageMagick") != std::string_view::npos;
  pclose(pipe);
  return found;
}

struct Ppm {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

std::optional<Ppm> ReadPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  Ppm ppm;
  in >> magic >> ppm.width >> ppm.height >> maxval;
  if (!in || magic != "P6" || maxval != 255) return std::nullopt;
  in.get();
  ppm.rgb.resize(static_cast<std::size_t>(ppm.width) * static_cast<std::size_t>(ppm.height) * 3);
  in.read(reinterpret_cast<char*>(ppm.rgb.data()), static_cast<std::streamsize>(ppm.rgb.size()));
  if (!in) return std::nullopt;
  return ppm;
}

// Draws each picture with the tool into `extension` files and compares what
// `read` makes of them with the tool's own PPM.
void Compare(const std::vector<std::pair<const char*, const char*>>& pictures, const std::string& extension,
             std::optional<Picture> (*read)(std::string_view)) {
  const testing_support::TempFolder folder("magick");
  const fs::path& root = folder.path();
  for (const auto& [name, drawing] : pictures) {
    SCOPED_TRACE(name);
    const std::string file = (root / (std::string(name) + ".pic")).string();
    const std::string ppm = (root / (std::string(name) + ".ppm")).string();
    ASSERT_TRUE(RunTool("convert " + std::string(drawing) + " '" + extension + ":" + file + "'"));
    ASSERT_TRUE(RunTool("convert '" + file + "[0]' -depth 8 'ppm:" + ppm + "'"));

    const std::optional<Picture> picture = read(file);
    ASSERT_TRUE(picture);
    const std::optional<Ppm> want = ReadPpm(ppm);
    ASSERT_TRUE(want);
    ASSERT_EQ(picture->bitmap.width, want->width);
    ASSERT_EQ(picture->bitmap.height, want->height);
    int differing = 0;
    for (int y = 0; y < want->height; ++y) {
      for (int x = 0; x < want->width; ++x) {
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(want->width) + static_cast<std::size_t>(x)) * 3;
        const std::uint32_t rgb = static_cast<std::uint32_t>(want->rgb[at]) << 16 |
                                  static_cast<std::uint32_t>(want->rgb[at + 1]) << 8 | want->rgb[at + 2];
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
      {"plasma", "-seed 7 -size 97x61 plasma:fractal -colors 200"},
      {"interlaced", "-seed 3 -size 80x53 plasma:fractal -colors 64 -interlace GIF"},
      {"drawing", "-size 120x90 xc:white -fill black -draw \"circle 60,45 60,5\" -colors 2"},
      {"noise", "-seed 5 -size 150x100 xc:gray +noise Random -colors 256"},
      {"three colours", "-size 33x17 xc:red -fill blue -draw \"rectangle 3,3 20,12\" "
                        "-fill lime -draw \"rectangle 10,8 30,16\""},
  }, "gif", &ReadGifFile);
}

TEST(PictureAgainstImageMagick, Bmp) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  Compare({
      {"mono", "-size 37x11 xc:white -fill black -draw \"line 0,0 36,10\" -monochrome"},
      {"16 colours", "-seed 4 -size 29x13 plasma:fractal -colors 16 -type Palette"},
      {"256 colours", "-seed 9 -size 41x23 plasma:fractal -colors 200 -type Palette"},
      {"true colour", "-seed 1 -size 23x9 plasma:fractal -type TrueColor"},
  }, "bmp3", &ReadBmpFile);
  Compare({
      {"5-6-5 bit fields", "-size 13x7 gradient:lime-blue -define bmp:subtype=RGB565"},
      {"version 5 true colour", "-seed 2 -size 17x5 plasma:fractal -type TrueColor"},
  }, "bmp", &ReadBmpFile);
}

}  // namespace
}  // namespace zephyra::images
