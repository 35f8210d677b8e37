// The older store of accurate-peak texts, which is only read. See docs/formats/side-texts.md.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "platform/file.h"
#include "storage/library/records/side_text.h"
#include "storage/library/set/library.h"

namespace radida {

/// Owns the two files of one library.
class MzdataStore {
 public:
  static std::optional<MzdataStore> open(const Library& library);

  /// The text of the spectrum with that ID whose data record is at `position`.
  SideText read(std::uint32_t id, std::uint32_t position, std::span<char> out) const;

 private:
  MzdataStore(platform::File rows, platform::File texts)
      : rows_(std::move(rows)), texts_(std::move(texts)) {}

  platform::File rows_;
  platform::File texts_;
};

}  // namespace radida
