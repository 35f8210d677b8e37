// Which library spectra can have a peak matched at all.
#include "msms/matching/fragment_reach.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

#include "msms/spectra/nominal_peaks.h"
#include "msms/spectra/query.h"

namespace radida::msms {
namespace {

/// Beyond the widest window, where a window that crosses the seam of a mixed axis rounds outward.
constexpr BinNumber kSpareBins = 2;

/// The last of the stretches, from `start` on, that begins at or below `key`; the one at `start`
/// must. The last look of a series mostly ended near, so it looks there first.
template <typename Stretch, typename Key>
std::size_t last_beginning_by(std::span<const Stretch> stretches, Key Stretch::*begin, Key key,
                              std::size_t start) {
  std::size_t last = start;
  std::size_t step = 1;
  while (last + step < stretches.size() && stretches[last + step].*begin <= key) {
    last += step;
    step *= 2;
  }
  // It is among the next `step`; found without branches on the comparisons, which the peaks of a
  // spectrum would make at random.
  const Stretch* found = stretches.data() + last;
  for (std::size_t count = std::min(step, stretches.size() - last); count > 1;) {
    const std::size_t half = count / 2;
    found = found[half].*begin <= key ? found + half : found;
    count -= half;
  }
  return static_cast<std::size_t>(found - stretches.data());
}

/// How many cells a filing has at most: of some 0.03 m/z on an axis of 2,000.
constexpr std::size_t kMostCells = std::size_t{1} << 16;

/// Beyond this an m/z or a term of a precursor's part of the shift is not filed, and its spectrum
/// is always found: no real spectrum comes near it, and below it the margin for rounding stays far
/// below any tolerance.
constexpr double kLargestFiled = 0x1p20;

/// The cells of a filing divide evenly the span of its keys but some of the least and the greatest:
/// of every kSampled keys one is looked at, and the kStrays-th part of those at each end lies
/// beyond the span, in the end cells, so that a few stray m/z cannot make every cell wide.
constexpr std::size_t kSampled = 16;
constexpr std::size_t kStrays = 1024;

/// The rounding of a key, of a query's part of the shift and of the sums that compare them, from
/// values whose terms add up to no more than `magnitude`, is far less than this: some fifteen
/// roundings, each of at most 2^-53 of a value no more than twice as large.
double rounding_margin(double magnitude) { return std::ldexp(magnitude, -40); }

/// The largest that any term of a precursor's part of the shift, or a sum of them, can be.
double terms_of_shift(const Precursor& precursor) {
  return std::abs(precursor.absolute_charge() * precursor.mz) +
         std::abs(precursor.charge) * kProtonMass;
}

/// Calls `take` with the number of every spectrum that has an offset, and the place among its m/z
/// and the key of each of them, in order.
template <typename Take>
void each_key(std::span<const LibraryFragments> spectra, std::span<const double> offsets,
              Take&& take) {
  for (std::size_t i = 0; i < spectra.size(); ++i) {
    if (std::isnan(offsets[i])) continue;
    const std::span<const double> mzs = spectra[i].mzs;
    for (std::size_t place = 0; place < mzs.size(); ++place) {
      take(static_cast<std::uint32_t>(i), place, mzs[place] - offsets[i]);
    }
  }
}

}  // namespace

double own_part_of_shift(const Precursor& precursor) {
  return precursor.absolute_charge() * precursor.mz - precursor.charge * kProtonMass;
}

FragmentIndex::Filing::Filing(std::span<const LibraryFragments> spectra,
                              std::span<const double> offsets, int bits)
    : place_bits(bits) {
  std::size_t keys = 0;
  std::vector<double> sample;
  each_key(spectra, offsets, [&](std::uint32_t, std::size_t, double key) {
    least = keys == 0 ? key : std::min(least, key);
    greatest = keys == 0 ? key : std::max(greatest, key);
    if (keys % kSampled == 0) sample.push_back(key);
    ++keys;
  });
  if (keys == 0) return;
  // Every key is finite, for the spectra with m/z beyond kLargestFiled are not filed. Too few keys
  // to tell strays from the rest are all spanned.
  const std::size_t strays = sample.size() / kStrays;
  origin = least;
  top = greatest;
  if (strays > 0) {
    std::ranges::nth_element(sample, sample.begin() + static_cast<std::ptrdiff_t>(strays));
    origin = sample[strays];
    const std::size_t last_in_span = sample.size() - 1 - strays;
    std::ranges::nth_element(sample, sample.begin() + static_cast<std::ptrdiff_t>(last_in_span));
    top = sample[last_in_span];
  }
  const std::size_t cells = std::min(keys, kMostCells);
  cells_per_mz = top > origin ? static_cast<double>(cells) / (top - origin) : 0.0;
  // Twice over the keys: to count each cell's spectra, then to file them. A spectrum is filed in
  // a cell once, however many of its m/z lie there, with the place of the first.
  std::vector<std::uint32_t> last_in(cells, UINT32_MAX);
  starts.assign(cells + 1, 0);
  const auto each_new = [&](auto&& take) {
    each_key(spectra, offsets, [&](std::uint32_t number, std::size_t place, double key) {
      const std::size_t cell = cell_of(key);
      if (last_in[cell] != number) take(cell, number, place);
      last_in[cell] = number;
    });
  };
  each_new([&](std::size_t cell, std::uint32_t, std::size_t) { ++starts[cell + 1]; });
  for (std::size_t cell = 0; cell < cells; ++cell) starts[cell + 1] += starts[cell];
  filed.resize(starts.back());
  const std::uint32_t most_told = (std::uint32_t{1} << place_bits) - 1;
  std::vector<std::uint32_t> filled(starts.begin(), starts.end() - 1);
  std::ranges::fill(last_in, UINT32_MAX);
  each_new([&](std::size_t cell, std::uint32_t number, std::size_t place) {
    const auto told = static_cast<std::uint32_t>(std::min<std::size_t>(place, most_told));
    filed[filled[cell]++] = (number << place_bits) | told;
  });
}

std::size_t FragmentIndex::Filing::cell_of(double key) const {
  const std::size_t last = starts.size() - 2;
  if (!(key > origin)) return 0;
  if (key >= top) return last;
  const double place = (key - origin) * cells_per_mz;
  return place >= static_cast<double>(last) ? last : static_cast<std::size_t>(place);
}

void FragmentIndex::Filing::mark(double low, double high, std::size_t& next,
                                 std::span<std::uint8_t> marks) const {
  if (starts.empty() || !(low <= greatest) || !(high >= least)) return;
  const std::size_t first = std::max(cell_of(low), next);
  const std::size_t last = cell_of(high);
  if (first > last) return;
  for (std::uint32_t at = starts[first]; at < starts[last + 1]; ++at) {
    marks[filed[at] >> place_bits] = 1;
  }
  next = last + 1;
}

std::span<const std::uint32_t> FragmentIndex::Filing::near(double low, double high) const {
  if (starts.empty() || !(low <= greatest) || !(high >= least)) return {};
  const std::size_t first = cell_of(low);
  const std::size_t last = cell_of(high);
  if (first > last) return {};
  return std::span(filed).subspan(starts[first], starts[last + 1] - starts[first]);
}

std::size_t FragmentIndex::Filing::held_bytes() const {
  return (starts.size() + filed.size()) * sizeof(std::uint32_t);
}

FragmentIndex::FragmentIndex(std::span<const LibraryFragments> spectra) : size_(spectra.size()) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> unshifted(spectra.size(), kNone);
  std::vector<double> shifted(spectra.size(), kNone);
  std::vector<double> halved(spectra.size(), kNone);
  swept_.assign(spectra.size(), 0);
  for (std::size_t i = 0; i < spectra.size(); ++i) {
    const LibraryFragments& spectrum = spectra[i];
    const Precursor precursor = Precursor::of_stored_value(spectrum.precursor_mz, spectrum.charge);
    const double own = precursor.is_known() ? own_part_of_shift(precursor) : 0.0;
    const double own_terms = precursor.is_known() ? terms_of_shift(precursor) : 0.0;
    const auto filed = [](double value) { return std::abs(value) <= kLargestFiled; };
    if (!filed(own_terms) || !std::ranges::all_of(spectrum.mzs, filed)) {
      unfiled_.push_back(static_cast<std::uint32_t>(i));
      continue;
    }
    for (const double mz : spectrum.mzs) magnitude_ = std::max(magnitude_, std::abs(mz));
    magnitude_ = std::max(magnitude_, own_terms);
    if (std::ranges::is_sorted(spectrum.mzs)) {
      swept_[i] = kSwept | (precursor.is_known() ? kKnownPrecursor : 0);
    }
    unshifted[i] = 0.0;
    if (!precursor.is_known()) continue;
    shifted[i] = own;
    if (precursor.absolute_charge() >= 2) halved[i] = own / 2;
  }
  // An entry holds the spectrum's number in as few high bits as the last one needs, and a place in
  // the rest: no more than 31, so that the shifts stay within the word.
  const auto last_number = static_cast<std::uint32_t>(std::max<std::size_t>(size_, 1) - 1);
  place_bits_ = std::min(31, 32 - static_cast<int>(std::bit_width(last_number)));
  most_told_ = (std::uint32_t{1} << place_bits_) - 1;
  as_they_are_ = Filing(spectra, unshifted, place_bits_);
  shifted_ = Filing(spectra, shifted, place_bits_);
  halved_ = Filing(spectra, halved, place_bits_);
}

