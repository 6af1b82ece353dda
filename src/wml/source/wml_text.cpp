/*
 * Decodes character entities into single bytes, checks the "$" variable references of decoded
 * texts, cuts a reference's name out, and percent-encodes texts. The two checks report the first
 * bad entity or reference as a parse error and stop; CutVariableName accepts more than
 * CheckVariableRefs, ending a name only at white space, ")" or the end.
 */
#include "wml/source/wml_text.h"

#include <array>

#include "wml/environment/environment_services.h"
#include "string_table.h"
#include "wml/source/wml_tables.h"

namespace zephyra::wml {
namespace {

using enum StringId;

struct NamedEntity {
  std::string_view name;
  char byte;
};

constexpr std::array<NamedEntity, 7> kNamedEntities = {{
    {"quot", '\x22'},
    {"amp", '\x26'},
    {"apos", '\x27'},
    {"lt", '\x3C'},
    {"gt", '\x3E'},
    {"nbsp", '\xA0'},
    {"shy", '\xAD'},
}};

// Expects a lowered character, so only lowercase letters are tested; -1 marks a non-hex character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Decodes the entity body (between "&" and ";"). On failure `shown` gets the
// text the message names.
bool DecodeOne(std::string_view body, char& byte, std::string_view& shown, std::string_view with_amp) {
  for (const NamedEntity& entity : kNamedEntities) {
    if (body == entity.name) {
      byte = entity.byte;
      return true;
    }
  }
  // A hexadecimal reference is "#x" plus exactly two digits: "#x4A" gives 4 * 16 + 10 = 74. A
  // wrong length names the body without "&", bad digits name it with "&".
  if (body.size() >= 2 && body[0] == '#' && body[1] == 'x') {
    if (body.size() != 4) {
      shown = body;
      return false;
    }
    const int high = HexDigit(Lower(body[2]));
    const int low = HexDigit(Lower(body[3]));
    if (high < 0 || low < 0) {
      shown = with_amp;
      return false;
    }
    byte = static_cast<char>(high * 16 + low);
    return true;
  }
  // Two or three characters follow "#"; digits are read up to the first non-digit and cut to the
  // low byte, so "#65" gives 65.
  if (!body.empty() && body[0] == '#' && (body.size() == 3 || body.size() == 4)) {
    unsigned value = 0;
    for (std::size_t i = 1; i < body.size() && body[i] >= '0' && body[i] <= '9'; ++i)
      value = value * 10 + static_cast<unsigned>(body[i] - '0');
    byte = static_cast<char>(value & 0xFF);
    return true;
  }
  // Any other body, including the empty one of "&;", fails naming the text from "&".
  shown = with_amp;
  return false;
}

}  // namespace

bool DecodeEntities(std::string& text, EnvironmentServices& env) {
  if (text.find('&') == std::string::npos) return true;
  std::string out;
  out.reserve(text.size());
  const std::string_view view(text);
  for (std::size_t i = 0; i < view.size(); ++i) {
    if (view[i] != '&') {
      out.push_back(view[i]);
      continue;
    }
    // With no ";" anywhere after the "&", the message shows everything from the "&" on.
    const auto semicolon = view.find(';', i + 1);
    if (semicolon == std::string_view::npos) {
      env.SetParseError(kBadEntity, {view.substr(i)});
      return false;
    }
    const auto with_amp = view.substr(i, semicolon - i);
    const auto body = with_amp.substr(1);
    char byte = 0;
    std::string_view shown;
    if (!DecodeOne(body, byte, shown, with_amp)) {
      env.SetParseError(kBadEntity, {shown});
      return false;
    }
    out.push_back(byte);
    i = semicolon;
  }
  // Texts are zero-terminated where they travel (binary form, runtime nodes):
  // a decoded zero byte ends the text.
  if (const auto zero = out.find('\0'); zero != std::string::npos) out.resize(zero);
  text = std::move(out);
  return true;
}

bool CheckVariableRefs(std::string_view text, EnvironmentServices& env) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '$') continue;
    if (i + 1 < text.size() && text[i + 1] == '$') {
      ++i;
      continue;
    }
    // The parenthesized form needs at least one name character and a closing ")"; the message
    // shows the text from "$" up to where scanning stopped.
    if (i + 1 < text.size() && text[i + 1] == '(') {
      std::size_t j = i + 2;
      while (j < text.size() && IsNameChar(text[j])) ++j;
      if (j == i + 2 || j >= text.size() || text[j] != ')') {
        env.SetParseError(kBadVariable, {text.substr(i, j - i)});
        return false;
      }
      i = j;
      continue;
    }
    std::size_t j = i + 1;
    while (j < text.size() && IsNameChar(text[j])) ++j;
    // A bare name must end at white space or the end; the message includes the offending
    // character, so "$a!" shows "$a!", and a lone final "$" shows "$".
    if (j == i + 1 || (j < text.size() && !IsWhiteSpace(text[j]))) {
      const std::size_t shown = j < text.size() ? j + 1 - i : j - i;
      env.SetParseError(kBadVariable, {text.substr(i, shown)});
      return false;
    }
    i = j - 1;
  }
  return true;
}

std::string_view CutVariableName(std::string_view text, std::size_t dollar, std::size_t& end) {
  std::size_t start = dollar + 1;
  // Example: in "$(user:escape) x" with dollar 0, the name runs from 2 to the ")" at 13, giving
  // "user:escape", and end is 14.
  if (start < text.size() && text[start] == '(') ++start;
  std::size_t stop = start;
  while (stop < text.size() && !IsWhiteSpace(text[stop]) && text[stop] != ')') ++stop;
  end = stop;
  if (end < text.size() && text[end] == ')') ++end;
  return text.substr(start, stop - start);
}

std::string UrlEscape(std::string_view text) {
  static constexpr std::string_view kReserved = ";/?:@&=+$,{}|^\\[]`<>#%\"";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3 + 1);
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Blanks, control bytes, bytes from 0x80 up and reserved marks become "%" and two uppercase
    // hex digits: "a b" gives "a%20b".
    if (byte <= 0x20 || byte >= 0x80 || kReserved.find(c) != std::string_view::npos) {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace zephyra::wml
