// The tag area of a spectrum record: finding and editing its synonyms and tagged fields.
//
// An edit keeps tags_count right and the list closed. One that does not fit changes nothing.
// Views into the area are valid until the next edit; a text to be written may be such a view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "storage/spectrum/record.h"
#include "storage/spectrum/tags.h"
#include "storage/spectrum/text_list.h"

namespace radida {

inline bool has_tag_area(const SpectrumRecord& record) {
  return record.tags != nullptr && record.tags_capacity > 0;
}

// The untrimmed value of the first and of the last field with that tag.
std::optional<std::string_view> find_tag(const SpectrumRecord& record, Tag tag);
std::optional<std::string_view> find_last_tag(const SpectrumRecord& record, Tag tag);

/// Adds the trimmed text as a new string and gives it as stored. Nothing when it is empty or finds
/// no room.
std::optional<std::string_view> append_tag(SpectrumRecord& record, std::string_view text);

/// What to do with an '=' at the end of a string, by which a line announces that it goes on.
enum class ContinuationMark : std::uint8_t { Keep, Remove };

/// Adds `blanks` blanks and the trimmed text to the last string, and gives that whole string.
std::optional<std::string_view> continue_last_tag(SpectrumRecord& record, std::string_view text,
                                                  ContinuationMark mark, std::size_t blanks = 0);

/// The values are those that hosts see.
enum class TagWrite : std::int8_t {
  Done = 0,
  NoPlace = 1,  ///< the record has no tag area, or no field that could be replaced
  NoRoom = -1,
};

/// Puts `field`, a whole tagged field, in place of the last one with the same tag.
TagWrite replace_tag(SpectrumRecord& record, std::string_view field);

/// Puts `text` in place of `part`, which is a view of one of the area's strings or of a piece of
/// one.
bool replace_tag_text(SpectrumRecord& record, std::string_view part, std::string_view text);

/// By how many bytes the strings can still grow. A new string takes one more, for its NUL.
std::size_t free_tag_room(const SpectrumRecord& record);

/// Gives the number of fields removed.
int remove_tags(SpectrumRecord& record, Tag tag);

/// Drops plain synonyms, the last first, until a new string of `length` characters fits. If that
/// would not be enough, it drops none.
TagWrite make_tag_room(SpectrumRecord& record, std::size_t length);

/// Marks the spectrum as "accurate m/z" or else "in-source". With kOtherSpectrumType that replaces
/// the type tag which the record has. False when nothing was written.
bool add_spectrum_type_tag(SpectrumRecord& record, unsigned spectrum_type);

/// Rewrites the InChIKey field, or adds one. False when there is no room.
bool write_inchikey_tag(SpectrumRecord& record, std::string_view key);

}  // namespace radida
