// The document manager with a test template and fake views: an open file is found again under
// every spelling of its path, the start-up document gives way to the first file, a missing
// path opened as new saves there, unknown formats and unwritable files get their messages, new
// names count up, the remote history keeps nine entries in order through the settings, the
// desktop's recent-file list waits for the window and never hears of remote names, and the
// open documents are detected again when a project's word files are read.
#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "DialogProbe.h"
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include "DesktopRecent.h"
#include "DocumentHost.h"
#include "QmTest.h"
#include "qmAllOpenFiles.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmLangSyntax.h"

namespace {

using namespace docfake;

wxString ManagerW(const std::string& path) { return wxString::FromUTF8(path); }

// A document that counts the files it read.
class CountingDocument : public qmDocument {
 public:
  static int opens;
  static std::vector<wxString> updated;  // documents whose edits were written to their working file
  bool OnOpenDocument(const wxString& path) override {
    ++opens;
    return qmDocument::OnOpenDocument(path);
  }
  void UpdateFile() override {
    updated.push_back(GetFilename());
    qmDocument::UpdateFile();
  }
};
int CountingDocument::opens = 0;
std::vector<wxString> CountingDocument::updated;

// Text files (*.txt) into counting documents shown by fake editor views.
class TextTemplate : public wxDocTemplate {
 public:
  explicit TextTemplate(wxDocManager* manager)
      : wxDocTemplate(manager, "Text", "*.txt", "", "txt", "Text", "Text View", nullptr, nullptr,
                      wxTEMPLATE_VISIBLE) {}
  wxDocument* DoCreateDocument() override { return new CountingDocument; }
  wxView* DoCreateView() override { return new FakeEditorView; }
};

// A manager with the text template; its documents are closed unmodified at the end.
struct Manager {
  qmDocManager* manager = new qmDocManager;
  Manager() {
    new TextTemplate(manager);
    CountingDocument::opens = 0;
  }
  ~Manager() {
    for (wxList::compatibility_iterator node = manager->GetDocuments().GetFirst(); node; node = node->GetNext())
      static_cast<wxDocument*>(node->GetData())->Modify(false);
    delete manager;
  }
  size_t Count() const { return manager->GetDocuments().GetCount(); }
  qmDocManager* operator->() { return manager; }
};

FakeEditorView& ViewOf(wxDocument* doc) {
  return *static_cast<FakeEditorView*>(static_cast<wxView*>(doc->GetViews().GetFirst()->GetData()));
}

}  // namespace

TEST(DocManager, OpenFileIsFoundUnderEverySpelling) {
  Links links;
  Manager m;
  const std::string dir = qmtest::MakeTempDir("manager");
  const std::string path = dir + "/a.txt";
  qmtest::WriteFile(path, "first\nsecond\n");
  ASSERT_EQ(symlink(path.c_str(), (dir + "/link.txt").c_str()), 0);
  ASSERT_EQ(link(path.c_str(), (dir + "/hard.txt").c_str()), 0);
  wxFileName relative(ManagerW(path));
  relative.MakeRelativeTo(wxFileName::GetCwd());

  wxDocument* doc = m->CreateDocument(ManagerW(path), qmDocManager::kSilent);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(CountingDocument::opens, 1);
  EXPECT_EQ(ViewOf(doc).settingsApplied, (std::vector<std::string>{"settings", "bookmarks"}));
  const std::string spellings[] = {std::string(relative.GetFullPath().utf8_str()), dir + "/link.txt",
                                   dir + "/hard.txt", dir + "/./a.txt"};
  for (const std::string& other : spellings) {
    SCOPED_TRACE(other);
    ViewOf(doc).restored.clear();
    EXPECT_EQ(m->CreateDocument(ManagerW(other), qmDocManager::kSilent), doc);
    EXPECT_EQ(CountingDocument::opens, 1) << "the file is not read again";
    EXPECT_EQ(m.Count(), 1u);
    EXPECT_EQ(ViewOf(doc).restored, (std::vector<std::string>{"activate"}));
    EXPECT_EQ(m->GetDocumentByPath(ManagerW(other), 2), doc);
  }
  EXPECT_EQ(m->GetDocumentByPath(ManagerW(dir + "/A.txt"), 2), nullptr) << "another letter case is another file";
  EXPECT_EQ(m->GetDocumentByPath(ManagerW(path), 1), nullptr) << "flag 1 looks at working copies";
  auto* qdoc = static_cast<qmDocument*>(doc);
  EXPECT_EQ(m->GetDocumentByPath(qdoc->GetPathName(), 1), doc);
  wxString name;
  EXPECT_TRUE(m->GetRealFileName(qdoc->GetPathName(), name));
  EXPECT_EQ(name, ManagerW(path));
  EXPECT_EQ(m->GetFileHistory()->GetCount(), 1u);

  // A placeholder of a remote file is found by its whole name, whatever the flags.
  auto* placeholder = new qmRemotePlaceholderDoc("acct|/srv/remote.txt");
  m->AddDocument(placeholder);
  EXPECT_EQ(m->GetDocumentByPath("acct|/srv/remote.txt", 0), placeholder);
  EXPECT_EQ(m->GetDocumentByPath("/srv/remote.txt", 2), nullptr);
  m->RemoveDocument(placeholder);
  delete placeholder;
  qmtest::Run({"rm", "-rf", dir});
}

