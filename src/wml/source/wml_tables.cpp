/*
 * Holds constant tables of the WML elements and attributes: each row gives a name and a code, and
 * element rows add their allowed attribute names and a 64-bit mask of allowed child codes. Name
 * lookups go through a per-first-byte index built at compile time, and code lookups through
 * 256-entry pointer arrays, also built at compile time. The per-element attribute sets are parsed
 * from the rows' name lists on the first AttributeAllowed call, using FindAttribute. ValueFitsKind
 * and the name-character tests check values against the kind each attribute row records.
 */
#include "wml/source/wml_tables.h"

#include <array>
#include <bitset>

namespace zephyra::wml {
namespace {

using Children = std::uint64_t;  // bit n set: element code n allowed

// Only codes below 64 fit the mask; every element row's code does, and ChildAllowed checks the
// child first, since a shift by 64 or more is undefined.
constexpr Children Bit(ElementCode code) { return Children{1} << code; }

// Shared child sets: the emphasis elements, the flow content most text containers take, and the
// tasks that do and onevent hold.
constexpr Children kEmphasis = Bit(element::kEm) | Bit(element::kStrong) | Bit(element::kB) |
                               Bit(element::kI) | Bit(element::kU) | Bit(element::kBig) |
                               Bit(element::kSmall);
constexpr Children kFlow = Bit(element::kText) | kEmphasis | Bit(element::kBr) | Bit(element::kImg) |
                           Bit(element::kAnchor) | Bit(element::kA) | Bit(element::kTable);
constexpr Children kTasks =
    Bit(element::kGo) | Bit(element::kPrev) | Bit(element::kNoop) | Bit(element::kRefresh);

// attributes lists names besides id and class, which AllowedAttributes adds to every element;
// children is a mask over child codes built with Bit.
struct ElementRow {
  std::string_view name;
  ElementCode code;
  std::string_view attributes;  // allowed besides id and class, blank-separated
  Children children;
};

// Rows in the order in which names are looked up.
constexpr std::array<ElementRow, 36> kElements = {{
    {"PCDATA", element::kText, "", 0},
    {"a", element::kA, "href title xml:lang", Bit(element::kText) | Bit(element::kBr) | Bit(element::kImg)},
    {"anchor", element::kAnchor, "title xml:lang",
     Bit(element::kText) | Bit(element::kBr) | Bit(element::kImg) | Bit(element::kGo) |
         Bit(element::kPrev) | Bit(element::kRefresh)},
    {"access", element::kAccess, "domain path", 0},
    {"b", element::kB, "xml:lang", kFlow},
    {"big", element::kBig, "xml:lang", kFlow},
    {"br", element::kBr, "xml:lang", 0},
    {"card", element::kCard, "title newcontext ordered xml:lang onenterforward onenterbackward ontimer",
     Bit(element::kOnevent) | Bit(element::kTimer) | Bit(element::kDo) | Bit(element::kP)},
    {"do", element::kDo, "type label name optional xml:lang", kTasks},
    {"em", element::kEm, "xml:lang", kFlow},
    {"fieldset", element::kFieldset, "title xml:lang",
     kFlow | Bit(element::kInput) | Bit(element::kSelect) | Bit(element::kFieldset) | Bit(element::kDo)},
    {"go", element::kGo, "href sendreferer method accept-charset",
     Bit(element::kPostfield) | Bit(element::kSetvar)},
    {"head", element::kHead, "xml:lang", Bit(element::kAccess) | Bit(element::kMeta)},
    {"i", element::kI, "xml:lang", kFlow},
    {"img", element::kImg, "alt src localsrc vspace hspace align height width xml:lang", 0},
    {"input", element::kInput, "name type value format emptyok size maxlength tabindex title xml:lang", 0},
    {"meta", element::kMeta, "http-equiv name forua content scheme", 0},
    {"noop", element::kNoop, "", 0},
    {"p", element::kP, "align mode xml:lang",
     kFlow | Bit(element::kInput) | Bit(element::kSelect) | Bit(element::kFieldset) | Bit(element::kDo)},
    {"postfield", element::kPostfield, "name value", 0},
    {"prev", element::kPrev, "", Bit(element::kSetvar)},
    {"onevent", element::kOnevent, "type", kTasks},
    {"optgroup", element::kOptgroup, "title xml:lang", Bit(element::kOptgroup) | Bit(element::kOption)},
    {"option", element::kOption, "value title onpick xml:lang", Bit(element::kText) | Bit(element::kOnevent)},
    {"refresh", element::kRefresh, "", Bit(element::kSetvar)},
    {"select", element::kSelect, "title name value iname ivalue multiple tabindex xml:lang",
     Bit(element::kOptgroup) | Bit(element::kOption)},
    {"setvar", element::kSetvar, "name value", 0},
    {"small", element::kSmall, "xml:lang", kFlow},
    {"strong", element::kStrong, "xml:lang", kFlow},
    {"table", element::kTable, "title align columns xml:lang", Bit(element::kTr)},
    {"td", element::kTd, "xml:lang",
     Bit(element::kText) | kEmphasis | Bit(element::kBr) | Bit(element::kImg) | Bit(element::kAnchor) |
         Bit(element::kA)},
    {"template", element::kTemplate, "onenterforward onenterbackward ontimer",
     Bit(element::kDo) | Bit(element::kOnevent)},
    {"timer", element::kTimer, "name value", 0},
    {"tr", element::kTr, "", Bit(element::kTd)},
    {"u", element::kU, "xml:lang", kFlow},
    {"wml", element::kWml, "xml:lang", Bit(element::kHead) | Bit(element::kTemplate) | Bit(element::kCard)},
}};

// An attribute's canonical code and the kind of value ValueFitsKind checks it against.
struct AttributeRow {
  std::string_view name;
  AttributeCode code;
  ValueKind kind;
};

// Within each first byte, rows are searched in this order, so a repeated name would resolve to its
// earlier row.
constexpr std::array<AttributeRow, 43> kAttributes = {{
    {"accept-charset", attribute::kAcceptCharset, ValueKind::kPlain},
    {"align", attribute::kAlign, ValueKind::kPlain},
    {"alt", attribute::kAlt, ValueKind::kVariableText},
    {"class", attribute::kClass, ValueKind::kPlain},
    {"columns", attribute::kColumns, ValueKind::kNumber},
    {"content", attribute::kContent, ValueKind::kPlain},
    {"domain", attribute::kDomain, ValueKind::kPlain},
    {"emptyok", attribute::kEmptyok, ValueKind::kBoolean},
    {"format", attribute::kFormat, ValueKind::kPlain},
    {"forua", attribute::kForua, ValueKind::kBoolean},
    {"height", attribute::kHeight, ValueKind::kLength},
    {"href", attribute::kHref, ValueKind::kVariableText},
    {"hspace", attribute::kHspace, ValueKind::kLength},
    {"http-equiv", attribute::kHttpEquiv, ValueKind::kPlain},
    {"id", attribute::kId, ValueKind::kIdentifier},
    {"ivalue", attribute::kIvalue, ValueKind::kVariableText},
    {"iname", attribute::kIname, ValueKind::kNameToken},
    {"label", attribute::kLabel, ValueKind::kVariableText},
    {"localsrc", attribute::kLocalsrc, ValueKind::kVariableText},
    {"maxlength", attribute::kMaxlength, ValueKind::kNumber},
    {"method", attribute::kMethod, ValueKind::kMethod},
    {"mode", attribute::kMode, ValueKind::kMode},
    {"multiple", attribute::kMultiple, ValueKind::kBoolean},
    {"name", attribute::kName, ValueKind::kPlain},
    {"newcontext", attribute::kNewcontext, ValueKind::kBoolean},
    {"onenterbackward", attribute::kOnenterbackward, ValueKind::kVariableText},
    {"onenterforward", attribute::kOnenterforward, ValueKind::kVariableText},
    {"onpick", attribute::kOnpick, ValueKind::kVariableText},
    {"ontimer", attribute::kOntimer, ValueKind::kVariableText},
    {"optional", attribute::kOptional, ValueKind::kBoolean},
    {"path", attribute::kPath, ValueKind::kPlain},
    {"scheme", attribute::kScheme, ValueKind::kPlain},
    {"sendreferer", attribute::kSendreferer, ValueKind::kBoolean},
    {"size", attribute::kSize, ValueKind::kNumber},
    {"src", attribute::kSrc, ValueKind::kVariableText},
    {"ordered", attribute::kOrdered, ValueKind::kBoolean},
    {"tabindex", attribute::kTabindex, ValueKind::kNumber},
    {"title", attribute::kTitle, ValueKind::kVariableText},
    {"type", attribute::kType, ValueKind::kPlain},
    {"value", attribute::kValue, ValueKind::kVariableText},
    {"vspace", attribute::kVspace, ValueKind::kLength},
    {"width", attribute::kWidth, ValueKind::kLength},
    {"xml:lang", attribute::kXmlLang, ValueKind::kNameToken},
}};

// The row of each code, by code (none where no row has it): the lookups by
// code run for every element and attribute of a deck.
template <typename Row, std::size_t kRows>
constexpr std::array<const Row*, 256> RowsByCode(const std::array<Row, kRows>& rows) {
  // Every slot starts null; a code no row has, such as attribute::kBase, stays null, which callers
  // read as unknown. The codes are bytes, so every row fits.
  std::array<const Row*, 256> by_code{};
  for (const Row& row : rows)
    if (!by_code[row.code]) by_code[row.code] = &row;
  return by_code;
}
// Built at compile time; the pointers refer into the constexpr tables, which have static storage.
constexpr auto kElementsByCode = RowsByCode(kElements);
constexpr auto kAttributesByCode = RowsByCode(kAttributes);

const ElementRow* ElementRowOf(ElementCode code) { return kElementsByCode[code]; }

const AttributeRow* AttributeRowOf(AttributeCode code) { return kAttributesByCode[code]; }

// Whether a table name is `name`; the first byte is compared before the rest,
// which sorts out nearly every row of the same length. The names are short:
// comparing them in place costs less than a call to memcmp.
bool SameName(std::string_view row_name, std::string_view name) {
  // A differing length or an empty name is rejected before any byte is read, so the loop only runs
  // on equal lengths with a matching first byte.
  if (row_name.size() != name.size() || name.empty() || row_name[0] != name[0]) return false;
  for (std::size_t i = 1; i < name.size(); ++i)
    if (row_name[i] != name[i]) return false;
  return true;
}

// For each first byte, the rows whose names begin with it, in table order
// (rows[order[start[b]]] up to rows[order[start[b + 1]]]): a lookup compares
// only those.
template <std::size_t N>
struct FirstByteIndex {
  // start has 257 entries so that start[b + 1] exists for b = 255 and closes the last byte's
  // range.
  static_assert(N < 256, "row numbers are kept in a byte");
  std::array<std::uint8_t, 257> start{};
  std::array<std::uint8_t, N> order{};
};

template <typename Row, std::size_t N>
constexpr FirstByteIndex<N> IndexByFirstByte(const std::array<Row, N>& rows) {
  FirstByteIndex<N> index;
  std::uint8_t next = 0;
  // Walks the bytes in ascending order and, for each, the rows in table order, so each byte's rows
  // are stored together and keep table order; rows with empty names are never indexed. Example for
  // kElements: only PCDATA begins below 'a', so order[0] is its row and start['a'] is 1; a, anchor
  // and access fill order[1..3], and start['b'] is 4.
  for (std::size_t byte = 0; byte < 256; ++byte) {
    index.start[byte] = next;
    for (std::size_t i = 0; i < N; ++i)
      if (!rows[i].name.empty() && static_cast<unsigned char>(rows[i].name[0]) == byte)
        index.order[next++] = static_cast<std::uint8_t>(i);
  }
  // The end mark of byte 255's range.
  index.start[256] = next;
  return index;
}

// The first row named `name`, in table order.
template <typename Row, std::size_t N>
const Row* FindRow(const std::array<Row, N>& rows, const FirstByteIndex<N>& index, std::string_view name) {
  // An empty name has no first byte to index by, so it matches no row.
  if (name.empty()) return nullptr;
  const auto byte = static_cast<unsigned char>(name[0]);
  // byte + 1u is at most 256, the last entry of start.
  for (std::size_t k = index.start[byte]; k < index.start[byte + 1u]; ++k)
    if (SameName(rows[index.order[k]].name, name)) return &rows[index.order[k]];
  return nullptr;
}

// Allowed attributes per element code, built once from the name lists.
struct AllowedAttributes {
  // One attribute set per element code below 64, each wide enough for any code below 128; codes no
  // element row has keep an empty set.
  std::array<std::bitset<128>, 64> by_element{};
  AllowedAttributes() {
    for (const ElementRow& row : kElements) {
      auto& set = by_element[row.code];
      set.set(attribute::kId);
      set.set(attribute::kClass);
      std::string_view names = row.attributes;
      while (!names.empty()) {
        // Names are split at each single blank, the last running to the end of the list; a name
        // FindAttribute does not know sets nothing.
        const auto blank = names.find(' ');
        const auto name = names.substr(0, blank);
        if (const auto code = FindAttribute(name)) set.set(*code);
        names = blank == std::string_view::npos ? std::string_view() : names.substr(blank + 1);
      }
    }
  }
};

// True for an empty value; the kNumber check tests emptiness itself.
bool AllDigits(std::string_view value) {
  for (char c : value)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::optional<ElementCode> FindElement(std::string_view name) {
  // The index is built once at compile time, and FindRow returns the first row whose name matches
  // exactly.
  static constexpr auto kIndex = IndexByFirstByte(kElements);
  const ElementRow* row = FindRow(kElements, kIndex, name);
  return row ? std::optional(row->code) : std::nullopt;
}

std::string_view ElementName(ElementCode code) {
  const ElementRow* row = ElementRowOf(code);
  return row ? row->name : std::string_view();
}

// Known means some element row carries the code.
bool IsKnownElement(ElementCode code) { return ElementRowOf(code) != nullptr; }

bool ChildAllowed(ElementCode parent, ElementCode child) {
  const ElementRow* row = ElementRowOf(parent);
  // An unknown parent has no row and allows nothing; a child of 64 or more lies outside the mask
  // and is refused before Bit shifts by it.
  return row && child < 64 && (row->children & Bit(child)) != 0;
}

std::optional<AttributeCode> FindAttribute(std::string_view name) {
  static constexpr auto kIndex = IndexByFirstByte(kAttributes);
  const AttributeRow* row = FindRow(kAttributes, kIndex, name);
  return row ? std::optional(row->code) : std::nullopt;
}

std::string_view AttributeName(AttributeCode code) {
  const AttributeRow* row = AttributeRowOf(code);
  return row ? row->name : std::string_view();
}

bool AttributeAllowed(ElementCode element, AttributeCode attribute) {
  // Built on the first call and then shared by every call; the language runs this first
  // construction once even with concurrent callers.
  static const AllowedAttributes allowed;
  // The range checks keep the indexes inside the arrays; kBase, which no row names, is refused for
  // every element.
  return element < 64 && attribute < 128 && allowed.by_element[element].test(attribute);
}

ValueKind KindOf(AttributeCode attribute) {
  const AttributeRow* row = AttributeRowOf(attribute);
  // A code with no attribute row, such as attribute::kBase, is treated as free text.
  return row ? row->kind : ValueKind::kVariableText;
}

// ASCII letters and digits only, so no byte from 0x80 up is a name character.
bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_' || c == ':';
}

bool IsNameValue(std::string_view value) {
  if (value.empty()) return false;
  for (char c : value)
    if (!IsNameChar(c)) return false;
  return true;
}

bool ValueFitsKind(ValueKind kind, std::string_view value) {
  switch (kind) {
    case ValueKind::kPlain:
      // Each "$" must be followed by a second "$", and the pair is skipped as one: "a$$b" passes,
      // while "a$b" and a lone final "$" fail.
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '$') continue;
        if (i + 1 >= value.size() || value[i + 1] != '$') return false;
        ++i;
      }
      return true;
    case ValueKind::kVariableText:
      return true;
    case ValueKind::kIdentifier:
    case ValueKind::kNameToken:
      return IsNameValue(value);
    case ValueKind::kLength: {
      if (value.empty()) return false;
      // A final "%" is dropped before the digit check, so "50%" checks "50".
      const auto digits = value.back() == '%' ? value.substr(0, value.size() - 1) : value;
      return AllDigits(digits);
    }
    case ValueKind::kBoolean:
      return value == "true" || value == "false";
    case ValueKind::kNumber:
      return !value.empty() && AllDigits(value);
    case ValueKind::kMode:
      return value == "wrap" || value == "nowrap";
    case ValueKind::kMethod:
      return value == "post" || value == "get";
  }
  // Reached only for a value outside the enumeration's named kinds.
  return false;
}

}  // namespace zephyra::wml
