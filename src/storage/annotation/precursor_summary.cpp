// The precursor summary: one line that says how an MS/MS spectrum was measured.
#include "storage/annotation/precursor_summary.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <vector>

#include "base/numbers.h"
#include "base/text.h"
#include "storage/annotation/charge.h"
#include "storage/annotation/collision_energy.h"
#include "storage/annotation/comment_value.h"
#include "storage/annotation/instrument_class.h"
#include "storage/annotation/peptide_name.h"
#include "storage/annotation/tag_strings.h"
#include "storage/spectrum/stored_number.h"
#include "storage/spectrum/tags.h"

namespace radida {
namespace {

// Builds the summary line from a record in two ways: from its precursor tags, or, when these yield
// no ion, from the comment of a record named after a peptide. Both ways fill the same set of
// parts, which are joined into text at the end. One public function reads the counted tags and
// returns the line. The other reads the leading annotation tags and then writes the tag area anew,
// so it gathers all the strings it needs before it writes.
constexpr std::string_view kSummaryCode = "$:99";
constexpr std::size_t kLongestSummary = 511;
// A longer comment value is cut to this before it is used as an energy or an instrument.
constexpr std::size_t kLongestCommentValue = 63;
constexpr std::size_t kLongestMzText = 64;
constexpr std::size_t kShortestPathway = 4;
// MS2 is below this bound, so an ordinary MS/MS spectrum gets no level part.
constexpr int kLowestShownLevel = 3;
constexpr int kHighestShownLevel = 19;

/// The parts in their order. Empty ones are left out.
struct Summary {
  std::string ion{};
  std::string instrument{};
  std::string energy{};
  std::string precursor{};
  std::string level{};

  std::string text() const {
    std::string line;
    // Two blanks go before each part, so the line itself begins with them, and an empty part
    // leaves no gap.
    for (const std::string* part : {&ion, &instrument, &energy, &precursor, &level}) {
      if (!part->empty()) line.append("  ").append(*part);
    }
    // The cut falls at the end of the line, so an overlong ion costs the level and the m/z first.
    line.resize(std::min(line.size(), kLongestSummary));
    return line;
  }
};

/// The value of the last field of each tag.
class TagValues {
 public:
  // Keeps views, not copies, so the text behind the strings must stay unchanged while this object
  // is in use. A tag that occurs twice keeps its later value.
  explicit TagValues(const TextList& strings) {
    for (const std::string_view text : strings) {
      if (const auto tag = parse_tag_code(text)) values_[index_of(*tag)] = tag_value(text);
    }
  }
  // True for a tag with an empty value as well, which operator[] cannot tell from an absent one.
  bool has(Tag tag) const { return values_[index_of(tag)].has_value(); }
  std::string_view operator[](Tag tag) const { return values_[index_of(tag)].value_or(""); }

