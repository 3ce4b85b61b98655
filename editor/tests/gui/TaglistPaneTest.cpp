// The tag list pane: groups and tags read from the tag list file in file order, the active group,
// the filter, the preview, a missing or broken file leaving the pane empty, and a double-click
// inserting the tag into the current document with the caret marker wrapping the selection.
#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/listctrl.h>

#include <string>

#include "MainWindowHost.h"
#include "QmTest.h"
#include "Taglist.h"
#include "qmView.h"

namespace {

const char kTagFile[] =
    "; a comment line\n"
    "[Group List]\n0=Tag Group - HTML\n1=Tag Group - Mixed\n"
    "[Tag Group - HTML]\n"
    "0=Bold:QMDS:<b> ... </b>\n"
    "1=no marker here\n"
    "2=Italic:QMDS:<i> ... </i>\n"
    "[Other]\n0=Ignored:QMDS:never\n"
    "[Tag Group - Mixed]\n"
    "7=Twice:QMDS:a:QMDS:b\n"
    "3=Border:QMDS:border-top: ... ;\n"
    "1=Two markers:QMDS:[ ... | ... ]\n"
    "[TagList]\nActiveGroup=mIxEd\n";

class TaglistPaneTest : public ::testing::Test {
 protected:
  std::string dir;
  qmDocManager* manager = nullptr;
  qmMain* frame = nullptr;

  void SetUp() override {
    dir = qmtest::MakeTempDir("taglist");
    SimpleLogger::OpenLogFile(wxString::FromUTF8(dir));
    frame = qmtest::StartMainWindow(manager);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetTagListPane(), nullptr);
  }
  void TearDown() override { qmtest::EndMainWindow(manager, frame); }

  // A pane of its own over `path` (the setting names it).
  Taglist* PaneOver(const std::string& path) {
    qmConfig::Instance()->tagListFilename = wxString::FromUTF8(path);
    return new Taglist(0, frame, wxID_ANY);
  }
  static std::vector<std::string> Rows(Taglist& pane) {
    std::vector<std::string> rows;
    for (long i = 0; i < pane.GetListCtrl()->GetItemCount(); ++i)
      rows.push_back(pane.GetListCtrl()->GetItemText(i).utf8_string());
    return rows;
  }
  static void ChooseGroup(Taglist& pane, int n) {
    pane.GetGroupChoice()->SetSelection(n);
    wxCommandEvent choice(wxEVT_CHOICE, pane.GetGroupChoice()->GetId());
    choice.SetEventObject(pane.GetGroupChoice());
    choice.SetInt(n);
    pane.GetGroupChoice()->GetEventHandler()->ProcessEvent(choice);
  }
  static void Activate(Taglist& pane, long row) {
    pane.GetListCtrl()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, pane.GetListCtrl()->GetId());
    activated.SetEventObject(pane.GetListCtrl());
    activated.m_itemIndex = row;
    pane.GetListCtrl()->GetEventHandler()->ProcessEvent(activated);
  }
};

TEST_F(TaglistPaneTest, GroupsAndTagsComeInFileOrder) {
  // The same list with line feeds and with CR LF line ends, as an editor on another system
  // writes it.
  std::string crlf;
  for (char ch : std::string(kTagFile)) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  for (const std::string& bytes : {std::string(kTagFile), crlf}) {
    const std::string path = dir + "/tags.qmt";
    qmtest::WriteFile(path, bytes);
    Taglist* pane = PaneOver(path);
    ASSERT_EQ(pane->GetGroupChoice()->GetCount(), 2u);
    EXPECT_EQ(pane->GetGroupChoice()->GetString(0), "HTML");
    EXPECT_EQ(pane->GetGroupChoice()->GetString(1), "Mixed");
    // The active group differs in case only; its tags in file order, whatever their keys.
    EXPECT_EQ(pane->GetGroupChoice()->GetSelection(), 1);
    EXPECT_EQ(Rows(*pane), (std::vector<std::string>{"Twice", "Border", "Two markers"}));
    EXPECT_EQ(pane->GetPreview()->GetValue(), "a:QMDS:b") << "the first marker ends the description";
    ChooseGroup(*pane, 0);
    EXPECT_EQ(Rows(*pane), (std::vector<std::string>{"Bold", "Italic"})) << "a value without the marker is skipped";
    EXPECT_EQ(pane->GetPreview()->GetValue(), "<b> ... </b>");
    EXPECT_EQ(pane->GetTagList(), static_cast<Taglist::Group*>(pane->GetGroupChoice()->GetClientData(1)));
    EXPECT_EQ(qmConfig::Instance()->tagListFilename, wxString::FromUTF8(path));
    EXPECT_EQ(qmtest::ReadFile(path), bytes) << "the file is only read";
    pane->Destroy();
  }
}

