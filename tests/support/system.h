// What tests may ask of one system and not of the other. They skip themselves where it is lacking.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

/// Stands before the first step of a test that needs a computed InChIKey.
#define SKIP_WITHOUT_INCHI() \
  if (!radida::test::has_inchi()) GTEST_SKIP() << "no InChI library"

namespace radida::test {

/// Whether keys can be computed. A library that lies beside the tests and cannot be used fails the
/// test that asks: it means a broken build, not a missing library.
bool has_inchi();

/// Runs `action` while no file can grow beyond `size`. False when the system cannot arrange that.
[[nodiscard]] bool with_full_disk(std::uint64_t size, const std::function<void()>& action);

}  // namespace radida::test
