// InChIKeys, against the keys that are published for the compounds.
#include "chem/inchi/inchikey.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/text.h"
#include "chem/inchi/spectrum_inchikey.h"
#include "chem/stores/stored_molfile.h"
#include "storage/spectrum/tag_area.h"
#include "support/host.h"
#include "support/molfiles.h"
#include "support/system.h"

namespace radida::chem {
namespace {

using test::Sketch;

// The last letter of a standard InChIKey tells the protons: N for none added or removed, O for one
// added, M for one removed. Hydroxide therefore shares all but that letter with water, whose key
// is in the table below.
constexpr std::string_view kMethanolKey = "OKKJLVBELUTLKV-UHFFFAOYSA-N";
constexpr std::string_view kMethaneKey = "VNWKTOKETHGBQD-UHFFFAOYSA-N";
constexpr std::string_view kAmmoniumKey = "QGZKDVFQNNGYKY-UHFFFAOYSA-O";
constexpr std::string_view kHydroxideKey = "XLYOFNOQVPJJNP-UHFFFAOYSA-M";

/// With the amino group up and the acid to the right, the methyl group of L-alanine is behind.
std::string alanine(char stereo) {
  // The stereo character goes into the bond from the central carbon to the methyl group: 6 is a
  // hashed bond and 1 a wedge, which gives the mirror image. The 1 in the counts line is the
  // chiral flag.
  return "\n\n\n  6  5  0  0  1  0  0  0  0  0999 V2000\n"
         "    0.0000    0.0000    0.0000 C\n"
         "    0.0000    1.0000    0.0000 N\n"
         "   -0.8660   -0.5000    0.0000 C\n"
         "    0.8660   -0.5000    0.0000 C\n"
         "    1.7320    0.0000    0.0000 O\n"
         "    0.8660   -1.5000    0.0000 O\n"
         "  1  2  1  0\n"
         "  1  3  1  " +
         std::string(1, stereo) +
         "\n"
         "  1  4  1  0\n"
         "  4  5  1  0\n"
         "  4  6  2  0\n"
         "M  END\n";
}

/// A molfile of one charged atom. A valence of 0 is not stated.
std::string lone_ion(const std::string& symbol, int charge, int valence) {
  // The charge is in the property line and the valence in the sixth number after the symbol. Both
  // are padded to fixed columns, because a V2000 reader finds its fields by position.
  return fmt::format(
      "\n\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    0.0000    0.0000 {:<3} 0  0  0  0  0{:3}\n"
      "M  CHG  1   1{:4}\n"
      "M  END\n",
      symbol, valence, charge);
}

TEST(InchiKey, OfAMolfileAndOfItsDrawingIsThePublishedOne) {
  SKIP_WITHOUT_INCHI();
  // Hydrogens may be implied, drawn as atoms or written in an alias, and methane has the same key
  // in all three forms. The lone Cl beside C-N takes a hydrogen of its own, so the formula is that
  // of the hydrochloride, CH6ClN. Just the deuterated case is expected to report isotopes.
  const struct {
    std::string molfile;
    std::string formula;
    std::string_view key;
    int isotopic = 0;
  } cases[] = {
      {alanine('6'), "C3H7NO2", "QNAYBMKLOCPYGJ-REOHCLBHSA-N"},
      {alanine('1'), "C3H7NO2", "QNAYBMKLOCPYGJ-UWTATZPHSA-N"},
      {Sketch{"C Cl Cl Cl H", "1-2 1-3 1-4 1-5", "M  ISO  1   5   2\n"}.molfile(), "CCl3D",
       "HEDRZPFGACZZDS-MICDWDOJSA-N", 1},
      {Sketch{"Ar"}.molfile(), "Ar", "XKRFYHLGVUSROY-UHFFFAOYSA-N"},
      {Sketch{"O"}.molfile(), "H2O", "XLYOFNOQVPJJNP-UHFFFAOYSA-N"},
      {Sketch{"C", "", "A    1\nCH4\n"}.molfile(), "CH4", kMethaneKey},
      {Sketch{"C H H H H", "1-2 1-3 1-4 1-5"}.molfile(), "CH4", kMethaneKey},
      {lone_ion("N", 1, 4), "H4N", kAmmoniumKey},
      {lone_ion("O", -1, 1), "HO", kHydroxideKey},
      {Sketch{"C N Cl", "1-2"}.molfile(), "CH6ClN", "NQMRYBIKMRVZLB-UHFFFAOYSA-N"},
      {Sketch{"C C C C C C", "1:2 2:3 3:4 4:5 5:6 6:1"}.molfile(), "C6H6",
       "UHOVQNZJYSORNB-UHFFFAOYSA-N"},
      {Sketch{"Na Cl", "", "M  CHG  2   1   1   2  -1\n"}.molfile(), "ClNa",
       "FAPWRFPIFSIZLT-UHFFFAOYSA-M"},
  };
  const test::Host host;
  for (const auto& c : cases) {
    // A failed conversion becomes an empty key, so it shows as a mismatch and the loop goes on.
    EXPECT_EQ(molfile_to_inchikey(c.molfile).value_or(InchiKey{}).text, c.key);

    // The second way starts from the drawing, which has lost the molfile's text. Here the formula,
    // the tag and the isotope mark must come from the structure record alone.
    OwnedSpectrum spectrum(test::kAllBuffers);
    spectrum->structure = test::drawing_of(c.molfile);
    // Starts at a value that no case expects, so a call that leaves it unwritten is noticed.
    std::int32_t isotopic = -1;
    radida_request request{.query = spectrum.get(), .scores = &isotopic};
    ASSERT_EQ(newsearch(&request, RADIDA_STRUCTURE_INCHIKEY), 0) << c.formula;
    EXPECT_EQ(spectrum->formula, c.formula);
    EXPECT_EQ(find_tag(*spectrum, Tag::InchiKey), c.key);
    EXPECT_EQ(isotopic, c.isotopic);
  }
}

TEST(InchiKey, OfAStoredEntryCountsTheHydrogensThatItsDrawingLacks) {
  SKIP_WITHOUT_INCHI();
  // The ions state no valence, so their labels show no hydrogens: the drawing says N+ where the
  // key is that of ammonium. The stored molfile has to supply what the label does not.
  const struct {
    std::string molfile;
    std::string label;
    std::string_view key;
  } cases[] = {{Sketch{"C"}.molfile(), "C", kMethaneKey},
               {lone_ion("N", 1, 0), "N+", kAmmoniumKey},
               {lone_ion("O", -1, 0), "O-", kHydroxideKey}};
  const test::Host host;
  for (const auto& c : cases) {
    EXPECT_THAT(test::labels_of(test::drawing_of(c.molfile)), ::testing::ElementsAre(c.label));
    // Each round replaces the file with one entry, closed by the $$$$ line. The reference 1 is the
    // position of its first byte, and the key must come from the new content.
    host.user_folder().write("ustruc32.dbt", c.molfile + "$$$$\n");
    EXPECT_EQ(stored_structure_inchikey(host.engine().structures, {1, RADIDA_STORE_USER}), c.key);
  }
}

TEST(InchiKey, TakesIsotopesByTheirMassNumber) {
  SKIP_WITHOUT_INCHI();
  const auto key = [](const std::string& mass) {
    // The mass number fills the last columns of the ISO line, for atom 2, the bromine.
    return molfile_to_inchikey(Sketch{"C Br", "1-2", "M  ISO  1   2  " + mass + "\n"}.molfile())
        ->text;
  };
  // In an atom line, a mass is a difference from bromine's rounded average of 80.
  std::string by_difference = Sketch{"C Br", "1-2"}.molfile();
  // The field after the symbol is the mass difference, and 80 + 1 makes the 81 of the property
  // line.
  by_difference.replace(by_difference.find("Br  0"), 5, "Br  1");
  EXPECT_EQ(key("81"), molfile_to_inchikey(by_difference)->text);
  // Without this check, the comparison above would also pass if isotopes were ignored in both
  // forms.
  EXPECT_NE(key("81"), key("79"));
}

// Nothing is skipped here when InChI is absent, since the refusal is expected either way.
TEST(InchiKey, IsNotMadeOfWhatIsNoMolecule) {
  const test::Host host;
  const Sketch with_group{"C C", "1-2", "A    2\nCOOEt\n"};
  // The four are an empty record, one whose point count is far too large for a record, a glycan,
  // and a drawing with the group COOEt as a label.
  for (const StructureRecord& structure : {StructureRecord{}, StructureRecord{.point_count = 999},
                                           test::drawing_of(test::kGlycan), with_group.drawing()}) {
    OwnedSpectrum spectrum(test::kAllBuffers);
    spectrum->structure = structure;
    radida_request request{.query = spectrum.get()};
    EXPECT_EQ(newsearch(&request, RADIDA_STRUCTURE_INCHIKEY), -1);
    // The plus sign makes a plain value of the field, so the check does not bind a reference to
    // it.
    EXPECT_EQ(+spectrum->tags_count, 0);
  }
}

TEST(InchiKey, OfASpectrumComesFromItsTagOrElseFromItsStoredStructure) {
  SKIP_WITHOUT_INCHI();
  const test::Host host;
  StructureStores& stores = host.engine().structures;
  const std::string methanol = Sketch{"C O", "1-2"}.entry();
  host.user_folder().write("ustruc32.dbt", methanol + std::string(test::kGlycan));

  OwnedSpectrum spectrum(test::kAllBuffers);
  // A tag whose text is shorter than a key does not count. As there is no structure reference yet,
  // there is no key at all.
  append_tag(*spectrum, "$:28TOOSHORT");
  EXPECT_EQ(compute_spectrum_inchikey(stores, *spectrum), std::nullopt);
  // With a reference the structure gives the key, although the short tag is still there.
  spectrum->structure_ref = {1, RADIDA_STORE_USER};
  EXPECT_EQ(compute_spectrum_inchikey(stores, *spectrum), kMethanolKey);

  const std::string other_key(kInchiKeyLength, 'X');
  // A tag of the right length wins over the structure, even though its text is just a row of X.
  append_tag(*spectrum, "$:28" + other_key);
  EXPECT_EQ(compute_spectrum_inchikey(stores, *spectrum), other_key);
  // The update works the other way round: the structure's key takes the place of the one in the
  // tag. The count stays at 2, so no third tag is added.
  update_inchikey_tag(stores, *spectrum);
  EXPECT_EQ(tagged_inchikey(*spectrum), kMethanolKey);
  EXPECT_EQ(+spectrum->tags_count, 2);

  // References count bytes from 1, so the glycan that follows the methanol entry starts at its
  // size + 1.
  const StructureRef glycan = {static_cast<std::int32_t>(methanol.size() + 1), RADIDA_STORE_USER};
  EXPECT_EQ(stored_molfile_text(stores, glycan).error(), NoMolfile::Glycan);
}

}  // namespace
}  // namespace radida::chem
