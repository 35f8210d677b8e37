// What the elements of one scan say. Both handlers are given the text from a scan's start tag up to
// the next one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "mzxml/peak_data.h"
#include "mzxml/scan.h"
#include "mzxml/xml_parser.h"

namespace radida::mzxml {

/// Reads up to the peaks.
class HeaderElements final : public XmlHandler {
 public:
  Flow start_element(std::string_view name, const Attributes& attributes) override;
  Flow end_element(std::string_view name) override;
  void text(std::string_view piece) override;

  const ScanHeader& header() const { return header_; }

 private:
  ScanHeader header_;
  int precursors_ = 0;
  std::optional<std::string> precursor_text_;  ///< while inside the first precursor
};

/// Reads through the first list of m/z-intensity pairs.
class PeakElements final : public XmlHandler {
 public:
  Flow start_element(std::string_view name, const Attributes& attributes) override;
  Flow end_element(std::string_view name) override;
  void text(std::string_view piece) override;

  std::optional<std::vector<Peak>> decode() const;

 private:
  std::size_t peak_count_ = 0;
  std::optional<PeakEncoding> encoding_;  ///< from the start of the list on
  std::string base64_;
  bool complete_ = false;
};

}  // namespace radida::mzxml
