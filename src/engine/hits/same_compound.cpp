// Finding the hits of a list that are spectra of one compound.
#include "engine/hits/same_compound.h"

#include <functional>
#include <string_view>

#include "engine/hits/hit_names.h"

namespace radida::engine {
namespace {

constexpr std::int32_t kHighestCatalogueNumber = 50'000'000;

/// What tells a hit's compound from others.
struct Identity {
  explicit Identity(const Hit& hit)
      : name(hit.name.text),
        name_hash(std::hash<std::string_view>()(name)),
        id_word(hit.id_word),
        charge(hit.charge) {
    const bool has_cas_number = id_word > 0 || id_word < -kHighestCatalogueNumber;
    by_catalogue = hit.from_main && !has_cas_number;
    comparable_id = has_cas_number || (by_catalogue && id_word != 0);
  }

  bool has_name_of(const Identity& other) const {
    return name_hash == other.name_hash && name == other.name;
  }

  std::string_view name;
  std::size_t name_hash;
  std::int32_t id_word;
  std::int8_t charge;
  bool by_catalogue;  ///< only the catalogue numbers of main libraries name compounds
  bool comparable_id;
};

bool is_same_compound(const Identity& later, const Identity& earlier) {
  if (later.id_word != earlier.id_word && !later.has_name_of(earlier)) return false;
  if (!later.comparable_id && later.name.empty()) return false;
  const bool by_id =
      later.by_catalogue == earlier.by_catalogue && (later.comparable_id || earlier.comparable_id);
  return by_id ? later.id_word == earlier.id_word : later.has_name_of(earlier);
}

bool is_same_group(const Identity& later, const Identity& earlier) {
  return later.charge == earlier.charge &&
         ((later.id_word != 0 && later.id_word == earlier.id_word) ||
          (later.has_name_of(earlier) && !later.name.empty()));
}

/// Each hit meets all before it, so the test for a pair has to be cheap.
template <auto kSame>
FirstHits first_hits(std::span<const Hit> hits) {
  const std::vector<Identity> identities(hits.begin(), hits.end());
  FirstHits firsts(hits.size());
  for (std::size_t i = 0; i < hits.size(); ++i) {
    std::size_t first = 0;
    while (first < i && !kSame(identities[i], identities[first])) ++first;
    firsts[i] = first;
  }
  return firsts;
}

}  // namespace

FirstHits first_hits_of_compounds(std::span<const Hit> hits) {
  return first_hits<is_same_compound>(hits);
}

FirstHits group_hits(std::span<Hit> hits) {
  normalize_hit_names(hits);
  FirstHits firsts = first_hits<is_same_group>(hits);
  for (std::size_t i = 0; i < hits.size(); ++i) {
    if (firsts[i] != i)
      hits[i].mark = hits[firsts[i]].mark = static_cast<std::uint16_t>(firsts[i] + 1);
  }
  return firsts;
}

}  // namespace radida::engine
