// The project tree: its building from INI and XML project files (items, order, labels, images,
// keys), the lazy listing of project folders, the context menus per item kind, the commands on
// items (open, remove, rename on disk with a taken name refused, the commands that show the
// project dialogs) and, in the main window, the Open Project command, the pane showing the
// project, a double click opening a file and the tree's add-folder commands.
#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "commandid.h"
#include "dlgNewFile.h"
#include "dlgNewFolder.h"
#include "dlgOpenFilesProj.h"
#include "dlgProjectFilter.h"
#include "dlgProjectSettings.h"
#include "korContainers.h"
#include "qmDeferredControls.h"
#include "qmDocManager.h"
#include "qmEventTypes.h"
#include "qmMain.h"
#include "qmProject.h"
#include "qmProjectPrompts.h"
#include "qmTreeCtrl.h"

namespace {

wxString P(const std::string& s) { return wxString::FromUTF8(s); }
std::string S(const wxString& s) { return std::string(s.utf8_str()); }

class TreeHostFake : public qmTreeCtrlHost {
 public:
  std::vector<std::string> opened, messages;
  int answer = wxNO;
  std::string current;
  void OpenDocument(const wxString& path) override { opened.push_back(S(path)); }
  void OpenRemote(const wxString& account, const wxString& address) override {
    opened.push_back("remote " + S(account) + "|" + S(address));
  }
  int Message(wxWindow*, const wxString& text, const wxString& caption, long) override {
    messages.push_back(S(caption) + ": " + S(text));
    return answer;
  }
  bool CurrentDocument(wxString& path, bool& remote, wxString&) override {
    if (current.empty()) return false;
    path = P(current);
    remote = false;
    return true;
  }
  void OpenDocuments(std::vector<std::pair<wxString, bool>>&) override {}
  void ReopenRenamed(const wxString&, const wxString&) override {}
};

class ChosenFiles : public qmProjectPrompts {
 public:
  std::vector<std::string> files;
  int asked = 0;
  bool ChooseFiles(wxArrayString& paths) override {
    ++asked;
    for (const std::string& f : files) paths.Add(P(f));
    return !files.empty();
  }
};

class ProjectHostFake : public qmProjectHost {
 public:
  std::vector<std::string> messages;
  void ShowMessage(const wxString& text, const wxString& caption) override {
    messages.push_back(S(caption) + ": " + S(text));
  }
};

// An item's kind, label and image, with its children indented below it.
void Dump(qmTreeCtrl& tree, const wxTreeItemId& item, int depth, std::string& out) {
  out += std::string(depth * 2, ' ') + std::to_string(tree.GetItemType(item)) + " " + S(tree.GetItemText(item)) + " [" +
         std::to_string(tree.GetItemImage(item)) + "]\n";
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk(); child = tree.GetNextChild(item, cookie))
    Dump(tree, child, depth + 1, out);
}

std::string Dump(qmTreeCtrl& tree) {
  std::string out;
  if (tree.GetRootItem().IsOk()) Dump(tree, tree.GetRootItem(), 0, out);
  return out;
}

wxTreeItemId Child(qmTreeCtrl& tree, const wxTreeItemId& parent, const std::string& label) {
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree.GetFirstChild(parent, cookie); child.IsOk(); child = tree.GetNextChild(parent, cookie))
    if (S(tree.GetItemText(child)) == label) return child;
  return wxTreeItemId();
}

class ProjectTreeFixture : public ::testing::Test {
 protected:
  std::string dir;
  wxFrame* frame = nullptr;
  qmTreeCtrl* tree = nullptr;
  TreeHostFake host;
  ProjectHostFake projectHost;

  void SetUp() override {
    dir = qmtest::MakeTempDir("projecttree");
    qmtest::Run({"mkdir", "-p", dir + "/src/core", dir + "/src/.hidden", dir + "/lib/deep", dir + "/lib/none"});
    for (const char* f : {"src/a.cpp", "src/b.h", "src/c.c", "src/d", "src/e.txt", "src/core/k.cpp", "README",
                          "lib/x.cpp", "lib/y.h", "lib/z.hpp", "lib/.dot.cpp", "lib/deep/q.cpp"})
      qmtest::WriteFile(dir + "/" + f, std::string("// ") + f + "\n");
    qmTreeCtrl::SetHost(&host);
    qmProject::SetHost(&projectHost);
    frame = new wxFrame(nullptr, wxID_ANY, "tree", wxDefaultPosition, wxSize(400, 600));
  }
  void TearDown() override {
    frame->Destroy();
    qmtest::Settle(50);
    qmProject::DeleteInstance();
    qmTreeCtrl::SetHost(nullptr);
    qmProject::SetHost(nullptr);
  }
  std::string WriteIni(const std::string& extraInfo, const std::string& sections) {
    const std::string path = dir + "/site.prj";
    qmtest::WriteFile(path, "[Project ID]\nSignature=QM Proj: v.1 (INI)\n\n[Project Information]\nProject Directory=" +
                                dir + "\n" + extraInfo + "\n" + sections);
    return path;
  }
  // Opens the project and builds a project tree of it.
  void Build(const std::string& path) {
    qmProject* project = qmProject::GetInstance();
    ASSERT_TRUE(project->OpenProject(P(path).wc_str(), false));
    tree = new qmTreeCtrl(0, frame, qmTREE_PROJECT, wxBORDER_NONE | wxTR_EDIT_LABELS | wxTR_MULTIPLE | wxTR_HAS_BUTTONS);
    tree->AssignImageList(qmTreeCtrl::CreateFileIconList());
    frame->Show();
    tree->UpdateTree("site");
  }
  // A folder's entries as the project holds them (the INI form writes its file when it closes).
  std::string Entries(const std::string& folder) {
    qmArray<wxString, const wxString&> entries;
    qmProject::GetInstance()->GetFiles(P(folder).wc_str(), entries, false);
    std::string out;
    for (int i = 0; i < entries.GetSize(); ++i) out += S(entries[i]) + ";";
    return out;
  }
  void SelectOnly(const wxTreeItemId& item) {
    tree->UnselectAll();
    tree->SelectItem(item);
  }
};

