// zephyra-wml render runs in a program of its own, zephyra-wml-render, which
// alone loads Qt: the other commands start without it.
#pragma once

namespace zephyra::cli {

// Replaces this process with zephyra-wml-render and the arguments after the
// command ("render"). The helper is looked for beside this program, then in
// ../libexec/zephyra-wml; when it cannot be started the reason is printed
// and kExitUsage returned.
int RunRenderHelper(int argc, char** argv);

}  // namespace zephyra::cli
