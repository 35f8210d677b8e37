// The MS/MS spectra that searches have compared, decoded.
#include "engine/comparison/fragment_cache.h"

#include <algorithm>
#include <ranges>
#include <utility>

#include "msms/spectra/nominal_peaks.h"
#include "storage/library/keys/key_search.h"
#include "storage/library/reading/spectrum_reader.h"
#include "storage/spectrum/peak_texts.h"

namespace radida::engine {
namespace {

/// The fewest places of a shelf that holds any entry.
constexpr std::size_t kLeastPlaces = 8;

/// The places keep the order of the records in the file, wrapped around, so that spectra that lie
/// close together in the file, as those of one compound mostly do, are looked up in places close
/// together.
std::size_t home_place(std::uint32_t position, int shift, std::size_t mask) {
  return (position >> shift) & mask;
}

/// A home place stands for no more than 32 bytes of the file, less than any record takes, so that
/// no two records share one and records that lie together, hardly ever shorter than 64 bytes, leave
/// free places between them: a look stays short however the kept ones cluster. Were many records to
/// share a home, linear probing would join the homes of a dense stretch into one run as long.
constexpr int kWidestShift = 5;

/// The least shift that puts the highest position within so many places, if it is not too wide.
int shift_for(std::uint32_t highest, std::size_t places) {
  int shift = 0;
  while (shift < kWidestShift && (highest >> shift) >= places) ++shift;
  return shift;
}

/// How many places a shelf of so many entries takes, so that at most half of them are full.
std::size_t places_for(std::size_t entries) {
  std::size_t places = kLeastPlaces;
  while (places < 2 * entries) places *= 2;
  return places;
}

template <typename Value>
std::span<const Value> part(const std::vector<Value>& values, std::size_t first, std::size_t size) {
  return std::span(values).subspan(first, size);
}

/// Whether its nominal peaks and its hit's name fit an entry.
bool fits_record(const SpectrumRecord& spectrum, const HitName* name) {
  if (name == nullptr || !has_valid_peak_count(spectrum)) return false;
  for (int i = 0; i < spectrum.num_peaks; ++i) {
    if (spectrum.mz[i] > UINT16_MAX || spectrum.abundance[i] > UINT16_MAX) return false;
  }
  return name->text.size() <= UINT16_MAX && name->shown.size() <= UINT16_MAX;
}

/// A search reads as many peak lines as it has room for, which is never less than the engine's
/// sizes. A spectrum within them reads alike in every search.
bool reads_alike_in_every_search(const SpectrumRecord& spectrum, const EngineSizes& sizes) {
  // Lines that did not fit are counted below 0: with more room, they may all be read.
  if (spectrum.peak_lines_count < 0) return false;
  const AccuratePeaks lines(spectrum);
  if (lines.form() != PeakForm::Text) return true;
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) bytes += lines.line(i).size() + 1;
  return lines.size() < sizes.peak_lines && bytes < sizes.peak_text;
}

}  // namespace

void restore_kept_record(const KeptSpectrum& kept, Locator locator, SpectrumRecord& spectrum) {
  const KeptRecord& record = *kept.record;
  reset_for_reading(spectrum);
  spectrum.locator = locator;
  const std::span<const std::uint16_t> mzs = record.nominal_mzs;
  const std::span<const std::uint16_t> abundances = record.nominal_abundances;
  spectrum.num_peaks = static_cast<std::int32_t>(mzs.size());
  // Widened in runs of a fixed length, which the compiler copies a run at a time, but not in a
  // loop of any length.
  constexpr std::size_t kRun = 8;
  std::size_t i = 0;
  for (; i + kRun <= mzs.size(); i += kRun) {
    for (std::size_t j = 0; j < kRun; ++j) {
      spectrum.mz[i + j] = mzs[i + j];
      spectrum.abundance[i + j] = abundances[i + j];
    }
  }
  for (; i < mzs.size(); ++i) {
    spectrum.mz[i] = mzs[i];
    spectrum.abundance[i] = abundances[i];
  }
  spectrum.precursor_mz = kept.fragments.precursor_mz;
  spectrum.charge = kept.fragments.settled_charge;
  spectrum.polarity = kept.fragments.polarity;
  spectrum.mw = record.mw;
  spectrum.cas = record.cas;
  spectrum.library_number = record.library_number;
  spectrum.structure_ref.number = record.structure_number;
}

void FragmentCache::begin_search() {
  shelves_.resize(libraries_->all().size());
  for (Shelf& shelf : shelves_) shelf.state = Shelf::State::Unchecked;
}

std::optional<KeptSpectrum> FragmentCache::recall(Locator locator) {
  const Entry* entry = find(locator);
  if (entry == nullptr) return std::nullopt;
  return KeptSpectrum{fragments_of(*entry), record_of(*entry)};
}

