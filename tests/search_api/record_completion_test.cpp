// Completing a record that a host has filled.
#include <gmock/gmock.h>

#include "base/text.h"
#include "storage/spectrum/tag_area.h"
#include "support/host.h"
#include "support/molfiles.h"
#include "support/system.h"

namespace radida {
namespace {

using Texts = std::vector<std::string>;

// Completes a record in place, as a host would before storing it: the tests fill in a comment,
// tags and fields, run one request on the record and look at the tags and fields it then holds.
// The request draws on the comment, the tags, the retention index block and the structure
// reference, and writes its findings back as tags. This constant is the precursor given to a
// spectrum that should have one but does not.
constexpr std::uint32_t kUnstated = 0x3C000000;

class RecordCompletion : public testing::Test {
 protected:
  // Resets the record first, so whatever a test needs in other fields must be set after this call.
  void fill(std::string_view comment, const Texts& tags = {}) {
    record_.reset();
    copy_bounded(record_->comment, comment);
    for (const std::string& tag : tags) append_tag(*record_, tag);
  }

  /// Gives the tags.
  Texts complete(std::uint32_t options = 0) {
    radida_request request{.query = record_.get(), .option_word = options};
    EXPECT_EQ(newsearch(&request, RADIDA_COMPLETE_RECORD), 0);
    Texts tags;
    // The tags are copied because the views point into the record, which the next fill resets.
    for (const std::string_view tag : tags_of(*record_)) tags.emplace_back(tag);
    return tags;
  }

  test::Host host_;
  OwnedSpectrum record_{test::kAllBuffers};
};

// Of the three precursors offered, 445.12 from Mz_exact wins over Parent and over the tag, and the
// tag is rewritten in its place. The ion type [M-2H]2- supplies the charge and the polarity.
TEST_F(RecordCompletion, PrefersTheCommentsPrecursorAndWritesItBack) {
  fill("Mz_exact=445.12 Parent=445.1", {"$:04445", "$:03[M-2H]2-"});
  copy_bounded(record_->formula, "CH4");
  EXPECT_EQ(complete(), (Texts{"$:04445.12", "$:03[M-2H]2-"}));
  EXPECT_NEAR(radida_f32_to_dbl(record_->precursor_mz), 445.12, 1e-5);
  EXPECT_NEAR(radida_f32_to_dbl(record_->exact_mass), 16.0313, 1e-4);
  EXPECT_NE(+record_->precursor_type, 0);
  EXPECT_EQ(record_->charge, -2);
  EXPECT_EQ(record_->polarity, 'N');
}

TEST_F(RecordCompletion, MarksASpectrumThatNeedsAPrecursorAndHasNone) {
  // Option 1 adds the in-source tag, 5 the accurate one, and 4 alone no tag, though the precursor
  // still becomes kUnstated. An in-source tag already there is kept under 5, and under 1 it
  // replaces MS2. A compound id holds the tag back but not the precursor.
  const struct {
    std::uint32_t options;
    Texts before;
    Texts after;
    std::uint32_t precursor = kUnstated;
    std::uint32_t compound_id = 0;
  } cases[] = {
      {0, {}, {}, 0},
      {1, {}, {"$:00in-source"}},
      {5, {}, {"$:00accurate m/z"}},
      {4, {}, {}},
      {5, {"$:00in-source"}, {"$:00in-source"}},
      {0, {"$:00MS2"}, {"$:00MS2"}, 0},
      {1, {"$:00MS2"}, {"$:00in-source"}},
      {1, {}, {}, kUnstated, 7},
  };
  for (const auto& c : cases) {
    fill("", c.before);
    // A value that no case expects, so a precursor left untouched would show.
    record_->precursor_mz = 12345;
    record_->compound_id = c.compound_id;
    EXPECT_EQ(complete(c.options), c.after) << c.options;
    EXPECT_EQ(+record_->precursor_mz, c.precursor) << c.options;
  }
}

TEST_F(RecordCompletion, NamesAPeptideAfterItsTags) {
  fill("Charge=2", {"$:26PEPTIDE", "$:27Mods=0"});
  copy_bounded(record_->name, "?");
  complete();
  // The 2 comes from Charge in the comment, while the record's own charge stays 0.
  EXPECT_STREQ(record_->name, "PEPTIDE/2_Mods=0");
  EXPECT_EQ(record_->charge, 0);
}

TEST_F(RecordCompletion, TagsRetentionIndexAndStructure) {
  SKIP_WITHOUT_INCHI();
  host_.user_folder().write("ustruc32.dbt", test::Sketch{"C O", "1-2"}.entry());
  fill("column A RI=1234");
  // Refers to the first entry of the file just written to the user folder, from which the InChIKey
  // is made.
  record_->structure_ref = {1, RADIDA_STORE_USER};
  EXPECT_THAT(complete(),
              testing::UnorderedElementsAre("$:28OKKJLVBELUTLKV-UHFFFAOYSA-N", "$:29u=1234"));

  // Copied out because fill resets the record. The block alone must then give the same tag,
  // without the comment that it came from.
  const RiBlock block = record_->ri;
  fill("");
  record_->ri = block;
  EXPECT_EQ(complete(), Texts{"$:29u=1234"});
}

}  // namespace
}  // namespace radida
