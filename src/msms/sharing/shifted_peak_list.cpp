// Telling the host which library peaks were shifted.
#include "msms/sharing/shifted_peak_list.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/text.h"
#include "formats/peak_conversion.h"

namespace radida::msms {
namespace {

// Writes the shifted peaks into a block supplied by the host. Shares, record indexes, text offsets
// and texts lie one after another behind its header; open checks the room and the constructor lays
// them out. Entries go in one by one, since each stores the offset at which the next one's text
// begins, and the block's count says which is next.
constexpr std::size_t kBytesPerEntry = 21;
constexpr std::size_t kWord = sizeof(std::int32_t);
constexpr std::size_t kMostDecimals = 6;

/// Whether the record's peak lines are its nominal peaks, one for one.
bool peak_texts_agree(const SpectrumRecord& record) {
  const NominalPeaks nominal(record);
  if (nominal.size() != record.peak_lines_count) return false;
  // The conversion has to treat zero peaks as the nominal peaks do, or the two lists could not
  // agree.
  const bool has_zeros =
      nominal.find([](NominalPeak peak) { return peak.intensity == 0; }) < nominal.size();
  const std::vector<formats::PeakPair> converted = formats::nominal_peaks_of_texts(
      record,
      {.merge = record.precursor_mz > 0 ? formats::PeakMerge::Sum : formats::PeakMerge::KeepLargest,
       .zeros = has_zeros ? formats::ZeroPeaks::Keep : formats::ZeroPeaks::Drop});
  return std::ranges::equal(converted, std::views::iota(0, nominal.size()), {},
                            &formats::PeakPair::mz, [&](int index) { return nominal[index].mz; });
}

std::size_t decimals_of(std::string_view line) {
  line = trim_left(line);
  const std::string_view number = line.substr(0, line.find_first_of(" \t"));
  const std::size_t point = number.find('.');
  // For a line such as "147.11 999" the number has 6 characters and its point is at 3, which gives
  // 2 decimals.
  return point == kNotFound ? 0 : std::min(number.size() - point - 1, kMostDecimals);
}

/// A whole m/z that is shifted by a fraction still shows one decimal.
std::string mz_text(double mz, std::size_t decimals) {
  std::string text = fmt::format("{:.{}f}", mz, std::max<std::size_t>(decimals, 1));
  // With no decimals in the record, 204.0 is shown as 204, while 204.5 stays as it is.
  if (decimals == 0 && text.ends_with(".0")) text.resize(text.size() - 2);
  return text;
}

std::int32_t load(std::span<const char> words, std::size_t index) {
  std::int32_t value = 0;
  // Copied bytewise because the words follow the one-byte shares and may not be aligned.
  std::memcpy(&value, &words[index * kWord], kWord);
  return value;
}

void store(std::span<char> words, std::size_t index, std::int32_t value) {
  std::memcpy(&words[index * kWord], &value, kWord);
}

}  // namespace

std::optional<ShiftedPeakList> ShiftedPeakList::open(radida_matched_peaks* block,
                                                     const Comparison& comparison,
                                                     const Pass& shifted) {
  if (block == nullptr) return std::nullopt;
  std::int32_t slots = 1;  // the last offset marks the end of the texts
  // Room for every matched peak of the shifted pass is required in advance.
  for (const Match& match : shifted.matches) slots += match.count;
  if (slots > block->capacity) return std::nullopt;
  ShiftedPeakList list(*block, slots, comparison.record);
  if (comparison.settings.hybrid && list.lines_.form() == PeakForm::Text &&
      !peak_texts_agree(comparison.record)) {
    return std::nullopt;
  }
  return list;
}

ShiftedPeakList::ShiftedPeakList(radida_matched_peaks& block, std::size_t slots,
                                 const SpectrumRecord& record)
    : block_(&block), lines_(record) {
  // With 10 slots, the shares take bytes 0 to 9, the indexes 10 to 49 and the offsets 50 to 89;
  // the texts get the rest.
  const std::span room(reinterpret_cast<char*>(&block) + sizeof block,
                       kBytesPerEntry * block.capacity);
  shares_ = room.first(slots);
  indexes_ = room.subspan(slots, slots * kWord);
  offsets_ = room.subspan(slots + slots * kWord, slots * kWord);
  texts_ = room.subspan(slots + 2 * slots * kWord);
  block.shares = reinterpret_cast<std::uint8_t*>(shares_.data());
  block.record_indexes = reinterpret_cast<std::uint32_t*>(indexes_.data());
  block.text_offsets = reinterpret_cast<std::int32_t*>(offsets_.data());
  block.texts = texts_.data();
  // The first text begins at 0; later offsets are written with the entry before them.
  if (block.count == 0) store(offsets_, 0, 0);
}

void ShiftedPeakList::add_output_peak(const LibraryPeak& shifted, double share) {
  const auto entry = static_cast<std::size_t>(block_->count);
  // The last slot is kept for the end offset, so 10 slots hold 9 entries.
  if (entry >= shares_.size() - 1) return;
  const auto line = static_cast<std::size_t>(shifted.index_in_record);
  const std::string text =
      mz_text(shifted.mz, line < lines_.size() ? decimals_of(lines_.line(line)) : 0);
  const auto offset = static_cast<std::size_t>(load(offsets_, entry));
  // A text of 6 characters needs 7 bytes. The offset is checked first, as the unsigned subtraction
  // would wrap. An entry that does not fit is dropped before any of it is written.
  if (offset > texts_.size() || text.size() >= texts_.size() - offset) return;

  copy_bounded(texts_.subspan(offset, text.size() + 1), text);
  // Stored in whole per cent: 0.4 becomes 40, and 0.005 is rounded up to 1.
  shares_[entry] = round_half_up<std::int8_t>(share * 100.0);
  store(indexes_, entry, shifted.index_in_record);
  store(offsets_, entry + 1, static_cast<std::int32_t>(offset + text.size() + 1));
  // Raised last, when all parts of the entry are in place.
  block_->count += 1;
}

}  // namespace radida::msms
