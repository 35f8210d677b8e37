/* The size of every block and the offset of every field. Hosts in other languages rely on these
   numbers; a compiler that would lay a block out differently stops here. */
#ifndef RADIDA_LAYOUT_H
#define RADIDA_LAYOUT_H

#include "legacy.h"
#include "progress.h"
#include "request.h"
#include "search.h"
#include "spectrum.h"

#ifdef __cplusplus
/* Holds compile-time checks only, so including it adds no data and no code to a program.
   RADIDA_SIZE and RADIDA_FIELD build a comparison from a block and a number, and RADIDA_ASSERT
   turns it into a declaration that the compiler must reject when the comparison is false. Offsets
   pin where fields start; the size pins where the last one ends. Pointers count as eight bytes, so
   a target with four-byte pointers fails here too. The macros are undefined at the end, so new
   checks belong above that point. In C++ the text of the comparison becomes the error message. */
#define RADIDA_ASSERT(condition) static_assert(condition, #condition)
#else
/* Works in C without static_assert: a false condition gives the array a negative size, which is an
   error. The declaration is extern, so no storage is defined, and repeating it with the same size
   of 1 is legal, which lets all the checks share one name. */
#define RADIDA_ASSERT(condition) extern char radida_layout_holds[(condition) ? 1 : -1]
#endif
/* Catches what offsets alone miss: padding after the last field, or a last field that changed its
   width. The caller supplies the semicolon. */
#define RADIDA_SIZE(block, size) RADIDA_ASSERT(sizeof(block) == (size))
/* Pins only the start of a field. Its width follows from the next checked offset, so a field
   inserted between two others shows up as a failure on the later one. */
#define RADIDA_FIELD(block, field, offset) RADIDA_ASSERT(offsetof(block, field) == (offset))

/* Six bytes with no tail padding. Blocks that embed a locator either continue right behind it, as
   radida_spectrum does (6968 + 6 = 6974), or add two reserved bytes to return to a multiple of
   four, as radida_record_block does. */
RADIDA_SIZE(radida_locator, 6);
RADIDA_FIELD(radida_locator, position, 0);
RADIDA_FIELD(radida_locator, file_kind, 4);
RADIDA_FIELD(radida_locator, library, 5);

RADIDA_SIZE(radida_structure_ref, 6);
RADIDA_FIELD(radida_structure_ref, number, 0);
RADIDA_FIELD(radida_structure_ref, kind, 4);
RADIDA_FIELD(radida_structure_ref, library, 5);

/* The array lengths divide evenly by 127: 1016 = 127 * 8 for the coordinates, 127 * 1 for the bond
   bytes, 254 = 127 * 2 for label_point and 1524 = 127 * 12 for labels. Changing one length moves
   all that follows it, and radida_spectrum too, which embeds this block. */
RADIDA_SIZE(radida_structure, 8148);
RADIDA_FIELD(radida_structure, point_x, 0);
RADIDA_FIELD(radida_structure, point_y, 1016);
RADIDA_FIELD(radida_structure, end_point_count, 2032);
RADIDA_FIELD(radida_structure, point_count, 2036);
RADIDA_FIELD(radida_structure, bond_code, 2040);
RADIDA_FIELD(radida_structure, bond_stereo, 2167);
/* The two byte arrays before it take 254 bytes, so 2040 + 254 = 2294, which is not a multiple of
   four. The fields from here on depend on packing; natural alignment would insert a gap. */
RADIDA_FIELD(radida_structure, ring_x, 2294);
RADIDA_FIELD(radida_structure, ring_y, 3310);
RADIDA_FIELD(radida_structure, ring_count, 4326);
RADIDA_FIELD(radida_structure, label_x, 4330);
RADIDA_FIELD(radida_structure, label_y, 5346);
RADIDA_FIELD(radida_structure, label_count, 6362);
RADIDA_FIELD(radida_structure, flags, 6366);
RADIDA_FIELD(radida_structure, label_point, 6370);
RADIDA_FIELD(radida_structure, labels, 6624);

/* One byte of header, three of types and twelve of values. The 16 bytes reappear in
   radida_spectrum, where ri starts at 17328 and the next field at 17344. */
RADIDA_SIZE(radida_ri_block, 16);
RADIDA_FIELD(radida_ri_block, header, 0);
RADIDA_FIELD(radida_ri_block, types, 1);
RADIDA_FIELD(radida_ri_block, values, 4);

/* The odd size means that neighbours in an array of these blocks have different alignment. Step
   through such an array with sizeof, not with a rounded stride. */
