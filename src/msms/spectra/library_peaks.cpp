// Reading the peaks of a library spectrum.
#include "msms/spectra/library_peaks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "storage/spectrum/stored_number.h"

namespace radida::msms {
namespace {

/// Takes a packed m/z to the lower end of the values that it stands for.
constexpr double kHalfPackedBitDown = 0.9999999962747097;
// Clears the two lowest bits of a stored intensity before it is unpacked.
constexpr std::uint16_t kIntensityBits = 0xFFFC;

bool uses_prefilter(const Comparison& comparison) {
  return comparison.settings.prefilter_threshold > 0.0;
}

// Marks a line without a tab. Being NaN, it fails every `>` test, so append_strongest_first()
// leaves such a line out, yet it stays distinct from an intensity of 0.
constexpr double kNoTab = std::numeric_limits<double>::quiet_NaN();

bool has_tab(double intensity) { return !std::isnan(intensity); }

Limit accurate_start(double mz) { return {mz, round_half_up(mz)}; }

}  // namespace

void PeakLineColumns::clear() {
  mzs.clear();
  intensities.clear();
  numbers.clear();
}

ParsedPeakLines PeakLineColumns::view() const { return {mzs, intensities, numbers}; }

bool append_strongest_first(std::span<const double> intensities,
                            std::vector<std::uint16_t>& order) {
  // 65536 places, 0 to 65535, are all that a 16-bit number can name; with more, nothing is
  // appended and the caller gets false.
  constexpr std::size_t kMostPlaces = std::size_t{std::numeric_limits<std::uint16_t>::max()} + 1;
  if (intensities.size() > kMostPlaces) return false;
  // `order` may already hold places from earlier calls; only the part added here is sorted.
  const auto first = static_cast<std::ptrdiff_t>(order.size());
  for (std::size_t place = 0; place < intensities.size(); ++place) {
    // NaN, for a line without a tab, is not above 0 either.
    if (intensities[place] > 0.0) order.push_back(static_cast<std::uint16_t>(place));
  }
  // Stable, so equally strong peaks stay in line order: intensities 5, NaN, 9, 5 append the places
  // 2, 0, 3.
  std::stable_sort(order.begin() + first, order.end(), [&](std::uint16_t a, std::uint16_t b) {
    return intensities[a] > intensities[b];
  });
  return true;
}

bool parse_peak_lines(const SpectrumRecord& record, PeakLineColumns& columns,
                      std::vector<std::string_view>* labels) {
  const AccuratePeaks lines(record);
  if (lines.form() != PeakForm::Text) return false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::optional<PeakLine> line = parse_peak_line(lines.line(i));
    if (!line || line->mz <= 0.0) continue;
    columns.mzs.push_back(line->mz * kOneBitUp);
    // A line without a tab is kept, as settle_peak_lines() may still take its m/z for the
    // library's lowest.
    columns.intensities.push_back(line->has_tab ? line->intensity : kNoTab);
    columns.numbers.push_back(static_cast<std::uint32_t>(i));
    if (labels != nullptr) labels->push_back(line->annotation);
  }
  return true;
}

// Gives false both when the prefilter rejects the spectrum and when no peak lies within the range.
// In the second case the peaks outside it may still be stored for the second pass.
bool LibraryPeaks::read(Comparison& comparison, const ParsedPeakLines* lines) {
  const std::optional<SpectrumStarts> starts = settle_range(comparison);
  if (!starts) return false;
  const bool accurate = !comparison.settings.hybrid;
  const bool from_mzbin =
      accurate && comparison.mzbin != nullptr && comparison.mzbin->peak_count() > 0;
  // settle_range() has already added these peaks while it surveyed them.
  if (from_mzbin) return std::ranges::any_of(peaks_, &LibraryPeak::in_range);

  // Lines parsed by the caller are passed on without labels, so labels() stays empty here.
  if (accurate && lines != nullptr) {
    line_order_ = lines->strongest_first;
    settle_peak_lines(comparison, *starts, *lines, {});
  } else if (accurate && parse_peak_lines(comparison.record, own_lines_, &own_labels_)) {
    settle_peak_lines(comparison, *starts, own_lines_.view(), own_labels_);
  } else {
    read_nominal_peaks(comparison, starts->library_in_range);
    return std::ranges::any_of(peaks_, &LibraryPeak::in_range);
  }
  return take_settled_lines();
}

