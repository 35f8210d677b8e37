// Where a one-pass search takes its candidates from.
#include "engine/comparison/key_walks.h"

#include <array>
#include <string>

#include "base/text.h"
#include "chem/inchi/spectrum_inchikey.h"
#include "engine/comparison/precursor_window.h"
#include "storage/library/keys/index_keys.h"
#include "storage/spectrum/stored_number.h"

namespace radida::engine {
namespace {

// In hundredths. Keys from 0.75 to 1 stand for a precursor whose m/z is not stated.
constexpr std::uint32_t kBelowUnstatedPrecursors = 74;
constexpr std::uint32_t kBelowStatedPrecursors = 99;

bool needs_stated_precursor(const SearchOptions& options) {
  return options.letter == SearchLetter::Msms &&
         (options.msms.precursor_one_pass || options.msms.shifted_peaks);
}

// A nonzero precursor in the options overrides the query's own. Without the one-pass or
// shifted-peaks option, 0 passes only if any_precursor is set, while 1 to 74 are refused and 75
// passes.
bool precursor_will_do(const Search& search) {
  const MsmsOptions& msms = search.options.msms;
  const std::uint32_t precursor =
      msms.precursor_mz != 0 ? msms.precursor_mz : search.query.precursor_mz;
  if (needs_stated_precursor(search.options)) return is_at_least_one(precursor);
  return precursor == 0 ? msms.any_precursor : precursor > kBelowUnstatedPrecursors;
}

KeyRange precursor_range(const Search& search, FileKind index) {
  const MsmsOptions& msms = search.options.msms;
  KeyWindow window{msms.shifted_peaks ? kBelowStatedPrecursors : kBelowUnstatedPrecursors,
                   UINT32_MAX};
  // The one-pass window replaces both bounds set above, so the floor chosen for shifted peaks no
  // longer counts here.
  if (msms.precursor_one_pass) {
    window = precursor_key_window(search_precursor(search.query, msms), msms.precursor_tolerance);
  }
  return number_range(index, window.low, window.high);
}

std::vector<KeyWalk> precursor_walks(const Search& search) {
  KeyWalk texts{FileKind::PrecursorIndex, precursor_range(search, FileKind::PrecursorIndex)};
  KeyWalk mzbins{FileKind::MzbinPrecursorIndex,
                 precursor_range(search, FileKind::MzbinPrecursorIndex)};
  // Each selected library joins at most one of the two walks, so none is walked twice; one with
  // neither kind of precursor index is left out.
  for (const int library : search.libraries.selection()) {
    const Features features = search.libraries.features_of(library);
    if (features.has({Feature::MzbinPrecursors, Feature::Mzbin})) {
      mzbins.libraries.push_back(library);
    } else if (features.has(Feature::Precursors)) {
      texts.libraries.push_back(library);
    }
  }
  return {texts, mzbins};
}

/// The levels compare the skeleton, then stereochemistry and isotopes too, then the whole key.
KeyRange inchikey_range(std::string key, std::uint8_t level) {
  // Indexed by level: level 1 keeps 14 characters, level 2 keeps 25 and level 3 the whole key.
  // Level 0, or one past the table, leaves an empty prefix. The key is taken by value, so cutting
  // it leaves the caller's string whole.
  constexpr std::array<std::size_t, 4> kLengthByLevel = {0, 14, 25, kInchikeyLength};
  key.resize(level < kLengthByLevel.size() ? kLengthByLevel.at(level) : 0);
  return KeyRange::prefix(bytes_of(key));
}

std::vector<KeyWalk> inchikey_walks(const Search& search, chem::StructureStores& stores) {
  const SearchOptions& options = search.options;
  const bool key_given = !options.inchikey.empty();
  // Worked out even when the query's hash will serve, because libraries that cannot be searched by
  // hash are still looked up by this key.
  const std::string key = key_given ? options.inchikey
                                    : chem::compute_spectrum_inchikey(stores, search.query)
                                          .value_or(std::string(kNoInchikey));
  const std::string hash(field_text(search.query.compound_hash));
  const bool by_hash = !key_given && has_inchikey_shape(hash);

  KeyWalk keys{FileKind::InchikeyIndex, inchikey_range(key, options.inchikey_level)};
  // The hash may lack the shape of a key; its range then goes unused, since by_hash is false and
  // no library joins this walk.
  KeyWalk hashes{FileKind::CompoundHashIndex, inchikey_range(hash, options.inchikey_level)};
  for (const int library : search.libraries.selection()) {
    const Features features = search.libraries.features_of(library);
    if (needs_stated_precursor(options) && !features.has(Feature::Precursors)) continue;
    // A library marked with unhashed compounds is not searched by hash, but by key if it has that
    // index.
    if (by_hash && features.has(Feature::CompoundHashes) &&
        !features.has(Feature::UnhashedCompounds)) {
      hashes.libraries.push_back(library);
    } else if (features.has(Feature::Inchikeys)) {
      keys.libraries.push_back(library);
    }
  }
  return {keys, hashes};
}

}  // namespace

std::vector<KeyWalk> prepare_key_walks(const Search& search, chem::StructureStores& stores) {
  const bool msms = search.options.letter == SearchLetter::Msms;
  // This comes before the choice of walk, so an MS/MS search by InChIKey is also held to the
  // precursor rule and gets no walks when it fails.
  if (msms && !precursor_will_do(search)) return {};
  if (search.options.inchikey_level != 0) return inchikey_walks(search, stores);
  if (msms) return precursor_walks(search);
  const std::span<const int> selection = search.libraries.selection();
  return {{FileKind::IdIndex, {}, {selection.begin(), selection.end()}}};
}

}  // namespace radida::engine
