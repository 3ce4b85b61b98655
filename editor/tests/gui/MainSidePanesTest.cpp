// The main window's ASCII table and clipboard history panes: the View commands that show and
// hide them, what the docked ASCII table lists, and the characters it inserts into a document;
// hidden panes that make their controls when first shown; the side notebook's trees, whose
// pictures come with their first paint, and the "Tags Found" dialog, made on first use.
#include <gtest/gtest.h>

#include <wx/aui/framemanager.h>
#include <wx/button.h>
#include <wx/docview.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include <functional>
#include <string>
#include <vector>

#include "AsciiTable.h"
#include "BkMrkList.h"
#include "FavoriteExp.h"
#include "NetTreeControl.h"
#include "Taglist.h"
#include "ThemeLibrary.h"
#include "qmXmlManager.h"
#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "RemoteNetworkFake.h"
#include "dlgFavoFil.h"
#include "qmEventTypes.h"
#include "commandid.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmMainLayout.h"
#include "qmView.h"
#include "qmDeferredControls.h"
#include "MacroTestMacros.h"
#include "qmMacroFile.h"
#include "qmToolProcess.h"
#include "TemplateData.h"
#include "ToolData.h"
#include "qmOpenDocCtrl.h"
#include "qmTreeCtrl.h"
#include "dlgtagsfound.h"

namespace {

class MainSidePanesTest : public qmtest::MainWindowFixture {
 protected:
  std::string dir;
  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("sidepanes");
    ASSERT_NE(Open(), nullptr);
    frame->StopFunctionListWindow();
  }
  qmDocument* OpenFile(const std::string& name, const std::string& bytes) {
    return qmtest::OpenEditorFile(*manager, dir, name, bytes);
  }
  AsciiTable* Table() { return dynamic_cast<AsciiTable*>(frame->GetPaneWindow(IDS_ASCII_TABLE_ID)); }
  void Command(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(command)) << id;
    qmtest::Settle(150);
  }
  void PressInsert(AsciiTable& table) {
    wxCommandEvent press(wxEVT_BUTTON, table.GetInsertButton()->GetId());
    press.SetEventObject(table.GetInsertButton());
    table.GetInsertButton()->GetEventHandler()->ProcessEvent(press);
  }
  void DoubleClick(AsciiTable& table) {
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetEventObject(table.GetList());
    table.GetList()->GetEventHandler()->ProcessEvent(click);
  }
};

TEST_F(MainSidePanesTest, ViewCommandsShowAndHideTheirPanes) {
  ASSERT_NE(OpenFile("one.txt", "one\n"), nullptr);
  qmAuiManager& aui = frame->GetAuiManager();
  struct Case {
    const char* what;
    int id;
    const wchar_t* pane;
  } cases[] = {
      {"ASCII table", ID_ASCII_TABLE, IDS_ASCII_TABLE_ID},
      {"clipboard history", CG_ID_VIEW_CLIPLIST, IDS_CLIPBOARD_HISTORY_ID},
  };
  for (const Case& c : cases) {
    auto shown = [&] {
      wxAuiPaneInfo& pane = aui.GetPane(c.pane);
      return pane.IsOk() && pane.window && pane.IsShown();
    };
    const bool autoHide = aui.GetPane(c.pane).HasFlag(kor::AuiPaneInfo::optionAutoHide);
    const bool before = shown();
    for (bool expected : {!before || autoHide, before || autoHide}) {
      Command(c.id);
      EXPECT_EQ(shown(), expected) << c.what;
    }
  }
}

