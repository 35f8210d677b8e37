// The synonyms of a stored spectrum. A user library has them in the data record; the others share
// the main library's synonym file.
#pragma once

#include <cstdint>
#include <string_view>

#include "storage/library/reading/read_options.h"
#include "storage/library/set/library_set.h"
#include "storage/spectrum/record.h"

namespace radida {

/// Fills the tag area and tags_count of a spectrum that was read before. Of the flags only
/// SynonymFallback counts.
void read_spectrum_synonyms(LibrarySet& libraries, SpectrumRecord& spectrum,
                            const ReadOptions& options);

/// The same for a caller who has the names text of the data record at hand.
void read_spectrum_synonyms(LibrarySet& libraries, SpectrumRecord& spectrum,
                            const ReadOptions& options, std::string_view names);

/// Sets tags_count of a main or CAS-linked library's spectrum, and leaves the tag area empty.
void count_main_synonyms(LibrarySet& libraries, SpectrumRecord& spectrum);

/// False for the entries that begin with one of !"#$%& and are a marker or a key with a value.
bool counts_as_synonym(std::string_view text);

}  // namespace radida
