// A request for a spectrum search, with a query and every array for hits attached.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/host.h"
#include "support/stored_records.h"
#include "support/user_library.h"

namespace radida::test {

inline OwnedSpectrum spectrum_with(const std::vector<NominalPeak>& peaks, std::uint32_t mw = 0) {
  return make_spectrum({.peaks = peaks, .mw = mw});
}

/// A block that rules nothing out.
radida_constraints open_constraints();

/// The locators of all spectra of the open libraries, by library and ID.
std::vector<Locator> all_spectra(const Host& host);

class SearchCall {
 public:
  static constexpr std::size_t kRoom = 1000;
  static constexpr std::size_t kNameSize = 64;

  SearchCall(const Host& host, char letter, OwnedSpectrum spectrum = {});
  SearchCall(const SearchCall&) = delete;
  SearchCall& operator=(const SearchCall&) = delete;

  std::int32_t run(std::uint32_t code) { return newsearch(&request, code); }
  /// Runs the code on this list of spectra.
  std::int32_t run(std::uint32_t code, const std::vector<Locator>& candidates);
  std::int32_t run_one_pass();

  // Of the hits, in their order.
  std::vector<std::uint32_t> ids() const;
  std::vector<std::string> names() const;
  /// Empty when the request has no such column.
  std::vector<float> column(std::string_view name) const;
  template <typename Value>
  std::vector<Value> filled(const std::vector<Value>& array) const {
    return {array.begin(), array.begin() + request.count};
  }

  std::vector<std::string> column_names() const;

  OwnedSpectrum query;
  radida_request request;
  std::vector<Locator> locators = std::vector<Locator>(kRoom);
  std::vector<StructureRef> structures = std::vector<StructureRef>(kRoom);
  std::vector<std::int32_t> scores = std::vector<std::int32_t>(kRoom, -1);
  std::vector<std::int32_t> reverse_scores = scores;
  std::vector<std::int32_t> probabilities = scores;
  std::vector<std::int32_t> numbers = scores;
  std::vector<std::uint16_t> marks = std::vector<std::uint16_t>(kRoom, UINT16_MAX);

 private:
  const Host& host_;
  std::string names_ = std::string(kRoom * kNameSize, '?');
  std::array<std::vector<float>, RADIDA_MAX_COLUMNS> columns_;
};

}  // namespace radida::test
