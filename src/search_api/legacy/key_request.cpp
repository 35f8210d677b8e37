// The range block as one request of a host-driven presearch.
#include "search_api/legacy/key_request.h"

#include <algorithm>
#include <array>

#include "storage/spectrum/stored_number.h"

namespace radida::api::legacy {
namespace {

/// How the words of the block are read.
enum class Shape : std::uint8_t {
  Abundances,    ///< a nominal key and a window in percent
  Ranks,         ///< a nominal key and a window of ranks
  AccurateMz,    ///< a window of packed m/z values and one in percent
  AccurateLoss,  ///< the same, or a loss with a tolerance in ppm
};

// One kind of key request: the search code it is sent with, how its words are read, and the lowest
// host level that may use it.
struct Kind {
  std::uint32_t code;
  Shape shape;
  Level level = Level::Base;
};

// The host's range.kind is an index into this table, so the order of the rows is part of the
// interface: kind 3 is RADIDA_KEY_HEAVY_RANK. Moving a row would change what existing hosts ask
// for.
constexpr std::array<Kind, 12> kKinds{{
    {RADIDA_KEY_PEAK, Shape::Abundances},
    {RADIDA_KEY_LOSS, Shape::Abundances},
    {RADIDA_KEY_MAX_MASS, Shape::Abundances},
    {RADIDA_KEY_HEAVY_RANK, Shape::Ranks},
    {RADIDA_KEY_RANK, Shape::Ranks},
    {RADIDA_KEY_EXACT_PEAK, Shape::AccurateMz},
    {RADIDA_KEY_ACCURATE_PEAK, Shape::AccurateMz, Level::V230},
    {RADIDA_KEY_ACCURATE_PEAK | RADIDA_KEY_POSITIVE_ONLY, Shape::AccurateMz, Level::V230},
    {RADIDA_KEY_ACCURATE_PEAK | RADIDA_KEY_NEGATIVE_ONLY, Shape::AccurateMz, Level::V230},
    {RADIDA_KEY_ACCURATE_LOSS, Shape::AccurateLoss, Level::V230},
    {RADIDA_KEY_ACCURATE_LOSS | RADIDA_KEY_POSITIVE_ONLY, Shape::AccurateLoss, Level::V230},
    {RADIDA_KEY_ACCURATE_LOSS | RADIDA_KEY_NEGATIVE_ONLY, Shape::AccurateLoss, Level::V230},
}};

// Decides both which test a block gets and how oldsearch_set_range_search packs it, so a new shape
// has to be placed on the right side here.
bool is_nominal(const Kind& kind) {
  return kind.shape == Shape::Abundances || kind.shape == Shape::Ranks;
}

// The window runs from range.high to bounds.word, both from 1 up to the limit. A falling window,
// such as 5 to 2, passes for RADIDA_KEY_RANK but not for RADIDA_KEY_HEAVY_RANK. The key is
// compared as a signed number, so one with its top bit set counts as negative and fails.
bool is_sound_nominal(const radida_range_block& range, const Kind& kind) {
  const std::uint32_t limit = kind.shape == Shape::Ranks ? 16 : 100;
  const std::uint32_t from = range.high;
  const std::uint32_t to = range.bounds.word;
  const std::int32_t least_key = kind.code == RADIDA_KEY_LOSS ? 0 : 1;
  return from >= 1 && from <= limit && to >= 1 && to <= limit &&
         (from <= to || kind.code == RADIDA_KEY_RANK) &&
         static_cast<std::int32_t>(range.low) >= least_key;
}

bool is_sound_accurate(const radida_range_block& range, const Kind& kind) {
  const auto is_percent = [](int value) { return value >= 0 && value <= 100; };
  // The two percentages may come in either order, as they are sorted when the request is built.
  if (!is_percent(range.bounds.ranks[0]) || !is_percent(range.bounds.ranks[1]) ||
      range.high == UINT32_MAX) {
    return false;
  }
  if (kind.shape == Shape::AccurateMz) return range.low >= kPackedOne && range.high >= range.low;
  // Exactly one of low and single must be set. With low set, low to high is a window and must not
  // fall. With single set, low is 0 and the last comparison holds by itself.
  return range.high >= dbl_to_packed_f32(0.5) && (range.low != 0) != (range.single != 0) &&
         range.high >= range.low;
}

}  // namespace

// The index is tested before the table is read, and a kind newer than the host's level is refused
// like an unknown one.
bool is_sound_key_request(const radida_range_block& range, Level level) {
  if (range.kind >= kKinds.size() || level < kKinds[range.kind].level) return false;
  const Kind& kind = kKinds[range.kind];
  return is_nominal(kind) ? is_sound_nominal(range, kind) : is_sound_accurate(range, kind);
}

// For an index outside the table, at() throws std::out_of_range, which is why is_sound_key_request
// has to come first. Hosts below V230 have key_single set to 0 whatever their block holds.
radida_key_request oldsearch_set_range_search(const radida_range_block& range, Level level) {
  const Kind& kind = kKinds.at(range.kind);
  radida_key_request request{.key_low = range.low,
                             .key_high = range.high,
                             .key_single = level >= Level::V230 ? range.single : 0,
                             .code = kind.code};
  if (is_nominal(kind)) {
    // For nominal keys key_high carries the lower end of the window, not a key. A high of 30 with
    // a word of 10 gives key_high 10 and window_end 30.
    request.key_high = std::min({range.high, range.bounds.word});
    request.window_end = std::max({range.high, range.bounds.word});
  } else {
    // Both percentages share one word, the smaller in the low 16 bits. Given 40 and 10, the word
    // is 10 + 40 * 65536 = 2621450.
    const auto [least, most] = std::minmax({range.bounds.ranks[0], range.bounds.ranks[1]});
    request.window_end = static_cast<std::uint32_t>(least | most << 16);
  }
  return request;
}

}  // namespace radida::api::legacy