 private:
  // The array has kTagCount slots, so the number of each Tag must lie below that.
  static std::size_t index_of(Tag tag) { return static_cast<std::size_t>(tag); }
  std::array<std::optional<std::string_view>, kTagCount> values_;
};

constexpr std::string_view kIonSeparators = " ,;";

/// Where the separator before the second ion of a list is; kNotFound with only one ion.
std::size_t first_ion_end(std::string_view ions) {
  for (std::size_t at = 0; at < ions.size(); ++at) {
    const std::string_view next = ions.substr(at + 1);
    // At most one blank may stand between the separator and the bracket. In "[M+H]+, [M+Na]+" the
    // comma at offset 6 is found.
    if (contains(kIonSeparators, ions[at]) && (next.starts_with('[') || next.starts_with(" ["))) {
      return at;
    }
  }
  return kNotFound;
}

/// A stored list is stricter than the ion text: a blank ends an item only right before '['.
std::size_t first_item_end(std::string_view list) {
  for (std::size_t at = 0; at < list.size(); ++at) {
    const std::string_view next = list.substr(at + 1);
    // In "[A]  [B]" the first blank is followed by another one, so the item ends at offset 4 and
    // keeps a trailing blank. first_ion_end would stop at 3.
    const bool ends = list[at] == ' ' ? next.starts_with('[')
                                      : contains(",;", list[at]) &&
                                            (next.starts_with('[') || next.starts_with(" ["));
    if (ends) return at;
  }
  return kNotFound;
}

std::string_view first_precursor_type_item(std::string_view list) {
  list = drop(list, list.find_first_not_of(kIonSeparators));
  // For a single item first_item_end gives kNotFound, and substr then takes the whole list.
  return list.substr(0, first_item_end(list));
}

/// "A => B => C" becomes "A >> C".
std::string shortened_pathway(std::string_view pathway) {
  const std::size_t first = first_arrow_offset(pathway);
  const std::size_t last = last_arrow_offset(pathway);
  // With a single arrow both offsets are the same, and the pathway keeps its own arrow.
  if (first == last) return std::string(pathway);
  return fmt::format("{}>>{}", pathway.substr(0, first), pathway.substr(last + kArrowLength));
}

bool is_in_source(std::uint32_t precursor_mz, const TagValues& tags) {
  const double mz = stored_value_to_dbl(precursor_mz);
  // A packed m/z below 1 marks an in-source spectrum. Otherwise the spectrum type must match
  // exactly, case included.
  return (mz >= packed_f32_to_dbl(kFirstPackedValue) && mz < 1.0) ||
         tags[Tag::SpectrumType] == "in-source";
}

std::string ion_part(const SpectrumRecord& record, const TagValues& tags, LeadingTags leading) {
  const std::string_view type = first_precursor_type_item(tags[Tag::PrecursorType]);
  // This comes before the look at the pathway, so an in-source spectrum without a precursor type
  // does not show its pathway.
  if (type.empty() && is_in_source(record.precursor_mz, tags)) return "[in-source]";

  std::string ion(type);
  if (const std::string_view pathway = tags[Tag::MsnPathway]; pathway.size() >= kShortestPathway) {
    // Normalize puts the shortened pathway in place of even a complete precursor type. Drop shows
    // the whole pathway, and only where the type is missing or a mere mass with a sign.
    if (leading == LeadingTags::Normalize) {
      ion = shortened_pathway(pathway);
    } else if (type.empty() || is_bracketed_mass_sign(type)) {
      ion = pathway;
    }
  }
  const std::size_t end = first_ion_end(ion);
  // At least two characters must follow the separator. "[M+H]+,[M+Na]+" becomes "[M+H]+...".
  return end != kNotFound && end + 2 < ion.size() ? ion.substr(0, end) + "..." : ion;
}

/// 0 unless the spectrum type is of the form "MS3".
int stated_ms_level(std::string_view spectrum_type) {
  spectrum_type = trim_left(spectrum_type);
  if (!starts_with_ignoring_case(spectrum_type, "ms")) return 0;
  spectrum_type.remove_prefix(2);
  const int level = take_int(spectrum_type).value_or(0);
  // A letter right after the number makes it something other than a level: "MS3" gives 3, but
  // "MS3x" gives 0.
  return is_letter(char_at(spectrum_type, 0)) ? 0 : level;
}

/// The last item of a precursor-m/z tag with one decimal place; nothing if it is no number.
std::optional<std::string> listed_mz_text(std::string_view list) {
  const std::size_t separator = list.find_last_of(",;");
  if (separator != kNotFound) list.remove_prefix(separator + 1);
  // The last item counts, so "445.12;785.84" is read as 785.84.
  const std::string_view item = trim_left(list).substr(0, kLongestMzText);
  if (const std::optional<std::string> rounded = round_number_text(item, 1)) {
    const std::string_view trimmed = trim_number_zeros(*rounded);
    // Trimming the zeros can use up the whole text, and "0" then takes its place.
    return std::string(trimmed.empty() ? "0" : trimmed);
  }
  // Text that cannot be rounded but begins with a number other than zero is shown as it stands.
  if (leading_double(item) == 0) return std::nullopt;
  return std::string(item);
}

std::string precursor_part(std::uint32_t precursor_mz, const TagValues& tags) {
  std::optional<std::string> mz;
  // The stored m/z goes before the tag. The tag is read only when the stored value is exactly 0,
  // so a stored value between 0 and 1 leaves the part out.
  if (is_at_least_one(precursor_mz)) {
    mz = format_trimmed_number(stored_value_to_dbl(precursor_mz), 1);
  } else if (precursor_mz == 0 && !tags[Tag::PrecursorMz].empty()) {
    mz = listed_mz_text(tags[Tag::PrecursorMz]);
  }
  return mz ? "P=" + *mz : "";
}

std::optional<Summary> summary_of_tags(const SpectrumRecord& record, const TextList& strings,
                                       LeadingTags leading) {
  // A null result sends both callers on to the comment.
  if (record.from_main != 0 || strings.empty()) return std::nullopt;
  const TagValues tags(strings);
  Summary summary{ion_part(record, tags, leading)};
  if (summary.ion.empty()) return std::nullopt;

  InstrumentClass instrument = to_instrument_class(record.instrument_class);
  std::string_view unabbreviated = tags[Tag::InstrumentType];
  if (instrument == InstrumentClass::None) {
    instrument = instrument_class_in_text(unabbreviated);
    // Without a stored class the tag's raw text is dropped and only a recognised instrument can
    // appear. A stored class that has no abbreviation shows the raw text instead.
    unabbreviated = {};
  }
  const std::string_view abbreviation = instrument_abbreviation(instrument);
  summary.instrument = abbreviation.empty() ? unabbreviated : abbreviation;

  const int level = stated_ms_level(tags[Tag::SpectrumType]);
  summary.energy = tagged_energy_text(tags[Tag::CollisionEnergy], level, instrument);
  summary.precursor = precursor_part(record.precursor_mz, tags);
  // A pathway tag suppresses the level even if its value is empty.
  if (!tags.has(Tag::MsnPathway) && level >= kLowestShownLevel && level <= kHighestShownLevel) {
    summary.level = fmt::format("(ms{})", level);
  }
  return summary;
}

/// Comments use the tags' keywords and a few short keys of their own.
std::optional<Tag> tag_of_comment_key(std::string_view key) {
  // "CE" and "HCD" must be written in capitals, while "CollisionV" and "Inst" match in any case.
  if (key == "CE" || key == "HCD" || equals_ignoring_case(key, "CollisionV")) {
    return Tag::CollisionEnergy;
  }
  return equals_ignoring_case(key, "Inst") ? Tag::InstrumentType : tag_of_keyword(key);
}

/// Takes the first energy and the first instrument among the comment's key=value words.
void comment_energy_and_instrument(std::string_view comment, Summary& summary) {
  // Each round removes at least one '=', so the loop ends even if no key is of use.
  while (contains(comment, '=') && (summary.energy.empty() || summary.instrument.empty())) {
    std::string_view key = take_while(comment, [](char c) { return c != '='; });
    // All text since the last value stands before the '='; the key is its last word.
    if (const std::size_t blank = key.rfind(' '); blank != kNotFound) key.remove_prefix(blank + 1);
    comment.remove_prefix(1);
    const std::string_view value = take_comment_value(comment).substr(0, kLongestCommentValue);

    const std::optional<Tag> tag = tag_of_comment_key(key);
    if (tag == Tag::CollisionEnergy && summary.energy.empty()) {
      summary.energy = normalize_energy_text(value);
      // The key names the instrument too. After "HCD=35" a later "Inst=" no longer counts. If an
      // energy was found earlier, "HCD=" sets neither part.
      if (key == "HCD" && summary.instrument.empty()) summary.instrument = key;
    } else if (tag == Tag::InstrumentType && summary.instrument.empty()) {
      summary.instrument = upper_case(value);
    }
  }
}

/// For a peptide, whose modifications stand in the ion's place.
std::optional<Summary> make_precursor_summary_from_comment(const SpectrumRecord& record) {
  const std::uint32_t precursor_mz = record.precursor_mz;
  // In hundredths, 100 is m/z 1, so a record with no precursor m/z gets no summary from its
  // comment.
  if (stored_value_hundredths(precursor_mz) < 100) return std::nullopt;
  const auto peptide = parse_peptide_name_charge(field_text(record.name));
  // A name that already carries its modifications is turned down.
  if (!peptide || peptide->has_mods_part()) return std::nullopt;
  const std::string_view comment = field_text(record.comment);
  Summary summary{std::string(find_comment_value(comment, kModsKey).value_or(""))};
  if (summary.ion.empty()) return std::nullopt;

  comment_energy_and_instrument(comment, summary);
  if (is_at_least_one(precursor_mz)) {
    // Keeps one decimal place even for a whole number: 786 gives "P=786.0".
    summary.precursor = fmt::format("P={:.1f}", stored_value_to_dbl(precursor_mz));
  }
  return summary;
}

// The m/z and the level appear in the summary line but get no tag here. An ion taken from the
// pathway is also filed under PrecursorType.
std::vector<std::string> normalized_tags(const Summary& summary) {
  std::vector<std::string> tags;
  const auto add = [&](Tag tag, std::string_view value) {
    if (!value.empty()) tags.push_back(tagged_field(tag, value));
  };
  add(Tag::PrecursorType, summary.ion);
  add(Tag::InstrumentType, summary.instrument);
  add(Tag::CollisionEnergy, summary.energy);
  return tags;
}

/// The strings that are to lead the tag area; none without a summary.
std::vector<std::string> summary_and_tags(const SpectrumRecord& record, LeadingTags leading) {
  const TextList old_tags = first_tag_strings(record, record.annotation_tag_count);
  std::vector<std::string> strings;
  std::optional<Summary> summary = summary_of_tags(record, old_tags, leading);
  if (summary) {
    strings = normalized_tags(*summary);
  } else {
    summary = make_precursor_summary_from_comment(record);
    if (!summary) return {};
    // When the summary comes from the comment, the old tags are kept word for word, even under
    // Normalize.
    for (const std::string_view tag : old_tags) strings.emplace_back(tag);
  }
  // Has to come before the insertion, or the summary would be lost along with the tags.
  if (leading == LeadingTags::Drop) strings.clear();
  strings.insert(strings.begin(), std::string(kSummaryCode) + summary->text());
  return strings;
}

}  // namespace

std::optional<std::string> make_precursor_summary(const SpectrumRecord& record) {
  std::optional<Summary> summary =
      summary_of_tags(record, first_tag_strings(record, record.tags_count), LeadingTags::Drop);
  if (!summary) summary = make_precursor_summary_from_comment(record);
  return summary ? std::optional(summary->text()) : std::nullopt;
}

void add_precursor_summary_synonym(SpectrumRecord& record, LeadingTags leading) {
  // These are owned copies of what was read from the tag area, so writing the area cannot change
  // them halfway.
  const std::vector<std::string> strings = summary_and_tags(record, leading);
  TextListWriter area(tag_buffer(record));
  for (const std::string& text : strings) {
    // Stops at the first string without room instead of trying shorter ones, so the strings kept
    // are an unbroken run from the summary on.
    if (!area.append(text)) break;
  }
  record.annotation_tag_count = saturate<std::uint8_t>(area.count());
}

}  // namespace radida
