// The retention indexes of a record as they are exported: those of its block, with the decimals
// that its texts have of them.
#pragma once

#include <optional>
#include <string>

#include "storage/spectrum/record.h"
#include "storage/spectrum/ri/retention_index.h"

namespace radida::formats {

/// The value of a retention-index field: "SemiStdNP=1234/5/3". An index without a column gets
/// `hint`. Nothing when neither block, tags nor comment have anything to say.
std::optional<std::string> exported_ri_text(const SpectrumRecord& record, RiType hint,
                                            RiNames names);

/// The whole tagged field; empty when there is none.
std::string ri_tag_text_of_record(const SpectrumRecord& record, RiNames names);

}  // namespace radida::formats
