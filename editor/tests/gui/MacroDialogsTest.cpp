// The macro definition and macro play dialogs: what OK refuses and what it accepts, the hot-key
// field's text, the play dialog's selection, count and playing list; and in the real main window
// a recording named through the definition dialog, played by its hot key and through the play
// dialog a number of times, does what doing the steps by hand does.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "AddNewMacro.h"
#include "MacroPlayAny.h"
#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "DialogProbe.h"
#include "QmTest.h"
#include "ViewInFrame.h"
#include "commandid.h"
#include "macro.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmKey.h"
#include "qmMacroFile.h"
#include "qmMain.h"
#include "qmView.h"

namespace {

// A store holding macros of these names.
std::unique_ptr<qmMacroFile> StoreOf(const std::vector<wxString>& names) {
  // The unique_ptr owns the store, so it must outlive each dialog that is given the bare pointer.
  std::unique_ptr<qmMacroFile> store(qmMacroFile::GetInstance(3, false, nullptr, false, wxString()));
  int tag = 0;
  for (const wxString& name : names) {
    Macro* m = new Macro();
    // Tags count up from 0 and so equal the macro's index in the store.
    m->tag = tag++;
    store->AppendMacro(m, name, 0, 0, 0);
  }
  return store;
}

// A binding of one key without modifiers or a second key.
_wxKeyCommand Binding(int key, int id) {
  _wxKeyCommand c;
  c.first.key = key;
  c.id = id;
  return c;
}

struct OkCase {
  const char* what;
  std::vector<wxString> names;  // of the store's macros
  wxString name, hotKey;
  bool keyTaken;                // F7 is bound to a command
  bool staysOpen;
  size_t questions;
};

class AddNewMacroOk : public qmtest::MainWindowFixture {};

TEST_F(AddNewMacroOk, RefusesATakenNameOrKeyUnlessAgreedAndAcceptsTheRest) {
  ASSERT_NE(Open(), nullptr);
  // The name check is exact: with "two" in the store, "Two" passes, and so does "one " beside
  // "one". An empty name raises no question even when an unnamed macro exists.
  const OkCase cases[] = {
      {"a taken name", {"one", "two"}, "two", "", false, true, 1},
      {"another letter case", {"one", "two"}, "Two", "", false, false, 0},
      {"a trailing space", {"one"}, "one ", "", false, false, 0},
      {"an empty name beside an unnamed macro", {""}, "", "", false, false, 0},
      {"a taken hot key", {}, "m", "F7", true, true, 1},
      {"a free hot key", {}, "m", "F8", true, false, 0},
  };
  for (const OkCase& c : cases) {
    SCOPED_TRACE(c.what);
    wxKeyTab table;
    if (c.keyTaken) table.AddKeyCommand(Binding(WXK_F7, ID_FILE_NEW), true);
    // The application table is a global pointer to a local object, so it is set back to null at
    // the end of each round, before the table is destroyed.
    wxKeyTab::SetApplicationTable(&table);
    std::unique_ptr<qmMacroFile> store = StoreOf(c.names);
    qmtest::ModalAnswers answers;  // the questions are answered OK: not a Yes
    AddNewMacro dialog(frame);
    dialog.SetMacroFileObj(store.get());
    bool staysOpen = false;
    // Queued before ShowModal and run by its event loop, so the code below works on a dialog that
    // is already modal.
    dialog.CallAfter([&] {
      static_cast<wxTextCtrl*>(dialog.FindWindow(10881))->ChangeValue(c.name);
      static_cast<wxTextCtrl*>(dialog.FindWindow(10000))->ChangeValue(c.hotKey);
      wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
      ok.SetEventObject(dialog.FindWindow(wxID_OK));
      dialog.GetEventHandler()->ProcessEvent(ok);
      // An accepted OK has ended the modal state by now, so IsModal tells whether the dialog
      // refused.
      staysOpen = dialog.IsModal();
      // A dialog that refused would otherwise keep ShowModal from returning.
      if (staysOpen) dialog.EndModal(wxID_CANCEL);
    });
    const int result = dialog.ShowModal();
    EXPECT_EQ(staysOpen, c.staysOpen);
    EXPECT_EQ(result, c.staysOpen ? wxID_CANCEL : wxID_OK);
    EXPECT_EQ(answers.messages.size(), c.questions);
    // Replacing needs an explicit Yes. The questions here are answered OK, so no replacement is
    // agreed and the index stays at -1.
    EXPECT_FALSE(dialog.ReplaceExisting());
    EXPECT_EQ(dialog.GetReplaceIndex(), -1);
    // The getter returns the text typed, even after a refusal.
    EXPECT_EQ(dialog.GetMacName(), c.name);
    wxKeyTab::SetApplicationTable(nullptr);
  }
}

TEST(MacroKeyNames, NamesOfKeyCodes) {
  const std::pair<int, const char*> cases[] = {
      {WXK_F5, "F5"},         {WXK_F24, "F24"},        {WXK_LEFT, "LEFT ARROW"}, {WXK_NUMPAD7, "Num 7"},
      {WXK_NUMPAD_ENTER, "Num ENTER"}, {WXK_NUMPAD_SPACE, ""}, {WXK_TAB, "TAB"}, {'A', "A"},
      {0, ""},                {WXK_CONTROL, "Cmd+"},   {WXK_NUMPAD_DIVIDE, "Num /"},
  };
  // A code without a name, such as 0 or the keypad's space, gives an empty string. Keypad keys
  // carry the prefix "Num ", and a letter names itself.
  for (const auto& c : cases) EXPECT_EQ(_wxKeyPress::KeyCodeToStr(c.first), c.second) << c.first;
}

struct PlayCase {
  int preselect;
  int row;  // selected at OK (-2: as preselected)
  const char* count;
  int selected;
  int64_t times;
  size_t listed;
};

class MacroPlayAnyDialog : public qmtest::MainWindowFixture {};

TEST_F(MacroPlayAnyDialog, SelectionCountAndPlayingList) {
  ASSERT_NE(Open(), nullptr);
  std::unique_ptr<qmMacroFile> store = StoreOf({"a", "b", "c"});
  // A preselection of -1 picks the last of the three macros, while 7 picks none. The count is read
  // from its leading digits: "12abc" gives 12, and "abc" falls back to 1.
  const PlayCase cases[] = {
      {-1, -2, "1", 2, 1, 1}, {1, -2, "1", 1, 1, 1},  {0, 1, "3", 1, 3, 3},     {0, 1, "0", 1, 0, 0},
      {0, 1, "-2", 1, -2, 0}, {0, 2, "12abc", 2, 12, 12}, {0, 0, "abc", 0, 1, 1}, {7, -2, "2", -1, 2, 0},
  };
  for (const PlayCase& c : cases) {
    SCOPED_TRACE(c.count);
    MacroPlayAny dialog(frame);
    dialog.preselectIndex = c.preselect;
    dialog.SetMacroFileObj(store.get());
    wxArrayPtrVoid list;
    dialog.CallAfter([&] {
      auto* rows = static_cast<wxListCtrl*>(dialog.FindWindow(10776));
      EXPECT_FALSE(static_cast<wxCheckBox*>(dialog.FindWindow(10778))->GetValue());
      EXPECT_EQ(static_cast<wxTextCtrl*>(dialog.FindWindow(10777))->GetValue(), "1");
      // Selecting another row must replace the preselection: in the third row of the table macro 0
      // is preselected and macro 1 ends up chosen.
      if (c.row >= 0) rows->SetItemState(c.row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
      static_cast<wxTextCtrl*>(dialog.FindWindow(10777))->ChangeValue(c.count);
      static_cast<wxCheckBox*>(dialog.FindWindow(10778))->SetValue(true);
      wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
      dialog.GetEventHandler()->ProcessEvent(ok);
      list = dialog.GetMacroData();
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.GetSelectedMacro(), c.selected);
    EXPECT_EQ(dialog.GetNumOfTimes(), c.times);
    EXPECT_TRUE(dialog.PlayToEnd());
    // The list holds one entry per run, so a count of 0 or -2 leaves it empty. So does a missing
    // selection, even with a count of 2.
    ASSERT_EQ(list.size(), c.listed);
    // Each entry points to the same macro. With nothing selected the list is empty, so the index
    // -1 is not used.
    for (void* p : list) EXPECT_EQ(p, store->GetMacroData()[c.selected]);
  }
}

TEST_F(MacroPlayAnyDialog, CancelChoosesNothing) {
  ASSERT_NE(Open(), nullptr);
  std::unique_ptr<qmMacroFile> store = StoreOf({"a"});
  MacroPlayAny dialog(frame);
  dialog.SetMacroFileObj(store.get());
  dialog.CallAfter([&] {
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    dialog.GetEventHandler()->ProcessEvent(cancel);
  });
  EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
  // Cancel reports -1 although the store has a macro that could have been selected.
  EXPECT_EQ(dialog.GetSelectedMacro(), -1);
  EXPECT_FALSE(dialog.PlayToEnd());
}

class MainMacroDialogs : public qmtest::MainWindowDocumentFixture {
 protected:
  // Both the Unicode and the key code field are filled, as in a real character event. The event
  // goes straight to the view, so no window needs the focus.
  void Type(wchar_t ch) {
    wxKeyEvent event(wxEVT_CHAR);
    event.m_uniChar = ch;
    event.m_keyCode = ch;
    event.SetEventObject(view->GetTextCtrl());
    view->OnCharPane(event);
  }
  // Types "q" and goes one line down and to its start.
  void Steps() {
    // On "1" this leaves "q1" with the caret at the start of the next line, so each repetition
    // marks the following line.
    Type('q');
    qmtest::SendViewCommand(view, ID_END_OF_LINE);
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_DOWN;
    down.SetEventObject(view->GetTextCtrl());
    view->OnKeyDownPane(down);
    qmtest::SendViewCommand(view, ID_START_OF_LINE);
  }
  // Compares what is on disk, so the document is saved first and given time to finish writing.
  std::string Saved(const std::string& name) {
    Menu(ID_FILE_SAVE_ALL);
    qmtest::Settle(100);
    return qmtest::ReadFile(dir + "/" + name);
  }
};

TEST_F(MainMacroDialogs, RecordThroughTheDefinitionPlayByHotKeyAndManyTimes) {
  const std::string text = "1\n2\n3\n4\n5\n6\n7\n8\n";
  OpenDoc(text, "a.txt");
  {
    // Cancel records nothing.
    qmtest::ModalAnswers answers([](wxDialog*) { return wxID_CANCEL; });
    // The command itself counts as handled even though the cancelled dialog starts no recording.
    EXPECT_TRUE(Menu(ID_MACRO_RECORD));
    EXPECT_FALSE(frame->IsMacroRecording());
    ASSERT_EQ(answers.titles.size(), 1u);
    EXPECT_EQ(answers.titles[0], "Macro Definition");
  }
  {
    qmtest::ModalAnswers answers([](wxDialog* d) {
      auto* dialog = dynamic_cast<AddNewMacro*>(d);
      // Any other dialog that appears is cancelled rather than filled in with fields it does not
      // have.
      if (!dialog) return int(wxID_CANCEL);
      static_cast<wxTextCtrl*>(d->FindWindow(10881))->ChangeValue("step");
      static_cast<wxTextCtrl*>(d->FindWindow(10000))->ChangeValue("Shift + F7");
      static_cast<wxCheckBox*>(d->FindWindow(10882))->SetValue(false);
      return int(wxID_OK);
    });
    EXPECT_TRUE(Menu(ID_MACRO_RECORD));
  }
  EXPECT_TRUE(frame->IsMacroRecording());
  Steps();
  EXPECT_TRUE(Menu(ID_MACRO_STOPRECORDING));
  qmMacroFile* store = frame->GetMacroFile();
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->GetMacroList().size(), 1u);
  EXPECT_EQ(store->GetMacroList()[0], "step");
  _wxKeyPress f7;
  f7.shift = 1;
  f7.key = WXK_F7;
  EXPECT_EQ(store->GetMacroHotKeys().at(0), qmMacroKeyPressToWord(f7));
  // Two bits are set, 0x80 and 0x40. MacroEditorDialogsTest.cpp shows them as the two option boxes
  // of the management dialog.
  EXPECT_EQ(store->GetMacroFlags().at(0), 0xC0u);

  // The hot key's command plays it once, the play dialog three times more.
  EXPECT_TRUE(Menu(kMacroHotKeyIdBase + 0));
  // The play command is refused while a macro plays: a busy machine can take longer than the
  // command's settling for the hot key's run to end.
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return !frame->GetMacroStatus(); }, std::chrono::seconds(10)));
  {
    bool shown = false;
    // Set up before the menu command, because that call returns only once the modal dialog has
    // closed.
    qmtest::WhenShown<MacroPlayAny>([&shown](MacroPlayAny* d) {
      shown = true;
      static_cast<wxTextCtrl*>(d->FindWindow(10777))->ChangeValue("3");
      wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
      d->GetEventHandler()->ProcessEvent(ok);
    });
    EXPECT_TRUE(Menu(ID_MACRO_PLAYMULTIPLETIMES));
    // Without this check the test would not notice that the dialog failed to appear, since the
    // code that fills it would simply not run.
    EXPECT_TRUE(shown);
  }
  const std::string played = Saved("a.txt");

  OpenDoc(text, "b.txt");
  // Five passes match the first document: one while recording, one by the hot key and three from
  // the play dialog.
  for (int i = 0; i < 5; ++i) Steps();
  EXPECT_EQ(played, Saved("b.txt"));
  // The literal text guards against both ways being wrong in the same manner.
  EXPECT_EQ(played, "q1\nq2\nq3\nq4\nq5\n6\n7\n8\n");
}

}  // namespace
