// The Save As dialog's options panel over the real document: the encoding, line terminator and
// byte-order mark it starts from and hands back, the file written in the chosen form, a
// cancelled dialog or a refused conversion leaving everything as it was.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/menu.h>

#include <functional>
#include <string>
#include <vector>

#include "EncodingLookup.h"
#include "FileUtilities.h"
#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmFileDialog.h"

namespace {

// UTF-16LE bytes of text that lies in the 16-bit plane.
std::string Utf16le(const wxString& text) {
  std::string out;
  for (wxUniChar c : text) {
    const unsigned v = c.GetValue();
    // The low byte goes first: the euro sign, U+20AC, becomes AC 20. Plain letters get a zero as
    // second byte, which std::string holds like any other.
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
  }
  return out;
}

// Sends a menu command of the panel's menus to the panel, as a pick in the popped-up menu does.
void Pick(wxWindow* panel, int id) {
  // No menu is popped up. The panel's handler runs before Pick returns, so its fields can be read
  // straight afterwards.
  wxCommandEvent pick(wxEVT_MENU, id);
  pick.SetEventObject(panel);
  panel->GetEventHandler()->ProcessEvent(pick);
}

class SaveAsPanelTest : public qmtest::MainWindowFixture {
 protected:
  std::string dir;
  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("saveaspanel");
  }
  // Runs Save As on `doc`; `answer` sees the dialog with its panel made and says OK or Cancel.
  bool SaveAs(qmDocument* doc, const std::string& target, const std::function<int(qmFileDialog&, ExtraSavePanel&)>& answer,
              qmtest::ModalAnswers** seen = nullptr) {
    // The callback runs inside doc->SaveAs() while the file dialog is modal. Dialogs of another
    // kind are cancelled, so an unexpected one ends the save instead of blocking the test.
    qmtest::ModalAnswers answers([&](wxDialog* dialog) {
      auto* files = dynamic_cast<qmFileDialog*>(dialog);
      if (!files) return int(wxID_CANCEL);
      // Making the panel here gives `answer` its controls before the dialog ends.
      auto* panel = dynamic_cast<ExtraSavePanel*>(files->MakeOptionsPanel());
      if (!panel) return int(wxID_CANCEL);
      files->SetPath(wxString::FromUTF8(target));
      // The chooser takes its folder in while the events run.
      qmtest::RunLoopUntil([&] { return !files->GetPath().empty(); }, std::chrono::milliseconds(3000));
      EXPECT_EQ(files->GetPath(), wxString::FromUTF8(target));
      return answer(*files, *panel);
    });
    const bool saved = doc->SaveAs();
    qmtest::Settle(100);
    // Copied because `answers` ends with this function, while the tests look at the messages after
    // it has returned.
    messages = answers.messages;
    return saved;
  }
  // Holds the messages of the latest SaveAs; each run replaces those of the one before.
  std::vector<wxString> messages;
};

