// Base64 of a selection whose text has a character with no UTF-8 form (a lone surrogate in the
// pane's text, which no file decodes to): the encoding is refused with its message, and the
// text, the file and the history stay as they were; the same selection without it encodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewEditFakes.h"

namespace {

TEST(ViewBase64, TextWithoutAUtf8FormIsToldAndLeft) {
  const struct {
    const char* name;
    std::vector<wchar_t> pane;
    bool refused;
  } cases[] = {
      {"a lone high surrogate", {L'a', wchar_t(0xD83D), L'b'}, true},
      {"a lone low surrogate that is no stand-in", {L'a', wchar_t(0xDE00)}, true},
      {"beyond the last character", {wchar_t(0x110000)}, true},
      {"text with a UTF-8 form", {L'a', L'b', L'c'}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CasesFixture f("xyz");
    // The pane shows the text as it stands, unchanged, so nothing is written back first.
    f.Ctrl().SetText(c.pane.data(), (long long)c.pane.size());
    f.Select(0, f.Core().Char2FilePosOnPane(0, (long long)c.pane.size()));
    const long long steps = f.doc.UndoSteps();
    EXPECT_TRUE(f.Core().ConvertBase64OnPane(0, true));
    if (c.refused) {
      EXPECT_EQ(f.Host().errors.size(), 1u) << wxString(f.Segment()).utf8_string();
      EXPECT_EQ(f.Host().errors.empty() ? wxString() : f.Host().errors[0], "The selection holds characters that have no UTF-8 form; it was left as it is.");
      EXPECT_EQ(f.Segment(), std::wstring(c.pane.begin(), c.pane.end()));
      EXPECT_EQ(f.doc.UndoSteps(), steps);
      EXPECT_EQ(EditFileBytes(f.path), "xyz");
    } else {
      EXPECT_TRUE(f.Host().errors.empty());
      EXPECT_EQ(f.Segment(), L"YWJj");
    }
  }
}

}  // namespace
