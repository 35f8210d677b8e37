// Keeping in step the three places where a record has retention indexes: block, tags and comment.
//
// A `hint` is the type that an Unspecified index takes; see ri_type_hint().
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/spectrum/ri/retention_index.h"
#include "storage/spectrum/tag_area.h"

namespace radida {

struct RiTags {
  RiList list;
  int tag_count = 0;  ///< of the retention-index fields that have a value
};

RiTags read_ri_tags(const SpectrumRecord& record);

/// From the " $$ "-separated names text of a stored record. The list is an extended one.
RiTags read_ri_tags_text(std::string_view names_text);

/// The indexes of the tags, or the one that the comment mentions if the tags name no column.
RiTags read_text_ri(const SpectrumRecord& record);

/// Writes the block as the record's field, in place of the last one if `tag_count` is above 0.
/// Plain synonyms give way to it if need be.
TagWrite write_ri_tag(SpectrumRecord& record, const RiBlock& block, int tag_count);

/// Sets the record's block and its field from what a reader found in its tags and its comment.
TagWrite merge_ri_lists(SpectrumRecord& record, const RiTags& tags,
                        const std::optional<RetentionIndex>& mentioned, RiType hint);

/// The same merge for an extended list, without a record.
PackedRiSet merge_ri_packed(const RiList& list, const std::optional<RetentionIndex>& mentioned,
                            RiType hint);

struct GatheredRi {
  RiBlock block{};
  TagWrite outcome = TagWrite::Done;
  std::string unwritten_field;  ///< the tagged field, when the outcome is NoPlace
};

/// Works out the block to be stored for a record, and brings its tags up to date.
GatheredRi gather_record_ri(SpectrumRecord& record, RiType hint);

/// Settles the block of `edited`, which is a newer version of `original`: what its text says
/// replaces the block. Only if the text of neither has an index is the block written as a field.
void combine_record_ri(SpectrumRecord& edited, const SpectrumRecord& original);

}  // namespace radida