TEST_F(MainSidePanesTest, HiddenPanesMakeTheirControlsWhenFirstShown) {
  // A dark theme, so that a control left with the toolkit's colours shows.
  using korThemes::ThemeLibrary;
  const bool madeLibrary = ThemeLibrary::GetPtr() == nullptr;
  if (madeLibrary) ThemeLibrary::Init(korThemes::Theme::MODE_EDITOR);
  ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
  struct Case {
    const wchar_t* pane;
    int command;
  } cases[] = {{IDS_ASCII_TABLE_ID, ID_ASCII_TABLE},
               {IDS_TAG_LIST_ID, CG_ID_VIEW_TAGLIST},
               {IDS_XML_MANAGER_ID, CG_ID_VIEW_XMLMANAGER},
               {IDS_CLIPBOARD_HISTORY_ID, CG_ID_VIEW_CLIPLIST}};
  for (const Case& c : cases) {
    SCOPED_TRACE(wxString(c.pane).ToStdString());
    ASSERT_FALSE(frame->IsPaneShown(c.pane)) << "hidden in the default layout";
    wxWindow* pane = frame->GetPaneWindow(c.pane);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->GetChildren().empty());
    Command(c.command);
    ASSERT_TRUE(frame->IsPaneShown(c.pane));
    EXPECT_FALSE(pane->GetChildren().empty());
  }
  // Shown by the View command, the table lists its rows.
  EXPECT_EQ(Table()->GetList()->GetItemCount(), 256u);
  EXPECT_EQ(Table()->GetList()->GetSelection(), 0);
  // The controls made late have the theme already: a theme pass changes nothing of theirs.
  auto* xml = dynamic_cast<XmlManager*>(frame->GetPaneWindow(IDS_XML_MANAGER_ID));
  ASSERT_NE(xml, nullptr);
  const wxColour cells = xml->GetGrid()->GetDefaultCellBackgroundColour();
  const wxColour rows = Table()->GetList()->GetBackgroundColour();
  frame->ApplyNewTheme();
  EXPECT_EQ(xml->GetGrid()->GetDefaultCellBackgroundColour(), cells);
  EXPECT_EQ(Table()->GetList()->GetBackgroundColour(), rows);
  if (madeLibrary) ThemeLibrary::Done();
}

