/*
 * Holds the attribute-start and attribute-value token tables and the lookups built on them. The
 * reader maps a token back to its row with FindAttributeStart and AttributeValueText. The writer
 * asks AttributeStartRowsOf for the rows of an attribute code, to write a whole value as one
 * token, and FindValueToken for a token that stands for the start of a value. Two arrays built at
 * compile time from the tables serve those two writer lookups.
 */
#include "wml/binary/binary_tokens.h"

#include <array>

namespace zephyra::wml {
namespace {

// Rows of one name must stand together, the plain row first where there is one: kRowsOfCode stores
// each run under the token of its first row, and that token is the code AttributeStartRowsOf is
// asked with.
constexpr std::array<AttributeStartRow, 78> kStartRows = {{
    {0x05, "accept-charset", ""},
    {0x52, "align", ""},
    {0x06, "align", "bottom"},
    {0x07, "align", "center"},
    {0x08, "align", "left"},
    {0x09, "align", "middle"},
    {0x0A, "align", "right"},
    {0x0B, "align", "top"},
    {0x0C, "alt", ""},
    {0x54, "class", ""},
    {0x53, "columns", ""},
    {0x0D, "content", ""},
    {0x5C, "content", "application/vnd.wap.wmlc;charset="},
    {0x0F, "domain", ""},
    {0x10, "emptyok", "false"},
    {0x11, "emptyok", "true"},
    {0x12, "format", ""},
    {0x56, "forua", "false"},
    {0x57, "forua", "true"},
    {0x13, "height", ""},
    {0x4A, "href", ""},
    {0x4B, "href", "http://"},
    {0x4C, "href", "https://"},
    {0x14, "hspace", ""},
    {0x5A, "http-equiv", ""},
    {0x5B, "http-equiv", "Content-Type"},
    {0x5D, "http-equiv", "Expires"},
    {0x55, "id", ""},
    {0x15, "ivalue", ""},
    {0x16, "iname", ""},
    {0x18, "label", ""},
    {0x19, "localsrc", ""},
    {0x1A, "maxlength", ""},
    {0x1B, "method", "get"},
    {0x1C, "method", "post"},
    {0x1D, "mode", "nowrap"},
    {0x1E, "mode", "wrap"},
    {0x1F, "multiple", "false"},
    {0x20, "multiple", "true"},
    {0x21, "name", ""},
    {0x22, "newcontext", "false"},
    {0x23, "newcontext", "true"},
    {0x25, "onenterbackward", ""},
    {0x26, "onenterforward", ""},
    {0x24, "onpick", ""},
    {0x27, "ontimer", ""},
    {0x28, "optional", "false"},
    {0x29, "optional", "true"},
    {0x2A, "path", ""},
    {0x2E, "scheme", ""},
    {0x2F, "sendreferer", "false"},
    {0x30, "sendreferer", "true"},
    {0x31, "size", ""},
    {0x32, "src", ""},
    {0x58, "src", "http://"},
    {0x59, "src", "https://"},
    {0x33, "ordered", "true"},
    {0x34, "ordered", "false"},
    {0x35, "tabindex", ""},
    {0x36, "title", ""},
    {0x37, "type", ""},
    {0x38, "type", "accept"},
    {0x39, "type", "delete"},
    {0x3A, "type", "help"},
    {0x3B, "type", "password"},
    {0x3C, "type", "onpick"},
    {0x3D, "type", "onenterbackward"},
    {0x3E, "type", "onenterforward"},
    {0x3F, "type", "ontimer"},
    {0x45, "type", "options"},
    {0x46, "type", "prev"},
    {0x47, "type", "reset"},
    {0x48, "type", "text"},
    {0x49, "type", "vnd."},
    {0x4D, "value", ""},
    {0x4E, "vspace", ""},
    {0x4F, "width", ""},
    {0x50, "xml:lang", ""},
}};

// The value tokens in the order the writer tries them: the table order, with
// each "www." form ahead of its shorter prefix so that the longer one wins.
constexpr std::array<ValueTokenRow, 27> kValueTokens = {{
    {0x85, ".com/"},       {0x86, ".edu/"},    {0x87, ".net/"},     {0x88, ".org/"},
    {0x89, "accept"},      {0x8A, "bottom"},   {0x8B, "clear"},     {0x8C, "delete"},
    {0x8D, "help"},        {0x8F, "http://www."}, {0x8E, "http://"}, {0x91, "https://www."},
    {0x90, "https://"},    {0x93, "middle"},   {0x94, "nowrap"},    {0x95, "onpick"},
    {0x96, "onenterbackward"}, {0x97, "onenterforward"}, {0x98, "ontimer"}, {0x99, "options"},
    {0x9A, "password"},    {0x9B, "reset"},    {0x9D, "text"},      {0x9E, "top"},
    {0x9F, "unknown"},     {0xA0, "wrap"},     {0xA1, "www."},
}};

}  // namespace

std::span<const AttributeStartRow> AttributeStartRows() {
  return kStartRows;
}

const AttributeStartRow* FindAttributeStart(std::uint8_t t) {
  // A linear search in table order; a token no row carries gives null.
  for (const AttributeStartRow& row : AttributeStartRows())
    if (row.token == t) return &row;
  return nullptr;
}

std::optional<std::string_view> AttributeValueText(std::uint8_t t) {
  // A linear search over the 27 rows; a token inside 0x85 to 0xA1 that the table lacks, such as
  // 0x92, gives none.
  for (const ValueTokenRow& row : kValueTokens)
    if (row.token == t) return row.text;
  return std::nullopt;
}

std::span<const ValueTokenRow> ValueTokensForWriting() { return kValueTokens; }

namespace {

// Whether some value row begins with the byte: most characters of a value
// start none, and are passed over without trying a row.
constexpr std::array<bool, 256> kValueTokenStarts = [] {
  // Value-initialised, so every byte starts as no row's first byte.
  std::array<bool, 256> starts{};
  // Marks each row's first byte, for example '.' for the four domain endings and 'h' for help and
  // the http rows.
  for (const ValueTokenRow& row : kValueTokens) starts[static_cast<unsigned char>(row.text[0])] = true;
  return starts;
}();

// The rows of each canonical attribute code, which stand together in the
// table: the first row and one past the last, by index.
struct RowRange {
  // Index of the run's first row.
  std::size_t first = 0;
  // One past the run's last row; left at zero together with first, it gives an empty span.
  std::size_t end = 0;
};
// One pass over runs of equal names, each run stored under its first row's token. Example: align
// fills indices 1 to 7, so entry 0x52 holds {1, 8}; a token that starts no run keeps {0, 0}.
constexpr std::array<RowRange, 128> kRowsOfCode = [] {
  std::array<RowRange, 128> ranges{};
  for (std::size_t i = 0; i < kStartRows.size();) {
    std::size_t end = i + 1;
    while (end < kStartRows.size() && kStartRows[end].name == kStartRows[i].name) ++end;
    ranges[kStartRows[i].token] = {i, end};
    // Jumps past the whole run, so each row is visited once.
    i = end;
  }
  return ranges;
}();

}  // namespace

const ValueTokenRow* FindValueToken(std::string_view text) {
  // Empty text returns before text[0] is read, and the first-byte filter turns most positions away
  // with one array read.
  if (text.empty() || !kValueTokenStarts[static_cast<unsigned char>(text[0])]) return nullptr;
  for (const ValueTokenRow& row : kValueTokens)
    if (text.starts_with(row.text)) return &row;
  return nullptr;
}

std::span<const AttributeStartRow> AttributeStartRowsOf(AttributeCode code) {
  // Codes of 128 and above lie outside the array; a smaller code that starts no run, such as 0x4B
  // after href's plain row, gets the empty {0, 0} range.
  if (code >= kRowsOfCode.size()) return {};
  const RowRange range = kRowsOfCode[code];
  return std::span<const AttributeStartRow>(kStartRows).subspan(range.first, range.end - range.first);
}

}  // namespace zephyra::wml