// Stops short of read(): the lines wait in settled_ until take_settled_lines() turns them into
// peaks.
bool LibraryPeaks::settle_lines(Comparison& comparison, const ParsedPeakLines& lines) {
  const std::optional<SpectrumStarts> starts = settle_range(comparison);
  if (!starts) return false;
  line_order_ = lines.strongest_first;
  settle_peak_lines(comparison, *starts, lines, {});
  return true;
}

std::optional<SpectrumStarts> LibraryPeaks::settle_range(Comparison& comparison) {
  // One object can serve many spectra, so whatever the last one left goes first; the survey below
  // adds to peaks_ and profile_ rather than replacing them.
  peaks_.clear();
  labels_.clear();
  line_order_.reset();
  profile_.clear();
  own_lines_.clear();
  own_labels_.clear();
  const Query& query = comparison.query;
  const bool accurate = !comparison.settings.hybrid;
  const bool from_mzbin =
      accurate && comparison.mzbin != nullptr && comparison.mzbin->peak_count() > 0;
  in_intensity_order_ = from_mzbin && comparison.mzbin->in_intensity_order();

  const Survey survey =
      from_mzbin ? read_mzbin_peaks(comparison) : survey_nominal_peaks(comparison);
  const Limit low = common_low_mz(query.low_option, survey.starts, comparison.axis());
  // Rejection comes before anything is written to `comparison`, whose limits then stay as they
  // were.
  if (!passes_prefilter(comparison, survey, low.whole)) return std::nullopt;
  comparison.low_mz = low.exact;
  comparison.lowest_library_mz = survey.starts.library.exact;
  // The first bin moves only when the common low m/z lies above the query's first_mz; otherwise
  // first_bin keeps the value it came with.
  if (low.exact > query.first_mz.exact) {
    comparison.first_bin =
        comparison.binned.first_with_centre(lower_edge(low.exact, comparison.axis()));
  }
  return survey.starts;
}

bool LibraryPeaks::take_settled_lines() {
  // Read from locals: for all the compiler knows, a peak stored may overwrite the members.
  const std::span<const std::uint32_t> numbers = settled_.numbers;
  const std::span<const std::string_view> labels = settled_.labels;
  const std::size_t count = settled_.mzs.size();
  peaks_.reserve(peaks_.size() + count);
  if (!labels.empty()) labels_.reserve(labels_.size() + count);
  // 0 stands for a line that became no peak, so the entries count from 1 and strongest_first()
  // subtracts it again. With no peaks before, the first line taken gets 1.
  if (line_order_) peak_of_line_.assign(count, 0);
  // Where the lines came with their order, each notes the number of the peaks up to its own.
  std::uint32_t* const peak_of_line = line_order_ ? peak_of_line_.data() : nullptr;
  auto taken = static_cast<std::uint32_t>(peaks_.size());
  bool any_in_range = false;
  for (const LinePeak peak : LinePeakCursor(settled_)) {
    add_peak(peak.mz, peak.intensity, static_cast<Index>(numbers[peak.line]), peak.in_range);
    any_in_range = any_in_range || peak.in_range;
    ++taken;
    if (peak_of_line != nullptr) peak_of_line[peak.line] = taken;
    if (!labels.empty()) labels_.push_back(labels[peak.line]);
  }
  return any_in_range;
}

// The given order names places among the lines, and peak_of_line_ translates them into peaks, so
// take_settled_lines() must have run first. The result is a span over copies: the next call
// overwrites it, and later changes to the peaks do not reach it.
std::optional<std::span<const LibraryPeak>> LibraryPeaks::strongest_first() {
  if (!line_order_) return std::nullopt;
  strongest_first_.clear();
  strongest_first_.reserve(peaks_.size());
  // Read once: for all the compiler knows, a peak copied may overwrite the vectors' own pointers.
  const std::uint32_t* const peak_of_line = peak_of_line_.data();
  const LibraryPeak* const peaks = peaks_.data();
  for (const std::uint16_t line : *line_order_) {
    if (const std::uint32_t peak = peak_of_line[line]; peak != 0)
      strongest_first_.push_back(peaks[peak - 1]);
  }
  return strongest_first_;
}

