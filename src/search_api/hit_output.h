// The request's arrays for hits: which of them the host has given, and filling them.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/hits/hit_list.h"
#include "search_api/request.h"

namespace radida::api {

/// SIZE_MAX when the host sets no limit.
inline std::size_t hit_limit_of(const Request& request) {
  return request.max_hits == 0 ? SIZE_MAX : request.max_hits;
}

engine::ListOptions list_options_of(const Request& request);

/// Sets count and fills every array that is given. Columns without values or array are struck out.
void write_hit_list(const engine::HitList& list, const SearchOptions& options, Request& request);

/// Fills the first entry of the arrays for scores, columns and coverage.
void write_single_comparison(const engine::HitValues& values, const SearchOptions& options,
                             Request& request);

/// How many entries the names buffer has, by its stated size.
std::size_t hit_name_room(const Request& request);

/// Fills entry `index` of the names buffer, which must have room for it. A name that takes the
/// whole entry has no NUL.
void put_hit_name(const Request& request, std::size_t index, std::string_view name);

/// Sets an element of one of the host's arrays, if it has given that array.
template <typename Element, typename Value>
void put(Element* array, std::size_t index, const Value& value) {
  if (array != nullptr) array[index] = value;
}

}  // namespace radida::api
