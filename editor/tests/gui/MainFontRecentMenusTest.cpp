// The main window's font commands, recent files, toolbars submenu and menu hooks, raised at the
// real window as its menu items raise them: a file type's editor, hex and column fonts chosen
// (answered by test prompts) or made a point bigger or smaller change that type's stored record
// and the open views of that type only; the printer font is stored; a recent file opens, a gone
// one is reported and leaves the list; the toolbars submenu lists every toolbar and its options.
#include <gtest/gtest.h>

#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FileTypeSettings.h"
#include "FileTypes.h"
#include "FontCodec.h"
#include "MainWindowHost.h"
#include "commandid.h"
#include "qmConfig.h"
#include "FontAnswers.h"
#include "qmFontPrompts.h"
#include "qmMainCommands.h"
#include "qmView.h"

namespace {

// Keeps the message and caption of every message box and answers it with OK.
class RecentBoxes : public wxModalDialogHook {
 public:
  RecentBoxes() { Register(); }
  ~RecentBoxes() override { Unregister(); }
  std::vector<wxString> texts, captions;

 protected:
  int Enter(wxDialog* dialog) override {
    auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
    texts.push_back(box ? box->GetMessage() : wxString());
    captions.push_back(dialog->GetTitle());
    return wxID_OK;
  }
  void Exit(wxDialog*) override {}
};

// Takes every event handed on to the pending handlers, naming the handler.
class TakeAllPending : public qmMainPendingHandlers {
 public:
  std::vector<std::string> names;
  bool Handle(const char* handler, wxEvent&) override {
    names.emplace_back(handler);
    return true;
  }
};

qmFileType TypeOf(const wxString& extensions, int points) {
  qmFileType t;
  t.extensions = extensions;
  t.pointSize = points;
  return t;
}

class MainFontRecentMenusTest : public qmtest::MainWindowFixture {
 protected:
  std::string dir;
  qmtest::FontAnswers prompts;

  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("fontrecent");
    qmFontPrompts::Set(&prompts);
  }
  void TearDown() override {
    qmFontPrompts::Set(nullptr);
    MainWindowFixture::TearDown();
  }
  qmDocument* OpenFile(const std::string& name, const std::string& bytes) {
    return qmtest::OpenEditorFile(*manager, dir, name, bytes);
  }
  bool Send(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    const bool taken = frame->GetEventHandler()->ProcessEvent(command);
    qmtest::Settle(150);
    return taken;
  }
  static qmView* ViewOf(qmDocument* doc) { return doc ? dynamic_cast<qmView*>(doc->GetFirstView()) : nullptr; }
  void Activate(qmDocument* doc) {
    static_cast<wxDocManager*>(manager)->ActivateView(ViewOf(doc), true);
    qmtest::Settle(100);
  }
  // The stored record of the type listing `extension`.
  static qmFileType Stored(const wxString& extension) {
    const qmFileTypeProvider types(qmConfig::Instance()->fileTypes);
    qmFileType t;
    types.GetAt(t, size_t(types.Match(extension)));
    return t;
  }
};

// A font command rewrites only the type it changes: another type's entry keeps its stored text
// byte for byte, also a damaged one that would come back normalised.
TEST_F(MainFontRecentMenusTest, AFontCommandLeavesTheOtherTypesEntriesAsStored) {
  ASSERT_NE(Open(), nullptr);
  qmtest::UseFileTypes({TypeOf("c h", 12), TypeOf("Default", 10)});
  const wxString odd = "txt::x:3,6:abc:0:Menlo:huge:90:76:0:72:0:0:not-a-font:0;x";
  qmConfig::Instance()->fileTypes.push_back(odd);
  qmDocument* c = OpenFile("one.c", "int one;\n");
  ASSERT_NE(c, nullptr);
  Activate(c);
  const wxArrayString before = qmConfig::Instance()->fileTypes;
  ASSERT_TRUE(Send(ID_FONT_PLUS));
  const wxArrayString& after = qmConfig::Instance()->fileTypes;
  ASSERT_EQ(after.size(), before.size());
  EXPECT_NE(after[0], before[0]) << "the c type's font grew";
  EXPECT_EQ(Stored("c").pointSize, 13);
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[2], odd);
}

