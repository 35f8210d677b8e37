// Labels of backbone fragments, precursor ions and unassigned peaks.
#include "msms/peptide/fragment_label.h"

#include <algorithm>
#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "msms/peptide/label_text.h"

namespace radida::msms {
namespace {

// Turns one fragment label into an Annotation in two stages. First take_apart records what the
// text says in a FragmentText, then the charge, the position and the judging functions work out
// what that means for the peptide at hand. Schemes that resolve glycans go through
// resolve_glycopeptide. The others go through judge_stability, or drop most of the detail if the
// fragment is glycosylated. Nothing is kept between calls.
constexpr std::int8_t kHighestFragmentCharge = 31;

enum class Glycan : std::uint8_t { None, Core, Other };

/// A label taken apart, before it is judged.
struct FragmentText {
  Ion ion = Ion::None;  ///< Isotope or Starred when it is so marked, else as the first letter says
  Ion letter = Ion::None;
  int number = 0;
  bool primed = false;
  Glycan glycan = Glycan::None;
  bool has_loss = false;
  std::int8_t charge = 0;
  std::uint8_t isotope = 0;

  bool is_glycosylated() const { return primed || glycan != Glycan::None; }
};

/// Reads what follows the ion's number, without a brace group.
void read_marks(FragmentText& text, std::string_view marks) {
  // Only a sign directly after the number counts as a loss. "+i" passes this test too, so
  // parse_fragment_label must also look at the ion, which the loop below turns into Isotope.
  text.has_loss = marks.starts_with('-') || marks.starts_with('+');
  marks = without_doubt_mark(marks);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const char mark = marks[i];
    if (mark == '*') text.ion = Ion::Starred;
    if (mark == '*' || mark == '?') text.primed = false;
    if (mark == '^') text.charge = charge_after_caret(marks.substr(i));
    if (mark == 'i' && char_at(marks, i + 1) != 'T') {  // "iTRAQ" is a loss
      text.ion = Ion::Isotope;
      // The text is cut just after the 'i' because the suffix has to stand at the end: "-H2O+2i"
      // gives 8 + 2 = 10. Without a sign before the digits the offset stays 0, not known.
      const std::optional<IsotopeSuffix> suffix = parse_isotope_suffix(marks.substr(0, i + 1));
      text.isotope = suffix ? suffix->isotope : 0;
    }
  }
}

FragmentText take_apart(std::string_view label) {
  FragmentText text;
  // The enumerators are the letters themselves, so the cast is the whole lookup. The label must
  // not be empty.
  text.ion = text.letter = static_cast<Ion>(label.front());
  label.remove_prefix(1);
  text.primed = consume(label, "'");
  text.number = leading_int(take_while(label, is_digit));

  const std::size_t open = label.find('{');
  const std::size_t close = label.find('}');
  // An absent '{' is found at the largest index, so the second test also covers a lone '}'.
  if (close == kNotFound || open > close) {
    read_marks(text, label);
    return text;
  }
  // A sign just before the brace belongs to the group. It is left out of the marks below, or
  // "b'3+{G}" would be read as a loss.
  const bool has_sign = open > 0 && contains("+-", label[open - 1]);
  const std::string_view group = label.substr(open, close + 1 - open);
  text.glycan = has_sign && (group == "{G}" || group == "{G2}") ? Glycan::Core : Glycan::Other;
  read_marks(
      text,
      std::string(label.substr(0, has_sign ? open - 1 : open)).append(label.substr(close + 1)));
  return text;
}

std::int8_t charge_of(const FragmentText& text, double mz, const LabelContext& context) {
  if (is_backbone(text.ion)) return std::clamp<std::int8_t>(text.charge, 1, kHighestFragmentCharge);
  if (text.letter != Ion::Precursor) return std::max<std::int8_t>(text.charge, 1);
  // Nearer to the precursor than any other charge state can be, a peak has the precursor's charge.
  const double centre = context.precursor_mz;
  // For charge 2 at m/z 600 the reach is 600 / 3 = 200. The same mass with charge 3 would lie near
  // 400, so the open range from 400 to 800 stops short of it.
  const double reach = centre / (context.peptide.charge + 1);
  const bool near = centre >= 1.0 && mz > centre - reach && mz < centre + reach;
  return text.charge == 0 && near ? saturate<std::int8_t>(context.peptide.charge) : std::int8_t{0};
}

std::int16_t position_of(const FragmentText& text, const Peptide& peptide) {
  // Isotope and starred peaks get 0 here, while a loss keeps its position, because text.ion still
  // holds its letter.
  if (!is_backbone(text.ion) || text.number < 1 || text.number >= peptide.length) return 0;
  // A y ion is counted from the far end: y3 of 10 residues gives 7, the same cleavage as b7.
  return saturate<std::int16_t>(text.ion == Ion::Y ? peptide.length - text.number : text.number);
}

/// Whether the fragment counts as one that keeps its charge.
bool is_stable(const Annotation& fragment, Ion series, const LabelContext& context) {
  constexpr int kShortestStableB = 4;
  const Peptide& peptide = context.peptide;
  const std::string_view residues = peptide.residues;
  // Position 0 must leave here, since it does not say which residues the fragment holds.
  if (fragment.position == 0 || !(context.by_stability || peptide.itraq_removed)) return false;
  if (series == Ion::Y) return has_basic_residue(drop(residues, fragment.position));
  // A b ion after a loss has Ion::Loss by now, so without iTRAQ removal it is not tested. The y
  // ions are tested after a loss too, because they are chosen by series.
  const bool tested =
      peptide.itraq_removed || (fragment.ion == Ion::B && fragment.position >= kShortestStableB);
  return tested && has_basic_residue(residues.substr(0, fragment.position));
}

void judge_stability(Annotation& fragment, Ion series, const LabelContext& context) {
  const bool stable = is_stable(fragment, series, context);
  fragment.traits.set(Trait::Basic, stable);
  const bool has_backbone =
      is_backbone(fragment.ion) || (fragment.ion == Ion::Loss && fragment.position != 0);
  // Position 1 is marked even when the fragment is basic. A '?' with a loss has position 0 and is
  // left alone.
  if (context.peptide.itraq_removed && context.peptide.is_basic && has_backbone &&
      (fragment.position == 1 || !stable)) {
    fragment.traits.set(kUnstable);
  }
}

/// A prime says that the fragment keeps the glycan's core; any other sugar makes it an odd one.
void judge_series(Annotation& fragment, const FragmentText& text) {
  // So "b'3", "b'3+{G}" and "b3+{G}" are plain, but "b'3-H2O" is not.
  const bool plain = text.primed ? text.glycan == Glycan::Core ||
                                       (text.glycan == Glycan::None && fragment.ion != Ion::Loss)
                                 : text.glycan != Glycan::Other;
  fragment.nonstandard = !plain;
  if (!plain) return;
  if (text.ion == Ion::A) fragment.series = FragmentSeries::A;
  if (text.ion == Ion::B) fragment.series = FragmentSeries::B;
  if (text.ion == Ion::Y) fragment.series = FragmentSeries::Y;
}

void resolve_glycopeptide(Annotation& fragment, const FragmentText& text) {
  if (is_backbone(text.ion)) judge_series(fragment, text);
  if (text.ion == Ion::Isotope && is_backbone(text.letter) && text.isotope != 0) {
    fragment.isotope = text.isotope;
    if (text.primed) fragment.family = IsotopeFamily::PrimedFragment;
    fragment.resolve_isotope();
  }
  // This must follow judge_series, which still needs to see Ion::Loss. A resolved isotope peak
  // keeps its own ion type.
  if (text.is_glycosylated() && (is_backbone(fragment.ion) || fragment.ion == Ion::Loss)) {
    fragment.ion = Ion::GlycoFragment;
  }
}

}  // namespace

Annotation parse_fragment_label(std::string_view label, double mz, const LabelContext& context) {
  const FragmentText text = take_apart(label);
  const bool is_loss = text.has_loss && (is_backbone(text.ion) || text.ion == Ion::Unassigned);
  Annotation fragment{.ion = is_loss ? Ion::Loss : text.ion,
                      .charge = charge_of(text, mz, context),
                      .position = position_of(text, context.peptide)};
  if (resolves_glycans(context.scheme)) {
    resolve_glycopeptide(fragment, text);
  } else if (text.is_glycosylated()) {
    return fragment.unresolved();
  } else {
    judge_stability(fragment, text.ion, context);
  }
  return fragment;
}

}  // namespace radida::msms
