// The WML 1.1 token tables of the binary form: attribute-start tokens (a name
// and an optional value prefix each) and attribute-value tokens.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "wml/source/wml_tables.h"

namespace zephyra::wml {

// The phones' own form writes the string table length and its offsets as
// single bytes, keeps the table below 255 bytes (further names go inline) and
// writes texts as they stand. Standard WBXML writes them as multi-byte
// integers, puts every name in the table and writes texts as the UTF-8 it
// announces. Both are the same bytes for a deck of ASCII text whose table
// stays below 128 bytes.
enum class BinaryForm { kPhone, kWbxml };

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
// The first of those rows with which `text` begins, or none.
const ValueTokenRow* FindValueToken(std::string_view text);

// The rows of the attribute with canonical code `code` (its plain row first),
// or none for another code.
std::span<const AttributeStartRow> AttributeStartRowsOf(AttributeCode code);

// Variable-reference tokens of the reader: 0x40 to 0x42 carry an inline
// name, 0x80 to 0x82 a one-byte string table offset.
inline bool IsInlineVariableToken(std::uint8_t t) { return t >= 0x40 && t <= 0x42; }
inline bool IsTableVariableToken(std::uint8_t t) { return t >= 0x80 && t <= 0x82; }

}  // namespace zephyra::wml
