// Legacy operations that read one spectrum or convert parts of one.
#include <radida/codes.h>

#include <algorithm>
#include <tuple>

#include "base/numbers.h"
#include "search_api/legacy/operations.h"
#include "search_api/legacy/spectrum_blocks.h"

namespace radida::api::legacy {
namespace {

// Serves operations on a single spectrum or its texts: host fields are copied or lent into the
// request, the engine runs, and the results go back into the host's blocks. read_spectrum lends
// the host's buffers before its first run and then makes further runs on the same record for the
// structure reference and the sample texts. When the main run fails, read_spectrum, rewrite_mods
// and peaks_from_texts return without copying results back, while convert_greek copies its text
// whatever the status.
void lend_buffers(const Call& call, SpectrumRecord& spectrum) {
  if (call.at_least(Level::V211)) lend_peak_buffers(*call.io.spectrum, spectrum);
  const radida_record_block* record = call.io.record;
  if (record == nullptr) return;
  if (record->tags != nullptr) {
    spectrum.tags = record->tags;
    spectrum.tags_capacity = saturate<std::int32_t>(record->tags_capacity);
  }
  if (record->same_cas != nullptr) {
    spectrum.same_cas_count = saturate<std::int32_t>(record->same_cas_count);
  }
  spectrum.want_contributor = record->comment != nullptr && record->comment_size != 0 ? 1 : 0;
  if (call.at_least(Level::V211)) {
    spectrum.references = record->references;
    spectrum.references_size = saturate<std::int32_t>(record->references_size);
  }
}

// The words in the call's text spare the engine the lookup. They do not count when the host gives
// both a record and a structure block, because fetch_structure needs the reference.
bool wants_structure_ref(const Call& call) {
  return (call.io.record != nullptr && call.io.structure != nullptr) ||
         !contains(call.text(), "Do_not_get_stru_loc");
}

void copy_lists_out(const SpectrumRecord& spectrum, radida_record_block& record) {
  record.tags_count = static_cast<std::uint32_t>(spectrum.tags_count);
  // On entry the host's count is the room in its array, and on return the number of entries
  // written: 5 wanted with room for 3 gives 3. Without an array it becomes 0, and nothing is
  // copied below.
  record.same_cas_count =
      record.same_cas == nullptr
          ? 0
          : std::min({static_cast<std::uint32_t>(wanted_same_cas_count(spectrum)),
                      record.same_cas_count});
  std::copy_n(spectrum.same_cas, +record.same_cas_count, record.same_cas);
}

/// A spectrum is delivered even when its structure cannot be.
void fetch_structure(Call& call, const SpectrumRecord& spectrum) {
  *call.io.structure = {};
  if (spectrum.structure_ref.number == 0) return;
  call.request.ref_locator = spectrum.structure_ref;
  // A failed attempt may have filled part of the block, so it is emptied once more.
  if (oldsearch_get_structure(call) != Status::Ok) *call.io.structure = {};
}

}  // namespace

Status read_spectrum(Call& call) {
  // kind_of also answers None for numbers outside its table, so this one test refuses negative and
  // too large libraries before the engine sees the locator.
  if (call.state.kind_of(call.io.locator.library) == LibraryKind::None) return Status::BadLocator;
  call.request.locator = call.io.locator;
  SpectrumRecord& spectrum = call.attach_spectrum();
  lend_buffers(call, spectrum);
  Status status = run_with_text(call);
  if (status != Status::Ok) return status;
  // This has to come before oldsearch_copy_record_out, as the loop that copies the peaks out has
  // no bound of its own.
  if (!has_valid_peak_count(spectrum)) return Status::MalformedRecord;

  if (wants_structure_ref(call)) std::ignore = call.run(RADIDA_FIND_SPECTRUM_STRUCTURE);
  // close_references acts only on a count of at least 1, so after this reset it does nothing
  // unless the run below sets a new count.
  spectrum.references_count = 0;
  if (spectrum.precursor_mz != 0 && spectrum.references != nullptr &&
      spectrum.references_size != 0) {
    // A failure here does not stop the delivery. The status is kept and the copies below still
    // take place.
    status = call.run(RADIDA_READ_SAMPLE_INFO);
  }
  oldsearch_copy_record_out(call, spectrum);
  if (call.io.record != nullptr) copy_lists_out(spectrum, *call.io.record);
  // Only a host without a structure block gets the status of the sample run. With one, the answer
  // is Ok from here on.
  if (call.io.structure == nullptr) return status;
  fetch_structure(call, spectrum);
  return Status::Ok;
}

Status convert_greek(Call& call) {
  // The length is taken before the run because it limits the result: a text of 5 characters has a
  // buffer of 6 with its end, so a longer result is held to that size.
  const std::size_t length = call.text().size();
  if (length == 0) return Status::Ok;
  if (call.operation == RADIDA_OP_WORDS_TO_GREEK) {
    call.request.option_word = RADIDA_GREEK_TO_CODES_IGNORING_CASE;
  }
  const Status status = run_with_text(call);
  // The old text is all that we know of the size of the host's buffer.
  copy_bounded({call.io.text, length + 1}, request_text(call.request));
  return status;
}

Status rewrite_mods(Call& call) {
  radida_record_block& record = *call.io.record;
  const std::span<char> comment = buffer_of(record.comment, record.comment_size);
  SpectrumRecord& spectrum = call.attach_query();
  // The engine works on copies, so a failed run leaves the host's comment and name as they were.
  copy_bounded(spectrum.comment, field_text(comment));
  copy_bounded(spectrum.name, field_text(record.name));
  if (call.at_least(Level::V214)) {
    spectrum.peptide_flags = static_cast<std::uint8_t>(record.peptide_flags);
  }
  if (call.at_least(Level::V240)) copy_charge_in(record, spectrum);

  if (const Status status = call.run(); status != Status::Ok) return status;
  copy_bounded(comment, field_text(spectrum.comment));
  copy_bounded(record.name, field_text(spectrum.name));
  return Status::Ok;
}

/// Whatever its level, a host that asks for this has the query block's fields for accurate peaks.
Status peaks_from_texts(Call& call) {
  constexpr std::uint32_t kSumEqualMasses = 1;
  radida_query_block& block = *call.io.query;
  SpectrumRecord& spectrum = call.attach_query();
  lend_peak_buffers(block, spectrum);
  spectrum.peak_lines_count = block.peak_lines_count;
  call.request.option_word = kSumEqualMasses;

  // Cleared before the run, so that after a failure the host finds no peaks and not a count from
  // earlier.
  block.num_peaks = 0;
  if (const Status status = call.run(); status != Status::Ok) return status;
  copy_peaks_out(spectrum, block);
  // The field goes in as the host's number of lines and comes back as the engine's, but only after
  // success.
  block.peak_lines_count = spectrum.peak_lines_count;
  return Status::Ok;
}

}  // namespace radida::api::legacy
