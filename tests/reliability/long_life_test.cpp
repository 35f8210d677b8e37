// A host that opens, searches, edits and closes its library over and over.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <malloc.h>

#include <filesystem>

#include "reliability/specimen.h"
#include "reliability/trials.h"

/// Null without AddressSanitizer.
extern "C" [[gnu::weak]] std::size_t __sanitizer_get_current_allocated_bytes();

namespace radida::test {
namespace {

using testing::IsEmpty;

/// A leak checker would miss memory that is still held, as by a cache that only grows.
struct Holdings {
  std::ptrdiff_t descriptors =
      std::ranges::distance(std::filesystem::directory_iterator("/proc/self/fd"));
  std::size_t heap_bytes = __sanitizer_get_current_allocated_bytes != nullptr
                               ? __sanitizer_get_current_allocated_bytes()
                               : mallinfo2().uordblks + mallinfo2().hblkhd;
};

/// The C library counts the freed blocks that it keeps at hand as in use.
const std::size_t kHeapNoise = __sanitizer_get_current_allocated_bytes != nullptr ? 0 : 100'000;

void work_one_round(Host& host, const LibraryFolder& library, int round) {
  constexpr std::uint32_t kBuilds[] = {RADIDA_BUILD_STRUCTURE_INDEXES, RADIDA_BUILD_NAME_SORT,
                                       RADIDA_BUILD_EXACT_MASS_INDEX,  RADIDA_BUILD_RI_INDEX,
                                       RADIDA_BUILD_LOSS_INDEX,        RADIDA_BUILD_INCHIKEY_INDEX};
  const std::uint32_t id = 2 + round % 40;
  ASSERT_EQ(host.open({library}), RADIDA_OK);
  ASSERT_EQ(add(host, {id}), RADIDA_OK);
  EXPECT_EQ(add(host, {id}), RADIDA_E_ID_IN_USE);
  ASSERT_EQ(replace_by(host, {id, 1}), RADIDA_OK);
  EXPECT_THAT(faults_of(host, {id, 1}), IsEmpty());
  ASSERT_EQ(host.run(kBuilds[round % std::size(kBuilds)]), RADIDA_OK);
  ASSERT_EQ(remove(host, {id}), RADIDA_OK);
  EXPECT_THAT(faults_of(host, {1}), IsEmpty());
  ASSERT_EQ(host.run(RADIDA_CLOSE_LIBRARIES), RADIDA_OK);
}

TEST(LongLivedHost, HoldsNoMoreMemoryOrDescriptorsThanAfterItsFirstRounds) {
  constexpr int kFirstRounds = 6;
  const TempFolder temp;
  const LibraryFolder library = create_user_library(temp / "lib");
  const Holdings unopened;
  Host host({library});
  ASSERT_EQ(add(host, {1}), RADIDA_OK);

  for (int round = 0; round < kFirstRounds; ++round) work_one_round(host, library, round);
  const int rounds = short_or_long(6, 1000);
  const Holdings early;
  for (int round = 0; round < rounds && !HasFailure(); ++round)
    work_one_round(host, library, round);
  const Holdings late;

  fmt::print("heap: {} bytes, and {} after {} more rounds\n", early.heap_bytes, late.heap_bytes,
             rounds);
  EXPECT_LE(late.heap_bytes, early.heap_bytes + kHeapNoise);
  EXPECT_EQ(late.descriptors, unopened.descriptors);
}

}  // namespace
}  // namespace radida::test
