// The menu text format, the built-in menus, the menu models with their files, and the key texts
// of menu items.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <wx/filename.h>

#include "QmTest.h"
#include "commandid.h"
#include "qmConfig.h"
#include "qmKey.h"
#include "qmMenuConfig.h"
#include "qmMenuText.h"
#include "qmfunc.h"

namespace {

// "label|name|style|kind|position" and the children in braces, siblings joined by "; ".
std::string Dump(const MenuStruct& n);
std::string Dump(const MenuStructList& list) {
  std::string out;
  for (const MenuStruct& n : list) out += (out.empty() ? "" : "; ") + Dump(n);
  return out;
}
std::string Dump(const MenuStruct& n) {
  std::string out = std::string(n.label.utf8_str()) + "|" + std::string(n.name.utf8_str()) + "|" +
                    std::string(n.style.utf8_str()) + "|" + std::string(1, static_cast<char>(n.kind)) + "|" +
                    std::to_string(n.position);
  if (!n.children.empty()) out += "{" + Dump(n.children) + "}";
  return out;
}

const MenuStruct* Child(const MenuStruct& n, const wxString& label) {
  for (const MenuStruct& c : n.children)
    if (c.label == label) return &c;
  return nullptr;
}

// Every node of a tree, depth first.
void Walk(const MenuStructList& list, const std::function<void(const MenuStructList&, const MenuStruct&)>& visit) {
  for (const MenuStruct& n : list) {
    visit(list, n);
    Walk(n.children, visit);
  }
}

}  // namespace

TEST(MenuText, ReadsOneLine) {
  struct Case {
    const char* line;
    bool read;
    const char* label;
    wxChar kind;
    bool last;
    const char* name;
  } cases[] = {
      {"M \"&Open...\", ID_FILE_OPEN", true, "&Open...", 'M', false, "ID_FILE_OPEN"},
      // A second quote after the closing one, before the comma, is ignored.
      {"M \"Open\" \"x\", ID_FILE_OPEN", true, "Open", 'M', false, "ID_FILE_OPEN"},
      {"M 'it''s', ID_X", true, "it", 'M', false, "ID_X"},
      // The closing letter with no blank before the kind letter and the quote.
      {"LP\"Sub\"", true, "Sub", 'P', true, ""},
      {"  LC \"Check\" ,  ID_C  trailing words", true, "Check", 'C', true, "ID_C"},
      // An unquoted label keeps the blanks before its comma.
      {"M Some label  , ID_X", true, "Some label  ", 'M', false, "ID_X"},
      // Without a comma the rest of the line is the label and there is no id name.
      {"M no comma here ID_Y", true, "no comma here ID_Y", 'M', false, ""},
      {"M \"unclosed, ID_Z", true, "unclosed, ID_Z", 'M', false, ""},
      {"M ,ID_C", true, "", 'M', false, "ID_C"},
      {"M \"a\",", true, "a", 'M', false, ""},
      {"M \"\", ID_E", true, "", 'M', false, "ID_E"},
      // Separators name "ID_SEPARATOR" with or without the closing letter.
      {"S", true, "", 'S', false, "ID_SEPARATOR"},
      {"  LS", true, "", 'S', true, "ID_SEPARATOR"},
      {"S \"x\", ID_OTHER", true, "x", 'S', false, "ID_OTHER"},
      // The letter after "L" is the kind, even a blank.
      {"L M \"x\", ID", true, "M \"x\"", ' ', true, "ID"},
      {"X \"odd\", ID_ODD", true, "odd", 'X', false, "ID_ODD"},
      {"\tM\t\"tab\"\t,\tID_T\tmore", true, "tab", 'M', false, "ID_T"},
      {"P \"\"", true, "", 'P', false, ""},
      // Lines that are not read.
      {"", false, "", ' ', false, ""},
      {"   \t ", false, "", ' ', false, ""},
      {"L", false, "", ' ', false, ""},
      {"   L", false, "", ' ', false, ""},
  };
  for (const Case& c : cases) {
    wxString label = "stale", name = "stale";
    wxChar kind = '?';
    bool last = !c.last;
    const bool read = wxReadMenuLine(wxString::FromUTF8(c.line), label, kind, last, name);
    ASSERT_EQ(read, c.read) << c.line;
    if (!read) continue;
    EXPECT_EQ(label, wxString::FromUTF8(c.label)) << c.line;
    EXPECT_EQ(kind, c.kind) << c.line;
    EXPECT_EQ(last, c.last) << c.line;
    EXPECT_EQ(name, wxString::FromUTF8(c.name)) << c.line;
  }
}

