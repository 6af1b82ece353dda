#include "deck_commands.h"

#include "wml/binary/binary_reader.h"
#include "wml/binary/binary_writer.h"
#include "wml/source/compiler.h"
#include "wml/binary/deck_printer.h"
#include "wml/environment/environment_services.h"
#include "wml/browser/url.h"

namespace zephyra::cli {
namespace {

// Checks the deck in `path` and, with `binary`, writes its binary form there.
// An invalid deck prints its one "Fehler in Zeile" line.
int CompileFile(const std::string& path, std::string* binary) {
  const auto source = ReadInput(path);
  if (!source) return kExitUnreadable;
  EnvironmentServices env;
  env.SetErrorReportMode(1);
  std::string message;
  env.SetErrorMessageBox([&](std::string_view text, std::string_view) { message = text; });
  wml::WmlCompiler compiler(env);
  int line = 0;
  const bool ok = binary ? CompileToBinary(compiler, *source, line, *binary) : compiler.CompileDeck(*source, line);
  if (ok) return kExitOk;
  PrintLine(stdout, message);
  return kExitFailed;
}

}  // namespace

int RunCheck(const Args& args) {
  const auto parsed = ParseArgs("check", args, {}, 1);
  if (!parsed) return kExitUsage;
  return CompileFile(parsed->positional[0], nullptr);
}

int RunCompile(const Args& args) {
  const auto parsed = ParseArgs("compile", args, {"-o"}, 1, {"-o"});
  if (!parsed) return kExitUsage;
  std::string binary;
  const int result = CompileFile(parsed->positional[0], &binary);
  if (result != kExitOk) return result;
  return WriteOutput(parsed->options.at("-o"), binary) ? kExitOk : kExitFailed;
}

int RunDecode(const Args& args) {
  const auto parsed = ParseArgs("decode", args, {"--location"}, 1);
  if (!parsed) return kExitUsage;
  const auto bytes = ReadInput(parsed->positional[0]);
  if (!bytes) return kExitUnreadable;
  const auto location = parsed->options.find("--location");
  wml::DeckNodeList nodes;
  std::string table;
  if (!wml::ReadBinaryDeck(nodes, table, *bytes,
                           wml::BaseLocation(location == parsed->options.end() ? std::string_view() : location->second))) {
    std::fprintf(stderr, "zephyra-wml decode: %s is not binary WML this phone can read\n",
                 parsed->positional[0].c_str());
    return kExitFailed;
  }
  const std::string listing = Cp1252ToUtf8(wml::FormatDeckNodes(nodes));
  std::fwrite(listing.data(), 1, listing.size(), stdout);
  return kExitOk;
}

}  // namespace zephyra::cli
