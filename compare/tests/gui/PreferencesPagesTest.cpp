// The Preferences dialog's Display, Application Layout, File Handling, Date & Time Format,
// Backup & Save, Toolbars / Menus, FTP and Find Duplicates pages through the main window's
// command: each control reaches exactly its setting, the stored values come back, the main
// window and the open sessions take what they read, the backup folder is checked, and the date
// and time preview agrees with the C library's own formatting.
#include <ctime>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include "AuiNotebook.h"
#include "PreferencesFixture.h"
#include "korHelpers.h"
#include "twAppHelpers.h"
#include "twSessionRecord.h"

namespace {

class PreferencesPages : public PreferencesDialog {
 protected:
  void TearDown() override {
    Configuration::SetFolderChooser({});
    for (const std::string& dir : dirs_) wxFileName::Rmdir(wxString::FromUTF8(dir), wxPATH_RMDIR_RECURSIVE);
    PreferencesDialog::TearDown();
  }
  std::string TempDir(const std::string& hint) {
    dirs_.push_back(qmtest::MakeTempDir(hint));
    return dirs_.back();
  }
  std::vector<std::string> dirs_;
};

void PpSelect(wxRadioBox* box, int index) {
  box->SetSelection(index);
  wxCommandEvent e(wxEVT_RADIOBOX, box->GetId());
  e.SetEventObject(box);
  e.SetInt(index);
  box->GetEventHandler()->ProcessEvent(e);
}

// The program's application object enables the Preferences item.
void PpEnablePreferences(wxUpdateUIEvent& e) { e.Enable(true); }

wxTextCtrl* PpById(Configuration* d, int id) { return dynamic_cast<wxTextCtrl*>(d->FindWindow(id)); }

// The text of `format` (strftime's) for `when`, local time.
std::string PpStrftime(const char* format, std::time_t when) {
  std::tm tm{};
  localtime_r(&when, &tm);
  char out[200];
  const size_t n = std::strftime(out, sizeof out, format, &tm);
  return std::string(out, n);
}

// What a pattern of the date and time builder gives at `when`, built from the C library's
// forms: two-digit hours, minutes, seconds, days and months, the year, the day of the year, the
// ISO week and the English names of the C locale; the 12-hour clock keeps 0 and 12.
std::string PpExpected(const std::string& pattern, std::time_t when) {
  std::tm tm{};
  localtime_r(&when, &tm);
  const int hour12 = tm.tm_hour > 12 ? tm.tm_hour - 12 : tm.tm_hour;
  auto noZero = [](const std::string& two) { return two[0] == '0' && two.size() == 2 ? two.substr(1) : two; };
  const std::pair<std::string, std::string> forms[] = {
      {"dddd", PpStrftime("%A", when)},
      {"ddd", PpStrftime("%A", when).substr(0, 3)},
      {"dd", PpStrftime("%d", when)},
      {"d", noZero(PpStrftime("%d", when))},
      {"MMMM", PpStrftime("%B", when)},
      {"MMM", PpStrftime("%B", when).substr(0, 3)},
      {"MM", PpStrftime("%m", when)},
      {"M", noZero(PpStrftime("%m", when))},
      {"yyyy", PpStrftime("%Y", when)},
      {"yy", PpStrftime("%y", when)},
      {"HH", PpStrftime("%H", when)},
      {"H", noZero(PpStrftime("%H", when))},
      {"hh", (hour12 < 10 ? "0" : "") + std::to_string(hour12)},
      {"h", std::to_string(hour12)},
      {"mm", PpStrftime("%M", when)},
      {"m", noZero(PpStrftime("%M", when))},
      {"ss", PpStrftime("%S", when)},
      {"s", noZero(PpStrftime("%S", when))},
      {"tt", tm.tm_hour < 12 ? "am" : "pm"},
      {"t", tm.tm_hour < 12 ? "a" : "p"},
      {"DDD", PpStrftime("%j", when)},
      {"D", std::to_string(tm.tm_yday + 1)},
      {"ww", PpStrftime("%V", when)},
      {"w", noZero(PpStrftime("%V", when))},
      {"~", " "},
  };
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    // Each "~" is a space; another element letter gives its form for the whole run, and a run
    // of a length without a form stays as typed.
    const char letter = pattern[i];
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == letter) ++run;
    if (letter == '~') run = 1;
    const std::string piece = pattern.substr(i, run);
    std::string text = piece;
    for (const auto& [element, form] : forms)
      if (piece == element) text = form;
    out += text;
    i += run;
  }
  const size_t first = out.find_first_not_of(" \t\n\v\f\r");
  if (first == std::string::npos) return std::string();
  return out.substr(first, out.find_last_not_of(" \t\n\v\f\r") - first + 1);
}

}  // namespace

