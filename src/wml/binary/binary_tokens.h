// The WML 1.1 token tables of the binary form: attribute-start tokens (a name
// and an optional value prefix each) and attribute-value tokens.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "wml/source/wml_tables.h"

namespace zephyra::wml {

namespace token {
inline constexpr std::uint8_t kEnd = 0x01;
inline constexpr std::uint8_t kInlineString = 0x03;
inline constexpr std::uint8_t kInlineVariable = 0x42;  // EXT_I_2, written when the table is full
inline constexpr std::uint8_t kTableVariable = 0x82;   // EXT_T_2 with a one-byte offset
inline constexpr std::uint8_t kHasAttributes = 0x80;
inline constexpr std::uint8_t kHasContent = 0x40;
}  // namespace token

struct AttributeStartRow {
  std::uint8_t token;
  std::string_view name;
  std::string_view prefix;  // value the token stands for on its own
};

// The rows in table order: for each name its plain row (where it has one) first.
std::span<const AttributeStartRow> AttributeStartRows();

// The row of an attribute-start token, or none for a token the table lacks.
const AttributeStartRow* FindAttributeStart(std::uint8_t token);

// The text of an attribute-value token (0x85 to 0xA1), or none.
std::optional<std::string_view> AttributeValueText(std::uint8_t token);

struct ValueTokenRow {
  std::uint8_t token;
  std::string_view text;
};
// Value tokens in the order the writer tries them (longer "www." prefixes first).
std::span<const ValueTokenRow> ValueTokensForWriting();

// Variable-reference tokens of the reader: 0x40 to 0x42 carry an inline
// name, 0x80 to 0x82 a one-byte string table offset.
inline bool IsInlineVariableToken(std::uint8_t t) { return t >= 0x40 && t <= 0x42; }
inline bool IsTableVariableToken(std::uint8_t t) { return t >= 0x80 && t <= 0x82; }

}  // namespace zephyra::wml
