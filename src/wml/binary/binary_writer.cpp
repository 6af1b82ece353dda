#include "wml/binary/binary_writer.h"

#include "wml/binary/binary_tokens.h"
#include "wml/source/wml_text.h"

namespace zephyra::wml {
namespace {

constexpr std::size_t kStringTableLimit = 255;  // the table length is one byte below this

// Variable names, each stored once, zero-terminated.
class StringTable {
 public:
  // The offset of the name, adding it when it fits; none when the table is full.
  std::optional<std::size_t> Offset(std::string_view name) {
    std::size_t offset = 0;
    while (offset < bytes_.size()) {
      const std::size_t end = bytes_.find('\0', offset);
      if (std::string_view(bytes_).substr(offset, end - offset) == name) return offset;
      offset = end + 1;
    }
    if (offset + name.size() + 1 >= kStringTableLimit) return std::nullopt;
    bytes_.append(name);
    bytes_.push_back('\0');
    return offset;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class BodyWriter {
 public:
  explicit BodyWriter(StringTable& table) : table_(table) {}

  void Byte(std::uint8_t b) { body_.push_back(static_cast<char>(b)); }

  void CloseString() {
    if (!string_open_) return;
    body_.push_back('\0');
    string_open_ = false;
  }

  void Char(char c) {
    if (!string_open_) {
      Byte(token::kInlineString);
      string_open_ = true;
    }
    body_.push_back(c);
  }

  void Variable(std::string_view name) {
    CloseString();
    if (const auto offset = table_.Offset(name)) {
      Byte(token::kTableVariable);
      Byte(static_cast<std::uint8_t>(*offset));
    } else {
      Byte(token::kInlineVariable);
      body_.append(name);
      body_.push_back('\0');
    }
  }

  // One character or one reference of text at `pos`; returns the position after it.
  std::size_t TextPiece(std::string_view text, std::size_t pos) {
    if (text[pos] != '$') {
      Char(text[pos]);
      return pos + 1;
    }
    if (pos + 1 < text.size() && text[pos + 1] == '$') {
      Char('$');
      return pos + 2;
    }
    std::size_t end = pos;
    const std::string_view name = CutVariableName(text, pos, end);
    Variable(name);
    return end;
  }

  void Text(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) pos = TextPiece(text, pos);
    CloseString();
  }

  void Value(std::string_view value) {
    for (std::size_t pos = 0; pos < value.size();) {
      const ValueTokenRow* match = nullptr;
      for (const ValueTokenRow& row : ValueTokensForWriting()) {
        if (value.substr(pos).starts_with(row.text)) {
          match = &row;
          break;
        }
      }
      if (match) {
        CloseString();
        Byte(match->token);
        pos += match->text.size();
      } else {
        pos = TextPiece(value, pos);
      }
    }
    CloseString();
  }

  void Attribute(const SourceAttribute& attribute) {
    const std::string_view name = AttributeName(attribute.code);
    for (const AttributeStartRow& row : AttributeStartRows()) {
      if (row.name == name && row.prefix == attribute.value) {
        Byte(row.token);
        return;
      }
    }
    Byte(attribute.code);
    Value(attribute.value);
  }

  void Element(const SourceElement& element) {
    if (element.code == element::kText) {
      Text(element.text);
      return;
    }
    std::uint8_t t = element.code;
    if (!element.attributes.empty()) t |= token::kHasAttributes;
    if (!element.children.empty()) t |= token::kHasContent;
    Byte(t);
    if (element.attributes.empty()) return;
    for (const SourceAttribute& attribute : element.attributes) Attribute(attribute);
    Byte(token::kEnd);
  }

  const std::string& bytes() const { return body_; }

 private:
  StringTable& table_;
  std::string body_;
  bool string_open_ = false;
};

}  // namespace

bool WriteBinaryDeck(const std::vector<SourceElement>& records, std::string& out) {
  StringTable table;
  BodyWriter body(table);
  for (std::size_t i = 0; i < records.size(); ++i) {
    body.Element(records[i]);
    const int next_depth = i + 1 < records.size() ? records[i + 1].depth : 0;
    for (int d = records[i].depth; d > next_depth; --d) body.Byte(token::kEnd);
  }
  out.push_back('\x01');  // WBXML 1.1
  out.push_back('\x04');  // -//WAPFORUM//DTD WML 1.1//EN
  out.push_back('\x6A');  // UTF-8 announced; text bytes are written as they stand
  out.push_back(static_cast<char>(table.bytes().size()));
  out.append(table.bytes());
  out.append(body.bytes());
  return true;
}

bool CompileToBinary(WmlCompiler& compiler, std::string_view source, std::size_t& line, std::string& binary) {
  std::vector<SourceElement> records;
  if (!compiler.CompileDeck(source, line, &records)) return false;
  return WriteBinaryDeck(records, binary);
}

}  // namespace zephyra::wml