TEST_F(PreferencesPages, EachControlWritesOnlyItsOwnSetting) {
  auto check = [](const char* label) {
    return [label](Configuration* d, PreferencesDialog*) {
      wxCheckBox* box = PdByLabel<wxCheckBox>(d, label);
      ASSERT_NE(box, nullptr) << label;
      PdToggle(box);
    };
  };
  auto choose = [](const char* label, int index) {
    return [=](Configuration* d, PreferencesDialog*) {
      wxRadioBox* box = PdByLabel<wxRadioBox>(d, label);
      ASSERT_NE(box, nullptr) << label;
      PpSelect(box, index);
    };
  };
  auto type = [](int id, const char* value) {
    return [=](Configuration* d, PreferencesDialog*) {
      wxTextCtrl* field = PpById(d, id);
      ASSERT_NE(field, nullptr) << id;
      field->SetValue(wxString::FromUTF8(value));
    };
  };
  const PdRow rows[] = {
      // Display, "Text".
      {"empty lines", check("&Mark empty lines"), "/Display/Mark Empty Lines", "false"},
      {"active frames", check("&Highlight active frames only"), "/Display/Highlight Active Frames", "false"},
      {"merged blocks", check("Mark &merge blocks"), "/Display/Mark Merged Blocks", "false"},
      {"terminators", check("Show line terminators"), "/Settings/ShowLineTerminators", "true"},
      {"active line", check("Show active line window"), "/Settings/Show Active Line Window", "true"},
      {"indicator", check("Differences indicator"), "/Settings/Indicate Differences in Diff View", "false"},
      {"merge buttons", check("Merge buttons on splitter"), "/Settings/Merge Buttons on Splitter", "false"},
      // Display, "Folder" (the separators box is hidden but kept).
      {"separators", check("Enable Separators"), "/Display/Enable Seperators in Folder comparison", "false"},
      {"synced width", check("Synced width changing"), "/Display/Synced withd changing", "false"},
      {"resize", check("Automatically resize columns to fit the contents"),
       "/Display/Automatically resize columns to fit the contents", "false"},
      {"preview", check("&Show preview file"), "/Display/Show Preview File", "true"},
      {"stripes", check("Enable stripes"), "/Display/Enable Stripes in Comparison", "false"},
      {"icons", check("Show file/folder icons"), "/Display/Show File and Folder Icons", "true"},
      {"roots", check("Display root directories"), "/Display/Display Root Directories", "true"},
      // Application Layout.
      {"progress", check("Show progress"), "/Layout/Show Progress while comparing files", "false"},
      {"first difference", check("Move to first difference after compare"),
       "/Layout/Move the view to First Difference after Comparing", "true"},
      {"next difference", check("Move to next difference after merge"),
       "/Layout/Move To Next Difference after compare", "true"},
      {"scan", check("Scan on refresh only"), "/Layout/Scan on refresh only", "false"},
      {"tabs on top", check("Show session tabs at the top"), "/Layout/Show Sessions Tab on the Top", "false"},
      {"summary", check("Append summary to Output Window"), "/Layout/Append Summary To Output Window", "false"},
      {"load first", check("Load file/folder before comparison"), "/Layout/Load file/folder before comparision",
       "true"},
      {"tray", check("Minimize to System Tray"), "/Settings/MinimizeToSystemTray", "true"},
      {"browse", choose("Browse File/Folder Setting", 1), "/Layout/Browse Folder Path to be used", "1"},
      // File Handling.
      {"change detection", check("File change detection"), "/Settings/Show Message if file is changed outside",
       "false"},
      {"typed path", check("Prompt when file/folder path typed in address bar does not exist"),
       "/Settings/Show Message if file does not exist", "false"},
      {"history path", check("Prompt when file/folder in file history does not exist"),
       "/Settings/HistoryDoesNotContain", "false"},
      // Date & Time Format (texts as the hex of their UTF-8 bytes).
      {"pattern", type(11114, "HH:mm ~ä"), "/Display/Set Date and Time Format", "48483A6D6D207EC3A4"},
      {"alignment",
       [](Configuration* d, PreferencesDialog*) { PdPick(PdByLabel<wxRadioButton>(d, "Left")); },
       "/Display/Date Time Alignment", "0"},
      // Backup & Save.
      {"unicode", check("Save result in Unicode"), "/BackupSave/SaveResultinUnicode", "false"},
      {"zip", check("Create backup copy of zip archives"), "/BackupSave/Create a backup copy of Zip Archive", "true"},
      {"backup", check("Create backup copy"), "/BackupSave/Create a backup copy of file", "false"},
      {"backup folder", type(10006, "/tmp"), "/BackupSave/Merge backup path", "2F746D70"},
      {"output format", choose("Output Formats", 0), "/BackupSave/Specify Output Formats", "0"},
      // Find Duplicates.
      {"dup path", check("Path"), "/FindDuplicate/Path", "false"},
      {"dup size", check("Size"), "/FindDuplicate/Size", "false"},
      {"dup created", check("Date Created"), "/FindDuplicate/Date Created", "false"},
      {"dup modified", check("Date Modified"), "/FindDuplicate/Date Modified", "false"},
      {"dup attributes", check("Attributes"), "/FindDuplicate/Attributes", "false"},
      {"dup version", check("Version"), "/FindDuplicate/Version", "false"},
      {"dup prompt", check("Show warning prompt when deleting files"),
       "/FindDuplicate/Show Message if remove files from Find Duplicates", "false"},
  };
  ExpectEachRowWritesOnlyItsEntry(rows);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(PreferencesPages, StoredValuesComeBackAndUnreadableOnesShowTheirDefault) {
  // The defaults as the pages show them.
  Configuration* d = Open();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(PdByLabel<wxCheckBox>(d, "Save result in Unicode")->GetValue());
  EXPECT_TRUE(PdByLabel<wxCheckBox>(d, "Create backup copy")->GetValue());
  EXPECT_FALSE(PdByLabel<wxCheckBox>(d, "Create backup copy of zip archives")->GetValue());
  EXPECT_EQ(PpById(d, 10006)->GetValue(), "");
  EXPECT_EQ(PdByLabel<wxRadioBox>(d, "Output Formats")->GetSelection(), 3);
  EXPECT_EQ(PpById(d, 11114)->GetValue(), "M/d/yyyy h:mm:ss tt");
  EXPECT_TRUE(PdByLabel<wxRadioButton>(d, "Right")->GetValue());
  EXPECT_FALSE(PdByLabel<wxCheckBox>(d, "Enable Separators")->IsShown());
  EXPECT_FALSE(PdByLabel<wxButton>(d, "Customize &Menus")->IsShown());
  EXPECT_TRUE(PdByLabel<wxButton>(d, "&Customize Toolbars")->IsShown());
  // Choices picked but not applied stay in the controls.
  PpSelect(PdByLabel<wxRadioBox>(d, "Output Formats"), 1);
  PpSelect(PdByLabel<wxRadioBox>(d, "Browse File/Folder Setting"), 1);
  PdPick(PdByLabel<wxRadioButton>(d, "Center"));
  PdClick(Button(d, 5101));

  // Unreadable and out-of-range entries, written behind the settings object's back.
  twConfig* config = twConfig::Instance();
  const std::pair<const char*, const char*> bad[] = {
      {"Display/Mark Empty Lines", "maybe"},
      {"BackupSave/Specify Output Formats", "7"},
      {"Layout/Browse Folder Path to be used", "7"},
      {"Display/Date Time Alignment", "9"},
      {"FindDuplicate/Version", "false"},
  };
  for (const auto& [entry, text] : bad) {
    const wxString e(entry);
    config->WriteString(e.BeforeFirst('/'), e.AfterFirst('/'), text, false);
  }
  config->LoadFromConfig();
  ASSERT_TRUE(Open() == d);
  EXPECT_TRUE(PdByLabel<wxCheckBox>(d, "&Mark empty lines")->GetValue());
  // Values out of range leave the choices shown.
  EXPECT_EQ(PdByLabel<wxRadioBox>(d, "Output Formats")->GetSelection(), 1);
  EXPECT_EQ(PdByLabel<wxRadioBox>(d, "Browse File/Folder Setting")->GetSelection(), 1);
  EXPECT_TRUE(PdByLabel<wxRadioButton>(d, "Center")->GetValue());
  EXPECT_FALSE(PdByLabel<wxCheckBox>(d, "Version")->GetValue());
  EXPECT_FALSE(Button(d, 5102)->IsEnabled());

  // An Apply stores what the pages show: the choices shown for values out of range, and what the
  // user changed; an unreadable entry whose setting the user left at the default it read as keeps
  // the user's text.
  PdToggle(PdByLabel<wxCheckBox>(d, "Version"));
  PdClick(Button(d, 5102));
  std::map<wxString, wxString> after = PdEntries(twConfig::MainFilePath());
  EXPECT_TRUE(config->displayMarkEmptyLines_);
  EXPECT_EQ(after["/Display/Mark Empty Lines"], "maybe");
  EXPECT_EQ(after["/FindDuplicate/Version"], "true");
  EXPECT_EQ(after["/BackupSave/Specify Output Formats"], "1");
  EXPECT_EQ(after["/Layout/Browse Folder Path to be used"], "1");
  EXPECT_EQ(after["/Display/Date Time Alignment"], "1");

  // Changing it writes it.
  PdToggle(PdByLabel<wxCheckBox>(d, "&Mark empty lines"));
  PpSelect(PdByLabel<wxRadioBox>(d, "Output Formats"), 2);
  PdClick(Button(d, 5100));
  after = PdEntries(twConfig::MainFilePath());
  EXPECT_EQ(after["/Display/Mark Empty Lines"], "false");
  EXPECT_EQ(after["/BackupSave/Specify Output Formats"], "2");
  ASSERT_EQ(Open(), d);
  EXPECT_FALSE(PdByLabel<wxCheckBox>(d, "&Mark empty lines")->GetValue());
  EXPECT_EQ(PdByLabel<wxRadioBox>(d, "Output Formats")->GetSelection(), 2);
  PdClick(Button(d, 5101));
}

TEST_F(PreferencesPages, AppliedValuesReachTheMainWindowAndTheOpenCompare) {
  twAppHelpers helpers;
  twAppHelpers* const previousHelpers = twAppHelpers::Current();
  twAppHelpers::SetCurrent(&helpers);
  struct Restore {
    twAppHelpers* previous;
    twAppHelpers* mine;
    ~Restore() {
      twAppHelpers::ClearCurrent(mine);
      if (previous) twAppHelpers::SetCurrent(previous);
    }
  } restore{previousHelpers, &helpers};

  // A compare of two copies of a real header, one with a few lines changed.
  const std::string dir = TempDir("pppanes");
  const std::string original = PdRead("/usr/include/stdio.h");
  if (original.empty()) GTEST_SKIP() << "no stdio.h";
  std::string changed = original;
  for (size_t at = changed.find("extern"), n = 0; at != std::string::npos && n < 6; at = changed.find("extern", at + 9), ++n)
    changed.replace(at, 6, "\textern");
  qmtest::WriteFile(dir + "/a.h", original);
  qmtest::WriteFile(dir + "/b.h", changed);
  main_->NewSessionTextMode(3);
  PdPause(200);
  twMDIChildFrame* tab = main_->GetActiveSessionTab();
  ASSERT_NE(tab, nullptr);
  CTextModes* controller = CTextModes::Of(tab);
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(LoadAndGoToTheEnd(tab, controller, wxString::FromUTF8(dir + "/a.h"), wxString::FromUTF8(dir + "/b.h")));
  twSessionDetails* details = tab->GetSessionDetails();
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->m_bShowSpaces, 0);
  PdShot("pages-compare-before");

  kor::AuiNotebook* sessions = main_->GetNotebook();
  ASSERT_NE(sessions, nullptr);
  Configuration* d = Open();
  ASSERT_NE(d, nullptr);
  PdToggle(PdByLabel<wxCheckBox>(d, "Show tabs/spaces"));
  PdToggle(PdByLabel<wxCheckBox>(d, "Show line terminators"));
  Fields(d, 3, 0)[0]->SetValue("6");
  PdToggle(PdByLabel<wxCheckBox>(d, "Show session tabs at the top"));
  PdToggle(PdByLabel<wxCheckBox>(d, "Save result in Unicode"));
  PdToggle(PdByLabel<wxCheckBox>(d, "Show active line window"));
  PdToggle(PdByLabel<wxCheckBox>(d, "&Mark empty lines"));
  twConfig::Instance()->showMoveToFSConfirm_ = 5;
  PdClick(Button(d, 5102));
  // The open compare shows tabs, spaces and terminators with the new tab width.
  EXPECT_EQ(details->m_bShowSpaces, 1);
  EXPECT_EQ(details->m_bShowLineTerminators, 1);
  EXPECT_EQ(details->m_nTabStop, 6);
  // The session tabs moved to the bottom at once; the application's copies follow.
  EXPECT_TRUE(sessions->GetWindowStyleFlag() & wxAUI_NB_BOTTOM);
  EXPECT_EQ(helpers.m_bSaveResultInUnicode, 0);
  EXPECT_EQ(main_->m_nActiveLineWindow, 1);
  EXPECT_EQ(twConfig::Instance()->showMoveToFSConfirm_, 0);
  PdShot("pages-compare-after");

  // Apply with the box unchanged restyles all the same; checking it brings the tabs back up.
  sessions->SetWindowStyleFlag(sessions->GetWindowStyleFlag() & ~wxAUI_NB_BOTTOM);
  PdToggle(PdByLabel<wxCheckBox>(d, "Show line numbers"));
  PdClick(Button(d, 5102));
  EXPECT_TRUE(sessions->GetWindowStyleFlag() & wxAUI_NB_BOTTOM);
  PdToggle(PdByLabel<wxCheckBox>(d, "Show session tabs at the top"));
  PdClick(Button(d, 5100));
  EXPECT_EQ(sessions->GetWindowStyleFlag(), static_cast<long>(wxAUI_NB_DEFAULT_STYLE));

  // A new compare takes the empty-line marking that was stored.
  main_->NewSessionTextMode(3);
  PdPause(200);
  twMDIChildFrame* fresh = main_->GetActiveSessionTab();
  ASSERT_TRUE(fresh && fresh != tab && fresh->GetSessionDetails());
  EXPECT_EQ(fresh->GetSessionDetails()->m_bMarkEmptyLines, 0);
}

