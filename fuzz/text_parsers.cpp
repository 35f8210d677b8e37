// Fuzzes the parsers of short texts. The first number chooses one; the body is the text, and after
// a form feed the spectrum that it is about or is tried on.
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "engine/constraints/constraints.h"
#include "msms/peptide/peak_label.h"
#include "spectrum_text.h"
#include "storage/annotation/modifications.h"
#include "storage/annotation/mods_value.h"
#include "storage/annotation/record_annotation.h"
#include "storage/formula/isotope_pattern.h"
#include "storage/formula/mass_keys.h"
#include "storage/formula/normalize.h"
#include "storage/spectrum/ri/record_ri.h"
#include "storage/spectrum/ri/ri_text.h"
#include "target.h"

namespace radida::fuzz {
namespace {

// Runs one of nine parsers on a short text, and some of them on a spectrum too. run cuts the body
// at the form feed, copies the text and builds the spectrum, then calls the parser that the first
// setting picks; the parser draws its own settings after that. Parsers that need a constraint
// block start from open_constraints and finish in apply. Results are mostly dropped, as the calls
// themselves are the test.
void formula(Input& input, std::string_view text, SpectrumRecord& /*spectrum*/) {
  std::vector<char> field = field_of(text);
  normalize_formula(field,
                    input.flag() ? HeavyHydrogen::Alphabetical : HeavyHydrogen::AfterHydrogen);
  formula_mass_packed(text);
  parse_mass_packed(text);
  // The isotope pattern gets the field as normalize_formula left it, while the two mass parsers
  // above get the raw text.
  calc_isotope_pattern(field_text(field));
}

void mass_query(Input& input, std::string_view text, SpectrumRecord& /*spectrum*/) {
  using enum MassQueryMode;
  using enum KeyRounding;
  std::vector<char> field = field_of(text);
  const Result<MassQuery> query =
      parse_mass_query(field, input.one_of(std::array{ExactMass, PeakMz, PeakRange, Precursor}));
  if (query) (void)mass_key_range(*query, input.one_of(std::array{Nearest, Up, Ceiling}));
}

void mods(Input& /*input*/, std::string_view text, SpectrumRecord& spectrum) {
  mods_parens_to_slashes(text);
  mods_codes_to_names(text);
  // Feeds the output of one conversion to its reverse, without the first character.
  mods_codes_to_names(drop(mods_names_to_codes(text).text, 1));
  mod_name_to_code(text);
  mod_code_to_name(text);
  // These four share one spectrum, so a later call sees whatever an earlier one changed in it.
  rewrite_comment_mods(spectrum);
  settle_charge_and_instrument(spectrum);
  peptide_info_from_entry(spectrum);
  peptide_info_from_spectrum(spectrum);
}

void retention_index(Input& input, std::string_view text, SpectrumRecord& spectrum) {
  RiList list(input.flag() ? RiList::Kind::Extended : RiList::Kind::Measured);
  const RiType hint = ri_type_hint(input.integer<std::uint32_t>());
  parse_ri_list_text(list, text);
  // The parser's outcome is not checked, so the list is used even if the text was refused and it
  // stayed empty.
  ri_list_to_text(list, RiNames::Long);
  OwnedSpectrum original;
  original->ri = merge_ri_packed(list, find_ri_in_text(text), hint).block;
  ri_block_to_text(gather_record_ri(spectrum, hint).block);
  combine_record_ri(spectrum, *original);
}

// Opens the ranges as wide as 32 bits allow. Left at 0, the charge limits would describe the range
// 0 to 0 and could hide the constraint under test.
engine::ConstraintBlock open_constraints() {
  return {.max_mw = INT32_MAX,
          .min_charge = INT32_MIN,
          .max_charge = INT32_MAX,
          .min_mobile_protons = INT32_MIN,
          .max_mobile_protons = INT32_MAX,
          .min_peptide_length = INT32_MIN,
          .max_peptide_length = INT32_MAX};
}

// Takes one number for the waivers on each call, so name_constraint, which calls it twice, uses
// two. A block that does not compile is not checked against the spectrum.
void apply(const engine::ConstraintBlock& block, Input& input, const SpectrumRecord& spectrum) {
  const auto waivers = engine::Waivers::from_bits(input.integer<std::uint8_t>());
  Result<engine::Constraints> constraints = engine::Constraints::compile(block, waivers);
  if (constraints) constraints->check_search_constraints(spectrum, true);
}

void name_constraint(Input& input, std::string_view text, SpectrumRecord& spectrum) {
  engine::ConstraintBlock block = open_constraints();
  // Copies at most the size of the field and adds no NUL. A text that fills the field therefore
  // has no terminator, and its readers must stop at the field's end.
  text.copy(block.name, sizeof block.name);
  apply(block, input, spectrum);
  // Compiles the name where it stands, so the second apply gets the compiled form where the first
  // got plain text.
  engine::NameExpression::compile_in_place(block.name);
  apply(block, input, spectrum);
}

void field_constraint(Input& input, std::string_view text, SpectrumRecord& spectrum) {
  engine::ConstraintBlock block = open_constraints();
  text.copy(block.field_text, sizeof block.field_text);
  apply(block, input, spectrum);
}

void peptide_pattern(Input& input, std::string_view text, SpectrumRecord& spectrum) {
  engine::ConstraintBlock block = open_constraints();
  text.copy(block.peptide_pattern, sizeof block.peptide_pattern);
  apply(block, input, spectrum);
}

/// The text is the bytes of the block, for its lists of elements and peaks.
void constraint_block(Input& input, std::string_view text, SpectrumRecord& spectrum) {
  engine::ConstraintBlock block = open_constraints();
  // Overwrites the block from its start, so the open ranges survive only beyond the end of the
  // text.
  text.copy(reinterpret_cast<char*>(&block), sizeof block);
  // Set after the copy, which could otherwise overwrite them. The minimum mass may exceed the
  // maximum.
  block.isotope_peaks = input.integer();
  block.min_exact_mass = input.integer<std::uint32_t>();
  block.max_exact_mass = input.integer<std::uint32_t>();
  apply(block, input, spectrum);
}

void peak_label(Input& input, std::string_view text, SpectrumRecord& spectrum) {
  if (!msms::is_peak_label(text)) return;
  const msms::Peptide peptide = msms::peptide_of(spectrum);
  const msms::LabelContext context{
      .peptide = peptide,
      .precursor_mz = stored_value_to_dbl(spectrum.precursor_mz),
      .scheme = static_cast<msms::Scheme>(input.integer<std::int8_t>()),
      .by_stability = input.flag(),
      .marks_y1_isotopes = input.flag()};
  msms::parse_peak_annotation(text, input.real(), context);
}

void run(Input input) {
  constexpr std::array kParsers = {formula,         mass_query,       mods,
                                   retention_index, name_constraint,  field_constraint,
                                   peptide_pattern, constraint_block, peak_label};
  std::string_view body = input.body();
  const std::string_view text = take_until(body, '\f');
  // On its own, so that a read beyond its end is noticed.
  const std::vector<char> copy(text.begin(), text.end());
  // The spectrum is a temporary that lives until the parser returns, so a parser must not keep a
  // reference to it. Without a form feed it is built from an empty text. The choice is a remainder
  // of nine: 10 picks mass_query.
  input.one_of(kParsers)(input, {copy.data(), copy.size()}, *spectrum_of(body));
}

}  // namespace
}  // namespace radida::fuzz

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  radida::fuzz::run({data, size});
  return 0;
}
