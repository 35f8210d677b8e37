// One name of a library's sorted name list. See docs/formats/name-sort.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/bytes.h"

namespace radida {

struct NameSortRecord {
  static constexpr std::size_t kMaxSize = 520;

  std::uint32_t id = 0;
  std::string_view name;   ///< as stored; points into the record's bytes
  std::int16_t value = 0;  ///< only records that other writers made have one

  Bytes encode() const;
  static std::optional<NameSortRecord> decode(ByteView bytes);
};

}  // namespace radida