TEST_F(PreferencesPages, TheBackupFolderIsCheckedAndNothingIsLost) {
  const std::string folder = TempDir("ppbackup");
  Configuration* d = Open();
  ASSERT_NE(d, nullptr);
  wxCheckBox* create = PdByLabel<wxCheckBox>(d, "Create backup copy");
  wxTextCtrl* path = PpById(d, 10006);
  wxButton* browse = PdByLabel<wxButton>(d, "&Browse");
  ASSERT_TRUE(create && path && browse);
  EXPECT_TRUE(path->IsEnabled());
  // Unchecking greys the folder row at once and enables Apply.
  PdToggle(create);
  EXPECT_FALSE(path->IsEnabled());
  EXPECT_FALSE(browse->IsEnabled());
  EXPECT_TRUE(Button(d, 5102)->IsEnabled());
  PdToggle(create);
  EXPECT_TRUE(path->IsEnabled());
  PdClick(Button(d, 5101));

  // The chooser starts at the field's folder, or at "/" when the field names none.
  std::vector<wxString> starts;
  std::optional<wxString> answer;
  Configuration::SetFolderChooser([&](wxWindow*, const wxString& start) {
    starts.push_back(start);
    return answer;
  });
  ASSERT_EQ(Open(), d);
  answer = std::nullopt;  // cancelled
  PdClick(browse);
  EXPECT_EQ(path->GetValue(), "");
  EXPECT_FALSE(Button(d, 5102)->IsEnabled());
  answer = wxString::FromUTF8(folder + "/not-there");
  PdClick(browse);
  EXPECT_EQ(path->GetValue(), "");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].Find("does not exist"), wxNOT_FOUND) << messages_[0];
  EXPECT_FALSE(Button(d, 5102)->IsEnabled());
  answer = wxString::FromUTF8(folder);
  PdClick(browse);
  EXPECT_EQ(path->GetValue(), wxString::FromUTF8(folder));
  EXPECT_TRUE(Button(d, 5102)->IsEnabled());
  PdClick(browse);
  ASSERT_EQ(starts.size(), 4u);
  EXPECT_EQ(starts[0], "/");
  EXPECT_EQ(starts[2], "/");
  EXPECT_EQ(starts[3], wxString::FromUTF8(folder));
  PdClick(Button(d, 5102));
  EXPECT_EQ(twConfig::Instance()->backupMergeBackupPath_, wxString::FromUTF8(folder));
  EXPECT_EQ(messages_.size(), 1u);

  // A typed folder that is not there: the message names it, and every change is still stored.
  messages_.clear();
  const wxString missing = wxString::FromUTF8(folder + "/later");
  path->SetValue(missing);
  PdToggle(PdByLabel<wxCheckBox>(d, "Create backup copy of zip archives"));
  PdClick(Button(d, 5102));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].Find(missing), wxNOT_FOUND);
  EXPECT_NE(messages_[0].Find("does not exist"), wxNOT_FOUND);
  EXPECT_EQ(twConfig::Instance()->backupMergeBackupPath_, missing);
  EXPECT_TRUE(twConfig::Instance()->backupCreateABackupCopyOfZipArchive_);
  EXPECT_EQ(PdEntries(twConfig::MainFilePath())["/BackupSave/Merge backup path"],
            wxString(kor::ToHexString(missing)));
  // Stored as it stands, it is not reported again; no backups asked for, no message.
  PdToggle(PdByLabel<wxCheckBox>(d, "Create backup copy of zip archives"));
  PdClick(Button(d, 5102));
  EXPECT_EQ(messages_.size(), 1u);
  path->SetValue(missing + "2");
  PdToggle(create);
  PdClick(Button(d, 5102));
  EXPECT_EQ(messages_.size(), 1u);
  PdToggle(create);
  path->SetValue(missing);

  // A folder that cannot be written (a read-only file system; permissions do not stop root).
  for (const char* candidate : {"/proc", "/sys"}) {
    if (!wxDirExists(candidate) || wxFileName::IsDirWritable(candidate)) continue;
    messages_.clear();
    path->SetValue(candidate);
    PdClick(Button(d, 5102));
    ASSERT_EQ(messages_.size(), 1u) << candidate;
    EXPECT_NE(messages_[0].Find("cannot be written"), wxNOT_FOUND) << messages_[0];
    EXPECT_EQ(twConfig::Instance()->backupMergeBackupPath_, candidate);
    break;
  }
  PdClick(Button(d, 5101));
}

