// The fragment m/z of the library spectra that MS/MS searches have compared.
#include "engine/comparison/fragment_cache.h"

#include <algorithm>

#include "storage/library/keys/key_search.h"

namespace radida::engine {
namespace {

/// Hardly a record is shorter. Of two that begin in one stretch, only one is kept.
constexpr std::size_t kStretch = 64;

}  // namespace

void FragmentCache::begin_search() {
  shelves_.resize(libraries_->all().size());
  for (Shelf& shelf : shelves_) shelf.state = Shelf::State::Unchecked;
}

std::optional<KeptFragments> FragmentCache::recall(Locator locator) {
  const Shelf* shelf = current_shelf(locator.library);
  const std::size_t stretch = locator.position / kStretch;
  if (shelf == nullptr || stretch >= shelf->places.size() || shelf->places[stretch] == 0) {
    return std::nullopt;
  }
  const Entry& entry = entries_[shelf->places[stretch] - 1];
  if (entry.locator.position != locator.position || entry.locator.file_kind != locator.file_kind) {
    return std::nullopt;
  }
  return KeptFragments{std::span(mzs_).subspan(entry.first_mz, entry.mz_count), entry.precursor_mz,
                       entry.stored_charge, entry.settled_charge, entry.polarity};
}

void FragmentCache::remember(const SpectrumRecord& spectrum, const KeptFragments& fragments,
                             std::size_t stored_bytes) {
  Shelf* shelf = current_shelf(spectrum.locator.library);
  if (shelf == nullptr) return;
  std::vector<std::uint32_t>& places = shelf->places;
  const std::size_t stretch = spectrum.locator.position / kStretch;
  const std::size_t added = std::max(stretch + 1, places.size()) - places.size();
  if (added == 0 && places[stretch] != 0) return;
  const std::size_t held = held_bytes() + added * sizeof places.front() + sizeof(Entry) +
                           fragments.mzs.size() * sizeof(double);
  const std::size_t bound =
      std::min(libraries_->settings().fragment_cache_bytes, 2 * (stored_bytes_ + stored_bytes));
  if (held > bound || mzs_.size() + fragments.mzs.size() > UINT32_MAX) return;

  stored_bytes_ += stored_bytes;

  places.resize(places.size() + added);
  place_count_ += added;
  places[stretch] = static_cast<std::uint32_t>(entries_.size() + 1);
  entries_.push_back({spectrum.locator, static_cast<std::uint32_t>(mzs_.size()),
                      static_cast<std::uint32_t>(fragments.mzs.size()), fragments.precursor_mz,
                      fragments.stored_charge, fragments.settled_charge, fragments.polarity});
  mzs_.insert(mzs_.end(), fragments.mzs.begin(), fragments.mzs.end());
}

std::size_t FragmentCache::held_bytes() const {
  return place_count_ * sizeof(std::uint32_t) + entries_.size() * sizeof(Entry) +
         mzs_.size() * sizeof(double);
}

FragmentCache::Shelf* FragmentCache::current_shelf(int library) {
  if (library < 0 || library >= std::ssize(shelves_)) return nullptr;
  Shelf& shelf = shelves_[library];
  if (shelf.state == Shelf::State::Unchecked) check(library, shelf);
  return shelf.state == Shelf::State::Current ? &shelf : nullptr;
}

void FragmentCache::check(int library, Shelf& shelf) {
  shelf.state = Shelf::State::Unusable;
  const std::optional<isam::Revision> revision = id_index_revision(*libraries_, library);
  if (!revision) return;
  // The entries of all libraries lie mixed, so they all go.
  if (shelf.ids != *revision && !shelf.places.empty()) clear();
  shelf.ids = *revision;
  shelf.state = Shelf::State::Current;
}

void FragmentCache::clear() {
  for (Shelf& any : shelves_) any.places = std::vector<std::uint32_t>();
  entries_ = {};
  mzs_ = {};
  place_count_ = 0;
  stored_bytes_ = 0;
}

}  // namespace radida::engine
