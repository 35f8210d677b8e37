// The key requests of one strategy row.
#include "engine/presearch/requests/row_requests.h"

#include <algorithm>

#include "engine/presearch/requests/msms_lookups.h"
#include "engine/presearch/requests/presearch_keys.h"
#include "engine/scoring/scorer.h"
#include "storage/spectrum/stored_number.h"

namespace radida::engine {
namespace {

using Requests = std::vector<KeyRequest>;

/// `make` turns a key's value and rank window into its request.
template <typename Make>
Requests one_for_each(const PresearchKeys& keys, const StrategyRow& row, Make make) {
  Requests requests;
  // The extra place is for the molecular ion's request, which molecular_region_requests appends.
  requests.reserve(keys.size() + 1);
  for (const PresearchKey& key : keys) {
    // The number of requests made so far is the key's place in the order of strength. This holds
    // because each key yields exactly one request; a loop that skips keys has to count places
    // itself, as heavy_accurate_requests does.
    requests.push_back(make(key.value, row.rank_window(requests.size())));
  }
  return requests;
}

NominalLookup nominal_lookup(FileKind index, std::int64_t value, RankWindow ranks) {
  return {index, saturate<std::uint16_t>(value), ranks};
}

Requests nominal_requests(const PresearchKeys& keys, const StrategyRow& row, FileKind index) {
  return one_for_each(keys, row, [&](std::int64_t value, RankWindow ranks) {
    return KeyRequest{{nominal_lookup(index, value, ranks)}};
  });
}

Requests molecular_region_requests(const PresearchQuery& query, StrategyRow row) {
  const PresearchKeys keys = nominal_keys(query, row);
  // The row is a copy, so its depth can follow the number of keys found. In a row without slack,
  // three keys give the ranks 16 - 3 = 13 to 17.
  row.rank_depth = static_cast<int>(keys.size());
  Requests requests = nominal_requests(keys, row, FileKind::PeakAm2Index);

  if (const auto ion = molecular_ion_peak(query)) {
    constexpr int kFactor = 5;  // by which the library's abundance may differ
    const int percent = saturate<std::uint16_t>(ion->abundance / 10);
    // For this index the window holds percentages and not ranks. An abundance of 400 gives 40
    // percent and the window 8 to 100, since 200 is cut to 100; an abundance of 140 gives 14
    // percent and 2 to 70.
    const RankWindow percents{std::max(percent / kFactor, 1), std::min(percent * kFactor, 100)};
    requests.push_back({{nominal_lookup(FileKind::MaxMassIndex, ion->mz, percents)}});
  }
  return requests;
}

Requests peak_and_loss_requests(const PresearchQuery& query, const StrategyRow& row) {
  // The same weight must serve the keys and the lookups: peak_and_loss_keys uses it to leave out
  // peaks whose loss would fall below the least indexed one. With weight 300, the peak 285 is
  // looked up as the peak 285 and as the loss key 16.
  const std::int64_t weight = query_weight(query.record, query.options);
  return one_for_each(
      peak_and_loss_keys(query, row, weight), row, [&](std::int64_t mz, RankWindow ranks) {
        return KeyRequest{{nominal_lookup(FileKind::PeakAm0Index, mz, ranks),
                           nominal_lookup(FileKind::LossAm0Index, weight + 1 - mz, ranks)},
                          Counting::EachFind};
      });
}

Requests precursor_requests(const PresearchQuery& query, const StrategyRow& row,
                            PrecursorForm form) {
  if (form == PrecursorForm::Tenths) {
    return one_for_each(nominal_keys(query, row), row, [&](std::int64_t mz, RankWindow ranks) {
      NominalLookup lookup = nominal_lookup(FileKind::PeakPm0Index, mz, ranks);
      // Each lookup carries the precursor window itself, so the peak and the precursor are matched
      // together.
      lookup.precursor_tenths = precursor_tenths(query);
      return KeyRequest{{lookup}};
    });
  }
  // Any form other than Tenths and ByPeak, None included, ends up with the layout ByPrecursor.
  const auto layout =
      form == PrecursorForm::ByPeak ? SplitLayout::ByPeak : SplitLayout::ByPrecursor;
  return one_for_each(split_keys(query, row), row, [&](std::int64_t steps, RankWindow ranks) {
    // The key's value is the step count that split_keys took from the SplitMz, so it is wrapped
    // again without conversion.
    return KeyRequest{{split_lookup(query, layout, {static_cast<std::int32_t>(steps)}, ranks)}};
  });
}

// Undoes the packing of accurate_keys, whose key values are packed floats held in a wider integer.
double mz_of(std::int64_t key) { return packed_f32_to_dbl(static_cast<std::uint32_t>(key)); }

Requests accurate_requests(const PresearchQuery& query, const StrategyRow& row) {
  return one_for_each(accurate_keys(query, row), row, [&](std::int64_t key, RankWindow ranks) {
    if (row.kind == KeyKind::AccurateOrShifted) {
      // The alternatives for one peak go into a single request, so they share its place and rank
      // window.
      return KeyRequest{peak_or_loss_lookups(query, mz_of(key), ranks)};
    }
    return KeyRequest{{accurate_peak_lookup(query, FileKind::PeakEm0Index, mz_of(key), ranks)}};
  });
}

/// The peaks of the precursor keep their places in the order of strength, but are not looked up.
Requests heavy_accurate_requests(const PresearchQuery& query, const StrategyRow& row) {
  const PresearchKeys keys = accurate_keys(query, row);
  const Window<double> region = isotope_region(query.precursor());
  Requests requests;
  // The place advances over skipped keys too, while the row's maximum counts only requests made.
  // If the strongest key lies at the precursor, the next one still has place 1 and, with a slack
  // of 7, the ranks 9 to 17.
  for (std::size_t place = 0; place < keys.size() && requests.size() < row.max_requests; ++place) {
    const double mz = mz_of(keys[place].value);
    // Both bounds are open: for a precursor of 500, peaks strictly between 499.5 and 501.5 are
    // passed over.
    if (region.low < mz && mz < region.high) continue;
    requests.push_back(
        {{accurate_peak_lookup(query, FileKind::PeakEm2Index, mz, row.rank_window(place))}});
  }
  return requests;
}

}  // namespace

Requests make_key_requests(const PresearchQuery& query, const StrategyRow& row,
                           PrecursorForm form) {
  // Without a default label, compilers can warn when a new KeyKind has no case here.
  switch (row.kind) {
    case KeyKind::Peaks:
      return nominal_requests(nominal_keys(query, row), row, FileKind::PeakAm0Index);
    case KeyKind::HeavyPeaks:
      return nominal_requests(nominal_keys(query, row), row, FileKind::PeakAm2Index);
    case KeyKind::Losses:
      return nominal_requests(nominal_keys(query, row), row, FileKind::LossAm0Index);
    case KeyKind::MolecularRegion:
      return molecular_region_requests(query, row);
    case KeyKind::PeaksAndLosses:
      return peak_and_loss_requests(query, row);
    case KeyKind::PrecursorPeaks:
      return precursor_requests(query, row, form);
    case KeyKind::AccuratePeaks:
    case KeyKind::AccurateOrShifted:
      return accurate_requests(query, row);
    case KeyKind::HeavyAccuratePeaks:
      return heavy_accurate_requests(query, row);
  }
  return {};
}

}  // namespace radida::engine
