// The "Function List" pane: in the running main window, a search of a C file fills the tree with
// bold groups, the sort tools reorder it without a new search, Copy reaches the clipboard; on a
// pane of its own, activation opens the file at the nested line, edits shift the stored lines,
// single function reports are placed once each, and the pane's destruction drops whatever its
// thread still sends.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <wx/eventfilter.h>
#include <wx/filename.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "MainWindowHost.h"
#include "XclipHelpers.h"
#include "commandid.h"
#include "korTreeTextExtents.h"
#include "qmBmpProvider.h"
#include "qmDocument.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmFunctionListWindow.h"
#include "qmLangSyntax.h"
#include "qmNavigationHistory.h"
#include "qmProject.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "qmWordFileStore.h"

// An allocation failure on demand: while a count is set on a thread, its allocation that brings
// the count to 0 fails as one with no memory left would.
namespace {
thread_local long funclistAllocationsToFailure = 0;
}  // namespace

// The bytes that this program's threads have asked for, each its own count; other tests of the
// program read it to see what a piece of work allocates.
thread_local unsigned long long qmtestBytesAllocated = 0;

__attribute__((noinline)) void* operator new(std::size_t n) {
  if (funclistAllocationsToFailure > 0 && --funclistAllocationsToFailure == 0) throw std::bad_alloc();
  qmtestBytesAllocated += n;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using qmtest::RunLoopUntil;
using qmtest::Settle;

// Two function groups of a small C language.
const char kFunclistWords[] =
    "/L1\"C\" C_LANG File Extensions = c\n"
    "/TGBegin \"Function\"\n"
    "/TGFindStr = \"%int ^([a-zA-Z0-9]+^)(\"\n"
    "/TGFindBStart = \"{\"\n"
    "/TGFindBEnd = \"}\"\n"
    "/TGEnd\n"
    "/TGBegin \"Struct\"\n"
    "/TGFindStr = \"%struct ^([a-zA-Z0-9]+^) \"\n"
    "/TGFindBStart = \"{\"\n"
    "/TGFindBEnd = \"}\"\n"
    "/TGEnd\n";

const char kFunclistSource[] =
    "struct zed {\n"
    "};\n"
    "int main() {\n"
    "}\n"
    "int Init() {\n"
    "}\n"
    "int init() {\n"
    "}\n"
    "struct alpha {\n"
    "};\n"
    "int beta() {\n"
    "}\n";

// Counts the file requests the pane's thread makes: one per search.
class FunclistRequestCounter : public wxEventFilter {
 public:
  FunclistRequestCounter() { wxEvtHandler::AddFilter(this); }
  ~FunclistRequestCounter() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == qmEVT_FUNCTIONLIST && event.GetId() == qmFUNCTIONLIST_FILE_REQUEST) {
      ++requests;
      if (holdNext) {
        // Kept unanswered (a copy holds the request): its search waits for its files until a
        // refresh or stop ends it.
        holdNext = false;
        held.reset(event.Clone());
        return Event_Processed;
      }
    }
    return Event_Skip;
  }
  int requests = 0;
  bool holdNext = false;
  std::unique_ptr<wxEvent> held;
};

std::string FunclistTreeText(wxTreeCtrl* tree) {
  wxString text;
  if (tree->GetRootItem().IsOk()) GetAllTreeItemText(tree, tree->GetRootItem(), text);
  return text.utf8_string();
}

// Every group node is bold and no entry is.
bool FunclistGroupsBold(wxTreeCtrl* tree) {
  wxTreeItemIdValue cookie;
  const wxTreeItemId root = tree->GetRootItem();
  for (wxTreeItemId group = tree->GetFirstChild(root, cookie); group.IsOk(); group = tree->GetNextChild(root, cookie)) {
    if (!tree->IsBold(group) || tree->GetItemData(group)) return false;
    wxTreeItemIdValue inner;
    for (wxTreeItemId e = tree->GetFirstChild(group, inner); e.IsOk(); e = tree->GetNextChild(group, inner))
      if (tree->IsBold(e) || !tree->GetItemData(e)) return false;
  }
  return true;
}

void FunclistShot(const char* name) {
  if (const char* dir = std::getenv("QM_FUNCLIST_SHOTS")) {
    Settle(300);
    qmtest::Shell(std::string("import -window root '") + dir + "/" + name + ".png'");
  }
}

void FunclistClick(qmFunctionListWindow* pane, int tool) {
  wxCommandEvent click(wxEVT_MENU, tool);
  click.SetEventObject(pane->GetToolBar());
  pane->GetEventHandler()->ProcessEvent(click);
}

class FunctionListMainFixture : public qmtest::MainWindowFixture {
 protected:
  std::string dir;
  void SetUp() override {
    qmtest::MainWindowFixture::SetUp();
    qmBmpProvider::Init();  // as the application does at start
    dir = qmtest::MakeTempDir("funclist-main");
    wxFileName::Mkdir(dir + "/words", 0700, wxPATH_MKDIR_FULL);
    qmtest::WriteFile(dir + "/words/c.qmw", kFunclistWords);
    qmLangSyntax::LoadWordFiles(wxString::FromUTF8(dir + "/words"));
  }
  void TearDown() override {
    qmtest::MainWindowFixture::TearDown();
    qmLangSyntax::ResetSyntaxHighlighting();
  }
  qmFunctionListWindow* ShowPane() {
    qmFunctionListWindow* pane = frame->GetFunctionListWindow();
    if (!pane) return nullptr;
    // Docked, not on the edge bar where the default layout keeps it.
    if (frame->GetAuiManager().FindAutoHidePane(IDS_FUNCTION_LIST_ID))
      frame->GetAuiManager().PinAutoHidePane(IDS_FUNCTION_LIST_ID);
    frame->GetAuiManager().GetPane(IDS_FUNCTION_LIST_ID).Show().BestSize(320, 400).MinSize(260, 300);
    frame->GetAuiManager().Update();
    Settle(200);
    return pane;
  }
  // Refreshes and waits for the search to end.
  bool RefreshAndWait(qmFunctionListWindow* pane, FunclistRequestCounter& counter) {
    const int before = counter.requests;
    pane->RefreshFunctionList();
    return RunLoopUntil([&] { return counter.requests > before && pane->GetTree()->GetRootItem().IsOk(); },
                        std::chrono::seconds(10));
  }
};

TEST_F(FunctionListMainFixture, SearchFillsGroupedTreeAndSortsWithoutSearchingAgain) {
  qmConfig::Instance()->funcListSortFunctions = 0;
  qmConfig::Instance()->funcListSearchProjectFiles = false;
  ASSERT_NE(Open(), nullptr);
  qmFunctionListWindow* pane = ShowPane();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->GetId(), 20497);
  EXPECT_EQ(frame->GetAuiManager().GetPane(IDS_FUNCTION_LIST_ID).window, pane);
  ASSERT_NE(qmtest::OpenEditorFile(*manager, dir, "a.c", kFunclistSource), nullptr);
  FunclistRequestCounter counter;
  ASSERT_TRUE(RefreshAndWait(pane, counter));
  Settle(200);
  wxTreeCtrl* tree = pane->GetTree();
  // Groups in the order of their first result; entries in the thread's order.
  const std::string unsorted = FunclistTreeText(tree);
  EXPECT_EQ(unsorted, "Struct\nzed\nalpha\nFunction\nmain\nInit\ninit\nbeta\n");
  EXPECT_TRUE(FunclistGroupsBold(tree));
  FunclistShot("funclist-unsorted");

  struct Step {
    int tool;
    int mode;
    const char* text;
  } steps[] = {
      // A to Z: Init before init as the thread found them; the group of the first name first.
      {qmFunctionListWindow::ID_SORT_ATOZ, 1, "Struct\nalpha\nzed\nFunction\nbeta\nInit\ninit\nmain\n"},
      {qmFunctionListWindow::ID_SORT_ZTOA, 2, "Struct\nzed\nalpha\nFunction\nmain\ninit\nInit\nbeta\n"},
      {qmFunctionListWindow::ID_SORT_ATOZ, 1, "Struct\nalpha\nzed\nFunction\nbeta\nInit\ninit\nmain\n"},
      // A to Z again: back to the thread's order.
      {qmFunctionListWindow::ID_SORT_ATOZ, 0, unsorted.c_str()},
  };
  for (const Step& s : steps) {
    FunclistClick(pane, s.tool);
    EXPECT_EQ(pane->GetSortMode(), s.mode);
    EXPECT_EQ(qmConfig::Instance()->funcListSortFunctions, s.mode);
    EXPECT_EQ(FunclistTreeText(tree), s.text) << s.mode;
    if (s.mode == 1 && s.tool == qmFunctionListWindow::ID_SORT_ATOZ) FunclistShot("funclist-sorted");
    if (s.mode == 2) FunclistShot("funclist-ztoa");
  }
  Settle(300);
  EXPECT_EQ(counter.requests, 1) << "a sort ran a search";
}