TEST_F(PreferencesPages, TheFtpAndToolbarPagesStoreNothing) {
  Configuration* d = Open();
  ASSERT_NE(d, nullptr);
  const std::map<wxString, wxString> before = PdEntries(twConfig::MainFilePath());
  const char* const silent[] = {"Display FTP accounts in File View", "Show FTP log in output window",
                                "Use CRC compare for FTP files", "Prompt when FTP server does not support CRC"};
  for (const char* label : silent) {
    SCOPED_TRACE(label);
    wxCheckBox* box = PdByLabel<wxCheckBox>(d, label);
    ASSERT_NE(box, nullptr);
    PdToggle(box);
    EXPECT_FALSE(Button(d, 5102)->IsEnabled());
  }
  PdClick(PdByLabel<wxButton>(d, "&Customize Toolbars"));
  EXPECT_FALSE(Button(d, 5102)->IsEnabled());
  wxCheckBox* avoid = PdByLabel<wxCheckBox>(d, "&Use server file listing for basic folder compare   (avoids downloading files)");
  ASSERT_NE(avoid, nullptr);
  PdToggle(avoid);
  EXPECT_TRUE(Button(d, 5102)->IsEnabled());
  PdClick(Button(d, 5102));
  std::map<wxString, wxString> after = PdEntries(twConfig::MainFilePath());
  after.erase("/Settings/ShowMoveToFSConfirm");
  EXPECT_EQ(after, before);
  // The boxes keep their state while the dialog lives.
  ASSERT_EQ(Open(), d);
  EXPECT_TRUE(avoid->GetValue());

  // The FTP lock greys all five; without it they keep their state.
  std::vector<wxCheckBox*> boxes;
  for (const char* label : silent) boxes.push_back(PdByLabel<wxCheckBox>(d, label));
  boxes.push_back(avoid);
  d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
  for (wxCheckBox* box : boxes) EXPECT_TRUE(box->IsEnabled()) << box->GetLabel();
  twConfig::Instance()->lockFTP_ = true;
  d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
  for (wxCheckBox* box : boxes) EXPECT_FALSE(box->IsEnabled()) << box->GetLabel();
  twConfig::Instance()->lockFTP_ = false;
  d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
  for (wxCheckBox* box : boxes) EXPECT_FALSE(box->IsEnabled()) << box->GetLabel();
  for (wxCheckBox* box : boxes) box->Enable();
  PdClick(Button(d, 5101));
}

