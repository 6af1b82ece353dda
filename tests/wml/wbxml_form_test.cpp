// The standard WBXML form beside the phones' own: multi-byte integers, every
// variable name in the table, UTF-8 texts, and the reader of both forms.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/cp1252.h"
#include "wml/binary/binary_reader.h"
#include "wml/binary/binary_writer.h"
#include "wml/binary/deck_printer.h"
#include "wml/binary/multi_byte.h"
#include "wml/environment/environment_services.h"
#include "wml/source/compiler.h"

namespace zephyra::wml {
namespace {

std::string Deck(std::string_view content) {
  return "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"x\">\n<wml><card><p>" + std::string(content) +
         "</p></card></wml>";
}

std::string Compile(std::string_view source, BinaryForm form) {
  EnvironmentServices env;
  WmlCompiler compiler(env);
  std::size_t line = 0;
  std::string binary;
  EXPECT_TRUE(CompileToBinary(compiler, source, line, binary, form)) << env.ParseErrorText().value_or("");
  return binary;
}

// The listing as read in `form`, or "(refused: REASON)".
std::string Decode(std::string_view binary, BinaryForm form) {
  DeckNodeList nodes;
  std::string table;
  const Status read = ReadBinaryDeck(nodes, table, binary, "", form);
  if (!read) return "(refused: " + read.reason() + ")";
  return Cp1252ToUtf8(FormatDeckNodes(nodes));
}

// `count` different names of 11 bytes each ("variable_NN"), 12 in the table.
std::string ManyNames(int count) {
  std::string text = "Sch&#246;n ";
  for (int i = 10; i < 10 + count; ++i) text.append("$(variable_").append(std::to_string(i)).append(") ");
  return text;
}

TEST(MultiByte, ShortestFormAndItsLimits) {
  const struct {
    std::uint32_t value;
    std::string bytes;
  } cases[] = {
      {0, {'\x00'}},
      {127, {'\x7F'}},
      {128, {'\x81', '\x00'}},
      {600, {'\x84', '\x58'}},
      {16383, {'\xFF', '\x7F'}},
      {16384, {'\x81', '\x80', '\x00'}},
      {0xFFFFFFFF, {'\x8F', '\xFF', '\xFF', '\xFF', '\x7F'}},
  };
  for (const auto& c : cases) {
    std::string out = "x";
    AppendMultiByte(out, c.value);
    EXPECT_EQ(out.substr(1), c.bytes) << c.value;
    std::size_t pos = 1;
    EXPECT_EQ(ReadMultiByte(out, pos), c.value);
    EXPECT_EQ(pos, out.size());
  }
  // Cut off, longer than five bytes, or above 32 bits: refused, nothing taken.
  for (const std::string& bad : {std::string{'\x81'}, std::string{'\x80', '\x80', '\x80', '\x80', '\x80', '\x01'},
                                std::string{'\x90', '\x80', '\x80', '\x80', '\x00'}, std::string()}) {
    std::size_t pos = 0;
    EXPECT_FALSE(ReadMultiByte(bad, pos));
    EXPECT_EQ(pos, 0u);
  }
}

TEST(WbxmlForm, SameBytesAsThePhonesWhileTheTableIsSmallAndTextAscii) {
  const std::string deck = Deck("Hallo $(name) und $(name) &amp; <a href=\"http://www.example.com/\">x</a>");
  EXPECT_EQ(Compile(deck, BinaryForm::kWbxml), Compile(deck, BinaryForm::kPhone));
}

TEST(WbxmlForm, LargeTableAndTextsReadBackAsThePhonesFormDoes) {
  const std::string deck = Deck(ManyNames(50));  // 600 bytes of names
  const std::string phone = Compile(deck, BinaryForm::kPhone);
  const std::string wbxml = Compile(deck, BinaryForm::kWbxml);
  EXPECT_EQ(static_cast<unsigned char>(phone[3]), 252u);  // 21 names, then inline
  EXPECT_EQ(wbxml.substr(3, 2), "\x84\x58");              // all 50 in the table
  EXPECT_EQ(wbxml.find('\x42'), std::string::npos) << "no name goes inline";
  EXPECT_NE(wbxml.find("Sch\xC3\xB6n"), std::string::npos) << "text as UTF-8";
  // A name at offset 588 is written as a multi-byte offset.
  EXPECT_NE(wbxml.find("\x82\x84\x4C"), std::string::npos);

  const std::string listing = Decode(phone, BinaryForm::kPhone);
  EXPECT_NE(listing.find("\"Schön $(variable_10) "), std::string::npos) << listing;
  EXPECT_EQ(Decode(wbxml, BinaryForm::kWbxml), listing);
  EXPECT_EQ(DetectBinaryForm(phone), BinaryForm::kPhone);
  EXPECT_EQ(DetectBinaryForm(wbxml), BinaryForm::kWbxml);
  // Small tables read the same either way; texts that are not UTF-8 stay as they stand.
  const std::string small = Compile(Deck("Sch&#246;n $(a)"), BinaryForm::kPhone);
  EXPECT_EQ(DetectBinaryForm(small), BinaryForm::kWbxml);
  EXPECT_EQ(Decode(small, BinaryForm::kWbxml), Decode(small, BinaryForm::kPhone));
}

TEST(WbxmlForm, RefusesBrokenIntegersWithTheirPlace) {
  const struct {
    std::string bytes;
    std::string reason;
  } cases[] = {
      {{'\x01', '\x04', '\x6A', '\x81'}, "string table length is not a multi-byte integer (at byte 3)"},
      {{'\x01', '\x04', '\x83', '\x80'}, "character set is not a multi-byte integer (at byte 2)"},
      {{'\x01', '\x04', '\x6A', '\x82', '\x00'}, "string table of 256 bytes runs past the end of the data"},
      {{'\x01', '\x04', '\x6A', '\x02', 'a', '\0', '\x7F', '\x67', '\x60', '\x82', '\x85'},
       "string table reference without its offset (at byte 9)"},
      {{'\x01', '\x04', '\x6A', '\x02', 'a', '\0', '\x7F', '\x67', '\x60', '\x82', '\x81', '\x00'},
       "string table offset 128 lies outside the 2-byte string table (at byte 9)"},
  };
  for (const auto& c : cases) {
    const std::string listing = Decode(c.bytes, BinaryForm::kWbxml);
    EXPECT_NE(listing.find(c.reason), std::string::npos) << listing;
  }
}

}  // namespace
}  // namespace zephyra::wml
