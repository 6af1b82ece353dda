/*
 * Registers the engine's windowless built-in classes: the Date and Time classes.
 */
#include "script/builtin_classes.h"

#include "script/date_time_classes.h"
#include "script/script_engine.h"

namespace zephyra::script {

void RegisterBuiltinClasses(ScriptEngine& engine) { RegisterDateTimeClasses(engine); }

}  // namespace zephyra::script