TEST_F(FunctionListMainFixture, CopyPutsTheListOnTheClipboard) {
  qmConfig::Instance()->funcListSortFunctions = 0;
  qmConfig::Instance()->funcListSearchProjectFiles = false;
  ASSERT_NE(Open(), nullptr);
  qmFunctionListWindow* pane = ShowPane();
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(qmtest::OpenEditorFile(*manager, dir, "b.c", "int main() {\n}\nint init() {\n}\n"), nullptr);
  FunclistRequestCounter counter;
  ASSERT_TRUE(RefreshAndWait(pane, counter));
  FunclistClick(pane, qmFunctionListWindow::ID_COPY);
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, "Function\nmain\ninit\n");
}

TEST_F(FunctionListMainFixture, AllProjectFilesWithoutProjectGivesEmptyTree) {
  qmConfig::Instance()->funcListSearchProjectFiles = true;
  ASSERT_NE(Open(), nullptr);
  qmFunctionListWindow* pane = ShowPane();
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(qmtest::OpenEditorFile(*manager, dir, "c.c", kFunclistSource), nullptr);
  FunclistRequestCounter counter;
  EXPECT_TRUE(RefreshAndWait(pane, counter));
  // Only the hidden root: the current document is not used in this mode.
  EXPECT_EQ(pane->GetTree()->GetCount(), 0u);
  EXPECT_EQ(FunclistTreeText(pane->GetTree()), "");
  qmConfig::Instance()->funcListSearchProjectFiles = false;
}

// What the pane sends its owner.
class FunclistOwner : public wxEvtHandler {
 public:
  FunclistOwner() {
    Bind(qmEVT_OPENFILE, [this](kor::korCommandEvent& e) {
      if (auto* r = qmEventRecord<OPENFILE_EVENT>(e)) opened.push_back(r->path.utf8_string() + ":" +
                                                                     std::to_string(r->line) + ":" +
                                                                     std::to_string(r->column));
    });
    Bind(qmEVT_CLIPBOARD, [this](kor::korCommandEvent& e) {
      if (auto* r = qmEventRecord<CLIPBOARD_EVENT_DATA>(e)) copied.push_back(r->text.utf8_string());
    });
    Bind(qmEVT_OUTPUT, [this](kor::korCommandEvent& e) {
      if (auto* b = qmEventRecord<qmOutputBatch>(e)) {
        outputFlags.push_back(b->flags);
        if (!b->lines.empty()) outputTexts.push_back(b->lines.front().text.utf8_string());
      }
    });
  }
  std::vector<std::string> opened, copied;
  std::vector<uint32_t> outputFlags;
  std::vector<std::string> outputTexts;
};

// A pane whose results a test sets, as a finished search would leave them.
class FunclistPane : public qmFunctionListWindow {
 public:
  using qmFunctionListWindow::qmFunctionListWindow;
  void SetResults(std::vector<FUNCTION_GROUP_RESULT> results) {
    results_ = std::move(results);
    Sort();
  }
  // Sort() with its `allocation`-th allocation on this thread failing; whether it failed.
  bool SortFailingAt(long allocation) {
    funclistAllocationsToFailure = allocation;
    bool failed = false;
    try {
      Sort();
    } catch (const std::bad_alloc&) {
      failed = true;
    }
    funclistAllocationsToFailure = 0;
    return failed;
  }
};

FUNCTION_GROUP_RESULT FunclistResult(const wxString& group, const wxString& name, int64_t line) {
  FUNCTION_GROUP_RESULT r;
  r.groupName = group;
  r.name = name;
  r.path = "/src/a.c";
  r.firstLine = r.lastLine = line;
  return r;
}

std::string FunclistLines(const std::vector<FUNCTION_GROUP_RESULT>& results) {
  std::string out;
  for (const FUNCTION_GROUP_RESULT& r : results) out += r.name.utf8_string() + "@" + std::to_string(r.firstLine) + " ";
  return out;
}

class FunctionListPaneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    qmConfig::Init("", "");
    qmConfig::Instance()->funcListSortFunctions = 0;
    qmConfig::Instance()->funcListSearchProjectFiles = false;
    manager = new qmDocManager;
    qmBmpProvider::Init();  // as the application does at start
    frame = new wxFrame(nullptr, wxID_ANY, "funclist", wxDefaultPosition, wxSize(320, 400));
    pane = new FunclistPane(0, &owner, frame, 20497);
    qmtest::ShowOnScreen(frame, 100);
  }
  void TearDown() override {
    frame->Destroy();
    Settle(50);
    delete manager;
  }
  void Activate(const wxTreeItemId& item) {
    wxTreeEvent event(wxEVT_TREE_ITEM_ACTIVATED, pane->GetTree(), item);
    pane->GetTree()->GetEventHandler()->ProcessEvent(event);
  }
  wxTreeItemId Find(const wxString& text) {
    wxTreeCtrl* tree = pane->GetTree();
    std::vector<wxTreeItemId> todo{tree->GetRootItem()};
    while (!todo.empty()) {
      const wxTreeItemId at = todo.back();
      todo.pop_back();
      if (at != tree->GetRootItem() && tree->GetItemText(at) == text) return at;
      wxTreeItemIdValue cookie;
      for (wxTreeItemId c = tree->GetFirstChild(at, cookie); c.IsOk(); c = tree->GetNextChild(at, cookie))
        todo.push_back(c);
    }
    return wxTreeItemId();
  }
  FunclistOwner owner;
  qmDocManager* manager = nullptr;
  wxFrame* frame = nullptr;
  FunclistPane* pane = nullptr;
};

TEST_F(FunctionListPaneFixture, ActivationOpensTheFileAtTheNestedLine) {
  FUNCTION_GROUP_RESULT outer = FunclistResult("Class", "Shape", 10);
  outer.children = {FunclistResult("Method", "area", 3)};
  pane->SetResults({outer});
  Activate(Find("area"));
  Activate(Find("Shape"));
  Activate(Find("Class"));   // a group node does nothing
  Activate(Find("Method"));
  EXPECT_EQ(owner.opened, (std::vector<std::string>{"/src/a.c:13:0", "/src/a.c:10:0"}));
}

TEST_F(FunctionListPaneFixture, CopyOfTheTreeAndOfAnEmptyTree) {
  FunclistClick(pane, qmFunctionListWindow::ID_COPY);  // before any search: not even a root
  pane->SetResults({FunclistResult("Function", "main", 1), FunclistResult("Function", "init", 5)});
  FunclistClick(pane, qmFunctionListWindow::ID_COPY);
  pane->SetResults({});
  FunclistClick(pane, qmFunctionListWindow::ID_COPY);
  EXPECT_EQ(owner.copied, (std::vector<std::string>{"", "Function\nmain\ninit\n", ""}));
}

