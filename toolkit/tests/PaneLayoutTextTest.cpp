// Pane layout texts and perspectives as stored in the editor's configuration: what older and
// newer builds wrote must read back field for field.
#include <gtest/gtest.h>

#include "PaneLayoutText.h"

using namespace kor;

namespace {

// Apart from dir and pos, both 3, all numbers differ, so a field written or read in another's
// place shows up. The loose-text cases also start from these values and expect them back where a
// text leaves a field out.
PaneLayoutFields Sample() {
  PaneLayoutFields p;
  p.name = "Output Window";
  p.caption = "Output";
  // Bit 31 is set: 262144 + 1024 + 2147483648 = 2147746816, more than a signed 32-bit int holds,
  // so the text must carry it unsigned.
  p.state = 0x40000u | 0x400u | 0x80000000u;
  p.dir = 3;
  p.layer = 1;
  p.row = 2;
  p.pos = 3;
  p.prop = 100000;
  p.bestw = 300;
  p.besth = 120;
  p.autow = 310;
  p.autoh = 130;
  p.minw = 10;
  p.minh = 11;
  p.maxw = 900;
  p.maxh = 901;
  p.floatx = 40;
  p.floaty = 41;
  p.floatw = 500;
  p.floath = 501;
  return p;
}

void ExpectSameFields(const PaneLayoutFields& a, const PaneLayoutFields& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.caption, b.caption);
  EXPECT_EQ(a.state, b.state);
  // A number field added to PaneLayoutFields goes unchecked until it is listed here. The "field"
  // number in a failure is the index in this table, from 0: field 4 is prop.
  const int PaneLayoutFields::*ints[] = {
      &PaneLayoutFields::dir,    &PaneLayoutFields::layer,  &PaneLayoutFields::row,    &PaneLayoutFields::pos,
      &PaneLayoutFields::prop,   &PaneLayoutFields::bestw,  &PaneLayoutFields::besth,  &PaneLayoutFields::autow,
      &PaneLayoutFields::autoh,  &PaneLayoutFields::minw,   &PaneLayoutFields::minh,   &PaneLayoutFields::maxw,
      &PaneLayoutFields::maxh,   &PaneLayoutFields::floatx, &PaneLayoutFields::floaty, &PaneLayoutFields::floatw,
      &PaneLayoutFields::floath};
  for (size_t i = 0; i < sizeof(ints) / sizeof(ints[0]); ++i) EXPECT_EQ(a.*ints[i], b.*ints[i]) << "field " << i;
}

}  // namespace

TEST(PaneLayoutText, WritesEveryFieldInItsPlace) {
  // Pins the exact keys, their order and the missing semicolon at the end, since stored
  // configurations depend on this text.
  EXPECT_EQ(SavePaneLayoutText(Sample()),
            "name=Output Window;caption=Output;state=2147746816;dir=3;layer=1;row=2;pos=3;prop=100000;"
            "bestw=300;besth=120;autow=310;autoh=130;minw=10;minh=11;maxw=900;maxh=901;"
            "floatx=40;floaty=41;floatw=500;floath=501");
}

TEST(PaneLayoutText, RoundTripsDelimitersInNamesAloneAndInAPerspective) {
  // A semicolon separates the fields of a pane and a bar separates the entries of a perspective,
  // so either one inside a name must be escaped to survive.
  const wxString names[] = {"a;b", "a|b", ";|;", "back\\slash;", "|", "plain"};
  for (const wxString& name : names) {
    PaneLayoutFields p = Sample();
    p.name = name;
    p.caption = "cap " + name;
    const wxString text = SavePaneLayoutText(p);
    // Starts from default values rather than Sample(), so the fields have to come from the text.
    PaneLayoutFields alone;
    LoadPaneLayoutText(text, alone);
    ExpectSameFields(alone, p);

    // A second pane shows that a delimiter in the first pane's name does not shift where the next
    // entry begins.
    PaneLayoutFields other = Sample();
    other.name = "second";
    const wxString perspective =
        JoinPerspective({text, SavePaneLayoutText(other)}, {{4, 0, 0, 200}, {3, 1, 2, 130}});
    PerspectiveParts parts;
    ASSERT_TRUE(SplitPerspective(perspective, parts)) << perspective;
    ASSERT_EQ(parts.panes.size(), 2u) << perspective;
    PaneLayoutFields fromPerspective;
    // The split entry must still carry its escaped semicolons: were "a\;b" already turned into
    // "a;b", loading would end the name at "a".
    LoadPaneLayoutText(parts.panes[0], fromPerspective);
    ExpectSameFields(fromPerspective, p);
    PaneLayoutFields second;
    LoadPaneLayoutText(parts.panes[1], second);
    ExpectSameFields(second, other);
    ASSERT_EQ(parts.docks.size(), 2u);
    // The four numbers of a dock are direction, layer, row and size, in that order.
    EXPECT_EQ(parts.docks[1].dir, 3);
    EXPECT_EQ(parts.docks[1].layer, 1);
    EXPECT_EQ(parts.docks[1].row, 2);
    EXPECT_EQ(parts.docks[1].size, 130);
  }
}

