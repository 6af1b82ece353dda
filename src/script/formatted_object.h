// What the script classes Date and Time share: a value with its own display
// format, given to `new`, that governs both reading a text (Set) and writing
// one (GetString). The value is a count (the day number of a date, the
// seconds since midnight of a time), through which objects of the same class
// are copied and compared.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "script/date_time_context.h"
#include "script/field_format.h"
#include "script/script_object.h"

namespace zephyra::script {

class FormattedObject : public ScriptObject {
 public:
  // Makes an object of class T (Date or Time) from `new`'s arguments: the
  // format, read by T::ParseFormat. Null after raising T::kFormatError, with
  // termination, naming the format text (a single blank when there is none).
  template <typename T>
  static std::unique_ptr<ScriptObject> Create(BuiltinCall& call, std::shared_ptr<const DateTimeContext> context) {
    auto format = FormatArgument(call, T::kFormatError, &T::ParseFormat);
    if (!format) return nullptr;
    return std::unique_ptr<ScriptObject>(new T(std::move(*format), std::move(context)));
  }

  const FieldFormat& format() const { return format_; }

 protected:
  FormattedObject(FieldFormat format, std::shared_ptr<const DateTimeContext> context)
      : format_(std::move(format)), context_(std::move(context)) {}

  const DateTimeContext& context() const { return *context_; }

  // Runs the method of `table` named `method` exactly; false when there is none.
  template <typename T, std::size_t N>
  static bool Dispatch(T& object, const std::array<std::pair<std::string_view, void (T::*)(BuiltinCall&)>, N>& table,
                       std::string_view method, BuiltinCall& call) {
    for (const auto& [name, run] : table) {
      if (name == method) {
        (object.*run)(call);
        return true;
      }
    }
    return false;
  }

  // Set OTHER | Set TEXT | Set A, B, C: three or more arguments are numbers
  // for SetFields (1030 when they name no value); otherwise the argument is
  // another object of this class, whose count is copied, or a text read with
  // the format (1029 with the text and the format when it does not fit).
  void Set(BuiltinCall& call);
  // Diff OTHER, $result: this count less the other object's.
  void Diff(BuiltinCall& call);
  // GetString $result.
  void GetString(BuiltinCall& call);

  virtual std::int32_t count() const = 0;
  virtual void set_count(std::int32_t count) = 0;
  virtual bool SetFields(std::span<const std::int32_t, 3> fields) = 0;
  virtual bool ReadText(std::string_view text) = 0;
  virtual std::string Write() const = 0;
  // The error of Diff with an argument that is no object of this class.
  virtual void RaiseNotComparable(BuiltinCall& call) const = 0;

 private:
  static std::optional<FieldFormat> FormatArgument(BuiltinCall& call, ScriptError error,
                                                   std::optional<FieldFormat> (*parse)(std::string_view));
  // The object named by argument 0 when it is of this class, else null.
  const FormattedObject* SameClassArgument(BuiltinCall& call) const;

  FieldFormat format_;
  std::shared_ptr<const DateTimeContext> context_;
};

}  // namespace zephyra::script