RADIDA_SIZE(radida_spectrum, 17423);
RADIDA_FIELD(radida_spectrum, id_low, 0);
RADIDA_FIELD(radida_spectrum, cas, 4);
RADIDA_FIELD(radida_spectrum, library_number, 8);
RADIDA_FIELD(radida_spectrum, mw, 12);
RADIDA_FIELD(radida_spectrum, id_high, 20);
RADIDA_FIELD(radida_spectrum, stored_flags, 22);
RADIDA_FIELD(radida_spectrum, source, 23);
RADIDA_FIELD(radida_spectrum, name, 24);
RADIDA_FIELD(radida_spectrum, formula, 536);
RADIDA_FIELD(radida_spectrum, num_peaks, 560);
/* The peak arrays take 3200 bytes each, 564 to 3764 and 3764 to 6964. That is the same room as in
   radida_query_block, so both hold 800 four-byte values. */
RADIDA_FIELD(radida_spectrum, mz, 564);
RADIDA_FIELD(radida_spectrum, abundance, 3764);
RADIDA_FIELD(radida_spectrum, subset_mask, 6964);
RADIDA_FIELD(radida_spectrum, locator, 6968);
RADIDA_FIELD(radida_spectrum, structure_ref, 6974);
RADIDA_FIELD(radida_spectrum, tags, 6980);
RADIDA_FIELD(radida_spectrum, tags_capacity, 6988);
RADIDA_FIELD(radida_spectrum, tags_count, 6992);
RADIDA_FIELD(radida_spectrum, same_cas, 6996);
RADIDA_FIELD(radida_spectrum, same_cas_count, 7056);
RADIDA_FIELD(radida_spectrum, want_contributor, 7060);
RADIDA_FIELD(radida_spectrum, precursor_type, 7062);
RADIDA_FIELD(radida_spectrum, comment, 7064);
RADIDA_FIELD(radida_spectrum, from_main, 9112);
/* The structure is embedded, not pointed to: 9116 + 8148 = 17264, where polarity starts. Any
   growth of radida_structure therefore shifts the whole tail of this block. */
RADIDA_FIELD(radida_spectrum, structure, 9116);
RADIDA_FIELD(radida_spectrum, polarity, 17264);
RADIDA_FIELD(radida_spectrum, annotation_tag_count, 17265);
RADIDA_FIELD(radida_spectrum, peptide_flags, 17266);
RADIDA_FIELD(radida_spectrum, charge, 17267);
RADIDA_FIELD(radida_spectrum, record_crc, 17268);
RADIDA_FIELD(radida_spectrum, peak_text, 17272);
RADIDA_FIELD(radida_spectrum, peak_text_size, 17280);
RADIDA_FIELD(radida_spectrum, peak_lines, 17284);
RADIDA_FIELD(radida_spectrum, peak_lines_capacity, 17292);
RADIDA_FIELD(radida_spectrum, peak_lines_count, 17296);
RADIDA_FIELD(radida_spectrum, ri_estimated, 17300);
RADIDA_FIELD(radida_spectrum, precursor_mz, 17304);
RADIDA_FIELD(radida_spectrum, references, 17308);
RADIDA_FIELD(radida_spectrum, references_size, 17316);
RADIDA_FIELD(radida_spectrum, references_count, 17320);
RADIDA_FIELD(radida_spectrum, exact_mass, 17324);
RADIDA_FIELD(radida_spectrum, ri, 17328);
RADIDA_FIELD(radida_spectrum, instrument_class, 17344);
/* The single byte of instrument_class puts this eight-byte field at an odd offset, and the fields
   after it stay unaligned. Read them through the packed type or copy them out; an ordinary pointer
   to such a field may fault on targets that require alignment. */
RADIDA_FIELD(radida_spectrum, ridata, 17345);
RADIDA_FIELD(radida_spectrum, ridata_size, 17353);
RADIDA_FIELD(radida_spectrum, ridata_count, 17357);
RADIDA_FIELD(radida_spectrum, status_texts, 17361);
RADIDA_FIELD(radida_spectrum, status_size, 17369);
RADIDA_FIELD(radida_spectrum, status_count, 17373);
RADIDA_FIELD(radida_spectrum, compound_id, 17377);
RADIDA_FIELD(radida_spectrum, compound_hash, 17381);

RADIDA_SIZE(radida_name_notice, 122);
RADIDA_FIELD(radida_name_notice, search_code, 0);
RADIDA_FIELD(radida_name_notice, library_kind, 2);
RADIDA_FIELD(radida_name_notice, file_kind, 4);
RADIDA_FIELD(radida_name_notice, library, 6);
RADIDA_FIELD(radida_name_notice, text, 8);