TEST_F(SaveAsPanelTest, PanelStartsFromTheDocumentAndCancelChangesNothing) {
  ASSERT_NE(Open(), nullptr);
  const std::string bytes = std::string("\xFF\xFE") + Utf16le("one\r\ntwo\r\n");
  qmDocument* doc = qmtest::OpenEditorFile(*manager, dir, "wide.txt", bytes);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->GetEncoding(), qmENCODING_UTF16LE);
  ASSERT_EQ(doc->GetBOMSize(), 2);
  const std::string target = dir + "/copy.txt";
  // SaveAs would also return false if no panel had come up, and the checks in the callback would
  // then be skipped unseen. The flag proves that they ran.
  bool asked = false;
  EXPECT_FALSE(SaveAs(doc, target, [&](qmFileDialog& files, ExtraSavePanel& panel) {
    asked = true;
    wxMenu* encodings = files.GetEncodingsMenu();
    wxMenu* terminators = files.GetLineTerminatorMenu();
    EXPECT_TRUE(encodings && terminators);
    // The callback returns a value, so ASSERT cannot be used in it. After a failed EXPECT it has
    // to leave by hand before a null menu is used.
    if (!encodings || !terminators) return int(wxID_CANCEL);
    const wxString encodingDefault = GetCommonEncodingName(qmENCODING_UTF16LE) + " - Default";
    EXPECT_EQ(encodings->FindItemByPosition(0)->GetId(), 31107);
    EXPECT_EQ(encodings->FindItemByPosition(0)->GetItemLabelText(), encodingDefault);
    EXPECT_EQ(encodings->FindItem(31102 + 1), nullptr) << "no automatic detection in a save panel";
    // 10000 comes twice: the first entry is the document's own terminator marked as default, and
    // it shares its id with the plain entry for the same terminator further down.
    const std::vector<int> ids = {10000, 10000, 10001, 10002};
    EXPECT_EQ(terminators->GetMenuItemCount(), ids.size());
    if (terminators->GetMenuItemCount() != ids.size()) return int(wxID_CANCEL);
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(terminators->FindItemByPosition(i)->GetId(), ids[i]);
    EXPECT_EQ(terminators->FindItemByPosition(0)->GetItemLabelText(), "Windows (CRLF) - Default");
    EXPECT_EQ(panel.m_encoding->GetValue(), encodingDefault);
    EXPECT_EQ(panel.m_lineTerminator->GetValue(), "Windows (CRLF) - Default");
    EXPECT_FALSE(panel.m_writeBOM->GetValue()) << "unticked also for a document with a mark";
    EXPECT_FALSE(panel.m_showHidden->GetValue());
    // Picks made and then cancelled are dropped.
    Pick(&panel, 31102 + 10);
    Pick(&panel, 10001);
    return int(wxID_CANCEL);
  }));
  EXPECT_TRUE(asked);
  EXPECT_EQ(doc->GetEncoding(), qmENCODING_UTF16LE);
  EXPECT_EQ(doc->GetFilename(), wxString::FromUTF8(dir + "/wide.txt"));
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(target)));
  // The original must keep its mark, its CRLF and its encoding, byte for byte.
  EXPECT_EQ(qmtest::ReadFile(dir + "/wide.txt"), bytes);
}

