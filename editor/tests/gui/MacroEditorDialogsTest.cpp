// The macro editor, the macro management dialog, the two macro start-up dialogs and the macro
// list pane, in the dialogs themselves and through the real main window: text edited in the
// editor and saved is what plays next; the management dialog's deletions, names and options
// reach the store; the start-up dialogs' settings are what start-up loads and plays; the pane
// lists the macros and its right click offers their commands.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "AddNewMacro.h"
#include "DialogProbe.h"
#include "EditCreateMacro.h"
#include "EvtData.h"
#include "MacroLoadOS.h"
#include "MacroModify.h"
#include "MacroTestMacros.h"
#include "MainWindowHost.h"
#include "QmTest.h"
#include "commandid.h"
#include "macro.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmKey.h"
#include "qmMacroFile.h"
#include "qmMain.h"
#include "qmMainLayout.h"
#include "qmView.h"

namespace {

// Answers the message boxes with the given ids in turn, then Yes, keeping their texts; every
// other dialog is shown as the program shows it.
class BoxAnswers : public wxModalDialogHook {
 public:
  // The hook acts on the whole program from construction to destruction, so the tests keep each
  // one in the scope of the dialogs it should answer.
  explicit BoxAnswers(std::vector<int> ids = {}) : ids_(std::move(ids)) { Register(); }
  ~BoxAnswers() override { Unregister(); }
  std::vector<wxString> messages, captions;

 protected:
  // A result other than wxID_NONE becomes the dialog's answer without it being shown. wxID_NONE
  // lets it open as usual, which the editors under test need.
  int Enter(wxDialog* dialog) override {
    auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
    if (!box) return wxID_NONE;
    messages.push_back(box->GetMessage());
    captions.push_back(dialog->GetTitle());
    // The index moves on only while ids remain, so BoxAnswers({wxID_NO}) answers No once and Yes
    // from then on.
    return next_ < ids_.size() ? ids_[next_++] : wxID_YES;
  }
  void Exit(wxDialog*) override {}

