// MSP: a name line, key lines, the number of peaks, and the peaks.
#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "formats/readers/peak_lines.h"
#include "formats/readers/precursor.h"
#include "formats/readers/readers.h"
#include "formats/text/number_text.h"
#include "formats/text/separators.h"
#include "storage/annotation/precursor_info.h"
#include "storage/annotation/record_annotation.h"
#include "storage/formula/composition.h"
#include "storage/spectrum/ri/record_ri.h"
#include "storage/spectrum/ri/ri_text.h"
#include "storage/spectrum/tag_area.h"

namespace radida::formats {
namespace {

// If none of the first six lines is a name line, there is no entry.
constexpr int kLinesBeforeName = 6;
// These must be consecutive: a line with a token sets the count back to 0.
constexpr int kMaxTokenlessLines = 4;

// The order carries meaning: read_keys() takes a single token as the value for keys between Other
// and Tag, and the rest of the line from Tag on. A new key must go into the right group.
enum class Key : std::uint8_t {
  Other,
  // The value is the next token, and more keys may follow it.
  Formula,
  MolecularWeight,
  ExactMass,
  Id,
  CompoundId,
  CompoundHash,
  Cas,
  Representative,
  LibraryNumber,
  // The value is the rest of the line.
  Tag,
  Comment,
  Synonym,
  RiData,
  PeakCount,
};

// Prefix and Whole ignore case, Exact does not. So "Formula" matches FORM, but "MWT" does not
// match MW.
enum class Match : std::uint8_t { Prefix, Whole, Exact };

// The text must not be empty and must begin with a capital, since matches() compares its first
// character with the token's upper-cased one.
struct KeySpelling {
  std::string_view text;
  Match match;
  Key key;
};

constexpr std::string_view kRiDataPrefix = "RIDATA_";

// No tag keyword begins like any of these.
constexpr KeySpelling kKeys[] = {
    {"FORM", Match::Prefix, Key::Formula},
    {"MW", Match::Whole, Key::MolecularWeight},
    {"MONOISOTOPICMW", Match::Whole, Key::ExactMass},
    {"EXACTMASS", Match::Whole, Key::ExactMass},
    {"ID", Match::Whole, Key::Id},
    {"COMMENT", Match::Prefix, Key::Comment},
    {"CONTRIB", Match::Prefix, Key::Comment},
    {"COMPOUND_ID", Match::Prefix, Key::CompoundId},
    {"COMPOUND_HASH", Match::Prefix, Key::CompoundHash},
    {"CAS", Match::Prefix, Key::Cas},
    {"COMPOUND_REP", Match::Prefix, Key::Representative},
    {"ZIRKNO", Match::Exact, Key::LibraryNumber},
    {"NUM", Match::Prefix, Key::PeakCount},
    {"SYNON", Match::Prefix, Key::Synonym},
};

bool matches(std::string_view token, const KeySpelling& spelling) {
  if (to_upper(char_at(token, 0)) != spelling.text.front()) return false;
  if (spelling.match == Match::Prefix) return starts_with_ignoring_case(token, spelling.text);
  if (spelling.match == Match::Whole) return equals_ignoring_case(token, spelling.text);
  return token == spelling.text;
}

/// The prefix and two digits.
bool is_ridata_key(std::string_view token) {
  const std::string_view number = drop(token, kRiDataPrefix.size());
  return number.size() == 2 && is_digit(number[0]) && is_digit(number[1]) &&
         starts_with_ignoring_case(token, kRiDataPrefix);
}

// The table comes first and its first match wins, then the RIDATA_ keys, then the tag keywords. A
// new prefix in the table can therefore hide a tag keyword.
Key key_of(std::string_view token) {
  for (const KeySpelling& spelling : kKeys) {
    if (matches(token, spelling)) return spelling.key;
  }
  if (is_ridata_key(token)) return Key::RiData;
  return tag_of_keyword(token) ? Key::Tag : Key::Other;
}

/// The first number of the text; 0 if it is negative.
std::int32_t declared_peak_count(std::string_view text) {
  // For "Peaks: -3" the text ahead of the first digit ends in a minus sign, so the result is 0,
  // and read_peak_lines() then gives Unusable without reading a line.
  const std::string_view before = take_while(text, [](char c) { return !is_digit(c); });
  return before.ends_with('-') ? 0 : leading_int(text);
}

std::int32_t cas_field_of(std::string_view text) {
  const bool negated = consume(text, "-");
  const std::uint32_t number = parse_cas_number(text);
  // Negating as unsigned wraps around instead of overflowing: 5 becomes 0xFFFFFFFB, which is -5 in
  // the signed field.
  return static_cast<std::int32_t>(negated ? 0U - number : number);
}

// Reads one entry from its name up to its peaks. Plain values go straight into the record, while
// what several lines may contribute to, such as the precursor, the retention indices and the exact
// mass, is gathered in members and settled in read_peaks() and finish(). An object serves one
// entry only, as nothing sets these members back.
class MspEntry {
 public:
  MspEntry(LineReader& lines, const ReadOptions& options, SpectrumRecord& record)
      : lines_(lines),
        options_(options),
        record_(record),
        ridata_(buffer_of(record.ridata, record.ridata_size)),
        type_(options.kind) {
    // store_ridata() sets the count only when a RIDATA_ line turns up, so an entry without one
    // needs the 0 from here.
    record.ridata_count = 0;
  }

