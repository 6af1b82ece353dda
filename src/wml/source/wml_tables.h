// The WML 1.1 vocabulary shared by the compiler, the binary writer and reader:
// element codes (binary tag tokens), canonical attribute codes (first
// attribute-start token of each name), value kinds, and which children and
// attributes each element may carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zephyra::wml {

using ElementCode = std::uint8_t;
using AttributeCode = std::uint8_t;

namespace element {
inline constexpr ElementCode kText = 0x03;
inline constexpr ElementCode kA = 0x1C;
inline constexpr ElementCode kTd = 0x1D;
inline constexpr ElementCode kTr = 0x1E;
inline constexpr ElementCode kTable = 0x1F;
inline constexpr ElementCode kP = 0x20;
inline constexpr ElementCode kPostfield = 0x21;
inline constexpr ElementCode kAnchor = 0x22;
inline constexpr ElementCode kAccess = 0x23;
inline constexpr ElementCode kB = 0x24;
inline constexpr ElementCode kBig = 0x25;
inline constexpr ElementCode kBr = 0x26;
inline constexpr ElementCode kCard = 0x27;
inline constexpr ElementCode kDo = 0x28;
inline constexpr ElementCode kEm = 0x29;
inline constexpr ElementCode kFieldset = 0x2A;
inline constexpr ElementCode kGo = 0x2B;
inline constexpr ElementCode kHead = 0x2C;
inline constexpr ElementCode kI = 0x2D;
inline constexpr ElementCode kImg = 0x2E;
inline constexpr ElementCode kInput = 0x2F;
inline constexpr ElementCode kMeta = 0x30;
inline constexpr ElementCode kNoop = 0x31;
inline constexpr ElementCode kPrev = 0x32;
inline constexpr ElementCode kOnevent = 0x33;
inline constexpr ElementCode kOptgroup = 0x34;
inline constexpr ElementCode kOption = 0x35;
inline constexpr ElementCode kRefresh = 0x36;
inline constexpr ElementCode kSelect = 0x37;
inline constexpr ElementCode kSmall = 0x38;
inline constexpr ElementCode kStrong = 0x39;
inline constexpr ElementCode kTemplate = 0x3B;
inline constexpr ElementCode kTimer = 0x3C;
inline constexpr ElementCode kU = 0x3D;
inline constexpr ElementCode kSetvar = 0x3E;
inline constexpr ElementCode kWml = 0x3F;
}  // namespace element

namespace attribute {
// Holds a deck's base location on its `wml` node; no WML attribute has it.
inline constexpr AttributeCode kBase = 0x01;
inline constexpr AttributeCode kAcceptCharset = 0x05;
inline constexpr AttributeCode kAlign = 0x52;
inline constexpr AttributeCode kAlt = 0x0C;
inline constexpr AttributeCode kClass = 0x54;
inline constexpr AttributeCode kColumns = 0x53;
inline constexpr AttributeCode kContent = 0x0D;
inline constexpr AttributeCode kDomain = 0x0F;
inline constexpr AttributeCode kEmptyok = 0x10;
inline constexpr AttributeCode kFormat = 0x12;
inline constexpr AttributeCode kForua = 0x56;
inline constexpr AttributeCode kHeight = 0x13;
inline constexpr AttributeCode kHref = 0x4A;
inline constexpr AttributeCode kHspace = 0x14;
inline constexpr AttributeCode kHttpEquiv = 0x5A;
inline constexpr AttributeCode kId = 0x55;
inline constexpr AttributeCode kIvalue = 0x15;
inline constexpr AttributeCode kIname = 0x16;
inline constexpr AttributeCode kLabel = 0x18;
inline constexpr AttributeCode kLocalsrc = 0x19;
inline constexpr AttributeCode kMaxlength = 0x1A;
inline constexpr AttributeCode kMethod = 0x1B;
inline constexpr AttributeCode kMode = 0x1D;
inline constexpr AttributeCode kMultiple = 0x1F;
inline constexpr AttributeCode kName = 0x21;
inline constexpr AttributeCode kNewcontext = 0x22;
inline constexpr AttributeCode kOnenterbackward = 0x25;
inline constexpr AttributeCode kOnenterforward = 0x26;
inline constexpr AttributeCode kOnpick = 0x24;
inline constexpr AttributeCode kOntimer = 0x27;
inline constexpr AttributeCode kOptional = 0x28;
inline constexpr AttributeCode kPath = 0x2A;
inline constexpr AttributeCode kScheme = 0x2E;
inline constexpr AttributeCode kSendreferer = 0x2F;
inline constexpr AttributeCode kSize = 0x31;
inline constexpr AttributeCode kSrc = 0x32;
inline constexpr AttributeCode kOrdered = 0x33;
inline constexpr AttributeCode kTabindex = 0x35;
inline constexpr AttributeCode kTitle = 0x36;
inline constexpr AttributeCode kType = 0x37;
inline constexpr AttributeCode kValue = 0x4D;
inline constexpr AttributeCode kVspace = 0x4E;
inline constexpr AttributeCode kWidth = 0x4F;
inline constexpr AttributeCode kXmlLang = 0x50;
}  // namespace attribute

enum class ValueKind : std::uint8_t {
  kPlain = 0,         // any text, every "$" doubled
  kVariableText = 1,  // any text
  kIdentifier = 2,    // name characters, at least one
  kLength = 3,        // digits with an optional final "%"
  kBoolean = 4,       // "true" or "false"
  kNameToken = 5,     // as kIdentifier
  kNumber = 6,        // digits, at least one
  kMode = 7,          // "wrap" or "nowrap"
  kMethod = 8,        // "post" or "get"
};

// Element name lookup (exact, case-sensitive). Text is named "PCDATA".
std::optional<ElementCode> FindElement(std::string_view name);
// The element's name; "PCDATA" for text, an empty text for an unknown code.
std::string_view ElementName(ElementCode code);
bool IsKnownElement(ElementCode code);
// Whether `child` may stand directly inside `parent`.
bool ChildAllowed(ElementCode parent, ElementCode child);

// Attribute name lookup (exact, case-sensitive) giving the canonical code.
std::optional<AttributeCode> FindAttribute(std::string_view name);
// The attribute's name for a canonical code; empty for any other code.
std::string_view AttributeName(AttributeCode code);
bool AttributeAllowed(ElementCode element, AttributeCode attribute);
ValueKind KindOf(AttributeCode attribute);

// A character of WML names and variable names: A-Z, a-z, 0-9, ".", "-", "_", ":".
bool IsNameChar(char c);
// One or more name characters.
bool IsNameValue(std::string_view value);
// The value check of an attribute's kind (run on the entity-decoded value).
bool ValueFitsKind(ValueKind kind, std::string_view value);

}  // namespace zephyra::wml