TEST_F(PreferencesPages, TheDateAndTimePreviewAgreesWithTheCLibrary) {
  Configuration* d = Open();
  ASSERT_NE(d, nullptr);
  wxTextCtrl* format = PpById(d, 11114);
  wxTextCtrl* result = PpById(d, 11120);
  ASSERT_TRUE(format && result);
  const char* const patterns[] = {
      "HH:mm:ss",
      "h:m:s",
      "hh:mm tt",
      "H t",
      "yyyy-MM-dd",
      "M/d/yy",
      "dddd, MMMM d",
      "ddd MMM dd hh:mm:ss tt yyyy",
      "DDD D",
      "w/yyyy",
      "ww",
      "~HH~~mm~",
      "at noon",
      "hhh DD y yyy ddddd MMMMM",
      "Week: ww",
  };
  for (const char* pattern : patterns) {
    SCOPED_TRACE(pattern);
    // The clock may pass a second meanwhile: either side of the change is right.
    const std::time_t t0 = std::time(nullptr);
    format->SetValue(pattern);
    const std::string shown = result->GetValue().ToStdString();
    const std::time_t t1 = std::time(nullptr);
    if (shown != PpExpected(pattern, t0)) {
      EXPECT_EQ(shown, PpExpected(pattern, t1));
    }
    EXPECT_TRUE(Button(d, 5102)->IsEnabled());
  }
  // An empty pattern leaves the preview as it was; the next tick shows the default pattern.
  format->SetValue("yyyy");
  const wxString year = result->GetValue();
  format->SetValue("");
  EXPECT_EQ(result->GetValue(), year);
  PdPick(PdByLabel<wxRadioButton>(d, "Left"));
  const std::time_t t0 = std::time(nullptr);
  d->ShowDateTime();
  const std::time_t t1 = std::time(nullptr);
  const std::string shown = result->GetValue().ToStdString();
  if (shown != PpExpected("M/d/yyyy h:mm:ss tt", t0)) {
    EXPECT_EQ(shown, PpExpected("M/d/yyyy h:mm:ss tt", t1));
  }
  // White space only: the result field is emptied.
  format->SetValue("~~");
  EXPECT_EQ(result->GetValue(), "");

  // Right and centre alignment put spaces in front: the free room in space widths, less five.
  format->SetValue("yyyy");
  const int width = result->GetSize().GetWidth();
  const int text = result->GetTextExtent(year).GetWidth();
  const int space = result->GetTextExtent(" ").GetWidth();
  ASSERT_GT(space, 0);
  const struct {
    const char* button;
    int spaces;
  } alignments[] = {{"Right", (width - text) / space}, {"Center", (width / 2 - text / 2) / space}, {"Left", 0}};
  for (const auto& a : alignments) {
    SCOPED_TRACE(a.button);
    PdPick(PdByLabel<wxRadioButton>(d, a.button));
    d->ShowDateTime();
    const int expected = a.spaces > 5 ? a.spaces - 5 : 0;
    EXPECT_EQ(result->GetValue(), wxString(' ', expected) + year);
  }
  PdShot("pages-date-time");
  PdClick(Button(d, 5101));
}