// Two open documents whose files became one file on disk (a.txt replaced by a link to b.txt):
// the name as written finds its own document, not the first one that is the same file.
TEST(DocManager, NameAsWrittenComesBeforeTheSameFileUnderAnotherName) {
  Links links;
  Manager m;
  const std::string dir = qmtest::MakeTempDir("manager");
  qmtest::WriteFile(dir + "/a.txt", "a\n");
  qmtest::WriteFile(dir + "/b.txt", "b\n");
  wxDocument* first = m->CreateDocument(ManagerW(dir + "/a.txt"), qmDocManager::kSilent);
  wxDocument* second = m->CreateDocument(ManagerW(dir + "/b.txt"), qmDocManager::kSilent);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first, second);
  ASSERT_EQ(unlink((dir + "/a.txt").c_str()), 0);
  ASSERT_EQ(link((dir + "/b.txt").c_str(), (dir + "/a.txt").c_str()), 0);
  for (int flags : {2, 3}) {
    SCOPED_TRACE(flags);
    EXPECT_EQ(m->GetDocumentByPath(ManagerW(dir + "/b.txt"), flags), second);
    EXPECT_EQ(m->GetDocumentByPath(ManagerW(dir + "/a.txt"), flags), first);
    // Another spelling finds the file on disk: either document is that file now.
    wxDocument* other = m->GetDocumentByPath(ManagerW(dir + "/./b.txt"), flags);
    EXPECT_TRUE(other == first || other == second);
  }
  EXPECT_EQ(m->GetDocumentByPath(ManagerW(dir + "/./b.txt"), 1), nullptr) << "flag 1 looks at working copies only";
  qmtest::Run({"rm", "-rf", dir});
}

// While a KnownFilesScope stands, the files on disk are remembered: every spelling finds the
// document it finds without one, files opened inside the scope are found under their other
// names, and a file not open is opened anew.
TEST(DocManager, KnownFilesFindWhatALookAtTheDiskFinds) {
  Links links;
  Manager m;
  const std::string dir = qmtest::MakeTempDir("manager");
  for (const std::string name : {"a", "b", "c", "d"}) qmtest::WriteFile(dir + "/" + name + ".txt", name + "\n");
  ASSERT_EQ(symlink((dir + "/a.txt").c_str(), (dir + "/link-a.txt").c_str()), 0);
  ASSERT_EQ(link((dir + "/b.txt").c_str(), (dir + "/hard-b.txt").c_str()), 0);
  ASSERT_EQ(link((dir + "/c.txt").c_str(), (dir + "/hard-c.txt").c_str()), 0);
  wxDocument* a = m->CreateDocument(ManagerW(dir + "/a.txt"), qmDocManager::kSilent);
  wxDocument* b = m->CreateDocument(ManagerW(dir + "/b.txt"), qmDocManager::kSilent);
  ASSERT_TRUE(a && b && a != b);
  wxFileName relative(ManagerW(dir + "/b.txt"));
  relative.MakeRelativeTo(wxFileName::GetCwd());
  struct Case {
    std::string path;
    wxDocument* found;
  };
  const Case cases[] = {
      {dir + "/a.txt", a},         {dir + "/./a.txt", a},     {dir + "/link-a.txt", a},
      {dir + "/b.txt", b},         {dir + "/hard-b.txt", b},  {std::string(relative.GetFullPath().utf8_str()), b},
      {dir + "/c.txt", nullptr},   {dir + "/A.txt", nullptr}, {dir + "/missing.txt", nullptr},
      {dir, nullptr},
  };
  auto lookUpAll = [&](const char* when) {
    for (const Case& c : cases)
      for (int flags : {2, 3}) {
        SCOPED_TRACE(c.path + " flags " + std::to_string(flags) + " " + when);
        EXPECT_EQ(m->GetDocumentByPath(ManagerW(c.path), flags), c.found);
      }
  };
  lookUpAll("without a scope");
  {
    const qmDocManager::KnownFilesScope outer(*m.manager);
    lookUpAll("first look in the scope");
    lookUpAll("from what the scope knows");
    {
      const qmDocManager::KnownFilesScope inner(*m.manager);
      // Opened inside the scopes: found again under another name, and by the outer scope too.
      wxDocument* c = m->CreateDocument(ManagerW(dir + "/c.txt"), qmDocManager::kSilent);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(m->CreateDocument(ManagerW(dir + "/hard-c.txt"), qmDocManager::kSilent), c);
      EXPECT_EQ(m->CreateDocument(ManagerW(dir + "/./b.txt"), qmDocManager::kSilent), b);
    }
    wxDocument* d = m->CreateDocument(ManagerW(dir + "/d.txt"), qmDocManager::kSilent);
    EXPECT_TRUE(d && d != a && d != b);
    EXPECT_EQ(m->GetDocumentByPath(ManagerW(dir + "/hard-c.txt"), 2),
              m->GetDocumentByPath(ManagerW(dir + "/c.txt"), 2));
    EXPECT_EQ(m.Count(), 4u);
  }
  EXPECT_EQ(CountingDocument::opens, 4) << "no file was read twice";
  // Once the scopes are gone the disk is looked at again: a.txt replaced by a link to b.txt.
  ASSERT_EQ(unlink((dir + "/a.txt").c_str()), 0);
  ASSERT_EQ(link((dir + "/b.txt").c_str(), (dir + "/a.txt").c_str()), 0);
  EXPECT_EQ(m->GetDocumentByPath(ManagerW(dir + "/hard-b.txt"), 2), a) << "the first document that is the file";
  qmtest::Run({"rm", "-rf", dir});
}