TEST(PaneLayoutText, EscapingStopsAtNulAndLeavesOtherCharactersAlone) {
  // The backslash itself is not doubled: "c\d" comes out as it went in.
  EXPECT_EQ(EscapeDelimiters(wxString("a;b|c\\d", 7)), "a\\;b\\|c\\d");
  // The explicit length puts the NUL and what follows it into the string; without it the string
  // would end at "ab" and the test would show nothing.
  EXPECT_EQ(EscapeDelimiters(wxString("ab\0;cd", 6)), "ab");
}

// Texts as hand-edited or written by other builds, read into a record that starts as Sample().
TEST(PaneLayoutText, ReadsLooseTextsInPlace) {
  struct Case {
    const char* text;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*expect)(const PaneLayoutFields& p);
  };
  const Case cases[] = {
      // Keys in any case, blanks around keys and values.
      {"NAME = tools ; Caption=Tool Box;  BestW =  77 ;besTH=-5",
       [](const PaneLayoutFields& p) {
         EXPECT_EQ(p.name, "tools");
         // The blank inside the value stays; only those around it go.
         EXPECT_EQ(p.caption, "Tool Box");
         EXPECT_EQ(p.bestw, 77);
         EXPECT_EQ(p.besth, -5);
         EXPECT_EQ(p.dir, 3);  // no key: kept
       }},
      // An unknown key in the middle is skipped; the entries after it still load.
      {"name=x;colour=red;dir=2;layer=4",
       [](const PaneLayoutFields& p) {
         EXPECT_EQ(p.name, "x");
         EXPECT_EQ(p.dir, 2);
         EXPECT_EQ(p.layer, 4);
       }},
      // A text from before "autow"/"autoh" leaves the auto-hide size alone.
      {"name=old;caption=Old;state=1024;dir=4;layer=0;row=0;pos=0;prop=100000;bestw=50;besth=60;"
       "minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1",
       [](const PaneLayoutFields& p) {
         // The value from Sample(), as are the 130 below and the kept values in the other cases.
         EXPECT_EQ(p.autow, 310);
         EXPECT_EQ(p.autoh, 130);
         EXPECT_EQ(p.bestw, 50);
         EXPECT_EQ(p.floath, -1);
       }},
      // An empty entry ends the reading: later entries are ignored.
      {"name=y;dir=1;;layer=7;row=9",
       [](const PaneLayoutFields& p) {
         EXPECT_EQ(p.name, "y");
         EXPECT_EQ(p.dir, 1);
         // Still Sample()'s layer and row, not the 7 and 9 after the empty entry.
         EXPECT_EQ(p.layer, 1);
         EXPECT_EQ(p.row, 2);
       }},
      // State values with bit 31 come back with the same bit pattern; junk numbers read 0
      // or their leading digits.
      {"state=4294967295;pos=abc;prop=12xy;row= -3",
       [](const PaneLayoutFields& p) {
         EXPECT_EQ(p.state, 0xFFFFFFFFu);
         EXPECT_EQ(p.pos, 0);
         EXPECT_EQ(p.prop, 12);
         EXPECT_EQ(p.row, -3);
       }},
      // An entry without "=" has an empty value; a name may be emptied.
      {"name;dir=2", [](const PaneLayoutFields& p) {
         EXPECT_EQ(p.name, "");
         EXPECT_EQ(p.dir, 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh record for each case, so nothing read by one case reaches the next.
    PaneLayoutFields p = Sample();
    LoadPaneLayoutText(c.text, p);
    c.expect(p);
  }
}

TEST(PaneLayoutText, PerspectiveNeedsItsHeaderAndEndsAtAnEmptyEntry) {
  PerspectiveParts parts;
  // Any header but "layout2" is refused, and no pane is taken from the text.
  EXPECT_FALSE(SplitPerspective("layout1|name=a|", parts));
  EXPECT_FALSE(SplitPerspective("", parts));
  EXPECT_TRUE(parts.panes.empty());

  // Blanks around the header and the entries are dropped. The empty entry between the two bars
  // ends the reading, so "name=b" is never reached and one pane remains.
  ASSERT_TRUE(SplitPerspective("  layout2 |name=a;dir=2  |dock_size(5,0,0)=22||name=b|", parts));
  ASSERT_EQ(parts.panes.size(), 1u);
  EXPECT_EQ(parts.panes[0], "name=a;dir=2");
  ASSERT_EQ(parts.docks.size(), 1u);
  EXPECT_EQ(parts.docks[0].dir, 5);
  EXPECT_EQ(parts.docks[0].size, 22);
}

// A pane whose flag is false moves up to the end of the pane before it, or to 0 when it is first;
// one whose flag is true keeps its position. In the third case 30 becomes 0, 500 stays, and 900
// becomes 500 + 80 = 580.
TEST(PaneLayoutText, PacksGripperLessPanesOfAFixedRow) {
  struct Case {
    std::vector<RowPane> in;
    std::vector<int> positions;
  };
  const Case cases[] = {
      {{{0, 120, false}, {500, 80, false}}, {0, 120}},
      {{{0, 120, false}, {500, 80, true}}, {0, 500}},
      {{{30, 120, false}, {500, 80, true}, {900, 10, false}}, {0, 500, 580}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<RowPane> row = c.in;
    // Works in place and must accept an empty row.
    PackFixedRow(row);
    std::vector<int> got;
    for (const RowPane& p : row) got.push_back(p.pos);
    EXPECT_EQ(got, c.positions);
  }
}
