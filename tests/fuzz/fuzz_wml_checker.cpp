// Arbitrary bytes as a WML deck: the checker must answer with success or a
// message, never crash, hang, read past the input or leak. A deck it accepts
// must come out as binary WML that the reader takes back as one deck.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "wml/binary/binary_reader.h"
#include "wml/binary/binary_writer.h"
#include "wml/source/compiler.h"
#include "wml/environment/environment_services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zephyra::EnvironmentServices env;
  env.SetErrorReportMode(1);
  env.SetErrorMessageBox([](std::string_view, std::string_view) {});
  zephyra::wml::WmlCompiler compiler(env);
  int line = 0;
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  std::string binary;
  if (!CompileToBinary(compiler, source, line, binary)) {
    if (line < 1) __builtin_trap();
    return 0;
  }
  zephyra::wml::DeckNodeList nodes;
  std::string table;
  if (!zephyra::wml::ReadBinaryDeck(nodes, table, binary, "")) __builtin_trap();
  if (nodes.first()->code != zephyra::wml::element::kWml) __builtin_trap();
  return 0;
}