std::size_t FragmentIndex::held_bytes() const {
  return as_they_are_.held_bytes() + shifted_.held_bytes() + halved_.held_bytes() +
         unfiled_.size() * sizeof(std::uint32_t) + swept_.size();
}

void list_fragment_mzs(const SpectrumRecord& record, std::vector<double>& mzs) {
  const AccuratePeaks lines(record);
  if (lines.form() == PeakForm::Text) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::optional<PeakLine> line = parse_peak_line(lines.line(i));
      if (line && line->mz > 0.0) mzs.push_back(line->mz * kOneBitUp);
    }
    return;
  }
  const NominalPeaks nominal(record);
  for (int i = 0; i < nominal.size(); ++i) mzs.push_back(static_cast<double>(nominal[i].mz));
}

bool bins_rise_with_mz(const BinAxis& axis) {
  const BinScale& scale = axis.scale();
  return !axis.is_mixed() && !scale.logarithmic && scale.inverse_step > 0.0 &&
         std::isfinite(scale.inverse_step);
}

double least_mz_in_bin(const BinAxis& axis, BinNumber bin) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  if (axis.bin(0.0) >= bin) return 0.0;
  if (axis.bin(kInfinity) < bin) return kInfinity;
  // The bit patterns of doubles from 0 up ascend with their values. The bin of `below` is below
  // `bin`, and that of `above` is not.
  auto below = std::bit_cast<std::uint64_t>(0.0);
  auto above = std::bit_cast<std::uint64_t>(kInfinity);
  while (above - below > 1) {
    const std::uint64_t middle = below + (above - below) / 2;
    (axis.bin(std::bit_cast<double>(middle)) >= bin ? above : below) = middle;
  }
  return std::bit_cast<double>(above);
}