TEST(MenuText, SubmenusBlankNodesAndTheTopLevel) {
  const std::string text =
      "M \"Stray\", ID_STRAY\n"       // before the first menu: skipped
      "LP \"One\"\n"                  // the closing letter does nothing at the top level
      "  M \"A\", ID_A\n"
      "  P \"\"\n"                    // a blank node; the lines after it stay in "One"
      "  M \"B\", ID_B\n"
      "  M \"\", ID_EMPTY\n"          // a blank node too
      "  LP\"Inner\"\n"               // closes "One" after its own body
      "    LM \"C\", ID_C\n"
      "S\n"                           // between menus: skipped
      "P \"Two\"\n"
      "  Q \"Odd\", ID_Q\n"
      "  LS\n"
      "P \"Three\"\n"
      "  M \"Unclosed\", ID_U\n";     // the text ends the menu
  MenuStructList menus;
  ASSERT_TRUE(qmReadMenuText(wxString::FromUTF8(text), menus));
  EXPECT_EQ(Dump(menus),
            "One|One|Menu|P|0{A|ID_A|Item|M|0; ||| |1; B|ID_B|Item|M|2; ||| |3; "
            "Inner||Menu|P|4{C|ID_C|Item|M|0}}; "
            "Two|Two|Menu|P|1{Odd|ID_Q|Item|Q|0; Separator|ID_SEPARATOR|Sep|S|1}; "
            "Three|Three|Menu|P|2{Unclosed|ID_U|Item|M|0}");

  // The same text with CR, CR LF and LF line ends, and with empty lines, reads alike.
  const std::string lf = Dump(menus);
  for (const char* eol : {"\r", "\r\n", "\n\n", "\r\n\r\n", "\n\r"}) {
    std::string other;
    for (char ch : text) other += ch == '\n' ? std::string(eol) : std::string(1, ch);
    MenuStructList read;
    ASSERT_TRUE(qmReadMenuText(wxString::FromUTF8(other), read));
    EXPECT_EQ(Dump(read), lf) << "line ends of " << std::string(eol).size() << " characters";
  }

  // An empty text leaves the menus as they were.
  EXPECT_FALSE(qmReadMenuText(wxString(), menus));
  EXPECT_EQ(Dump(menus), lf);
  // A text without a menu line gives no menus.
  EXPECT_TRUE(qmReadMenuText("M \"x\", ID_X\n", menus));
  EXPECT_TRUE(menus.empty());
}

TEST(MenuText, BackslashTBecomesTheAcceleratorTab) {
  EXPECT_EQ(qmTreatMenuLabel("Do it\\tCtrl+J"), "Do it\tCtrl+J");
  EXPECT_EQ(qmTreatMenuLabel("a\\tb\\tc"), "a\tb\tc");
  EXPECT_EQ(qmTreatMenuLabel("C:\\temp"), "C:\temp");  // as the format says: every pair
  EXPECT_EQ(qmTreatMenuLabel(""), "");
  MenuStructList menus;
  ASSERT_TRUE(qmReadMenuText("P \"F\"\n LM \"Go\\tAlt+G\", ID_GOTO", menus));
  ASSERT_EQ(menus[0].children.size(), 1u);
  EXPECT_EQ(menus[0].children[0].label, "Go\tAlt+G");
}

