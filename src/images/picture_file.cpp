/*
 * Opens picture files by reading each one whole and handing the bytes to the GIF decoder, to the
 * BMP decoder, or to both in turn.
 */
#include "images/picture_file.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/file_io.h"
#include "images/bmp_reader.h"
#include "images/gif_reader.h"

namespace zephyra::images {
namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Every picture file is read whole and handed to a decoder of bytes.
Result<Picture> ReadAndDecode(std::string_view path, Result<Picture> (*decode)(std::span<const std::uint8_t>)) {
  const auto bytes = ReadWholeFile(path);
  // The file reader's error is returned as it stands.
  if (!bytes) return bytes.error();
  return decode(*bytes);
}

}  // namespace

Result<Picture> DecodePicture(std::span<const std::uint8_t> bytes) {
  // GIF is tried first, and a successful GIF decode ends the search.
  Result<Picture> gif = DecodeGif(bytes);
  if (gif) return gif;
  Result<Picture> bmp = DecodeBmp(bytes);
  // A failed BMP decode still supplies the reason when the bytes start with "BM"; a file that
  // starts with "GIF" gets the GIF reason only when this test fails.
  if (bmp || StartsWith(bytes, "BM")) return bmp;
  if (StartsWith(bytes, "GIF")) return gif;
  return ErrorAtByte(0, "neither a GIF nor a BMP picture");
}

Result<Picture> LoadPictureFile(std::string_view path) { return ReadAndDecode(path, &DecodePicture); }
Result<Picture> ReadGifFile(std::string_view path) { return ReadAndDecode(path, &DecodeGif); }
Result<Picture> ReadBmpFile(std::string_view path) { return ReadAndDecode(path, &DecodeBmp); }

}  // namespace zephyra::images
