// WBXML multi-byte integers (mb_u_int32): seven bits a byte, most significant
// first, the top bit set on every byte but the last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zephyra::wml {

// Appends `value` (at most 32 bits) in its shortest form.
void AppendMultiByte(std::string& out, std::uint32_t value);

// The integer at `pos`, moving `pos` behind it; none, with `pos` unchanged,
// when the data ends inside it or it needs more than 32 bits.
std::optional<std::uint32_t> ReadMultiByte(std::string_view bytes, std::size_t& pos);

}  // namespace zephyra::wml
