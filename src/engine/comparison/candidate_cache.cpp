// The library spectra that searches have compared.
#include "engine/comparison/candidate_cache.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "storage/library/keys/key_search.h"

namespace radida::engine {
namespace {

/// Hardly a record is shorter. Of two that begin in one stretch, only one is kept.
constexpr std::size_t kStretch = 64;

/// The peaks follow in groups, and then the name.
struct EntryHead {
  // Kept to tell apart records that begin in the same stretch and so share one place.
  Locator locator;
  std::uint16_t peak_count;
  std::uint32_t name_length;
  std::uint32_t mw;
  std::int32_t cas;
  std::uint32_t library_number;
  std::uint32_t subset_mask;
  std::int32_t structure_number;
};

/// Copying a whole group compiles to a few vector instructions.
struct PeakGroup {
  static constexpr int kSize = 8;

  std::array<std::uint16_t, kSize> mz;
  std::array<std::uint16_t, kSize> abundance;
};
// Peaks are copied by whole groups, so a valid count rounded up to a full group must not pass
// kMaxPeaks.
static_assert(kMaxPeaks % PeakGroup::kSize == 0);

/// Stored peaks ascend, and no stored abundance is too large.
bool fits_entry(const SpectrumRecord& spectrum) {
  // The count is tested first because it serves as an index. As peaks ascend, the last m/z speaks
  // for all of them.
  return has_valid_peak_count(spectrum) &&
         (spectrum.num_peaks == 0 || spectrum.mz[spectrum.num_peaks - 1] <= UINT16_MAX);
}

void append_entry(const SpectrumRecord& spectrum, Bytes& entries) {
  const auto append = [&](ByteView bytes) {
    entries.insert(entries.end(), bytes.begin(), bytes.end());
  };
  const std::string_view name = field_text(spectrum.name);
  // The two lengths in the head are the only record of where the entry ends.
  append(bytes_of_block(EntryHead{spectrum.locator, static_cast<std::uint16_t>(spectrum.num_peaks),
                                  static_cast<std::uint32_t>(name.size()), spectrum.mw,
                                  spectrum.cas, spectrum.library_number, spectrum.subset_mask,
                                  spectrum.structure_ref.number}));
  // 13 peaks take two groups. The last three places then hold whatever the spectrum had behind its
  // peaks, and read_entry() writes them back, so only num_peaks tells which peaks count.
  for (int first = 0; first < spectrum.num_peaks; first += PeakGroup::kSize) {
    PeakGroup group{};
    for (int i = 0; i < PeakGroup::kSize; ++i) {
      group.mz[i] = static_cast<std::uint16_t>(spectrum.mz[first + i]);
      group.abundance[i] = static_cast<std::uint16_t>(spectrum.abundance[first + i]);
    }
    append(bytes_of_block(group));
  }
  append(bytes_of(name));
}

bool read_entry(ByteView entry, Locator locator, SpectrumRecord& spectrum) {
  ByteReader reader(entry);
  const auto head = reader.read<EntryHead>();
  // Another record of this stretch may own the entry. This is tested before anything is written,
  // so a miss leaves the spectrum untouched. The library needs no test, as each has its own shelf.
  if (head.locator.position != locator.position || head.locator.file_kind != locator.file_kind) {
    return false;
  }
  spectrum.mw = head.mw;
  spectrum.cas = head.cas;
  spectrum.library_number = head.library_number;
  spectrum.subset_mask = head.subset_mask;
  spectrum.structure_ref.number = head.structure_number;
  spectrum.num_peaks = head.peak_count;
  for (int first = 0; first < head.peak_count; first += PeakGroup::kSize) {
    const auto group = reader.read<PeakGroup>();
    for (int i = 0; i < PeakGroup::kSize; ++i) spectrum.mz[first + i] = group.mz[i];
    for (int i = 0; i < PeakGroup::kSize; ++i) spectrum.abundance[first + i] = group.abundance[i];
  }
  // The span covers just the name and one more character, so the rest of the field keeps its old
  // content.
  copy_bounded(std::span(spectrum.name).first(head.name_length + 1),
               text_of(reader.take(head.name_length)));
  return true;
}

}  // namespace

// Must come before each search: until then there are no shelves, or they still count as checked.
// Entries are kept; only the trust in them is renewed, library by library, at the first use.
void CandidateCache::begin_search() {
  shelves_.resize(libraries_->all().size());
  for (Shelf& shelf : shelves_) shelf.state = Shelf::State::Unchecked;
}

void CandidateCache::prefetch(std::span<const Locator> locators) {
  constexpr std::size_t kLineSize = 64;
  constexpr std::size_t kUsualEntrySize = 6 * kLineSize;
  for (const Locator locator : locators) {
    // Whose entry it is does not matter here, since a wrong guess only costs a fetch. The view
    // runs to the end of all entries, hence the cap below.
    const ByteView entry = find(locator);
    for (std::size_t at = 0; at < std::min(entry.size(), kUsualEntrySize); at += kLineSize) {
      __builtin_prefetch(&entry[at]);
    }
  }
}

bool CandidateCache::recall(Locator locator, SpectrumRecord& spectrum) {
  const ByteView entry = find(locator);
  return !entry.empty() && read_entry(entry, locator, spectrum);
}

void CandidateCache::remember(const SpectrumRecord& spectrum) {
  Shelf* shelf = current_shelf(spectrum.locator.library);
  if (shelf == nullptr || !fits_entry(spectrum)) return;
  std::vector<std::uint32_t>& places = shelf->places;
  // Position 200 lies in stretch 3. If the shelf has 2 places, max(4, 2) - 2 = 2 are added; if it
  // has 10, none.
  const std::size_t stretch = spectrum.locator.position / kStretch;
  const std::size_t added = std::max(stretch + 1, places.size()) - places.size();
  // Places count towards the limit too, including those about to be added. The sizeof does not
  // evaluate its operand, so an empty vector does no harm.
  const std::size_t held = entries_.size() + (place_count_ + added) * sizeof places.front();
  // The full spectrum stands in for the size of its entry, which is not known yet. A stretch that
  // is taken keeps its first entry. Nothing has been changed up to here, so a refusal leaves the
  // cache as it was.
  if (held + sizeof spectrum > kMaxBytes || (added == 0 && places[stretch] != 0)) return;

  // Growing by steps would hold the entries twice for a moment. Untouched memory costs nothing.
  entries_.reserve(kMaxBytes);
  // New places are 0, which means that there is no entry.
  places.resize(places.size() + added);
  place_count_ += added;
  // Taken before the entry is appended, while the size is still the offset at which it will begin.
  // The one added keeps the very first entry, at offset 0, from looking like none.
  places[stretch] = static_cast<std::uint32_t>(entries_.size() + 1);
  append_entry(spectrum, entries_);
}

// Finds by stretch alone, so the caller has to compare the locator in the head. The view is valid
// until the entries are cleared.
inline ByteView CandidateCache::find(Locator locator) {
  const Shelf* shelf = current_shelf(locator.library);
  const std::size_t stretch = locator.position / kStretch;
  if (shelf == nullptr || stretch >= shelf->places.size() || shelf->places[stretch] == 0) return {};
  return ByteView(entries_).subspan(shelf->places[stretch] - 1);
}

inline CandidateCache::Shelf* CandidateCache::current_shelf(int library) {
  if (library < 0 || library >= std::ssize(shelves_)) return nullptr;
  Shelf& shelf = shelves_[library];
  // Each library's index is looked at once per search, and only if the search touches that
  // library.
  if (shelf.state == Shelf::State::Unchecked) check(library, shelf);
  return shelf.state == Shelf::State::Current ? &shelf : nullptr;
}

void CandidateCache::check(int library, Shelf& shelf) {
  // Set first, so that a failure below holds for the rest of the search and is not tried again for
  // every spectrum. The places stay, and serve again if a later search finds the same revision.
  shelf.state = Shelf::State::Unusable;
  const std::optional<isam::Revision> revision = id_index_revision(*libraries_, library);
  if (!revision) return;
  // A shelf without places has nothing outdated and simply takes on the new revision, sparing the
  // entries of the other libraries.
  if (shelf.ids != *revision && !shelf.places.empty()) {
    // The entries of all libraries lie mixed, so they all go.
    for (Shelf& any : shelves_) any.places = std::vector<std::uint32_t>();
    // This keeps the reserved memory for refilling, whereas the places above are replaced by new
    // vectors to free theirs. Other shelves may stay current, as they are merely empty now.
    entries_.clear();
    place_count_ = 0;
  }
  shelf.ids = *revision;
  shelf.state = Shelf::State::Current;
}

}  // namespace radida::engine
