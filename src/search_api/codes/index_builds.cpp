// The search codes that rebuild an index of one library from its spectra.
#include "search_api/codes/index_builds.h"

#include <radida/codes.h>

#include "maintenance/builds/builds.h"
#include "storage/library/set/writer_lock.h"

namespace radida::api {
namespace {

using maintenance::BuildJob;
using Kinds = Flags<LibraryKind>;

constexpr Kinds kUserKinds = {LibraryKind::User, LibraryKind::WideUser};
constexpr Kinds kSuppliedKinds = {LibraryKind::Main, LibraryKind::CasLinked};

/// What the host takes the library for.
LibraryKind stated_kind(const Request& request) {
  // The host's byte is cast unchecked and may match no enumerator. That does no harm to the choice
  // of library, as build_index tests the kind that the library set itself holds.
  return static_cast<LibraryKind>(request.library_kinds[0]);
}

/// Runs `build` on the request's one library, if that is of an allowed kind.
template <typename Build>
Status build_index(Engine& engine, const Request& request, Kinds allowed, Build build) {
  if (request.library_count != 1) return Status::NotOneLibrary;
  const Library* library = engine.libraries.find(request.library_indexes[0]);
  if (library == nullptr || !allowed.has_any(library->kind)) return Status::WrongLibrary;
  // The lock comes before the files are closed and lasts until `build` has returned, so no other
  // writer can get in between. A library of a wrong kind is turned away earlier, without any lock
  // taken or file closed.
  const auto lock = lock_for_writing(engine.libraries, *library);
  if (!lock) return Status::BuildFileFailed;
  engine.close_files();
  return build(BuildJob{engine.libraries, *library, progress_channel(engine, request)});
}

bool states_supplied_kind(const Request& request) {
  return stated_kind(request) == LibraryKind::Main ||
         stated_kind(request) == LibraryKind::CasLinked;
}

}  // namespace

Status build_exact_masses(Engine& engine, Request& request) {
  Kinds allowed = kUserKinds;
  // A main library passes only if the host states that kind and its text contains the consent, in
  // upper or lower case. Without the consent a main library gives WrongLibrary. User kinds stay
  // allowed either way, and a CAS-linked library is never accepted here.
  allowed.set(LibraryKind::Main,
              stated_kind(request) == LibraryKind::Main &&
                  find_ignoring_case(request_text(request), RADIDA_MAIN_CONSENT) != kNotFound);
  return build_index(engine, request, allowed, maintenance::build_exact_mass_index);
}

Status build_inchikeys(Engine& engine, Request& request) {
  Kinds allowed = kUserKinds;
  // Only the stated kind is added, not both supplied ones: a host that states Main for a library
  // that is CasLinked gets WrongLibrary.
  if (states_supplied_kind(request)) allowed.set(stated_kind(request));
  return build_index(engine, request, allowed, [&](const BuildJob& job) {
    return maintenance::build_inchikey_index(job, engine.structures);
  });
}

Status build_retention_indexes(Engine& engine, Request& request) {
  // An empty set matches no kind, so a host that states a supplied kind gets WrongLibrary even if
  // the library is in fact a user library.
  const Kinds allowed = states_supplied_kind(request) ? Kinds() : kUserKinds;
  return build_index(engine, request, allowed, [&](const BuildJob& job) {
    return maintenance::build_ri_index(job, ri_type_hint(request.options.ri_options));
  });
}

Status build_accurate_mz(Engine& engine, Request& request) {
  return build_index(engine, request, kUserKinds, maintenance::build_accurate_mz_index);
}

Status build_nominal_losses(Engine& engine, Request& request) {
  // All four kinds are allowed, and what the host states plays no part.
  return build_index(engine, request, kUserKinds | kSuppliedKinds,
                     maintenance::build_loss_am0_index);
}

}  // namespace radida::api
