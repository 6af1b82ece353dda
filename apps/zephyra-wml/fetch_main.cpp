// zephyra-wml-fetch: decode of a location and --header-dump, the work of
// zephyra-wml that needs the network, which starts it with the arguments
// after "decode".
#include "cli_support.h"
#include "location_commands.h"

int main(int argc, char** argv) {
  const zephyra::cli::Args args(argv + 1, argv + argc);
  return zephyra::cli::RunGuarded("zephyra-wml", [&args] { return zephyra::cli::RunDecodeOfLocation(args); });
}