// The macro, template, process, script and bookmark lists stand in a panel that makes the list when the pane is
// first shown, filled with what the window holds by then; the window's own accessors and
// GetPaneWindow give the list itself, made when asked for.
TEST_F(MainSidePanesTest, HiddenListPanesMakeTheirListsWhenFirstShown) {
  // A dark theme, so that a list left with the toolkit's or the pane colours shows.
  using korThemes::ThemeLibrary;
  const bool madeLibrary = ThemeLibrary::GetPtr() == nullptr;
  if (madeLibrary) ThemeLibrary::Init(korThemes::Theme::MODE_EDITOR);
  ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
  frame->ApplyNewTheme();
  // Two processes that start before the pane shows: a tool's and a sort's.
  auto tool = std::make_unique<qmToolProcess>(ToolData());
  tool->SetPid(424242);
  frame->AddProcessToProcessList(std::move(tool));
  frame->ExternalProcesses().push_back({434343, "sort"});
  // Templates and macros that the window holds before its lists are made.
  const std::vector<TemplateData*> hadTemplates = frame->GetTemplateData();
  std::vector<std::unique_ptr<TemplateData>> templates;
  for (const char* name : {"alpha", "beta"}) {
    templates.push_back(std::make_unique<TemplateData>());
    templates.back()->SetName(name);
  }
  frame->SetTemplateData({templates[0].get(), templates[1].get()});
  qmMacroFile* macroStore = qmMacroFile::GetInstance(3, false, nullptr, false, wxString());
  for (const char* name : {"m0", "m1"}) macroStore->AppendMacro(qmtest::TypingMacro(name, 0), name, 0, 0, 0);
  frame->AdoptMacroFile(macroStore);
  // Scripts of the settings, read again as the Scripts dialog's OK reads them.
  qmConfig* config = qmConfig::Instance();
  wxArrayString* scriptFields[] = {&config->scriptName, &config->scriptHotKey, &config->scriptChord,
                                   &config->scriptDesc, &config->scriptPath, &config->scriptUID};
  std::vector<wxArrayString> hadScripts;
  for (wxArrayString* field : scriptFields) hadScripts.push_back(*field);
  const std::vector<const char*> scripts[] = {{"s0.js", "s1.js"}, {" ", "F6"}, {" ", " "}, {" ", " "},
                                               {"/s/s0.js", "/s/s1.js"}, {"31500", "31501"}};
  for (size_t i = 0; i < std::size(scriptFields); ++i) {
    scriptFields[i]->clear();
    for (const char* entry : scripts[i]) scriptFields[i]->Add(entry);
  }
  frame->ClearScriptList();
  frame->InitScriptList();
  struct Case {
    const wchar_t* pane;
    int command;
    std::function<wxListCtrl*()> made;  // the list once made, else nullptr
    std::vector<wxString> rows;
  } cases[] = {
      {IDS_PROCESS_LIST_ID, CG_ID_VIEW_PROCESSLIST, [&] { return static_cast<wxListCtrl*>(frame->GetProcessListPane()); },
       {"424242", "434343"}},
      {IDS_TEMPLATE_LIST_ID, CG_ID_VIEW_TEMPLATELIST, nullptr, {"alpha", "beta"}},
      {IDS_MACRO_LIST_ID, CG_ID_VIEW_MACROLIST, nullptr, {"m0", "m1"}},
      {IDS_SCRIPT_LIST_ID, CG_ID_VIEW_SCRIPTLIST, [&] { return frame->scriptList_; }, {"s0.js", "s1.js, [F6]"}},
      // Without a document, its one row says there are no bookmarks (in another column).
      {IDS_BOOKMARK_LIST_ID, CG_ID_VIEW_BOOKLIST, nullptr, {wxString()}},
  };
  // Asked for before its pane shows, the macro list is made at once, in its pane.
  wxWindow* macros = frame->GetAuiManager().GetPane(IDS_MACRO_LIST_ID).window;
  ASSERT_TRUE(macros->GetChildren().empty());
  wxListCtrl* macroList = frame->GetMacroListCtrl();
  ASSERT_NE(macroList, nullptr);
  EXPECT_EQ(macroList->GetParent(), macros);
  EXPECT_FALSE(frame->IsPaneShown(IDS_MACRO_LIST_ID));
  for (const Case& c : cases) {
    SCOPED_TRACE(wxString(c.pane).ToStdString());
    ASSERT_FALSE(frame->IsPaneShown(c.pane)) << "hidden in the default layout";
    wxWindow* stand = frame->GetAuiManager().GetPane(c.pane).window;
    ASSERT_NE(stand, nullptr);
    if (c.pane != IDS_MACRO_LIST_ID) EXPECT_TRUE(stand->GetChildren().empty()) << "the start made no list";
    if (c.made) EXPECT_EQ(c.made(), nullptr);
    Command(c.command);
    ASSERT_TRUE(frame->IsPaneShown(c.pane));
    ASSERT_EQ(stand->GetChildren().size(), 1u);
    auto* list = dynamic_cast<wxListCtrl*>(stand->GetChildren().front());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(frame->GetPaneWindow(c.pane), list);
    if (c.made) EXPECT_EQ(c.made(), list);
    std::vector<wxString> rows;
    for (long row = 0; row < list->GetItemCount(); ++row) rows.push_back(list->GetItemText(row));
    EXPECT_EQ(rows, c.rows);
    // The list fills the pane.
    EXPECT_EQ(list->GetSize(), stand->GetClientSize());
    EXPECT_TRUE(list->IsShownOnScreen());
    // The theme came last, as to the lists made with the window: a theme pass changes nothing.
    const wxColour background = list->GetBackgroundColour();
    frame->ApplyNewTheme();
    EXPECT_EQ(list->GetBackgroundColour(), background);
  }
  // Hidden again, the bookmark list counts as hidden (its panel is what the pane hides), so
  // that the window stops reloading it.
  Command(CG_ID_VIEW_BOOKLIST);
  ASSERT_FALSE(frame->IsPaneShown(IDS_BOOKMARK_LIST_ID));
  auto* bookmarks = dynamic_cast<BkMrkList*>(frame->GetPaneWindow(IDS_BOOKMARK_LIST_ID));
  ASSERT_NE(bookmarks, nullptr);
  EXPECT_FALSE(bookmarks->IsShown());
  frame->RemoveProcessFromProcessList(424242);
  frame->ExternalProcesses().clear();
  frame->SetTemplateData(hadTemplates);
  for (size_t i = 0; i < std::size(scriptFields); ++i) *scriptFields[i] = hadScripts[i];
  frame->ClearScriptList();
  frame->InitScriptList();
  if (madeLibrary) ThemeLibrary::Done();
}