  // The line that declares the number of peaks ends the keys, and the peaks are read from there. A
  // file that ends before such a line gives None, whatever keys were stored.
  Entry read() {
    if (!read_name()) return Entry::None;
    // Keys can change only the name of a peptide; see name_after_peptide_tags().
    const std::string_view name = field_text(record_.name);
    // Underscores and the name "?" mark names that the tags may still change, so for these the
    // values are stored even if only the name is wanted.
    skims_ = options_.name_only && name != "?" && !contains(name, '_');
    int tokenless = 0;
    while (Line line = lines_.read_text_line()) {
      // The next entry begins before any peak count was seen, so this one is complete without
      // peaks.
      if (is_msp_name_line(line.text)) return finish_without_peaks(line);
      std::string_view rest = line.text;
      const std::string_view first_token = kMspSeparators.take_token(rest);
      tokenless = first_token.empty() ? tokenless + 1 : 0;
      if (tokenless == kMaxTokenlessLines) break;
      // Only a comment may be longer than the line limit; its remainder is skipped below. Any
      // other cut line ends the reading with None.
      if (line.kind == LineKind::Cut && key_of(first_token) != Key::Comment) break;
      if (const auto declared = read_keys(first_token, rest)) return finish(read_peaks(*declared));
      lines_.skip_rest_of(line);
    }
    return Entry::None;
  }

 private:
  bool read_name() {
    for (int i = 0; i < kLinesBeforeName; ++i) {
      const Line line = lines_.read_text_line();
      std::string_view rest = line.text;
      if (starts_with_ignoring_case(kMspSeparators.take_token(rest), "NAME")) {
        copy_bounded(record_.name, trim(rest));
        lines_.skip_rest_of(line);
        return true;
      }
      // Tested after the name, so a name on a line this long is still accepted.
      if (!line || line.text.size() == kLineLimit) break;
    }
    return false;
  }

  /// Gives the number of peaks if the line declares it.
  std::optional<std::int32_t> read_keys(std::string_view token, std::string_view rest) {
    // A token that is no key is passed over alone, and the next one is tried as a key, so several
    // keys can share a line.
    for (; !token.empty(); token = kMspSeparators.take_token(rest)) {
      const Key key = key_of(token);
      if (key == Key::PeakCount) return declared_peak_count(rest);
      if (key != Key::Other && key < Key::Tag) {
        // The value is taken even when skimming, or it would be tried as a key in the next round.
        const std::string_view value = kMspSeparators.take_token(rest);
        if (!skims_) store_value(key, value);
      } else if (key != Key::Other) {
        if (!skims_) store_text(key, token, trim_left(rest));
        break;
      }
    }
    return std::nullopt;
  }

  void store_value(Key key, std::string_view value) {
    switch (key) {
      case Key::Formula:
        // "<not available>"
        return copy_bounded(record_.formula, equals_ignoring_case(value, "<not") ? "" : value);
      case Key::MolecularWeight:
        record_.mw = static_cast<std::uint32_t>(leading_int(value));
        // A provisional mass: finish() replaces it when the entry states an exact mass or, unless
        // skimming, when one can be computed from the formula.
        record_.exact_mass = parse_mass_packed(value).value_or(0);
        return;
      case Key::ExactMass:
        // Kept out of the record so that it wins over the molecular weight whichever line comes
        // first.
        exact_mass_ = parse_mass_packed(value);
        return;
      case Key::Id:
        record_.id_low = static_cast<std::uint32_t>(leading_int(value));
        return;
      case Key::CompoundId:
        record_.compound_id = static_cast<std::uint32_t>(leading_int(value));
        return;
      case Key::CompoundHash:
        return copy_bounded(record_.compound_hash, value);
      case Key::Cas:
        record_.cas = cas_field_of(value);
        return;
      case Key::Representative:
        if (const auto number = leading_int(value); number >= 1 && number <= kMaxRepresentative) {
          // Shares the field with the CAS number, the sign telling them apart; the later of the
          // two lines wins. A number out of range leaves the field as it was.
          record_.cas = -number;
        }
        return;
      case Key::LibraryNumber:
        record_.library_number = static_cast<std::uint32_t>(leading_int(value));
        return;
      default:
        return;
    }
  }

