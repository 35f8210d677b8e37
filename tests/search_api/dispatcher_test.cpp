// The frame around every search code.
#include <gtest/gtest.h>
#include <radida/radida.h>

#include "support/host.h"
#include "support/user_library.h"

namespace radida::test {
namespace {

// Holds newsearch to the answers that belong to no particular search: -11 for an unassigned code,
// -102 for a missing request or record. A refused code is also written to the request's result.
// The last test sends nearly the whole range of codes through, with and without an open library,
// and asks just that each call returns and answers what it stored.
TEST(Dispatcher, RefusesCodesThatAreNotAssigned) {
  for (const uint32_t code : {0U, 12U, 13U, 25U, 31U, 41U, 76U, 77U, 121U, UINT32_MAX}) {
    radida_request request{};
    EXPECT_EQ(newsearch(&request, code), -11) << code;
    EXPECT_EQ(request.result, -11) << code;
  }
}

// The query for a running search leaves the 7 in result, unlike the codes that store their answer
// there.
TEST(Dispatcher, AnswersOnlyTheRunningQueryWithoutARequest) {
  for (const auto entry : {newsearch, newsearch_CLI}) {
    EXPECT_EQ(entry(nullptr, RADIDA_START), -102);
    EXPECT_EQ(entry(nullptr, RADIDA_IS_RUNNING), 0);

    radida_request request{.result = 7};
    EXPECT_EQ(entry(&request, RADIDA_IS_RUNNING), 0);
    EXPECT_EQ(request.result, 7);
  }
}

TEST(Dispatcher, RefusesACodeWhoseRecordIsMissing) {
  for (const uint32_t code : {RADIDA_READ_SPECTRUM, RADIDA_PRESEARCH, RADIDA_INDEX_FILE}) {
    radida_request request{};
    EXPECT_EQ(newsearch(&request, code), -102) << code;
  }
}

TEST(Dispatcher, NoCodeFollowsANullPointerWhateverTheCountsSay) {
  const TempFolder root;
  const LibraryFolder library = create_user_library(root / "lib");
  Host host({library});
  add_spectrum(host, 0, {.name = "1", .formula = "CH4", .cas = 1});
  // The second, empty list repeats all codes with no library open.
  for (const auto& folders : {std::vector{library}, {}}) {
    for (uint32_t code = 1; code <= 120; ++code) {
      // Either would change the library that the later codes rely on.
      if (code == RADIDA_CREATE_LIBRARY || code == RADIDA_DELETE_LIBRARY) continue;
      // Opened anew for each code, as the one before may have closed the libraries.
      ASSERT_EQ(host.open(folders), RADIDA_OK);
      radida_request request = host.request("1");
      request.request_code = code;
      // These claim nine elements each, though the test sets no buffers for them.
      request.capacity = request.out_size = request.max_hits = 9;
      request.count = request.entry_size = 9;
      const int32_t result = newsearch(&request, code);
      EXPECT_EQ(result, +request.result) << code;
    }
  }
}

}  // namespace
}  // namespace radida::test
