/*
 * Tests the WML binary path end to end. The compiler's WBXML output is checked byte for byte. The
 * reader turns binary back into deck nodes, whose printed listing is compared as text. Malformed
 * input must be refused with a given reason, and the URL helpers must derive base locations and
 * resolve links as shown. The helpers wrap a body in the doctype (and card and paragraph), compile
 * with a fresh EnvironmentServices and decode with a base location. Decode converts the printer's
 * CP1252 listing to UTF-8, so expected listings with characters such as ü are written as UTF-8
 * literals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "wml/binary/binary_reader.h"
#include "wml/binary/binary_writer.h"
#include "wml/binary/binary_tokens.h"
#include "wml/source/compiler.h"
#include "wml/binary/deck_printer.h"
#include "wml/environment/environment_services.h"
#include "wml/browser/url.h"

namespace zephyra::wml {
namespace {

// Every deck built by these tests starts with this WML 1.1 doctype line.
constexpr std::string_view kDoctype = "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"x\">\n";

std::string Deck(std::string_view body) { return std::string(kDoctype) + std::string(body); }
std::string InP(std::string_view content) {
  return Deck("<wml><card><p>" + std::string(content) + "</p></card></wml>");
}

// Returns the binary even when compilation fails, after a non-fatal failure naming the source and
// the parse error. The caller's own checks then run and fail too.
std::string Compile(std::string_view source) {
  EnvironmentServices env;
  WmlCompiler compiler(env);
  std::size_t line = 0;
  std::string binary;
  EXPECT_TRUE(CompileToBinary(compiler, source, line, binary)) << source << env.ParseErrorText().value_or("");
  return binary;
}

// Each int is narrowed to one char, so values 0 to 255 give single bytes.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

// The listing of a deck read from `binary`, or "(refused: REASON)".
std::string Decode(std::string_view binary, std::string_view location = "") {
  DeckNodeList nodes;
  std::string table;
  // The location passes through BaseLocation, as the listing's #base attribute shows. An empty
  // location gives #base="".
  const Status read = ReadBinaryDeck(nodes, table, binary, BaseLocation(location));
  if (!read) return "(refused: " + read.reason() + ")";
  return Cp1252ToUtf8(FormatDeckNodes(nodes));
}

// Walks every attribute start row. Each name must be found, the first row with a given name must
// carry the code FindAttribute returns, and each row's token must lead back to that very row.
// `seen` is a comma-separated set of names. Afterwards, every code below 128 that has a name must
// have appeared among the rows.
TEST(BinaryTokens, CanonicalCodeIsTheFirstRowOfEachName) {
  std::string seen;
  for (const AttributeStartRow& row : AttributeStartRows()) {
    const auto code = FindAttribute(row.name);
    ASSERT_TRUE(code) << row.name;
    if (seen.find(std::string(row.name) + ",") == std::string::npos) {
      EXPECT_EQ(*code, row.token) << row.name;
      seen += std::string(row.name) + ",";
    }
    EXPECT_EQ(FindAttributeStart(row.token), &row);
  }
  for (int code = 0; code < 128; ++code) {
    const std::string_view name = AttributeName(static_cast<AttributeCode>(code));
    if (!name.empty()) {
      EXPECT_NE(seen.find(std::string(name) + ","), std::string::npos) << name;
    }
  }
}

TEST(BinaryWriter, HeaderStringTableAndBody) {
  // $(user) and $user name the same variable, so one entry is stored and both references in the
  // body carry offset 0.
  const std::string binary = Compile(InP("Hi $(user) and $user"));
  // version, public id, charset, table length 5, "user\0", then the body.
  EXPECT_EQ(binary.substr(0, 9), Bytes({0x01, 0x04, 0x6A, 0x05, 'u', 's', 'e', 'r', 0}));
  EXPECT_EQ(binary.substr(9), Bytes({0x7F, 0x67, 0x60,                        // wml, card, p with content
                                     0x03, 'H', 'i', ' ', 0, 0x82, 0x00,       // "Hi " $(user)
                                     0x03, ' ', 'a', 'n', 'd', ' ', 0, 0x82, 0x00,  // " and " $user
                                     0x01, 0x01, 0x01}));
}

TEST(BinaryWriter, AttributeTokens) {
  struct Case {
    std::string deck;
    std::string expected_body;  // after header and an empty string table
  };
  const Case cases[] = {
      // a whole value that a start row carries is its token alone
      {Deck("<wml><card><p align=\"center\"/></card></wml>"), Bytes({0x7F, 0x67, 0xA0, 0x07, 0x01, 0x01, 0x01})},
      {Deck("<wml><card ordered=\"false\"/></wml>"), Bytes({0x7F, 0xA7, 0x34, 0x01, 0x01})},
      // "http://www." wins over "http://", then an inline string
      {Deck("<wml><card><do type=\"x\"><go href=\"http://www.a.org/\"/></do></card></wml>"),
       Bytes({0x7F, 0x67, 0xE8, 0x37, 0x03, 'x', 0, 0x01, 0xAB, 0x4A, 0x8F, 0x03, 'a', 0, 0x88, 0x01, 0x01, 0x01,
              0x01})},
      // a card without children has no content bit and no END of its own
      {Deck("<wml><card/><card/></wml>"), Bytes({0x7F, 0x27, 0x27, 0x01})},
      // "$$" becomes one "$"; value tokens inside a longer value
      {Deck("<wml><card title=\"a$$ help\"/></wml>"),
       Bytes({0x7F, 0xA7, 0x36, 0x03, 'a', '$', ' ', 0, 0x8D, 0x01, 0x01})},
  };
  // Each case must compile with an empty string table (byte 3 is 0); everything after the 4-byte
  // header is compared.
  for (const Case& c : cases) {
    const std::string binary = Compile(c.deck);
    ASSERT_GE(binary.size(), 4u);
    EXPECT_EQ(binary[3], 0) << c.deck;
    EXPECT_EQ(binary.substr(4), c.expected_body) << c.deck;
  }
}

TEST(BinaryWriter, NameStoredOnceAndInlineWhenTableIsFull) {
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += "$(v) ";
  // Ten uses of $(v) give a 2-byte string table: the name and its zero.
  const std::string once = Compile(InP(ten));
  EXPECT_EQ(static_cast<unsigned char>(once[3]), 2u) << "the name \"v\" is stored once";

  // Names of 9 characters take 10 bytes each: 25 fit below 255 bytes.
  std::string many;
  // Thirty distinct names. The 26th, name_1025, would take the table from 250 to 260 bytes, so it
  // and every later one are written inline.
  for (int i = 0; i < 30; ++i) many += "$(name_" + std::to_string(1000 + i) + ") ";
  const std::string full = Compile(InP(many));
  EXPECT_EQ(static_cast<unsigned char>(full[3]), 250u);
  EXPECT_NE(full.find(Bytes({0x42, 'n', 'a', 'm', 'e', '_', '1', '0', '2', '5', 0})), std::string::npos);
  // Decoding must restore every name, whether it came from the table or was inline.
  const std::string listing = Decode(full);
  for (int i = 0; i < 30; ++i)
    EXPECT_NE(listing.find("$(name_" + std::to_string(1000 + i) + ")"), std::string::npos) << i;
}

TEST(BinaryRoundTrip, ListingsMatchTheSource) {
  const std::string deck = Deck(
      "<wml xml:lang=\"de\">\n"
      "<head><meta http-equiv=\"Expires\" content=\"0\"/></head>\n"
      "<template onenterforward=\"#x\"><do type=\"options\" label=\"Men&#252;\"><prev/></do></template>\n"
      "<card id=\"c1\" title=\"Eins &quot;1&quot;\" newcontext=\"true\">\n"
      "<onevent type=\"ontimer\"><go href=\"https://www.example.com/a\\b?x=$(x:escape)&amp;y=1\" "
      "method=\"post\"><postfield name=\"n\" value=\"$v\"/><setvar name=\"s\" value=\"\"/></go></onevent>\n"
      "<timer value=\"50\"/>\n"
      "<p align=\"left\" mode=\"nowrap\">Text <b>fett</b><br/><img src=\"http://i.net/x.wbmp\" alt=\"$(a)\" "
      "align=\"top\"/>\n"
      "<select name=\"s\" multiple=\"true\" iname=\"i\"><option value=\"1\" onpick=\"#c1\">Eins</option></select>\n"
      "<input name=\"n\" type=\"password\" emptyok=\"true\" format=\"NN\\-NN\"/>\n"
      "</p></card></wml>");
  const std::string expected =
      "wml xml:lang=\"de\" #base=\"http://h/dir\"\n"
      "  head\n"
      "    meta http-equiv=\"Expires\" content=\"0\"\n"
      "  template onenterforward=\"#x\"\n"
      "    do type=\"options\" label=\"Men\u00fc\"\n"
      "      prev\n"
      "  card id=\"c1\" title=\"Eins \\\"1\\\"\" newcontext=\"true\"\n"
      "    onevent type=\"ontimer\"\n"
      "      go href=\"https://www.example.com/a\\\\b?x=$(x:escape)&y=1\" method=\"post\"\n"
      "        postfield name=\"n\" value=\"$(v)\"\n"
      "        setvar name=\"s\" value=\"\"\n"
      "    timer value=\"50\"\n"
      "    p align=\"left\" mode=\"nowrap\"\n"
      "      \"Text \"\n"
      "      b\n"
      "        \"fett\"\n"
      "      br\n"
      "      img src=\"http://i.net/x.wbmp\" alt=\"$(a)\" align=\"top\"\n"
      "      select name=\"s\" multiple=\"true\" iname=\"i\"\n"
      "        option value=\"1\" onpick=\"#c1\"\n"
      "          \"Eins\"\n"
      "      input name=\"n\" type=\"password\" emptyok=\"true\" format=\"NN\\\\-NN\"\n";
  EXPECT_EQ(Decode(Compile(deck), "http://h/dir/index.wml"), expected);
  // Texts and values longer than the old 8 KB buffers survive.
  const std::string long_text(20000, 'x');
  // A 20000-byte text must come back whole.
  EXPECT_NE(Decode(Compile(InP(long_text))).find(long_text), std::string::npos);
}

// Elements nested far deeper than any real deck: writer, reader and printer
// walk them without recursion, and the listing indents every level.
TEST(BinaryRoundTrip, DeepNesting) {
  constexpr std::size_t kDepth = 5000;
  std::string content;
  for (std::size_t i = 0; i < kDepth; ++i) content += "<b>";
  content += "x";
  for (std::size_t i = 0; i < kDepth; ++i) content += "</b>";
  // With kDepth 5000 the binary is 4 + 3 + 5000 + 3 + 5000 + 3 = 10013 bytes.
  const std::string binary = Compile(InP(content));
  // header, wml card p, one byte per b, "x" as 0x03 'x' 0x00, one END per open element
  EXPECT_EQ(binary.size(), 4 + 3 + kDepth + 3 + kDepth + 3);

  std::string expected = "wml #base=\"\"\n  card\n    p\n";
  // Level i of b is indented 6 + 2i spaces, below wml at 0, card at 2 and p at 4. The text sits
  // one level below the deepest b.
  for (std::size_t level = 0; level < kDepth; ++level) expected += std::string(6 + 2 * level, ' ') + "b\n";
  expected += std::string(6 + 2 * kDepth, ' ') + "\"x\"\n";
  const std::string listing = Decode(binary);
  // Finds the first differing byte, so a failure reports a position instead of comparing two
  // listings of about 25 MB by eye.
  const auto differ = std::mismatch(listing.begin(), listing.end(), expected.begin(), expected.end());
  EXPECT_TRUE(listing == expected) << "listings differ from byte " << (differ.first - listing.begin()) << " of "
                                   << listing.size() << " (expected " << expected.size() << " bytes)";
}

// The printer hands out one line at a time and stops when its sink refuses
// a line (as when standard output cannot be written).
TEST(DeckPrinter, StopsWhenTheSinkRefuses) {
  DeckNodeList nodes;
  std::string table;
  ASSERT_TRUE(ReadBinaryDeck(nodes, table, Compile(InP("a<br/>b")), "").ok());
  std::vector<std::string> lines;
  EXPECT_TRUE(PrintDeckNodes(nodes, [&lines](std::string_view line) {
    lines.emplace_back(line);
    return true;
  }));
  EXPECT_EQ(lines, (std::vector<std::string>{"wml #base=\"\"", "  card", "    p", "      \"a\"", "      br",
                                             "      \"b\""}));
  std::size_t calls = 0;
  // The sink accepts the first line and refuses the second (++calls reaches 2), so printing
  // returns false after exactly two calls.
  EXPECT_FALSE(PrintDeckNodes(nodes, [&calls](std::string_view) { return ++calls < 2; }));
  EXPECT_EQ(calls, 2u);
}

TEST(BinaryReader, RefusesBadInputWithItsReasonAndKeepsWhatWasThere) {
  const std::string good = Compile(InP("x"));
  const std::string header = Bytes({0x01, 0x04, 0x6A, 0x00});
  struct Case {
    std::string bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"", "data ends inside the 4-byte header (at byte 0)"},
      {Bytes({0x01, 0x04, 0x6A}), "data ends inside the 4-byte header (at byte 3)"},
      {Bytes({0x02, 0x04, 0x6A, 0x00, 0x3F}), "version 0x02 is not WBXML 1.1 (at byte 0)"},
      {Bytes({0x01, 0x05, 0x6A, 0x00, 0x3F}), "public identifier 0x05 is not WML 1.1 (at byte 1)"},
      {Bytes({0x01, 0x04, 0x6A, 0x09, 'a'}),
       "string table of 9 bytes runs past the end of the data (5 bytes) (at byte 3)"},
      {header, "no wml element at the start of the body (at byte 4)"},
      {header + Bytes({0x01, 0x3F}), "no wml element at the start of the body (at byte 4)"},
      {header + Bytes({0x67, 0x01}), "deck begins with card, not wml (at byte 4)"},
      {header + Bytes({0x03, 'x', 0, 0x3F}), "text before the deck's wml element (at byte 4)"},
      {header + Bytes({0x7F, 0x03, 'a', 'b'}), "inline string without its closing zero byte (at byte 5)"},
      {header + Bytes({0x7F, 0x42, 'a', 'b'}), "variable name without its closing zero byte (at byte 5)"},
      {header + Bytes({0x7F, 0x82}), "string table reference without its offset byte (at byte 5)"},
      {header + Bytes({0x7F, 0x82, 0x00}), "string table offset 0 lies outside the 0-byte string table (at byte 5)"},
      {Bytes({0x01, 0x04, 0x6A, 0x02, 'v', 0, 0x7F, 0x03, 'a', 0, 0x82, 0x02}),
       "string table offset 2 lies outside the 2-byte string table (at byte 10)"},
      {header + Bytes({0x7F, 0xE7, 0x50, 0x03, 'd', 'e', 0}), "attribute list without END (at byte 6)"},
      {header + Bytes({0xBF, 0x04, 0x01}), "unknown attribute token 0x04 (at byte 5)"},  // no such start token
      {header + Bytes({0xBF, 0x50, 0x83, 0x00, 0x01}), "unknown attribute token 0x83 (at byte 6)"},  // STR_T
      {header + Bytes({0x7F, 0x83, 0x00, 0x01}), "unknown token 0x83 (at byte 5)"},                  // STR_T
      {header + Bytes({0x7F, 0x00, 0x01}), "unknown token 0x00 (at byte 5)"},                        // SWITCH_PAGE
      {header + Bytes({0x7F, 0xC3, 0x01}), "unknown token 0xC3 (at byte 5)"},                        // OPAQUE
      {header + Bytes({0x7F, 0x67, 0x60, 0x7A, 0x01}), "unknown token 0x7A (at byte 7)"},  // a tag WML 1.1 lacks
  };
  // Each case first reads the good deck into the list. The refused read that follows must leave
  // the node count and the last node's next link unchanged, and the string table must be empty
  // afterwards.
  for (const Case& c : cases) {
    DeckNodeList nodes;
    std::string table = "old";
    ASSERT_TRUE(ReadBinaryDeck(nodes, table, good, "first").ok());
    const std::size_t before = nodes.size();
    const Status read = ReadBinaryDeck(nodes, table, c.bytes, "second");
    ASSERT_FALSE(read.ok()) << testing::PrintToString(c.bytes);
    EXPECT_EQ(read.reason(), c.reason) << testing::PrintToString(c.bytes);
    EXPECT_EQ(nodes.size(), before);
    EXPECT_EQ(nodes.last()->next(), nullptr);
    EXPECT_EQ(table, "");
  }
}

TEST(BinaryReader, AppendsDecksAndReadsForeignTokens) {
  DeckNodeList nodes;
  std::string table;
  ASSERT_TRUE(ReadBinaryDeck(nodes, table, Compile(InP("one")), BaseLocation("http://h/a.wml")).ok());
  // Kept so the appended deck's first node can be reached as its successor.
  const DeckNode* first_deck_end = nodes.last();
  // A deck as a server may send it: string table with a name, 0x80 and 0x40 references,
  // prefix rows and value tokens; an END below the deck's depth ends the read.
  const std::string foreign = Bytes({0x01, 0x04, 0x6A, 0x02, 'v', 0,
                                     0x7F, 0xE7, 0x4B, 0x03, 'h', 0, 0x94, 0x01,  // card with odd attributes
                                     0x60, 0x80, 0x00, 0x40, 'w', 0, 0x01, 0x01, 0x01, 0x01, 0x27});
  const Status read = ReadBinaryDeck(nodes, table, foreign, "http://h");
  ASSERT_TRUE(read.ok()) << read.reason();
  // The string table handed back is the foreign deck's, closing zero included.
  EXPECT_EQ(table, std::string("v\0", 2));
  const DeckNode* second = first_deck_end->next();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->code, element::kWml);
  // The appended deck's wml node is at depth 1, not below the first deck's nodes.
  EXPECT_EQ(second->depth, 1);
  EXPECT_EQ(*second->Attribute(attribute::kBase), "http://h");
  // Cuts off the first deck's listing, rebuilt from the same source and location, so only the
  // appended deck's lines are compared.
  EXPECT_EQ(Cp1252ToUtf8(FormatDeckNodes(nodes)).substr(Decode(Compile(InP("one")), "http://h/a.wml").size()),
            "wml #base=\"http://h\"\n"
            "  card href=\"http://hnowrap\"\n"
            "    p\n"
            "      \"$(v)$(w)\"\n");
}

TEST(Url, BaseLocationAndResolution) {
  const std::pair<std::string, std::string> bases[] = {
      {"http://host/dir/index.wml", "http://host/dir"},
      {"http://host", "http://host"},
      {"http://host/dir/", "http://host/dir/"},
      {"http://host/dir", "http://host/dir"},
      {"https://h/a\\b.wml", "https://h/a"},
      {"/home/u/deck.wml", "/home/u"},
      {"deck.wml", "deck.wml"},
      {"WapErrorPage", "WapErrorPage"},
  };
  // In these cases a file name such as index.wml or a\b.wml is dropped together with its
  // separator. A trailing slash, a host alone, a path ending in a directory name and a bare name
  // stay as given.
  for (const auto& [location, base] : bases) EXPECT_EQ(BaseLocation(location), base) << location;

  struct Resolve {
    std::string url;
    std::optional<std::string> base;
    std::string resolved;
  };
  const Resolve cases[] = {
      {"next.wml", "http://host/dir", "http://host/dir/next.wml"},
      {"/top.wml", "http://host/dir", "http://host/top.wml"},
      {"\\top.wml", "https://host/dir", "https://host\\top.wml"},
      {"/top.wml", "http://host", "http://host/top.wml"},
      {"/x", "/home/u", "/x"},
      {"/x", "files", "files/x"},
      {"../up.wml", "http://h/a", "http://h/a/../up.wml"},
      {"http://other/x", "http://h", "http://other/x"},
      {"c:\\deck.wml", "http://h", "c:\\deck.wml"},
      {"rel.wml", std::nullopt, "rel.wml"},
  };
  // In these cases, a relative name joins the base with /, and a root path replaces a URL base's
  // path but is appended to a plain name. .. is kept as written, full URLs and drive paths pass
  // through, a backslash root joins the host directly, and with no base the URL is returned as is.
  for (const Resolve& c : cases) EXPECT_EQ(ResolveUrl(c.url, c.base), c.resolved) << c.url;
}

}  // namespace
}  // namespace zephyra::wml
