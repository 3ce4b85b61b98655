// The reformatting options dialog: the settings of the group "ReformattingOptions" shown in its
// controls and written back by OK, the checks of its three fields with their messages, Cancel
// saving nothing, and "Re&format" through the view's command reformatting a paragraph of a real
// licence text with the options typed.
#include <gtest/gtest.h>

#include <wx/app.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "DocumentHost.h"
#include "Generated/commandid.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "ReformattingOptions.h"
#include "ScreenProbe.h"
#include "ViewInFrame.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

// The settings of a folder of the test's own: what a test stores reaches no later test.
class ReformattingOptionsTest : public ::testing::Test {
 protected:
  // Fetched anew in SetUp after the configuration is rebuilt. Tests set its fields before a dialog
  // is made and read them back after a button.
  qmConfig* config = nullptr;
  // Owned by the fixture when Make creates it. The command tests lend it the command's own dialog
  // for a while and must set it back to null, because TearDown destroys whatever is left here.
  ReformattingOptions* dialog = nullptr;

  void SetUp() override {
    // The variable has to be set before Init, and Cleanup has to drop the instance of the previous
    // test, or the settings would come from another folder. setenv copies the string, so the
    // temporary path may die at the end of the line.
    setenv("XDG_CONFIG_HOME", qmtest::MakeTempDir("reformatcfg").c_str(), 1);
    qmConfig::Cleanup();
    qmConfig::Init("", "");
    config = qmConfig::Instance();
    ASSERT_NE(config, nullptr);
  }
  void TearDown() override {
    // Destroy on a top-level window only queues the deletion, which happens once events are
    // processed. The Settle below gives it that time before the next test starts.
    if (dialog) dialog->Destroy();
    dialog = nullptr;
    qmtest::Settle(50);
  }
  // A dialog over the settings as they stand, on screen (focus is checked).
  void Make() {
    // Replacing the last dialog lets a test call Make once per table row. The new one is shown
    // with Show rather than ShowModal, so control returns here and the test itself sends the
    // clicks.
    if (dialog) dialog->Destroy();
    dialog = new ReformattingOptions(nullptr, 10876, "Reformatting Options");
    dialog->Show();
    qmtest::Settle(100);
  }
  void Press(int id) {
    // Sends the button event straight to the dialog. ProcessEvent runs the handler before it
    // returns, so the outcome can be checked right after Press, also inside a modal dialog.
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(click);
    qmtest::Settle(30);
  }
  // A radio button set as a click sets it: its handler runs.
  void Choose(wxRadioButton* button) {
    // SetValue moves the mark but sends no event, so the event is made by hand. As a command event
    // it climbs from the button to the dialog if the button does not handle it.
    button->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, button->GetId());
    click.SetEventObject(button);
    click.SetInt(1);
    button->GetEventHandler()->ProcessEvent(click);
  }
  void Check(bool on) {
    dialog->m_chkBoxHangingIndent->SetValue(on);
    wxCommandEvent click(wxEVT_CHECKBOX, dialog->m_chkBoxHangingIndent->GetId());
    click.SetEventObject(dialog->m_chkBoxHangingIndent);
    // IsChecked() of the event reads this number, so it has to agree with the state set on the box
    // above.
    click.SetInt(on ? 1 : 0);
    dialog->m_chkBoxHangingIndent->GetEventHandler()->ProcessEvent(click);
  }
};

std::string RoS(const wxString& s) { return std::string(s.utf8_str()); }

