// The main window's templates: the "Template List" pane filled from the template list, the
// commands inserting template k at the caret (tags expanded, "^" marking the caret), the
// context menu's insert of the pane's selected row, and the View command showing the pane.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "QmTest.h"
#include "DialogProbe.h"
#include "TemplateData.h"
#include "TemplateFile.h"
#include "dlgTemplates.h"
#include "commandid.h"
#include "qmDocManager.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmMainLayout.h"
#include "qmView.h"
#include "qmViewCore.h"

namespace {

// Reports that it is recording and keeps a copy of each record, so a test can tell what the window
// recorded and, from an empty vector, that it recorded nothing.
class MainTemplatesRecorder : public qmMacroRecorder {
 public:
  bool IsRecording() const override { return true; }
  void AppendRecord(const qmMacroRecord& record) override { records.push_back(record); }
  std::vector<qmMacroRecord> records;
};

// Opens a main window for each test, with a temporary directory for its files, and adds the
// helpers the tests share. Positions are byte offsets into the file, and text is compared as the
// bytes saved to disk.
class MainTemplatesTest : public qmtest::MainWindowFixture {
 protected:
  std::string dir;
  // The window is handed raw pointers, so the templates must outlive its use of them. SetTemplates
  // appends here and never clears, which keeps an earlier list valid while a later one replaces
  // it.
  std::vector<std::unique_ptr<TemplateData>> owned;
  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("templates");
    // A failed assertion leaves SetUp at once, so the next line does not run on a null window.
    // TearDown still runs after such a failure.
    ASSERT_NE(Open(), nullptr);
    frame->StopFunctionListWindow();
  }
  void TearDown() override {
    // The recorders are locals of the test bodies and are gone by now, so the window must drop its
    // pointer before it closes. The null check covers a SetUp that failed before there was a
    // window.
    if (frame) frame->SetMacroRecorder(nullptr);
    MainWindowFixture::TearDown();
  }
  // Gives the window these templates (names "T0", "T1", ...) and refills the pane.
  void SetTemplates(const std::vector<const char*>& texts) {
    std::vector<TemplateData*> list;
    for (const char* text : texts) {
      owned.push_back(std::make_unique<TemplateData>());
      // The list size before the push is the index of the new entry: the first template gets id 0
      // and name "T0", the second id 1 and "T1".
      owned.back()->SetId(static_cast<int>(list.size()));
      owned.back()->SetName(wxString::Format("T%zu", list.size()));
      owned.back()->SetData(wxString::FromUTF8(text));
      list.push_back(owned.back().get());
    }
    // The pane is refilled after the new list is set, because its rows are built from the window's
    // list and point at its templates.
    frame->SetTemplateData(list);
    frame->InitTemplateList();
  }
  qmDocument* OpenFile(const std::string& name, const std::string& bytes) {
    return qmtest::OpenEditorFile(*manager, dir, name, bytes);
  }
  wxListCtrl* Pane() { return dynamic_cast<wxListCtrl*>(frame->GetPaneWindow(IDS_TEMPLATE_LIST_ID)); }
  // Sends a menu command straight to the window and then lets pending work finish. A handler must
  // take the command even where it inserts nothing, so the "nothing happens" tests still prove
  // that the command arrived.
  void Command(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(command)) << id;
    qmtest::Settle(100);
  }
  // The caret of the document's first view, in its active pane, as a byte offset. Without a view
  // it is -1, which no test expects, so a missing view shows up as a failed comparison.
  static long long Caret(qmDocument* doc) {
    auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
    return view ? view->Core().GetFileCurPosOnPane(view->Core().ActivePane(), 0) : -1;
  }
  // The event goes to the button's own handler and, being a command event, travels up to the
  // dialog if the button does not take it. No mouse or focus is involved.
  static void Press(wxWindow* button) {
    wxCommandEvent press(wxEVT_BUTTON, button->GetId());
    press.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(press);
  }
  // The search starts before row 0, and the result is -1 when no row is selected.
  static long Selected(wxListCtrl* list) { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }
  static std::vector<std::string> Column(wxListCtrl* list, int column) {
    std::vector<std::string> texts;
    for (long i = 0; i < list->GetItemCount(); ++i) texts.push_back(list->GetItemText(i, column).ToStdString());
    return texts;
  }
  // One "name=text" string per template of the window's list, so a single comparison covers order,
  // names and texts.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (TemplateData* t : frame->GetTemplateData()) names.push_back((t->GetName() + "=" + t->GetData()).ToStdString());
    return names;
  }
  // Saves pending changes first, then reads the file back, so line breaks and encoding are checked
  // as they reach the disk. The name must be the one given to OpenFile.
  std::string Saved(qmDocument* doc, const std::string& name) {
    if (doc->IsModified()) EXPECT_TRUE(doc->Save()) << name;
    return qmtest::ReadFile(dir + "/" + name);
  }
};

