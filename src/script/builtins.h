// The built-in commands that need no window: the string commands, eval, and
// the commands that talk to the host (message boxes, the frame window, the
// cursor, the portal, the environment).
#pragma once

#include <cstddef>
#include <string_view>

#include "script/script_module.h"
#include "script/script_object.h"

namespace zephyra::script {

// Argument i of a statement as written; empty past the last one.
std::string_view ArgumentOf(const Statement& statement, std::size_t i);

// Runs the built-in command of `kind` with its arguments.
void RunBuiltinCommand(StatementKind kind, BuiltinCall& call);

// The string commands (string_builtins.cpp).
void Len(BuiltinCall& call);
void Strip(BuiltinCall& call);
void Index(BuiltinCall& call);
void Extract(BuiltinCall& call);
void Substitute(BuiltinCall& call);
void Eval(BuiltinCall& call);

// The host commands (host_builtins.cpp).
void MessageBox(BuiltinCall& call);
void ShowWindow(BuiltinCall& call);
void LoadCursor(BuiltinCall& call);
void GetAppName(BuiltinCall& call);
void GetClientEnv(BuiltinCall& call);
void ZPGetLanguage(BuiltinCall& call);
void ZPOpenURL(BuiltinCall& call);
void ZPOpenBrowser(BuiltinCall& call);

}  // namespace zephyra::script