TEST_F(SaveAsPanelTest, PicksWriteTheFileInTheChosenForm) {
  ASSERT_NE(Open(), nullptr);
  // UTF-8 with bare LF and no mark, so encoding, terminators and mark all have to change on the
  // way to the target. The euro sign makes sure that a character above U+00FF is converted too.
  const std::string content = "h\xc3\xa9llo\nw\xc3\xb6rld \xe2\x82\xac\nlast\n";
  qmDocument* doc = qmtest::OpenEditorFile(*manager, dir, "in.txt", content);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->GetEncoding(), qmENCODING_UTF8);
  const std::string target = dir + "/out.txt";
  EXPECT_TRUE(SaveAs(doc, target, [&](qmFileDialog&, ExtraSavePanel& panel) {
    // Several encodings in a row: the last one counts.
    Pick(&panel, 31102 + 10);
    Pick(&panel, 31102 + int(qmENCODING_UTF16LE));
    // The label is the name alone, or the name, " - " and a description if the encoding has one.
    // The Default ending is gone, since this is not the document's encoding.
    EXPECT_EQ(panel.m_encoding->GetValue(), GetCommonEncodingName(qmENCODING_UTF16LE) +
                                                (GetEncodingDescription(qmENCODING_UTF16LE).empty()
                                                     ? wxString()
                                                     : " - " + GetEncodingDescription(qmENCODING_UTF16LE)));
    Pick(&panel, 10000);
    EXPECT_EQ(panel.m_lineTerminator->GetValue(), "Windows (CRLF)");
    // SetValue sends no event, so the tick takes effect only because the box's state is read when
    // the dialog is accepted.
    panel.m_writeBOM->SetValue(true);
    return int(wxID_OK);
  }));
  const std::string want =
      std::string("\xFF\xFE") + Utf16le(wxString::FromUTF8("h\xc3\xa9llo\r\nw\xc3\xb6rld \xe2\x82\xac\r\nlast\r\n"));
  EXPECT_TRUE(qmtest::ReadFile(target) == want);
  EXPECT_EQ(qmtest::ReadFile(dir + "/in.txt"), content) << "the first file is left alone";
  // After a successful save the document has moved to the new file and taken over its form, not
  // merely written a copy.
  EXPECT_EQ(doc->GetFilename(), wxString::FromUTF8(target));
  EXPECT_EQ(doc->GetEncoding(), qmENCODING_UTF16LE);
  EXPECT_EQ(doc->GetBOMSize(), 2);
  EXPECT_EQ(int(doc->GetEOLType()), int(qmEOL_CRLF));
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(SaveAsPanelTest, CodePageSaveRefusesWhatItCannotHoldAndWritesNothing) {
  // A character the code page lacks stops the save: no file under the new name, an existing
  // one keeps its bytes, the document keeps its encoding, and the message tells where it is.
  ASSERT_NE(Open(), nullptr);
  // The é exists in ISO-8859-1 and must not stop the save; the first character that does is the
  // one after the blank. "café" takes columns 1 to 4 and the blank 5, which gives the column 6 of
  // the message. Columns count characters: in bytes it would be 7, as é takes two.
  const std::string content = "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac\n";
  struct Case {
    const char* name;
    bool targetExists;
  };
  const Case cases[] = {{"latin1-new.txt", false}, {"latin1-old.txt", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qmDocument* doc = qmtest::OpenEditorFile(*manager, dir, std::string("cjk-") + c.name, content);
    ASSERT_NE(doc, nullptr);
    const std::string target = dir + "/" + c.name;
    if (c.targetExists) qmtest::WriteFile(target, "old bytes\n");
    // The dialog is accepted here, so the false comes from the refused conversion and not from a
    // cancel.
    EXPECT_FALSE(SaveAs(doc, target, [&](qmFileDialog&, ExtraSavePanel& panel) {
      Pick(&panel, 31102 + 10);  // ISO-8859-1
      return int(wxID_OK);
    }));
    if (c.targetExists) EXPECT_EQ(qmtest::ReadFile(target), "old bytes\n");
    else EXPECT_FALSE(wxFileExists(wxString::FromUTF8(target))) << "no file written";
    EXPECT_EQ(qmtest::ReadFile(dir + "/cjk-" + c.name), content);
    EXPECT_EQ(doc->GetEncoding(), qmENCODING_UTF8);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], wxString("Line 1, column 6 holds a character that ") + GetCommonEncodingName(qmFileEncoding(10)) +
                               " cannot hold. Nothing was written.");
  }
}

TEST_F(SaveAsPanelTest, ShowHiddenFilesStartsFromTheSettingAndFollowsTheBox) {
  ASSERT_NE(Open(), nullptr);
  qmDocument* doc = qmtest::OpenEditorFile(*manager, dir, "plain.txt", "plain\n");
  ASSERT_NE(doc, nullptr);
  // Must be set before SaveAs, as the panel takes its starting state from it.
  qmConfig::Instance()->openSaveShowHiddenFiles = true;
  std::vector<bool> shown;
  EXPECT_FALSE(SaveAs(doc, dir + "/other.txt", [&](qmFileDialog& files, ExtraSavePanel& panel) {
    auto* chooser = GTK_FILE_CHOOSER(files.GetHandle());
    EXPECT_TRUE(panel.m_showHidden->GetValue());
    // Asks the GTK chooser itself, so the test covers what the dialog really lists and not just
    // the state of the box.
    shown.push_back(gtk_file_chooser_get_show_hidden(chooser));
    panel.m_showHidden->SetValue(false);
    // SetValue alone would leave the chooser as it was; the event makes the panel's handler pass
    // the new state on.
    wxCommandEvent click(wxEVT_CHECKBOX, panel.m_showHidden->GetId());
    click.SetEventObject(panel.m_showHidden);
    click.SetInt(0);
    panel.m_showHidden->GetEventHandler()->ProcessEvent(click);
    shown.push_back(gtk_file_chooser_get_show_hidden(chooser));
    return int(wxID_CANCEL);
  }));
  EXPECT_EQ(shown, std::vector<bool>({true, false}));
  EXPECT_TRUE(qmConfig::Instance()->openSaveShowHiddenFiles) << "a save panel stores nothing";
}

}  // namespace