TEST_F(MainSidePanesTest, TheLayoutsShownPanesGetTheirControlsAtOnce) {
  auto* host = new wxFrame(nullptr, wxID_ANY, "panes", wxDefaultPosition, wxSize(700, 500));
  wxAuiManager layout(host);
  auto* shown = new AsciiTable(host, wxID_ANY);
  auto* hidden = new Taglist(0, host, wxID_ANY);
  layout.AddPane(shown, wxAuiPaneInfo().Name("shown").Left());
  layout.AddPane(hidden, wxAuiPaneInfo().Name("hidden").Right().Hide());
  host->Show();
  layout.Update();
  EXPECT_TRUE(shown->GetChildren().empty());
  qmDeferredControls::BuildShownPanes(layout);
  EXPECT_EQ(shown->GetChildren().size(), 3u);  // the heading, the list and the button
  EXPECT_TRUE(hidden->GetChildren().empty());
  // Asked for, a hidden pane's controls are made.
  ASSERT_NE(hidden->GetGroupChoice(), nullptr);
  EXPECT_FALSE(hidden->GetChildren().empty());
  layout.UnInit();
  host->Destroy();
  qmtest::Settle(50);
}

TEST_F(MainSidePanesTest, TreesOfPagesNotShownTakeTheirPicturesWhenFirstPainted) {
  // The pictures come from the desktop's icon theme: a start looks up none of those of the
  // trees on the side notebook's pages it does not show. Shown, a page's tree has them before
  // its rows are drawn: the rows are as high as those of a tree given its pictures at once.
  korThemes::korAuiNotebook* workspace = frame->GetWorkspace();
  ASSERT_NE(workspace, nullptr);
  ASSERT_EQ(workspace->GetPageCount(), 5u);
  const auto baseList = [](wxTreeCtrl* tree) { return tree->wxTreeCtrl::GetImageList(); };
  struct Page {
    const char* what;
    size_t index;
    wxTreeCtrl* tree;
    int pictures;
  };
  std::vector<Page> pages = {{"Project", 0, frame->GetProjectTree(), 38},
                             {"Open", 1, frame->GetOpenDocPane()->GetTree(), 38},
                             {"Lists", 3, frame->GetFavoritesPane()->GetTree(), 38}};
  if (auto* remote = dynamic_cast<NetTreeControl*>(workspace->GetPage(4))) pages.push_back({"Remote", 4, remote, 0});
  // Two pages are enough to see a page made at its first paint: the places page goes first.
  workspace->SetSelection(2);
  qmtest::Settle(100);
  for (const Page& page : pages) EXPECT_EQ(baseList(page.tree), nullptr) << page.what;
  for (const Page& page : pages) {
    SCOPED_TRACE(page.what);
    workspace->SetSelection(page.index);
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return baseList(page.tree) != nullptr; }));
    if (page.pictures) EXPECT_EQ(baseList(page.tree)->GetImageCount(), page.pictures);
    else EXPECT_GT(baseList(page.tree)->GetImageCount(), 10);
  }
  // Rows as high as their pictures, not their text (a small face), are placed for the pictures
  // when these come, before any idle time, in a tree not painted yet.
  auto* late = new qmTreeCtrl(0, frame->GetWorkspace(), wxID_ANY, wxTR_HAS_BUTTONS);
  late->Hide();
  late->AssignFileIconListWhenShown();
  late->SetFont(wxFontInfo(5));
  const wxTreeItemId root = late->AddRoot("root", 0, 1);
  const wxTreeItemId file = late->AppendItem(root, "file", 2, 2, 0, nullptr);
  late->Expand(root);
  qmtest::Settle(50);
  EXPECT_EQ(baseList(late), nullptr);
  wxRect row;
  ASSERT_TRUE(late->GetBoundingRect(file, row));
  EXPECT_LT(row.y, 16) << "the rows are placed for the text first";
  // Asked for before any paint, the pictures come at once.
  ASSERT_NE(late->GetImageList(), nullptr);
  EXPECT_EQ(baseList(late)->GetImageCount(), 38);
  ASSERT_TRUE(late->GetBoundingRect(file, row));
  EXPECT_GE(row.height, 16);
  EXPECT_GE(row.y, 16);
  late->Destroy();
  qmtest::Settle(50);
}

