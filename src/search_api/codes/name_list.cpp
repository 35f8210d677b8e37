// Search codes of the sorted name list.
#include "search_api/codes/name_list.h"

#include <algorithm>

#include "lookup/names/name_key.h"
#include "lookup/names/name_search.h"

namespace radida::api {
namespace {

using lookup::NameAction;

/// Only a list with positions can be of another library than the main one.
bool names_library(const Request& request) {
  return request.probabilities != nullptr && request.library_count == 1;
}

// A null result makes name_search() answer BadArgument. The request is changed on one path: a host
// that passes one library but no probabilities array gets the main library's number and kind
// written over the one it passed. With a library count of 0 or 2 the main library is searched as
// well, but nothing is written back.
const Library* choose_library(const LibrarySet& libraries, Request& request) {
  if (names_library(request)) {
    return libraries.find(request.library_indexes[0]);
  }
  const Library* main = libraries.first_of_kind(LibraryKind::Main);
  if (main != nullptr && request.library_count == 1) {
    request.library_indexes[0] = main->number;
    request.library_kinds[0] = RADIDA_MAIN_LIBRARY;
  }
  return main;
}

lookup::NameQuery query_of(const Request& request, NameAction action) {
  lookup::NameQuery query{
      .action = action,
      .text = request_text(request),
      .order = {.alphabetic = has_option(request, RADIDA_NAMES_ALPHABETIC),
                .long_keys = has_option(request, RADIDA_NAMES_LONG_KEYS)},
      .max_names = request.max_hits,
      .with_positions = request.probabilities != nullptr,
      .library_named = names_library(request),
  };
  // For Locate the two arrays are input first and output later: row 0 brings the sought number and
  // the top offset, and store_listing() overwrites the same row. The query must therefore be built
  // before a listing is stored.
  if (action == NameAction::Locate && request.scores != nullptr && query.with_positions) {
    query.sought_number = request.scores[0];
    query.top_offset = request.probabilities[0];
  }
  return query;
}

void store_numbers(Request& request, std::size_t row, std::uint32_t number, std::int32_t position) {
  if (request.scores != nullptr) request.scores[row] = static_cast<std::int32_t>(number);
  if (request.probabilities != nullptr) request.probabilities[row] = position;
}

// The names lie in out_text in slots of entry_size bytes, so with an entry size of 32 the name of
// row 2 starts at byte 64. A negative entry size counts as 0, which leaves each slot without room.
void store_listing(Request& request, const lookup::NameListing& listing) {
  const auto entry_size = static_cast<std::size_t>(std::max(0, std::int32_t{request.entry_size}));
  for (std::size_t row = 0; row < listing.entries.size(); ++row) {
    const auto& [listed, position] = listing.entries[row];
    store_numbers(request, row, listed.number, static_cast<std::int32_t>(position));
    // A row without a value keeps what the host had in second_scores.
    if (request.second_scores != nullptr && listed.value)
      request.second_scores[row] = *listed.value;
    if (request.out_text != nullptr) {
      copy_bounded({request.out_text + row * entry_size, entry_size}, listed.name);
    }
  }
  request.count = static_cast<std::int32_t>(listing.entries.size());

  if (listing.last_position) request.work.words.position = *listing.last_position;
  // An absent last position does not equal 0 here, so this needs a position that was really
  // reported as 0. It replaces the numbers of row 0 after the loop has written them, and max_hits
  // has to leave room for that row.
  if (listing.last_position == 0U && request.max_hits > 0) store_numbers(request, 0, 0, 0);
  if (listing.steps_not_made) request.work.words.offset = *listing.steps_not_made;
  // The located name comes last because it takes row 0 from whatever was stored there before.
  if (listing.located) {
    store_numbers(request, 0, listing.located->number, listing.located->offset_not_moved);
  }
}

Status name_search(Engine& engine, Request& request, NameAction action) {
  // A negative max_hits is a command to free the caches, not a size. It returns before count or
  // any other part of the request changes.
  if (static_cast<std::int32_t>(request.max_hits) < 0) {
    engine.names.free_caches();
    return Status::Ok;
  }
  request.count = 0;
  const Library* library = choose_library(engine.libraries, request);
  if (library == nullptr) return Status::BadArgument;

  lookup::NameListing listing;
  const Status status =
      engine.names.name_search(engine.libraries, *library, query_of(request, action),
                               progress_channel(engine, request), listing);
  // The listing is stored before the status is looked at, so rows found before a failure still
  // reach the host. Only a successful Locate then has its count set to 1.
  store_listing(request, listing);
  if (listing.located && status == Status::Ok) request.count = 1;
  return status;
}

}  // namespace

Status list_names(Engine& engine, Request& request) {
  return name_search(engine, request, NameAction::Open);
}

Status list_next_names(Engine& engine, Request& request) {
  return name_search(engine, request, NameAction::Forwards);
}

Status list_previous_names(Engine& engine, Request& request) {
  return name_search(engine, request, NameAction::Backwards);
}

Status locate_name(Engine& engine, Request& request) {
  return name_search(engine, request, NameAction::Locate);
}

Status make_name_key(Engine& /*engine*/, Request& request) {
  constexpr std::uint32_t kKnownOptions = RADIDA_KEY_FORM_MASK | RADIDA_NAMES_LONG_KEYS |
                                          RADIDA_KEY_KEEP_SUFFIX | RADIDA_KEY_REFUSE_TAGS;
  // The form is a number held in the masked bits of the option word, while the other three options
  // are flags of their own.
  const lookup::NameKeyOptions options{
      .form = static_cast<lookup::NameKeyForm>(request.option_word & RADIDA_KEY_FORM_MASK),
      .long_key = has_option(request, RADIDA_NAMES_LONG_KEYS),
      .keep_suffix = has_option(request, RADIDA_KEY_KEEP_SUFFIX),
      .refuse_tags = has_option(request, RADIDA_KEY_REFUSE_TAGS),
  };
  const std::span<char> out = buffer_of(request.out_text, request.entry_size);
  const lookup::NameKey key =
      (request.option_word & ~kKnownOptions) == 0
          ? lookup::make_name_key(request_text(request), options, out.size())
          : lookup::NameKey{};
  // The key has to be made before this line, because the request's text is replaced here by its
  // form with Greek codes as words.
  copy_bounded(request.text, greek_codes_to_words(request_text(request)));
  // Clearing the whole buffer first leaves zeros behind a key that is shorter than the room. The
  // copy checks no size itself, so key.text must fit the size that was given to
  // lookup::make_name_key().
  std::ranges::fill(out, '\0');
  std::ranges::copy(key.text, out.begin());
  // entry_size goes in as the size of out_text and comes out as the key's length. A host that
  // calls again with the same request must set it anew.
  request.entry_size = static_cast<std::int32_t>(key.length);
  return key ? Status::Ok : Status::NotDone;
}

}  // namespace radida::api
