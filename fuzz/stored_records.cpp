// Fuzzes the decoders of what libraries store. The first number chooses one; the body is a record.
#include <array>
#include <optional>
#include <vector>

#include "chem/main_structures/derivatization.h"
#include "chem/main_structures/packed_entry.h"
#include "chem/molfile/molfile_writer.h"
#include "chem/perception/perception.h"
#include "chem/structure/record.h"
#include "ring_search.h"
#include "storage/library/accurate_id_list.h"
#include "storage/library/nominal_id_list.h"
#include "storage/library/reading/decode_data_record.h"
#include "storage/library/reading/decode_mzbin_record.h"
#include "storage/library/reading/peak_texts.h"
#include "storage/library/reading/sample_items.h"
#include "storage/library/records/name_sort_record.h"
#include "storage/library/split_id_list.h"
#include "storage/spectrum/peak_texts.h"
#include "storage/spectrum/ri/record_ri.h"
#include "target.h"

namespace radida::fuzz {
namespace {

// Hands the body to one of eight decoders and, where a decoder yields a record, passes that on to
// code that reads it. The first setting picks the decoder in run, and the chosen one draws the
// rest in its own order, so the order of kDecoders and of the draws gives existing inputs their
// meaning. Rejected bytes are a normal outcome; a finding is a broken promise, which aborts, or a
// crash.
constexpr std::array kLibraries = {LibraryKind::Main, LibraryKind::User, LibraryKind::CasLinked,
                                   LibraryKind::WideUser};
constexpr std::array kNameForms = {NameForm::Stored, NameForm::Expanded, NameForm::Display};

ReadFlags take_flags(Input& input) { return ReadFlags::from_bits(input.integer<std::uint16_t>()); }

void data_record(Input& input, ByteView bytes) {
  const LibraryKind library = input.one_of(kLibraries);
  const ReadOptions options{take_flags(input), input.one_of(kNameForms)};
  // The tag area holds 0 to 4095 bytes, so the decoder also meets records whose tags do not fit.
  OwnedSpectrum spectrum({.tags = input.below(4096)});
  const auto record = decode_library_record(bytes, library, nullptr, options, *spectrum);
  if (!record) return;
  require(spectrum->num_peaks <= kMaxPeaks, "a spectrum's peak count fits its arrays");
  read_ri_tags_text(record->head.names);
  sample_items(record->tail.comment);
}

void mzbin_record(Input& input, ByteView bytes) {
  // Sorted in a copy, as the view's bytes belong to the fuzzer, and before parsing, so that the
  // body's peaks need not come in order.
  Bytes sorted(bytes.begin(), bytes.end());
  sort_mzbin_peaks(sorted);
  const std::optional<MzbinRecord> record = parse_mzbin_record(sorted);
  if (!record) return;
  const LibraryKind library = input.one_of(kLibraries);
  const ReadFlags flags = take_flags(input);
  OwnedSpectrum spectrum({.tags = input.below(4096)});
  decode_mzbin_record(*record, library, flags, *spectrum);
  // Reads the peaks directly too, whatever decode_mzbin_record made of them.
  for (std::size_t i = 0; i < record->peak_count(); ++i) record->peak(i);
}

// The bytes serve as both the key and the list.

void nominal_id_list(Input& input, ByteView bytes) {
  const NominalLayout layout{.segments = input.flag(), .precursors = input.flag()};
  layout.decode_key(bytes);
  // The slot count comes from the same arbitrary bytes, so slot_at has to cope with each index
  // below it, the last included.
  for (std::size_t i = 0; i < layout.slot_count(bytes); ++i) layout.slot_at(bytes, i);
}

void accurate_id_list(Input& input, ByteView bytes) {
  using enum AccurateLayout;
  const AccurateLayout layout = input.one_of(std::array{Peaks, PrecisionLosses, ChargeLosses});
  decode_accurate_key(bytes, layout);
  AccurateListReader list(bytes, layout);
  for (std::size_t count = 0; list.next(); ++count) {
    // Also ends a list that would go on forever. With 3 bytes the third entry has count 2 and
    // passes; a fourth has count 3 and aborts.
    require(count < bytes.size(), "an ID list has fewer entries than bytes");
  }
}

void split_id_list(Input& input, ByteView bytes) {
  const SplitLayout layout = input.flag() ? SplitLayout::ByPrecursor : SplitLayout::ByPeak;
  const std::optional<SplitKey> key = decode_split_key(bytes, layout, input.flag());
  std::vector<SplitEntry> entries;
  // Bytes that make no key still reach the list decoder, with a default key.
  decode_split_list(bytes, layout, key.value_or(SplitKey{}), entries);
}

void side_text(Input& input, ByteView bytes) {
  OwnedSpectrum spectrum({.peak_text = input.below(16384), .peak_lines = input.below(1024)});
  const std::span<char> buffer = buffer_of(spectrum->peak_text, spectrum->peak_text_size);
  const SideText text = decode_side_text(bytes, buffer);
  if (text.is_unusable()) return;
  // The lines are split from the decoded length alone, not the whole buffer, and their count is
  // stored before AccuratePeaks is built from the spectrum.
  spectrum->peak_lines_count = split_peak_lines(
      buffer.first(text.length), buffer_of(spectrum->peak_lines, spectrum->peak_lines_capacity));
  const AccuratePeaks peaks(*spectrum);
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    peaks.peak(i);
    parse_peak_line(peaks.line(i));
  }
}

void packed_structure(Input& input, ByteView bytes) {
  StructureRecord structure{};
  const Result<chem::Trailer> trailer = chem::unpack_structure(bytes, structure);
  if (!trailer) return;
  require(chem::is_well_formed(structure), "an unpacked structure is well formed");
  chem::format_derivatization_text(trailer->derivatization_code, input.below(128));
  // Written before perception, so the entry shows the structure as it was unpacked.
  chem::write_structure_sd_entry(structure, "name", "");
  std::vector<char> formula(input.below(64));
  const auto options = Flags<chem::Perception>::from_bits(input.integer<std::uint32_t>());
  // Structures whose ring search would use up its budget are skipped here, or they would pass for
  // hangs. The formula buffer has 0 to 63 characters.
  if (!has_long_ring_search(structure)) (void)chem::perceive_structure(structure, options, formula);
}

void name_record(Input& input, ByteView bytes) {
  const std::optional<NameSortRecord> record = NameSortRecord::decode(bytes);
  if (record) expanded_name(record->name, NameOptions::from_bits(input.integer<std::uint32_t>()));
}

void run(Input input) {
  constexpr std::array kDecoders = {data_record,   mzbin_record, nominal_id_list,  accurate_id_list,
                                    split_id_list, side_text,    packed_structure, name_record};
  // The choice is a remainder, so no number is out of range: 9 picks mzbin_record, at index 1, and
  // -1 wraps around to the last, name_record.
  input.one_of(kDecoders)(input, bytes_of(input.body()));
}

}  // namespace
}  // namespace radida::fuzz

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  radida::fuzz::run({data, size});
  return 0;
}
