/*
 * Turns a request's raw data and environment list into a PreparedRequest. It holds the user agent
 * taken from the environment and a query text. The query is built from multipart form fields, or
 * else from the data up to its first zero byte. A multipart body is split line by line at its
 * boundary delimiter. Each part's headers give its name, and file parts are left out. The
 * remaining fields are joined as name=escaped value pairs. Some escaped two-byte characters are
 * turned into single bytes when the client's charset list and user agent call for it.
 */
#include "server/request_data.h"

#include "base/text_case.h"
#include "server/environment_list.h"

namespace zephyra::server {
namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlankOrTab(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && IsBlankOrTab(text.back())) text.remove_suffix(1);
  return text;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Splits text into lines at LF; a CR before the LF stays with the line
// unless `drop_cr` is set.
class LineCursor {
 public:
  // Keeps a view of the text, so the text must outlive the cursor. position_ is the offset of the
  // next unread line.
  explicit LineCursor(std::string_view text) : text_(text) {}
  bool AtEnd() const { return position_ >= text_.size(); }
  std::size_t position() const { return position_; }
  // A text that ends in LF yields no empty last line. Example: "a\nb" and "a\nb\n" both give "a"
  // and then "b".
  std::string_view Next(bool drop_cr) {
    const std::size_t end = text_.find('\n', position_);
    std::string_view line = text_.substr(position_, end == std::string_view::npos ? std::string_view::npos
                                                                                   : end - position_);
    position_ = end == std::string_view::npos ? text_.size() : end + 1;
    if (drop_cr && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

struct Parameter {
  std::string name;  // in lower case
  std::string value;
};

// The parameters after the first ";" of a header value such as
// `form-data; name="a"; filename="b.txt"`. A quoted value ends at the next
// quote; an unquoted one at the next ";".
std::vector<Parameter> HeaderParameters(std::string_view value) {
  std::vector<Parameter> parameters;
  // Everything before the first ";" (the media value) is skipped.
  std::size_t i = value.find(';');
  while (i != std::string_view::npos && i < value.size()) {
    ++i;  // past ";"
    while (i < value.size() && IsBlankOrTab(value[i])) ++i;
    const std::size_t name_start = i;
    while (i < value.size() && value[i] != '=' && value[i] != ';') ++i;
    Parameter parameter;
    parameter.name = FoldCase(TrimTrailingBlanks(value.substr(name_start, i - name_start)));
    if (i < value.size() && value[i] == '=') {
      ++i;
      while (i < value.size() && IsBlankOrTab(value[i])) ++i;
      if (i < value.size() && value[i] == '"') {
        // An unclosed quote takes the rest of the value. After a closing quote, anything before
        // the next ";" is skipped. Example: `form-data; name="a"; filename="b.txt"` gives name=a
        // and filename=b.txt.
        const std::size_t close = value.find('"', i + 1);
        const std::size_t end = close == std::string_view::npos ? value.size() : close;
        parameter.value = value.substr(i + 1, end - i - 1);
        i = close == std::string_view::npos ? value.size() : value.find(';', close + 1);
      } else {
        const std::size_t end = std::min(value.find(';', i), value.size());
        parameter.value = TrimTrailingBlanks(value.substr(i, end - i));
        i = end;
      }
    }
    parameters.push_back(std::move(parameter));
    // This break also catches npos coming from the find after a quoted value.
    if (i == std::string_view::npos || i >= value.size()) break;
    // value[i] is ";" here: the loop steps past it.
  }
  return parameters;
}

// Names are stored in lower case, so callers must pass lower-case names.
const Parameter* FindParameter(const std::vector<Parameter>& parameters, std::string_view name) {
  for (const auto& parameter : parameters) {
    if (parameter.name == name) return &parameter;
  }
  return nullptr;
}

// One part of a multipart body: its header lines end at the first empty
// line, the rest is its content.
void ReadPart(std::string_view part, std::vector<FormField>& fields) {
  // Only the first Content-Disposition and Content-type headers are kept; other headers and lines
  // without a colon are ignored.
  std::optional<std::string_view> disposition;
  std::optional<std::string_view> content_type;
  std::string_view content;
  LineCursor lines(part);
  while (!lines.AtEnd()) {
    const std::string_view line = lines.Next(/*drop_cr=*/true);
    // The content begins after the first empty line; a part that has none ends with empty content.
    if (line.empty()) {
      content = part.substr(lines.position());
      break;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = SkipBlanks(line.substr(colon + 1));
    if (!disposition && EqualsIgnoringCase(name, "Content-Disposition")) disposition = value;
    if (!content_type && EqualsIgnoringCase(name, "Content-type")) content_type = value;
  }
  const auto disposition_parameters = disposition ? HeaderParameters(*disposition) : std::vector<Parameter>();
  // A part counts as a file when its disposition has a filename. Without a disposition, it counts
  // as a file when its content type has a name parameter. File parts never become fields.
  const bool file_part = disposition ? FindParameter(disposition_parameters, "filename") != nullptr
                                     : content_type && FindParameter(HeaderParameters(*content_type), "name") != nullptr;
  if (file_part) return;  // set aside
  const Parameter* name = FindParameter(disposition_parameters, "name");
  // Parts without a name, or with an empty one, are dropped.
  if (name == nullptr || name->value.empty()) return;
  fields.push_back({name->value, std::string(content)});
}

}  // namespace

// Entries are joined one per line. Following lines that start with a blank or tab continue the
// value, each joined with one space. Example: "HTTP_USER_AGENT=  Foo" then "\tBar" gives "Foo
// Bar". The key is matched ignoring case, CRs are kept, and "unknown" is returned when the key is
// absent.
std::string UserAgentOf(std::string_view environment) {
  // The environment as text, one entry a line.
  std::string text;
  text.reserve(environment.size());
  EnvironmentCursor cursor(environment);
  while (auto entry = cursor.NextEnvironmentEntry()) {
    text += *entry;
    text += '\n';
  }
  constexpr std::string_view kKey = "HTTP_USER_AGENT=";
  LineCursor lines(text);
  while (!lines.AtEnd()) {
    const std::string_view line = lines.Next(/*drop_cr=*/false);
    if (!StartsWithIgnoringCase(line, kKey)) continue;
    std::string agent(SkipBlanks(line.substr(kKey.size())));
    while (!lines.AtEnd()) {
      const std::string_view next = lines.Next(/*drop_cr=*/false);
      if (next.empty() || !IsBlankOrTab(next.front())) break;
      agent += ' ';
      agent += SkipBlanks(next);
    }
    return agent;
  }
  return "unknown";
}

// Any media type that starts with "multipart" counts, ignoring case. Example:
// `multipart/form-data; boundary="xyz"` gives "--xyz"; a missing or empty boundary gives none.
std::optional<std::string> MultipartDelimiter(std::string_view content_type) {
  const std::string_view type = SkipBlanks(content_type);
  const std::size_t end = type.find_first_of(" \t\";");
  const std::string media = FoldCase(type.substr(0, end));
  if (media.rfind("multipart", 0) != 0) return std::nullopt;
  // The parameters are the ";"-separated pieces after the media type.
  std::size_t i = type.find(';');
  while (i != std::string_view::npos) {
    const std::size_t next = type.find(';', i + 1);
    const std::string_view piece = SkipBlanks(type.substr(i + 1, next == std::string_view::npos ? next : next - i - 1));
    if (StartsWithIgnoringCase(piece, "boundary=")) {
      // 9 is the length of "boundary="; a quoted boundary ends at its next quote.
      std::string_view boundary = TrimTrailingBlanks(piece.substr(9));
      if (!boundary.empty() && boundary.front() == '"') {
        boundary.remove_prefix(1);
        boundary = boundary.substr(0, boundary.find('"'));
      }
      if (boundary.empty()) return std::nullopt;
      return "--" + std::string(boundary);
    }
    i = next;
  }
  return std::nullopt;
}

std::vector<FormField> ParseMultipartFields(std::string_view data, std::string_view delimiter) {
  std::vector<FormField> fields;
  if (delimiter.empty()) return fields;
  // A part runs from the line after a delimiter line to the line break before
  // the next one. A line is compared only within itself, so the scan stays
  // linear in the data.
  std::optional<std::size_t> part_start;
  LineCursor lines(data);
  while (!lines.AtEnd()) {
    const std::size_t line_start = lines.position();
    const std::string_view line = lines.Next(/*drop_cr=*/false);
    // A line counts as a delimiter when it starts with the delimiter, so the closing "--xyz--"
    // ends the last part too.
    if (line.substr(0, delimiter.size()) != delimiter) continue;
    if (part_start) {
      std::size_t part_end = line_start;
      // The line break before a delimiter line belongs to the delimiter and is stripped. Example:
      // "value\r\n--xyz" gives the part "value".
      if (part_end > *part_start && data[part_end - 1] == '\n') --part_end;
      if (part_end > *part_start && data[part_end - 1] == '\r') --part_end;
      ReadPart(data.substr(*part_start, part_end - *part_start), fields);
    }
    // Data before the first delimiter is never a part, and text after the last delimiter line is
    // never read.
    part_start = lines.position();
  }
  return fields;
}

// Escapes bytes up to space, bytes from 0x80 up, and the reserved characters, as upper-case hex.
// 0x7F itself passes unchanged. Example: "a b" becomes "a%20b", and byte 0xE9 becomes "%E9".
std::string EscapeForUrl(std::string_view text) {
  constexpr std::string_view kReserved = ";/?:@&=+$,{}|^\\[]`<>#%\"";
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x21 || byte > 0x7F || kReserved.find(c) != std::string_view::npos) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

std::string ConvertUtf8EscapesToLatin1(std::string_view text) {
  auto hex_value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::string_view rest = text.substr(i);
    // Only "%C3%" or "%c3%" followed by two hex digits is taken. Any other sequence is copied
    // unchanged, one byte at a time.
    if (rest.size() >= 6 && (rest.substr(0, 4) == "%C3%" || rest.substr(0, 4) == "%c3%")) {
      const int high = hex_value(rest[4]);
      const int low = hex_value(rest[5]);
      if (high >= 0 && low >= 0) {
        const int value = high * 16 + low;
        // Example: "%C3%A9" becomes the single byte 0xE9 (0xA9 + 0x40). Values 0xC0 to 0xFE are
        // kept as they are, and any other value becomes "?".
        if (value >= 0x9F && value <= 0xBF) {
          out += static_cast<char>(value + 0x40);
        } else if (value >= 0xC0 && value <= 0xFE) {
          out += static_cast<char>(value);
        } else {
          out += '?';
        }
        i += 6;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

PreparedRequest PrepareRequestData(std::optional<std::string_view> request_data, std::string_view environment) {
  PreparedRequest prepared;
  // The user agent is filled in even when there is no request data.
  prepared.user_agent = UserAgentOf(environment);
  if (!request_data) return prepared;

  std::optional<std::string> delimiter;
  // Parsing as multipart needs a CONTENT_TYPE entry that gives a multipart type with a boundary;
  // otherwise the data is taken as text.
  if (const auto content_type = FindEnvironmentValue(environment, "CONTENT_TYPE")) {
    delimiter = MultipartDelimiter(*content_type);
  }
  std::string query;
  if (delimiter) {
    for (const auto& field : ParseMultipartFields(*request_data, *delimiter)) {
      // Fields are joined with "&"; only the values are escaped, not the names.
      if (!query.empty()) query += '&';
      query += field.name;
      query += '=';
      query += EscapeForUrl(field.value);
    }
  } else {
    // Form data and query strings are texts: they end at a zero byte.
    query = request_data->substr(0, request_data->find('\0'));
  }

  // Converts only when the charset entry exists, lacks "iso-8859-1" (matched with case) and the
  // user agent contains "UP/".
  if (const auto charset = FindEnvironmentValue(environment, "HTTP_ACCEPT_CHARSET");
      charset && !Contains(*charset, "iso-8859-1") && Contains(prepared.user_agent, "UP/")) {
    query = ConvertUtf8EscapesToLatin1(query);
  }
  // An empty query leaves query_text unset, so AnswerRequest treats the request as having no data.
  if (!query.empty()) prepared.query_text = std::move(query);
  return prepared;
}

}  // namespace zephyra::server
