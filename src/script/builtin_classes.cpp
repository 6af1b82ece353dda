#include "script/builtin_classes.h"

#include "script/script_engine.h"

namespace zephyra::script {

void RegisterBuiltinClasses(ScriptEngine& /*engine*/) {}

}  // namespace zephyra::script
