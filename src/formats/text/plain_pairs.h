// Recognising the lines of a peak list that are just two plain numbers, such as "91.05 999".
#pragma once

#include <cstdint>
#include <string_view>

namespace radida::formats {

/// Removes up to `limit` such lines, each through the first character of its end, and gives their
/// number. A line may begin with the LF of a CR LF before it.
std::int32_t skip_plain_pairs(std::string_view& text, std::int32_t limit);

}  // namespace radida::formats