// Files opened while a HistoryMenusScope stands leave the recent-file menus as opening them
// without one does: the same ids and labels in the same order, once the last scope ends; a menu
// that holds other items too is updated as it goes; a menu let go inside the scope is left
// alone afterwards.
TEST(DocManager, HistoryMenusHeldBackEndAsWhenUpdatedForEachFile) {
  const std::string dir = qmtest::MakeTempDir("manager");
  for (int i = 0; i < 14; ++i) qmtest::WriteFile(dir + "/f" + std::to_string(i) + ".txt", "x\n");
  auto items = [](wxMenu& menu) {
    std::vector<std::string> out;
    for (wxMenuItem* item : menu.GetMenuItems())
      out.push_back(std::to_string(item->GetId()) + " " + std::string(item->GetItemLabel().utf8_str()));
    return out;
  };
  struct Case {
    const char* name;
    int before;      // files opened before the scope
    int inside;      // then opened inside it
    bool letGo;      // the menus are let go inside the scope
  };
  const Case cases[] = {
      {"empty list, fewer than it holds", 0, 4, false},
      {"empty list, more than it holds", 0, 14, false},
      {"some before, full after", 3, 9, false},
      {"full before, full after", 10, 4, false},
      {"nothing opened inside", 5, 0, false},
      {"menus let go inside", 2, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> plainOwn, plainShared;
    for (const bool held : {false, true}) {
      Manager m;
      wxMenu own;                 // the list's items alone
      wxMenu shared;              // another item first
      shared.Append(wxID_ABOUT, "About");
      m->FileHistoryUseMenu(&own);
      m->FileHistoryUseMenu(&shared);
      int next = 0;
      auto open = [&](int n) {
        for (int k = 0; k < n; ++k, ++next)
          ASSERT_NE(m->CreateDocument(ManagerW(dir + "/f" + std::to_string(next) + ".txt"), qmDocManager::kSilent),
                    nullptr);
      };
      open(c.before);
      if (held) {
        const qmDocManager::HistoryMenusScope outer(*m.manager);
        {
          const qmDocManager::HistoryMenusScope inner(*m.manager);
          open(c.inside / 2);
        }
        open(c.inside - c.inside / 2);
        if (c.letGo) m->RemoveAllFileHistoryMenus();
      } else {
        open(c.inside);
        if (c.letGo) m->RemoveAllFileHistoryMenus();
      }
      EXPECT_EQ(m->GetFileHistory()->GetCount(), size_t(std::min(c.before + c.inside, 9)));
      if (!held) {
        plainOwn = items(own);
        plainShared = items(shared);
        EXPECT_EQ(plainOwn.size(), m->GetFileHistory()->GetCount());
      } else if (c.letGo) {
        // Let go while held: left with the items it had when the scope began.
        EXPECT_EQ(items(own).size(), size_t(std::min(c.before, 9)));
        EXPECT_EQ(items(shared), plainShared);
      } else {
        EXPECT_EQ(items(own), plainOwn);
        EXPECT_EQ(items(shared), plainShared);
      }
      m->RemoveAllFileHistoryMenus();
    }
  }
  qmtest::Run({"rm", "-rf", dir});
}

// While a HistoryMenusScope holds back every menu of the recent-file list, the files added wait
// for its end; the list, its menu's ids and labels and what it stores then are those that
// adding each file as it came gives, also where two names of one file are among the last.
TEST(DocManager, HistoryFilesHeldBackEndAsWhenAddedOneByOne) {
  const std::string dir = qmtest::MakeTempDir("manager");
  for (int i = 0; i < 30; ++i) qmtest::WriteFile(dir + "/f" + std::to_string(i) + ".txt", "x\n");
  qmtest::Run({"mkdir", dir + "/sub"});
  auto f = [&](int i) { return ManagerW(dir + "/f" + std::to_string(i) + ".txt"); };
  auto other = [&](int i) { return ManagerW(dir + "/sub/../f" + std::to_string(i) + ".txt"); };
  auto range = [&](int from, int to) {
    std::vector<wxString> out;
    for (int i = from; i < to; ++i) out.push_back(f(i));
    return out;
  };
  auto join = [](std::vector<wxString> a, const std::vector<wxString>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* name;
    std::vector<wxString> before;  // added before the scope
    std::vector<wxString> inside;  // then added inside it
  };
  const Case cases[] = {
      {"nothing inside", range(0, 5), {}},
      {"fewer than the list holds", {}, range(0, 4)},
      {"as many as it holds", range(20, 23), range(0, 9)},
      {"more than it holds", {}, range(0, 14)},
      {"full before, many more after", range(20, 30), range(0, 20)},
      {"one before again among the last", range(0, 9), join(range(10, 18), {f(3)})},
      {"one added twice among the last", {}, join(range(0, 12), {f(5), f(12)})},
      {"two names of one file among the last", range(20, 25), join(range(0, 12), {other(7), f(7), other(11)})},
      {"a name before, another inside", {other(2), f(20)}, join(range(3, 12), {f(2)})},
  };
  auto entries = [](wxFileHistory& history) {
    std::vector<std::string> out;
    for (size_t i = 0; i < history.GetCount(); ++i) out.push_back(std::string(history.GetHistoryFile(i).utf8_str()));
    return out;
  };
  auto items = [](wxMenu& menu) {
    std::vector<std::string> out;
    for (wxMenuItem* item : menu.GetMenuItems())
      out.push_back(std::to_string(item->GetId()) + " " + std::string(item->GetItemLabel().utf8_str()));
    return out;
  };
  auto stored = [](wxFileHistory& history) {
    wxFileConfig config("", "", "", "", 0);
    history.Save(config);
    std::vector<std::string> out;
    wxString key;
    long index = 0;
    for (bool more = config.GetFirstEntry(key, index); more; more = config.GetNextEntry(key, index))
      out.push_back(std::string((key + "=" + config.Read(key)).utf8_str()));
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> plainEntries, plainItems, plainStored;
    for (const bool held : {false, true}) {
      Manager m;
      wxMenu menu;
      m->FileHistoryUseMenu(&menu);
      for (const wxString& file : c.before) m->AddFileToHistory(file);
      if (held) {
        const qmDocManager::HistoryMenusScope outer(*m.manager);
        {
          const qmDocManager::HistoryMenusScope inner(*m.manager);
          for (size_t i = 0; i < c.inside.size() / 2; ++i) m->AddFileToHistory(c.inside[i]);
        }
        for (size_t i = c.inside.size() / 2; i < c.inside.size(); ++i) m->AddFileToHistory(c.inside[i]);
      } else {
        for (const wxString& file : c.inside) m->AddFileToHistory(file);
      }
      wxFileHistory& history = *m->GetFileHistory();
      if (!held) {
        plainEntries = entries(history);
        plainItems = items(menu);
        plainStored = stored(history);
      } else {
        EXPECT_EQ(entries(history), plainEntries);
        EXPECT_EQ(items(menu), plainItems);
        EXPECT_EQ(stored(history), plainStored);
      }
      m->RemoveAllFileHistoryMenus();
    }
  }
  // Every file added while the list waits reaches the system's recent-file list, also those
  // the list lets go.
  {
    for (int i = 0; i < 14; ++i) qmtest::WriteFile(dir + "/g" + std::to_string(i) + ".txt", "x\n");
    Manager m;
    wxMenu menu;
    m->FileHistoryUseMenu(&menu);
    {
      const qmDocManager::HistoryMenusScope scope(*m.manager);
      for (int i = 0; i < 14; ++i) m->AddFileToHistory(ManagerW(dir + "/g" + std::to_string(i) + ".txt"));
    }
    m->RemoveAllFileHistoryMenus();
    auto known = [&](int i) { return qmtest::InDesktopRecentList(dir + "/g" + std::to_string(i) + ".txt"); };
    // The system's list takes a file once it has looked at it, in the main loop.
    for (int round = 0; round < 300; ++round) {
      while (g_main_context_iteration(nullptr, FALSE)) {
      }
      if (known(13)) break;
      wxMilliSleep(10);
    }
    for (int i = 0; i < 14; ++i) EXPECT_TRUE(known(i)) << i;
  }
  qmtest::Run({"rm", "-rf", dir});
}

// The desktop's recent-file list hears of the files a start adds once its window is up, all of
// them in their order and before any added later; a window gone first (a quit right after the
// start) hands them over there and then, with no look at the files left to finish.
TEST(DocManager, DesktopRecentFilesWaitForTheWindowAndKeepTheirOrder) {
  const std::string dir = qmtest::MakeTempDir("desktoprecent");
  const std::vector<std::string> names = {"d-one.txt", "d-two.txt", "d-three.txt", "d-later.txt"};
  for (const std::string& name : names) qmtest::WriteFile(dir + "/" + name, "x\n");
  GtkRecentManager* recent = gtk_recent_manager_get_default();
  auto uri = [&](const std::string& name) {
    gchar* text = g_filename_to_uri((dir + "/" + name).c_str(), nullptr, nullptr);
    const std::string out = text ? text : "";
    g_free(text);
    return out;
  };
  auto known = [&](const std::string& name) { return gtk_recent_manager_has_item(recent, uri(name).c_str()) != FALSE; };
  {
    Manager m;
    auto* window = new wxFrame(nullptr, wxID_ANY, "held");  // never shown, so never drawn
    m->HoldDesktopRecentFilesUntilFirstDraw(window);
    for (const std::string& name : {names[0], names[1], names[2], names[0]}) m->AddFileToHistory(ManagerW(dir + "/" + name));
    EXPECT_EQ(m->GetFileHistory()->GetCount(), 3u);
    for (const std::string& name : names) EXPECT_FALSE(known(name)) << name;
    delete window;
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(known(names[i])) << names[i];
    EXPECT_FALSE(known(names[3]));
    m->AddFileToHistory(ManagerW(dir + "/" + names[3]));
  }
  // The list as written: the later file once the system's list has looked at it.
  gchar* file = nullptr;
  g_object_get(recent, "filename", &file, nullptr);
  const std::string path = file ? file : "";
  g_free(file);
  std::string text;
  for (int round = 0; round < 500 && text.find(uri(names[3])) == std::string::npos; ++round) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    wxMilliSleep(10);
    text = qmtest::ReadFile(path);
  }
  std::vector<size_t> at;
  for (const std::string& name : names) at.push_back(text.find("\"" + uri(name) + "\""));
  for (size_t i = 0; i < names.size(); ++i) ASSERT_NE(at[i], std::string::npos) << names[i];
  for (size_t i = 1; i < names.size(); ++i) EXPECT_LT(at[i - 1], at[i]) << names[i];
  // The file added twice is one entry, used twice.
  GtkRecentInfo* info = gtk_recent_manager_lookup_item(recent, uri(names[0]).c_str(), nullptr);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(std::string(gtk_recent_info_get_mime_type(info)), "text/plain");
  const gchar* exec = nullptr;
  guint count = 0;
  EXPECT_TRUE(gtk_recent_info_get_application_info(info, g_get_application_name(), &exec, &count, nullptr));
  EXPECT_EQ(count, 2u);
  gtk_recent_info_unref(info);
  qmtest::Run({"rm", "-rf", dir});
}