const char kGroups[] =
    "[Group]\n0=Src\n1=Src - Core\n2=Orphan - Lost\n\n"
    "[Group Filter]\nSrc=*.cpp;*.h\n\n"
    "[Files]\n0=README\n1=lib/\n2=acct|sftp://host/remote.txt\n3=zz.txt\n\n"
    "[Files - Src]\n0=src/e.txt\n1=src/d\n2=src/c.c\n3=src/b.h\n4=src/a.cpp\n\n"
    "[Files - Src - Core]\n0=src/core/k.cpp\n\n"
    "[Files - Orphan - Lost]\n0=src/lost.c\n";

TEST_F(ProjectTreeFixture, IniProjectBuildsItemsInOrderWithImages) {
  // Group folders nest by their names, a nested one comes after its parent's sorted files,
  // a group filter leaves out what its extensions do not name, the top level is unfiltered,
  // a project folder is not listed until it is expanded, and the entries of a group whose
  // parent group does not exist go to the group folder made before it.
  Build(WriteIni("", kGroups));
  EXPECT_EQ(Dump(*tree),
            "7 site [9]\n"
            "  1 Src [0]\n"
            "    2 a.cpp [2]\n"
            "    2 b.h [2]\n"
            "    2 c.c [2]\n"
            "    2 d [2]\n"
            "    1 Core [0]\n"
            "      2 k.cpp [2]\n"
            "      2 lost.c [2]\n"
            "  10 lib/ [10]\n"
            "  2 README [2]\n"
            "  12 sftp://host/remote.txt [2]\n"
            "  2 zz.txt [2]\n");
  EXPECT_TRUE(tree->IsExpanded(tree->GetRootItem()));
  qmTreeItemData* remote = tree->GetData(Child(*tree, tree->GetRootItem(), "sftp://host/remote.txt"));
  ASSERT_NE(remote, nullptr);
  EXPECT_EQ(S(remote->m_account), "acct");
  qmTreeItemData* readme = tree->GetData(Child(*tree, tree->GetRootItem(), "README"));
  EXPECT_EQ(S(readme->GetFullPath()), dir + "/README");
  EXPECT_EQ(S(readme->GetRelativePath()), "README");
}

// A project stores a remote file as its account, "|" and its address or full remote path, or as
// the address alone: each such entry is a remote item, opened through the remote opener with its
// account. A relative name with a "|" in it ("notes|old.txt") is a file of the project's folder,
// opened as that file. The INI form and the XML form read alike.
TEST_F(ProjectTreeFixture, RemoteEntriesAreRemoteItemsAndLocalNamesWithABarAreFiles) {
  qmtest::WriteFile(dir + "/acct|plain.txt", "a local file with a bar in its name\n");
  qmtest::WriteFile(dir + "/notes|old.txt", "old notes\n");
  const std::vector<std::string> entries = {"acct|/pub/notes.txt",     "acct|plain.txt", "ftps://h/pub/s.txt",
                                            "acct|sftp://h/pub/t.txt", "notes|old.txt",  "README"};
  const struct {
    std::string label, opened, full;
  } rows[] = {
      {"/pub/notes.txt", "remote acct|/pub/notes.txt", "acct|/pub/notes.txt"},
      {"acct|plain.txt", dir + "/acct|plain.txt", dir + "/acct|plain.txt"},
      {"ftps://h/pub/s.txt", "remote |ftps://h/pub/s.txt", "ftps://h/pub/s.txt"},
      {"sftp://h/pub/t.txt", "remote acct|sftp://h/pub/t.txt", "acct|sftp://h/pub/t.txt"},
      {"notes|old.txt", dir + "/notes|old.txt", dir + "/notes|old.txt"},
  };
  const std::string path = dir + "/site.prj";
  for (const bool xml : {false, true}) {
    SCOPED_TRACE(xml ? "XML project" : "INI project");
    if (xml) {
      tree->Destroy();
      tree = nullptr;
      qmProject::DeleteInstance();
      qmtest::Run({"rm", "-f", path});
      qmProject* project = qmProject::GetInstance();
      ASSERT_TRUE(project->CreateProject(P(path).wc_str(), true));
      for (const std::string& entry : entries) project->AddFile(L"", P(entry).wc_str(), false, false, nullptr);
      project->UpdatePRJFiles();
      project->CloseProject(false);
      qmProject::DeleteInstance();
      ASSERT_NE(qmtest::ReadFile(path).find("<PRJ>"), std::string::npos);
      Build(path);
    } else {
      std::string files = "[Files]\n";
      for (size_t i = 0; i < entries.size(); ++i) files += std::to_string(i) + "=" + entries[i] + "\n";
      Build(WriteIni("", files));
    }
    EXPECT_EQ(Dump(*tree),
              "7 site [9]\n"
              "  2 README [2]\n"
              "  2 acct|plain.txt [2]\n"
              "  12 /pub/notes.txt [2]\n"
              "  2 notes|old.txt [2]\n"
              "  12 ftps://h/pub/s.txt [2]\n"
              "  12 sftp://h/pub/t.txt [2]\n");
    qmProject* project = qmProject::GetInstance();
    for (const auto& row : rows) {
      host.opened.clear();
      const wxTreeItemId item = Child(*tree, tree->GetRootItem(), row.label);
      ASSERT_TRUE(item.IsOk()) << row.label << "\n" << Dump(*tree);
      SelectOnly(item);
      tree->BuildMenuEntries(item);
      tree->RunCommand(qmTREE_CMD_OPEN);
      EXPECT_EQ(host.opened, std::vector<std::string>{row.opened}) << row.label;
    }
    for (size_t i = 0; i < std::size(rows); ++i) {
      const std::string& entry = entries[i];
      EXPECT_EQ(S(project->GetFullPath(P(entry).wc_str())), rows[i].full) << entry;
      // Stored again, each entry keeps its form.
      EXPECT_EQ(S(project->GetRelativeFilePath(P(rows[i].full), false)), entry) << entry;
    }
    // A relative local name with a bar is resolved like any other before it is stored.
    EXPECT_EQ(S(project->GetRelativeFilePath(P("src/../notes|old.txt"), false)), "notes|old.txt");
    // The local file with a bar is found as a file of the project; the remote one is no local file.
    EXPECT_TRUE(tree->IsFileInFolder(tree->GetRootItem(), P(dir + "/notes|old.txt")));
    EXPECT_FALSE(tree->IsFileInFolder(tree->GetRootItem(), P(dir + "/acct|/pub/notes.txt")));
    EXPECT_TRUE(host.messages.empty());
  }
}

