// Presearches of the peak indexes that the editor does not write.
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/presearch/key_requests.h"
#include "storage/library/accurate_id_list.h"
#include "storage/spectrum/stored_number.h"
#include "support/library_writer.h"
#include "support/peak_indexes.h"

namespace radida::test {
namespace {

using enum FileKind;
using testing::ElementsAre;

/// Beyond the first segment.
constexpr std::uint32_t kWideId = 0x10002;

// Builds small libraries with hand-written index entries, opens them in a host and checks which
// spectrum IDs come back. A test adds its records and index entries to a writer, finishes it, and
// opens the result before searching. Searches then take one of two ways: a whole presearch from a
// query, or single key requests that a host makes itself. The entries sit just inside or just
// outside a limit, so each expected list shows which filter let an ID through or kept it out.
constexpr std::uint32_t packed(double mass) { return dbl_to_packed_f32(mass); }
// Both ends travel in one 32-bit word, the low end in the lower half: window(10, 70) is 70 * 65536
// + 10. Each end must fit in 16 bits.
constexpr std::uint32_t window(std::uint32_t low, std::uint32_t high) { return low | high << 16; }

class ForeignIndexes : public testing::Test {
 protected:
  // IDs 1 to 9 exist in every library made here, and the wide one only where IDs have 32 bits. The
  // writer comes back unfinished, so that a test can still add index entries.
  LibraryWriter library(const std::string& name, LibraryKind kind = LibraryKind::WideUser) const {
    LibraryWriter writer(temp / name, kind);
    for (std::uint32_t id = 1; id <= 9; ++id) writer.add({.id = id});
    if (has_32bit_ids(kind)) writer.add({.id = kWideId});
    return writer;
  }

  /// Of a query with one peak at 100.25 and the precursor 300.25.
  Ids candidates(radida_search_options options, std::int8_t charge = 1) const {
    SearchCall search(host, 0,
                      make_spectrum({.precursor = 300.25, .accurate_peaks = {"100.25\t999"}}));
    // The charge decides which loss entries can match, and its sign stands for the polarity.
    search.query->charge = charge;
    // The options replace those of the request as a whole, so the search letter has to be put into
    // them before the copy.
    options.search_letter = RADIDA_MSMS;
    search.request.options = options;
    search.run(RADIDA_PRESEARCH);
    return search.ids();
  }

