// A program that uses the library through its exports.
#pragma once

#include <radida/radida.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "search_api/engine.h"
#include "storage/library/set/library_set.h"
#include "support/temp_folder.h"

namespace radida::test {

/// Starts the engine, and leaves it as a fresh process has it. There is one Host at a time.
class Host {
 public:
  explicit Host(std::string_view engine_sizes = "");
  /// Throws when the libraries do not open.
  explicit Host(const std::vector<LibraryFolder>& folders);
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  ~Host();

  /// Gives the result code.
  std::int32_t open(const std::vector<LibraryFolder>& folders, const char* main_folder = nullptr);

  /// A zeroed request that selects all open libraries.
  radida_request request(std::string_view text = "") const;
  /// The same with these libraries.
  radida_request request_for(const std::vector<int>& libraries, std::string_view text = "") const;

  /// Runs a code that needs nothing but request(text).
  std::int32_t run(std::uint32_t code, std::string_view text = "") const;

  /// Reads the spectrum with one of the reading codes. Gives the result code.
  std::int32_t read(Locator locator, SpectrumRecord& spectrum,
                    std::uint32_t code = RADIDA_READ_SPECTRUM) const;

  const TempFolder& user_folder() const { return user_folder_; }

  // For tests of the layers below the exports.
  api::Engine& engine() const { return engine_; }
  LibrarySet& libraries() const { return engine_.libraries; }

 private:
  api::Engine& engine_ = api::process_engine();
  TempFolder user_folder_;
  std::vector<LibraryFolder> folders_;
};

/// Room for all that a read can deliver.
inline constexpr OwnedSpectrum::Sizes kAllBuffers = {.tags = 4600,
                                                     .peak_text = 140000,
                                                     .peak_lines = 10000,
                                                     .references = 4096,
                                                     .ridata = 4096,
                                                     .status_texts = 4096};

}  // namespace radida::test