TEST_F(ProjectTreeFixture, XmlProjectBuildsTheSameTree) {
  const std::string path = dir + "/site.prj";
  qmProject* project = qmProject::GetInstance();
  ASSERT_TRUE(project->CreateProject(P(path).wc_str(), true));
  ASSERT_EQ(project->AddFolder(L"Src"), 0);
  ASSERT_EQ(project->AddFolder(L"Src - Core"), 0);
  for (const char* f : {"src/b.h", "src/a.cpp"}) project->AddFile(L"Src", P(dir + "/" + f).wc_str(), true, false, nullptr);
  project->AddFile(L"Src - Core", P(dir + "/src/core/k.cpp").wc_str(), true, false, nullptr);
  project->AddFile(L"", P(dir + "/README").wc_str(), true, false, nullptr);
  project->UpdatePRJFiles();
  project->CloseProject(false);
  qmProject::DeleteInstance();
  ASSERT_NE(qmtest::ReadFile(path).find("<PRJ>"), std::string::npos);
  Build(path);
  EXPECT_EQ(Dump(*tree),
            "7 site [9]\n"
            "  1 Src [0]\n"
            "    2 a.cpp [2]\n"
            "    2 b.h [2]\n"
            "    1 Core [0]\n"
            "      2 k.cpp [2]\n"
            "  2 README [2]\n");
}

TEST_F(ProjectTreeFixture, KeysAndLookUps) {
  Build(WriteIni("Relative File Path=1\n", kGroups));
  const wxTreeItemId root = tree->GetRootItem();
  const wxTreeItemId src = Child(*tree, root, "Src");
  const wxTreeItemId core = Child(*tree, src, "Core");
  // With relative paths on, file labels are the stored paths.
  const wxTreeItemId k = Child(*tree, core, "src/core/k.cpp");
  ASSERT_TRUE(k.IsOk()) << Dump(*tree);
  struct Case {
    wxTreeItemId item;
    std::string key, recorded;
  } cases[] = {
      {Child(*tree, root, "README"), "", "Files"},
      {k, "Src - Core - ", "Src - Core - "},
      {core, "Src - Core", "Src - Core"},
      {Child(*tree, root, "lib/"), "lib/", "lib/"},
      {root, "", ""},
  };
  for (const Case& c : cases) {
    tree->DeleteAllInstances();
    EXPECT_EQ(S(tree->GetFullPath(c.item)), c.key) << S(tree->GetItemText(c.item));
    EXPECT_EQ(S(tree->GetItemPath(c.item)), c.recorded) << S(tree->GetItemText(c.item));
  }
  EXPECT_EQ(tree->FindItemByString(root, "Src - Core"), core);
  EXPECT_EQ(tree->FindItemByString(root, "Src-Core"), core);
  EXPECT_FALSE(tree->FindItemByString(root, "Src - Nothing").IsOk());
  EXPECT_EQ(S(tree->GetItemPath(core)), "") << "never recorded";
  // The active file is found in a nested group folder and selected, then a missing one not.
  EXPECT_TRUE(tree->IsFileInFolder(root, P(dir + "/src/core/k.cpp")));
  EXPECT_TRUE(tree->IsSelected(k));
  EXPECT_FALSE(tree->IsFileInFolder(root, P(dir + "/src/none.cpp")));
}

TEST_F(ProjectTreeFixture, ProjectFolderListsItsDirectoryWhenExpanded) {
  // Only the expansion reads the disk: the filter of the project folder picks the files and the
  // sub-directories holding a matching file; dot entries go with "Filter Dot Files".
  Build(WriteIni("Include Sub Directories=1\nFilter Dot Files=1\n",
                 "[Group Filter]\nlib/=*.cpp;*.h\n\n[Files]\n0=lib/\n"));
  const wxTreeItemId lib = Child(*tree, tree->GetRootItem(), "lib/");
  ASSERT_TRUE(lib.IsOk());
  EXPECT_EQ(tree->GetChildrenCount(lib), 0u);
  tree->Expand(lib);
  EXPECT_EQ(Dump(*tree),
            "7 site [9]\n"
            "  10 lib/ [10]\n"
            "    8 deep [10]\n"
            "    9 x.cpp [2]\n"
            "    9 y.h [2]\n");
  qmProject* project = qmProject::GetInstance();
  EXPECT_TRUE(project->GetFolderOpenFlag(L"lib/"));
  tree->Collapse(lib);
  EXPECT_FALSE(project->GetFolderOpenFlag(L"lib/"));
  // A tree built again shows the folder expanded when it was left so.
  tree->Expand(lib);
  tree->Rebuild("site");
  EXPECT_TRUE(tree->IsExpanded(Child(*tree, tree->GetRootItem(), "lib/")));
}

