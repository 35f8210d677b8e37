// The host's query and record blocks, into a spectrum record and back.
#include "search_api/legacy/spectrum_blocks.h"

#include <algorithm>
#include <cstring>

#include "base/numbers.h"
#include "storage/spectrum/ri/retention_index.h"
#include "storage/spectrum/stored_number.h"

namespace radida::api::legacy {
namespace {

// Carries a spectrum between the host's blocks and the engine's spectrum record, in both
// directions. Inwards, oldsearch_build_library_record gathers everything for a spectrum to be
// stored, while the searches use smaller steps such as copy_peaks_in and copy_retention_indexes_in
// by themselves. Outwards, oldsearch_copy_record_out writes the peaks and then, for a host with a
// record block, the description. The host's level decides which later fields are touched. Tags and
// accurate peaks are lent by pointer, so the host's buffers must last as long as the record is in
// use.
constexpr auto kEstimated = static_cast<std::uint32_t>(RiType::Estimated);

bool is_measured_type(std::uint32_t letter) {
  // The bound comes before the cast, which would otherwise shorten a word such as 0x14D to 0x4D,
  // the letter 'M'.
  return letter <= 'Z' && contains("MNPSU", static_cast<char>(letter));
}

/// A value that does not fit is no index; the other two fields saturate.
std::optional<std::uint32_t> packed(const radida_ri_row& row) {
  if (row.value > PackedRi::kMaxValue) return std::nullopt;
  return PackedRi{row.value, std::min({row.deviation, PackedRi::kMaxDeviation}),
                  std::min({row.count, PackedRi::kMaxCount})}
      .word();
}

radida_ri_list ri_list_of(const SpectrumRecord& spectrum, Level level) {
  // The braces set everything to zero, so the count starts at 0 and rows that are not filled go
  // out as zeros.
  radida_ri_list list{};
  const auto add = [&](PackedRi index, std::uint32_t letter) {
    list.rows[list.count] = {index.value, index.deviation, index.count, letter};
    list.count += 1;
  };
  for (int slot = 0; slot < ri_slot_count(spectrum.ri); ++slot) {
    add(ri_slot(spectrum.ri, slot), byte_value(spectrum.ri.types[slot]));
  }
  const PackedRi estimate = PackedRi::from_word(spectrum.ri_estimated);
  // The estimate takes the row after the measured ones, and only hosts from V240 on get it. A
  // value of 0 means that there is none.
  if (level >= Level::V240 && estimate.value != 0) add(estimate, kEstimated);
  return list;
}

// A charge of 0 with a known polarity goes out as one of two special codes. Any other charge goes
// out as its own byte, so that -1 becomes 255. copy_charge_in is the way back.
std::uint8_t charge_byte_of(const SpectrumRecord& spectrum) {
  if (spectrum.charge == 0 && contains("+Pp", spectrum.polarity)) return RADIDA_CHARGE_POSITIVE;
  if (spectrum.charge == 0 && contains("-Nn", spectrum.polarity)) return RADIDA_CHARGE_NEGATIVE;
  return static_cast<std::uint8_t>(spectrum.charge);
}

// Hosts below V215 get the precursor in hundredths: a packed 500.25 becomes 50025. A value that is
// already in hundredths passes unchanged.
std::uint32_t precursor_for(Level level, std::uint32_t stored_value) {
  if (level >= Level::V215 || is_hundredths(stored_value)) return stored_value;
  return round_half_up<std::uint32_t>(packed_f32_to_dbl(stored_value) * 100.0);
}

StructureRef structure_to_store(const Call& call) {
  StructureRef ref = call.io.record->structure_ref;
  // With a negative handle the target is no numbered library, so only the structure's number is
  // kept from the host's reference.
  if (call.io.file_handle < 0) return {ref.number, RADIDA_STORE_SLOT, RADIDA_NO_LIBRARY};
  // The stores in the user folder have negative bytes in place of a library.
  const auto library = static_cast<std::int8_t>(ref.library);
  // The comparison is signed, so a negative library passes it. kind_of then answers None, neither
  // of the next two lines applies, and the kind that the host gave stands.
  if (ref.number == 0 || library >= std::ssize(call.state.kinds)) return {};
  if (call.state.kind_of(library) == LibraryKind::Main) ref.kind = RADIDA_STORE_MAIN;
  if (call.state.kind_of(library) == LibraryKind::User) ref.kind = RADIDA_STORE_LIBRARY;
  // A kind that is still 0 names no store, so the whole reference is emptied.
  return ref.kind != 0 ? ref : StructureRef{};
}

/// The reader has written straight into the host's buffer.
void close_references(const SpectrumRecord& spectrum, radida_record_block& record) {
  const std::uint32_t size =
      std::min({saturate<std::uint32_t>(spectrum.references_size), record.references_size});
  // The size is unsigned, so with less than 2 the subtraction below would wrap round to a huge
  // offset. On this return the host's count is left as it was.
  if (record.references == nullptr || size < 2 || spectrum.references_count < 1) return;
  record.references_count = static_cast<std::uint32_t>(spectrum.references_count);
  // Two zeros end both the last text and the list, even where the buffer was filled to its end.
  // With a size of 100 they are bytes 98 and 99.
  std::fill_n(record.references + size - 2, 2, '\0');
}

void copy_description_out(const Call& call, const SpectrumRecord& spectrum,
                          radida_record_block& record) {
  record.locator = spectrum.locator;
  // Without a number the rest of the reference has no meaning, so the host gets an empty one and
  // no stray kind or library.
  record.structure_ref =
      spectrum.structure_ref.number != 0 ? spectrum.structure_ref : StructureRef{};
  record.id = spectrum_record_id(spectrum, call.engine.libraries);
  record.cas = static_cast<std::uint32_t>(spectrum.cas);
  record.library_number = spectrum.library_number;
  record.mw = spectrum.mw;
  record.subset_mask = spectrum.subset_mask;
  copy_bounded(record.name, field_text(spectrum.name));
  copy_bounded(record.formula, field_text(spectrum.formula));
  copy_bounded(buffer_of(record.comment, record.comment_size), field_text(spectrum.comment));

  if (call.at_least(Level::V211)) close_references(spectrum, record);
  if (call.at_least(Level::V214)) {
    record.exact_mass = spectrum.exact_mass;
    record.instrument_class = spectrum.instrument_class;
    record.peptide_flags = spectrum.peptide_flags;
  }
  if (call.at_least(Level::V220) && record.ri_list != nullptr) {
    *record.ri_list = ri_list_of(spectrum, call.state.level);
  }
  if (call.at_least(Level::V230)) record.charge = charge_byte_of(spectrum);
}

}  // namespace

void copy_peaks_in(const radida_query_block& block, SpectrumRecord& spectrum) {
  // Peaks beyond kMaxPeaks are dropped, which bounds the loop below whatever count the host gives.
  spectrum.num_peaks = std::min(saturate<std::int32_t>(block.num_peaks), kMaxPeaks);
  for (int i = 0; i < spectrum.num_peaks; ++i) {
    spectrum.mz[i] = block.mz[i];
    spectrum.abundance[i] = block.abundance[i];
  }
}

void copy_peaks_out(const SpectrumRecord& spectrum, radida_query_block& block) {
  block.num_peaks = static_cast<std::uint32_t>(spectrum.num_peaks);
  for (int i = 0; i < spectrum.num_peaks; ++i) {
    block.mz[i] = spectrum.mz[i];
    block.abundance[i] = spectrum.abundance[i];
  }
}

void lend_peak_buffers(const radida_query_block& block, SpectrumRecord& spectrum) {
  spectrum.peak_text = block.peak_text;
  spectrum.peak_text_size = saturate<std::int32_t>(block.peak_text_size);
  spectrum.peak_lines = block.peak_lines;
  spectrum.peak_lines_capacity = saturate<std::int32_t>(block.peak_lines_capacity);
}

void copy_measurement_in(const Call& call, SpectrumRecord& spectrum) {
  const radida_query_block& block = *call.io.query;
  copy_peaks_in(block, spectrum);
  if (!call.at_least(Level::V211)) return;
  spectrum.precursor_mz = block.precursor_mz;
  // Count and array are taken together or not at all, so that the record never announces lines
  // that it does not have.
  if (block.peak_lines_count >= 1 && block.peak_lines != nullptr) {
    spectrum.peak_lines_count = block.peak_lines_count;
    spectrum.peak_lines = block.peak_lines;
  }
}

void copy_charge_in(const radida_record_block& record, SpectrumRecord& spectrum) {
  // Undoes charge_byte_of. The two codes give a polarity with a charge of 0; any other byte is
  // read as a signed number, 254 as -2, and the polarity is left alone.
  if (record.charge == RADIDA_CHARGE_POSITIVE || record.charge == RADIDA_CHARGE_NEGATIVE) {
    spectrum.charge = 0;
    spectrum.polarity = record.charge == RADIDA_CHARGE_POSITIVE ? 'P' : 'N';
  } else {
    spectrum.charge = static_cast<std::int8_t>(record.charge);
  }
}

void copy_retention_indexes_in(const Call& call, SpectrumRecord& spectrum) {
  const radida_record_block* record = call.io.record;
  if (!call.at_least(Level::V220) || record == nullptr || record->ri_list == nullptr) return;
  const bool with_estimate = call.at_least(Level::V240);
  // Four rows are read from V240 on, where one may be the estimate, and three below that. Rows
  // past this limit are ignored.
  const std::uint32_t count = std::min({record->ri_list->count, with_estimate ? 4U : 3U});
  for (const radida_ri_row& row : std::span(record->ri_list->rows).first(count)) {
    const std::optional<std::uint32_t> word = packed(row);
    // A row whose value does not fit, or whose type is not known here, is skipped without an
    // error.
    if (word && with_estimate && row.column_type == kEstimated) {
      spectrum.ri_estimated = *word;
    } else if (word && is_measured_type(row.column_type)) {
      add_ri_slot(spectrum.ri, static_cast<RiType>(row.column_type), *word);
    }
  }
}

void oldsearch_build_library_record(const Call& call, SpectrumRecord& spectrum) {
  const radida_record_block& record = *call.io.record;
  copy_measurement_in(call, spectrum);
  spectrum.structure_ref = structure_to_store(call);
  copy_bounded(spectrum.name, field_text(record.name));
  copy_bounded(spectrum.formula, field_text(record.formula));
  // Name and formula lie in the block itself, but the comment is a pointer that may be null, hence
  // the different helper.
  copy_bounded(spectrum.comment, text_or_empty(record.comment));
  spectrum.mw = record.mw;
  spectrum.cas = static_cast<std::int32_t>(record.cas);
  spectrum.library_number = record.library_number;
  // Tags are lent only if there is an array with room, a count and a first text that is not empty.
  // Otherwise the record's tag fields stay as they were.
  if (record.tags != nullptr && record.tags_capacity != 0 && record.tags_count != 0 &&
      record.tags[0] != '\0') {
    spectrum.tags = record.tags;
    spectrum.tags_capacity = saturate<std::int32_t>(record.tags_capacity);
    spectrum.tags_count = saturate<std::int32_t>(record.tags_count);
  }
  if (call.at_least(Level::V214)) {
    spectrum.exact_mass = record.exact_mass;
    spectrum.instrument_class = record.instrument_class;
  }
  if (call.at_least(Level::V230)) {
    // On the way in the peptide flags wait for V230, although copy_description_out sends them from
    // V214 on.
    spectrum.peptide_flags = static_cast<std::uint8_t>(record.peptide_flags);
    copy_charge_in(record, spectrum);
  }
  copy_retention_indexes_in(call, spectrum);
}

void oldsearch_copy_record_out(const Call& call, const SpectrumRecord& spectrum) {
  // The peaks go to io.spectrum, not to the io.query from which the inward copies read.
  radida_query_block& block = *call.io.spectrum;
  copy_peaks_out(spectrum, block);
  if (call.at_least(Level::V211)) {
    block.peak_lines_count = spectrum.peak_lines_count;
    block.precursor_mz = precursor_for(call.state.level, spectrum.precursor_mz);
  }
  if (call.io.record != nullptr) copy_description_out(call, spectrum, *call.io.record);
}

}  // namespace radida::api::legacy