FragmentReach::FragmentReach(const BinnedSpectrum& query) : axis_(query.axis()) {
  const auto reach = static_cast<BinNumber>(std::ceil(axis_.widest_window_in_bins())) + kSpareBins;
  for (const Bin& bin : query.bins()) {
    const BinWindow window{bin.number - reach, bin.number + reach};
    if (!stretches_.empty() && window.low <= stretches_.back().high + 1) {
      stretches_.back().high = std::max(stretches_.back().high, window.high);
    } else {
      stretches_.push_back(window);
    }
  }
  if (!bins_rise_with_mz(axis_)) return;
  for (const BinWindow& stretch : stretches_) {
    mz_stretches_.push_back(
        {least_mz_in_bin(axis_, stretch.low), least_mz_in_bin(axis_, stretch.high + 1)});
  }
  cells_ = MzCells(mz_stretches_);
}

bool FragmentReach::any_reaches(std::span<const double> mzs, std::span<const double> shifts) const {
  constexpr std::size_t kMostShifts = 3;
  if (shifts.size() > kMostShifts) {
    return std::ranges::any_of(
        shifts, [&](double shift) { return any_reaches(mzs, std::span(&shift, 1)); });
  }
  const MzCells::View cells = cells_.view();
  std::array<Cursor, kMostShifts> cursors{};
  for (const double mz : mzs) {
    for (std::size_t i = 0; i < shifts.size(); ++i) {
      const double shifted = mz + shifts[i];
      if (cells.may_hold(shifted) && reaches_in_full(shifted, cursors[i])) return true;
    }
  }
  return false;
}

