#include "wml/binary/binary_reader.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "base/cp1252.h"
#include "wml/binary/binary_tokens.h"
#include "wml/binary/multi_byte.h"
#include "wml/source/variables.h"

namespace zephyra::wml {
namespace {

constexpr std::size_t kHeaderSize = 4;
constexpr std::uint8_t kVersion = 0x01;   // WBXML 1.1
constexpr std::uint8_t kPublicId = 0x04;  // -//WAPFORUM//DTD WML 1.1//EN
constexpr std::uint32_t kUtf8 = 0x6A;     // the character set's IANA number

std::string Hex(std::uint8_t byte) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  return {'0', 'x', kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

std::uint8_t ByteAt(std::string_view bytes, std::size_t offset) { return static_cast<std::uint8_t>(bytes[offset]); }

// Where the header ends and what it says.
struct Header {
  std::string_view table;
  std::size_t body_at = 0;
  bool utf8 = false;  // texts to decode from UTF-8
};

// The string table after its length, which is one byte at `at` in the
// phones' form and a multi-byte integer in the standard form; it must lie
// inside the data.
Result<Header> ReadStringTable(std::string_view bytes, std::size_t at, BinaryForm form) {
  std::size_t pos = at;
  std::size_t size = 0;
  if (form == BinaryForm::kPhone) {
    size = ByteAt(bytes, pos++);
  } else if (const auto length = ReadMultiByte(bytes, pos)) {
    size = *length;
  } else {
    return ErrorAtByte(at, "string table length is not a multi-byte integer");
  }
  if (bytes.size() - pos < size) {
    return ErrorAtByte(at, "string table of " + std::to_string(size) + " bytes runs past the end of the data (" +
                               std::to_string(bytes.size()) + " bytes)");
  }
  return Header{bytes.substr(pos, size), pos + size, false};
}

// Version, public identifier, character set (skipped in the phones' form) and
// string table.
Result<Header> ReadHeader(std::string_view bytes, BinaryForm form) {
  if (bytes.size() < kHeaderSize) return ErrorAtByte(bytes.size(), "data ends inside the 4-byte header");
  if (ByteAt(bytes, 0) != kVersion) return ErrorAtByte(0, "version " + Hex(ByteAt(bytes, 0)) + " is not WBXML 1.1");
  if (ByteAt(bytes, 1) != kPublicId) {
    return ErrorAtByte(1, "public identifier " + Hex(ByteAt(bytes, 1)) + " is not WML 1.1");
  }
  if (form == BinaryForm::kPhone) return ReadStringTable(bytes, 3, BinaryForm::kPhone);
  std::size_t pos = 2;
  const auto charset = ReadMultiByte(bytes, pos);
  if (!charset) return ErrorAtByte(2, "character set is not a multi-byte integer");
  if (pos >= bytes.size()) return ErrorAtByte(bytes.size(), "data ends inside the header");
  auto header = ReadStringTable(bytes, pos, BinaryForm::kWbxml);
  if (header) header->utf8 = *charset == kUtf8;
  return header;
}

bool IsTextToken(std::uint8_t t) {
  return t == token::kInlineString || IsInlineVariableToken(t) || IsTableVariableToken(t);
}

// The nodes one read appends. Unless the read keeps them they are removed
// again when it ends, on a failure and on an exception alike.
class AddedNodes {
 public:
  explicit AddedNodes(DeckNodeList& nodes) : nodes_(nodes), before_(nodes.last()) {}
  ~AddedNodes() {
    if (!kept_) nodes_.RemoveAfter(before_);
  }
  AddedNodes(const AddedNodes&) = delete;
  AddedNodes& operator=(const AddedNodes&) = delete;

  DeckNode* first() const { return before_ ? before_->next() : nodes_.first(); }
  void Keep() { kept_ = true; }

 private:
  DeckNodeList& nodes_;
  DeckNode* const before_;
  bool kept_ = false;
};

// The body of a deck: elements with their attributes, and text, appended to
// the node list in document order.
class BodyReader {
 public:
  BodyReader(std::string_view bytes, const Header& header, BinaryForm form, DeckNodeList& nodes)
      : bytes_(bytes), pos_(header.body_at), table_(header.table), utf8_(header.utf8), form_(form), nodes_(nodes) {}

  // Reads nodes until the data ends or the depth falls below 0 (bytes after
  // that are not looked at). The deck must begin with its `wml` element.
  Status Content() {
    while (!AtEnd() && depth_ >= 0) {
      const std::size_t at = pos_;
      const std::uint8_t t = Peek();
      if (t == token::kEnd) {
        ++pos_;
        --depth_;
        continue;
      }
      if (depth_ == std::numeric_limits<int>::max()) return ErrorAtByte(at, "elements nested too deeply");
      ++depth_;
      Status step = IsTextToken(t) ? TextNode(at) : Element(at);
      if (!step) return step;
    }
    return {};
  }

 private:
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  std::uint8_t Peek() const { return ByteAt(bytes_, pos_); }
  std::uint8_t Take() { return ByteAt(bytes_, pos_++); }

  // A text node at the current depth: text pieces until the first other byte.
  Status TextNode(std::size_t at) {
    if (first_) return ErrorAtByte(at, "text before the deck's wml element");
    DeckNode node(depth_, element::kText);
    if (Status text = Pieces(node.text, false); !text) return text;
    nodes_.Append(std::move(node));
    --depth_;
    return {};
  }

  // An element token: bit 0x80 announces attributes, bit 0x40 content.
  Status Element(std::size_t at) {
    const std::uint8_t t = Take();
    const ElementCode code = t & 0x3F;
    if (code == element::kText || !IsKnownElement(code)) return ErrorAtByte(at, "unknown token " + Hex(t));
    if (first_ && code != element::kWml) {
      return ErrorAtByte(at, "deck begins with " + std::string(ElementName(code)) + ", not wml");
    }
    first_ = false;
    DeckNode& node = nodes_.Append(DeckNode(depth_, code));
    if (t & token::kHasAttributes) {
      if (Status attributes = Attributes(node); !attributes) return attributes;
    }
    if (!(t & token::kHasContent)) --depth_;
    return {};
  }

  // Attributes up to and including their END: each a start token, which
  // gives the name and a value prefix, followed by value pieces.
  Status Attributes(DeckNode& node) {
    const std::size_t list_at = pos_;
    // Attributes beyond what a node holds are read and dropped (a `wml`
    // node keeps room for its base location).
    const std::size_t limit = DeckNode::kMaxAttributes - (node.code == element::kWml ? 1 : 0);
    for (;;) {
      if (AtEnd()) return ErrorAtByte(list_at, "attribute list without END");
      const std::size_t at = pos_;
      const std::uint8_t t = Take();
      if (t == token::kEnd) return {};
      const AttributeStartRow* row = t < 0x80 ? FindAttributeStart(t) : nullptr;
      if (!row) return ErrorAtByte(at, "unknown attribute token " + Hex(t));
      std::string value(row->prefix);
      if (Status pieces = Pieces(value, true); !pieces) return pieces;
      if (node.attributes.size() < limit) node.AddAttribute(*FindAttribute(row->name), std::move(value));
    }
  }

  // Appends text pieces (inline strings and variable references) and, in an
  // attribute value, value tokens to `out` while they come.
  Status Pieces(std::string& out, bool value_tokens) {
    while (!AtEnd()) {
      const std::size_t at = pos_;
      const std::uint8_t t = Peek();
      if (IsTextToken(t)) {
        ++pos_;
        if (Status piece = TextPiece(t, at, out); !piece) return piece;
      } else if (const auto text = value_tokens ? AttributeValueText(t) : std::nullopt) {
        ++pos_;
        out.append(*text);
      } else {
        break;
      }
    }
    return {};
  }

  // An inline string or a variable reference, whose token at `at` was just
  // taken. A reference is appended as 0x04, name, 0x04.
  Status TextPiece(std::uint8_t t, std::size_t at, std::string& out) {
    if (t == token::kInlineString) {
      const auto text = TerminatedString();
      if (!text) return ErrorAtByte(at, "inline string without its closing zero byte");
      if (utf8_) {
        out.append(Utf8ToCp1252(*text));
      } else {
        out.append(*text);
      }
      return {};
    }
    std::string_view name;
    if (IsInlineVariableToken(t)) {
      const auto inline_name = TerminatedString();
      if (!inline_name) return ErrorAtByte(at, "variable name without its closing zero byte");
      name = *inline_name;
    } else {
      const auto taken = TableOffset();
      if (!taken) {
        return ErrorAtByte(at, form_ == BinaryForm::kPhone ? "string table reference without its offset byte"
                                                           : "string table reference without its offset");
      }
      const std::size_t offset = *taken;
      if (offset >= table_.size()) {
        return ErrorAtByte(at, "string table offset " + std::to_string(offset) + " lies outside the " +
                                   std::to_string(table_.size()) + "-byte string table");
      }
      name = table_.substr(offset, table_.find('\0', offset) - offset);
    }
    out.push_back(kVariableMarker);
    out.append(name);
    out.push_back(kVariableMarker);
    return {};
  }

  // A string table offset: one byte in the phones' form, a multi-byte
  // integer in the standard form; none when the data ends inside it.
  std::optional<std::size_t> TableOffset() {
    if (form_ == BinaryForm::kWbxml) return ReadMultiByte(bytes_, pos_);
    if (AtEnd()) return std::nullopt;
    return Take();
  }

  // A zero-terminated string; none when the data ends first.
  std::optional<std::string_view> TerminatedString() {
    const auto zero = bytes_.find('\0', pos_);
    if (zero == std::string_view::npos) return std::nullopt;
    const auto text = bytes_.substr(pos_, zero - pos_);
    pos_ = zero + 1;
    return text;
  }

  std::string_view bytes_;
  std::size_t pos_;
  std::string_view table_;
  bool utf8_;
  BinaryForm form_;
  DeckNodeList& nodes_;
  int depth_ = 0;
  bool first_ = true;
};

}  // namespace

Status ReadBinaryDeck(DeckNodeList& nodes, std::string& string_table, std::string_view bytes,
                      std::string_view base, BinaryForm form) {
  const auto header = ReadHeader(bytes, form);
  if (!header) return header.error();
  const std::size_t body_at = header->body_at;

  AddedNodes added(nodes);
  BodyReader body(bytes, *header, form, nodes);
  if (Status read = body.Content(); !read) return read;
  DeckNode* const deck = added.first();
  if (!deck) return ErrorAtByte(body_at, "no wml element at the start of the body");
  deck->AddAttribute(attribute::kBase, std::string(base));
  string_table.assign(header->table);
  added.Keep();
  return {};
}

BinaryForm DetectBinaryForm(std::string_view bytes) {
  if (bytes.size() < kHeaderSize || ByteAt(bytes, 2) != kUtf8 || ByteAt(bytes, 3) < 0x80) return BinaryForm::kWbxml;
  const std::size_t body_at = kHeaderSize + ByteAt(bytes, 3);
  const bool phone_table = body_at < bytes.size() && bytes[body_at - 1] == '\0' &&
                           (ByteAt(bytes, body_at) & 0x3F) == element::kWml;
  return phone_table ? BinaryForm::kPhone : BinaryForm::kWbxml;
}

}  // namespace zephyra::wml