TEST_F(PreferencesPages, TheFormatElementsGoInAtTheCaret) {
  Configuration* d = Open();
  ASSERT_NE(d, nullptr);
  wxTextCtrl* format = PpById(d, 11114);
  ASSERT_NE(format, nullptr);
  const char* const elements[27] = {"h",  "hh",   "H", "HH",  "m",  "mm",   "s",  "ss",   "t",
                                    "tt", "d",    "dd", "ddd", "dddd", "M", "MM", "MMM", "MMMM",
                                    "yy", "yyyy", "D",  "DDD", "w",  "ww",   "~",  "/",    ":"};
  auto command = [&](int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(d);
    d->GetEventHandler()->ProcessEvent(e);
  };
  for (int i = 0; i < 27; ++i) {
    SCOPED_TRACE(elements[i]);
    d->LoadOnInit();
    format->ChangeValue("<>");
    format->SetInsertionPoint(1);
    command(100 + i);
    EXPECT_EQ(format->GetValue(), wxString("<") + elements[i] + ">");
    EXPECT_EQ(format->GetInsertionPoint(), 1 + static_cast<long>(strlen(elements[i])));
    EXPECT_TRUE(Button(d, 5102)->IsEnabled());
  }
  // A selection is replaced.
  format->ChangeValue("M/d/yyyy");
  format->SetSelection(4, 8);
  command(118);
  EXPECT_EQ(format->GetValue(), "M/d/yy");
  EXPECT_EQ(format->GetInsertionPoint(), 6);

  // "Restore System Format" puts the fixed pattern back; Apply stores it with the alignment.
  d->LoadOnInit();
  PdClick(PdByLabel<wxButton>(d, "Restore System Format"));
  EXPECT_EQ(format->GetValue(), "ddd MMM dd hh:mm:ss tt yyyy");
  EXPECT_TRUE(Button(d, 5102)->IsEnabled());
  PdPick(PdByLabel<wxRadioButton>(d, "Center"));
  PdClick(Button(d, 5100));
  EXPECT_EQ(twConfig::Instance()->displaySetDateAndTimeFormat_, "ddd MMM dd hh:mm:ss tt yyyy");
  EXPECT_EQ(twConfig::Instance()->displayDateTimeAlignment_, 1);
  EXPECT_EQ(PdEntries(twConfig::MainFilePath())["/Display/Date Time Alignment"], "1");
  // An empty pattern is stored empty.
  ASSERT_EQ(Open(), d);
  format->SetValue("");
  PdClick(Button(d, 5102));
  EXPECT_EQ(twConfig::Instance()->displaySetDateAndTimeFormat_, "");
  PdClick(Button(d, 5101));
}

TEST_F(PreferencesPages, ThePreferencesMenuItemTakesTheApplicationsAnswer) {
  // The application object enables the item (as the program's own does); the window's rule
  // alone would grey it.
  wxTheApp->Bind(wxEVT_UPDATE_UI, &PpEnablePreferences, ID_EDIT_PREFERENCES);
  wxMenu menu;
  wxMenu* edit = &menu;
  wxMenuItem* item = menu.Append(ID_EDIT_PREFERENCES, "Preferences...");
  item->Enable(false);
  edit->UpdateUI(main_);
  EXPECT_TRUE(item->IsEnabled());
  ASSERT_TRUE(wxTheApp->Unbind(wxEVT_UPDATE_UI, &PpEnablePreferences, ID_EDIT_PREFERENCES));
  // Without the application's answer the window's rule holds.
  edit->UpdateUI(main_);
  EXPECT_FALSE(item->IsEnabled());
}
