// Building the indexes of exact masses and of retention indexes.
#include <functional>
#include <string>

#include "base/text.h"
#include "maintenance/builds/builds.h"
#include "maintenance/builds/index_build.h"
#include "maintenance/keys/derived_keys.h"
#include "platform/path.h"
#include "storage/spectrum/ri/record_ri.h"
#include "storage/spectrum/ri/ri_text.h"
#include "storage/spectrum/stored_number.h"

namespace radida::maintenance {
namespace {

// Builds two indexes whose keys go in during a single walk by rising ID. One shared routine
// creates the files, walks, logs and finishes, while each build supplies an adder that turns a
// spectrum into keys. The adder's answer steers the routine: true counts the spectrum, false
// passes over it, and an error ends the walk. Exact masses tolerate unreadable spectra, retention
// indexes do not.
constexpr BuildTarget kExactMassTarget = {FileKind::ExactMassIndex, {}, "Exact mass indexing"};
constexpr BuildTarget kRiTarget = {FileKind::RiIndex, Feature::RetentionIndexes, "RI indexing"};

/// Adds one spectrum's keys, and appends to the text what the log is to say about it. Tells whether
/// the spectrum counts as indexed; an error ends the build.
using KeyAdder = std::function<Result<bool>(const WalkedSpectrum&, isam::Index&, std::string&)>;

Status build_keys(const BuildJob& job, const BuildTarget& target, const KeyAdder& add_keys) {
  IndexBuild build(job, ReadFlag::NoPeakTexts);
  Status status = build.begin({target});
  if (status != Status::Ok) return status;

  std::uint32_t indexed = 0;
  status = build.walk_up([&](const WalkedSpectrum& spectrum) {
    std::string remarks;
    const Result<bool> added = add_keys(spectrum, build.index().keys(), remarks);
    // Written before the answer is looked at, so that the remark on a fatal error still reaches
    // the log.
    build.log().write(remarks);
    if (added.value_or(false)) ++indexed;
    // The walk goes on while this is Ok, so an answer of false does not stop it.
    return added.error();
  });
  // Must come before finish(), which can turn an Ok walk into a failure and so hide how the walk
  // itself ended.
  build.log_last_batch(status);
  status = build.finish(status);
  build.log().print("*** {}. Last id={}, indexed {} ***\n", outcome_text(status), build.last_id(),
                    spectra_text(indexed));
  return status;
}

// Sorts the answers into three: no error gives true, Io or Corrupt gives an error that ends the
// build, and anything else gives false, so the walk continues without counting the spectrum.
Result<bool> was_added(isam::Error error) {
  if (const Status status = status_after_adding(error); status != Status::Ok) return status;
  return error == isam::Error::None;
}

Result<bool> add_masses(const WalkedSpectrum& spectrum, isam::Index& index, std::string& remarks) {
  if (const auto formula = indexable_formula(spectrum.record, spectrum.id, remarks)) {
    return was_added(add_exact_mass_keys(index, spectrum.id, spectrum.position, *formula, remarks));
  }
  // A mass that is merely stated makes no key, but the spectrum counts.
  return is_exact_mass(spectrum.record.exact_mass);
}

PackedRiSet stated_retention_indexes(const DataRecord& stored, RiType hint) {
  RiList list = read_ri_tags_text(stored.head.names).list;
  // The comment is parsed for items only when the tags yield none, but it is searched as running
  // text in both cases.
  if (list.empty()) parse_ri_items(list, stored.tail.comment);
  return merge_ri_packed(list, find_ri_in_text(stored.tail.comment), hint);
}

bool is_ri_library(const Library& library) {
  // The folder's last character, its closing separator, is cut off so that the last part of the
  // path can be compared. For an empty folder the length wraps around, which substr() clamps to an
  // empty name.
  const std::string_view folder = library.folder;
  return equals_ignoring_case(platform::file_name_of(folder.substr(0, folder.size() - 1)),
                              "zirk_ri");
}

}  // namespace

Status build_exact_mass_index(const BuildJob& job) {
  std::uint32_t previous_id = 0;
  const auto add = [&](const WalkedSpectrum& spectrum, isam::Index& index,
                       std::string& remarks) -> Result<bool> {
    if (spectrum.read != Status::Ok) {
      remarks =
          fmt::format("Spectrum offset={}, previous id={} err={} Cannot read the spectrum (8)\n",
                      spectrum.position, previous_id, result_code(spectrum.read));
      return false;
    }
    // Moves on only for readable spectra, so a message names the last good ID before the trouble,
    // or 0 if there was none.
    previous_id = spectrum.id;
    return add_masses(spectrum, index, remarks);
  };
  return build_keys(job, kExactMassTarget, add);
}

Status build_ri_index(const BuildJob& job, RiType hint) {
  // Refused before any file is made, so the library's old index and log stay untouched.
  if (is_ri_library(job.library)) return Status::WrongLibrary;
  const auto add = [hint](const WalkedSpectrum& spectrum, isam::Index& index,
                          std::string& remarks) -> Result<bool> {
    if (spectrum.read != Status::Ok) {
      remarks = "Error: cannot read spectrum. Terminating.\n";
      return Status::StoredRecordUnreadable;
    }
    const PackedRiSet indexes = stated_retention_indexes(spectrum.stored, hint);
    // A block whose every slot is empty adds no key, but the spectrum counts.
    if (spectrum.id == 0 || ri_entry_count(indexes) == 0) return false;
    return was_added(add_ri_keys(index, spectrum.id, indexes, remarks));
  };
  return build_keys(job, kRiTarget, add);
}

}  // namespace radida::maintenance
