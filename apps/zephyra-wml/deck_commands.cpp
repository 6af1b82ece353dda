#include "deck_commands.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "wml/binary/binary_reader.h"
#include "wml/binary/binary_writer.h"
#include "wml/source/compiler.h"
#include "wml/binary/deck_printer.h"
#include "wml/environment/environment_services.h"
#include "wml/browser/url.h"
#include "helper_launcher.h"
#include "base/text_format.h"
#include "string_table.h"

namespace zephyra::cli {
namespace {

// Checks the deck in `path` and, with `binary`, writes its binary form there;
// an invalid deck's message goes to standard output.
int CompileFile(const std::string& path, std::string* binary, wml::BinaryForm form) {
  const auto source = ReadInput(path);
  if (!source) return kExitUnreadable;
  return CheckDeck(*source, binary, stdout, form);
}

// Writes the listing of `nodes` to standard output as UTF-8, line by line;
// false when standard output cannot take it. The plain ASCII start of a line
// (its indentation above all, which grows with the depth) goes out as it
// stands; only the rest is converted.
bool PrintListing(const wml::DeckNodeList& nodes) {
  const auto write = [](std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  };
  const bool printed = wml::PrintDeckNodes(nodes, [&write](std::string_view line) {
    const auto ascii_end = std::find_if(line.begin(), line.end(), [](char c) { return (c & 0x80) != 0; });
    const auto ascii = static_cast<std::size_t>(ascii_end - line.begin());
    return write(line.substr(0, ascii)) && write(Cp1252ToUtf8(line.substr(ascii))) && write("\n");
  });
  return std::fflush(stdout) == 0 && printed;
}

}  // namespace

int WriteDeckListing(const wml::DeckNodeList& nodes) {
  if (PrintListing(nodes)) return kExitOk;
  std::fprintf(stderr, "zephyra-wml decode: cannot write the listing: %s\n", std::strerror(errno));
  return kExitFailed;
}

std::optional<DeckFault> FindDeckFault(std::string_view source, std::string* binary, wml::BinaryForm form) {
  EnvironmentServices env;
  env.SetErrorReportMode(1);
  std::string message;
  env.SetErrorMessageBox([&](std::string_view text, std::string_view) { message = text; });
  wml::WmlCompiler compiler(env);
  std::size_t line = 0;
  const bool ok =
      binary ? CompileToBinary(compiler, source, line, *binary, form) : compiler.CompileDeck(source, line);
  if (ok) return std::nullopt;
  std::replace_if(message.begin(), message.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  // The detail is the message without its "Fehler in Zeile N: " (the same
  // pattern formatted with an empty detail).
  const FormatArg args[] = {static_cast<long long>(line), std::string_view()};
  const std::string prefix = FormatText(LoadString(StringId::kErrorInLine), args);
  std::string detail = message.starts_with(prefix) ? message.substr(prefix.size()) : message;
  return DeckFault{line, std::move(message), std::move(detail)};
}

int CheckDeck(std::string_view source, std::string* binary, std::FILE* stream, wml::BinaryForm form) {
  const auto fault = FindDeckFault(source, binary, form);
  if (!fault) return kExitOk;
  PrintLine(stream, fault->message);
  return kExitFailed;
}

int RunCompile(const Args& args) {
  const auto parsed = ParseArgs("compile", args, {"-o"}, 1, {"-o"}, {"--wbxml"});
  if (!parsed) return kExitUsage;
  const std::string& input = parsed->positional[0];
  const std::string& output = parsed->options.at("-o");
  if (!OutputIsNotInput("compile", input, output)) return kExitUsage;
  std::string binary;
  const wml::BinaryForm form = parsed->flags.contains("--wbxml") ? wml::BinaryForm::kWbxml : wml::BinaryForm::kPhone;
  const int result = CompileFile(input, &binary, form);
  if (result != kExitOk) return result;
  return WriteOutput(output, binary) ? kExitOk : kExitFailed;
}

std::optional<ParsedArgs> ParseDecodeArgs(const Args& args) {
  return ParseArgs("decode", args, {"--location"}, 1, {}, {"--header-dump"});
}

bool DecodeNeedsNetwork(const ParsedArgs& parsed) {
  return parsed.flags.contains("--header-dump") || IsHttpLocation(parsed.positional[0]);
}

int RunDecode(const Args& args) {
  const auto parsed = ParseDecodeArgs(args);
  if (!parsed) return kExitUsage;
  if (DecodeNeedsNetwork(*parsed)) return RunHelper("decode", kFetchHelper, args);
  const std::string& path = parsed->positional[0];
  const auto bytes = ReadInput(path);
  if (!bytes) return kExitUnreadable;
  const auto location = parsed->options.find("--location");
  wml::DeckNodeList nodes;
  std::string table;
  const Status read = wml::ReadBinaryDeck(
      nodes, table, *bytes,
      wml::BaseLocation(location == parsed->options.end() ? std::string_view() : location->second),
      wml::DetectBinaryForm(*bytes));
  if (!read) {
    PrintFileReason("decode", path, read.reason());
    return kExitFailed;
  }
  return WriteDeckListing(nodes);
}

}  // namespace zephyra::cli
