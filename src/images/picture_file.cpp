#include "images/picture_file.h"

#include <vector>

#include "base/file_io.h"
#include "images/bmp_reader.h"
#include "images/gif_reader.h"

namespace zephyra::images {
namespace {

// Every picture file is read whole and handed to a decoder of bytes.
std::optional<Picture> ReadAndDecode(std::string_view path,
                                     std::optional<Picture> (*decode)(std::span<const std::uint8_t>)) {
  const auto bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  return decode(*bytes);
}

}  // namespace

std::optional<Picture> DecodePicture(std::span<const std::uint8_t> bytes) {
  if (std::optional<Picture> gif = DecodeGif(bytes)) return gif;
  return DecodeBmp(bytes);
}

std::optional<Picture> LoadPictureFile(std::string_view path) { return ReadAndDecode(path, &DecodePicture); }
std::optional<Picture> ReadGifFile(std::string_view path) { return ReadAndDecode(path, &DecodeGif); }
std::optional<Picture> ReadBmpFile(std::string_view path) { return ReadAndDecode(path, &DecodeBmp); }

}  // namespace zephyra::images
