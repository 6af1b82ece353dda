// Registers the script classes Date and Time with an engine, so that `new
// Date` and `new Time` make them.
#pragma once

#include "script/date_time_context.h"

namespace zephyra::script {

class ScriptEngine;

void RegisterDateTimeClasses(ScriptEngine& engine, DateTimeContext context = {});

}  // namespace zephyra::script
