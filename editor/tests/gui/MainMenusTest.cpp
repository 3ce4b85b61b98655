// The main window's menu bar: the built-in menus with the keys of the GNOME key map, the
// generated submenus, the theme entries, translated labels, the tab context menu, a rebuild over
// a large key table, and File > Open reached with the mouse-free menu keys and with its key.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/translation.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "DialogProbe.h"
#include "GuiFocus.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "ThemeLibrary.h"
#include "commandid.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmKey.h"
#include "qmMain.h"
#include "qmfunc.h"

namespace {

// What the application's event filter does: catalogue ids known to the toolkit under a
// standard id arrive with that id.
class MenusNativeIds : public wxEventFilter {
 public:
  MenusNativeIds() { wxEvtHandler::AddFilter(this); }
  ~MenusNativeIds() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    event.SetId(wxReturnNativeId(event.GetId()));
    return Event_Skip;
  }
};

class MainMenusTest : public ::testing::Test {
 protected:
  qmDocManager* manager = nullptr;
  qmMain* frame = nullptr;
  wxKeyTab keys;

  void SetUp() override {
    qmConfig::Init("", "");
    // The GNOME key map's default keys.
    ASSERT_TRUE(LoadKeyTable(&keys, true, QM_KEYMAP_GNOME, qmConfig::Instance()->ConfigPath(true)));
    wxKeyTab::SetApplicationTable(&keys);
    manager = new qmDocManager;
  }
  void TearDown() override {
    if (frame) {
      wxTheApp->SetTopWindow(nullptr);
      frame->Destroy();
      qmtest::Settle(100);
    }
    delete manager;
    wxKeyTab::SetApplicationTable(nullptr);
  }
  qmMain* Open() {
    frame = qmCreateMainWindow(manager, true);
    if (frame) {
      wxTheApp->SetTopWindow(frame);
      qmtest::ShowOnScreen(frame, 300);
    }
    return frame;
  }
  wxMenu* TopMenu(const wxString& label) {
    wxMenuBar* bar = frame->GetMenuBar();
    const int index = bar ? bar->FindMenu(label) : wxNOT_FOUND;
    return index == wxNOT_FOUND ? nullptr : bar->GetMenu(static_cast<size_t>(index));
  }
  static wxMenu* SubMenu(wxMenu* menu, const wxString& label) {
    if (!menu) return nullptr;
    for (wxMenuItem* item : menu->GetMenuItems())
      if (item->GetItemLabel() == label) return item->GetSubMenu();
    return nullptr;
  }
};

// "label[id]" per item, "-" for a separator, "{n}" after a submenu of n entries.
std::string Items(wxMenu* menu) {
  std::string out;
  if (!menu) return "(none)";
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (!out.empty()) out += " | ";
    if (item->IsSeparator()) {
      out += "-";
      continue;
    }
    out += std::string(item->GetItemLabel().utf8_str());
    if (item->GetSubMenu())
      out += "{" + std::to_string(item->GetSubMenu()->GetMenuItemCount()) + "}";
    else
      out += "[" + std::to_string(item->GetId()) + "]";
  }
  return out;
}

}  // namespace

