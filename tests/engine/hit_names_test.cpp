// The names by which MS/MS hits are grouped and shown.
#include "engine/hits/hit_names.h"

#include <gmock/gmock.h>

#include "base/text.h"

namespace radida::engine {
namespace {

// Checks the two names that msms_hit_name gives a spectrum: text, by which hits of one peptide
// come to compare equal, and shown, the name for display. The cases wrap one spectrum of charge 2
// in a hit and read these names back. normalize_hit_names runs afterwards on the whole list and
// rewrites text in place, leaving shown alone.
Hit named(std::uint8_t peptide_flags, std::string_view name, std::string_view comment = "",
          std::string_view stored_names = "") {
  OwnedSpectrum spectrum;
  copy_bounded(spectrum->name, name);
  copy_bounded(spectrum->comment, comment);
  spectrum->peptide_flags = peptide_flags;
  spectrum->charge = 2;
  return {.name = msms_hit_name(*spectrum, stored_names)};
}

TEST(HitNames, OnePeptideHasOneNameWhereverItsModificationsAreStored) {
  std::vector<Hit> hits = {
      named(2, "Protein x", "", "Protein x $$ $:26PEPMK $$ $:271/3,M,Oxidation $$ other"),
      named(5, "PEPMK/2_1(3,M,Oxidation) 35eV"),
      named(1, "PEPMK/2", "Spec=Consensus Mods=\"1/3,M,Oxidation\" Parent=1"),
  };
  // The sequence after $:26 gets the spectrum's charge, and the modifications after $:27 follow on
  // a second line.
  EXPECT_EQ(hits[0].name.text, "PEPMK/2\n1/3,M,Oxidation");
  normalize_hit_names(hits);
  for (const Hit& hit : hits) EXPECT_EQ(hit.name.text, "PEPMK/2\n/3,M,u35");
  EXPECT_EQ(hits[0].name.shown, "Protein x");
  EXPECT_EQ(hits[1].name.shown, "PEPMK/2_1(3,M,Oxidation) 35eV");
  EXPECT_EQ(hits[2].name.shown, "PEPMK/2");
}

TEST(HitNames, AStoredNameSharesItsFieldWithThePeptide) {
  const std::string tags = "x $$ $:26" + std::string(207, 'A');
  const auto shown = [&](std::size_t length) {
    return named(2, std::string(length, 'n'), "", tags).name.shown;
  };
  // The peptide and its charge leave 300 characters.
  EXPECT_EQ(shown(300), std::string(300, 'n'));
  // A name longer than 300 is cut, up to a length of 451; from 452 on the peptide and its charge
  // are shown instead.
  EXPECT_EQ(shown(451), std::string(300, 'n'));
  EXPECT_EQ(shown(452), std::string(207, 'A') + "/2");
  EXPECT_EQ(named(3, std::string(300, 'n')).name.shown, std::string(300, 'n'));
}

TEST(HitNames, OtherNamesStayAsTheyAre) {
  EXPECT_EQ(named(1, "PEPMK/2", "Mods=0").name.text, "PEPMK/2\n0");
  EXPECT_EQ(named(3, "Caffeine", "Mods=0").name.text, "Caffeine");
  EXPECT_EQ(named(5, "PEPMK_x/2_1").name.text, "PEPMK_x/2_1");
  // A $:27 field without a $:26 sequence makes no peptide name.
  EXPECT_EQ(named(2, "Protein x", "", "Protein x $$ $:270").name.text, "Protein x");
}

}  // namespace
}  // namespace radida::engine
