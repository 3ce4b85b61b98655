// The compare program's Preferences dialog opened through the real main window's command,
// with the settings files put back afterwards, and the helpers its tests share: reading the
// settings files entry by entry and finding and driving the dialog's controls.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <wx/filefn.h>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fileconf.h>
#include <wx/listbook.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sstream.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "CTextModes.h"
#include "../../../editor/tests/gui/ModalAnswers.h"
#include "MainWindowFixture.h"
#include "QmTest.h"
#include "Theme.h"
#include "ThemeLibrary.h"
#include "TwinlensXFrame.h"
#include "commandid.h"
#include "configuration.h"
#include "twBmpProvider.h"
#include "twConfig.h"
#include "twEditViewCommands.h"
#include "twMDIChildFrame.h"

namespace {

void PdPause(int ms) { qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(ms)); }

void PdShot(const std::string& name) {
  const char* dir = std::getenv("TW_SHOT_DIR");
  if (!dir) return;
  PdPause(400);
  qmtest::Run({"import", "-window", "root", std::string(dir) + "/" + name + ".png"});
}

std::string PdRead(const wxString& path) {
  std::ifstream in(path.fn_str(), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Two copies of a real header in `dir`: "a.h" as it is and "b.h" with its case and blanks
// changed on a few lines; false when the header is not there.
inline bool PdEditedHeaderPair(const std::string& dir, wxString& a, wxString& b) {
  const std::string original = PdRead("/usr/include/stdio.h");
  if (original.empty()) return false;
  std::string changed = original;
  size_t edits = 0;
  for (size_t at = changed.find("extern int"); at != std::string::npos && edits < 5;
       at = changed.find("extern int", at + 20), ++edits)
    changed.replace(at, 10, "EXTERN  INT");
  EXPECT_GT(edits, 0u);
  a = wxString::FromUTF8(dir + "/a.h");
  b = wxString::FromUTF8(dir + "/b.h");
  qmtest::WriteFile(dir + "/a.h", original);
  qmtest::WriteFile(dir + "/b.h", changed);
  return edits > 0;
}

// Every entry of a settings file, "group/key" to its stored text.
std::map<wxString, wxString> PdEntries(const wxString& path) {
  wxStringInputStream in(wxString::FromUTF8(PdRead(path)));
  wxFileConfig file(in);
  std::map<wxString, wxString> out;
  std::function<void(const wxString&)> walk = [&](const wxString& group) {
    file.SetPath(group.empty() ? "/" : group);
    wxString name;
    long i = 0;
    for (bool more = file.GetFirstEntry(name, i); more; more = file.GetNextEntry(name, i))
      out[group + "/" + name] = file.Read(name, wxString());
    std::vector<wxString> groups;
    for (bool more = file.GetFirstGroup(name, i); more; more = file.GetNextGroup(name, i))
      groups.push_back(group + "/" + name);
    for (const wxString& g : groups) walk(g);
    file.SetPath(group.empty() ? "/" : group);
  };
  walk("");
  return out;
}

template <typename T>
void PdCollect(wxWindow* window, std::vector<T*>& out) {
  for (wxWindow* child : window->GetChildren()) {
    if (T* t = dynamic_cast<T*>(child)) out.push_back(t);
    PdCollect(child, out);
  }
}

template <typename T>
T* PdByLabel(wxWindow* window, const wxString& label) {
  std::vector<T*> all;
  PdCollect(window, all);
  for (T* t : all)
    if (t->GetLabel() == label) return t;
  return nullptr;
}

void PdClick(wxButton* button) {
  wxCommandEvent e(wxEVT_BUTTON, button->GetId());
  e.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(e);
}

void PdToggle(wxCheckBox* box) {
  box->SetValue(!box->GetValue());
  wxCommandEvent e(wxEVT_CHECKBOX, box->GetId());
  e.SetEventObject(box);
  e.SetInt(box->GetValue());
  box->GetEventHandler()->ProcessEvent(e);
}

void PdPick(wxRadioButton* button) {
  button->SetValue(true);
  wxCommandEvent e(wxEVT_RADIOBUTTON, button->GetId());
  e.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(e);
}

class PreferencesDialog;

// One control changed: which setting it must reach and as which stored text.
struct PdRow {
  const char* what;
  std::function<void(Configuration*, PreferencesDialog*)> change;
  const char* entry;   // "group/key" in the main file
  const char* stored;  // the text stored there
};

class PreferencesDialog : public twtest::ShownMainWindow {
 protected:
  void SetUp() override {
    // Each test starts from the defaults; the settings files, which the tests of this program
    // share, are put back afterwards.
    twConfig::Cleanup();
    twConfig::SetupPaths("", "");
    for (const wxString& path : {twConfig::MainFilePath(), twConfig::VolatileFilePath()}) {
      saved_.emplace_back(path, wxFileExists(path) ? std::optional<std::string>(PdRead(path)) : std::nullopt);
      // A file that is not there is no error (the toolkit would show one in a box).
      if (wxFileExists(path)) wxRemoveFile(path);
    }
    korThemes::ThemeLibrary::Init(korThemes::Theme::MODE_COMPARE);
    const char* theme = std::getenv("TW_SHOT_LIGHT") ? korThemes::ThemeLibrary::MODERN_LIGHT
                                                     : korThemes::ThemeLibrary::MIDNIGHT;
    korThemes::ThemeLibrary::Get()->LoadDefaultThemes(theme);
    ShowMainWindow(1200, 760, [this](const wxString& text, const wxString&) { messages_.push_back(text); });
    twBmpProvider::Init(100);
    previous_ = twSetPreferencesMaker({});
    twInstallPreferencesDialog();
    PdPause(200);
    ASSERT_TRUE(twConfig::Instance()->Flush());
  }
  void TearDown() override {
    twSetPreferencesMaker(previous_);
    twtest::ShownMainWindow::TearDown();
    twBmpProvider::DeInit();
    // Later tests of the program paint without this test's theme, as the other theme tests leave it.
    korThemes::ThemeLibrary::Done();
    for (const auto& [path, bytes] : saved_) {
      if (bytes) qmtest::WriteFile(std::string(path.fn_str()), *bytes);
      else if (wxFileExists(path)) wxRemoveFile(path);
    }
  }
  // Opens the dialog with the main window's command.
  Configuration* Open() {
    wxCommandEvent e(wxEVT_MENU, ID_EDIT_PREFERENCES);
    e.SetEventObject(main_);
    main_->GetEventHandler()->ProcessEvent(e);
    Configuration* dialog = nullptr;
    for (wxWindow* child : main_->GetChildren())
      if (auto* c = dynamic_cast<Configuration*>(child)) dialog = c;
    if (dialog) qmtest::RunLoopUntil([&] { return dialog->IsShownOnScreen(); }, std::chrono::milliseconds(3000));
    PdPause(100);
    return dialog;
  }

 public:
  wxButton* Button(Configuration* d, int id) { return dynamic_cast<wxButton*>(d->FindWindow(id)); }
  // The text fields of a page's tab, in their order on it.
  std::vector<wxTextCtrl*> Fields(Configuration* d, int page, int tab) {
    std::vector<wxNotebook*> books;
    PdCollect(d->GetPageList()->GetPage(page), books);
    std::vector<wxTextCtrl*> out;
    if (!books.empty()) PdCollect(books[0]->GetPage(tab), out);
    return out;
  }

  // For each row: open the dialog, make the row's change, Apply. The row's entry holds its text
  // and every other entry of both files is as it was, but for "ShowMoveToFSConfirm", which
  // every write-back sets to 0.
  template <size_t N>
  void ExpectEachRowWritesOnlyItsEntry(const PdRow (&rows)[N]) {
    for (const PdRow& row : rows) {
      SCOPED_TRACE(row.what);
      ASSERT_TRUE(twConfig::Instance()->Flush());
      const std::map<wxString, wxString> before = PdEntries(twConfig::MainFilePath());
      const std::string volatileBefore = PdRead(twConfig::VolatileFilePath());
      Configuration* d = Open();
      ASSERT_NE(d, nullptr);
      wxButton* apply = Button(d, 5102);
      ASSERT_FALSE(apply->IsEnabled());
      row.change(d, this);
      ASSERT_TRUE(apply->IsEnabled());
      PdClick(apply);
      EXPECT_FALSE(apply->IsEnabled());
      std::map<wxString, wxString> after = PdEntries(twConfig::MainFilePath());
      EXPECT_EQ(after[row.entry], row.stored);
      EXPECT_EQ(after["/Settings/ShowMoveToFSConfirm"], "0");
      std::map<wxString, wxString> rest = before;
      for (const char* entry : {row.entry, "/Settings/ShowMoveToFSConfirm"}) {
        after.erase(entry);
        rest.erase(entry);
      }
      EXPECT_EQ(after, rest);
      EXPECT_EQ(PdRead(twConfig::VolatileFilePath()), volatileBefore);
      PdClick(Button(d, 5101));
    }
  }

 protected:
  std::vector<wxString> messages_;
  // The open-sessions question, which changed session defaults bring up, is declined unless a
  // test answers it itself.
  qmtest::ModalAnswers declineSessions_{[](wxDialog*) { return wxID_OK; }};
  twPreferencesMaker previous_;
  std::vector<std::pair<wxString, std::optional<std::string>>> saved_;
};

}  // namespace