TEST_F(ReformattingOptionsTest, ControlsShowTheSettings) {
  struct Case {
    const char* name;
    bool hanging, paragraphMargin;
    long long alignment;
    // Expected: the four alignments, the check box enabled, the margin and hanging fields enabled.
    bool left, center, right, fill, checkEnabled, marginEnabled, hangingEnabled;
  };
  // The margin field is enabled exactly when the paragraph's margin is not chosen, and the check
  // box when Left is set. On opening, the hanging field follows the box and the alignment: the
  // third row has it enabled beside the paragraph's margin, while a click on the box with that
  // margin leaves it disabled, as the next test shows.
  const Case cases[] = {
      {"defaults", false, true, 0, true, false, false, false, true, false, false},
      {"hanging indent with a margin", true, false, 0, true, false, false, false, true, true, true},
      {"hanging indent with the paragraph's margin", true, true, 0, true, false, false, false, true, false, true},
      {"centred", true, false, 1, false, true, false, false, false, true, false},
      {"right", false, true, 2, false, false, true, false, false, false, false},
      {"filled", true, true, 3, false, false, false, true, false, false, false},
      // The toolkit keeps one button of a group set: the first, as made.
      {"an alignment out of range changes nothing", false, true, 7, true, false, false, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings must be in place before Make, since the dialog takes them in when it is built.
    // One flag serves both margin buttons, the second showing its opposite.
    config->reformatChkBoxHangingIndent = c.hanging;
    config->reformatRdbLeftMargin = c.paragraphMargin;
    config->reformatAlignmentValue = c.alignment;
    config->reformatSpecifyMargin = "6";
    config->reformatHangingIndent = "3";
    config->reformatRightMarginValue = "72";
    Make();
    EXPECT_EQ(RoS(dialog->m_txtMargin->GetValue()), "6");
    EXPECT_EQ(RoS(dialog->m_txtHangingIndent->GetValue()), "3");
    EXPECT_EQ(RoS(dialog->m_txtRightMargin->GetValue()), "72");
    EXPECT_EQ(dialog->m_chkBoxHangingIndent->GetValue(), c.hanging);
    EXPECT_EQ(dialog->m_rbLeftMargin->GetValue(), c.paragraphMargin);
    EXPECT_EQ(dialog->m_rbSpecifyMargin->GetValue(), !c.paragraphMargin);
    EXPECT_EQ(dialog->m_rbLeft->GetValue(), c.left);
    EXPECT_EQ(dialog->m_rbCenter->GetValue(), c.center);
    EXPECT_EQ(dialog->m_rbRight->GetValue(), c.right);
    EXPECT_EQ(dialog->m_rbFill->GetValue(), c.fill);
    EXPECT_EQ(dialog->m_chkBoxHangingIndent->IsEnabled(), c.checkEnabled);
    EXPECT_EQ(dialog->m_txtMargin->IsEnabled(), c.marginEnabled);
    EXPECT_EQ(dialog->m_txtHangingIndent->IsEnabled(), c.hangingEnabled);
    EXPECT_FALSE(dialog->m_reformat);
  }
}

TEST_F(ReformattingOptionsTest, ControlsFollowTheChoices) {
  Make();
  // Defaults: the paragraph's margin, Left, no hanging indent.
  Check(true);
  EXPECT_FALSE(dialog->m_txtHangingIndent->IsEnabled()) << "the paragraph's own margin takes no hanging indent";
  // Specifying a margin is what the ticked box was waiting for: the hanging field opens without
  // another click on the box.
  Choose(dialog->m_rbSpecifyMargin);
  EXPECT_FALSE(dialog->m_rbLeftMargin->GetValue());
  EXPECT_TRUE(dialog->m_txtMargin->IsEnabled());
  EXPECT_TRUE(dialog->m_txtHangingIndent->IsEnabled());
  // Right disables the box but leaves its tick. That is why going back to Left below enables the
  // hanging field again at once.
  Choose(dialog->m_rbRight);
  EXPECT_FALSE(dialog->m_rbLeft->GetValue());
  EXPECT_FALSE(dialog->m_chkBoxHangingIndent->IsEnabled());
  EXPECT_FALSE(dialog->m_txtHangingIndent->IsEnabled());
  Choose(dialog->m_rbLeft);
  EXPECT_FALSE(dialog->m_rbRight->GetValue());
  EXPECT_TRUE(dialog->m_chkBoxHangingIndent->IsEnabled());
  EXPECT_TRUE(dialog->m_txtHangingIndent->IsEnabled());
  Check(false);
  EXPECT_FALSE(dialog->m_txtHangingIndent->IsEnabled());
  Choose(dialog->m_rbLeftMargin);
  EXPECT_FALSE(dialog->m_rbSpecifyMargin->GetValue());
  EXPECT_FALSE(dialog->m_txtMargin->IsEnabled());
}

TEST_F(ReformattingOptionsTest, OkChecksTheFieldsAndSavesOnlyWhatPasses) {
  // The values index the array `fields` further down, so both must keep the same order. kNoField
  // stands for its null entry, which is never dereferenced because passing rows leave the loop
  // body earlier.
  enum Field { kNoField, kHangingField, kMarginField, kRightField };
  // The order is that of the stored alignment numbers, 0 to 3, and of the array `aligns`. A
  // passing row is compared with the setting through a plain cast.
  enum Align { kLeft, kCenter, kRight, kFill };
  struct Case {
    const char* hanging;
    const char* margin;
    const char* right;
    Align align;
    bool specify;
    const char* message;  // empty: passes
    Field focus;
  };
  const char* const integer = "Enter an integer.";
  const char* const rightRange = "Enter an integer between 1 and 20000.";
  const char* const marginRange = "Enter an integer between 0 and 19999.";
  const char* const overHanging = "Right margin value should be greater than hanging indent value.";
  const char* const overMargin = "Right margin value should be greater than specify margin value.";
  // Fields are checked in the order hanging indent, margin, right margin, and the first failure is
  // the one reported: the last row has three bad fields and names the first. Fields are checked
  // even when their choice is off, as the empty margin shows. Eight characters are refused as out
  // of range though "00000080" is 80, while "4.5" passes. The right margin must be strictly
  // greater, so 10 against 10 fails, but the margin counts in that comparison only when it is
  // specified.
  const Case cases[] = {
      {"4", "4", "80", kLeft, false, "", kNoField},
      {"4", "4", "0", kLeft, false, rightRange, kRightField},
      {"4", "4", "20001", kLeft, false, rightRange, kRightField},
      {"4", "4", "20000", kLeft, false, "", kNoField},
      {"4", "4", "00000080", kLeft, false, rightRange, kRightField},
      {"4", "19999", "20000", kCenter, true, "", kNoField},
      {"4", "20000", "20000", kLeft, true, marginRange, kMarginField},
      {"4", "00000001", "80", kLeft, false, marginRange, kMarginField},
      {"20000", "4", "20000", kLeft, false, marginRange, kHangingField},
      {"4.5", "4", "80", kLeft, false, "", kNoField},
      {"4a", "4", "80", kLeft, false, integer, kHangingField},
      {"4", "-4", "80", kLeft, true, integer, kMarginField},
      {"4", "4", "8 0", kLeft, false, integer, kRightField},
      {"4", "4", "4", kLeft, false, overHanging, kRightField},
      {"4", "10", "10", kCenter, true, overMargin, kRightField},
      {"4", "10", "10", kFill, true, overMargin, kRightField},
      {"4", "10", "10", kCenter, false, "", kNoField},
      {"4", "", "80", kLeft, false, integer, kMarginField},
      {"", "x", "", kLeft, false, integer, kHangingField},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hanging) + " | " + c.margin + " | " + c.right + " | " + std::to_string(c.align) +
                 (c.specify ? " specify" : ""));
    // Reset for every row because a passing one overwrites them. The texts 1 and 99 differ from
    // everything typed in the table, so a stray save would show.
    config->reformatHangingIndent = "1";
    config->reformatSpecifyMargin = "1";
    config->reformatRightMarginValue = "99";
    config->reformatAlignmentValue = 3;
    config->reformatRdbLeftMargin = true;
    Make();
    wxRadioButton* aligns[] = {dialog->m_rbLeft, dialog->m_rbCenter, dialog->m_rbRight, dialog->m_rbFill};
    Choose(aligns[c.align]);
    Choose(c.specify ? dialog->m_rbSpecifyMargin : dialog->m_rbLeftMargin);
    // The fields are filled after the choices. SetValue also works on a disabled field, which lets
    // a row put bad text into one the user could not reach.
    dialog->m_txtHangingIndent->SetValue(c.hanging);
    dialog->m_txtMargin->SetValue(c.margin);
    dialog->m_txtRightMargin->SetValue(c.right);
    // Has to exist before the press: it answers the message box and records its text, where a real
    // one would wait for a user.
    qmtest::ModalAnswers answers;
    Press(wxID_OK);
    if (*c.message == 0) {
      EXPECT_TRUE(answers.messages.empty());
      EXPECT_FALSE(dialog->IsShown()) << "OK ends the dialog";
      EXPECT_EQ(RoS(config->reformatHangingIndent), c.hanging) << "kept as typed";
      EXPECT_EQ(RoS(config->reformatSpecifyMargin), c.margin);
      EXPECT_EQ(RoS(config->reformatRightMarginValue), c.right);
      EXPECT_EQ(config->reformatAlignmentValue, static_cast<long long>(c.align));
      EXPECT_EQ(config->reformatRdbLeftMargin, !c.specify);
      continue;
    }
    // Fatal, because the lines below index the first entry. The count also shows that several bad
    // fields bring up one message, not one each.
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(RoS(answers.messages[0]), c.message);
    EXPECT_EQ(RoS(answers.titles[0]), "Quillmark");
    EXPECT_TRUE(dialog->IsShown()) << "the dialog stays open";
    wxTextCtrl* fields[] = {nullptr, dialog->m_txtHangingIndent, dialog->m_txtMargin, dialog->m_txtRightMargin};
    // A disabled field cannot take the focus.
    if (fields[c.focus]->IsEnabled()) {
      EXPECT_EQ(wxWindow::FindFocus(), fields[c.focus]);
    }
    EXPECT_EQ(RoS(config->reformatHangingIndent), "1") << "nothing saved";
    EXPECT_EQ(RoS(config->reformatRightMarginValue), "99");
    EXPECT_EQ(config->reformatAlignmentValue, 3);
  }
}

