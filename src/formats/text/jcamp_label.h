// The labelled data records of JCAMP-DX: "##LABEL=value".
#pragma once

#include <cstdint>
#include <string_view>

namespace radida::formats {

enum class JcampLabel : std::uint8_t {
  // Lines without a label that we know.
  None,           ///< no "##": a value goes on, or peaks follow
  Unknown,        ///< "##" and any label but those below
  Malformed,      ///< "##" without "="
  InlineComment,  ///< the line begins with "$$"

  Comment,  ///< "##="
  Title,
  Version,
  StructureBlock,
  DataType,
  End,
  PeakTable,
  PointCount,
  XFactor,
  Description,  ///< origin, owner or sample description
  CasName,
  Names,
  Name,
  Formula,
  CasNumber,
  MolecularWeight,
  RetentionIndex,
  NominalMass,
  MonoisotopicMass,
  Inlet,
  IonizationMode,
  ScanRange,
  SpectrometerType,
  Spectrometer,
};

/// What becomes of "$$" in a CAS NAME, where it may separate synonyms rather than begin a comment.
enum class NameSynonyms : std::uint8_t { Cut, Keep };

struct JcampLine {
  JcampLabel label;
  /// Without a "$$" comment and white space at its end. The whole line unless the label is known.
  std::string_view value;
};

JcampLine jcamp_parse_label(std::string_view line, JcampLabel previous = JcampLabel::None,
                            NameSynonyms synonyms = NameSynonyms::Cut);

// Labels are compared without regard to case, blanks, tabs and any of "-_\/".
bool jcamp_label_equal(std::string_view text, std::string_view label);
bool jcamp_starts_with(std::string_view text, std::string_view label);

}  // namespace radida::formats
