// The deck commands of zephyra-wml: check, compile and decode.
#pragma once

#include "cli_support.h"

#include "base/cp1252.h"

namespace zephyra::cli {

int RunCheck(const Args& args);
int RunCompile(const Args& args);
int RunDecode(const Args& args);

}  // namespace zephyra::cli