TEST_F(MainTemplatesTest, TheCommandsInsertTheirTemplateAtTheCaret) {
  SetTemplates({"(^)", "a\n\n^b", "<^|^>", "abc", "[FILE_NAME]:[FILE_EXTENSION_NP]^", "<[$replace$]^>", "\xc3\xa9^x"});
  // Each case opens a file with the given bytes, inserts one template at its start or over its
  // selection, and compares the saved bytes and the caret. For "<[$replace$]^>" over "one", the
  // text before the mark becomes "<one", so the caret is 4 and ">" follows it.
  struct Case {
    int index;
    const char* file;
    bool selectAll;
    const char* saved;
    long long caret;
  } cases[] = {
      {0, "", false, "()", 1},                      // the caret between the parentheses
      {1, "x\n", false, "a\n\nbx\n", 3},            // after the two line breaks
      {1, "x\r\n", false, "a\r\n\r\nbx\r\n", 5},    // two bytes each in a CR LF file
      {2, "", false, "<|^>", 1},                     // only the first "^" is the mark
      {3, "x", false, "abcx", 3},                    // no mark: the caret after the text
      {4, "q", false, "ins5:txtq", 8},               // the tags of the current document
      {5, "one", true, "<one>", 4},                  // the selection (caret at its end) replaced
      {6, "\xc3\xa9\n", false, "\xc3\xa9x\xc3\xa9\n", 2},  // a UTF-8 file: the mark counted in bytes
  };
  int n = 0;
  for (const Case& c : cases) {
    // The number is the case's position in the table, and the file-name case relies on it: it is
    // the sixth, so its file is ins5.txt, its text "ins5:txt" and its caret 8. A case added above
    // it changes that expected text.
    const std::string name = "ins" + std::to_string(n++) + ".txt";
    qmDocument* doc = OpenFile(name, c.file);
    ASSERT_NE(doc, nullptr) << name;
    qmtest::Settle(100);
    if (c.selectAll) {
      auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
      ASSERT_NE(view, nullptr);
      // Selects the whole content, 0 to 3 for "one". An insert that left the selection in place
      // would save both the old word and the new text instead of "<one>".
      view->SetSelectPos(0, static_cast<long long>(std::string(c.file).size()), true, true, true, false, false);
    }
    // The insert commands have consecutive ids, so template k is reached by adding k to the first
    // one.
    Command(ID_INSERTTEMP0 + c.index);
    EXPECT_EQ(Caret(doc), c.caret) << name;
    EXPECT_EQ(Saved(doc, name), c.saved) << name;
    // Closing the document leaves the next case's file as the one open document, so the command
    // cannot land in an earlier one.
    manager->CloseDocuments(true);
    qmtest::Settle(100);
  }
}

