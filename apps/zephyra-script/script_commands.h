// The commands of zephyra-script. Each takes the arguments after its name and
// returns the exit code.
#pragma once

#include "common/command_dispatch.h"

namespace zephyra::script_cli {

using cli::Args;
using cli::kExitFailed;
using cli::kExitOk;
using cli::kExitUsage;
// run: an error asked for termination, or the statement budget ran out.
inline constexpr int kExitTerminated = 3;

// run: the statements a run may take when --max-statements does not say.
inline constexpr unsigned long long kDefaultMaxStatements = 100000000;

// check FILE
int RunCheck(const Args& args);
// run FILE [FUNCTION] [--answers N,N,...] [--max-statements N] [-- ARG...]
int RunRun(const Args& args);

}  // namespace zephyra::script_cli
