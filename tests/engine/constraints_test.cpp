// Constraints on library spectra, through the hit filter and through a search.
#include <gmock/gmock.h>

#include <functional>

#include "base/text.h"
#include "storage/annotation/precursor_type.h"
#include "storage/spectrum/stored_number.h"
#include "support/library_writer.h"
#include "support/search_call.h"

namespace radida {
namespace {

using Ids = std::vector<std::uint32_t>;
using Block = radida_constraints;
using testing::ElementsAre;

// Applies one constraint block to four stored spectra by two routes, a filter over a given list of
// hits and a comparison search, and expects the same ids from both unless a test says otherwise.
// The fixture writes a main and a user library to a temporary folder, opens them and points the
// request at its block. Tests therefore refill that block in place, and kept_by() runs a route and
// returns the sorted ids.
void add_peak_rule(Block& block, char letter, std::uint32_t mz, std::uint32_t low,
                   std::uint32_t high) {
  // The count is also the next free index into the four parallel arrays, so it is raised only
  // after they are filled. The engine refuses a count of 11.
  const int i = block.peak_count;
  block.peak_letters[i] = letter;
  block.peak_mz[i] = mz;
  block.peak_low[i] = low;
  block.peak_high[i] = high;
  block.peak_count = i + 1;
}

void set_atom_rule(Block& block, std::string_view symbol, char relation, int count) {
  block.atom_rule_count = 1;
  symbol.copy(block.atom_elements[0], 2);
  block.atom_operators[0] = relation;
  block.atom_counts[0] = count;
}

// Symbols are cut off two characters at a time, so one-letter elements need a trailing blank, as
// in "C H O ", and the length must be even.
void set_elements(Block& block, std::string_view symbols, std::uint32_t mode) {
  block.element_mode = mode;
  for (; !symbols.empty(); symbols.remove_prefix(2), block.element_count += 1) {
    symbols.copy(block.elements[block.element_count], 2);
  }
}

void set_mass(Block& block, double low, double high, int isotope_peaks) {
  block.min_exact_mass = dbl_to_packed_f32(low);
  block.max_exact_mass = dbl_to_packed_f32(high);
  block.isotope_peaks = isotope_peaks;
}

class Constraints : public testing::Test {
 protected:
  std::vector<LibraryFolder> write() const {
    // Writes each value after a one-byte code: 4 for the charge, 5 for the instrument and 7 for
    // the packed precursor type.
    const auto ion = [](std::int8_t charge, std::uint8_t instrument, IonParts parts) {
      return ByteWriter()
          .u8(4)
          .i8(charge)
          .u8(5)
          .u8(instrument)
          .u8(7)
          .u16(PrecursorTypeCode{parts, 2}.pack())
          .take();
    };
    const std::vector<test::StoredSpectrum> main = {
        {.id = 1,
         .name = "ethanol",
         .synonyms = {"grain alcohol"},
         .formula = "C2H6O",
         .cas = 64175,
         .mw = 46,
         .subset_mask = 0x3,
         .peaks = {{31, 999}, {45, 500}, {46, 200}},
         .contributor = "Lab=north"},
        {.id = 2,
         .name = "ethane",
         .formula = "C2H6",
         .library_number = 1234,
         .mw = 30,
         .subset_mask = 0x6,
         .peaks = {{28, 999}, {30, 260}, {31, 5}},
         .precursor_mz = 6550,
         .contributor = "Lab=south"},
    };
    const std::vector<test::StoredSpectrum> user = {
        {.id = 3,
         .name = "chloroethane",
         .formula = "C2H5Cl",
         .mw = 64,
         .peaks = {{31, 300}, {49, 300}, {64, 999}, {66, 320}},
         .comment = "Lab=north",
         .precursor_mz = dbl_to_packed_f32(65.015),
         .trailing_fields = ion(1, 4, {IonPart::Molecule, IonPart::Proton}),
         .structure_number = 7,
         .peak_text = "31.0\t10\n"},
        {.id = 4,
         .name = "PEPK/2",
         .synonyms = {"$:06Q-TOF"},
         .mw = 469,
         .peaks = {{31, 994}, {147, 999}},
         .precursor_mz = dbl_to_packed_f32(233.6),
         .trailing_fields = ion(-2, 2, {IonPart::Molecule, IonPart::Sodium})},
    };
    return {test::write_library(folder / "main", LibraryKind::Main, main),
            test::write_library(folder / "user", LibraryKind::User, user)};
  }

  Constraints() { call.request.constraints = &block; }

