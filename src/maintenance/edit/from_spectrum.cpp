// Turning a host's spectrum record into an edit record.
#include <algorithm>
#include <string_view>
#include <utility>

#include "base/text.h"
#include "maintenance/edit/edit_record.h"
#include "storage/annotation/record_annotation.h"
#include "storage/library/keys/index_keys.h"
#include "storage/spectrum/names/name_list.h"
#include "storage/spectrum/names/transliteration.h"
#include "storage/spectrum/peak_texts.h"
#include "storage/spectrum/ri/record_ri.h"
#include "storage/spectrum/stored_number.h"
#include "storage/spectrum/text_list.h"

namespace radida::maintenance {
namespace {

/// A names text that stays shorter than its capacity by leaving out whole segments.
class NamesText {
 public:
  explicit NamesText(std::size_t capacity) : capacity_(capacity) {}

  bool empty() const { return text_.empty(); }
  std::string take() { return std::move(text_); }

  /// False when it does not fit.
  bool append(std::string_view segment) {
    constexpr std::size_t kLongestSegment = 512;
    return append_as_it_is(
        transliterate_keeping_greek(segment.substr(0, kLongestSegment), capacity_));
  }

  /// Those strings that are wanted, up to the first that does not fit.
  template <typename Predicate>
  void append_each(const TextList& list, Predicate wanted) {
    for (const std::string_view untrimmed : list) {
      const std::string_view text = trim_left(untrimmed);
      if (!text.empty() && wanted(text) && !append(text)) return;
    }
  }

  /// Replaces any status field by the first five columns of `status`.
  void set_status(std::string_view status) {
    constexpr int kColumns = 5;
    constexpr std::size_t kRoomForMarkup = 18;
    if (const auto old_field = find_tag_in_list(text_, Tag::Status)) {
      const auto start = static_cast<std::size_t>(old_field->data() - text_.data());
      text_.erase(start - kNameSeparator.size(), kNameSeparator.size() + old_field->size());
    }
    if (text_.size() + status.size() + kRoomForMarkup >= capacity_) return;

    std::string field = tagged_field(Tag::Status);
    for (int column = 0; column < kColumns && !status.empty(); ++column) {
      field += take_while(status, [](char c) { return c != '\t'; });
      if (consume(status, "\t")) field += " | ";
    }
    append_as_it_is(field);
  }

 private:
  bool append_as_it_is(std::string_view segment) {
    const std::string_view separator = empty() ? "" : kNameSeparator;
    if (text_.size() + separator.size() + segment.size() >= capacity_) return false;
    text_.append(separator).append(segment);
    return true;
  }

