// The shared free functions: integer texts, ignore options from the settings and records.
#include <gtest/gtest.h>

#include "QmTest.h"
#include "twAppFunctions.h"
#include "twConfig.h"

// Radix 16 prints the bits of a negative number, so -1 becomes "ffffffff", while decimal prints a
// minus sign. The rows for radix 8 and 2 expect decimal digits too: 10 stays "10" and 5 stays "5".
TEST(AppFunctions, IntegerTexts) {
  const struct {
    int value, radix;
    const char* text;
  } rows[] = {{255, 16, "ff"}, {-1, 16, "ffffffff"}, {0, 16, "0"}, {-42, 10, "-42"},
              {10, 8, "10"}, {5, 2, "5"}, {2147483647, 10, "2147483647"}, {INT_MIN, 10, "-2147483648"}};
  for (const auto& r : rows) {
    // The old text shows that the result replaces the string and is not appended to it.
    wxString out = "old";
    kor_itot_S(r.value, out, r.radix);
    EXPECT_EQ(out, r.text) << r.value << " radix " << r.radix;
    wchar_t buffer[65];
    kor_itot_s(r.value, buffer, 65, r.radix);
    EXPECT_EQ(wxString(buffer), r.text);
  }
  // A buffer too small keeps its size: cut and terminated.
  wchar_t small[4] = {L'x', L'x', L'x', L'x'};
  wchar_t guard = L'g';
  // The size counts the terminator, so 4 leaves room for three digits.
  kor_itot_s(123456, small, 4, 10);
  EXPECT_EQ(wxString(small), "123");
  EXPECT_EQ(guard, L'g');
  EXPECT_EQ(Bool2Int(true), 1);
  EXPECT_EQ(Bool2Int(false), 0);
  EXPECT_TRUE(Int2Bool(-1));
  EXPECT_FALSE(Int2Bool(0));
}

TEST(AppFunctions, IgnoreOptionsCopyResetAndRead) {
  stTMSIgnoreOptions a, b;
  a.m_nFirstLines = 2;
  a.m_strTo = "end";
  // The return value tells whether the target changed: the first copy reports true, and repeating
  // it reports false.
  EXPECT_TRUE(CopyIgnoreOptions(b, a));
  EXPECT_FALSE(CopyIgnoreOptions(b, a));
  a.m_strTo = "stop";  // only the last text differs
  EXPECT_TRUE(CopyIgnoreOptions(b, a));
  EXPECT_EQ(b.m_strTo, "stop");
  // A null target is accepted and ignored.
  ResetIgnoreOptions(nullptr);
  ResetIgnoreOptions(&b);
  EXPECT_EQ(b.m_nFirstLines, 0);
  EXPECT_TRUE(b.m_strTo.empty());

  twConfig::SetupPaths("", "");
  twConfig* c = twConfig::Instance();
  // The count keys end with a blank; the same words without it are another key.
  c->WriteString("IgnoreOptions", "Ignore First specified numbers of lines ", "3", false);
  c->WriteString("IgnoreOptions", "Ignore First specified numbers of lines", "9", false);
  c->WriteString("IgnoreOptions", "Ignore Last specified numbers of lines ", "4", false);
  c->WriteString("IgnoreOptions", "Ignore White Spaces while Comparing", "true", false);
  c->LoadFromConfig();
  // These texts are put into the members after the load, and the read below finds them, so
  // ReadIgnoreOptions sees the object's present state.
  c->ignoreLinesWhichContainAString_ = "TODO";
  c->ignoreLinesToAParticularTextWord_ = "END";
  stTMSIgnoreOptions read;
  read.m_strFrom = "untouched";
  // With false as second argument the target is left as it is, which the text in m_strFrom proves.
  ReadIgnoreOptions(&read, false);
  EXPECT_EQ(read.m_strFrom, "untouched");
  ReadIgnoreOptions(nullptr, true);
  ReadIgnoreOptions(&read, true);
  EXPECT_EQ(read.m_nFirstLines, 3);
  EXPECT_EQ(read.m_nLastLines, 4);
  EXPECT_EQ(read.m_bSpaces, 1);
  EXPECT_EQ(read.m_bTabs, 1);  // the same setting as spaces
  EXPECT_EQ(read.m_bCase, 0);
  EXPECT_EQ(read.m_strContaining, "TODO");
  EXPECT_EQ(read.m_strTo, "END");
  // With true the text is overwritten even when the setting is empty, so nothing of the earlier
  // value remains.
  EXPECT_TRUE(read.m_strFrom.empty());
  // Instance hands out a shared object whose keys and members were changed above, so the test has
  // to clean it up.
  twConfig::Cleanup();
}

// The n members of the source get different numbers, so a value copied into the wrong member
// shows. Not copied are the two texts, the buffer size, nState37 and the resetting flag; those
// keep what the target had, here its defaults.
TEST(AppFunctions, WordSelectionCopiesStateNotTexts) {
  stWordSelection s, d;
  s.nSelStart = 5;
  s.nBlinkLine = 6;
  s.bFlag14 = 1;
  s.nState21 = 7;
  s.strSelected = "text";
  s.nPane = 2;
  s.dAvgCharWidth = 7.5;
  s.strSelected2 = "two";
  s.nState32 = 8;
  s.nBufferSize = 99;
  s.nState36 = 9;
  s.nState37 = 10;
  s.nState39 = 11;
  s.bResetting = 1;
  s.nState42 = 12;
  CopyWordSelectionData(d, s);
  EXPECT_EQ(d.nSelStart, 5);
  EXPECT_EQ(d.nBlinkLine, 6);
  EXPECT_EQ(d.bFlag14, 1);
  EXPECT_EQ(d.nState21, 7);
  EXPECT_EQ(d.nPane, 2);
  EXPECT_EQ(d.dAvgCharWidth, 7.5);
  EXPECT_EQ(d.nState32, 8);
  EXPECT_EQ(d.nState36, 9);
  EXPECT_EQ(d.nState39, 11);
  EXPECT_EQ(d.nState42, 12);
  EXPECT_TRUE(d.strSelected.empty());
  EXPECT_TRUE(d.strSelected2.empty());
  EXPECT_EQ(d.nBufferSize, 0);
  EXPECT_EQ(d.nState37, 0);
  EXPECT_EQ(d.bResetting, 0);
}

TEST(AppFunctions, RelatedProgramPagePaths) {
  struct Case {
    const char* share;
    const char* language;
    const char* want;
  };
  // Without a language folder the page is taken from the share folder. The last two rows differ by
  // a closing slash and give the same path, so the slash is neither doubled nor missing.
  const Case cases[] = {
      {"/usr/share/tw", "", "/usr/share/tw/ipm_QM/ipm_QM.html"},
      {"/usr/share/tw", "/usr/share/tw/de/", "/usr/share/tw/de/ipm_QM/ipm_QM.html"},
      {"/usr/share/tw", "/usr/share/tw/de", "/usr/share/tw/de/ipm_QM/ipm_QM.html"},
  };
  for (const Case& c : cases) EXPECT_EQ(twRelatedPagePath(c.share, c.language, "ipm_QM/ipm_QM.html"), c.want) << c.language;
}