TEST_F(ProjectTreeFixture, ContextMenuEntriesPerKind) {
  Build(WriteIni("Include Sub Directories=1\n", kGroups));
  const wxTreeItemId root = tree->GetRootItem();
  tree->Expand(Child(*tree, root, "lib/"));
  const wxTreeItemId src = Child(*tree, root, "Src");
  const wxTreeItemId lib = Child(*tree, root, "lib/");
  struct Case {
    wxTreeItemId item;
    std::vector<int> ids;
    std::string removeLabel;
  } cases[] = {
      {root, {1009, 1024, -2, 1025, -2, 1013, 1014, 1015, 1016, 1017, 1018, -2, 1026, -2, 1027, -2, 1019}, ""},
      {src, {1009, 1012, -2, 1013, 1014, 1015, 1016, 1017, 1018, -2, 1010, -2, 1019},
       "Remove Selected (1) item(s) from Project"},
      {Child(*tree, src, "a.cpp"), {1008, 1009, -2, 1010, -2, 1011}, "Remove Selected (1) item(s) from Project"},
      {lib, {1020, 1009, -2, 1022, 1023, -2, 1010}, "Remove Selected (1) item(s) from Project"},
      {Child(*tree, lib, "x.cpp"), {1008, 1009, -2, 1010}, "Delete Selected (1) item(s) from Disk"},
      {Child(*tree, lib, "deep"), {1020, 1009, -2, 1022, 1023, -2, 1010}, "Delete Selected (1) item(s) from Disk"},
      {Child(*tree, root, "sftp://host/remote.txt"), {1008, -2, 1010}, "Remove Selected (1) item(s) from Project"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.item.IsOk()) << Dump(*tree);
    SelectOnly(c.item);
    std::vector<int> ids;
    std::string removeLabel;
    std::map<int, int> states;
    for (const Mitem& entry : tree->BuildMenuEntries(c.item)) {
      ids.push_back(entry.id);
      states[entry.id] = entry.state;
      if (entry.id == 1010) removeLabel = S(entry.label);
    }
    EXPECT_EQ(ids, c.ids) << S(tree->GetItemText(c.item));
    EXPECT_EQ(removeLabel, c.removeLabel) << S(tree->GetItemText(c.item));
    if (states.count(1016)) EXPECT_EQ(states[1016], -3) << "no document open";
    if (tree->GetItemType(c.item) == TI_DYN_SUBFOLDER) EXPECT_EQ(states[1020], -3);
    if (tree->GetItemType(c.item) == TI_DYN_FOLDER) EXPECT_EQ(states[1020], -1);
  }
  // A project file and two files from disk give the both form, whichever is right-clicked.
  tree->UnselectAll();
  const wxTreeItemId x = Child(*tree, lib, "x.cpp"), y = Child(*tree, lib, "y.h");
  const wxTreeItemId readme = Child(*tree, root, "README");
  for (const wxTreeItemId& item : {readme, x, y}) tree->SelectItem(item);
  for (const wxTreeItemId& clicked : {readme, x}) {
    std::string removeLabel;
    for (const Mitem& entry : tree->BuildMenuEntries(clicked))
      if (entry.id == 1010) removeLabel = S(entry.label);
    EXPECT_EQ(removeLabel, "Remove Selected (1) item(s) from Project/Delete (2) from Disk");
  }
}

TEST_F(ProjectTreeFixture, OpenAndRemoveCommands) {
  Build(WriteIni("", kGroups));
  const wxTreeItemId root = tree->GetRootItem();
  const wxTreeItemId src = Child(*tree, root, "Src");
  // Open on a missing file and an existing one: one message naming the missing file.
  tree->UnselectAll();
  tree->SelectItem(Child(*tree, root, "zz.txt"));
  tree->SelectItem(Child(*tree, src, "a.cpp"));
  tree->BuildMenuEntries(Child(*tree, src, "a.cpp"));
  tree->RunCommand(qmTREE_CMD_OPEN);
  EXPECT_EQ(host.opened, std::vector<std::string>{dir + "/src/a.cpp"});
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "File Not Found!: File " + dir + "/zz.txt does not exist!");
  // Activating a group folder opens nothing.
  SelectOnly(src);
  EXPECT_FALSE(tree->EnterDoubleClick(src));

  // Removing a file of a group folder takes its entry and item; the file stays on disk.
  const wxTreeItemId b = Child(*tree, src, "b.h");
  SelectOnly(b);
  tree->BuildMenuEntries(b);
  tree->RunCommand(qmTREE_CMD_REMOVE);
  EXPECT_FALSE(Child(*tree, src, "b.h").IsOk());
  EXPECT_TRUE(wxFileName::FileExists(P(dir + "/src/b.h")));
  EXPECT_EQ(Entries("Src"), "src/e.txt;src/d;src/c.c;src/a.cpp;");

  // A file listed from disk is deleted only when the question is answered Yes.
  const wxTreeItemId lib = Child(*tree, root, "lib/");
  tree->Expand(lib);
  host.messages.clear();
  for (int answer : {wxNO, wxYES}) {
    host.answer = answer;
    const wxTreeItemId y = Child(*tree, lib, "y.h");
    ASSERT_TRUE(y.IsOk()) << Dump(*tree);
    SelectOnly(y);
    tree->BuildMenuEntries(y);
    tree->RunCommand(qmTREE_CMD_REMOVE);
    EXPECT_EQ(wxFileName::FileExists(P(dir + "/lib/y.h")), answer == wxNO);
  }
  EXPECT_EQ(host.messages.back(), "Confirm deleting file:  Do you really want to delete file 'y.h'?");
  EXPECT_FALSE(Child(*tree, lib, "y.h").IsOk()) << "the folder is listed again";
}

