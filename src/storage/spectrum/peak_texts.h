// The accurate peaks of a spectrum record, in whichever of their three forms it holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "storage/spectrum/record.h"

namespace radida {

/// A line "m/z [intensity [annotation]]" taken apart. The views point into the line.
struct PeakLine {
  double mz = 0.0;
  double intensity = 0.0;
  std::string_view mz_text;
  std::string_view intensity_text;  ///< empty when no second number follows
  std::string_view annotation;      ///< the rest, without white space at either end
  bool has_tab = false;             ///< whether there is a tab anywhere in the line
};

/// Any white space separates the fields. Nothing when the line does not begin with a number.
std::optional<PeakLine> parse_peak_line(std::string_view line);

enum class PeakForm : std::uint8_t {
  None,
  Text,    ///< one line per peak, reached through peak_lines
  Packed,  ///< 6-byte entries: packed f32 m/z, packed f16 intensity
  Double,  ///< 12-byte entries: double m/z, float intensity
};

struct AccuratePeak {
  double mz;
  double intensity;
};

/// A view of a record's accurate peaks; cheap to make, and valid while the buffers are.
///
/// The count is held to the line capacity and the buffer size, and so is each line. Hosts may leave
/// those two 0 in a query, which is then taken at its word. A complemented count gives the lines
/// that have a pointer. Every `index` must be below size().
class AccuratePeaks {
 public:
  explicit AccuratePeaks(const SpectrumRecord& record);

  /// None exactly when empty().
  PeakForm form() const { return form_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  /// In any form. Nothing for a line that does not begin with a number, or a value that is not
  /// finite. A line without an intensity has the intensity 0.
  std::optional<AccuratePeak> peak(std::size_t index) const;

  /// Empty unless the form is Text.
  std::string_view line(std::size_t index) const;

  /// The stored code. The form must be Packed.
  std::uint32_t packed_mz(std::size_t index) const;

  /// Where the intensity lies in the owner's buffer: 2 bytes, 4 bytes, or the characters between a
  /// line's first blank or tab and the next one. For callers that silence a peak for a while.
  std::span<char> intensity_field(std::size_t index) const;

  /// Puts the peak at `from` in the place of the one at `index`, in the owner's buffers.
  void overwrite(std::size_t index, std::size_t from) const;

 private:
  char* entry(std::size_t index) const;

  PeakForm form_ = PeakForm::None;
  std::size_t size_ = 0;
  char* buffer_;
  std::size_t buffer_size_;
  char** lines_;
};

}  // namespace radida