void LibraryPeaks::add_peak(double mz, double intensity, Index index_in_record, bool in_range) {
  // Made in place: a peak built elsewhere and copied in is read back before its narrow fields
  // have been written, which stalls the copy.
  LibraryPeak& peak = peaks_.emplace_back();
  peak.mz = mz;
  peak.intensity = intensity;
  peak.index_in_record = index_in_record;
  peak.in_range = in_range;
}

// Adds the peaks and surveys them in one loop, so a spectrum that the prefilter then rejects
// leaves its peaks in peaks_ until the next settle_range().
LibraryPeaks::Survey LibraryPeaks::read_mzbin_peaks(const Comparison& comparison) {
  const Query& query = comparison.query;
  const MzbinRecord& record = *comparison.mzbin;
  const MzWindow limits{query.low_option.exact, query.high_mz.exact};
  const double query_start = query.low_mz_is_first_peak
                                 ? lower_edge(query.low_mz.exact, comparison.axis())
                                 : query.low_mz.exact;
  double lowest = kHighestMz;
  double lowest_in_range = kHighestMz;
  std::int64_t last_whole_mz = 0;
  for (std::size_t i = 0; i < record.peak_count(); ++i) {
    const MzbinPeak stored = record.peak(i);
    const double intensity = packed_f16_to_dbl(stored.intensity & kIntensityBits);
    if (!is_strong_enough(intensity, query.min_library_intensity)) continue;
    const double mz = packed_f32_to_dbl(stored.mz) * kHalfPackedBitDown;
    const bool in_range = limits.contains(mz) && mz >= query_start;

    // An excluded peak is not added and does not count for `lowest`, but it still sets
    // lowest_in_range below when it lies in the range.
    if (!comparison.exclusion.holds_library_peak(mz)) {
      if (limits.contains(mz)) lowest = std::min(lowest, mz);
      if (in_range || comparison.settings.second_pass) {
        add_peak(mz, intensity, static_cast<Index>(i), in_range);
      }
    }
    if (!in_range) continue;
    lowest_in_range = std::min(lowest_in_range, mz);
    if (!uses_prefilter(comparison)) continue;
    // The profile goes by whole m/z and asks the exclusion again in those terms, so a peak can be
    // added above and still be left out of the profile.
    if (const std::int64_t whole = round_half_up(mz); !comparison.exclusion.holds_nominal(whole)) {
      profile_.add(whole, intensity);
      last_whole_mz = std::max(last_whole_mz, whole);
    }
  }
  return {{query.first_mz, accurate_start(lowest), lowest_in_range},
          saturate<std::int64_t>(lowest_in_range + 0.49999),
          last_whole_mz};
}

LibraryPeaks::Survey LibraryPeaks::survey_nominal_peaks(const Comparison& comparison) {
  const Query& query = comparison.query;
  const NominalPeaks nominal(comparison.record);
  const int first = nominal.find([&](NominalPeak peak) {
    return peak.intensity >= query.min_intensity.whole && peak.mz >= query.low_option.whole &&
           !comparison.exclusion.holds_nominal(peak.mz);
  });
  const int first_in_range = nominal.find(
      [&](NominalPeak peak) {
        return peak.intensity >= query.min_intensity.whole && peak.mz >= query.low_mz.whole;
      },
      first);
  const auto start_at = [&](int index) {
    // No such peak was found, so the query's own low m/z stands in.
    if (index == nominal.size()) return query.low_mz;
    return Limit{static_cast<double>(nominal[index].mz), nominal[index].mz};
  };
  const Limit in_range = start_at(first_in_range);
  Survey survey{{query.first_mz, start_at(first), in_range.exact}, in_range.whole};
  if (!uses_prefilter(comparison)) return survey;

  // Ending at the first peak above the range relies on the peaks being in ascending m/z.
  for (int i = first; i < nominal.size() && nominal[i].mz <= query.high_mz.whole; ++i) {
    const std::int64_t mz = nominal[i].mz;
    const auto intensity = static_cast<double>(nominal[i].intensity);
    if (intensity < query.min_library_intensity) continue;
    // Taken before the exclusion is asked, so an excluded peak still extends the end of the range
    // that passes_prefilter() compares.
    survey.last_whole_mz = std::max(survey.last_whole_mz, mz);
    // An abundance of 0 is a peak too weak for the scale of 999.
    if (!comparison.exclusion.holds_nominal(mz)) profile_.add(mz, std::max(intensity, 0.5));
  }
  return survey;
}

