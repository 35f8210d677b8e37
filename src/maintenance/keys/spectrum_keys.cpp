// The one list of the keys that lead to a spectrum's data record.
#include "maintenance/keys/spectrum_keys.h"

#include <array>
#include <string>

#include "base/text.h"
#include "maintenance/keys/derived_keys.h"
#include "maintenance/names/indexed_names.h"
#include "storage/library/keys/index_keys.h"
#include "storage/spectrum/names/greek.h"
#include "storage/spectrum/names/name_hash.h"
#include "storage/spectrum/stored_number.h"
#include "storage/spectrum/tags.h"

namespace radida::maintenance {
namespace {

using enum FileKind;

IndexEntry number_entry(const EditRecord& record, FileKind index, std::uint32_t number) {
  return {index, number_key(index, number), record.position};
}

bool is_positive(std::uint32_t number) { return static_cast<std::int32_t>(number) > 0; }

}  // namespace

std::vector<IndexEntry> spectrum_keys(const EditRecord& record, LibraryKind library,
                                      HeavyHydrogen formula_order) {
  std::vector<IndexEntry> keys;
  const auto add = [&](FileKind index, const isam::Key& key) {
    keys.push_back({index, key, record.position});
  };
  const auto add_number = [&](FileKind index, std::uint32_t number) {
    keys.push_back(number_entry(record, index, number));
  };

  add(IdIndex, id_key(record.id, library));
  if (record.cas != 0) add_number(CasIndex, static_cast<std::uint32_t>(record.cas));
  for (const IndexedName& name : indexed_names(record)) {
    const std::string hashed =
        strip_name_punctuation(upper_case(greek_codes_to_words(name.hashed)));
    if (!is_tagged_field(hashed)) add_number(NameIndex, name_hash(hashed));
  }
  if (!record.formula.empty()) keys.push_back(formula_key(record, formula_order));
  if (record.mw != 0) keys.push_back(weight_key(record));
  if (is_positive(record.compound_id)) add_number(CompoundIdIndex, record.compound_id);
  if (is_positive(record.catalogue_number))
    add_number(CatalogueNumberIndex, record.catalogue_number);
  if (const auto key = compound_hash_key(record.compound_hash)) add(CompoundHashIndex, *key);
  if (const auto formula = check_exact_mass_formula(record.formula)) {
    for (const ExactMassKey& key : exact_mass_keys(*formula)) add(ExactMassIndex, key.encode());
  }
  add(InchikeyIndex, inchikey_key(record.inchikey));

  // An index that began with an absurd precursor would count as damaged from then on.
  const std::uint32_t precursor = stored_value_hundredths(record.precursor);
  if (record.has_precursor() && precursor < kPackedOne) add_number(PrecursorIndex, precursor);
  return keys;
}

IndexEntry formula_key(const EditRecord& record, HeavyHydrogen order) {
  std::array<char, sizeof SpectrumRecord::formula> formula{};
  copy_bounded(formula, record.formula);
  normalize_formula(formula, order);
  return number_entry(record, FormulaIndex, name_hash(field_text(formula)));
}

IndexEntry weight_key(const EditRecord& record) {
  return number_entry(record, WeightIndex, record.mw);
}

}  // namespace radida::maintenance