TEST_F(FunctionListPaneFixture, EditsShiftStoredLinesAndTheTree) {
  struct Case {
    long first, delta;
    const char* expected;
  } cases[] = {{5, 2, "a@2 b@7 c@9 "}, {5, -3, "a@2 b@2 c@4 "}};
  for (const Case& c : cases) {
    pane->SetResults({FunclistResult("Function", "a", 2), FunclistResult("Function", "b", 5),
                      FunclistResult("Function", "c", 7)});
    // The user folded the group away: an edit leaves the tree as it is but for the lines.
    wxTreeCtrl* tree = pane->GetTree();
    const wxTreeItemId entry = Find("c"), group = tree->GetItemParent(entry);
    tree->Collapse(group);
    pane->UpdateLines(c.first, c.delta);
    EXPECT_EQ(FunclistLines(pane->GetResults()), c.expected);
    EXPECT_TRUE(Find("c") == entry);
    EXPECT_FALSE(tree->IsExpanded(group));
    std::string shown;
    for (const char* name : {"a", "b", "c"}) {
      auto* data = dynamic_cast<qmFunctionTreeData*>(tree->GetItemData(Find(name)));
      ASSERT_NE(data, nullptr);
      shown += std::string(name) + "@" + std::to_string(data->Result().firstLine) + " ";
    }
    EXPECT_EQ(shown, c.expected);
    // Activation opens the shifted line.
    Activate(entry);
    ASSERT_FALSE(owner.opened.empty());
    EXPECT_EQ(owner.opened.back(), "/src/a.c:" + std::to_string(7 + c.delta) + ":0");
  }
}

// Every row of a tree below `item` as "depth text[*bold] {its result's fields}", in tree order.
void FunclistRows(wxTreeCtrl* tree, const wxTreeItemId& item, int depth, std::string& out) {
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk(); c = tree->GetNextChild(item, cookie)) {
    out += std::to_string(depth) + " " + tree->GetItemText(c).utf8_string() + (tree->IsBold(c) ? "*" : "");
    if (auto* data = dynamic_cast<qmFunctionTreeData*>(tree->GetItemData(c))) {
      const FUNCTION_GROUP_RESULT& r = data->Result();
      out += " {" + r.groupName.str().utf8_string() + "|" + r.name.utf8_string() + "|" + r.path.str().utf8_string() + "|" +
             std::to_string(r.firstLine) + "-" + std::to_string(r.lastLine) + "|" + std::to_string(r.startPos) + "-" +
             std::to_string(r.endPos) + "|" + std::to_string(r.children.size()) + "}";
    }
    out += "\n";
    FunclistRows(tree, c, depth + 1, out);
  }
}

TEST_F(FunctionListPaneFixture, EntriesKeepEveryFieldOfTheirResultsUnderTheirGroups) {
  const auto result = [](const wxString& group, const wxString& name, int64_t line, const wxString& path) {
    FUNCTION_GROUP_RESULT r = FunclistResult(group, name, line);
    r.path = path;
    r.lastLine = line + 4;
    r.startPos = line * 100;
    r.endPos = line * 100 + 7;
    return r;
  };
  // Groups met again after another one, a nested list with groups of its own, a name that is
  // not ASCII and an empty group name.
  FUNCTION_GROUP_RESULT shape = result("Class", "Shape", 10, "/src/b.cpp");
  shape.children = {result("Method", "area", 2, "/src/b.cpp"), result("Field", "w", 3, "/src/b.cpp"),
                    result("Method", "perimeter", 5, "/src/b.cpp")};
  const std::vector<FUNCTION_GROUP_RESULT> results = {
      result("Function", "main", 1, "/src/a.c"), shape, result("Function", wxString::FromUTF8("größe"), 20, "/src/a.c"),
      result("", "loose", 30, "/src/c.c"), result("Class", "Point", 40, "/src/b.cpp")};
  const std::string expected =
      "0 Function*\n"
      "1 main {Function|main|/src/a.c|1-5|100-107|0}\n"
      "1 größe {Function|größe|/src/a.c|20-24|2000-2007|0}\n"
      "0 Class*\n"
      "1 Shape {Class|Shape|/src/b.cpp|10-14|1000-1007|3}\n"
      "2 Method*\n"
      "3 area {Method|area|/src/b.cpp|2-6|200-207|0}\n"
      "3 perimeter {Method|perimeter|/src/b.cpp|5-9|500-507|0}\n"
      "2 Field*\n"
      "3 w {Field|w|/src/b.cpp|3-7|300-307|0}\n"
      "1 Point {Class|Point|/src/b.cpp|40-44|4000-4007|0}\n"
      "0 *\n"
      "1 loose {|loose|/src/c.c|30-34|3000-3007|0}\n";
  // The pane's refresh, which takes the sorted copy into the tree.
  pane->SetResults(results);
  std::string rows;
  FunclistRows(pane->GetTree(), pane->GetTree()->GetRootItem(), 0, rows);
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(pane->GetResults().size(), results.size());
  EXPECT_EQ(FunclistLines(pane->GetResults()), FunclistLines(results));
  // InsertItems from a list the caller keeps: the same rows, the list left as it was.
  wxTreeCtrl* tree = new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(200, 200), wxTR_HIDE_ROOT);
  const std::vector<FUNCTION_GROUP_RESULT> kept = results;
  InsertItems(tree->AddRoot("root"), tree, kept);
  rows.clear();
  FunclistRows(tree, tree->GetRootItem(), 0, rows);
  EXPECT_EQ(rows, expected);
  ASSERT_EQ(kept.size(), results.size());
  EXPECT_EQ(kept[1].children.size(), 3u);
  EXPECT_EQ(FunclistLines(kept), FunclistLines(results));
  EXPECT_EQ(FunclistLines(kept[1].children), FunclistLines(results[1].children));
  tree->Destroy();
}