/* Only the size is pinned. It matters because the fields behind the body are placed by it: 4 + 123
   = 127 for percent, and the one byte of percent then brings tag to 128. */
RADIDA_SIZE(radida_progress_body, 123);

RADIDA_SIZE(radida_progress, 136);
RADIDA_FIELD(radida_progress, type, 0);
RADIDA_FIELD(radida_progress, body, 4);
RADIDA_FIELD(radida_progress, percent, 127);
RADIDA_FIELD(radida_progress, tag, 128);
RADIDA_FIELD(radida_progress, answer, 132);

/* The size is part of another layout: radida_request embeds this block at 560, and 560 + 110 = 670
   is where out_number must start. */
RADIDA_SIZE(radida_search_options, 110);
RADIDA_FIELD(radida_search_options, search_letter, 0);
RADIDA_FIELD(radida_search_options, search_flags, 4);
RADIDA_FIELD(radida_search_options, subset_penalty, 8);
RADIDA_FIELD(radida_search_options, one_pass, 12);
RADIDA_FIELD(radida_search_options, search_mass, 16);
RADIDA_FIELD(radida_search_options, min_abundance, 20);
RADIDA_FIELD(radida_search_options, min_mz, 24);
RADIDA_FIELD(radida_search_options, max_mz, 28);
RADIDA_FIELD(radida_search_options, use_query_precursor, 32);
RADIDA_FIELD(radida_search_options, msms_flags, 33);
RADIDA_FIELD(radida_search_options, pass_options, 34);
/* One byte here, but 16 bits in radida_option_block, where RADIDA_RI_COLUMN_WANTED is 0x100 and
   would not fit into a byte. A plain narrowing copy from there would drop that bit. */
RADIDA_FIELD(radida_search_options, ri_options, 35);
RADIDA_FIELD(radida_search_options, ri_window, 36);
RADIDA_FIELD(radida_search_options, ri_factor, 38);
RADIDA_FIELD(radida_search_options, ri_column, 40);
RADIDA_FIELD(radida_search_options, annotation_flags, 41);
RADIDA_FIELD(radida_search_options, mixed_binning, 42);
RADIDA_FIELD(radida_search_options, annotation_level, 43);
RADIDA_FIELD(radida_search_options, precursor_tolerance, 44);
RADIDA_FIELD(radida_search_options, product_tolerance, 48);
RADIDA_FIELD(radida_search_options, exclusion_width, 52);
RADIDA_FIELD(radida_search_options, precursor_mz, 56);
RADIDA_FIELD(radida_search_options, precursor_mode, 60);
RADIDA_FIELD(radida_search_options, exclude_precursor, 61);
RADIDA_FIELD(radida_search_options, short_presearch, 62);
RADIDA_FIELD(radida_search_options, dynamic_programming, 63);
RADIDA_FIELD(radida_search_options, col_tf_query, 64);
RADIDA_FIELD(radida_search_options, col_evalue, 65);
RADIDA_FIELD(radida_search_options, col_tf_library, 66);
/* Takes two bytes, 67 to 69, as charge_match does at 75. Both are single bytes in
   radida_option_block, so values have to be moved field by field, never by copying a run of bytes
   from one block to the other. */
RADIDA_FIELD(radida_search_options, col_flags, 67);
RADIDA_FIELD(radida_search_options, col_delta_mass, 69);
RADIDA_FIELD(radida_search_options, col_matched_peaks, 70);
RADIDA_FIELD(radida_search_options, evalue_scoring, 71);
RADIDA_FIELD(radida_search_options, weigh_replicates, 72);
RADIDA_FIELD(radida_search_options, ion_weighting, 73);
RADIDA_FIELD(radida_search_options, prefilter_code, 74);
RADIDA_FIELD(radida_search_options, charge_match, 75);
RADIDA_FIELD(radida_search_options, inchikey_level, 77);
RADIDA_FIELD(radida_search_options, inchikey, 78);
RADIDA_FIELD(radida_search_options, unused, 106);

/* Shared by both interfaces: radida_request and radida_search_io each hold a pointer to it. The
   legacy entry stops reading at instrument_mask, so the order of the fields before it matters to
   those hosts as well. */
