// The session record without windows: the session string both ways, the option values, the
// pair-state rule and the compare-mode queries, as tables.
#include <gtest/gtest.h>

#include <map>

#include "twSessionRecord.h"
#include "twWindowPlacement.h"

namespace {

// Records what a session string hands to the tab.
struct RecordingReader : twSessionRecord::Reader {
  // The reader holds a reference, not a copy, so the record must outlive it and SetMode changes
  // the very record the test checks afterwards.
  explicit RecordingReader(twSessionRecord& r) : record(r) {}
  // The read tests compare m_nCompareMode after parsing; this override is what carries the mode
  // from the callback into the record.
  void SetMode(int mode) override { record.m_nCompareMode = mode; }
  // Paths are keyed by side number, so a side that was never handed over has no entry at all, and
  // a second call for the same side replaces the first.
  void SetObject(int side, const wxString& path) override { objects[side] = path; }
  twSessionRecord& record;
  std::map<int, wxString> objects;
};

}  // namespace

// Each row starts from a fresh record, so the "empty name" row also pins the defaults: tab stop 2,
// line numbers on, the three locked encodings at -1 and vertical text at 1. Modes 4 and 1 stop
// after the id, even when a name such as "Mine" is set.
TEST(SessionString, WrittenFieldsAsATable) {
  struct Case {
    const char* what;
    int mode;
    const char* name;
    bool allFlags;
    const char* expected;
  };
  const Case cases[] = {
      {"three-way text writes only the id", 4, "", false, "ID;"},
      {"folder mode writes only the id", 1, "Mine", false, "ID;"},
      {"empty name", 3, "", false, "ID;Text Compare;3;/a;/b;0;0;;;;;;0;0;0;0;2;true;0;-1;-1;-1;1"},
      {"every flag", 3, "Mine", true, "ID;Mine;3;/a;/b;15;15;s;c;e;f;t;4;5;0;31;8;false;1;5;0;-1;0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    twSessionRecord r;
    r.m_nCompareMode = c.mode;
    r.m_strSessionName = c.name;
    if (c.allFlags) {
      // Four flags at 1 give 15 in the sixth field, right behind the two paths.
      r.m_bRelationLines = r.m_bWrapLongLines = r.m_bLineModeMerge = r.m_bCharToCharLines = 1;
      r.m_IgnoreOptions.m_bBlankLines = 1;
      r.m_IgnoreOptions.m_bSpaces = 7;  // any non-zero value counts for the ignore value
      r.m_IgnoreOptions.m_bCase = r.m_IgnoreOptions.m_bLineTerminators = 1;
      // Five different letters, so that a swapped pair shows in the result. The order in the
      // string is starting, containing, ending, from, to: "s;c;e;f;t".
      r.m_IgnoreOptions.m_strStartingWith = "s";
      r.m_IgnoreOptions.m_strContaining = "c";
      r.m_IgnoreOptions.m_strEndingWith = "e";
      r.m_IgnoreOptions.m_strFrom = "f";
      r.m_IgnoreOptions.m_strTo = "t";
      // The line counts 4 and 5 follow the five texts. The 0 after them stands in both full
      // strings and is not touched by this block.
      r.m_IgnoreOptions.m_nFirstLines = 4;
      r.m_IgnoreOptions.m_nLastLines = 5;
      r.m_bMarkEmptyLines = 1;
      r.m_bScaledMap = r.m_bShowSpaces = r.m_bNoCharHighlight = r.m_bShowLineTerminators = 1;
      r.m_nTabStop = 8;
      // This flag is written as the word true or false, unlike its neighbours, which are written
      // as numbers.
      r.m_bShowLineNumbers = 0;
      r.m_nShowMode = 1;
      // An encoding of 0 is a real lock value and differs from -1, the default. With the third
      // side left alone the string carries "5;0;-1".
      r.m_nLockedEncoding1 = 5;
      r.m_nLockedEncoding2 = 0;
      r.m_bVerticalText = 0;
    }
    // The last argument is the name that is written when the session has none: the third row gets
    // "Text Compare", the fourth keeps "Mine".
    EXPECT_EQ(r.SessionString("ID", "/a", "/b", "Text Compare"), c.expected);
  }
}

TEST(SessionString, OptionValuesZeroAndAllSet) {
  twSessionRecord r;
  r.m_bMarkEmptyLines = 0;
  EXPECT_EQ(r.TextCompareOptionValue(), 0);
  EXPECT_EQ(r.IgnoreOptionValue(), 0);
  EXPECT_EQ(r.MiscellaneousValue(), 0);
  r.m_bRelationLines = r.m_bWrapLongLines = r.m_bLineModeMerge = r.m_bCharToCharLines = 1;
  // m_bTabs is not set here and the ignore value still reaches 15, so the tabs flag has no bit of
  // its own in the string.
  r.m_IgnoreOptions.m_bBlankLines = r.m_IgnoreOptions.m_bSpaces = 1;
  r.m_IgnoreOptions.m_bCase = r.m_IgnoreOptions.m_bLineTerminators = 1;
  r.m_bMarkEmptyLines = 1;
  r.m_bScaledMap = r.m_bShowSpaces = r.m_bNoCharHighlight = r.m_bShowLineTerminators = 1;
  EXPECT_EQ(r.TextCompareOptionValue(), 15);
  EXPECT_EQ(r.IgnoreOptionValue(), 15);
  EXPECT_EQ(r.MiscellaneousValue(), 31);
  r.m_bWrapLongLines = 2;  // only the value 1 counts for these flags
  // The wrap flag weighs 2, so dropping it takes 15 down to 13.
  EXPECT_EQ(r.TextCompareOptionValue(), 13);
}

// Fields are found by position, and a string may end early. For the lone "X" the numbers come out
// as 0, the tab stop included, while line numbers come out as 1, because that flag is turned off
// by the word false in some spelling and by nothing else tried here.
TEST(SessionString, ReadBackAndShortStrings) {
  struct Case {
    const char* what;
    const char* text;
    int mode;
    int tabStop;
    int showNumbers;
    int locked1, locked2, locked3;
    int spaces, tabs;
  };
  // In the first row the ignore value 2 sets both the spaces and the tabs flag, FALSE turns the
  // line numbers off, and the locks 5, -1, -1 change the encoding of side 1 alone.
  const Case cases[] = {
      {"all fields", "X;N;3;/a;/b;15;2;;;;;;0;0;0;31;4;FALSE;0;5;-1;-1;1", 3, 4, 0, 5, -1, -1, 1, 1},
      {"\"False\" reads false", "X;N;3;/a;/b;0;0;;;;;;0;0;0;0;2;False;0;-1;-1;-1;1", 3, 2, 0, -1, -1, -1, 0, 0},
      {"\"0\" reads true", "X;N;3;/a;/b;0;0;;;;;;0;0;0;0;2;0;0;-1;-1;-1;1", 3, 2, 1, -1, -1, -1, 0, 0},
      {"ends after field 19: all sides locked to 0", "X;N;3;/a;/b;0;0;;;;;;0;0;0;0;2;true;0", 3, 2, 1, 0, 0, 0, 0, 0},
      {"only an id", "X", 0, 0, 1, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    twSessionRecord r;
    // No row uses 7 as a lock, so a 7 that survives proves that the encoding was kept.
    r.m_nEncoding1 = r.m_nEncoding2 = r.m_nEncoding3 = 7;
    RecordingReader reader(r);
    r.ReadSessionString(c.text, reader);
    EXPECT_EQ(r.m_strSessionId, "X");
    EXPECT_EQ(r.m_nCompareMode, c.mode);
    EXPECT_EQ(r.m_nTabStop, c.tabStop);
    EXPECT_EQ(r.m_bShowLineNumbers, c.showNumbers);
    EXPECT_EQ(r.m_nLockedEncoding1, c.locked1);
    EXPECT_EQ(r.m_nLockedEncoding2, c.locked2);
    EXPECT_EQ(r.m_nLockedEncoding3, c.locked3);
    // A lock of 0 or more replaces the encoding in use, a negative one leaves it. A missing lock
    // field reads as 0, so a short string turns the 7 into 0.
    EXPECT_EQ(r.m_nEncoding1, c.locked1 >= 0 ? c.locked1 : 7);
    EXPECT_EQ(r.m_nEncoding3, c.locked3 >= 0 ? c.locked3 : 7);
    EXPECT_EQ(r.m_IgnoreOptions.m_bSpaces, c.spaces);
    EXPECT_EQ(r.m_IgnoreOptions.m_bTabs, c.tabs);  // travels with the spaces flag
  }
}

TEST(SessionString, WrittenAndReadAgreeAndSideThreeOnlyInModeFour) {
  twSessionRecord w;
  w.m_strSessionName = "Pair";
  w.m_IgnoreOptions.m_bSpaces = 1;  // tabs not ignored here ...
  w.m_IgnoreOptions.m_strFrom = "BEGIN";
  w.m_nLockedEncoding2 = 5;
  w.m_bVerticalText = 0;
  // The mode is not set on w, so this relies on the default mode writing a full string, where
  // modes 1 and 4 would stop after the id.
  const wxString s = w.SessionString("GUID", "/x/1.txt", "/x/2.txt", "Text Compare");
  twSessionRecord r;
  RecordingReader reader(r);
  r.ReadSessionString(s, reader);
  EXPECT_EQ(r.m_strSessionName, "Pair");
  EXPECT_EQ(reader.objects[1], "/x/1.txt");
  EXPECT_EQ(reader.objects[2], "/x/2.txt");
  // Asked with count, because indexing the map would create the missing entry.
  EXPECT_EQ(reader.objects.count(3), 0u);
  EXPECT_EQ(r.m_IgnoreOptions.m_bTabs, 1);  // ... but after the round trip they are
  EXPECT_EQ(r.m_IgnoreOptions.m_strFrom, "BEGIN");
  EXPECT_EQ(r.m_nLockedEncoding2, 5);
  EXPECT_EQ(r.m_bVerticalText, 0);
  // The strings agree although the tabs flag changed on the way, since that flag is not written.
  EXPECT_EQ(r.SessionString("GUID", "/x/1.txt", "/x/2.txt", "Text Compare"), s);

  twSessionRecord three;
  RecordingReader threeReader(three);
  // In mode 4 the sixth field is a third path, where a mode-3 string has its text option value.
  // The mode must therefore be known before the later fields are read.
  three.ReadSessionString("G;N;4;/1;/2;/3;0;0", threeReader);
  EXPECT_EQ(threeReader.objects[3], "/3");
  EXPECT_EQ(three.m_bVertical3Way, 0);  // the vertical field of a mode-4 record

  wxString name;
  // The trailing "x" does no harm here: id, name and mode are enough. An empty string gives 3, and
  // the name pointer may then be null.
  EXPECT_EQ(twGetSessionType("G;Named;4;x", &name), 4);
  EXPECT_EQ(name, "Named");
  EXPECT_EQ(twGetSessionType("", nullptr), 3);
}

TEST(SessionRecord, PathFieldsAreCutAt782) {
  twSessionRecord r;
  r.CopyStringToFileName(1, wxString('a', 900));
  EXPECT_EQ(r.m_szFileName1.length(), 782u);
  // On a record left in its default mode a path for side 3 is dropped.
  r.CopyStringToFileName(3, "/ignored");
  EXPECT_TRUE(r.m_szFileName3.empty());
  r.CopyStringToFileName(2, "/two");
  EXPECT_EQ(r.SelectFileName(2), "/two");
  // A side number that does not exist falls back to the first path.
  EXPECT_EQ(r.SelectFileName(9), r.m_szFileName1);
}

TEST(SessionRules, SameEvalBothExamples) {
  struct Case {
    int mapped1, mapped2, has1, has2;
    uint64_t value1, value2;
    int result, out1, out2, out3;
  };
  // In the first row side 1 is not mapped, and the pair counts as same although the values are as
  // far apart as they can be. In the second row both are mapped, so 4 against 5 decides and the
  // result is 0.
  const Case cases[] = {
      {0, 1, 1, 1, ~uint64_t(0), 0, 1, 1, 1, 1},
      {1, 1, 1, 1, 4, 5, 0, -7, 0, 0},  // out1 left alone
  };
  for (const Case& c : cases) {
    // The function never returns -7 in these rows, so an output it leaves alone can be told from
    // one it sets to 0.
    int out1 = -7, out2 = -7, out3 = -7;
    EXPECT_EQ(twSameEval(c.mapped1, c.mapped2, c.has1, c.has2, c.value1, c.value2, &out1, &out2, &out3), c.result);
    EXPECT_EQ(out1, c.out1);
    EXPECT_EQ(out2, c.out2);
    EXPECT_EQ(out3, c.out3);
  }
}

TEST(SessionRules, ModeQueriesAndActiveFramePerMode) {
  struct Case {
    int mode;
    // The second argument of twIsTextMode narrows the question: 0 accepts modes 3 and 4, 1 accepts
    // 3, 2 accepts 4.
    bool ts0, ts1, ts2, ds, bs;
  };
  const Case cases[] = {
      {-1, false, false, false, false, false}, {1, false, false, false, true, false},
      {2, false, false, false, true, false},   {3, true, true, false, false, false},
      {4, true, false, true, false, false},    {5, false, false, false, false, true},
      {6, false, false, false, false, true},   {7, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(twIsTextMode(c.mode, 0), c.ts0);
    EXPECT_EQ(twIsTextMode(c.mode, 1), c.ts1);
    EXPECT_EQ(twIsTextMode(c.mode, 2), c.ts2);
    EXPECT_EQ(twIsFolderMode(c.mode), c.ds);
    EXPECT_EQ(twIsBinaryMode(c.mode), c.bs);
  }
  struct Frame {
    int mode;
    bool controller;
    int active, result, after;
  };
  // In mode 3 with a controller a frame number above 2 is lowered to 2 and written back. In the
  // other modes, or without a controller, the result is 0 and the stored number stays, as with 3
  // in mode 4.
  const Frame frames[] = {
      {3, true, 1, 1, 1}, {3, true, 2, 2, 2}, {3, true, 3, 2, 2}, {3, true, 0, 0, 0},
      {3, false, 1, 0, 1}, {4, true, 1, 0, 1}, {4, true, 3, 0, 3}, {-1, true, 1, 0, 1},
  };
  for (const Frame& f : frames) {
    // The function takes the number by reference, so it works on a copy and the failure message
    // can still print the starting value.
    int active = f.active;
    EXPECT_EQ(twActiveFrameOfMode(f.mode, f.controller, active), f.result) << f.mode << " " << f.active;
    EXPECT_EQ(active, f.after);
  }
}

TEST(MainWindowPlacement, StoredAndCentredAsATable) {
  struct Case {
    const char* what;
    wxRect stored;
    wxSize screen;
    wxRect placed;
  };
  // Centring takes about three quarters of the screen: 1280 x 800 gives 960 x 600 at (1280 - 960)
  // / 2 = 160 and (800 - 600) / 2 = 100. A stored size of zero or less is treated like no stored
  // place, and an unreadable screen like one of 1280 x 800. The oversized window starts at y 24,
  // which leaves 900 - 24 = 876 for its height.
  const Case cases[] = {
      {"first start", wxRect(-1, -1, -1, -1), wxSize(1280, 800), wxRect(160, 100, 960, 600)},
      {"pulled onto the screen", wxRect(-50, 0, 5000, 5000), wxSize(1440, 900), wxRect(0, 24, 1440, 876)},
      {"zero width", wxRect(30, 40, 0, 500), wxSize(1440, 900), wxRect(180, 112, 1080, 676)},
      {"negative height", wxRect(30, 40, 500, -3), wxSize(1280, 800), wxRect(160, 100, 960, 600)},
      {"unreadable screen", wxRect(-1, -1, -1, -1), wxSize(0, -1), wxRect(160, 100, 960, 600)},
      {"fits", wxRect(200, 150, 800, 500), wxSize(1280, 800), wxRect(200, 150, 800, 500)},
  };
  for (const Case& c : cases) EXPECT_EQ(twPlaceMainWindow(c.stored, c.screen), c.placed) << c.what;
}
