// The host's query and option blocks as a spectrum search.
#include "search_api/legacy/search_blocks.h"

#include <radida/codes.h>

#include <bit>
#include <cstring>

#include "base/bytes.h"
#include "search_api/legacy/spectrum_blocks.h"

namespace radida::api::legacy {
namespace {

// Turns the host's query and option blocks into the search options and query spectrum of the
// request. The low byte of the block's flags is a letter that picks the kind of search, and the
// branches on it decide which further fields count. Many fields are read only once at_least has
// confirmed the host's level. oldsearch_set_spectrum_search has to run before
// oldsearch_set_hit_columns, which reads back the search letter and the attached query from the
// request.
constexpr std::uint32_t kRankingFlags = RADIDA_RANK_BY_REVERSE | RADIDA_RANK_BY_PSS;

// Gives bit if the flag is set and 0 if not, so that several results can be joined with |. The bit
// must fit into eight bits, or the cast drops it.
std::uint8_t bit_if(const radida_option_block& block, radida_option_flag flag, int bit = 1) {
  return static_cast<std::uint8_t>((block.flags & static_cast<std::uint32_t>(flag)) != 0 ? bit : 0);
}

/// The next float up, so that a peak exactly at the edge of a window lies inside it.
float widened(float window) {
  // The bits of a positive float, read as an integer, grow with its value, so adding 1 gives the
  // next float: 0.5F is 0x3F000000 and becomes 0x3F000001. Zero and negative windows have bits
  // that are not above 0 and come back unchanged.
  const auto bits = std::bit_cast<std::int32_t>(window);
  return bits > 0 ? std::bit_cast<float>(static_cast<std::uint32_t>(bits) + 1) : window;
}

// A word of -1, written either as an integer or as the bits of the float -1.0F, becomes 0, while a
// plain 0 becomes 1. Anything else passes through, so 50 stays 50.
std::int32_t min_mz_of(std::int32_t word) {
  if (word == -1 || word == std::bit_cast<std::int32_t>(-1.0F)) return 0;
  return word == 0 ? 1 : word;
}

// Here 0 stands for the default of 2000, and a negative word becomes 0.
std::int32_t max_mz_of(std::int32_t word) {
  constexpr std::int32_t kDefault = 2000;
  return word == 0 ? kDefault : std::max(word, 0);
}

/// Packed peaks begin with a small form number and their count; text begins with a digit.
bool holds_packed_peaks(const radida_query_block& block) {
  constexpr std::uint32_t kHeaderSize = 6;
  // Sizes from 1 to 5 cannot hold the header. A size of 0 does not rule the packed form out, so
  // with it the text must have at least six readable bytes.
  if (block.peak_text == nullptr || block.peak_lines_count < 1 ||
      (block.peak_text_size != 0 && block.peak_text_size < kHeaderSize)) {
    return false;
  }
  ByteReader header(bytes_of({block.peak_text, kHeaderSize}));
  // Four printable characters read as one number come out far above ' ', which is 32, so ordinary
  // text fails the first test. The count in the header must also agree with the block's own.
  return header.u32() < ' ' && header.u16() == block.peak_lines_count;
}

void lend_accurate_peaks(const radida_query_block& block, SpectrumRecord& query) {
  const bool packed = holds_packed_peaks(block);
  // The other form needs the array of lines as well as the text, and a count within the array's
  // capacity: 10 lines with a capacity of 8 are refused. The query is then left without accurate
  // peaks, and no error is raised.
  const bool lines = block.peak_lines != nullptr && block.peak_lines_capacity != 0 &&
                     std::cmp_less_equal(+block.peak_lines_count, +block.peak_lines_capacity) &&
                     block.peak_text != nullptr && block.peak_text_size != 0;
  if (!packed && !lines) return;
  lend_peak_buffers(block, query);
  query.peak_lines_count = block.peak_lines_count;
  // lend_peak_buffers has just lent the array of lines too. For packed peaks it is withdrawn
  // again, so that the query offers the text alone, with the count that its header confirmed.
  if (packed) {
    query.peak_lines = nullptr;
    query.peak_lines_capacity = 0;
  }
}

void copy_pair_columns_in(const radida_option_block& block, radida_search_options& options) {
  options.col_matched_peaks = block.col_matched_peaks;
  options.col_delta_mass = block.col_delta_mass;
}

void set_msms_matching(const Call& call, radida_search_options& options) {
  const radida_option_block& block = *call.io.options;
  options.precursor_tolerance = widened(block.precursor_tolerance);
  options.product_tolerance = widened(block.product_tolerance);
  options.exclusion_width = widened(block.exclusion_width);
  options.exclude_precursor = bit_if(block, RADIDA_FLAG_EXCLUDE_PRECURSOR);
  options.dynamic_programming = bit_if(block, RADIDA_FLAG_DYNAMIC_PROGRAMMING);
  options.msms_flags = bit_if(block, RADIDA_FLAG_ANNOTATION_OFF, RADIDA_ANNOTATION_OFF) |
                       bit_if(block, RADIDA_FLAG_PEPTIDE_FILTER, RADIDA_PEPTIDE_FILTER) |
                       bit_if(block, RADIDA_FLAG_PRECURSOR_PPM, RADIDA_PRECURSOR_PPM) |
                       bit_if(block, RADIDA_FLAG_PRODUCT_PPM, RADIDA_PRODUCT_PPM);
  options.pass_options = bit_if(block, RADIDA_FLAG_ANY_PRECURSOR, RADIDA_ANY_PRECURSOR);
  if (call.at_least(Level::V230)) {
    options.msms_flags |= bit_if(block, RADIDA_FLAG_EXCLUSION_PPM, RADIDA_EXCLUSION_PPM);
    // pass_options holds one choice at a time, and any precursor wins over a second pass when the
    // host sets both flags.
    if (options.pass_options == 0) {
      options.pass_options = bit_if(block, RADIDA_FLAG_SECOND_PASS, RADIDA_SECOND_PASS);
    }
  }
  // This looks at the host's flags and not at pass_options, so the second-pass flag keeps the
  // precursor window off even below V230, where it has no other effect here.
  const bool any_precursor =
      (block.flags & (RADIDA_FLAG_ANY_PRECURSOR | RADIDA_FLAG_SECOND_PASS)) != 0;
  // Only 'E' can get the precursor window. 'F' shares the rest of this function but leaves
  // precursor_mode as it was, as does an 'E' query with a precursor of 0.
  if (block.precursor_mz != 0 && static_cast<char>(block.flags) == 'E' && !any_precursor) {
    options.precursor_mz = block.precursor_mz;
    options.precursor_mode = RADIDA_PRECURSOR_WINDOW;
    if (call.operation == RADIDA_OP_ONE_PASS_SEARCH) {
      options.precursor_mode |= RADIDA_PRECURSOR_ONE_PASS;
    }
  }
}

void set_msms_search(Call& call, SpectrumRecord& query) {
  const radida_option_block& block = *call.io.options;
  radida_search_options& options = call.request.options;
  // 'E' and 'F' both end as this one value, so code that reads search_letter later cannot tell
  // them apart.
  options.search_letter = RADIDA_MSMS;
  set_msms_matching(call, options);
  query.precursor_mz = call.io.query->precursor_mz;
  lend_accurate_peaks(*call.io.query, query);

  options.col_tf_query = block.col_tf_query;
  options.col_evalue = block.col_evalue;
  options.col_tf_library = block.col_tf_library;
  options.col_flags = block.col_flags;
  options.evalue_scoring = block.evalue_scoring;
  options.weigh_replicates = block.weigh_replicates;
  options.ion_weighting = block.ion_weighting;
  options.prefilter_code = block.prefilter_code;
  if (call.at_least(Level::V230)) copy_pair_columns_in(block, options);
  if (call.at_least(Level::V240)) {
    // One field carries two things: the masked bits are the level, and a separate bit asks that
    // the candidates keep their order. That bit goes into option_word, where search_in_one_pass
    // tests it.
    options.annotation_level =
        static_cast<std::int8_t>(block.annotation & RADIDA_ANNOTATION_LEVEL_MASK);
    if ((block.annotation & RADIDA_ANNOTATION_KEEPS_ORDER) != 0) {
      call.request.option_word |= RADIDA_CANDIDATE_ORDER;
    }
  }
}

/// The letters 'H', 'L' and 'M', which go by the compound's weight.
void set_weight_search(Call& call, char letter, SpectrumRecord& query) {
  const radida_option_block& block = *call.io.options;
  radida_search_options& options = call.request.options;
  options.search_letter = byte_value(letter);
  // Below V230 these searches get their letter and nothing else from here.
  if (!call.at_least(Level::V230)) return;
  // The record block is optional. Its weight serves all three letters, its exact mass only 'H'.
  if (const radida_record_block* record = call.io.record) {
    query.mw = record->mw;
    if (letter == 'H') query.exact_mass = record->exact_mass;
  }
  if (letter == 'H') {
    // For 'H' alone the ranking bits of flags2 are joined to the column flags. 'L' takes the
    // column flags as they are, and 'M' takes no columns at this point.
    options.col_flags = static_cast<std::uint8_t>(block.col_flags | (block.flags2 & kRankingFlags));
    options.dynamic_programming = 1;
    copy_pair_columns_in(block, options);
  } else if (letter == 'L') {
    options.col_flags = block.col_flags;
    options.col_delta_mass = block.col_delta_mass;
  }
}

void set_letter(Call& call, char letter, SpectrumRecord& query) {
  radida_search_options& options = call.request.options;
  if (contains("IPQS", letter)) {
    // 'I' and 'P' are both identity searches and differ only in the subset penalty, while 'Q' and
    // 'S' keep their own letter. All four return before search_mass is read.
    options.search_letter = letter == 'I' || letter == 'P' ? RADIDA_IDENTITY : +byte_value(letter);
    options.subset_penalty = letter == 'P' ? 1 : 0;
    return;
  }
  // Every other letter gets the search mass. One that is in neither group below, such as 'N',
  // leaves search_letter as it was.
  options.search_mass = call.io.options->search_mass;
  if (contains("EF", letter)) set_msms_search(call, query);
  if (contains("HLM", letter)) set_weight_search(call, letter, query);
}

// The letter is the one kept in the request's options, which need not be the letter that the host
// sent, as set_letter may have replaced it.
bool columns_are_wanted(const Call& call, char letter) {
  if (letter == 'E') return call.at_least(Level::V211);
  if (!call.at_least(Level::V220)) return false;
  constexpr int kColumnTypes = RADIDA_RI_SEMI_STANDARD | RADIDA_RI_NON_POLAR | RADIDA_RI_POLAR;
  const int ri_options = call.io.options->ri_options;
  // A column type alone is not enough. The host must also ask for the penalty or for the column
  // itself.
  const bool for_ri = (ri_options & kColumnTypes) != 0 &&
                      (ri_options & (int{RADIDA_RI_PENALTY} | RADIDA_RI_COLUMN_WANTED)) != 0;
  // The letters join as the level rises: 'M' from V220, 'H' and 'L' from V230, 'N', 'S' and 'Q'
  // from V240. An 'S' search at V230 thus gets columns only through its retention options.
  return for_ri || letter == 'M' || (contains("HL", letter) && call.at_least(Level::V230)) ||
         (contains("NSQ", letter) && call.at_least(Level::V240));
}

void share_out_columns(Request& request, radida_hit_list& hits) {
  for (int k = 0; k < RADIDA_MAX_COLUMNS; ++k) {
    // A column stays only if it has a name and the host has an array for it. Otherwise both name
    // and array are cleared in the request, so that the two never disagree, and the host's own
    // name for that place is left alone.
    if (request.column_set[k][0] != '\0' && hits.column_arrays[k] != nullptr) {
      copy_bounded(hits.column_names[k], field_text(request.column_set[k]));
    } else {
      copy_bounded(request.column_set[k], "");
      request.column_arrays[k] = nullptr;
    }
  }
}

}  // namespace

void oldsearch_set_spectrum_search(Call& call) {
  const radida_option_block& block = *call.io.options;
  radida_search_options& options = call.request.options;
  // The cast keeps the low eight bits, which are the letter.
  const auto letter = static_cast<char>(block.flags);
  SpectrumRecord& query = call.attach_query();
  copy_peaks_in(*call.io.query, query);

  // Other bits of flags2 are dropped here.
  options.search_flags = block.flags2 & (kRankingFlags | RADIDA_RELATIVE_FLOOR);
  options.min_abundance = block.min_abundance;
  options.min_mz = min_mz_of(block.min_mz);
  options.max_mz = max_mz_of(block.max_mz);
  if (call.at_least(Level::V211))
    options.short_presearch = bit_if(block, RADIDA_FLAG_SHORT_PRESEARCH);
  // 'E', 'F' and 'M' go without retention options at this point. score_and_rank copies them later
  // for every letter, so the exception makes a difference only to the presearch.
  if (!contains("EFM", letter)) copy_ri_options_in(call);
  if (call.at_least(Level::V230)) {
    // Only 'E' takes the charge this early. For the other letters it comes with
    // oldsearch_set_hit_columns, which the presearch does not call.
    if (letter == 'E' && call.io.record != nullptr) copy_charge_in(*call.io.record, query);
    options.charge_match = block.charge_match;
    options.inchikey_level = block.inchikey_level;
    if (block.inchikey_level != 0) copy_bounded(options.inchikey, field_text(block.inchikey));
  }
  if (call.at_least(Level::V300)) options.annotation_flags = block.annotation_flags;
  set_letter(call, letter, query);
}

void copy_ri_options_in(Call& call) {
  const radida_option_block* block = call.io.options;
  if (block == nullptr || !call.at_least(Level::V220)) return;
  radida_search_options& options = call.request.options;
  // The cast keeps the low eight bits. The wish for a column is tested on the host's full field
  // and gets a field of its own.
  options.ri_options = static_cast<std::uint8_t>(block->ri_options);
  options.ri_column = (block->ri_options & RADIDA_RI_COLUMN_WANTED) != 0 ? 1 : 0;
  options.ri_window = block->ri_window;
  options.ri_factor = block->ri_factor;
}

Status oldsearch_set_hit_columns(Call& call) {
  radida_search_options& options = call.request.options;
  const auto letter = static_cast<char>(options.search_letter);
  if (columns_are_wanted(call, letter)) {
    // 'M' takes the pair columns from V220 on, since columns_are_wanted has already let it
    // through. The others need V230, and 'N', 'S' and 'Q' never take them.
    if (letter == 'M' || (call.at_least(Level::V230) && !contains("NSQ", letter))) {
      copy_pair_columns_in(*call.io.options, options);
    }
    options.col_flags = call.io.options->col_flags;
    // The run has to come before share_out_columns, which reads the names in column_set. If it
    // fails, the charge below is not copied either.
    if (const Status status = call.run(RADIDA_CHOOSE_COLUMNS); status != Status::Ok) return status;
    share_out_columns(call.request, *call.io.hit_list);
  }
  // This happens for every letter, even when no columns are wanted. It needs the query that
  // oldsearch_set_spectrum_search has attached.
  if (call.at_least(Level::V230) && call.io.record != nullptr) {
    copy_charge_in(*call.io.record, *call.request.query);
  }
  return Status::Ok;
}

}  // namespace radida::api::legacy
