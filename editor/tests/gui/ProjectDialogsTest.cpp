// The project dialogs on small projects under the X server: the group menu of the extension
// groups file and its editor, the filter, new-folder and new-file dialogs' results and
// refusals, the settings dialog's buttons, stored values and tree, and the project files
// list's filter, selection and opening.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "ScreenProbe.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "dlgNewFile.h"
#include "dlgNewFolder.h"
#include "dlgOpenFilesProj.h"
#include "dlgProjectFilter.h"
#include "dlgProjectSettings.h"
#include "qmConfig.h"
#include "qmProject.h"
#include "qmProjectFile.h"

namespace {

wxString PdWx(const std::string& s) { return wxString::FromUTF8(s); }
std::string PdUtf8(const wxString& s) { return std::string(s.utf8_str()); }

// Runs the event loop for the whole time given, as the condition never becomes true.
void PdSettle(int ms = 100) { qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(ms)); }

// Calls the dialog's handler at once, without a look at the button's state: a disabled button is
// "pressed" all the same. The NewFile test relies on this to reach OnOK with a name that has
// disabled OK.
void PdPress(wxWindow& dialog, int id) {
  wxCommandEvent ev(wxEVT_BUTTON, id);
  ev.SetEventObject(dialog.FindWindow(id));
  dialog.GetEventHandler()->ProcessEvent(ev);
}

// Stands for choosing a menu entry; the menu itself need not be open, as the dialog gets just the
// id.
void PdMenuCommand(wxWindow& dialog, int id) {
  wxCommandEvent ev(wxEVT_MENU, id);
  dialog.GetEventHandler()->ProcessEvent(ev);
}

// Without QM_SHOT_DIR this returns before Show(), and with it the dialog ends up hidden. A test
// that needs the dialog shown must therefore call Show() itself after this.
void PdShot(wxDialog& dialog, const std::string& name) {
  const char* dir = std::getenv("QM_SHOT_DIR");
  if (!dir) return;
  dialog.Show();
  qmtest::RunLoopUntil([&] { return dialog.IsShownOnScreen(); });
  PdSettle(400);
  qmtest::Run({"import", "-window", "root", std::string(dir) + "/" + name});
  dialog.Hide();
}

// The menu's items as text: "Group>Label" for a submenu's entries, "Group>" for an empty
// group, "-" for a separator, else the label; each with its id.
std::vector<std::string> PdMenuShape(wxMenu* menu) {
  std::vector<std::string> out;
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSeparator()) {
      out.push_back("-");
    } else if (wxMenu* sub = item->GetSubMenu()) {
      // The loop below adds nothing for a submenu without entries, so without this line an empty
      // group would vanish from the result.
      if (sub->GetMenuItemCount() == 0) out.push_back(PdUtf8(item->GetItemLabelText()) + ">");
      for (wxMenuItem* entry : sub->GetMenuItems())
        out.push_back(PdUtf8(item->GetItemLabelText()) + ">" + PdUtf8(entry->GetItemLabelText()) + "=" +
                      std::to_string(entry->GetId()));
    } else {
      // GetItemLabel keeps mnemonics and accelerators, while the GetItemLabelText used for groups
      // strips them. Top-level entries are thus compared with their full label.
      out.push_back(PdUtf8(item->GetItemLabel()) + "=" + std::to_string(item->GetId()));
    }
  }
  return out;
}

// Gives each test a fresh temporary directory and no extension groups file. The file is removed
// before and after a test, since one left behind would change the menus of the next; the project
// singleton is dropped at the end for the same reason.
class ProjectDialogsTest : public ::testing::Test {
 protected:
  std::string dir;
  std::string groups;
  void SetUp() override {
    qmConfig::Init("", "");
    dir = qmtest::MakeTempDir("projdlg");
    groups = PdUtf8(qmExtensionGroupsPath());
    ::unlink(groups.c_str());
  }
  void TearDown() override {
    ::unlink(groups.c_str());
    qmProject::DeleteInstance();
  }
};

}  // namespace

