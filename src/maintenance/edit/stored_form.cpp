// Between an edit record and the library data record that stores it.
#include <algorithm>
#include <string_view>

#include "base/text.h"
#include "maintenance/edit/edit_record.h"
#include "storage/annotation/precursor_type.h"
#include "storage/library/records/packed_peaks.h"
#include "storage/spectrum/names/name_list.h"
#include "storage/spectrum/stored_number.h"

namespace radida::maintenance {
namespace {

/// From the tagged fields. The ion form of an msN pathway goes before that of the precursor type.
std::uint16_t precursor_type_of(std::string_view names) {
  constexpr int kMsMs = 2;
  PrecursorTypeCode code;
  IonParts pathway;
  // The tagged fields may come in any order, so the search ends only when nothing more is needed.
  // Above level 2 that includes the pathway; a level 3 spectrum without one is searched to its
  // last field.
  const auto settled = [&] {
    return !code.parts.empty() && code.ms_level != 0 &&
           (code.ms_level <= kMsMs || !pathway.empty());
  };

  // The first segment is dropped from the local view before the search for tags; the record's
  // names stay as they are.
  take_name_segment(names);
  for (const std::string_view field : name_segments(names)) {
    if (settled()) break;
    const std::optional<Tag> tag = parse_tag_code(field);
    if (tag == Tag::PrecursorType) code.parts = classify_precursor_type(tag_value(field));
    if (tag == Tag::MsnPathway) pathway = classify_precursor_type(tag_value(field));
    if (tag == Tag::SpectrumType) code.ms_level = ms_level_of_spectrum_type(tag_value(field));
  }
  // A precursor type without a known level counts as level 1. This comes before the pathway takes
  // over, so a pathway alone, with neither precursor type nor level, still gives 0.
  if (!code.parts.empty() && code.ms_level == 0) code.ms_level = 1;
  if (!pathway.empty()) code.parts = pathway;
  return code.parts.empty() || code.ms_level == 0 ? 0 : code.pack();
}

RecordTail tail_of(const EditRecord& record) {
  // A precursor may be held in hundredths or in packed form, and only values from kPackedOne on
  // are packed. Smaller ones go into the packed fields as 0, which tells
  // library_record_to_edit_record() to take the hundredths instead.
  const auto if_packed = [](std::uint32_t value) { return value >= kPackedOne ? value : 0; };
  return {
      .comment = record.comment,
      .precursor_hundredths =
          record.has_precursor() ? stored_value_hundredths(record.precursor) : 0,
      .packed_precursor = if_packed(record.precursor),
      .exact_mass = if_packed(record.exact_mass),
      .charge = record.charge,
      .instrument_class = record.instrument_class,
      .peptide_flags = record.peptide_flags,
      .precursor_type = record.precursor != 0 ? precursor_type_of(record.names) : std::uint16_t{0},
  };
}

RecordHead head_of(const EditRecord& record) {
  // The ID is stored in two halves of 16 bits: 70000 becomes 4464 in id_low and 1 in id_high.
  return {
      .fixed = {.id_low = static_cast<std::uint16_t>(record.id),
                .cas = record.cas,
                .library_number = record.catalogue_number,
                .id_high = static_cast<std::uint16_t>(record.id >> 16),
                .mw = record.mw},
      .names = record.names,
      .links = {record.structure_number, record.compound_id, record.compound_hash},
      .formula = record.formula,
  };
}

/// The length of the longest run of whole segments at the start that is below `limit`.
std::size_t whole_names_length(std::string_view names, std::size_t limit) {
  // Ends are measured from the start of `names`, so the segments must be views into it. With ends
  // at 5, 12 and 20, a limit of 13 gives 12, but a limit of 12 gives 5, since the end must stay
  // below it.
  std::size_t length = 0;
  for (const std::string_view segment : name_segments(names)) {
    const auto end = static_cast<std::size_t>(segment.data() - names.data()) + segment.size();
    if (end < limit) length = end;
  }
  return length;
}

// Gives nothing when the bytes run out or the peak count is out of range, so that a damaged record
// is never edited with only part of its peaks.
std::optional<std::vector<NominalPeak>> unpack_peaks(ByteView packed) {
  OwnedSpectrum spectrum;
  ByteReader reader(packed);
  decode_packed_peaks(reader, *spectrum);
  if (!reader.ok() || !has_valid_peak_count(*spectrum)) return std::nullopt;
  std::vector<NominalPeak> peaks;
  peaks.reserve(spectrum->num_peaks);
  for (int i = 0; i < spectrum->num_peaks; ++i) {
    peaks.push_back({spectrum->mz[i], spectrum->abundance[i]});
  }
  return peaks;
}

}  // namespace

// Only the names give way when the record is too long. The precursor type is taken from them
// before the cut, so a tag that is cut off still counts.
std::optional<Bytes> edit_record_to_library_record(EditRecord& record, std::size_t size_limit) {
  const Bytes peaks = encode_packed_peaks(record.peaks);
  DataRecord data{head_of(record), peaks, tail_of(record)};

  data.head.names = {};
  // Encoding without names shows what is left for them: 300 bytes under a limit of 1000 leave 700.
  // The std::min keeps the unsigned difference at 0 when the rest alone is over the limit.
  const std::size_t room = size_limit - std::min(size_limit, encode_data_record(data).size());
  // The cut is made in the caller's record too, so that it goes on with the same names as the
  // stored bytes.
  record.names.resize(whole_names_length(record.names, room));
  // A record must keep at least its first name whole; otherwise it cannot be stored.
  if (record.names.empty()) return std::nullopt;
  data.head.names = record.names;
  return encode_data_record(data);
}

// Gives just what the data record holds. Side data, evaluation texts and the InChIKey stay unset,
// and the stored precursor type is not carried over, since tail_of() works it out again from the
// names.
std::optional<EditRecord> library_record_to_edit_record(ByteView bytes, LibraryKind library) {
  const std::optional<DataRecord> data = parse_data_record(bytes);
  if (!data) return std::nullopt;
  std::optional<std::vector<NominalPeak>> peaks = unpack_peaks(data->packed_peaks);
  if (!peaks) return std::nullopt;

  const RecordHead& head = data->head;
  const RecordTail& tail = data->tail;
  return EditRecord{
      .id = head.fixed.id(library),
      .cas = head.fixed.cas,
      .catalogue_number = head.fixed.library_number,
      .mw = head.fixed.mw,
      .names = std::string(head.names),
      .structure_number = head.links.structure_number,
      .compound_id = head.links.compound_id.value_or(0),
      .compound_hash = std::string(head.links.compound_hash.value_or(head.links.short_hash)),
      .formula = std::string(head.formula),
      .peaks = *std::move(peaks),
      .comment = std::string(tail.comment),
      .precursor =
          tail.packed_precursor >= kPackedOne ? tail.packed_precursor : tail.precursor_hundredths,
      .exact_mass = tail.exact_mass,
      .charge = tail.charge,
      .instrument_class = tail.instrument_class,
      .peptide_flags = tail.peptide_flags,
  };
}

}  // namespace radida::maintenance
