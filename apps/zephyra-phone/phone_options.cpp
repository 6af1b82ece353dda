/*
 * Reads the arguments in one pass, left to right: an option that takes a value consumes the next
 * argument, a bare argument becomes the location, and the first mistake prints its reason with the
 * usage and gives no options.
 */
#include "phone_options.h"

#include <cstdio>
#include <string_view>

namespace zephyra::phone {
namespace {

// Returns std::nullopt_t so that a parse step can end with return Usage(...); %.*s prints the
// string_view, which need not end in a null.
std::nullopt_t Usage(std::string_view what) {
  std::fprintf(stderr, "zephyra-phone: %.*s\n%s", static_cast<int>(what.size()), what.data(), kPhoneUsage);
  return std::nullopt;
}

}  // namespace

std::optional<PhoneOptions> ParsePhoneOptions(const std::vector<std::string>& args) {
  PhoneOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help does not end the parse: a later wrong argument still gives no options.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    const bool takes_value = arg == "--phone" || arg == "--keys" || arg == "--shot" || arg == "--metrics";
    if (takes_value) {
      if (i + 1 == args.size()) return Usage(arg + " needs a value");
      const std::string& value = args[++i];
      if (arg == "--phone") {
        options.phone = value;
      } else if (arg == "--shot") {
        options.shot = value;
      } else if (arg == "--metrics") {
        if (value != "fixed") return Usage("--metrics takes only \"fixed\"");
        options.fixed_metrics = true;
      } else {
        auto keys = engines::ParseKeyScript(value);
        if (!keys) return Usage(keys.reason());
        options.keys = std::move(*keys);
      }
    } else if (arg.starts_with("--")) {
      return Usage("unknown option " + arg);
    } else if (options.location) {
      return Usage("give one deck or location");
    } else {
      options.location = arg;
    }
  }
  // A repeated option keeps its last value.
  return options;
}

}  // namespace zephyra::phone