TEST_F(MainFontRecentMenusTest, FontCommandsChangeTheActiveDocumentsTypeAndItsViews) {
  ASSERT_NE(Open(), nullptr);
  qmtest::UseFileTypes({TypeOf("c h", 12), TypeOf("Default", 10)});
  qmDocument* c = OpenFile("one.c", "int one;\n");
  qmDocument* h = OpenFile("two.h", "int two;\n");
  qmDocument* txt = OpenFile("three.txt", "three\n");
  ASSERT_TRUE(c && h && txt);
  const wxFont chosen = qmFontCodec::ToFont(qmFontDescription::FromText("0;17;76;90;92;0;Menlo;0"));
  ASSERT_TRUE(chosen.IsOk());

  enum Mode { Text, Hex, Column };
  struct Case {
    const char* what;
    int id;
    int points;  // the "c h" type's editor font size before the command
    Mode mode;
    bool cancel;
    int text, hex, column;  // the type's sizes after the command; 0: that font unset
  } cases[] = {
      {"a point bigger", ID_FONT_PLUS, 12, Text, false, 13, 0, 0},
      {"a point smaller", ID_FONT_MINUS, 12, Text, false, 11, 0, 0},
      {"6 points smaller is 5", ID_FONT_MINUS, 6, Text, false, 5, 0, 0},
      {"5 points is not made smaller", ID_FONT_MINUS, 5, Text, false, 5, 0, 0},
      {"an unset hex font grows from the editor font", ID_FONT_PLUS, 12, Hex, false, 12, 13, 0},
      {"an unset hex font is not made smaller", ID_FONT_MINUS, 12, Hex, false, 12, 0, 0},
      {"an unset column font grows from the editor font", ID_FONT_PLUS, 9, Column, false, 9, 0, 10},
      {"the editor font chosen", ID_CHOOSE_FONT, 12, Text, false, 17, 0, 0},
      {"the hex font chosen", ID_CHOOSE_HEX_FONT, 12, Text, false, 12, 17, 0},
      {"the column font chosen", ID_CHOOSE_COLUMN_FONT, 12, Text, false, 12, 0, 17},
      {"the font dialog cancelled", ID_CHOOSE_FONT, 12, Text, true, 12, 0, 0},
  };
  for (const Case& k : cases) {
    qmtest::UseFileTypes({TypeOf("c h", k.points), TypeOf("Default", 10)});
    frame->UpdateAllSettings();
    Activate(c);
    qmView* view = ViewOf(c);
    ASSERT_NE(view, nullptr);
    if (k.mode == Hex) ASSERT_TRUE(view->EditHex(true)) << k.what;
    if (k.mode == Column) view->EditColumns(true, false, nullptr);
    prompts.answer = chosen;
    prompts.cancel = k.cancel;
    prompts.initial.clear();
    EXPECT_TRUE(Send(k.id)) << k.what;
    const qmFileType after = Stored("c");
    EXPECT_EQ(after.pointSize, k.text) << k.what;
    EXPECT_EQ(after.hexFont.ok ? after.hexFont.pointSize : 0, k.hex) << k.what;
    EXPECT_EQ(after.columnFont.ok ? after.columnFont.pointSize : 0, k.column) << k.what;
    if (k.id == ID_CHOOSE_FONT && !k.cancel) {
      ASSERT_EQ(prompts.initial.size(), 1u);
      EXPECT_EQ(prompts.initial[0].GetPointSize(), k.points) << "the dialog starts from the editor font";
      EXPECT_EQ(after.weight, qmFontDescription::kWeightBold);
    }
    // Every open document of the type follows; the other type keeps its font.
    EXPECT_EQ(Stored("txt").pointSize, 10) << k.what;
    EXPECT_EQ(ViewOf(h)->GetFont().GetPointSize(), k.text) << k.what;
    EXPECT_EQ(ViewOf(txt)->GetFont().GetPointSize(), 10) << k.what;
    if (k.mode == Hex) view->EditHex(false);
    if (k.mode == Column) view->EditColumns(false, false, nullptr);
  }

  // Without an editor document the file-type font commands change nothing and ask nothing.
  manager->CloseDocuments(true);
  qmtest::Settle(200);
  const wxArrayString before = qmConfig::Instance()->fileTypes;
  prompts.initial.clear();
  prompts.cancel = false;
  for (int id : {ID_FONT_PLUS, ID_FONT_MINUS, ID_CHOOSE_FONT, ID_CHOOSE_HEX_FONT, ID_CHOOSE_COLUMN_FONT}) {
    Send(id);
    EXPECT_EQ(qmConfig::Instance()->fileTypes, before) << id;
  }
  EXPECT_TRUE(prompts.initial.empty());
}

