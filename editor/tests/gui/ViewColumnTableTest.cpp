// Sum Columns and the conversions between delimited text and fixed columns of a real view on
// screen, sent as the menu sends them (the command id to the view): answered by test prompts,
// the saved file compared byte for byte and one Undo giving back the original; the dialogs'
// remembered values; nothing changed on a read-only document or after Cancel; and the real
// dialogs, answered through the modal hook: their presets, Scan, Sum and what they hand back.
// With QM_SCREENSHOT_DIR set, each case leaves a screenshot there.
#include <gtest/gtest.h>

#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "DocumentHost.h"
#include "FileTypeSettings.h"
#include "FileTypes.h"
#include "QmTest.h"
#include "ViewInFrame.h"
#include "commandid.h"
#include "dlgColumn.h"
#include "dlgColumnTable.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "ModalAnswers.h"

namespace {

class TableFrameLink : public qmViewFrameLink {
 public:
  wxFrame* CreateChildFrame(qmDocument*, qmView*) override {
    return new wxFrame(nullptr, wxID_ANY, "column table", wxPoint(20, 20), wxSize(640, 420));
  }
};

// Answers the three dialogs with fixed values and keeps what each was preset with.
class TablePrompts : public qmColumnPrompts {
 public:
  qmColumnFixedAnswer fixed;
  wxString separator, widths;  // of Convert to Character Delimited Text
  wxString ignoreTyped = ",";  // typed into Sum Selected Text's field
  bool cancel = false;
  int asked = 0;
  std::vector<qmColumnFixedAnswer> fixedPresets;
  std::vector<std::pair<wxString, wxString>> fromPresets;
  std::vector<wxString> sumPresets;
  std::function<void()> duringSum;

  bool AskToFixedColumns(wxWindow*, qmColumnFixedAnswer& answer) override {
    ++asked;
    fixedPresets.push_back(answer);
    answer = fixed;
    return !cancel;
  }
  bool AskFromFixedColumns(wxWindow*, wxString& sep, wxString& w) override {
    ++asked;
    fromPresets.emplace_back(sep, w);
    sep = separator;
    w = widths;
    return !cancel;
  }
  void AskSum(wxWindow*, wxString& ignore) override {
    ++asked;
    sumPresets.push_back(ignore);
    if (duringSum) duringSum();
    ignore = ignoreTyped;
  }
};

class ViewColumnTableTest : public ::testing::Test {
 protected:
  docfake::Links links;
  TableFrameLink frames;
  qmDocument* doc = nullptr;
  qmView* view = nullptr;
  qmTextCtrl* pane = nullptr;
  wxArrayString savedTypes;
  TablePrompts prompts;
  std::string path;

  void SetUp() override {
    savedTypes = qmConfig::Instance()->fileTypes;
    qmtest::UseMonospaceColumnFileType();
    qmColumnPrompts::Set(&prompts);
    ResetRemembered();
  }
  void TearDown() override {
    if (view) qmtest::CloseViewInFrame(doc, view);
    qmColumnPrompts::Set(nullptr);
    qmConfig::Instance()->fileTypes = savedTypes;
    ResetRemembered();
  }
  static void ResetRemembered() {
    qmView::m_sumIgnoreChar = L',';
    qmView::m_colSeparator = "^t";
    qmView::m_colFieldWidths.clear();
    qmView::m_colFirstLineOnly = false;
    qmView::m_colKeepDelimiter = qmView::m_colIgnoreQuote = qmView::m_colIgnoreDoubleQuote = true;
  }
  void Open(const std::string& bytes) {
    if (view) qmtest::CloseViewInFrame(doc, view);
    path = qmtest::MakeTempDir("coltable") + "/table.txt";
    qmtest::WriteFile(path, bytes);
    doc = new qmDocument;
    qmtest::OpenViewInSplitter(path, frames, wxSize(600, 380), doc, view, pane);
  }
  bool Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    return view->ProcessEvent(event);
  }
  std::string Saved() {
    EXPECT_TRUE(doc->Save());
    return qmtest::ReadFile(path);
  }
  void Step(const std::string& name) {
    qmtest::Settle(150);
    if (const char* dir = std::getenv("QM_SCREENSHOT_DIR"))
      qmtest::Shell(std::string("import -window root '") + dir + "/coltable-" + name + ".png'");
  }
};

