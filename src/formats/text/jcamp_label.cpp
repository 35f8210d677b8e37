// The labelled data records of JCAMP-DX.
#include "formats/text/jcamp_label.h"

#include <optional>

#include "base/text.h"

namespace radida::formats {
namespace {

using enum JcampLabel;

// Splits a line at its first "=" and looks the label up in a table of spellings, with a comparison
// that passes over blanks and some punctuation. The parser then cuts comments, for which it needs
// the label of the line before, so the caller has to hand that on from line to line. The values
// are views into the caller's line, which must outlive them.
struct Spelling {
  std::string_view text;
  JcampLabel label;
};

// Spellings are compared as a whole, so NAME does not catch NAMES. The empty one matches "##=" and
// also a label made up of ignored characters alone.
constexpr Spelling kSpellings[] = {
    {"", Comment},
    {"TITLE", Title},
    {"JCAMP-DX", Version},
    {"JCAMP-CS", StructureBlock},
    {"DATA TYPE", DataType},
    {"DATE TYPE", DataType},
    {"END", End},
    {"XYDATA", PeakTable},
    {"PEAK TABLE", PeakTable},
    {"XYPOINTS", PeakTable},
    {"NPOINTS", PointCount},
    {"XFACTOR", XFactor},
    {"ORIGIN", Description},
    {"OWNER", Description},
    {"SAMPLE DESCRIPTION", Description},
    {"CAS NAME", CasName},
    {"NAMES", Names},
    {"NAME", Name},
    {"MOLFORM", Formula},
    {"CAS REGISTRY NO", CasNumber},
    {"MW", MolecularWeight},
    {"$RETENTION INDEX", RetentionIndex},
    {".NOMINAL MASS", NominalMass},
    {".MONOISOTOPIC MASS", MonoisotopicMass},
    {"INLET", Inlet},
    {".INLET", Inlet},
    {"IONIZATION MODE", IonizationMode},
    {".IONIZATION MODE", IonizationMode},
    {"SCAN RANGE", ScanRange},
    {".ACQUISITION RANGE", ScanRange},
    {"SPECTROMETER/DATA SYSTEM", Spectrometer},
    {"SPECTROMETER SYSTEM", Spectrometer},
    {".SPECTROMETER TYPE", SpectrometerType},
};

// "." and "$" are not among them, which is why the table lists both INLET and .INLET.
constexpr bool is_ignored(char c) { return contains(" \t-_\\/", c); }

/// What follows `label` in `text`; nothing when the text does not begin with it.
std::optional<std::string_view> after_label(std::string_view text, std::string_view label) {
  take_while(text, is_ignored);
  for (const char c : label) {
    if (is_ignored(c)) continue;
    if (text.empty() || to_upper(text.front()) != to_upper(c)) return std::nullopt;
    text.remove_prefix(1);
    // Ignored characters after the last letter go too: "MOL-FORM " leaves nothing behind MOLFORM
    // and so counts as equal.
    take_while(text, is_ignored);
  }
  return text;
}

JcampLine split_label(std::string_view line) {
  std::string_view rest = trim_left(line);
  if (!consume(rest, "##")) return {None, line};
  const std::size_t equals = rest.find('=');
  if (equals == kNotFound) return {Malformed, line};
  for (const Spelling& spelling : kSpellings) {
    if (jcamp_label_equal(rest.substr(0, equals), spelling.text)) {
      return {spelling.label, trim_left(rest.substr(equals + 1))};
    }
  }
  return {Unknown, line};
}

}  // namespace

JcampLine jcamp_parse_label(std::string_view line, JcampLabel previous, NameSynonyms synonyms) {
  auto [label, value] = split_label(line);
  // A line without a known label continues the CAS NAME before it. After such a label, "a$$b"
  // stays whole with Keep and becomes "a" with Cut.
  const bool in_cas_name =
      label == CasName || ((label == None || label == Unknown) && previous == CasName);
  if (!in_cas_name || synonyms == NameSynonyms::Cut) {
    if (trim_left(line).starts_with("$$")) return {InlineComment, {}};
    value = value.substr(0, value.find("$$"));
  }
  return {label, trim_right(value)};
}

bool jcamp_label_equal(std::string_view text, std::string_view label) {
  // A text that does not match gives an empty optional, which differs from an empty view, so this
  // holds only for a match with nothing left over.
  return after_label(text, label) == std::string_view();
}

bool jcamp_starts_with(std::string_view text, std::string_view label) {
  return after_label(text, label).has_value();
}

}  // namespace radida::formats
