// Labels of glycan ions.
#include "msms/peptide/glycan_label.h"

#include "base/text.h"

namespace radida::msms {
namespace {

// Recognises glycan labels by how they begin, splits off charge and isotope suffix, and classifies
// the ion by the letters in its name. parse_charge_and_isotope has to run first, because the
// describe functions take a different path once the ion is marked as an isotope. resolve_isotope
// has to run last, because it acts on the family and the nonstandard flag that they set. The
// series name is a view into the caller's label.
bool is_y_label(std::string_view label) {
  return label.starts_with('Y') && is_digit(char_at(label, 1));
}

bool is_brace_label(std::string_view label) {
  return label.starts_with('{') && contains(label, '}');
}

bool is_formula_label(std::string_view label) {
  return label.starts_with('C') && contains(label, 'H');
}

/// Whether `sugar` stands in the composition by itself, not as the beginning of a longer name.
bool has_sugar(std::string_view composition, std::string_view sugar) {
  for (std::size_t at = composition.find(sugar); at != kNotFound;
       at = composition.find(sugar, at + 1)) {
    // "F" is found in "H2F1" but not in "H2Fx". After a miss the search goes on, as the sugar may
    // still follow by itself.
    const char next = char_at(composition, at + sugar.size());
    if (next == '\0' || is_upper(next) || is_digit(next)) return true;
  }
  return false;
}

bool is_hexoses(std::string_view composition) {
  // "Hx" is tried first, since taking "H" from "Hx2" would leave "x2" and fail.
  if (!consume(composition, "Hx") && !consume(composition, "H")) return false;
  take_while(composition, is_digit);
  return composition.empty();
}

int glycan_composition_kind(std::string_view composition) {
  const auto has = [composition](std::string_view sugar) { return has_sugar(composition, sugar); };
  if (is_hexoses(composition)) return kOxoniumMarker;
  // These go before the phosphates, so a composition with both counts as diagnostic.
  if (has("F") || has("So") || has("Sf")) return kOxoniumDiagnostic;
  return has("Po") || has("Ph") ? kOxoniumMarker : kOxoniumCommon;
}

int glycan_y_kind(std::string_view label) {
  // An F anywhere in the label decides the kind, before Y1 is looked for.
  if (const std::size_t at = label.find('F'); at != kNotFound) {
    return is_lower(char_at(label, at + 1)) ? 0 : kFucosylatedY;
  }
  if (!consume(label, "Y1")) return 0;
  if (consume(label, "^") && take_while(label, is_digit).empty()) return 0;
  if (label.empty()) return kY1;
  const std::optional<IsotopeSuffix> suffix = parse_isotope_suffix(label);
  // The suffix must follow the name or charge directly: "Y1^2+i" leaves "+i" and matches, while
  // "Y1-H2O+i" and "Y12" give 0.
  return label == "i" || (suffix && suffix->start == 0) ? kY1Isotope : 0;
}

/// What all glycan labels have: a charge, a name and perhaps an isotope suffix.
ParsedLabel parse_charge_and_isotope(std::string_view label) {
  label = without_doubt_mark(label);
  ParsedLabel parsed{.annotation = {.charge = 1}, .series_name = label};
  // A caret that is absent or stands last leaves the charge at 1.
  if (const std::size_t caret = label.find('^'); caret < label.size() - 1) {
    parsed.annotation.charge = charge_after_caret(label.substr(caret));
  }
  if (const std::optional<IsotopeSuffix> suffix = parse_isotope_suffix(label)) {
    parsed.annotation.ion = Ion::Isotope;
    parsed.annotation.isotope = suffix->isotope;
    // "Y1^2+i" becomes "Y1^2", which is also the series name of the peak it is an isotope of.
    parsed.series_name = label.substr(0, suffix->start);
  }
  return parsed;
}

void describe_y_ion(Annotation& annotation, std::string_view label, bool marks_y1_isotopes) {
  const int kind = glycan_y_kind(label);
  if (annotation.is_isotope()) {
    annotation.family = IsotopeFamily::GlycanY;
    if (marks_y1_isotopes && kind == kY1Isotope) annotation.position = kY1Isotope;
  } else {
    annotation.ion = Ion::GlycanY;
    // "Y1i" has no sign, so it is not parsed as an isotope although its kind says so; its position
    // stays 0.
    if (kind != kY1Isotope) annotation.position = static_cast<std::int16_t>(kind);
  }
}

void describe_oxonium_ion(Annotation& annotation, std::string_view label) {
  // A formula such as "C8H14NO5" has no composition to read and gets kind 0, which set_oxonium
  // makes weightless.
  const int kind =
      is_brace_label(label) ? glycan_composition_kind(label.substr(1, label.find('}') - 1)) : 0;
  if (annotation.is_isotope()) {
    annotation.family = IsotopeFamily::Oxonium;
    // resolve_isotope then makes the peak weightless instead of resolving it.
    annotation.nonstandard = kind == 0 || kind == kOxoniumCommon;
  } else {
    annotation.set_oxonium(kind);
  }
}

void describe_glycan_like_peak(Annotation& annotation) {
  // This overwrites an Ion::Isotope set by the suffix, so resolve_isotope leaves the peak alone
  // while its offset is kept.
  annotation.ion = Ion::Unassigned;
  annotation.position = kGlycanLike;
  annotation.family = IsotopeFamily::Oxonium;
  annotation.traits = Trait::Weightless;
  if (annotation.isotope == 0) annotation.isotope = kMonoisotopic;
}

}  // namespace

bool is_glycan_label(std::string_view label) {
  return is_y_label(label) || is_brace_label(label) || is_formula_label(label);
}

std::optional<ParsedLabel> parse_glycan_label(std::string_view label, bool marks_y1_isotopes) {
  const bool unassigned = label.starts_with('?') && is_brace_label(label.substr(1));
  if (!unassigned && !is_glycan_label(label)) return std::nullopt;
  ParsedLabel parsed = parse_charge_and_isotope(label);
  if (unassigned) {
    describe_glycan_like_peak(parsed.annotation);
  } else if (is_y_label(label)) {
    describe_y_ion(parsed.annotation, label, marks_y1_isotopes);
  } else {
    describe_oxonium_ion(parsed.annotation, label);
  }
  parsed.annotation.resolve_isotope();
  return parsed;
}

}  // namespace radida::msms
