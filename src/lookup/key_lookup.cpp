// Finding spectra by one key.
#include "lookup/key_lookup.h"

#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "lookup/list_file.h"
#include "storage/library/keys/index_keys.h"
#include "storage/library/keys/key_search.h"
#include "storage/spectrum/names/name_hash.h"

namespace radida::lookup {
namespace {

// Turns a request text into an index number, searches for that number and copies the hits into the
// caller's span. id_list_search passes either the text itself or the lines of a list file to
// lookup_key_batch, which runs a KeySearch over a range of one number and drains it through
// collect. IdWalk uses the same drain over a range without an upper limit and remembers where its
// next call starts.
constexpr std::size_t kMaxEntryLength = 511;

bool is_cas_index(FileKind index) {
  return index == FileKind::CasIndex || index == FileKind::SecondCasIndex;
}

std::uint32_t number_of_text(FileKind index, std::string_view text) {
  if (index == FileKind::NameIndex) return name_hash_key(text);
  if (index == FileKind::FormulaIndex) return name_hash(text);
  return leading_unsigned(text);
}

/// "50-00-0 formaldehyde" becomes "50000".
std::string cas_digits(std::string_view entry) {
  take_while(entry, is_blank);
  std::string digits(take_while(entry, [](char c) { return is_digit(c) || c == '-'; }));
  std::erase(digits, '-');
  return digits;
}

// A count below out.size() means that the search ran out; IdWalk relies on this.
std::size_t collect(KeySearch& search, std::span<Locator> out) {
  std::size_t count = 0;
  while (count < out.size()) {
    const std::optional<Locator> found = search.next();
    if (!found) break;
    out[count++] = *found;
  }
  return count;
}

}  // namespace

std::optional<Locator> find_by_key_text(LibrarySet& libraries, FileKind index,
                                        std::string_view text, int library) {
  return exact_key_search(libraries, index, number_key(index, number_of_text(index, text)),
                          library);
}

std::size_t lookup_key_batch(LibrarySet& libraries, FileKind index, std::string_view text,
                             std::span<Locator> out) {
  const std::uint32_t number = number_of_text(index, text);
  // 65535 is still searched; 65536 ends here, before a key range is made from it.
  if (index == FileKind::WeightIndex && number > UINT16_MAX) return 0;
  KeySearch search(libraries, index, number_range(index, number, number));
  return collect(search, out);
}

std::size_t id_list_search(LibrarySet& libraries, FileKind index, std::string_view text,
                           std::span<Locator> out) {
  const auto look_up = [&](std::string_view entry, std::span<Locator> room) {
    return lookup_key_batch(libraries, index, is_cas_index(index) ? cas_digits(entry) : entry,
                            room);
  };
  // A formula is taken literally even if it begins with "F=". In the other indexes, a list file
  // that cannot be opened makes the whole text the key.
  auto file = index == FileKind::FormulaIndex ? std::nullopt : open_list_file(text);
  if (!file) return look_up(text, out);

  std::size_t count = 0;
  // Testing the room first avoids reading a line that could not be answered. With room for 10 and
  // 4 hits so far, the next line may add 6.
  for (std::string line; count < out.size() && file->read_raw_line(line, kMaxEntryLength);) {
    count += look_up(line, out.subspan(count));
  }
  return count;
}

std::size_t IdWalk::next_batch(LibrarySet& libraries, std::string_view text,
                               std::span<Locator> out) {
  if (!text.empty()) next_id_ = static_cast<std::uint32_t>(leading_int(text));
  // An empty span would otherwise pass for a full batch below, and the key would be read before
  // any next().
  if (out.empty()) return 0;
  KeySearch search(libraries, FileKind::IdIndex,
                   number_range(FileKind::IdIndex, next_id_, UINT32_MAX));
  const std::size_t count = collect(search, out);
  // A full batch ending at ID 120 goes on at 121.
  next_id_ = count < out.size() ? UINT32_MAX : number_of_key(FileKind::IdIndex, search.key()) + 1;
  return count;
}

}  // namespace radida::lookup
