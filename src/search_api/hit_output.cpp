// The request's arrays for hits.
#include "search_api/hit_output.h"

#include <algorithm>
#include <cmath>

namespace radida::api {
namespace {

// Carries a hit list, or the values of a single comparison, into the arrays that the host has hung
// on its request. list_options_of reads the same request beforehand, so that the list is made with
// the columns, structures, marks and name length that those arrays call for. Scores and locators
// go by hit index, names into fixed-size entries of one buffer, columns slot by slot, and
// coverages into a counted list in the result block. A null array is skipped, but put knows no
// lengths, so the arrays must have room for the whole list.
std::size_t entry_size_of(const Request& request) {
  return saturate<std::size_t>(request.entry_size);
}

bool is_chosen(const Request& request, std::size_t column) {
  return request.column_set[column][0] != '\0';
}

engine::Column column_at(const Request& request, std::size_t column) {
  return engine::column_named(field_text(request.column_set[column]));
}

void write_columns(const engine::HitList& list, Request& request) {
  for (std::size_t slot = 0; slot < RADIDA_MAX_COLUMNS; ++slot) {
    float* values = request.column_arrays[slot];
    if (!is_chosen(request, slot) || values == nullptr || !list.has_column_values) {
      // Clearing the name also makes is_chosen false for this slot, so a request that is used
      // again no longer asks for the column.
      request.column_set[slot][0] = '\0';
      request.column_info[slot] = 0;
      continue;
    }
    const engine::Column column = column_at(request, slot);
    for (const engine::Hit& hit : list.hits) *values++ = hit.values.columns[column];
  }
}

void write_names(std::span<const engine::Hit> hits, const SearchOptions& options,
                 const Request& request) {
  // Cleared even without room for an entry, so that no earlier search's names are left to read.
  if (request.names == nullptr) return;
  request.names[0] = '\0';
  // Names stop at the smaller of room and hits: an out_size of 100 with an entry_size of 32 has
  // room for 3, so a fourth hit goes unnamed.
  for (std::size_t i = 0; i < std::min(hit_name_room(request), hits.size()); ++i) {
    put_hit_name(request, i,
                 options.letter == SearchLetter::Msms ? hits[i].name.shown : hits[i].name.text);
  }
}

/// Fills the host's list of fragment coverages, as far as it has room. Only annotated searches do.
class CoverageWriter {
 public:
  // list_ stays null unless the search is annotated and the host gave a block, and that null turns
  // add() into a no-op. The host sets the capacity beforehand; the count starts again from zero
  // here.
  CoverageWriter(const SearchOptions& options, const Request& request) {
    const MsmsOptions& msms = options.msms;
    if (options.letter != SearchLetter::Msms || msms.annotation_off || msms.annotation_level == 0)
      return;
    list_ = static_cast<radida_coverage_list*>(request.result_block);
    if (list_ == nullptr) return;
    list_->count = 0;
    list_->has_second_pass = msms.second_pass() ? 1 : 0;
  }

  void add(const engine::HitValues& values) {
    // Read as signed, a capacity with its top bit set is negative and so leaves room for nothing.
    if (list_ == nullptr ||
        static_cast<std::int32_t>(list_->capacity) <= std::int64_t{list_->count})
      return;
    // The entries begin right behind the list header, so the host has to allocate both as one
    // block.
    radida_coverage_entry& entry =
        reinterpret_cast<radida_coverage_entry*>(list_ + 1)[list_->count];
    for (std::size_t i = 0; i < values.coverage.size(); ++i) {
      entry.first_pass[i] = values.coverage[i];
      // Without a second pass this half of the entry keeps whatever the host had in it;
      // has_second_pass tells whether to read it.
      if (list_->has_second_pass != 0) entry.second_pass[i] = values.unshifted_coverage[i];
    }
    list_->count += 1;
  }

 private:
  radida_coverage_list* list_ = nullptr;
};

void put_scores(const Request& request, std::size_t index, const engine::Scores& scores) {
  put(request.scores, index, scores.match);
  put(request.second_scores, index, scores.ranking_reverse);
}

}  // namespace

engine::ListOptions list_options_of(const Request& request) {
  engine::ListOptions options{
      .candidate_order = has_option(request, RADIDA_CANDIDATE_ORDER),
      .max_hits = hit_limit_of(request),
      .with_structures = request.locators2 != nullptr,
      .with_marks = request.hit_marks != nullptr,
  };
  if (request.names != nullptr) options.name_length = entry_size_of(request);
  for (std::size_t slot = 0; slot < RADIDA_MAX_COLUMNS; ++slot) {
    // Unchosen slots are passed over, so the options hold the columns without gaps, in slot order.
    if (is_chosen(request, slot)) options.columns.push_back(column_at(request, slot));
  }
  return options;
}

void write_hit_list(const engine::HitList& list, const SearchOptions& options, Request& request) {
  request.count = static_cast<std::int32_t>(list.hits.size());
  request.top_probability = static_cast<std::uint32_t>(list.top_probability);
  // Made before the loop, so that the coverage count is reset even when the list has no hits.
  CoverageWriter coverage(options, request);
  for (std::size_t i = 0; i < list.hits.size(); ++i) {
    const engine::Hit& hit = list.hits[i];
    put(request.locators, i, hit.locator);
    put_scores(request, i, hit.values.scores);
    put(request.probabilities, i, hit.probability);
    put(request.locators2, i, hit.structure);
    put(static_cast<std::int32_t*>(request.numbers), i, hit.id_word);
    put(request.hit_marks, i, hit.mark);
    coverage.add(hit.values);
  }
  // These follow the ranked hits' entries, so the coverage list can be longer than request.count.
  for (const engine::Hit& hit : list.unranked) coverage.add(hit.values);
  write_names(list.hits, options, request);
  write_columns(list, request);
}

void write_single_comparison(const engine::HitValues& values, const SearchOptions& options,
                             Request& request) {
  // Rounds to the nearest integer with halves going down: 2.5 becomes floor(2.9999), which is 2,
  // while 2.6 becomes 3.
  constexpr double kHalfRoundsDown = 0.4999;
  put_scores(request, 0, values.scores);
  put(request.probabilities, 0, saturate<std::int32_t>(std::floor(values.odds + kHalfRoundsDown)));
  for (std::size_t slot = 0; slot < RADIDA_MAX_COLUMNS; ++slot) {
    if (is_chosen(request, slot))
      put(request.column_arrays[slot], 0, values.columns[column_at(request, slot)]);
  }
  CoverageWriter(options, request).add(values);
}

std::size_t hit_name_room(const Request& request) {
  // The test on entry_size comes first because a zero would otherwise be divided by.
  return request.entry_size > 0 ? request.out_size / entry_size_of(request) : 0;
}

void put_hit_name(const Request& request, std::size_t index, std::string_view name) {
  const std::span entry(request.names + index * entry_size_of(request), entry_size_of(request));
  // copy() returns how many characters it took, at most the entry's size, and the rest is zeroed.
  // In an entry of 8, a name of 3 letters is followed by 5 NULs, and one of 10 is cut to 8.
  std::ranges::fill(entry.subspan(name.copy(entry.data(), entry.size())), '\0');
}

}  // namespace radida::api
