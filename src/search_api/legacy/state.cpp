// What the legacy entry remembers from one operation to the next.
#include "search_api/legacy/state.h"

#include <algorithm>
#include <utility>

namespace radida::api::legacy {

// Answers questions about what is kept between operations: the level behind a version text, the
// kind of a library, the first main library and the file behind a handle. Unknown or out-of-range
// input gives an empty answer, nullopt, None or null, which callers have to test for.
std::optional<Level> level_of_version(std::string_view version) {
  constexpr std::pair<std::string_view, Level> kVersions[] = {
      {"2.0", Level::Base}, {"2.1.1", Level::V211}, {"2.1.4", Level::V214}, {"2.1.5", Level::V215},
      {"2.2", Level::V220}, {"2.3", Level::V230},   {"2.4", Level::V300},   {"3.0", Level::V300},
  };
  for (const auto& [text, level] : kVersions) {
    // The whole text must match, so "2.1" or "2.3.1" finds no level.
    if (text == version) return level;
  }
  return std::nullopt;
}

LibraryKind State::kind_of(int library) const {
  return library >= 0 && library < std::ssize(kinds) ? kinds[library] : LibraryKind::None;
}

std::optional<int> State::first_main_library() const {
  const auto main = std::ranges::find(kinds, LibraryKind::Main);
  if (main == kinds.end()) return std::nullopt;
  return static_cast<int>(main - kinds.begin());
}

radida_file_slot* State::open_slot(std::int32_t handle) {
  // Handles count down from -1, so -1 is slot 0 and -3 is slot 2. std::ssize is signed, which lets
  // the lower bound be negative.
  if (handle >= 0 || handle < -std::ssize(slots)) return nullptr;
  radida_file_slot& slot = slots[-1 - handle];
  // A slot within range that has no file counts as not open.
  return slot.file != nullptr ? &slot : nullptr;
}

}  // namespace radida::api::legacy
