// Runs the checks on real data: corpus_test [GoogleTest options] FOLDER
#include "corpus/main.h"

#include <gtest/gtest.h>

#include <optional>

namespace radida::test {
namespace {

std::optional<Corpus> given_corpus;

}  // namespace

const Corpus& corpus() {
  if (!given_corpus) throw std::runtime_error("name the corpus folder on the command line");
  return *given_corpus;
}

}  // namespace radida::test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc > 1) radida::test::given_corpus.emplace(argv[1]);
  return RUN_ALL_TESTS();
}
