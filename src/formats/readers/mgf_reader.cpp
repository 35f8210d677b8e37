// MGF: key=value lines and peak lines between "BEGIN IONS" and "END IONS".
#include <fmt/format.h>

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

// Stray lines, peak lines ahead of BEGIN IONS and fields that append_field() fails to add all
// count. At ten, the next line read ends the entry, even if that line is END IONS.
constexpr int kMaxUnusableLines = 10;

// Only a FORMAT value as long as the quoted name, 16 characters, can rule the file out. An
// unquoted Mascot generic has 14 and passes.
bool names_other_format(const MgfLine& line) {
  constexpr std::string_view kGeneric = "\"Mascot generic\"";
  return equals_ignoring_case(line.key, "FORMAT") && line.value.size() == kGeneric.size() &&
         !equals_ignoring_case(line.value, kGeneric);
}

/// "2+" is "2", and "3-" is "-3".
std::string with_sign_in_front(std::string_view charge) {
  const bool negative = charge.ends_with('-');
  if (negative || charge.ends_with('+')) charge.remove_suffix(1);
  return std::string(negative ? "-" : "").append(charge);
}

/// The keys may stand anywhere in an entry, so its peaks are counted first and read afterwards.
class MgfEntry {
 public:
  MgfEntry(Source& source, const ReadOptions& options, SpectrumRecord& record)
      : source_(source), options_(options), record_(record) {}

  // Keys go into the record as they are met, while peak lines are only counted and the first one's
  // position kept. END IONS then hands over to read_peaks(), which goes back for the peaks once
  // the precursor and charge are known.
  Entry read() {
    LineReader& lines = source_.lines;
    while (const Line line = lines.read_text_line()) {
      if (unusable_lines_ >= kMaxUnusableLines) break;
      const std::string_view text = trim(line.text);
      if (text.empty() || text.starts_with('#')) {
        lines.skip_rest_of(line);
      } else if (text == "END IONS") {
        return read_peaks();
      } else if (text != "BEGIN IONS") {
        if (!read_line(parse_mgf_line(text), line.start)) return Entry::None;
      } else if (begin_) {
        // A second BEGIN IONS means the current entry was never closed. Going back to the start of
        // that line lets the next call open the new entry with it.
        lines.seek(line.start);
        return Entry::Unusable;
      } else {
        // Peak lines count only once this is set, so an entry with counted peaks has a value here
        // and read_peaks() may dereference it. Keys are stored even before it is set.
        begin_ = lines.tell();
      }
    }
    return peak_lines_ == 0 ? Entry::None : Entry::Unusable;
  }

 private:
  /// False when the file says that it is not MGF.
  bool read_line(const MgfLine& line, std::uint64_t start) {
    if (line.kind == MgfLineKind::KeyValue) {
      store_key(line.key, line.value);
    } else if (!line.is_peak() || !begin_) {
      ++unusable_lines_;
    } else if (peak_lines_++ == 0) {
      first_peak_ = start;
    }
    return !names_other_format(line);
  }

  void store_key(std::string_view key, std::string_view value) {
    const bool opens_quote = value.starts_with('"');
    if (equals_ignoring_case(key, "TITLE")) {
      copy_bounded(record_.name, is_quoted(value) ? value.substr(1, value.size() - 2) : value);
    } else if (equals_ignoring_case(key, "PEPMASS")) {
      // A quoted value has the precursor's intensity too, so it is kept whole as well. An
      // unquoted one is used up even when it names no precursor (exports write PEPMASS=0).
      store_parent(drop(value, opens_quote ? 1 : 0));
      // PEPMASS="445.12 1000" therefore gives both a Parent field and a PEPMASS field in the
      // comment.
      if (opens_quote) add_field(key, value);
    } else if (equals_ignoring_case(key, "CHARGE") && !opens_quote) {
      // CHARGE=3- puts Charge=-3 into the comment. A quoted charge skips this branch and is kept
      // as written by the last one.
      const std::string charge = with_sign_in_front(value);
      add_field("Charge", charge);
      store_charge(record_, leading_int(charge));
    } else if (!equals_ignoring_case(key, "FORMAT")) {
      add_field(key, value);
    }
  }

  void store_parent(std::string_view text) {
    std::string_view rest = text;
    const double mz = take_double(rest).value_or(0.0);
    // Text without a number reads as 0.0 and also ends here, so neither the record nor the comment
    // gets a precursor.
    if (mz <= kMgfMzFloor) return;
    store_precursor(record_, round_to_decimals(mz, options_.precursor_decimals).value);
    // Cuts the text down to the number just read: for "445.12 1000" the rest is the 5 characters "
    // 1000", which leaves "445.12".
    text.remove_suffix(rest.size());
    append_field("Parent", rounded_or_as_written(text, options_.precursor_decimals));
  }

  bool append_field(std::string_view key, std::string_view value) {
    const char* blank = record_.comment[0] == '\0' ? "" : " ";
    return append_bounded(record_.comment, fmt::format("{}{}={}", blank, key, value));
  }

  void add_field(std::string_view key, std::string_view value) {
    if (!append_field(key, value)) ++unusable_lines_;
  }

  Entry read_peaks() {
    if (peak_lines_ == 0) return Entry::Unusable;
    LineReader& lines = source_.lines;
    const SpectrumType type(options_.kind);
    // The position behind END IONS. It is restored after the peaks, because read_peak_lines()
    // stops at the declared count and may leave the file inside the entry.
    const std::uint64_t end = lines.tell();
    lines.seek(first_peak_);
    const PeaksRead peaks =
        read_peak_lines(lines, PeakSyntax::Mgf, saturate<std::int32_t>(peak_lines_), options_,
                        type.mz_decimals(record_, options_), record_);
    lines.seek(end);

    if (record_.name[0] == '\0') {
      // The width of 8 includes the prefix, so an offset of 0x1a40 is written as 0x001a40.
      copy_bounded(record_.name,
                   fmt::format("{} file offset = {:#08x}", source_.file_name, *begin_));
    }
    type.mark_without_precursor(record_);
    note_threshold_used(record_, peaks.threshold_used);
    return peaks.entry;
  }

  Source& source_;
  const ReadOptions& options_;
  SpectrumRecord& record_;
  std::optional<std::uint64_t> begin_;  ///< behind "BEGIN IONS"
  std::uint64_t first_peak_ = 0;
  std::uint64_t peak_lines_ = 0;
  int unusable_lines_ = 0;
};

}  // namespace

Entry read_mgf_spectrum(Source& source, const ReadOptions& options, SpectrumRecord& record) {
  return MgfEntry(source, options, record).read();
}

}  // namespace radida::formats