TEST_F(MainSidePanesTest, SideNotebookPagesNotShownMakeTheirControlsWhenFirstShown) {
  // A dark theme, so that a control left with the toolkit's colours shows.
  using korThemes::ThemeLibrary;
  const bool madeLibrary = ThemeLibrary::GetPtr() == nullptr;
  if (madeLibrary) ThemeLibrary::Init(korThemes::Theme::MODE_EDITOR);
  ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
  frame->ApplyNewTheme();
  korThemes::korAuiNotebook* workspace = frame->GetWorkspace();
  ASSERT_NE(workspace, nullptr);
  ASSERT_EQ(workspace->GetSelection(), 2) << "the default layout shows the places page";
  qmOpenDocCtrl* open = frame->GetOpenDocPane();
  FavoriteExp* lists = frame->GetFavoritesPane();
  ASSERT_NE(open, nullptr);
  ASSERT_NE(lists, nullptr);
  // The open documents' tree is there from the start (it follows every view); its field is not.
  EXPECT_EQ(open->GetChildren().size(), 1u);
  EXPECT_TRUE(lists->GetChildren().empty());
  // Settings changed before the page shows are what its tree shows.
  qmConfig::Instance()->filesFavoriteFiles.clear();
  qmConfig::Instance()->filesFavoriteFiles.Add("/late.txt");
  wxCommandEvent update(qmEVT_UPDATEFAVORITES, -1);
  frame->GetEventHandler()->ProcessEvent(update);
  EXPECT_TRUE(lists->GetChildren().empty()) << "an update before the page shows makes nothing";
  struct Case {
    const char* what;
    size_t page;
    qmDeferredControls* pane;
    std::function<wxWindow*()> control;  // a control made late, read once made
  } cases[] = {{"Project", 0, dynamic_cast<qmDeferredControls*>(workspace->GetPage(0)),
                [&] { return static_cast<wxWindow*>(frame->GetProjectTree()); }},
               {"Open", 1, open, [&] { return open->GetComboBox()->GetParent(); }},
               {"Lists", 3, lists, [&] { return static_cast<wxWindow*>(lists->GetTree()); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.pane, nullptr);
    EXPECT_FALSE(c.pane->ControlsBuilt());
    workspace->SetSelection(c.page);
    qmtest::Settle(100);
    ASSERT_TRUE(c.pane->ControlsBuilt());
    wxWindow* control = c.control();
    // Placed inside the page as a pane made at once places it.
    const wxRect placed = control->GetRect();
    const wxSize page = workspace->GetPage(c.page)->GetClientSize();
    EXPECT_GT(placed.width, page.x / 2);
    EXPECT_GT(placed.height, 0);
    EXPECT_LE(placed.GetRight(), page.x);
    EXPECT_TRUE(control->IsShownOnScreen());
    // The theme came with it: a theme pass changes nothing of its colours.
    const wxColour background = control->GetBackgroundColour();
    frame->ApplyNewTheme();
    EXPECT_EQ(control->GetBackgroundColour(), background);
  }
  std::vector<wxString> shown;
  wxTreeItemIdValue cookie;
  qmTreeCtrl* tree = lists->GetTree();
  const wxTreeItemId favorites = tree->GetFirstChild(tree->GetRootItem(), cookie);
  for (wxTreeItemId item = tree->GetFirstChild(favorites, cookie); item.IsOk(); item = tree->GetNextChild(favorites, cookie))
    shown.push_back(tree->GetItemText(item));
  EXPECT_EQ(shown, std::vector<wxString>{"/late.txt"});
  if (madeLibrary) ThemeLibrary::Done();
}

TEST_F(MainSidePanesTest, FavoritesOfAListsPageNeverShownAreKeptAtClose) {
  // The pane stores what its tree holds; a tree not made yet holds what the settings hold.
  qmConfig* config = qmConfig::Instance();
  config->filesFavoriteFiles.clear();
  config->filesFavoriteFiles.Add("/one.txt");
  config->filesFavoriteFiles.Add("/folder/");
  config->filesFileList.clear();
  config->filesFileList.Add("G*");
  config->filesFileList.Add("/g.txt");
  const wxArrayString files = config->filesFavoriteFiles, groups = config->filesFileList;
  ASSERT_FALSE(frame->GetFavoritesPane()->ControlsBuilt());
  frame->SaveFavorites();
  EXPECT_EQ(config->filesFavoriteFiles, files);
  EXPECT_EQ(config->filesFileList, groups);
}

TEST_F(MainSidePanesTest, TagsFoundDialogIsMadeOnFirstUse) {
  const auto dialogs = [&] {
    int count = 0;
    for (wxWindow* child : frame->GetChildren()) count += dynamic_cast<TagsFound*>(child) != nullptr;
    return count;
  };
  EXPECT_EQ(dialogs(), 0);
  wxWindow* tags = frame->GetTagsFoundDialog();
  ASSERT_NE(dynamic_cast<TagsFound*>(tags), nullptr);
  EXPECT_FALSE(tags->IsShown());
  EXPECT_EQ(frame->GetTagsFoundDialog(), tags);
  EXPECT_EQ(dialogs(), 1);
}

TEST_F(MainSidePanesTest, AsciiTableIsDockedWithItsRowsAndControls) {
  AsciiTable* table = Table();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetId(), 20492);
  EXPECT_EQ(table->GetClassInfo()->GetClassName(), wxString("AsciiTable"));
  EXPECT_EQ(table->GetHeading()->GetId(), 5105);
  EXPECT_EQ(table->GetHeading()->GetLabel(), "Char Dec Hex #  Name  Ctrl Char");
  EXPECT_EQ(table->GetInsertButton()->GetId(), 1);
  EXPECT_EQ(table->GetInsertButton()->GetLabel(), "Insert Char");
  AsciiCtrl* list = table->GetList();
  EXPECT_EQ(list->GetClassInfo()->GetClassName(), wxString("AsciiCtrl"));
  EXPECT_EQ(list->GetItemCount(), 256u);
  EXPECT_EQ(list->GetSelection(), 0);
  ASSERT_EQ(list->GetRows().size(), 256u);
  EXPECT_EQ(list->GetRows()[65], "A \t65  \t41\t   \t   ");
  // The rows are as high as the theme's pane font plus 5 pixels.
  wxClientDC dc(table);
  dc.SetFont(list->GetFont());
  EXPECT_EQ(list->GetRowHeight(), dc.GetTextExtent("Py").y + 5);
  EXPECT_GT(list->GetRowHeight(), 10);
}