TEST(MenuText, BuiltInMenuBar) {
  MenuStructList menus;
  ASSERT_TRUE(qmReadMenuText(qmBuiltinMenuBarText(), menus));
  std::vector<std::string> tops;
  for (const MenuStruct& m : menus) tops.push_back(std::string(m.label.utf8_str()));
  EXPECT_EQ(tops, (std::vector<std::string>{"&File", "&Edit", "&Search", "&Project", "&View", "F&ormat", "Co&lumn",
                                            "&Tools", "&Help"}));
  // The File menu ends with the recent lists, a separator and Exit.
  const MenuStructList& file = menus[0].children;
  ASSERT_GE(file.size(), 4u);
  EXPECT_EQ(file[file.size() - 4].label, "Recent Remote Files");
  EXPECT_EQ(file[file.size() - 3].label, "Recent Projects");
  EXPECT_EQ(file[file.size() - 2].style, "Sep");
  EXPECT_EQ(file.back().name, "ID_APP_EXIT");
  EXPECT_EQ(file.back().label, "E&xit");
  const MenuStruct* prefs = Child(menus[1], "P&references...");
  ASSERT_TRUE(prefs);
  EXPECT_EQ(prefs->name, "wxID_PREFERENCES");
  EXPECT_EQ(Child(menus[1], "&Copy")->name, "ID_EDIT_COPY");
  const MenuStruct* themes = Child(menus[4], "The&mes");
  ASSERT_TRUE(themes);
  EXPECT_EQ(Dump(*themes), "The&mes||Menu|P|0{&Manage Themes...|ID_VIEW_THEMES_MANAGE_THEMES|Item|M|0; "
                           "Separator|ID_SEPARATOR|Sep|S|1}");

  // Every entry is read whole: a known command, no blank node, and each placeholder of a
  // generated submenu is the last of its list.
  std::set<std::string> placeholders;
  size_t items = 0, checks = 0;
  Walk(menus, [&](const MenuStructList& siblings, const MenuStruct& n) {
    EXPECT_FALSE(n.style.empty()) << Dump(n);
    if (n.style != "Item") return;
    ++items;
    if (n.kind == 'C') ++checks;
    EXPECT_NE(wxStrToId(n.name), 0) << n.name;
    if (qmMenuPlaceholderOf(wxStrToId(n.name)) != qmMenuPlaceholder::None) {
      placeholders.insert(std::string(n.name.utf8_str()));
      EXPECT_EQ(&n, &siblings.back()) << n.name;
    }
  });
  EXPECT_EQ(placeholders, (std::set<std::string>{"ID_FILE_MRU_FILE1", "ID_REMOTE_MRU_FILE1", "ID_PROJFILE_MRU_FILE1",
                                                 "ID_FILE_CONVERT_START", "ID_VIEW_TOOLBAR1", "ID_VIEW_AS_FILETYPE1",
                                                 "ID_FILE_VIEWENCODING_START", "ID_SCRIPT_FILE1"}));
  EXPECT_GT(items, 200u);
  EXPECT_GT(checks, 50u);
}

TEST(MenuText, BuiltInContextMenu) {
  qmMenuModels models;
  ASSERT_TRUE(models.wxLoadPopupMenu(qmBuiltinPopupMenuText()));
  const MenuStruct* root = models.GetViewPopupMenu();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->label, "&Edit");
  ASSERT_FALSE(root->children.empty());
  const MenuStruct& tabs = root->children.back();
  EXPECT_EQ(tabs.label, "File Tabs");
  EXPECT_EQ(tabs.style, "Menu");
  const MenuStruct* convert = Child(tabs, "Convert To");
  ASSERT_TRUE(convert);
  ASSERT_EQ(convert->children.size(), 1u);
  EXPECT_EQ(convert->children[0].name, "ID_FILE_CONVERT_START");
  EXPECT_EQ(tabs.children.back().name, "ID_FILE_PRINT");
  // A second menu in the text replaces the first.
  ASSERT_TRUE(models.wxLoadPopupMenu("P \"A\"\n LM \"x\", ID_X\nP \"B\"\n LM \"y\", ID_Y"));
  EXPECT_EQ(models.GetViewPopupMenu()->label, "B");
}