TEST_F(MainMenusTest, BuiltInMenusWithTheGnomeKeys) {
  ASSERT_TRUE(Open());
  wxMenuBar* bar = frame->GetMenuBar();
  ASSERT_TRUE(bar);
  ASSERT_EQ(bar->GetMenuCount(), 9u);
  EXPECT_EQ(bar->GetMenuLabel(0), "&File");
  EXPECT_EQ(bar->GetMenuLabel(8), "&Help");

  // File ends with the recent projects, a separator and Exit with its key.
  wxMenu* file = TopMenu("File");
  ASSERT_TRUE(file);
  const wxMenuItemList& fileItems = file->GetMenuItems();
  ASSERT_GE(fileItems.size(), 3u);
  wxMenuItem* exit = fileItems.back();
  EXPECT_EQ(exit->GetItemLabel(), "E&xit\tCtrl+Q");
  EXPECT_EQ(exit->GetId(), ID_APP_EXIT);
  EXPECT_TRUE(file->FindItemByPosition(fileItems.size() - 2)->IsSeparator());
  EXPECT_EQ(file->FindItemByPosition(fileItems.size() - 3)->GetItemLabel(), "Recent Projects");
  const std::string head = "&New File\tCtrl+N[30115] | New C&ustom...\tCtrl+Shift+N[30855] | &Open...\tCtrl+O[30116] | ";
  EXPECT_EQ(Items(file).substr(0, head.size()), head);

  // Copy carries the toolkit's id and its key; Preferences its fixed key.
  wxMenu* edit = TopMenu("Edit");
  wxMenu* holder = nullptr;
  wxMenuItem* copy = bar->FindItem(wxID_COPY, &holder);
  ASSERT_TRUE(copy);
  EXPECT_EQ(holder, edit);
  EXPECT_EQ(copy->GetItemLabel(), "&Copy\tCtrl+C");
  EXPECT_EQ(bar->FindItem(ID_EDIT_COPY), nullptr);
  for (int id : {wxID_CUT, wxID_PASTE, wxID_SELECTALL}) EXPECT_TRUE(bar->FindItem(id)) << id;
  wxMenuItem* prefs = bar->FindItem(wxID_PREFERENCES);
  ASSERT_TRUE(prefs);
  EXPECT_EQ(prefs->GetItemLabel(), "P&references...\tCtrl+,");
  std::unique_ptr<wxAcceleratorEntry> prefsKey(prefs->GetAccel());
  ASSERT_TRUE(prefsKey);
  EXPECT_EQ(prefsKey->GetKeyCode(), ',');
  EXPECT_EQ(bar->FindItem(ID_CLIPBOARD_1)->GetKind(), wxITEM_CHECK);
  EXPECT_EQ(bar->FindItem(ID_FILE_NEW_CUSTOM)->GetKind(), wxITEM_NORMAL);
  EXPECT_FALSE(copy->GetBitmap().IsOk()) << "menu items show no pictures";

  // The generated submenus: histories registered, conversions with the line terminators first,
  // the lists of later code empty, nothing after a placeholder.
  EXPECT_EQ(Items(SubMenu(file, "Convert To")).substr(0, 19), "Line Terminator{3} ");
  EXPECT_GT(SubMenu(file, "Convert To")->GetMenuItemCount(), 5u);
  EXPECT_GT(SubMenu(TopMenu("View"), "View As (File Encoding)")->GetMenuItemCount(), 4u);
  EXPECT_EQ(Items(SubMenu(TopMenu("View"), "&View As (Highlighting File Type)")), "");
  EXPECT_EQ(frame->GetViewAsMenu(), SubMenu(TopMenu("View"), "&View As (Highlighting File Type)"));
  EXPECT_EQ(frame->GetToolbarsMenu(), SubMenu(SubMenu(TopMenu("View"), "Toolbars / Windows"), "&Toolbars"));
  wxMenu* scripting = SubMenu(TopMenu("Tools"), "Scr&ipting");
  ASSERT_EQ(scripting->GetMenuItemCount(), 3u) << Items(scripting);
  EXPECT_EQ(scripting->FindItemByPosition(0)->GetId(), ID_SCRIPTS);
  EXPECT_EQ(scripting->FindItemByPosition(2)->GetId(), CG_ID_VIEW_SCRIPTLIST);
  // (the files earlier tests of this process left in the list do not count)
  while (manager->GetHistoryFilesCount() > 0) manager->RemoveFileFromHistory(0);
  manager->AddFileToHistory("/tmp/one.txt");
  EXPECT_EQ(SubMenu(file, "Recent F&iles")->GetMenuItemCount(), 1u);
  frame->CreateMenuBar();
  file = TopMenu("File");
  EXPECT_EQ(SubMenu(file, "Recent F&iles")->GetMenuItemCount(), 1u) << "a rebuild registers the new menu";

  // The tab context menu reads the context-menu model's "File Tabs".
  std::unique_ptr<wxMenu> tabs(frame->BuildTabMenu(0));
  EXPECT_NE(tabs->FindItem(ID_FILE_CLOSE), nullptr);
  EXPECT_NE(tabs->FindItem(ID_FILE_CONVERT_TOCRLF), nullptr);
  EXPECT_EQ(frame->GetPopupMenuName(), "File Tabs");
}

