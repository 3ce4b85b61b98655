// The notebook split layout text: the tokenizer and the record reader.
#include <gtest/gtest.h>

#include "NotebookPerspective.h"

namespace {

// Each call returns the text from pos up to the next character found in the delimiter set, hands
// that character back in d and leaves pos just past it. In "ab,c(d" the comma is at index 2, so
// pos becomes 3; the bracket at 4 makes it 5.
TEST(NotebookPerspective, DecodeSplitsAtTheFirstDelimiter) {
  const wxString text = "ab,c(d";
  size_t pos = 0;
  wchar_t d = 'x';
  EXPECT_EQ(kor::DecodePerspective(text, ",(", pos, d), "ab");
  EXPECT_EQ(d, L',');
  EXPECT_EQ(pos, 3u);
  EXPECT_EQ(kor::DecodePerspective(text, ",(", pos, d), "c");
  EXPECT_EQ(d, L'(');
  EXPECT_EQ(pos, 5u);
  EXPECT_EQ(kor::DecodePerspective(text, ",(", pos, d), "d");
  // No delimiter follows the last piece: d is 0 and pos is npos, which is how a caller sees the
  // end.
  EXPECT_EQ(d, 0);
  EXPECT_EQ(pos, wxString::npos);
  // Called again at the end: nothing, and still at the end.
  EXPECT_EQ(kor::DecodePerspective(text, ",(", pos, d), "");
  EXPECT_EQ(pos, wxString::npos);
  pos = 0;
  // A delimiter in first place gives an empty piece too, but pos moves to 1 instead of npos, so an
  // empty field can be told from the end of the text.
  EXPECT_EQ(kor::DecodePerspective("(x", "(", pos, d), "");
  EXPECT_EQ(pos, 1u);
}

struct ParseCase {
  const char* what;
  std::string text;
  bool ok;
  std::vector<std::vector<int>> pages;  // per record
  // One number per record, as written before its page list; an unreadable one is -1.
  std::vector<int> active;
};

// The first eight numbers of a record: width and height in percent, state, direction 5, layer,
// row, position and proportion. The cases append the active number and the page list, and close
// the record.
const char* kCentre = "(100,100,0,5,0,0,0,0,";

TEST(NotebookPerspective, ReadsRecordsAndRefusesBadTexts) {
  const std::string c = kCentre;
  // Two valid records: pages 0 and 2 with active 1, then page 1 alone in direction 2, layer 1.
  const std::string two = c + "1,(0,2)),(50,40,7,2,1,0,0,0,0,(1))";
  const ParseCase cases[] = {
      {"empty text", "", false, {}, {}},
      {"one strip with every page", (c + "2,(0,1,2,3,4))"), true, {{0, 1, 2, 3, 4}}, {2}},
      {"two strips", two, true, {{0, 2}, {1}}, {1, 0}},
      {"text after the last record is ignored", (two + "trailing"), true, {{0, 2}, {1}}, {1, 0}},
      {"text between a comma and the next record is skipped",
       (c + "0,(0)),junk(50,40,7,2,1,0,0,0,0,(1))"), true, {{0}, {1}}, {0, 0}},
      {"indices beyond the page count are dropped", (c + "0,(0,9,1,-3))"), true, {{0, 1}}, {0}},
      {"a record naming only missing pages spoils the whole text",
       (c + "0,(0)),(50,40,7,2,1,0,0,0,0,(7,8))"), false, {}, {}},
      {"a page repeated in later records lands once",
       (c + "0,(0,1,2)),(50,40,7,2,1,0,0,0,0,(1,1,2)),(50,40,7,3,1,0,0,0,0,(2,3))"), true,
       {{0, 1, 2}, {1, 2}, {3}}, {0, 0, 0}},
      {"a later record left with repeated pages only", (c + "0,(0)),(1,1,0,2,0,0,0,0,0,(1)),(1,1,0,3,0,0,0,0,0,(1))"),
       false, {}, {}},
      {"a record without pages", (c + "0,())"), false, {}, {}},
      {"unreadable numbers read as -1", "(ab,100,0,5,0,0,0,0,z,(0))", true, {{0}}, {-1}},
      {"direction 0", "(100,100,0,0,0,0,0,0,0,(0))", false, {}, {}},
      {"direction 6", "(100,100,0,6,0,0,0,0,0,(0))", false, {}, {}},
      {"negative layer", "(100,100,0,5,-1,0,0,0,0,(0))", false, {}, {}},
      {"negative row", "(100,100,0,5,0,-2,0,0,0,(0))", false, {}, {}},
      {"negative position", "(100,100,0,5,0,0,-1,0,0,(0))", false, {}, {}},
      {"unreadable direction", "(100,100,0,x,0,0,0,0,0,(0))", false, {}, {}},
      {"too few numbers", "(100,100,0,5,0,0,0,(0))", false, {}, {}},
      {"page list not opened", (c + "0,x)"), false, {}, {}},
      {"record not closed", (c + "0,(0)"), false, {}, {}},
      {"an opening after the last record", (two + "("), false, {}, {}},
      {"a comma after the last record", (two + ","), false, {}, {}},
      {"no record at all", "nothing here", false, {}, {}},
  };
  for (const auto& pc : cases) {
    std::vector<kor::NotebookPerspectiveRecord> recs;
    // With a page count of 5 the valid indices are 0 to 4, so "(0,9,1,-3)" keeps 0 and 1.
    const bool ok = kor::ParseNotebookPerspective(wxString::FromUTF8(pc.text.c_str()), 1000, 500, 5, recs);
    EXPECT_EQ(ok, pc.ok) << pc.what;
    if (!ok) {
      // A refusal must leave no records behind, even when earlier ones in the text were good, so a
      // caller never applies half a layout.
      EXPECT_TRUE(recs.empty()) << pc.what;
      continue;
    }
    // Stops the test on a mismatch, since the loop below indexes the expected lists by the record
    // number.
    ASSERT_EQ(recs.size(), pc.pages.size()) << pc.what;
    for (size_t i = 0; i < recs.size(); ++i) {
      EXPECT_EQ(recs[i].pages, pc.pages[i]) << pc.what << " record " << i;
      EXPECT_EQ(recs[i].active, pc.active[i]) << pc.what << " record " << i;
    }
  }
}

TEST(NotebookPerspective, SizesAndPaneFieldsRoundTrip) {
  // The second record gives most fields values of their own, so that swapped fields show, and a
  // state with all 32 bits set, which a signed int could not hold.
  const wxString text = kor::FormatNotebookPerspectiveRecord(100, 100, 768, 5, 0, 0, 0, 0, 1, {0, 3}) + "," +
                        kor::FormatNotebookPerspectiveRecord(33, 50, 4294967295u, 2, 1, 2, 3, 4, 0, {1, 2});
  EXPECT_EQ(text, "(100,100,768,5,0,0,0,0,1,(0,3)),(33,50,4294967295,2,1,2,3,4,0,(1,2))");
  std::vector<kor::NotebookPerspectiveRecord> recs;
  // Odd sizes make the percentages come out uneven, so the rounding is tested as well.
  ASSERT_TRUE(kor::ParseNotebookPerspective(text, 1001, 501, 4, recs));
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].bestWidth, 1001);
  EXPECT_EQ(recs[1].bestWidth, 330);   // 33 x 1001 / 100, truncated
  // 50 x 501 / 100 is 250.5, truncated.
  EXPECT_EQ(recs[1].bestHeight, 250);
  EXPECT_EQ(recs[1].state, 4294967295u);
  EXPECT_EQ(recs[1].direction, 2);
  EXPECT_EQ(recs[1].layer, 1);
  EXPECT_EQ(recs[1].row, 2);
  EXPECT_EQ(recs[1].position, 3);
  EXPECT_EQ(recs[1].proportion, 4);
  // An unreadable width reads as -1 percent.
  ASSERT_TRUE(kor::ParseNotebookPerspective("(,100,0,5,0,0,0,0,0,(0))", 1000, 500, 1, recs));
  // -1 x 1000 / 100. Unlike a bad direction or layer, a bad width does not refuse the text. recs
  // still held the two records from above, so the reader must replace them rather than append.
  EXPECT_EQ(recs[0].bestWidth, -10);
}

}  // namespace
