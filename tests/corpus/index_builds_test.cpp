// Rebuilt indexes of real libraries, against those that the edits kept and against the spectra.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>

#include "base/text.h"
#include "corpus/main.h"
#include "storage/library/accurate_id_list.h"
#include "storage/library/keys/key_search.h"
#include "storage/spectrum/peak_texts.h"
#include "storage/spectrum/stored_number.h"
#include "support/user_library.h"

namespace radida::test {
namespace {

class RealIndexBuilds : public testing::Test {
 protected:
  /// Keys with their positions; for a peak index, the names of its lists with their IDs.
  std::vector<std::pair<std::string, std::uint32_t>> answers(FileKind kind) {
    // Sorted at the end, so two indexes compare equal whatever order they return their entries in.
    std::vector<std::pair<std::string, std::uint32_t>> found;
    auto index = host.libraries().index(0, kind).value();
    for (isam::Entry entry = index.first(); entry; entry = index.next()) {
      // The other kinds are compared by key and position. Here a position only says where a list
      // is stored, which a rebuild may change, so the lists' contents are compared instead.
      if (kind != FileKind::LossAm0Index) {
        found.emplace_back(text_of(entry.key), entry.position);
        continue;
      }
      const NominalLayout layout;
      const Bytes chunk = list_at(kind, entry);
      for (std::size_t slot = 0; slot < layout.slot_count(chunk); ++slot) {
        const std::uint16_t id = layout.slot_at(chunk, slot).id_offset;
        // An offset of 0 marks a slot without a spectrum. Only the key's prefix is kept, so keys
        // that differ after it do not count as different.
        if (id != 0) found.emplace_back(text_of(entry.key).substr(0, layout.prefix_length()), id);
      }
    }
    std::ranges::sort(found);
    return found;
  }

  Bytes list_at(FileKind kind, const isam::Entry& entry) {
    Bytes list;
    EXPECT_EQ(host.libraries().read_record(make_locator(entry.position, kind, 0), list),
              Status::Ok);
    return list;
  }

  // Must precede host, whose library is created inside this folder.
  TempFolder temp;
  Host host{std::vector{create_user_library(temp / "lib")}};
};

TEST_F(RealIndexBuilds, GiveTheAnswersOfTheKeptIndexes) {
  add_spectrum_file(host, 0, corpus().file("ei-library.msp"), RADIDA_KEEP_SYNONYMS, 5000);
  for (const auto& [code, kind] :
       {std::pair{RADIDA_BUILD_EXACT_MASS_INDEX, FileKind::ExactMassIndex},
        std::pair{RADIDA_BUILD_RI_INDEX, FileKind::RiIndex},
        std::pair{RADIDA_BUILD_INCHIKEY_INDEX, FileKind::InchikeyIndex},
        std::pair{RADIDA_BUILD_LOSS_INDEX, FileKind::LossAm0Index}}) {
    // Read before the rebuild, while the index is still the one that the import kept up to date.
    const auto kept = answers(kind);
    ASSERT_EQ(host.run(code), RADIDA_OK);
    // A plain truth check, so that a failure prints the code and not thousands of entries.
    EXPECT_TRUE(answers(kind) == kept) << "code " << code;
    std::cout << "code " << code << ": " << kept.size() << " entries\n";
  }
}

TEST_F(RealIndexBuilds, ListEveryAccuratePeakOutsideThePrecursorsCluster) {
  const int count = add_spectrum_file(host, 0, corpus().file("msms-library.msp"),
                                      RADIDA_KEEP_SYNONYMS | RADIDA_ACCURATE_SPECTRUM, 5000);
  ASSERT_EQ(host.run(RADIDA_BUILD_ACCURATE_MZ_INDEX), RADIDA_OK);

  // The entries of each spectrum, in the order in which the index yields them.
  std::map<int, std::vector<AccurateEntry>> listed;
  auto index = host.libraries().index(0, FileKind::PeakEm1Index).value();
  for (isam::Entry key = index.first(); key; key = index.next()) {
    const Bytes list = list_at(FileKind::PeakEm1Index, key);
    AccurateListReader reader(list, AccurateLayout::Peaks);
    while (const auto entry = reader.next()) listed[entry->id_offset].push_back(*entry);
  }
  for (int id = 1; id <= count; ++id) {
    OwnedSpectrum spectrum(kAllBuffers);
    ASSERT_EQ(host.read(find_spectrum(host.libraries(), 0, id).value(), *spectrum), RADIDA_OK);
    const double precursor = stored_value_to_dbl(spectrum->precursor_mz);
    // Ordered by mass like the index, and a multimap so that peaks of equal mass are all kept.
    std::multimap<double, double> expected;
    double strongest = 0.0;
    const AccuratePeaks peaks(*spectrum);
    for (std::size_t i = 0; i < peaks.size(); ++i) {
      const auto [mz, intensity] = peaks.peak(i).value();
      // Both ends belong to the gap: for a precursor of 300, peaks from 299.5 to 301.5 are not
      // listed.
      if (intensity <= 0 || (mz >= precursor - 0.5 && mz <= precursor + 1.5)) continue;
      // The index holds shifted masses: 0.00054858 is taken off for negative ions and added for
      // all others.
      expected.emplace(mz + (spectrum->charge < 0 ? -0.00054858 : 0.00054858), intensity);
      // Peaks in the gap do not count, so ranks are relative to the strongest peak that is listed.
      strongest = std::max(strongest, intensity);
    }
    // Equal sizes keep the iterator below within the list.
    ASSERT_EQ(listed[id].size(), expected.size()) << id;
    for (auto entry = listed[id].begin(); const auto& [mass, intensity] : expected) {
      ASSERT_NEAR(packed_f32_to_dbl(entry->value), mass, 1e-8 * mass) << id;
      // Ranks are whole numbers up to 100: the strongest peak has 99.9, a peak half as high 49.95.
      // The tolerance allows for rounding by half a unit.
      ASSERT_NEAR(entry++->rank, 99.9 * intensity / strongest, 0.501) << id;
    }
  }
}

TEST_F(RealIndexBuilds, AccurateIndexesSendAFewThousandProgressMessages) {
  add_spectrum_file(host, 0, corpus().file("msms-library.msp"),
                    RADIDA_KEEP_SYNONYMS | RADIDA_ACCURATE_SPECTRUM, 300);
  // The callback is a plain function pointer and its lambda cannot capture, so the counts must be
  // static. They are cleared in case the test runs again in the same process.
  static std::map<std::int32_t, int> sent;
  sent.clear();
  radida_request request = host.request();
  request.progress_callback = [](radida_progress* message) { ++sent[message->type]; };
  ASSERT_EQ(newsearch(&request, RADIDA_BUILD_ACCURATE_MZ_INDEX), RADIDA_OK);
  int all = 0;
  for (const auto& [type, count] : sent) all += count;
  std::cout << all << " progress messages, " << sent[RADIDA_PROGRESS_CANCEL_QUERY]
            << " of them cancel queries\n";
  // The writing phase is thinned to about 10,000 steps, and the reading phase has one a spectrum.
  EXPECT_LE(sent[RADIDA_PROGRESS_CANCEL_QUERY], 10000 + 300);
}

}  // namespace
}  // namespace radida::test
