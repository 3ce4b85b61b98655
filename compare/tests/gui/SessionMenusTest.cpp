// Under Xvfb: the session tab menu and the mode pop-ups as built menus (and the tab menu on
// screen), the compare items of a remote item, loading paths into new and existing sessions,
// the session queries; the owner-drawn button and the one-line edit control on a session.
// With TW_SHOT_DIR set the tab menu, the button and the edit control are saved as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>

#include "CTextModes.h"
#include "MainWindowFixture.h"
#include "NetRecords.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "TWButtonEx.h"
#include "TWXEditCtrlEx.h"
#include "TwinlensXFrame.h"
#include "commandid.h"
#include "twAppHelpers.h"
#include "twConfig.h"
#include "twMDIChildFrame.h"
#include "twSessionDetails.h"
#include "twSessionMenuItems.h"
#include "twxTextCompareFrm.h"

namespace {

// Takes a picture of the whole root window, so a pop-up menu that is a window of its own is in it
// too. The wait before it lets pending painting reach the screen. The exit code of the command is
// ignored, so a failed picture does not fail a test.
void SmShot(const char* name) {
  const char* dir = std::getenv("TW_SHOT_DIR");
  if (!dir) return;
  qmtest::Settle(300);
  qmtest::Run({"import", "-window", "root", std::string(dir) + "/" + name + ".png"});
}

// Each test gets a fresh main window with no session tabs and an empty message list, so the tests
// can compare tab counts and message counts with plain numbers.
class SessionMenus : public twtest::ShownMainWindow {
 protected:
  void SetUp() override {
    // The callback collects the text of each message the window reports and drops its second
    // argument. Tests that expect a refusal count these texts.
    ShowMainWindow(1000, 700, [this](const wxString& text, const wxString&) { messages_.push_back(text); });
    // Start without the tab the window opens with.
    wxCommandEvent closeAll(wxEVT_MENU, ID_SESSION_CLOSE_ALL_SESSIONS);
    closeAll.SetEventObject(main_);
    main_->GetEventHandler()->ProcessEvent(closeAll);
    // The tabs may go only after further turns of the event loop, so the wait is needed before a
    // test counts sessions. A failure here stops the test before its body runs.
    ASSERT_TRUE(qmtest::RunLoopUntil([this] { return main_->SessionTabs().empty(); }, std::chrono::milliseconds(5000)));
  }
  // An edit control of `kind` bound to frame 1, made on a new text session's tab (the session
  // not yet given to it) with its top-left corner at (left, top) and the width given.
  template <class Edit>
  Edit* NewEdit(int left, int top, int width, unsigned char kind, twMDIChildFrame*& tab) {
    tab = NewTextTab(3);
    if (!tab) return nullptr;
    // Created with the tab as its parent, the control then belongs to the tab's window tree, so
    // the tests end it with Destroy() and not with delete.
    auto* edit = new Edit;
    tagRECT r;
    r.left = left, r.top = top, r.right = left + width, r.bottom = top + 20;
    if (!edit->CreateEdit(0, r, tab, wxID_ANY, kind, 1)) return nullptr;
    return edit;
  }
  // Opens a session in the given mode, 3 for two-way text and 4 for three-way text, and returns
  // the active tab. Callers rely on the new session having become the active one.
  twMDIChildFrame* NewTextTab(int mode) {
    main_->NewSessionTextMode(mode);
    qmtest::Settle(100);
    return main_->GetActiveSessionTab();
  }
  std::vector<wxString> messages_;
};

// The labels of a menu's items, a separator as "-", a submenu as its label followed by ">".
std::vector<wxString> SmLabels(wxMenu* menu) {
  std::vector<wxString> labels;
  for (wxMenuItem* item : menu->GetMenuItems())
    labels.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabel() + (item->IsSubMenu() ? ">" : ""));
  // GetItemLabel keeps the mnemonic mark, which is why the tests expect "&New Session>" with its
  // ampersand. Separators are picked out first because they have no label to compare.
  return labels;
}

}  // namespace

