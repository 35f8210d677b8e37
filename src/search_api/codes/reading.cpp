// The search codes that read a stored spectrum, or what a library keeps about one.
#include "search_api/codes/reading.h"

#include <new>

#include "base/numbers.h"
#include "storage/library/reading/references.h"
#include "storage/library/reading/side_data.h"
#include "storage/library/reading/spectrum_reader.h"
#include "storage/library/reading/synonyms.h"

namespace radida::api {
namespace {

using enum ReadFlag;

// The fallback is the one difference from a full read; the form of the names stays the same.
constexpr ReadOptions kFullReadWithFallback = {kFullRead.flags | SynonymFallback, kFullRead.names};

// The reading codes below differ only in the options they pass here. The request must have a
// spectrum to read into, as the pointer is used without a test.
Status read(Engine& engine, Request& request, const ReadOptions& options) {
  try {
    return read_library_spectrum(engine.libraries, request.locator, *request.spectrum, options);
  } catch (const std::bad_alloc&) {
    // A read has one answer for all that it finds no room for.
    return Status::RecordTooLong;
  }
}

// The light codes share this base of flags and the display form of names, and each adds its own
// flags to it.
constexpr ReadOptions light_read(ReadFlags additions) {
  return {additions | Light | Checksum, NameForm::Display};
}

}  // namespace

Status read_spectrum(Engine& engine, Request& request) { return read(engine, request, kFullRead); }

Status read_spectrum_with_fallback(Engine& engine, Request& request) {
  return read(engine, request, kFullReadWithFallback);
}

Status read_light(Engine& engine, Request& request) {
  return read(engine, request, light_read({}));
}

Status read_light_with_counts(Engine& engine, Request& request) {
  return read(engine, request, light_read(SynonymCount));
}

Status read_light_with_tags(Engine& engine, Request& request) {
  return read(engine, request, light_read({SynonymCount, AnnotationTags}));
}

// The light codes build on one another: counts, then tags as well, then the precursor summary on
// top of both.
Status read_light_with_summary(Engine& engine, Request& request) {
  return read(engine, request, light_read({SynonymCount, AnnotationTags, PrecursorSummary}));
}

// The answer is Ok whatever the reading finds, so the host has to look at the spectrum itself to
// learn whether synonyms came. The spectrum must be set.
Status read_synonyms(Engine& engine, Request& request) {
  read_spectrum_synonyms(engine.libraries, *request.spectrum, kFullRead);
  return Status::Ok;
}

Status read_synonyms_with_fallback(Engine& engine, Request& request) {
  read_spectrum_synonyms(engine.libraries, *request.spectrum, kFullReadWithFallback);
  return Status::Ok;
}

Status read_sample_info(Engine& engine, Request& request) {
  // Without a spectrum there is nothing to add to, and the call does nothing.
  if (request.spectrum != nullptr) read_references(engine.libraries, *request.spectrum);
  return Status::Ok;
}

Status measure_sample_info(Engine& engine, Request& request) {
  if (request.spectrum != nullptr) measure_references(engine.libraries, *request.spectrum);
  return Status::Ok;
}

Status find_cas_linked(Engine& engine, Request& request) {
  // The CAS number is taken from the start of the request's text.
  const std::uint32_t cas = leading_unsigned(request_text(request));
  // The search gets the whole locator list as room and count is replaced, so hits of an earlier
  // search are not kept, unlike with the range searches.
  request.count = static_cast<std::int32_t>(
      find_cas_linked_spectra(engine.libraries, cas, locator_room(request)));
  return Status::Ok;
}

}  // namespace radida::api