TEST_F(MainTemplatesTest, AnIndexPastTheListOrNoDocumentInsertsNothing) {
  SetTemplates({"zero", "one"});
  MainTemplatesRecorder recorder;
  frame->SetMacroRecorder(&recorder);
  // Index 1 is within the list of two, so it is the absent document that stops this insert, and no
  // record may be made of it either.
  Command(ID_INSERTTEMP0 + 1);  // no document: nothing to do
  EXPECT_TRUE(recorder.records.empty());
  qmDocument* doc = OpenFile("past.txt", "text\n");
  ASSERT_NE(doc, nullptr);
  qmtest::Settle(100);
  // With two templates the valid indexes are 0 and 1, so 2 tests the exact boundary and 9 a value
  // well past it.
  Command(ID_INSERTTEMP0 + 2);
  Command(ID_INSERTTEMP0 + 9);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_TRUE(recorder.records.empty());
  // The one below the count is inserted and recorded with its index.
  Command(ID_INSERTTEMP0 + 1);
  EXPECT_EQ(Saved(doc, "past.txt"), "onetext\n");
  // One record in total proves that the three commands before it left none. Its third field
  // carries the index of the template.
  ASSERT_EQ(recorder.records.size(), 1u);
  EXPECT_EQ(recorder.records[0].code, 116);
  EXPECT_EQ(recorder.records[0].third, 1);
}

TEST_F(MainTemplatesTest, ThePaneListsTheTemplatesAndInsertsItsSelectedRow) {
  wxListCtrl* pane = Pane();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->GetId(), 20496);
  SetTemplates({"first", "second", "third^!"});
  ASSERT_EQ(pane->GetItemCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pane->GetItemText(i), wxString::Format("T%d", i));
    // A row's item data is the address of the template itself, so identity is compared, not just
    // equal text. The templates must therefore stay alive as long as the rows do.
    EXPECT_EQ(reinterpret_cast<TemplateData*>(pane->GetItemData(i)), owned[static_cast<size_t>(i)].get());
  }
  // Refilling the pane selects the first row, so an insert has a target before the user has
  // clicked anything.
  EXPECT_EQ(frame->SelectedTemplateRow(), 0);
  // The context menu's "Insert Template" inserts the selected row.
  pane->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  // Row 0 was selected and is not cleared first, yet the window must now report row 2.
  EXPECT_EQ(frame->SelectedTemplateRow(), 2);
  qmDocument* doc = OpenFile("row.txt", "");
  ASSERT_NE(doc, nullptr);
  qmtest::Settle(100);
  // This is the id that the pane's context menu gives "Insert Template", sent here without opening
  // the menu. "third^!" loses its mark and leaves the caret at 5, before the "!".
  Command(8000);
  EXPECT_EQ(Caret(doc), 5);
  EXPECT_EQ(Saved(doc, "row.txt"), "third!");
  // An empty list leaves the pane empty.
  frame->SetTemplateData({});
  frame->InitTemplateList();
  EXPECT_EQ(pane->GetItemCount(), 0);
  // With no rows there is no selection, which is reported as -1 and not as row 0.
  EXPECT_EQ(frame->SelectedTemplateRow(), -1);
}