// Line shifts move the entries of the tree the pane built, in every sort mode, after a rebuild
// by a sort tool too: each time the tree reads as one built afresh from the shifted results.
TEST_F(FunctionListPaneFixture, ShiftedTreeReadsAsOneBuiltFromTheShiftedResults) {
  FUNCTION_GROUP_RESULT shape = FunclistResult("Class", "Shape", 10);
  shape.children = {FunclistResult("Method", "area", 2), FunclistResult("Method", "zoom", 4)};
  const std::vector<FUNCTION_GROUP_RESULT> results = {
      FunclistResult("Function", "main", 1), shape, FunclistResult("Function", "Beta", 10),
      FunclistResult("Function", "alpha", 20), FunclistResult("Class", "Point", 40)};
  struct Edit {
    int tool;  // a sort tool clicked before the shift, 0 none
    long first, delta;
  };
  const struct Case {
    const char* name;
    std::vector<Edit> edits;
  } cases[] = {
      {"before every entry", {{0, 0, 3}}},
      {"at an entry's line, which moves", {{0, 10, 2}}},
      {"lines removed", {{0, 5, -4}}},
      {"after every entry", {{0, 41, 7}}},
      {"A to Z, then Z to A, shifting after each rebuild",
       {{qmFunctionListWindow::ID_SORT_ATOZ, 10, 1}, {qmFunctionListWindow::ID_SORT_ZTOA, 0, 2}, {0, 30, -1}}},
      {"back to file order after a shift", {{0, 2, 5}, {qmFunctionListWindow::ID_SORT_ATOZ, 1, 1},
                                            {qmFunctionListWindow::ID_SORT_ATOZ, 12, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both panes in file order: a click on the tool that is on turns it off.
    if (pane->GetSortMode() == qmFUNCLIST_ATOZ) FunclistClick(pane, qmFunctionListWindow::ID_SORT_ATOZ);
    if (pane->GetSortMode() == qmFUNCLIST_ZTOA) FunclistClick(pane, qmFunctionListWindow::ID_SORT_ZTOA);
    ASSERT_EQ(pane->GetSortMode(), qmFUNCLIST_UNSORTED);
    auto* reference = new FunclistPane(0, &owner, frame, wxID_ANY);
    pane->SetResults(results);
    std::vector<FUNCTION_GROUP_RESULT> expected = results;
    for (const Edit& e : c.edits) {
      if (e.tool) {
        FunclistClick(pane, e.tool);
        FunclistClick(reference, e.tool);
      }
      pane->UpdateLines(e.first, e.delta);
      qmFunctionListShiftLines(expected, e.first, e.delta);
      EXPECT_EQ(FunclistLines(pane->GetResults()), FunclistLines(expected));
      reference->SetResults(pane->GetResults());
      std::string shifted, built;
      FunclistRows(pane->GetTree(), pane->GetTree()->GetRootItem(), 0, shifted);
      FunclistRows(reference->GetTree(), reference->GetTree()->GetRootItem(), 0, built);
      EXPECT_EQ(shifted, built);
    }
    reference->Destroy();
  }
  qmConfig::Instance()->funcListSortFunctions = 0;
}

// A list large enough that the pane's tree takes copies made ahead on helper threads reads, in
// every sort mode and after a line shift, as the same list put into a plain tree by InsertItems,
// which copies each result as it goes: groups met again after others, names equal but for case
// (the stable A to Z order), fields that differ from entry to entry, and one entry whose own
// nested list is large enough for copies ahead of its own.
TEST_F(FunctionListPaneFixture, LargeListsReadAsTheSameListInsertedOneCopyAtATime) {
  const char* groups[] = {"Function", "Class", "Macro"};
  std::vector<FUNCTION_GROUP_RESULT> results;
  for (int k = 0; k < 40000; ++k) {
    FUNCTION_GROUP_RESULT r = FunclistResult(groups[(k / 7) % 3], wxString::Format(k % 5 ? "f%d" : "F%d", k % 9000), k);
    r.path = wxString::Format("/src/m%d.c", k % 13);
    r.lastLine = k + k % 4;
    r.startPos = int64_t(k) * 40;
    r.endPos = int64_t(k) * 40 + k % 11;
    if (k % 997 == 3) r.children = {FunclistResult("Method", "inner", 1), FunclistResult("Field", "w", 2)};
    results.push_back(std::move(r));
  }
  for (int k = 0; k < 17000; ++k) results[5].children.push_back(FunclistResult(groups[k % 2], wxString::Format("m%d", k), k));
  const auto insertedRows = [this](const std::vector<FUNCTION_GROUP_RESULT>& list) {
    wxTreeCtrl* tree = new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(200, 200), wxTR_HIDE_ROOT);
    InsertItems(tree->AddRoot("root"), tree, list);
    std::string rows;
    FunclistRows(tree, tree->GetRootItem(), 0, rows);
    tree->Destroy();
    return rows;
  };
  const struct Case {
    int tool, mode;
  } cases[] = {{0, qmFUNCLIST_UNSORTED}, {qmFunctionListWindow::ID_SORT_ATOZ, qmFUNCLIST_ATOZ},
               {qmFunctionListWindow::ID_SORT_ZTOA, qmFUNCLIST_ZTOA}};
  pane->SetResults(results);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    if (c.tool) FunclistClick(pane, c.tool);
    ASSERT_EQ(pane->GetSortMode(), c.mode);
    for (long delta : {0L, 3L}) {
      if (delta) pane->UpdateLines(20000, delta);
      std::vector<FUNCTION_GROUP_RESULT> shown;
      for (size_t k : qmFunctionListOrder(pane->GetResults(), c.mode)) shown.push_back(pane->GetResults()[k]);
      std::string rows;
      FunclistRows(pane->GetTree(), pane->GetTree()->GetRootItem(), 0, rows);
      // Only the first row that differs is shown: a report of the whole difference would be
      // far larger than the lists.
      const std::string inserted = insertedRows(shown);
      const auto differ = std::mismatch(rows.begin(), rows.end(), inserted.begin(), inserted.end());
      const auto rowStart = [](const std::string& text, std::string::const_iterator at) {
        const size_t from = text.rfind('\n', size_t(at - text.begin()) - (at == text.begin() ? 0 : 1));
        const size_t start = from == std::string::npos ? 0 : from + 1;
        return text.substr(start, text.find('\n', start) - start);
      };
      if (differ.first != rows.end() || differ.second != inserted.end())
        ADD_FAILURE() << "first row that differs: \"" << rowStart(rows, differ.first) << "\" against \""
                      << rowStart(inserted, differ.second) << "\"";
      EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 3 + 40000 + 2 + 17000 + 41 * 4);
    }
  }
  qmConfig::Instance()->funcListSortFunctions = 0;
}

// Where the tree shows each row below the hidden root, pre-order, collapsed branches skipped.
void FunclistRowRects(wxTreeCtrl* tree, const wxTreeItemId& item, std::string& out) {
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk(); c = tree->GetNextChild(item, cookie)) {
    wxRect rect;
    tree->GetBoundingRect(c, rect, true);
    out += tree->GetItemText(c).utf8_string() + "@" + std::to_string(rect.x) + "," + std::to_string(rect.y) + "," +
           std::to_string(rect.width) + "," + std::to_string(rect.height) + "\n";
    if (tree->IsExpanded(c)) FunclistRowRects(tree, c, out);
  }
}

TEST_F(FunctionListPaneFixture, LongListsAreShownWhereTheTreeMeasuringEachRowPutsThem) {
  // Rows of a long list are measured while the tree fills: they must sit where the tree's own
  // measure of each row puts them, in every group, with nested entries collapsed.
  const char* groups[] = {"Function", "Class", "Macro"};
  std::vector<FUNCTION_GROUP_RESULT> results;
  for (int k = 0; k < 9000; ++k) {
    const wxString name = k % 7 == 0   ? wxString::Format("operator==%d", k % 50)
                          : k % 7 == 1 ? wxString::FromUTF8("\xe5\x87\xbd\xe6\x95\xb0_") + wxString::Format("%d", k)
                          : k % 7 == 2 ? wxString::Format("a_rather_long_function_name_of_a_library_%d", k)
                                       : wxString::Format("f%d", k);
    FUNCTION_GROUP_RESULT r = FunclistResult(groups[(k / 11) % 3], name, k);
    if (k % 501 == 7) r.children = {FunclistResult("Method", "inner", 1)};
    results.push_back(std::move(r));
  }
  const size_t before = korThemes::korTreeMeasureScope::Taken();
  pane->SetResults(results);
  const size_t taken = korThemes::korTreeMeasureScope::Taken() - before;
  std::string shown;
  FunclistRowRects(pane->GetTree(), pane->GetTree()->GetRootItem(), shown);

  auto* tree = new korThemes::korTreeCtrl(0, pane, wxID_ANY, wxDefaultPosition, pane->GetTree()->GetSize(),
                                          pane->GetTree()->GetWindowStyleFlag());
  tree->SetFont(pane->GetTree()->GetFont());
  tree->Freeze();
  const wxTreeItemId root = tree->AddRoot("Function List");
  InsertItems(root, tree, results);
  wxTreeItemIdValue cookie;
  for (wxTreeItemId g = tree->GetFirstChild(root, cookie); g.IsOk(); g = tree->GetNextChild(root, cookie)) tree->Expand(g);
  tree->Thaw();
  std::string measured;
  FunclistRowRects(tree, root, measured);
  tree->Destroy();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 3 + 9000);
  const auto differ = std::mismatch(shown.begin(), shown.end(), measured.begin(), measured.end());
  if (differ.first != shown.end() || differ.second != measured.end())
    ADD_FAILURE() << "rows differ from offset " << (differ.first - shown.begin()) << ": \""
                  << shown.substr(size_t(differ.first - shown.begin()), 80) << "\" against \""
                  << measured.substr(size_t(differ.second - measured.begin()), 80) << "\"";
  // Each distinct entry text measured ahead serves its rows; the bold group nodes are measured
  // by the tree.
  EXPECT_GE(taken, 9000u) << "the entries' sizes came from the rows measured ahead";
}