TEST(MenuText, ModelsAreDeepCopies) {
  qmMenuModels models;
  MenuStructList source;
  ASSERT_TRUE(qmReadMenuText(qmBuiltinMenuBarText(), source));
  const std::string before = Dump(source);
  models.SetMenubars(source);
  MenuStructList& model = models.GetMenubars();
  EXPECT_EQ(Dump(model), before);
  // No node of the model is a node of the source.
  std::set<const MenuStruct*> sourceNodes, modelNodes;
  Walk(source, [&](const MenuStructList&, const MenuStruct& n) { sourceNodes.insert(&n); });
  Walk(model, [&](const MenuStructList&, const MenuStruct& n) { modelNodes.insert(&n); });
  EXPECT_EQ(sourceNodes.size(), modelNodes.size());
  for (const MenuStruct* n : modelNodes) EXPECT_EQ(sourceNodes.count(n), 0u);
  source[0].children[0].label = "changed";
  source.pop_back();
  EXPECT_EQ(Dump(model), before);

  // Copying from inside the model itself keeps the copy whole.
  models.SetMenubars(models.GetMenubars());
  EXPECT_EQ(Dump(models.GetMenubars()), before);
  MenuStruct& file = models.GetMenubars()[0];
  const std::string ftp = Dump(Child(file, "FTP")->children);
  models.SetMenuItems(file, *Child(file, "FTP"));
  EXPECT_EQ(Dump(file.children), ftp);
  models.DeleteMenuItems(file);
  EXPECT_TRUE(file.children.empty());
  models.DeleteMenubars();
  EXPECT_TRUE(models.GetMenubars().empty());

  // The context menu: a copy, and nothing happens for no node.
  MenuStruct popup;
  popup.label = "P";
  popup.children.resize(2);
  models.SetPopupMenu(&popup);
  ASSERT_TRUE(models.GetViewPopupMenu());
  EXPECT_NE(models.GetViewPopupMenu(), &popup);
  EXPECT_NE(&models.GetViewPopupMenu()->children[0], &popup.children[0]);
  models.SetPopupMenu(nullptr);
  ASSERT_TRUE(models.GetViewPopupMenu());
  EXPECT_EQ(models.GetViewPopupMenu()->children.size(), 2u);
  models.DeletePopupMenu();
  EXPECT_EQ(models.GetViewPopupMenu(), nullptr);
}

namespace {

// A menu file in memory: which paths were asked for, and what was written.
struct MenuFileLog {
  std::vector<std::string> made;  // "path xml|read"
  bool parses = true;
  bool flushes = true;
  MenuStructList onDisk;
  std::string written;
};

class FakeMenubarFile : public MenubarCfgFile {
 public:
  FakeMenubarFile(MenuFileLog& log) : log_(log) {}
  bool ParseMenubars() override {
    if (log_.parses) menus_ = log_.onDisk;
    return log_.parses;
  }
  const MenuStructList& GetMenubars() override { return menus_; }
  void SetMenubars(const MenuStructList& menus) override { menus_ = menus; }
  bool FlushMenubarCfg() override {
    log_.written = Dump(menus_);
    return log_.flushes;
  }

 private:
  MenuFileLog& log_;
  MenuStructList menus_;
};

class FakePopupFile : public PopupMenuCfgFile {
 public:
  FakePopupFile(MenuFileLog& log) : log_(log) {}
  bool ParseMenus() override {
    if (log_.parses && !log_.onDisk.empty()) menu_ = log_.onDisk[0];
    return log_.parses;
  }
  const MenuStruct* GetMenu() override { return &menu_; }
  void SetMenu(const MenuStruct* menu) override { menu_ = menu ? *menu : MenuStruct(); }
  bool FlushPopupMenuCfg() override {
    log_.written = Dump(menu_);
    return log_.flushes;
  }

 private:
  MenuFileLog& log_;
  MenuStruct menu_;
};

class FolderModels : public qmMenuModels {
 public:
  explicit FolderModels(const std::string& dir) : dir_(wxString::FromUTF8(dir) + "/") {}
  wxString MenuConfigDir() const override { return dir_; }