TEST_F(ReformattingOptionsTest, CancelSavesNothingAndReformatSetsItsFlag) {
  Make();
  dialog->m_txtRightMargin->SetValue("60");
  Choose(dialog->m_rbFill);
  Press(wxID_CANCEL);
  // The folder is new for this test, so 80 and 0 are the defaults and not something saved earlier.
  EXPECT_EQ(RoS(config->reformatRightMarginValue), "80");
  EXPECT_EQ(config->reformatAlignmentValue, 0);
  EXPECT_FALSE(dialog->m_reformat);

  Make();
  dialog->m_txtRightMargin->SetValue("60");
  Choose(dialog->m_rbFill);
  // 10891 is the id of the "Re&format" button. It saves like OK and returns wxID_OK too, so
  // m_reformat is what tells the two apart.
  Press(10891);
  EXPECT_TRUE(dialog->m_reformat);
  EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(RoS(config->reformatRightMarginValue), "60");
  EXPECT_EQ(config->reformatAlignmentValue, 3);

  Make();
  // This dialog opens with the 60 and Fill just saved. 0 lies below the lowest right margin of 1,
  // so the check stops the button before the flag is set.
  dialog->m_txtRightMargin->SetValue("0");
  qmtest::ModalAnswers answers;
  Press(10891);
  EXPECT_FALSE(dialog->m_reformat) << "a refused field reformats nothing";
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(answers.messages.size(), 1u);
}