TEST_F(MainFontRecentMenusTest, PrinterFontStartsFromTheFirstTypeAndIsStored) {
  ASSERT_NE(Open(), nullptr);
  qmtest::UseFileTypes({TypeOf("c h", 12), TypeOf("Default", 10)});
  ASSERT_NE(OpenFile("one.txt", "one\n"), nullptr);
  qmConfig* config = qmConfig::Instance();
  config->printPrinterFont = "";
  const wxFont chosen = qmFontCodec::ToFont(qmFontDescription::FromText("0;15;76;90;90;0;Menlo;0"));
  struct Case {
    const char* what;
    bool cancel;
    int startPoints;
  } cases[] = {
      {"cancelled with no printer font", true, 12},
      {"chosen with no printer font", false, 12},
      {"chosen again: starts from the stored one", false, 15},
  };
  for (const Case& k : cases) {
    const wxString before = config->printPrinterFont;
    prompts.answer = chosen;
    prompts.cancel = k.cancel;
    prompts.initial.clear();
    EXPECT_TRUE(Send(ID_CHOOSE_PRINT_FONT)) << k.what;
    ASSERT_EQ(prompts.initial.size(), 1u) << k.what;
    EXPECT_EQ(prompts.initial[0].GetPointSize(), k.startPoints) << k.what;
    EXPECT_EQ(config->printPrinterFont, k.cancel ? before : chosen.GetNativeFontInfoDesc()) << k.what;
  }
}

TEST_F(MainFontRecentMenusTest, RecentFilesOpenAndAGoneOneIsReportedAndLeavesTheList) {
  ASSERT_NE(Open(), nullptr);
  wxFileHistory* history = manager->GetFileHistory();
  ASSERT_NE(history, nullptr);
  const std::string kept = dir + "/kept.txt", gone = dir + "/gone.txt";
  qmtest::WriteFile(kept, "kept\r\n");
  qmtest::WriteFile(gone, "gone\n");
  struct Case {
    const char* what;
    int id;
    std::string removeFirst;  // a file taken away before the command
    size_t count;             // entries after the command
    bool reported;
    std::string opened;       // the current document after the command ("" none)
  } cases[] = {
      {"an entry past the list", wxID_FILE9, "", 2, false, ""},
      {"the file that is there", wxID_FILE2, "", 2, false, kept},
      // The open put the kept file first.
      {"the file that went away", wxID_FILE2, gone, 1, true, kept},
  };
  while (history->GetCount() > 0) history->RemoveFileFromHistory(0);
  history->AddFileToHistory(wxString::FromUTF8(kept));
  history->AddFileToHistory(wxString::FromUTF8(gone));  // newest: wxID_FILE1
  for (const Case& k : cases) {
    if (!k.removeFirst.empty()) ASSERT_EQ(std::remove(k.removeFirst.c_str()), 0);
    RecentBoxes boxes;
    EXPECT_TRUE(Send(k.id)) << k.what;
    EXPECT_EQ(history->GetCount(), k.count) << k.what;
    if (k.reported) {
      ASSERT_EQ(boxes.texts.size(), 1u) << k.what;
      EXPECT_EQ(boxes.texts[0], "File " + wxString::FromUTF8(k.removeFirst) + " does not exist!");
      EXPECT_EQ(boxes.captions[0], "File Not Found!");
      EXPECT_EQ(history->GetHistoryFile(0), wxString::FromUTF8(kept));
    } else {
      EXPECT_TRUE(boxes.texts.empty()) << k.what;
    }
    wxDocument* current = manager->GetCurrentDocument();
    EXPECT_EQ(current ? current->GetFilename() : wxString(), wxString::FromUTF8(k.opened)) << k.what;
  }
  EXPECT_EQ(manager->GetDocumentsVector().size(), 1u);
}

