// A value, or the reason why there is none.
#pragma once

#include <concepts>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/status.h"

namespace radida {

/// Converts implicitly from either alternative, so a function just returns what it has.
/// The zero value of `Error` means success.
template <typename T, typename Error = Status>
class [[nodiscard]] Result {
 public:
  template <std::convertible_to<T> Value = T>
    requires(!std::same_as<std::remove_cvref_t<Value>, Result>)
  Result(Value&& value) : state_(std::in_place_index<0>, std::forward<Value>(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, error) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  Error error() const { return ok() ? Error{} : std::get<1>(state_); }

  T& operator*() & { return std::get<0>(state_); }
  const T& operator*() const& { return std::get<0>(state_); }
  T&& operator*() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &std::get<0>(state_); }
  const T* operator->() const { return &std::get<0>(state_); }

  T value_or(T fallback) const& { return ok() ? **this : std::move(fallback); }

 private:
  std::variant<T, Error> state_;
};

}  // namespace radida
