// Numbers and key=value fields inside free text.
#include "storage/spectrum/comment_fields.h"

#include "base/numbers.h"
#include "base/text.h"

namespace radida {
namespace {

// Parses numbers and fields out of free text without copying: the returned views point into the
// caller's text, which must outlive them. The number parsers read from the very start of the text
// and then use ends_word() to refuse a number that runs into other characters. find_key_value()
// finds its key with after_key() and then cuts out a quoted or bare value.
bool is_number_character(char c) { return is_digit(c) || c == '.'; }

bool ends_word(std::string_view rest) { return char_at(rest, 0) == '\0' || is_blank(rest.front()); }

/// Whatever follows it.
std::optional<Token<double>> leading_decimal(std::string_view text, std::size_t max_length) {
  // Taking only digits and points first keeps an exponent away from take_double(): "1e5" yields
  // "1" here, and the "e" then fails the callers' word check. "1.2.3" fails because part of it
  // stays unread.
  const std::string_view written = take_while(text, is_number_character);
  std::string_view unread = written;
  const std::optional<double> value = take_double(unread);
  if (!value || !unread.empty() || written.size() > max_length) return std::nullopt;
  return Token<double>{*value, written};
}

std::string_view trim_blanks(std::string_view text) {
  take_while(text, is_blank);
  // For text of blanks only, the search gives npos, and adding 1 wraps to 0, which leaves an empty
  // view.
  return text.substr(0, text.find_last_not_of(" \t") + 1);
}

std::optional<std::string_view> after_key(std::string_view text, std::string_view key) {
  const std::string_view bare_key = drop(key, 1);
  if (starts_with_ignoring_case(text, bare_key)) return text.substr(bare_key.size());
  // The blank in the key keeps " Nreps=" from matching inside a longer word such as "Inreps=".
  const std::size_t position = find_ignoring_case(text, key);
  if (position == kNotFound) return std::nullopt;
  return text.substr(position + key.size());
}

}  // namespace

std::optional<Token<double>> parse_number_token_to(std::string_view text, std::size_t max_length) {
  const std::optional<Token<double>> token = leading_decimal(text, max_length);
  if (!token || !ends_word(text.substr(token->text.size()))) return std::nullopt;
  return token;
}

std::optional<Token<double>> parse_number_token(std::string_view text) {
  return parse_number_token_to(text.substr(0, text.find('/')));
}

std::optional<Token<double>> parse_mz_token(std::string_view text) {
  // Refuses a sign, a leading blank and words before take_double() sees them.
  if (!is_number_character(char_at(text, 0))) return std::nullopt;
  std::string_view rest = text;
  const double value = take_double(rest).value_or(0.0);
  if (value <= 1.0 || !ends_word(rest)) return std::nullopt;
  return Token<double>{value, text.substr(0, text.size() - rest.size())};
}

std::optional<Token<std::int32_t>> parse_int_token(std::string_view text) {
  if (!is_digit(char_at(text, text.starts_with('-') ? 1 : 0))) return std::nullopt;
  std::string_view rest = text;
  const std::int32_t value = take_int(rest).value_or(0);
  // A failed conversion was turned into 0 above, so this test refuses it together with a written
  // zero.
  if (value == 0 || !ends_word(rest)) return std::nullopt;
  return Token<std::int32_t>{value, text.substr(0, text.size() - rest.size())};
}

std::optional<std::string_view> find_key_value(std::string_view text, std::string_view key) {
  // A missing key becomes an empty value, which the last check turns into nothing. Blanks after
  // the key are skipped, so "Nreps= 3" gives "3".
  std::string_view value = trim_blanks(after_key(text, key).value_or(""));
  if (consume(value, "\"")) {
    // A quote that is never closed gives no value, rather than the rest of the text.
    if (!contains(value, '"')) return std::nullopt;
    value = trim_blanks(value.substr(0, value.find('"')));
  } else {
    value = value.substr(0, value.find_first_of(" \t"));
  }
  if (value.empty()) return std::nullopt;
  return value;
}

}  // namespace radida
