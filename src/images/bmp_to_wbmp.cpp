#include "images/bmp_to_wbmp.h"

#include "base/file_io.h"
#include "base/result.h"
#include "images/bmp_header.h"
#include "images/wbmp.h"

namespace zephyra::images {
namespace {

// The picture's size and where its rows are in the file.
struct MonochromeLayout {
  std::uint32_t width = 0;
  std::uint64_t rows = 0;
  bool top_down = false;
  std::size_t row_length = 0;  // bytes of a WBMP row: one per 8 pixels begun
  std::size_t stride = 0;      // bytes of a BMP row: the row length padded to 4
};

// One plane, one bit per pixel and two colours.
Status CheckMonochrome(const BmpHeaders& headers) {
  const BitmapInfoHeader& info = headers.info;
  if (info.planes != 1) return ErrorAtByte(kBmpPlanesAt, std::to_string(info.planes) + " planes, not 1");
  if (info.bit_count != 1) {
    return ErrorAtByte(kBmpBitCountAt, "bit count " + std::to_string(info.bit_count) + " is not 1");
  }
  if (headers.colour_count != 2) {
    return ErrorAtByte(kBmpColoursUsedAt, "colour count " + std::to_string(headers.colour_count) + " is not 2");
  }
  return {};
}

Result<MonochromeLayout> CheckSize(const BmpHeaders& headers) {
  const BitmapInfoHeader& info = headers.info;
  if (info.width <= 0) return ErrorAtByte(kBmpWidthAt, "width " + std::to_string(info.width) + " is not positive");
  if (info.height == 0) return ErrorAtByte(kBmpHeightAt, "height is 0");
  MonochromeLayout layout;
  layout.width = static_cast<std::uint32_t>(info.width);
  layout.rows = headers.Rows();
  layout.top_down = headers.TopDown();
  layout.row_length = (std::size_t{layout.width} + 7) / 8;
  layout.stride = (layout.row_length + 3) / 4 * 4;
  return layout;
}

// Every row must be there; the last one needs only its own bytes, not its padding.
Status CheckRows(std::span<const std::uint8_t> pixels, std::size_t pixels_at, const MonochromeLayout& layout) {
  if (layout.rows > (pixels.size() + layout.stride - layout.row_length) / layout.stride) {
    return BmpRowsCutShort(pixels_at, layout.rows, layout.stride, pixels.size());
  }
  return {};
}

// Whether a colour table entry counts as white: its BT.709 luma is at least
// 127.5 (the weights scaled by 10000, both sides doubled).
bool IsLight(const RgbQuad& colour) {
  return 2 * (2126 * colour.red + 7152 * colour.green + 722 * colour.blue) >= 255 * 10000;
}

// Maps one byte of pixel indexes through the colour table: each bit becomes
// 1 when the entry it picks is light.
class ColourMapping {
 public:
  explicit ColourMapping(const std::vector<RgbQuad>& table)
      : zero_(IsLight(table[0]) ? 0xFF : 0x00), one_(IsLight(table[1]) ? 0xFF : 0x00) {}
  std::uint8_t operator()(std::uint8_t indexes) const {
    return static_cast<std::uint8_t>((indexes & one_) | (~indexes & zero_));
  }

 private:
  std::uint8_t zero_;
  std::uint8_t one_;
};

// The WBMP: type 0, fixed header 0, width and height, then the rows top
// first, each pixel through the colour table and the bits behind the last
// pixel 0.
std::vector<std::uint8_t> WriteWbmp(std::span<const std::uint8_t> pixels, const MonochromeLayout& layout,
                                    const ColourMapping& mapping) {
  std::vector<std::uint8_t> out = {0, 0};
  AppendWbmpInteger(out, layout.width);
  AppendWbmpInteger(out, static_cast<std::uint32_t>(layout.rows));
  out.reserve(out.size() + layout.row_length * layout.rows);
  const unsigned tail_bits = layout.width % 8;
  const auto last_mask = static_cast<std::uint8_t>(tail_bits == 0 ? 0xFF : 0xFF << (8 - tail_bits));
  for (std::uint64_t y = 0; y < layout.rows; ++y) {
    const std::uint64_t stored = layout.top_down ? y : layout.rows - 1 - y;
    const auto row = pixels.subspan(static_cast<std::size_t>(stored) * layout.stride, layout.row_length);
    for (const std::uint8_t indexes : row) out.push_back(mapping(indexes));
    out.back() &= last_mask;
  }
  return out;
}

Result<std::vector<std::uint8_t>> Convert(std::span<const std::uint8_t> file) {
  const auto headers = ReadBmpHeaders(file);
  if (!headers) return headers.error();
  if (Status monochrome = CheckMonochrome(*headers); !monochrome) return monochrome.error();
  const auto layout = CheckSize(*headers);
  if (!layout) return layout.error();
  const auto table = ReadBmpColourTable(file, *headers);
  if (!table) return table.error();
  const auto pixels_at = static_cast<std::size_t>(headers->PixelsAt());  // inside the file: the table is
  const std::span<const std::uint8_t> pixels = file.subspan(pixels_at);
  if (Status rows = CheckRows(pixels, pixels_at, *layout); !rows) return rows.error();
  return WriteWbmp(pixels, *layout, ColourMapping(*table));
}

BmpToWbmpOutcome Failure(BmpToWbmpResult result, std::string reason) {
  return BmpToWbmpOutcome{result, {}, std::move(reason)};
}

}  // namespace

BmpToWbmpOutcome BmpBytesToWbmp(std::span<const std::uint8_t> file) {
  auto wbmp = Convert(file);
  if (!wbmp) return Failure(BmpToWbmpResult::kNotMonochromeBmp, wbmp.reason());
  return BmpToWbmpOutcome{BmpToWbmpResult::kOk, std::move(*wbmp), {}};
}

BmpToWbmpOutcome BmpToWbmp(const std::string& path) {
  const auto file = ReadWholeFile(path);
  if (!file) return Failure(BmpToWbmpResult::kCannotOpen, file.reason());
  return BmpBytesToWbmp(*file);
}

}  // namespace zephyra::images
