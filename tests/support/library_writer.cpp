// Writes libraries of every kind for tests.
#include "support/library_writer.h"

#include <filesystem>
#include <stdexcept>

#include "platform/path.h"
#include "storage/library/keys/index_keys.h"
#include "storage/spectrum/names/name_hash.h"
#include "storage/spectrum/stored_number.h"

namespace radida::test {
namespace {

using enum FileKind;

// Builds library files record by record. Each record goes to a data file, and the position it gets
// there is what the indexes store under their keys. Index and data files are created on first use
// and kept in maps until finish() commits and releases them, which has to come before the library
// is opened. Failures of the index and record files go through require(), which throws with the
// path.
void require(bool done, const std::string& path) {
  if (!done) throw std::runtime_error("cannot write " + path);
}

Bytes text_list_of(const std::vector<std::string>& texts) {
  ByteWriter list;
  for (const std::string& text : texts) list.c_string(text);
  // A further zero byte behind the last text closes the list.
  return list.u8(0).take();
}

}  // namespace

LibraryWriter::LibraryWriter(const std::string& folder, LibraryKind kind)
    : folder_(folder), kind_(kind) {
  std::filesystem::create_directories(folder);
  // Asking for a file creates it, so even a library without spectra has these two.
  data_file(SpectrumData);
  index(IdIndex);
}

std::string LibraryWriter::path(FileKind file) const {
  return (std::filesystem::path(folder_) / file_name(file, kind_)).string();
}

std::uint32_t LibraryWriter::add(const StoredSpectrum& spectrum) {
  // The position of this one record is shared by the ID key and the other keys below.
  const std::uint32_t position =
      add_keyed_record(IdIndex, id_key(spectrum.id, kind_), data_record_of(spectrum, kind_));
  add_number(CasIndex, static_cast<std::uint32_t>(spectrum.cas), position);
  add_number(FormulaIndex, name_hash(spectrum.formula), position);
  const isam::Key name = number_key(NameIndex, name_hash_key(spectrum.name));
  // In a user library the first spectrum with a given name key holds it, and later ones are left
  // out. For other kinds the test stops at is_user_library(), so no name index is created.
  if (is_user_library(kind_) && !index(NameIndex).find(name)) add_key(NameIndex, name, position);
  add_number(CatalogueNumberIndex, spectrum.library_number, position);
  add_number(WeightIndex, spectrum.mw, position);
  add_number(PrecursorIndex, stored_value_hundredths(spectrum.precursor_mz), position);
  add_number(CompoundIdIndex, spectrum.compound_id, position);
  if (const std::optional<isam::Key> hash = compound_hash_key(spectrum.compound_hash)) {
    add_key(CompoundHashIndex, *hash, position);
  }
  if (!spectrum.inchikey.empty()) add_key(InchikeyIndex, inchikey_key(spectrum.inchikey), position);
  add_side_data(spectrum);
  return position;
}

void LibraryWriter::add_side_data(const StoredSpectrum& spectrum) {
  // Side data is found by the spectrum's ID and not by the position of its data record.
  const auto add_by_id = [&](FileKind file, ByteView record) {
    add_keyed_record(file, number_key(file, spectrum.id), record);
  };
  if (kind_ == LibraryKind::Main && !spectrum.synonyms.empty()) {
    add_by_id(SynonymIndex, text_list_of(spectrum.synonyms));
  }
  if (!spectrum.contributor.empty()) {
    add_by_id(ContributorIndex, ByteWriter().c_string(spectrum.contributor).view());
  }
  if (!spectrum.peak_text.empty()) {
    add_by_id(PeakTextIndex, compressed_side_text(spectrum.peak_text + '\0'));
  }
  if (!spectrum.ri_texts.empty()) add_by_id(RiTextIndex, text_list_of(spectrum.ri_texts));
  for (const auto& [column_type, packed] : spectrum.retention_indexes) {
    // The packed retention index itself takes the place of a position here, so there is no record
    // to read.
    add_key(RiIndex, RiKey{spectrum.id, column_type}.encode(), packed);
  }
  // Parts are numbered from 1: two texts of spectrum 7 get the keys (7, 1) and (7, 2).
  for (std::uint16_t part = 0; const std::string& text : spectrum.evaluation_texts) {
    add_keyed_record(EvaluationIndex, EvaluationKey{spectrum.id, ++part}.encode(), bytes_of(text));
  }
}

std::uint32_t LibraryWriter::add_mzbin(const StoredMzbin& spectrum) {
  const std::uint32_t position =
      add_keyed_record(MzbinIndex, number_key(MzbinIndex, spectrum.id), mzbin_record_of(spectrum));
  add_number(MzbinPrecursorIndex, stored_value_hundredths(spectrum.precursor_mz), position);
  return position;
}

std::uint32_t LibraryWriter::add_structure(ByteView body) {
  const std::string struct_db = platform::join_path(folder_, "struct.db");
  // Offset 0 means that there is no structure, so the first entry cannot be there.
  const std::size_t padding = platform::file_exists(struct_db) ? 0 : 1;
  auto file = platform::File::open(struct_db, platform::OpenMode::UpdateOrCreate).value();
  ByteWriter entry;
  // The size in front of the body has 16 bits, so a body can have at most 65535 bytes.
  entry.zeros(padding).u16(static_cast<std::uint16_t>(body.size())).append(body);
  // In a new file the entry is appended at 0 and begins with one byte of padding, so the offset
  // given is 1. Later entries have no padding.
  return static_cast<std::uint32_t>(file.append(entry.view()).value() + padding);
}

std::uint32_t LibraryWriter::add_record(FileKind file, ByteView record) {
  const std::optional<std::uint32_t> position = data_file(file).add(record);
  require(position.has_value(), path(file));
  return *position;
}

void LibraryWriter::add_key(FileKind file, ByteView key, std::uint32_t position) {
  require(index(file).add(key, position) == isam::Error::None, path(file));
}

std::uint32_t LibraryWriter::add_keyed_record(FileKind file, ByteView key, ByteView record) {
  // The record has to be written first, because the key stores its position.
  const std::uint32_t position = add_record(data_kind_of(file).value(), record);
  add_key(file, key, position);
  return position;
}

void LibraryWriter::add_number(FileKind file, std::uint32_t number, std::uint32_t position) {
  // Zero stands for a value the spectrum does not have, so it gets no key, and an index that no
  // spectrum needs is not created.
  if (number != 0) add_key(file, number_key(file, number), position);
}

isam::Index& LibraryWriter::index(FileKind file) {
  if (!indexes_.contains(file)) {
    auto created = isam_.create(path(file), index_format(file, kind_).value());
    require(created.ok(), path(file));
    indexes_.emplace(file, std::move(*created));
  }
  // References into a std::map stay valid when other files are added, so a caller may hold one
  // until finish().
  return indexes_.at(file);
}

isam::RecordFile& LibraryWriter::data_file(FileKind file) {
  if (!data_files_.contains(file)) {
    auto created = isam::RecordFile::create(path(file), isam::Space::Abandoned);
    require(created.ok(), path(file));
    data_files_.emplace(file, std::move(*created));
  }
  return data_files_.at(file);
}

LibraryFolder LibraryWriter::finish() {
  // The indexes are committed while they are still open. Clearing the maps then lets go of the
  // files, so that close_idle_files() finds them idle.
  for (auto& [file, index] : indexes_) require(index.commit() == isam::Error::None, path(file));
  indexes_.clear();
  data_files_.clear();
  isam_.close_idle_files();
  // A library with 32-bit IDs is recognised when it is opened.
  return {platform::with_separator(folder_), is_user_library(kind_) ? LibraryKind::User : kind_};
}

LibraryFolder write_library(const std::string& folder, LibraryKind kind,
                            const std::vector<StoredSpectrum>& spectra) {
  LibraryWriter writer(folder, kind);
  for (const StoredSpectrum& spectrum : spectra) writer.add(spectrum);
  return writer.finish();
}

}  // namespace radida::test