 private:
  std::vector<int> ids_;
  size_t next_ = 0;
};

// The event goes straight to the dialog's handler, so a disabled button does not hold it back.
// Tests that care about the button's state check IsEnabled themselves.
void Click(wxWindow* dialog, int id) {
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(dialog->FindWindow(id));
  dialog->GetEventHandler()->ProcessEvent(click);
}

// The cast is not checked, so the id has to belong to a text control of this dialog.
wxTextCtrl* Field(wxWindow* dialog, int id) { return static_cast<wxTextCtrl*>(dialog->FindWindow(id)); }
wxCheckBox* Box(wxWindow* dialog, int id) { return static_cast<wxCheckBox*>(dialog->FindWindow(id)); }


// A store of macros named `names`, each typing its own name, with the given flag words.
qmMacroFile* TypingStore(const std::vector<wxString>& names, const std::vector<uint32_t>& flags = {}) {
  // Returns a bare pointer: the caller either gives it to the frame with AdoptMacroFile or keeps
  // it in a unique_ptr.
  qmMacroFile* store = qmMacroFile::GetInstance(3, false, nullptr, false, wxString());
  // Each macro types its own name, so the saved document shows which one played. Macros beyond the
  // end of the flags get 0.
  for (size_t i = 0; i < names.size(); ++i)
    store->AppendMacro(qmtest::TypingMacro(names[i].ToStdString(), int(i)), names[i], 0, 0, i < flags.size() ? flags[i] : 0);
  return store;
}

// A null store gives an empty list, so a test can compare before any macro file exists.
std::vector<wxString> Names(const qmMacroFile* store) {
  std::vector<wxString> out;
  if (store)
    for (const wxString& n : store->GetMacroList()) out.push_back(n);
  return out;
}

class MacroEditorMain : public qmtest::MainWindowDocumentFixture {
 protected:
  // Saves every open document and reads the file back, so the tests compare the text on disk.
  std::string Saved(const std::string& name) {
    Menu(ID_FILE_SAVE_ALL);
    qmtest::Settle(100);
    return qmtest::ReadFile(dir + "/" + name);
  }
  std::vector<wxString> PaneRows() {
    std::vector<wxString> rows;
    // A missing list control gives no rows, so a comparison fails instead of crashing.
    wxListCtrl* list = frame->GetMacroListCtrl();
    if (list)
      for (long i = 0; i < list->GetItemCount(); ++i) rows.push_back(list->GetItemText(i));
    return rows;
  }
  // Opens the macro editor and has `act` work in it.
  bool Edit(const std::function<void(EditCreateMacro*)>& act) {
    bool shown = false;
    // Prepared first, because the menu command runs the dialog and returns after it closes. The
    // captured references are still valid then, and the result tells whether the dialog appeared.
    qmtest::WhenShown<EditCreateMacro>([&](EditCreateMacro* d) {
      shown = true;
      act(d);
    });
    EXPECT_TRUE(Menu(ID_EDIT_MACRO));
    return shown;
  }
};

TEST_F(MacroEditorMain, TextEditedAndSavedInTheEditorIsWhatPlays) {
  OpenDoc("abc\n", "a.txt");
  {
    // New Macro in an editor without macros; the text typed after its two mode lines is saved
    // by Close.
    BoxAnswers boxes;
    EXPECT_TRUE(Edit([](EditCreateMacro* d) {
      auto* text = Field(d, 10859);
      // Without a macro there is nothing to edit, so the text stays disabled until New Macro
      // creates one.
      EXPECT_FALSE(text->IsEnabled());
      qmtest::WhenShown<AddNewMacro>([](AddNewMacro* a) {
        Field(a, 10881)->ChangeValue("ed");
        Click(a, wxID_OK);
      });
      // This click opens the name dialog and returns after it closes, so the code that answers it
      // has to be in place beforehand.
      Click(d, 10865);
      EXPECT_TRUE(text->IsEnabled());
      EXPECT_EQ(text->GetValue(), "HexOff\nColumnModeOff\n");
      // A line in quotes types the text between them; the closing line break ends the command.
      text->AppendText("\"xy\"\n");
      Click(d, wxID_CLOSE);
    }));
    // One question in all: the save question from Close. The hook answers Yes by default, so the
    // text is stored.
    ASSERT_EQ(boxes.captions.size(), 1u);
    EXPECT_EQ(boxes.captions[0], "Macros Changed!");
  }
  ASSERT_EQ(Names(frame->GetMacroFile()), std::vector<wxString>{"ed"});
  EXPECT_EQ(PaneRows(), std::vector<wxString>{"ed"});
  // Storing the text in the macro does not write a macro file, so the set counts as unsaved.
  EXPECT_TRUE(frame->MacroNotSaved());
  EXPECT_TRUE(Menu(kMacroHotKeyIdBase + 0));
  // The caret stands behind "xy" after this run, and the next one continues from there.
  EXPECT_EQ(Saved("a.txt"), "xyabc\n");

  // The shown text replaced and saved plays instead.
  {
    BoxAnswers boxes;
    EXPECT_TRUE(Edit([](EditCreateMacro* d) {
      auto* text = Field(d, 10859);
      EXPECT_EQ(text->GetValue(), "HexOff\nColumnModeOff\n\"xy\"\n");
      // The mode lines are left out here, and the macro still reads and plays. The arrow key makes
      // the caret's position part of what is tested.
      text->SetValue("\"Q\"\nKey RIGHT ARROW\n");
      Click(d, wxID_CLOSE);
    }));
  }
  EXPECT_TRUE(Menu(kMacroHotKeyIdBase + 0));
  // "Q" is typed behind "xy", then the arrow moves the caret past the "a".
  EXPECT_EQ(Saved("a.txt"), "xyQabc\n");

  // Answered No, the edit is dropped: the macro plays as before.
  {
    BoxAnswers boxes({wxID_NO});
    EXPECT_TRUE(Edit([](EditCreateMacro* d) {
      Field(d, 10859)->SetValue("\"zzz\"\n");
      Click(d, wxID_CLOSE);
    }));
    EXPECT_EQ(boxes.messages.size(), 1u);
  }
  EXPECT_TRUE(Menu(kMacroHotKeyIdBase + 0));
  // Playing the kept macro again types "Q" behind that "a", giving "xyQaQbc". Had the edit been
  // stored, "zzz" would stand there.
  EXPECT_EQ(Saved("a.txt"), "xyQaQbc\n");
}

TEST_F(MacroEditorMain, ALineThatDoesNotReadKeepsTheMacroAndSaysWhichLine) {
  OpenDoc("abc\n", "a.txt");
  frame->AdoptMacroFile(TypingStore({"k"}));
  // The Yes answers the save question, the OK closes the message about the line that does not
  // read.
  BoxAnswers boxes({wxID_YES, wxID_OK});
  EXPECT_TRUE(Edit([](EditCreateMacro* d) {
    // Close asks, then the reader names the line that does not read ("find" is no command:
    // names have their letter case); the dialog closes all the same.
    Field(d, 10859)->SetValue("\"1\"\nfind x\n");
    Click(d, wxID_CLOSE);
  }));
  ASSERT_EQ(boxes.captions.size(), 2u);
  EXPECT_EQ(boxes.captions[1], "Incorrect Macro Command in Macro Line");
  // The message holds the text of the line itself, so the user can find it in the macro.
  EXPECT_EQ(boxes.messages[1], "find x");
  EXPECT_TRUE(Menu(kMacroHotKeyIdBase + 0));
  // The first line, "1", reads well but is not stored on its own: the edit is taken whole or not
  // at all, so the old macro still types "k".
  EXPECT_EQ(Saved("a.txt"), "kabc\n");
}

TEST_F(MacroEditorMain, ModifyDeletesRenamesAndSetsOptionsInTheStore) {
  // Only "c" starts with a flag set, so the option boxes can be seen to show and change the
  // selected macro's own flags.
  frame->AdoptMacroFile(TypingStore({"a", "b", "c", "d"}, {0, 0, 0x80, 0}));
  frame->UpdateMacroList();
  BoxAnswers boxes;  // the delete confirmations: Yes
  bool shown = false;
  qmtest::WhenShown<MacroModify>([&](MacroModify* d) {
    shown = true;
    auto* ok = d->FindWindow(wxID_OK);
    // OK stays disabled until something in the dialog has changed.
    EXPECT_FALSE(ok->IsEnabled());
    d->SelectMacro(1);
    // The button only marks the macro. The row stays, so indexes do not shift and 3 still means
    // "d" for the next mark.
    Click(d, 10000);
    EXPECT_EQ(static_cast<wxListCtrl*>(d->FindWindow(10870))->GetItemText(1), "b - Deleted!");
    EXPECT_TRUE(ok->IsEnabled());
    d->SelectMacro(3);
    Click(d, 10000);
    d->SelectMacro(2);
    // Flags 0x80: the cancel dialog is not shown.
    EXPECT_FALSE(Box(d, 10872)->GetValue());
    // Prepared before button 10001 is clicked, since that click runs the rename dialog to its end.
    qmtest::WhenShown<RenameMacro>([](RenameMacro* r) {
      EXPECT_EQ(r->GetNewMacName(), "c");
      Field(r, 10871)->ChangeValue("C2");
      Click(r, wxID_OK);
    });
    Click(d, 10001);
    // Checking this box clears 0x80 and checking the next one sets 0x40, which turns the flags of
    // "c" from 0x80 into 0x40.
    Box(d, 10872)->SetValue(true);
    Box(d, 10873)->SetValue(true);
    Click(d, wxID_OK);
  });
  EXPECT_TRUE(Menu(ID_MACROMODIFY));
  EXPECT_TRUE(shown);
  EXPECT_EQ(boxes.captions, (std::vector<wxString>{"Confirm Delete!", "Confirm Delete!"}));
  qmMacroFile* store = frame->GetMacroFile();
  // The marked macros "b" and "d" are removed once OK has closed the dialog, and the rename has
  // reached the store.
  EXPECT_EQ(Names(store), (std::vector<wxString>{"a", "C2"}));
  EXPECT_EQ(store->GetMacroFlags(), (std::vector<uint32_t>{0, 0x40}));
  // Hot keys, chords and flags are kept in lists parallel to the names, so each of them has to
  // lose the entries of the deleted macros.
  EXPECT_EQ(store->GetMacroHotKeys().size(), 2u);
  EXPECT_EQ(store->GetMacroChords().size(), 2u);
  EXPECT_EQ(PaneRows(), (std::vector<wxString>{"a", "C2"}));
  EXPECT_TRUE(frame->MacroNotSaved());
}

TEST_F(MacroEditorMain, StartupDialogsStoreTheirSettingsAndStartUpPlaysTheMacro) {
  qmConfig* c = qmConfig::Instance();
  ASSERT_NE(c, nullptr);
  // A macro file of two macros.
  const std::string file = dir + "/start.mac";
  {
    // The store is only needed to write the file. It is destroyed before the frame loads that
    // file, so what plays later comes from disk.
    std::unique_ptr<qmMacroFile> store(TypingStore({"other", "S"}));
    ASSERT_TRUE(store->MacroSaveToFile(wxString::FromUTF8(file)));
  }
  // The start-up dialog shows the settings and stores what OK finds; a count that is no number
  // keeps the count stored.
  c->macroAutoLoadNum = 4;
  bool shown = false;
  qmtest::WhenShown<MacroLoadOS>([&](MacroLoadOS* d) {
    shown = true;
    EXPECT_EQ(Field(d, 10514)->GetValue(), "");
    EXPECT_EQ(Field(d, 10517)->GetValue(), "4");
    Field(d, 10514)->ChangeValue(wxString::FromUTF8(file));
    Field(d, 10516)->ChangeValue("S");
    Field(d, 10517)->ChangeValue("x");
    Click(d, wxID_OK);
  });
  EXPECT_TRUE(Menu(ID_MACRO_SETAUTO));
  EXPECT_TRUE(shown);
  EXPECT_EQ(c->macroAutoLoadFile, wxString::FromUTF8(file));
  EXPECT_EQ(c->macroAutoLoadName, "S");
  EXPECT_EQ(c->macroAutoLoadNum, 4);
  // The handler is set up again for the second showing. It finds the name stored by the first and
  // changes only the count.
  qmtest::WhenShown<MacroLoadOS>([](MacroLoadOS* d) {
    EXPECT_EQ(Field(d, 10516)->GetValue(), "S");
    Field(d, 10517)->ChangeValue("2");
    Click(d, wxID_OK);
  });
  EXPECT_TRUE(Menu(ID_MACRO_SETAUTO));
  EXPECT_EQ(c->macroAutoLoadNum, 2);

  // Start-up loads that file and plays the named macro that many times.
  OpenDoc("abc\n", "a.txt");
  // Needs an open document, since the macro types into it. "S" is looked up by name, so its place
  // behind "other" does not matter.
  frame->AutoLoadPlayMacro();
  EXPECT_EQ(Names(frame->GetMacroFile()), (std::vector<wxString>{"other", "S"}));
  EXPECT_EQ(PaneRows(), (std::vector<wxString>{"other", "S"}));
  EXPECT_EQ(Saved("a.txt"), "SSabc\n");
  // A store that exists is left alone.
  frame->AutoLoadPlayMacro();
  // The second call finds a store already loaded and neither loads nor plays, so the text still
  // starts with just two letters.
  EXPECT_EQ(Saved("a.txt"), "SSabc\n");
}

TEST_F(MacroEditorMain, LoadSaveDialogStoresItsFiveSettings) {
  qmConfig* c = qmConfig::Instance();
  ASSERT_NE(c, nullptr);
  // Preset values let the test see that the dialog shows what is stored and that the unreadable
  // count "x" leaves the 4 alone.
  c->macroLoadOSExOpen = 4;
  c->macroLoadOSNameSave = "old";
  bool shown = false;
  qmtest::WhenShown<RunMacroOnOpen>([&](RunMacroOnOpen* d) {
    shown = true;
    EXPECT_EQ(Field(d, 10524)->GetValue(), "4");
    EXPECT_EQ(Field(d, 10771)->GetValue(), "old");
    EXPECT_EQ(Field(d, 10772)->GetValue(), "0");
    Field(d, 10521)->ChangeValue("/m/os.mac");
    Field(d, 10523)->ChangeValue("on open");
    Field(d, 10524)->ChangeValue("x");
    Field(d, 10771)->ChangeValue("on save");
    // The leading space is accepted: " 2" is stored as 2.
    Field(d, 10772)->ChangeValue(" 2");
    Click(d, wxID_OK);
  });
  EXPECT_TRUE(Menu(ID_MACRO_SET_OSLOAD));
  EXPECT_TRUE(shown);
  EXPECT_EQ(c->macroLoadOSFile, "/m/os.mac");
  EXPECT_EQ(c->macroLoadOSNameOpen, "on open");
  EXPECT_EQ(c->macroLoadOSExOpen, 4);
  EXPECT_EQ(c->macroLoadOSNameSave, "on save");
  EXPECT_EQ(c->macroLoadOSExSave, 2);
  // Cancel stores nothing.
  qmtest::WhenShown<RunMacroOnOpen>([](RunMacroOnOpen* d) {
    Field(d, 10521)->ChangeValue("other");
    Click(d, wxID_CANCEL);
  });
  EXPECT_TRUE(Menu(ID_MACRO_SET_OSLOAD));
  // The field was changed before Cancel, so the old path shows that only OK stores.
  EXPECT_EQ(c->macroLoadOSFile, "/m/os.mac");
}

TEST_F(MacroEditorMain, PaneShowsTheMacrosAndItsRightClickOffersTheirCommands) {
  wxAuiPaneInfo& pane = frame->GetAuiManager().GetPane(IDS_MACRO_LIST_ID);
  ASSERT_TRUE(pane.IsOk());
  wxListCtrl* list = frame->GetMacroListCtrl();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetId(), 20494);
  // The test does not assume whether the pane starts visible. It compares with this state, and two
  // toggles must lead back to it.
  const bool before = pane.IsShown();
  EXPECT_TRUE(Menu(CG_ID_VIEW_MACROLIST));
  // The pane is looked up again after each command rather than through the reference taken
  // earlier, so the check reads its current state.
  EXPECT_NE(frame->GetAuiManager().GetPane(IDS_MACRO_LIST_ID).IsShown(), before);
  EXPECT_TRUE(Menu(CG_ID_VIEW_MACROLIST));
  EXPECT_EQ(frame->GetAuiManager().GetPane(IDS_MACRO_LIST_ID).IsShown(), before);

