// zephyra-phonegen FOLDER: draws our handsets and writes everything a phone
// needs into the program folder FOLDER: the skins, previews and definitions
// in phones/, the start-up definition in Startup/, the start animation in
// graphics/ and the key click sounds in sounds/.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/file_io.h"
#include "engines/qt/qt_surface.h"
#include "tools/phones/definition_writer.h"
#include "tools/phones/handsets.h"
#include "tools/phones/key_clicks.h"
#include "tools/phones/skin_painter.h"
#include "tools/phones/start_clip.h"
#include "wml/environment/device_class.h"

namespace {

using zephyra::phones::Handset;

// The height passed to PaintPreview for every preview image.
constexpr int kPreviewHeight = 120;

// Where every phone starts: the sample site beside the phones.
const zephyra::phones::DefinitionPlaces kPlaces{"samples\\index.wml", "about:blank", std::nullopt};

// Prints the failure reason on stderr and returns false, so callers can stop at the first failed
// file.
bool Write(const std::filesystem::path& path, std::string_view bytes) {
  const zephyra::Status written = zephyra::WriteFileSafely(path.string(), bytes);
  if (!written) std::fprintf(stderr, "zephyra-phonegen: %s\n", written.reason().c_str());
  return written.ok();
}

// Encodes into memory first, so the bytes go through Write and its error reporting like every
// other file.
bool WriteBmp(const std::filesystem::path& path, const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "BMP")) {
    std::fprintf(stderr, "zephyra-phonegen: cannot encode %s\n", path.string().c_str());
    return false;
  }
  return Write(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// The colour of the lit display: the definition's own, else the engine's.
std::uint32_t DisplayColour(const Handset& phone) {
  if (phone.back_color) return *phone.back_color;
  const std::uint32_t bgr = zephyra::DeviceClassFor(phone.engine).background;
  // The device class colour is stored blue-green-red; swapping the outer bytes gives 0xRRGGBB, for
  // example 0x112233 becomes 0x332211.
  return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

// && stops at the first failed write, so the later files of that phone are not written.
bool WritePhone(const std::filesystem::path& phones, const Handset& phone) {
  const QImage skin = zephyra::phones::PaintSkin(phone, DisplayColour(phone));
  return WriteBmp(phones / zephyra::phones::SkinFileName(phone), skin) &&
         WriteBmp(phones / zephyra::phones::PreviewFileName(phone),
                  zephyra::phones::PaintPreview(skin, kPreviewHeight)) &&
         Write(phones / (phone.file_stem + ".qwp"), zephyra::phones::DefinitionText(phone, kPlaces));
}

// The start-up definition is the default handset's definition with the start animation added; the
// clip itself goes into graphics/.
bool WriteStartup(const std::filesystem::path& folder) {
  zephyra::phones::DefinitionPlaces places = kPlaces;
  places.animation = zephyra::phones::kClipFileName;
  const std::vector<std::uint8_t> clip = zephyra::phones::StartClip();
  return Write(folder / "Startup" / "Startup.qwp",
               zephyra::phones::DefinitionText(zephyra::phones::DefaultHandset(), places)) &&
         Write(folder / "graphics" / zephyra::phones::kClipFileName,
               std::string_view(reinterpret_cast<const char*>(clip.data()), clip.size()));
}

bool WriteSounds(const std::filesystem::path& sounds) {
  for (int sound : zephyra::phones::kKeyClickSounds) {
    if (!Write(sounds / zephyra::phones::KeyClickFileName(sound), zephyra::phones::KeyClickWave(sound))) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 means wrong usage; 1 means a folder could not be made or a file could not be
  // written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: zephyra-phonegen FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  std::error_code error;
  // All four folders are made before any file is written; a folder that already exists is not an
  // error.
  for (const char* sub : {"phones", "Startup", "graphics", "sounds"}) {
    std::filesystem::create_directories(folder / sub, error);
    if (error) {
      std::fprintf(stderr, "zephyra-phonegen: cannot make %s: %s\n", (folder / sub).string().c_str(),
                   error.message().c_str());
      return 1;
    }
  }
  // Set up before the first skin is painted into a QImage.
  zephyra::engines::EnsureGuiApplication();
  for (const Handset& phone : zephyra::phones::OurHandsets()) {
    if (!WritePhone(folder / "phones", phone)) return 1;
  }
  if (!WriteStartup(folder) || !WriteSounds(folder / "sounds")) return 1;
  return 0;
}