TEST_F(ProjectTreeFixture, RenamingAFileOnDiskRefusesATakenName) {
  Build(WriteIni("", kGroups));
  const wxTreeItemId src = Child(*tree, tree->GetRootItem(), "Src");
  wxTreeItemId a = Child(*tree, src, "a.cpp");
  SelectOnly(a);
  tree->BuildMenuEntries(a);
  // The name of an existing file: refused, both files as they were.
  ASSERT_TRUE(tree->BeginLabelEdit(a));
  EXPECT_FALSE(tree->EndLabelEdit(a, "b.h"));
  EXPECT_EQ(qmtest::ReadFile(dir + "/src/a.cpp"), "// src/a.cpp\n");
  EXPECT_EQ(qmtest::ReadFile(dir + "/src/b.h"), "// src/b.h\n");
  ASSERT_EQ(projectHost.messages.size(), 1u);
  EXPECT_NE(projectHost.messages[0].find("File Exists"), std::string::npos);
  // An unchanged label does nothing.
  EXPECT_FALSE(tree->EndLabelEdit(a, "a.cpp"));
  // A free name: renamed on disk and in the project; the refresh shows the new name.
  ASSERT_TRUE(tree->BeginLabelEdit(a));
  EXPECT_TRUE(tree->EndLabelEdit(a, "main.cpp"));
  EXPECT_FALSE(wxFileName::FileExists(P(dir + "/src/a.cpp")));
  EXPECT_EQ(qmtest::ReadFile(dir + "/src/main.cpp"), "// src/a.cpp\n");
  qmtest::Settle(50);
  EXPECT_TRUE(Child(*tree, Child(*tree, tree->GetRootItem(), "Src"), "main.cpp").IsOk()) << Dump(*tree);
  // The entry takes the new path in its full form.
  EXPECT_EQ(Entries("Src"), "src/e.txt;src/d;src/c.c;src/b.h;" + dir + "/src/main.cpp;");
  // The root and project folders are never edited.
  EXPECT_FALSE(tree->BeginLabelEdit(tree->GetRootItem()));
  EXPECT_FALSE(tree->BeginLabelEdit(Child(*tree, tree->GetRootItem(), "lib/")));
}

TEST_F(ProjectTreeFixture, RenamingAGroupFolderKeepsItsParent) {
  Build(WriteIni("", kGroups));
  const wxTreeItemId core = Child(*tree, Child(*tree, tree->GetRootItem(), "Src"), "Core");
  SelectOnly(core);
  tree->BuildMenuEntries(core);
  ASSERT_TRUE(tree->BeginLabelEdit(core));
  EXPECT_TRUE(tree->EndLabelEdit(core, "Kernel"));
  qmtest::Settle(50);
  const wxTreeItemId kernel = Child(*tree, Child(*tree, tree->GetRootItem(), "Src"), "Kernel");
  ASSERT_TRUE(kernel.IsOk()) << Dump(*tree);
  EXPECT_TRUE(Child(*tree, kernel, "k.cpp").IsOk());
}

