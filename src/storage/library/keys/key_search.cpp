// Finding keys in the same index of several libraries.
#include "storage/library/keys/key_search.h"

#include <algorithm>
#include <utility>

#include "storage/library/keys/index_keys.h"

namespace radida {
namespace {

using enum FileKind;

/// A library needs any one of these for that index to be searched.
std::optional<Features> features_needed(FileKind index) {
  constexpr std::pair<FileKind, Features> kNeeds[] = {
      {PrecursorIndex, Feature::Precursors}, {MzbinPrecursorIndex, Feature::MzbinPrecursors},
      {PeakPm0Index, kAnyPeakPm0},           {PeakEmIndex, Feature::PeakEm},
      {PeakEm0Index, Feature::PeakEm0},      {PeakEm1Index, Feature::PeakEm1},
      {PeakEm2Index, Feature::PeakEm2},      {LossEm0Index, Feature::LossEm0},
      {LossEm1Index, Feature::LossEm1},      {LossAm0Index, Feature::LossAm0},
      {RiTextIndex, Feature::RiTexts},       {EvaluationIndex, Feature::EvaluationTexts},
  };
  for (const auto& [kind, features] : kNeeds) {
    if (kind == index) return features;
  }
  return std::nullopt;
}

/// A range of 32-bit IDs for an index of 16-bit ones. Nothing when it lies beyond them all.
std::optional<KeyRange> narrowed_id_range(const KeyRange& range) {
  constexpr std::size_t kWideLength = sizeof(std::uint32_t);
  const std::uint32_t low = number_of_key(IdIndex, isam::Key(range.low, kWideLength));
  const std::uint32_t high =
      number_of_key(IdIndex, isam::Key(range.high, kWideLength, std::byte{0xFF}));
  if (low > UINT16_MAX) return std::nullopt;
  return KeyRange{id_key(low, LibraryKind::User),
                  id_key(std::min<std::uint32_t>(high, UINT16_MAX), LibraryKind::User)};
}

/// What a search comes to in one library.
struct Visit {
  isam::Index index;
  FileKind kind;
  KeyRange range;
};

std::optional<Visit> visit(LibrarySet& libraries, int number, FileKind kind,
                           const KeyRange& range) {
  const Library* library = libraries.find(number);
  if (library == nullptr || !belongs_to(kind, library->kind)) return std::nullopt;
  const std::optional<Features> needed = features_needed(kind);
  if (needed && !library->features.has_any(*needed)) return std::nullopt;
  if (kind == SecondCasIndex && !library->has(Feature::SecondCas)) kind = CasIndex;

  const bool narrow = kind == IdIndex && !has_32bit_ids(library->kind);
  const std::optional<KeyRange> own_range = narrow ? narrowed_id_range(range) : range;
  std::optional<isam::Index> index = libraries.index(number, kind);
  if (!index || !own_range) return std::nullopt;
  return Visit{std::move(*index), kind, *own_range};
}

std::optional<std::uint32_t> count_range(isam::Index& index, const KeyRange& range) {
  const isam::Entry last = index.at_or_before(range.high);
  if (last.failed()) return std::nullopt;
  if (!last || isam::compare_keys(last.key, range.low) < 0) return 0;
  const Result<std::uint32_t, isam::Error> before_last = index.count_between(range.low, last.key);
  if (!before_last) return std::nullopt;
  return *before_last + 1;
}

std::uint32_t id_at_end(LibrarySet& libraries, int library, isam::Entry (isam::Index::*end)()) {
  std::optional<isam::Index> index = libraries.index(library, IdIndex);
  return index ? number_of_key(IdIndex, (*index.*end)().key) : 0;
}

}  // namespace

KeyRange number_range(FileKind index, std::uint32_t low, std::uint32_t high) {
  return {number_key(index, low), number_key(index, high)};
}

KeySearch::KeySearch(LibrarySet& libraries, FileKind index, const KeyRange& range)
    : KeySearch(libraries, index, range, libraries.selection()) {}

KeySearch::KeySearch(LibrarySet& libraries, FileKind index, const KeyRange& range,
                     std::span<const int> numbers)
    : libraries_(&libraries),
      kind_(index),
      range_(range),
      waiting_(numbers.rbegin(), numbers.rend()) {}

std::optional<Locator> KeySearch::next() {
  while (!failed_ && (index_ || !waiting_.empty())) {
    const isam::Entry entry = index_ ? index_->next() : enter_next_library();
    if (entry && isam::compare_keys(entry.key, high_) <= 0) {
      key_ = entry.key;
      place_.position = entry.position;
      return place_;
    }
    failed_ = entry.failed();
    index_.reset();
  }
  return std::nullopt;
}

isam::Entry KeySearch::enter_next_library() {
  const int library = waiting_.back();
  waiting_.pop_back();
  std::optional<Visit> entered = visit(*libraries_, library, kind_, range_);
  if (!entered) return {};
  index_ = std::move(entered->index);
  place_ = make_locator(0, entered->kind, library);
  high_ = entered->range.high;
  return index_->at_or_after(entered->range.low);
}

std::optional<Locator> exact_key_search(LibrarySet& libraries, FileKind index, ByteView key) {
  return KeySearch(libraries, index, KeyRange::prefix(key)).next();
}

std::optional<Locator> exact_key_search(LibrarySet& libraries, FileKind index, ByteView key,
                                        int library) {
  return KeySearch(libraries, index, KeyRange::prefix(key), {&library, 1}).next();
}

std::optional<Locator> find_spectrum(LibrarySet& libraries, int library, std::uint32_t id) {
  return exact_key_search(libraries, IdIndex, number_key(IdIndex, id), library);
}

std::optional<std::uint32_t> count_keys(LibrarySet& libraries, int library, FileKind index,
                                        const KeyRange& range) {
  std::optional<Visit> counted = visit(libraries, library, index, range);
  if (!counted) return std::nullopt;
  if (range.low.size() != 0 || range.high.size() != 0) {
    return count_range(counted->index, counted->range);
  }
  const Result<std::uint32_t, isam::Error> size = counted->index.size();
  return size ? std::optional(*size) : std::nullopt;
}

std::uint64_t count_keys(LibrarySet& libraries, std::span<const int> numbers, FileKind index,
                         const KeyRange& range) {
  std::uint64_t total = 0;
  for (const int library : numbers) {
    total += count_keys(libraries, library, index, range).value_or(0);
  }
  return total;
}

std::optional<isam::Revision> id_index_revision(LibrarySet& libraries, int library) {
  std::optional<isam::Index> index = libraries.index(library, IdIndex);
  if (!index) return std::nullopt;
  const Result<isam::Revision, isam::Error> revision = index->revision();
  return revision ? std::optional(*revision) : std::nullopt;
}

std::optional<isam::Revision> index_revision(LibrarySet& libraries, int library, FileKind index) {
  std::optional<Visit> visited = visit(libraries, library, index, {});
  if (!visited) return std::nullopt;
  const Result<isam::Revision, isam::Error> revision = visited->index.revision();
  return revision ? std::optional(*revision) : std::nullopt;
}

std::uint32_t lowest_id(LibrarySet& libraries, int library) {
  return id_at_end(libraries, library, &isam::Index::first);
}

std::uint32_t highest_id(LibrarySet& libraries, int library) {
  return id_at_end(libraries, library, &isam::Index::last);
}

}  // namespace radida
