// Objects: `new`, `delete`, method calls, the object table, and the script
// classes that `class` defines.
#include <algorithm>
#include <utility>

#include "script/activation.h"
#include "script/script_engine.h"

namespace zephyra::script {
namespace {

// The name of the current dialog in a method call.
constexpr std::string_view kCurrentDialogName = "$$CurrDlg";
// Between a derived class's name and its base's: DERIVED::BASE.
constexpr std::string_view kBaseSeparator = "::";
// Before a data member in `class`: DATA=$name.
constexpr std::string_view kDataPrefix = "DATA=";

// A class's member objects and data members must begin with its base's.
bool BeginsWith(const std::vector<std::string>& names, const std::vector<std::string>& prefix) {
  // The base's names must be a leading run of the derived class's names, in the same order. For a
  // base with $a,$b, a derived $a,$b,$c passes but $b,$a,$c does not; equal lists also pass.
  return names.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), names.begin());
}

}  // namespace

bool IsClassOrBase(const ScriptClass& script_class, std::string_view name) {
  // Follows the base pointers upward from the class itself, so a class matches its own name and
  // every ancestor's. The walk ends at a class whose base is null.
  for (const ScriptClass* c = &script_class; c != nullptr; c = c->base) {
    if (c->name == name) return true;
  }
  return false;
}

std::shared_ptr<ScriptObject> ScriptEngine::SharedObject(std::string_view name) {
  // The current dialog's alias is replaced by the registered name it stands for before either
  // search.
  if (name == kCurrentDialogName) name = current_dialog_;
  // Inside an object, its member objects come first.
  if (current_ != nullptr && current_->object) {
    // While an object's method runs, the member objects bound by `new` shadow registered objects
    // of the same name.
    for (const auto& [member, object] : current_->object->members()) {
      if (member == name) return object;
    }
  }
  for (const auto& [registered, object] : objects_) {
    if (registered == name) return object;
  }
  return nullptr;
}

// Registering an existing name replaces the object in its current slot and keeps the table's
// order, which Delete relies on to pick a neighbouring dialog. A new name goes to the end.
void ScriptEngine::RegisterObject(std::string_view name, std::shared_ptr<ScriptObject> object) {
  for (auto& [registered, existing] : objects_) {
    if (registered == name) {
      existing = std::move(object);
      return;
    }
  }
  objects_.emplace_back(std::string(name), std::move(object));
}

// new CLASS $obj, A, ...
void ScriptEngine::New(const Statement& statement) {
  if (statement.arguments.size() < 2) return;
  const std::string& class_name = statement.arguments[0];
  const std::string& object_name = statement.arguments[1];
  const std::span<const std::string> arguments = std::span(statement.arguments).subspan(2);

  // Built-in classes are checked before script classes of the same name. A factory that returns
  // null leaves the table unchanged.
  if (const auto factory = classes_.find(class_name); factory != classes_.end()) {
    BuiltinCall call(*this, arguments, true);
    std::unique_ptr<ScriptObject> object = factory->second(call);
    if (object) RegisterObject(object_name, std::move(object));
    return;
  }
  const auto found = script_classes_.find(class_name);
  if (found == script_classes_.end()) {
    services_.Raise(ScriptError::kUnknownClass, {class_name, object_name});
    return;
  }
  const ScriptClass& script_class = *found->second;
  auto object = std::make_shared<ScriptClassObject>(script_class);
  // Arguments after the object name are used in order: member objects first, then data members.
  // For a class with $m and DATA=$d, `new C $o, $x, 5` binds $m to the object $x and sets $d to 5.
  // Arguments beyond these are not used.
  std::size_t next = 0;
  for (const std::string& member : script_class.member_objects) {
    if (next >= arguments.size()) {
      services_.Raise(ScriptError::kMissingArgument, {}, true);
      return;
    }
    std::shared_ptr<ScriptObject> bound = SharedObject(arguments[next]);
    if (!bound) {
      services_.Raise(ScriptError::kUnknownObject, {arguments[next]});
      return;
    }
    object->members().emplace_back(member, std::move(bound));
    ++next;
  }
  for (const std::string& data : script_class.data_members) {
    if (next >= arguments.size()) {
      services_.Raise(ScriptError::kMissingArgument, {}, true);
      return;
    }
    object->data().Obtain(data).value = OperandText(arguments[next]);
    ++next;
  }
  // The object is registered only after every member is bound, so a failing `new` leaves no
  // partial object and does not replace an earlier object of that name.
  RegisterObject(object_name, std::move(object));
}

// delete $obj
void ScriptEngine::Delete(const Statement& statement) {
  if (statement.arguments.empty()) return;
  const std::string& name = statement.arguments[0];
  const auto found = std::find_if(objects_.begin(), objects_.end(), [&](const auto& entry) { return entry.first == name; });
  if (found == objects_.end()) {
    services_.Raise(ScriptError::kUnknownObject, {name});
    return;
  }
  // erase returns the entry that followed the deleted one, and that entry becomes the current
  // dialog. If the deleted entry was last, the new last entry takes its place; an empty table
  // leaves no current dialog.
  const auto erased = objects_.erase(found);
  if (current_dialog_ == name) {
    // A neighbour in the table becomes the current dialog.
    if (erased != objects_.end()) {
      current_dialog_ = erased->first;
    } else {
      current_dialog_ = objects_.empty() ? std::string() : objects_.back().first;
    }
  }
}

