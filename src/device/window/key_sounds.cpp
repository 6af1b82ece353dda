/*
 * Chooses a wave sound number for a key event name and plays it through per-number QSoundEffect
 * objects that are created on first use and reused afterwards.
 */
#include "device/window/key_sounds.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

#include "engines/qt/qt_surface.h"

namespace zephyra::device {

namespace {
constexpr int kFirstDigitSound = 25500;
constexpr int kClickSound = 25510;
}  // namespace

std::optional<int> KeySoundFor(std::string_view event, bool single_press) {
  constexpr std::string_view kKeyPad = "KeyPad ";
  // Only "KeyPad " plus exactly one character takes this branch: "KeyPad 7" gives 25507, while
  // "KeyPad 10" is too long and falls through to the click names.
  if (event.size() == kKeyPad.size() + 1 && event.starts_with(kKeyPad)) {
    const char digit = event.back();
    if (digit >= '0' && digit <= '9') return kFirstDigitSound + (digit - '0');
    return std::nullopt;
  }
  for (const std::string_view click : {"KeyPad Shift", "Scroll Up", "Scroll Down", "Select Item", "accept", "prev"}) {
    if (event == click) return single_press ? std::optional<int>(kClickSound) : std::nullopt;
  }
  return std::nullopt;
}

WaveKeySounds::WaveKeySounds(std::string folder) : folder_(std::move(folder)) {}

WaveKeySounds::~WaveKeySounds() = default;

void WaveKeySounds::Play(int sound) {
  if (!have_output_) {
    // A machine without a sound server is told about on the terminal; it
    // only means silence here.
    const engines::QtNotesDropped quiet;
    have_output_ = !QMediaDevices::defaultAudioOutput().isNull();
  }
  if (!*have_output_) return;
  for (const auto& [number, effect] : effects_) {
    // One sound at a time: a press while any effect still plays is dropped, not queued.
    if (effect->isPlaying()) return;
  }
  auto& effect = effects_[sound];
  if (!effect) {
    const QString file = QString::fromStdString(folder_) + QStringLiteral("/%1.wav").arg(sound);
    if (!QFileInfo::exists(file)) {
      // The empty entry is removed so a file added later is found on a later press.
      effects_.erase(sound);
      return;
    }
    effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl::fromLocalFile(file));
  }
  // An effect whose source failed stays cached and never plays.
  if (effect->status() != QSoundEffect::Error) effect->play();
}

}  // namespace zephyra::device
