// The binary form checked against an independent WBXML implementation
// (libwbxml's wbxml2xml and xml2wbxml): what we write, it reads as the same
// elements and attributes; what it writes without a string table, we read.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

#include "wml/binary/binary_reader.h"
#include "wml/binary/binary_writer.h"
#include "wml/binary/binary_tokens.h"
#include "wml/source/compiler.h"
#include "wml/environment/environment_services.h"
#include "base/cp1252.h"
#include "support/bench_deck.h"
#include "support/peer_tool.h"
#include "wml/source/variables.h"
#include "support/temp_folder.h"

namespace zephyra::wml {
namespace {

using testing_support::HaveTool;
using testing_support::ShellQuote;

// The peer's XML for a binary file, or an empty text when it failed.
std::string PeerXml(const std::string& path) {
  return testing_support::RunCommand("wbxml2xml -o - " + ShellQuote(path) + " 2>/dev/null").out;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string XmlUnescape(std::string value) {
  static const std::regex entity("&(#[0-9]+|amp|quot|apos|lt|gt);");
  std::string out;
  auto begin = std::sregex_iterator(value.begin(), value.end(), entity);
  std::size_t last = 0;
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    out.append(value, last, static_cast<std::size_t>(it->position()) - last);
    const std::string name = (*it)[1];
    if (name[0] == '#') out.push_back(static_cast<char>(std::stoi(name.substr(1))));
    else if (name == "amp") out.push_back('&');
    else if (name == "quot") out.push_back('"');
    else if (name == "apos") out.push_back('\'');
    else if (name == "lt") out.push_back('<');
    else out.push_back('>');
    last = static_cast<std::size_t>(it->position() + it->length());
  }
  out.append(value, last);
  return out;
}

// The value of an attribute as both sides name it: entities decoded, and
// the peer's reference form ":noesc)" written as the source writes it.
std::string AttributeValue(std::string_view quoted) {
  std::string value = XmlUnescape(std::string(quoted));
  for (std::size_t p; (p = value.find(":noesc)")) != std::string::npos;) value.erase(p, 6);
  return value;
}

// The start tags of an XML text as "name a=v b=v" lines, in document order
// (end tags, declarations and comments left out). A plain scan: the texts
// compared are well-formed, and some are megabytes long.
std::string TagStructure(const std::string& xml) {
  std::string out;
  for (std::size_t pos = xml.find('<'); pos != std::string::npos; pos = xml.find('<', pos)) {
    ++pos;
    if (pos >= xml.size() || xml[pos] == '/' || xml[pos] == '!' || xml[pos] == '?') continue;
    const std::size_t name_end = xml.find_first_of(" \t\r\n/>", pos);
    out.append(xml, pos, name_end - pos);
    pos = name_end;
    for (;;) {
      pos = xml.find_first_not_of(" \t\r\n", pos);
      if (pos == std::string::npos || xml[pos] == '/' || xml[pos] == '>') break;
      const std::size_t equals = xml.find('=', pos);
      const std::size_t open = xml.find('"', equals);
      const std::size_t close = xml.find('"', open + 1);
      out.append(" ").append(xml, pos, equals - pos).append("=");
      out.append(AttributeValue(std::string_view(xml).substr(open + 1, close - open - 1)));
      pos = close + 1;
    }
    out += "\n";
  }
  return out;
}

// The texts of an XML text run together without white space, entities
// decoded and references as the source writes them.
std::string Texts(const std::string& xml) {
  std::string text;
  for (std::size_t pos = 0; pos < xml.size();) {
    const std::size_t tag = xml.find('<', pos);
    text.append(xml, pos, tag == std::string::npos ? std::string::npos : tag - pos);
    if (tag == std::string::npos) break;
    pos = xml.find('>', tag);
    pos = pos == std::string::npos ? xml.size() : pos + 1;
  }
  std::string out = AttributeValue(text);
  std::erase_if(out, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
  return out;
}

// The same lines from the runtime model (text nodes and the base location left out).
std::string NodeStructure(const DeckNodeList& nodes) {
  std::string out;
  for (const DeckNode* node = nodes.first(); node; node = node->next()) {
    if (node->code == element::kText) continue;
    out += ElementName(node->code);
    for (const NodeAttribute& a : node->attributes) {
      if (a.code == attribute::kBase) continue;
      out.append(" ").append(AttributeName(a.code)).append("=").append(a.value);
    }
    out += "\n";
  }
  return out;
}

const char* const kDecks[] = {
    R"deck(<?xml version="1.0"?>
<!DOCTYPE wml PUBLIC "-//WAPFORUM//DTD WML 1.1//EN" "http://www.wapforum.org/DTD/wml_1.1.xml">
<wml>
<head><meta http-equiv="Content-Type" content="application/vnd.wap.wmlc;charset="/><access domain="example.com"/></head>
<template><do type="prev" label="Back" name="b"><prev/></do></template>
<card id="start" title="Start" newcontext="true" ordered="false">
<onevent type="onenterforward"><refresh><setvar name="x" value="1"/></refresh></onevent>
<p align="center" mode="wrap">Hello <b>bold</b> <i>it</i><br/>
<a href="http://www.example.com/index.wml" title="Home">home</a>
<anchor>go<go href="https://secure.example.org/x" method="post" sendreferer="true"><postfield name="n" value="$(user)"/></go></anchor>
<img src="http://example.net/logo.wbmp" alt="Logo" align="bottom" width="20" height="10%"/>
</p>
<p align="right"><select name="s" multiple="false" title="Pick"><optgroup title="G"><option value="a" onpick="#start">A</option></optgroup><option value="b">B</option></select>
<input name="user" type="text" format="*M" emptyok="false" maxlength="10" size="5"/>
<table columns="2" align="L"><tr><td>1</td><td>2</td></tr></table></p>
</card>
<card id="second" onenterbackward="#start" ontimer="http://www.example.edu/t"><timer value="30" name="t"/><do type="accept" label="OK" optional="true"><go href="#start"/></do><p>x</p></card>
</wml>
)deck",
    R"deck(<?xml version="1.0"?>
<!DOCTYPE wml PUBLIC "-//WAPFORUM//DTD WML 1.1//EN" "http://www.wapforum.org/DTD/wml_1.1.xml">
<wml><card id="c" title="Types"><do type="help" label="Help"><noop/></do><do type="options"><prev/></do><do type="reset"><prev/></do><do type="delete"><prev/></do><do type="vnd.x"><prev/></do><p>t</p></card></wml>
)deck",
};

TEST(WbxmlPeer, PeerReadsWhatWeWrite) {
  if (!HaveTool("wbxml2xml")) GTEST_SKIP() << "wbxml2xml (libwbxml2-utils) is not installed";
  const testing_support::TempFolder folder("wbxml");
  int index = 0;
  for (const char* deck : kDecks) {
    EnvironmentServices env;
    WmlCompiler compiler(env);
    std::size_t line = 0;
    std::string binary;
    ASSERT_TRUE(CompileToBinary(compiler, deck, line, binary)) << env.ParseErrorText().value_or("");
    ASSERT_LT(static_cast<unsigned char>(binary[3]), 128) << "string table must stay plain WBXML";
    const std::string xml = PeerXml(folder.Write("ours" + std::to_string(index++) + ".wmlc", binary));
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(TagStructure(xml), TagStructure(deck));
  }
}

// Every attribute-start row and every attribute-value token, one card each,
// as the peer names them: a token that stands for the wrong name or value
// shows here even when our own writer and reader agree with each other.
TEST(WbxmlPeer, PeerReadsEveryAttributeToken) {
  if (!HaveTool("wbxml2xml")) GTEST_SKIP() << "wbxml2xml (libwbxml2-utils) is not installed";
  constexpr std::uint8_t kCardWithAttributes = element::kCard | token::kHasAttributes;
  std::string binary = {0x01, 0x04, 0x6A, 0x00, static_cast<char>(element::kWml | token::kHasContent)};
  std::string expected;
  for (const AttributeStartRow& row : AttributeStartRows()) {
    binary += {static_cast<char>(kCardWithAttributes), static_cast<char>(row.token), token::kEnd};
    expected.append("card ").append(row.name).append("=").append(row.prefix).append("\n");
  }
  for (int t = 0x80; t <= 0xFF; ++t) {
    const auto text = AttributeValueText(static_cast<std::uint8_t>(t));
    if (!text) continue;
    binary += {static_cast<char>(kCardWithAttributes), static_cast<char>(attribute::kTitle), static_cast<char>(t),
               token::kEnd};
    expected.append("card title=").append(*text).append("\n");
  }
  binary.push_back(token::kEnd);
  const testing_support::TempFolder folder("wbxml");
  const std::string xml = PeerXml(folder.Write("tokens.wmlc", binary));
  ASSERT_FALSE(xml.empty());
  EXPECT_EQ(TagStructure(xml), "wml\n" + expected);
}

// The texts of the runtime model, as Texts gives them for XML.
std::string NodeTexts(const DeckNodeList& nodes) {
  std::string out;
  bool in_reference = false;
  for (const DeckNode* node = nodes.first(); node; node = node->next()) {
    if (node->code != element::kText) continue;
    for (const char c : node->text) {
      if (c == kVariableMarker) {
        out += in_reference ? ")" : "$(";
        in_reference = !in_reference;
      } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
        out += c;
      }
    }
  }
  return Cp1252ToUtf8(out);
}