RADIDA_SIZE(radida_constraints, 1503);
RADIDA_FIELD(radida_constraints, min_mw, 0);
RADIDA_FIELD(radida_constraints, max_mw, 4);
RADIDA_FIELD(radida_constraints, name, 8);
RADIDA_FIELD(radida_constraints, element_mode, 48);
RADIDA_FIELD(radida_constraints, element_count, 52);
/* The rule arrays have room for ten entries: 20 bytes of two-byte elements here, 10 bytes of
   atom_operators, 40 bytes of four-byte atom_counts. The peak arrays follow the same pattern, with
   40 bytes each and 10 for peak_letters. */
RADIDA_FIELD(radida_constraints, elements, 56);
RADIDA_FIELD(radida_constraints, atom_rule_count, 76);
RADIDA_FIELD(radida_constraints, atom_elements, 80);
RADIDA_FIELD(radida_constraints, atom_operators, 100);
/* Ten operator bytes before it leave the counts at 110, not on a multiple of four, so this array
   and the peak arrays after it need the packed layout. */
RADIDA_FIELD(radida_constraints, atom_counts, 110);
RADIDA_FIELD(radida_constraints, peak_mode, 150);
RADIDA_FIELD(radida_constraints, peak_count, 154);
RADIDA_FIELD(radida_constraints, peak_low, 158);
RADIDA_FIELD(radida_constraints, peak_high, 198);
RADIDA_FIELD(radida_constraints, peak_mz, 238);
RADIDA_FIELD(radida_constraints, peak_letters, 278);
RADIDA_FIELD(radida_constraints, allowed_misses, 288);
RADIDA_FIELD(radida_constraints, subset_mask, 292);
RADIDA_FIELD(radida_constraints, field_text, 296);
RADIDA_FIELD(radida_constraints, peptide_pattern, 1320);
RADIDA_FIELD(radida_constraints, min_charge, 1448);
RADIDA_FIELD(radida_constraints, max_charge, 1452);
RADIDA_FIELD(radida_constraints, min_mobile_protons, 1456);
RADIDA_FIELD(radida_constraints, max_mobile_protons, 1460);
RADIDA_FIELD(radida_constraints, min_peptide_length, 1464);
RADIDA_FIELD(radida_constraints, max_peptide_length, 1468);
RADIDA_FIELD(radida_constraints, isotope_peaks, 1472);
RADIDA_FIELD(radida_constraints, min_exact_mass, 1476);
RADIDA_FIELD(radida_constraints, max_exact_mass, 1480);
RADIDA_FIELD(radida_constraints, instrument_mask, 1484);
RADIDA_FIELD(radida_constraints, min_precursor_mz, 1488);
RADIDA_FIELD(radida_constraints, max_precursor_mz, 1492);
RADIDA_FIELD(radida_constraints, precursor_type_mask, 1496);
RADIDA_FIELD(radida_constraints, polarity, 1500);

/* Embedded at the head of radida_result_block, whose weights start at 660, right where this block
   ends. */
RADIDA_SIZE(radida_cl_br_result, 660);
RADIDA_FIELD(radida_cl_br_result, chlorine_count, 0);
RADIDA_FIELD(radida_cl_br_result, bromine_count, 4);
RADIDA_FIELD(radida_cl_br_result, message_count, 8);
RADIDA_FIELD(radida_cl_br_result, messages, 12);
RADIDA_FIELD(radida_cl_br_result, error_text, 572);
RADIDA_FIELD(radida_cl_br_result, message_codes, 612);
RADIDA_FIELD(radida_cl_br_result, reliability, 644);

RADIDA_SIZE(radida_result_block, 2888);
RADIDA_FIELD(radida_result_block, cl_br, 0);
RADIDA_FIELD(radida_result_block, weights, 660);
RADIDA_FIELD(radida_result_block, weight_confidences, 680);
RADIDA_FIELD(radida_result_block, weight_scores, 700);
RADIDA_FIELD(radida_result_block, substructure_count, 720);
RADIDA_FIELD(radida_result_block, substructures, 724);

/* Two eight-byte slots, one for each pass, so entry i of an array starts at 16 * i and stays
   aligned to eight. */
RADIDA_SIZE(radida_coverage_entry, 16);
RADIDA_FIELD(radida_coverage_entry, first_pass, 0);
RADIDA_FIELD(radida_coverage_entry, second_pass, 8);

RADIDA_SIZE(radida_coverage_list, 16);
RADIDA_FIELD(radida_coverage_list, capacity, 0);
RADIDA_FIELD(radida_coverage_list, count, 4);
RADIDA_FIELD(radida_coverage_list, has_second_pass, 8);

/* The last four fields sit on multiples of eight, 16 to 40, and fill the block to 48. Four bytes
   lie before capacity and eight between the starts of count and shares, which these checks keep in
   place. */
