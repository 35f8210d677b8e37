// What the benchmarks do as a host. Every failure throws.
#pragma once

#include <radida/radida.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace radida::bench {

using Path = std::filesystem::path;

/// Gives the number of spectra.
std::size_t index_spectrum_file(const Path& file, const Path& index);

class SpectrumFile {
 public:
  explicit SpectrumFile(const Path& path);

  std::size_t size() const { return offsets_.size(); }
  /// The record lasts until the next read.
  radida_spectrum& read(std::size_t number);

 private:
  std::string path_;
  std::vector<std::string> offsets_;
  std::unique_ptr<radida_spectrum> spectrum_ = std::make_unique<radida_spectrum>();
  std::vector<char> tags_;
  std::vector<char> peak_text_;
  std::vector<char*> peak_lines_;
};

void create_library(const Path& folder);

/// The folders NAME-0, NAME-1 and so on.
std::vector<Path> library_parts(const Path& data, const std::string& name, int parts = 1);

/// Closes those that were open.
void open_libraries(const std::vector<Path>& folders);

/// Lets go of every file, and so of all that searches keep between them.
void close_files();

void add_spectrum(radida_spectrum& spectrum, int library = 0);

inline constexpr radida_search_options kIdentity = {
    .search_letter = RADIDA_IDENTITY, .min_abundance = 1, .min_mz = -1};
inline constexpr radida_search_options kSimilarity = {
    .search_letter = RADIDA_SIMILARITY, .min_abundance = 1, .min_mz = -1};
/// Precursors within 20 ppm, products within 0.01.
inline constexpr radida_search_options kPrecursorWindow = {
    .search_letter = RADIDA_MSMS,
    .one_pass = 1,
    .min_mz = 1,
    .msms_flags = RADIDA_ANNOTATION_OFF | RADIDA_PRECURSOR_PPM,
    .precursor_tolerance = 2000,
    .product_tolerance = 1,
    .precursor_mode = RADIDA_PRECURSOR_ONE_PASS | RADIDA_PRECURSOR_WINDOW};
/// Library peaks around their own precursor are left out, whatever the precursors.
inline constexpr radida_search_options kMsmsAnyPrecursor = {
    .search_letter = RADIDA_MSMS,
    .one_pass = 1,
    .min_mz = 1,
    .msms_flags = RADIDA_ANNOTATION_OFF | RADIDA_PRECURSOR_PPM,
    .pass_options = RADIDA_ANY_PRECURSOR,
    .precursor_tolerance = 2000,
    .product_tolerance = 1};
inline constexpr radida_search_options kMsmsHybrid = {
    .search_letter = RADIDA_MSMS,
    .one_pass = 1,
    .min_mz = 1,
    .msms_flags = RADIDA_ANNOTATION_OFF | RADIDA_PRECURSOR_PPM,
    .pass_options = RADIDA_SECOND_PASS,
    .precursor_tolerance = 2000,
    .product_tolerance = 1};

/// Searches some open libraries for the hundred best hits, with their names, scores, probabilities
/// and columns.
class Searcher {
 public:
  static constexpr std::size_t kMaxCandidates = 6000;
  static constexpr std::size_t kMaxHits = 100;
  static constexpr std::size_t kNameSize = 64;

  Searcher(const radida_search_options& options, int library_count, int first_library = 0);
  Searcher(const Searcher&) = delete;
  Searcher& operator=(const Searcher&) = delete;

  /// The request, which leads to the hits, lasts until the next search.
  const radida_request& search(radida_spectrum& query);

 private:
  template <typename Value>
  using PerHit = std::array<Value, kMaxHits>;

  radida_request blank_{};
  radida_request request_{};
  std::array<radida_locator, kMaxCandidates> locators_{};
  PerHit<std::int32_t> scores_{};
  PerHit<std::int32_t> second_scores_{};
  PerHit<std::int32_t> probabilities_{};
  std::array<char, kMaxHits * kNameSize> names_{};
  std::array<PerHit<float>, RADIDA_MAX_COLUMNS> columns_{};
};

}  // namespace radida::bench