// Standard WBXML (--wbxml) decodes in the peer at every size: decks whose
// string table passes 127 and 16383 bytes, and the 2 MB benchmark deck, give
// the same elements, attributes and texts as the source.
TEST(WbxmlPeer, PeerReadsTheStandardFormAtEverySize) {
  if (!HaveTool("wbxml2xml")) GTEST_SKIP() << "wbxml2xml (libwbxml2-utils) is not installed";
  const auto names = [](int count) {
    std::string deck(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"x\">\n"
        "<wml><card id=\"c\" title=\"Gr&#252;&#223;e\"><p>Sch&#246;n ");
    for (int i = 0; i < count; ++i) deck.append("$(v").append(std::to_string(100000 + i)).append(") ");
    deck.append("<a href=\"#c\" title=\"$(v100000)\">x</a></p></card></wml>\n");
    return deck;
  };
  const std::string decks[] = {names(20), names(2000), testing_support::GenerateBenchDeck(2 * 1024 * 1024)};
  const testing_support::TempFolder folder("wbxml");
  int index = 0;
  for (const std::string& deck : decks) {
    EnvironmentServices env;
    WmlCompiler compiler(env);
    std::size_t line = 0;
    std::string binary;
    ASSERT_TRUE(CompileToBinary(compiler, deck, line, binary, BinaryForm::kWbxml));
    const std::string xml = PeerXml(folder.Write("std" + std::to_string(index++) + ".wmlc", binary));
    ASSERT_FALSE(xml.empty()) << "the peer refused a deck of " << deck.size() << " bytes";
    EXPECT_EQ(TagStructure(xml), Cp1252ToUtf8(TagStructure(deck)));
    DeckNodeList nodes;
    std::string table;
    ASSERT_TRUE(ReadBinaryDeck(nodes, table, binary, "", BinaryForm::kWbxml).ok());
    EXPECT_EQ(Texts(xml), NodeTexts(nodes));
  }
}