std::optional<KeptFragments> FragmentCache::recall_fragments(Locator locator) {
  const Entry* entry = find(locator);
  if (entry == nullptr) return std::nullopt;
  return fragments_of(*entry);
}

std::optional<KeptFragments> FragmentCache::recall_fragments(Locator locator,
                                                             std::uint32_t number) {
  const Entry* entry = find(locator, number);
  if (entry == nullptr) return std::nullopt;
  return fragments_of(*entry);
}

std::optional<KeptRecord> FragmentCache::recall_record(Locator locator) {
  const Entry* entry = find(locator);
  if (entry == nullptr) return std::nullopt;
  return record_of(*entry);
}

inline const FragmentCache::Entry* FragmentCache::near_last_found(Locator locator) {
  if (last_found_ < entries_.size() && is_entry_of(entries_[last_found_], locator)) {
    return &entries_[last_found_];
  }
  if (last_found_ + 1 < entries_.size() && is_entry_of(entries_[last_found_ + 1], locator)) {
    return &entries_[++last_found_];
  }
  return nullptr;
}

/// A search mostly asks for the spectra in the order that the first search kept them in, and asks
/// for one twice in a row when it compares it, so the entry found last and the one after it are
/// looked at before the places. An entry that names the locator is the only one that does.
const FragmentCache::Entry* FragmentCache::find(Locator locator) {
  // Where the shelf has been checked, the entry found last or the one after it mostly answers.
  if (locator.library >= 0 && locator.library < std::ssize(shelves_)) {
    const Shelf& shelf = shelves_[locator.library];
    if (shelf.state == Shelf::State::Current && !shelf.places.empty()) {
      if (const Entry* near = near_last_found(locator)) return near;
    }
  }
  return look_up(locator);
}

/// A search that walks the spectra in an order of its own, such as by how high they may score,
/// would find few near the entry found last; the number that an earlier recall gave spares it the
/// look through the places, whose reads are scattered.
const FragmentCache::Entry* FragmentCache::find(Locator locator, std::uint32_t number) {
  if (number < entries_.size() && locator.library >= 0 && locator.library < std::ssize(shelves_) &&
      is_entry_of(entries_[number], locator)) {
    const Shelf& shelf = shelves_[locator.library];
    if (shelf.state == Shelf::State::Current && !shelf.places.empty()) {
      last_found_ = number;
      return &entries_[number];
    }
  }
  return find(locator);
}

const FragmentCache::Entry* FragmentCache::look_up(Locator locator) {
  const Shelf* shelf = current_shelf(locator.library);
  if (shelf == nullptr || shelf->places.empty()) return nullptr;
  if (const Entry* near = near_last_found(locator)) return near;
  const std::uint32_t entry = shelf->places[place_of(*shelf, locator)];
  if (entry == 0) return nullptr;
  last_found_ = entry - 1;
  return &entries_[last_found_];
}

bool FragmentCache::is_entry_of(const Entry& entry, Locator locator) {
  return entry.locator.position == locator.position &&
         entry.locator.file_kind == locator.file_kind && entry.locator.library == locator.library;
}

std::size_t FragmentCache::place_of(const Shelf& shelf, Locator locator) const {
  const std::size_t mask = shelf.places.size() - 1;
  std::size_t at = home_place(locator.position, shelf.shift, mask);
  for (; shelf.places[at] != 0; at = (at + 1) & mask) {
    if (is_entry_of(entries_[shelf.places[at] - 1], locator)) break;
  }
  return at;
}

void FragmentCache::spread(Shelf& shelf, std::size_t places) {
  const std::vector<std::uint32_t> old =
      std::exchange(shelf.places, std::vector<std::uint32_t>(places));
  shelf.shift = shift_for(shelf.highest, places);
  for (const std::uint32_t entry : old) {
    if (entry != 0) shelf.places[place_of(shelf, entries_[entry - 1].locator)] = entry;
  }
}

KeptFragments FragmentCache::fragments_of(const Entry& entry) const {
  return {part(lines_.mzs, entry.first_mz, entry.mz_count),
          entry.precursor_mz,
          entry.stored_charge,
          entry.settled_charge,
          entry.polarity,
          static_cast<std::uint32_t>(&entry - entries_.data())};
}

