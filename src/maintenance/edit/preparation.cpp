// Completing edit records with what only the structures and the other libraries know.
#include "maintenance/edit/preparation.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "chem/inchi/spectrum_inchikey.h"
#include "chem/stores/library_index.h"
#include "chem/stores/store_files.h"
#include "chem/stores/stored_molfile.h"
#include "chem/stores/storing.h"
#include "lookup/structure_reference.h"
#include "maintenance/edit/library_edit.h"
#include "platform/path.h"
#include "storage/library/reading/side_data.h"
#include "storage/spectrum/names/name_list.h"

namespace radida::maintenance {
namespace {

/// Gives the structure's number in the library's own store, or 0.
std::int32_t adopt_structure(chem::StructureStores& stores, const Library& library,
                             SpectrumRecord& spectrum, chem::SlotFile* file) {
  const chem::Store own{chem::StoreKind::Library, library.number};
  const StructureRef ref = spectrum.structure_ref;
  const bool is_copied =
      ref.number > 0 && is_sd_store(chem::store_kind(ref)) && chem::Store::of(ref) != own;
  if (!is_copied) {
    // A copy brings the structure indexes up to date; without one, the add does, so that an entry
    // that a failed write kept out of them is found as a twin again from the next add on.
    std::ignore = chem::build_user_structure_index(stores.libraries, library.number);
    return ref.number > 0 && chem::Store::of(ref) == own ? ref.number : 0;
  }

  const auto entry = copy_structure_to_store(stores, {ref, file}, own);
  spectrum.structure_ref = entry ? own.ref(*entry) : chem::lost_structure_ref(stores.libraries);
  // The temporary store holds one structure for one add: a later spectrum that still names it
  // must not take this one.
  if (entry && chem::store_kind(ref) == chem::StoreKind::Temporary) {
    chem::delete_structure_file(stores.libraries, {chem::StoreKind::Temporary},
                                chem::StoreFile::Entries);
  }
  return entry.value_or(0);
}

StructureRef structure_of(LibrarySet& libraries, const SpectrumRecord& spectrum) {
  // The ID in a text file is not that of any spectrum in the open libraries.
  if (spectrum.structure_ref.number <= 0 && (spectrum.source & RADIDA_SOURCE_TEXT_FILE) != 0) {
    return lookup::find_structure_by_cas(libraries, spectrum.cas).value_or(StructureRef{});
  }
  return chem::structure_of_spectrum(libraries, spectrum);
}

Inchikey inchikey_of(chem::StructureStores& stores, const SpectrumRecord& spectrum) {
  if (const auto tagged = chem::tagged_inchikey(spectrum)) return {std::string(*tagged)};
  const auto computed = stored_structure_inchikey(stores, structure_of(stores.libraries, spectrum));
  return {computed.value_or(""), computed.has_value()};
}

std::string inchikey_of(chem::StructureStores& stores, const Library& library,
                        const EditRecord& stored) {
  for (const std::string_view segment : name_segments(stored.names)) {
    if (const auto tagged = chem::inchikey_in_tag(segment)) return std::string(*tagged);
  }
  const lookup::SpectrumClues clues{
      stored.id, library.number, stored.position,
      lookup::cas_or_catalogue_key(stored.cas, stored.catalogue_number)};
  StructureRef ref{};
  if (resolve_structure_reference(stores.libraries, clues, ref) == Status::Ok && ref.number > 0) {
    return stored_structure_inchikey(stores, ref).value_or("");
  }
  // A rebuild of the index gives a noble gas its key even without a structure.
  const std::optional<std::string> atom = chem::noble_gas_molfile(stored.formula);
  const std::optional<chem::InchiKey> key = atom ? chem::molfile_to_inchikey(*atom) : std::nullopt;
  return key ? key->text : std::string();
}

/// A copy from one evaluation library to another takes the history of its original along, and its
/// own status text says where it came from.
void inherit_evaluation(LibrarySet& libraries, const Library& target, Locator original,
                        std::vector<std::string>& texts) {
  const Library* source = libraries.find(original.library);
  if (texts.empty() || source == nullptr || !is_eval_only_library(*source) ||
      !is_eval_only_library(target)) {
    return;
  }
  const Result<FixedPart> fixed = read_fixed_part(libraries, original);
  if (!fixed) return;
  const std::uint32_t id = fixed->id(source->kind);

  const std::string_view folder =
      std::string_view(source->folder).substr(0, source->folder.size() - 1);
  if (const std::string_view name = platform::file_name_of(folder); name != folder) {
    texts.back() += fmt::format(" (Edited copy of \"{}\" ID={})", name, id);
  }
  const std::vector<std::string> history = read_evaluation_texts(libraries, source->number, id);
  texts.insert(texts.begin(), history.rbegin(), history.rend());
}

}  // namespace

Result<EditRecord> prepare_addition(chem::StructureStores& stores, const Library& library,
                                    SpectrumRecord& spectrum, const AddOptions& options) {
  if (!has_valid_peak_count(spectrum)) return Status::TooManyPeaks;
  const std::int32_t structure = adopt_structure(stores, library, spectrum, options.structure_file);
  Result<EditRecord> record =
      spectrum_to_edit_record(spectrum, inchikey_of(stores, spectrum),
                              ri_type_hint(options.ri_options), stores.libraries.settings().sizes);
  if (!record) return record;
  record->structure_number = structure;
  if (!options.keep_id) {
    inherit_evaluation(stores.libraries, library, spectrum.locator, record->evaluation_texts);
  }
  return record;
}

Result<EditRecord> prepare_deletion(chem::StructureStores& stores, const Library& library,
                                    std::uint32_t id) {
  Result<EditRecord> stored = read_edit_record_by_id(stores.libraries, library, id);
  if (stored) stored->inchikey = inchikey_of(stores, library, *stored);
  return stored;
}

}  // namespace radida::maintenance
