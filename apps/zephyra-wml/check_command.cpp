#include "check_command.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/cp1252.h"
#include "base/file_io.h"
#include "deck_commands.h"

namespace zephyra::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kStandardInput = "-";
constexpr std::string_view kStandardInputName = "<stdin>";  // as compilers name it
constexpr std::string_view kDeckExtension = ".wml";

enum class Format { kPhone, kGnu };

// How one run reports: the form of its lines and whether they name the file
// (always in the gnu form; in the phones' form only when more than one deck
// may be checked).
struct Report {
  Format format = Format::kPhone;
  bool name_files = false;
};

// A deck to check: its path, or "-" for standard input.
struct Input {
  std::string path;
  std::string shown;  // the name its messages carry
};

int Worse(int a, int b) { return std::max(a, b); }

void WriteRaw(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// A file that could not be read. The gnu form has no line to give and says
// "FILE: error: cannot read: REASON", as compilers do for a whole file.
void ReportUnreadable(const Report& report, std::string_view shown, const std::string& reason) {
  const std::string name(shown);
  if (report.format == Format::kGnu) {
    std::fprintf(stderr, "%s: error: cannot read: %s\n", name.c_str(), reason.c_str());
  } else {
    std::fprintf(stderr, "zephyra-wml: cannot read %s: %s\n", name.c_str(), reason.c_str());
  }
}

// The one line of an invalid deck: "FILE:LINE: error: MESSAGE" in the gnu
// form, else the phones' "Fehler in Zeile N: ...", after "FILE: " when files
// are named. File names go out as given, the messages as UTF-8.
void ReportFault(const Report& report, std::string_view shown, const DeckFault& fault) {
  if (report.format == Format::kGnu) {
    WriteRaw(shown);
    WriteRaw(":");
    WriteRaw(std::to_string(fault.line));
    WriteRaw(": error: ");
    PrintLine(stdout, fault.detail);
    return;
  }
  if (report.name_files) {
    WriteRaw(shown);
    WriteRaw(": ");
  }
  PrintLine(stdout, fault.message);
}

Result<std::vector<std::uint8_t>> ReadDeck(const Input& input) {
  return input.path == kStandardInput ? ReadStandardInput() : ReadWholeFile(input.path);
}

int CheckInput(const Report& report, const Input& input) {
  const auto bytes = ReadDeck(input);
  if (!bytes) {
    ReportUnreadable(report, input.shown, bytes.reason());
    return kExitUnreadable;
  }
  const std::string_view source(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  const auto fault = FindDeckFault(source, nullptr);
  if (!fault) return kExitOk;
  ReportFault(report, input.shown, *fault);
  return kExitFailed;
}

bool IsDeckName(const fs::path& path) {
  const std::string name = path.filename().string();
  return name.size() > kDeckExtension.size() && name.ends_with(kDeckExtension);
}

// The decks in `folder` and its subfolders, sorted by path so that every run
// checks them in the same order. Links to folders are not followed, so a
// link back up cannot loop. A folder that cannot be listed is reported, counts
// as unreadable, and the others are still searched.
int CollectDecks(const Report& report, const std::string& folder, std::vector<Input>& decks) {
  int result = kExitOk;
  std::vector<std::string> found;
  std::vector<fs::path> pending = {fs::path(folder)};
  while (!pending.empty()) {
    const fs::path current = std::move(pending.back());
    pending.pop_back();
    std::error_code error;
    for (fs::directory_iterator it(current, error); !error && it != fs::directory_iterator(); it.increment(error)) {
      std::error_code type_error;
      const bool is_folder = it->is_directory(type_error);
      if (is_folder && it->is_symlink(type_error)) continue;  // links to folders are not followed
      if (is_folder) {
        pending.push_back(it->path());
      } else if (IsDeckName(it->path())) {
        found.push_back(it->path().string());
      }
    }
    if (error) {
      ReportUnreadable(report, current.string(), error.message());
      result = kExitUnreadable;
    }
  }
  std::sort(found.begin(), found.end());
  if (found.empty() && result == kExitOk) {
    std::fprintf(stderr, "zephyra-wml check: %s: no *.wml files in this folder\n", folder.c_str());
  }
  for (std::string& path : found) decks.push_back({path, path});
  return result;
}

// The decks the arguments name, in their order; a folder gives its decks.
int CollectInputs(const Report& report, const std::vector<std::string>& arguments, std::vector<Input>& decks) {
  int result = kExitOk;
  for (const std::string& argument : arguments) {
    std::error_code error;
    if (argument != kStandardInput && fs::is_directory(argument, error)) {
      result = Worse(result, CollectDecks(report, argument, decks));
    } else {
      decks.push_back({argument, argument == kStandardInput ? std::string(kStandardInputName) : argument});
    }
  }
  return result;
}

std::optional<Format> ParseFormat(const ParsedArgs& parsed) {
  const auto given = parsed.options.find("--format");
  if (given == parsed.options.end() || given->second == "phone") return Format::kPhone;
  if (given->second == "gnu") return Format::kGnu;
  std::fprintf(stderr, "zephyra-wml check: --format takes \"phone\" or \"gnu\", see --help\n");
  return std::nullopt;
}

}  // namespace

int RunCheck(const Args& args) {
  const auto parsed = ParseArgs("check", args, {"--format"}, kOneOrMore);
  if (!parsed) return kExitUsage;
  const auto format = ParseFormat(*parsed);
  if (!format) return kExitUsage;
  std::vector<Input> decks;
  const Report report{*format, true};
  int result = CollectInputs(report, parsed->positional, decks);
  // A single deck named alone keeps the phones' line as it stands.
  const bool single = parsed->positional.size() == 1 && decks.size() == 1 && decks[0].path == parsed->positional[0];
  const Report shown{*format, !single};
  for (const Input& deck : decks) result = Worse(result, CheckInput(shown, deck));
  return result;
}

}  // namespace zephyra::cli