// A rebuild of the tree cut short by an allocation failure, in a short list and in a long one
// (whose rows are measured on helper threads while it fills), unsorted and sorted: the failure
// reaches the caller, and the pane is left with a tree that is not frozen, takes a line shift
// and is filled again by the next sort. It is empty when the fill had begun, and still shows
// the old list when the failure came while the new order was worked out.
TEST_F(FunctionListPaneFixture, FillCutShortLeavesAnEmptyTreeThatTakesTheNextList) {
  const auto list = [](int count) {
    const char* groups[] = {"Function", "Class"};
    std::vector<FUNCTION_GROUP_RESULT> results;
    for (int k = 0; k < count; ++k) {
      FUNCTION_GROUP_RESULT r = FunclistResult(groups[(k / 3) % 2], wxString::Format("f%d", count - k), k);
      if (k % 7 == 2) r.children = {FunclistResult("Method", "inner", 1)};
      results.push_back(std::move(r));
    }
    return results;
  };
  const struct Case {
    const char* name;
    int count, mode;
    long intoFill;  // the failing allocation, counted on from the ordering's; 0: the ordering's first
  } cases[] = {
      {"short list, first allocation", 20, qmFUNCLIST_UNSORTED, 1},
      {"short list, mid-way", 20, qmFUNCLIST_UNSORTED, 40},
      {"short list sorted, late", 20, qmFUNCLIST_ATOZ, 150},
      {"short list sorted, while ordering", 20, qmFUNCLIST_ATOZ, 0},
      {"long list, early", 5000, qmFUNCLIST_UNSORTED, 3},
      {"long list sorted, mid-way", 5000, qmFUNCLIST_ZTOA, 9000},
      {"long list sorted, while ordering", 5000, qmFUNCLIST_ZTOA, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pane->SetResults(list(c.count));
    const int tool = c.mode == qmFUNCLIST_ZTOA ? qmFunctionListWindow::ID_SORT_ZTOA : qmFunctionListWindow::ID_SORT_ATOZ;
    while (pane->GetSortMode() != c.mode) FunclistClick(pane, tool);
    long ordering = 0;
    if (c.mode != qmFUNCLIST_UNSORTED) {
      const long plenty = 1L << 40;
      funclistAllocationsToFailure = plenty;
      (void)qmFunctionListOrder(pane->GetResults(), c.mode);
      ordering = plenty - funclistAllocationsToFailure;
      funclistAllocationsToFailure = 0;
      ASSERT_GT(ordering, 0);
    }
    std::string full;
    FunclistRows(pane->GetTree(), pane->GetTree()->GetRootItem(), 0, full);
    ASSERT_TRUE(pane->SortFailingAt(c.intoFill ? ordering + c.intoFill : 1)) << "the rebuild ended before the failure";
    wxTreeCtrl* tree = pane->GetTree();
    EXPECT_FALSE(tree->IsFrozen());
    std::string shown;
    if (tree->GetRootItem().IsOk()) FunclistRows(tree, tree->GetRootItem(), 0, shown);
    if (c.intoFill == 0) {
      EXPECT_EQ(shown, full);
    } else {
      EXPECT_EQ(tree->GetCount(), 0u);
      EXPECT_FALSE(tree->GetRootItem().IsOk());
    }
    pane->UpdateLines(2, 5);  // on an empty tree, a line shift builds it from the shifted results
    pane->UpdateLines(2, -5);
    pane->Sort();
    std::string again;
    FunclistRows(tree, tree->GetRootItem(), 0, again);
    EXPECT_EQ(again, full);
    EXPECT_FALSE(tree->IsFrozen());
  }
  qmConfig::Instance()->funcListSortFunctions = 0;
}

TEST_F(FunctionListPaneFixture, FunctionReportsArePlacedOnceAtTheirFirstLine) {
  pane->SetResults({FunclistResult("Function", "a", 2)});
  const auto report = [this](const wxString& text, int64_t line, int64_t second, uint32_t flags) {
    auto* batch = new qmOutputBatch;
    batch->flags = flags;
    OUTWINSTRUCT l;
    l.text = text;
    l.file = "/src/a.c";
    l.line = line;
    l.number = second;
    batch->lines.push_back(l);
    batch->lines.push_back(l);  // only the first line counts
    kor::korCommandEvent event(qmEVT_OUTPUT, -1);
    event.SetClientObject(batch);
    pane->GetEventHandler()->ProcessEvent(event);
  };
  report("int\r\nfoo", 9, 8, 0x100);  // a match over two lines begins on the first
  report("again", 8, 8, 0x100);       // the same place: dropped
  report("bar", 4, 4, 0x100);
  report("status", 0, 0, 0x2000);     // not a report: passed on to the owner
  EXPECT_EQ(FunclistLines(pane->GetResults()), "a@2 bar@4 intfoo@8 ");
  EXPECT_EQ(pane->GetResults()[2].groupName, "Function");
  EXPECT_EQ(pane->GetResults()[2].lastLine, 8);
  RunLoopUntil([this] { return !owner.outputFlags.empty(); }, std::chrono::seconds(2));
  EXPECT_EQ(owner.outputFlags, std::vector<uint32_t>{0x2000});
}

// A backlog of status texts reaches the owner as its latest text only, a clear included; a
// text after the backlog is passed on again.
TEST_F(FunctionListPaneFixture, StatusBacklogPassesOnlyTheLatestText) {
  const auto status = [this](const std::string& text, uint32_t flags) {
    auto* batch = new qmOutputBatch;
    batch->flags = flags;
    OUTWINSTRUCT l;
    l.text = wxString::FromUTF8(text);
    batch->lines.push_back(l);
    kor::korCommandEvent event(qmEVT_OUTPUT, -1);
    event.SetClientObject(batch);
    pane->GetEventHandler()->ProcessEvent(event);
  };
  struct Step {
    std::vector<std::pair<std::string, uint32_t>> sent;
    std::vector<std::string> passed;  // all the owner has seen after the step
  } steps[] = {
      {{{"Populating Function List: a.c", 0x2000}, {"Populating Function List: b.c", 0x2000}, {"", 0x2004}},
       {""}},
      {{{"Populating Function List: c.c", 0x2000}}, {"", "Populating Function List: c.c"}},
      {{{"Populating Function List: d.c", 0x2000}, {"Populating Function List: e.c", 0x2000}},
       {"", "Populating Function List: c.c", "Populating Function List: e.c"}},
  };
  for (const Step& step : steps) {
    for (const auto& [text, flags] : step.sent) status(text, flags);
    Settle(100);
    EXPECT_EQ(owner.outputTexts, step.passed);
  }
  EXPECT_EQ(owner.outputFlags, (std::vector<uint32_t>{0x2004, 0x2000, 0x2000}));
}

TEST_F(FunctionListPaneFixture, ToolbarHoldsFiveToolsInOrder) {
  wxAuiToolBar* bar = pane->GetToolBar();
  ASSERT_EQ(bar->GetToolCount(), 5u);
  struct Tool {
    int id;
    int kind;
    const char* tip;
  } tools[] = {
      {10002, wxITEM_CHECK, "Show functions from all project files"},
      {10003, wxITEM_NORMAL, "Refresh function list"},
      {10004, wxITEM_NORMAL, "Copy function list to clipboard"},
      {10000, wxITEM_CHECK, "Sort functions alphabetically"},
      {10001, wxITEM_CHECK, "Sort functions alphabetically in reverse"},
  };
  for (size_t i = 0; i < std::size(tools); ++i) {
    wxAuiToolBarItem* item = bar->FindToolByIndex(int(i));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetId(), tools[i].id);
    EXPECT_EQ(item->GetKind(), tools[i].kind);
    EXPECT_EQ(item->GetShortHelp(), tools[i].tip);
    EXPECT_TRUE(item->GetBitmapBundle().IsOk()) << tools[i].id;
  }
  EXPECT_EQ(pane->GetTree()->GetId(), 10005);
}

