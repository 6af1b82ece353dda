// Compiling a deck for a phone: the source is checked and written as binary
// WML into a scratch file ("t_N.wmlc" in the temporary folder), which is read
// back as the deck's bytes and deleted within the same call.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zephyra {
class EnvironmentServices;
}

namespace zephyra::wml {

// The binary form of `source`, or none when the source is not valid WML (the
// compiler has then recorded its message and, in error report mode 1, shown
// it). Writes "Memory: Source: %d Binary: %d" to the status bar. When the
// scratch file cannot be made or read back, the binary made in memory is
// used, so a full or read-only temporary folder does not keep a valid deck
// from showing.
std::optional<std::string> CompileThroughScratchFile(EnvironmentServices& env, std::string_view source);

}  // namespace zephyra::wml