TEST_F(MainTemplatesTest, ThePaneMouseInsertsAndOffersItsMenu) {
  SetTemplates({"ab^c", "z"});
  wxListCtrl* pane = Pane();
  ASSERT_NE(pane, nullptr);
  std::vector<std::string> items;
  // The hook receives the menu that a right click would pop up, so its entries can be read without
  // a user to dismiss it. The list is emptied on each call, so one menu's entries never mix with
  // the last one's.
  frame->SetMenuPopup([&](wxWindow* owner, wxMenu& menu, const wxPoint&) {
    EXPECT_EQ(owner, frame);
    items.clear();
    for (wxMenuItem* item : menu.GetMenuItems())
      items.push_back(std::to_string(item->GetId()) + " " + item->GetItemLabelText().ToStdString());
  });
  // Clicks arrive at the list's inner window, below the rows, as the user's do.
  wxWindow* rows = pane->GetChildren().empty() ? pane : pane->GetChildren()[0];
  auto mouse = [&](wxEventType type) {
    wxMouseEvent event(type);
    event.SetEventObject(rows);
    // The point lies below the two short rows, so what happens must follow from the selected row
    // and not from a row under the pointer.
    event.SetPosition(wxPoint(5, 250));
    rows->GetEventHandler()->ProcessEvent(event);
    qmtest::Settle(50);
  };
  mouse(wxEVT_RIGHT_UP);
  EXPECT_EQ(items, (std::vector<std::string>{"8000 Insert Template", std::to_string(wxID_SEPARATOR) + " ",
                                             "8001 Display/Modify Templates"}));
  // A state of 0 under the "selected" mask clears row 0. Without a selection the menu loses the
  // insert entry and its separator and keeps the entry for editing.
  pane->SetItemState(0, 0, wxLIST_STATE_SELECTED);
  mouse(wxEVT_RIGHT_UP);
  EXPECT_EQ(items, std::vector<std::string>{"8001 Display/Modify Templates"});
  frame->SetMenuPopup(nullptr);

  MainTemplatesRecorder recorder;
  frame->SetMacroRecorder(&recorder);
  mouse(wxEVT_LEFT_DCLICK);  // no row selected: nothing
  EXPECT_TRUE(recorder.records.empty());
  pane->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  // Unlike the insert command, which records nothing without a document, a double click on a
  // selected row is recorded even though there is no view to insert into.
  mouse(wxEVT_LEFT_DCLICK);  // no view: recorded only
  ASSERT_EQ(recorder.records.size(), 1u);
  EXPECT_EQ(recorder.records[0].third, 0);
  qmDocument* doc = OpenFile("dbl.txt", "q");
  ASSERT_NE(doc, nullptr);
  qmtest::Settle(100);
  // The selection moves to row 1 and back, so the double click must use the row selected last:
  // "ab^c" puts "abc" before "q" with the caret at 2.
  pane->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  pane->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  mouse(wxEVT_LEFT_DCLICK);
  EXPECT_EQ(Caret(doc), 2);
  EXPECT_EQ(Saved(doc, "dbl.txt"), "abcq");
  ASSERT_EQ(recorder.records.size(), 2u);
  EXPECT_EQ(recorder.records[1].code, 116);
}

TEST_F(MainTemplatesTest, TheViewCommandShowsAndHidesThePane) {
  ASSERT_NE(OpenFile("one.txt", "one\n"), nullptr);
  qmAuiManager& aui = frame->GetAuiManager();
  // Looks the pane up afresh at each call, so no reference is kept across a layout change. A pane
  // that does not exist or has no window yet counts as hidden.
  auto shown = [&] {
    wxAuiPaneInfo& pane = aui.GetPane(IDS_TEMPLATE_LIST_ID);
    return pane.IsOk() && pane.window && pane.IsShown();
  };
  ASSERT_FALSE(shown());
  Command(CG_ID_VIEW_TEMPLATELIST);
  EXPECT_TRUE(shown());
  qmtest::ScreenshotIfAsked();
  Command(CG_ID_VIEW_TEMPLATELIST);
  EXPECT_FALSE(shown());
}

TEST_F(MainTemplatesTest, TheTemplateItemsAreLabelledWithTheirNames) {
  SetTemplates({"a", "b"});
  // Indexes 0 and 1 have templates and their labels start with the name and a tab, which sets off
  // the shortcut in a menu label. Index 2 is the first without a template and gets the numbered
  // default.
  for (int index : {0, 1, 2}) {
    wxUpdateUIEvent update(ID_INSERTTEMP0 + index);
    update.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(update);
    // The update event carries back the text its handler set, so the label can be read without
    // opening the menu.
    const wxString label = update.GetText();
    if (index < 2)
      EXPECT_TRUE(label.StartsWith(wxString::Format("T%d\t", index))) << label;
    else
      EXPECT_EQ(label, "User Template2");
  }
}