// The all-project-files tool and the sort mode are kept in the configuration for the next run.
TEST(FunctionListPaneSettings, ChoicesPersistAcrossARestart) {
  const std::string dir = qmtest::MakeTempDir("funclist-conf");
  qmConfig::Init("", wxString::FromUTF8(dir + "/"));
  qmConfig::Instance()->funcListSearchProjectFiles = false;
  qmConfig::Instance()->funcListSortFunctions = 0;
  {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "funclist");
    FunclistOwner owner;
    auto* pane = new qmFunctionListWindow(0, &owner, frame, 20497);
    FunclistClick(pane, qmFunctionListWindow::ID_ALL_PROJECT_FILES);
    FunclistClick(pane, qmFunctionListWindow::ID_SORT_ZTOA);
    frame->Destroy();
    Settle(50);
  }
  qmConfig::Instance()->SaveToConfig();
  qmConfig::Cleanup();
  qmConfig::Init("", wxString::FromUTF8(dir + "/"));
  EXPECT_TRUE(qmConfig::Instance()->funcListSearchProjectFiles);
  auto* frame = new wxFrame(nullptr, wxID_ANY, "funclist");
  FunclistOwner owner;
  auto* pane = new qmFunctionListWindow(0, &owner, frame, 20497);
  EXPECT_TRUE(pane->GetToolBar()->GetToolToggled(qmFunctionListWindow::ID_ALL_PROJECT_FILES));
  EXPECT_TRUE(pane->GetToolBar()->GetToolToggled(qmFunctionListWindow::ID_SORT_ZTOA));
  EXPECT_FALSE(pane->GetToolBar()->GetToolToggled(qmFunctionListWindow::ID_SORT_ATOZ));
  EXPECT_EQ(pane->GetSortMode(), 2);
  frame->Destroy();
  Settle(50);
}

// The pane goes while its thread still searches: the thread's late events are dropped, and the
// thread ends on its own.
TEST(FunctionListPaneLifetime, DestroyedPaneGetsNoLateEvents) {
  qmConfig::Init("", "");
  qmConfig::Instance()->funcListSearchProjectFiles = false;
  for (int round = 0; round < 5; ++round) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "funclist");
    FunclistOwner owner;
    auto* pane = new qmFunctionListWindow(0, &owner, frame, 20497);
    pane->RefreshFunctionList();
    if (round % 2) Settle(5);
    frame->Destroy();
    Settle(80);
    // Nothing reached the owner after the pane went (its thread events would carry on to it).
    const size_t seen = owner.outputFlags.size();
    Settle(80);
    EXPECT_EQ(owner.outputFlags.size(), seen);
  }
}

// A project file over `count` small C files below `dir`, each with two functions.
std::string FunclistMakeProject(const std::string& dir, int count) {
  wxFileName::Mkdir(dir + "/src", 0700, wxPATH_MKDIR_FULL);
  std::string list = "[Project ID]\nSignature=QM Proj: v.1 (INI)\n\n[Project Information]\nProject Directory=" + dir +
                     "\n\n[Group]\n0=Sources\n\n[Files - Sources]\n";
  for (int i = 0; i < count; ++i) list += std::to_string(i) + "=src/f" + std::to_string(i) + ".c\n";
  // The files by one program: thousands of them are written in a moment.
  qmtest::Run({"awk", "-v", "dir=" + dir + "/src", "-v", "count=" + std::to_string(count),
               "BEGIN { for (i = 0; i < count; i++) { f = dir \"/f\" i \".c\"; "
               "printf \"int first%d() {\\n}\\nint second%d() {\\n}\\n\", i, i > f; close(f) } }"});
  const std::string path = dir + "/funcs.prj";
  qmtest::WriteFile(path, list);
  return path;
}

class FunctionListProjectFixture : public FunctionListMainFixture {
 protected:
  void TearDown() override {
    if (frame) frame->CloseWindowProject();
    qmProject::DeleteInstance();
    qmConfig::Instance()->funcListSearchProjectFiles = false;
    FunctionListMainFixture::TearDown();
  }
};

// Activating an entry in the running editor puts the caret of the file on the function's line
// and records the jump in the navigation history.
TEST_F(FunctionListMainFixture, ActivationInTheEditorRecordsAJump) {
  qmConfig::Instance()->funcListSortFunctions = 0;
  qmConfig::Instance()->funcListSearchProjectFiles = false;
  ASSERT_NE(Open(), nullptr);
  qmFunctionListWindow* pane = ShowPane();
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(qmtest::OpenEditorFile(*manager, dir, "h.c", kFunclistSource), nullptr);
  FunclistRequestCounter counter;
  ASSERT_TRUE(RefreshAndWait(pane, counter));
  wxTreeCtrl* tree = pane->GetTree();
  wxTreeItemId target;
  wxTreeItemIdValue groups, entries;
  for (wxTreeItemId g = tree->GetFirstChild(tree->GetRootItem(), groups); g.IsOk() && !target.IsOk();
       g = tree->GetNextChild(tree->GetRootItem(), groups))
    for (wxTreeItemId e = tree->GetFirstChild(g, entries); e.IsOk(); e = tree->GetNextChild(g, entries))
      if (tree->GetItemText(e) == "beta") target = e;
  ASSERT_TRUE(target.IsOk());
  const long long line = qmFunctionListEntryLine(tree, target);
  const int before = frame->GetNavigationHistory().Count();

  // A group node opens nothing and records nothing.
  wxTreeEvent group(wxEVT_TREE_ITEM_ACTIVATED, tree, tree->GetItemParent(target));
  tree->GetEventHandler()->ProcessEvent(group);
  Settle(100);
  EXPECT_EQ(frame->GetNavigationHistory().Count(), before);

  wxTreeEvent activate(wxEVT_TREE_ITEM_ACTIVATED, tree, target);
  tree->GetEventHandler()->ProcessEvent(activate);
  Settle(200);
  auto* view = dynamic_cast<qmView*>(manager->GetCurrentView());
  ASSERT_NE(view, nullptr);
  const long long caret = view->Core().GetFileCurPosOnPane(view->GetActivePaneId(), 0);
  // "int beta() {" is the eleventh line (0-based 10), in the list and at the caret.
  EXPECT_EQ(line, 10);
  EXPECT_EQ(view->GetLineNumberOnPane(view->GetActivePaneId()), 10);
  const qmNavigationHistory& history = frame->GetNavigationHistory();
  ASSERT_EQ(history.Count(), before + 1);
  const qmNavigationHistory::Entry& entry = history.At(history.Count() - 1);
  EXPECT_EQ(entry.view, static_cast<const void*>(view));
  EXPECT_EQ(entry.kind, qmNavigationHistory::kJump);
  EXPECT_EQ(entry.position, caret);
}

