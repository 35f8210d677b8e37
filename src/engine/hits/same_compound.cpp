// Finding the hits of a list that are spectra of one compound.
#include "engine/hits/same_compound.h"

#include "engine/hits/hit_names.h"

namespace radida::engine {
namespace {

constexpr std::int32_t kHighestCatalogueNumber = 50'000'000;

bool has_cas_number(const Hit& hit) {
  return hit.id_word > 0 || hit.id_word < -kHighestCatalogueNumber;
}

/// Only the catalogue numbers of main libraries name compounds.
bool goes_by_catalogue(const Hit& hit) { return hit.from_main && !has_cas_number(hit); }

bool has_comparable_id(const Hit& hit) {
  return has_cas_number(hit) || (hit.from_main && hit.id_word != 0);
}

bool is_same_compound(const Hit& later, const Hit& earlier) {
  if (!has_comparable_id(later) && later.name.text.empty()) return false;
  const bool by_id = goes_by_catalogue(later) == goes_by_catalogue(earlier) &&
                     (has_comparable_id(later) || has_comparable_id(earlier));
  return by_id ? later.id_word == earlier.id_word : later.name.text == earlier.name.text;
}

bool is_same_group(const Hit& later, const Hit& earlier) {
  if (later.charge != earlier.charge) return false;
  return (later.id_word != 0 && later.id_word == earlier.id_word) ||
         (!later.name.text.empty() && later.name.text == earlier.name.text);
}

template <typename Same>
FirstHits first_hits(std::span<const Hit> hits, Same same) {
  FirstHits firsts(hits.size());
  for (std::size_t i = 0; i < hits.size(); ++i) {
    std::size_t first = 0;
    while (first < i && !same(hits[i], hits[first])) ++first;
    firsts[i] = first;
  }
  return firsts;
}

}  // namespace

FirstHits first_hits_of_compounds(std::span<const Hit> hits) {
  return first_hits(hits, is_same_compound);
}

FirstHits group_hits(std::span<Hit> hits) {
  normalize_hit_names(hits);
  FirstHits firsts = first_hits(hits, is_same_group);
  for (std::size_t i = 0; i < hits.size(); ++i) {
    if (firsts[i] != i)
      hits[i].mark = hits[firsts[i]].mark = static_cast<std::uint16_t>(firsts[i] + 1);
  }
  return firsts;
}

}  // namespace radida::engine
