// What the legacy entry remembers from one operation to the next.
#pragma once

#include <radida/request.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "storage/spectrum/record.h"

namespace radida::api::legacy {

/// Says which fields the host's blocks have. A field of one level is there at all higher ones.
enum class Level : std::uint16_t {
  Base = 0,
  V211 = 211,
  V214 = 214,
  V215 = 215,
  V220 = 220,
  V230 = 230,
  V240 = 240,
  V300 = 300,
};

std::optional<Level> level_of_version(std::string_view version);

struct State {
  Level level = Level::Base;
  bool libraries_open = false;
  /// As the host stated them on opening, so a user library is User whatever its ID width.
  std::vector<LibraryKind> kinds;
  radida_progress_callback callback = nullptr;
  std::array<radida_file_slot, 4> slots{};

  /// None for a library that is not open.
  LibraryKind kind_of(int library) const;
  std::optional<int> first_main_library() const;

  /// Hosts know slot s by the handle -1 - s. Null unless the slot is open.
  radida_file_slot* open_slot(std::int32_t handle);
};

}  // namespace radida::api::legacy