/// Every field is given, so that the record need not be cleared before it is written: a search
/// asks for thousands.
std::optional<KeptRecord> FragmentCache::record_of(const Entry& entry) const {
  if (!entry.has_record) return std::nullopt;
  return KeptRecord{
      .nominal_mzs = part(nominal_mzs_, entry.first_nominal, entry.nominal_count),
      .nominal_abundances = part(nominal_abundances_, entry.first_nominal, entry.nominal_count),
      .lines = lines_of(entry),
      .has_accurate_peaks = entry.has_accurate_peaks,
      .mw = entry.mw,
      .cas = entry.cas,
      .library_number = entry.library_number,
      .structure_number = entry.structure_number,
      .name = std::string_view(names_).substr(entry.first_name, entry.name_size),
      .shown_name =
          std::string_view(names_).substr(entry.first_name + entry.name_size, entry.shown_size),
      .has_named_mods = entry.has_named_mods};
}

std::optional<msms::ParsedPeakLines> FragmentCache::lines_of(const Entry& entry) const {
  if (!entry.has_lines) return std::nullopt;
  using Order = std::optional<std::span<const std::uint16_t>>;
  return msms::ParsedPeakLines{
      .mzs = part(lines_.mzs, entry.first_mz, entry.mz_count),
      .intensities = part(lines_.intensities, entry.first_intensity, entry.mz_count),
      .numbers = entry.first_number == kCounted
                     ? part(counting_, 0, entry.mz_count)
                     : part(lines_.numbers, entry.first_number, entry.mz_count),
      .strongest_first = entry.has_order
                             ? Order(part(strongest_first_, entry.first_order, entry.order_count))
                             : std::nullopt};
}

void FragmentCache::remember(const SpectrumRecord& spectrum, const ComparedSpectrum& compared) {
  Shelf* shelf = current_shelf(spectrum.locator.library);
  if (shelf == nullptr) return;
  if (!shelf->places.empty() && shelf->places[place_of(*shelf, spectrum.locator)] != 0) return;
  const std::size_t places = places_for(shelf->entries + 1);
  const std::size_t added = places - shelf->places.size();
  if (lines_.mzs.size() > UINT32_MAX / 2 || names_.size() > UINT32_MAX / 2) return;
  if (!reads_alike_in_every_search(spectrum, libraries_->settings().sizes)) return;

  Entry entry{.locator = spectrum.locator,
              .first_mz = static_cast<std::uint32_t>(lines_.mzs.size()),
              .first_intensity = static_cast<std::uint32_t>(lines_.intensities.size()),
              .first_number = static_cast<std::uint32_t>(lines_.numbers.size()),
              .first_order = static_cast<std::uint32_t>(strongest_first_.size()),
              .first_nominal = static_cast<std::uint32_t>(nominal_mzs_.size()),
              .first_name = static_cast<std::uint32_t>(names_.size()),
              .precursor_mz = spectrum.precursor_mz,
              .mw = spectrum.mw,
              .cas = spectrum.cas,
              .library_number = spectrum.library_number,
              .structure_number = spectrum.structure_ref.number,
              .stored_charge = compared.stored_charge,
              .settled_charge = compared.settled_charge,
              .polarity = spectrum.polarity,
              .has_accurate_peaks = spectrum.peak_lines_count != 0};
  std::size_t counted = append_peaks(spectrum, entry);
  if (fits_record(spectrum, compared.name)) {
    append_record(spectrum, *compared.name, entry);
  } else {
    drop_record(entry);
  }

  const std::size_t bound = bound_for(stored_bytes_ + compared.stored_bytes);
  const auto held_with = [&](std::size_t counting) {
    return held_bytes() + added * sizeof(std::uint32_t) + sizeof(Entry) +
           (counting - counting_.size()) * sizeof counting_.front();
  };
  // Small spectra take more than twice their peaks whole; their fragments let searches pass
  // over them still.
  if (held_with(counted) > bound && entry.has_record) {
    drop_record(entry);
    counted = counting_.size();
  }
  if (held_with(counted) > bound) {
    drop_from(entry);
    return;
  }
  stored_bytes_ += compared.stored_bytes;
  while (counting_.size() < counted) {
    counting_.push_back(static_cast<std::uint32_t>(counting_.size()));
  }
  shelf->highest = std::max(shelf->highest, entry.locator.position);
  if (added > 0) spread(*shelf, places);
  place_count_ += added;
  ++shelf->entries;
  entries_.push_back(entry);
  shelf->places[place_of(*shelf, entry.locator)] = static_cast<std::uint32_t>(entries_.size());
}

