// Driving a presearch request by request, as a host does.
#pragma once

#include <gtest/gtest.h>

#include "support/search_call.h"

namespace radida::test {

using Ids = std::vector<std::uint32_t>;

/// The spectra that one request finds.
inline Ids found_by(const Host& host, radida_key_request key) {
  SearchCall call(host, 0);
  call.request.query = nullptr;
  call.request.key_request = key;
  call.request.key_request.min_requests = 1;
  EXPECT_EQ(call.run(RADIDA_BEGIN_KEY_REQUESTS), RADIDA_OK);
  EXPECT_EQ(call.run(RADIDA_ADD_KEY_REQUEST), RADIDA_OK);
  const std::uint32_t found = call.request.hit_sum;
  EXPECT_EQ(call.run(RADIDA_COLLECT_KEY_REQUESTS), found == 0 ? RADIDA_NOT_READ : RADIDA_OK);
  EXPECT_EQ(call.ids().size(), found);
  return call.ids();
}

}  // namespace radida::test