RADIDA_SIZE(radida_matched_peaks, 48);
RADIDA_FIELD(radida_matched_peaks, capacity, 4);
RADIDA_FIELD(radida_matched_peaks, count, 8);
RADIDA_FIELD(radida_matched_peaks, shares, 16);
RADIDA_FIELD(radida_matched_peaks, record_indexes, 24);
RADIDA_FIELD(radida_matched_peaks, text_offsets, 32);
RADIDA_FIELD(radida_matched_peaks, texts, 40);

/* Embedded in radida_request at 524, so 524 + 28 = 552 fixes the place of query there. */
RADIDA_SIZE(radida_key_request, 28);
RADIDA_FIELD(radida_key_request, key_low, 0);
RADIDA_FIELD(radida_key_request, key_high, 4);
RADIDA_FIELD(radida_key_request, window_end, 8);
RADIDA_FIELD(radida_key_request, key_single, 12);
RADIDA_FIELD(radida_key_request, code, 16);
RADIDA_FIELD(radida_key_request, min_requests, 20);
RADIDA_FIELD(radida_key_request, allowed_misses, 24);

RADIDA_SIZE(radida_calibration, 32);
RADIDA_FIELD(radida_calibration, mz_factor, 0);
RADIDA_FIELD(radida_calibration, mz_offset, 8);
RADIDA_FIELD(radida_calibration, relative_threshold, 16);
RADIDA_FIELD(radida_calibration, min_abundance, 24);

RADIDA_SIZE(radida_work_words, 16);
RADIDA_FIELD(radida_work_words, position, 0);
RADIDA_FIELD(radida_work_words, offset, 4);
RADIDA_FIELD(radida_work_words, progress_tag, 8);
RADIDA_FIELD(radida_work_words, cas_number, 12);

/* Only the total is pinned, which is enough for radida_request: work starts at 1730 and
   option_word at 1730 + 48 = 1778. */
RADIDA_SIZE(radida_work_area, 48);

RADIDA_SIZE(radida_file_slot, 104);
RADIDA_FIELD(radida_file_slot, file, 0);
RADIDA_FIELD(radida_file_slot, index_file, 8);
RADIDA_FIELD(radida_file_slot, index_name, 24);
RADIDA_FIELD(radida_file_slot, name, 40);

/* Mixes embedded blocks with pointers. The distance to the next field tells which is which:
   constraints takes 8 bytes, far less than the 1503 of its type, so it is a pointer, while options
   takes the full 110. */
RADIDA_SIZE(radida_request, 1828);
RADIDA_FIELD(radida_request, request_code, 0);
RADIDA_FIELD(radida_request, text, 4);
RADIDA_FIELD(radida_request, constraints, 516);
RADIDA_FIELD(radida_request, key_request, 524);
RADIDA_FIELD(radida_request, query, 552);
RADIDA_FIELD(radida_request, options, 560);
RADIDA_FIELD(radida_request, out_number, 670);
RADIDA_FIELD(radida_request, locator, 674);
RADIDA_FIELD(radida_request, ref_locator, 680);
/* Two locators of six bytes before it leave this field at 686. Later fields such as
   library_indexes at 982 and result at 1786 are not on multiples of four either, so a host that
   declares this block must switch off its own padding. */
RADIDA_FIELD(radida_request, locators, 686);
RADIDA_FIELD(radida_request, scores, 694);
RADIDA_FIELD(radida_request, top_probability, 702);
RADIDA_FIELD(radida_request, probabilities, 706);
RADIDA_FIELD(radida_request, second_scores, 714);
/* Takes 96 bytes, as does column_arrays in radida_hit_list: twelve pointers of eight bytes. A
   larger RADIDA_MAX_COLUMNS would break the checks on both sides. */
