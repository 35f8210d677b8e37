// The host's query and record blocks, into a spectrum record and back.
#pragma once

#include "search_api/legacy/call.h"

namespace radida::api::legacy {

void copy_peaks_in(const radida_query_block& block, SpectrumRecord& spectrum);
/// The spectrum's peak count must be valid.
void copy_peaks_out(const SpectrumRecord& spectrum, radida_query_block& block);

/// Lends the block's buffers for accurate peaks to the spectrum.
void lend_peak_buffers(const radida_query_block& block, SpectrumRecord& spectrum);

/// The peaks of the query block with its precursor and its lines of accurate peaks.
void copy_measurement_in(const Call& call, SpectrumRecord& spectrum);

void copy_charge_in(const radida_record_block& record, SpectrumRecord& spectrum);

/// From the record block's list, if there is one.
void copy_retention_indexes_in(const Call& call, SpectrumRecord& spectrum);

/// All that the query and record blocks say about a spectrum that is to be stored.
void oldsearch_build_library_record(const Call& call, SpectrumRecord& spectrum);

/// Into the spectrum block and, if there is one, the record block.
void oldsearch_copy_record_out(const Call& call, const SpectrumRecord& spectrum);

}  // namespace radida::api::legacy
