// The name under which an mzXML scan is listed and read.
#pragma once

#include <string>

#include "mzxml/scan.h"

namespace radida::formats {

/// "ms2 Scan:12 RT:1.500 CE:35.00 PrecursorScan:11"; it fits a record's name.
std::string describe_mzxml_scan(const mzxml::ScanHeader& scan);

}  // namespace radida::formats