// ---- the view's command over a paragraph of the GNU GPL ----

class ReformattingOptionsCommand : public ReformattingOptionsTest {
 protected:
  docfake::Links links;
  qmtest::ViewTestFrameLink frames{false, wxSize(700, 400)};
  std::string path, paragraph;
  qmDocument* doc = nullptr;
  qmView* view = nullptr;
  qmTextCtrl* pane = nullptr;

  void SetUp() override {
    ReformattingOptionsTest::SetUp();
    const std::string gpl = qmtest::ReadFile("/usr/share/common-licenses/GPL-3");
    const size_t from = gpl.find("  The licenses for most software");
    ASSERT_NE(from, std::string::npos);
    // The + 1 keeps the newline that ends the paragraph's last line and leaves out the one that
    // makes the blank line.
    paragraph = gpl.substr(from, gpl.find("\n\n", from) + 1 - from);
  }
  void TearDown() override {
    // The view and its document go first, while the configuration and event loop of the base
    // fixture are still in use.
    qmtest::CloseViewInFrame(doc, view);
    ReformattingOptionsTest::TearDown();
  }
  void Open() {
    qmtest::CloseViewInFrame(doc, view);
    path = qmtest::MakeTempDir("reformatcmd") + "/gpl.txt";
    // `paragraph` already ends in a newline, so the one added here makes the blank line that
    // separates it from the next paragraph.
    qmtest::WriteFile(path, paragraph + "\nNext paragraph stays.\n");
    ASSERT_NO_FATAL_FAILURE(qmtest::OpenViewInFrame(path, frames, wxSize(660, 340), doc, view, pane));
    // Both positions are 100, which is inside the paragraph and away from its edges. The command
    // has to find the start and end by itself.
    view->SetSelectPos(100, 100, true, false, true, true, false);
  }
  std::string Saved() {
    // The tests compare bytes on disk, so the document is saved first. EXPECT is used because an
    // ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(doc->Save());
    return qmtest::ReadFile(path);
  }
};

