// The key click sounds of the device window: short synthetic clicks as PCM
// wave files, one per sound number the window plays.
#pragma once

#include <array>
#include <string>

namespace zephyra::phones {

// "KeyPad 0" to "KeyPad 9" play 25500 to 25509; the navigation keys and the
// softkeys play 25510.
inline constexpr std::array<int, 11> kKeyClickSounds = {25500, 25501, 25502, 25503, 25504, 25505,
                                                        25506, 25507, 25508, 25509, 25510};

// The file name of a sound in the sounds folder: "<number>.wav".
std::string KeyClickFileName(int sound);

// The wave file of a sound: 16-bit mono PCM at 22050 Hz, about 30 ms long.
std::string KeyClickWave(int sound);

}  // namespace zephyra::phones
