/*
 * Registers Date and Time with one context shared by both factories, so objects of either class
 * read the same clock and name resource.
 */
#include "script/date_time_classes.h"

#include <memory>
#include <utility>

#include "script/date_object.h"
#include "script/script_engine.h"
#include "script/time_object.h"

namespace zephyra::script {

void RegisterDateTimeClasses(ScriptEngine& engine, DateTimeContext context) {
  auto shared = std::make_shared<const DateTimeContext>(std::move(context));
  engine.RegisterClass("Date", [shared](BuiltinCall& call) { return FormattedObject::Create<Date>(call, shared); });
  engine.RegisterClass("Time", [shared](BuiltinCall& call) { return FormattedObject::Create<Time>(call, shared); });
}

}  // namespace zephyra::script
