#include "tools/phones/key_clicks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace zephyra::phones {
namespace {

// 22050 samples per second; the 30 ms click therefore holds 661 samples.
constexpr int kSampleRate = 22050;
constexpr int kBitsPerSample = 16;

// Writes the low byte first, the byte order the WAVE format uses.
void Put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}
void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// The samples of one click: a short tone that dies away quickly, with a
// tick of noise at its start. Each number key has its own pitch; the
// navigation click is lower and softer.
std::string ClickSamples(int sound) {
  // Only the last listed sound counts as the navigation click; any other number is treated as a
  // digit click.
  const bool navigation = sound == kKeyClickSounds.back();
  // Digit pitch rises 60 Hz per number: 25500 gives 1400 Hz and 25509 gives 1940 Hz.
  const double pitch = navigation ? 900.0 : 1400.0 + (sound - kKeyClickSounds.front()) * 60.0;
  const double loudness = navigation ? 0.35 : 0.5;
  const int count = kSampleRate * 30 / 1000;
  std::string samples;
  // The noise is seeded from the sound number, so each sound's tick differs yet repeats exactly
  // from run to run.
  std::uint32_t noise = 0x1234567u + static_cast<std::uint32_t>(sound);
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // exp(-180 t) has fallen to about 0.005 by 30 ms, where 180*0.03 = 5.4.
    const double fade = std::exp(-t * 180.0);
    noise = noise * 1664525u + 1013904223u;
    // The upper 16 bits of the state map to roughly -1 to 1, and the tick fades linearly to
    // nothing over the first 40 samples.
    const double tick = i < 40 ? (static_cast<double>(noise >> 16) / 32768.0 - 1.0) * (1.0 - i / 40.0) : 0.0;
    const double value = loudness * fade * std::sin(2 * std::numbers::pi * pitch * t) + 0.25 * tick;
    // Clamping before scaling keeps the tone-plus-tick sum inside the int16 range.
    const auto sample = static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
    Put16(samples, static_cast<std::uint16_t>(sample));
  }
  return samples;
}

}  // namespace

std::string KeyClickFileName(int sound) { return std::to_string(sound) + ".wav"; }

std::string KeyClickWave(int sound) {
  const std::string samples = ClickSamples(sound);
  const auto data_size = static_cast<std::uint32_t>(samples.size());
  std::string wave = "RIFF";
  // The RIFF size counts everything after the first 8 bytes: 36 bytes of headers plus the sample
  // data.
  Put32(wave, 36 + data_size);
  wave += "WAVEfmt ";
  Put32(wave, 16);
  Put16(wave, 1);  // PCM
  Put16(wave, 1);  // mono
  Put32(wave, kSampleRate);
  // Byte rate 22050*2 = 44100; block align 2 bytes per mono frame.
  Put32(wave, kSampleRate * kBitsPerSample / 8);
  Put16(wave, kBitsPerSample / 8);
  Put16(wave, kBitsPerSample);
  wave += "data";
  Put32(wave, data_size);
  wave += samples;
  return wave;
}

}  // namespace zephyra::phones
