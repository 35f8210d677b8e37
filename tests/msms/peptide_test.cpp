// Peptide names, peak labels and annotation words, and the weights that follow from them.
#include <gtest/gtest.h>

#include <cmath>

#include "msms/peptide/annotation_word.h"
#include "msms/peptide/averagine.h"
#include "msms/peptide/ion_weights.h"
#include "msms/peptide/peak_label.h"
#include "msms/peptide/series_registry.h"
#include "support/user_library.h"

namespace radida::msms {
namespace {

using enum Ion;
using Family = IsotopeFamily;
using Series = FragmentSeries;

// K is the third residue. Positions in the expected annotations count residues from the front of
// this peptide, so of its 8 residues y5 leaves 3 and gets position 3, the same cut as b3, while y8
// gets 0.
const Peptide kPeptide{.length = 8, .residues = "PEKTIDEA", .charge = 2, .is_basic = true};

struct LabelCase {
  std::string label;
  Annotation expected;
};

// Each label is parsed as if its peak stood at m/z 450, and just the annotation of the result is
// compared.
void expect_labels(const LabelContext& context, const std::vector<LabelCase>& cases) {
  for (const auto& [label, expected] : cases) {
    EXPECT_EQ(parse_peak_annotation(label, 450.0, context).annotation, expected) << label;
  }
}

// The modification in brackets is left out of the residues, so M(O)PEPK has length 5. A length of
// 0 stands for a record that is not read as a peptide.
TEST(Peptide, IsReadFromNameAndComment) {
  OwnedSpectrum record = test::make_spectrum({.name = "M(O)PEPK/2", .comment = "X Conv=I2U"});
  const Peptide peptide = peptide_of(*record);
  EXPECT_EQ(peptide.residues, "MPEPK");
  EXPECT_TRUE(peptide.is_basic && peptide.itraq_removed);

  record = test::make_spectrum({.name = "M(O)PEPK/2_1", .comment = "Conv=T2I"});
  record->peptide_flags = 5;
  record->charge = 2;
  EXPECT_EQ(peptide_of(*record).length, 5);
  EXPECT_FALSE(peptide_of(*record).itraq_removed);
  // The name still says charge 2, and with these flags a record whose own charge disagrees is no
  // peptide.
  record->charge = 3;
  EXPECT_EQ(peptide_of(*record).length, 0);
  // A charge of 0, a dash in place of the slash and a name without a charge are refused alike.
  for (const char* name : {"PEPTIDE/0", "PEPTIDE-2", "Caffeine"}) {
    EXPECT_EQ(peptide_of(*test::make_spectrum({.name = name})).length, 0) << name;
  }
}

TEST(PeakLabel, OfAPlainPeptide) {
  // The first of several labels decides, so y5/b3 is a y ion and b3^2,y1 a doubly charged b ion. A
  // loss keeps the position and charge of its fragment. Y1 is no known ion here, yet its charge is
  // still read. The last label has 2 + 253 = 255 characters and yields an empty annotation
  // although it begins like a good one.
  expect_labels({kPeptide, 464.7},
                {{"y5/b3", {Y, 1, 3}},
                 {"b3^2,y1", {B, 2, 3}},
                 {"a2?/0.1", {A, 1, 2}},
                 {"y8", {Y, 1, 0}},
                 {"y5-H2O^2", {Loss, 2, 3}},
                 {"y5-iTRAQ", {Loss, 1, 3}},
                 {"y5*", {Starred, 1}},
                 {"y5+i", {Isotope, 1}},
                 {"p-H2O", {Precursor, 2}},
                 {"p^2", {Precursor, 0}},
                 {"?", {Unassigned, 1}},
                 {"IKA", {Immonium}},
                 {"ICCAM", {Immonium}},
                 {"IY", {}},
                 {"Int/PEPT^2/0.1", {Internal, 2}},
                 {"Int/PE+i", {.ion = Isotope, .charge = 1, .nonstandard = true}},
                 {"TMT126", {Reporter}},
                 {"p-TMT", {Reporter}},
                 {"c3", {}},
                 {"y'5", {None, 1}},
                 {"Y1^2", {None, 2}},
                 {"Y1+i", {Isotope, 1}},
                 {"=y5", {}},
                 {"y5" + std::string(253, ' '), {}}});
  // A bare p so far from 464.7 gets charge 0, whereas p-H2O above gets 2 at m/z 450.
  EXPECT_EQ(parse_peak_annotation("p", 200.0, {kPeptide, 464.7}).annotation.charge, 0);
  EXPECT_TRUE(is_peak_label("z3") && is_peak_label("C8H14NO5") && is_peak_label("iTRAQ114"));
  EXPECT_FALSE(is_peak_label("") || is_peak_label("Yes") || is_peak_label("{H"));
}

TEST(PeakLabel, OfAGlycopeptide) {
  const Flags<Trait> optional = Trait::Optional;
  const Flags<Trait> weightless = Trait::Weightless;
  // The third figure is a position for a fragment but the kind of ion for a glycan peak. The
  // fourth counts isotope steps from 8, so +i gives 9, -2i gives 6 and ?{H2}, with no step, gives
  // 8. Without a sign, as in y5i, the step is not resolved and the peak stays a plain isotope.
  expect_labels(
      {.peptide = kPeptide, .scheme = Scheme::Backbone, .marks_y1_isotopes = true},
      {{"y5-H2O^2", {Loss, 2, 3, 0, Family::Fragment, Series::Y}},
       {"y'5", {GlycoFragment, 1, 3, 0, Family::Fragment, Series::Y}},
       {"b2+{G}^2", {GlycoFragment, 2, 2, 0, Family::Fragment, Series::B}},
       {"y5+{HexNAc}", {GlycoFragment, 1, 3, 0, Family::Fragment, Series::Unknown, true}},
       {"y'5-H2O", {GlycoFragment, 1, 3, 0, Family::Fragment, Series::Unknown, true}},
       {"y5+i", {ResolvedIsotope, 1, 0, 9, Family::Fragment, {}, false, optional}},
       {"y'5^2-2i", {ResolvedIsotope, 2, 0, 6, Family::PrimedFragment, {}, false, optional}},
       {"y5i", {Isotope, 1}},
       {"Y1^2", {GlycanY, 2, kY1}},
       {"Y1F", {GlycanY, 1, kFucosylatedY}},
       {"Y12", {GlycanY, 1, 0}},
       {"Y2+i?", {ResolvedIsotope, 1, 0, 9, Family::GlycanY}},
       {"Y1+i", {ResolvedIsotope, 1, kY1Isotope, 9, Family::GlycanY}},
       {"{H3}", {Oxonium, 1, kOxoniumMarker}},
       {"{HPo}", {Oxonium, 1, kOxoniumMarker}},
       {"{HF}", {Oxonium, 1, kOxoniumDiagnostic}},
       {"{Hex3}", {Oxonium, 1, kOxoniumCommon, 0, {}, {}, false, weightless}},
       {"{HF}+i", {ResolvedIsotope, 1, 0, 9, Family::Oxonium}},
       {"C8H14NO5+i", {Isotope, 1, 0, 9, Family::Oxonium, {}, true, weightless}},
       {"?{H2}", {Unassigned, 1, kGlycanLike, 8, Family::Oxonium, {}, false, weightless}}});
}

TEST(PeakLabel, TellsWhichFragmentsHoldABasicResidue) {
  const auto fragment = [](Ion ion, std::int16_t position, Flags<Trait> traits) {
    return Annotation{.ion = ion, .charge = 1, .position = position, .traits = traits};
  };
  // y6 is KTIDEA and holds the K, y5 is TIDEA and does not. b4 has the K inside it, but b3, which
  // ends at it, is not marked, nor is a4.
  expect_labels({.peptide = kPeptide, .by_stability = true}, {{"y6", fragment(Y, 2, Trait::Basic)},
                                                              {"y5", fragment(Y, 3, {})},
                                                              {"b3", fragment(B, 3, {})},
                                                              {"b4", fragment(B, 4, Trait::Basic)},
                                                              {"a4", fragment(A, 4, {})}});
  Peptide converted = kPeptide;
  converted.itraq_removed = true;
  // Once the label is removed, the y ions and their losses are unstable whether or not they hold
  // the K. An a ion is not, and a3 is now marked as basic though it ends at the K.
  expect_labels({converted}, {{"y5", fragment(Y, 3, kUnstable)},
                              {"y5-NH3", fragment(Loss, 3, kUnstable)},
                              {"y7", fragment(Y, 1, kUnstable | Trait::Basic)},
                              {"a3", fragment(A, 3, Trait::Basic)}});
}

TEST(AnnotationWord, SaysWhatTheLabelSays) {
  // The ion lies in the lowest four bits, the position from bit 4, the isotope step from bit 8,
  // the series of a loss or glycan fragment from bit 11 and the charge from bit 13. So 8 | 3 << 4
  // | 3 << 11 | 2 << 13 is a loss at position 3 of series y with charge 2. Charge 17 reaches bit
  // 17, which in the isotope words is set for the glycan ions instead.
  const struct {
    std::uint32_t word;
    const char* label;
  } cases[] = {
      {2 | 4 << 4 | 1 << 12 | 17 << 13, "b4^17"},
      {8 | 3 << 4 | 3 << 11 | 2 << 13, "y5-H2O^2"},
      {13 | 2 << 4 | 2 << 11 | 1 << 13, "b2+{G}"},
      {13 | 3 << 4 | 1 << 13, "y5+{HexNAc}"},
      {14 | 2 << 4 | 2 << 13, "Y1^2"},
      {12 | 3 << 4 | 1 << 13, "{Hex3}"},
      {4 | 9 << 8 | 1 << 13, "y5+i"},
      {4 | 3 << 4 | 9 << 8 | 1 << 13 | 1 << 17, "Y1+i"},
      {4 | 1 << 4 | 10 << 8 | 1 << 13 | 1 << 17, "{Hex3}+2i"},
      {7 | 1 << 4 | 8 << 8 | 1 << 13, "?{H2}"},
  };
  for (const Scheme scheme : {Scheme::Peptide, Scheme::Glycopeptide}) {
    const LabelContext context{.peptide = kPeptide,
                               .scheme = scheme,
                               .by_stability = scheme == Scheme::Peptide,
                               .marks_y1_isotopes = true};
    for (const auto& [word, label] : cases) {
      // The label is parsed under the same context as the word, so the two readers are held
      // against each other, not against fixed values.
      Annotation expected = parse_peak_annotation(label, 450.0, context).annotation;
      if (expected.ion == B) expected.series = Series::Unknown;  // a plain word has no room for it
      EXPECT_EQ(AnnotationWord(word).unpack_extended(context), expected) << label;
    }
  }
}

TEST(IonWeights, DependOnTheScheme) {
  const struct {
    Annotation annotation;
    // Indexed by scheme number less one, as factors on the m/z of 500 used below.
    std::array<double, 5> by_scheme;
  } cases[] = {
      {{Y}, {1, 1, 0, 1, 0}},
      {{None}, {1, 1, 0, 1, 0}},
      {{Precursor}, {0.2, 0.2, 0, 0.2, 0}},
      {{Unassigned}, {0, 0, 0, 0, 0}},
      {{Oxonium, 1, kOxoniumDiagnostic}, {1, 0, 5, 5, 0}},
      {{Oxonium, 1, kOxoniumCommon}, {1, 0, 0, 0, 0}},
      {{GlycanY, 1, kFucosylatedY}, {1, 0, 3, 3, 0}},
      {{ResolvedIsotope, 1, 0, 9, Family::PrimedFragment}, {1, 1, 0, 1, 0}},
      {{ResolvedIsotope, 1, 0, 9, Family::GlycanY}, {1, 0, 1, 1, 0}},
      {{ResolvedIsotope, 1, 0, 9, Family::Oxonium, {}, true}, {1, 0, 0, 0, 0}},
  };
  for (const auto& [annotation, by_scheme] : cases) {
    for (std::int8_t scheme = 1; scheme <= 5; ++scheme) {
      SCOPED_TRACE(testing::Message() << static_cast<char>(annotation.ion) << int{scheme});
      const Weighting weighting{.scheme = Scheme{scheme}, .by_ion = true};
      EXPECT_EQ(weighting.matched_weight(annotation, 500), by_scheme[scheme - 1] * 500);
      // With no damping switched on, the aligned search must weigh a peak just as the plain one
      // does.
      EXPECT_EQ(weighting.aligned_weight(annotation, 500).factor, by_scheme[scheme - 1] * 500);
    }
  }
}

TEST(IonWeights, FallForUnstableFragmentsAndNearThePrecursor) {
  Weighting weighting{.scheme = Scheme::Peptide,
                      .damps_losses = true,
                      .by_ion = true,
                      .by_stability = true,
                      .library_precursor_mz = 500,
                      .query_precursor_mz = 500};
  const Annotation unstable{.ion = B, .traits = kUnstable};
  // Being unstable leaves a fifth, 400 x 0.2 = 80, and the low m/z of 100 a tenth of that, 100 x
  // 0.2 x 0.1 = 2.
  EXPECT_DOUBLE_EQ(weighting.matched_weight(unstable, 100), 2);
  EXPECT_DOUBLE_EQ(weighting.matched_weight(unstable, 400), 80);
  EXPECT_DOUBLE_EQ(weighting.aligned_weight(unstable, 100).root, std::sqrt(2.0));
  weighting.itraq_removed = true;
  EXPECT_DOUBLE_EQ(weighting.matched_weight(unstable, 100), 2);
  // With the label removed, the aligned factor drops the tenth for low m/z and keeps the fifth,
  // 100 x 0.2 = 20, while the matched weight stays at 2. A missing peak of this kind costs
  // nothing.
  EXPECT_DOUBLE_EQ(weighting.aligned_weight(unstable, 100).factor, 20);
  EXPECT_EQ(weighting.missing_weight(unstable, 100), 0);

  // Factors around the precursor at 500: a tenth at 3 and 45.7 below it, a fifth at 50 below and 5
  // above, full weight at 80 below and 10 above. The tenth at 300 comes from the low m/z.
  for (const auto& [mz, factor] : {std::pair{497.0, 0.1},
                                   {454.3, 0.1},
                                   {450.0, 0.2},
                                   {505.0, 0.2},
                                   {420.0, 1.0},
                                   {510.0, 1.0},
                                   {300.0, 0.1}}) {
    EXPECT_DOUBLE_EQ(weighting.unexplained(10, mz), 10 * factor * mz) << mz;
  }
  // A fifth is left at the precursor and at 18, 36 and 44 below it; 16 and 4 below and 4 above are
  // untouched.
  for (const double mz : {482.0, 500.0, 464.0, 456.0}) EXPECT_EQ(weighting.damped(10, mz), 2);
  for (const double mz : {484.0, 496.0, 504.0}) EXPECT_EQ(weighting.damped(10, mz), 10);
}

TEST(SeriesRegistry, GroupsAnIonWithItsIsotopes) {
  SeriesRegistry registry;
  const LabelContext context{.peptide = kPeptide, .scheme = Scheme::Glycan};
  const auto by_label = [&](const char* label) {
    return registry.add_label(parse_peak_annotation(label, 0, context));
  };
  // Braces evaluate their elements from left to right, so Y1 is numbered before Y2 and its isotope
  // finds series 0 already there. A backbone ion gets no series.
  EXPECT_EQ((std::vector{by_label("Y1"), by_label("Y2"), by_label("Y1+2i"), by_label("y1+i")}),
            (std::vector{0, 1, 0, kNoSeries}));

  registry.clear();
  // At charge 2 one isotope step is about 0.5 in m/z. From 800.0 a peak at 800.7 is still near
  // enough to join, one at 800.8 starts a series of its own.
  const Annotation isotope{ResolvedIsotope, 2, 0, 9, Family::GlycanY};
  EXPECT_EQ(registry.add_peak({GlycanY, 2}, 0, 800.0), 0);
  EXPECT_EQ(registry.add_peak(isotope, 0, 800.8), 1);
  EXPECT_EQ(registry.add_peak(isotope, 0, 800.7), 0);
  // The m/z would fit series 0, but the differing second argument keeps the peak apart.
  EXPECT_EQ(registry.add_peak(isotope, 1, 800.5), 2);
  // A charge of 0 does not stand in the way of grouping: the singly charged peak close by joins
  // the same series.
  EXPECT_EQ(registry.add_peak({GlycanY, 0}, 0, 900.0), 3);
  EXPECT_EQ(registry.add_peak({GlycanY, 1}, 0, 900.1), 3);
}

TEST(Averagine, InterpolatesAndHoldsItsEnds) {
  EXPECT_EQ(averagine_isotope_ratios(50)[0], 0.94072F);
  EXPECT_EQ(averagine_isotope_ratios(25000)[3], 0.0017971F);
  // Halfway between two neighbouring masses the ratio is the mean of theirs, which shows that the
  // interpolation is linear.
  EXPECT_NEAR(averagine_isotope_ratios((99.06787 + 157.09715) / 2)[1], 0.0670865, 1e-7);
  for (double mass = 200; mass < 20000; mass += 100) {
    const IsotopeRatios ratios = averagine_isotope_ratios(mass);
    // The second isotope peak grows in proportion to the mass and equals the first near 1850,
    // within 4 percent over the whole range.
    EXPECT_NEAR(ratios[1] / ratios[0] * 1850 / mass, 1.0, 0.04) << mass;
  }
}

}  // namespace
}  // namespace radida::msms
