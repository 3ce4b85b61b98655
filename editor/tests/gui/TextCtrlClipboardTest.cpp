// The control's copies and pastes against the real X clipboard, read and written by xclip:
// raw bytes under "qmraw" alone, text both ways, the user clipboards in the clipboard's place
// and the primary selection.
#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <memory>
#include <thread>

#include "QmTest.h"
#include "ScreenProbe.h"
#include "UserCB.h"
#include "XclipHelpers.h"
#include "qmTextCtrl.h"

namespace {

// The main window's user clipboards, one of them active.
class ClipboardHost : public qmTextCtrlMainWindow {
 public:
  void NotifyTextControlDeletion(qmTextCtrl*) override {}
  int GetActiveClipboard() const override { return active; }
  UserCB* GetUserClipboard(int index) override {
    return index >= 1 && index <= 9 ? &user[static_cast<size_t>(index - 1)] : nullptr;
  }
  int active = 0;
  std::vector<UserCB> user = std::vector<UserCB>(9, UserCB(0));
};

struct ClipboardFixture : ::testing::Test {
  void SetUp() override {
    if (!qmtest::HaveProgram("xclip")) GTEST_SKIP() << "xclip is a test dependency";
    frame = new wxFrame(nullptr, wxID_ANY, "clipboard", wxPoint(0, 0), wxSize(400, 200));
    ctrl = new qmTextCtrl(frame);
    qmTextCtrl::mainWindow = &host;
    qmtest::ShowOnScreen(frame, 100);
  }
  void TearDown() override {
    qmTextCtrl::mainWindow = nullptr;
    if (frame) frame->Destroy();
    qmtest::Settle(20);
  }
  void SetText(const std::wstring& text) { ctrl->SetText(text.data(), static_cast<long long>(text.size())); }
  std::wstring Text() const { return std::wstring(ctrl->lineData.text.data(), ctrl->textLength); }
  ClipboardHost host;
  wxFrame* frame = nullptr;
  qmTextCtrl* ctrl = nullptr;
};

}  // namespace

TEST_F(ClipboardFixture, RawBytesGoUnderTheirOwnFormatAlone) {
  const char bytes[] = {'\x00', '\xFF', '\x0A'};
  ASSERT_TRUE(ctrl->SetClipboardData(bytes, 3, false));
  const std::string targets = Xclip({"-selection", "clipboard", "-t", "TARGETS", "-o"}).out;
  EXPECT_NE(targets.find("qmraw"), std::string::npos) << targets;
  for (const char* text : {"UTF8_STRING", "STRING", "TEXT", "text/plain"})
    EXPECT_EQ(targets.find(text), std::string::npos) << text << " in " << targets;
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-t", "qmraw", "-o"}).out, std::string(bytes, 3));

  // Read back as bytes: the same three and four zero bytes after them.
  std::vector<char> out;
  ASSERT_EQ(ctrl->GetClipboardData(out), 3);
  EXPECT_EQ(std::string(out.data(), out.size()), std::string("\x00\xFF\x0A\0\0\0\0", 7));
  // An append adds after the bytes already there.
  ASSERT_TRUE(ctrl->SetClipboardData("AB", 2, true));
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-t", "qmraw", "-o"}).out, std::string("\x00\xFF\x0A" "AB", 5));
  // As text the bytes are decoded with the pane's encoding, the invalid byte kept as its
  // stand-in and the zero as the zero stand-in.
  std::vector<wchar_t> text;
  ASSERT_EQ(ctrl->GetClipboardData(text), 5);
  EXPECT_EQ(std::wstring(text.data(), 5), L"\xDC00\xDD7F\nAB");
}

TEST_F(ClipboardFixture, TextBothWaysWithStandInsMadeReadable) {
  XclipOwns("clipboard", "pasted \xC3\xA9\n");
  SetText(L"[]");
  long long at = 1;
  ctrl->GoToPos(at);
  ASSERT_TRUE(ctrl->Paste(0));
  EXPECT_EQ(Text(), L"[pasted \x00E9\n]");
  std::vector<char> bytes;
  EXPECT_EQ(ctrl->GetClipboardData(bytes), 10);  // the text in the pane's encoding

  // Text leaving the program shows a zero as a space and an invalid byte as U+FFFD.
  SetText(L"a\xDC00" L"b\xDD00" L"c");
  ctrl->SetSelect(0, 5, 0, false, true, false);
  ASSERT_TRUE(ctrl->Copy(0));
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, "a b\xEF\xBF\xBD" "c");
  // Copy-append adds to the text there; a cut takes the text out.
  ctrl->SetSelect(4, 5, 0, false, true, false);
  ASSERT_TRUE(ctrl->CutAppend(0));
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, "a b\xEF\xBF\xBD" "cc");
  EXPECT_EQ(Text(), L"a\xDC00" L"b\xDD00");
  // Without a selection a cut changes nothing.
  EXPECT_FALSE(ctrl->Cut(0));
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, "a b\xEF\xBF\xBD" "cc");
}

