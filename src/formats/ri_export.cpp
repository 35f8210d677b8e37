// The retention indexes of a record as they are exported.
#include "formats/ri_export.h"

#include "storage/spectrum/ri/record_ri.h"
#include "storage/spectrum/ri/ri_text.h"
#include "storage/spectrum/tags.h"

namespace radida::formats {
namespace {

/// The block decides; the list of the texts is taken when it says the same more exactly.
RiList select_export_ri(RiList stated, const RiBlock& block) {
  const RiBlock packed = pack_ri_list(stated);
  if (ri_slot_count(block) == 0 || same_ri_block(block, packed)) return stated;
  if (ri_slot_count(block) == 1 && ri_slot_count(packed) == 1 &&
      block.values[0] == packed.values[0]) {
    stated.front().type = ri_slot_type(block, 0);
    return stated;
  }
  return unpack_ri_block(block);
}

}  // namespace

std::optional<std::string> exported_ri_text(const SpectrumRecord& record, RiType hint,
                                            RiNames names) {
  const RiTags stated = read_text_ri(record);
  RiList list = select_export_ri(stated.list, record.ri);
  if (list.empty() && stated.tag_count == 0) return std::nullopt;
  if (list.empty()) list.assign(kRiRemovalMarker);
  RetentionIndex& first = list.front();
  if (first.type == RiType::Unspecified && first.value != 0.0) first.type = hint;
  return ri_list_to_text(list, names);
}

std::string ri_tag_text_of_record(const SpectrumRecord& record, RiNames names) {
  const std::optional<std::string> text = exported_ri_text(record, RiType::Unspecified, names);
  return text ? tagged_field(Tag::RetentionIndex, *text) : "";
}

}  // namespace radida::formats
