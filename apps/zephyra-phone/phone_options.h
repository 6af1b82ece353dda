// The command line of zephyra-phone.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engines/key_script.h"

namespace zephyra::phone {

struct PhoneOptions {
  std::optional<std::string> phone;     // --phone FILE.qwp, else the default phone
  std::optional<std::string> location;  // DECK or URL, else the phone's start deck
  std::vector<engines::KeyItem> keys;   // --keys
  std::optional<std::string> shot;      // --shot OUT.png
  bool fixed_metrics = false;           // --metrics fixed
  bool help = false;
};

// Reads the arguments after the program name; a wrong command line prints
// what is wrong on standard error and gives none.
std::optional<PhoneOptions> ParsePhoneOptions(const std::vector<std::string>& args);

inline constexpr const char* kPhoneUsage =
    "usage: zephyra-phone [--phone FILE.qwp] [DECK|URL] [--keys \"KEY;KEY;...\"]\n"
    "                     [--shot OUT.png] [--metrics fixed]\n";

}  // namespace zephyra::phone