std::vector<std::string> RoWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Only blanks and newlines are dropped, so a tab or carriage return slipped in would still show.
// "free-" and "software" on two lines give the same text as "free-software" on one, which a
// comparison by words would not.
std::string RoInk(const std::string& text) {
  std::string ink;
  for (char ch : text)
    if (ch != ' ' && ch != '\n') ink += ch;
  return ink;
}

std::vector<std::string> RoLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(ReformattingOptionsCommand, ReformatRewrapsTheParagraphWithTheOptionsTyped) {
  enum Align { kLeft, kCenter, kRight, kFill };
  struct Case {
    const char* name;
    Align align;
    bool specify, hanging;
    const char* margin;
    const char* indent;
    const char* right;
  };
  const Case cases[] = {
      {"left at the paragraph's margin", kLeft, false, false, "4", "4", "50"},
      {"left at column 6", kLeft, true, false, "6", "4", "60"},
      {"left at column 2 hanging by 5", kLeft, true, true, "2", "5", "40"},
      {"right", kRight, false, false, "4", "4", "45"},
      {"centred", kCenter, false, false, "4", "4", "70"},
      {"filled", kFill, false, false, "4", "4", "55"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Open());
    // Runs while the command's modal dialog is up: it fills in the controls, presses the button
    // and returns the code the command then sees. Any other dialog is cancelled, so that the test
    // cannot hang on it.
    qmtest::ModalAnswers answers([&](wxDialog* shown) {
      auto* options = dynamic_cast<ReformattingOptions*>(shown);
      if (!options) return int(wxID_CANCEL);
      dialog = options;  // the command's own, for the helpers; not the fixture's to destroy
      wxRadioButton* aligns[] = {dialog->m_rbLeft, dialog->m_rbCenter, dialog->m_rbRight, dialog->m_rbFill};
      Choose(aligns[c.align]);
      Choose(c.specify ? dialog->m_rbSpecifyMargin : dialog->m_rbLeftMargin);
      Check(c.hanging);
      dialog->m_txtMargin->SetValue(c.margin);
      dialog->m_txtHangingIndent->SetValue(c.indent);
      dialog->m_txtRightMargin->SetValue(c.right);
      Press(10891);
      const int code = dialog->GetReturnCode();
      // Cleared before the command gets its dialog back; otherwise TearDown would destroy a window
      // the fixture does not own.
      dialog = nullptr;
      return code;
    });
    ASSERT_TRUE(qmtest::SendViewCommand(view, ID_EDIT_REFORMAT_ADV));
    ASSERT_EQ(answers.titles.size(), 1u);
    EXPECT_EQ(RoS(answers.titles[0]), "Reformatting Options");
    const std::string saved = Saved();
    const size_t end = saved.find("\n\n");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(saved.substr(end), "\n\nNext paragraph stays.\n") << "only the paragraph changes";
    const std::string result = saved.substr(0, end + 1);
    // A line may end after a hyphen: the characters other than blanks are what stays.
    EXPECT_EQ(RoInk(result), RoInk(paragraph)) << "every word kept, in order\n" << result;
    const std::vector<std::string> lines = RoLines(result);
    // With three lines or fewer the checks per line would prove little, as some of them skip the
    // last line.
    ASSERT_GT(lines.size(), 3u) << result;
    const size_t right = size_t(std::atoi(c.right));
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      SCOPED_TRACE(line);
      const size_t indent = line.find_first_not_of(' ');
      // Sizes are bytes, which equal columns because the licence text is ASCII.
      EXPECT_LE(line.size(), right);
      switch (c.align) {
        case kLeft: {
          // The paragraph's own margin is its first line's: two blanks.
          size_t want = c.specify ? size_t(std::atoi(c.margin)) : 2;
          // The lines after the first stand at the hanging indent's column.
          if (c.specify && c.hanging && i > 0) want = size_t(std::atoi(c.indent));
          // With margin 2 and hanging indent 5 the first line is expected at 2 and the others at
          // 5, not at 7: the indent is a column of its own, not added to the margin.
          EXPECT_EQ(indent, want);
          if (i + 1 < lines.size()) {
            // The next line's first word did not fit on this one.
            const std::string next = RoWords(lines[i + 1]).front();
            // Checks that lines are filled greedily. At right margin 50, a line of 45 followed by
            // a word of 5 would need 51, so the break is right; a word of 4 would have fitted.
            EXPECT_GT(line.size() + 1 + next.size(), right);
          }
          break;
        }
        case kRight: EXPECT_EQ(line.size(), right); break;
        case kCenter: {
          const size_t text = line.size() - indent;
          // One column of tolerance covers an odd remainder. At right margin 70, a text of 41
          // leaves 29 blanks, half of which is 14 in whole numbers, so an indent of 13 to 15
          // passes.
          EXPECT_LE(std::abs(long(indent) - long(right - text) / 2), 1L) << "centred";
          break;
        }
        case kFill:
          // The last line of a filled paragraph may stay short.
          if (i + 1 < lines.size()) {
            EXPECT_EQ(line.size(), right) << "filled to the margin";
          }
          break;
      }
    }
    EXPECT_EQ(RoS(config->reformatRightMarginValue), c.right);
    // One undo step gives the paragraph back.
    ASSERT_TRUE(qmtest::SendViewCommand(view, ID_EDIT_UNDO));
    EXPECT_EQ(Saved(), paragraph + "\nNext paragraph stays.\n");
  }
}

TEST_F(ReformattingOptionsCommand, OkAndCancelLeaveTheTextAlone) {
  for (int button : {wxID_OK, wxID_CANCEL}) {
    SCOPED_TRACE(button);
    // Set on each pass because OK, which comes first, stores 30; Cancel would otherwise start from
    // that value.
    config->reformatRightMarginValue = "80";
    ASSERT_NO_FATAL_FAILURE(Open());
    qmtest::ModalAnswers answers([&](wxDialog* shown) {
      auto* options = dynamic_cast<ReformattingOptions*>(shown);
      if (!options) return int(wxID_CANCEL);
      // 30 is narrower than the paragraph's lines, so the text would visibly change if either
      // button reformatted it.
      options->m_txtRightMargin->SetValue("30");
      wxCommandEvent click(wxEVT_BUTTON, button);
      options->GetEventHandler()->ProcessEvent(click);
      return button;
    });
    ASSERT_TRUE(qmtest::SendViewCommand(view, ID_EDIT_REFORMAT_ADV));
    EXPECT_EQ(Saved(), paragraph + "\nNext paragraph stays.\n");
    EXPECT_EQ(RoS(config->reformatRightMarginValue), button == wxID_OK ? "30" : "80");
  }
}

}  // namespace
