// Key scans. A key sums up its ID list, so most lists are passed over without being read.
#include "engine/presearch/counting/key_scans.h"

#include <algorithm>

#include "storage/library/accurate_id_list.h"
#include "storage/library/keys/key_search.h"
#include "storage/spectrum/stored_number.h"

namespace radida::engine {
namespace {

// The limit is for one lookup over all scanned libraries together: run_key_request resets the
// count before its loop over the libraries. Lists that are passed over by their key do not count.
constexpr std::size_t kMaxListsOfLookup = 32751;

AccurateLayout accurate_layout_of(FileKind index) {
  if (index == FileKind::LossEm0Index) return AccurateLayout::ChargeLosses;
  return index == FileKind::LossEm1Index ? AccurateLayout::PrecisionLosses : AccurateLayout::Peaks;
}

/// A key begins with the highest value of its list, and the list's values share their upper half.
KeyRange accurate_key_range(Window<std::uint32_t> values) {
  // The lower bound is a full value, the upper one just the upper half. A list that holds
  // values.high can have a higher highest value, but with the same upper half: for a high of
  // 0x42C81234, a key that begins with 0x42C8FFFF must still be met. Lists that lie wholly above
  // the window are then dropped by RangeFilter::wants.
  return KeyRange::of(ByteWriter().big_u32(values.low).view(),
                      ByteWriter().big_u16(static_cast<std::uint16_t>(values.high >> 16)).view());
}

bool has_polarity(const AccurateKey& key, Polarity polarity) {
  return polarity == Polarity::Any || key.negative == (polarity == Polarity::Negative);
}

// `scanned` decides which lists are read, `accepted` which of their entries count. The filter
// refers to the lookup, which must outlive it.
struct RangeFilter {
  const AccurateLookup& lookup;
  Window<std::uint32_t> scanned;
  Window<std::uint32_t> accepted;

  // The key range has already bounded the highest value from below, so the lowest value is what is
  // left to test. Charges are compared for loss_em0 alone.
  bool wants(const AccurateKey& key) const {
    return key.lowest_value <= scanned.high &&
           (lookup.index != FileKind::LossEm0Index ||
            Window<int>{key.lowest_charge, key.highest_charge}.contains(lookup.precursor_charge));
  }
  bool wants(const AccurateEntry& entry) const {
    const auto precursor_charge = static_cast<std::uint8_t>(lookup.precursor_charge);
    // The upper bound is not tested here, because scan_accurate asks is_beyond first and ends the
    // list there.
    return entry.value >= accepted.low &&
           (!lookup.fragment_charge ||
            entry.word == charge_word(precursor_charge, *lookup.fragment_charge));
  }
  bool is_beyond(const AccurateEntry& entry) const { return entry.value > accepted.high; }
};

/// A precision word is one ppm of its spectrum's precursor.
struct PpmFilter {
  // `widest` is the tolerance for a precursor at the top of the indexed masses, so no entry's own
  // window is wider. With 10 ppm it is 10 * 4000 * 1e-6 = 0.04, and a loss of 18.01 scans 17.97 to
  // 18.05.
  explicit PpmFilter(const PpmLossLookup& loss_lookup)
      : lookup(loss_lookup),
        widest(lookup.ppm * kIndexedMasses.high * 1e-6),
        scanned{dbl_to_packed_f32(std::max(lookup.loss - widest, kIndexedMasses.low)),
                dbl_to_packed_f32(std::min(lookup.loss + widest, kIndexedMasses.high))} {}

  Window<double> window_for(std::uint16_t precision) const {
    // For a precursor of 500 the word stands for 0.0005, so 10 ppm give a tolerance of 0.005.
    const double tolerance = precision_word_to_dbl(precision) * lookup.ppm;
    return {lookup.loss - tolerance, lookup.loss + tolerance};
  }
  bool wants(const AccurateKey& key) const {
    // The highest precision of the list gives the widest window that one of its entries can have.
    // The test may let a list through in which nothing matches, but it loses no match.
    return window_for(key.highest_precision)
        .overlaps(packed_f32_to_dbl(key.lowest_value), packed_f32_to_dbl(key.highest_value));
  }
  bool wants(const AccurateEntry& entry) const {
    return window_for(entry.word).contains(packed_f32_to_dbl(entry.value));
  }
  bool is_beyond(const AccurateEntry& entry) const {
    // This compares with the widest window, not the entry's own: a later entry of higher value may
    // have a larger precision word and still match.
    return packed_f32_to_dbl(entry.value) > lookup.loss + widest;
  }

