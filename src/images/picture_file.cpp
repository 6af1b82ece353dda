#include "images/picture_file.h"

#include <vector>

#include "base/path_service.h"
#include "images/bmp_reader.h"
#include "images/gif_reader.h"

namespace zephyra::images {

std::optional<Picture> DecodePicture(std::span<const std::uint8_t> bytes) {
  if (std::optional<Picture> gif = DecodeGif(bytes)) return gif;
  return DecodeBmp(bytes);
}

std::optional<Picture> LoadPictureFile(std::string_view path) {
  const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  return DecodePicture(*bytes);
}

}  // namespace zephyra::images
