// Makes a user library of spectra that are grown from a file.
#include <iostream>

#include "growth.h"

// Replaces FOLDER with a new library, opens it alone and adds the spectra one at a time, because
// each read reuses the same record.
int main(int argc, char** argv) try {
  using namespace radida::bench;
  if (argc != 5) {
    std::cerr << "Usage: make_library FOLDER SPECTRUM_FILE FIRST COUNT\n";
    return EXIT_FAILURE;
  }
  create_library(argv[1]);
  open_libraries({argv[1]});
  SpectrumFile file(argv[2]);
  const std::size_t first = std::stoul(argv[3]);
  // FIRST 60000 and COUNT 60000 give the numbers 60000 to 119999.
  const std::size_t end = first + std::stoul(argv[4]);
  for (std::size_t number = first; number < end; ++number) {
    add_spectrum(grown_spectrum(file, number));
  }
  open_libraries({});
  return EXIT_SUCCESS;
} catch (const std::exception& error) {
  std::cerr << error.what() << '\n';
  return EXIT_FAILURE;
}