template <typename Take>
bool FragmentReach::each_key_range(const FragmentIndex& index, const Precursor* shifted_from,
                                   Take&& take) const {
  // An m/z reaches exactly where it lies within one of the stretches, and the index holds
  // unshifted m/z as they are.
  for (const MzInterval& stretch : mz_stretches_) {
    take(index.as_they_are_, Shift::None, stretch.from, stretch.until);
  }
  if (shifted_from == nullptr) return true;

  // A shifted m/z is the m/z plus the query's part of the difference less the spectrum's, each
  // rounded on its own: the bounds are widened by more than all of that rounding can move them.
  const double query_part = own_part_of_shift(*shifted_from);
  const double query_terms = terms_of_shift(*shifted_from);
  if (!(query_terms <= kLargestFiled)) return false;
  const MzInterval& last = mz_stretches_.back();
  const double reach_magnitude = std::isfinite(last.until) ? last.until : last.from;
  const double margin = rounding_margin(index.magnitude_ + query_terms + reach_magnitude);
  const auto shifted = [&](const FragmentIndex::Filing& filing, Shift shift, double part) {
    for (const MzInterval& stretch : mz_stretches_) {
      take(filing, shift, stretch.from - part - margin, stretch.until - part + margin);
    }
  };
  shifted(index.shifted_, Shift::Whole, query_part);
  if (shifted_from->absolute_charge() >= 2) shifted(index.halved_, Shift::Half, query_part / 2);
  return true;
}

bool FragmentReach::mark_reaching(const FragmentIndex& index, const Precursor* shifted_from,
                                  std::vector<std::uint8_t>& marks) const {
  if (!marks_by_mz()) return false;
  marks.assign(index.size(), 0);
  if (stretches_.empty()) return true;
  for (const std::uint32_t spectrum : index.unfiled_) marks[spectrum] = 1;
  const FragmentIndex::Filing* filing = nullptr;
  std::size_t next_cell = 0;
  const bool told = each_key_range(
      index, shifted_from,
      [&](const FragmentIndex::Filing& in, Shift /*shift*/, double low, double high) {
        if (&in != filing) {
          filing = &in;
          next_cell = 0;
        }
        in.mark(low, high, next_cell, marks);
      });
  if (!told) std::ranges::fill(marks, 1);
  return true;
}

namespace {

/// Before a key at or above `low` is searched for, so many m/z are looked at one by one.
constexpr std::size_t kStepped = 4;

/// Appends the m/z of a spectrum, from the one at `from` on, whose keys, the m/z less `offset`,
/// lie from `low` to `high`, with `added` added unless `as_they_are`. Gives where they end.
std::size_t append_near(std::uint32_t spectrum, std::span<const double> mzs, std::size_t from,
                        double offset, double added, bool as_they_are, double low, double high,
                        std::vector<FragmentReach::NearMz>& near) {
  // Where `from` is the first place in a cell from that of `low` on, only the keys that share the
  // cell of `low` can lie below it, which are seldom more than one. The rest is searched.
  const auto below = [&](double each) { return each - offset < low; };
  const auto stepped =
      mzs.begin() + static_cast<std::ptrdiff_t>(std::min(from + kStepped, mzs.size()));
  auto mz = std::find_if_not(mzs.begin() + static_cast<std::ptrdiff_t>(from), stepped, below);
  if (mz == stepped) mz = std::partition_point(stepped, mzs.end(), below);
  // Most spectra have one key in a stretch, if any.
  for (; mz != mzs.end() && *mz - offset <= high; ++mz) {
    near.push_back({spectrum, as_they_are ? *mz : *mz + added});
  }
  return static_cast<std::size_t>(mz - mzs.begin());
}

}  // namespace