// Edits shift the stored lines unless the list holds the functions of a whole open project.
TEST_F(FunctionListProjectFixture, EditsShiftNothingWhileTheProjectIsListed) {
  ASSERT_NE(Open(), nullptr);
  const std::string project = FunclistMakeProject(dir + "/proj", 2);
  struct Case {
    bool searchProject, projectOpen;
    const char* expected;
  } cases[] = {
      {true, true, "a@2 b@5 "},
      {false, true, "a@2 b@7 "},
      {true, false, "a@2 b@7 "},
  };
  for (const Case& c : cases) {
    qmConfig::Instance()->funcListSearchProjectFiles = c.searchProject;
    if (c.projectOpen && !frame->IsProjectOpen()) ASSERT_TRUE(frame->OpenProject(wxString::FromUTF8(project)));
    if (!c.projectOpen) frame->CloseWindowProject();
    ASSERT_EQ(frame->IsProjectOpen(), c.projectOpen);
    auto* pane = new FunclistPane(0, frame->GetEventHandler(), frame, wxID_ANY);
    pane->SetResults({FunclistResult("Function", "a", 2), FunclistResult("Function", "b", 5)});
    pane->UpdateLines(5, 2);
    EXPECT_EQ(FunclistLines(pane->GetResults()), c.expected) << c.searchProject << c.projectOpen;
    pane->Destroy();
    Settle(50);
  }
}

// Setting the language of the current document searches again even while the pane is hidden.
TEST_F(FunctionListMainFixture, LanguageChangeRefreshesAHiddenPane) {
  qmConfig::Instance()->funcListSearchProjectFiles = false;
  ASSERT_NE(Open(), nullptr);
  ASSERT_NE(frame->GetFunctionListWindow(), nullptr);
  frame->GetAuiManager().GetPane(IDS_FUNCTION_LIST_ID).Hide();
  frame->GetAuiManager().Update();
  ASSERT_FALSE(frame->IsShownFunctionListWindow());
  ASSERT_NE(qmtest::OpenEditorFile(*manager, dir, "l.c", kFunclistSource), nullptr);
  qmDocument* doc = dynamic_cast<qmDocument*>(manager->GetCurrentDocument());
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->GetSyntaxFileType(), 0);
  FunclistRequestCounter counter;
  frame->RefreshFunctionList();  // the other paths leave a hidden pane alone
  Settle(300);
  EXPECT_EQ(counter.requests, 0);
  // "View As" with the entry after the last language: no highlighting.
  wxCommandEvent viewAs(wxEVT_MENU, ID_VIEW_AS_FILETYPE1 + int(qmLangSyntax::numLanguages));
  viewAs.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(viewAs);
  EXPECT_EQ(doc->GetSyntaxFileType(), -1);
  EXPECT_TRUE(RunLoopUntil([&] { return counter.requests == 1; }, std::chrono::seconds(10)));
  // And back to the language: another search.
  wxCommandEvent back(wxEVT_MENU, ID_VIEW_AS_FILETYPE1);
  back.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(back);
  EXPECT_EQ(doc->GetSyntaxFileType(), 0);
  EXPECT_TRUE(RunLoopUntil([&] { return counter.requests == 2; }, std::chrono::seconds(10)));
}

// The pane makes its toolbar and tree when it is first shown, before it is drawn, and they show
// what became of the list while it was hidden: the list of a search that ended then, or nothing
// when a refresh came after it and its search has not ended.
TEST_F(FunctionListMainFixture, APaneFirstShownShowsTheListOfItsHiddenTime) {
  qmConfig::Instance()->funcListSortFunctions = 0;
  qmConfig::Instance()->funcListSearchProjectFiles = false;
  struct Case {
    const char* name;
    bool refreshAfter;  // a refresh whose search is held after the first search ended
    bool listed;
    const char* text;
  } cases[] = {
      {"search ended", false, true, "Struct\nzed\nalpha\nFunction\nmain\nInit\ninit\nbeta\n"},
      {"refreshed since", true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(Open(), nullptr);
    qmFunctionListWindow* pane = frame->GetFunctionListWindow();
    ASSERT_NE(pane, nullptr);
    // On the edge bar, as the default layout keeps it: not shown yet.
    ASSERT_TRUE(pane->GetChildren().empty()) << "the hidden pane made its controls at start";
    ASSERT_NE(qmtest::OpenEditorFile(*manager, dir, "h.c", kFunclistSource),
              nullptr);
    FunclistRequestCounter counter;
    pane->RefreshFunctionList();
    ASSERT_TRUE(RunLoopUntil([&] { return counter.requests == 1 && !pane->GetResults().empty(); },
                             std::chrono::seconds(10)));
    if (c.refreshAfter) {
      counter.holdNext = true;
      pane->RefreshFunctionList();
      ASSERT_TRUE(RunLoopUntil([&] { return counter.requests == 2; }, std::chrono::seconds(10)));
    }
    Settle(200);
    ASSERT_TRUE(pane->GetChildren().empty());
    ASSERT_EQ(ShowPane(), pane);
    // Made by the showing itself: toolbar and tree.
    EXPECT_EQ(pane->GetChildren().size(), 2u);
    EXPECT_EQ(pane->GetTree()->GetRootItem().IsOk(), c.listed);
    EXPECT_EQ(FunclistTreeText(pane->GetTree()), c.text);
    if (c.listed) EXPECT_TRUE(FunclistGroupsBold(pane->GetTree()));
    // The next case on a window and configuration of its own.
    TearDown();
    frame = nullptr;
    SetUp();
  }
}

// A refresh while a long search runs ends that search early; the tree then shows the list of the
// new search only, never the part the aborted one had found.
TEST_F(FunctionListMainFixture, ARefreshDuringASearchShowsOnlyTheNewSearchesList) {
  qmConfig::Instance()->funcListSortFunctions = 0;
  qmConfig::Instance()->funcListSearchProjectFiles = false;
  qmConfig::Instance()->tempFileForEdit = 0;
  qmConfig::Instance()->dialogTempOnOff = false;
  ASSERT_NE(Open(), nullptr);
  qmFunctionListWindow* pane = ShowPane();
  ASSERT_NE(pane, nullptr);
  // About 6 MB: its search takes the worker a good second.
  const int kFunctions = 24000;
  std::string source;
  const std::string body(240, 'x');
  for (int n = 0; n < kFunctions; ++n) source += "int f" + std::to_string(n) + "() {\n  " + body + "\n}\n";
  FunclistRequestCounter counter;
  counter.holdNext = true;
  // Opening it with the pane shown starts a search; its file request is held, so the search is
  // still going when the refresh below ends it.
  ASSERT_NE(qmtest::OpenEditorFile(*manager, dir, "big.c", source), nullptr);
  ASSERT_TRUE(RunLoopUntil([&] { return counter.requests >= 1; }, std::chrono::seconds(10)));
  Settle(100);
  ASSERT_FALSE(pane->GetTree()->GetRootItem().IsOk()) << "a list was shown before the refresh: the search before the big file's, cut short by its opening";
  const int before = counter.requests;
  const auto t0 = std::chrono::steady_clock::now();
  pane->RefreshFunctionList();
  ASSERT_TRUE(RunLoopUntil([&] { return pane->GetTree()->GetRootItem().IsOk(); }, std::chrono::seconds(60)));
  std::printf("refreshed list after %lld ms\n",
              (long long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count());
  EXPECT_EQ(counter.requests, before + 1);
  EXPECT_EQ(pane->GetResults().size(), size_t(kFunctions));
  Settle(300);
  EXPECT_EQ(pane->GetResults().size(), size_t(kFunctions));
}

// Two languages of a document whose last line alone is in the second: "<script>" at the end of
// the line before switches to it. Both languages are searched.
const char kFunclistMixedWords[] =
    "/L1\"HTML\" HTML_LANG File Extensions = html\n"
    "/TGBegin \"Anchor\"\n"
    "/TGFindStr = \"<a name=\"^([a-z]+^)\">\"\n"
    "/TGFindBStart = \">\"\n"
    "/TGFindBEnd = \"<\"\n"
    "/TGEnd\n"
    "/C1\n"
    "<script\n"
    "/L2\"JavaScript\" JSCRIPT_LANG File Extensions = js\n"
    "/TGBegin \"Function\"\n"
    "/TGFindStr = \"function ^([a-z]+^)(\"\n"
    "/TGFindBStart = \"{\"\n"
    "/TGFindBEnd = \"}\"\n"
    "/TGEnd\n";

TEST_F(FunctionListMainFixture, MixedDocumentWhoseLastLineIsInAnotherLanguage) {
  qmConfig::Instance()->funcListSortFunctions = 0;
  qmConfig::Instance()->funcListSearchProjectFiles = false;
  wxFileName::Mkdir(dir + "/mixed", 0700, wxPATH_MKDIR_FULL);
  qmtest::WriteFile(dir + "/mixed/mixed.qmw", kFunclistMixedWords);
  qmLangSyntax::LoadWordFiles(wxString::FromUTF8(dir + "/mixed"));
  ASSERT_EQ(qmLangSyntax::numLanguages, 2u);
  // The views read their colours and languages from the table, as the application sets up.
  struct InstalledTable {
    InstalledTable() { qmLangSyntax::ClassInit(); }
    ~InstalledTable() { qmSetWordFiles(nullptr); }
  } installed;
  ASSERT_NE(Open(), nullptr);
  qmFunctionListWindow* pane = ShowPane();
  ASSERT_NE(pane, nullptr);
  qmDocument* doc = qmtest::OpenEditorFile(*manager, dir, "page.html",
                                           "<html>\n<a name=\"top\">Top</a>\n<p>text</p>\n<script>\nfunction last() { }");
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->GetSyntaxFileType(), 0);
  auto* view = dynamic_cast<qmView*>(manager->GetCurrentView());
  ASSERT_NE(view, nullptr);
  // The view's own reading of the lines: the last alone starts in the script's language.
  std::vector<FUNCTIONLIST_MULTISYNTYPE> runs;
  qmFunctionListWindow::GetMultiSyntaxList(view, runs, 0);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].language, 0);
  EXPECT_EQ(runs[1].language, 1);
  EXPECT_EQ(runs[0].nextLine, 5);
  FunclistRequestCounter counter;
  ASSERT_TRUE(RefreshAndWait(pane, counter));
  Settle(200);
  EXPECT_EQ(FunclistTreeText(pane->GetTree()), "Anchor\ntop\nFunction\nlast\n");
  FunclistShot("funclist-mixed");
}