  struct Item {
    int id;
    bool enabled;
  };
  std::vector<Item> shown;
  // Takes the place of the popup, which would wait for a choice. It records ids and states without
  // separators, starting afresh at each right click.
  frame->SetMenuPopup([&shown](wxWindow*, wxMenu& menu, const wxPoint&) {
    shown.clear();
    for (wxMenuItem* item : menu.GetMenuItems())
      if (!item->IsSeparator()) shown.push_back({item->GetId(), item->IsEnabled()});
  });
  auto rightClick = [&] {
    wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, 20494);
    click.SetEventObject(list);
    frame->GetEventHandler()->ProcessEvent(click);
  };
  rightClick();
  ASSERT_EQ(shown.size(), 3u);
  // The first command works without macros; the other two need at least one, so they start
  // disabled and become enabled once the store is adopted.
  EXPECT_EQ(shown[0].id, 7500);
  EXPECT_TRUE(shown[0].enabled);
  EXPECT_EQ(shown[1].id, 7501);
  EXPECT_FALSE(shown[1].enabled);
  EXPECT_EQ(shown[2].id, 7502);
  EXPECT_FALSE(shown[2].enabled);

  frame->AdoptMacroFile(TypingStore({"p", "q"}));
  frame->UpdateMacroList();
  EXPECT_EQ(PaneRows(), (std::vector<wxString>{"p", "q"}));
  rightClick();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_TRUE(shown[1].enabled);
  EXPECT_TRUE(shown[2].enabled);

  // "Play Macro Once" plays the row selected in the pane.
  OpenDoc("abc\n", "a.txt");
  // Row 1 is chosen rather than row 0, so playing the first macro regardless of the selection
  // would be noticed.
  list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  Menu(7501);
  EXPECT_EQ(Saved("a.txt"), "qabc\n");
  // So does a double click on a row.
  list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, 20494);
  activated.SetEventObject(list);
  // The list would fill in the row of a real double click; in an event made by hand it has to be
  // set.
  activated.m_itemIndex = 0;
  list->GetEventHandler()->ProcessEvent(activated);
  // "p" follows "q" because the caret was left behind the text of the first run.
  EXPECT_EQ(Saved("a.txt"), "qpabc\n");
}