RADIDA_FIELD(radida_request, column_arrays, 722);
RADIDA_FIELD(radida_request, column_set, 818);
RADIDA_FIELD(radida_request, column_info, 962);
RADIDA_FIELD(radida_request, folder_list, 974);
RADIDA_FIELD(radida_request, library_indexes, 982);
RADIDA_FIELD(radida_request, library_kinds, 1494);
RADIDA_FIELD(radida_request, main_folder, 1622);
RADIDA_FIELD(radida_request, user_folder_text, 1630);
RADIDA_FIELD(radida_request, library_count, 1638);
RADIDA_FIELD(radida_request, out_text, 1642);
RADIDA_FIELD(radida_request, out_size, 1650);
RADIDA_FIELD(radida_request, entry_size, 1654);
RADIDA_FIELD(radida_request, capacity, 1658);
RADIDA_FIELD(radida_request, names, 1662);
RADIDA_FIELD(radida_request, locators2, 1670);
RADIDA_FIELD(radida_request, count, 1678);
RADIDA_FIELD(radida_request, structure, 1682);
RADIDA_FIELD(radida_request, spectrum, 1690);
RADIDA_FIELD(radida_request, library_values, 1698);
RADIDA_FIELD(radida_request, file_number, 1706);
RADIDA_FIELD(radida_request, spectrum_file, 1710);
RADIDA_FIELD(radida_request, output_file, 1718);
RADIDA_FIELD(radida_request, hit_sum, 1726);
RADIDA_FIELD(radida_request, work, 1730);
RADIDA_FIELD(radida_request, option_word, 1778);
RADIDA_FIELD(radida_request, max_hits, 1782);
RADIDA_FIELD(radida_request, result, 1786);
RADIDA_FIELD(radida_request, progress_callback, 1790);
RADIDA_FIELD(radida_request, progress_start, 1798);
RADIDA_FIELD(radida_request, progress_end, 1799);
RADIDA_FIELD(radida_request, result_block, 1800);
RADIDA_FIELD(radida_request, numbers, 1808);
RADIDA_FIELD(radida_request, hit_marks, 1816);
RADIDA_FIELD(radida_request, compared_count, 1824);

RADIDA_SIZE(radida_hit_list, 336);
RADIDA_FIELD(radida_hit_list, capacity, 0);
RADIDA_FIELD(radida_hit_list, locators, 4);
RADIDA_FIELD(radida_hit_list, count, 12);
RADIDA_FIELD(radida_hit_list, wanted, 16);
RADIDA_FIELD(radida_hit_list, scores, 20);
RADIDA_FIELD(radida_hit_list, second_scores, 28);
RADIDA_FIELD(radida_hit_list, probabilities, 36);
RADIDA_FIELD(radida_hit_list, top_probability, 44);
RADIDA_FIELD(radida_hit_list, names, 48);
RADIDA_FIELD(radida_hit_list, names_size, 56);
RADIDA_FIELD(radida_hit_list, name_length, 60);
RADIDA_FIELD(radida_hit_list, locators2, 64);
RADIDA_FIELD(radida_hit_list, numbers, 72);
/* The first field of level 211. A host that declares a lower level may end its block after 80
   bytes, so nothing new may be placed before this offset. */
RADIDA_FIELD(radida_hit_list, column_arrays, 80);
RADIDA_FIELD(radida_hit_list, column_names, 176);
/* Follows twelve names of 12 bytes and the reserved bytes: 176 + 144 + 12 = 332. The reserved
   bytes must stay, or this field moves. */
RADIDA_FIELD(radida_hit_list, compared_count, 332);

RADIDA_SIZE(radida_query_block, 6436);
RADIDA_FIELD(radida_query_block, num_peaks, 0);
RADIDA_FIELD(radida_query_block, mz, 4);
RADIDA_FIELD(radida_query_block, abundance, 3204);
/* A host below level 211 may end its block here, after the count and the two arrays: 4 + 3200 +
   3200 = 6404. */
RADIDA_FIELD(radida_query_block, precursor_mz, 6404);
RADIDA_FIELD(radida_query_block, peak_lines_count, 6408);
RADIDA_FIELD(radida_query_block, peak_lines, 6412);
RADIDA_FIELD(radida_query_block, peak_lines_capacity, 6420);
RADIDA_FIELD(radida_query_block, peak_text, 6424);
RADIDA_FIELD(radida_query_block, peak_text_size, 6432);

/* The smallest block a host may pass depends on the declared level: 24 bytes below level 211, 66
   from 211 because exclusion_width ends there, 96 from 230, 97 from 240 and the full 98 from 300. */
RADIDA_SIZE(radida_option_block, 98);
RADIDA_FIELD(radida_option_block, flags, 0);
RADIDA_FIELD(radida_option_block, search_mass, 4);
RADIDA_FIELD(radida_option_block, flags2, 8);
RADIDA_FIELD(radida_option_block, min_mz, 12);
RADIDA_FIELD(radida_option_block, max_mz, 16);
RADIDA_FIELD(radida_option_block, min_abundance, 20);
RADIDA_FIELD(radida_option_block, precursor_tolerance, 24);
RADIDA_FIELD(radida_option_block, product_tolerance, 28);
RADIDA_FIELD(radida_option_block, precursor_mz, 32);
RADIDA_FIELD(radida_option_block, col_tf_query, 36);
RADIDA_FIELD(radida_option_block, col_evalue, 37);
RADIDA_FIELD(radida_option_block, col_tf_library, 38);
RADIDA_FIELD(radida_option_block, col_flags, 39);
RADIDA_FIELD(radida_option_block, evalue_scoring, 40);
RADIDA_FIELD(radida_option_block, weigh_replicates, 41);
RADIDA_FIELD(radida_option_block, ion_weighting, 42);
RADIDA_FIELD(radida_option_block, prefilter_code, 43);
RADIDA_FIELD(radida_option_block, unused, 44);
/* Offsets do not rise with the levels: this level 230 field lies before the level 220 ones and
   before exclusion_width of level 211. A block long enough to hold the field is therefore no sign
   that the host has filled it; only the declared level tells. */