TEST_F(MainSidePanesTest, AsciiTableInsertsTheChosenCharacterAtTheCaret) {
  AsciiTable* table = Table();
  ASSERT_NE(table, nullptr);
  struct Case {
    int code;
    bool doubleClick;
    bool allowBefore;  // the setting as the test leaves it before the insert
    const char* saved;  // the file's bytes before " \xc3\xa9\n"
    bool allowAfter;
  } cases[] = {
      {0, false, true, "one", true},  // NUL is never inserted; the setting stays
      {0, true, false, "one", false},
      {65, false, false, "Aone", false},
      {9, true, false, "\tone", false},  // shown as a blank, inserted as a TAB
      {1, false, false, "\x01one", false},
      {128, true, true, "\xe2\x82\xac" "one", false},  // the byte read as Windows-1252
  };
  // A UTF-8 file, so that every inserted character has its bytes in it.
  const char* const kText = "one \xc3\xa9\n";
  int index = 0;
  for (const Case& c : cases) {
    const std::string name = "insert" + std::to_string(index++) + ".txt";
    qmDocument* doc = OpenFile(name, kText);
    ASSERT_NE(doc, nullptr) << c.code;
    qmtest::Settle(100);
    table->GetList()->SetSelection(c.code);
    qmConfig::Instance()->allowLowAscii = c.allowBefore;
    if (c.doubleClick)
      DoubleClick(*table);
    else
      PressInsert(*table);
    EXPECT_EQ(qmConfig::Instance()->allowLowAscii, c.allowAfter) << c.code;
    if (doc->IsModified()) ASSERT_TRUE(doc->Save());
    EXPECT_EQ(qmtest::ReadFile(dir + "/" + name), std::string(c.saved) + " \xc3\xa9\n") << c.code;
    manager->CloseDocuments(true);
    qmtest::Settle(100);
  }
}

TEST_F(MainSidePanesTest, AsciiTableInsertsNothingWithoutAnEditorView) {
  AsciiTable* table = Table();
  ASSERT_NE(table, nullptr);
  table->GetList()->SetSelection(65);
  qmConfig::Instance()->allowLowAscii = false;
  PressInsert(*table);
  DoubleClick(*table);
  EXPECT_FALSE(qmConfig::Instance()->allowLowAscii);
  EXPECT_EQ(wxDocManager::GetDocumentManager()->GetCurrentView(), nullptr);
}

