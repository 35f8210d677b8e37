// A spectrum record for the annotation tests, described by its texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "storage/annotation/tag_strings.h"
#include "storage/spectrum/record.h"

namespace radida::test {

using Strings = std::vector<std::string>;

// Strings longer than the record's fields are cut by copy_bounded, and tag_room sets how much
// space the record gets for its tags, so a small value lets a test fill the area.
struct Annotations {
  std::string name{};
  Strings tags{};
  std::string comment{};
  std::uint32_t precursor_mz = 0;
  std::size_t tag_room = 1024;
};

inline OwnedSpectrum annotated(const Annotations& texts) {
  OwnedSpectrum record({.tags = texts.tag_room});
  copy_bounded(record->name, texts.name);
  copy_bounded(record->comment, texts.comment);
  record->precursor_mz = texts.precursor_mz;
  TextListWriter area(tag_buffer(*record));
  for (const std::string& tag : texts.tags) area.append(tag);
  // The count comes from the writer, not from texts.tags, and is set once the appends are done, so
  // that it describes the area as written.
  record->tags_count = area.count();
  return record;
}

inline Strings strings_in_area(const SpectrumRecord& record) {
  const TextList list = all_tag_strings(record);
  return {list.begin(), list.end()};
}

}  // namespace radida::test
