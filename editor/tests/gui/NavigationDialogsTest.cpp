// The Go To dialog by itself: what its field and list show for each mode and history, what
// confirming does to the histories, and where its buttons sit; the bookmark name dialog's
// field, hint and answers.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>

#include <chrono>

#include "QmTest.h"
#include "EditBookmark.h"
#include "dlgGoTo.h"

namespace {

// Takes plain literals so that a case table can spell out a whole list and compare it with == in
// one step.
wxArrayString GoToList(std::initializer_list<const char*> items) {
  wxArrayString list;
  for (const char* item : items) list.Add(item);
  return list;
}

// Reads the rows from top to bottom, so a comparison with the result checks their order as well as
// their text.
wxArrayString GoToShown(const wxListBox* list) {
  wxArrayString shown;
  for (unsigned i = 0; i < list->GetCount(); ++i) shown.Add(list->GetString(i));
  return shown;
}

// Gives each test a fresh, shown frame as parent; the dialogs themselves are built on the stack
// inside the tests.
class GoToDialog : public ::testing::Test {
 protected:
  wxFrame* frame = nullptr;
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(20, 20), wxSize(500, 400));
    frame->Show();
  }
  // Top-level windows go through Destroy() rather than delete, since wxWidgets may still hold
  // pending events for them.
  void TearDown() override { frame->Destroy(); }
};

TEST_F(GoToDialog, EachModeShowsItsListAndItsNewestEntryOrDefault) {
  wxArrayString lines = GoToList({"120:5", "7"});
  wxArrayString pages = GoToList({"3"});
  wxArrayString noMarks;
  wxArrayString marks = GoToList({"Line 4", "top"});
  struct Case {
    int mode;
    bool empty;  // every list empty
    const char* value;
    wxArrayString shown;
  };
  // With every list empty the field falls back to a default per mode: 1\1 for mode 0, nothing for
  // mode 1, 1 for mode 2. With filled lists it takes the first entry, such as "120:5" out of
  // {"120:5", "7"}.
  const Case cases[] = {
      {0, true, "1\\1", {}},       {1, true, "", {}},        {2, true, "1", {}},
      {0, false, "120:5", lines},  {1, false, "Line 4", marks}, {2, false, "3", pages},
  };
  for (const Case& c : cases) {
    dlgGoTo dialog(frame, wxID_ANY, "Go To", wxDefaultPosition, wxSize(400, 300));
    wxArrayString none;
    dialog.m_lineHist = c.empty ? &none : &lines;
    dialog.m_pageHist = c.empty ? &none : &pages;
    dialog.m_bookmarkList = c.empty ? &noMarks : &marks;
    // Leftover text that ShowModeList must replace; it makes the empty result expected for mode 1
    // a real check.
    dialog.m_valueText->SetValue("typed before");
    dialog.m_modeBox->SetSelection(c.mode);
    // Called by hand because SetSelection sends no selection event.
    dialog.ShowModeList();
    // A failure prints mode and empty as two digits: 21 is mode 2 with empty lists.
    EXPECT_EQ(dialog.m_valueText->GetValue(), c.value) << c.mode << c.empty;
    EXPECT_EQ(GoToShown(dialog.m_histList), c.shown) << c.mode << c.empty;
  }
}

TEST_F(GoToDialog, GotoPutsTheTextAtTheFrontOfItsModesHistoryOnce) {
  struct Case {
    int mode;
    const char* text;
    wxArrayString lines, pages;  // after confirming
  };
  const Case cases[] = {
      {0, "120:5", GoToList({"120:5", "7", "AB"}), GoToList({"3"})},
      {0, "ab", GoToList({"ab", "7"}), GoToList({"3"})},  // equal but for case: moved, as typed
      {0, "", GoToList({"7", "AB"}), GoToList({"3"})},
      {0, "  ", GoToList({"  ", "7", "AB"}), GoToList({"3"})},
      {2, "3", GoToList({"7", "AB"}), GoToList({"3"})},
      {2, "+2", GoToList({"7", "AB"}), GoToList({"+2", "3"})},
      {1, "top", GoToList({"7", "AB"}), GoToList({"3"})},
  };
  for (const Case& c : cases) {
    // Confirming changes these lists through the dialog's pointers, so every case starts again
    // from {"7", "AB"} and {"3"}. Typing "ab" in mode 0 then drops "AB" and puts "ab" in front,
    // giving {"ab", "7"}.
    wxArrayString lines = GoToList({"7", "AB"});
    wxArrayString pages = GoToList({"3"});
    wxArrayString marks = GoToList({"top"});
    dlgGoTo dialog(frame, wxID_ANY, "Go To", wxDefaultPosition, wxSize(400, 300));
    dialog.m_lineHist = &lines;
    dialog.m_pageHist = &pages;
    dialog.m_bookmarkList = &marks;
    dialog.m_modeBox->SetSelection(c.mode);
    dialog.ShowModeList();
    // Must come after ShowModeList, which overwrites the field.
    dialog.m_valueText->SetValue(c.text);
    wxButton* go = wxDynamicCast(dialog.FindWindow(wxID_OK), wxButton);
    ASSERT_TRUE(go);
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(go);
    // ProcessEvent runs the handlers before it returns, so the histories can be compared straight
    // away without an event loop.
    go->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(lines, c.lines) << c.mode << " '" << c.text << "'";
    EXPECT_EQ(pages, c.pages) << c.mode << " '" << c.text << "'";
    EXPECT_EQ(marks, GoToList({"top"}));
  }
}

