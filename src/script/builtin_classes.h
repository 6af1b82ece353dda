// The built-in object classes that need no window, registered with every
// engine when it is made.
#pragma once

namespace zephyra::script {

class ScriptEngine;

void RegisterBuiltinClasses(ScriptEngine& engine);

}  // namespace zephyra::script