TEST_F(SessionMenus, TabMenuDisablesCloseAllExceptThisForASingleTab) {
  for (int pages : {1, 2}) {
    // The builder hands the menu over to the caller, so the unique_ptr deletes it in each round.
    // The page count is a plain argument and no tab has to be open: 1 must give a disabled item, 2
    // an enabled one.
    std::unique_ptr<wxMenu> menu(TwinlensXFrame::BuildSessionTabMenu(pages));
    const std::vector<wxString> labels = SmLabels(menu.get());
    // Must stop the test when it fails, because position 8 is read next, both as a label and as a
    // menu item.
    ASSERT_EQ(labels.size(), 9u);
    EXPECT_EQ(labels[8], "&New Session>");
    EXPECT_EQ(menu->IsEnabled(ID_SESSION_CLOSE_ALL_EXCEPT_THIS), pages > 1);
    EXPECT_TRUE(menu->IsEnabled(ID_SESSION_CLOSE_ACTIVE_SESSION));
    wxMenu* sessions = menu->FindItemByPosition(8)->GetSubMenu();
    ASSERT_NE(sessions, nullptr);
    EXPECT_EQ(SmLabels(sessions), (std::vector<wxString>{"Text", "3-Way Text", "Binary (fast)", "Binary (smart)",
                                                        "Folder", "3-Way Folder"}));
  }
}

TEST_F(SessionMenus, TabMenuOnScreenAndItsCloseItemClosesTheSession) {
  NewTextTab(3);
  NewTextTab(3);
  ASSERT_EQ(main_->SessionTabs().size(), 2u);
  // While the menu is up: a picture, then the keys choose "Close Active Session" (its fourth
  // enabled item) which the main window's table handles.
  bool shown = false;
  // Queued before the menu opens, because the handler below does not return until the menu closes;
  // the menu's own event loop then runs this. Queued after the call, it would find the menu
  // already gone and nothing would have closed it.
  main_->CallAfter([&] {
    shown = true;
    SmShot("session_tab_menu");
    qmtest::Settle(300);
    // These are key events sent through the X server, so they reach the menu that holds the
    // keyboard, as a user's keys would.
    qmtest::Run({"xdotool", "key", "Down", "Down", "Down", "Return"});
  });
  wxAuiNotebookEvent event(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP);
  event.SetSelection(1);
  main_->OnNotebookTabRightUp(event);
  // Checked with no event loop run in between, so it proves that the queued function ran while the
  // handler was still showing the menu.
  EXPECT_TRUE(shown);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return main_->SessionTabs().size() == 1u; }, std::chrono::milliseconds(5000)));
}

TEST_F(SessionMenus, ModePopupsAndTheFolderSyncMenuNeedsASession) {
  std::unique_ptr<wxMenu> binary(main_->BuildModePopup(static_cast<int>(twModePopup::Binary)));
  ASSERT_TRUE(binary);
  EXPECT_EQ(SmLabels(binary.get()), (std::vector<wxString>{"Binary (fast)", "Binary (smart)"}));
  // The folder sync pop-up is null with no session open, while the binary one above is built
  // without any. A caller must be ready for a null menu.
  EXPECT_EQ(main_->BuildModePopup(static_cast<int>(twModePopup::FolderSync)), nullptr);
  NewTextTab(3);
  std::unique_ptr<wxMenu> sync(main_->BuildModePopup(static_cast<int>(twModePopup::FolderSync)));
  ASSERT_TRUE(sync);
  EXPECT_EQ(SmLabels(sync.get()), (std::vector<wxString>{"Synchronize 1 to 2", "Synchronize 2 to 1"}));
  // Starts as true so that the check below shows the call itself cleared it.
  bool handled = true;
  EXPECT_FALSE(main_->UpdateBrowserView(handled, 0));
  EXPECT_FALSE(handled);
}

TEST_F(SessionMenus, RemoteItemMenuFollowsTheActiveSession) {
  kor::FileItem item;
  item.type = kor::FileItemTypeDirectory;
  wxMenu none;
  CustomizeNetItemMenu(item, &none, nullptr);
  // With no active session there is nothing to load into, so the item offers new sessions alone.
  // An active three-way session raises the count from 3 to 7, with an entry for the third side
  // among the four added.
  EXPECT_EQ(SmLabels(&none), (std::vector<wxString>{"Load in new Session", "Load in new 3-way Session", "-"}));
  NewTextTab(4);
  wxMenu three;
  CustomizeNetItemMenu(item, &three, nullptr);
  EXPECT_EQ(three.GetMenuItemCount(), 7u);
  EXPECT_TRUE(three.FindItem(kTwNetLoadThird));
  // The entry that leads to the parent folder gets no compare items, even though the three-way
  // session is still active.
  item.type = kor::FileItemTypeUpDir;
  wxMenu up;
  CustomizeNetItemMenu(item, &up, nullptr);
  EXPECT_EQ(up.GetMenuItemCount(), 0u);
}

