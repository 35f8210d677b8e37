// Numbers and key=value fields inside comments and other free text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace radida {

/// A number at the start of a text.
template <typename Number>
struct Token {
  Number value;
  std::string_view text;  ///< as written
};

inline constexpr std::size_t kMaxNumberTokenLength = 62;

/// Digits and a point, followed by a blank, a tab or the end.
std::optional<Token<double>> parse_number_token_to(std::string_view text,
                                                   std::size_t max_length = kMaxNumberTokenLength);

/// The same, but a '/' ends the number too.
std::optional<Token<double>> parse_number_token(std::string_view text);

/// As parse_number_token_to(), but of any length, with an optional exponent, and only above 1.
std::optional<Token<double>> parse_mz_token(std::string_view text);

/// An optional '-' and digits, not zero, followed by a blank, a tab or the end.
std::optional<Token<std::int32_t>> parse_int_token(std::string_view text);

/// The value of the first `key`, in any case. The key is given with a blank in front (" Nreps="),
/// which the start of the text stands in for. A value is one word, or what stands between double
/// quotes; it is never empty.
std::optional<std::string_view> find_key_value(std::string_view text, std::string_view key);

}  // namespace radida
