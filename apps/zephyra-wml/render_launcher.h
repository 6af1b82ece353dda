// zephyra-wml render runs in a program of its own, zephyra-wml-render, which
// alone loads Qt: the other commands start without it.
#pragma once

#include "cli_support.h"

namespace zephyra::cli {

// Replaces this process with zephyra-wml-render and `args`, the arguments
// after the command ("render"). The helper is looked for beside this program, then in
// ../libexec/zephyra-wml; when it cannot be started the reason is printed
// and kExitUsage returned.
int RunRenderHelper(const Args& args);

}  // namespace zephyra::cli
