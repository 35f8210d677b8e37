// Collects what comments and tags say about a precursor, and picks among it.
#include "storage/annotation/precursor_info.h"

#include <fmt/format.h>

#include "base/numbers.h"
#include "base/text.h"
#include "storage/annotation/peptide_name.h"
#include "storage/annotation/scan_filter.h"
#include "storage/spectrum/comment_fields.h"
#include "storage/spectrum/names/name_list.h"
#include "storage/spectrum/stored_number.h"
#include "storage/spectrum/tag_area.h"

namespace radida {
namespace {

// Gathers candidate m/z values and charges into a PrecursorInfo with one slot per source, and
// leaves the choice among them for later. Comments are read by parse_comment_precursor, and each
// tag goes through apply_tag_to_precursor_info. The order of tags can matter, because some steps
// depend on what an earlier tag has set. The pick functions then walk a fixed order of sources and
// take the first usable value. set_precursor_tag and name_after_peptide_tags write back to the
// record, so they need the gathered values first.
constexpr std::size_t kLongestPeptideText = 255;
// pick_precursor_mz passes over any value below this.
constexpr double kLowestPrecursorMz = packed_f32_to_dbl(kFirstPackedValue);

// Sources in the order in which they are tried. Count gives the array sizes, so a new source needs
// a place in both tables below.
struct Priority {
  std::array<MzSource, static_cast<std::size_t>(MzSource::Count)> mz;
  std::array<ChargeSource, static_cast<std::size_t>(ChargeSource::Count)> charge;
};

constexpr Priority kTextPriority = {
    {MzSource::ExactKey, MzSource::ParentKey, MzSource::Tag, MzSource::StoredHundredths,
     MzSource::ScanFilter, MzSource::StoredPacked},
    {ChargeSource::ChargeKey, ChargeSource::ChargeTag, ChargeSource::PrecursorType,
     ChargeSource::PeptideName, ChargeSource::Stored, ChargeSource::Pathway}};

// Besides putting the stored values first, this order moves the charge tag behind the precursor
// type and the peptide name.
constexpr Priority kStoredPriority = {
    {MzSource::StoredPacked, MzSource::ExactKey, MzSource::ParentKey, MzSource::Tag,
     MzSource::StoredHundredths, MzSource::ScanFilter},
    {ChargeSource::Stored, ChargeSource::ChargeKey, ChargeSource::PrecursorType,
     ChargeSource::PeptideName, ChargeSource::ChargeTag, ChargeSource::Pathway}};

const Priority& orders_of(PrecursorPriority priority) {
  return priority == PrecursorPriority::Text ? kTextPriority : kStoredPriority;
}

/// The first value of `key` that `parse` accepts. The key ends in '=' and counts, in any case, at
/// the start of a word.
template <typename Parse>
auto first_number_of(std::string_view comment, std::string_view key, Parse parse)
    -> decltype(parse(comment)) {
  // Stops at each '=' and compares the key backwards from there, which allows any case without a
  // lowered copy of the comment.
  for (std::size_t at = comment.find('='); at != kNotFound; at = comment.find('=', at + 1)) {
    const std::size_t value = at + 1;
    if (!ends_with_ignoring_case(comment.substr(0, value), key)) continue;
    // At the comment's start there is no character before the key to test: for "Charge=", `value`
    // is then 7, the key's own length.
    if (value > key.size() && !is_space(comment[value - key.size() - 1])) continue;
    // A value that cannot be parsed does not end the search; a later occurrence of the key may
    // still supply one.
    if (const auto token = parse(comment.substr(value))) return token;
  }
  return std::nullopt;
}

struct ListedNumber {
  double value = 0;
  std::string_view text_from_here;  ///< the number and all that follows it
  bool ends_list = false;
};

/// Of a list such as "445.1, 300.2;120".
std::optional<ListedNumber> last_listed_number(std::string_view list) {
  std::optional<ListedNumber> last;
  for (bool more = true; more;) {
    list = trim_left(list);
    const std::string_view start = list;
    const std::optional<double> value = take_double(list);
    // Text that is no number ends the list but keeps the number before it: "445.1, x" gives 445.1,
    // with ends_list false.
    if (!value) break;
    // The end is tested before blanks are trimmed, so even a trailing blank makes ends_list false.
    last = {*value, start, list.empty()};
    list = trim_left(list);
    more = consume(list, ",") || consume(list, ";");
  }
  return last;
}

void note_charge(PrecursorInfo& info, ChargeSource source, IonCharge charge) {
  // Zero means that no charge was found and must not wipe out one already noted for this source.
  if (charge != 0) info.charges[source] = charge;
}

bool lacks_level(const PrecursorTypeCode& code) {
  return !code.parts.empty() && code.ms_level == 0;
}

void apply_spectrum_type(std::string_view value, PrecursorInfo& info) {
  int level = 1;
  if (starts_with_ignoring_case(value, "in-source")) {
    info.spectrum_type |= kInSourceSpectrumType;
  } else if (starts_with_ignoring_case(value, "accurate")) {
    info.spectrum_type |= kInSourceSpectrumType | kAccurateSpectrumType;
  } else {
    info.spectrum_type |= kOtherSpectrumType;
    // The level is read from the text only for a precursor type that is already noted and has no
    // level yet, so the order of the two tags matters.
    if (lacks_level(info.type)) level = ms_level_of_spectrum_type(value);
    if (info.pathway_type && lacks_level(*info.pathway_type)) {
      level = ms_level_of_spectrum_type(value);
      info.pathway_type->ms_level = level;
    }
  }
  info.type.ms_level |= level;
}

void apply_precursor_type(std::string_view value, PrecursorInfo& info) {
  note_charge(info, ChargeSource::PrecursorType, parse_precursor_charge(value));
  // The first type that yields any parts is kept, whereas the charge above is replaced by each
  // later tag that states one.
  if (info.type.parts.empty()) info.type.parts = classify_precursor_type(value);
}

void apply_precursor_mz(std::string_view value, PrecursorInfo& info) {
  const std::optional<ListedNumber> last = last_listed_number(value);
  // The list "445.1, 300.2;120" gives 120. A last value below 1.0 is ignored and leaves the slot
  // as it was.
  if (last && last->value >= 1.0) info.mz[MzSource::Tag] = last->value;
}

void apply_charge(std::string_view value, PrecursorInfo& info) {
  const IonCharge charge = to_charge(take_int(value).value_or(0));
  // take_int has moved `value` past the number, so this looks at what follows: "2x" is refused, "2
  // x" is taken.
  if (value.empty() || value.front() == ' ') note_charge(info, ChargeSource::ChargeTag, charge);
}

void apply_pathway(std::string_view value, PrecursorInfo& info) {
  const std::optional<IonCharge> charge = pathway_charge(value);
  if (!charge) return;
  note_charge(info, ChargeSource::Pathway, *charge);
  if (!info.pathway_type || info.pathway_type->parts.empty()) {
    info.pathway_type = PrecursorTypeCode{classify_precursor_type(value)};
  }
}

void keep_first(std::string& kept, std::string_view value) {
  // A value that came out empty does not count as the first, so a later tag can still fill the
  // field.
  if (!kept.empty()) return;
  kept = trim_right(value.substr(0, value.find(kNameSeparator))).substr(0, kLongestPeptideText);
}

/// In a full tag area the number gives up decimal places.
void replace_last_listed_mz(SpectrumRecord& record, std::string_view number) {
  const std::optional<ListedNumber> last =
      last_listed_number(find_tag(record, Tag::PrecursorMz).value_or(""));
  // The replacement covers everything from the number onwards, so any text after it would be lost.
  if (!last || !last->ends_list) return;
  // The old number's characters can be used again: if it was "120" and 2 more fit, "445.12" is cut
  // to the 5 characters "445.1".
  const std::size_t room = last->text_from_here.size() + free_tag_room(record);
  if (number.size() > room) {
    number = number.substr(0, room);
    // A cut before the decimal point would change the magnitude, "445.12" becoming "44", so the
    // old number stays instead.
    if (!contains(number, '.')) return;
  }
  replace_tag_text(record, last->text_from_here, number);
}

}  // namespace

void parse_comment_precursor(std::string_view comment, PrecursorInfo& info) {
  if (const auto exact = first_number_of(comment, "Mz_exact=", parse_mz_token)) {
    info.mz[MzSource::ExactKey] = exact->value;
  }
  if (const auto parent = first_number_of(comment, "Parent=", parse_mz_token)) {
    info.mz[MzSource::ParentKey] = parent->value;
  }
  if (const auto filter = parse_scan_filter(comment)) {
    if (filter->polarity != 0) info.polarity = filter->polarity;
    // A filter may give a polarity without a usable m/z, so the two are tested separately.
    if (filter->precursor_mz > 1.0) info.mz[MzSource::ScanFilter] = filter->precursor_mz;
  }
  if (const auto charge = first_number_of(comment, "Charge=", parse_int_token)) {
    note_charge(info, ChargeSource::ChargeKey, to_charge(charge->value));
  }
}

void apply_tag_to_precursor_info(std::string_view tag, PrecursorInfo& info) {
  const std::optional<Tag> code = parse_tag_code(tag);
  // A tag with an unknown code leaves `info` unchanged.
  if (!code) return;
  const std::string_view value = trim_left(tag_value(tag));
  switch (*code) {
    case Tag::SpectrumType:
      return apply_spectrum_type(value, info);
    case Tag::PrecursorType:
      return apply_precursor_type(value, info);
    case Tag::PrecursorMz:
      return apply_precursor_mz(value, info);
    case Tag::Charge:
      return apply_charge(value, info);
    case Tag::PeptideSequence:
      return keep_first(info.peptide_sequence, value);
    case Tag::PeptideMods:
      return keep_first(info.peptide_mods, value);
    case Tag::MsnPathway:
      return apply_pathway(value, info);
    default:
      return;
  }
}

std::optional<PickedPrecursor> pick_precursor_mz(const PrecursorInfo& info,
                                                 PrecursorPriority priority) {
  for (const MzSource source : orders_of(priority).mz) {
    const double mz = info.mz[source];
    // A value outside the packed range is skipped, not clamped, and the next source gets its turn.
    if (mz >= kLowestPrecursorMz && fits_packed_f32(mz)) {
      return PickedPrecursor{source, dbl_to_packed_f32(mz)};
    }
  }
  return std::nullopt;
}

IonCharge pick_charge(const PrecursorInfo& info, PrecursorPriority priority) {
  for (const ChargeSource source : orders_of(priority).charge) {
    const IonCharge charge = info.charges[source];
    if (charge == 0) continue;
    // A charge may have been stored without its sign, which the peptide's name still has.
    const IonCharge named = info.charges[ChargeSource::PeptideName];
    // A stored 2 with -2 in the name gives -2. With -3 in the name the sizes differ, and the
    // stored 2 stands.
    return source == ChargeSource::Stored && named < 0 && named == -charge ? named : charge;
  }
  return 0;
}

void set_precursor_tag(const PrecursorInfo& info, SpectrumRecord& record, MzSource picked,
                       int decimals) {
  const double mz = info.mz[picked];
  if (info.mz.has(MzSource::Tag)) {
    // When the tag itself was picked the values are equal, and its text stays as written.
    if (mz != info.mz[MzSource::Tag]) {
      replace_last_listed_mz(record, format_trimmed_number(mz, decimals));
    }
  } else if (!info.mz.has(MzSource::ExactKey) && !info.mz.has(MzSource::ParentKey)) {
    append_tag(record, tagged_field(Tag::PrecursorMz, format_trimmed_number(mz, decimals)));
  }
}

void name_after_peptide_tags(const PrecursorInfo& info, SpectrumRecord& record) {
  const IonCharge charge = pick_charge(info);
  if (info.peptide_sequence.empty() || info.peptide_mods.empty() || charge == 0) return;

  const std::string_view old_name = field_text(record.name);
  const std::optional<PeptideName> peptide = parse_peptide_name(old_name);
  // Only the placeholder "?" or a peptide name that already has a modification part is replaced;
  // other names stay.
  if (old_name != "?" && !(peptide && peptide->has_mods_part())) return;

  const std::string name =
      fmt::format("{}/{}_{}", info.peptide_sequence, int{charge}, info.peptide_mods);
  // The strict comparison leaves a byte for the terminator. A name that is too long is dropped
  // whole, since a cut one would misstate the modifications.
  if (name.size() < sizeof record.name) copy_bounded(record.name, name);
}

}  // namespace radida
