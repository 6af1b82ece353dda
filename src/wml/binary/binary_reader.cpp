#include "wml/binary/binary_reader.h"

#include <cstdint>
#include <optional>

#include "wml/binary/binary_tokens.h"
#include "wml/source/variables.h"

namespace zephyra::wml {
namespace {

class Reader {
 public:
  Reader(std::string_view bytes, std::size_t pos, std::string_view table)
      : bytes_(bytes), pos_(pos), table_(table) {}

  bool AtEnd() const { return pos_ >= bytes_.size(); }
  std::uint8_t Peek() const { return static_cast<std::uint8_t>(bytes_[pos_]); }
  std::uint8_t Take() { return static_cast<std::uint8_t>(bytes_[pos_++]); }

  // Reads a zero-terminated string; none when the data ends first.
  std::optional<std::string_view> TerminatedString() {
    const auto zero = bytes_.find('\0', pos_);
    if (zero == std::string_view::npos) return std::nullopt;
    const auto text = bytes_.substr(pos_, zero - pos_);
    pos_ = zero + 1;
    return text;
  }

  // A variable reference after its token; appends 0x04, name, 0x04.
  bool Variable(std::uint8_t t, std::string& out) {
    std::string_view name;
    if (IsInlineVariableToken(t)) {
      const auto inline_name = TerminatedString();
      if (!inline_name) return false;
      name = *inline_name;
    } else {
      if (AtEnd()) return false;
      const std::size_t offset = Take();
      if (offset >= table_.size()) return false;
      const auto zero = table_.find('\0', offset);
      name = table_.substr(offset, zero == std::string_view::npos ? std::string_view::npos : zero - offset);
    }
    out.push_back(kVariableMarker);
    out.append(name);
    out.push_back(kVariableMarker);
    return true;
  }

  // One text piece (inline string or variable reference) after its token.
  bool TextPiece(std::uint8_t t, std::string& out) {
    if (t == token::kInlineString) {
      const auto text = TerminatedString();
      if (!text) return false;
      out.append(*text);
      return true;
    }
    return Variable(t, out);
  }

  static bool IsTextToken(std::uint8_t t) {
    return t == token::kInlineString || IsInlineVariableToken(t) || IsTableVariableToken(t);
  }

  // A text node's text: pieces until the first other byte.
  bool Text(std::uint8_t first, std::string& out) {
    if (!TextPiece(first, out)) return false;
    while (!AtEnd() && IsTextToken(Peek())) {
      if (!TextPiece(Take(), out)) return false;
    }
    return true;
  }

  // Attributes up to and including their END.
  bool Attributes(DeckNode& node) {
    const std::size_t limit = DeckNode::kMaxAttributes - (node.code == element::kWml ? 1 : 0);
    for (;;) {
      if (AtEnd()) return false;
      const std::uint8_t t = Take();
      if (t == token::kEnd) return true;
      const AttributeStartRow* row = t < 0x80 ? FindAttributeStart(t) : nullptr;
      if (!row) return false;
      std::string value(row->prefix);
      while (!AtEnd()) {
        const std::uint8_t piece = Peek();
        if (IsTextToken(piece)) {
          ++pos_;
          if (!TextPiece(piece, value)) return false;
        } else if (const auto text = AttributeValueText(piece)) {
          ++pos_;
          value.append(*text);
        } else {
          break;
        }
      }
      // Attributes beyond what a node holds are read and dropped.
      if (node.attributes.size() < limit) node.AddAttribute(*FindAttribute(row->name), std::move(value));
    }
  }

 private:
  std::string_view bytes_;
  std::size_t pos_;
  std::string_view table_;
};

constexpr std::size_t kHeaderSize = 4;

// Reads nodes until the data ends or the depth falls below 0. A deck must
// begin with its `wml` element; anything else is refused at once.
bool ReadBody(Reader& reader, DeckNodeList& nodes) {
  int depth = 0;
  bool first = true;
  while (!reader.AtEnd() && depth >= 0) {
    const std::uint8_t t = reader.Take();
    if (t == token::kEnd) {
      --depth;
      continue;
    }
    ++depth;
    if (Reader::IsTextToken(t)) {
      if (first) return false;
      DeckNode node(depth, element::kText);
      if (!reader.Text(t, node.text)) return false;
      nodes.Append(std::move(node));
      --depth;
      continue;
    }
    const ElementCode code = t & 0x3F;
    if (code == element::kText || !IsKnownElement(code)) return false;
    if (first && code != element::kWml) return false;
    first = false;
    DeckNode& node = nodes.Append(DeckNode(depth, code));
    if ((t & token::kHasAttributes) && !reader.Attributes(node)) return false;
    if (!(t & token::kHasContent)) --depth;
  }
  return true;
}

}  // namespace

bool ReadBinaryDeck(DeckNodeList& nodes, std::string& string_table, std::string_view bytes,
                    std::string_view base) {
  if (bytes.size() < kHeaderSize || bytes[0] != '\x01' || bytes[1] != '\x04') return false;
  const std::size_t table_size = static_cast<std::uint8_t>(bytes[3]);
  if (bytes.size() < kHeaderSize + table_size) return false;
  const std::string_view table = bytes.substr(kHeaderSize, table_size);

  DeckNode* const remembered = nodes.last();
  Reader reader(bytes, kHeaderSize + table_size, table);
  const bool ok = ReadBody(reader, nodes);
  DeckNode* const first_added = remembered ? remembered->next() : nodes.first();
  if (!ok || !first_added || first_added->code != element::kWml) {
    nodes.RemoveAfter(remembered);
    return false;
  }
  string_table.assign(table);
  first_added->AddAttribute(attribute::kBase, std::string(base));
  return true;
}

}  // namespace zephyra::wml
