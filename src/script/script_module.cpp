/*
 * Looks up functions by exact name, returning the first match in definition order, and drops them
 * all on unload.
 */
#include "script/script_module.h"

namespace zephyra::script {

const ScriptFunction* ScriptModule::FindFunction(std::string_view function_name) const {
  for (const ScriptFunction& function : functions) {
    if (function.name == function_name) return &function;
  }
  return nullptr;
}

void ScriptModule::Unload() {
  functions.clear();
  loaded = false;
}

}  // namespace zephyra::script
