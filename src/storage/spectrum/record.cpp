// The spectrum record.
#include "storage/spectrum/record.h"

#include <algorithm>
#include <cstring>

#include "base/numbers.h"
#include "base/text.h"

namespace radida {
namespace {

// Clears spectrum records without losing the buffers attached to them, and converts between an ID
// and its two halves. Clearing saves the buffer fields, zeroes the whole record and puts them
// back. An owned record goes the same way, but first derives those fields from its own vectors, so
// that sizes changed by a user of the record are restored.
template <typename T>
T* emptied(std::vector<T>& buffer) {
  if (buffer.empty()) return nullptr;
  // Only the first element is zeroed. A text then ends at once, while the bytes behind it keep
  // their old content.
  buffer.front() = {};
  return buffer.data();
}

template <typename T>
std::int32_t size_of(const std::vector<T>& buffer) {
  return saturate<std::int32_t>(buffer.size());
}

/// The fields that outlast clear_spectrum_record().
struct KeptBuffers {
  char* tags;
  std::int32_t tags_capacity;
  char* peak_text;
  std::int32_t peak_text_size;
  char** peak_lines;
  std::int32_t peak_lines_capacity;
  char* ridata;
  std::int32_t ridata_size;
  std::int32_t ridata_count;
  char* status_texts;
  std::int32_t status_size;
  std::int32_t status_count;
};

// Serves both directions, out of the record and back. A field left out here would be lost on
// clearing.
template <typename From, typename To>
void copy_kept_fields(const From& from, To& to) {
  to.tags = from.tags;
  to.tags_capacity = from.tags_capacity;
  to.peak_text = from.peak_text;
  to.peak_text_size = from.peak_text_size;
  to.peak_lines = from.peak_lines;
  to.peak_lines_capacity = from.peak_lines_capacity;
  to.ridata = from.ridata;
  to.ridata_size = from.ridata_size;
  to.ridata_count = from.ridata_count;
  to.status_texts = from.status_texts;
  to.status_size = from.status_size;
  to.status_count = from.status_count;
}

}  // namespace

std::uint32_t spectrum_record_id(const SpectrumRecord& record, LibraryKind kind) {
  const std::uint32_t high = has_32bit_ids(kind) ? record.id_high : 0;
  // With 32-bit IDs, halves of 1 and 5 give 65541; with other libraries the high half is ignored
  // and the result is 5.
  return high << 16 | (record.id_low & 0xFFFF);
}

void set_spectrum_record_id(SpectrumRecord& record, std::uint32_t id) {
  record.id_low = id & 0xFFFF;
  record.id_high = static_cast<std::uint16_t>(id >> 16);
}

int wanted_same_cas_count(const SpectrumRecord& record) {
  // Copied first, since std::clamp takes its arguments by reference and the record is packed.
  const int wanted = record.same_cas_count;
  return std::clamp<int>(wanted, 0, RADIDA_MAX_SAME_CAS);
}

void clear_spectrum_record(SpectrumRecord& record) {
  KeptBuffers kept{};
  copy_kept_fields(record, kept);
  std::memset(&record, 0, sizeof record);
  copy_kept_fields(kept, record);
  // The tag area is wiped over its full capacity; the bytes of the other buffers are left alone.
  std::ranges::fill(buffer_of(kept.tags, kept.tags_capacity), '\0');
}

OwnedSpectrum::OwnedSpectrum() : OwnedSpectrum(Sizes{}) {}

OwnedSpectrum::OwnedSpectrum(const Sizes& sizes)
    : record_(std::make_unique<SpectrumRecord>()),
      tags_(sizes.tags),
      peak_text_(sizes.peak_text),
      peak_lines_(sizes.peak_lines),
      references_(sizes.references),
      ridata_(sizes.ridata),
      status_texts_(sizes.status_texts) {
  reset();
}

void OwnedSpectrum::reset() {
  const KeptBuffers buffers{
      .tags = emptied(tags_),
      .tags_capacity = size_of(tags_),
      .peak_text = emptied(peak_text_),
      .peak_text_size = size_of(peak_text_),
      .peak_lines = emptied(peak_lines_),
      .peak_lines_capacity = size_of(peak_lines_),
      .ridata = emptied(ridata_),
      .ridata_size = size_of(ridata_),
      .ridata_count = 0,
      .status_texts = emptied(status_texts_),
      .status_size = size_of(status_texts_),
      .status_count = 0,
  };
  // The buffers must be attached before the clearing, which takes from the record itself what it
  // is to keep.
  copy_kept_fields(buffers, *record_);
  clear_spectrum_record(*record_);
  // Clearing detaches the references, so they can only be attached after it.
  record_->references = emptied(references_);
  record_->references_size = size_of(references_);
}

}  // namespace radida
