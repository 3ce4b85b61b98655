// The tag list editing dialog: the groups and tags it edits on its own copy, the tag list file
// it writes on OK (read back unchanged, other sections kept, nothing beyond what is left), and
// Cancel leaving the file and the configured path as they were.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "QmTest.h"
#include "TagListModify.h"
#include "Taglist.h"
#include "qmConfig.h"

namespace {

// Drives the tag list dialog with button events instead of a modal loop, and judges it by the rows
// it shows and the file it leaves. A test builds a dialog with Make over the fixture's main
// window, acts on it with Press, reads the list back through Rows and deletes the dialog itself.
// The file tests load their list from the test's own temporary directory, where OK writes the file
// and Cancel leaves it alone. Press returns only after the event is handled, so a result can be
// checked on the next line.
class TagListModifyTest : public qmtest::MainWindowFixture {
 protected:
  std::string dir;
  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("taglistmodify");
    ASSERT_NE(Open(), nullptr);
  }
  // A dialog over `groups` (not owned by it), initialised as its modal loop would be.
  TagListModify* Make(const std::vector<Taglist::Group*>& groups, const wxArrayString& names, const wxString& active) {
    // Groups, names and active group are handed over before InitDialog, the step ShowModal would
    // otherwise take. No modal loop runs, so the caller gets the dialog back at once and has to
    // delete it.
    auto* dialog = new TagListModify(frame, TagListModify::ID_TAGLISTMODIFY, "Tag List Modify");
    dialog->SetTaglists(groups);
    dialog->SetTags(names);
    dialog->SetActiveTagGrp(active);
    dialog->InitDialog();
    return dialog;
  }
  void Press(TagListModify* dialog, int id) {
    // The event goes straight to the dialog's handler and not through a button, so whether that
    // button is enabled plays no part here.
    wxCommandEvent press(wxEVT_BUTTON, id);
    press.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(press);
  }
  std::vector<std::string> Rows(TagListModify* dialog) {
    std::vector<std::string> rows;
    for (long i = 0; i < dialog->TagList()->GetItemCount(); ++i)
      rows.push_back((dialog->TagList()->GetItemText(i, 0) + "|" + dialog->TagList()->GetItemText(i, 1)).utf8_string());
    return rows;
  }
};

TEST_F(TagListModifyTest, AddBuildsTagTextsAndRefusesRepeatsAndEmpties) {
  Taglist::Group html{new TagListData{"Bold", "<b> ... </b>"}, new TagListData{"Break", "<br>"}};
  Taglist::Group empty;
  wxArrayString names;
  names.Add("HTML");
  names.Add("Empty");
  TagListModify* dialog = Make({&html, &empty}, names, "html");
  EXPECT_EQ(dialog->GroupChoice()->GetStringSelection(), "HTML") << "the active group, ignoring case";
  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"Bold|<b> ... </b>", "Break|<br>"}));
  struct Case {
    const char* name;
    const char* description;
    const char* begin;
    const char* end;
    bool added;
    const char* text;
  } cases[] = {
      {"begin and end", "Italic", "<i>", "</i>", true, "<i> ... </i>"},
      {"begin alone", "Rule", "<hr>", "", true, "<hr>"},
      {"end alone", "Close", "", "</p>", true, " ... </p>"},
      {"a repeat of a shown tag", "Again", "<br>", "", false, nullptr},
      {"differs only in case", "BR", "<BR>", "", true, "<BR>"},
      {"nothing", "None", "", "", false, nullptr},
  };
  // The cases build on one another, since an added tag stays for the next: the list goes from 2
  // rows to 3, 4, 5, 5, 6 and 6. "Again" is refused for its text "<br>", which "Break" already
  // has, although its description is new.
  for (const Case& c : cases) {
    const size_t before = dialog->TagList()->GetItemCount();
    dialog->DescriptionField()->SetValue(c.description);
    dialog->BeginField()->SetValue(c.begin);
    dialog->EndField()->SetValue(c.end);
    Press(dialog, TagListModify::ID_ADD_TAG);
    EXPECT_EQ(size_t(dialog->TagList()->GetItemCount()), before + (c.added ? 1 : 0)) << c.name;
    if (c.added) {
      const std::vector<std::string> rows = Rows(dialog);
      EXPECT_NE(std::find(rows.begin(), rows.end(), std::string(c.description) + "|" + c.text), rows.end()) << c.name;
    }
  }
  // Rows stand in description order, character by character (upper case first).
  const std::vector<std::string> rows = Rows(dialog);
  // The joined "description|text" strings are compared, so "BR" comes before "Bold". The bar sorts
  // after all letters: a case whose description begins another one, such as "Bo" beside "Bold",
  // would fail here although the dialog's order was right.
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end())) << rows.front();
  EXPECT_EQ(html.size(), 2u) << "the pane's groups are never changed";
  delete dialog;
  // The tags still belong to the test. They are freed only after the dialog that was given their
  // group is gone.
  for (TagListData* t : html) delete t;
}