RADIDA_FIELD(radida_option_block, col_matched_peaks, 48);
RADIDA_FIELD(radida_option_block, col_delta_mass, 49);
RADIDA_FIELD(radida_option_block, ri_options, 50);
/* Two bytes of value and two reserved ones, which is why the step to ri_factor is four. In
   radida_search_options the same two fields are packed at 36 and 38. */
RADIDA_FIELD(radida_option_block, ri_window, 54);
RADIDA_FIELD(radida_option_block, ri_factor, 58);
RADIDA_FIELD(radida_option_block, exclusion_width, 62);
RADIDA_FIELD(radida_option_block, inchikey, 66);
RADIDA_FIELD(radida_option_block, inchikey_level, 94);
RADIDA_FIELD(radida_option_block, charge_match, 95);
RADIDA_FIELD(radida_option_block, annotation, 96);
RADIDA_FIELD(radida_option_block, annotation_flags, 97);

RADIDA_SIZE(radida_ri_row, 16);
RADIDA_FIELD(radida_ri_row, value, 0);
RADIDA_FIELD(radida_ri_row, deviation, 4);
RADIDA_FIELD(radida_ri_row, count, 8);
RADIDA_FIELD(radida_ri_row, column_type, 12);

/* Four rows of 16 bytes come first, so count lands at 64. Room for a fifth row would move it. */
RADIDA_SIZE(radida_ri_list, 68);
RADIDA_FIELD(radida_ri_list, rows, 0);
RADIDA_FIELD(radida_ri_list, count, 64);

RADIDA_SIZE(radida_record_block, 670);
RADIDA_FIELD(radida_record_block, locator, 0);
/* Lies at 8 although a locator has only six bytes; the reserved pair fills the gap, and another
   pair brings id to 16. */
RADIDA_FIELD(radida_record_block, structure_ref, 8);
RADIDA_FIELD(radida_record_block, id, 16);
RADIDA_FIELD(radida_record_block, cas, 20);
RADIDA_FIELD(radida_record_block, library_number, 24);
RADIDA_FIELD(radida_record_block, mw, 28);
RADIDA_FIELD(radida_record_block, subset_mask, 32);
RADIDA_FIELD(radida_record_block, name, 36);
RADIDA_FIELD(radida_record_block, formula, 548);
RADIDA_FIELD(radida_record_block, comment, 572);
RADIDA_FIELD(radida_record_block, comment_size, 580);
RADIDA_FIELD(radida_record_block, tags, 584);
RADIDA_FIELD(radida_record_block, tags_capacity, 592);
RADIDA_FIELD(radida_record_block, tags_count, 596);
RADIDA_FIELD(radida_record_block, same_cas_count, 600);
RADIDA_FIELD(radida_record_block, same_cas, 604);
/* First field of level 211: older hosts may end their block at 612. The levels that follow extend
   it step by step, with exact_mass at 628 for level 214. */
RADIDA_FIELD(radida_record_block, references, 612);
RADIDA_FIELD(radida_record_block, references_size, 620);
RADIDA_FIELD(radida_record_block, references_count, 624);
RADIDA_FIELD(radida_record_block, exact_mass, 628);
RADIDA_FIELD(radida_record_block, peptide_flags, 632);
RADIDA_FIELD(radida_record_block, instrument_class, 636);
RADIDA_FIELD(radida_record_block, charge, 637);
/* An eight-byte pointer, 638 to 646, not the 68-byte list itself. The two single bytes before it
   leave it and the remaining fields unaligned. */
RADIDA_FIELD(radida_record_block, ri_list, 638);
RADIDA_FIELD(radida_record_block, structure2, 646);
RADIDA_FIELD(radida_record_block, derivatization, 654);
RADIDA_FIELD(radida_record_block, derivatization_size, 662);
RADIDA_FIELD(radida_record_block, structure2_id, 666);

