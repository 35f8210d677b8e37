// The search codes that read evaluation texts and name suffixes.
#include "search_api/codes/side_records.h"

#include <algorithm>
#include <string>
#include <vector>

#include "storage/library/reading/side_data.h"
#include "storage/spectrum/text_list.h"

namespace radida::api {
namespace {

/// Of an empty text list.
constexpr std::size_t kLeastRoom = 2;

/// A name-suffix record begins with two 16-bit numbers.
constexpr std::size_t kSuffixHeaderSize = 4;

// The size comes from entry_size, so the room must be taken before a function stores a result in
// that field, as read_name_suffix() does.
std::span<char> names_room(const Request& request) {
  return buffer_of(request.names, request.entry_size);
}

// Both must hold: the locator points into the wanted kind of data, and its library has the
// feature. The library is asked only once the kind fits.
bool locates(const LibrarySet& libraries, Locator locator, FileKind data, Feature feature) {
  return data_kind_of(locator) == data && libraries.features_of(locator.library).has(feature);
}

/// NotDone when the locator names no spectrum of a library that has such texts.
Result<std::vector<std::string>> evaluation_texts(LibrarySet& libraries, Locator locator) {
  // The callers tell the two failures apart: NotDone means that there are no such texts to look
  // for, and NotRead that the record could not be read.
  if (!locates(libraries, locator, FileKind::SpectrumData, Feature::EvaluationTexts)) {
    return Status::NotDone;
  }
  const Result<FixedPart> fixed = read_fixed_part(libraries, locator);
  if (!fixed) return Status::NotRead;
  // The texts are found by the spectrum's id, not by its locator. The id is in the record's fixed
  // part and depends on the kind of library, which is why that part is read first.
  return read_evaluation_texts(libraries, locator.library,
                               fixed->id(libraries.kind_of(locator.library)));
}

bool locates_name_suffix(const LibrarySet& libraries, Locator locator) {
  return locates(libraries, locator, FileKind::NameSuffixData, Feature::LongNameSort);
}

/// Clears the answer of an earlier call, then reads the record.
Status read_suffix_record(LibrarySet& libraries, Request& request, Bytes& record) {
  // Clearing comes before the reading, so a failed read leaves an empty answer and not that of an
  // earlier call. A record without bytes counts as not read.
  std::ranges::fill(names_room(request), '\0');
  request.out_size = 0;
  const bool read = libraries.read_record(request.locator, record) == Status::Ok;
  return read && !record.empty() ? Status::Ok : Status::NotRead;
}

// A record longer than the room is cut: of 10 bytes, a room of 4 receives the first 4.
void copy_start(ByteView record, std::span<char> room) {
  std::ranges::copy(text_of(record).substr(0, room.size()), room.begin());
}

}  // namespace

Status read_evaluation(Engine& engine, Request& request) {
  const std::span<char> room = names_room(request);
  if (room.size() < kLeastRoom) return Status::Ok;
  const Result<std::vector<std::string>> texts =
      evaluation_texts(engine.libraries, request.locator);
  // Having no such texts is a normal answer here: the host gets an empty list, a count of 0 and
  // Ok.
  if (!texts && texts.error() == Status::NotDone) {
    clear_text_list(room);
    request.out_size = 0;
    return Status::Ok;
  }
  // An unread record leaves the buffer and the count as the host had them.
  if (!texts) return texts.error();
  request.out_size = 0;
  // A room that can hold an empty list but is below this least size gets a count of 0, and the
  // buffer is not written.
  if (room.size() < kLeastEvaluationRoom) return Status::Ok;
  // With 5 texts of which 3 fit, out_size becomes 3 and the answer is TextsLeftOut.
  request.out_size = static_cast<std::uint32_t>(fill_text_list(*texts, room));
  return request.out_size < texts->size() ? Status::TextsLeftOut : Status::Ok;
}

// The steps follow read_evaluation(), but the answers differ: a room that is too small and a
// locator without texts give NotDone here, and an unread record sets out_size to 0.
Status measure_evaluation(Engine& engine, Request& request) {
  const std::span<char> room = names_room(request);
  if (room.size() < kLeastRoom) return Status::NotDone;
  const Result<std::vector<std::string>> texts =
      evaluation_texts(engine.libraries, request.locator);
  if (!texts && texts.error() == Status::NotDone) {
    clear_text_list(room);
    request.out_size = 0;
    return Status::NotDone;
  }
  if (!texts) {
    request.out_size = 0;
    return texts.error();
  }
  if (room.size() < kLeastEvaluationRoom) return Status::NotDone;
  clear_text_list(room);
  // One byte is for the end of the list and one more for the end of each text, so texts of 3 and 5
  // characters need 1 + 4 + 6 = 11 bytes.
  std::size_t size = 1;
  for (const std::string& text : *texts) size += text.size() + 1;
  request.out_size = static_cast<std::uint32_t>(size);
  return Status::Ok;
}

Status read_raw_name_suffix(Engine& engine, Request& request) {
  if (!has_option(request, RADIDA_NAMES_LONG_KEYS)) return Status::NotDone;
  const std::span<char> room = names_room(request);
  if (room.size() < kLeastRoom) return Status::Ok;
  clear_text_list(room);
  if (!locates_name_suffix(engine.libraries, request.locator)) return Status::Ok;

  Bytes record;
  const Status status = read_suffix_record(engine.libraries, request, record);
  if (status != Status::Ok) return status;
  // Room for just the header asks for just that.
  if (record.size() > room.size() && room.size() != kSuffixHeaderSize) return Status::NotRead;
  // What gets here either fits or is cut to the header. A record of 40 bytes is copied whole into
  // a room of 64 and as 4 bytes into a room of 4, while a room of 20 has already been answered
  // with NotRead.
  copy_start(record, room);
  request.out_size = static_cast<std::uint32_t>(std::min(record.size(), room.size()));
  return Status::Ok;
}

Status read_name_suffix(Engine& engine, Request& request) {
  if (!has_option(request, RADIDA_NAMES_LONG_KEYS)) return Status::NotDone;
  const std::span<char> room = names_room(request);
  if (!locates_name_suffix(engine.libraries, request.locator)) {
    request.entry_size = 0;
    return Status::Ok;
  }
  Bytes record;
  const Status status = read_suffix_record(engine.libraries, request, record);
  // After a good read the header reader gets exactly four bytes, and after a failed one none.
  record.resize(status == Status::Ok ? kSuffixHeaderSize : 0);
  copy_start(record, room);
  ByteReader header(record);
  // The two numbers are read one after the other, so their order matters. A first number of 0
  // makes the second 0 too and answers NotRead. entry_size may be overwritten by now, as the room
  // was taken from it earlier.
  request.out_size = header.u16();
  request.entry_size = request.out_size == 0 ? 0 : header.u16();
  return request.out_size == 0 ? Status::NotRead : Status::Ok;
}

}  // namespace radida::api