TEST_F(ProjectTreeFixture, DialogCommandsActAtTheRightClickedItem) {
  ChosenFiles chosen;
  qmProjectPrompts::Set(&chosen);
  struct Case {
    const char* what;
    std::vector<std::string> item;  // labels from the root down
    int id;
    std::vector<std::string> files;          // the files the chooser gives
    std::function<int(wxDialog*)> answer;    // the modal dialog's answer
    std::string title;                       // the dialog shown
    std::function<void(qmTreeCtrl&)> check;  // the project and the tree afterwards
  };
  std::vector<std::string> rows;  // the list dialog's grid as shown
  const Case cases[] = {
      {"new file at the root, folder without separator", {}, qmTREE_CMD_ADD_NEW_FILE, {},
       [&](wxDialog* d) {
         auto* dialog = dynamic_cast<NewFile*>(d);
         EXPECT_EQ(S(dialog->projectDirectory), dir);
         dialog->path->ChangeValue(P(dir));
         dialog->name->ChangeValue("new.txt");
         return wxID_OK;
       },
       "New File",
       [&](qmTreeCtrl& t) {
         EXPECT_EQ(Entries(""), "README;lib/;acct|sftp://host/remote.txt;zz.txt;new.txt;");
         EXPECT_EQ(t.GetItemType(Child(t, t.GetRootItem(), "new.txt")), TI_FILE);
         EXPECT_EQ(S(t.m_curItemData->GetFullPath()), dir + "/new.txt");
       }},
      {"new file in a group folder, folder with separator", {"Src"}, qmTREE_CMD_ADD_NEW_FILE, {},
       [&](wxDialog* d) {
         auto* dialog = dynamic_cast<NewFile*>(d);
         dialog->path->ChangeValue(P(dir + "/src/"));
         dialog->name->ChangeValue("n.h");
         return wxID_OK;
       },
       "New File",
       [&](qmTreeCtrl& t) {
         EXPECT_EQ(Entries("Src"), "src/e.txt;src/d;src/c.c;src/b.h;src/a.cpp;src/n.h;");
         const wxTreeItemId item = Child(t, Child(t, t.GetRootItem(), "Src"), "n.h");
         ASSERT_TRUE(item.IsOk()) << Dump(t);
         EXPECT_EQ(S(t.GetItemPath(item)), "Src");
         EXPECT_EQ(S(t.m_curItemData->GetRelativePath()), "src/n.h");
       }},
      {"new file cancelled", {"Src"}, qmTREE_CMD_ADD_NEW_FILE, {}, [](wxDialog*) { return wxID_CANCEL; }, "New File",
       [&](qmTreeCtrl&) { EXPECT_EQ(Entries("Src"), "src/e.txt;src/d;src/c.c;src/b.h;src/a.cpp;src/n.h;"); }},
      {"files chosen on disk into a nested group folder", {"Src", "Core"}, qmTREE_CMD_ADD_FILES,
       {dir + "/lib/x.cpp", dir + "/README", dir + "/lib/y.h"}, nullptr, "",
       [&](qmTreeCtrl& t) {
         EXPECT_EQ(Entries("Src - Core"), "src/core/k.cpp;lib/x.cpp;README;lib/y.h;");
         const wxTreeItemId core = Child(t, Child(t, t.GetRootItem(), "Src"), "Core");
         std::string labels;
         wxTreeItemIdValue cookie;
         for (wxTreeItemId c = t.GetFirstChild(core, cookie); c.IsOk(); c = t.GetNextChild(core, cookie))
           labels += S(t.GetItemText(c)) + ";";
         EXPECT_EQ(labels, "k.cpp;lost.c;x.cpp;README;y.h;");
         EXPECT_EQ(S(t.m_curItemData->GetRelativePath()), "lib/y.h");
       }},
      {"files chooser cancelled", {"Src"}, qmTREE_CMD_ADD_FILES, {}, nullptr, "",
       [&](qmTreeCtrl&) { EXPECT_EQ(Entries("Src"), "src/e.txt;src/d;src/c.c;src/b.h;src/a.cpp;src/n.h;"); }},
      {"filter of a project folder", {"lib/"}, qmTREE_CMD_FILTER, {},
       [](wxDialog* d) {
         auto* dialog = dynamic_cast<FileFilter*>(d);
         EXPECT_EQ(S(dialog->filter->GetValue()), "");
         dialog->filter->ChangeValue("*.h");
         return wxID_OK;
       },
       "File Filter",
       [&](qmTreeCtrl& t) {
         EXPECT_EQ(S(qmProject::GetInstance()->GetFolderFilter(L"lib/")), "*.h");
         EXPECT_EQ(t.m_filterDlg, nullptr);
         EXPECT_TRUE(Child(t, t.GetRootItem(), "lib/").IsOk()) << "rebuilt";
       }},
      {"filter emptied stores all files", {"lib/"}, qmTREE_CMD_FILTER, {},
       [](wxDialog* d) {
         auto* dialog = dynamic_cast<FileFilter*>(d);
         EXPECT_EQ(S(dialog->filter->GetValue()), "*.h");
         dialog->filter->ChangeValue("");
         return wxID_OK;
       },
       "File Filter",
       [&](qmTreeCtrl&) { EXPECT_EQ(S(qmProject::GetInstance()->GetFolderFilter(L"lib/")), "*.*"); }},
      {"list of files", {}, qmTREE_CMD_LIST_FILES, {},
       [&](wxDialog* d) {
         auto* dialog = dynamic_cast<OpenFilesProj*>(d);
         for (int r = 0; r < dialog->grid->GetNumberRows(); ++r)
           rows.push_back(S(dialog->grid->GetCellValue(r, 0) + "|" + dialog->grid->GetCellValue(r, 1) + "|"));
         for (int r = 0; r < dialog->grid->GetNumberRows(); ++r) {
           const wxString date = dialog->grid->GetCellValue(r, 2);
           rows[r] += date.empty() || date == "Not Available" ? S(date) : "date";
         }
         return wxID_CANCEL;
       },
       "Open File(s) in Project",
       [&](qmTreeCtrl& t) {
         EXPECT_EQ(t.m_openFilesDlg, nullptr);
         // The group folders' entries in folder order, then the top level's; a mirrored
         // directory by its files (dot files kept, sub-directories not entered); a file that is
         // not on disk has no date; one empty row at the end.
         std::string all;
         for (const std::string& r : rows) all += r + "\n";
         std::string expected;
         for (const char* f : {"src/e.txt", "src/d", "src/c.c", "src/b.h", "src/a.cpp", "src/n.h*", "src/core/k.cpp",
                               "lib/x.cpp", "README", "lib/y.h", "src/lost.c*", "README", "lib/x.cpp", "lib/.dot.cpp",
                               "lib/y.h", "lib/z.hpp"}) {
           std::string file = f;
           const bool missing = file.back() == '*';
           if (missing) file.pop_back();
           expected += file.substr(file.rfind('/') + 1) + "|" + dir + "/" + file + "|" +
                       (missing ? "Not Available" : "date") + "\n";
         }
         expected += "remote.txt|acct|sftp://host/remote.txt|Not Available\n";
         expected += "zz.txt|" + dir + "/zz.txt|Not Available\n";
         expected += "new.txt|" + dir + "/new.txt|Not Available\n";
         expected += "||\n";
         EXPECT_EQ(all, expected);
       }},
      {"settings", {"Src"}, qmTREE_CMD_SETTINGS, {},
       [](wxDialog* d) {
         auto* dialog = dynamic_cast<ProjectSettings*>(d);
         EXPECT_EQ(dialog->project, qmProject::GetInstance());
         EXPECT_EQ(S(dialog->rootLabel), "site");
         return wxID_CANCEL;
       },
       "Project Settings",
       [&](qmTreeCtrl& t) {
         EXPECT_EQ(S(t.GetItemText(t.GetRootItem())), "site");
         EXPECT_TRUE(Child(t, t.GetRootItem(), "Src").IsOk());
       }},
  };
  Build(WriteIni("", kGroups));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wxTreeItemId item = tree->GetRootItem();
    for (const std::string& label : c.item) item = Child(*tree, item, label);
    ASSERT_TRUE(item.IsOk()) << Dump(*tree);
    SelectOnly(item);
    tree->BuildMenuEntries(item);
    chosen.files = c.files;
    chosen.asked = 0;
    qmtest::ModalAnswers answers(c.answer);
    tree->RunCommand(c.id);
    EXPECT_EQ(answers.titles.empty() ? std::string() : S(answers.titles[0]), c.title);
    if (c.id == qmTREE_CMD_ADD_FILES) EXPECT_EQ(chosen.asked, 1);
    c.check(*tree);
  }
  qmProjectPrompts::Set(nullptr);
}

// ---- the main window ----

class ProjectOpenDialogs : public qmOpenDialogs {
 public:
  std::vector<std::string> answers;
  std::vector<std::string> titles;
  wxString FileSelectorEx(const wxString& title, const wxString&, const wxString&, int*, const wxString&, int,
                          wxWindow*, qmFileOptions*) override {
    titles.push_back(S(title));
    if (answers.empty()) return wxString();
    const std::string next = answers.front();
    answers.erase(answers.begin());
    return P(next);
  }
};

