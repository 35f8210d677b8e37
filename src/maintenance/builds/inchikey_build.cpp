// Building the index of InChIKeys.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "chem/inchi/spectrum_inchikey.h"
#include "chem/stores/stored_molfile.h"
#include "maintenance/builds/builds.h"
#include "maintenance/builds/index_build.h"
#include "platform/clock.h"
#include "platform/path.h"
#include "storage/library/keys/index_keys.h"

namespace radida::maintenance {
namespace {

// Builds the InChIKey index in one walk by rising ID. Each spectrum goes to the key finder, which
// copies a key stated in the record or else derives one from a molfile, and the result is added at
// once to the unfinished index together with the spectrum's position. The finder's tallies grow
// along the way and are logged after the build has been finished.
constexpr BuildTarget kTarget = {FileKind::InchikeyIndex, Feature::Inchikeys, "Indexing InChIKeys"};

/// Finds the key of each spectrum, and counts for the log how that went.
class KeyFinder {
 public:
  explicit KeyFinder(chem::StructureStores& stores) : stores_(stores) {}

  /// Empty when the spectrum has none.
  std::string key_of(const WalkedSpectrum& spectrum) {
    if (const auto tagged = chem::tagged_inchikey(spectrum.record)) {
      ++copied_;
      return std::string(*tagged);
    }
    // molfile_of() has already counted the miss or failure, so nothing is counted here. That way
    // each spectrum lands in exactly one of copied, created, missed and failed.
    const std::optional<std::string> molfile = molfile_of(spectrum);
    if (!molfile) return {};
    std::optional<chem::InchiKey> key = chem::molfile_to_inchikey(*molfile);
    if (!key) {
      ++failed_;
      return {};
    }
    created_.push_back(spectrum.id);
    return std::move(key->text);
  }

  void log_counts(BuildLog& log) const {
    log.print("*** {} copied, {} created, {} missed, {} failed ({} KCF)\n", copied_,
              created_.size(), missed_, failed_, glycans_);
  }

  void log_created_ids(BuildLog& log) const {
    // A longer list is left out whole, not cut short: 255 created keys are all listed, 256 give no
    // list.
    constexpr std::size_t kMostListed = 255;
    if (created_.empty() || created_.size() > kMostListed) return;
    log.print("\nLibrary IDs of {} spectra with created InChIKeys:\n", created_.size());
    for (const std::uint32_t id : created_) log.print("{}\n", id);
  }

 private:
  std::optional<std::string> molfile_of(const WalkedSpectrum& spectrum) {
    const StructureRef ref = spectrum.read == Status::Ok
                                 ? chem::structure_of_spectrum(stores_.libraries, spectrum.record)
                                 : StructureRef{};
    // Without a structure the formula is the last resort, and only a spectrum that it does not
    // help either counts as missed.
    if (ref.number < 1) {
      auto atom = chem::noble_gas_molfile(field_text(spectrum.record.formula));
      if (!atom) ++missed_;
      return atom;
    }
    auto stored = chem::stored_molfile_text(stores_, ref);
    if (stored) return *std::move(stored);
    ++failed_;
    // Glycans are part of the failures: 5 failures with 2 glycans among them are logged as "5
    // failed (2 KCF)".
    if (stored.error() == chem::NoMolfile::Glycan) ++glycans_;
    return std::nullopt;
  }

  chem::StructureStores& stores_;
  std::vector<std::uint32_t> created_;
  std::uint32_t copied_ = 0;
  std::uint32_t missed_ = 0;
  std::uint32_t failed_ = 0;
  std::uint32_t glycans_ = 0;
};

}  // namespace

Status build_inchikey_index(const BuildJob& job, chem::StructureStores& stores) {
  // Only a build that did not finish leaves a scratch file beside the index; it must not stay.
  if (const auto path = job.library.path(kTarget.index)) {
    const std::string scratch = *path + ".tmp";
    platform::remove_file(scratch);
    // What counts is whether the name is still taken: a file that was never there is no failure,
    // while a folder of that name stops the build before its files and log are made.
    if (platform::file_exists(scratch) || platform::folder_exists(scratch)) {
      return Status::BuildFileFailed;
    }
  }
  IndexBuild build(job, {ReadFlag::Synonyms, ReadFlag::NoPeakTexts});
  Status status = build.begin({kTarget});
  if (status != Status::Ok) return status;

  KeyFinder finder(stores);
  std::uint32_t indexed = 0;
  status = build.finish(build.walk_up([&](const WalkedSpectrum& spectrum) {
    const std::string key = finder.key_of(spectrum);
    const isam::Error error = build.index().keys().add(inchikey_key(key), spectrum.position);
    // A spectrum without a key of its own counts as indexed under "None" in any case.
    if (error == isam::Error::None || key.empty()) ++indexed;
    // Only a lost index file ends the walk here; after other errors it goes on.
    return status_after_adding(error);
  }));

  build.log().print("*** {}. {}. Last id={}, indexed {} of {}:\n", outcome_text(status),
                    platform::time_text(), build.last_id(), spectra_text(indexed),
                    build.spectrum_count());
  finder.log_counts(build.log());
  if (status == Status::Ok) finder.log_created_ids(build.log());
  return status;
}

}  // namespace radida::maintenance
