// DTA and PKL: a line about the precursor, then peak lines up to an empty one. Only the ending of
// the file's name tells the two formats from other lists of numbers.
#include <fmt/format.h>

#include <cmath>
#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "formats/readers/peak_lines.h"
#include "formats/readers/precursor.h"
#include "formats/readers/readers.h"
#include "formats/text/mgf_line.h"
#include "formats/text/number_text.h"

namespace radida::formats {
namespace {

// Accepts a file by the ending of its name, turns the header line into a precursor m/z, a name and
// a comment, and then reads the peaks below it. Both formats go through the same steps and differ
// only in the Dialect that read_entry hands down. The peak lines are gone through twice, once to
// count and once to store them, and the reader is left on the line that ended them, where the next
// call goes on. Nothing is written to the record before the header has been understood.
constexpr double kLeastMass = 0.5;

struct Header {
  double precursor_mz;
  std::string name;  ///< the file's name follows it
  std::string comment;
};

/// The mass of MH+, and the charge.
std::optional<Header> parse_dta_header(std::string_view line, int decimals) {
  std::string_view rest = line;
  const double mass = take_double(rest).value_or(0.0);
  // `rest` is the tail of `line`, so the difference in size is what take_double used up, and the
  // mass is quoted as the file spells it.
  const std::string_view mass_text = line.substr(0, line.size() - rest.size());
  const std::int32_t charge = take_int(rest).value_or(0);
  // A missing charge reads as 0 and is refused like a written 0, which also guards the division
  // below.
  if (mass < kLeastMass || charge == 0 || !rest.empty()) return std::nullopt;
  const double z = charge;
  // MH+ already carries one proton, so z - 1 more are added, each counted as 1. A mass of 1001
  // with charge 2 gives (1001 + 1) / 2 = 501, and with charge -2 it gives (1001 - 3) / 2 = 499.
  const RoundedNumber mz = round_to_decimals((mass + (z - 1.0)) / std::abs(z), decimals);
  return Header{mz.value, fmt::format("m(MH+)={} Charge={}", mass_text, charge),
                fmt::format("DTAMass={} Charge={} Parent={}", mass_text, charge, mz.text())};
}

/// The m/z, the intensity, and the charge.
std::optional<Header> parse_pkl_header(std::string_view line, int decimals) {
  const double measured = take_double(line).value_or(0.0);
  // An intensity of 0 is valid, so a missing one becomes -1 to fail the test below.
  const double intensity = take_double(line).value_or(-1.0);
  const std::optional<std::int32_t> charge = take_int(line);
  // Some programs write the charge as "2.0".
  if (consume(line, ".")) take_while(line, [](char c) { return c == '0'; });
  // The whole line must be used up: a charge of "2.0" passes, while "2.5" leaves the 5 and is
  // refused. A charge of 0 is let through, as nothing is divided by it here.
  if (measured < kLeastMass || intensity < 0.0 || !charge || !line.empty()) return std::nullopt;
  const RoundedNumber mz = round_to_decimals(measured, decimals);
  return Header{
      mz.value,
      fmt::format("Precursor m/z={} Intensity={:.2e} Charge={}", mz.text(), intensity, *charge),
      fmt::format("Parent={} Intensity={:.2f} Charge={}", mz.text(), intensity, *charge)};
}

struct Dialect {
  std::string_view ending;
  std::optional<Header> (*parse_header)(std::string_view line, int decimals);
  bool may_begin_blank;
  bool peaks_may_have_text;
};

constexpr Dialect kDta = {".DTA", parse_dta_header, false, false};
constexpr Dialect kPkl = {".PKL", parse_pkl_header, true, true};

/// At the end of the file too.
bool is_blank_line(const Line& line) { return trim_left(line.text).empty(); }

std::optional<Header> read_header(Source& source, const Dialect& dialect, int decimals) {
  Line line = source.lines.read_line_or_gap();
  // Blank lines further down the file are skipped in both formats. At the very start they are
  // skipped only if the dialect allows it; otherwise the empty text reaches parse_header, which
  // refuses it.
  while (line && is_blank_line(line) && (line.start > 0 || dialect.may_begin_blank)) {
    line = source.lines.read_line_or_gap();
  }
  if (line.kind == LineKind::Cut) return std::nullopt;
  // Set only after the blank lines, so that the entry begins at its header.
  source.entry_start = line.start;
  return dialect.parse_header(trim(line.text), decimals);
}

bool is_peak_line(const Line& line, const Dialect& dialect) {
  const MgfLineKind kind = parse_mgf_line(line.text).kind;
  return line.kind != LineKind::Cut &&
         (kind == MgfLineKind::Peak ||
          (kind == MgfLineKind::PeakWithText && dialect.peaks_may_have_text));
}

Entry read_peaks(LineReader& lines, const Dialect& dialect, const ReadOptions& options,
                 SpectrumRecord& record) {
  const std::uint64_t first_peak = lines.tell();
  std::uint64_t count = 0;
  Line line = lines.read_line_or_gap();
  for (; is_peak_line(line, dialect); ++count) line = lines.read_line_or_gap();
  // A header followed by a blank line or the end of the file is an entry without peaks. Any other
  // text there means that the line before was no header of this format.
  if (count == 0) return is_blank_line(line) ? Entry::Unusable : Entry::None;
  if (line.kind == LineKind::Cut) return Entry::Unusable;

  // read_peak_lines wants the count beforehand, so the same lines are read again from the first
  // one.
  lines.seek(first_peak);
  const std::optional<int> decimals =
      SpectrumType(SpectrumKind::Nominal).mz_decimals(record, options);
  const PeaksRead peaks = read_peak_lines(lines, PeakSyntax::Mgf, saturate<std::int32_t>(count),
                                          options, decimals, record);
  // Gives back the line that ended the peaks, as it may be the next header when no blank line
  // parts the entries.
  lines.seek(line.start);
  note_threshold_used(record, peaks.threshold_used);
  return peaks.entry;
}

Entry read_entry(Source& source, const Dialect& dialect, const ReadOptions& options,
                 SpectrumRecord& record) {
  if (!ends_with_ignoring_case(source.file_name, dialect.ending)) return Entry::None;
  const std::optional<Header> header = read_header(source, dialect, options.precursor_decimals);
  if (!header) return Entry::None;
  copy_bounded(record.name, header->name + ' ' + source.file_name);
  copy_bounded(record.comment, header->comment);
  // Has to come before read_peaks, which passes this record to mz_decimals to learn the precision
  // of the peaks.
  store_precursor(record, header->precursor_mz);
  return read_peaks(source.lines, dialect, options, record);
}

}  // namespace

Entry read_dta_spectrum(Source& source, const ReadOptions& options, SpectrumRecord& record) {
  return read_entry(source, kDta, options, record);
}

Entry read_pkl_spectrum(Source& source, const ReadOptions& options, SpectrumRecord& record) {
  return read_entry(source, kPkl, options, record);
}

}  // namespace radida::formats