/* The pointers take eight bytes each between four-byte counters, for example out_text from 12 to
   20, so a declaration with natural alignment would already differ at the first of them. */
RADIDA_SIZE(radida_name_search_block, 72);
RADIDA_FIELD(radida_name_search_block, options, 0);
RADIDA_FIELD(radida_name_search_block, max_hits, 4);
RADIDA_FIELD(radida_name_search_block, entry_size, 8);
RADIDA_FIELD(radida_name_search_block, out_text, 12);
RADIDA_FIELD(radida_name_search_block, count, 20);
RADIDA_FIELD(radida_name_search_block, scores, 24);
RADIDA_FIELD(radida_name_search_block, marks, 32);
RADIDA_FIELD(radida_name_search_block, found, 40);
RADIDA_FIELD(radida_name_search_block, key_text, 44);
RADIDA_FIELD(radida_name_search_block, names, 52);
RADIDA_FIELD(radida_name_search_block, names_size, 60);
RADIDA_FIELD(radida_name_search_block, length, 64);
RADIDA_FIELD(radida_name_search_block, number, 68);

RADIDA_SIZE(radida_structure_search_block, 44);
RADIDA_FIELD(radida_structure_search_block, capacity, 0);
RADIDA_FIELD(radida_structure_search_block, text, 4);
RADIDA_FIELD(radida_structure_search_block, count, 12);
RADIDA_FIELD(radida_structure_search_block, names, 16);
RADIDA_FIELD(radida_structure_search_block, entry_size, 24);
RADIDA_FIELD(radida_structure_search_block, locators, 28);
RADIDA_FIELD(radida_structure_search_block, numbers, 36);

/* Both members of a union start at offset 0, so the size alone settles the layout. Which half of
   word ranks[0] covers depends on byte order: on a little-endian host a word of 0x00050002 reads
   as ranks 2 and 5. */
RADIDA_SIZE(radida_range_bounds, 4);

RADIDA_SIZE(radida_range_block, 76);
RADIDA_FIELD(radida_range_block, low, 0);
RADIDA_FIELD(radida_range_block, high, 4);
RADIDA_FIELD(radida_range_block, bounds, 8);
RADIDA_FIELD(radida_range_block, single, 12);
RADIDA_FIELD(radida_range_block, kind, 16);
RADIDA_FIELD(radida_range_block, hit_sum, 20);
RADIDA_FIELD(radida_range_block, histogram, 24);
/* Comes after twelve histogram words: 24 + 12 * 4 = 72. */
RADIDA_FIELD(radida_range_block, min_requests, 72);

/* Holds pointers to the other legacy blocks, so their growth does not move anything here. The two
   locators are the exception, being embedded with two reserved bytes each: 40 + 6 + 2 = 48 for
   text and 80 + 6 + 2 = 88 for spectrum. */
RADIDA_SIZE(radida_search_io, 164);
RADIDA_FIELD(radida_search_io, library_count, 0);
RADIDA_FIELD(radida_search_io, library_folders, 4);
RADIDA_FIELD(radida_search_io, library_kinds, 12);
RADIDA_FIELD(radida_search_io, user_folder, 20);
RADIDA_FIELD(radida_search_io, library_selection, 28);
RADIDA_FIELD(radida_search_io, file_handle, 36);
RADIDA_FIELD(radida_search_io, locator, 40);
RADIDA_FIELD(radida_search_io, text, 48);
RADIDA_FIELD(radida_search_io, query, 56);
RADIDA_FIELD(radida_search_io, options, 64);
RADIDA_FIELD(radida_search_io, constraints, 72);
RADIDA_FIELD(radida_search_io, found_locator, 80);
RADIDA_FIELD(radida_search_io, spectrum, 88);
RADIDA_FIELD(radida_search_io, structure, 96);
RADIDA_FIELD(radida_search_io, hit_list, 104);
RADIDA_FIELD(radida_search_io, name_search, 112);
RADIDA_FIELD(radida_search_io, range, 120);
RADIDA_FIELD(radida_search_io, record, 128);
RADIDA_FIELD(radida_search_io, structure_search, 136);
RADIDA_FIELD(radida_search_io, progress_callback, 144);
RADIDA_FIELD(radida_search_io, result, 152);
/* The four bytes of result put this pointer at 156, off a multiple of eight, like the four
   pointers after library_count. It ends the block at 164. */
RADIDA_FIELD(radida_search_io, result_block, 156);

#undef RADIDA_FIELD
#undef RADIDA_SIZE
#undef RADIDA_ASSERT

#endif
