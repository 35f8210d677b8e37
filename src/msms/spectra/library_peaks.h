// Reading the peaks of a library spectrum, from its mzbin record, its peak lines or its nominal
// peaks, as far as they lie within the search's limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "msms/comparison.h"
#include "msms/spectra/library_peak.h"
#include "msms/spectra/low_limit.h"
#include "msms/spectra/precursor.h"

namespace radida::msms {

/// A record's peak lines as parsing them yields, which every comparison reads alike. A view.
struct ParsedPeakLines {
  std::span<const double> mzs;  ///< times kOneBitUp; only of lines whose m/z is above 0
  /// NaN, which no parsed number is, for a line without a tab: such a line is never used.
  std::span<const double> intensities;
  std::span<const std::uint32_t> numbers;  ///< of each line among the record's lines
  /// What append_strongest_first() gave for these lines, if it was asked; the comparison then
  /// orders the peaks by it instead of sorting them.
  std::optional<std::span<const std::uint16_t>> strongest_first{};
};

/// What parse_peak_lines() appends to, for one record or many.
struct PeakLineColumns {
  std::vector<double> mzs;
  std::vector<double> intensities;
  std::vector<std::uint32_t> numbers;

  void clear();
  ParsedPeakLines view() const;
};

/// False, appending nothing, unless the record's accurate peaks are text lines. Each label goes to
/// `labels`, if given.
bool parse_peak_lines(const SpectrumRecord& record, PeakLineColumns& columns,
                      std::vector<std::string_view>* labels = nullptr);

/// Appends the places of the lines whose `intensities` are above 0, which are all that can become
/// peaks: strongest first, and among equals in their order. Any of their peaks taken in this order
/// are in the order that sort_by_intensity() gives them. False, appending nothing, where there are
/// more lines than the places can number.
bool append_strongest_first(std::span<const double> intensities, std::vector<std::uint16_t>& order);

/// Whether a library peak counts, with `least` the query's least library intensity. A NaN is not.
inline bool is_strong_enough(double intensity, double least) {
  return intensity > 0.0 && intensity >= least;
}

/// A peak that a peak line gives.
struct LinePeak {
  std::size_t line;  ///< among the lines as parsed
  double mz;
  double intensity;
  bool in_range;
};

/// A spectrum's peak lines once the comparison's range is settled, with what decides which of them
/// give peaks. A view of the lines; the rest is copied out of the query and the comparison.
struct SettledLines {
  std::span<const double> mzs;
  std::span<const double> intensities;
  std::span<const std::uint32_t> numbers;
  std::span<const std::string_view> labels;  ///< one for each line, or none
  double least_intensity = 0.0;
  ExclusionWindow exclusion;
  double high_mz = 0.0;
  /// The first line that reaches the range: those before it lie below, and only a second pass
  /// takes them.
  std::size_t reach = 0;
  /// Whether a line before the range lies above it, which ends the range before it begins.
  bool left_range = false;
  bool second_pass = false;

  /// A line without a tab has a NaN intensity, which is not strong enough either.
  bool is_usable(std::size_t line) const {
    return is_strong_enough(intensities[line], least_intensity) &&
           !exclusion.holds_library_peak(mzs[line]);
  }
};

/// Walks the lines that give peaks, in the order of the peaks, as a range of LinePeak. The lines in
/// range run from `reach` up to the first line above the range: those after it are left out
/// whatever their m/z, and like those before the range only a second pass takes them. It copies
/// the lines' fields, as what a loop over it stores may overwrite them for all the compiler can
/// tell, and it would read them again for every line.
class LinePeakCursor {
 public:
  explicit LinePeakCursor(const SettledLines& lines)
      : lines_(lines),
        line_(lines.second_pass ? 0 : lines.reach),
        end_(lines.reach),
        limit_(std::numeric_limits<double>::infinity()) {
    find_peak();
  }

  LinePeak operator*() const {
    return {line_, lines_.mzs[line_], lines_.intensities[line_], run_ == Run::Within};
  }
  LinePeakCursor& operator++() {
    ++line_;
    find_peak();
    return *this;
  }
  bool operator==(std::default_sentinel_t) const { return run_ == Run::Done; }
  LinePeakCursor begin() const { return *this; }
  std::default_sentinel_t end() const { return {}; }

