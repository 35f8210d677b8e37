// The precursor annotations of real MS/MS spectra.
#include <gtest/gtest.h>

#include "base/text.h"
#include "formats/spectrum_file.h"
#include "main.h"
#include "storage/annotation/charge.h"
#include "storage/annotation/precursor_summary.h"
#include "storage/annotation/precursor_type.h"
#include "storage/spectrum/tag_area.h"
#include "support/host.h"

namespace radida {
namespace {

// The counts are those of the file's "Precursor_type:" lines.
TEST(AnnotationCorpus, EveryPrecursorTypeIsClassifiedAndSummarised) {
  auto file = formats::SpectrumFile::open(test::corpus().file("msms-library.msp"));
  ASSERT_TRUE(file);
  int summarised = 0;
  int protonated = 0;
  int uncharged = 0;
  OwnedSpectrum spectrum(test::kAllBuffers);
  // One record is reused for all entries, so whatever is needed from an entry must be taken before
  // the next read.
  while (file->read_next({}, *spectrum) != formats::Entry::None) {
    const std::string type(find_tag(*spectrum, Tag::PrecursorType).value_or(""));
    const std::string summary = make_precursor_summary(*spectrum).value_or("");
    // An entry without a summary yields an empty text and is not counted. The type must stand
    // first, framed by double spaces, so a longer type that merely begins alike does not pass.
    if (summary.starts_with("  " + type + "  ") && contains(summary, "  P=")) ++summarised;
    // The comparison is exact: a type with any part beyond molecule and proton is left out.
    if (classify_precursor_type(type) == IonParts{IonPart::Molecule, IonPart::Proton}) ++protonated;
    if (parse_precursor_charge(type) == 0) ++uncharged;
  }
  EXPECT_EQ(summarised, 20000);
  EXPECT_EQ(protonated, 18757);
  EXPECT_EQ(uncharged, 3) << "[M]+* twice, and [M-2H]--";
}

}  // namespace
}  // namespace radida