  Ids kept_by(std::uint32_t code) {
    EXPECT_EQ(call.run(code, test::all_spectra(host)), 0);
    Ids ids = call.ids();
    // The two routes may list hits in different orders; only membership is compared.
    std::ranges::sort(ids);
    return ids;
  }

  // The order of these members matters: write() needs the folder, the host opens what write()
  // returns, and the call takes the host.
  test::TempFolder folder;
  test::Host host{write()};
  // Each stored spectrum has a peak at 31 as well, so an unconstrained search lists all four.
  test::SearchCall call{host, 'S', test::spectrum_with({{31, 999}})};
  Block block = test::open_constraints();
};

TEST_F(Constraints, KeepTheSameSpectraInAFilterAndInASearch) {
  // Weight bounds include both ends: 46 and 64 keep ethanol and chloroethane. Element mode 0 wants
  // each listed element present, while mode 1 only forbids others and so keeps ethane and the
  // spectrum without a formula. That spectrum also counts as having no atoms, which passes H < 6.
  // A spectrum without a stored charge or instrument is not dropped by those constraints, and the
  // unfinished "Lab>" binds nothing.
  const std::pair<std::function<void(Block&)>, Ids> cases[] = {
      {[](Block&) {}, {1, 2, 3, 4}},
      {[](Block& b) { b.min_mw = 46, b.max_mw = 64; }, {1, 3}},
      {[](Block& b) { b.subset_mask = 0x4; }, {2}},
      {[](Block& b) { copy_bounded(b.name, "ETHAN !! ALCOHOL"); }, {2, 3}},
      {[](Block& b) { copy_bounded(b.field_text, "Lab=north"); }, {1, 3}},
      {[](Block& b) { copy_bounded(b.field_text, "$Instrument_type:TOF"); }, {4}},
      {[](Block& b) { copy_bounded(b.field_text, "Lab>"); }, {1, 2, 3, 4}},
      {[](Block& b) { set_elements(b, "C H O ", 0); }, {1}},
      {[](Block& b) { set_elements(b, "C H O ", 1); }, {1, 2, 4}},
      {[](Block& b) { set_atom_rule(b, "Cl", '>', 0); }, {3}},
      {[](Block& b) { set_atom_rule(b, "Cl", '=', 0); }, {1, 2, 4}},
      {[](Block& b) { set_atom_rule(b, "H", '<', 6); }, {3, 4}},
      {[](Block& b) { set_mass(b, 46.04, 46.05, 0); }, {1}},
      // The peak with chlorine 37 is the second strongest, and that with carbon 13 is too weak.
      {[](Block& b) { set_mass(b, 66.0, 66.01, 1); }, {}},
      {[](Block& b) { set_mass(b, 66.0, 66.01, 2); }, {3}},
      {[](Block& b) { set_mass(b, 65.0, 65.1, 5); }, {}},
      {[](Block& b) { b.polarity = 'N'; }, {1, 2, 4}},
      {[](Block& b) {
         // The bounds are packed floats, while ethane's stored 6550 is read as 65.50. Plain 6500
         // and 6600, as in the next case, constrain nothing.
         b.min_precursor_mz = dbl_to_packed_f32(65), b.max_precursor_mz = dbl_to_packed_f32(66);
       },
       {2, 3}},
      {[](Block& b) { b.min_precursor_mz = 6500, b.max_precursor_mz = 6600; }, {1, 2, 3, 4}},
      {[](Block& b) { b.precursor_type_mask = 0x2002; }, {3}},
      {[](Block& b) { b.instrument_mask = 1 << 4; }, {1, 2, 3}},
  };
  for (int number = 0; const auto& [constrain, ids] : cases) {
    SCOPED_TRACE(number++);
    // Starts from an open block, or the constraints of the case before would still apply.
    block = test::open_constraints();
    constrain(block);
    EXPECT_EQ(kept_by(RADIDA_FILTER_HITS), ids);
    EXPECT_EQ(kept_by(RADIDA_COMPARE), ids);
  }
}

TEST_F(Constraints, OnPeaks) {
  struct Rule {
    char letter;
    std::uint32_t mz, low, high;
  };
  // Absolute percentages are of the spectrum's strongest peak, relative ones of the peaks named in
  // the rules: ethanol's 200 at 46 is 40 percent of its 500 at 45.
  constexpr std::uint32_t kAbsolute = 1;
  constexpr std::uint32_t kRelative = 0;
  // An absent peak counts as 0, so a range of 0 to 0 asks for its absence. L takes the loss from
  // the molecular weight: 15 leads to 31 in ethanol and 49 in chloroethane. R tests rank, and of
  // chloroethane's two peaks of 300 the one at 49 comes third and the one at 31 fourth. With one
  // miss allowed, ethanol may lack 64 and chloroethane 45.
  const struct {
    std::uint32_t mode;
    std::vector<Rule> rules;
    int allowed_misses;
    Ids ids;
  } cases[] = {
      {kAbsolute, {{'N', 31, 100, 100}}, 0, {1}},
      {kAbsolute, {{'N', 31, 99, 99}}, 0, {4}},
      {kAbsolute, {{'N', 45, 0, 0}}, 0, {2, 3, 4}},
      {kAbsolute, {{'L', 15, 25, 100}}, 0, {1, 3}},
      {kAbsolute, {{'R', 49, 3, 3}, {'R', 31, 4, 4}}, 0, {3}},
      {kAbsolute, {{'M', 64, 1, 100}}, 0, {3}},
      {kAbsolute, {{'M', 45, 1, 100}}, 0, {1}},
      {kAbsolute, {{'M', 31, 1, 100}}, 0, {2}},
      {kAbsolute, {{'N', 31, 20, 100}, {'N', 45, 1, 100}, {'N', 64, 1, 100}}, 1, {1, 3}},
      {kRelative, {{'N', 45, 1, 100}, {'N', 46, 40, 40}, {'N', 50, 0, 0}}, 0, {1}},
      {kRelative, {{'N', 45, 1, 100}, {'N', 46, 41, 90}}, 0, {}},
      {kRelative, {{'N', 45, 1, 100}, {'N', 46, 0, 39}}, 5, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    block = test::open_constraints();
    block.peak_mode = c.mode;
    block.allowed_misses = call.request.key_request.allowed_misses = c.allowed_misses;
    for (const Rule& rule : c.rules)
      add_peak_rule(block, rule.letter, rule.mz, rule.low, rule.high);
    EXPECT_EQ(kept_by(RADIDA_FILTER_HITS), c.ids);
    EXPECT_EQ(kept_by(RADIDA_COMPARE), c.ids);
  }
}

TEST_F(Constraints, OnPeptidesBindOnlyLibrariesWithPrecursorsAndNoUnitResolutionSearch) {
  copy_bounded(block.peptide_pattern, "cK");
  // Chloroethane is dropped because its user library is bound by the pattern, while ethanol and
  // ethane in the main library pass untested. PEPK passes by its final K.
  EXPECT_THAT(kept_by(RADIDA_FILTER_HITS), ElementsAre(1, 2, 4));
  EXPECT_THAT(kept_by(RADIDA_COMPARE), ElementsAre(1, 2, 3, 4));
}

TEST_F(Constraints, ThatOutgrowTheirLimitsAreRefusedNotDropped) {
  for (const std::uint32_t code : {RADIDA_FILTER_HITS, RADIDA_COMPARE}) {
    block = test::open_constraints();
    block.peak_count = 11;
    EXPECT_EQ(call.run(code, test::all_spectra(host)), RADIDA_E_BAD_ARGUMENT);
    // Cleared so that the next refusal can only come from the nine name fragments.
    block.peak_count = 0;
    copy_bounded(block.name, "A&&B&&C&&D&&E&&F&&G&&H&&I");
    EXPECT_EQ(call.run(code, test::all_spectra(host)), RADIDA_E_BAD_CONSTRAINT);
  }
}

TEST_F(Constraints, TheFilterDescribesWhatItKeepsAndStopsAtAnUnreadableSpectrum) {
  // The list came from a search by weight, which has tested that already.
  call.request.request_code = RADIDA_FIND_BY_WEIGHT;
  // Heavier than any spectrum here, so testing it again would leave an empty list.
  block.min_mw = 1000;
  copy_bounded(block.name, "ETHANE");
  std::vector<Locator> locators = test::all_spectra(host);
  // Moves the last locator off the start of its record. The hits before it are still delivered
  // along with the error.
  locators.back().position += 1;
  EXPECT_EQ(call.run(RADIDA_FILTER_HITS, locators), RADIDA_E_BAD_MARKER);
  EXPECT_THAT(call.names(), ElementsAre("Ethane", "chloroethane"));
  EXPECT_THAT(call.filled(call.numbers), ElementsAre(-1234, 0));
  EXPECT_EQ(+call.structures[1].number, 7);

  // The list is full after ethane, so the filter ends without reaching the broken locator.
  call.request.max_hits = 1;
  EXPECT_EQ(call.run(RADIDA_FILTER_HITS, locators), 0);
  EXPECT_THAT(call.ids(), ElementsAre(2));
}

}  // namespace
}  // namespace radida