bool LibraryPeaks::passes_prefilter(const Comparison& comparison, const Survey& survey,
                                    std::int64_t low_mz) const {
  if (!uses_prefilter(comparison)) return true;
  const Query& query = comparison.query;
  const double library_total = profile_.total_without(survey.first_whole_mz, low_mz);
  const double query_total = query.profile.total_without(query.first_mz.whole, low_mz);
  // A profile with nothing left rejects the spectrum, which also keeps the division below from
  // dividing by zero.
  if (library_total <= 0.0 || query_total <= 0.0) return false;
  const double dot = dot_product(query.profile, profile_, low_mz,
                                 std::min(query.profile_end, survey.last_whole_mz));
  // The squared dot product over both totals: a dot of 6 with totals of 9 and 8 gives 36 / 72 =
  // 0.5, which passes a threshold of 0.5.
  return dot * dot / (library_total * query_total) >= comparison.settings.prefilter_threshold;
}

void LibraryPeaks::read_nominal_peaks(const Comparison& comparison, double first_mz) {
  const Query& query = comparison.query;
  const NominalPeaks nominal(comparison.record);
  for (int i = 0; i < nominal.size(); ++i) {
    const NominalPeak peak = nominal[i];
    if (peak.intensity < query.min_intensity.whole || comparison.exclusion.holds_nominal(peak.mz)) {
      continue;
    }
    const auto mz = static_cast<double>(peak.mz);
    const bool in_range = mz >= first_mz && peak.mz <= query.high_mz.whole;
    // Peaks outside the range are kept only if there is a second pass to use them.
    if (in_range || comparison.settings.second_pass) {
      add_peak(mz, static_cast<double>(peak.intensity), i, in_range);
    }
  }
}

/// The range has been settled from the nominal peaks; the first lines now refine it.
void LibraryPeaks::settle_peak_lines(Comparison& comparison, SpectrumStarts starts,
                                     const ParsedPeakLines& lines,
                                     std::span<const std::string_view> labels) {
  const Query& query = comparison.query;
  const BinAxis& axis = comparison.axis();
  // Rests on the low_mz that settle_range() wrote, so that has to run first.
  const double edge = lower_edge(comparison.low_mz, axis);
  const double high_mz = query.high_mz.exact;
  SettledLines& run = settled_;
  run = {.mzs = lines.mzs,
         .intensities = lines.intensities,
         .numbers = lines.numbers,
         .labels = labels,
         .least_intensity = query.min_library_intensity,
         .exclusion = comparison.exclusion,
         .high_mz = high_mz,
         .second_pass = comparison.settings.second_pass};
  const std::size_t count = run.mzs.size();

  // Before the range: the first usable line, or one without a tab, may be the lowest, and a line
  // above the range ends it before it begins.
  std::optional<double> lowest;
  bool left_range = false;
  std::size_t reach = 0;
  for (; reach < count; ++reach) {
    const double mz = run.mzs[reach];
    // The lower of the two limits ends the walk: with an edge of 99.6 and a low option of 50, a
    // line at 60 already does, though it lies below the edge.
    if (mz >= edge || mz >= query.low_option.exact) break;
    if (!lowest && (run.is_usable(reach) || !has_tab(run.intensities[reach]))) lowest = mz;
    left_range = left_range || mz > high_mz;
  }
  if (reach < count) {
    starts.library_in_range = run.mzs[reach];
    // A line that ended the walk below the edge does not become `lowest`; if no earlier line did
    // either, the library start from the nominal peaks stands.
    if (!lowest && run.mzs[reach] >= edge) lowest = run.mzs[reach];
  }
  run.reach = reach;
  run.left_range = left_range;

  if (lowest) starts.library = accurate_start(*lowest);
  // The order counts: the refined library start can move the common low m/z, and first_bin below
  // is worked out from that.
  comparison.low_mz = common_low_mz(query.low_option, starts, axis).exact;
  comparison.lowest_library_mz = starts.library.exact;
  comparison.first_bin =
      std::max(comparison.first_bin,
               comparison.binned.first_with_centre(axis.window(comparison.low_mz).low));
}

}  // namespace radida::msms