// A shown window's first drawing ends the wait, also after a start whose own work before the
// event loop took longer than the time allowed (that time counts from the loop's first turn);
// a window never drawn waits the time allowed and no longer. The project files added before the
// window is made (its making reads the list of projects) wait with the start's files.
TEST(DocManager, DesktopRecentFilesWaitForTheFirstDrawingOrTheTimeAllowed) {
  const std::string dir = qmtest::MakeTempDir("desktopwait");
  const auto known = qmtest::InDesktopRecentList;
  const std::chrono::milliseconds allowed(qmDocManager::kDesktopRecentHoldMaxMs);
  struct Case {
    const char* name;
    bool shown;
    bool longStart;  // the start works for longer than the time allowed before the loop runs
  };
  for (const Case& c : {Case{"drawn", true, false}, Case{"drawn-late", true, true}, Case{"hidden", false, false}}) {
    SCOPED_TRACE(c.name);
    const std::string file = dir + "/" + c.name + ".txt", project = dir + "/" + c.name + ".prj";
    qmtest::WriteFile(file, "x\n");
    qmtest::WriteFile(project, "x\n");
    Manager m;
    const auto start = std::chrono::steady_clock::now();
    m->HoldDesktopRecentFiles();
    m->AddProjectFileToHistory(ManagerW(project));
    auto* window = new wxFrame(nullptr, wxID_ANY, c.name, wxPoint(40, 40), wxSize(300, 200));
    m->HoldDesktopRecentFilesUntilFirstDraw(window);
    m->AddFileToHistory(ManagerW(file));
    EXPECT_EQ(m->GetProjectHistory()->GetCount(), 1u);
    if (!c.longStart) {
      qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(300));
      EXPECT_FALSE(known(project));
      EXPECT_FALSE(known(file));
    }
    // What the desktop's list had when the window was first drawn.
    struct AtDraw {
      std::function<bool()> known;
      int draws = 0;
      bool had = false;
    } atDraw{[&] { return known(file); }};
    gulong signal = 0;
    if (c.shown) {
      signal = g_signal_connect(window->GetHandle(), "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer data) {
                                  auto* state = static_cast<AtDraw*>(data);
                                  if (state->draws++ == 0) state->had = state->known();
                                  return FALSE;
                                }),
                                &atDraw);
      window->Show();
    }
    if (c.longStart) wxMilliSleep(static_cast<unsigned long>(allowed.count()) + 300);
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return known(file); }, allowed * 2));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(known(project));
    if (c.shown) {
      EXPECT_GT(atDraw.draws, 0);
      EXPECT_FALSE(atDraw.had);
      g_signal_handler_disconnect(window->GetHandle(), signal);
    }
    if (c.shown && !c.longStart) {
      EXPECT_LT(waited, allowed);
    }
    if (!c.shown) {
      EXPECT_GE(waited, allowed);
    }
    window->Destroy();
  }
  qmtest::Run({"rm", "-rf", dir});
}

