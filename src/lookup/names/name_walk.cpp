// One call's moves in a library's sorted name list.
#include "lookup/names/name_walk.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"

namespace radida::lookup {
namespace {

// Carries out one request on a sorted name list. run chooses the move from the action and from
// whether the text is a command, and the moves find their starting entry by key. list then reads
// the names, attaches positions if there is a page, and keeps place_ up to date, from which the
// next call continues. Each step can be cancelled through the notice.
constexpr std::size_t kMaxListedNames = 32767;

/// The number of a text that is a CR and a number, rather than a name.
std::optional<std::int32_t> position_command(std::string_view text) {
  if (!consume(text, "\r")) return std::nullopt;
  return leading_int(text);
}

}  // namespace

Status NameWalk::run(const NameQuery& query) {
  const std::size_t max_names = std::min(query.max_names, kMaxListedNames);
  const std::optional<std::int32_t> command = position_command(query.text);
  switch (query.action) {
    case NameAction::Open:
      return command ? open_at_position(*command, max_names) : open_at_name(query.text, max_names);
    case NameAction::Forwards:
      // Scrolling needs a page; without one, a command just turns to the next page.
      return command && page_ != nullptr ? scroll(*command, max_names)
                                         : turn_page(Direction::Forwards, max_names);
    case NameAction::Backwards:
      return turn_page(Direction::Backwards, max_names);
    case NameAction::Locate:
      return locate(query);
  }
  return Status::BadArgument;
}

Status NameWalk::open_at_name(std::string_view name, std::size_t max_names) {
  const isam::Key key = search_key(name);
  const Result<std::uint32_t> position =
      page_ == nullptr ? 0U : page_->position_of(key, index_, notice_);
  if (!position) return position.error();
  const Status status = list(entry_before(key), Direction::Forwards, max_names);
  // The scroll bar shows where the name that was typed would stand.
  if (!listing_.entries.empty()) listing_.entries.front().position = *position;
  return status;
}

Status NameWalk::open_at_position(std::int32_t position, std::size_t max_names) {
  if (page_ == nullptr) return Status::BadArgument;
  // A plain cast would turn -1 into the largest number, which sample() would take for the last
  // key.
  const Result<isam::Key> key = page_->sample(saturate<std::uint32_t>(position), index_, notice_);
  if (!key) return key.error();
  return list(index_.at_or_after(*key), Direction::Forwards, max_names);
}

Status NameWalk::scroll(std::int32_t steps, std::size_t max_names) {
  // Set in advance, so that it stands after an early return and whenever the old top is gone.
  listing_.steps_not_made = NameListing::kTopLost;
  isam::Entry top = index_.at_or_after(place_.top);
  if (!top) top = index_.last();
  if (!top) return Status::KeyLost;

  // If the old top was removed, the search lands on the following key or on the last one. The
  // scroll still takes place from there, but its count would mean nothing to the host.
  const bool found_again = std::ranges::equal(top.key, place_.top);
  // Scrolling by -10 with 3 names above leaves -7, which is reported as 7. The 64-bit type lets
  // std::abs take even the lowest 32-bit value.
  const std::int64_t not_made = move(top, steps);
  if (found_again) listing_.steps_not_made = saturate<std::int32_t>(std::abs(not_made));
  return list(top, Direction::Forwards, max_names);
}

Status NameWalk::turn_page(Direction direction, std::size_t max_names) {
  const isam::Entry last_listed = index_.at_or_after(place_.last_listed);
  // The stored entry was already listed, so the page begins with its neighbour. If the look-up
  // finds nothing, list receives that result and tells a failure from a plain end.
  return list(last_listed ? neighbour(last_listed.key, direction) : last_listed, direction,
              max_names);
}

Status NameWalk::locate(const NameQuery& query) {
  if (page_ == nullptr || query.max_names != 1 || query.sought_number == 0) {
    return Status::BadArgument;
  }
  const isam::Key key = search_key(query.text);
  // Without the bytes after the value, entries that share a name compare as equal and are told
  // apart by their ID.
  const ByteView name = key.view().first(index_.format().value_length());
  LocatedName located;
  isam::Entry reached;
  bool found = false;
  // next() may rely on the cursor here, because the loop does not touch the key page.
  for (isam::Entry entry = entry_before(key); entry && !found; entry = index_.next()) {
    const std::optional<ListedName> listed = names_.read(entry.position);
    if (!listed) return Status::MalformedRecord;
    if (notice_.step()) return Status::Cancelled;
    reached = entry;
    located.number = listed->number;

    const int order = isam::compare_keys(entry.key, name);
    // Beyond the last entry of the name the search stops, but the entry reached still becomes the
    // place, and the host gets it along with KeyLost.
    if (order > 0) break;
    found = order == 0 &&
            (query.sought_number < 0 || std::cmp_equal(query.sought_number, listed->number));
  }
  if (!reached) return Status::KeyLost;

  // Must be stored before move() changes the entry; the top is the entry after the move.
  place_.last_listed = reached.key;
  located.offset_not_moved = move(reached, query.top_offset);
  place_.top = reached.key;
  listing_.located = located;
  return found ? Status::Ok : Status::KeyLost;
}

Status NameWalk::list(isam::Entry entry, Direction direction, std::size_t max_names) {
  // Backwards leaves the top alone, so a later scroll still counts from the old one.
  if (entry && page_ != nullptr && direction == Direction::Forwards) place_.top = entry.key;
  for (; entry && listing_.entries.size() < max_names; entry = neighbour(entry.key, direction)) {
    std::optional<ListedName> name = names_.read(entry.position);
    if (!name) return Status::MalformedRecord;
    const Result<std::uint32_t> position =
        page_ == nullptr ? 0U : page_->position_of(entry.key, index_, notice_);
    if (!position) return position.error();
    if (notice_.step()) return Status::Cancelled;
    listing_.entries.push_back({*std::move(name), *position});
    // Updated only after the name was added, so after a cancelled call the next page follows the
    // last name delivered.
    place_.last_listed = entry.key;
  }
  return entry.failed() ? Status::NameIndexUnusable : Status::Ok;
}

isam::Key NameWalk::search_key(std::string_view name) const {
  // Blanks fill the name up to the value length, as in the stored name keys, before the key gets
  // its full length.
  const isam::Key padded(bytes_of(upper_case(name)), index_.format().value_length(),
                         std::byte{' '});
  return {padded, index_.key_length()};
}

/// A list begins one name early, which shows the user that nothing was missed.
isam::Entry NameWalk::entry_before(const isam::Key& key) {
  const isam::Entry entry = index_.before(key);
  // A name that sorts before all others starts at the first entry. A failure is passed on rather
  // than hidden by a new search.
  return entry || entry.failed() ? entry : index_.first();
}

/// Does not rely on the index's cursor, which the key page moves.
isam::Entry NameWalk::neighbour(const isam::Key& key, Direction direction) {
  if (direction == Direction::Backwards) return index_.before(key);
  const isam::Entry same = index_.at_or_after(key);
  return same ? index_.next() : same;
}

std::int32_t NameWalk::move(isam::Entry& entry, std::int32_t steps) {
  const Direction direction = steps < 0 ? Direction::Backwards : Direction::Forwards;
  // The steps left keep their sign: -3 with two names above returns -1. The entry stays on the
  // last name reached and never becomes empty.
  for (; steps != 0; steps += steps < 0 ? 1 : -1) {
    const isam::Entry further = neighbour(entry.key, direction);
    if (!further) break;
    entry = further;
  }
  return steps;
}

}  // namespace radida::lookup
