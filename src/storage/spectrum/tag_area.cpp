// The tag area of a spectrum record.
#include "storage/spectrum/tag_area.h"

#include <algorithm>
#include <string>

#include "base/numbers.h"
#include "base/text.h"

namespace radida {
namespace {

std::size_t offset_of(const SpectrumRecord& record, std::string_view part) {
  // `part` must be a view into this record's tag area, taken since the last edit, because splice()
  // can move whatever follows the place it changes.
  return static_cast<std::size_t>(part.data() - record.tags);
}

/// The one edit of which all others are made: `length` bytes at `offset` become `bytes`.
bool splice(SpectrumRecord& record, std::size_t offset, std::size_t length,
            std::string_view bytes) {
  const std::span<char> area = tag_buffer(record);
  // The bytes taken out count as room, so a text of equal length fits even a full area.
  if (area.empty() || bytes.size() > length + free_tag_room(record)) return false;
  const std::size_t used_before = tags_of(record).bytes_used();
  // The edit is made on a copy, so `bytes` may itself be a view into the area: it is read before
  // the area is written.
  std::string strings(area.data(), used_before);
  strings.replace(offset, length, bytes);

  // When the strings shrink, say from 20 bytes to 12, the 8 left over are cleared. When they grow,
  // one byte after them is cleared as well, if the area has one, to end them.
  const std::size_t touched = std::min(std::max(used_before, strings.size() + 1), area.size());
  std::fill(std::ranges::copy(strings, area.data()).out, area.data() + touched, '\0');
  // The last string may lack its null: "A", a null and "B" make one null but two strings.
  const bool last_is_open = !strings.empty() && strings.back() != '\0';
  record.tags_count =
      saturate<std::int32_t>(std::ranges::count(strings, '\0') + (last_is_open ? 1 : 0));
  return true;
}

bool insert_string(SpectrumRecord& record, std::size_t offset, std::string_view text) {
  return splice(record, offset, 0, std::string(text) + '\0');
}

void erase_string(SpectrumRecord& record, std::string_view text) {
  splice(record, offset_of(record, text), text.size() + 1, {});
}

template <typename Predicate>
std::optional<std::string_view> last_string(const SpectrumRecord& record, Predicate wanted) {
  std::optional<std::string_view> last;
  for (const std::string_view text : tags_of(record)) {
    if (wanted(text)) last = text;
  }
  return last;
}

std::optional<std::string_view> last_string(const SpectrumRecord& record) {
  return last_string(record, [](std::string_view) { return true; });
}

std::optional<std::string_view> last_field(const SpectrumRecord& record, Tag tag) {
  return last_string(record, [tag](std::string_view text) { return parse_tag_code(text) == tag; });
}

bool is_synonym(std::string_view text) { return !is_tagged_field(text); }

}  // namespace

std::optional<std::string_view> find_tag(const SpectrumRecord& record, Tag tag) {
  for (const std::string_view text : tags_of(record)) {
    if (parse_tag_code(text) == tag) return tag_value(text);
  }
  return std::nullopt;
}

std::optional<std::string_view> find_last_tag(const SpectrumRecord& record, Tag tag) {
  const std::optional<std::string_view> field = last_field(record, tag);
  if (!field) return std::nullopt;
  return tag_value(*field);
}

std::optional<std::string_view> append_tag(SpectrumRecord& record, std::string_view text) {
  text = trim(field_text(text));
  const std::size_t offset = tags_of(record).bytes_used();
  if (text.empty() || !insert_string(record, offset, text)) return std::nullopt;
  return std::string_view(record.tags + offset, text.size());
}

std::optional<std::string_view> continue_last_tag(SpectrumRecord& record, std::string_view text,
                                                  ContinuationMark mark, std::size_t blanks) {
  text = trim(field_text(text));
  const std::optional<std::string_view> last = last_string(record);
  if (text.empty() || !last) return std::nullopt;
  const std::size_t mark_length = mark == ContinuationMark::Remove && last->ends_with('=') ? 1 : 0;
  // Even when empty, this view points at the end of the last string, which is where the new text
  // then goes. With Remove and 0 blanks, "abc=" and "def" become "abcdef".
  const std::string_view ending = last->substr(last->size() - mark_length);
  if (!replace_tag_text(record, ending, std::string(blanks, ' ').append(text))) return std::nullopt;
  // Looked up anew, since `last` still has its length from before the edit.
  return last_string(record);
}

TagWrite replace_tag(SpectrumRecord& record, std::string_view field) {
  const std::optional<Tag> tag = parse_tag_code(field);
  const std::optional<std::string_view> old_field = tag ? last_field(record, *tag) : std::nullopt;
  if (!old_field) return TagWrite::NoPlace;
  return replace_tag_text(record, *old_field, field) ? TagWrite::Done : TagWrite::NoRoom;
}

bool replace_tag_text(SpectrumRecord& record, std::string_view part, std::string_view text) {
  return splice(record, offset_of(record, part), part.size(), text);
}

std::size_t free_tag_room(const SpectrumRecord& record) {
  const std::size_t capacity = tag_buffer(record).size();
  // One byte is held back for the ending null, so 40 used of 100 leave 59. The minimum keeps the
  // unsigned difference from wrapping when the area is full or absent.
  return capacity - std::min(tags_of(record).bytes_used() + 1, capacity);
}

int remove_tags(SpectrumRecord& record, Tag tag) {
  int removed = 0;
  while (const std::optional<std::string_view> field = last_field(record, tag)) {
    erase_string(record, *field);
    ++removed;
  }
  return removed;
}

TagWrite make_tag_room(SpectrumRecord& record, std::size_t length) {
  if (!has_tag_area(record)) return TagWrite::NoPlace;
  // The new text needs its own null, and the area one more after it. Adding the fields that must
  // stay shows before any erasing whether the room can be had, so a NoRoom from this test costs no
  // synonyms.
  std::size_t least_size = length + 2;
  for (const std::string_view text : tags_of(record)) {
    if (!is_synonym(text)) least_size += text.size() + 1;
  }
  if (least_size > tag_buffer(record).size()) return TagWrite::NoRoom;

  // Room for `length` bytes is not enough, as the null comes on top. Synonyms go from the last one
  // backwards, so the first ones survive longest.
  while (free_tag_room(record) <= length) {
    const std::optional<std::string_view> synonym = last_string(record, is_synonym);
    if (!synonym) return TagWrite::NoRoom;
    erase_string(record, *synonym);
  }
  return TagWrite::Done;
}

bool add_spectrum_type_tag(SpectrumRecord& record, unsigned spectrum_type) {
  const bool accurate = (spectrum_type & kAccurateSpectrumType) != 0;
  const std::string field =
      tagged_field(Tag::SpectrumType, accurate ? "accurate m/z" : "in-source");
  // With this bit the field must already be there to be replaced; without it a field is appended,
  // with no search for an older one.
  if ((spectrum_type & kOtherSpectrumType) != 0) {
    return replace_tag(record, field) == TagWrite::Done;
  }
  return append_tag(record, field).has_value();
}

bool write_inchikey_tag(SpectrumRecord& record, std::string_view key) {
  const std::string field = tagged_field(Tag::InchiKey, key);
  std::size_t last_field_offset = 0;
  for (const std::string_view text : tags_of(record)) {
    if (parse_tag_code(text) == Tag::InchiKey && text.size() == field.size()) {
      return replace_tag_text(record, text, field);
    }
    // Ends as the start of the last tagged field, before which a new key is inserted. With no
    // tagged field it stays 0, which puts the key ahead of the synonyms.
    if (is_tagged_field(text)) last_field_offset = offset_of(record, text);
  }
  const TagWrite replaced = replace_tag(record, field);
  // NoRoom ends the attempt here: only a record without such a field goes on to get a new one.
  if (replaced != TagWrite::NoPlace) return replaced == TagWrite::Done;
  return insert_string(record, last_field_offset, field);
}

}  // namespace radida
