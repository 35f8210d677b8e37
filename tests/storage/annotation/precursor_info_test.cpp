// Collecting and picking the precursor's m/z and charge.
#include "storage/annotation/precursor_info.h"

#include <gtest/gtest.h>

#include "annotated_spectrum.h"
#include "storage/annotation/scan_filter.h"
#include "storage/annotation/stored_precursor.h"
#include "storage/spectrum/stored_number.h"

namespace radida::test {
namespace {

// The comment is parsed first and the tags are then applied in the order given, because a later
// tag can change what an earlier one has set.
PrecursorInfo info_of(std::string_view comment, const Strings& tags = {}) {
  PrecursorInfo info;
  parse_comment_precursor(comment, info);
  for (const std::string& tag : tags) apply_tag_to_precursor_info(tag, info);
  return info;
}

// 0 stands for no usable m/z, which the cases use as their expected value.
double picked_mz(const PrecursorInfo& info) {
  const auto picked = pick_precursor_mz(info);
  return picked ? packed_f32_to_dbl(picked->packed_mz) : 0;
}

// The last stage gives the precursor, so an ms3 filter with stages 445.12 and 300.10 yields
// 300.10. Of two filters in one text the later one counts, and its energy may be missing.
TEST(ScanFilter, NeedsOneStageFewerThanItsLevel) {
  const auto filter = parse_scan_filter(
      "FTMS + c ESI d Full ms3 445.12@cid35.00 300.10@etd5@40.00 [100.00-1000.00]");
  ASSERT_TRUE(filter);
  EXPECT_EQ(filter->ms_level, 3);
  EXPECT_EQ(filter->precursor_mz, 300.10);
  EXPECT_EQ(filter->polarity, 'P');

  EXPECT_EQ(parse_scan_filter("a - ms2 100@35 b ms2 200")->precursor_mz, 200);
  EXPECT_EQ(parse_scan_filter("a - ms2 100@35")->polarity, 'N');
  // Two opposite signs leave the polarity open instead of letting the first or last one win.
  EXPECT_EQ(parse_scan_filter("a + b - ms2 100@35")->polarity, 0);
  // These fail for a wrong number of stages, an unknown activation, a missing energy, trailing
  // letters, level 1, capitals, a zero m/z, a malformed number or a missing level.
  for (const char* text :
       {" ms3 445.12@cid35.00 [100-1000]", " ms2 445@cid35 300@cid35", " ms2 445@xyz35",
        " ms2 445@cid", " ms2 445x", " ms1 445", " MS2 445", " ms2 0@cid35", " ms2 4.4.5", " ms"}) {
    EXPECT_FALSE(parse_scan_filter(text)) << text;
  }
}

// Mz_exact comes before Parent, then the $:04 tag, then the scan filter. An unusable value passes
// the choice on to the next source.
TEST(PrecursorInfo, PicksTheFirstUsableMz) {
  struct Case {
    const char* comment;
    Strings tags;
    double mz;
  };
  // Only the last number of a $:04 list is considered: "445.5 , 300;120.25" gives 120.25, while
  // "445.5, 0.5" falls through to the filter's 200.5 and does not go back to 445.5.
  const Case cases[] = {
      {"Parent=445.25 mz_EXACT=445.125", {"$:04100"}, 445.125},
      {"xMz_exact=445.5\tParent=300.5", {}, 300.5},
      {"Parent=unknown Parent=12x Parent=300.5 Parent=7", {}, 300.5},
      {"Mz_exact=0.5", {"$:04 445.5 , 300;120.25"}, 120.25},
      {"Full ms2 200.5@hcd30", {"$:04445.5, 0.5"}, 200.5},
      {"Full ms2 200.5@hcd30", {"$:04445.5"}, 445.5},
      // These would wrap around when packed.
      {"Mz_exact=16777216 Parent=300.5", {}, 300.5},
      {"", {"$:041e30"}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(picked_mz(info_of(c.comment, c.tags)), c.mz) << c.comment;
}

// The comment's charge ranks first, then $:21, $:03 and the first ion of a $:30 pathway. With
// Stored priority, $:03 comes before $:21.
TEST(PrecursorInfo, RanksChargesByPriority) {
  const Strings tags = {"$:30[M+4H]4+ => 120", "$:03[M+3H]3+", "$:21-2"};
  EXPECT_EQ(pick_charge(info_of("Charge=5", tags)), 5);
  // 127 is out of range, so the -2 of the $:21 tag is used.
  EXPECT_EQ(pick_charge(info_of("Charge=127", tags)), -2);
  EXPECT_EQ(pick_charge(info_of("", tags), PrecursorPriority::Stored), 3);
  EXPECT_EQ(pick_charge(info_of("", {tags[0], "$:212x", "$:03[M+H]"})), 4);
  // Without an arrow the $:30 text is no pathway and gives no charge.
  EXPECT_EQ(pick_charge(info_of("", {"$:30[M+4H]4+"})), 0);
}

// The top hex digit is the level and the low bits are the ion form, so 0x3003 is [M+H]+ at MS3.
TEST(PrecursorInfo, BuildsTheTypeCodeInTagOrder) {
  struct Case {
    Strings tags;
    int code;
    int spectrum_type;
  };
  // The first $:03 tag wins over a second one, but it sets the level to 1, which undoes an MS3
  // read before it. Level 99 is capped at 0xF. A bare mass such as [120]+ gives way to the ion of
  // the pathway tag, here 0x005 for [M+Na]+.
  const Case cases[] = {
      {{"$:03[M+H]+", "$:03[M+Na]+", "$:00MS3"}, 0x3003, 64},
      {{"$:03[M+H]+", "$:00ms99"}, 0xF003, 64},
      {{"$:00MS3", "$:03[M+H]+"}, 0x1003, 64},
      {{"$:03[M+H]+", "$:00In-source"}, 0x1003, 2},
      {{"$:00accurate m/z"}, 0x1000, 6},
      {{"$:03[120]+", "$:30[M+Na]+=>120", "$:00MS3"}, 0x3005, 64},
  };
  for (const Case& c : cases) {
    const PrecursorInfo info = info_of("", c.tags);
    EXPECT_EQ(info.precursor_type(), c.code) << c.tags.back();
    EXPECT_EQ(info.spectrum_type, c.spectrum_type) << c.tags.back();
  }
}

Strings tags_after_setting(const Annotations& texts) {
  OwnedSpectrum record = annotated(texts);
  const PrecursorInfo info = info_of(texts.comment, texts.tags);
  // The last argument limits the decimals, so 445.23456 is written as 445.2346. A case without a
  // usable m/z would throw here.
  set_precursor_tag(info, *record, pick_precursor_mz(info).value().source, 4);
  return strings_in_area(*record);
}

// A value from the scan filter adds a $:04 tag when there is none, but one from Parent does not.
// In an existing tag only the last number is replaced, and a tag that ends in other text is kept.
TEST(PrecursorInfo, WritesThePickedMzBack) {
  EXPECT_EQ(tags_after_setting({.tags = {"a"}, .comment = "x ms2 200.50@30"}),
            (Strings{"a", "$:04200.5"}));
  EXPECT_EQ(tags_after_setting({.tags = {"a"}, .comment = "Parent=445.2"}), Strings{"a"});
  EXPECT_EQ(tags_after_setting({.tags = {"$:04600, 445.1", "a"}, .comment = "Parent=445.23456"}),
            (Strings{"$:04600, 445.2346", "a"}));
  EXPECT_EQ(tags_after_setting({.tags = {"$:04445.1 Da"}, .comment = "Parent=445.2"}),
            Strings{"$:04445.1 Da"});
  // A full area costs decimal places, but never whole ones.
  EXPECT_EQ(tags_after_setting({.tags = {"$:04445"}, .comment = "Parent=445.2345", .tag_room = 12}),
            Strings{"$:04445.23"});
  // "$:044450" would need 8 + 2 bytes and only 9 are there, so the old tag stays instead of a
  // shortened 4450.
  EXPECT_EQ(tags_after_setting({.tags = {"$:0445"}, .comment = "Parent=4450.5", .tag_room = 9}),
            Strings{"$:0445"});
}

// The name is put together from the first $:26 sequence with its spaces trimmed, the $:21 charge
// and the $:27 modifications. A plain peptide such as AK/3 is kept, while AK/3_0 is replaced.
TEST(PrecursorInfo, RenamesOnlyPlaceholdersAndModifiedPeptides) {
  const PrecursorInfo info = info_of("", {"$:26 PEPK ", "$:26AAA", "$:271(0,P,Acetyl)", "$:212"});
  const std::pair<const char*, const char*> cases[] = {{"?", "PEPK/2_1(0,P,Acetyl)"},
                                                       {"AK/3_0", "PEPK/2_1(0,P,Acetyl)"},
                                                       {"AK/3", "AK/3"},
                                                       {"Aspirin", "Aspirin"}};
  for (const auto& [before, after] : cases) {
    OwnedSpectrum record = annotated({.name = before});
    name_after_peptide_tags(info, *record);
    EXPECT_EQ(field_text(record->name), after);
  }
}

// The stored charge of 2 beats the 4 and the 3, and only its sign comes from "/-2". The MS3 tag
// stands before the $:03 tag, yet level 3 survives here, unlike when the tags are applied one by
// one.
TEST(StoredPrecursor, PrefersStoredNumbersButTakesTheSignFromThePeptide) {
  OwnedSpectrum record;
  ASSERT_TRUE(resolve_stored_precursor({.packed_mz = dbl_to_packed_f32(445.125),
                                        .charge = 2,
                                        .first_name = "PEPK/-2",
                                        .names_rest = " $$ $:00MS3 $$ $:03[M+3H]3+ $$ $:04300",
                                        .comment = "Mz_exact=200 Charge=4"},
                                       *record));
  EXPECT_EQ(packed_f32_to_dbl(record->precursor_mz), 445.125);
  EXPECT_EQ(int{record->precursor_type}, 0x3003);
  EXPECT_EQ(int{record->charge}, -2);
  EXPECT_EQ(char{record->polarity}, 'N');
  EXPECT_EQ(int{record->peptide_flags}, 1);
}

TEST(StoredPrecursor, FallsBackOnTagsThenHundredths) {
  // The record's own 44550 is read as hundredths, 445.50. It is used only when the tags give no
  // m/z, but it still ranks before a scan filter in the comment.
  OwnedSpectrum record = annotated({.precursor_mz = 44550});
  ASSERT_TRUE(resolve_stored_precursor({.names_rest = " $$ $:04300.25 $$ $:213"}, *record));
  EXPECT_EQ(packed_f32_to_dbl(record->precursor_mz), 300.25);
  EXPECT_EQ(int{record->charge}, 3);

  record = annotated({.precursor_mz = 44550});
  ASSERT_TRUE(resolve_stored_precursor({.comment = "a ms2 200@30"}, *record));
  EXPECT_EQ(packed_f32_to_dbl(record->precursor_mz), 445.5);

  record.reset();
  // Failing for want of an m/z still leaves the ion form in the record, with level 0, while charge
  // and flags stay 0.
  EXPECT_FALSE(
      resolve_stored_precursor({.first_name = "PEPK/2", .names_rest = " $$ $:03[M+H]+"}, *record));
  EXPECT_EQ(int{record->precursor_type}, 0x0003);
  EXPECT_EQ(record->charge + record->peptide_flags, 0);
}

}  // namespace
}  // namespace radida::test