std::size_t FragmentCache::append_peaks(const SpectrumRecord& spectrum, Entry& entry) {
  entry.has_lines = msms::parse_peak_lines(spectrum, lines_);
  if (entry.has_lines) {
    entry.has_order = msms::append_strongest_first(
        std::span(lines_.intensities).subspan(entry.first_intensity), strongest_first_);
    entry.order_count = static_cast<std::uint32_t>(strongest_first_.size() - entry.first_order);
  } else {
    const msms::NominalPeaks nominal(spectrum);
    for (int i = 0; i < nominal.size(); ++i) {
      lines_.mzs.push_back(static_cast<double>(nominal[i].mz));
    }
  }
  entry.mz_count = static_cast<std::uint32_t>(lines_.mzs.size() - entry.first_mz);
  const std::span<const std::uint32_t> numbers =
      part(lines_.numbers, entry.first_number, lines_.numbers.size() - entry.first_number);
  if (!entry.has_lines ||
      !std::ranges::equal(numbers, std::views::iota(std::uint32_t{0}, entry.mz_count))) {
    return counting_.size();
  }
  lines_.numbers.resize(entry.first_number);
  entry.first_number = kCounted;
  return std::max<std::size_t>(counting_.size(), entry.mz_count);
}

void FragmentCache::append_record(const SpectrumRecord& spectrum, const HitName& name,
                                  Entry& entry) {
  const msms::NominalPeaks nominal(spectrum);
  for (int i = 0; i < nominal.size(); ++i) {
    nominal_mzs_.push_back(static_cast<std::uint16_t>(nominal[i].mz));
    nominal_abundances_.push_back(static_cast<std::uint16_t>(nominal[i].intensity));
  }
  names_ += name.text;
  names_ += name.shown;
  entry.nominal_count = static_cast<std::uint16_t>(nominal.size());
  entry.name_size = static_cast<std::uint16_t>(name.text.size());
  entry.shown_size = static_cast<std::uint16_t>(name.shown.size());
  entry.has_named_mods = name.has_named_mods;
  entry.has_record = true;
}

const msms::FragmentIndex* FragmentCache::fragment_index() {
  // Spectra kept after the index are screened one by one; once they are many, it is made anew.
  constexpr std::size_t kNewPerIndexed = 8;
  if (entries_.empty()) return nullptr;
  if (indexed_entries_ != 0 &&
      entries_.size() - indexed_entries_ <= indexed_entries_ / kNewPerIndexed) {
    return index_ ? &*index_ : nullptr;
  }
  indexed_entries_ = entries_.size();
  std::vector<msms::LibraryFragments> spectra;
  spectra.reserve(entries_.size());
  for (const Entry& entry : entries_) {
    spectra.push_back({part(lines_.mzs, entry.first_mz, entry.mz_count), entry.precursor_mz,
                       entry.settled_charge});
  }
  msms::FragmentIndex index(spectra);
  // One that does not fit leaves the index before it, whose numbers still hold, for the spectra
  // are only ever added to.
  if (spectra_bytes() + index.held_bytes() <= bound_for(stored_bytes_)) index_ = std::move(index);
  return index_ ? &*index_ : nullptr;
}

std::size_t FragmentCache::held_bytes() const { return spectra_bytes() + index_bytes(); }

std::size_t FragmentCache::bound_for(std::size_t stored_bytes) const {
  return std::min(libraries_->settings().fragment_cache_bytes, 2 * stored_bytes);
}

std::size_t FragmentCache::index_bytes() const { return index_ ? index_->held_bytes() : 0; }

std::size_t FragmentCache::spectra_bytes() const {
  return place_count_ * sizeof(std::uint32_t) + entries_.size() * sizeof(Entry) +
         (lines_.mzs.size() + lines_.intensities.size()) * sizeof(double) +
         (lines_.numbers.size() + counting_.size()) * sizeof(std::uint32_t) +
         strongest_first_.size() * sizeof(std::uint16_t) +
         (nominal_mzs_.size() + nominal_abundances_.size()) * sizeof(std::uint16_t) + names_.size();
}

inline FragmentCache::Shelf* FragmentCache::current_shelf(int library) {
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
  for (Shelf& any : shelves_) {
    any.places = std::vector<std::uint32_t>();
    any.entries = 0;
    any.highest = 0;
  }
  entries_ = {};
  lines_ = {};
  counting_ = {};
  strongest_first_ = {};
  nominal_mzs_ = {};
  nominal_abundances_ = {};
  names_ = {};
  place_count_ = 0;
  stored_bytes_ = 0;
  last_found_ = 0;
  index_.reset();
  indexed_entries_ = 0;
  ++generation_;
}

void FragmentCache::drop_record(Entry& entry) {
  lines_.intensities.resize(entry.first_intensity);
  if (entry.first_number != kCounted) lines_.numbers.resize(entry.first_number);
  strongest_first_.resize(entry.first_order);
  nominal_mzs_.resize(entry.first_nominal);
  nominal_abundances_.resize(entry.first_nominal);
  names_.resize(entry.first_name);
  entry.has_record = false;
  entry.has_lines = false;
  entry.has_order = false;
}

void FragmentCache::drop_from(Entry& entry) {
  drop_record(entry);
  lines_.mzs.resize(entry.first_mz);
}

}  // namespace radida::engine
