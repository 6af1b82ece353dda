// Commands that need what most commands do without run in helper programs of
// their own, so that the others start quickly: render (Qt) in
// zephyra-wml-render, decode of a location (the network) in zephyra-wml-fetch.
#pragma once

#include "cli_support.h"

namespace zephyra::cli {

inline constexpr const char* kRenderHelper = "zephyra-wml-render";
inline constexpr const char* kFetchHelper = "zephyra-wml-fetch";

// Replaces this process with the helper named `helper`, given `args` (the
// arguments after the command). The helper is looked for beside this
// program, then in ../libexec/zephyra-wml; when it cannot be started the
// reason is printed ("zephyra-wml COMMAND: ...") and kExitUsage returned.
int RunHelper(const char* command, const char* helper, const Args& args);

}  // namespace zephyra::cli
