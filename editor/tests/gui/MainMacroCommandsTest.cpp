// The Macro menu's commands in the real main window: a recording of typing, a caret command
// and keys, played twice, does to the file what doing the steps by hand does; Quick Record
// records without the definition step; the macro file written by Save reads back through Load
// and plays the same; Delete All Macros empties the store; the two toggles write their settings.
#include <gtest/gtest.h>

#include <wx/filename.h>

#include "EvtData.h"
#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "ViewInFrame.h"
#include "commandid.h"
#include "macro.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMacroFile.h"
#include "qmMain.h"
#include "qmView.h"

namespace {

class MainMacroCommands : public qmtest::MainWindowDocumentFixture {
 protected:
  void TearDown() override {
    qmMacroFile::SetChooserHook(nullptr);
    MainWindowDocumentFixture::TearDown();
  }
  bool Menu(int id, bool checked = false) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    command.SetInt(checked ? 1 : 0);
    const bool handled = frame->GetEventHandler()->ProcessEvent(command);
    qmtest::Settle(50);
    return handled;
  }
  void Type(wchar_t ch) {
    wxKeyEvent event(wxEVT_CHAR);
    event.m_uniChar = ch;
    event.m_keyCode = ch;
    event.SetEventObject(view->GetTextCtrl());
    view->OnCharPane(event);
  }
  void Key(int code) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetEventObject(view->GetTextCtrl());
    view->OnKeyDownPane(event);
  }
  // The document as saved.
  std::string Saved(const std::string& name = "a.txt") {
    Menu(ID_FILE_SAVE_ALL);
    qmtest::Settle(100);
    return qmtest::ReadFile(dir + "/" + name);
  }
  // Types "xy", goes to the end of the line, one line down and to its start.
  void Steps() {
    Type('x');
    Type('y');
    qmtest::SendViewCommand(view, ID_END_OF_LINE);
    Key(WXK_DOWN);
    qmtest::SendViewCommand(view, ID_START_OF_LINE);
  }
  std::vector<int> Codes(int macro) {
    std::vector<int> codes;
    for (const EvtData* e : frame->GetMacroFile()->GetMacroData().at(macro)->commands) codes.push_back(e->byteArg);
    return codes;
  }
};

TEST_F(MainMacroCommands, RecordedStepsPlayedTwiceDoWhatTheStepsDoByHand) {
  OpenDoc("one\ntwo\nthree\n");
  {
    qmtest::ModalAnswers definition([](wxDialog*) { return int(wxID_OK); });  // a macro without a name
    EXPECT_TRUE(Menu(ID_MACRO_RECORD));
  }
  EXPECT_TRUE(frame->IsMacroRecording());
  Steps();
  EXPECT_TRUE(Menu(ID_MACRO_STOPRECORDING));
  EXPECT_FALSE(frame->IsMacroRecording());
  ASSERT_EQ(frame->MacroCount(), 1u);
  EXPECT_EQ(Codes(0), (std::vector<int>{111, 109, 67, 67, 194, 75, 192}));
  EXPECT_TRUE(Menu(ID_MACRO_PLAY));
  EXPECT_TRUE(Menu(ID_MACRO_PLAY));
  EXPECT_FALSE(frame->GetMacroStatus());
  const std::string played = Saved();

  // The same steps by hand on a copy.
  OpenDoc("one\ntwo\nthree\n", "b.txt");
  Steps();
  Steps();
  Steps();
  EXPECT_EQ(played, Saved("b.txt"));
  EXPECT_EQ(played, "xyone\nxytwo\nxythree\n");
}

TEST_F(MainMacroCommands, QuickRecordTogglesAndTheMacroIsSavedLoadedAndPlayedAgain) {
  OpenDoc("abc\n");
  EXPECT_TRUE(Menu(ID_MACRO_QUICKRECORD));
  EXPECT_TRUE(frame->IsQuickRecording());
  Type('Q');
  EXPECT_TRUE(Menu(ID_MACRO_QUICKRECORD));
  EXPECT_FALSE(frame->IsMacroRecording());
  ASSERT_EQ(frame->MacroCount(), 1u);
  EXPECT_TRUE(frame->MacroNotSaved());

  const std::string path = dir + "/saved.mac";
  qmMacroFile::SetChooserHook([&](bool, const wxString&, const wxString&) { return wxString::FromUTF8(path); });
  EXPECT_TRUE(Menu(ID_MACRO_SAVE));
  EXPECT_FALSE(frame->MacroNotSaved());
  ASSERT_TRUE(wxFileName::FileExists(wxString::FromUTF8(path)));
  const std::string bytes = qmtest::ReadFile(path);
  EXPECT_EQ(bytes.substr(0, 9), "QM-Macro1");

  EXPECT_TRUE(Menu(ID_MACRODELETEALL));
  EXPECT_EQ(frame->MacroCount(), 0u);
  EXPECT_TRUE(Menu(ID_MACRO_LOAD));
  ASSERT_EQ(frame->MacroCount(), 1u);
  EXPECT_EQ(Codes(0), (std::vector<int>{111, 109, 67}));
  EXPECT_TRUE(Menu(ID_MACRO_LOADAPPEND));
  ASSERT_EQ(frame->MacroCount(), 2u);
  EXPECT_EQ(frame->GetMacroFile()->GetMacroData()[1]->tag, 1);
  EXPECT_TRUE(Menu(ID_MACRO_PLAY));
  EXPECT_EQ(Saved(), "QQabc\n");
}

TEST_F(MainMacroCommands, TogglesWriteTheirSettings) {
  struct Case {
    int id;
    int qmConfig::*setting;
  } cases[] = {
      {ID_MACRO_SHOWPOSTRECORD, &qmConfig::showPostMacroRecordOption},
      {ID_MACRO_WARNNOTSAVE, &qmConfig::warnOnExitMacro},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Menu(c.id, false)) << c.id;
    EXPECT_EQ(qmConfig::Instance()->*c.setting, 0) << c.id;
    EXPECT_TRUE(Menu(c.id, true)) << c.id;
    EXPECT_EQ(qmConfig::Instance()->*c.setting, 1) << c.id;
  }
}

}  // namespace
