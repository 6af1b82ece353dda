// Classes written in the script language: `class NAME, $m1, ..., DATA=$d1,
// ...` names member objects and data members; an object of such a class binds
// its member objects to existing objects and holds its data members as
// variables. Its methods are the functions named CLASS%%METHOD.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/script_object.h"
#include "script/variables.h"

namespace zephyra::script {

// The separator of a method function's name: CLASS%%METHOD.
inline constexpr std::string_view kMethodSeparator = "%%";

struct ScriptClass {
  std::string name;
  const ScriptClass* base = nullptr;
  std::vector<std::string> member_objects;  // "$m1", ...
  std::vector<std::string> data_members;    // "$d1", ...
  std::string module;                       // where it was defined
  std::size_t line = 0;
};

class ScriptClassObject : public ScriptObject {
 public:
  explicit ScriptClassObject(const ScriptClass& script_class) : class_(&script_class) {}

  std::string_view class_name() const override { return class_->name; }
  // Methods of script classes are functions; the engine calls them itself.
  bool CallMethod(std::string_view, BuiltinCall&) override { return false; }

  const ScriptClass& script_class() const { return *class_; }
  // Member object name -> the object it is bound to.
  std::vector<std::pair<std::string, std::shared_ptr<ScriptObject>>>& members() { return members_; }
  VariableList& data() { return data_; }

 private:
  const ScriptClass* class_;
  std::vector<std::pair<std::string, std::shared_ptr<ScriptObject>>> members_;
  VariableList data_;
};

// Whether `script_class` is `name` or derives from it.
bool IsClassOrBase(const ScriptClass& script_class, std::string_view name);

}  // namespace zephyra::script