class MacroModifyDialog : public qmtest::MainWindowFixture {};

TEST_F(MacroModifyDialog, OptionsShownMarksGettersAndCancel) {
  ASSERT_NE(Open(), nullptr);
  std::unique_ptr<qmMacroFile> store(TypingStore({"m0", "m1", "m2", "m3", "m4"}, {0, 0x80, 0x40, 0xC0, 0x20}));
  struct Shown {
    int row;
    bool showCancel, continueOn;
  };
  // Bit 0x80 turns the cancel box off and bit 0x40 turns the continue box on. 0xC0 does both, and
  // 0x20 affects neither.
  const Shown shown[] = {{0, true, false}, {1, false, false}, {2, true, true}, {3, false, true}, {4, true, false}};
  {
    BoxAnswers boxes;
    MacroModify dialog(frame);
    dialog.SetMacroFileObj(store.get());
    dialog.PrepareMacroList(0);
    dialog.CallAfter([&] {
      for (const Shown& s : shown) {
        dialog.SelectMacro(s.row);
        EXPECT_EQ(Box(&dialog, 10872)->GetValue(), s.showCancel) << s.row;
        EXPECT_EQ(Box(&dialog, 10873)->GetValue(), s.continueOn) << s.row;
      }
      // Rows 3 and 1 marked, row 4 marked and taken back.
      for (int row : {3, 1, 4, 4}) {
        // The same button marks and unmarks, so clicking it twice on row 4 leaves that macro
        // alone.
        dialog.SelectMacro(row);
        Click(&dialog, 10000);
      }
      dialog.SelectMacro(0);
      Click(&dialog, wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    // The last question was the second click on row 4, which asks about undoing the deletion.
    EXPECT_EQ(boxes.captions.back(), "Confirm UnDelete!");
    // The indexes come back in ascending order, although row 3 was marked before row 1.
    EXPECT_EQ(dialog.GetDelMacList(), (std::vector<int>{1, 3}));
    // The flags of m0, m2 and m4, the macros that stay. The bit 0x20 has no box in the dialog and
    // passes through unchanged.
    EXPECT_EQ(dialog.GetMacroFlags(), (std::vector<uint32_t>{0, 0x40, 0x20}));
    EXPECT_EQ(dialog.GetMacroHotKeys().size(), 3u);
    // The dialog changes only names and marks; all five macros are still in the store. Removing
    // them is left to the caller, as the test through the main window shows.
    EXPECT_EQ(Names(store.get()), (std::vector<wxString>{"m0", "m1 - Deleted!", "m2", "m3 - Deleted!", "m4"}));
  }
  // Cancel takes the marks back.
  for (Macro* m : store->GetMacroData()) m->deleted = false;
  {
    BoxAnswers boxes;
    MacroModify dialog(frame);
    dialog.SetMacroFileObj(store.get());
    dialog.PrepareMacroList(2);
    dialog.CallAfter([&] {
      Click(&dialog, 10000);
      Click(&dialog, wxID_CANCEL);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(dialog.GetDelMacList().empty());
    // The mark set before Cancel must be gone from the macro itself, not just from the dialog's
    // list.
    for (Macro* m : store->GetMacroData()) EXPECT_FALSE(m->deleted);
  }
  // Without macros OK does not close the dialog.
  std::unique_ptr<qmMacroFile> empty(TypingStore({}));
  MacroModify dialog(frame);
  dialog.SetMacroFileObj(empty.get());
  dialog.PrepareMacroList(0);
  bool staysOpen = false;
  dialog.CallAfter([&] {
    // SetValue sends a text event, which ChangeValue would not. The dialog reacts to that event by
    // enabling OK.
    Field(&dialog, 10002)->SetValue("F7");
    EXPECT_TRUE(dialog.FindWindow(wxID_OK)->IsEnabled());
    Click(&dialog, wxID_OK);
    staysOpen = dialog.IsModal();
    // OK was refused, so the modal loop has to be ended here for ShowModal to return.
    dialog.EndModal(wxID_CANCEL);
  });
  dialog.ShowModal();
  EXPECT_TRUE(staysOpen);
}

struct KeyCase {
  const char* what;
  const char* typed;  // into the hot-key field of macro 0
  int answer;         // to "Key already assigned!" (0: not asked)
  bool closes;
  uint32_t key0, key1;  // the two macros' hot keys after OK
  bool commandKeyBound; // F7 still starts the file command
};

TEST_F(MacroModifyDialog, AHotKeyTakenFromAnotherCommandOrMacroAsksFirst) {
  ASSERT_NE(Open(), nullptr);
  // A hot-key word holds the key code above the low byte. The low byte is for modifiers and is 0
  // here.
  const uint32_t f5 = uint32_t(WXK_F5) << 8, f6 = uint32_t(WXK_F6) << 8, f7 = uint32_t(WXK_F7) << 8,
                 f8 = uint32_t(WXK_F8) << 8;
  const KeyCase cases[] = {
      {"a free key", "F8", 0, true, f8, f6, true},
      {"the field emptied keeps the key", "", 0, true, f5, f6, true},
      {"a command's key, No", "F7", wxID_NO, false, f5, f6, true},
      {"a command's key, Yes", "F7", wxID_YES, true, f7, f6, true},
      {"the other macro's key, Yes: it loses it", "F6", wxID_YES, true, f6, 0, true},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    wxKeyTab table;
    _wxKeyCommand command;
    command.first.key = WXK_F7;
    command.id = ID_FILE_NEW;
    table.AddKeyCommand(command, true);
    wxKeyTab::SetApplicationTable(&table);
    std::unique_ptr<qmMacroFile> store(TypingStore({"m0", "m1"}));
    store->SetMacroHotKeys({f5, f6});
    // Enters the macros' own keys into the table, so that F6 counts as taken when it is typed for
    // macro 0.
    store->LoadHotKeys(&table);
    // Cases that expect no question still get a No in reserve. A surprise question then shows up
    // in the caption count instead of passing with a Yes.
    BoxAnswers boxes({c.answer ? c.answer : wxID_NO});
    MacroModify dialog(frame);
    dialog.SetMacroFileObj(store.get());
    dialog.PrepareMacroList(0);
    // Preparing the list at row 0 fills the field with that macro's key.
    EXPECT_EQ(Field(&dialog, 10002)->GetValue(), "F5");
    bool closed = true;
    dialog.CallAfter([&] {
      Field(&dialog, 10002)->SetValue(c.typed);
      Click(&dialog, wxID_OK);
      closed = !dialog.IsModal();
      if (!closed) dialog.EndModal(wxID_CANCEL);
    });
    dialog.ShowModal();
    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(boxes.captions.size(), c.answer ? 1u : 0u);
    if (c.answer) EXPECT_EQ(boxes.captions[0], "Key already assigned!");
    // Compared only after an accepted OK. In the last case F6 moves to macro 0 and macro 1 is left
    // with 0, no key.
    if (c.closes) EXPECT_EQ(dialog.GetMacroHotKeys(), (std::vector<uint32_t>{c.key0, c.key1}));
    _wxKeyPress f7press;
    f7press.key = WXK_F7;
    _wxKeyCommand* bound = table.ShortCutByKey(&f7press);
    // The lookup may find nothing, hence the null test. F7 still starts the file command even
    // after a Yes, so the dialog itself leaves the key table as it is.
    EXPECT_EQ(bound && bound->id == ID_FILE_NEW, c.commandKeyBound);
    // Taken out before the local table is destroyed at the end of the round.
    wxKeyTab::SetApplicationTable(nullptr);
  }
}

// At namespace scope because the chooser below captures nothing and can only reach variables with
// static storage.
wxString chooserFolder;

TEST_F(MacroEditorMain, BrowseButtonsPutTheChosenFileInTheField) {
  qmConfig* c = qmConfig::Instance();
  ASSERT_NE(c, nullptr);
  struct Case {
    wxString macroDirectory, folderExpected;
    const char* chosen;
    const char* field;
  };
  const wxString existing = wxString::FromUTF8(dir);
  // An existing macro directory is passed on as the starting folder, while a missing or unset one
  // becomes an empty string. An empty choice stands for a cancelled chooser and leaves the field
  // as it was.
  const Case cases[] = {
      {existing, existing, "/m/chosen.mac", "/m/chosen.mac"},
      {existing + "/none", "", "/m/other.mac", "/m/other.mac"},
      {"", "", "", "kept"},
  };
  // Static for the same reason: the chooser reads it without a capture, and each round sets it
  // anew.
  static wxString chosen;
  qmSetStartupMacroChooser([](const wxString& folder) {
    chooserFolder = folder;
    return chosen;
  });
  for (const Case& k : cases) {
    SCOPED_TRACE(k.field);
    c->macroDirectory = k.macroDirectory;
    chosen = k.chosen;
    // Both dialogs with a browse button go through the same cases: round 0 the start-up dialog,
    // round 1 the one for opening and saving.
    for (int which = 0; which < 2; ++which) {
      // A value that no case expects, so the folder check fails if the chooser was not called at
      // all.
      chooserFolder = "unset";
      wxString field;
      if (which == 0) {
        qmtest::WhenShown<MacroLoadOS>([&](MacroLoadOS* d) {
          Field(d, 10514)->ChangeValue("kept");
          Click(d, 10515);
          field = Field(d, 10514)->GetValue();
          Click(d, wxID_CANCEL);
        });
        EXPECT_TRUE(Menu(ID_MACRO_SETAUTO));
      } else {
        qmtest::WhenShown<RunMacroOnOpen>([&](RunMacroOnOpen* d) {
          Field(d, 10521)->ChangeValue("kept");
          Click(d, 10522);
          field = Field(d, 10521)->GetValue();
          Click(d, wxID_CANCEL);
        });
        EXPECT_TRUE(Menu(ID_MACRO_SET_OSLOAD));
      }
      EXPECT_EQ(chooserFolder, k.folderExpected) << which;
      EXPECT_EQ(field, k.field) << which;
    }
  }
  // The chooser is set for the whole program, so it is taken out again for the tests that follow.
  qmSetStartupMacroChooser(nullptr);
  // Cancelled dialogs stored nothing.
  EXPECT_TRUE(c->macroAutoLoadFile.empty());
  EXPECT_TRUE(c->macroLoadOSFile.empty());
}

class EditCreateMacroDialog : public qmtest::MainWindowFixture {
 protected:
  // Compares the exact text, letter case included, and returns -1 when no row matches.
  long ItemNamed(wxListCtrl* list, const wxString& name) {
    for (long i = 0; i < list->GetItemCount(); ++i)
      if (list->GetItemText(i) == name) return i;
    return -1;
  }
};

TEST_F(EditCreateMacroDialog, WithoutMacrosTheTextAndListsAreOff) {
  ASSERT_NE(Open(), nullptr);
  std::unique_ptr<qmMacroFile> store(TypingStore({}));
  EditCreateMacro dialog(frame);
  dialog.SetMacroFileObj(store.get());
  // Called after the store is set, since what it enables depends on whether there are macros.
  dialog.InitLists();
  for (int id : {10859, 10860, 10861, 10866}) EXPECT_FALSE(dialog.FindWindow(id)->IsEnabled()) << id;
  // Every name (135) and alternate name (4) of the command table, sorted without regard to case.
  auto* commands = static_cast<wxListCtrl*>(dialog.FindWindow(10860));
  EXPECT_EQ(commands->GetItemCount(), 139);
  // Checks each neighbouring pair. Equal names are allowed, so the comparison is at most 0 rather
  // than below it.
  for (long i = 1; i < commands->GetItemCount(); ++i)
    EXPECT_LE(commands->GetItemText(i - 1).CmpNoCase(commands->GetItemText(i)), 0) << i;
  for (const char* name : {"GotoLine", "GotoPage", "SaveAs", "HexDelete", "\"\""})
    EXPECT_GE(ItemNamed(commands, name), 0) << name;
}

TEST_F(EditCreateMacroDialog, ParametersCommandsAndTheChangeQuestion) {
  ASSERT_NE(Open(), nullptr);
  std::unique_ptr<qmMacroFile> store(TypingStore({"one", "two"}));
  EditCreateMacro dialog(frame);
  dialog.SetMacroFileObj(store.get());
  dialog.InitLists();
  auto* text = Field(&dialog, 10859);
  auto* commands = static_cast<wxListCtrl*>(dialog.FindWindow(10860));
  auto* params = static_cast<wxListCtrl*>(dialog.FindWindow(10861));
  // The first macro is shown from the start, and loading its text does not count as a change.
  EXPECT_EQ(text->GetValue(), "\"one\"\n");
  EXPECT_FALSE(dialog.IsChanged());

  // The parameter words of the command selected; the command and a word inserted.
  commands->SetItemState(ItemNamed(commands, "Replace"), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  // The parameter list belongs to the selected command, so it fills as soon as "Replace" is
  // selected.
  ASSERT_EQ(params->GetItemCount(), 3);
  EXPECT_EQ(params->GetItemText(0), "All");
  text->SetInsertionPointEnd();
  dialog.AddCommand();
  // The caret stood on an empty line, so the command goes in without a line break before it.
  EXPECT_EQ(text->GetValue(), "\"one\"\nReplace");
  params->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  dialog.AddParam();
  // The word goes behind the command on the same line, with a space between them.
  EXPECT_EQ(text->GetValue(), "\"one\"\nReplace AllFiles");
  text->SetInsertionPointEnd();
  dialog.AddCommand();
  EXPECT_EQ(text->GetNumberOfLines(), 3);
  EXPECT_EQ(text->GetLineText(2), "Replace");

  // In a dialog shown afresh, an arrow key pressed in the text counts as a change: choosing
  // the other macro asks; No keeps the change, so the next choice asks again; Cancel goes back
  // to the macro shown before.
  EditCreateMacro fresh(frame);
  fresh.SetMacroFileObj(store.get());
  fresh.InitLists();
  auto* freshText = Field(&fresh, 10859);
  auto* freshChoice = static_cast<wxChoice*>(fresh.FindWindow(10858));
  EXPECT_FALSE(fresh.IsChanged());
  BoxAnswers boxes({wxID_NO, wxID_CANCEL});
  // SetSelection sends no event, so the choice event is made by hand with the index it would
  // carry.
  auto select = [&](int n) {
    freshChoice->SetSelection(n);
    wxCommandEvent chosen(wxEVT_CHOICE, 10858);
    chosen.SetInt(n);
    fresh.GetEventHandler()->ProcessEvent(chosen);
  };
  wxKeyEvent left(wxEVT_KEY_DOWN);
  left.m_keyCode = WXK_LEFT;
  left.SetEventObject(freshText);
  freshText->GetEventHandler()->ProcessEvent(left);
  EXPECT_TRUE(fresh.IsChanged());
  select(1);
  EXPECT_EQ(boxes.captions.size(), 1u);
  EXPECT_EQ(freshText->GetValue(), "\"two\"\n");
  // No goes on to the other macro but does not clear the change mark, which is why the next choice
  // asks again.
  EXPECT_TRUE(fresh.IsChanged());
  select(0);
  EXPECT_EQ(boxes.captions.size(), 2u);
  // The test had already moved the selection to 0, so Cancel has to set it back to 1 and leave the
  // text of "two" in place.
  EXPECT_EQ(freshChoice->GetSelection(), 1);
  EXPECT_EQ(freshText->GetValue(), "\"two\"\n");
}

TEST(MacroHotKeyText, KeyWordsAsTheDialogsShowThem) {
  const std::pair<uint32_t, const char*> cases[] = {
      {0, ""},
      {uint32_t(WXK_F7) << 8, "F7"},
      {(uint32_t(WXK_F7) << 8) | 4, "Shift + F7"},
      {(uint32_t('A') << 8) | 0x11, "Ctrl + Cmd + A"},
      {(uint32_t('A') << 8) | 2, "Alt + A"},
  };
  // The low byte holds the modifiers: 4 is Shift, 2 is Alt, and 0x11 gives Ctrl and Cmd together.
  // The key code stands above it, and a word of 0 means no key and gives empty text.
  for (const auto& c : cases) EXPECT_EQ(qmMacroHotKeyText(c.first), c.second) << c.first;
}

}  // namespace