// A remote file's name is a name on its server, not a file here: it goes to the remote list
// only, never to the desktop's list of local files (where a relative name would have become a
// file of the current folder).
TEST(DocManager, RemoteNamesNeverReachTheDesktopList) {
  const std::string dir = qmtest::MakeTempDir("desktopremote");
  const std::string local = dir + "/local.txt";
  qmtest::WriteFile(local, "x\n");
  // A relative name as the desktop's list would have taken it: a file of the current folder.
  auto known = [](const wxString& name) {
    return qmtest::InDesktopRecentList(std::string(wxFileName(name).GetFullPath().fn_str()));
  };
  const std::vector<wxString> names = {"remote-relative.txt", "/srv/remote-absolute.txt", "remote-loaded.txt"};
  Manager m;
  m->AddRemoteFileToHistory(names[0], "acct");
  m->AddRemoteFileToHistory(names[1], "acct");
  wxArrayString loaded;
  loaded.Add("acct|" + names[2]);
  m->SetRemotefileHistoryArray(loaded);
  EXPECT_EQ(m->GetRemoteHistory()->GetCount(), 3u);
  // A local file added after them: once the desktop's list has it, it had them too.
  m->AddFileToHistory(ManagerW(local));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return known(ManagerW(local)); }, std::chrono::milliseconds(5000)));
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(200));
  for (const wxString& name : names) EXPECT_FALSE(known(name)) << name;
  qmtest::Run({"rm", "-rf", dir});
}

TEST(DocManager, StartupDocumentGivesWayOnlyWhenAloneAndUnmodified) {
  Links links;
  const std::string dir = qmtest::MakeTempDir("manager");
  const std::string one = dir + "/one.txt";
  qmtest::WriteFile(one, "1\n");
  struct Case {
    const char* what;
    bool modify, another;
    size_t after;
  } cases[] = {{"alone and unmodified", false, false, 1}, {"modified", true, false, 2}, {"not alone", false, true, 3}};
  // "not alone": a second untitled document stands beside it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Manager m;
    wxDocument* untitled = m->CreateDocument(wxString(), qmDocManager::kNew);
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(untitled->GetFilename(), "Edit1");
    EXPECT_EQ(m->GetNextNewDocumentName(), "Edit2");
    if (c.modify) untitled->Modify(true);
    if (c.another) {
      ASSERT_NE(m->CreateDocument(wxString(), qmDocManager::kNew), nullptr);
    }
    ASSERT_NE(m->CreateDocument(ManagerW(one), qmDocManager::kSilent), nullptr);
    EXPECT_EQ(m.Count(), c.after);
    EXPECT_EQ(bool(m->GetDocuments().Member(untitled)), c.after != 1);
  }
  // The second untitled document of a run is not the start-up one.
  Manager m;
  ASSERT_NE(m->CreateDocument(wxString(), qmDocManager::kNew), nullptr);
  wxDocument* second = m->CreateDocument(wxString(), qmDocManager::kNew);
  EXPECT_EQ(second->GetFilename(), "Edit2");
  m->CloseDocument(static_cast<wxDocument*>(m->GetDocuments().GetFirst()->GetData()));
  ASSERT_NE(m->CreateDocument(ManagerW(one), qmDocManager::kSilent), nullptr);
  EXPECT_EQ(m.Count(), 2u);
  qmtest::Run({"rm", "-rf", dir});
}

TEST(DocManager, MissingPathOpenedAsNewSavesThereWithoutADialog) {
  Links links;
  links.host.saveAsPath.clear();  // a Save As dialog would be cancelled
  Manager m;
  const std::string dir = qmtest::MakeTempDir("manager");
  const std::string path = dir + "/fresh.txt";
  auto* doc = dynamic_cast<qmDocument*>(m->CreateDocument(ManagerW(path), qmDocManager::kNew));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetFilename(), ManagerW(path));
  EXPECT_EQ(doc->GetTitle(), ManagerW(path));
  EXPECT_FALSE(doc->IsNew());
  FakeEditorView& view = ViewOf(doc);
  view.pane[0].text.assign({L'n', L'e', L'w', L'\n'});
  view.pane[0].modified = true;
  doc->Modify(true);
  EXPECT_TRUE(doc->Save());
  EXPECT_EQ(qmtest::ReadFile(path), "new\n");
  EXPECT_FALSE(doc->IsModified());

  // Flag 1 with the name of a file that exists: an untitled document, not that file.
  auto* other = dynamic_cast<qmDocument*>(m->CreateDocument(ManagerW(path), qmDocManager::kNew));
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->IsNew());
  EXPECT_NE(other->GetFilename(), ManagerW(path));
  qmtest::Run({"rm", "-rf", dir});
}

TEST(DocManager, NewDocumentsTakeTheirEncodingAndName) {
  Links links;
  Manager m;
  qmConfig* config = qmConfig::Instance();
  config->defaultFileEncoding = qmENCODING_UTF8;
  config->defaultEOL = int(qmEOL_LF);
  auto* wide = m->NewDocument("ignored", qmENCODING_UTF16LE, qmEOL_CRLF);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->GetEncoding(), qmENCODING_UTF16LE);
  EXPECT_EQ(wide->GetEOLType(), qmEOL_CRLF);
  EXPECT_TRUE(wide->IsNew());
  EXPECT_EQ(m->GetFileOptions().encoding, qmENCODING_AUTODETECT) << "the options go back to their start";
  EXPECT_EQ(m->GetFileOptions().lineTerminator, 1);
  auto* named = dynamic_cast<qmDocument*>(m->CreateDocument("Scratch", qmDocManager::kNew | qmDocManager::kNewNamed));
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->GetFilename(), "Scratch");
  EXPECT_EQ(named->GetTitle(), "Scratch");
  EXPECT_EQ(named->GetEncoding(), qmENCODING_UTF8);
  EXPECT_EQ(named->GetEOLType(), qmEOL_LF);
}

