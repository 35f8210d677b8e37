// 80-column cards: up to five header lines, then numbered cards of 13 peaks each.
#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"
#include "formats/readers/peak_collector.h"
#include "formats/readers/readers.h"

namespace radida::formats {
namespace {

// Takes header lines until the first numbered card, each overwriting the record's name, so the
// last of them names the spectrum. The cards then pass in order through read_card, which feeds
// their mass and abundance pairs to one collector, and that fills the record at the end. A card
// out of sequence or with an unreadable field gives up the whole entry.
constexpr std::size_t kCardWidth = 80;
constexpr std::size_t kNumberColumn = 78;
constexpr std::size_t kFieldWidth = 3;
constexpr int kMaxHeaderLines = 5;
constexpr std::size_t kMaxNameLength = 19;

// The digits-only test keeps a header line that happens to have 01 in its last columns from being
// taken for a card.
bool is_first_card(std::string_view line) {
  return drop(line, kNumberColumn) == "01" && std::ranges::all_of(line, is_digit);
}

/// A right-aligned integer.
std::optional<std::int32_t> parse_field(std::string_view card, std::size_t column) {
  std::string_view field = card.substr(column, kFieldWidth);
  const std::optional<std::int32_t> value = take_int(field);
  // Anything take_int leaves over makes the field invalid, so "12A" is no number rather than 12.
  return field.empty() ? value : std::nullopt;
}

enum class Card : std::uint8_t { Malformed, Full, Last };

Card read_card(std::string_view card, std::int32_t number, const PeakCalibration& calibration,
               NominalCollector& peaks) {
  if (leading_int(drop(card, kNumberColumn)) != number) return Card::Malformed;
  // Covers 78 / 6 = 13 pairs, the last with its mass at column 72 and its abundance at 75.
  for (std::size_t column = 0; column < kNumberColumn; column += 2 * kFieldWidth) {
    const std::optional<std::int32_t> mass = parse_field(card, column);
    const std::optional<std::int32_t> abundance = parse_field(card, column + kFieldWidth);
    if (!mass || !abundance) return Card::Malformed;
    const std::uint32_t mz = calibration.nominal_mz(*mass);
    peaks.add(mz, *abundance);
    // A calibrated mass of 0 ends the spectrum, and the rest of the card is not looked at.
    if (mz == 0) return Card::Last;
  }
  return Card::Full;
}

}  // namespace

Entry read_card_spectrum(Source& source, const ReadOptions& options, SpectrumRecord& record) {
  LineReader& lines = source.lines;
  Line line = lines.read_text_line(kCardWidth);
  for (int i = 0; i < kMaxHeaderLines && line && !is_first_card(line.text); ++i) {
    copy_bounded(record.name, line.text.substr(0, kMaxNameLength));
    line = lines.read_text_line(kCardWidth);
  }
  if (!line) return Entry::None;

  NominalCollector peaks(options.calibration);
  // Running out of lines ends the spectrum too, so the closing zero mass may be absent.
  for (std::int32_t number = 1; line; ++number) {
    const Card card = read_card(line.text, number, options.calibration, peaks);
    if (card == Card::Malformed) return Entry::None;
    if (card == Card::Last) break;
    line = lines.read_text_line(kCardWidth);
  }
  return peaks.store(record);
}

}  // namespace radida::formats
