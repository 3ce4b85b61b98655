// The compare open and save dialogs with a stand-in for the toolkit's dialog: what they ask,
// what reaches the path field, and that Cancel or a path too long for the field changes nothing.
#include <gtest/gtest.h>

#include <cwchar>
#include <fstream>
#include <vector>

#include "QmTest.h"
#include "twFileDialogs.h"
#include "twMessages.h"

namespace {

// Replaces both the dialog runner and the message handler for as long as the object lives. Each
// request is recorded in asked and gets the same fixed answer, and message texts collect in
// messages, so a test can check what was asked without a window opening.
struct StandIn {
  explicit StandIn(twFileDialogAnswer a) : answer(std::move(a)) {
    // The installed lambdas hold this object's address, so it must stay where it was built until
    // the destructor runs.
    before = twFileDialogs::SetRunner([this](const twFileDialogRequest& r) {
      asked.push_back(r);
      return answer;
    });
    beforeMessages = twSetMessageHandler([this](const wxString& text, const wxString&) { messages.push_back(text); });
  }
  ~StandIn() {
    // Putting the earlier callbacks back keeps later calls from reaching a destroyed object.
    twFileDialogs::SetRunner(before);
    twSetMessageHandler(beforeMessages);
  }
  twFileDialogAnswer answer;
  std::vector<twFileDialogRequest> asked;
  std::vector<wxString> messages;
  twFileDialogs::Runner before;
  twMessageHandler beforeMessages;
};

}  // namespace

TEST(FileDialogs, OpenAsksForTheRightFileAndFillsTheField) {
  const std::string dir = qmtest::MakeTempDir("open");
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // dialog code sees its path.
  std::ofstream(dir + "/left.txt") << "x";
  StandIn s({true, wxString(dir) + "/right.txt", wxString(dir)});
  wchar_t field[kTwPathFieldChars] = L"old";
  // Goes in as a full file path, which the request splits into directory and name, and comes back
  // as the folder of the answer.
  wxString folder = wxString(dir) + "/left.txt";
  EXPECT_TRUE(twFileDialogs::TW_GetOpenFileNameW(2, folder, field));
  ASSERT_EQ(s.asked.size(), 1u);
  EXPECT_EQ(s.asked[0].message, "Open Second File");
  EXPECT_EQ(s.asked[0].directory, wxString(dir));
  EXPECT_EQ(s.asked[0].fileName, "left.txt");
  EXPECT_EQ(s.asked[0].wildcard, "All files (*.*)|*|Text files (*.txt)|*.txt");
  EXPECT_EQ(wxString(field), wxString(dir) + "/right.txt");
  EXPECT_EQ(folder, wxString(dir));

  folder = "";
  twFileDialogs::TW_GetOpenFileNameW(0, folder, field);
  EXPECT_EQ(s.asked[1].message, "");
}

TEST(FileDialogs, CancelAndOverlongPathsLeaveTheFieldAlone) {
  struct Case {
    const char* what;
    bool ok;
    size_t length;
    bool save;
    bool messaged;
  };
  const Case cases[] = {
      {"open cancelled", false, 20, false, false},
      {"save cancelled", false, 20, true, false},
      {"open 783 characters", true, 783, false, true},
      {"save 783 characters", true, 783, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The slash counts towards the length: 783 gives "/" and 782 letters.
    const wxString chosen = "/" + wxString(c.length - 1, 'p');
    StandIn s({c.ok, chosen, "/elsewhere"});
    // One character past the field is watched: nothing may be written there.
    wchar_t field[kTwPathFieldChars + 1];
    // The fill has to come before the copy, which overwrites only the first 15 elements,
    // terminator included, and leaves the mark in the last one.
    std::wmemset(field, L'#', kTwPathFieldChars + 1);
    std::wcscpy(field, L"/keep/this.txt");
    wxString folder = "/keep";
    const bool got = c.save ? twFileDialogs::TW_GetSaveFileNameW(1, folder, field)
                            : twFileDialogs::TW_GetOpenFileNameW(1, folder, field);
    EXPECT_FALSE(got);
    EXPECT_EQ(wxString(field), "/keep/this.txt");
    EXPECT_EQ(field[kTwPathFieldChars], L'#');
    EXPECT_EQ(folder, "/keep");
    EXPECT_EQ(s.messages.size(), c.messaged ? 1u : 0u);
  }
  // 782 characters fit exactly.
  StandIn s({true, "/" + wxString(781, 'p'), "/"});
  wchar_t field[kTwPathFieldChars] = L"";
  wxString folder;
  EXPECT_TRUE(twFileDialogs::TW_GetOpenFileNameW(1, folder, field));
  EXPECT_EQ(std::wcslen(field), 782u);
}

TEST(FileDialogs, SaveSuggestsTheExtensionAndAppendsIt) {
  StandIn s({true, "/out/report", "/out"});
  // The extension comes from the path already in the field: the pattern uses it in lower case,
  // while the bare "/out/report" gets ".TXT" appended.
  wchar_t field[kTwPathFieldChars] = L"/in/notes.txt";
  wxString folder = "/nowhere/at/all";
  EXPECT_TRUE(twFileDialogs::TW_GetSaveFileNameW(3, folder, field));
  EXPECT_EQ(s.asked[0].wildcard, "Files (*.TXT)|*.txt");
  EXPECT_EQ(s.asked[0].message, "Save Third File");
  EXPECT_EQ(s.asked[0].directory, "");
  EXPECT_EQ(wxString(field), "/out/report.TXT");

  // An extension longer than the suggestion field is refused before any dialog.
  wchar_t longExt[kTwPathFieldChars] = L"/in/name.";
  // The prefix takes indexes 0 to 8, so the letters fill 9 to 266 and the zeroed rest ends the
  // string. At 267 characters the path itself still fits the field, so only the extension is too
  // long.
  for (int i = 0; i < 258; ++i) longExt[9 + i] = L'e';
  EXPECT_FALSE(twFileDialogs::TW_GetSaveFileNameW(1, folder, longExt));
  // Still the one request from the save above.
  EXPECT_EQ(s.asked.size(), 1u);
  EXPECT_EQ(s.messages.size(), 1u);

  twFileDialogs::SetLastFolderBrowsed("/last");
  EXPECT_EQ(twFileDialogs::GetLastFolderBrowsed(), "/last");
}
