// Building the index of the strongest nominal losses.
#include <algorithm>
#include <vector>

#include "maintenance/builds/builds.h"
#include "maintenance/builds/list_collector.h"
#include "maintenance/peaks/peak_selection.h"
#include "storage/library/nominal_id_list.h"

namespace radida::maintenance {
namespace {

// Builds the loss_am0 index in two phases. The walk by falling ID turns each readable spectrum
// into postings, one for each selected loss, and the collector gathers them in a scratch file.
// Afterwards the lists come back in ascending order of their numbers, and the writer cuts them
// into chunks that are stored under encoded keys. The list number ties the phases together: it
// packs loss, bucket and segment, and is unpacked again for the key.
constexpr BuildTarget kTarget = {FileKind::LossAm0Index, Feature::LossAm0,
                                 "Accurate loss_am0 indexing"};

// The loss takes the upper 16 bits, then 8 for the bucket and 8 for the segment: loss 44, bucket
// 2, segment 1 gives 2884097. Ascending numbers therefore keep all segments of one loss and bucket
// together, which measure() relies on.
constexpr std::uint32_t list_number(PeakFeature loss, std::uint8_t segment) {
  return std::uint32_t{loss.value} << 16 | std::uint32_t{loss.bucket} << 8 | segment;
}

// Undoes list_number(), each cast dropping the higher bits. The count is left for write_chunk() to
// fill in.
constexpr NominalKey key_of_list(std::uint32_t number) {
  return {.value = static_cast<std::uint16_t>(number >> 16),
          .bucket = static_cast<std::uint8_t>(number >> 8),
          .segment = static_cast<std::uint8_t>(number)};
}

std::vector<Posting> loss_postings(const SpectrumRecord& spectrum, std::uint32_t id) {
  std::vector<NominalPeak> peaks;
  peaks.reserve(static_cast<std::size_t>(spectrum.num_peaks));
  for (int i = 0; i < spectrum.num_peaks; ++i) {
    peaks.push_back({spectrum.mz[i], spectrum.abundance[i]});
  }
  std::vector<Posting> postings;
  for (const PeakFeature loss : select_rebuilt_losses(peaks, spectrum.mw)) {
    // The ID is split: its segment helps to choose the list, and only its offset is stored there.
    postings.push_back(
        {.list = list_number(loss, id_segment_of(id)), .id_offset = id_offset_of(id)});
  }
  return postings;
}

/// Cuts the lists into chunks, and measures them for the log.
class LossWriter {
 public:
  LossWriter(NewIndex& index, LibraryKind library)
      : index_(index), layout_{.segments = has_32bit_ids(library)} {}

  Status write(std::span<const Posting> postings) {
    // All postings here belong to one list, so the first speaks for them all. The span must not be
    // empty.
    const NominalKey list = key_of_list(postings.front().list);
    measure({list.value, list.bucket}, postings.size());
    while (!postings.empty()) {
      // A list too long for one record is spread over several: if 1000 slots fit, 2500 postings
      // become chunks of 1000, 1000 and 500.
      const std::size_t count = std::min(postings.size(), kMaxIdListBytes / layout_.slot_width());
      const Status status = write_chunk(list, postings.first(count));
      if (status != Status::Ok) return status;
      postings = postings.subspan(count);
    }
    return Status::Ok;
  }

  std::string measures() const {
    return fmt::format(" (NumKeys={} MaxArrayLen={} MaxTotArrayLen={})", features_, longest_list_,
                       most_of_one_feature_);
  }

 private:
  /// The lists of one feature, one for each segment, follow each other.
  void measure(PeakFeature feature, std::size_t length) {
    // Two segments of one feature with 300 and 200 entries count as one feature, with a longest
    // list of 300 and a total of 500.
    if (feature != feature_) {
      ++features_;
      feature_ = feature;
      of_this_feature_ = 0;
    }
    of_this_feature_ += length;
    longest_list_ = std::max(longest_list_, length);
    most_of_one_feature_ = std::max(most_of_one_feature_, of_this_feature_);
  }

  Status write_chunk(NominalKey key, std::span<const Posting> postings) {
    std::vector<IdSlot> slots;
    for (const Posting& posting : postings) slots.push_back({posting.id_offset});
    // The key carries the size of this chunk, not of the whole list.
    key.count = static_cast<std::uint16_t>(slots.size());
    const Bytes chunk = layout_.encode_chunk(slots);
    const ListFailure failure = index_.add_list(layout_.encode_key(key), chunk);
    if (failure) {
      index_.log().print(
          "Error: Could not create accurate loss_am0 record: loss={} rank={} seg={} recptr={} "
          "buflen={} err={}",
          key.value - 1, key.bucket, layout_.segments ? key.segment : -1, failure.position,
          chunk.size(), static_cast<int>(failure.error));
    }
    return failure.status;
  }

  NewIndex& index_;
  NominalLayout layout_;
  PeakFeature feature_;
  std::size_t features_ = 0;
  std::size_t of_this_feature_ = 0;
  std::size_t longest_list_ = 0;
  std::size_t most_of_one_feature_ = 0;
};

Status fill(IndexBuild& build, ListCollector& losses, LossWriter& writer) {
  // Checked here and not in the caller, so that this failure too passes through finish() and the
  // summary.
  if (!losses.is_open()) return Status::BuildFileFailed;
  const Status status = build.walk_down([&](const WalkedSpectrum& spectrum) {
    return losses.add(loss_postings(spectrum.record, spectrum.id));
  });
  if (status != Status::Ok) return status;
  // Must precede begin_writing(), which needs the final number of entries to scale the progress
  // bar.
  const Result<std::uint64_t> count = losses.close();
  if (!count) return count.error();

  build.begin_writing(*count);
  return losses.write_lists([&](std::span<const Posting> list) { return writer.write(list); });
}

}  // namespace

Status build_loss_am0_index(const BuildJob& job) {
  IndexBuild build(job, ReadFlag::NoPeakTexts);
  Status status = build.begin({kTarget});
  if (status != Status::Ok) return status;

  ListCollector losses(build, build.index(), kPeaks);
  LossWriter writer(build.index(), job.library.kind);
  status = build.finish(fill(build, losses, writer));
  // Logged after finish(), so that it gives the final result, including a failure to put the index
  // in place.
  losses.log_summary(status, writer.measures());
  return status;
}

}  // namespace radida::maintenance