TEST_F(MainMenusTest, ChordsPlaceholdersAndAnEmptyModel) {
  ASSERT_TRUE(Open());
  _wxKeyCommand chord;
  ASSERT_TRUE(qmKeyCommandFromText("Ctrl+K,Ctrl+D", ID_WORDCOUNT, chord));
  keys.AddKeyCommand(chord, false);
  MenuStructList menus;
  ASSERT_TRUE(qmReadMenuText("P \"&Top\"\n"
                             "  M \"&Word Count\", ID_WORDCOUNT\n"
                             "  M \"Stays\", ID_FILE_NEW\n"
                             "  M \"\", ID_FILE_SAVE\n"  // no label: no entry
                             "  M \"Odd kind\", 12345\n"
                             "  P \"Conv\"\n"
                             "    M \"Before\", ID_FILE_OPEN\n"
                             "    M \"To\", ID_FILE_CONVERT_START\n"
                             "    LM \"After\", ID_FILE_CLOSE\n"
                             "  LM \"Unknown name\", ID_NO_SUCH_COMMAND\n",
                             menus));
  menus[0].children[3].kind = 'Z';  // a kind letter no menu knows: normal item
  frame->UpdateMenubar(menus);
  wxMenu* top = TopMenu("Top");
  ASSERT_TRUE(top);
  EXPECT_EQ(Items(top), "&Word Count (Ctrl+K, Ctrl+D)[" + std::to_string(ID_WORDCOUNT) + "] | Stays\tCtrl+N[30115] | Odd kind[12345] | Conv{" +
                            std::to_string(SubMenu(top, "Conv")->GetMenuItemCount()) + "} | Unknown name[0]");
  wxMenu* conv = SubMenu(top, "Conv");
  EXPECT_EQ(conv->FindItemByPosition(0)->GetItemLabel(), "Line Terminator");
  EXPECT_EQ(conv->FindItemByPosition(1)->GetItemLabel(), "Before\tCtrl+O");
  std::unique_ptr<wxAcceleratorEntry> chordKey(top->FindItem(ID_WORDCOUNT)->GetAccel());
  EXPECT_FALSE(chordKey) << "a chord gives the item no one-key accelerator";
  EXPECT_EQ(conv->FindItem(ID_FILE_CLOSE), nullptr) << "a placeholder ends its submenu";
  EXPECT_EQ(top->FindItem(ID_FILE_SAVE), nullptr);

  // wxMenuAppend: the three kinds, and nothing for another letter, no menu or no label.
  wxMenu own;
  EXPECT_EQ(frame->wxMenuAppend(&own, 1, "c", 'C')->GetKind(), wxITEM_CHECK);
  EXPECT_EQ(frame->wxMenuAppend(&own, 2, "r", 'R')->GetKind(), wxITEM_RADIO);
  EXPECT_EQ(frame->wxMenuAppend(&own, 3, "m", 'M')->GetKind(), wxITEM_NORMAL);
  EXPECT_EQ(frame->wxMenuAppend(&own, 4, "x", 'X'), nullptr);
  EXPECT_EQ(frame->wxMenuAppend(&own, 5, "", 'M'), nullptr);
  EXPECT_EQ(frame->wxMenuAppend(nullptr, 6, "m", 'M'), nullptr);
  EXPECT_EQ(own.GetMenuItemCount(), 3u);

  // An empty model leaves the window without a menu bar; the built-in one comes back.
  frame->UpdateMenubar(MenuStructList());
  EXPECT_EQ(frame->GetMenuBar(), nullptr);
  frame->AddThemesToMenuBar();  // nothing to do without a bar
  ASSERT_TRUE(frame->wxLoadMenu(qmBuiltinMenuBarText()));
  frame->CreateMenuBar();
  ASSERT_TRUE(frame->GetMenuBar());
  EXPECT_EQ(frame->GetMenuBar()->GetMenuCount(), 9u);
}

