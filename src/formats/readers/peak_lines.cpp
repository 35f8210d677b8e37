// The peak lines of MSP, JCAMP-DX, MGF, DTA and PKL entries.
#include "formats/readers/peak_lines.h"

#include "base/numbers.h"
#include "base/text.h"
#include "formats/text/jcamp_label.h"
#include "formats/text/mgf_line.h"
#include "formats/text/plain_pairs.h"
#include "formats/text/separators.h"

namespace radida::formats {
namespace {

// Each of these gives the text of the next line of peaks, or nothing at the end of the list. A line
// that begins the next entry is left unread.

std::optional<std::string_view> next_msp_line(LineReader& lines) {
  const Line line = lines.read_text_line(kPeakLineLimit);
  if (line && !is_msp_name_line(line.text)) return line.text;
  if (line) lines.seek(line.start);
  return std::nullopt;
}

std::optional<std::string_view> next_jcamp_line(LineReader& lines) {
  while (const Line line = lines.read_text_line(kPeakLineLimit)) {
    const auto [label, value] = jcamp_parse_label(line.text);
    if (label == JcampLabel::None || label == JcampLabel::Unknown) return value;
    if (label == JcampLabel::Title) lines.seek(line.start);
    if (label != JcampLabel::InlineComment) break;
  }
  return std::nullopt;
}

std::optional<std::string_view> next_mgf_line(LineReader& lines) {
  while (const Line line = lines.read_text_line(kPeakLineLimit)) {
    if (parse_mgf_line(line.text).is_peak()) return line.text;
    if (starts_with_ignoring_case(trim_left(line.text), "END IONS")) break;
  }
  return std::nullopt;
}

/// The views are valid until the next pair is read. All is 0 and empty for an unreadable line.
struct TextPair {
  double mz = 0.0;
  double intensity = 0.0;
  std::string_view mz_text{};  ///< empty unless both numbers were read
  std::string_view annotation{};
  bool lacks_intensity = false;  ///< the line ended after the m/z
};

class PairReader {
 public:
  PairReader(LineReader& lines, PeakSyntax syntax)
      : lines_(lines),
        syntax_(syntax),
        separators_(syntax == PeakSyntax::Msp     ? kMspSeparators
                    : syntax == PeakSyntax::Jcamp ? kJcampSeparators
                                                  : kBlanks) {}

  /// False at the end of the list.
  bool read(TextPair& pair) {
    // What follows a pair and is no number is a label without quotes.
    if (!rest_.empty() && syntax_ != PeakSyntax::Mgf && take_pair(pair)) return true;
    if (!next_line()) return false;
    if (!take_pair(pair)) rest_ = {};
    return true;
  }

  /// Passes over up to `limit` pairs of an MSP list without converting them, for as long as they
  /// stand one to a line in the file's buffer. Gives their number.
  std::int32_t skip_plain_lines(std::int32_t limit) {
    if (syntax_ != PeakSyntax::Msp || !rest_.empty()) return 0;
    const std::string_view buffered = lines_.file().peek();
    std::string_view rest = buffered;
    const std::int32_t count = skip_plain_pairs(rest, limit);
    lines_.file().advance(buffered.size() - rest.size());
    return count;
  }

 private:
  bool next_line() {
    do {
      const std::optional<std::string_view> line =
          syntax_ == PeakSyntax::Msp     ? next_msp_line(lines_)
          : syntax_ == PeakSyntax::Jcamp ? next_jcamp_line(lines_)
                                         : next_mgf_line(lines_);
      if (!line) return false;
      rest_ = *line;
      separators_.skip(rest_);
    } while (rest_.empty());
    return true;
  }

  bool take_pair(TextPair& pair) {
    pair = {};
    const char* start = rest_.data();
    const std::optional<double> mz = take_double(rest_);
    if (!mz) return false;
    const std::string_view mz_text(start, rest_.data());
    pair.mz = *mz;
    separators_.skip(rest_);
    pair.lacks_intensity = rest_.empty();
    if (const std::optional<double> intensity = take_double(rest_)) {
      pair.intensity = *intensity;
      pair.mz_text = mz_text;
    }
    separators_.skip(rest_);
    if (consume(rest_, "\"")) pair.annotation = take_annotation();
    return true;
  }

  std::string_view take_annotation() {
    const std::string_view quoted = take_while(rest_, [](char c) { return c != '"'; });
    rest_ = drop(rest_, 1);
    separators_.skip(rest_);
    return trim(quoted);
  }

  LineReader& lines_;
  PeakSyntax syntax_;
  const Separators& separators_;
  std::string_view rest_;
};

}  // namespace

PeaksRead read_peak_lines(LineReader& lines, PeakSyntax syntax, std::int32_t declared,
                          const ReadOptions& options, std::optional<int> mz_decimals,
                          SpectrumRecord& record) {
  if (declared <= 0) return {};
  PeakCollector peaks(options.calibration, mz_decimals);
  PairReader reader(lines, syntax);
  TextPair pair;
  for (std::int32_t count = 0; count < declared && reader.read(pair);) {
    if (declared == 1 && pair.mz == 0.0 && pair.intensity == 0.0) {
      store_zero_peak(record);
      return {Entry::Empty};
    }
    if (!pair.mz_text.empty()) peaks.add(pair.mz, pair.mz_text, pair.intensity, pair.annotation);
    if (!pair.lacks_intensity) ++count;
    if (options.name_only && peaks.has_peaks()) count += reader.skip_plain_lines(declared - count);
  }
  return peaks.store(record);
}

std::optional<Entry> read_nominal_table(LineReader& lines, std::int32_t declared, double x_factor,
                                        const PeakCalibration& calibration,
                                        SpectrumRecord& record) {
  NominalCollector peaks(calibration);
  PairReader reader(lines, PeakSyntax::Jcamp);
  TextPair pair;
  std::int32_t count = 0;
  for (; count < declared && reader.read(pair) && !pair.lacks_intensity; ++count) {
    const std::uint32_t mz = calibration.nominal_mz(pair.mz, x_factor);
    if (declared == 1 && pair.mz == 0.0 && mz == 0) {
      store_zero_peak(record);
      return Entry::Empty;
    }
    peaks.add(mz, pair.intensity);
  }
  if (count == 0) return std::nullopt;
  return peaks.store(record);
}

}  // namespace radida::formats