 private:
  enum class Run : std::uint8_t { Below, Within, Above, Done };

  /// From line_ on, up to the end of its run or its first line above the limit, and then in the
  /// runs after it.
  void find_peak() {
    for (;;) {
      for (; line_ < end_ && !(lines_.mzs[line_] > limit_); ++line_) {
        if (lines_.is_usable(line_)) return;
      }
      if (run_ == Run::Below) {
        run_ = Run::Within;
        end_ = lines_.left_range ? lines_.reach : lines_.mzs.size();
        limit_ = lines_.high_mz;
      } else if (run_ == Run::Within && lines_.second_pass) {
        run_ = Run::Above;
        end_ = lines_.mzs.size();
        limit_ = std::numeric_limits<double>::infinity();
      } else {
        run_ = Run::Done;
        return;
      }
    }
  }

  SettledLines lines_;
  std::size_t line_;
  std::size_t end_;
  double limit_;
  Run run_ = Run::Below;
};

/// Keeps its memory from one spectrum to the next.
class LibraryPeaks {
 public:
  /// Settles the comparison's m/z range on the way. False when the prefilter rejects the spectrum,
  /// or no peak lies within the range. Peak lines parsed before are taken from `lines` rather than
  /// from the record, and then have no labels.
  bool read(Comparison& comparison, const ParsedPeakLines* lines = nullptr);
  /// The same as read() from `lines`, for a comparison of accurate peaks without an mzbin record,
  /// but the peaks wait for take_settled_lines(); meanwhile settled_lines() tells which they will
  /// be. False only when the prefilter rejects the spectrum.
  bool settle_lines(Comparison& comparison, const ParsedPeakLines& lines);
  /// Only after settle_lines() was true, and until the next read.
  const SettledLines& settled_lines() const { return settled_; }
  /// Makes the peaks of the settled lines; false where no peak lies within the range.
  bool take_settled_lines();

  /// In the record's order.
  std::span<LibraryPeak> peaks() { return peaks_; }
  /// Whether that order is the strongest first rather than by m/z.
  bool in_intensity_order() const { return in_intensity_order_; }
  /// One for each of peaks() when they came from peak lines, else none.
  std::span<const std::string_view> labels() const { return labels_; }
  /// peaks() strongest first, where the lines came with that order; else nothing. The result lasts
  /// until the next call or read().
  std::optional<std::span<const LibraryPeak>> strongest_first();

 private:
  /// What the prefilter needs besides the profile.
  struct Survey {
    SpectrumStarts starts;
    std::int64_t first_whole_mz = 0;
    std::int64_t last_whole_mz = 0;
  };

  Survey read_mzbin_peaks(const Comparison& comparison);
  Survey survey_nominal_peaks(const Comparison& comparison);
  bool passes_prefilter(const Comparison& comparison, const Survey& survey,
                        std::int64_t low_mz) const;
  void read_nominal_peaks(const Comparison& comparison, double first_mz);
  void add_peak(double mz, double intensity, Index index_in_record, bool in_range);
  /// Clears what a spectrum leaves and settles the range by the survey; where the lines begin, if
  /// they are read, is yet to come. Nothing where the prefilter rejects the spectrum.
  std::optional<SpectrumStarts> settle_range(Comparison& comparison);
  /// Refines the range by the first lines, and keeps the lines in settled_. `labels` are one for
  /// each line, or none.
  void settle_peak_lines(Comparison& comparison, SpectrumStarts starts,
                         const ParsedPeakLines& lines, std::span<const std::string_view> labels);

  std::vector<LibraryPeak> peaks_;
  std::vector<std::string_view> labels_;
  /// Of the lines that were read, when they came with it.
  std::optional<std::span<const std::uint16_t>> line_order_;
  /// For each of those lines, its index in peaks_ plus one, or 0 where it gave no peak, so that
  /// they are cleared as one block.
  std::vector<std::uint32_t> peak_of_line_;
  std::vector<LibraryPeak> strongest_first_;
  /// Those of the record, when they were not given.
  PeakLineColumns own_lines_;
  std::vector<std::string_view> own_labels_;
  SettledLines settled_;
  NominalProfile profile_;
  bool in_intensity_order_ = false;
};

}  // namespace radida::msms
