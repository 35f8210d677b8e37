// The forms in which the segments of a names text are indexed.
#include "maintenance/names/indexed_names.h"

#include <fmt/format.h>

#include "storage/spectrum/names/greek.h"
#include "storage/spectrum/names/name_list.h"

namespace radida::maintenance {
namespace {

IndexedName plain_name(std::string_view text) {
  const std::string name(text.substr(0, kNameCapacity));
  return {name, name, name};
}

IndexedName peptide_name(std::string_view sequence, const EditRecord& record) {
  IndexedName name = plain_name(sequence);
  if (record.charge == 0) return name;
  name.sorted = name.hashed = fmt::format("{}/{}", name.bare, record.charge);
  if (const auto mods = find_tag_in_list(record.names, Tag::PeptideMods)) {
    name.sorted.append("_").append(tag_value(*mods));
  }
  return name;
}

}  // namespace

std::vector<IndexedName> indexed_names(const EditRecord& record) {
  std::vector<IndexedName> names;
  for (const std::string_view segment : name_segments(record.names)) {
    names.push_back(parse_tag_code(segment) == Tag::PeptideSequence
                        ? peptide_name(tag_value(segment), record)
                        : plain_name(segment));
  }
  return names;
}

}  // namespace radida::maintenance
