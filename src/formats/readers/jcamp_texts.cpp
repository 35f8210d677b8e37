// The texts of a JCAMP-DX block.
#include "formats/readers/jcamp_texts.h"

#include <string>
#include <utility>

#include "base/numbers.h"
#include "base/text.h"
#include "formats/text/number_text.h"
#include "storage/spectrum/tag_area.h"

namespace radida::formats {
namespace {

// Sends each line of a block, by its label, to the record's name, comment, formula or tag area. A
// line without a label continues the value before it, which previous_ and open_field_ identify. A
// tagged field stays open until the next labelled line, and only then is it complete enough to be
// passed on to precursor_. What the labels may do depends on the version read so far, so the order
// of the lines matters. Names compete: one from CAS NAME or NAMES shuts out later titles and NAME
// lines.
constexpr int kVersionWithEntryTitles = 410;
constexpr int kVersionWithExtensions = 424;

constexpr std::pair<JcampLabel, Tag> kLabelTags[] = {
    {JcampLabel::Inlet, Tag::SampleInlet},
    {JcampLabel::IonizationMode, Tag::Ionization},
    {JcampLabel::ScanRange, Tag::MassRange},
    {JcampLabel::SpectrometerType, Tag::InstrumentType},
    {JcampLabel::Spectrometer, Tag::Instrument},
};

/// A value announces that it goes on by ending in '='.
void continue_field(std::span<char> field, std::string_view text) {
  // "abc=" followed by "def" becomes "abcdef". Without the '=' the new text is joined on just the
  // same, with no blank between.
  const std::string_view stored = field_text(field);
  if (stored.ends_with('=')) field[stored.size() - 1] = '\0';
  append_truncated(field, text);
}

}  // namespace

bool jcamp_is_usable_name(std::string_view text) {
  return !text.empty() && !jcamp_label_equal(text, "MASS SPECTRUM") &&
         !jcamp_label_equal(text, "CHEMICAL STRUCTURE") && !jcamp_label_equal(text, "HP") &&
         !(contains(text, "STRUCTURE") && contains(text, "SPECTR"));
}

std::optional<std::uint32_t> jcamp_retention_index(std::string_view value) {
  const auto index = round_half_up<std::uint32_t>(leading_double(value));
  // The range is checked after rounding, so 0.4 becomes 0 and is refused, while 0.6 becomes 1 and
  // is accepted.
  if (index < 1 || index > PackedRi::kMaxValue) return std::nullopt;
  return index;
}

void JcampTexts::start_block(std::string_view title) {
  copy_bounded(record_.name, jcamp_is_usable_name(title) ? title : "");
  copy_bounded(record_.formula, "");
  copy_bounded(record_.comment, "");
  copy_bounded(buffer_of(record_.tags, record_.tags_capacity), "");
  record_.tags_count = 0;
  precursor_ = {};
  // The view points into the tag area that has just been emptied, so it must not outlive it.
  open_field_.reset();
  previous_ = JcampLabel::Title;
}

bool JcampTexts::has_extensions() const {
  return version_.value_or(0) >= kVersionWithExtensions || has_vg_marker_;
}

void JcampTexts::read(const JcampLine& line) {
  // Such lines change neither previous_ nor the open field, so a value can go on after them.
  if (line.label == JcampLabel::InlineComment || line.label == JcampLabel::Malformed) return;
  if (line.label == JcampLabel::None) return continue_value(line.value);
  // Has to happen before another field is appended, since only the last string of the tag area can
  // be lengthened.
  close_field();
  if (const std::optional<std::string> field = as_tagged_field(line)) {
    open_field_ = append_tag(record_, *field);
    // Sends the lines that follow without a label to open_field_, not to the name, comment or
    // formula.
    previous_ = JcampLabel::Unknown;
  } else if (line.label == JcampLabel::Unknown && previous_ == JcampLabel::Description) {
    // A comment takes in the records that we do not know; any other value would be spoilt by them.
    continue_field(record_.comment, line.value);
  } else {
    // After an unknown label that is not taken into the comment there is no open field, so its
    // continuation lines are dropped.
    previous_ = line.label;
    read_labelled(line);
  }
}

std::optional<std::string> JcampTexts::as_tagged_field(const JcampLine& line) const {
  // A usable retention index becomes a tagged field in any version. One out of range goes on to
  // the tests below.
  if (line.label == JcampLabel::RetentionIndex && jcamp_retention_index(line.value)) {
    return tagged_field(Tag::RetentionIndex, "u=").append(line.value);
  }
  if (!has_extensions()) return std::nullopt;
  if (line.label == JcampLabel::Unknown && line.value.starts_with("##$")) {
    return key_value_line_to_tag(line.value);
  }
  for (const auto& [label, tag] : kLabelTags) {
    if (label == line.label) return tagged_field(tag, line.value);
  }
  return std::nullopt;
}

void JcampTexts::read_labelled(const JcampLine& line) {
  const bool can_name = !has_firm_name_ && jcamp_is_usable_name(line.value);
  switch (line.label) {
    case JcampLabel::Title:
      if (can_name) copy_bounded(record_.name, line.value);
      // Set even if this title was not usable. That is why read_names also checks that the record
      // has a name.
      has_later_title_ = true;
      return;
    case JcampLabel::Name:
      // NAME counts only as long as no version line has been read, whatever version that line
      // gave.
      if (version_ || !can_name) return;
      has_name_label_ = true;
      return copy_bounded(record_.name, line.value);
    case JcampLabel::Version:
      return read_version(line.value);
    case JcampLabel::CasName:
      return read_cas_name(line.value);
    case JcampLabel::Names:
      return read_names(line.value);
    case JcampLabel::Description:
      return add_to_comment(line.value);
    case JcampLabel::Formula:
      return copy_bounded(record_.formula, line.value);
    default:
      return;
  }
}

void JcampTexts::read_version(std::string_view value) {
  take_while(value, [](char c) { return !is_digit(c); });
  // "JCAMP-DX 4.24" becomes 424. Rounding is needed because the product may fall just below the
  // whole number. A value without digits gives version 0, which still counts as a version having
  // been read.
  version_ = round_half_up(take_double(value).value_or(0.0) * 100.0);
  // Once seen, the marker holds for all later blocks, even if another version line lacks it.
  has_vg_marker_ = has_vg_marker_ || contains(value, "+VG");
}

void JcampTexts::read_cas_name(std::string_view value) {
  if (value.empty()) return;
  const std::string_view title = field_text(record_.name);
  // In version 4.10 the title is moved to the comment instead of being lost. This must precede the
  // copy below, as `title` is a view of the very name that is overwritten.
  if (version_ == kVersionWithEntryTitles && jcamp_is_usable_name(title)) add_to_comment(title);
  copy_bounded(record_.name, value);
  has_firm_name_ = true;
}

void JcampTexts::read_names(std::string_view value) {
  if (!has_extensions() || !jcamp_is_usable_name(value)) return;
  // The title that came through start_block alone does not count here, so the first NAMES value
  // replaces it.
  const bool is_named =
      has_firm_name_ || has_name_label_ || (has_later_title_ && record_.name[0] != '\0');
  if (!is_named) {
    // The first name given here names the spectrum, though only in the later versions.
    if (version_.value_or(0) >= kVersionWithExtensions) {
      copy_bounded(record_.name, value);
      has_firm_name_ = true;
    }
    // Where only the +VG marker gives the extensions, the value is passed over and does not become
    // a synonym either.
    return;
  }
  const bool is_field = is_tagged_field(value);
  if (!is_field && !options_.keep_synonyms) return;
  open_field_ = append_tag(record_, value);
  // A value ending in '=' is not whole yet and is left for close_field to pass on.
  if (is_field && !value.ends_with('=')) apply_tag_to_precursor_info(value, precursor_);
}

void JcampTexts::continue_value(std::string_view text) {
  if (previous_ == JcampLabel::Title || previous_ == JcampLabel::CasName) {
    continue_field(record_.name, text);
  } else if (previous_ == JcampLabel::Description) {
    continue_field(record_.comment, text);
  } else if (previous_ == JcampLabel::Formula) {
    continue_field(record_.formula, text);
  } else if (previous_ == JcampLabel::Names && !open_field_.value_or("").ends_with('=')) {
    // Under NAMES each line is a name of its own, unless the one before it ended in '='.
    close_field();
    read_names(trim_left(text));
  } else if (open_field_) {
    const auto longer = continue_last_tag(record_, text, ContinuationMark::Remove);
    // The lengthened string needs a new view, because the old one ends where the text ended
    // before.
    if (longer) open_field_ = longer;
  }
}

void JcampTexts::add_to_comment(std::string_view text) {
  if (record_.comment[0] != '\0') append_truncated(record_.comment, " / ");
  append_truncated(record_.comment, text);
}

/// Only now is the value known to be whole.
void JcampTexts::close_field() {
  const std::string_view field = std::exchange(open_field_, std::nullopt).value_or("");
  if (parse_tag_code(field) != Tag::PrecursorMz) {
    return apply_tag_to_precursor_info(field, precursor_);
  }
  // Built as a string of its own before the tag area is changed, because `field` is a view into
  // that area. The record and precursor_ then get the same rounded figures.
  const std::string rounded = tagged_field(
      Tag::PrecursorMz, round_number_list(tag_value(field), options_.precursor_decimals));
  replace_tag_text(record_, field, rounded);
  apply_tag_to_precursor_info(rounded, precursor_);
}

}  // namespace radida::formats