TEST_F(SessionMenus, PathsOpenNewSessionsOfTheirKindUpToTen) {
  const std::string dir = qmtest::MakeTempDir("newsession");
  qmtest::WriteFile(dir + "/Notes.TXT", "one\ntwo\n");
  qmtest::WriteFile(dir + "/data.bin", "\x01\x02");
  // The list is replaced so that the result does not depend on stored settings. An entry holds a
  // pattern, a bar and a description. Notes.TXT must match "*.txt", so letter case is ignored, and
  // data.bin matches nothing and opens as binary.
  twConfig::Instance()->textFileExtensions_.clear();
  twConfig::Instance()->textFileExtensions_.Add("*.txt|Text File");

  main_->LoadFileToNewSession(dir + "/Notes.TXT", false, wxString());
  twMDIChildFrame* text = main_->GetActiveSessionTab();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetCompareMode(), 3);
  twxTextCompareFrm* first = CTextModes::Of(text) ? CTextModes::Of(text)->GetFrame(1) : nullptr;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsFileLoaded());

  main_->LoadFileToNewSession(dir + "/data.bin", false, wxString());
  twMDIChildFrame* binary = main_->GetActiveSessionTab();
  // The second file must get a tab of its own; the session already open is not reused.
  ASSERT_NE(binary, text);
  EXPECT_EQ(binary->GetCompareMode(), 5);
  EXPECT_EQ(binary->GetTitle(), "data.bin");

  main_->LoadFileToNew3WaySession(dir + "/Notes.TXT", false, wxString());
  twMDIChildFrame* threeWay = main_->GetActiveSessionTab();
  EXPECT_EQ(threeWay->GetCompareMode(), 4);
  twxTextCompareFrm* threeFirst = CTextModes::Of(threeWay) ? CTextModes::Of(threeWay)->GetFrame(1) : nullptr;
  ASSERT_NE(threeFirst, nullptr);
  // Unlike the two-way session above, the three-way session does not have its first file loaded
  // when the call returns.
  EXPECT_FALSE(threeFirst->IsFileLoaded());

  while (main_->SessionTabs().size() < 9u) NewTextTab(3);
  // Three sessions came from the loads above and the loop filled them up to nine, so this one is
  // the tenth and last that is accepted. The two calls after it add no tab and give one message
  // each.
  main_->LoadFileToNewSession(dir + "/data.bin", false, wxString());
  EXPECT_EQ(main_->SessionTabs().size(), 10u);
  EXPECT_TRUE(messages_.empty());
  main_->LoadFileToNewSession(dir + "/data.bin", false, wxString());
  main_->LoadFileToNew3WaySession(dir + "/Notes.TXT", false, wxString());
  EXPECT_EQ(main_->SessionTabs().size(), 10u);
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0], "You have reached the maximum session count.");
}

