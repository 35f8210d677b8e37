// The "Mods=" value of a peptide spectrum: position, residue and name of each modification.
//
//   named          2/3,C,Carbamidomethyl/7,M,Oxidation
//   parenthesised  2(3,C,Carbamidomethyl)(7,M,Oxidation)
//   coded          /3,C,u4/7,M,u35
//
// "0" stands for no modifications in all three.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "storage/spectrum/record.h"

namespace radida {

/// A value in another form.
struct ConvertedMods {
  std::string text;
  std::size_t consumed = 0;  ///< how long the old form was, with its quotes
};

/// A parenthesised value in the named form; any other as it is.
std::string mods_parens_to_slashes(std::string_view value);

/// The named form of the coded value with which `text` begins; nothing if that is not coded.
std::optional<ConvertedMods> mods_codes_to_names(std::string_view text);

/// The coded form of the value with which `text` begins, which may be quoted. Names that have no
/// shorter code stay, and the conversion stops at a malformed entry. The result begins with a line
/// feed, which parts it from the peptide in a hit's name.
ConvertedMods mods_names_to_codes(std::string_view text);

/// Puts the value in the record's comment into the named form. False when there is none to rewrite.
bool rewrite_comment_mods(SpectrumRecord& record);

}  // namespace radida