// What the Favorite Files command's dialog shows and stores: the rows of the stored list, the
// buttons the open documents enable, and the list saved (and announced) only on OK.
TEST_F(MainSidePanesTest, FavoriteFilesDialogEditsTheStoredList) {
  const wxString first = wxString::FromUTF8(dir + "/first.txt");
  const wxString second = wxString::FromUTF8(dir + "/second.txt");
  auto press = [](wxDialog* dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(click);
  };
  auto enabled = [](wxDialog* dialog, int id) { return dialog->FindWindow(id)->IsEnabled(); };
  struct Case {
    const char* what;
    bool openDocuments;
    std::vector<wxString> stored;
    std::vector<wxString> shown;  // the Name column, in list order
    bool addEnabled;              // "Add Active File" and "+All Open Files"
    std::function<void(dlgFavoFil*)> act;
    int close;
    std::vector<wxString> saved;
    int updates;
  } cases[] = {
      {"nothing stored, nothing open", false, {}, {}, false, nullptr, wxID_OK, {}, 0},
      {"all open files added, then OK", true, {"/x/y/", "/c/a.txt"}, {"y", "a.txt"}, true,
       [&](dlgFavoFil* d) {
         press(d, 10358);
         press(d, 10357);  // the active file is in the list already
         EXPECT_EQ(d->GetList()->GetItemCount(), 4);
       },
       wxID_OK, {"/x/y/", "/c/a.txt", first, second}, 1},
      {"the same changes cancelled", true, {"/x/y/", "/c/a.txt"}, {"y", "a.txt"}, true,
       [&](dlgFavoFil* d) { press(d, 10358); }, wxID_CANCEL, {"/x/y/", "/c/a.txt"}, 0},
      {"a selected row removed", false, {"/x/y/", "/c/a.txt", "/c/b.txt"}, {"y", "a.txt", "b.txt"}, false,
       [&](dlgFavoFil* d) {
         d->GetList()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
         EXPECT_TRUE(enabled(d, 10360));
         EXPECT_TRUE(enabled(d, 10354));
         press(d, 10360);
       },
       wxID_OK, {"/x/y/", "/c/b.txt"}, 1},
  };
  for (const Case& c : cases) {
    manager->CloseDocuments(true);
    qmtest::Settle(100);
    if (c.openDocuments) {
      ASSERT_NE(OpenFile("second.txt", "two\n"), nullptr);
      ASSERT_NE(OpenFile("first.txt", "one\n"), nullptr);
    }
    wxArrayString stored;
    for (const wxString& entry : c.stored) stored.Add(entry);
    qmConfig::Instance()->filesFavoriteFiles = stored;
    int updates = 0;
    auto count = [&updates](wxCommandEvent& event) {
      ++updates;
      event.Skip();
    };
    frame->Bind(qmEVT_UPDATEFAVORITES, count);
    // The dialog runs modally as in the program; the checks and presses run inside its loop.
    int seen = 0;
    qmtest::ModalAnswers answers;
    wxTheApp->CallAfter([&] {
      auto* d = dynamic_cast<dlgFavoFil*>(wxWindow::FindWindowById(10352, frame));
      if (!d) return;
      ++seen;
      EXPECT_TRUE(d->IsModal()) << c.what;
      EXPECT_EQ(d->GetId(), 10352) << c.what;
      EXPECT_EQ(d->GetParent(), frame) << c.what;
      std::vector<wxString> shown;
      for (long i = 0; i < d->GetList()->GetItemCount(); ++i) shown.push_back(d->GetList()->GetItemText(i));
      EXPECT_EQ(shown, c.shown) << c.what;
      EXPECT_FALSE(enabled(d, 10354)) << c.what;  // Open and Remove wait for a selection
      EXPECT_FALSE(enabled(d, 10360)) << c.what;
      EXPECT_EQ(enabled(d, 10357), c.addEnabled) << c.what;
      EXPECT_EQ(enabled(d, 10358), c.addEnabled) << c.what;
      if (c.act) c.act(d);
      press(d, c.close);
      EXPECT_FALSE(d->IsModal()) << c.what << ": the button did not end the dialog";
      if (d->IsModal()) d->EndModal(wxID_CANCEL);
    });
    Command(ID_FAVORITE_FILES);
    EXPECT_EQ(seen, 1) << c.what;
    EXPECT_EQ(answers.titles, std::vector<wxString>{"Favorite Files"}) << c.what;
    qmtest::Settle(100);
    frame->Unbind(qmEVT_UPDATEFAVORITES, count);
    std::vector<wxString> saved(qmConfig::Instance()->filesFavoriteFiles.begin(),
                                qmConfig::Instance()->filesFavoriteFiles.end());
    EXPECT_EQ(saved, c.saved) << c.what;
    EXPECT_EQ(updates, c.updates) << c.what;
  }
}

