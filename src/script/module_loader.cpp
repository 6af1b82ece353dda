#include "script/module_loader.h"

namespace zephyra::script {

CompileResult<std::vector<ScriptFunction>> CompileModuleSource(std::string_view, std::string_view) {
  return std::vector<ScriptFunction>{};
}

std::string ModuleLabel(const ScriptModule& module) { return module.name; }

LoadStatus LoadModule(ScriptModule& module) {
  module.Unload();
  return {};
}

}  // namespace zephyra::script