TEST_F(SessionMenus, LoadIntoAFrameRefusesAFolderAndLoadsAFile) {
  const std::string dir = qmtest::MakeTempDir("loadframe");
  qmtest::WriteFile(dir + "/b.txt", "b\n");
  twMDIChildFrame* tab = NewTextTab(3);
  ASSERT_NE(tab, nullptr);
  main_->LoadFileToFrame(2, dir, wxString(), 1);
  // A folder given to a text session is refused with one message and leaves the frame empty. The
  // same count at the end of the test shows that the file load reported nothing.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(messages_[0].StartsWith("Warning: You are trying to load folder into non Folder mode session."));
  twxTextCompareFrm* second = CTextModes::Of(tab)->GetFrame(2);
  EXPECT_FALSE(second->IsFileLoaded());
  main_->LoadFileToFrame(2, dir + "/b.txt", wxString(), -1);
  // The file is loaded by the time the call returns, so no event loop is run before the check.
  EXPECT_TRUE(second->IsFileLoaded());
  EXPECT_FALSE(CTextModes::Of(tab)->GetFrame(1)->IsFileLoaded());
  EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(SessionMenus, SessionQueriesAndAccessors) {
  EXPECT_TRUE(main_->GetSessionSettings().empty());
  EXPECT_TRUE(main_->GetAllOpenSessionsProp_Instance().empty());
  EXPECT_TRUE(main_->CanChangeIgnore());
  NewTextTab(3);
  NewTextTab(4);
  EXPECT_FALSE(main_->GetSessionSettings().empty());
  EXPECT_EQ(main_->GetAllOpenSessionsSettings().size(), 2u);
  const auto first = main_->GetAllOpenSessionsProp_Instance();
  // Each call hands out new session ids, so the same session has a different id in the two lists.
  // A session's details keep the id of the latest call, which is why the active tab, the last one
  // opened, is compared with the second list; ids from an earlier call are stale.
  const auto second = main_->GetAllOpenSessionsProp_Instance();
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(first.front().id.length(), 36u);
  EXPECT_NE(first.front().id, second.front().id);
  EXPECT_NE(first.front().id, first.back().id);
  EXPECT_EQ(main_->GetActiveSessionTab()->GetSessionDetails()->m_strSessionId, second.back().id);

  main_->SetFilePreviewAutoHide(true);
  EXPECT_TRUE(main_->GetFilePreviewAutoHide());
  // Setting the auto-hide option on the window also writes this setting in the shared
  // configuration.
  EXPECT_TRUE(twConfig::Instance()->displayShowPreviewFile_);
  main_->SetResetColWidth(true);
  EXPECT_TRUE(main_->GetResetColWidth());
  EXPECT_EQ(main_->GetFolderDateTimeFormat(), "M/d/yyyy h:mm:ss tt");
  EXPECT_EQ(main_->IgnoreFoldersFileTypes(), "*.svn");
  EXPECT_EQ(main_->GetDecimalOffset(), 16);

  const wxArrayString& groups = main_->GetCommandGroupNames();
  EXPECT_NE(groups.Index("File"), wxNOT_FOUND);
  // The internal group is left out of the names offered, so the map of commands by group may hold
  // more groups than the list of names, but not fewer.
  EXPECT_EQ(groups.Index("InternalUseOnly"), wxNOT_FOUND);
  EXPECT_GE(main_->GetCommandsGroupMap().size(), groups.size());
}

// ---- The owner-drawn button ----

TEST_F(SessionMenus, ButtonHoverExcludesTheBorderAndPaintsOnlyWithItsBackground) {
  auto* button = new CTWButtonEx(main_, 5001, 0, 0, 1);
  button->SetSize(40, 20, 24, 14);
  struct Case {
    int x, y;
    // In a button of 24 by 14 pixels a one-pixel border does not count as a hit: x from 1 to 22
    // and y from 1 to 12 are inside, while 0, 23 and 13 are out.
    bool inside;
  } const cases[] = {{0, 6, false}, {1, 6, true}, {22, 6, true}, {23, 6, false},
                     {10, 0, false}, {10, 1, true}, {10, 12, true}, {10, 13, false}};
  // The expected edges in the cases hold for this client size alone, so a different size stops the
  // test here.
  ASSERT_EQ(button->GetClientSize(), wxSize(24, 14));
  for (const Case& c : cases) EXPECT_EQ(button->HitTestItem(wxPoint(c.x, c.y)), c.inside) << c.x << "," << c.y;
  // TestSelection takes a screen position, whereas HitTestItem above takes one relative to the
  // button.
  wxPoint inside = button->ClientToScreen(wxPoint(5, 5));
  button->TestSelection(&inside);
  EXPECT_TRUE(button->IsHover());
  wxPoint border = button->ClientToScreen(wxPoint(0, 5));
  button->TestSelection(&border);
  EXPECT_FALSE(button->IsHover());

  struct Origin {
    // The origin is the start plus half the free space, rounded toward zero: size 9 in a span of
    // 24 leaves 15, so 7, and with a start of 4 it is 11. Something larger than its span gets a
    // negative offset: 20 in 10 gives -5.
    int size, start, span, origin;
  } const origins[] = {{9, 0, 24, 7}, {9, 0, 14, 2}, {12, 0, 13, 0}, {9, 0, 9, 0}, {20, 0, 10, -5}, {9, 4, 24, 11}};
  for (const Origin& o : origins)
    EXPECT_EQ(CTWButtonEx::CentredOrigin(o.size, o.start, o.span), o.origin) << o.size << " in " << o.span;
  // The right and bottom edges are the last pixels inside: 2 + 10 - 1 = 11 and 3 + 5 - 1 = 7.
  // Going back takes plain differences, 11 - 2 = 9 and 7 - 3 = 4, so a round trip does not return
  // the same size.
  const tagRECT r = CTWButtonEx::ToRECT(wxRect(2, 3, 10, 5));
  EXPECT_EQ(r.right, 11);
  EXPECT_EQ(r.bottom, 7);
  EXPECT_EQ(CTWButtonEx::ToCRect(r), wxRect(2, 3, 9, 4));

  // Without its background the button shows what lies under it: the main window's colour.
  auto* plain = new CTWButtonEx(main_, 5002, 0, 0, 0);
  plain->SetSize(80, 20, 24, 14);
  button->SetIconNew(-1);
  qmtest::Settle(200);
  SmShot("buttons");
  // Reads the pixels from the screen, so the button must have been painted there first; hence the
  // wait above.
  qmtest::Shot drawn(wxRect(button->ClientToScreen(wxPoint(0, 0)), button->GetClientSize()));
  ASSERT_TRUE(drawn.ok());
  EXPECT_FALSE(drawn.At(2, 2) == drawn.At(2, 11)) << "a vertical gradient";
  button->Destroy();
  plain->Destroy();
}

// ---- The one-line edit control ----

namespace {

// Replaces two hooks of the edit control with counters, so a test can tell how often typing
// changed the text and how often Enter was pressed.
class SmCountingEdit : public CTWXEditCtrlEx {
 public:
  void EditChange() override { ++changes; }
  void EnterPressedTest() override { ++enters; }
  int changes = 0, enters = 0;
};

struct SmKey {
  int code;       // key code
  wxChar uni;     // its character (0: none)
  bool cmd = false, shift = false;
};

// Calls the handlers directly, so the control needs no keyboard focus. It follows the toolkit's
// rule that a character event comes only after a key-down handler has skipped its event: a key the
// control consumes on key down gives no character.
void SmPress(CTWXEditCtrlEx* edit, const SmKey& k) {
  wxKeyEvent down(wxEVT_KEY_DOWN);
  down.m_keyCode = k.code;
  down.m_uniChar = k.uni ? k.uni : WXK_NONE;
  down.m_controlDown = k.cmd;
  down.m_shiftDown = k.shift;
  down.SetEventObject(edit);
  edit->OnKeyDown(down);
  if (!down.GetSkipped()) return;
  wxKeyEvent ch(wxEVT_CHAR);
  ch.m_keyCode = k.code;
  ch.m_uniChar = k.uni ? k.uni : WXK_NONE;
  ch.m_controlDown = k.cmd;
  ch.m_shiftDown = k.shift;
  edit->OnChar(ch);
}

// A plain character without modifiers. The 'Z' typed this way and the 'Z' of undo differ in the
// cmd flag alone.
SmKey SmType(wxChar c) { return SmKey{static_cast<int>(c), c}; }

wxString SmText(const CTWXEditCtrlEx* edit) {
  wxString s;
  edit->GetWindowText(s);
  return s;
}

}  // namespace

TEST_F(SessionMenus, EditControlKeysTypingUndoAndTheClipboard) {
  twMDIChildFrame* tab = nullptr;
  auto* edit = NewEdit<SmCountingEdit>(10, 10, 400, 2, tab);
  ASSERT_NE(edit, nullptr);
  // The control was asked to be 20 pixels high, so the height of 25 is its own choice for this
  // kind.
  EXPECT_EQ(edit->GetSize().y, 25);

  // Without a session nothing is done.
  edit->SetWindowText(L"abc");
  SmPress(edit, SmKey{WXK_END, 0});
  SmPress(edit, SmType('x'));
  EXPECT_EQ(SmText(edit), "abc");
  EXPECT_EQ(edit->changes, 0);
  // From here on the control reacts to keys; the text "abc" set before is the starting point of
  // the steps.
  edit->SetParentSession(tab);

  struct Step {
    SmKey key;
    const char* text;
    int selStart, selEnd;
  };
  // The steps form one sequence, each starting from what the last one left, so their order cannot
  // be changed. After undo the text is "abc" with the caret at 3; Left puts it at 2, Backspace
  // removes the b and leaves the caret at 1, and Delete then removes the c.
  const Step steps[] = {
      {{WXK_END, 0}, "abc", 3, 3},
      {{WXK_HOME, 0, false, true}, "abc", 0, 3},  // Shift+Home selects back to the start
      {SmType('Z'), "Z", 1, 1},                     // typing replaces the selection
      {{'Z', 'Z', true}, "abc", 3, 3},            // undo: the old text, the caret at the old selection end
      {{'Y', 'Y', true}, "abc", 3, 3},            // Cmd+Y does nothing
      {{WXK_LEFT, 0}, "abc", 2, 2},
      {{WXK_BACK, WXK_BACK}, "ac", 1, 1},
      {{WXK_DELETE, WXK_DELETE}, "a", 1, 1},
      {{WXK_LEFT, 0, true}, "a", 0, 0},           // Cmd+Left: to the start
      {{WXK_RETURN, WXK_RETURN}, "a", 0, 0},      // Enter inserts nothing
      {{WXK_END, 0, true}, "a", 0, 0},            // Cmd+End does nothing
      {{WXK_RIGHT, 0, true}, "a", 1, 1},          // Cmd+Right: to the end
      {{'A', 'A', true}, "a", 0, 1},              // select all
  };
  for (const Step& s : steps) {
    SmPress(edit, s.key);
    SCOPED_TRACE(testing::Message() << "key " << s.key.code << " cmd " << s.key.cmd);
    EXPECT_EQ(SmText(edit), s.text);
    EXPECT_EQ(edit->GetSelectionRecord().nSelStart, s.selStart);
    EXPECT_EQ(edit->GetSelectionRecord().nSelEnd, s.selEnd);
  }
  EXPECT_EQ(edit->enters, 1);
  EXPECT_EQ(edit->changes, 4);  // typing, undo, backspace, delete

  // The clipboard: copy, then a paste with line breaks is inserted whole.
  edit->SetWindowText(L"left right");
  edit->SetSel(0, 4);
  SmPress(edit, SmKey{'C', 'C', true});
  // Position 10 is the end of "left right", so the paste appends the copied word.
  edit->SetSel(10, 10);
  SmPress(edit, SmKey{'V', 'V', true});
  EXPECT_EQ(SmText(edit), "left rightleft");
  if (wxTheClipboard->Open()) {
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxTextDataObject("one\ntwo"));
    wxTheClipboard->Close();
  }
  edit->SetSel(0, 4);
  SmPress(edit, SmKey{'V', 'V', true});
  EXPECT_EQ(SmText(edit), "one\ntwo rightleft");
  // The paste replaced the first four characters, and the caret stands after the seven inserted
  // ones; the line break counts as one.
  EXPECT_EQ(edit->GetSelectionRecord().nCaret, 7);
  SmPress(edit, SmKey{'X', 'X', true});  // nothing selected: nothing cut
  EXPECT_EQ(SmText(edit), "one\ntwo rightleft");
  edit->Destroy();
}