TEST_F(ViewColumnTableTest, ConversionsChangeTheSavedFileAndUndoGivesItBack) {
  struct Case {
    const char* name;
    const char* text;
    int id;
    qmColumnFixedAnswer fixed;
    const char* separator;  // of the way back
    const char* widths;
    const char* want;
  };
  const Case cases[] = {
      {"tabs to fixed columns", "ab\tc\nd\tefg\n", ID_CONVERT_TO_FIXEDCOLUMN, {"^t", "3, 4", false, true, true, true},
       "", "", "ab \tc   \t\nd  \tefg \t\n"},
      {"commas to fixed columns without delimiters", "a,bb\r\nccc,d\r\n", ID_CONVERT_TO_FIXEDCOLUMN,
       {",", "3, 2", false, false, true, true}, "", "", "a  bb\r\ncccd \r\n"},
      {"a comma inside double quotes", "\"a,b\",c\n", ID_CONVERT_TO_FIXEDCOLUMN, {",", "6,2", false, true, true, true},
       "", "", "\"a,b\" ,c ,\n"},
      {"fixed columns to commas", "a  ,b  ,\nccc,d  ,\n", ID_CONVERT_FROM_FIXEDCOLUMN, {}, ",", "3, 3",
       "a,b\nccc,d\n"},
      {"fixed columns to tabs, the separator trimmed", "ab cd\nx\n", ID_CONVERT_FROM_FIXEDCOLUMN, {}, " ^t ", "3,3",
       "ab\tcd\nx\t\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.text);
    prompts.fixed = c.fixed;
    prompts.separator = c.separator;
    prompts.widths = c.widths;
    EXPECT_TRUE(Command(c.id));
    Step(std::to_string(++n));
    EXPECT_EQ(Saved(), c.want);
    doc->UndoRedo(view, true);
    EXPECT_EQ(Saved(), c.text);
  }
  EXPECT_EQ(prompts.asked, 5);
}

TEST_F(ViewColumnTableTest, TheDialogsRememberTheirValuesAndCancelChangesNothing) {
  const char* text = "a,b\n";
  Open(text);
  // The first use: the values the program starts with.
  prompts.cancel = true;
  EXPECT_TRUE(Command(ID_CONVERT_TO_FIXEDCOLUMN));
  ASSERT_EQ(prompts.fixedPresets.size(), 1u);
  EXPECT_EQ(prompts.fixedPresets[0].separator, "^t");
  EXPECT_EQ(prompts.fixedPresets[0].widths, "");
  EXPECT_FALSE(prompts.fixedPresets[0].firstLineOnly);
  EXPECT_TRUE(prompts.fixedPresets[0].keepDelimiter && prompts.fixedPresets[0].ignoreQuote &&
              prompts.fixedPresets[0].ignoreDoubleQuote);
  prompts.fixed = {",", "2,2", true, false, false, false};
  EXPECT_TRUE(Command(ID_CONVERT_TO_FIXEDCOLUMN));  // cancelled: nothing stored
  EXPECT_EQ(prompts.fixedPresets[1].separator, "^t");
  EXPECT_FALSE(doc->IsModified());
  // Applied: stored, and shown by the other dialog too.
  prompts.cancel = false;
  EXPECT_TRUE(Command(ID_CONVERT_TO_FIXEDCOLUMN));
  EXPECT_EQ(Saved(), "a b \n");
  prompts.cancel = true;
  EXPECT_TRUE(Command(ID_CONVERT_TO_FIXEDCOLUMN));
  EXPECT_EQ(prompts.fixedPresets[3].separator, ",");
  EXPECT_EQ(prompts.fixedPresets[3].widths, "2,2");
  EXPECT_TRUE(prompts.fixedPresets[3].firstLineOnly);
  EXPECT_FALSE(prompts.fixedPresets[3].keepDelimiter || prompts.fixedPresets[3].ignoreQuote ||
               prompts.fixedPresets[3].ignoreDoubleQuote);
  EXPECT_TRUE(Command(ID_CONVERT_FROM_FIXEDCOLUMN));
  ASSERT_EQ(prompts.fromPresets.size(), 1u);
  EXPECT_EQ(prompts.fromPresets[0], std::make_pair(wxString(","), wxString("2,2")));

  // Sum Columns: the remembered ignore character in its field, whatever it was closed with
  // kept, an empty field remembered as none.
  EXPECT_TRUE(Command(ID_SUMCOLUMNS));
  prompts.ignoreTyped = "";
  EXPECT_TRUE(Command(ID_SUMCOLUMNS));
  EXPECT_EQ(qmView::m_sumIgnoreChar, L'\0');
  prompts.ignoreTyped = " ";
  EXPECT_TRUE(Command(ID_SUMCOLUMNS));
  EXPECT_TRUE(Command(ID_SUMCOLUMNS));
  EXPECT_EQ(prompts.sumPresets, (std::vector<wxString>{",", ",", "", " "}));
}

TEST_F(ViewColumnTableTest, AReadOnlyDocumentOrHexModeIsNotConverted) {
  const char* text = "a,b\n";
  Open(text);
  prompts.fixed = {",", "3,3", false, true, true, true};
  prompts.separator = ",";
  prompts.widths = "3,3";
  doc->SetReadOnly(true, false);
  EXPECT_TRUE(Command(ID_CONVERT_TO_FIXEDCOLUMN));
  EXPECT_TRUE(Command(ID_CONVERT_FROM_FIXEDCOLUMN));
  doc->SetReadOnly(false, false);
  view->EditHexOnPane(0, true);
  EXPECT_TRUE(Command(ID_CONVERT_TO_FIXEDCOLUMN));
  EXPECT_TRUE(Command(ID_CONVERT_FROM_FIXEDCOLUMN));
  // Sum Columns in hex mode: an empty total.
  wxString total = "unset";
  prompts.duringSum = [&] { total = view->SumColumns(L','); };
  EXPECT_TRUE(Command(ID_SUMCOLUMNS));
  EXPECT_TRUE(total.empty());
  view->EditHexOnPane(0, false);
  EXPECT_EQ(prompts.asked, 5);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(qmtest::ReadFile(path), text);
}

TEST_F(ViewColumnTableTest, RefusedInputsShowTheirMessages) {
  const char* text = "a,b\n";
  Open(text);
  qmtest::ModalAnswers dialogs([](wxDialog*) { return wxID_CANCEL; });
  struct Case {
    const char* separator;
    const char* widths;
    const char* message;
  } cases[] = {
      {",", "", "Invalid field lengths"},
      {"", "3", "No separator character"},
      {",;", "3", "Invalid Separator Character"},
  };
  for (const Case& c : cases) {
    prompts.fixed = {c.separator, c.widths, false, true, true, true};
    prompts.separator = c.separator;
    prompts.widths = c.widths;
    EXPECT_TRUE(Command(ID_CONVERT_TO_FIXEDCOLUMN));
    EXPECT_TRUE(Command(ID_CONVERT_FROM_FIXEDCOLUMN));
  }
  EXPECT_EQ(dialogs.messages, (std::vector<wxString>{"Invalid field lengths", "Invalid field lengths",
                                                     "No separator character", "No separator character",
                                                     "Invalid Separator Character", "Invalid Separator Character"}));
  EXPECT_FALSE(doc->IsModified());
}

// The real dialogs, answered through the modal hook.
TEST_F(ViewColumnTableTest, TheDialogsScanSumAndHandBackTheirFields) {
  qmColumnPrompts::Set(nullptr);
  Open("10,20\n1,2000\n");
  // The dialogs' buttons act on the document manager's current view.
  ASSERT_EQ(wxDocManager::GetDocumentManager(), nullptr);
  wxDocManager manager;
  manager.ActivateView(view, true);
  int shown = 0;
  std::vector<wxString> totals;
  qmtest::ModalAnswers dialogs([&](wxDialog* dialog) {
    ++shown;
    if (auto* d = dynamic_cast<dlgColumnConvertToFixed*>(dialog)) {
      EXPECT_EQ(d->GetTitle(), "Convert To Fixed Columns");
      EXPECT_EQ(d->separatorChar->GetValue(), "^t");
      EXPECT_TRUE(d->fieldWidths->GetValue().empty());
      wxCommandEvent press;
      d->separatorChar->SetValue(" ");  // blanks only stay as typed
      d->OnScan(press);
      EXPECT_EQ(d->fieldWidths->GetValue(), "6");
      d->separatorChar->SetValue(",,");
      d->OnScan(press);
      EXPECT_EQ(d->fieldWidths->GetValue(), "Invalid Separator Character");
      d->separatorChar->SetValue("");
      d->OnScan(press);
      EXPECT_EQ(d->fieldWidths->GetValue(), "No separator character");
      d->separatorChar->SetValue(" ,");
      d->OnScan(press);
      EXPECT_EQ(d->fieldWidths->GetValue(), "2, 4");
      d->separatorChar->SetValue(",");
      return int(wxID_APPLY);
    }
    if (auto* d = dynamic_cast<dlgColumnConvertToCharDelimited*>(dialog)) {
      EXPECT_EQ(d->GetTitle(), "Convert to Character Delimited Text");
      EXPECT_EQ(d->separatorChar->GetValue(), ",");
      EXPECT_EQ(d->widths->GetValue(), "2, 4");
      d->separatorChar->SetValue(" , ");
      return int(wxID_APPLY);
    }
    if (auto* d = dynamic_cast<dlgColumnSumSelText*>(dialog)) {
      EXPECT_EQ(d->GetTitle(), "Sum Selected Text");
      // The total on opening, then Sum with the remembered character shown.
      totals.push_back(d->total->GetValue());
      wxCommandEvent press;
      d->OnSumSelText(press);
      totals.push_back(d->total->GetValue());
      d->ignoreChar->SetValue(";");
      return int(wxID_CLOSE);
    }
    ADD_FAILURE() << "another dialog";
    return int(wxID_CANCEL);
  });
  EXPECT_TRUE(Command(ID_CONVERT_TO_FIXEDCOLUMN));
  EXPECT_EQ(Saved(), "10,20  ,\n1 ,2000,\n");
  EXPECT_EQ(qmView::m_colSeparator, ",");
  EXPECT_TRUE(Command(ID_CONVERT_FROM_FIXEDCOLUMN));
  EXPECT_EQ(qmView::m_colSeparator, ",");
  EXPECT_EQ(Saved(), "10,20\n1,2000\n");
  // The sum of the whole file: opened with "," ignored (joining the numbers of each line), then
  // summed again with the remembered "0", and next time ";".
  view->Core().SetSelectPosOnPane(0, 0, doc->GetFileSize(), true, false, false, true, true);
  qmView::m_sumIgnoreChar = L'0';
  EXPECT_TRUE(Command(ID_SUMCOLUMNS));
  EXPECT_EQ(qmView::m_sumIgnoreChar, L';');
  EXPECT_TRUE(Command(ID_SUMCOLUMNS));
  EXPECT_EQ(totals, (std::vector<wxString>{"13020", "6", "13020", "2031"}));
  EXPECT_EQ(shown, 4);
  EXPECT_TRUE(dialogs.messages.empty());
  manager.ActivateView(view, false);
}

}  // namespace
