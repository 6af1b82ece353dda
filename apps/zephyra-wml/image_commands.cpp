#include "image_commands.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp1252.h"
#include "base/text_format.h"
#include "string_table.h"
#include "images/bmp_to_wbmp.h"
#include "images/wbmp.h"

namespace zephyra::cli {
namespace {

std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Prints message `id` about the file at `path` on standard error. The message
// becomes UTF-8 before the path goes in, so the path is printed as given.
void PrintFileMessage(StringId id, const std::string& path) {
  const FormatArg args[] = {std::string_view(path)};
  const std::string text = FormatText(Cp1252ToUtf8(LoadString(id)), args);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}

// A binary PBM of the picture. PBM takes 1 as black while WBMP takes 0 as
// black (the phones show a 0 bit dark), so every bit is inverted; the bits
// behind the last column of a row are written as 0.
std::string ToPbm(const images::MonoBitmap& bitmap) {
  std::string pbm = "P4\n" + std::to_string(bitmap.width) + " " + std::to_string(bitmap.height) + "\n";
  const std::size_t row_length = (static_cast<std::size_t>(bitmap.width) + 7) / 8;
  const std::size_t stride = images::MonoBitmap::RowBytes(bitmap.width);
  const int tail_bits = bitmap.width % 8;
  const auto last_mask = static_cast<std::uint8_t>(tail_bits == 0 ? 0xFF : 0xFF << (8 - tail_bits));
  pbm.reserve(pbm.size() + row_length * static_cast<std::size_t>(bitmap.height));
  for (std::size_t y = 0; row_length != 0 && y < static_cast<std::size_t>(bitmap.height); ++y) {
    for (std::size_t x = 0; x < row_length; ++x) {
      auto byte = static_cast<std::uint8_t>(~bitmap.bits[y * stride + x]);
      if (x + 1 == row_length) byte &= last_mask;
      pbm.push_back(static_cast<char>(byte));
    }
  }
  return pbm;
}

}  // namespace

int RunBmpToWbmp(const Args& args) {
  const auto parsed = ParseArgs("bmp2wbmp", args, {"-o"}, 1, {"-o"});
  if (!parsed) return kExitUsage;
  const std::string& path = parsed->positional[0];
  if (!OutputIsNotInput("bmp2wbmp", path, parsed->options.at("-o"))) return kExitUsage;
  const images::BmpToWbmpOutcome converted = images::BmpToWbmp(path);
  switch (converted.result) {
    case images::BmpToWbmpResult::kOk:
      break;
    case images::BmpToWbmpResult::kCannotOpen:
      PrintFileMessage(StringId::kCannotOpenFile, path);
      PrintFileReason("bmp2wbmp", path, converted.reason);
      return kExitFailed;
    case images::BmpToWbmpResult::kNotMonochromeBmp:
      PrintFileMessage(StringId::kNotMonochromeBitmap, path);
      PrintFileReason("bmp2wbmp", path, converted.reason);
      return kExitFailed;
  }
  return WriteOutput(parsed->options.at("-o"), AsText(converted.wbmp)) ? kExitOk : kExitFailed;
}

int RunWbmpToPbm(const Args& args) {
  const auto parsed = ParseArgs("wbmp2pbm", args, {"-o"}, 1, {"-o"});
  if (!parsed) return kExitUsage;
  const std::string& path = parsed->positional[0];
  if (!OutputIsNotInput("wbmp2pbm", path, parsed->options.at("-o"))) return kExitUsage;
  const auto bytes = ReadInput(path);
  if (!bytes) return kExitFailed;
  const auto bitmap = images::ReadWbmp(AsBytes(*bytes));
  if (!bitmap) {
    PrintFileReason("wbmp2pbm", path, bitmap.reason());
    return kExitFailed;
  }
  return WriteOutput(parsed->options.at("-o"), ToPbm(*bitmap)) ? kExitOk : kExitFailed;
}

}  // namespace zephyra::cli
