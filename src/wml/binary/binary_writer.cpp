#include "wml/binary/binary_writer.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "base/cp1252.h"
#include "wml/binary/binary_tokens.h"
#include "wml/binary/multi_byte.h"
#include "wml/source/wml_text.h"

namespace zephyra::wml {
namespace {

constexpr std::size_t kPhoneTableLimit = 255;  // the table length is one byte below this
// Room made for the body at first: about what a record of a usual deck
// takes, so that the body seldom grows.
constexpr std::size_t kBodyBytesPerRecord = 8;

// Variable names, each stored once, zero-terminated. The phones' form keeps
// the table below kPhoneTableLimit; the standard form takes every name.
class StringTable {
 public:
  explicit StringTable(BinaryForm form)
      : limit_(form == BinaryForm::kPhone ? kPhoneTableLimit : std::numeric_limits<std::size_t>::max()) {}

  // The offset of the name, adding it when it fits; none when the table is full.
  std::optional<std::size_t> Offset(std::string_view name) {
    if (const auto known = offsets_.find(name); known != offsets_.end()) return known->second;
    const std::size_t offset = bytes_.size();
    if (offset + name.size() + 1 >= limit_) return std::nullopt;
    bytes_.append(name);
    bytes_.push_back('\0');
    offsets_.emplace(std::string(name), offset);
    return offset;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::size_t limit_;
  std::string bytes_;
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> offsets_;
};

class BodyWriter {
 public:
  BodyWriter(StringTable& table, BinaryForm form) : table_(table), form_(form) {}

  void Reserve(std::size_t bytes) { body_.reserve(bytes); }
  void Byte(std::uint8_t b) { body_.push_back(static_cast<char>(b)); }

  void CloseString() {
    if (!string_open_) return;
    body_.push_back('\0');
    string_open_ = false;
  }

  // Characters of text as they go out: in the standard form one outside
  // ASCII goes out as the UTF-8 that the header announces.
  void Chars(std::string_view run) {
    if (run.empty()) return;
    if (!string_open_) {
      Byte(token::kInlineString);
      string_open_ = true;
    }
    if (form_ != BinaryForm::kWbxml) {
      body_.append(run);
      return;
    }
    const auto outside_ascii = [](char c) { return (c & 0x80) != 0; };
    for (auto from = run.begin(); from != run.end();) {
      const auto high = std::find_if(from, run.end(), outside_ascii);
      body_.append(from, high);
      if (high == run.end()) break;
      body_.append(Cp1252ToUtf8(std::string_view(&*high, 1)));
      from = high + 1;
    }
  }
  void Char(char c) { Chars(std::string_view(&c, 1)); }

  void Variable(std::string_view name) {
    CloseString();
    if (const auto offset = table_.Offset(name)) {
      Byte(token::kTableVariable);
      if (form_ == BinaryForm::kWbxml) {
        AppendMultiByte(body_, static_cast<std::uint32_t>(*offset));
      } else {
        Byte(static_cast<std::uint8_t>(*offset));
      }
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

  // Runs without references go out whole.
  void Text(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
      const std::size_t dollar = std::min(text.find('$', pos), text.size());
      Chars(text.substr(pos, dollar - pos));
      pos = dollar < text.size() ? TextPiece(text, dollar) : dollar;
    }
    CloseString();
  }

  void Value(std::string_view value) {
    for (std::size_t pos = 0; pos < value.size();) {
      if (const ValueTokenRow* match = FindValueToken(value.substr(pos))) {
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
    for (const AttributeStartRow& row : AttributeStartRowsOf(attribute.code)) {
      if (row.prefix == attribute.value) {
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
    if (element.has_content) t |= token::kHasContent;
    Byte(t);
    if (element.attributes.empty()) return;
    for (const SourceAttribute& attribute : element.attributes) Attribute(attribute);
    Byte(token::kEnd);
  }

  const std::string& bytes() const { return body_; }

 private:
  StringTable& table_;
  BinaryForm form_;
  std::string body_;
  bool string_open_ = false;
};

}  // namespace

bool WriteBinaryDeck(const std::vector<SourceElement>& records, std::string& out, BinaryForm form) {
  StringTable table(form);
  BodyWriter body(table, form);
  body.Reserve(records.size() * kBodyBytesPerRecord);
  for (std::size_t i = 0; i < records.size(); ++i) {
    body.Element(records[i]);
    const int next_depth = i + 1 < records.size() ? records[i + 1].depth : 0;
    for (int d = records[i].depth; d > next_depth; --d) body.Byte(token::kEnd);
  }
  out.push_back('\x01');  // WBXML 1.1
  out.push_back('\x04');  // -//WAPFORUM//DTD WML 1.1//EN
  out.push_back('\x6A');  // UTF-8 announced; the phones' form writes text bytes as they stand
  if (form == BinaryForm::kWbxml) {
    AppendMultiByte(out, static_cast<std::uint32_t>(table.bytes().size()));
  } else {
    out.push_back(static_cast<char>(table.bytes().size()));
  }
  out.append(table.bytes());
  out.append(body.bytes());
  return true;
}

bool CompileToBinary(WmlCompiler& compiler, std::string_view source, std::size_t& line, std::string& binary,
                     BinaryForm form) {
  std::vector<SourceElement> records;
  if (!compiler.CompileDeck(source, line, &records)) return false;
  return WriteBinaryDeck(records, binary, form);
}

}  // namespace zephyra::wml