TEST_F(MainTemplatesTest, TheInsertDialogInsertsTheChosenTemplate) {
  SetTemplates({"x^y", "<^|^>"});
  struct Case {
    const char* what;
    bool doubleClickSecond;  // else OK on the first row, selected when the dialog opens
    const char* saved;
    long long caret;
  } cases[] = {
      {"OK on row 0", false, "0123456789xy\n", 11},
      {"double click on row 1", true, "0123456789<|^>\n", 11},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "dlg" + std::to_string(n++) + ".txt";
    qmDocument* doc = OpenFile(name, "0123456789\n");
    ASSERT_NE(doc, nullptr);
    qmtest::Settle(100);
    auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
    // Places the caret after the ten digits and before the line break. Both templates have one
    // character before their first mark, so the caret ends at 11, and of "<^|^>" the second mark
    // stays in the text.
    view->SetSelectPos(10, 10, true, true, true, false, false);
    bool shown = false;
    // The callback is set up before the command that opens the dialog, and it must close the
    // dialog itself. The flag is checked afterwards because the expectations inside would silently
    // be skipped if no dialog appeared.
    qmtest::WhenShown<InsertTemplate>([&](InsertTemplate* d) {
      shown = true;
      EXPECT_EQ(d->GetId(), 10150);
      EXPECT_EQ(d->GetTitle(), "Insert Template");
      EXPECT_EQ(d->m_list->GetId(), 10151);
      EXPECT_EQ(d->m_modify->GetId(), 10148);
      EXPECT_TRUE(d->m_modify->IsEnabled());
      EXPECT_EQ(Column(d->m_list, 0), (std::vector<std::string>{"0", "1"}));
      EXPECT_EQ(Column(d->m_list, 1), (std::vector<std::string>{"T0", "T1"}));
      EXPECT_EQ(Selected(d->m_list), 0);
      if (c.doubleClickSecond) {
        wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, d->m_list->GetId());
        activate.SetEventObject(d->m_list);
        activate.m_itemIndex = 1;
        // The activation event names row 1 but does not select it, so the row is selected by hand
        // as a real double click would have done.
        d->m_list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        d->m_list->GetEventHandler()->ProcessEvent(activate);
      } else {
        Press(d->FindWindow(wxID_OK));
      }
    });
    Command(ID_INSERT_TEMPLATE);
    EXPECT_TRUE(shown) << c.what;
    EXPECT_EQ(Caret(doc), c.caret) << c.what;
    EXPECT_EQ(Saved(doc, name), c.saved) << c.what;
    manager->CloseDocuments(true);
    qmtest::Settle(100);
  }
  // Without templates "Modify" is off and OK inserts nothing.
  SetTemplates({});
  frame->SetTemplateData({});
  qmDocument* doc = OpenFile("none.txt", "abc\n");
  ASSERT_NE(doc, nullptr);
  qmtest::Settle(100);
  bool shown = false;
  qmtest::WhenShown<InsertTemplate>([&](InsertTemplate* d) {
    shown = true;
    EXPECT_EQ(d->m_list->GetItemCount(), 0);
    EXPECT_FALSE(d->m_modify->IsEnabled());
    Press(d->FindWindow(wxID_OK));
  });
  Command(ID_INSERT_TEMPLATE);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(MainTemplatesTest, TheListDialogEditsTheTemplatesAndOkWritesThem) {
  qmConfig::Instance()->templateDirectory = wxString::FromUTF8(dir);
  // Drops the store, so the next one is made with the directory just set and the test's files stay
  // in its own temporary directory.
  TemplateFile::ForgetInstance();
  SetTemplates({"one", "two", "three"});
  // The dialog opens on the row selected in the pane, so both runs below start with "T1".
  Pane()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  // Cancel after a rename, an add and a delete keeps the list and writes nothing.
  bool shown = false;
  qmtest::WhenShown<TemplateCfg>([&](TemplateCfg* d) {
    shown = true;
    EXPECT_EQ(d->GetId(), 10144);
    EXPECT_EQ(d->GetTitle(), "Define Template");
    EXPECT_EQ(Selected(d->m_list), 1);
    EXPECT_EQ(d->m_name->GetValue(), "T1");
    EXPECT_EQ(d->m_text->GetValue(), "two");
    // ChangeValue sends no text event, so the dialog has to read the name field itself when
    // another button is pressed.
    d->m_name->ChangeValue("renamed");
    Press(d->m_add);
    Press(d->m_delete);
    Press(d->FindWindow(wxID_CANCEL));
  });
  Command(ID_DISP_TEMPLATE);
  EXPECT_TRUE(shown);
  EXPECT_EQ(Names(), (std::vector<std::string>{"T0=one", "T1=two", "T2=three"}));
  EXPECT_FALSE(wxFileExists(TemplateFile::TemplatePath()));

  // OK: the edits of the shown template, an added and a copied one, a deleted middle row.
  shown = false;
  qmtest::WhenShown<TemplateCfg>([&](TemplateCfg* d) {
    shown = true;
    EXPECT_EQ(Selected(d->m_list), 1);
    d->m_name->ChangeValue("second");
    d->m_text->ChangeValue("2nd");
    Press(d->m_add);  // stores the edits, shows the new template
    // The new template is named after the count including itself: three exist, so it is "Template
    // 4", with two spaces.
    EXPECT_EQ(Column(d->m_list, 1), (std::vector<std::string>{"T0", "second", "T2", "Template  4"}));
    EXPECT_EQ(Selected(d->m_list), 3);
    EXPECT_EQ(d->m_name->GetValue(), "Template  4");
    d->m_text->ChangeValue("new");
    Press(d->m_copy);  // the copy holds the text as stored, not the edit pending
    EXPECT_EQ(Column(d->m_list, 1), (std::vector<std::string>{"T0", "second", "T2", "Template  4", "Copy of Template  4"}));
    // The pending "new" goes to "Template  4" when the copy is made, while the copy keeps the
    // empty text stored before. The final list shows both.
    EXPECT_EQ(d->m_text->GetValue(), "");
    // Deletes "T2" from the middle of five rows. Row 2 then holds "Template  4", and the ids close
    // up to 0 to 3.
    d->m_list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Press(d->m_delete);  // the row that followed is selected, the ids renumbered
    EXPECT_EQ(Selected(d->m_list), 2);
    EXPECT_EQ(Column(d->m_list, 0), (std::vector<std::string>{"0", "1", "2", "3"}));
    Press(d->FindWindow(wxID_OK));
  });
  Command(ID_DISP_TEMPLATE);
  EXPECT_TRUE(shown);
  EXPECT_EQ(Names(), (std::vector<std::string>{"T0=one", "second=2nd", "Template  4=new", "Copy of Template  4="}));
  EXPECT_EQ(Column(Pane(), 0), (std::vector<std::string>{"T0", "second", "Template  4", "Copy of Template  4"}));
  // The store wrote the list; a fresh store reads it back.
  ASSERT_TRUE(wxFileExists(TemplateFile::TemplatePath()));
  // Without this the list would come from the store still in memory, and the comparison would
  // prove nothing about the file.
  TemplateFile::ForgetInstance();
  TemplateFile* store = TemplateFile::GetInstance(false);
  ASSERT_NE(store, nullptr);
  std::vector<std::string> back;
  for (TemplateData* t : store->GetTemplates()) back.push_back((t->GetName() + "=" + t->GetData()).ToStdString());
  EXPECT_EQ(back, Names());
  // The store and the configuration outlive the fixture, so both are reset to keep this directory
  // out of the tests that follow.
  TemplateFile::ForgetInstance();
  qmConfig::Instance()->templateDirectory.clear();
}

