// The texts of a JCAMP-DX block: name, synonyms, tagged fields, comment and formula. Several labels
// compete for the name, and any value may go on in the following lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/read_options.h"
#include "formats/text/jcamp_label.h"
#include "storage/annotation/precursor_info.h"
#include "storage/spectrum/record.h"

namespace radida::formats {

/// False for the headings that programs write where a name is expected.
bool jcamp_is_usable_name(std::string_view text);

/// The value of a "$RETENTION INDEX" record, rounded. Nothing unless a record can hold it.
std::optional<std::uint32_t> jcamp_retention_index(std::string_view value);

/// Writes into a record. That and the options must outlive it.
class JcampTexts {
 public:
  JcampTexts(const ReadOptions& options, SpectrumRecord& record)
      : options_(options), record_(record) {}

  /// Forgets the texts of the blocks before, and takes the name from this one's title.
  void start_block(std::string_view title);

  /// Takes any line of the block, in order.
  void read(const JcampLine& line);

  /// The label whose value a line without one would continue.
  JcampLabel previous() const { return previous_; }

  /// Whether the file's version has synonyms and tagged fields.
  bool has_extensions() const;

  /// What the tagged fields have said.
  PrecursorInfo& precursor() { return precursor_; }

 private:
  void read_labelled(const JcampLine& line);
  std::optional<std::string> as_tagged_field(const JcampLine& line) const;
  void read_version(std::string_view value);
  void read_cas_name(std::string_view value);
  void read_names(std::string_view value);
  void continue_value(std::string_view text);
  void add_to_comment(std::string_view text);
  void close_field();

  const ReadOptions& options_;
  SpectrumRecord& record_;
  PrecursorInfo precursor_;
  JcampLabel previous_ = JcampLabel::Title;
  std::optional<int> version_;  ///< in hundredths
  bool has_vg_marker_ = false;
  bool has_later_title_ = false;
  bool has_firm_name_ = false;  ///< from CAS NAME or NAMES
  bool has_name_label_ = false;
  /// The last string of the tag area, while lines may still be added to it.
  std::optional<std::string_view> open_field_;
};

}  // namespace radida::formats
