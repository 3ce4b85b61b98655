// The backup and restore dialogs on a small project under the X server: the backup's lines
// and summary, the comment kept by OK, the restore list, its label and its button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "ProjectBackupDialogs.h"
#include "QmTest.h"
#include "qmConfig.h"
#include "qmProject.h"

namespace {

// The second wait has a condition that is never true, so just its timeout of 400 ms ends it;
// meanwhile the event loop can fill and paint the dialog.
void DlgShow(wxDialog& dialog) {
  dialog.Show();
  dialog.InitDialog();
  qmtest::RunLoopUntil([&] { return dialog.IsShownOnScreen(); });
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(400));
}

void DlgShot(const std::string& name) {
  if (const char* dir = std::getenv("QM_SHOT_DIR")) qmtest::Run({"import", "-window", "root", std::string(dir) + "/" + name});
}

// Hands the event straight to the dialog instead of clicking, so no modal loop is needed and the
// handler has run when ProcessEvent returns.
void Press(wxDialog& dialog, int id) {
  wxCommandEvent ev(wxEVT_BUTTON, id);
  ev.SetEventObject(dialog.FindWindow(id));
  dialog.GetEventHandler()->ProcessEvent(ev);
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(200));
}

}  // namespace

TEST(ProjectBackupDialogs, BackupThenRestore) {
  qmConfig::Init("", "");
  const std::string dir = qmtest::MakeTempDir("bupdlg");
  ASSERT_EQ(qmtest::Shell("cd '" + dir + "' && mkdir src && printf 'int main;\\n' > src/main.c && printf 'util\\n' > src/util.cpp && "
                          "printf 'notes\\n' > src/notes.txt && printf gone > src/gone.c")
                .exitCode,
            0);
  qmProject::DeleteInstance();
  qmProject* project = qmProject::GetInstance();
  ASSERT_TRUE(project->CreateProject(wxString::FromUTF8(dir + "/x.prj").wc_str(), true));
  for (const char* f : {"src/main.c", "src/util.cpp", "src/notes.txt", "src/gone.c"})
    project->AddFile(L"Sources", wxString::FromUTF8(dir + "/" + f).wc_str(), true, false, nullptr);
  project->SetBkComment(L"before the release");
  ::unlink((dir + "/src/gone.c").c_str());  // listed, missing: its line says "error"

  {
    ProjectBU dialog(nullptr);
    DlgShow(dialog);
    wxArrayString shown = dialog.list->GetStrings();
    ASSERT_GE(shown.size(), 8u);
    EXPECT_EQ(shown[0], "---Project List----");
    EXPECT_EQ(shown[1], "src/main.c[ 10.0 B saved ]");
    EXPECT_EQ(shown[4], "src/gone.c[ 0.0 B error ]");
    EXPECT_TRUE(shown.Last().StartsWith("Size of Archive "));
    EXPECT_EQ(dialog.comment->GetValue(), "before the release");
    dialog.comment->SetValue("after the fix");
    qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(200));
    DlgShot("projectbu.png");
    Press(dialog, wxID_OK);
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_EQ(project->GetLastBkComment(), "after the fix");
  }
  // Changes the file after the backup, so finding "int main;" in it later proves that the text
  // came out of the archive.
  ASSERT_EQ(qmtest::Shell("printf changed > '" + dir + "/src/main.c'").exitCode, 0);
  {
    RestorePrjFiles dialog(nullptr);
    DlgShow(dialog);
    ASSERT_TRUE(dialog.GetRestore());
    EXPECT_EQ(dialog.group->GetLabel(), "PROJECT FILES x.prj");
    EXPECT_EQ(dialog.comment->GetValue(), "after the fix");
    EXPECT_EQ(dialog.list->GetCount(), 4u);  // three files and the project file
    EXPECT_EQ(dialog.okButton->GetLabel(), "Restore");
    // The pattern matches inside the name: of the four entries ".c" picks src/main.c and also
    // src/util.cpp, but neither src/notes.txt nor x.prj.
    dialog.pattern->SetValue(".c");
    Press(dialog, RestorePrjFiles::ID_SELECT_PATTERN);
    wxArrayInt selected;
    dialog.list->GetSelections(selected);
    ASSERT_EQ(selected.size(), 2u);
    DlgShot("restore-before.png");
    // This first OK restores the selected files and turns the button's label to "OK". The second
    // one, further down, ends the dialog, and GetRestore() is false from then on.
    Press(dialog, wxID_OK);
    EXPECT_EQ(qmtest::ReadFile(dir + "/src/main.c"), "int main;\n");
    EXPECT_EQ(dialog.okButton->GetLabel(), "OK");
    DlgShot("restore-after.png");
    // Emptying the selection after a restore must not bring the label "Restore" back.
    Press(dialog, RestorePrjFiles::ID_SELECT_NONE);
    EXPECT_EQ(dialog.okButton->GetLabel(), "OK");
    Press(dialog, wxID_OK);
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_FALSE(dialog.GetRestore());
  }
  qmProject::DeleteInstance();
}
