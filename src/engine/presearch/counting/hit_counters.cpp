// Hit counters.
#include "engine/presearch/counting/hit_counters.h"

#include <algorithm>

#include "storage/library/keys/key_search.h"

namespace radida::engine {
namespace {

// Keeps one 16-bit counter for each ID in a single array, where every library has its own range. A
// request is begun, and add() then raises the counters of the IDs that it found, while the totals
// follow along. From these a caller picks a level, and collect() scans the array for the spectra
// that reach it. set_up() has to come first, and clear() separates one round of requests from the
// next.
constexpr unsigned kCountShift = 8;
constexpr unsigned kRequestMask = 0xFF;

/// A library's counters are a whole number of blocks. Few blocks hold a candidate, and the test of
/// a whole one compiles to a few vector instructions.
constexpr std::size_t kBlockSize = 64;

// Signed comparison is correct because counts stop at 15: the largest counter is 15 * 256 + 255 =
// 4095.
bool any_reaches(std::span<const std::uint16_t, kBlockSize> block, std::int16_t least) {
  std::int16_t highest = 0;
  for (const std::uint16_t counter : block) {
    highest = std::max(highest, static_cast<std::int16_t>(counter));
  }
  return highest >= least;
}

}  // namespace

bool HitCounters::set_up(LibrarySet& libraries) {
  ranges_.assign(libraries.all().size(), {});
  std::size_t size = 0;
  for (const int library : libraries.selection()) {
    // A library that the selection names twice keeps its first range.
    if (libraries.find(library) == nullptr || highest_id(library) != 0) continue;
    const std::uint32_t highest = find_highest_id(libraries, library);
    if (highest > kHighestId) return false;
    ranges_[static_cast<std::size_t>(library)] = {size, highest};
    // A highest ID of 100 takes 128 counters. Those past the highest ID stay at 0, so collect()
    // can read whole blocks.
    size += (highest / kBlockSize + 1) * kBlockSize;
  }
  counters_.resize(size);
  // Counters kept from the last search still hold its counts. Those that resize() adds are already
  // 0.
  clear();
  return !ranges_.empty();
}

/// Asking for the revision of an index is cheaper than looking into it.
std::uint32_t HitCounters::find_highest_id(LibrarySet& libraries, int library) {
  const std::optional<isam::Revision> ids = id_index_revision(libraries, library);
  if (!ids) return 0;
  KnownEnd& known = known_ends_[library];
  // A highest ID of 0 is not relied on but looked up again each time.
  if (known.ids != *ids || known.highest_id == 0) {
    known = {*ids, radida::highest_id(libraries, library)};
  }
  return known.highest_id;
}

void HitCounters::clear() {
  // Without a request since the last clear, every counter is still 0 and the pass over the whole
  // array can be saved.
  if (request_ != 0) std::ranges::fill(counters_, Counter{0});
  totals_ = {};
  request_ = 0;
}

void HitCounters::begin_request(Counting counting) {
  // Numbers start at 1, since 0 in the low byte means no request. Number 256 would spill into the
  // count.
  ++request_;
  counting_ = counting;
}

void HitCounters::add(int library, std::uint8_t segment,
                      std::span<const std::uint16_t> id_offsets) {
  const Range range = range_of(library);
  const std::uint32_t first_id = std::uint32_t{segment} << 16;
  // This also turns away libraries without counters, whose highest ID is 0.
  if (first_id >= range.highest_id) return;
  const std::span<Counter> counters = std::span(counters_).subspan(range.start + first_id);
  const std::uint32_t highest_offset = range.highest_id - first_id;
  const unsigned request = request_;
  // No low byte equals 256, so when a request may count repeatedly, the test below never holds an
  // ID back.
  const unsigned counted = counting_ == Counting::Once ? request : kRequestMask + 1;

  for (const std::uint16_t offset : id_offsets) {
    if (offset == 0 || offset > highest_offset) continue;
    const unsigned counter = counters[offset];
    const unsigned count = (counter >> kCountShift) + 1;
    if ((counter & kRequestMask) == counted || count > kHighestCount) continue;
    counters[offset] = static_cast<Counter>(count << kCountShift | request);
    // The spectrum is already in the entries for lower counts. In request 5, a counter of 0x0203
    // becomes 0x0305 and only entry 3 grows.
    ++totals_[count];
  }
}

void HitCounters::take_back_request() {
  for (Counter& counter : counters_) {
    if ((counter & kRequestMask) != request_) continue;
    const unsigned count = counter >> kCountShift;
    --totals_[count];
    // The earlier request number is lost, so 0x0305 goes back to 0x0200. The next request takes
    // the same number again and finds no counter marked with it.
    counter = static_cast<Counter>((count - 1) << kCountShift);
  }
  --request_;
}

std::vector<Candidate> HitCounters::collect(std::size_t level, std::size_t most) const {
  const auto least = static_cast<std::int16_t>(level << kCountShift);
  const std::size_t wanted = std::min<std::size_t>(most, totals_[level]);
  std::vector<Candidate> found;
  // The last block can bring up to 63 more than wanted, which are cut off at the end.
  found.reserve(wanted + kBlockSize);
  for (int library = 0; const Range& range : ranges_) {
    const std::uint32_t end = range.highest_id == 0 ? 0 : range.highest_id + 1;
    for (std::uint32_t first = 0; first < end && found.size() < wanted; first += kBlockSize) {
      const auto block = std::span(counters_).subspan(range.start + first).first<kBlockSize>();
      if (!any_reaches(block, least)) continue;
      for (std::uint32_t i = 0; i < kBlockSize; ++i) {
        if (block[i] >= least) found.push_back({library, first + i});
      }
    }
    ++library;
  }
  found.resize(wanted);
  return found;
}

CountTotals HitCounters::totals_through(Candidate last) const {
  CountTotals totals{};
  for (int library = 0; const Range& range : ranges_) {
    if (library > last.library) break;
    const std::uint32_t end = library == last.library ? last.id + 1
                              : range.highest_id == 0 ? 0
                                                      : range.highest_id + 1;
    for (const Counter counter : std::span(counters_).subspan(range.start, end)) {
      // A count of 3 belongs to the entries 1, 2 and 3.
      for (unsigned count = counter >> kCountShift; count > 0; --count) ++totals[count];
    }
    ++library;
  }
  return totals;
}

}  // namespace radida::engine
