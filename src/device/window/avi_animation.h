// Start animations from AVI files: the clips the phones' animation control
// can play (uncompressed or run-length coded frames).
#pragma once

#include <optional>
#include <string>

#include "device/window/start_animation.h"

namespace zephyra::device {

// The clip of the AVI file at `path` (a program path, found without regard
// to case); none when the file cannot be read or holds no clip that plays.
std::optional<AnimationClip> LoadAviAnimation(const std::string& path);

}  // namespace zephyra::device
