// The click a key makes: which wave sound belongs to a named key event, and
// the player that plays it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QSoundEffect;

namespace zephyra::device {

// The sound of an event: "KeyPad 0" to "KeyPad 9" their own (25500 to
// 25509); "KeyPad Shift", "Scroll Up", "Scroll Down", "Select Item",
// "accept" and "prev" the common click 25510, and only on a single press
// (`single_press` false for a repeated roller motion). Every other name
// ("KeyPad 10", "Timer", ...) plays nothing. Names are compared exactly.
std::optional<int> KeySoundFor(std::string_view event, bool single_press);

// Where the key sounds go; tests record them.
class KeySoundSink {
 public:
  virtual ~KeySoundSink() = default;
  virtual void Play(int sound) = 0;
};

// Plays the wave files "<folder>/<number>.wav" asynchronously with Qt
// Multimedia. A machine without a sound output, a missing or unreadable file
// and a sound that still plays (the device is busy) play nothing, silently.
class WaveKeySounds : public KeySoundSink {
 public:
  explicit WaveKeySounds(std::string folder);
  ~WaveKeySounds() override;
  WaveKeySounds(const WaveKeySounds&) = delete;
  WaveKeySounds& operator=(const WaveKeySounds&) = delete;

  void Play(int sound) override;

 private:
  std::string folder_;
  std::optional<bool> have_output_;  // asked once, at the first sound
  std::map<int, std::unique_ptr<QSoundEffect>> effects_;
};

}  // namespace zephyra::device