 private:
  wxString dir_;
};

// Registers the fake file formats for one test.
struct FakeMenuFormats {
  MenuFileLog log;
  FakeMenuFormats() {
    MenubarCfgFile::SetFactory([this](const wxString& path, bool xml) -> std::unique_ptr<MenubarCfgFile> {
      log.made.push_back(std::string(wxFileName(path).GetFullName().utf8_str()) + (xml ? " xml" : " read"));
      return std::make_unique<FakeMenubarFile>(log);
    });
    PopupMenuCfgFile::SetFactory([this](const wxString& path, bool xml) -> std::unique_ptr<PopupMenuCfgFile> {
      log.made.push_back(std::string(wxFileName(path).GetFullName().utf8_str()) + (xml ? " xml" : " read"));
      return std::make_unique<FakePopupFile>(log);
    });
  }
  ~FakeMenuFormats() {
    MenubarCfgFile::SetFactory(nullptr);
    PopupMenuCfgFile::SetFactory(nullptr);
  }
};

}  // namespace

TEST(MenuText, WithoutFileFormatsTheBuiltInMenusServeAndFlushesFail) {
  const std::string dir = qmtest::MakeTempDir("menus");
  qmtest::WriteFile(dir + "/Qmx.mb0", "<menus/>");
  FolderModels models(dir);
  models.LoadMenu();
  models.LoadPopupMenu();
  EXPECT_EQ(models.GetMenubars().size(), 9u);
  ASSERT_TRUE(models.GetViewPopupMenu());
  EXPECT_EQ(models.GetViewPopupMenu()->label, "&Edit");
  EXPECT_FALSE(models.FlushMenubarCfg());
  EXPECT_FALSE(models.FlushPopupMenuCfg());
  EXPECT_EQ(models.GetMenuPath(), wxString::FromUTF8(dir) + "/Qmx.mb0");
}

TEST(MenuText, ChoosesTheMenuFile) {
  qmConfig* config = qmConfig::Instance();
  const wxString savedName = config->lastMenuConfig;
  MenuStructList disk;
  ASSERT_TRUE(qmReadMenuText("P \"Disk\"\n LM \"x\", ID_X", disk));
  struct Case {
    const char* name;     // "LastMenuConfig"
    bool namedFile;       // <name>.mb1 exists
    bool defaultFile;     // Qmx.mb0 exists
    bool parses;
    const char* made;     // file objects made while loading
    const char* firstTop; // the model's first menu
  } cases[] = {
      {"Mine", true, true, true, "Mine.mb1 read", "Disk"},
      {"Mine", false, true, true, "Qmx.mb0 read", "Disk"},
      {"", true, true, true, "Qmx.mb0 read", "Disk"},
      {"", false, false, true, "", "&File"},
      {"", false, true, false, "Qmx.mb0 read", "&File"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.namedFile) + std::to_string(c.defaultFile) +
                 std::to_string(c.parses));
    const std::string dir = qmtest::MakeTempDir("menus");
    if (c.namedFile) qmtest::WriteFile(dir + "/" + c.name + ".mb1", "x");
    if (c.defaultFile) qmtest::WriteFile(dir + "/Qmx.mb0", "x");
    config->lastMenuConfig = c.name;
    FakeMenuFormats formats;
    formats.log.parses = c.parses;
    formats.log.onDisk = disk;
    FolderModels models(dir);
    models.LoadMenu();
    std::string made;
    for (const std::string& m : formats.log.made) made += (made.empty() ? "" : ", ") + m;
    EXPECT_EQ(made, c.made);
    ASSERT_FALSE(models.GetMenubars().empty());
    EXPECT_EQ(models.GetMenubars()[0].label, wxString::FromUTF8(c.firstTop));
    EXPECT_EQ(models.GetMenuConfigName(), wxString::FromUTF8(c.name));

    // Writing goes to the object that read (or failed to parse) the file, else to a new XML
    // writer of the default file.
    formats.log.made.clear();
    models.GetMenubars()[0].label = "Edited";
    EXPECT_TRUE(models.FlushMenubarCfg());
    EXPECT_EQ(formats.log.made.empty() ? std::string("same object") : formats.log.made[0],
              c.made[0] ? std::string("same object") : std::string("Qmx.mb0 xml"));
    EXPECT_EQ(formats.log.written.substr(0, 7), "Edited|");
  }
  config->lastMenuConfig = savedName;
}