  std::size_t capacity_;
  std::string text_;
};

std::string_view first_status_text(const SpectrumRecord& spectrum) {
  constexpr std::int32_t kSmallestBuffer = 3;
  if (spectrum.status_size < kSmallestBuffer) return {};
  return field_text(buffer_of(spectrum.status_texts, spectrum.status_size));
}

std::string names_text_of(const SpectrumRecord& spectrum, std::string_view ri_field,
                          const Inchikey& inchikey, std::size_t capacity) {
  NamesText names(capacity);
  for (const std::string_view name : name_segments(field_text(spectrum.name))) {
    if (!names.append(name)) break;
  }
  if (names.empty()) names.append("[No name]");
  if (!ri_field.empty() && !has_tag_area(spectrum)) names.append(ri_field);
  names.append_each(tags_of(spectrum), is_tagged_field);
  if (const auto status = first_status_text(spectrum); !status.empty()) names.set_status(status);
  if (inchikey.computed) names.append(tagged_field(Tag::InchiKey, inchikey.text));
  // Synonyms come last, so that they are the first to go from a record that is too long.
  names.append_each(tags_of(spectrum), [](auto text) { return !is_tagged_field(text); });
  return names.take();
}

/// Scaled to a base peak of 999. Of peaks with the same m/z the largest stays.
std::optional<std::vector<NominalPeak>> peaks_of(const SpectrumRecord& spectrum) {
  constexpr double kBasePeak = 999.0;
  constexpr double kRoundingSlack = 0.001;
  std::vector<NominalPeak> peaks;
  std::uint32_t largest = 1;
  for (int i = 0; i < spectrum.num_peaks; ++i) {
    const NominalPeak peak{spectrum.mz[i], spectrum.abundance[i]};
    if (peak.mz > UINT16_MAX || (!peaks.empty() && peak.mz < peaks.back().mz)) return std::nullopt;
    if (peaks.empty() || peak.mz != peaks.back().mz) peaks.push_back(peak);
    peaks.back().abundance = std::max(peaks.back().abundance, peak.abundance);
    largest = std::max(largest, peak.abundance);
  }
  const double scale = kBasePeak / largest;
  for (NominalPeak& peak : peaks) {
    peak.abundance = static_cast<std::uint32_t>(peak.abundance * scale + kRoundingSlack);
  }
  return peaks;
}

/// The buffer through the empty string that closes it, if it has just `count` strings before that.
std::optional<std::string_view> closed_list(std::span<const char> buffer, std::int32_t count) {
  const TextList list = TextList::up_to_empty_string(buffer);
  if (count < 1 || list.count() != count || list.bytes_used() >= buffer.size()) return std::nullopt;
  return std::string_view(buffer.data(), list.bytes_used() + 1);
}

Bytes side_record(std::string_view text_list) {
  constexpr std::size_t kShortestStored = 3;
  return text_list.size() < kShortestStored ? Bytes{} : encode_side_text(text_list);
}

Bytes accurate_peaks_of(const SpectrumRecord& spectrum) {
  const std::span<const char> buffer = buffer_of(spectrum.peak_text, spectrum.peak_text_size);
  // A text may begin with any ASCII byte above 1; the packed binary form begins with 1.
  constexpr std::int8_t kLowestTextByte = 2;
  const bool may_be_text =
      !buffer.empty() && static_cast<std::int8_t>(buffer.front()) >= kLowestTextByte;
  if (const auto list =
          may_be_text ? closed_list(buffer, spectrum.peak_lines_count) : std::nullopt) {
    return side_record(*list);
  }

  // The lines do not lie one behind the other, or the host keeps them in no buffer of the record.
  const AccuratePeaks peaks(spectrum);
  ByteWriter joined;
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    if (const std::string_view line = peaks.line(i); !line.empty()) joined.c_string(line);
  }
  return joined.size() == 0 ? Bytes{} : joined.u8(0).take();
}

Bytes ridata_record_of(const SpectrumRecord& spectrum) {
  const std::span<const char> buffer = buffer_of(spectrum.ridata, spectrum.ridata_size);
  return side_record(closed_list(buffer, spectrum.ridata_count).value_or(""));
}

}  // namespace

Result<EditRecord> spectrum_to_edit_record(SpectrumRecord& spectrum, const Inchikey& inchikey,
                                           RiType ri_hint, const EngineSizes& sizes) {
  std::optional<std::vector<NominalPeak>> peaks = peaks_of(spectrum);
  if (!peaks) return Status::SpectrumRefused;
  const GatheredRi ri = gather_record_ri(spectrum, ri_hint);
  const InstrumentClass instrument = settle_charge_and_instrument(spectrum);
  const std::uint32_t precursor = spectrum.precursor_mz;

  EditRecord record{
      .cas = spectrum.cas,
      .catalogue_number = spectrum.library_number,
      .mw = static_cast<std::uint16_t>(spectrum.mw),
      .names = names_text_of(spectrum, ri.unwritten_field, inchikey, sizes.edit_text()),
      .compound_id = spectrum.compound_id,
      .compound_hash =
          std::string(field_text(spectrum.compound_hash).substr(0, kCompoundHashLength)),
      .formula = std::string(field_text(spectrum.formula).substr(0, sizeof spectrum.formula - 1)),
      .peaks = *std::move(peaks),
      .comment = transliterate_name(field_text(spectrum.comment)),
      .precursor = precursor < kPackedOne ? stored_value_hundredths(precursor) : precursor,
      .exact_mass = spectrum.exact_mass,
      .charge = spectrum.charge,
      .instrument_class = static_cast<std::uint8_t>(instrument),
      .peptide_flags = spectrum.peptide_flags,
      .inchikey = inchikey.text,
      .ri = ri.block,
      .accurate_peaks = accurate_peaks_of(spectrum),
      .ridata = ridata_record_of(spectrum),
  };
  if (const auto status = first_status_text(spectrum); !status.empty()) {
    record.evaluation_texts.emplace_back(status);
  }
  return record;
}

void mark_as_stored(SpectrumRecord& spectrum, const EditRecord& record, const Library& library) {
  constexpr std::uint8_t kBitBesideKind = 0x80;
  set_spectrum_record_id(spectrum, record.id);
  spectrum.source = (spectrum.source & kBitBesideKind) | static_cast<std::uint8_t>(library.kind);
  spectrum.locator = make_locator(record.position, FileKind::IdIndex, library.number);
}

}  // namespace radida::maintenance
