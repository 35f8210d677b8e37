// What the checks on real data share.
#pragma once

#include "support/corpus.h"

namespace radida::test {

/// The folder that was named on the command line.
const Corpus& corpus();

}  // namespace radida::test
