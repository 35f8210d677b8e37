// The search codes that answer with one value for each library.
#include "search_api/codes/library_facts.h"

#include <numeric>
#include <optional>
#include <vector>

#include "base/numbers.h"
#include "storage/library/keys/key_search.h"

namespace radida::api {
namespace {

std::uint32_t* library_values(const Request& request) {
  // The host's buffer is untyped and is read here as 32-bit slots. It must have one for each
  // library that the code answers for.
  return static_cast<std::uint32_t*>(request.library_values);
}

// Library numbers run from 0 without gaps, so three libraries give 0, 1, 2.
std::vector<int> all_numbers(const LibrarySet& libraries) {
  std::vector<int> numbers(libraries.all().size());
  std::iota(numbers.begin(), numbers.end(), 0);
  return numbers;
}

Status report_ids(LibrarySet& libraries, Request& request,
                  std::uint32_t (*id_of)(LibrarySet&, int)) {
  std::uint32_t* value = library_values(request);
  // Values go by position: with libraries 4 and 1 selected, slot 0 holds the answer for library 4
  // and slot 1 that for library 1.
  for (const int library : libraries.selection()) *value++ = id_of(libraries, library);
  // NotFound means that the set has no libraries at all. An empty selection in a set that has some
  // writes nothing and returns Ok.
  return libraries.size() > 0 ? Status::Ok : Status::NotFound;
}

/// Marks each library that fails `test` with a 1, and counts them in file_number.
template <typename Test>
Status mark_lacking(const LibrarySet& libraries, std::span<const int> numbers, Request& request,
                    Test test) {
  std::uint32_t* value = library_values(request);
  if (value == nullptr) return Status::Failed;
  request.file_number = 0;
  for (const int number : numbers) {
    // A number that finds no library counts as lacking. For numbers 0, 1, 2 where only 1 fails the
    // test, the slots become 0, 1, 0 and file_number becomes 1.
    const Library* library = libraries.find(number);
    *value = library != nullptr && test(*library) ? 0 : 1;
    request.file_number += *value++;
  }
  return Status::Ok;
}

/// A text that is no number reads as 0, so 0 has to be spelled exactly.
std::optional<int> feature_number(const Request& request) {
  const std::string_view text = request_text(request);
  const int number = leading_int(text);
  // "0" is accepted, while "abc" and "00" are refused, since both read as 0 without being spelled
  // so.
  if (number < 0 || number > kHighestFeatureNumber || (number == 0 && text != "0")) return {};
  return number;
}

Status mark_lacking_feature(const LibrarySet& libraries, std::span<const int> numbers,
                            Request& request) {
  const std::optional<int> feature = feature_number(request);
  // A bad number fails before any slot or file_number is written.
  if (!feature) return Status::Failed;
  return mark_lacking(libraries, numbers, request, [&](const Library& library) {
    return has_feature_number(library, *feature);
  });
}

}  // namespace

Status count_spectra(Engine& engine, Request& request) {
  std::uint32_t* value = library_values(request);
  if (value == nullptr) return Status::NotFound;
  Status status = Status::NotFound;
  for (const int library : engine.libraries.selection()) {
    // A library without a count leaves its slot as the host set it, yet the pointer still moves
    // on, so later counts keep their positions. One counted library is enough for Ok.
    if (const auto count = count_keys(engine.libraries, library, FileKind::IdIndex)) {
      *value = *count;
      status = Status::Ok;
    }
    ++value;
  }
  return status;
}

Status report_lowest_ids(Engine& engine, Request& request) {
  return report_ids(engine.libraries, request, lowest_id);
}

Status report_highest_ids(Engine& engine, Request& request) {
  return report_ids(engine.libraries, request, highest_id);
}

Status libraries_lacking_feature(Engine& engine, Request& request) {
  const std::span<const int> selection = engine.libraries.selection();
  const Status status = mark_lacking_feature(engine.libraries, selection, request);
  // With nothing selected, the marking returns Ok with a file_number of 0, which would read as no
  // library lacking the feature. It is therefore turned into a failure, shown in both the status
  // and file_number.
  if (status != Status::Ok || !selection.empty()) return status;
  request.file_number = static_cast<std::uint32_t>(Status::Failed);
  return Status::Failed;
}

Status all_libraries_lacking_feature(Engine& engine, Request& request) {
  // The list of numbers is a temporary that lives until the end of this statement, long enough for
  // the span that is made from it.
  return mark_lacking_feature(engine.libraries, all_numbers(engine.libraries), request);
}

Status all_libraries_lacking_number_indexes(Engine& engine, Request& request) {
  return mark_lacking(engine.libraries, all_numbers(engine.libraries), request,
                      [](const Library& library) {
                        // The test says what a library must have; mark_lacking turns a pass into 0
                        // and a failure into 1. The request's text is not read.
                        return library.has({Feature::CatalogueNumbers, Feature::CompoundIds});
                      });
}

}  // namespace radida::api
