// What tests may ask of one system and not of the other. They skip themselves where it is lacking.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "chem/inchi/binding.h"

/// Starts a test that needs computed InChIKeys.
#define SKIP_WITHOUT_INCHI() \
  if (!radida::chem::inchi_binding()) GTEST_SKIP() << "no InChI library"

namespace radida::test {

/// Runs `action` while no file can grow beyond `size`. False when the system cannot arrange that.
[[nodiscard]] bool with_full_disk(std::uint64_t size, const std::function<void()>& action);

}  // namespace radida::test
