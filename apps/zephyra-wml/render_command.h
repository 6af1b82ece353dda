// zephyra-wml render: a deck as the reference handset shows it, as a PNG
// picture or as a text dump of the display.
#pragma once

#include "cli_support.h"

namespace zephyra::cli {

int RunRender(const Args& args);

}  // namespace zephyra::cli