TEST(DocManager, UnknownFormatAndMissingFiles) {
  Links links;
  Manager m;
  const std::string dir = qmtest::MakeTempDir("manager");
  qmtest::WriteFile(dir + "/data.bin", "\x01\x02");
  EXPECT_EQ(m->CreateDocument(ManagerW(dir + "/data.bin"), qmDocManager::kSilent), nullptr);
  ASSERT_EQ(links.host.notices.size(), 1u);
  EXPECT_EQ(links.host.notices[0], "Open File: Sorry, the format for this file is unknown");
  EXPECT_EQ(m.Count(), 0u);
  // A text file that is not there: no document, nothing half made.
  EXPECT_EQ(m->CreateDocument(ManagerW(dir + "/gone.txt"), qmDocManager::kSilent), nullptr);
  EXPECT_EQ(m.Count(), 0u);
  // A folder or a pipe, whether files are copied or edited in place: the message names it and
  // says what it is, and no document is made (nor does reading the pipe wait for a writer).
  const std::string folder = dir + "/notes.txt", pipe = dir + "/pipe.txt";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  qmConfig* config = qmConfig::Instance();
  const int tempFileForEdit = config->tempFileForEdit;
  const struct {
    std::string path;
    const char* what;
  } specials[] = {{folder, "\nIt is a folder."}, {pipe, "\nIt is a pipe, socket or device."}};
  for (const auto& special : specials) {
    for (int mode : {0, 2}) {
      SCOPED_TRACE(special.path + " mode " + std::to_string(mode));
      config->tempFileForEdit = mode;
      links.host.notices.clear();
      EXPECT_EQ(m->CreateDocument(ManagerW(special.path), qmDocManager::kSilent), nullptr);
      EXPECT_EQ(m.Count(), 0u);
      EXPECT_EQ(links.host.notices, std::vector<wxString>{"Quillmark: Sorry, could not open this file: \n\t" +
                                                          ManagerW(special.path) + special.what});
    }
  }
  config->tempFileForEdit = tempFileForEdit;
  qmtest::Run({"rm", "-rf", dir});
}

namespace {

// The open dialog's answers, and where it was asked to start.
struct ScriptedDialogs : qmOpenDialogs {
  wxArrayString answer;
  wxString folder;
  int calls = 0;
  wxString FileSelectorEx(const wxString&, const wxString& start, const wxString&, int*, const wxString&, int,
                          wxWindow*, qmFileOptions* options) override {
    ++calls;
    folder = start;
    if (options) options->readOnly = true;
    return answer.empty() ? wxString() : answer[0];
  }
  wxArrayString FileSelectorExMultiple(const wxString&, const wxString& start, const wxString&, int*,
                                       const wxString&, int, wxWindow*, qmFileOptions*) override {
    ++calls;
    folder = start;
    return answer;
  }
};

}  // namespace

TEST(DocManager, OpenDialogsOpenWhatExistsAndNameWhatDoesNot) {
  Links links;
  ScriptedDialogs dialogs;
  qmSetOpenDialogs(&dialogs);
  qmConfig* config = qmConfig::Instance();
  const std::string dir = qmtest::MakeTempDir("manager");
  qmtest::WriteFile(dir + "/one.txt", "1\n");
  qmtest::WriteFile(dir + "/two.txt", "2\n");
  {
    Manager m;
    config->directoryUsage = 0;
    config->defaultOpenDirectory.clear();
    m->SetActiveFileOpenPath("/nowhere");
    dialogs.answer.clear();
    for (const char* name : {"/one.txt", "/missing.txt", "", "/two.txt"})
      dialogs.answer.push_back(*name ? ManagerW(dir + name) : wxString());
    EXPECT_TRUE(m->HandleFileOpen());
    EXPECT_EQ(dialogs.folder, "/nowhere");
    EXPECT_EQ(m.Count(), 2u);
    ASSERT_EQ(links.host.notices.size(), 1u);
    EXPECT_EQ(links.host.notices[0], "Quillmark: Sorry, could not open this file: \n\t" + ManagerW(dir + "/missing.txt"));
    EXPECT_EQ(m->GetActiveFileOpenPath(), ManagerW(dir)) << "the next dialog starts where the last file was";
    // Through the single-file dialog (an open without the silent flag), which fills the options.
    config->directoryUsage = 2;
    config->firstOpenDirectory = "/first";
    dialogs.answer.clear();
    dialogs.answer.push_back(ManagerW(dir + "/missing.txt"));
    EXPECT_EQ(m->CreateDocument(wxString(), 0), nullptr);
    EXPECT_EQ(dialogs.folder, "/first");
    EXPECT_EQ(links.host.notices.back(), "Quillmark: Sorry, could not open this file");
    dialogs.answer.clear();
    EXPECT_EQ(m->CreateDocument(wxString(), 0), nullptr) << "cancelled";
    EXPECT_FALSE(m->HandleFileOpen());
  }
  qmSetOpenDialogs(nullptr);
  config->directoryUsage = 0;
  config->firstOpenDirectory.clear();
  qmtest::Run({"rm", "-rf", dir});
}