  void store_text(Key key, std::string_view token, std::string_view text) {
    // is_ridata_key() has made sure that exactly two digits follow the prefix, so "RIDATA_01"
    // passes on "01".
    if (key == Key::RiData) return store_ridata(token.substr(kRiDataPrefix.size()), text);
    if (key == Key::Comment) {
      copy_bounded(record_.comment, text);
      parse_comment_precursor(text, precursor_);
      comment_ri_ = find_ri_in_text(text);
    } else if (key == Key::Synonym) {
      store_synonym(text);
    } else if (const std::optional<std::string> field = key_value_to_tag(token, text)) {
      store_synonym(*field);
    }
  }

  void store_ridata(std::string_view number, std::string_view text) {
    text = trim(text);
    // For number 01 the text "NA" stands for no data, and "01" is stored alone. Under other
    // numbers "NA" is kept.
    ridata_.append(std::string(number).append(number == "01" && text == "NA" ? "" : text));
    record_.ridata_count = ridata_.count();
  }

  void store_synonym(std::string_view text) {
    const std::optional<Tag> tag = parse_tag_code(text);
    // Declared out here because the text may become a view of it, which has to stay valid until
    // append_tag() below.
    std::string rounded;
    if (tag == Tag::PrecursorMz) {
      rounded = tagged_field(*tag, round_number_list(tag_value(text), options_.precursor_decimals));
      text = rounded;
    } else if (tag == Tag::RetentionIndex) {
      parse_ri_list_text(ri_tags_.list, tag_value(text));
      ++ri_tags_.tag_count;
    }
    // Runs after the rounding, so the precursor gathered here has the same decimals as the stored
    // tag.
    if (tag) apply_tag_to_precursor_info(text, precursor_);
    // Recognized tags are stored regardless of the option; it decides only about ordinary
    // synonyms.
    if (tag || options_.keep_synonyms) append_tag(record_, text);
  }

  PeaksRead read_peaks(std::int32_t declared) {
    // The precursor, charge and spectrum type must be settled before the peaks, because
    // mz_decimals() is given the record and the type to decide whether accurate peaks are kept.
    store_picked_precursor(precursor_, options_, record_);
    peptide_info_from_entry(record_);
    if (!precursor_.charges.empty()) {
      record_.charge = pick_charge(precursor_);
    } else if (record_.polarity == 0) {
      // Used only when no charge was gathered and the record has no polarity yet.
      record_.polarity = precursor_.polarity;
    }
    type_.add_stated(precursor_.spectrum_type);
    return read_peak_lines(lines_, PeakSyntax::Msp, declared, options_,
                           type_.mz_decimals(record_, options_), record_);
  }

  Entry finish_without_peaks(const Line& next_name) {
    // Leaves the name line unread for the next call, which looks for it first.
    lines_.seek(next_name.start);
    store_picked_precursor(precursor_, options_, record_);
    store_zero_peak(record_);
    return finish({Entry::Empty});
  }

  // Both ways of ending an entry with a declared count or a following name come through here,
  // after the precursor has been stored. The threshold note goes last, so it is added to the
  // finished comment.
  Entry finish(const PeaksRead& peaks) {
    type_.mark_without_precursor(record_);
    if (record_.precursor_mz != 0) store_precursor_type();
    // The formula is only a fallback. It has to wait until now, since its line may come after any
    // other key.
    if (!exact_mass_ && !skims_) exact_mass_ = formula_mass_packed(field_text(record_.formula));
    if (exact_mass_) record_.exact_mass = *exact_mass_;
    name_after_peptide_tags(precursor_, record_);
    if (options_.ri_hint) merge_ri_lists(record_, ri_tags_, comment_ri_, *options_.ri_hint);
    note_threshold_used(record_, peaks.threshold_used);
    return peaks.entry;
  }

  void store_precursor_type() {
    auto code = PrecursorTypeCode::unpack(precursor_.precursor_type());
    // A code with parts but without an MS level is taken as level 1.
    if (code.ms_level == 0 && !code.parts.empty()) code.ms_level = 1;
    record_.precursor_type = code.pack();
  }

  LineReader& lines_;
  const ReadOptions& options_;
  SpectrumRecord& record_;
  TextListWriter ridata_;
  SpectrumType type_;
  PrecursorInfo precursor_;
  RiTags ri_tags_;
  std::optional<RetentionIndex> comment_ri_;
  // Empty until an exact mass is stated, so that finish() can tell a missing one from a value of
  // 0.
  std::optional<std::uint32_t> exact_mass_;
  bool skims_ = false;  ///< the values of the keys are not needed
};

}  // namespace

Entry read_msp_spectrum(Source& source, const ReadOptions& options, SpectrumRecord& record) {
  return MspEntry(source.lines, options, record).read();
}

}  // namespace radida::formats