TEST_F(SessionMenus, EditControlPaintsTheActiveLineColourWhileItsFrameIsActive) {
  twMDIChildFrame* tab = nullptr;
  auto* edit = NewEdit<CTWXEditCtrlEx>(20, 60, 400, 2, tab);
  ASSERT_NE(edit, nullptr);
  edit->SetParentSession(tab);
  edit->SetWindowText(L"an edited line");
  // Brings the control above its siblings in the tab, because the colour is read from the screen
  // and a window over it would be measured instead.
  edit->Raise();
  CTextModes::Of(tab)->SetActiveFrame(1);
  edit->Refresh();
  qmtest::Settle(300);
  SmShot("edit_control_active");
  {
    qmtest::Shot shot(wxRect(edit->ClientToScreen(wxPoint(0, 0)), edit->GetClientSize()));
    ASSERT_TRUE(shot.ok());
    // Three pixels from the right edge lies well past the short text, so the sample is background
    // and not a letter.
    EXPECT_TRUE(shot.At(edit->GetClientSize().x - 3, 3).Near(wxColour(255, 255, 170)));
  }
  // The control is bound to frame 1, so making frame 2 active must take its highlight away at the
  // next paint.
  CTextModes::Of(tab)->SetActiveFrame(2);
  edit->Refresh();
  qmtest::Settle(300);
  qmtest::Shot shot(wxRect(edit->ClientToScreen(wxPoint(0, 0)), edit->GetClientSize()));
  EXPECT_FALSE(shot.At(edit->GetClientSize().x - 3, 3).Near(wxColour(255, 255, 170)));
  EXPECT_EQ(edit->CurrentBackground(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  edit->Destroy();
}

// Covers a bounded copy that needs no window. Its size counts the terminator: three characters do
// not fit in 3 but do in 8. With the tab flag set, a tab becomes a space and is left out of the
// count, so "a\tb" gives three characters and a count of 2.
TEST(EditControlCopy, BoundedCopy) {
  struct Case {
    const wchar_t* src;
    int dstCount, srcCount, tabs;
    int result;
    const wchar_t* out;
    int counted;
  } const cases[] = {
      {L"a\tb", 8, 3, 1, 0, L"a b", 2},
      {L"abc", 8, 3, 0, 0, L"abc", 3},
      {L"abc", 3, 3, 0, -1, L"", 0},  // no room for the terminator
      {L"abc", 8, 0, 0, -1, L"", 0},
      {L"ab", 8, 5, 0, 0, L"ab", 2},  // stops at the source's end
  };
  for (const Case& c : cases) {
    wchar_t dst[16] = {0};
    int counted = 0;
    EXPECT_EQ(CTWXEditCtrlEx::wcsncpy_s_local(dst, c.dstCount, c.src, c.srcCount, c.tabs, &counted), c.result);
    // After a refused copy the buffer and the count are not looked at, so the output columns of
    // those rows mean nothing.
    if (c.result == 0) {
      EXPECT_EQ(std::wstring(dst), c.out);
      EXPECT_EQ(counted, c.counted);
    }
  }
  EXPECT_EQ(CTWXEditCtrlEx::wcsncpy_s_local(nullptr, 4, L"a", 1, 0, nullptr), -1);
}

TEST_F(SessionMenus, BinaryModesCommandShowsItsMenuAndTheHelpIndexOpensTheHelpWindow) {
  bool shown = false;
  main_->CallAfter([&] {
    shown = true;
    qmtest::Settle(300);
    SmShot("binary_modes_popup");
    // Escape closes the menu without a choice, so the command returns and no session may have been
    // opened.
    qmtest::Run({"xdotool", "key", "Escape"});
  });
  wxCommandEvent binary(wxEVT_MENU, ID_TOOLBAR_BINARY_MODES_POP_UP);
  binary.SetEventObject(main_);
  main_->GetEventHandler()->ProcessEvent(binary);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(main_->SessionTabs().empty());

  // The number of top-level windows is taken first, so exactly one new window can be checked for.
  // The newest stands last in the list, which is how it is found and closed below.
  const size_t before = wxTopLevelWindows.size();
  wxCommandEvent index(wxEVT_MENU, kTwHelpIndexCommand);
  index.SetEventObject(main_);
  main_->GetEventHandler()->ProcessEvent(index);
  qmtest::Settle(200);
  ASSERT_EQ(wxTopLevelWindows.size(), before + 1);
  SmShot("help_index");
  wxTopLevelWindows.GetLast()->GetData()->Destroy();
  qmtest::Settle(100);
}

namespace {

// Calls the matching handler directly at a fixed height within the single line; x alone decides
// which character is hit. Other event types do nothing.
void SmMouse(CTWXEditCtrlEx* edit, wxEventType type, int x) {
  wxMouseEvent e(type);
  e.m_x = x;
  e.m_y = 5;
  e.SetEventObject(edit);
  if (type == wxEVT_LEFT_DOWN) edit->OnLButtonDown(e);
  else if (type == wxEVT_LEFT_UP) edit->OnLButtonUp(e);
  else if (type == wxEVT_RIGHT_DOWN) edit->OnRButtonDown(e);
}

}  // namespace

TEST_F(SessionMenus, EditControlMouseFocusAndScrolling) {
  twMDIChildFrame* tab = nullptr;
  auto* edit = NewEdit<CTWXEditCtrlEx>(20, 60, 300, 0, tab);
  ASSERT_NE(edit, nullptr);
  edit->SetParentSession(tab);
  const wxString text = "abcdef";
  edit->SetWindowText(text.wc_str());
  // Just right of the left edge of character i.
  auto xOf = [&](int i) { return 4 + edit->GetTextExtent(text.Left(static_cast<size_t>(i))).x + 1; };
  // A reference to the control's own record, so each check below sees the state after the latest
  // event without asking again.
  const stWordSelection& sel = edit->GetSelectionRecord();

  // Focus gained by a plain control without an active record selects the whole text.
  wxFocusEvent focus(wxEVT_SET_FOCUS);
  edit->OnSetFocus(focus);
  EXPECT_EQ(sel.nSelStart, 0);
  EXPECT_EQ(sel.nSelEnd, 6);

  struct Case {
    const char* what;
    int selFrom, selTo;           // the selection before
    wxEventType press;
    int pressAt, releaseAt;       // characters; -1: far right of the text
    int selStart, selEnd, active;
  } const cases[] = {
      {"click right of the text", 0, 0, wxEVT_LEFT_DOWN, -1, -1, 6, 6, 1},
      {"click on a character", 0, 0, wxEVT_LEFT_DOWN, 2, 2, 2, 2, 1},
      {"drag select", 0, 0, wxEVT_LEFT_DOWN, 1, 4, 1, 4, 1},
      {"press and release inside the selection", 1, 4, wxEVT_LEFT_DOWN, 2, 3, 3, 3, 1},
      {"press inside, release outside", 1, 4, wxEVT_LEFT_DOWN, 2, -1, 1, 4, 1},
      {"right click inside keeps the selection", 1, 4, wxEVT_RIGHT_DOWN, 2, 0, 1, 4, 1},
      {"right click outside places the caret", 1, 4, wxEVT_RIGHT_DOWN, 5, 0, 5, 5, 0},
  };
  const int farRight = edit->GetClientSize().x - 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets the selection each case starts from. Whether the press falls inside it decides the
    // outcome: with 1 to 4 selected, a press at 2 released at 3 leaves the caret at 3, while a
    // press at 5 is outside.
    edit->SetSel(c.selFrom, c.selTo);
    SmMouse(edit, c.press, c.pressAt < 0 ? farRight : xOf(c.pressAt));
    // Right-button cases send no release, so their releaseAt value is unused.
    if (c.press == wxEVT_LEFT_DOWN) SmMouse(edit, wxEVT_LEFT_UP, c.releaseAt < 0 ? farRight : xOf(c.releaseAt));
    EXPECT_EQ(sel.nSelStart, c.selStart);
    EXPECT_EQ(sel.nSelEnd, c.selEnd);
    EXPECT_EQ(sel.bActive, c.active);
    wxString now;
    edit->GetWindowText(now);
    EXPECT_EQ(now, text) << "the mouse never changes the text";
  }

  // A press inside the selection starts a drag: its bar shows where the text would go.
  edit->SetSel(1, 4);
  // The last case left bActive at 0; a full click outside the selection makes the control active
  // again before the drag is tried.
  SmMouse(edit, wxEVT_LEFT_DOWN, xOf(5));
  SmMouse(edit, wxEVT_LEFT_UP, xOf(5));
  edit->SetSel(1, 4);
  SmMouse(edit, wxEVT_LEFT_DOWN, xOf(2));
  EXPECT_EQ(sel.bDragging, 1);
  edit->Refresh();
  qmtest::Settle(200);
  SmShot("edit_control_drag");
  {
    qmtest::Shot shot(wxRect(edit->ClientToScreen(wxPoint(0, 0)), edit->GetClientSize()));
    ASSERT_TRUE(shot.ok());
    EXPECT_GT(shot.Count(wxColour(255, 128, 64), 4), 0);
  }
  // Released where it was pressed, so the drag ends without a move.
  SmMouse(edit, wxEVT_LEFT_UP, xOf(2));
  EXPECT_EQ(sel.bDragging, 0);

  // A long line: End scrolls the caret into view; Left at the first visible character scrolls
  // one character back; Home shows the start again.
  edit->SetWindowText(wxString('x', 200).wc_str());
  edit->SetSel(0, 0);
  SmPress(edit, SmKey{WXK_END, 0});
  // The index of the first visible character. The line is too wide for the control, so it must be
  // above 0 with the caret at the end.
  const int first = edit->GetFirstChar();
  EXPECT_GT(first, 0);
  while (sel.nCaret > first) SmPress(edit, SmKey{WXK_LEFT, 0});
  // Moving the caret within the visible part must not scroll; the view shifts by one when the next
  // Left goes past its first character.
  EXPECT_EQ(edit->GetFirstChar(), first);
  SmPress(edit, SmKey{WXK_LEFT, 0});
  EXPECT_EQ(edit->GetFirstChar(), first - 1);
  SmPress(edit, SmKey{WXK_HOME, 0});
  EXPECT_EQ(edit->GetFirstChar(), 0);
  edit->Destroy();
}
