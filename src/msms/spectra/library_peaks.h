// Reading the peaks of a library spectrum, from its mzbin record, its peak lines or its nominal
// peaks, as far as they lie within the search's limits.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "msms/comparison.h"
#include "msms/spectra/library_peak.h"
#include "msms/spectra/low_limit.h"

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

/// Keeps its memory from one spectrum to the next.
class LibraryPeaks {
 public:
  /// Settles the comparison's m/z range on the way. False when the prefilter rejects the spectrum,
  /// or no peak lies within the range. Peak lines parsed before are taken from `lines` rather than
  /// from the record, and then have no labels.
  bool read(Comparison& comparison, const ParsedPeakLines* lines = nullptr);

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
  /// A spectrum's peak lines, with what decides which of them give peaks.
  struct LineRun;
  /// Adds the usable lines from `first` on as peaks `in_range` or not, up to `last` or the first
  /// line above `high_mz`; gives where it stopped.
  std::size_t take_lines(const LineRun& run, std::size_t first, std::size_t last, double high_mz,
                         bool in_range);
  /// `labels` are one for each line, or none.
  void read_peak_lines(Comparison& comparison, SpectrumStarts starts, const ParsedPeakLines& lines,
                       std::span<const std::string_view> labels);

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
  NominalProfile profile_;
  bool in_intensity_order_ = false;
};

}  // namespace radida::msms