TEST(WbxmlPeer, WeReadWhatPeerWritesAndRefuseWhatWeDoNotKnow) {
  if (!HaveTool("xml2wbxml")) GTEST_SKIP() << "xml2wbxml (libwbxml2-utils) is not installed";
  const testing_support::TempFolder folder("wbxml");
  int index = 0;
  for (const char* deck : kDecks) {
    const std::string number = std::to_string(index++);
    const std::string source = folder.Write("src" + number + ".wml", std::string_view(deck));
    const std::string plain = (folder.path() / ("plain" + number + ".wbxml")).string();
    const std::string tabled = (folder.path() / ("tabled" + number + ".wbxml")).string();
    const auto convert = [&](const std::string& options, const std::string& out) {
      testing_support::RunCommand("xml2wbxml -v 1.1 " + options + "-o " + ShellQuote(out) + " " + ShellQuote(source) +
                                  " >/dev/null 2>&1");
    };
    convert("-n ", plain);
    convert("", tabled);

    const std::string bytes = ReadBytes(plain);
    ASSERT_FALSE(bytes.empty());
    DeckNodeList nodes;
    std::string table;
    const Status read = ReadBinaryDeck(nodes, table, bytes, "http://h/");
    ASSERT_TRUE(read.ok()) << read.reason();
    EXPECT_EQ(NodeStructure(nodes), TagStructure(deck));

    // With its string table the peer refers to shared strings with STR_T (0x83),
    // which this reader does not know: refused, nothing kept.
    const std::string with_table = ReadBytes(tabled);
    if (with_table.find('\x83') != std::string::npos) {
      DeckNodeList refused;
      const Status refusal = ReadBinaryDeck(refused, table, with_table, "");
      ASSERT_FALSE(refusal.ok());
      EXPECT_NE(refusal.reason().find("token 0x83 (at byte "), std::string::npos) << refusal.reason();
      EXPECT_TRUE(refused.empty());
    }
  }
}

}  // namespace
}  // namespace zephyra::wml
