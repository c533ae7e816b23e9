// The one way a setup step reports failure: a value, or a message that says what is
// wrong in words a user can act on (without the program's name: the caller prints
// that prefix once).
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace platform {

template <typename T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts implicitly
  static Result failure(std::string message) { return Result(std::move(message), Failed{}); }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Pre: ok().
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // Pre: !ok().
  const std::string& error() const { return error_; }

 private:
  struct Failed {};
  Result(std::string message, Failed) : error_(std::move(message)) {}
  std::optional<T> value_;
  std::string error_;
};

}  // namespace platform
