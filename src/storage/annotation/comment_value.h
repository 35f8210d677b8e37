// Values of the key=value words in a spectrum's comment.
#pragma once

#include <optional>
#include <string_view>

namespace radida {

inline constexpr std::string_view kModsKey = "Mods=";

/// The value of `key`, such as "Conv=", where it stands in that very spelling at the comment's
/// start or after a blank: the text inside double quotes, or else up to the next blank. Nothing
/// without the key, or without the closing quote.
std::optional<std::string_view> find_comment_value(std::string_view comment, std::string_view key);

/// Removes such a value from the front of `text`. An unclosed quote runs to the end.
std::string_view take_comment_value(std::string_view& text);

}  // namespace radida
