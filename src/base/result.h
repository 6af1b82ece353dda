// Results of operations that can fail for a reason a person should read: a
// value, or an error that says what was wrong and where (a byte offset, a
// line, a file). Readers of outside data return these instead of a bare
// "no"; the reason is for people and tests, the callers decide what the user
// sees (the phones keep their own German messages and error decks).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace zephyra {

// What went wrong, in words.
class Error {
 public:
  explicit Error(std::string reason) : reason_(std::move(reason)) {}
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

// An error whose reason is `what`, placed at a byte offset: "what (at byte N)".
Error ErrorAtByte(std::size_t offset, std::string_view what);
// An error whose reason is `what`, placed on a line: "line N: what".
Error ErrorAtLine(std::size_t line, std::string_view what);

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit on purpose
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // The value; only when ok().
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // The reason of a failure; only when !ok().
  const std::string& reason() const { return std::get<1>(state_).reason(); }
  const Error& error() const { return std::get<1>(state_); }

  // The value as an optional, dropping the reason.
  std::optional<T> ToOptional() && {
    if (!ok()) return std::nullopt;
    return std::move(*this).value();
  }

 private:
  std::variant<T, Error> state_;
};

// The result of an operation that gives nothing back but may fail.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}  // NOLINT: implicit on purpose

  bool ok() const { return !error_; }
  explicit operator bool() const { return ok(); }
  const std::string& reason() const { return error_->reason(); }
  const Error& error() const { return *error_; }

 private:
  std::optional<Error> error_;
};

using Status = Result<void>;

}  // namespace zephyra
