/*
 * Implements the run command: it reads options and up to two positional arguments until a "--",
 * after which every argument goes to the script. It then loads the file into a fresh engine with a
 * console host. The engine's outcome becomes the exit code: 0 finished, 1 not loaded or no such
 * function, 3 terminated or over budget, and 2 for a wrong command line.
 */
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp1252.h"
#include "console_host.h"
#include "script/load_diagnostic.h"
#include "script/module_loader.h"
#include "script/script_engine.h"
#include "script_commands.h"

namespace zephyra::script_cli {
namespace {

struct RunOptions {
  std::string file;
  std::optional<std::string> function;
  std::vector<int> answers;
  std::uint64_t max_statements = kDefaultMaxStatements;
  std::vector<std::string> arguments;
};

// Accepts only text that from_chars reads to its end: "12" gives 12, while "12x", "" and "+1" give
// none, as does a value outside T's range; for an unsigned T, "-1" gives none.
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// "6,7" gives {6, 7}; an empty piece, as in "6,,7" or with a trailing comma, gives none. Values
// are not checked against the button codes.
std::optional<std::vector<int>> ParseAnswers(std::string_view text) {
  std::vector<int> answers;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::optional<int> answer = ParseNumber<int>(text.substr(0, comma));
    if (!answer) return std::nullopt;
    answers.push_back(*answer);
    if (comma == std::string_view::npos) return answers;
    text.remove_prefix(comma + 1);
  }
}

int Usage(const char* what) {
  std::fprintf(stderr, "zephyra-script run: %s, see --help\n", what);
  return kExitUsage;
}

}  // namespace

int RunRun(const Args& args) {
  RunOptions options;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Everything after the first "--" is a script argument, even text that looks like an option;
    // without "--" the script gets no arguments.
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg == "--answers" || arg == "--max-statements") {
      if (i + 1 >= args.size()) return Usage("an option lacks its value");
      const std::string& value = args[++i];
      if (arg == "--answers") {
        const auto answers = ParseAnswers(value);
        if (!answers) return Usage("--answers takes numbers separated by commas");
        options.answers = *answers;
      } else {
        const auto limit = ParseNumber<std::uint64_t>(value);
        // A limit of 0 is refused, just like text that is not a number.
        if (!limit || *limit == 0) return Usage("--max-statements takes a positive number");
        options.max_statements = *limit;
      }
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage("unknown option");
    } else if (options.file.empty()) {
      options.file = arg;
    } else if (!options.function) {
      options.function = arg;
    } else {
      return Usage("too many arguments");
    }
  }
  options.arguments.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  if (options.file.empty()) return Usage("expected a script file");

  ConsoleHost host(options.answers, stdout, stderr);
  script::ScriptEngine engine(host);
  engine.set_statement_budget(options.max_statements);
  // The module is named by the file's stem, so "dir/menu.txt" gives "menu", the same name that
  // check gives it.
  const std::string name = std::filesystem::path(options.file).stem().string();
  script::ScriptModule& module = engine.RegisterModule(name, options.file);

  const script::LoadStatus status = script::LoadModule(module);
  // An unreadable file and a load fault both exit 1; only the message differs.
  if (!status) {
    if (const Error* error = status.file_error()) {
      std::fprintf(stderr, "zephyra-script run: cannot read %s: %s\n", options.file.c_str(), error->reason().c_str());
    } else {
      const std::string line = Cp1252ToUtf8(script::DiagnosticText(*status.diagnostic()));
      std::fprintf(stderr, "zephyra-script run: %s: %s\n", options.file.c_str(), line.c_str());
    }
    return kExitFailed;
  }
  const script::RunOutcome outcome = options.function
                                         ? engine.RunModuleFunction(module, *options.function, options.arguments)
                                         : engine.RunModule(module, options.arguments);
  switch (outcome) {
    case script::RunOutcome::kFinished: return kExitOk;
    case script::RunOutcome::kNotLoaded:
      std::fprintf(stderr, "zephyra-script run: %s has no function %s\n", options.file.c_str(),
                   options.function ? options.function->c_str() : "to start");
      return kExitFailed;
    case script::RunOutcome::kTerminated: return kExitTerminated;
    case script::RunOutcome::kBudgetExhausted:
      std::fprintf(stderr, "zephyra-script run: stopped after %llu statements (--max-statements)\n",
                   static_cast<unsigned long long>(engine.statements_run()));
      return kExitTerminated;
  }
  // Reached only for an outcome outside the four cases.
  return kExitOk;
}

}  // namespace zephyra::script_cli
