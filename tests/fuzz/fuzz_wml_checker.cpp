// Arbitrary bytes as a WML deck: the checker must answer with success or a
// message that says what is wrong, never crash, hang, read past the input or
// leak. A deck it accepts must come out as binary WML that the reader takes
// back as one deck, the same in the standard WBXML form as in the phones'.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_format.h"
#include "string_table.h"
#include "wml/binary/binary_reader.h"
#include "wml/binary/binary_writer.h"
#include "wml/binary/deck_printer.h"
#include "wml/source/compiler.h"
#include "wml/environment/environment_services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zephyra::EnvironmentServices env;
  env.SetErrorReportMode(1);
  std::string shown;
  int boxes = 0;
  env.SetErrorMessageBox([&](std::string_view text, std::string_view) {
    shown = text;
    ++boxes;
  });
  zephyra::wml::WmlCompiler compiler(env);
  std::size_t line = 0;
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  std::vector<zephyra::wml::SourceElement> records;
  if (!compiler.CompileDeck(source, line, &records)) {
    if (line < 1 || boxes != 1) __builtin_trap();
    // The message must go on after "Fehler in Zeile N: " to name the fault.
    const zephyra::FormatArg without_text[] = {static_cast<long long>(line), std::string_view()};
    if (shown == zephyra::FormatText(zephyra::LoadString(zephyra::StringId::kErrorInLine), without_text))
      __builtin_trap();
    return 0;
  }
  if (boxes != 0) __builtin_trap();
  std::string binary;
  if (!zephyra::wml::WriteBinaryDeck(records, binary)) __builtin_trap();
  zephyra::wml::DeckNodeList nodes;
  std::string table;
  if (!zephyra::wml::ReadBinaryDeck(nodes, table, binary, "")) __builtin_trap();
  if (nodes.first()->code != zephyra::wml::element::kWml) __builtin_trap();

  std::string standard;
  if (!zephyra::wml::WriteBinaryDeck(records, standard, zephyra::wml::BinaryForm::kWbxml)) __builtin_trap();
  zephyra::wml::DeckNodeList standard_nodes;
  if (!zephyra::wml::ReadBinaryDeck(standard_nodes, table, standard, "", zephyra::wml::BinaryForm::kWbxml))
    __builtin_trap();
  if (zephyra::wml::FormatDeckNodes(standard_nodes) != zephyra::wml::FormatDeckNodes(nodes)) __builtin_trap();
  return 0;
}
