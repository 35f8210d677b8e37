// Values of the key=value words in a spectrum's comment.
#include "storage/annotation/comment_value.h"

#include "base/text.h"

namespace radida {

// Finds a key that starts a word and hands the text after it to take_comment_value, which moves
// the caller's view past the value and its quotes.
std::optional<std::string_view> find_comment_value(std::string_view comment, std::string_view key) {
  for (std::size_t at = comment.find(key); at != kNotFound; at = comment.find(key, at + 1)) {
    if (at > 0 && comment[at - 1] != ' ') continue;
    std::string_view rest = comment.substr(at + key.size());
    // Without this test an unclosed quote would give all the remaining text as the value.
    if (rest.starts_with('"') && !contains(rest.substr(1), '"')) break;
    return take_comment_value(rest);
  }
  return std::nullopt;
}

std::string_view take_comment_value(std::string_view& text) {
  if (!consume(text, "\"")) return take_while(text, [](char c) { return c != ' '; });
  const std::string_view value = take_while(text, [](char c) { return c != '"'; });
  consume(text, "\"");
  return value;
}

}  // namespace radida
