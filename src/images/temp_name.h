// Scratch file names: the first free name t_0, t_1, ... (with an optional
// extension) in the temporary folder. The name is only chosen, not created.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zephyra::images {

// The last number tried; when every name up to it is taken, this one is used.
inline constexpr long kLastTempNumber = 99998;

// The temporary folder: the environment variable "OTMP", else "TEMP", else
// the system's temporary folder.
std::string TempFolder();

// The first free name in `folder` ("t_N.ext", or "t_N" without an extension
// or with an empty one), joined to the folder with "/" unless the folder is
// empty or ends in "/" or "\". None when the name and its terminating zero do
// not fit in `buffer_size` bytes.
std::optional<std::string> MakeTempNameIn(std::size_t buffer_size,
                                          std::optional<std::string_view> extension,
                                          std::string_view folder);

// MakeTempNameIn() in TempFolder().
std::optional<std::string> MakeTempName(std::size_t buffer_size,
                                        std::optional<std::string_view> extension);

}  // namespace zephyra::images