class MainProjectTreeFixture : public qmtest::MainWindowFixture {
 protected:
  ProjectOpenDialogs dialogs;
  std::string dir;
  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("mainprojecttree");
    qmtest::Run({"mkdir", "-p", dir + "/src"});
    qmtest::WriteFile(dir + "/src/one.c", "int one;\n");
    qmtest::WriteFile(dir + "/src/two.c", "int two;\n");
    qmSetOpenDialogs(&dialogs);
  }
  void TearDown() override {
    qmSetOpenDialogs(nullptr);
    MainWindowFixture::TearDown();
    qmProject::DeleteInstance();
  }
  std::string Project(const std::string& name) {
    const std::string path = dir + "/" + name + ".prj";
    qmtest::WriteFile(path, "[Project ID]\nSignature=QM Proj: v.1 (INI)\n\n[Project Information]\nProject Directory=" +
                                dir + "\n\n[Group]\n0=Sources\n\n[Files - Sources]\n0=src/one.c\n1=src/two.c\n");
    return path;
  }
  void Command() {
    wxCommandEvent command(wxEVT_MENU, ID_PROJECT_OPENPROJECT);
    command.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(command);
    qmtest::Settle(100);
  }
};

TEST_F(MainProjectTreeFixture, OpenProjectCommandShowsTheTreeAndDoubleClickOpensAFile) {
  ASSERT_TRUE(Open());
  qmTreeCtrl* tree = frame->GetProjectTree();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(frame->GetPaneWindow(IDS_WORKSPACE_MANAGER_ID) != nullptr, true);
  const std::string path = Project("site");
  dialogs.answers = {path};
  Command();
  EXPECT_EQ(dialogs.titles, std::vector<std::string>{"Select a Project"});
  ASSERT_TRUE(frame->IsProjectOpen());
  const wxTreeItemId root = tree->GetRootItem();
  ASSERT_TRUE(root.IsOk());
  EXPECT_EQ(S(tree->GetItemText(root)), "site");
  const wxTreeItemId sources = Child(*tree, root, "Sources");
  ASSERT_TRUE(sources.IsOk());
  tree->Expand(sources);
  const wxTreeItemId two = Child(*tree, sources, "two.c");
  ASSERT_TRUE(two.IsOk());
  EXPECT_EQ(frame->ProjectParts().ProjectTreeWindow(), tree);

  // A double click on the item opens its file.
  tree->SelectItem(two);
  tree->EnsureVisible(two);
  qmtest::Settle(100);
  wxRect rect;
  ASSERT_TRUE(tree->GetBoundingRect(two, rect, true));
  wxMouseEvent click(wxEVT_LEFT_DCLICK);
  click.SetPosition(rect.GetPosition() + wxPoint(2, rect.height / 2));
  click.SetEventObject(tree);
  tree->GetEventHandler()->ProcessEvent(click);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return manager->GetDocumentByPath(P(dir + "/src/two.c"), 2) != nullptr; }));

  // A file that is no project: a message, and the open project stays as it was.
  qmtest::WriteFile(dir + "/broken.prj", "<PRJ><Project_ID><Signature>nothing of ours");
  qmtest::ModalAnswers answers;
  dialogs.answers = {dir + "/broken.prj"};
  Command();
  ASSERT_TRUE(frame->IsProjectOpen());
  EXPECT_EQ(S(frame->GetProject()->GetProjectFile()), path);
  EXPECT_EQ(S(tree->GetItemText(tree->GetRootItem())), "site");
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(S(answers.messages[0]), "Invalid Project file.");

  // A cancelled dialog changes nothing; closing the project empties the tree.
  Command();
  EXPECT_TRUE(frame->IsProjectOpen());
  wxCommandEvent close(wxEVT_MENU, ID_PROJECT_CLOSEPROJECT);
  frame->GetEventHandler()->ProcessEvent(close);
  EXPECT_FALSE(tree->GetRootItem().IsOk());
  // The closed project's object is gone: the tree holds none, and a refresh builds nothing.
  EXPECT_EQ(tree->GetProject(), nullptr);
  wxCommandEvent refresh(qmEVT_PROJECTREFRESH);
  tree->GetEventHandler()->ProcessEvent(refresh);
  EXPECT_FALSE(tree->GetRootItem().IsOk());
}

TEST_F(MainProjectTreeFixture, AProjectOpenedBeforeItsPageShowsGetsTheTreeOfAStart) {
  // The "Project" page is not the one a start shows: its tree is made by the first project
  // opened, or when the page first shows, and holds what a tree made with the window holds.
  ASSERT_TRUE(Open());
  korThemes::korAuiNotebook* workspace = frame->GetWorkspace();
  ASSERT_NE(workspace, nullptr);
  ASSERT_NE(workspace->GetSelection(), 0);
  auto* pane = dynamic_cast<qmDeferredControls*>(workspace->GetPage(0));
  ASSERT_NE(pane, nullptr);
  EXPECT_FALSE(pane->ControlsBuilt());
  const std::string path = Project("site");
  dialogs.answers = {path};
  Command();
  ASSERT_TRUE(frame->IsProjectOpen());
  ASSERT_TRUE(pane->ControlsBuilt());
  qmTreeCtrl* tree = frame->GetProjectTree();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->GetParent(), workspace->GetPage(0));
  EXPECT_EQ(tree->GetId(), qmTREE_PROJECT);
  EXPECT_EQ(tree->GetProject(), frame->GetProject());
  EXPECT_EQ(frame->ProjectParts().ProjectTreeWindow(), tree);
  // The focus command between the document and the side panes finds the page's tree.
  EXPECT_EQ(frame->GetDefaultCommandServices().ProjectTree(), tree);
  // A tree made at once and given the project the same way shows the same items.
  auto* atOnce = new qmTreeCtrl(0, frame, qmTREE_PROJECT, wxBORDER_NONE | wxTR_EDIT_LABELS | wxTR_MULTIPLE | wxTR_HAS_BUTTONS);
  atOnce->Hide();
  atOnce->m_project = frame->GetProject();
  atOnce->UpdateTree("site");
  EXPECT_EQ(Dump(*tree), Dump(*atOnce));
  EXPECT_NE(Dump(*tree).find("Sources"), std::string::npos) << Dump(*tree);
  EXPECT_EQ(tree->GetWindowStyleFlag(), atOnce->GetWindowStyleFlag());
  atOnce->Destroy();
  // Shown, the page is its tree; the project's commands keep reaching it.
  workspace->SetSelection(0);
  qmtest::Settle(150);
  EXPECT_TRUE(tree->IsShownOnScreen());
  EXPECT_GT(tree->GetSize().x, workspace->GetPage(0)->GetClientSize().x / 2);
  wxCommandEvent close(wxEVT_MENU, ID_PROJECT_CLOSEPROJECT);
  frame->GetEventHandler()->ProcessEvent(close);
  EXPECT_FALSE(tree->GetRootItem().IsOk());
  EXPECT_EQ(tree->GetProject(), nullptr);
}

