// What the fuzz targets share: their entry point and the form of their inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/numbers.h"
#include "base/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace radida::fuzz {

/// Removes what comes before `separator` from `text`, and the separator, and returns the former.
inline std::string_view take_until(std::string_view& text, char separator) {
  const std::string_view taken = text.substr(0, text.find(separator));
  text = drop(text, taken.size() + 1);
  return taken;
}

/// A line of numbers between blanks, which stand for what a host would choose, and then a body.
/// Each call takes the next number; a missing one is 0.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size)
      : body_(reinterpret_cast<const char*>(data), size), settings_(take_until(body_, '\n')) {}

  double real() { return leading_double(take_until(settings_, ' ')); }
  /// Wraps around.
  template <typename Integer = std::int32_t>
  Integer integer() {
    return static_cast<Integer>(saturate<std::int64_t>(real()));
  }
  bool flag() { return below(2) == 1; }
  std::size_t below(std::size_t limit) { return integer<std::size_t>() % limit; }
  template <typename Choices>
  auto one_of(const Choices& choices) {
    return choices[below(choices.size())];
  }

  std::string_view body() const { return body_; }

 private:
  std::string_view body_;
  std::string_view settings_;
};

/// A host's text with its NUL, in memory that ends there.
inline std::vector<char> field_of(std::string_view text) {
  std::vector<char> field(text.size() + 1);
  copy_bounded(field, text);
  return field;
}

/// Makes a broken promise a finding.
inline void require(bool kept, const char* promise) {
  if (kept) return;
  std::fprintf(stderr, "broken promise: %s\n", promise);
  std::abort();
}

}  // namespace radida::fuzz