  const PpmLossLookup& lookup;
  // Must stay declared before `scanned`, whose initializer uses it.
  double widest;
  Window<std::uint32_t> scanned;
};

// A coarse test on whole numbers, as the key has no finer bounds. count_split_list compares the
// exact masses.
bool overlaps_nominally(Window<SplitMz> window, const SplitKey& key) {
  return Window<int>{window.low.nominal(), window.high.nominal()}.overlaps(key.lowest, key.highest);
}

}  // namespace

KeyScanner::KeyScanner(LibrarySet& libraries, Features needs, IndexCache& cache,
                       HitCounters& counters)
    : libraries_(libraries), cache_(cache), counters_(counters) {
  // The choice is made once, at construction; a later change of the selection does not reach this
  // scanner. A library whose highest ID is 0 has nothing to count.
  for (const Library& library : libraries.all()) {
    if (library.has(needs) && counters.highest_id(library.number) != 0 &&
        std::ranges::count(libraries.selection(), library.number) != 0) {
      scanned_.push_back(&library);
    }
  }
}

Status KeyScanner::run_key_request(const KeyRequest& request) {
  counters_.begin_request(request.counting);
  for (const Lookup& lookup : request.lookups) {
    lists_taken_ = 0;
    for (const Library* library : scanned_) {
      const Status status =
          std::visit([&](const auto& one) { return scan(one, *library); }, lookup);
      // The first failure ends the request and leaves its earlier hits counted. HostPresearch::add
      // takes them back.
      if (status != Status::Ok) return status;
    }
  }
  return Status::Ok;
}

Status KeyScanner::scan(const NominalLookup& lookup, const Library& library) {
  const bool by_precursor = lookup.index == FileKind::PeakPm0Index;
  // In the other two forms peak_pm0 has different keys, which SplitLookup serves. Such a library
  // is no error and just adds no hits.
  if (by_precursor && precursor_form(library) != PrecursorForm::Tenths) return Status::Ok;
  const Result<NominalList*> found = cache_.nominal_list(library, lookup.index, lookup.value);
  if (!found || *found == nullptr) return found.error();

  NominalList& list = **found;
  for (NominalList::Chunk& chunk : list.chunks) {
    // For indexes other than peak_pm0 the precursor window keeps its default of 0 to 65535, which
    // overlaps whatever the key holds.
    if (!lookup.ranks.contains(chunk.key.bucket) ||
        !lookup.precursor_tenths.overlaps(chunk.key.min_precursor, chunk.key.max_precursor)) {
      continue;
    }
    // The limit is tested first, so a chunk that is already loaded counts too. Whether a lookup
    // exceeds the limit thus does not depend on what the cache holds.
    if (!may_take_list() ||
        (!chunk.loaded && cache_.load(library, lookup.index, list, chunk) != Status::Ok)) {
      return Status::KeyScanFailed;
    }
    counters_.add(library.number, chunk.key.segment,
                  by_precursor ? ids_within(lookup.precursor_tenths, list, chunk)
                               : std::span(list.id_offsets).subspan(chunk.start, chunk.size));
  }
  return Status::Ok;
}

// The two vectors run in parallel: slot i of both belongs to one entry. The result is a view of
// kept_ and lasts until kept_ is next changed.
std::span<std::uint16_t> KeyScanner::ids_within(Window<std::uint16_t> precursors,
                                                const NominalList& list,
                                                const NominalList::Chunk& chunk) {
  kept_.clear();
  for (std::size_t i = chunk.start; i < chunk.start + chunk.size; ++i) {
    if (precursors.contains(list.precursors[i])) kept_.push_back(list.id_offsets[i]);
  }
  return kept_;
}

Status KeyScanner::scan(const SplitLookup& lookup, const Library& library) {
  const bool by_peak = lookup.layout == SplitLayout::ByPeak;
  if (precursor_form(library) != (by_peak ? PrecursorForm::ByPeak : PrecursorForm::ByPrecursor)) {
    return Status::Ok;
  }
  // The index is ordered by one of the two masses, and its keys sum up the other.
  const Window<SplitMz> ordering = by_peak ? lookup.scanned.in(library) : lookup.precursor;
  const Window<SplitMz> summed_up = by_peak ? lookup.precursor : lookup.scanned.in(library);
  KeySearch search(libraries_, FileKind::PeakPm0Index,
                   split_key_range(lookup.layout, ordering.low, ordering.high),
                   {&library.number, 1});
  while (const std::optional<Locator> list = search.next()) {
    const std::optional<SplitKey> key =
        decode_split_key(search.key(), lookup.layout, has_32bit_ids(library.kind));
    if (!key) return Status::KeyScanFailed;
    // In the layout by peak the rank is tested on the key, before the list is read. In the other
    // layout it is left to the entries.
    if ((by_peak && !lookup.ranks.contains(key->rank)) || !overlaps_nominally(summed_up, *key)) {
      continue;
    }
    if (!read_list(*list)) return Status::KeyScanFailed;
    count_split_list(lookup, library, *key);
  }
  return search.failed() ? Status::KeyScanFailed : Status::Ok;
}

void KeyScanner::count_split_list(const SplitLookup& lookup, const Library& library,
                                  const SplitKey& key) {
  decode_split_list(record_, lookup.layout, key, split_entries_);
  for (const SplitEntry& entry : split_entries_) {
    // `accepted` can be wider than `scanned`, so a list that was read for the narrow window may
    // also give peaks beside it. Each entry names its own segment, hence the IDs are added one by
    // one.
    if (lookup.accepted.in(library).contains(entry.peak) &&
        lookup.precursor.contains(entry.precursor) && lookup.ranks.contains(entry.rank)) {
      counters_.add(library.number, entry.segment, {&entry.id_offset, 1});
    }
  }
}

// Serves both accurate lookups. A filter supplies the lookup, the window of values to scan, a test
// for keys, one for entries, and is_beyond to end a list early.
template <typename Filter>
Status KeyScanner::scan_accurate(const Filter& filter, FileKind index, const Library& library) {
  const AccurateLayout layout = accurate_layout_of(index);
  const RankWindow ranks = filter.lookup.ranks;
  KeySearch search(libraries_, index, accurate_key_range(filter.scanned), {&library.number, 1});
  while (const std::optional<Locator> list = search.next()) {
    const std::optional<AccurateKey> key = decode_accurate_key(search.key(), layout);
    if (!key) return Status::KeyScanFailed;
    if (!ranks.overlaps(key->lowest_rank, key->highest_rank) ||
        !has_polarity(*key, filter.lookup.polarity) || !filter.wants(*key)) {
      continue;
    }
    if (!read_list(*list)) return Status::KeyScanFailed;

    kept_.clear();
    AccurateListReader reader(record_, layout);
    // Stopping at the first entry beyond the window relies on entries in ascending order of value.
    for (auto entry = reader.next(); entry && !filter.is_beyond(*entry); entry = reader.next()) {
      if (ranks.contains(entry->rank) && filter.wants(*entry)) kept_.push_back(entry->id_offset);
    }
    counters_.add(library.number, reader.segment(), kept_);
  }
  return search.failed() ? Status::KeyScanFailed : Status::Ok;
}

Status KeyScanner::scan(const AccurateLookup& lookup, const Library& library) {
  const RangeFilter filter{lookup, lookup.scanned.in(library), lookup.accepted.in(library)};
  return scan_accurate(filter, lookup.index, library);
}

Status KeyScanner::scan(const PpmLossLookup& lookup, const Library& library) {
  // The index is fixed because PpmFilter reads the entry's word as a precision, which is what the
  // layout of loss_em1 holds.
  return scan_accurate(PpmFilter(lookup), FileKind::LossEm1Index, library);
}

// The count rises before the comparison, so list 32751 is still taken and the next one is refused.
bool KeyScanner::may_take_list() { return ++lists_taken_ <= kMaxListsOfLookup; }

bool KeyScanner::read_list(Locator list) {
  // Cleared first, so that a missing data file leaves an empty record, not the previous list, and
  // still counts as success.
  record_.clear();
  const DataFile file = libraries_.data_file(list);
  return may_take_list() &&
         (!file || file->read(list.position, record_, kMaxIdListRead) == Status::Ok);
}

}  // namespace radida::engine
