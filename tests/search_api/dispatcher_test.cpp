// The frame around every search code.
#include <gtest/gtest.h>
#include <radida/radida.h>

namespace radida {
namespace {

TEST(Dispatcher, RefusesCodesThatAreNotAssigned) {
  for (const uint32_t code : {0U, 12U, 13U, 25U, 31U, 41U, 76U, 77U, 121U, UINT32_MAX}) {
    radida_request request{};
    EXPECT_EQ(newsearch(&request, code), -11) << code;
    EXPECT_EQ(request.result, -11) << code;
  }
}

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

}  // namespace
}  // namespace radida
