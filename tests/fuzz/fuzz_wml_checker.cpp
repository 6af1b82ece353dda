// Arbitrary bytes as a WML deck: the checker must answer with success or a
// message, never crash, hang, read past the input or leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "wml/compiler.h"
#include "wml/environment_services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zephyra::EnvironmentServices env;
  env.SetErrorReportMode(1);
  env.SetErrorMessageBox([](std::string_view, std::string_view) {});
  zephyra::wml::WmlCompiler compiler(env);
  int line = 0;
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  if (!compiler.CompileDeck(source, line) && line < 1) __builtin_trap();
  return 0;
}