bool FragmentReach::near_mzs(const FragmentIndex& index, const Precursor* shifted_from,
                             std::span<const Sought> sought, std::vector<NearMz>& near) const {
  if (!marks_by_mz()) return false;
  if (stretches_.empty()) return true;
  // The cells name the spectra in no order that their m/z lie in, so the spectra that each range
  // of keys finds are first noted, and then taken in turn, each reading its own m/z once.
  std::vector<KeyRange> ranges;
  std::vector<Found> found;
  const auto note = [&](const FragmentIndex::Filing& filing, Shift shift, double low, double high) {
    const auto range = static_cast<std::uint32_t>(ranges.size());
    ranges.push_back({shift, low, high});
    for (const std::uint32_t entry : filing.near(low, high)) found.push_back({entry, range});
  };
  if (!each_key_range(index, shifted_from, note)) return false;

  // By spectrum, each in the order found: the filings in turn, and in each the stretches ascending.
  std::vector<std::uint32_t> starts(index.size() + 1, 0);
  for (const Found& each : found) ++starts[index.spectrum_of(each.entry) + 1];
  for (std::size_t i = 0; i < index.size(); ++i) starts[i + 1] += starts[i];
  std::vector<Found> in_order(found.size());
  for (const Found& each : found) in_order[starts[index.spectrum_of(each.entry)]++] = each;

  for (auto at = in_order.begin(); at != in_order.end();) {
    const std::uint32_t number = index.spectrum_of(at->entry);
    const auto end = in_order.begin() + starts[number];
    if (sought[number].fragments != nullptr && index.sweeps(number)) {
      append_near_of(index, number, *sought[number].fragments, shifted_from, std::span(at, end),
                     ranges, near);
    }
    at = end;
  }
  return true;
}

void FragmentReach::append_near_of(const FragmentIndex& index, std::uint32_t number,
                                   const LibraryFragments& spectrum, const Precursor* shifted_from,
                                   std::span<const Found> found, std::span<const KeyRange> ranges,
                                   std::vector<NearMz>& near) {
  // How many of its m/z the filing has given: its keys ascend, as do the stretches, so each range
  // takes on where the one before it stopped, and no m/z is given twice. The ranges of the
  // unshifted filing, if any, come first. A range finds it first in the lowest of the range's
  // cells that holds it, and its m/z before the first in that cell lie in lower cells than that of
  // the range's least key, so below it: the look begins at that first where it lies beyond `taken`.
  // Where the range finds it again, in a higher cell, what the range reaches has been taken, and
  // the first in that cell is not beyond where it stopped.
  std::size_t taken = 0;
  Shift filing = Shift::None;
  // Its part of the difference, as the index took it, and the shift that any_reaches() adds to
  // each m/z: worked out only for a spectrum that a shifted range finds. Such ranges exist only
  // where the query's precursor is known, and find only spectra that the index filed by their own.
  std::optional<double> own_part;
  double shift = 0.0;
  // The same for each range of a filing: the keys as the index made them, the m/z less `offset`,
  // and the m/z as any_reaches() shifts them, plus `added`.
  double offset = 0.0;
  double added = 0.0;
  for (const Found& each : found) {
    const KeyRange& range = ranges[each.range];
    if (range.shift != filing) {
      taken = 0;
      filing = range.shift;
      if (range.shift != Shift::None) {
        if (!own_part) {
          const Precursor own = Precursor::of_stored_value(spectrum.precursor_mz, spectrum.charge);
          own_part = own_part_of_shift(own);
          shift = mass_difference(*shifted_from, own);
        }
        offset = range.shift == Shift::Whole ? *own_part : *own_part / 2;
        added = range.shift == Shift::Whole ? shift : shift / 2;
      }
    }
    const std::size_t first = index.first_of(each.entry);
    taken = append_near(number, spectrum.mzs, std::max(taken, first), offset, added,
                        range.shift == Shift::None, range.low, range.high, near);
  }
}

bool FragmentReach::reaches_in_full(double mz, Cursor& cursor) const {
  if (!(mz > 0.0) || stretches_.empty()) return false;
  if (mz_stretches_.empty() || !std::isfinite(mz)) return reaches_by_bin(mz, cursor);
  if (mz < mz_stretches_.front().from || mz >= mz_stretches_.back().until) return false;
  const std::size_t found = last_beginning_by(std::span(mz_stretches_), &MzInterval::from, mz,
                                              mz >= cursor.mz ? cursor.stretch : 0);
  cursor = {mz, std::numeric_limits<BinNumber>::max(), found};
  return mz < mz_stretches_[found].until;
}

bool FragmentReach::reaches_by_bin(double mz, Cursor& cursor) const {
  const BinNumber bin = axis_.bin(mz);
  if (bin < stretches_.front().low || bin > stretches_.back().high) return false;
  const std::size_t found = last_beginning_by(std::span(stretches_), &BinWindow::low, bin,
                                              bin >= cursor.bin ? cursor.stretch : 0);
  cursor = {mz, bin, found};
  return bin <= stretches_[found].high;
}

}  // namespace radida::msms
