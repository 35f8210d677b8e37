// The one way in which a stored spectrum becomes a spectrum record.
#include "storage/library/reading/spectrum_reader.h"

#include "base/crc32.h"
#include "base/text.h"
#include "storage/formula/composition.h"
#include "storage/library/keys/key_search.h"
#include "storage/library/reading/decode_data_record.h"
#include "storage/library/reading/decode_mzbin_record.h"
#include "storage/library/reading/side_data.h"
#include "storage/library/reading/synonyms.h"
#include "storage/spectrum/text_list.h"

namespace radida {
namespace {

void complete_exact_mass(SpectrumRecord& spectrum) {
  if (spectrum.exact_mass == 0) {
    spectrum.exact_mass = formula_mass_packed(field_text(spectrum.formula)).value_or(0);
  }
  if (spectrum.exact_mass == UINT32_MAX) spectrum.exact_mass = 0;
}

void complete_structure_ref(const Library& library, std::uint32_t id, SpectrumRecord& spectrum) {
  StructureRef ref = spectrum.structure_ref;
  if (is_user_library(library.kind) && ref.kind == RADIDA_STORE_MAIN) ref = {};
  if (library.kind == LibraryKind::Main && id != 0) {
    ref.number = static_cast<std::int32_t>(id | kIdMark);
  }
  ref.library = static_cast<std::uint8_t>(library.number);
  spectrum.structure_ref = ref;
}

void add_retention_indexes(LibrarySet& libraries, int library, std::uint32_t id, ReadFlags flags,
                           SpectrumRecord& spectrum) {
  if (flags.has(ReadFlag::NoRetentionIndexes)) return;
  const PackedRiSet stored = read_ri_values(libraries, library, id);
  spectrum.ri = stored.block;
  spectrum.ri_estimated = stored.estimated;
}

void add_evaluation_texts(LibrarySet& libraries, int library, std::uint32_t id,
                          SpectrumRecord& spectrum) {
  const std::span<char> room = buffer_of(spectrum.status_texts, spectrum.status_size);
  if (room.empty()) return;
  spectrum.status_count = 0;
  if (room.size() < kLeastEvaluationRoom ||
      !libraries.features_of(library).has(Feature::EvaluationTexts)) {
    return;
  }
  spectrum.status_count = static_cast<std::int32_t>(
      fill_text_list(read_evaluation_texts(libraries, library, id), room));
}

void add_linked_data(LibrarySet& libraries, const Library& library, SpectrumRecord& spectrum) {
  if (is_user_library(library.kind)) {
    spectrum.same_cas_count = 0;
    return;
  }
  if (spectrum.want_contributor != 0 && spectrum_record_id(spectrum, library.kind) != 0) {
    read_contributor_text(libraries, spectrum);
  }
  const std::span<Locator> room = buffer_of(spectrum.same_cas, wanted_same_cas_count(spectrum));
  spectrum.same_cas_count = static_cast<std::int32_t>(
      find_cas_linked_spectra(libraries, static_cast<std::uint32_t>(spectrum.cas), room));
}

void finish_light_read(LibrarySet& libraries, const Library& library, ReadFlags flags,
                       SpectrumRecord& spectrum) {
  spectrum.peak_lines_count = 0;
  spectrum.references_count = 0;
  spectrum.same_cas_count = 0;
  if (!flags.has(ReadFlag::SynonymCount)) return;
  if (!is_user_library(library.kind)) count_main_synonyms(libraries, spectrum);
  if (spectrum.annotation_tag_count == 0) {
    clear_text_list(buffer_of(spectrum.tags, spectrum.tags_capacity));
  }
}

}  // namespace

Status SpectrumReader::read(Locator locator, SpectrumRecord& spectrum, const ReadOptions& options) {
  data_record_ = {};
  const Library* library = libraries_->find(locator.library);
  if (library == nullptr || data_kind_of(locator) != FileKind::SpectrumData) {
    return Status::MalformedRecord;
  }
  const Status status =
      libraries_->read_record(locator, data_bytes_, libraries_->settings().sizes.record);
  if (status != Status::Ok) return status;
  const std::optional<DataRecord> record = decode_library_record(
      data_bytes_, library->kind, libraries_->name_corrections(library->kind), options, spectrum);
  if (!record) return Status::MalformedRecord;
  data_record_ = *record;

  const std::uint32_t id = record->head.fixed.id(library->kind);
  spectrum.locator = locator;
  if (options.flags.has(ReadFlag::Checksum)) spectrum.record_crc = calc_crc32(data_bytes_);
  complete_structure_ref(*library, id, spectrum);
  add_retention_indexes(*libraries_, library->number, id, options.flags, spectrum);
  add_evaluation_texts(*libraries_, library->number, id, spectrum);
  if (options.flags.has(ReadFlag::Light)) {
    finish_light_read(*libraries_, *library, options.flags, spectrum);
  } else {
    finish_full_read(*library, options, spectrum);
  }
  return Status::Ok;
}

void SpectrumReader::finish_full_read(const Library& library, const ReadOptions& options,
                                      SpectrumRecord& spectrum) {
  if (!options.flags.has(ReadFlag::NoExactMass)) complete_exact_mass(spectrum);
  if (is_user_library(library.kind)) {
    if (!options.flags.has(ReadFlag::NoPeakTexts)) peak_texts_.read(*libraries_, library, spectrum);
    read_ridata(*libraries_, library, spectrum);
  }
  if (options.flags.has(ReadFlag::Synonyms)) {
    read_spectrum_synonyms(*libraries_, spectrum, options, data_record_.head.names);
  }
  if (options.flags.has(ReadFlag::LinkedData)) add_linked_data(*libraries_, library, spectrum);
}

Status SpectrumReader::read_mzbin(Locator& locator, SpectrumRecord& spectrum, ReadFlags flags) {
  if (const Status status = load_mzbin(locator); status != Status::Ok) return status;
  decode_mzbin_record(mzbin_record_, libraries_->kind_of(locator.library), flags, spectrum);
  add_retention_indexes(*libraries_, locator.library, mzbin_record_.id, flags, spectrum);
  locator.position = mzbin_record_.id | kIdMark;
  spectrum.locator = locator;
  return Status::Ok;
}

Status SpectrumReader::read_mzbin_with_data_record(Locator& locator, SpectrumRecord& spectrum,
                                                   ReadFlags flags) {
  if (const Status status = load_mzbin(locator); status != Status::Ok) return status;
  const std::uint32_t id = mzbin_record_.id_in(libraries_->kind_of(locator.library));
  const std::optional<Locator> data = find_spectrum(*libraries_, locator.library, id);
  if (!data) return Status::Failed;
  spectrum.peak_lines_count = 0;
  const Status status = read(*data, spectrum, {flags | ReadFlag::NoPeakTexts, NameForm::Stored});
  if (status == Status::Ok) locator = *data;
  return status;
}

Status SpectrumReader::load_mzbin(Locator locator) {
  mzbin_record_ = {};
  if (!names_mzbin_record(locator)) return Status::MalformedRecord;
  const Status status = libraries_->read_record(locator, mzbin_bytes_);
  if (status != Status::Ok) return status;
  sort_mzbin_peaks(mzbin_bytes_);
  const std::optional<MzbinRecord> record = parse_mzbin_record(mzbin_bytes_);
  if (!record) return Status::MalformedRecord;
  mzbin_record_ = *record;
  return Status::Ok;
}

void reset_for_reading(SpectrumRecord& spectrum) {
  spectrum.id_low = spectrum.library_number = spectrum.mw = spectrum.subset_mask = 0;
  spectrum.precursor_mz = spectrum.exact_mass = spectrum.ri_estimated = spectrum.compound_id = 0;
  spectrum.from_main = spectrum.record_crc = 0;
  spectrum.cas = spectrum.num_peaks = 0;
  spectrum.tags_count = spectrum.same_cas_count = spectrum.peak_lines_count = 0;
  spectrum.id_high = spectrum.precursor_type = 0;
  spectrum.stored_flags = spectrum.source = spectrum.annotation_tag_count = 0;
  spectrum.peptide_flags = spectrum.instrument_class = 0;
  spectrum.charge = 0;
  spectrum.polarity = '\0';
  spectrum.name[0] = spectrum.formula[0] = spectrum.comment[0] = spectrum.compound_hash[0] = '\0';
  spectrum.locator = {};
  spectrum.structure_ref = {};
  spectrum.ri = {};
  clear_text_list(buffer_of(spectrum.tags, spectrum.tags_capacity));
}

}  // namespace radida
