// Peptide names, instrument classes, and the facts that are settled from them.
#include "storage/annotation/record_annotation.h"

#include <gtest/gtest.h>

#include "annotated_spectrum.h"
#include "storage/annotation/peptide_name.h"

namespace radida::test {
namespace {

using enum InstrumentClass;

// The lenient reading also takes an empty sequence, a plus sign and any text after the underscore;
// 0 stands for a name that cannot be read. 258 is refused by both, though it would wrap to 2 in a
// byte.
TEST(PeptideName, HasAStrictAndALenientReading) {
  struct Case {
    const char* name;
    int strict;
    int lenient;
  };
  const Case cases[] = {
      {"PEPTIDEK/2", 2, 2}, {"PEPM(O)K/3", 3, 3}, {"PEPK/-2", -2, -2}, {"PEPK/2_1", 2, 2},
      {"PEPK/2_x", 0, 2},   {"PEPK/+2", 0, 2},    {"/2", 0, 2},        {"(O)/2", 0, 2},
      {"PEPK/0", 0, 0},     {"PEPK/127", 0, 0},   {"PEPK/2x", 0, 0},   {"PEPK/ 2", 0, 0},
      {"PEPB/2", 0, 0},     {"PEpK/2", 0, 0},     {"PEPK", 0, 0},      {"PEPK/258", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_peptide_name(c.name).value_or(PeptideName{}).charge, c.strict) << c.name;
    EXPECT_EQ(parse_peptide_name_charge(c.name).value_or(PeptideName{}).charge, c.lenient)
        << c.name;
  }
}

// The part in parentheses is left out of the sequence. There is no name without a charge, for an
// empty sequence, or for a tag that already carries its own "/2".
TEST(PeptideName, IsMadeFromAStoredSequenceTag) {
  EXPECT_EQ(peptide_from_tags("x $$ $:26PEPM(O)K $$ $:270", -3), "PEPMK/-3");
  EXPECT_EQ(peptide_from_tags("x $$ $:26PEPK", 0), std::nullopt);
  EXPECT_EQ(peptide_from_tags("x $$ $:26PEPK/2", 2), std::nullopt);
  EXPECT_EQ(peptide_from_tags("x $$ $:26", 2), std::nullopt);
}

// The first source that says anything decides, even if it only yields Other: the sector tag hides
// inst=qtof. An empty $:06 tag is passed over. In the comment an inst key beats HCD=, it must
// start a word, and its case does not matter.
TEST(InstrumentClass, ComesFromTagThenCommentThenName) {
  const std::pair<Annotations, InstrumentClass> cases[] = {
      {{.tags = {"$:06", "$:06IT-FT/ion trap with FTMS", "$:06HCD"}}, IonTrapFt},
      {{.tags = {"$:06LC-ESI-qqlit"}}, IonTrap},
      {{.tags = {"$:06HCD on a Q-TOF"}}, QTof},
      {{.tags = {"$:06QqQ/triple quadrupole"}}, TripleQuadrupole},
      {{.tags = {"$:06sector"}, .comment = "inst=qtof"}, Other},
      {{.name = "x $$ $:06HCD", .comment = "inst=qtof it"}, QTof},
      {{.comment = "xinst=it INST=\"it with hcd\""}, Hcd},
      {{.comment = "Inst=sector HCD=30"}, Other},
      {{.comment = "a HCD=30"}, Hcd},
      {{.name = "x $$ y $$ $:06IT/ion trap"}, IonTrap},
      {{}, None},
  };
  for (const auto& [texts, instrument] : cases) {
    EXPECT_EQ(settle_charge_and_instrument(*annotated(texts)), instrument) << texts.comment;
  }

  OwnedSpectrum decoded = annotated({.name = "x $$ $:06HCD"});
  // This stored value means that no class is to be looked for, so the HCD in the name is not used.
  decoded->instrument_class = kNoStoredInstrumentClass;
  EXPECT_EQ(settle_charge_and_instrument(*decoded), None);
}

// A $:03 charge beats $:21, and trailing text makes a $:21 charge invalid.
TEST(RecordAnnotation, SettlesChargeAndFlags) {
  struct Case {
    Annotations texts;
    int own_charge;
    int charge;
    int flags;
  };
  const std::string pathway = "$:30[M+2H]2+ => 120";
  // An own charge of 2 stands against $:03 and the comment, unless a pathway tag begins with the
  // same 2; then the $:03 charge or the comment's -4 replaces it. One sequence tag with $:27 and a
  // charge gives flags 2, a second sequence gives 3. "_0" agrees with Mods=0 and gives 5, "_01"
  // does not.
  const Case cases[] = {
      {{.tags = {"$:213", "$:03[M+2H]2+"}}, 0, 2, 3},
      {{.tags = {"$:213 "}}, 0, 3, 3},
      {{.tags = {"$:213 x"}}, 0, 0, 0},
      {{.tags = {"$:03[M+3H]3+"}, .comment = "Charge=4"}, 2, 2, 3},
      {{.tags = {pathway, "$:03[M+3H]3+"}}, 2, 3, 3},
      {{.tags = {pathway}, .comment = "a charge=-4"}, 2, -4, 3},
      {{.tags = {"$:26PEPK", "$:270", "$:212"}}, 0, 2, 2},
      {{.tags = {"$:26PEPK", "$:26PEPR", "$:270", "$:212"}}, 0, 2, 3},
      {{.name = "PEPK/3 $$ x", .tags = {"$:212"}}, 1, 3, 1},
      {{.name = " PEPK/3  $$ x"}, 0, 3, 1},
      {{.name = "PEPK/3_0", .comment = "Mods=0"}, 0, 3, 5},
      {{.name = "PEPK/3_01", .comment = "Mods=0"}, 0, 3, 3},
  };
  for (const Case& c : cases) {
    // The trace prints the index of the case, since the cases have no names.
    SCOPED_TRACE(&c - cases);
    OwnedSpectrum record = annotated(c.texts);
    record->charge = static_cast<IonCharge>(c.own_charge);
    settle_charge_and_instrument(*record);
    EXPECT_EQ(int{record->charge}, c.charge);
    EXPECT_EQ(int{record->peptide_flags}, c.flags);
  }
}

// The name and the quoted comment value list the same modification, so the underscore after the
// list becomes a space. The leading space of the name is kept.
TEST(RecordAnnotation, PartsAgreeingModificationsFromTheRestOfTheName) {
  OwnedSpectrum record =
      annotated({.name = " PEPK/2_1(0,P,Pyro_glu)_35eV", .comment = "a Mods=\"1(0,P,Pyro_glu)\""});
  record->peptide_flags = 2;
  settle_charge_and_instrument(*record);
  EXPECT_EQ(field_text(record->name), " PEPK/2_1(0,P,Pyro_glu) 35eV");
  EXPECT_EQ(int{record->peptide_flags}, 2) << "flags that are settled stay";
}

// The result is the old name, or nothing when the record was not renamed.
TEST(RecordAnnotation, RenamesAPeptideForTheMatchEngine) {
  struct Case {
    Annotations texts;
    std::optional<std::string> old_name;
    std::string name;
    int charge;
    int flags;
  };
  // The charge comes from $:03 or the pathway before $:21, but the sign after a bare mass like
  // [785.4]+ does not count, so $:21 gives 3. A sequence of 510 letters plus "/2" would be 512
  // characters, and the record keeps "x". The old name has its "_35eV" parted only if the
  // modifications agree, and an unclosed quote prevents the renaming.
  const Case cases[] = {
      {{"x", {"$:213", "$:03[M+2H]2+", "$:26PEPK", "$:270"}}, "x", "PEPK/2", 2, 6},
      {{"x", {"$:213", "$:03[785.4]+", "$:26PEPK", "$:270"}}, "x", "PEPK/3", 3, 6},
      {{"x", {"$:30[M+4H]4+->7", "$:213", "$:26PEPK", "$:270"}}, "x", "PEPK/4", 4, 6},
      {{"x", {"$:212", "$:26" + std::string(510, 'A'), "$:270"}}, {}, "x", 0, 0},
      {{"PEPK/2_0_35eV", {}, "Mods=0"}, "PEPK/2_0 35eV", "PEPK/2", 2, 5},
      {{"PEPK/2_0_35eV", {}, "Mods=1/0,P,x"}, "PEPK/2_0_35eV", "PEPK/2", 2, 1},
      {{"PEPK/2_0", {}, "Mods=\"0"}, {}, "PEPK/2_0", 0, 1},
      {{"PEPK/2", {}, "Mods=0"}, {}, "PEPK/2", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    OwnedSpectrum record = annotated(c.texts);
    // This call has to come first, because it changes the fields that are checked after it.
    EXPECT_EQ(peptide_info_from_spectrum(*record), c.old_name);
    EXPECT_EQ(field_text(record->name), c.name);
    EXPECT_EQ(int{record->charge}, c.charge);
    EXPECT_EQ(int{record->peptide_flags}, c.flags);
  }
}

TEST(RecordAnnotation, DerivesAnEntryAfresh) {
  const auto derived = [](const Annotations& texts) {
    OwnedSpectrum record = annotated(texts);
    // Charge, flags and polarity start with wrong values, so a field that is not derived again
    // shows up in the result.
    record->charge = 9;
    record->peptide_flags = 6;
    record->polarity = 'N';
    peptide_info_from_entry(*record);
    // Unlike the renaming for the match engine, this leaves the name as it was.
    EXPECT_EQ(field_text(record->name), texts.name);
    return std::tuple(int{record->charge}, char{record->polarity}, int{record->peptide_flags});
  };
  EXPECT_EQ(derived({"x"}), std::tuple(0, '\0', 0));
  EXPECT_EQ(derived({"x", {"$:03[M-2H]2-"}}), std::tuple(-2, 'N', 0));
  // The $:11 tag sets the polarity even against a positive charge. Without such a tag the polarity
  // follows the sign of the charge.
  EXPECT_EQ(derived({"x", {"$:211", "$:11Negative"}}), std::tuple(1, 'N', 0));
  EXPECT_EQ(derived({"PEPK/3_0_x", {"$:212"}, "Mods=0"}), std::tuple(3, 'P', 5));
  EXPECT_EQ(derived({"PEPK/3_0"}), std::tuple(3, 'P', 1));
}

TEST(RecordAnnotation, FindsATaggedPeptideOnlyWithPrecursorAndCharge) {
  const Strings tags = {"$:26 PEPK", "$:03[M+2H]2+"};
  // 100 is m/z 1.00 in hundredths, the smallest precursor that is accepted here; 99 finds no
  // peptide.
  const OwnedSpectrum record = annotated({"x", tags, "", 100});
  EXPECT_EQ(check_peptide_precursor(*record).value().sequence, "PEPK");
  EXPECT_EQ(check_peptide_precursor(*record).value().charge, 2);
  // The charge in the comment ranks before the one in the $:03 tag.
  EXPECT_EQ(check_peptide_precursor(*annotated({"x", tags, "Charge=3", 100})).value().charge, 3);
  EXPECT_FALSE(check_peptide_precursor(*annotated({"x", tags, "", 99})));
  // The charge in the record's name does not count, so a sequence tag without another charge finds
  // nothing.
  EXPECT_FALSE(check_peptide_precursor(*annotated({"PEPK/2", {"$:26PEPK"}, "", 100})));
}

}  // namespace
}  // namespace radida::test