TEST_F(MainMenusTest, ThemeEntries) {
  using korThemes::ThemeLibrary;
  const bool made = ThemeLibrary::GetPtr() == nullptr;
  if (made) ThemeLibrary::Init(korThemes::Theme::MODE_EDITOR);
  ThemeLibrary* library = ThemeLibrary::Get();
  const size_t before = library->size();
  std::vector<ThemeLibrary::iterator> added;
  for (size_t i = before; i < 30; ++i) added.push_back(library->Add("Theme " + std::to_string(i), false));
  ASSERT_EQ(library->size(), 30u);
  ASSERT_TRUE(Open());
  wxMenu* themes = nullptr;
  ASSERT_TRUE(frame->GetMenuBar()->FindItem(ID_VIEW_THEMES_MANAGE_THEMES, &themes));
  for (int round = 0; round < 2; ++round) {
    frame->AddThemesToMenuBar();
    ASSERT_EQ(themes->GetMenuItemCount(), 2u + 25u) << "round " << round;
    EXPECT_TRUE(themes->FindItemByPosition(1)->IsSeparator());
    auto it = library->begin();
    for (int i = 0; i < 25; ++i, ++it) {
      wxMenuItem* item = themes->FindItemByPosition(2 + static_cast<size_t>(i));
      EXPECT_EQ(item->GetId(), 32000 + i);
      EXPECT_EQ(item->GetKind(), wxITEM_CHECK);
      EXPECT_EQ(item->GetItemLabel(), wxString::FromUTF8((*it)->name_));
    }
  }
  for (auto it = added.rbegin(); it != added.rend(); ++it) library->Delete(*it);
  if (made) ThemeLibrary::Done();
}

TEST_F(MainMenusTest, TranslatedLabelsKeepTheirAccelerator) {
  if (!qmtest::HaveProgram("msgfmt")) GTEST_SKIP() << "msgfmt is a test dependency";
  const std::string dir = qmtest::MakeTempDir("menucat");
  qmtest::Shell("mkdir -p '" + dir + "/de/LC_MESSAGES'");
  qmtest::WriteFile(dir + "/menus.po",
                    "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                    "msgid \"&File\"\nmsgstr \"&Datei\"\n\n"
                    "msgid \"&Open...\"\nmsgstr \"\xC3\x96&ffnen...\"\n\n"
                    "msgid \"Go\\\\tCtrl+J\"\nmsgstr \"Los\\\\tCtrl+J\"\n");
  ASSERT_EQ(qmtest::Run({"msgfmt", "-o", dir + "/de/LC_MESSAGES/qmmenutest.mo", dir + "/menus.po"}).exitCode, 0);
  ASSERT_TRUE(Open());
  wxTranslations* saved = wxTranslations::Get();
  ASSERT_EQ(saved, nullptr) << "the tests run without a catalogue";
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(dir));
  auto* translations = new wxTranslations;
  translations->SetLanguage("de");
  wxTranslations::Set(translations);
  ASSERT_TRUE(translations->AddCatalog("qmmenutest"));

  EXPECT_TRUE(frame->wxLoadMenu("P \"&File\"\n M \"&Open...\", ID_FILE_OPEN\n LM \"Go\\tCtrl+J\", 31999\n"));
  frame->CreateMenuBar();
  wxTranslations::Set(nullptr);
  wxMenuBar* bar = frame->GetMenuBar();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->GetMenuLabel(0), "&Datei");
  EXPECT_EQ(Items(bar->GetMenu(0)), "\xC3\x96&ffnen...\tCtrl+O[30116] | Los\tCtrl+J[31999]");
  std::unique_ptr<wxAcceleratorEntry> accel(bar->FindItem(31999)->GetAccel());
  ASSERT_TRUE(accel);
  EXPECT_EQ(accel->GetKeyCode(), 'J');
  EXPECT_EQ(accel->GetFlags(), wxACCEL_CTRL);
}

