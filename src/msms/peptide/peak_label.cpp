// Peak labels.
#include "msms/peptide/peak_label.h"

#include <algorithm>

#include "base/text.h"
#include "msms/peptide/fragment_label.h"
#include "msms/peptide/glycan_label.h"

namespace radida::msms {
namespace {

// Cuts a label down to its first explanation and hands it to the parser for its kind. The order of
// the tests matters: "Int" goes before "I", reporter losses such as "p-TMT" before precursors, and
// "?{H2}" before plain unassigned peaks, because the later test would accept the earlier label
// too.
constexpr std::size_t kLongestExplanation = 254;
constexpr std::string_view kInternal = "Int/";

std::string_view first_explanation(std::string_view label) {
  // The slash of "Int/" is part of the name, so the search starts behind it. In "y5/0.01,b3/0.2"
  // the first slash already ends the explanation.
  std::size_t end = label.find('/', label.starts_with(kInternal) ? kInternal.size() : 0);
  if (end == kNotFound) end = label.find(',');
  return label.substr(0, std::min(end, label.find('=')));
}

bool is_reporter_ion(std::string_view label) {
  return label.starts_with("iTRAQ") || label.starts_with("TMT");
}

bool is_reporter_loss(std::string_view label) {
  return label.starts_with("p-RP") || label.starts_with("p-TMT");
}

/// `text` is what follows the "Int".
Annotation parse_internal_fragment(std::string_view text) {
  const std::size_t isotope_mark = text.find('i');
  text = text.substr(0, isotope_mark);
  const std::int8_t charge = charge_after_caret(drop(text, text.rfind('^')));
  const bool is_isotope = isotope_mark != kNotFound;
  return {.ion = is_isotope ? Ion::Isotope : Ion::Internal,
          .charge = std::max<std::int8_t>(charge, 1),
          .nonstandard = is_isotope};
}

/// `text` is what follows the "I": a residue, then a letter for the variant, or "CAM".
bool is_immonium(std::string_view text) {
  if (!contains("ABCDEFGHIKLMNPQRSTUVWXYZ", char_at(text, 0))) return false;
  text.remove_prefix(1);
  const std::size_t variant_length = text.starts_with("CAM") ? 3 : 1;
  // "IKA" passes and "IKAB" does not; in "ICCAM" the three letters of "CAM" count as the variant.
  return is_upper(char_at(text, 0)) && !is_upper(char_at(text, variant_length));
}

}  // namespace

bool is_peak_label(std::string_view text) {
  return contains("?abcxyzpI", char_at(text, 0)) || is_reporter_ion(text) || is_glycan_label(text);
}

ParsedLabel parse_peak_annotation(std::string_view label, double mz, const LabelContext& context) {
  label = first_explanation(label);
  if (label.size() > kLongestExplanation) return {};
  if (consume(label, "Int")) return {parse_internal_fragment(label)};
  if (consume(label, "I")) return {{is_immonium(label) ? Ion::Immonium : Ion::None}};
  if (is_reporter_ion(label) || is_reporter_loss(label)) return {{Ion::Reporter}};
  if (const auto glycan = parse_glycan_label(label, context.marks_y1_isotopes)) {
    return resolves_glycans(context.scheme) ? *glycan
                                            : ParsedLabel{glycan->annotation.unresolved()};
  }
  // parse_fragment_label relies on this first letter. Labels with c, x or z pass is_peak_label but
  // end up as Ion::None.
  if (contains("?abpy", char_at(label, 0))) return {parse_fragment_label(label, mz, context)};
  return {};
}

}  // namespace radida::msms
