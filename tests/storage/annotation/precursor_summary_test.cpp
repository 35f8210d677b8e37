// The precursor summary, as a text for hosts and as the first synonym.
#include "storage/annotation/precursor_summary.h"

#include <gtest/gtest.h>

#include "annotated_spectrum.h"
#include "storage/annotation/collision_energy.h"
#include "storage/spectrum/stored_number.h"
#include "support/host.h"

namespace radida::test {
namespace {

/// Through the search code, which answers 1 and an empty text when there is none.
std::string summary_of(OwnedSpectrum record) {
  const Host host;
  // The text starts out as "stale", so an empty result shows that the search code cleared it.
  radida_request request = host.request("stale");
  request.spectrum = record.get();
  const int result = newsearch(&request, RADIDA_PRECURSOR_SUMMARY);
  std::string text(field_text(request.text));
  EXPECT_EQ(result, text.empty() ? 1 : 0);
  return text;
}

// Numbers are cut to three significant digits, as in 1.555 to 1.56 and 27.56 to 27.6. V is added
// for a Q-TOF when no unit is given, but not after "volts", after a dropped zero or after a list
// that was cut to seven numbers.
TEST(CollisionEnergy, IsRoundedAndGetsItsUnit) {
  const std::pair<const char*, const char*> cases[] = {
      {"NCE=35", "35V"},       {"30 %", "30%"},
      {"1.555 eV", "1.56eV"},  {"27.50", "27.5V"},
      {"27.56 volts", "27.6"}, {"20-30.0/40 ", "20-30/40V"},
      {"20-0", "20"},          {"about .5", ".5V"},
      {"0.00", "0V"},          {"1-2-3-4-5-6-7-8", "1-2-3-4-5-6-7"},
      {"10,20", "10"},         {"high", ""},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(tagged_energy_text(value, 2, InstrumentClass::QTof), text);
  }
  // At level 3 the second energy of a comma list counts. If it is zero, or if the list is too
  // short for the level, the first one is used.
  EXPECT_EQ(tagged_energy_text("10, 20", 3, InstrumentClass::IonTrap), "20");
  EXPECT_EQ(tagged_energy_text("10%,0", 3, InstrumentClass::IonTrap), "10%");
  EXPECT_EQ(tagged_energy_text("10,20", 4, InstrumentClass::IonTrap), "10");
  // This form takes the last energy of the list and keeps three letters of the unit.
  EXPECT_EQ(normalize_energy_text("5,10,27.50 volts"), "27.5vol");
}

TEST(PrecursorSummary, IsMadeFromTags) {
  // A record value of 30000 is hundredths and shows as P=300, while 80 lies below m/z 1 and reads
  // as in-source even though a $:04 tag is present. The pathway stands in only for a bare mass
  // such as [120]+, and "..." marks that more pathways follow.
  const std::pair<Annotations, const char*> cases[] = {
      {{.tags = {"x", "$:03[M+2H]2+", "$:06HCD", "$:05NCE=35", "$:00MS2"},
        .precursor_mz = dbl_to_packed_f32(785.84)},
       "  [M+2H]2+  HCD  35V  P=785.8"},
      {{.tags = {"$:03, [M+H]+, [M+Na]+", "$:06sector", "$:0510,20", "$:00 ms3"},
        .precursor_mz = 30000},
       "  [M+H]+  20  P=300  (ms3)"},
      {{.tags = {"$:03[M+H]+  [M+Na]+"}, .precursor_mz = 30000}, "  [M+H]+   P=300"},
      {{.tags = {"$:03[120]+", "$:30[M+H]+=>120; [M+K]+=>120", "$:00MS3", "$:04300; 119.96"}},
       "  [M+H]+=>120...  P=120"},
      {{.tags = {"$:03[M+H]+", "$:30[M+H]+=>120", "$:04unknown"}}, "  [M+H]+"},
      {{.tags = {"$:04300"}, .precursor_mz = 80}, "  [in-source]"},
      {{.tags = {"$:00in-source"}}, "  [in-source]"},
      {{.tags = {"$:06HCD"}, .precursor_mz = 30000}, ""},
  };
  for (const auto& [texts, summary] : cases) EXPECT_EQ(summary_of(annotated(texts)), summary);

  // A long ion text is cut so that the summary ends at 511 characters.
  EXPECT_EQ(summary_of(annotated({.tags = {"$:03" + std::string(900, 'x')}})).size(), 511U);
}

// Class 5 overrides the tag. With 31 the tag's own text is shown and the energy gets no V, while
// 32 leaves the choice to the tag, whose Q-TOF brings the V.
TEST(PrecursorSummary, PrefersTheStoredInstrumentClass) {
  const auto with_class = [](std::uint8_t stored) {
    OwnedSpectrum record = annotated({.tags = {"$:03[M]+", "$:06my Q-TOF", "$:0510"}});
    record->instrument_class = stored;
    return summary_of(std::move(record));
  };
  EXPECT_EQ(with_class(5), "  [M]+  IT-FT  10");
  EXPECT_EQ(with_class(31), "  [M]+  my Q-TOF  10");
  EXPECT_EQ(with_class(32), "  [M]+  QTOF  10V");
}

// The order of the keys does not matter: HCD beats CE, and a CE inside another key's quoted value
// is ignored. A precursor of 100 is m/z 1.0 and is enough, 99 is not, and a name that already
// carries "_0" gets no summary.
TEST(PrecursorSummary, IsMadeFromAPeptidesComment) {
  const std::pair<Annotations, const char*> cases[] = {
      {{"PEPK/2", {}, "Mods=0 Inst=qtof HCD=30.0eV CE=5", 50000}, "  0  QTOF  30eV  P=500.0"},
      {{"PEPK/2", {}, "ce=5 HCD=30 Inst=it Mods=0", 50000}, "  0  HCD  30  P=500.0"},
      {{"PEPK/2", {}, "x=\"a CE=5\" Collision_energy=\"7 %\" Mods=0", 100}, "  0  7%  P=1.0"},
      {{"PEPK/2", {}, "Mods=0", 99}, ""},
      {{"PEPK/2_0", {}, "Mods=0", 50000}, ""},
      {{"PEPK/2", {}, "Mods= CE=5", 50000}, ""},
  };
  for (const auto& [texts, summary] : cases) EXPECT_EQ(summary_of(annotated(texts)), summary);

  OwnedSpectrum from_main = annotated({"PEPK/2", {"$:03[M+2H]2+"}, "Mods=0", 50000});
  // With from_main set, the summary comes from the comment although a $:03 tag is present.
  from_main->from_main = 1;
  EXPECT_EQ(summary_of(std::move(from_main)), "  0  P=500.0");
}

Strings area_with_summary(const Annotations& texts, LeadingTags leading) {
  OwnedSpectrum record = annotated(texts);
  // The tags are all counted as annotation tags and none as other tags, so the count checked below
  // has to be updated by the call itself.
  record->annotation_tag_count = static_cast<std::uint8_t>(texts.tags.size());
  record->tags_count = 0;
  add_precursor_summary_synonym(*record, leading);
  Strings strings = strings_in_area(*record);
  EXPECT_EQ(std::size_t{record->annotation_tag_count}, strings.size());
  return strings;
}

TEST(PrecursorSummary, LeadsTheTagArea) {
  Annotations texts = {
      .tags = {"$:00MS4", "$:0535.0", "$:03[77]+", "$:30[M+H]+ => 120 -> 77", "$:06Q-TOF"},
      .precursor_mz = 7700};
  // Normalizing shortens the pathway to its last product, puts it in place of the bare mass [77]+,
  // and drops the $:00 and $:30 tags. With Drop only the summary remains, and it keeps the full
  // pathway.
  EXPECT_EQ(
      area_with_summary(texts, LeadingTags::Normalize),
      (Strings{"$:99  [M+H]+ >> 77  QTOF  35V  P=77", "$:03[M+H]+ >> 77", "$:06QTOF", "$:0535V"}));
  EXPECT_EQ(area_with_summary(texts, LeadingTags::Drop),
            Strings{"$:99  [M+H]+ => 120 -> 77  QTOF  35V  P=77"});

  // The first three strings take 35, 16 and 8 characters, 62 with a separator each. The energy tag
  // needs eight more and no longer fits in 64.
  texts.tag_room = 64;
  EXPECT_EQ(area_with_summary(texts, LeadingTags::Normalize).size(), 3U);

  EXPECT_EQ(area_with_summary({"PEPK/2", {"$:0530"}, "Mods=0", 50000}, LeadingTags::Normalize),
            (Strings{"$:99  0  P=500.0", "$:0530"}));
  // An energy alone makes no summary, and then the tag area ends up empty.
  EXPECT_EQ(area_with_summary({.tags = {"$:0530"}}, LeadingTags::Normalize), Strings{});
}

}  // namespace
}  // namespace radida::test