// $obj.METHOD A, ...
void ScriptEngine::CallMethod(const Statement& statement) {
  const std::shared_ptr<ScriptObject> object = SharedObject(statement.object);
  if (!object) {
    services_.Raise(ScriptError::kUnknownObject, {statement.object});
    return;
  }
  if (auto script_object = std::dynamic_pointer_cast<ScriptClassObject>(object)) {
    // A script method runs as a function of the calling activation's module, found through the
    // object's class. Without a running activation there is no module, so the method counts as
    // unknown.
    ScriptModule* module = current_ != nullptr ? current_->module : nullptr;
    const ScriptFunction* function = FindClassFunction(script_object->script_class(), statement.method, module);
    if (function == nullptr || module == nullptr) {
      services_.Raise(ScriptError::kUnknownMethod, {statement.method});
      return;
    }
    if (function->parameter_count() != statement.arguments.size()) {
      services_.Raise(ScriptError::kArgumentCount, {function->name});
      return;
    }
    ScriptRequest request;
    request.code = RequestCode::kRunMethod;
    request.function = function->name;
    request.module = module->name;
    request.object = script_object;
    request.bindings = BindArguments(statement.arguments);
    // Each binding gets the lookup name of the parameter in the same position, so the method reads
    // its arguments under its own parameter names.
    for (std::size_t i = 0; i < request.bindings.size(); ++i) {
      request.bindings[i].parameter = LookupName(function->parameters[i]);
    }
    // The host runs the method through its request path. The position is put back afterwards so
    // that this statement's place is current again.
    const ScriptPosition saved = services_.position();
    host_.SendScriptRequest(*this, std::move(request));
    services_.position() = saved;
    return;
  }
  BuiltinCall call(*this, statement.arguments, false);
  if (!object->CallMethod(statement.method, call)) {
    services_.Raise(ScriptError::kUnknownMethod, {statement.method});
  }
}

// class NAME, $member, ..., DATA=$data, ...   (NAME may be DERIVED::BASE)
void ScriptEngine::DefineClass(Activation& a, const Statement& statement) {
  if (statement.arguments.empty()) return;
  const std::string& written = statement.arguments[0];
  auto script_class = std::make_unique<ScriptClass>();
  script_class->name = written;
  // Only one separator is allowed: A::B names class A with base B, while A::B::C is refused. The
  // base class must already be defined.
  if (const std::size_t separator = written.find(kBaseSeparator); separator != std::string::npos) {
    if (written.find(kBaseSeparator, separator + kBaseSeparator.size()) != std::string::npos) {
      services_.Raise(ScriptError::kClassNameTooDeep, {written});
      return;
    }
    script_class->name = written.substr(0, separator);
    const std::string base_name = written.substr(separator + kBaseSeparator.size());
    const auto base = script_classes_.find(base_name);
    if (base == script_classes_.end()) {
      services_.Raise(ScriptError::kNoBaseClass, {base_name});
      return;
    }
    script_class->base = base->second.get();
  }
  // Once one argument begins with DATA=, it and every argument after it are data members, with or
  // without the prefix. Each keeps the text from its first '$' on, so DATA=$d stores $d.
  bool data = false;
  for (std::size_t i = 1; i < statement.arguments.size(); ++i) {
    const std::string& argument = statement.arguments[i];
    if (argument.starts_with(kDataPrefix)) data = true;
    if (data) {
      const std::size_t dollar = argument.find('$');
      if (dollar == std::string::npos) {
        services_.Raise(ScriptError::kDollarExpected);
        return;
      }
      script_class->data_members.push_back(argument.substr(dollar));
    } else {
      if (argument.empty() || argument[0] != '$') {
        services_.Raise(ScriptError::kMemberWithoutDollar);
        return;
      }
      script_class->member_objects.push_back(argument);
    }
  }
  // A derived class must repeat its base's member objects and data members first, in the same
  // order.
  if (const ScriptClass* base = script_class->base;
      base != nullptr && (!BeginsWith(script_class->member_objects, base->member_objects) ||
                          !BeginsWith(script_class->data_members, base->data_members))) {
    services_.Raise(ScriptError::kBadDerivedClass, {script_class->name, base->name});
    return;
  }
  script_class->module = a.module->name;
  script_class->line = services_.position().line;
  // Running the same class statement again (same module and line) is accepted without change. Any
  // other definition of an existing name raises an error, and the first definition stays.
  if (const auto existing = script_classes_.find(script_class->name); existing != script_classes_.end()) {
    // The same definition running again is accepted.
    if (existing->second->module != script_class->module || existing->second->line != script_class->line) {
      services_.Raise(ScriptError::kClassRedefined, {script_class->name});
    }
    return;
  }
  std::string name = script_class->name;
  script_classes_.emplace(std::move(name), std::move(script_class));
}

int ScriptEngine::ShowMessageBox(const MessageBoxRequest& box) {
  const ScriptPosition saved = services_.position();
  // Whatever the host runs while the box is open, the running activation and the position belong
  // to the caller again afterwards.
  Activation* const running = current_;
  const int answer = host_.ShowMessageBox(box);
  current_ = running;
  services_.position() = saved;
  return answer;
}

}  // namespace zephyra::script