TEST_F(GoToDialog, ButtonsStandRightOfTheFieldsGotoAboveCancel) {
  dlgGoTo dialog(frame, wxID_ANY, "Go To", wxDefaultPosition, wxSize(400, 300));
  dialog.Show();
  qmtest::RunLoopUntil([&] { return dialog.IsShownOnScreen(); }, std::chrono::seconds(3));
  wxButton* go = wxDynamicCast(dialog.FindWindow(wxID_OK), wxButton);
  wxButton* cancel = wxDynamicCast(dialog.FindWindow(wxID_CANCEL), wxButton);
  ASSERT_TRUE(go && cancel);
  EXPECT_EQ(go->GetLabel(), "Goto");
  EXPECT_EQ(dialog.GetDefaultItem(), go);
  // A child's GetRect counts from its parent's client origin, hence the rectangle at (0, 0).
  const wxRect client(wxPoint(0, 0), dialog.GetClientSize());
  const wxRect mode = dialog.m_modeBox->GetRect(), value = dialog.m_valueText->GetRect();
  const wxRect list = dialog.m_histList->GetRect(), g = go->GetRect(), c = cancel->GetRect();
  for (const wxRect& r : {mode, value, list, g, c}) EXPECT_TRUE(client.Contains(r)) << r.x << "," << r.y;
  // GetRight is the last pixel inside: x 10 with width 50 gives 59, so a neighbour starting at 60
  // passes and one at 59 overlaps and fails.
  EXPECT_LT(mode.GetRight(), value.x);
  EXPECT_LT(value.GetBottom(), list.y);
  EXPECT_GE(list.width, 120);
  EXPECT_LT(value.GetRight(), g.x);
  EXPECT_LT(list.GetRight(), c.x);
  EXPECT_LT(g.GetBottom(), c.y);
  EXPECT_LT(g.y, list.y);  // at the top, beside the field
  dialog.Hide();
}

// Answers the shown bookmark name dialog: the text typed into its field, then Enter or Escape.
void AnswerBookmarkName(const wxString& typed, bool confirm, bool& hintShown) {
  for (wxWindow* w : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<EditBookmark*>(w);
    if (!dialog || !dialog->IsModal()) continue;
    hintShown = dialog->hint->IsShown();
    dialog->nameField->ChangeValue(wxString());
    for (wxUniChar ch : typed) dialog->nameField->WriteText(wxString(ch));  // one key at a time
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = confirm ? WXK_RETURN : WXK_ESCAPE;
    key.SetEventObject(dialog->nameField);
    dialog->GetEventHandler()->ProcessEvent(key);
    return;
  }
  // No modal dialog is up yet, so the search is queued again until the dialog's own event loop
  // runs it. The text is copied into the lambda, but hintShown is a reference and must outlive the
  // dialog.
  wxTheApp->CallAfter([typed, confirm, &hintShown] { AnswerBookmarkName(typed, confirm, hintShown); });
}

TEST_F(GoToDialog, BookmarkNameDialogGivesTheTypedNameOnOkOnly) {
  const wxString forty(40, 'n');
  struct Case {
    const char* start;
    bool editing;
    wxString typed;
    bool confirm;
    bool answered;
    wxString name;  // after the dialog
    bool hint;
  };
  const Case cases[] = {
      {"", false, "Parse", true, true, "Parse", false},
      {"Parse", true, "", true, true, "", true},  // cleared: an empty name
      {"Parse", true, "Other", false, false, "Parse", true},
      {"", true, forty + "x", true, true, forty, true},  // the 41st character is not taken
  };
  for (const Case& c : cases) {
    wxString name = c.start;
    // Starts as the opposite of what is expected, so the check passes only if the answer really
    // read the dialog's hint.
    bool hint = !c.hint;
    // Has to come before qmAskBookmarkName, which does not return until the dialog is answered.
    AnswerBookmarkName(c.typed, c.confirm, hint);
    EXPECT_EQ(qmAskBookmarkName(frame, name, c.editing), c.answered) << c.typed;
    EXPECT_EQ(name, c.name) << c.typed;
    EXPECT_EQ(hint, c.hint) << c.typed;
  }
}

}  // namespace
