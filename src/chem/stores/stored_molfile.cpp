// From a spectrum to its stored structure, and from that to molfile text.
#include "chem/stores/stored_molfile.h"

#include <utility>

#include "chem/molfile/molfile_writer.h"
#include "chem/stores/open_store.h"
#include "chem/structure/record.h"
#include "lookup/structure_reference.h"
#include "platform/scratch_file.h"

namespace radida::chem {
namespace {

// Finds the structure that belongs to a spectrum and produces molfile text for a reference. Main
// library structures are stored as records and must be written out as text, with the reference's
// number as the offset. Entries of SD stores already are text, so they are parsed only to check
// them and find their end, and then copied byte for byte.
Result<std::string, NoMolfile> main_molfile_text(StructDb& file, std::uint64_t offset,
                                                 std::string_view name) {
  StructureRecord structure;
  if (!file.read(offset, structure)) return NoMolfile::Unreadable;
  auto text = write_structure_molfile(structure, name, "", kStandardBondLength);
  if (!text) return NoMolfile::Unreadable;
  return std::move(*text);
}

Result<std::string, NoMolfile> read_sd_molfile_text(const LibrarySet& libraries, StructureRef ref) {
  constexpr std::string_view kPadding = "\r\n\r\n";
  // No slot is passed, so a host's file comes out as Unreadable.
  ReadResult<OpenStore> store = OpenStore::open(libraries, Store::of(ref), nullptr);
  if (!store) return NoMolfile::Unreadable;
  const ReadResult<SdEntry> entry = store->file().read(ref.number);
  if (!entry) return NoMolfile::Unreadable;
  if (entry->molfile.glycan) return NoMolfile::Glycan;

  // The strict comparison leaves a byte for the NUL: 996 bytes and the 4 of padding need a size of
  // at least 1001.
  const bool fits = entry->molfile_length() + kPadding.size() < platform::ScratchFile::kSize;
  std::optional<std::string> text = fits ? store->file().molfile_text(*entry) : std::nullopt;
  if (!text) return NoMolfile::Unreadable;
  return std::move(text->append(kPadding));
}

}  // namespace

StructureRef structure_of_spectrum(LibrarySet& libraries, const SpectrumRecord& record) {
  // A zero or negative number counts as no reference and leads to the lookup.
  if (record.structure_ref.number > 0) return record.structure_ref;
  const lookup::SpectrumClues clues = {spectrum_record_id(record, libraries),
                                       record.locator.library, record.locator.position, record.cas};
  StructureRef ref{};
  const Status status = lookup::resolve_structure_reference(libraries, clues, ref);
  // A lookup can succeed without a usable number, so both are checked.
  return status == Status::Ok && ref.number > 0 ? ref : StructureRef{};
}

Result<std::string, NoMolfile> stored_molfile_text(StructureStores& stores, StructureRef ref,
                                                   std::string_view main_name) {
  // Must precede the call for the main library, where a negative number would turn into a huge
  // unsigned offset.
  if (ref.number < 1) return NoMolfile::Unreadable;
  if (store_kind(ref) == StoreKind::Main) {
    return main_molfile_text(stores.main, ref.number, main_name);
  }
  return read_sd_molfile_text(stores.libraries, ref);
}

}  // namespace radida::chem