TEST(MenuText, ChoosesTheContextMenuFile) {
  MenuStructList disk;
  ASSERT_TRUE(qmReadMenuText("P \"Mine\"\n LM \"x\", ID_X", disk));
  for (bool exists : {true, false}) {
    const std::string dir = qmtest::MakeTempDir("popup");
    if (exists) qmtest::WriteFile(dir + "/Qmx.pb0", "x");
    FakeMenuFormats formats;
    formats.log.onDisk = disk;
    FolderModels models(dir);
    models.LoadPopupMenu();
    ASSERT_TRUE(models.GetViewPopupMenu());
    EXPECT_EQ(models.GetViewPopupMenu()->label, exists ? "Mine" : "&Edit");
    EXPECT_TRUE(models.FlushPopupMenuCfg());
    EXPECT_EQ(formats.log.made.back(), exists ? "Qmx.pb0 read" : "Qmx.pb0 xml");
    EXPECT_EQ(formats.log.written.substr(0, 5), exists ? "Mine|" : "&Edit");
  }
}

TEST(MenuText, KeyTextsOfMenuItems) {
  auto bind = [](const char* text, int id) {
    _wxKeyCommand c;
    EXPECT_TRUE(qmKeyCommandFromText(text, id, c)) << text;
    return c;
  };
  wxKeyTab table;
  table.AddKeyCommand(bind("Cmd+C", ID_EDIT_COPY), false);
  table.AddKeyCommand(bind("Cmd+F9", ID_EDIT_COPY), false);  // a second binding: not shown
  table.AddKeyCommand(bind("Cmd+X,Cmd+C", ID_APP_EXIT), false);
  table.AddKeyCommand(bind("Alt+Shift+F3", ID_FIND_NEXT), false);
  table.AddKeyCommand(bind("XCtrl+Shift+Z", ID_EDIT_REDO), false);  // the Control key's own byte
  const qmMenuKeyTexts keys = qmMenuKeyTexts::FromTable(&table);
  struct Case {
    int id;
    const char* text;
  } cases[] = {{ID_EDIT_COPY, "Ctrl+C"},
               {ID_APP_EXIT, "Ctrl+X, Ctrl+C"},
               {ID_FIND_NEXT, "Shift+Alt+F3"},
               {ID_EDIT_REDO, "Ctrl+Shift+Z"},
               {ID_FILE_OPEN, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(keys.Text(c.id), c.text) << c.id;
    _wxKeyCommand* first = table.ShortCut(c.id);
    EXPECT_EQ(first ? qmKeyCommandText(*first) : wxString(), c.text) << "the first binding, as the table says";
  }
  EXPECT_EQ(qmMenuKeyTexts::FromTable(nullptr).size(), 0u);

  struct LabelCase {
    const char* label;
    const char* key;
    const char* shown;
  } labels[] = {{"&Copy", "Ctrl+C", "&Copy\tCtrl+C"},
                {"Do\tCtrl+J", "", "Do\tCtrl+J"},
                {"Do\tCtrl+J", "Ctrl+K", "Do\tCtrl+K"},
                {"&Exit", "Ctrl+X, Ctrl+C", "&Exit\tCtrl+X, Ctrl+C"}};
  for (const LabelCase& l : labels) EXPECT_EQ(qmLabelWithKey(l.label, l.key), l.shown) << l.label;

  // Standard ids for the four editing commands that text fields take; the rest unchanged.
  EXPECT_EQ(qmMenuItemId(ID_EDIT_COPY), 5032);
  EXPECT_EQ(qmMenuItemId(ID_EDIT_CUT), 5031);
  EXPECT_EQ(qmMenuItemId(ID_EDIT_PASTE), 5033);
  EXPECT_EQ(qmMenuItemId(ID_SELECT_ALL), 5037);
  for (int id : {int(ID_FILE_OPEN), int(ID_APP_EXIT), 5022, 0}) EXPECT_EQ(qmMenuItemId(id), id);
  for (int id : {int(ID_SCRIPT_FILE1), 31520, int(ID_SCRIPT_FILEN)})
    EXPECT_EQ(qmMenuPlaceholderOf(id), qmMenuPlaceholder::Scripts) << id;
  EXPECT_EQ(qmMenuPlaceholderOf(ID_SCRIPT_FILEN + 1), qmMenuPlaceholder::None);
}