// Reading needs an unprivileged run (root may write any file): the test program runs this test
// once more under setpriv when the suite runs as root.
TEST(DocManagerUnprivileged, UnwritableFileOpensReadOnlyAfterTheMessage) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes every file; run as an ordinary user";
  const std::string dir = qmtest::MakeTempDir("manager");
  const std::string path = dir + "/locked.txt";
  qmtest::WriteFile(path, "do not touch\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  qmConfig* config = qmConfig::Instance();
  const char* shotDir = getenv("QM_SHOT_DIR");
  const std::string shot = std::string(shotDir ? shotDir : QM_BIN_DIR "/..") + "/readonly-open-message.png";
  {
    // The message as the user sees it: the toolkit's message box, answered with OK.
    qmSetDocumentLinks(nullptr, nullptr);
    Manager m;
    std::string shown, message;
    wxTheApp->CallAfter([&] {
      for (int tries = 0; tries < 300 && shown.empty(); ++tries) {
        if (auto* box = qmtest::FindShownTop<wxGenericMessageDialog>()) {
          message = box->GetMessage().utf8_string();
          shown = box->GetTitle().empty() ? "?" : box->GetTitle().utf8_string();
          for (int k = 0; k < 30; ++k) {
            while (gtk_events_pending()) gtk_main_iteration();
            wxMilliSleep(10);
          }
          qmtest::Run({"import", "-window", "root", shot});
          box->EndModal(wxID_OK);
        }
        if (shown.empty()) {
          while (gtk_events_pending()) gtk_main_iteration();
          wxMilliSleep(10);
        }
      }
    });
    auto* doc = dynamic_cast<qmDocument*>(m->CreateDocument(ManagerW(path), qmDocManager::kSilent));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(shown, "Quillmark");
    EXPECT_EQ(message, "Sorry, could not open this file: \n\t" + path + " for writing.");
    EXPECT_TRUE(doc->IsReadOnly());
    struct stat st {};
    EXPECT_EQ(stat(shot.c_str(), &st), 0) << shot;
  }
  Links links;
  {
    Manager m;
    auto* doc = dynamic_cast<qmDocument*>(m->CreateDocument(ManagerW(path), qmDocManager::kSilent));
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsReadOnly());
    ASSERT_EQ(links.host.notices.size(), 1u);
    EXPECT_EQ(links.host.notices[0], "Quillmark: Sorry, could not open this file: \n\t" + ManagerW(path) + " for writing.");
  }
  config->disableReadOnlyPrompt = true;
  {
    Manager m;
    auto* doc = dynamic_cast<qmDocument*>(m->CreateDocument(ManagerW(path), qmDocManager::kSilent));
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsReadOnly());
    EXPECT_EQ(links.host.notices.size(), 1u) << "no message with the prompt disabled";
  }
  config->disableReadOnlyPrompt = false;
  // A file that cannot be read: the message without " for writing.", and no document.
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  {
    Manager m;
    EXPECT_EQ(m->CreateDocument(ManagerW(path), qmDocManager::kSilent), nullptr);
    EXPECT_EQ(m.Count(), 0u);
    ASSERT_EQ(links.host.notices.size(), 2u);
    EXPECT_EQ(links.host.notices[1], "Quillmark: Sorry, could not open this file: \n\t" + ManagerW(path));
  }
  chmod(path.c_str(), 0644);
  EXPECT_EQ(qmtest::ReadFile(path), "do not touch\n");
  qmtest::Run({"rm", "-rf", dir});
}

TEST(DocManager, DownloadedRemoteFileOpensAsARemoteDocument) {
  Links links;
  Manager m;
  const std::string dir = qmtest::MakeTempDir("manager");
  const std::string local = dir + "/download.txt";
  qmtest::WriteFile(local, "a\nb\nc\n");
  bool background = true;
  qmDocument* doc = m->CreateRemoteDocument(ManagerW(local), "/srv/x.txt", "x.txt", "acct", background, 2, 1);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->IsRemote());
  EXPECT_EQ(doc->GetFilename(), "x.txt");
  EXPECT_EQ(doc->GetTitle(), "x.txt");
  EXPECT_EQ(doc->GetRemoteAccount(), "acct");
  EXPECT_EQ(doc->GetRemotePath(), "/srv/x.txt");
  EXPECT_EQ(m->GetFileHistory()->GetCount(), 0u) << "no recent-file entry for a download";
  ASSERT_EQ(m->GetRemoteEntries().size(), 1u);
  EXPECT_EQ(m->GetRemoteFileHistoryArray()[0], "acct|x.txt");
  EXPECT_EQ(ViewOf(doc).pane[0].line, 2);
  EXPECT_EQ(ViewOf(doc).pane[0].column, 1);
  qmtest::Run({"rm", "-rf", dir});
}

TEST(DocManager, RemoteHistoryKeepsNineInOrderThroughTheSettings) {
  Links links;
  qmConfig* config = qmConfig::Instance();
  {
    Manager m;
    for (int i = 1; i <= 10; ++i) m->AddRemoteFileToHistory(wxString::Format("/r/%d.txt", i), "acct");
    ASSERT_EQ(m->GetRemoteEntries().size(), 9u);
    EXPECT_EQ(m->GetRemoteHistory()->GetCount(), 9u);
    EXPECT_EQ(m->GetRemoteEntries().front().first, "/r/10.txt");
    EXPECT_EQ(m->GetRemoteEntries().back().first, "/r/2.txt");
    m->AddRemoteFileToHistory("/r/5.txt", "acct");
    m->AddRemoteFileToHistory("/r/5.txt", "other");  // the same name on another account is another entry
    EXPECT_EQ(m->GetRemoteEntries().size(), 9u);
    const wxArrayString texts = m->GetRemoteFileHistoryArray();
    EXPECT_EQ(texts[0], "other|/r/5.txt");
    EXPECT_EQ(texts[1], "acct|/r/5.txt");
    EXPECT_EQ(texts[2], "acct|/r/10.txt");
    wxString name, account;
    m->GetRemoteHistoryFile(1, name, account);
    EXPECT_EQ(name + " " + account, "/r/5.txt acct");
    m->GetRemoteHistoryFile(42, name, account);
    EXPECT_EQ(name, "/r/5.txt") << "an index out of range changes nothing";
    config->recentRemoteFiles = texts;
    config->SaveToConfig();
  }
  const wxArrayString saved = config->recentRemoteFiles;
  config->recentRemoteFiles.clear();
  config->LoadFromConfig();
  ASSERT_EQ(config->recentRemoteFiles, saved);
  Manager m;
  wxArrayString withJunk = config->recentRemoteFiles;
  withJunk.Insert("no bar here", 3);
  m->SetRemotefileHistoryArray(withJunk);
  EXPECT_EQ(m->GetRemoteFileHistoryArray(), saved);
  EXPECT_EQ(m->GetRemoteHistory()->GetHistoryFile(0), "/r/5.txt");
  EXPECT_EQ(m->GetProjectHistoryFile(0), "");
  m->AddProjectFileToHistory("/p/one.qmp");
  EXPECT_EQ(m->GetProjectHistoryFile(0), "/p/one.qmp");
}

