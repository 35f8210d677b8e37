// The three small languages of the constraints: names, peptide patterns and fields.
#include <gmock/gmock.h>

#include "base/text.h"
#include "engine/constraints/constraints.h"
#include "storage/spectrum/tag_area.h"
#include "support/search_call.h"

namespace radida::engine {
namespace {

using namespace std::string_view_literals;

// Compiles constraint texts in three small languages and checks each against an expected answer.
// The tests mostly run as tables of text and answer against a spectrum built in memory by
// described(), which fills the name, the comment and the tag area that synonyms share with
// numbered fields. The last test sends texts through newsearch instead, where refused syntax comes
// back as an error code.
OwnedSpectrum described(std::string_view name, std::string_view comment,
                        const std::vector<std::string_view>& tags) {
  OwnedSpectrum spectrum = test::spectrum_with({});
  copy_bounded(spectrum->name, name);
  copy_bounded(spectrum->comment, comment);
  for (const std::string_view tag : tags) append_tag(*spectrum, tag);
  return spectrum;
}

TEST(NameExpression, JoinsFragmentsWithinOneNameAndVetoesAcrossAll) {
  const OwnedSpectrum toluene =
      described("Toluene", "", {"Methylbenzene", "Phenylmethane", "Antisal 1a"});
  // Fragments joined by && must meet in one name: TOL is in Toluene and BENZ in Methylbenzene, so
  // TOL&&BENZ fails. A veto after a bare !! looks at all names, but after && it binds only the
  // name being tried: Phenylmethane has METH without BENZ, while both names with METH also have
  // YL. Lower-case benz finds nothing, and a leading blank counts as part of the fragment.
  const std::pair<std::string_view, bool> cases[] = {
      {"BENZ", true},
      {"benz", false},
      {" BENZ", false},
      {"METH && BENZ ", true},
      {"TOL&&BENZ", false},
      {"METH && !! BENZ", true},
      {"METH && !! YL", false},
      {"TOL !! ANTISAL", false},
      {"TOL !! CHLORO", true},
      {"TOL && !! !! BENZ", false},
      {"!!CHLORO", true},
      {"&&", true},
      {"\2\2ANTISAL\0TOL"sv, false},
      {"\2METH\0\1BENZ"sv, true},
  };
  for (const auto& [text, met] : cases) {
    EXPECT_EQ(NameExpression::compile_name_expression(text)->match_name_constraint(*toluene), met)
        << text;
  }
  // Eight fragments fit; a ninth makes the whole compilation fail instead of being dropped.
  EXPECT_TRUE(NameExpression::compile_name_expression("A&&B&&C&&D&&E&&F&&G&&H"sv));
  EXPECT_FALSE(NameExpression::compile_name_expression("A&&B&&C&&D&&E&&F&&G&&H&&I"sv));
}

TEST(NameExpression, IsWrittenBackWithItsVetoesFirstIfItFits) {
  const auto rewritten = [](std::string field) {
    NameExpression::compile_in_place(field);
    return field;
  };
  // The first byte counts the fragments, \2 marks a veto over all names, \1 one within the same
  // name, and \0 ends each. The nine bytes written replace the start of a field of thirteen, so
  // its last four, "!! C", stay behind. A!!B would need six bytes where it has four, and is left
  // as it was.
  EXPECT_EQ(rewritten("A &&!! B !! C"), "\3\2C\0A\0\1B\0!! C"sv);
  EXPECT_EQ(rewritten("A!!B"), "A!!B");
}

TEST(PeptidePattern, MatchesMotifs) {
  // The sequence starts with M and ends in K, so .A fails and K. holds. A lone ^P asks that P
  // occur nowhere, but R^P asks for an R followed by something else. Definitions are put in before
  // matching: y=R and x=AyP turn nMx into nMARP, and n=P makes nK mean PK instead of a K at the
  // start.
  const std::pair<std::string_view, bool> cases[] = {
      {"", true},
      {"nM", true},
      {".A", false},
      {"K.", true},
      {"cK", true},
      {"cR", false},
      {"^P", false},
      {"^W", true},
      {"R^P", false},
      {"A^P", true},
      {"[KR]P", true},
      {"[^MARPK]", false},
      {"ncMA??K", true},
      {"nMA?K.", false},
      {"^cnMA", true},
      {"x=KR [x]P", true},
      {"y=R x=AyP;nMx", true},
      {"n=P nK", true},
      {"nM,W", false},
      {"^WWWWWW", false},
  };
  for (const auto& [text, matches] : cases) {
    const auto pattern = PeptidePattern::compile_peptide_pattern(text);
    ASSERT_TRUE(pattern) << text;
    EXPECT_EQ(pattern->matches("MARPK"), matches) << text;
  }
}

TEST(PeptidePattern, RefusesBadSyntaxAndRunawayDefinitions) {
  for (const std::string_view text :
       {"^", "[x]", "pep", "[KR", "[]", "A^", "AnK", "A.K", "x=", "x=Ax x", "Ax=K"}) {
    EXPECT_EQ(PeptidePattern::compile_peptide_pattern(text).error(), PatternError::Syntax) << text;
  }
  // Each definition repeats the one before it, so a short text multiplies in size at each level;
  // the limit has to hold for the expansion, not for the text.
  for (const std::string_view text : {"a=AAAAAAAAAAAAAAAA b=aaaaaaaaaaaaaaaa b",
                                      "a=AAAAAAAAA b=aaaaaaaaa d=bbbbbbbbb e=ddddddddd f=eeeeeeeee "
                                      "g=fffffffff h=ggggggggg i=hhhhhhhhh [iiiiiiiii]"}) {
    EXPECT_EQ(PeptidePattern::compile_peptide_pattern(text).error(), PatternError::TooLarge);
  }
}

TEST(PeptideConstraints, FindTheSequenceAndTheCharge) {
  const PeptideConstraints wanted{.charge = {2, 2},
                                  .mobile_protons = {0, 0},
                                  .length = {6, 6},
                                  .pattern = *PeptidePattern::compile_peptide_pattern("ncPEPMKR")};
  const struct {
    std::string_view name;
    std::uint8_t flags;
    std::int8_t charge;
    bool met;
  } cases[] = {
      {"K.PEPM(O)KR.A/2", 1, 0, true},
      {"PEPMKR/3", 1, 0, false},
      {"PEPMKR/3", 1, 2, true},
      {"PEPMKR", 1, 0, false},
      {"PEPMKR/2_1/3,M,Oxidation", 5, 0, true},
      {"Protein", 2, 2, true},
      {"", 0, 2, false},
  };
  for (const auto& c : cases) {
    // Each spectrum carries the sequence in a tag too, which lets "Protein" match, yet the empty
    // name with flags of 0 does not. A stored charge other than 0 outranks the one in the name:
    // PEPMKR/3 is met with a stored 2 and fails without it.
    OwnedSpectrum spectrum = described(c.name, "", {"$:26PEPMKR"});
    spectrum->peptide_flags = c.flags;
    spectrum->charge = c.charge;
    EXPECT_EQ(wanted.check_peptide_constraints(*spectrum), c.met) << c.name;
  }
}

TEST(FieldConstraints, TestCommentWordsAndTaggedFields) {
  const OwnedSpectrum spectrum = described(
      "",
      R"x(Charge=3 Zero=0 Mods=1(3, M) Note="a "b"c d_e" Bare Scan time=12.5min Ratio=1 Ratio=9)x",
      {"A synonym", "$:06 HCD ", "$:212"});
  // Bare keys match as fragments in either case, quoted keys only whole and in their own case. A
  // number is read from the front of the value, so 12.5min is above 12, and a key without a number
  // meets no comparison. Of repeated keys one match is enough, as with Ratio=9. With ?= an absent
  // key passes, but a present one must still match.
  const std::pair<std::string_view, bool> cases[] = {
      // Keys alone.
      {"bare", true},
      {"harg", true},
      {"\"harg\"", false},
      {"\"Bare\"", true},
      {"^Bare", false},
      {"^\"harg\"", true},
      {"^\"bare\"", false},
      {"$Charge ^$Notes", true},
      {"$Notes", false},
      // Numbers.
      {"Charge=3", true},
      {"Charge = 2", false},
      {"Charge>3", false},
      {"Charge>=3", true},
      {"Charge<3", false},
      {"Charge<=3", true},
      {"Charge=4:3", true},
      {"Charge>1:3", false},
      {"Charge<1:4", true},
      {"Zero=0", true},
      {"Zero>0", false},
      {"Bare<1", false},
      {"Note<1", false},
      {"\"Scan time\">12", true},
      {"$Charge>1", true},
      {"\"$:21\">1", true},
      {"\"$:21\">2", false},
      // Texts.
      {"Mods=\"1(3, m)\"", true},
      {"Mods=\"1\"", false},
      {"Mods==3", true},
      {"Mods=M", true},
      {"Note:c", true},
      {"Note:d", false},
      {"Note==\"b\"c d\"", true},
      {"Bare=\"\"", true},
      {"Zero=\"\"", false},
      {"$Instrument_type=\"hcd\"", true},
      // Negation, options and quantifiers.
      {"Charge=^2", true},
      {"Charge=^3", false},
      {"Ratio=9", true},
      {"Other=1", false},
      {"Other?=1", true},
      {"Charge?=1", false},
      {"some=9", true},
      {"some==HCD", false},
      {"all==^xyz", true},
      {"all=^0", false},
      {"~Ratio>8", true},
      {"~Charge=3", false},
      {"^Zero=^0", true},
      {"^ =^0", false},
      {"~$Charge:HCD", true},
      {"Charge=3 $Charge=3", false},
  };
  for (const auto& [text, met] : cases) {
    // Stops at a text that does not parse, so that an expected false can only come from matching.
    ASSERT_TRUE(parse_field_constraints(text)) << text;
    EXPECT_EQ(FieldConstraints(text).met_by(*spectrum), met) << text;
  }
  // Without any fields, negated and optional conditions hold, but "all" does not: it needs at
  // least one field to test.
  const OwnedSpectrum bare;
  EXPECT_TRUE(FieldConstraints("^Bare Charge?=1 ^$Notes $Charge?=1").met_by(*bare));
  EXPECT_FALSE(FieldConstraints("all==^xyz").met_by(*bare));
}

TEST(ConstraintTexts, AreCheckedForTheHost) {
  const test::Host host;
  radida_request request = host.request();
  EXPECT_EQ(newsearch(&request, RADIDA_CHECK_FIELD_CONSTRAINTS), 0);
  radida_constraints block{.field_text = "a>1 b", .peptide_pattern = "[KR]P"};
  request.constraints = &block;
  EXPECT_EQ(newsearch(&request, RADIDA_CHECK_FIELD_CONSTRAINTS), 0);
  EXPECT_EQ(newsearch(&request, RADIDA_CHECK_PEPTIDE_PATTERN), 0);

  for (const std::string_view text : {"<1", "\"open", "a=", "a>x", "a>\"1\"", "a==\"\"", "a?",
                                      "^a?=1", "^", "a=\"x", "a:\"x\"y\""}) {
    // Only the field text changes here; the peptide pattern in the block stays valid until it is
    // overwritten below.
    copy_bounded(block.field_text, text);
    EXPECT_EQ(newsearch(&request, RADIDA_CHECK_FIELD_CONSTRAINTS), RADIDA_E_BAD_CONSTRAINT) << text;
  }
  copy_bounded(block.peptide_pattern, "[KR");
  EXPECT_EQ(newsearch(&request, RADIDA_CHECK_PEPTIDE_PATTERN), RADIDA_E_BAD_CONSTRAINT);
}

}  // namespace
}  // namespace radida::engine