// What reaches any handler from the function list's thread, counted from a point on.
class FunclistThreadTraffic : public wxEventFilter {
 public:
  FunclistThreadTraffic() { wxEvtHandler::AddFilter(this); }
  ~FunclistThreadTraffic() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if (type == qmEVT_FUNCTIONLIST || type == korEVT_THREAD_EVENT) ++events;
    if (type == qmEVT_OUTPUT)
      if (auto* batch = qmEventRecord<qmOutputBatch>(static_cast<kor::korCommandEvent&>(event)))
        for (const OUTWINSTRUCT& line : batch->lines)
          if (line.text.StartsWith("Populating Function List")) {
            // The pane passes on the latest of its status texts: a file is counted once.
            announced.insert(line.text);
            ++events;
          }
    if (type == qmEVT_FUNCTIONLIST && event.GetId() == qmFUNCTIONLIST_SEARCH_ENDED) ++ended;
    return Event_Skip;
  }
  int Files() const { return int(announced.size()); }
  int events = 0, ended = 0;
  std::set<wxString> announced;
};

// Holds the pane's search thread between two files: the thread takes the lock its results are
// read under before each file, and waits there while this thread holds it. The thread is known
// from its start event. (Not while its file request waits for its answer: the wait looks at the
// same lock.)
class FunclistSearchHold : public wxEventFilter {
 public:
  FunclistSearchHold() { wxEvtHandler::AddFilter(this); }
  ~FunclistSearchHold() override {
    Release();
    wxEvtHandler::RemoveFilter(this);
  }
  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if (type == korEVT_THREAD_EVENT && event.GetId() == kor::THREAD_EVENT_STARTED)
      if (auto* record = dynamic_cast<kor::THREAD_EVENT*>(static_cast<kor::korCommandEvent&>(event).GetClientObject()))
        if (auto* started = dynamic_cast<qmFunctionListThread*>(record->thread)) thread = started;
    return Event_Skip;
  }
  void Hold() {
    if (held) return;
    thread->CommandLock().lock();
    held = true;
  }
  void Release() {
    if (!held) return;
    held = false;
    thread->CommandLock().unlock();
  }
  qmFunctionListThread* thread = nullptr;
  bool held = false;
};

// Closing the editor while its pane searches a project of 10,000 files: the search ends at once,
// the close does not wait out its limit, and nothing of the thread arrives after the window went.
// The search is let on a millisecond at a time until the round's number of files is announced,
// and the close is asked for with the thread held between two files, its last announcements
// still waiting in the queue: each round closes at another point of the search, on a machine of
// any speed.
TEST_F(FunctionListProjectFixture, ClosingDuringALargeProjectSearch) {
  const char* roundsText = std::getenv("QM_FUNCLIST_CLOSE_ROUNDS");
  const int rounds = roundsText ? std::max(1, std::atoi(roundsText)) : 2;
  const int kFiles = 10000;
  const std::string project = FunclistMakeProject(dir + "/big", kFiles);
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    qmConfig::Instance()->funcListSearchProjectFiles = true;
    FunclistSearchHold hold;
    ASSERT_NE(Open(), nullptr);
    ASSERT_NE(ShowPane(), nullptr);
    FunclistThreadTraffic traffic;
    FunclistRequestCounter requests;
    // Opening the project searches its files, the pane being shown.
    ASSERT_TRUE(frame->OpenProject(wxString::FromUTF8(project)));
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunLoopUntil([&] { return requests.requests > 0; }, std::chrono::seconds(20)));
    // The request is answered: the search is held from its first files on.
    ASSERT_NE(hold.thread, nullptr) << "the search thread was not seen starting";
    hold.Hold();
    std::printf("round %d: request after %lld ms\n", round,
                (long long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count());
    const int closeAt = 1 + 3000 * (round % 3);
    const auto stepsEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (traffic.Files() < closeAt && std::chrono::steady_clock::now() < stepsEnd) {
      hold.Release();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      hold.Hold();
      Settle(5);
    }
    ASSERT_GE(traffic.Files(), closeAt);
    const int seen = traffic.Files();
    hold.Release();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    hold.Hold();

    wxWeakRef<qmMain> closing(frame);
    wxTheApp->SetTopWindow(nullptr);
    const auto start = std::chrono::steady_clock::now();
    frame->Close(false);
    frame = nullptr;  // deleted by the close
    hold.Release();
    ASSERT_TRUE(RunLoopUntil([&] { return !closing; }, std::chrono::seconds(15)));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("round %d: closed in %lld ms, %d then %d of %d files announced\n", round, (long long)took.count(),
                seen, traffic.Files(), kFiles);
    EXPECT_LT(traffic.Files(), kFiles) << "the search went on to its end after the close";
    EXPECT_LT(took.count(), 5000) << "the close waited for the thread";
    EXPECT_EQ(Log().find("Closing without waiting"), std::string::npos);
    const int atClose = traffic.events;
    Settle(300);
    EXPECT_EQ(traffic.events, atClose) << "an event of the thread arrived after the window went";
    qmProject::DeleteInstance();
  }
}

}  // namespace
