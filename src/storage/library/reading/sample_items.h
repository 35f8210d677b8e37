// The "Sample=" value of a comment, which lists the samples that a consensus spectrum was made of.
#pragma once

#include <string_view>
#include <vector>

namespace radida {

/// Points into the comment.
struct SampleItem {
  std::string_view key;
  std::string_view extra;  ///< with the comma that it begins with; may be empty

  bool operator==(const SampleItem&) const = default;
};

/// Reads "2(a,3,2)(b)", "2/a,3,2/b" and "a,3,2/b", up to 64 items or the first that is ill-formed.
std::vector<SampleItem> sample_items(std::string_view comment);

}  // namespace radida
