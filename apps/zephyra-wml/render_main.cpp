// zephyra-wml-render: the render command of zephyra-wml, which starts it with
// the arguments after "render".
#include "cli_support.h"
#include "render_command.h"

int main(int argc, char** argv) {
  const zephyra::cli::Args args(argv + 1, argv + argc);
  return zephyra::cli::RunGuarded("zephyra-wml", [&args] { return zephyra::cli::RunRender(args); });
}
