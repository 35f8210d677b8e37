// What a library keeps about a spectrum outside its data record.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "storage/library/records/data_record.h"
#include "storage/library/set/library_set.h"
#include "storage/spectrum/record.h"
#include "storage/spectrum/ri/retention_index.h"

namespace radida {

/// Reads no more of a data record than its identifiers.
Result<FixedPart> read_fixed_part(LibrarySet& libraries, Locator locator);

/// Makes `record` the record that an index keyed by spectrum ID has for that ID, if it has one.
bool read_side_record(LibrarySet& libraries, int library, FileKind index, std::uint32_t id,
                      Bytes& record);

PackedRiSet read_ri_values(LibrarySet& libraries, int library, std::uint32_t id);

/// Fills the ridata buffer of a user library's spectrum and sets its count and size.
void read_ridata(LibrarySet& libraries, const Library& library, SpectrumRecord& spectrum);

/// Room for a text of one character and the list's end. A smaller buffer takes no evaluation
/// text, and is left as it was.
constexpr std::size_t kLeastEvaluationRoom = 3;

/// The newest first. Texts that are empty are left out.
std::vector<std::string> read_evaluation_texts(LibrarySet& libraries, int library,
                                               std::uint32_t id);

/// Makes `out` a text list of as many of the texts as fit, and gives that number.
std::size_t fill_text_list(std::span<const std::string> texts, std::span<char> out);

/// Replaces the comment of a spectrum that was read from a main or CAS-linked library by its
/// contributor text, or by nothing.
void read_contributor_text(LibrarySet& libraries, SpectrumRecord& spectrum);

/// The spectra of the first CAS-linked library that have that CAS number; gives how many.
std::size_t find_cas_linked_spectra(LibrarySet& libraries, std::uint32_t cas,
                                    std::span<Locator> out);

/// The ID of the first spectrum with that CAS number, or 0.
std::uint32_t cas_to_id(LibrarySet& libraries, int library, std::uint32_t cas);

}  // namespace radida