TEST_F(MainFontRecentMenusTest, ToolbarsSubmenuListsTheToolbarsAndTheirOptions) {
  ASSERT_NE(Open(), nullptr);
  const wxArrayString names = frame->GetToolBarNames();
  ASSERT_FALSE(names.empty());
  struct Case {
    int state;  // "ToolbarIconTextState"
    int checkedLabelItem;
  } cases[] = {{0, ID_TOOLBAR_ICONANDTEXT}, {1, ID_TOOLBAR_ICONONLY}, {2, ID_TOOLBAR_TEXTONLY},
               {5, ID_TOOLBAR_ICONANDTEXT}};
  for (const Case& k : cases) {
    qmConfig::Instance()->toolbarIconTextState = k.state;
    frame->CreateMenuBar();
    wxMenu* menu = frame->GetToolbarsMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetMenuItemCount(), names.size() + 9) << k.state;
    for (size_t i = 0; i < names.size(); ++i) {
      wxMenuItem* item = menu->FindItemByPosition(i);
      EXPECT_EQ(item->GetId(), ID_VIEW_TOOLBAR1 + int(i));
      EXPECT_EQ(item->GetItemLabelText(), names[i]);
      EXPECT_TRUE(item->IsCheckable());
    }
    const struct {
      int id;
      const char* label;
      wxItemKind kind;
    } fixed[] = {{wxID_SEPARATOR, "", wxITEM_SEPARATOR},
                 {ID_LARGE_ICONS, "Large Icons", wxITEM_CHECK},
                 {ID_SMALL_ICONS, "Small Icons", wxITEM_CHECK},
                 {wxID_SEPARATOR, "", wxITEM_SEPARATOR},
                 {ID_TOOLBAR_ICONANDTEXT, "Icon and Text", wxITEM_RADIO},
                 {ID_TOOLBAR_ICONONLY, "Icon Only", wxITEM_RADIO},
                 {ID_TOOLBAR_TEXTONLY, "Text Only", wxITEM_RADIO},
                 {wxID_SEPARATOR, "", wxITEM_SEPARATOR},
                 {ID_SHOWALL_TOOLBARS, "Show all toolbars", wxITEM_CHECK}};
    for (size_t i = 0; i < std::size(fixed); ++i) {
      wxMenuItem* item = menu->FindItemByPosition(names.size() + i);
      EXPECT_EQ(item->GetKind(), fixed[i].kind) << i;
      if (fixed[i].kind == wxITEM_SEPARATOR) continue;
      EXPECT_EQ(item->GetId(), fixed[i].id);
      EXPECT_EQ(item->GetItemLabelText(), fixed[i].label);
      if (fixed[i].kind == wxITEM_RADIO) EXPECT_EQ(item->IsChecked(), fixed[i].id == k.checkedLabelItem) << k.state;
    }
  }
  // The item of a toolbar hides and shows the toolbar its label names.
  frame->CreateMenuBar();
  const wxString name = frame->GetToolbarsMenu()->FindItemByPosition(0)->GetItemLabelText();
  wxAuiPaneInfo& pane = frame->GetAuiManager().GetPane(name);
  ASSERT_TRUE(pane.IsOk());
  const bool shown = pane.IsShown();
  EXPECT_TRUE(Send(ID_VIEW_TOOLBAR1));
  EXPECT_EQ(frame->GetAuiManager().GetPane(name).IsShown(), !shown);
}

// The window has nothing of its own to do with them: none is handed to the pending handlers.
TEST_F(MainFontRecentMenusTest, MenuOpenCloseAndHighlightGoOnPastTheWindow) {
  ASSERT_NE(Open(), nullptr);
  TakeAllPending pending;
  frame->SetPendingHandlers(&pending);
  const struct {
    wxEventType type;
    int id;
  } cases[] = {{wxEVT_MENU_OPEN, 0}, {wxEVT_MENU_CLOSE, 0}, {wxEVT_MENU_HIGHLIGHT, 20001}};
  for (const auto& k : cases) {
    wxMenuEvent event(k.type, k.id);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
  }
  EXPECT_EQ(pending.names, std::vector<std::string>{});
  frame->SetPendingHandlers(nullptr);
}

}  // namespace
