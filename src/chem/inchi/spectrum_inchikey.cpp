// The InChIKey of a spectrum: from its tagged field, or computed from its structure.
#include "chem/inchi/spectrum_inchikey.h"

#include <utility>

#include "base/text.h"
#include "chem/molfile/molfile_writer.h"
#include "chem/perception/perception.h"
#include "chem/stores/store_files.h"
#include "chem/stores/stored_molfile.h"
#include "chem/structure/record.h"
#include "platform/scratch_file.h"
#include "storage/spectrum/tag_area.h"

namespace radida::chem {
namespace {

/// As a reference's library byte: its SD store is not to be opened for a key.
constexpr std::uint8_t kWithheldLibrary = 0x85;

// The key is made from the text that the scratch file holds after assign(), not straight from the
// argument. No usable path, no file or a failed write each give no key; there is no fallback that
// skips the file.
std::optional<InchiKey> key_through_scratch_file(const LibrarySet& libraries,
                                                 std::string_view molfile) {
  const std::optional<std::string> path = user_folder_path(libraries, "ikey_temp.mol");
  auto scratch = path ? platform::ScratchFile::create(*path) : std::nullopt;
  if (!scratch || !scratch->assign(molfile)) return std::nullopt;
  return molfile_to_inchikey(scratch->text());
}

}  // namespace

std::optional<std::string_view> inchikey_in_tag(std::string_view text) {
  // The length test drops a cut or padded value, so callers can rely on 27 characters, though not
  // on what the characters are.
  if (parse_tag_code(text) != Tag::InchiKey || tag_value(text).size() != kInchiKeyLength) return {};
  return tag_value(text);
}

std::optional<std::string_view> tagged_inchikey(const SpectrumRecord& record) {
  for (const std::string_view text : tags_of(record)) {
    // A key field of the wrong length does not end the search; a later field can still supply the
    // key.
    if (const auto key = inchikey_in_tag(text)) return key;
  }
  return std::nullopt;
}

std::optional<std::string> stored_structure_inchikey(StructureStores& stores, StructureRef ref) {
  // Both conditions must hold: the same library byte on a reference to another kind of store goes
  // on to be read.
  if (is_sd_store(store_kind(ref)) && ref.library == kWithheldLibrary) return std::nullopt;
  const auto molfile = stored_molfile_text(stores, ref);
  auto key = molfile ? key_through_scratch_file(stores.libraries, *molfile) : std::nullopt;
  if (!key) return std::nullopt;
  return std::move(key->text);
}

std::optional<std::string> computed_inchikey(StructureStores& stores,
                                             const SpectrumRecord& record) {
  return stored_structure_inchikey(stores, structure_of_spectrum(stores.libraries, record));
}

std::optional<std::string> compute_spectrum_inchikey(StructureStores& stores,
                                                     const SpectrumRecord& record) {
  // A tagged key wins without a check against the structure, and no store is read for it. The text
  // is copied, so the result does not depend on the record afterwards.
  if (const auto tagged = tagged_inchikey(record)) return std::string(*tagged);
  return computed_inchikey(stores, record);
}

void update_inchikey_tag(StructureStores& stores, SpectrumRecord& record) {
  // The key is computed before the tags are touched, so a record whose structure gives no key
  // keeps the tag it has.
  const std::optional<std::string> computed = computed_inchikey(stores, record);
  if (!computed) return;
  // Only the first valid key field is replaced; a new field is written when there is none, so
  // repeated calls do not pile up fields.
  if (const auto tagged = tagged_inchikey(record)) {
    replace_tag_text(record, *tagged, *computed);
  } else {
    write_inchikey_tag(record, *computed);
  }
}

std::optional<InchiKey> compute_structure_inchikey(const StructureStores& stores,
                                                   SpectrumRecord& record) {
  copy_bounded(record.formula, "");
  // A failed perception does not end the attempt. The formula is reset, so that no partial result
  // stays in the record, and the molfile is still sought below.
  if (perceive_structure(record.structure, Perception::OnlyFormula, record.formula) != Status::Ok) {
    copy_bounded(record.formula, "");
  }
  // For a noble gas the one-atom molfile takes the place of the drawing. Otherwise the embedded
  // structure is written out, and if that gives nothing there is no key.
  std::optional<std::string> molfile = noble_gas_molfile(field_text(record.formula));
  if (!molfile) {
    molfile = write_structure_molfile(record.structure, "name", "", kStandardBondLength);
  }
  return molfile ? key_through_scratch_file(stores.libraries, *molfile) : std::nullopt;
}

}  // namespace radida::chem