// Ids of entries run on from 10668 across the groups and do not restart: two entries in the first
// group take 10668 and 10669, so the next group begins at 10670. A group without entries uses up
// no id, which is why "Web>Pages" still gets 10668 after "Empty".
TEST_F(ProjectDialogsTest, GroupMenusFollowTheGroupsFile) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file yet
    std::vector<std::string> filterMenu;  // FileFilter's
    bool folderSeparator;                 // NewFolder's menu has a separator all the same
  };
  const std::vector<Case> cases = {
      {"first use", nullptr, {"Edit List...=10666", "Cancel=10667"}, true},
      {"empty file", "", {"Edit List...=10666", "Cancel=10667"}, true},
      {"two groups",
       "[C/C++ Files]\nSource Files=*.c;*.cpp;\nHeader Files=*.h;\n\n[Assembler Files]\nSource Files=*.asm;\n",
       {"C/C++ Files>Source Files=10668", "C/C++ Files>Header Files=10669", "Assembler Files>Source Files=10670", "-",
        "Edit List...=10666", "Cancel=10667"},
       true},
      {"a group without entries", "[Empty]\n[Web]\nPages=*.html;\n",
       {"Empty>", "Web>Pages=10668", "-", "Edit List...=10666", "Cancel=10667"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(groups.c_str());
    // A null `file` leaves the groups file missing, while "" writes an empty one; both must give
    // the same menu.
    if (c.file) qmtest::WriteFile(groups, c.file);
    FileFilter filter(nullptr);
    filter.BuildMenu(false);
    ASSERT_NE(filter.menu, nullptr);
    EXPECT_EQ(PdMenuShape(filter.menu), c.filterMenu);
    // The file is there afterwards, empty on first use.
    EXPECT_EQ(qmtest::ReadFile(groups), c.file ? c.file : "");

    NewFolder folder(nullptr);
    folder.BuildMenu(false);
    ASSERT_NE(folder.menu, nullptr);
    std::vector<std::string> expected = c.filterMenu;
    // The two menus differ just when there are no groups. FileFilter then has its two fixed
    // entries alone, and NewFolder puts a separator before them; with groups, the separator is
    // already part of both.
    if (expected.size() == 2) expected.insert(expected.begin(), "-");
    EXPECT_EQ(PdMenuShape(folder.menu), expected);
  }
}

// Both groups have an entry labelled "Same", so a lookup by label would return the wrong text. The
// ids count through the file: "*.a;" is first + 0, "*.o;" first + 1 and "*.b;" first + 2; first +
// 9 lies past the last entry.
TEST_F(ProjectDialogsTest, GroupMenuCommandsFillTheFilterField) {
  qmtest::WriteFile(groups, "[A]\nSame=*.a;\nOther=*.o;\n[B]\nSame=*.b;\n");
  struct Step {
    int id;
    const char* fileFilter;  // the field afterwards
    const char* newFolder;
  };
  // The field starts as "start" in both; "Cancel" keeps it, entries replace it, an id that
  // names no entry empties it.
  const std::vector<Step> steps = {
      {kExtensionCancel, "start", "start"},
      {kExtensionEntryFirst + 2, "*.b;", "*.b;"},
      {kExtensionEntryFirst, "*.a;", "*.a;"},
      {kExtensionEntryFirst + 9, "", ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.id);
    // New dialogs for every step, so that the result of one command cannot be the starting text of
    // the next.
    FileFilter filter(nullptr);
    NewFolder folder(nullptr);
    filter.filter->SetValue("start");
    folder.filter->SetValue("start");
    // Browsing twice keeps the ids of the second menu pointing at their own texts.
    filter.BuildMenu(false);
    filter.BuildMenu(false);
    folder.BuildMenu(false);
    folder.BuildMenu(false);
    PdMenuCommand(filter, step.id);
    PdMenuCommand(folder, step.id);
    EXPECT_EQ(PdUtf8(filter.filter->GetValue()), step.fileFilter);
    EXPECT_EQ(PdUtf8(folder.filter->GetValue()), step.newFolder);
  }
}

// The groups path points into a directory that does not exist, so the file can be neither read nor
// created. Each dialog then reports this once, leaves `menu` null and does not touch its filter
// field.
TEST_F(ProjectDialogsTest, GroupsFileThatCannotBeMadeShowsNoMenu) {
  // Takes the message boxes in the user's place and records their texts and titles in order; it
  // has to exist before the calls that raise them.
  qmtest::ModalAnswers answers;
  FileFilter filter(nullptr);
  filter.groupsPath = PdWx(dir + "/missing/nfgroups.lst");
  filter.filter->SetValue("kept");
  filter.BuildMenu(false);
  EXPECT_EQ(filter.menu, nullptr);
  NewFolder folder(nullptr);
  folder.groupsPath = filter.groupsPath;
  folder.BuildMenu(false);
  EXPECT_EQ(folder.menu, nullptr);
  ASSERT_EQ(answers.messages.size(), 2u);
  EXPECT_EQ(PdUtf8(answers.messages[0]), "Unable to retrieve filter list");
  EXPECT_EQ(PdUtf8(answers.titles[1]), "Quillmark");
  EXPECT_EQ(PdUtf8(filter.filter->GetValue()), "kept");
}

// An empty groups file makes the editor offer the built-in text, but the file receives it just
// when OK is pressed. The menu built afterwards reads that file, which shows that the saved text
// can be parsed again.
TEST_F(ProjectDialogsTest, ExtensionGroupsEditorShowsDefaultsAndSavesOnOK) {
  qmtest::WriteFile(groups, "");
  {
    FolderExtensions editor(nullptr);
    EXPECT_EQ(PdUtf8(editor.text->GetValue()), PdUtf8(qmExtensionGroupsDefaultText()));
    PdShot(editor, "folderextensions.png");
    PdPress(editor, wxID_OK);
  }
  EXPECT_EQ(qmtest::ReadFile(groups), PdUtf8(qmExtensionGroupsDefaultText()));
  FileFilter filter(nullptr);
  filter.BuildMenu(false);
  EXPECT_EQ(PdMenuShape(filter.menu),
            (std::vector<std::string>{"C/C++ Files>Source Files=10668", "C/C++ Files>Header Files=10669",
                                      "Assembler Files>Source Files=10670", "Assembler Files>Header Files=10671", "-",
                                      "Edit List...=10666", "Cancel=10667"}));
  // Entry 0 is the source files' and entry 1 the header files' of the first group, so first + 1
  // must yield the header patterns.
  PdMenuCommand(filter, kExtensionEntryFirst + 1);
  EXPECT_EQ(PdUtf8(filter.filter->GetValue()), "*.h;*.hpp;*.hxx;");

  // "Defaults" brings back the saved text; Cancel writes nothing.
  qmtest::WriteFile(groups, "[Mine]\nText=*.txt;\n");
  {
    FolderExtensions editor(nullptr);
    editor.text->SetValue("typed over");
    // The file is not empty now, so the button returns to the text of the file and not to the
    // built-in one.
    PdPress(editor, FolderExtensions::ID_DEFAULTS);
    EXPECT_EQ(PdUtf8(editor.text->GetValue()), "[Mine]\nText=*.txt;\n");
    editor.text->SetValue("[Other]\n");
    PdPress(editor, wxID_CANCEL);
  }
  EXPECT_EQ(qmtest::ReadFile(groups), "[Mine]\nText=*.txt;\n");
}

// Covers two kinds of refusal. A bare or empty name gets the general message, and "my-folder" also
// has its dash turned into an underscore; a full path that is a file or does not exist is named in
// the message and keeps its dash, as "none-here" shows. Blanks around a good path are cut off.
TEST_F(ProjectDialogsTest, NewFolderAcceptsOnlyAnExistingFolderPath) {
  qmtest::Run({"mkdir", "-p", dir + "/src"});
  qmtest::WriteFile(dir + "/file.h", "int x;\n");
  struct Case {
    std::string typed;
    int code;             // return code, 0: still open
    std::string field;    // the Folder field afterwards
    std::string message;  // "" for none
  };
  const std::string folderName = "You must enter a valid folder Name\nEnter a valid name or press 'Cancel'\n";
  const std::vector<Case> cases = {
      {"  " + dir + "/src  ", wxID_OK, dir + "/src", ""},
      {"my-folder", 0, "my_folder", folderName},
      {"", 0, "", folderName},
      {dir + "/file.h", 0, dir + "/file.h", dir + "/file.h is an invalid path."},
      {dir + "/none-here", 0, dir + "/none-here", dir + "/none-here is an invalid path."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    qmtest::ModalAnswers answers;
    NewFolder folder(nullptr);
    if (c.code == wxID_OK) PdShot(folder, "newfolder.png");
    folder.Show();
    // The dialog is not run modally, so the code is set to 0 by hand; finding 0 after the press
    // means that OK was refused and the dialog did not end.
    folder.SetReturnCode(0);
    folder.folder->SetValue(PdWx(c.typed));
    PdPress(folder, wxID_OK);
    EXPECT_EQ(folder.GetReturnCode(), c.code);
    EXPECT_EQ(PdUtf8(folder.folder->GetValue()), c.field);
    if (c.message.empty()) {
      EXPECT_TRUE(answers.messages.empty());
    } else {
      ASSERT_EQ(answers.messages.size(), 1u);
      EXPECT_EQ(PdUtf8(answers.messages[0]), c.message);
    }
    // The remote-link group stays hidden and disabled.
    EXPECT_FALSE(folder.link->IsShown());
    EXPECT_FALSE(folder.account->IsEnabled());
  }
}

TEST_F(ProjectDialogsTest, NewFileEnablesOKAndMakesTheFileOnce) {
  qmtest::WriteFile(dir + "/there.txt", "kept\n");
  struct Case {
    std::string path, name;
    bool okEnabled;
  };
  const std::vector<Case> cases = {
      {"", "new.txt", false},        {dir, "", false},      {dir, " /\\ ", false},
      {dir, "there.txt", false},     {dir, "new.txt", true}, {dir + "/", "a/b.txt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " | " + c.name);
    NewFile dialog(nullptr);
    dialog.SetProjDirectory(PdWx(c.path));
    // The directory is set first, because the Path field must show it once the dialog is
    // initialised.
    dialog.InitDialog();
    EXPECT_EQ(PdUtf8(dialog.path->GetValue()), c.path);
    // SetValue sends a text event as typing does, and this is what makes the dialog decide about
    // OK again.
    dialog.name->SetValue(PdWx(c.name));
    EXPECT_EQ(dialog.okButton->IsEnabled(), c.okEnabled);
    if (c.okEnabled && c.path == dir) PdShot(dialog, "newfile.png");
  }
  // Editing only the Path field leaves OK as it was.
  {
    NewFile dialog(nullptr);
    dialog.SetProjDirectory(PdWx(dir));
    dialog.InitDialog();
    // The name exists in `dir`, so OK goes off. It would be free in the path set next, yet OK
    // stays off, since a change of path does not repeat the check.
    dialog.name->SetValue("there.txt");
    dialog.path->SetValue(PdWx(dir + "/elsewhere"));
    EXPECT_FALSE(dialog.okButton->IsEnabled());
  }
  // OK makes the file with "/" after the folder, and never replaces one.
  for (const char* name : {"ab.txt", "there.txt"}) {
    SCOPED_TRACE(name);
    qmtest::ModalAnswers answers;
    NewFile dialog(nullptr);
    dialog.Show();
    dialog.SetProjDirectory(PdWx(dir));
    dialog.InitDialog();
    // Typed as "a/b.txt", the name must produce the file ab.txt directly in `dir`, not a file
    // b.txt in a folder a.
    dialog.name->SetValue(std::string(name) == "ab.txt" ? "a/b.txt" : name);
    // For "there.txt" OK is disabled at this point, but the handler runs nevertheless. It must end
    // with OK and without a message, and leave the existing content alone.
    PdPress(dialog, wxID_OK);
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_TRUE(answers.messages.empty());
  }
  EXPECT_EQ(qmtest::ReadFile(dir + "/ab.txt"), "");
  EXPECT_EQ(qmtest::ReadFile(dir + "/there.txt"), "kept\n");
  // A folder that is no folder, or not writable, keeps the dialog open.
  qmtest::Run({"mkdir", "-p", dir + "/locked"});
  qmtest::Run({"chmod", "555", dir + "/locked"});
  std::vector<std::pair<std::string, std::string>> refused = {{dir + "/there.txt", "Invalid path specified!"}};
  // Root may write to a directory whatever its mode bits say, so the refusal for the locked folder
  // can be expected from other users alone.
  if (::geteuid() != 0) refused.push_back({dir + "/locked", "Invalid path specified!\nYou do not have write permissions."});
  for (const auto& [path, message] : refused) {
    SCOPED_TRACE(path);
    qmtest::ModalAnswers answers;
    NewFile dialog(nullptr);
    dialog.Show();
    dialog.SetReturnCode(0);
    // Fills the field directly, without SetProjDirectory and InitDialog, so the check on OK has to
    // go by what the field holds.
    dialog.path->SetValue(PdWx(path));
    dialog.name->SetValue("x.txt");
    PdPress(dialog, wxID_OK);
    EXPECT_EQ(dialog.GetReturnCode(), 0);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(PdUtf8(answers.messages[0]), message);
    EXPECT_EQ(PdUtf8(answers.titles[0]), "Error");
  }
  qmtest::Run({"chmod", "755", dir + "/locked"});
}

namespace {

class ProjectSettingsTest : public ProjectDialogsTest {
 protected:
  qmProject* project = nullptr;
  std::string prj;
  void SetUp() override {
    // Must come first: it creates `dir`, on which all the paths below are built.
    ProjectDialogsTest::SetUp();
    qmtest::Run({"mkdir", "-p", dir + "/src", dir + "/inc"});
    qmtest::WriteFile(dir + "/src/a.c", "int a;\n");
    qmtest::WriteFile(dir + "/inc/a.h", "extern int a;\n");
    prj = dir + "/p.prj";
    // Drops any project still held by the singleton, so that CreateProject starts from an empty
    // object.
    qmProject::DeleteInstance();
    project = qmProject::GetInstance();
    ASSERT_TRUE(project->CreateProject(PdWx(prj).wc_str(), true));
    project->AddFolder(L"Src");
    project->AddFile(L"Src", PdWx(dir + "/src/a.c").wc_str(), true, false, nullptr);
    // A null folder means the top level, and the trailing slash belongs to the name of a directory
    // folder; later lookups have to include it.
    project->AddFile(nullptr, PdWx(dir + "/inc/").wc_str(), false, false, nullptr);
  }
  // The node of that label below the root, searched depth first.
  wxTreeItemId Find(wxTreeCtrl* tree, const wxTreeItemId& from, const wxString& label) {
    // The start node is compared too, so "p" finds the root itself. With equal labels the first
    // one in depth-first order wins.
    if (tree->GetItemText(from) == label) return from;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(from, cookie); child.IsOk(); child = tree->GetNextChild(from, cookie)) {
      wxTreeItemId found = Find(tree, child, label);
      if (found.IsOk()) return found;
    }
    // An invalid id stands for "not found"; callers test it with IsOk().
    return wxTreeItemId();
  }
  void Select(ProjectSettings& dialog, const wxString& label) {
    wxTreeItemId node = Find(dialog.tree, dialog.tree->GetRootItem(), label);
    // In a helper, a failed ASSERT leaves just this function: the test goes on with the old
    // selection, so look for this failure first.
    ASSERT_TRUE(node.IsOk()) << PdUtf8(label);
    dialog.tree->SelectItem(node);
    // Sent by hand so that the dialog has updated its buttons for this node on return, even if the
    // node was selected before and SelectItem changed nothing.
    wxTreeEvent ev(wxEVT_TREE_SEL_CHANGED, dialog.tree, node);
    dialog.GetEventHandler()->ProcessEvent(ev);
  }
};

}  // namespace

// Both ways of leaving the dialog must write the settings to the project file; there is no way out
// that discards them here. A check box is ticked for the value "1" alone, so "true" loads as
// unticked and is written back as "0".
TEST_F(ProjectSettingsTest, SettingsAreReadAndStoredOnEveryWayOut) {
  struct Case {
    const char* name;
    const char* ctags;
    const char* create;
    bool ctagsTicked, createTicked;
    int way;  // 0 Close, 1 close box
  };
  const std::vector<Case> cases = {
      {"ones", "1", "1", true, true, 0},
      {"zeros", "0", "0", false, false, 1},
      {"true is not one", "true", "true", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    project->SetPInfo(L"CTags Support", PdWx(c.ctags).wc_str(), false);
    project->SetPInfo(L"Create Tagfile", PdWx(c.create).wc_str(), false);
    project->SetPInfo(L"Project Tagfile", L"tags.old", false);
    project->SetPInfo(L"Project Wordfile", L"words", false);
    project->SetPInfo(L"Filter", L"*.c", false);
    project->SetPInfo(L"Include Sub Directories", L"1", false);
    ProjectSettings dialog(nullptr);
    dialog.SetProject(project);
    dialog.SetRootLabel("p");
    // Reads from the project into the fields, so it has to follow SetProject.
    dialog.LoadSettings();
    EXPECT_EQ(dialog.ctagsSupport->GetValue(), c.ctagsTicked);
    EXPECT_EQ(dialog.createCtag->GetValue(), c.createTicked);
    // The tag file field is enabled in all three cases, also where CTags support is off.
    EXPECT_TRUE(dialog.tagFile->IsEnabled());
    EXPECT_TRUE(dialog.includeSubFolders->GetValue());
    EXPECT_EQ(PdUtf8(dialog.tagFile->GetValue()), "tags.old");
    EXPECT_EQ(PdUtf8(dialog.projectFilter->GetValue()), "*.c");
    dialog.Show();
    dialog.tagFile->SetValue("tags.new");
    dialog.wordFileFolder->SetValue(PdWx(dir + "/words"));
    dialog.projectFilter->SetValue("*.h");
    dialog.includeSubFolders->SetValue(false);
    // Setting a check box from code sends no event, unlike a click, so the event that tells the
    // dialog of the change is sent separately.
    wxCommandEvent box(wxEVT_CHECKBOX, ProjectSettings::ID_INCLUDE_SUBFOLDERS);
    dialog.GetEventHandler()->ProcessEvent(box);
    if (c.way == 0)
      PdPress(dialog, wxID_OK);
    else
      dialog.Close();
    // The code stays 0 for the button and for the close box alike; the outcome is read from
    // `settings` and the project instead.
    EXPECT_EQ(dialog.GetReturnCode(), 0);
    EXPECT_EQ(PdUtf8(dialog.settings.wordFileFolder), dir + "/words");
    // Read back from the file the dialog wrote.
    qmProject::DeleteInstance();
    // The old object is gone, so the values below can come just from the file. The member is set
    // again because the next case goes on with this project.
    project = qmProject::GetInstance();
    ASSERT_TRUE(project->OpenProject(PdWx(prj).wc_str(), false));
    EXPECT_EQ(PdUtf8(project->GetPInfo(L"Project Tagfile", false)), "tags.new");
    EXPECT_EQ(PdUtf8(project->GetPInfo(L"Project Wordfile", false)), dir + "/words");
    EXPECT_EQ(PdUtf8(project->GetPInfo(L"Filter", false)), "*.h");
    EXPECT_EQ(PdUtf8(project->GetPInfo(L"Include Sub Directories", false)), "0");
    EXPECT_EQ(PdUtf8(project->GetPInfo(L"CTags Support", false)), c.ctagsTicked ? "1" : "0");
    EXPECT_EQ(PdUtf8(project->GetPInfo(L"Create Tagfile", false)), c.createTicked ? "1" : "0");
  }
}

// The root takes additions but cannot be removed; a group folder allows both; a file can be opened
// or removed; a directory folder can be removed or filtered. Returning to "p" at the end checks
// that buttons enabled by earlier selections go off again.
TEST_F(ProjectSettingsTest, SelectionSetsTheButtons) {
  ProjectSettings dialog(nullptr);
  dialog.SetProject(project);
  dialog.SetRootLabel("p");
  dialog.LoadSettings();
  struct Case {
    wxString label;
    bool add, open, remove, filter;
  };
  const std::vector<Case> cases = {
      {"p", true, false, false, false},
      {"Src", true, false, true, false},
      {"a.c", false, true, true, false},
      {PdWx(dir + "/inc/"), false, false, true, true},
      {"p", true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(PdUtf8(c.label));
    Select(dialog, c.label);
    // These five buttons all add to the selected node, so they are enabled and disabled together.
    for (wxButton* add : {dialog.addFolder, dialog.addGroupFolder, dialog.addFiles, dialog.activeFile, dialog.allOpenFiles})
      EXPECT_EQ(add->IsEnabled(), c.add);
    EXPECT_EQ(dialog.openButton->IsEnabled(), c.open);
    EXPECT_EQ(dialog.removeButton->IsEnabled(), c.remove);
    EXPECT_EQ(PdUtf8(dialog.removeButton->GetLabel()), "Remove");
    EXPECT_EQ(dialog.filterButton->IsEnabled(), c.filter);
  }
  PdShot(dialog, "projectsettings.png");
}

TEST_F(ProjectSettingsTest, GroupFoldersFoldersAndFiltersReachTheProject) {
  ProjectSettings dialog(nullptr);
  dialog.SetProject(project);
  dialog.SetRootLabel("p");
  dialog.LoadSettings();
  // A name with a slash is asked again; Cancel at the first question adds nothing.
  {
    // The answers are used up one by one: "a/b" is refused with a message, the dialog asks again
    // and gets "ab". With the list empty the next question is cancelled, which the second press
    // uses.
    std::vector<wxString> names = {"a/b", "ab"};
    qmtest::ModalAnswers answers([&](wxDialog* d) {
      auto* entry = dynamic_cast<wxTextEntryDialog*>(d);
      if (!entry || names.empty()) return int(wxID_CANCEL);
      entry->SetValue(names.front());
      names.erase(names.begin());
      return int(wxID_OK);
    });
    // The new group goes below the selected node, so this selection makes "ab" a subfolder of
    // "Src".
    Select(dialog, "Src");
    PdPress(dialog, ProjectSettings::ID_ADD_GROUP_FOLDER);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(PdUtf8(answers.messages[0]), "The group name a/b is invalid.\n Please enter a valid group name.");
    PdPress(dialog, ProjectSettings::ID_ADD_GROUP_FOLDER);  // cancelled
  }
  qmArray<wxString, const wxString&> folders;
  project->GetFolders(folders, nullptr);
  // Two folders, not three: neither the refused name nor the cancelled question left one behind.
  ASSERT_EQ(folders.GetSize(), 2);
  EXPECT_EQ(PdUtf8(folders[0]), "Src");
  // The dialog asks for "Src - ab"; the XML project file names it with its own joint.
  EXPECT_EQ(PdUtf8(folders[1]), "Src" + PdUtf8(project->GetSharedFile()->GetFolderSecSep()) + "ab");
  EXPECT_TRUE(Find(dialog.tree, dialog.tree->GetRootItem(), "ab").IsOk());

  // A directory folder with a filter, and one whose filter is left empty.
  qmtest::Run({"mkdir", "-p", dir + "/lib", dir + "/doc"});
  for (const auto& [folder, filter, stored] :
       std::vector<std::tuple<std::string, std::string, std::string>>{{dir + "/lib", "*.so;", "*.so;"},
                                                                      {dir + "/doc", "", "*.*"}}) {
    SCOPED_TRACE(folder);
    qmtest::ModalAnswers answers([&](wxDialog* d) {
      auto* nf = dynamic_cast<NewFolder*>(d);
      // The cast is needed: the other return gives an int, and a lambda without a declared result
      // type must return the same type everywhere.
      if (!nf) return int(wxID_CANCEL);
      nf->folder->SetValue(PdWx(folder));
      nf->filter->SetValue(PdWx(filter));
      wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
      // Runs the dialog's own OK handler, so its path check and trimming take part, and the code
      // it sets is what the settings dialog gets as the answer.
      nf->OnOK(ok);
      return nf->GetReturnCode();
    });
    // With the root selected, the directory folder goes to the top level of the project.
    Select(dialog, "p");
    PdPress(dialog, ProjectSettings::ID_ADD_FOLDER);
    // The folder was typed without a slash at its end, but the project and the tree know it with
    // one; the lookup uses that form.
    EXPECT_EQ(PdUtf8(project->GetFolderFilter(PdWx(folder + "/").wc_str())), stored);
    EXPECT_TRUE(Find(dialog.tree, dialog.tree->GetRootItem(), PdWx(folder + "/")).IsOk());
  }
  qmArray<wxString, const wxString&> top;
  // Asking for the files of the null folder also returns the directory folders, in the order in
  // which they were added: inc/ from SetUp, then lib/ and doc/.
  project->GetFiles(nullptr, top, false);
  std::vector<std::string> entries;
  for (int i = 0; i < top.GetSize(); ++i) entries.push_back(PdUtf8(top[i]));
  EXPECT_EQ(entries, (std::vector<std::string>{dir + "/inc/", dir + "/lib/", dir + "/doc/"}));

  // Filter on a directory folder: an emptied field stores "*.*".
  {
    qmtest::ModalAnswers answers([&](wxDialog* d) {
      auto* ff = dynamic_cast<FileFilter*>(d);
      if (!ff) return int(wxID_CANCEL);
      // The filter dialog must open with the value stored for the folder, here the one given to
      // lib/ above.
      EXPECT_EQ(PdUtf8(ff->filter->GetValue()), "*.so;");
      // Blanks alone count as empty, so the folder ends up with "*.*" and not with a filter that
      // matches nothing.
      ff->filter->SetValue("  ");
      return int(wxID_OK);
    });
    Select(dialog, PdWx(dir + "/lib/"));
    PdPress(dialog, ProjectSettings::ID_FILTER);
  }
  EXPECT_EQ(PdUtf8(project->GetFolderFilter(PdWx(dir + "/lib/").wc_str())), "*.*");
  // Remove takes the selected file out of its folder.
  Select(dialog, "a.c");
  PdPress(dialog, ProjectSettings::ID_REMOVE);
  qmArray<wxString, const wxString&> src;
  project->GetFiles(L"Src", src, false);
  EXPECT_EQ(src.GetSize(), 0);
  EXPECT_FALSE(Find(dialog.tree, dialog.tree->GetRootItem(), "a.c").IsOk());
}

// At the size the dialog opens with, the grid shows its three columns whole.
TEST_F(ProjectSettingsTest, OpenFilesListShowsEveryColumnWhole) {
  OpenFilesProj dialog(nullptr);
  dialog.Show();
  qmtest::Settle(200);
  wxGrid* grid = dialog.grid;
  // Adds the row labels and the columns up to the width the grid needs, which must fit its client
  // area for no column to be cut.
  int right = grid->GetRowLabelSize();
  for (int c = 0; c < grid->GetNumberCols(); ++c) right += grid->GetColSize(c);
  EXPECT_EQ(grid->GetColSize(2), 150);
  EXPECT_LE(right, grid->GetClientSize().x) << "the \"Modified\" column is cut";
  // The grid might be wide enough in itself and still reach past the dialog's edge, so its right
  // border is checked as well.
  EXPECT_LE(grid->GetRect().GetRight(), dialog.GetClientSize().x);
  dialog.Hide();
}

TEST_F(ProjectSettingsTest, OpenFilesListFiltersSelectsAndReportsMissingFiles) {
  const std::vector<std::string> paths = {dir + "/src/a.c", dir + "/inc/a.h", dir + "/gone.c"};
  OpenFilesProj dialog(nullptr);
  // As the project tree fills it: a row per file and one empty row after them.
  for (size_t i = 0; i < paths.size(); ++i) {
    // `files` and the rows are filled with the same index, so row 2 stands for paths[2], the file
    // that does not exist.
    dialog.files.Add(PdWx(paths[i]));
    dialog.FillRow(static_cast<int>(i), PdWx(paths[i]));
  }
  dialog.grid->AppendRows(1);
  ASSERT_EQ(dialog.grid->GetNumberRows(), 4);
  EXPECT_EQ(PdUtf8(dialog.grid->GetCellValue(2, 0)), "gone.c");
  EXPECT_EQ(PdUtf8(dialog.grid->GetCellValue(2, 2)), "Not Available");
  EXPECT_NE(PdUtf8(dialog.grid->GetCellValue(0, 2)), "Not Available");

  // The filter is matched, case-sensitive, against the full path.
  struct Filter {
    const char* text;
    std::vector<std::string> names;  // rows 0 to 3
  };
  // Matches move up to the first rows and the rest turn blank, while the grid keeps its four rows:
  // "/inc/" puts a.h in row 0, though it was in row 1. An empty filter brings all files back in
  // their old order.
  for (const Filter& f : std::vector<Filter>{{"/inc/", {"a.h", "", "", ""}},
                                             {"/INC/", {"", "", "", ""}},
                                             {"", {"a.c", "a.h", "gone.c", ""}}}) {
    SCOPED_TRACE(f.text);
    dialog.filter->SetValue(f.text);
    std::vector<std::string> names;
    for (int r = 0; r < 4; ++r) names.push_back(PdUtf8(dialog.grid->GetCellValue(r, 0)));
    EXPECT_EQ(names, f.names);
  }

  // Clicks: (row, shift, control) and the selected rows and Open afterwards.
  struct Click {
    int row;
    bool shift, control;
    std::vector<int> selected;
    bool open;
  };
  // The clicks build on each other, as the dialog keeps its selection between them, so a step
  // cannot be moved or left out alone. For example, {0, 2} is there when row 1 is clicked plainly,
  // and just {1} remains; Control on row 2 then gives {1, 2}.
  const std::vector<Click> clicks = {
      {2, true, false, {0, 1, 2}, true},  // Shift before any plain click: from row 0
      {1, false, false, {0, 2}, true},    // a selected row is deselected
      {3, false, false, {0, 2}, true},    // an empty row leaves the others
      {1, false, false, {1}, true},       // a plain click selects that row alone
      {2, false, true, {1, 2}, true},     // with Control it adds the row
      {0, true, false, {0, 1, 2}, true},  // Shift keeps the anchor (row 2)
      {0, false, false, {1, 2}, true},
      {1, false, false, {2}, true},
      {2, false, false, {}, false},       // the last one deselected disables Open
  };
  for (const Click& k : clicks) {
    SCOPED_TRACE(k.row);
    dialog.CellClick(k.row, 0, k.shift, k.control);
    wxArrayInt rows = dialog.grid->GetSelectedRows();
    std::vector<int> selected(rows.begin(), rows.end());
    // Sorted because the expected lists are in row order, whatever order the grid reports the
    // selection in.
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, k.selected);
    EXPECT_EQ(dialog.openButton->IsEnabled(), k.open);
  }

  // Double-clicking an empty row does nothing; a missing file is reported.
  {
    qmtest::ModalAnswers answers;
    // Rows 3 and 2 are tried under the same `answers`, so a single message proves that the empty
    // row raised none.
    dialog.CellDoubleClick(3);
    dialog.CellDoubleClick(2);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(PdUtf8(answers.messages[0]), "File " + paths[2] + " Not Found");
  }
  // Open reports the missing selected file and ends with OK.
  dialog.CellClick(0, 0, false, false);
  // Selects a file that exists together with the missing one. The missing one must not stop Open:
  // one message appears, for paths[2], and the dialog still ends with OK.
  dialog.CellClick(2, 0, false, true);
  PdShot(dialog, "openfilesproj.png");
  // Needed again, since PdShot hides the dialog after taking a screenshot.
  dialog.Show();
  qmtest::ModalAnswers answers;
  PdPress(dialog, OpenFilesProj::ID_OPEN);
  EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(PdUtf8(answers.messages[0]), "File " + paths[2] + " Not Found");
}