TEST_F(MainTemplatesTest, ReturnBreaksTheTemplateTextAndElsewherePressesOk) {
  qmConfig::Instance()->templateDirectory = wxString::FromUTF8(dir);
  TemplateFile::ForgetInstance();
  SetTemplates({"ab"});
  bool shown = false;
  qmtest::WhenShown<TemplateCfg>([&](TemplateCfg* d) {
    shown = true;
    auto pressReturn = [d] {
      // The key goes to the dialog, not to a control, so what Return does depends on which control
      // has the focus.
      wxKeyEvent key(wxEVT_CHAR_HOOK);
      key.m_keyCode = WXK_RETURN;
      key.SetEventObject(d);
      d->GetEventHandler()->ProcessEvent(key);
    };
    d->m_text->SetFocus();
    d->m_text->SetInsertionPoint(1);
    // Focus may arrive some time after SetFocus, so events are handled for up to 20 rounds of 10
    // ms until the text field has it.
    for (int i = 0; i < 20 && wxWindow::FindFocus() != d->m_text; ++i) wxTheApp->Yield(true), wxMilliSleep(10);
    pressReturn();
    EXPECT_EQ(d->m_text->GetValue(), "a\nb");
    EXPECT_TRUE(d->IsModal());
    // If the break was not inserted, the dialog is closed here, since the command does not return
    // while it is open.
    if (d->m_text->GetValue() != "a\nb") d->EndModal(wxID_CANCEL);
    d->m_name->SetFocus();
    for (int i = 0; i < 20 && wxWindow::FindFocus() != d->m_name; ++i) wxTheApp->Yield(true), wxMilliSleep(10);
    EXPECT_EQ(wxWindow::FindFocus(), d->m_name);
    // Without the focus on the name field Return would test something else, so the dialog is
    // cancelled and the test ends with the failure already noted.
    if (wxWindow::FindFocus() != d->m_name) {
      d->EndModal(wxID_CANCEL);
      return;
    }
    pressReturn();  // OK: the edited text is kept
  });
  Command(ID_DISP_TEMPLATE);
  EXPECT_TRUE(shown);
  // The text was never stored by Add or Copy, so this shows that OK itself takes over the pending
  // edit.
  EXPECT_EQ(Names(), std::vector<std::string>{"T0=a\nb"});
  TemplateFile::ForgetInstance();
  qmConfig::Instance()->templateDirectory.clear();
}