// A rebuild over 1,000 key bindings reads the table once, however many items ask for a key.
TEST_F(MainMenusTest, RebuildReadsTheKeyTableOnce) {
  ASSERT_TRUE(Open());
  std::vector<_wxKeyCommand> bindings(1000);
  wxString text = "P \"Many\"\n";
  for (int i = 0; i < 1000; ++i) {
    bindings[i].id = 22000 + i;
    bindings[i].first.command = 1;
    bindings[i].first.key = 'A' + i % 26;
    bindings[i].second.key = i >= 26 ? '0' + i / 26 % 10 : 0;
    text << "  M \"Command " << i << "\", " << (22000 + i) << "\n";
  }
  size_t reads = 0, sources = 0;
  frame->SetMenuKeySource([&] {
    ++sources;
    size_t next = 0;
    return qmMenuKeyTexts([&, next](const _wxKeyCommand*& binding) mutable {
      ++reads;
      if (next >= bindings.size()) return false;
      binding = &bindings[next++];
      return true;
    });
  });
  ASSERT_TRUE(frame->wxLoadMenu(text));
  frame->CreateMenuBar();
  EXPECT_EQ(sources, 1u);
  EXPECT_EQ(reads, 1001u) << "each binding once, and the end";
  wxMenu* many = TopMenu("Many");
  ASSERT_TRUE(many);
  ASSERT_EQ(many->GetMenuItemCount(), 1000u);
  EXPECT_EQ(many->FindItemByPosition(0)->GetItemLabel(), "Command 0\tCtrl+A");
  EXPECT_EQ(many->FindItemByPosition(27)->GetItemLabel(), "Command 27 (Ctrl+B, 1)");
  frame->SetMenuKeySource(nullptr);
}

TEST_F(MainMenusTest, FileOpenFromTheMenuAndItsKey) {
  if (!qmtest::HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is a test dependency";
  MenusNativeIds filter;
  ASSERT_TRUE(Open());
  frame->InitAcceleratorTable();
  // The open command's file dialog, answered as cancelled.
  struct CountingDialogs : qmOpenDialogs {
    int shown = 0;
    wxArrayString FileSelectorExMultiple(const wxString&, const wxString&, const wxString&, int*, const wxString&,
                                         int, wxWindow*, qmFileOptions*) override {
      ++shown;
      return wxArrayString();
    }
  } openDialogs;
  qmSetOpenDialogs(&openDialogs);
  int& dialogs = openDialogs.shown;

  // A click on "File" opens the menu; the third item down is "&Open...".
  qmtest::TakeInputFocus(frame);
  qmtest::Settle(200);
  ASSERT_TRUE(frame->GetMenuBar());
  const wxPoint clientTop = frame->ClientToScreen(wxPoint(0, 0));
  const int barHeight = frame->GetMenuBar()->GetSize().y > 0 ? frame->GetMenuBar()->GetSize().y : 20;
  const int fileX = frame->GetScreenPosition().x + 20, fileY = clientTop.y - barHeight / 2;
  qmtest::Run({"xdotool", "mousemove", std::to_string(fileX), std::to_string(fileY), "click", "1"});
  qmtest::Settle(400);
  qmtest::ScreenshotIfAsked();  // the open File menu
  qmtest::Run({"xdotool", "key", "Down", "Down", "Down", "Return"});
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return dialogs == 1; }, std::chrono::milliseconds(5000)))
      << "the open dialog from the menu";
  qmtest::Settle(300);

  qmtest::TakeInputFocus(frame);
  qmtest::Settle(200);
  qmtest::Run({"xdotool", "key", "--clearmodifiers", "ctrl+o"});
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return dialogs == 2; }, std::chrono::milliseconds(5000)))
      << "the open dialog from Ctrl+O";
  qmSetOpenDialogs(nullptr);
  qmtest::Settle(200);
}
