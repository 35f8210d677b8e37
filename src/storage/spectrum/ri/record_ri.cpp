// The retention indexes of a record.
#include "storage/spectrum/ri/record_ri.h"

#include "base/text.h"
#include "storage/spectrum/names/name_list.h"
#include "storage/spectrum/ri/ri_text.h"

namespace radida {
namespace {

// Reconciles the retention indexes that a record can carry in three places: its packed block, its
// tagged fields and a mention in its comment. Reading collects the fields into one list and counts
// them, and that count later decides whether a write replaces fields or appends one. Merging fills
// the block from the text, gathering compares block and text and writes a field where needed, and
// combining settles an edited record against its original. A type given as a hint stands in where
// an index names none.
constexpr std::size_t kMaxFieldLength = 127;

// A field without a value is neither parsed nor counted. One with a value counts whatever the
// parser makes of it.
void read_field(RiTags& tags, std::string_view text) {
  if (parse_tag_code(text) != Tag::RetentionIndex || tag_value(text).empty()) return;
  parse_ri_list_text(tags.list, tag_value(text));
  ++tags.tag_count;
}

bool is_empty(const RiBlock& block) { return ri_slot_count(block) == 0; }

bool begins_unspecified(const RiBlock& block) {
  return ri_slot_type(block, 0) == RiType::Unspecified;
}

bool is_lone_unspecified(const RiList& list) {
  return list.size() == 1 && list.front().type == RiType::Unspecified;
}

/// The comment's index counts unless the list names a column.
RiList with_mention(RiList list, const std::optional<RetentionIndex>& mentioned) {
  const bool names_no_column =
      list.empty() || (list.front().type == RiType::Unspecified && !list.has_keyword_entry());
  // The mention replaces the whole list instead of joining it, and a value below 1 is ignored.
  if (mentioned && mentioned->value >= 1.0 && names_no_column) list.assign(*mentioned);
  return list;
}

/// The removal marker takes no type, for with one it would no longer be recognised.
void apply_hint(RiList& list, RiType hint) {
  if (is_lone_unspecified(list) && list.front().value >= 1.0) list.front().type = hint;
}

/// Whether the list came from the item "u=0".
bool asks_for_removal(const RiList& list) {
  return list.size() == 1 && list.front().value == 0.0 && list.has_keyword_entry();
}

// A field of 128 characters gives NoRoom whatever the state of the tag area, because the length is
// tested first.
TagWrite write_field(SpectrumRecord& record, std::string_view field, int tag_count) {
  if (field.size() > kMaxFieldLength) return TagWrite::NoRoom;
  if (tag_count > 0) return replace_tag(record, field);
  if (!has_tag_area(record)) return TagWrite::NoPlace;
  return append_tag(record, field) ? TagWrite::Done : TagWrite::NoRoom;
}

// An empty list is written as the removal marker, so the field always has a value.
std::string field_of(RiList list) {
  if (list.empty()) list.assign(kRiRemovalMarker);
  return tagged_field(Tag::RetentionIndex, ri_list_to_text(list, RiNames::Short));
}

GatheredRi write_gathered(SpectrumRecord& record, const RiBlock& block, const RiList& list,
                          int tag_count) {
  const std::string field = field_of(list);
  const TagWrite outcome = write_field(record, field, tag_count);
  // The text of the field is handed back only when the record had no place for it.
  return {block, outcome, outcome == TagWrite::NoPlace ? field : std::string()};
}

/// The fields go, unless it takes "u=0" to overrule the comment.
GatheredRi gather_removal(SpectrumRecord& record, int tag_count) {
  if (find_ri_in_text(field_text(record.comment))) return write_gathered(record, {}, {}, tag_count);
  // Removal succeeds only if as many fields go as were counted; otherwise the outcome is NoPlace.
  if (tag_count == 0 || remove_tags(record, Tag::RetentionIndex) == tag_count) return {};
  return {.outcome = TagWrite::NoPlace};
}

/// Gives a lone unspecified index of the text the type of the block, or both that of the hint.
/// False when nothing changed.
bool agree_on_type(RiList& list, RiBlock& block, RiType hint) {
  if (!is_lone_unspecified(list)) return false;
  // An unspecified block takes the hint first and the list then copies the block's type, so both
  // end up alike. A block with a known type passes it on only if it has a single slot.
  if (begins_unspecified(block)) {
    block.types[0] = static_cast<char>(hint);
  } else if (ri_slot_count(block) != 1) {
    return false;
  }
  list.front().type = ri_slot_type(block, 0);
  // A type still unspecified here means that the hint was unspecified too.
  return !begins_unspecified(block);
}

}  // namespace

RiTags read_ri_tags(const SpectrumRecord& record) {
  RiTags tags;
  for (const std::string_view text : tags_of(record)) read_field(tags, text);
  return tags;
}

RiTags read_ri_tags_text(std::string_view names_text) {
  RiTags tags{RiList(RiList::Kind::Extended)};
  while (!names_text.empty()) read_field(tags, take_name_segment(names_text));
  return tags;
}

// The count covers the fields alone. An index found only in the comment comes with a count of 0,
// so a later write appends a field.
RiTags read_text_ri(const SpectrumRecord& record) {
  RiTags tags = read_ri_tags(record);
  tags.list = with_mention(tags.list, find_ri_in_text(field_text(record.comment)));
  return tags;
}

TagWrite write_ri_tag(SpectrumRecord& record, const RiBlock& block, int tag_count) {
  // An empty block is no request for removal: existing fields stay.
  if (is_empty(block)) return TagWrite::Done;
  const std::string field = tagged_field(Tag::RetentionIndex, ri_block_to_text(block));
  const TagWrite outcome = write_field(record, field, tag_count);
  if (outcome != TagWrite::NoRoom) return outcome;
  // Only a lack of room is worth a second try. A field over kMaxFieldLength fails that one as
  // well.
  if (make_tag_room(record, field.size()) != TagWrite::Done) return TagWrite::NoRoom;
  return write_field(record, field, tag_count);
}

TagWrite merge_ri_lists(SpectrumRecord& record, const RiTags& tags,
                        const std::optional<RetentionIndex>& mentioned, RiType hint) {
  // Cleared first, so that the block stays empty on the early returns and when "u=0" is written.
  record.ri = {};
  RiList list = with_mention(tags.list, mentioned);
  if (list.empty()) return TagWrite::Done;
  apply_hint(list, hint);
  // For "u=0" the fields are simply removed if the comment mentions no index. If it does, the
  // marker is written again to overrule the comment.
  if (!asks_for_removal(list)) {
    record.ri = pack_ri_list(list);
  } else if (!mentioned) {
    if (tags.tag_count != 0) remove_tags(record, Tag::RetentionIndex);
    return TagWrite::Done;
  }
  return write_field(record, field_of(list), tags.tag_count);
}

// Follows the same rules as merge_ri_lists() but touches no record; a removal gives an empty set.
PackedRiSet merge_ri_packed(const RiList& list, const std::optional<RetentionIndex>& mentioned,
                            RiType hint) {
  RiList merged = with_mention(list, mentioned);
  apply_hint(merged, hint);
  return asks_for_removal(merged) ? PackedRiSet{} : pack_ri_list_ext(merged);
}

GatheredRi gather_record_ri(SpectrumRecord& record, RiType hint) {
  // A working copy: record.ri keeps its value, and the block agreed on is returned.
  RiBlock block = record.ri;
  auto [list, tag_count] = read_text_ri(record);
  // A single slot with the value 0 is the block's way of asking for removal.
  if (ri_slot_count(block) == 1 && ri_slot(block, 0).value == 0) {
    return gather_removal(record, tag_count);
  }
  if (is_empty(block)) {
    if (list.empty()) return {};
    apply_hint(list, hint);
    block = pack_ri_list(list);
  } else if (list.empty()) {
    if (begins_unspecified(block)) block.types[0] = static_cast<char>(hint);
    list = unpack_ri_block(block);
  } else {
    const bool retyped = agree_on_type(list, block, hint);
    // Retyping can make the two equal while the stored field still has its old text, so equality
    // alone does not excuse the write.
    if (same_ri_block(pack_ri_list(list), block) && !retyped) return {.block = block};
  }
  return write_gathered(record, block, list, tag_count);
}

void combine_record_ri(SpectrumRecord& edited, const SpectrumRecord& original) {
  const RiBlock block = edited.ri;
  RiTags text = read_text_ri(edited);
  RiTags original_text = read_text_ri(original);
  RiBlock from_text = pack_ri_list(text.list);
  const bool text_unchanged = same_ri_block(from_text, pack_ri_list(original_text.list));
  // Neither text has an index, so the edited block is the only source and goes into a field. In
  // all other cases the text decides and replaces the block.
  if (text_unchanged && is_empty(from_text)) {
    write_ri_tag(edited, block, text.tag_count);
    return;
  }
  // A bare number says nothing about the column, so the block's stands.
  const bool is_bare_number = ri_slot_count(from_text) == 1 && begins_unspecified(from_text) &&
                              !text.list.has_keyword_entry();
  // Only the type is taken over. If the text says 1210 and the block 1200 with a known type, the
  // result is 1210 with that type.
  if (is_bare_number && ri_slot_count(block) == 1) from_text.types[0] = block.types[0];
  edited.ri = from_text;
}

}  // namespace radida