// Remote favourites that cannot be had, opened together from the Favorite Files dialog, are named
// in one message once the last has answered: one whose account is gone, one whose download
// fails. The favourites pane and the project tree (the tree's host) name theirs too, and so does
// a recent remote file.
TEST_F(MainSidePanesTest, RemoteFavoritesAndRecentFilesThatCannotBeOpenedAreNamed) {
  qmtest::RecordingRemoteNetwork network;
  network.unknownAccounts = {"gone"};
  frame->SetRemoteNetwork(&network);
  wxArrayString stored;
  stored.Add("gone|ftp://h/pub/a.txt");
  stored.Add("acct|ftp://h/pub/b.txt");
  qmConfig::Instance()->filesFavoriteFiles = stored;
  qmtest::ModalAnswers answers;
  wxTheApp->CallAfter([&] {
    auto* d = dynamic_cast<dlgFavoFil*>(wxWindow::FindWindowById(10352, frame));
    if (!d) return;
    for (long i = 0; i < d->GetList()->GetItemCount(); ++i)
      d->GetList()->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxCommandEvent open(wxEVT_BUTTON, 10354);
    open.SetEventObject(d->FindWindow(10354));
    d->GetEventHandler()->ProcessEvent(open);
    if (d->IsModal()) d->EndModal(wxID_CANCEL);
  });
  Command(ID_FAVORITE_FILES);
  qmtest::Settle(200);
  ASSERT_EQ(network.downloads.size(), 1u);
  EXPECT_EQ(network.downloads[0].path, "/pub/b.txt");
  EXPECT_TRUE(answers.messages.empty()) << "named while the other favourite was awaited";
  qmtest::AnswerRemoteDownload(frame, network.downloads[0].requestId, "/pub/b.txt", false, wxString());
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0],
            "These remote files could not be opened:\n\n/pub/a.txt (account gone)\n"
            "The remote account is not known or cannot be used.\n\n/pub/b.txt (account acct)\n"
            "Error: 550 No such file or directory.");

  qmTreeCtrlHost().OpenRemote("gone", "ftp://h/pub/c.txt");
  qmtest::Settle(200);
  ASSERT_EQ(answers.messages.size(), 2u);
  EXPECT_EQ(answers.messages[1],
            "This remote file could not be opened:\n\n/pub/c.txt (account gone)\n\n"
            "The remote account is not known or cannot be used.");

  // A recent remote file: one whose account is gone is named; an address's path is fetched as
  // the server names the file.
  manager->AddRemoteFileToHistory("/pub/d.txt", "gone");
  EXPECT_TRUE(frame->HandleRemoteMRUFile(0));
  qmtest::Settle(200);
  ASSERT_EQ(answers.messages.size(), 3u);
  EXPECT_EQ(answers.messages[2],
            "This remote file could not be opened:\n\n/pub/d.txt (account gone)\n\n"
            "The remote account is not known or cannot be used.");
  manager->AddRemoteFileToHistory("ftp://h:21/pub/e%20f.txt", "acct");
  EXPECT_TRUE(frame->HandleRemoteMRUFile(0));
  qmtest::Settle(200);
  ASSERT_EQ(network.downloads.size(), 2u);
  EXPECT_EQ(network.downloads[1].account + " " + network.downloads[1].path, "acct /pub/e f.txt");
  qmtest::AnswerRemoteDownload(frame, network.downloads[1].requestId, "/pub/e f.txt", false, wxString());
  ASSERT_EQ(answers.messages.size(), 4u);
  EXPECT_EQ(answers.messages[3],
            "This remote file could not be opened:\n\n/pub/e f.txt (account acct)\n\nError:\n\n"
            "550 No such file or directory.");
  qmConfig::Instance()->filesFavoriteFiles.Clear();
  frame->SetRemoteNetwork(nullptr);
}

}  // namespace
