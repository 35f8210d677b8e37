// "struct.db": the packed structures of the first main library.
#include "chem/main_structures/struct_db.h"

#include <array>
#include <string>
#include <utility>

#include "base/text.h"
#include "chem/main_structures/derivatization.h"

namespace radida::chem {
namespace {

// Reads entries of the structure file at offsets that the caller supplies, and joins a structure
// with the derivative stored right after it. StructDb::read() opens the file when needed, reads a
// length and a body, and leaves the decoding to unpack_structure(). The pair reader passes the
// first entry's next_offset back to read(), and turns the second entry's group code into text.
std::string derivative_text(ByteView code, std::size_t capacity) {
  constexpr std::string_view kPrefix = "+ ";
  constexpr std::size_t kLeastRoom = 4;
  if (capacity < kPrefix.size() + kLeastRoom) return {};
  // A capacity of 10 leaves 10 - 2 - 1 = 7 characters for the groups.
  const std::string groups = format_derivatization_text(code, capacity - kPrefix.size() - 1);
  return groups.empty() ? groups : std::string(kPrefix) + groups;
}

}  // namespace

// A failure is not remembered, so the next read tries again.
bool StructDb::open() {
  if (file_) return true;
  const Library* main = libraries_.first_of_kind(LibraryKind::Main);
  if (main == nullptr) return false;
  if (const auto path = main->path("struct.db")) file_ = platform::File::open(*path);
  return file_.has_value();
}

Result<StructDb::Entry> StructDb::read(std::uint64_t offset, StructureRecord& structure) {
  // Cleared before anything can fail, and because unpack_structure() needs a record that is all
  // zero.
  structure = {};
  if (!open()) return Status::NoMainStructures;

  std::array<std::byte, sizeof(std::uint16_t)> length{};
  // An unreadable length counts as an empty entry, like a length of zero; a body that is cut short
  // is a failure.
  if (!file_->read_exactly(offset, length)) return Status::EmptyStructure;
  Bytes body(ByteReader(length).u16());
  if (body.empty()) return Status::EmptyStructure;
  if (!file_->read_exactly(offset + length.size(), body)) return Status::Failed;

  // A damaged entry leaves what was decoded of it in the record.
  Result<Trailer> trailer = unpack_structure(body, structure);
  if (!trailer) return trailer.error();
  // An entry at 100 with a body of 50 bytes is followed by one at 100 + 2 + 50 = 152.
  return Entry{std::move(*trailer), offset + length.size() + body.size()};
}

StructurePair read_struct_db_pair(StructDb& file, std::uint64_t offset,
                                  std::span<StructureRecord, 2> structures, std::span<char> text) {
  // Cleared here because the early returns below never reach the read that would clear it.
  structures[1] = {};
  const Result<StructDb::Entry> first = file.read(offset, structures[0]);
  if (!first || first->trailer.kind == TrailerKind::None) return {first.error()};
  // The derivative is only read for a caller who takes its text.
  if (text.data() == nullptr) return {Status::Ok};
  // A caller with a text buffer must start at the structure, not at its derivative.
  if (first->trailer.kind != TrailerKind::DerivativeFollows) return {Status::BadArgument};

  const Result<StructDb::Entry> second = file.read(first->next_offset, structures[1]);
  if (!second) return {Status::IncompletePair};
  const Trailer& trailer = second->trailer;
  // The second entry's kind is not tested. One that is no derivative has an empty code, which
  // gives no text and so IncompletePair.
  const std::string groups = derivative_text(trailer.derivatization_code, text.size());
  copy_bounded(text, groups);
  // The kind and id are handed over even when the text is missing.
  return {groups.empty() ? Status::IncompletePair : Status::Ok, trailer.kind, trailer.spectrum_id};
}

}  // namespace radida::chem
