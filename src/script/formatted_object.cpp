/*
 * Implements the script methods that Date and Time share, on top of the subclass's virtual count,
 * field and text accessors. Create reads the format argument. Set and Diff accept another object
 * only when it is of the same class, and GetString writes through the subclass's Write.
 */
#include "script/formatted_object.h"

#include "script/date_time_arguments.h"

namespace zephyra::script {

std::optional<FieldFormat> FormattedObject::FormatArgument(BuiltinCall& call, ScriptError error,
                                                           std::optional<FieldFormat> (*parse)(std::string_view)) {
  if (call.count() == 0) {
    // With no argument, the error names a single blank as the format text.
    call.Raise(error, {" "}, true);
    return std::nullopt;
  }
  std::string text = call.Operand(0);
  auto format = parse(text);
  if (!format) call.Raise(error, {std::move(text)}, true);
  return format;
}

const FormattedObject* FormattedObject::SameClassArgument(BuiltinCall& call) const {
  // Comparing class names keeps a Date from taking a Time's count, since the two count different
  // units.
  const auto* other = dynamic_cast<const FormattedObject*>(call.FindObject(call.text(0)));
  return other != nullptr && other->class_name() == class_name() ? other : nullptr;
}

void FormattedObject::Set(BuiltinCall& call) {
  if (call.count() >= 3) {
    const auto fields = ThreeIntegerArguments(call);
    // Nothing more is raised here when the three arguments give no values; kImpossibleDate is
    // raised only when the subclass rejects the fields.
    if (fields && !SetFields(*fields)) call.Raise(ScriptError::kImpossibleDate);
    return;
  }
  if (call.count() == 0) {
    call.Raise(ScriptError::kMissingArgument);
    return;
  }
  // An object argument is tried before the argument is read as text.
  if (const FormattedObject* other = SameClassArgument(call)) {
    set_count(other->count());
    return;
  }
  std::string text = call.Operand(0);
  if (!ReadText(text)) call.Raise(ScriptError::kDateTextMismatch, {std::move(text), format_.text()});
}

void FormattedObject::Diff(BuiltinCall& call) {
  if (call.count() == 0) {
    call.Raise(ScriptError::kMissingArgument);
    return;
  }
  const FormattedObject* other = SameClassArgument(call);
  if (other == nullptr) {
    RaiseNotComparable(call);
    return;
  }
  // Widening to 64 bits keeps the difference of two 32-bit counts from overflowing; the result
  // goes to argument 1.
  StoreInteger(call, 1, std::int64_t{count()} - other->count());
}

void FormattedObject::GetString(BuiltinCall& call) { call.Store(0, Write()); }

}  // namespace zephyra::script