// UTF-8 text (a copied block, given as bytes or handed over whole in its table) reaches the
// clipboard as the same text handed over wide does: other programs read the same bytes, an
// append adds to the text there, and a user clipboard holds the same characters.
TEST_F(ClipboardFixture, Utf8TextGoesAsTheSameText) {
  const std::string utf8 = "ab \xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E\n";
  ASSERT_TRUE(ctrl->SetClipboardUtf8(utf8.data(), static_cast<long long>(utf8.size()), false));
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, utf8);
  wxString text;
  EXPECT_EQ(ctrl->GetClipboardData(text), 7);
  EXPECT_EQ(text, wxString(L"ab \x00E9\x20AC\U0001D11E\n"));
  ASSERT_TRUE(ctrl->SetClipboardUtf8("\xC3\xA9!", 3, true));
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, utf8 + "\xC3\xA9!");

  // A block handed over whole replaces what the clipboard held.
  const auto table = [](const std::string& bytes) {
    qmPlainTable<char> t;
    t.append(bytes.data(), bytes.size());
    return t;
  };
  ASSERT_TRUE(ctrl->SetClipboardUtf8(table(utf8)));
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, utf8);
  EXPECT_EQ(ctrl->GetClipboardData(text), 7);
  EXPECT_EQ(text, wxString(L"ab \x00E9\x20AC\U0001D11E\n"));
  ASSERT_TRUE(ctrl->SetClipboardUtf8("\xC3\xA9!", 3, true));
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, utf8 + "\xC3\xA9!");

  host.active = 2;
  ASSERT_TRUE(ctrl->SetClipboardUtf8(utf8.data(), static_cast<long long>(utf8.size()), false));
  ASSERT_TRUE(ctrl->SetClipboardUtf8("z", 1, true));
  EXPECT_EQ(host.user[1].kind, UserCB::kText);
  std::vector<wchar_t> chars;
  ASSERT_EQ(ctrl->GetClipboardData(chars), 8);
  EXPECT_EQ(std::wstring(chars.data(), 8), L"ab \x00E9\x20AC\U0001D11E\nz");
  // In a user clipboard too.
  ASSERT_TRUE(ctrl->SetClipboardUtf8(table("q\xC3\xA9")));
  ASSERT_EQ(ctrl->GetClipboardData(chars), 2);
  EXPECT_EQ(std::wstring(chars.data(), 2), L"q\x00E9");
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, utf8 + "\xC3\xA9!");
}

TEST_F(ClipboardFixture, RawBytesWinOverTextOfferedBeside) {
  ASSERT_TRUE(wxTheClipboard->Open());
  auto* both = new wxDataObjectComposite;
  both->Add(new wxTextDataObject("plain text"), true);
  auto* raw = new wxCustomDataObject(wxDataFormat(wxString("qmraw")));
  raw->SetData(4, "r\xC3\xA9w");
  both->Add(raw);
  ASSERT_TRUE(wxTheClipboard->SetData(both));
  wxTheClipboard->Close();
  const std::string targets = Xclip({"-selection", "clipboard", "-t", "TARGETS", "-o"}).out;
  ASSERT_NE(targets.find("qmraw"), std::string::npos) << targets;
  ASSERT_NE(targets.find("UTF8_STRING"), std::string::npos) << targets;
  wxString text;
  EXPECT_EQ(ctrl->GetClipboardData(text), 3);
  EXPECT_EQ(text, wxString(L"r\x00E9w"));
  std::vector<char> bytes;
  EXPECT_EQ(ctrl->GetClipboardData(bytes), 4);
}

TEST_F(ClipboardFixture, ActiveUserClipboardLeavesTheSystemClipboardAlone) {
  XclipOwns("clipboard", "before");
  host.active = 3;
  SetText(L"abc\xDD00");
  ctrl->SetSelect(0, 4, 0, false, true, false);
  ASSERT_TRUE(ctrl->Copy(0));
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, "before");
  EXPECT_EQ(host.user[2].kind, UserCB::kText);
  // The user clipboard keeps the stand-in, so a paste gives the byte back.
  std::vector<wchar_t> text;
  ASSERT_EQ(ctrl->GetClipboardData(text), 4);
  EXPECT_EQ(std::wstring(text.data(), 4), L"abc\xDD00");
  // Bytes appended to its text turn the whole into bytes.
  ASSERT_TRUE(ctrl->SetClipboardData("\x01", 1, true));
  EXPECT_EQ(host.user[2].kind, UserCB::kBytes);
  std::vector<char> bytes;
  ASSERT_EQ(ctrl->GetClipboardData(bytes), 5);
  EXPECT_EQ(std::string(bytes.data(), 5), "abc\x80\x01");
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, "before");
}

TEST_F(ClipboardFixture, PrimarySelectionFlagTakesCopiesAndPastes) {
  host.active = 3;  // the primary selection bypasses the user clipboards too
  ctrl->primarySelection = true;
  SetText(L"primary text");
  ctrl->SetSelect(0, 7, 0, false, true, false);
  ASSERT_TRUE(ctrl->Copy(0));
  EXPECT_EQ(Xclip({"-selection", "primary", "-o"}).out, "primary");
  EXPECT_EQ(host.user[2].kind, UserCB::kEmpty);
  XclipOwns("primary", "from primary");
  wxString text;
  EXPECT_EQ(ctrl->GetClipboardData(text), 12);
  EXPECT_EQ(text, "from primary");
}