TEST_F(TaglistPaneTest, FilterMatchesDescriptionOrTextInAnyCase) {
  const std::string path = dir + "/tags.qmt";
  qmtest::WriteFile(path, kTagFile);
  Taglist* pane = PaneOver(path);
  struct Case {
    const char* filter;
    std::vector<std::string> rows;
  } cases[] = {
      {"  bO ", {"Border"}},   // trimmed, lower-cased: "bo" in "Border"
      {"QMDS", {"Twice"}},     // the tag text's own marker counts as text
      {"|", {"Two markers"}},  // found in the tag text only
      {"zzz", {}},
      {"   ", {"Twice", "Border", "Two markers"}},  // blank: the whole group again
  };
  for (const Case& c : cases) {
    pane->GetFilterField()->SetValue(c.filter);
    EXPECT_EQ(Rows(*pane), c.rows) << "'" << c.filter << "'";
  }
  pane->GetFilterField()->SetValue("bo");
  EXPECT_EQ(pane->GetPreview()->GetValue(), "") << "a filtered list shows no preview";
  ChooseGroup(*pane, 0);
  EXPECT_EQ(Rows(*pane), (std::vector<std::string>{"Bold", "Italic"})) << "another group shows all its tags";
  pane->Destroy();
}

TEST_F(TaglistPaneTest, MissingOrBrokenFileLeavesThePaneEmpty) {
  const std::string master = qmConfig::Instance()->SharePath(true).utf8_string() + "TAGLIST.QMT";
  const std::string junk("this is not\0an INI file\n\xff\xfe", 26);
  // A file that is not a tag list gives no group, and the setting keeps naming it.
  qmtest::WriteFile(dir + "/tags.qmt", junk);
  Taglist* pane = PaneOver(dir + "/tags.qmt");
  EXPECT_EQ(pane->GetGroupChoice()->GetCount(), 0u) ;
  EXPECT_EQ(pane->GetListCtrl()->GetItemCount(), 0) ;
  EXPECT_EQ(qmtest::ReadFile(dir + "/tags.qmt"), junk) << "left as it was";
  pane->Destroy();
  // A setting naming a missing file falls back to the master file and then names it.
  pane = PaneOver(dir + "/missing.qmt");
  EXPECT_EQ(pane->GetFilePath().utf8_string(), master);
  EXPECT_EQ(qmConfig::Instance()->tagListFilename.utf8_string(), master);
  EXPECT_FALSE(wxFileExists(dir + "/missing.qmt")) << "nothing is created";
  pane->Destroy();
}

TEST_F(TaglistPaneTest, DoubleClickInsertsTheTagAroundTheSelection) {
  const std::string path = dir + "/tags.qmt";
  qmtest::WriteFile(path, kTagFile);
  Taglist* pane = PaneOver(path);
  struct Case {
    const char* what;
    int group;
    long row;
    bool selectWord;
    std::string want;
  } cases[] = {
      {"marker around the selected word", 0, 0, true, "<b>word</b> rest\n"},
      {"marker with nothing selected", 0, 1, false, "<i></i>word rest\n"},
      {"two markers, caret at the first", 1, 2, false, "[|]word rest\n"},
      {"no marker replaces the selection", 1, 0, true, "a:QMDS:b rest\n"},
  };
  for (const Case& c : cases) {
    const std::string file = dir + "/doc" + std::to_string(&c - cases) + ".txt";
    qmtest::WriteFile(file, "word rest\n");
    qmDocument* doc = qmtest::OpenThroughWindow(*frame, *manager, file);
    ASSERT_NE(doc, nullptr) << c.what;
    auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
    ASSERT_NE(view, nullptr) << c.what;
    if (c.selectWord) view->SelectFound(0, 4);
    ChooseGroup(*pane, c.group);
    Activate(*pane, c.row);
    ASSERT_TRUE(doc->Save()) << c.what;
    EXPECT_EQ(qmtest::ReadFile(file), c.want) << c.what;
  }
  pane->Destroy();
}

}  // namespace
