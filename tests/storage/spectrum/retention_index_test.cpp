// Retention indexes: their texts, their packed forms, and their places in a record.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "storage/spectrum/ri/record_ri.h"
#include "storage/spectrum/ri/ri_text.h"
#include "tagged_spectrum.h"

namespace radida {
namespace {

using test::tag_strings;
using test::tagged_spectrum;
using Cases = std::vector<std::pair<const char*, const char*>>;

constexpr RiType kNoHint = RiType::Unspecified;
constexpr RiType kNonPolar = RiType::StandardNonPolar;

// The kind decides what becomes of an estimate: a Measured list prints nothing for "ai=1250",
// while an Extended one carries it on to merge_ri_packed.
RiList list_of(std::string_view text, RiList::Kind kind = RiList::Kind::Measured) {
  RiList list(kind);
  parse_ri_list_text(list, text);
  return list;
}

RiBlock block_of(std::string_view text) {
  RiList list = list_of(text);
  return pack_ri_list(list);
}

/// The three places of a record.
struct Places {
  // Index text that block_of packs, not the packed form itself.
  const char* block;
  // Strings in the notation of tagged_spectrum, each closed by '|'.
  const char* tags;
  const char* comment = "";
};

OwnedSpectrum spectrum_with(const Places& places, std::size_t capacity = 128) {
  OwnedSpectrum spectrum = tagged_spectrum(places.tags, capacity);
  spectrum->ri = block_of(places.block);
  copy_bounded(spectrum->comment, places.comment);
  return spectrum;
}

TEST(RiText, ReadsItems) {
  // A typed index displaces an untyped one in either order. Of two with the same type the first
  // stays, but of two untyped ones the last. "std=" clears what came before it, so only the later
  // p=1800 joins a=1300. A fourth entry is dropped, a count of 5.9 is cut to 5, and a lone number
  // after one slash is ignored.
  for (const auto& [text, items] : Cases{
           {" 1234.50 ", "u=1234.5"},
           {"0.5", ""},
           {"1234 s=1300", ""},
           {"p=1800 n=1290/4.25/5.9 s=1300/7", "p=1800 n=1290/4.25/5 s=1300"},
           {"n = 1290 // 3", "n=1290/0/3"},
           {"Std-NP=1 DB5=2 xyz=5 std_polar=3 a=0.5", "n=1 s=2 p=3"},
           {"u=1500 n=1290", "n=1290"},
           {"n=1290 u=1500", "n=1290"},
           {"u=1500 u=1600", "u=1600"},
           {"n=1290 n=1300", "n=1300"},
           {"n=1290 p=1700 std=1300/4/5 p=1800", "a=1300 p=1800"},
           {"a=1 s=2 n=3 p=4", "a=1 s=2 n=3"},
           {"u=1500 ai=1250", ""},
           {"u=", "u=0"},
           {"= n=12x =", ""},
       }) {
    EXPECT_EQ(ri_list_to_text(list_of(text), RiNames::Short), items) << text;
  }
  EXPECT_EQ(ri_list_to_text(list_of("s=1 n=2 p=3"), RiNames::Long),
            "SemiStdNP=1 StdNP=2 StdPolar=3");
}

TEST(RiText, FindsAMentionInAComment) {
  // Later mentions override earlier ones, so 1600.5 wins over 1500, but the closing RI:0 does not
  // count. RI must begin a word, which rules out URI. The value 0 in a row means that nothing was
  // found.
  for (const auto& [comment, value] : std::vector<std::pair<const char*, double>>{
           {"RI=1234", 1234},
           {"RI=9 a|RI:1500|ri: 1600.5x |RI:0", 1600.5},
           {"|RI:0.5 RI:7 RI=1400", 1400},
           {"x ri:1500", 1500},
           {"URI=1500", 0},
       }) {
    EXPECT_EQ(find_ri_in_text(comment).value_or(RetentionIndex{}).value, value) << comment;
  }
}

TEST(RiBlock, HasTheStoredLayout) {
  // The high nibble of the first byte is the number of entries. An entry holds the value in its
  // low 14 bits, the second number from bit 14 and the third from bit 22. 1300.5 is rounded to
  // 1301, a missing third number is stored as 1, and s is placed before n whatever the order in
  // the text.
  const RiBlock expected{0x20, {'M', 'N', 0}, {1U << 22 | 1301, 5U << 22 | 4U << 14 | 1290, 0}};
  EXPECT_TRUE(same_ri_block(block_of("n=1290/4/5 s=1300.5"), expected));
  EXPECT_TRUE(same_ri_block(block_of("u=0"), {0x10, {'U', 0, 0}, {0x00400000, 0, 0}}));
}

TEST(RiBlock, LeavesOutValuesAndClampsTheRest) {
  // A value must fit 14 bits after rounding: 16383.4 passes, 16383.5 would become 16384 and is
  // left out. 4294968296 is 2^32 + 1000 and must not wrap to 1000. The other two numbers are
  // clamped instead, to 255 and 1023.
  for (const auto& [text, packed] : Cases{
           {"p=1800 s=16383.4/300/5000", "s=16383/255/1023 p=1800"},
           {"s=16383.5 n=4294968296 p=7/0/2", "p=7/0/2"},
           {"u=4294967296", ""},
           {"u=0", "u=0"},
       }) {
    EXPECT_EQ(ri_block_to_text(block_of(text)), packed);
    EXPECT_EQ(ri_list_to_text(unpack_ri_block(block_of(text)), RiNames::Short), packed);
  }
  // The nibble claims 15 entries where three fit, and the unknown letter '?' is skipped together
  // with its value.
  const RiBlock damaged{0xFF, {'P', '?', 'M'}, {5, 6, 0}};
  EXPECT_EQ(ri_block_to_text(damaged), "p=5 s=0");
  EXPECT_EQ(unpack_ri_block(damaged).size(), 2U);
}

TEST(RiBlock, TheIndexKeepsTheEstimateApart) {
  const RiTags tags = read_ri_tags_text("name $$ $:29a=900 $$ $:29 $$ $:29ai=1250/3/2");
  // The bare "$:29" is not counted.
  EXPECT_EQ(tags.tag_count, 2);
  // The tags already give an index, so the 5 is not used. Unlike pack_ri_list, this leaves a
  // missing third number at 0, and the entry is plain 900.
  const PackedRiSet set = merge_ri_packed(tags.list, RetentionIndex{.value = 5}, kNonPolar);
  EXPECT_TRUE(same_ri_block(set.block, {0x10, {'S', 0, 0}, {900, 0, 0}}));
  EXPECT_EQ(set.estimated, 2U << 22 | 3U << 14 | 1250);

  const auto merged = [](std::string_view text) {
    return merge_ri_packed(list_of(text, RiList::Kind::Extended), std::nullopt, kNonPolar);
  };
  // 17000 does not fit 14 bits, so no estimate is stored.
  EXPECT_EQ(merged("ai=17000").estimated, 0U);
  EXPECT_EQ(ri_block_to_text(merged("u=0").block), "");
  EXPECT_EQ(ri_block_to_text(merged("700").block), "n=700");
}

// A record before the call, and its block and tags afterwards; two tests share this form.
struct Reconciled {
  Places before;
  RiType hint;
  const char* block;
  const char* tags;
};

TEST(RecordRi, MergesWhatAReaderFound) {
  // The old block is not consulted: s=1 without a tag disappears. A mention in the comment
  // replaces an untyped tag only when there is no hint; with one, the tag's 900 stays and takes
  // the hinted type. The tag keeps 1234.5 where the block rounds to 1235. A u=0 tag survives only
  // beside a mention, which it keeps out of the block.
  for (const auto& [before, hint, block, tags] : std::vector<Reconciled>{
           {{"s=1", "a|"}, kNoHint, "", "a|"},
           {{"", "a|", "RI=1234.5"}, kNonPolar, "n=1235", "a|$:29n=1234.5|"},
           {{"", "$:29900|", "RI=1234"}, kNoHint, "u=1234", "$:29u=1234|"},
           {{"", "$:29u=900|", "RI=1234"}, kNonPolar, "n=900", "$:29n=900|"},
           {{"", "$:29p=2|$:29DB5=1|"}, kNoHint, "s=1 p=2", "$:29p=2|$:29s=1 p=2|"},
           {{"", "$:29u=0|a|"}, kNonPolar, "", "a|"},
           {{"", "$:29u=|", "RI=1234"}, kNonPolar, "", "$:29u=0|"},
       }) {
    OwnedSpectrum spectrum = spectrum_with(before);
    EXPECT_EQ(
        merge_ri_lists(*spectrum, read_ri_tags(*spectrum), find_ri_in_text(before.comment), hint),
        TagWrite::Done);
    EXPECT_EQ(ri_block_to_text(spectrum->ri), block) << before.tags;
    EXPECT_EQ(tag_strings(*spectrum), tags);
  }
}

TEST(RecordRi, GathersWhatIsToBeStored) {
  // Here the block comes first: p=800 gives its type to an untyped tag. A tag that already says
  // the same is left as written, so DB5=800 is not respelled. A block of u=0 removes the index
  // tags, or leaves one u=0 if the comment has a mention that would otherwise count.
  for (const auto& [before, hint, block, tags] : std::vector<Reconciled>{
           {{"", "a|"}, kNonPolar, "", "a|"},
           {{"", "", "|RI:1234"}, kNonPolar, "n=1234", "$:29n=1234|"},
           {{"", "", "|RI:1234"}, kNoHint, "u=1234", "$:29u=1234|"},
           {{"u=800", ""}, kNonPolar, "n=800", "$:29n=800|"},
           {{"s=800", "$:29DB5=800|"}, kNonPolar, "s=800", "$:29DB5=800|"},
           {{"u=800", "$:29800|"}, kNoHint, "u=800", "$:29800|"},
           {{"u=800", "$:29800|"}, kNonPolar, "n=800", "$:29n=800|"},
           {{"p=800", "$:29800|"}, kNonPolar, "p=800", "$:29p=800|"},
           {{"u=0", "$:29s=1|a|$:29n=2|"}, kNonPolar, "", "a|"},
           {{"u=0", "$:29s=1|", "RI=5"}, kNonPolar, "", "$:29u=0|"},
           {{"", "$:29u=0|", "RI=5"}, kNonPolar, "u=0", "$:29u=0|"},
       }) {
    OwnedSpectrum spectrum = spectrum_with(before);
    const GatheredRi gathered = gather_record_ri(*spectrum, hint);
    EXPECT_EQ(gathered.outcome, TagWrite::Done);
    EXPECT_EQ(ri_block_to_text(gathered.block), block) << before.block << ' ' << before.tags;
    EXPECT_EQ(tag_strings(*spectrum), tags);
  }
}

// This record was given no tag area, so the text comes back to the caller instead of being lost.
TEST(RecordRi, HandsBackAFieldThatHasNoPlace) {
  OwnedSpectrum spectrum;
  spectrum->ri = block_of("s=800");
  const GatheredRi gathered = gather_record_ri(*spectrum, kNoHint);
  EXPECT_EQ(gathered.outcome, TagWrite::NoPlace);
  EXPECT_EQ(gathered.unwritten_field, "$:29s=800");
}

// The field needs 10 bytes with its NUL. With "one" and the closing NUL that makes 15 of 16, so
// "two" and "three" must go. The longer field needs 16 itself and finds no room even then.
TEST(RecordRi, SynonymsGiveWayToTheField) {
  OwnedSpectrum spectrum = tagged_spectrum("one|two|three|", 16);
  EXPECT_EQ(write_ri_tag(*spectrum, block_of("s=800"), 1), TagWrite::NoPlace);
  EXPECT_EQ(write_ri_tag(*spectrum, block_of("s=800 n=900"), 0), TagWrite::NoRoom);
  EXPECT_EQ(write_ri_tag(*spectrum, block_of("s=800"), 0), TagWrite::Done);
  EXPECT_EQ(tag_strings(*spectrum), "one|$:29s=800|");
}

TEST(RecordRi, CombinesAnEditedRecordWithItsOriginal) {
  struct Case {
    const char* original_tags;
    Places edited;
    const char* block;
    const char* tags;
  };
  // A tag that was edited wins over the block. An untyped 900 or a mention in the comment takes
  // the type s from the original, but a written u=900 stays untyped. Deleting the tag also empties
  // the block when the comment offers nothing.
  for (const auto& [original_tags, edited, block, tags] : std::vector<Case>{
           {"", {"s=800", "a|"}, "s=800", "a|$:29s=800|"},
           {"$:29s=800|", {"s=800", "$:29n=900|"}, "n=900", "$:29n=900|"},
           {"$:29s=800|", {"s=800", "$:29900|"}, "s=900", "$:29900|"},
           {"$:29s=800|", {"s=800", "$:29u=900|"}, "u=900", "$:29u=900|"},
           {"$:29s=800|", {"s=800", "", "RI=700"}, "s=700", ""},
           {"$:29s=800|", {"s=800", ""}, "", ""},
       }) {
    OwnedSpectrum spectrum = spectrum_with(edited);
    // The original is a temporary that lives until the call returns.
    combine_record_ri(*spectrum, *tagged_spectrum(original_tags));
    EXPECT_EQ(ri_block_to_text(spectrum->ri), block) << edited.tags;
    EXPECT_EQ(tag_strings(*spectrum), tags);
  }
}

}  // namespace
}  // namespace radida