TEST_F(MainProjectTreeFixture, AProjectGoneBeforeItsPageShowsLeavesTheTreeHoldingNone) {
  // A project closed, or one whose file does not read as a project, before the tree was ever
  // shown leaves the tree as one made at start: empty, holding no project object (the one let go
  // of is deleted), and a refresh builds nothing.
  struct Case {
    const char* what;
    std::function<void()> gone;
  } cases[] = {{"closed",
                [&] {
                  dialogs.answers = {Project("site")};
                  Command();
                  ASSERT_TRUE(frame->IsProjectOpen());
                  wxCommandEvent close(wxEVT_MENU, ID_PROJECT_CLOSEPROJECT);
                  frame->GetEventHandler()->ProcessEvent(close);
                }},
               {"no project",
                [&] {
                  qmtest::WriteFile(dir + "/broken.prj", "<PRJ><Project_ID><Signature>nothing of ours");
                  qmtest::ModalAnswers answers;
                  EXPECT_FALSE(frame->OpenProject(P(dir + "/broken.prj")));
                  EXPECT_EQ(answers.messages.size(), 1u);
                }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Open());
    auto* pane = dynamic_cast<qmDeferredControls*>(frame->GetWorkspace()->GetPage(0));
    ASSERT_NE(pane, nullptr);
    c.gone();
    ASSERT_FALSE(frame->IsProjectOpen());
    frame->GetWorkspace()->SetSelection(0);
    qmtest::Settle(150);
    ASSERT_TRUE(pane->ControlsBuilt());
    qmTreeCtrl* tree = frame->GetProjectTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(tree->GetRootItem().IsOk());
    EXPECT_EQ(tree->GetProject(), nullptr);
    wxCommandEvent refresh(qmEVT_PROJECTREFRESH);
    tree->GetEventHandler()->ProcessEvent(refresh);
    EXPECT_FALSE(tree->GetRootItem().IsOk());
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
    frame = nullptr;
    qmtest::Settle(100);
    qmProject::DeleteInstance();
  }
}

TEST_F(MainProjectTreeFixture, AddFolderCommandsOfTheTreeAddUnderTheRightClickedGroup) {
  ASSERT_TRUE(Open());
  qmTreeCtrl* tree = frame->GetProjectTree();
  ASSERT_NE(tree, nullptr);
  dialogs.answers = {Project("site")};
  Command();
  ASSERT_TRUE(frame->IsProjectOpen());
  qmProject* project = frame->GetProject();
  struct Case {
    int id;
    std::function<int(wxDialog*)> answer;
    std::string title;
  } cases[] = {
      {qmTREE_CMD_ADD_FOLDER,
       [&](wxDialog* d) {
         auto* dialog = dynamic_cast<NewFolder*>(d);
         if (!dialog) return wxID_CANCEL;
         dialog->folder->ChangeValue(P(dir + "/src"));
         return wxID_OK;
       },
       "New Folder"},
      {qmTREE_CMD_ADD_GROUP_FOLDER,
       [](wxDialog* d) {
         auto* dialog = dynamic_cast<wxTextEntryDialog*>(d);
         if (!dialog) return wxID_CANCEL;
         dialog->SetValue("Docs");
         return wxID_OK;
       },
       "Add Group Folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // A file of the group is right-clicked: its group folder is where the folder goes.
    const wxTreeItemId sources = Child(*tree, tree->GetRootItem(), "Sources");
    ASSERT_TRUE(sources.IsOk());
    tree->Expand(sources);
    const wxTreeItemId one = Child(*tree, sources, "one.c");
    ASSERT_TRUE(one.IsOk());
    tree->UnselectAll();
    tree->SelectItem(one);
    tree->BuildMenuEntries(one);
    qmtest::ModalAnswers answers(c.answer);
    tree->RunCommand(c.id);
    ASSERT_EQ(answers.titles.size(), 1u);
    EXPECT_EQ(S(answers.titles[0]), c.title);
  }
  qmArray<wxString, const wxString&> entries;
  project->GetFiles(L"Sources", entries, false);
  ASSERT_EQ(entries.GetSize(), 3);
  EXPECT_EQ(S(entries[2]), dir + "/src/");
  qmArray<wxString, const wxString&> folders;
  project->GetFolders(folders, nullptr);
  std::string names;
  for (int i = 0; i < folders.GetSize(); ++i) names += S(folders[i]) + ";";
  EXPECT_EQ(names, "Sources;Sources - Docs;");
  entries.RemoveAll();
  project->GetFiles(L"", entries, false);
  EXPECT_EQ(entries.GetSize(), 0) << "nothing at the top level";
}

}  // namespace