TEST_F(TagListModifyTest, WrittenFilesLoadAgainUnchangedAndCancelWritesNothing) {
  const std::string path = dir + "/tags.qmt";
  // Each odd line covers one reading rule: an empty description, a second marker that stays in the
  // text, a value without a marker, and quotes that keep outer spaces. Group C is missing from
  // [Group List] but must still be found by its section.
  const std::string original =
      "[Notes]\nkept=yes\n[Group List]\n0=Tag Group - HTML\n[Tag Group - HTML]\n0=Bold:QMDS:<b> ... </b>\n"
      "1=:QMDS:no description\n2=Two:QMDS:a:QMDS:b\n3=no marker\n4=\" padded :QMDS:x\"\n"
      "[Tag Group - C]\n0=Comment:QMDS:/* ... */\n1=Gone:QMDS:gone\n[TagList]\nActiveGroup=C\n";
  qmtest::WriteFile(path, original);
  qmConfig::Instance()->tagListFilename = wxString::FromUTF8(path);

  // Cancel after edits: the file stays byte for byte, and so does the configured path.
  {
    TagListModify* dialog = Make({}, {}, "C");
    dialog->OpenFileAndLoadData(wxString::FromUTF8(path), false);
    ASSERT_EQ(dialog->GroupChoice()->GetCount(), 2u);
    EXPECT_EQ(dialog->GroupChoice()->GetStringSelection(), "C");
    dialog->DescriptionField()->SetValue("New");
    dialog->BeginField()->SetValue("new");
    Press(dialog, TagListModify::ID_ADD_TAG);
    Press(dialog, wxID_CANCEL);
    EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL);
    delete dialog;
    EXPECT_EQ(qmtest::ReadFile(path), original);
    EXPECT_EQ(qmConfig::Instance()->tagListFilename, wxString::FromUTF8(path));
  }

  // OK after removing a tag: the file holds what the dialog showed, and reads back the same.
  std::string written;
  {
    TagListModify* dialog = Make({}, {}, "C");
    dialog->OpenFileAndLoadData(wxString::FromUTF8(path), false);
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"Comment|/* ... */", "Gone|gone"}));
    // Removing works on the selected row, so "Gone" at index 1 is selected first. It is the
    // group's last tag, so its key 1 must vanish from the file and not linger from the old
    // contents.
    dialog->TagList()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Press(dialog, TagListModify::ID_REMOVE_TAG);
    Press(dialog, wxID_OK);
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    delete dialog;
    written = qmtest::ReadFile(path);
    EXPECT_NE(written.find("[Notes]\nkept=yes\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("Gone"), std::string::npos) << "no key beyond the group's last tag: " << written;
    EXPECT_EQ(written.find("no marker"), std::string::npos) << written;
    EXPECT_NE(written.find("ActiveGroup=C"), std::string::npos) << written;
  }
  {
    // The file now says ActiveGroup=C, yet HTML's tags are expected below: the group given to the
    // dialog wins over the one in the file.
    TagListModify* dialog = Make({}, {}, "HTML");
    dialog->OpenFileAndLoadData(wxString::FromUTF8(path), false);
    ASSERT_EQ(dialog->GroupChoice()->GetCount(), 2u);
    EXPECT_EQ(dialog->GroupChoice()->GetString(0), "HTML");
    // Sorted by description and not by key: empty first, then the one starting with a space, then
    // "Bold" and "Two". Key 3 is gone because it had no marker.
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"|no description", " padded |x", "Bold|<b> ... </b>",
                                                      "Two|a:QMDS:b"}));
    Press(dialog, wxID_OK);
    delete dialog;
  }
  // Written again with nothing changed but the active group: the same tags, in the same order.
  std::string again = qmtest::ReadFile(path);
  // Cuts everything from the active group on, so whatever might be written after that key is not
  // compared.
  const auto strip = [](std::string s) {
    const size_t at = s.find("ActiveGroup=");
    return at == std::string::npos ? s : s.substr(0, at);
  };
  EXPECT_EQ(strip(again), strip(written));
}

TEST_F(TagListModifyTest, ANewFileWithoutGroupsHoldsOnlyTheActiveGroup) {
  const std::string path = dir + "/new.qmt";
  TagListModify* dialog = Make({}, {}, "");
  // True goes with a path that has no file yet; the tests that load an existing file pass false.
  dialog->OpenFileAndLoadData(wxString::FromUTF8(path), true);
  EXPECT_FALSE(wxFileName::FileExists(wxString::FromUTF8(path))) << "nothing made before OK";
  EXPECT_FALSE(dialog->BeginField()->IsEnabled()) << "no group: the tag fields are off";
  Press(dialog, wxID_OK);
  delete dialog;
  // The whole file is compared, so even an empty [Group List] section would fail.
  EXPECT_EQ(qmtest::ReadFile(path), "[TagList]\nActiveGroup=\n");
  EXPECT_EQ(qmConfig::Instance()->tagListFilename, wxString::FromUTF8(path));
}

}  // namespace