TEST_F(MainTemplatesTest, TheListDialogStartsEmptyWithOnlyAdd) {
  SetTemplates({});
  bool shown = false;
  qmtest::WhenShown<TemplateCfg>([&](TemplateCfg* d) {
    shown = true;
    EXPECT_EQ(d->m_list->GetItemCount(), 0);
    // With no template to act on, everything but Add is disabled, the list included. The first
    // added template gets id 0 but the name "Template  1", and its fields become usable.
    for (wxWindow* w : std::vector<wxWindow*>{d->m_name, d->m_text, d->m_copy, d->m_delete, d->m_list})
      EXPECT_FALSE(w->IsEnabled());
    EXPECT_TRUE(d->m_add->IsEnabled());
    Press(d->m_add);
    EXPECT_EQ(Column(d->m_list, 0), std::vector<std::string>{"0"});
    EXPECT_EQ(Column(d->m_list, 1), std::vector<std::string>{"Template  1"});
    EXPECT_TRUE(d->m_name->IsEnabled());
    Press(d->FindWindow(wxID_CANCEL));
  });
  qmConfig::Instance()->templateDirectory = wxString::FromUTF8(dir);
  Command(ID_DISP_TEMPLATE);
  qmConfig::Instance()->templateDirectory.clear();
  EXPECT_TRUE(shown);
  // Cancel drops the template added in the dialog, so the window's list is still empty.
  EXPECT_TRUE(frame->GetTemplateData().empty());
}

}  // namespace
