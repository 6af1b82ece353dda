// The commands of zephyra-script. Each takes the arguments after its name and
// returns the exit code.
#pragma once

#include <string>
#include <vector>

namespace zephyra::script_cli {

using Args = std::vector<std::string>;

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// check FILE
int RunCheck(const Args& args);

}  // namespace zephyra::script_cli