// After a project's word files are read, each open document whose file exists is detected again:
// another language at its index, or its language at another index, is taken and its views apply
// their settings again; the same language is left alone, as is a document whose file is gone.
TEST(DocManager, ProjectWordFilesDetectTheOpenDocumentsAgain) {
  Links links;
  Manager m;
  const std::string dir = qmtest::MakeTempDir("project-words");
  struct Folder {
    const char* name;
    const char* words;
  } folders[] = {
      {"own", "/L1\"Alpha\" File Extensions = txt\n"},
      {"renamed", "/L1\"Beta\" File Extensions = txt\n"},
      {"same", "/L1\"Beta\" File Extensions = txt\n"},
      {"moved", "/L1\"Other\" File Extensions = md\n/L2\"Beta\" File Extensions = txt\n"},
      {"none", "/L1\"Other\" File Extensions = md\n"},
  };
  for (const Folder& f : folders) {
    qmtest::Run({"mkdir", "-p", dir + "/" + f.name});
    qmtest::WriteFile(dir + "/" + f.name + "/words.qmw", f.words);
  }
  qmtest::WriteFile(dir + "/a.txt", "alpha\n");
  qmtest::WriteFile(dir + "/gone.txt", "gone\n");
  qmLangSyntax::LoadWordFiles(ManagerW(dir + "/own"));
  auto* kept = static_cast<qmDocument*>(m->CreateDocument(ManagerW(dir + "/a.txt"), qmDocManager::kSilent));
  auto* gone = static_cast<qmDocument*>(m->CreateDocument(ManagerW(dir + "/gone.txt"), qmDocManager::kSilent));
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(gone, nullptr);
  ASSERT_EQ(kept->GetSyntaxFileType(), 0);
  ASSERT_EQ(kept->GetSyntaxLangName(), "Alpha");
  qmtest::Run({"rm", dir + "/gone.txt"});

  struct Step {
    const char* folder;
    long long language;
    const char* name;
    bool applied;  // the views applied their settings again
  } steps[] = {
      {"renamed", 0, "Beta", true},
      {"same", 0, "Beta", false},
      {"moved", 1, "Beta", true},
      {"none", -1, "", true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.folder);
    ViewOf(kept).settingsApplied.clear();
    ViewOf(gone).settingsApplied.clear();
    EXPECT_TRUE(m->LoadProjectWordFiles(ManagerW(dir + "/" + s.folder)));
    EXPECT_EQ(kept->GetSyntaxFileType(), s.language);
    EXPECT_EQ(kept->GetSyntaxLangName(), s.name);
    EXPECT_EQ(ViewOf(kept).settingsApplied,
              s.applied ? std::vector<std::string>{"settings changed"} : std::vector<std::string>{});
    EXPECT_EQ(gone->GetSyntaxFileType(), 0) << "a document whose file is gone keeps its language";
    EXPECT_TRUE(ViewOf(gone).settingsApplied.empty());
  }

  // No folder named: nothing read. A folder that does not exist: reported, nothing read.
  qmLangSyntax::LoadWordFiles(ManagerW(dir + "/own"));
  EXPECT_FALSE(m->LoadProjectWordFiles(""));
  EXPECT_TRUE(links.host.notices.empty());
  EXPECT_FALSE(m->LoadProjectWordFiles(ManagerW(dir + "/missing")));
  ASSERT_EQ(links.host.notices.size(), 1u);
  EXPECT_EQ(links.host.notices[0], "Quillmark: Error loading project word files: " + ManagerW(dir + "/missing"));
  EXPECT_EQ(qmLangSyntax::numLanguages, 1u);
  EXPECT_EQ(qmLangSyntax::GetLanguageName(0), "Alpha");

  qmLangSyntax::LoadWordFiles("");
  qmtest::Run({"rm", "-rf", dir});
}

// A find over all open files gets each editor document with a working file, in the manager's
// order, as (working file with links resolved, document path), its edits written first; a
// document that is not the editor's (a remote placeholder) gives no pair, and without a manager
// the list is empty.
TEST(DocManager, AllOpenFilesForAFind) {
  Links links;
  Manager m;
  const std::string dir = qmtest::MakeTempDir("allopen");
  qmtest::WriteFile(dir + "/b.txt", "b\n");
  qmtest::WriteFile(dir + "/a.txt", "a\n");
  wxDocument* b = m->CreateDocument(ManagerW(dir + "/b.txt"), qmDocManager::kSilent);
  auto* placeholder = new qmRemotePlaceholderDoc("acct|/srv/remote.txt");
  m->AddDocument(placeholder);
  wxDocument* a = m->CreateDocument(ManagerW(dir + "/a.txt"), qmDocManager::kSilent);
  wxDocument* untitled = m->CreateDocument(wxString(), qmDocManager::kNew);
  ASSERT_TRUE(a && b && untitled);
  AllOpenFiles files{{"stale", "stale"}};
  CountingDocument::updated.clear();
  FillAllOpenFiles(files, m.manager);
  m->RemoveDocument(placeholder);
  delete placeholder;
  const wxDocument* expected[] = {b, a, untitled};
  ASSERT_EQ(files.size(), 3u);
  for (size_t i = 0; i < files.size(); ++i) {
    auto* doc = static_cast<const qmDocument*>(expected[i]);
    EXPECT_EQ(files[i].second, doc->GetFilename());
    char* real = ::realpath(doc->GetPathName().fn_str(), nullptr);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(files[i].first, wxString::FromUTF8(real));
    ::free(real);
    EXPECT_TRUE(wxFileName(files[i].first).IsAbsolute());
  }
  EXPECT_EQ(files[0].second, ManagerW(dir + "/b.txt"));
  EXPECT_EQ(CountingDocument::updated.size(), 3u);

  FillAllOpenFiles(files, nullptr);
  EXPECT_TRUE(files.empty());
  qmtest::Run({"rm", "-rf", dir});
}
