// Completing edit records with what only the structures and the other libraries know.
#include "maintenance/edit/preparation.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

#include "chem/inchi/spectrum_inchikey.h"
#include "chem/stores/storing.h"
#include "lookup/structure_reference.h"
#include "maintenance/edit/library_edit.h"
#include "platform/path.h"
#include "storage/library/reading/side_data.h"
#include "storage/spectrum/names/name_list.h"

namespace radida::maintenance {
namespace {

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
  Result<EditRecord> record = spectrum_to_edit_record(
      spectrum, {}, ri_type_hint(options.ri_options), stores.libraries.settings().sizes);
  if (!record) return record;
  if (!options.keep_id) {
    inherit_evaluation(stores.libraries, library, spectrum.locator, record->evaluation_texts);
  }
  return record;
}

Result<EditRecord> prepare_deletion(chem::StructureStores& stores, const Library& library,
                                    std::uint32_t id) {
  Result<EditRecord> stored = read_edit_record_by_id(stores.libraries, library, id);
  return stored;
}

}  // namespace radida::maintenance
