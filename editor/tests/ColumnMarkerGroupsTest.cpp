// The stored text of a column-marker group read and written: the name before every marker,
// empty columns as "0", at most twelve markers, and a name that reads like a column or a flag.
#include <gtest/gtest.h>

#include <vector>

#include "qmColumnMarkerGroups.h"

namespace {
std::vector<qmColumnMarkerRow> Rows(std::initializer_list<std::pair<const char*, const char*>> rows) {
  std::vector<qmColumnMarkerRow> out;
  for (const auto& r : rows) out.push_back({r.first, r.second});
  return out;
}
}  // namespace

TEST(ColumnMarkerGroups, TextsReadAndWriteBack) {
  struct Case {
    const char* text;
    const char* name;
    std::vector<qmColumnMarkerRow> markers;
    const char* written;  // the text written back from name and markers
  } cases[] = {
      {"Cobol:7:1:Cobol:72:0:", "Cobol", Rows({{"1", "7"}, {"0", "72"}}), "Cobol:7:1:Cobol:72:0:"},
      {"A:10:1:A:20:0:", "A", Rows({{"1", "10"}, {"0", "20"}}), "A:10:1:A:20:0:"},
      // A marker whose column was left empty is written "0"; pieces between two colons count.
      {"A::1:", "A", Rows({{"1", ""}}), "A:0:1:"},
      // Without the name between markers, column and flag still pair up.
      {"A:10:1:20:0:A:30:1", "A", Rows({{"1", "10"}, {"0", "20"}, {"1", "30"}}), "A:10:1:A:20:0:A:30:1:"},
      // A name that equals a column number starts a marker: the column is lost and the pieces
      // after it pair up differently.
      {"7:7:1:7:8:0:", "7", Rows({{"7", "1"}, {"0", "8"}}), "7:1:7:7:8:0:"},
      {"A:5", "A", Rows({{"", "5"}}), "A:5::"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    wxString name;
    std::vector<qmColumnMarkerRow> markers;
    ASSERT_TRUE(qmReadColumnMarkerGroup(c.text, name, markers));
    EXPECT_EQ(name, c.name);
    ASSERT_EQ(markers.size(), c.markers.size());
    for (size_t i = 0; i < markers.size(); ++i) {
      EXPECT_EQ(markers[i].column, c.markers[i].column) << i;
      EXPECT_EQ(markers[i].enabled, c.markers[i].enabled) << i;
    }
    EXPECT_EQ(qmColumnMarkerGroupText(name, markers), c.written);
  }
  // A group without markers is an empty text, and an empty text no group.
  EXPECT_EQ(qmColumnMarkerGroupText("A", {}), "");
  wxString name = "x";
  std::vector<qmColumnMarkerRow> markers(1);
  EXPECT_FALSE(qmReadColumnMarkerGroup("", name, markers));
  EXPECT_TRUE(name.empty());
  EXPECT_TRUE(markers.empty());
  // No piece after the final colon; empty ones between colons are kept.
  EXPECT_EQ(qmSplitColumnMarkerGroup("a::b:"), (std::vector<wxString>{"a", "", "b"}));
}

TEST(ColumnMarkerGroups, AtMostTwelveMarkersAreRead) {
  wxString text;
  for (int i = 1; i <= 15; ++i) text << "G:" << i << ":1:";
  wxString name;
  std::vector<qmColumnMarkerRow> markers;
  ASSERT_TRUE(qmReadColumnMarkerGroup(text, name, markers));
  ASSERT_EQ(markers.size(), qmMaxColumnMarkers);
  EXPECT_EQ(markers.back().column, "12");
}
