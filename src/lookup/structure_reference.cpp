// Finding where the structure of a spectrum is stored.
#include "lookup/structure_reference.h"

#include "base/text.h"
#include "storage/library/keys/index_keys.h"
#include "storage/library/keys/key_search.h"
#include "storage/library/reading/spectrum_reader.h"
#include "storage/library/records/data_record.h"

namespace radida::lookup {
namespace {

// Works out where a spectrum's structure is kept by trying, in turn, the reference itself, the
// main library's structure indexes by spectrum ID and by CAS key, and the spectrum's data record,
// which may supply a structure number, a CAS number or the formula. A hit in an index becomes a
// main store reference with the position found and the library searched. The lookups answer with
// nothing on a miss, and the caller then clears its reference.
std::optional<StructureRef> find_main_structure(LibrarySet& libraries, FileKind index,
                                                std::uint32_t number, int library) {
  const auto found = exact_key_search(libraries, index, number_key(index, number), library);
  if (!found) return std::nullopt;
  return StructureRef{static_cast<std::int32_t>(found->position), RADIDA_STORE_MAIN,
                      static_cast<std::uint8_t>(library)};
}

/// The spectrum ID that a reference holds in place of a position, or 0.
std::uint32_t held_id(StructureRef ref) {
  return ref.number < 0 ? static_cast<std::uint32_t>(ref.number) & ~kIdMark : 0;
}

/// Completes a reference that needs no search, and tells whether it is one.
bool stands(LibrarySet& libraries, StructureRef& ref) {
  if (ref.number == 0) return false;
  const LibraryKind library = libraries.kind_of(ref.library);
  // The library settles an undecided kind. Whatever is not a main library becomes a library
  // reference, which the switch below then accepts only for a user library.
  if (ref.kind == RADIDA_STORE_UNDECIDED) {
    ref.kind = library == LibraryKind::Main ? RADIDA_STORE_MAIN : RADIDA_STORE_LIBRARY;
  }
  switch (ref.kind) {
    case RADIDA_STORE_MAIN:
      // This can change `ref`: an ID is exchanged for a position or, if it has no structure, the
      // number is set to 0.
      return library == LibraryKind::Main && resolve_main_id_locator(libraries, ref) == Status::Ok;
    case RADIDA_STORE_LIBRARY:
      return is_user_library(library);
    // These kinds are accepted as they are, whatever the library, with no lookup of the number.
    case RADIDA_STORE_TEMPORARY:
    case RADIDA_STORE_USER:
    case RADIDA_STORE_SLOT:
      return true;
    default:
      return false;
  }
}

/// A position that is marked as an ID is none.
bool has_position(const SpectrumClues& clues) {
  return clues.position != 0 && (clues.position & kIdMark) == 0;
}

std::optional<StructureRef> find_by_keys(LibrarySet& libraries, const SpectrumClues& clues) {
  const LibraryKind library = libraries.kind_of(clues.library);
  if (library == LibraryKind::Main && clues.id != 0) {
    const auto found =
        find_main_structure(libraries, FileKind::StructureIdIndex, clues.id, clues.library);
    if (found) return found;
  }
  // A user's own drawing comes before the main library's.
  const bool may_have_own = is_user_library(library) && (clues.id != 0 || has_position(clues));
  // For a user's spectrum, nothing means "look in the record": find_by_record reads the structure
  // number there and tries the CAS key only after it. Searching by CAS here would let the main
  // library's structure win.
  return may_have_own ? std::nullopt : find_structure_by_cas(libraries, clues.cas);
}

std::optional<StructureRef> find_by_record(LibrarySet& libraries, const SpectrumClues& clues,
                                           std::span<char> formula) {
  if (libraries.find(clues.library) == nullptr) return std::nullopt;
  std::optional<Locator> locator;
  // A position gives the locator directly, so the ID is looked up only when there is no usable
  // position.
  if (has_position(clues)) {
    locator = make_locator(clues.position, FileKind::IdIndex, clues.library);
  } else if (clues.id != 0) {
    locator = find_spectrum(libraries, clues.library, clues.id);
  }
  Bytes record;
  if (!locator ||
      libraries.read_record(*locator, record, libraries.settings().sizes.record) != Status::Ok) {
    return std::nullopt;
  }
  ByteReader reader(record);
  const RecordHead head = read_record_head(reader);
  if (!reader.ok()) return std::nullopt;

  if (is_user_library(libraries.kind_of(clues.library)) && head.links.structure_number != 0) {
    return StructureRef{head.links.structure_number, RADIDA_STORE_LIBRARY,
                        static_cast<std::uint8_t>(clues.library)};
  }
  // The caller's key wins, and the record supplies one only where that is 0. A record without a
  // CAS number but with catalogue number 1234 gives -1234.
  const std::int32_t cas =
      clues.cas != 0 ? clues.cas : cas_or_catalogue_key(head.fixed.cas, head.fixed.library_number);
  const std::optional<StructureRef> found = find_structure_by_cas(libraries, cas);
  // The formula is handed out only when the CAS search fails too; resolve_structure_reference
  // tells NotFound from NotRead by it.
  if (!found) copy_bounded(formula, head.formula);
  return found;
}

}  // namespace

// The values must stay in the order of the members of SpectrumClues: ID, library, position, CAS
// key.
SpectrumClues clues_of(const SpectrumRecord& spectrum, const LibrarySet& libraries) {
  return {spectrum_record_id(spectrum, libraries), spectrum.locator.library,
          spectrum.locator.position, cas_or_catalogue_key(spectrum.cas, spectrum.library_number)};
}

Status resolve_structure_reference(LibrarySet& libraries, const SpectrumClues& clues,
                                   StructureRef& ref, std::span<char> formula) {
  // Cleared before anything can return, because an empty formula at the end means that no record
  // supplied one.
  if (!formula.empty()) formula.front() = '\0';
  // Read before stands() runs, since that call wipes the ID from the reference when it finds no
  // structure.
  const std::uint32_t tried_id = ref.kind == RADIDA_STORE_LIBRARY ? 0 : held_id(ref);
  if (stands(libraries, ref)) return Status::Ok;

  std::optional<StructureRef> found = find_by_keys(libraries, clues);
  // An ID that had no structure is worth a search for its record only for the formula's sake.
  const bool spent = libraries.kind_of(clues.library) == LibraryKind::Main &&
                     !has_position(clues) && clues.id == tried_id && formula.empty();
  // With ID 7 in both the reference and the clues, no position and no formula wanted, the record
  // is not read. Two zeros match as well: with neither ID nor position there is no record to find.
  if (!found && !spent) found = find_by_record(libraries, clues, formula);

  ref = found.value_or(StructureRef{});
  if (found) return Status::Ok;
  return field_text(formula).empty() ? Status::NotRead : Status::NotFound;
}

Status resolve_main_id_locator(LibrarySet& libraries, StructureRef& ref) {
  // Ok here also covers references that need no work, so it does not prove that a structure
  // exists.
  if (ref.number >= 0 || libraries.kind_of(ref.library) != LibraryKind::Main) return Status::Ok;
  const auto found =
      find_main_structure(libraries, FileKind::StructureIdIndex, held_id(ref), ref.library);
  // An unresolved reference still names its library.
  ref = found.value_or(StructureRef{.number = 0, .kind = 0, .library = ref.library});
  return found ? Status::Ok : Status::NotFound;
}

std::optional<StructureRef> find_structure_by_cas(LibrarySet& libraries, std::int32_t cas) {
  const Library* main = libraries.first_of_kind(LibraryKind::Main);
  if (main == nullptr || cas == 0) return std::nullopt;
  // A negative key wraps to unsigned: -1234 is sought as 4294966062.
  return find_main_structure(libraries, FileKind::StructureCasIndex,
                             static_cast<std::uint32_t>(cas), main->number);
}

}  // namespace radida::lookup