  TempFolder temp;
  Host host;
};

TEST_F(ForeignIndexes, BothSplitFormsFilterByPeakPrecursorAndRank) {
  // An entry is the ID, the peak, its stored rank and the precursor. Against the query's 100.25
  // and 300.25, ID 2 is off by 0.08 and 0.45 and passes. IDs 3, 6 and 8 fail by the peak, 4 and 7
  // by the precursor (0.53 away), and 5 by its rank of 1.
  const std::vector<IndexEntry> entries = {
      {1, 100.25, 16, 300.25}, {2, 100.17, 2, 299.80},  {3, 100.36, 16, 300.25},
      {4, 100.25, 16, 300.78}, {5, 100.25, 1, 300.25},  {6, 100.60, 16, 300.25},
      {7, 100.25, 16, 299.72}, {8, 101.25, 16, 300.25}, {9, 100.33, 9, 300.70}};
  // Tolerances are in hundredths: 0.50 for the precursor and 0.10 for the peak.
  radida_search_options options{.precursor_tolerance = 50, .product_tolerance = 10};
  for (const int form : {2, 3}) {
    for (const LibraryKind kind : {LibraryKind::User, LibraryKind::WideUser}) {
      const std::string name = std::to_string(form) + (has_32bit_ids(kind) ? "wide" : "narrow");
      SCOPED_TRACE(name);
      LibraryWriter writer = library(name, kind);
      std::vector<IndexEntry> all = entries;
      Ids expected = {1, 2, 9};
      if (has_32bit_ids(kind)) {
        all.push_back({kWideId, 100.25, 16, 300.25});
        expected.push_back(kWideId);
      }
      write_peak_pm0(writer, form, all);
      ASSERT_EQ(host.open({writer.finish()}), RADIDA_OK);
      EXPECT_EQ(candidates(options), expected);
      // A host counts ranks from the strongest peak, the index from the weakest, so a stored rank
      // r answers to 17 - r. The window 2 to 16 thus takes the stored ranks 2, 1 and 9, as 15, 16
      // and 8, and leaves out the stored 16, which is rank 1.
      EXPECT_THAT(found_by(host, {100, 2, 16, 0, RADIDA_KEY_MSMS_RANK}), ElementsAre(2, 5, 9));
    }

    // The prefix LR_ in the name changes how the library is searched: ID 3, 0.11 away, now passes
    // a tolerance of 0.10.
    LibraryWriter writer = library("LR_" + std::to_string(form));
    write_peak_pm0(writer, form, entries);
    ASSERT_EQ(host.open({writer.finish()}), RADIDA_OK);
    EXPECT_THAT(candidates(options), ElementsAre(1, 2, 3, 9)) << "only the lists of m/z 100";
    radida_search_options plain = options;
    plain.msms_flags = RADIDA_ANNOTATION_OFF;
    // Without annotation ID 6 at 100.60 comes in as well, while ID 8, a whole unit away, stays
    // out. The limits on precursor and rank still hold for IDs 4, 5 and 7.
    EXPECT_THAT(candidates(plain), ElementsAre(1, 2, 3, 6, 9));
  }
}

TEST_F(ForeignIndexes, AnMsmsSearchNamesMzbinRecords) {
  LibraryWriter writer = library("lib", LibraryKind::User);
  // ID 3 now has two records, the ordinary one from the fixture and this one. The locator must
  // lead to this one.
  const std::uint32_t position = writer.add_mzbin({.id = 3});
  write_peak_pm0(writer, 2, {{3, 100.25, 16, 300.25}});
  ASSERT_EQ(host.open({writer.finish()}), RADIDA_OK);
  SearchCall search(host, RADIDA_MSMS,
                    make_spectrum({.precursor = 300.25, .accurate_peaks = {"100.25\t9"}}));
  ASSERT_EQ(search.run(RADIDA_PRESEARCH), RADIDA_OK);
  // The unary plus gives the macro a copy of the value, as it takes its arguments by reference.
  EXPECT_EQ(+search.locators[0].position, position);
  EXPECT_EQ(file_kind_of(search.locators[0]), MzbinIndex);
}

TEST_F(ForeignIndexes, SearchesWithoutAPrecursorWindowFindPeaksAndLosses) {
  for (const std::string name : {"exact", "LR_coarse"}) {
    LibraryWriter writer = library(name);
    // With a product tolerance of 0.01 the query's 100.25 reaches IDs 1 and the wide one, both
    // 0.005 away, but not ID 2 at 0.05.
    write_accurate(writer, PeakEm0Index, {{1, 100.245}, {kWideId, 100.255}, {2, 100.3}});
    write_accurate(writer, PeakEm2Index, {{3, 100.25}, {9, 100.25, 1}});
    // A doubly charged precursor has the mass 598.485, and the fragment 99.243 or 198.485.
    write_accurate(writer, LossEm0Index,
                   {{4, 200.0, 16, 0, charge_word(1, 1)},
                    {5, 200.0, 16, 0, charge_word(1, 1), true},
                    {6, 400.015, 16, 0, charge_word(2, 2)},
                    {7, 499.243, 16, 0, charge_word(2, 1)},
                    {8, 499.243, 16, 0, charge_word(2, 2)}},
                   AccurateLayout::ChargeLosses);
    ASSERT_EQ(host.open({writer.finish()}), RADIDA_OK);

    radida_search_options options{.msms_flags = RADIDA_ANNOTATION_OFF,
                                  .pass_options = RADIDA_ANY_PRECURSOR,
                                  .product_tolerance = 1};
    if (name != "exact") {
      // In the LR_ library ID 2 is found in spite of its distance of 0.05.
      EXPECT_THAT(candidates(options), ElementsAre(1, 2, kWideId));
      // A host's own limits stay exact even here: 100.245 lies between 100.2 and 100.25, but
      // 100.255 and 100.3 do not.
      EXPECT_THAT(found_by(host, {packed(100.2), packed(100.25), window(0, 17), 0, 'H'}),
                  ElementsAre(1));
      continue;
    }
    EXPECT_THAT(candidates(options), ElementsAre(1, kWideId));
    options.pass_options = RADIDA_SECOND_PASS;
    // The second pass adds the other peak index, where ID 9 fails by its rank of 1, and the
    // losses. ID 4 matches because 300.25 - 100.25 is 200.0.
    EXPECT_THAT(candidates(options), ElementsAre(1, 3, 4, kWideId));
    // ID 5 has the same loss as ID 4 but is marked as negative, so the two change places.
    EXPECT_THAT(candidates(options, -1), ElementsAre(1, 3, 5, kWideId));
    // A doubly charged fragment gives a loss of 598.485 - 198.485 = 400.0. ID 6 is 0.015 away and
    // still matches, since an error of 0.01 in m/z is 0.02 in mass at charge 2. ID 8 has the loss
    // of ID 7 but the wrong fragment charge.
    EXPECT_THAT(candidates(options, 2), ElementsAre(1, 3, 6, 7, kWideId));
    // IDs 4 and 5 lie in the mass range too. The 2 in the request leaves them out, as their
    // precursors have charge 1.
    EXPECT_THAT(found_by(host, {packed(150), packed(450), window(0, 17), 2, 'J'}), ElementsAre(6));
  }
}

TEST_F(ForeignIndexes, HostRequestsFilterAccuratePeaksAndLosses) {
  LibraryWriter writer = library("lib");
  // The first five share a list, whose key reaches beyond every window below.
  const std::vector<IndexEntry> peaks = {{1, 100.001, 50}, {2, 100.010, 50},
                                         {3, 100.011, 5},  {2, 100.012, 60},
                                         {4, 100.020, 90}, {5, 100.011, 50, 0, 0, true}};
  write_accurate(writer, PeakEmIndex, peaks);
  write_accurate(writer, PeakEm1Index, peaks);
  // The last number is the precision of the entry. A request with a centre of 18.010 and the
  // factor 10 allows ten times that: 0.004 for 400e-6 and 0.002 for 200e-6. At a distance of
  // 0.003, ID 1 therefore passes and ID 2 does not; ID 4 is 0.005 away and fails.
  write_accurate(writer, LossEm1Index,
                 {{1, 18.0070, 50, 0, dbl_to_precision_word(400e-6)},
                  {2, 18.0070, 50, 0, dbl_to_precision_word(200e-6)},
                  {3, 18.0110, 50, 0, dbl_to_precision_word(200e-6)},
                  {4, 18.0150, 50, 0, dbl_to_precision_word(400e-6)}},
                 AccurateLayout::PrecisionLosses);
  ASSERT_EQ(host.open({writer.finish()}), RADIDA_OK);

  const std::uint32_t low = packed(100.010);
  const std::uint32_t high = packed(100.015);
  // Both ends of a range belong to it. ID 2 has two fitting peaks but is listed once, and ID 5,
  // marked as negative, drops out when only positive spectra are asked for.
  const std::pair<radida_key_request, Ids> cases[] = {
      {{low, high, window(10, 70), 0, 'E'}, {2, 5}},
      // With a polarity bit the words are lowered by one, and the rank window becomes 5 to 70.
      {{low, high, window(6, 70), 0, 'E' | RADIDA_KEY_POSITIVE_ONLY}, {2, 3}},
      {{low, high, window(5, 5), 0, 'A'}, {3}},
      {{low, high, window(10, 70), 0, 'A' | RADIDA_KEY_POSITIVE_ONLY}, {2}},
      {{low, high, window(10, 70), 0, 'A' | RADIDA_KEY_NEGATIVE_ONLY}, {5}},
      {{low, high, window(0, 100), 0, 'W'}, {}},
      {{packed(18.008), packed(18.015), window(0, 100), 0, 'D'}, {3, 4}},
      {{0, packed(18.010), window(0, 100), packed(10), 'D'}, {1, 3}},
  };
  for (const auto& [request, ids] : cases) EXPECT_EQ(found_by(host, request), ids) << +request.code;
}

TEST_F(ForeignIndexes, HostRequestsCollectWhatOneWalkOfTheCountersHolds) {
  // The walk stops at 6,001 candidates, which fit in a list with room for 7,000.
  constexpr std::uint32_t kSpectra = 6100;
  LibraryWriter writer(temp / "many", LibraryKind::WideUser);
  std::vector<IndexEntry> peaks;
  for (std::uint32_t id = 1; id <= kSpectra; ++id) {
    writer.add({.id = id});
    // Spread over many lists, each short enough for one record.
    peaks.push_back({id, 64.25 + 0.5 * (id % 120), 50});
  }
  // Entries of one mass have to stand together. The stable sort also keeps the IDs ascending
  // within each mass.
  std::ranges::stable_sort(peaks, {}, &IndexEntry::mass);
  write_accurate(writer, PeakEmIndex, peaks);
  ASSERT_EQ(host.open({writer.finish()}), RADIDA_OK);

  SearchCall call(host, 0);
  // A host's requests carry their own keys, so no query spectrum is needed.
  call.request.query = nullptr;
  call.request.key_request = {packed(64), packed(125), window(0, 100), 0, 'E', 1};
  ASSERT_EQ(call.run(RADIDA_BEGIN_KEY_REQUESTS), RADIDA_OK);
  ASSERT_EQ(call.run(RADIDA_ADD_KEY_REQUEST), RADIDA_OK);
  ASSERT_EQ(+call.request.hit_sum, kSpectra);
  const auto collect = [&](std::uint32_t room) {
    // Assigning may move the buffer, so the pointer is set again before each run.
    call.locators.assign(room, {});
    call.request.locators = call.locators.data();
    call.request.capacity = room;
    return call.run(RADIDA_COLLECT_KEY_REQUESTS);
  };
  EXPECT_EQ(collect(7000), RADIDA_OK);
  EXPECT_EQ(+call.request.count, 6001);
  // The histogram covers the IDs up to the last candidate, 1 to 6,001.
  EXPECT_EQ(+call.request.work.histogram[1], 6001U);
  EXPECT_EQ(+call.request.work.histogram[0], 0U);
  // Collecting leaves the counters as they are, so the same request can be collected again. A list
  // with exactly enough room is not reported as full.
  EXPECT_EQ(collect(6001), RADIDA_OK);
  EXPECT_EQ(collect(6000), RADIDA_E_LIST_FULL);
  // The list that is too short is still filled, with the lowest IDs, 1 to 6,000.
  EXPECT_EQ(+call.request.count, 6000);
  EXPECT_EQ(call.ids().back(), 6000U);
}

TEST_F(ForeignIndexes, CountersEndAtTwentyBits) {
  // The highest ID decides, not the number of spectra: one spectrum is enough to go beyond the
  // counters. 0xFFFFF is the last ID that fits in 20 bits.
  for (const std::uint32_t id : {0xFFFFFU, 0x100001U}) {
    LibraryWriter writer(temp / std::to_string(id), LibraryKind::Main);
    writer.add({.id = id});
    // The second ID is above the library's highest.
    writer.add_keyed_record(PeakAm0Index, ByteWriter().u16(50).u8(16).u8(0x0F).u16(1).view(),
                            ByteWriter().u16(0).u16(0xFFFF).view());
    writer.add_keyed_record(PeakAm0Index, ByteWriter().u16(50).u8(16).u8(0x20).u16(1).view(),
                            ByteWriter().u16(1).view());
    ASSERT_EQ(host.open({writer.finish()}), RADIDA_OK);
    SearchCall search(host, RADIDA_SIMILARITY, spectrum_with({{50, 999}}));
    const bool fits = id == 0xFFFFF;
    EXPECT_EQ(search.run(RADIDA_PRESEARCH), fits ? RADIDA_OK : RADIDA_E_PRESEARCH_NO_MEMORY);
    EXPECT_EQ(search.ids(), fits ? Ids{id} : Ids{});
    // The same limit has another error code here, since the host asked for the counters itself.
    EXPECT_EQ(search.run(RADIDA_BEGIN_KEY_REQUESTS), fits ? RADIDA_OK : RADIDA_E_NO_COUNTERS);
  }
}

}  // namespace
}  // namespace radida::test
