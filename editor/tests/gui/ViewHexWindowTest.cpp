// A pane in hex mode in its frame over a real binary: the Hex Edit command switches it (the
// first line of the pane is the dump of the file's first 16 bytes), a raw copy of a selection is
// read back by xclip under the private format exactly as the bytes, Hex Copy Selected View puts
// the dump on the clipboard as text, and Hex Insert/Delete answered by a test prompt inserts and
// removes bytes. With QM_SCREENSHOT_DIR set, the test leaves a screenshot there.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "DocumentHost.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "XclipHelpers.h"
#include "commandid.h"
#include "dlgHex.h"
#include "qmHexDump.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

class HexWindowFrames : public qmViewFrameLink {
 public:
  wxFrame* CreateChildFrame(qmDocument*, qmView*) override {
    frame = new wxFrame(nullptr, wxID_ANY, "hex view", wxPoint(20, 20), wxSize(760, 460));
    frame->CreateStatusBar();
    return frame;
  }
  wxFrame* frame = nullptr;
};

class HexWindowPrompts : public qmHexPrompts {
 public:
  wxString count = "4";
  bool remove = false;
  int asked = 0;
  bool AskInsertDelete(wxWindow*, wxString& text, bool& del) override {
    ++asked;
    EXPECT_EQ(text, "1");
    text = count;
    del = remove;
    return true;
  }
};

std::string HexWindowFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The document's working bytes (the pane's typed bytes written back first).
std::string HexWindowDocBytes(qmView* view, qmDocument* doc) {
  EXPECT_TRUE(view->UpdateFile());
  const long long size = doc->GetFileSize();
  std::string bytes(size_t(std::max(size, 0LL)), '\0');
  if (size > 0 && doc->SeekToFile(0, wxFromStart) == 0) bytes.resize(size_t(std::max<ssize_t>(doc->ReadRaw(&bytes[0], bytes.size()), 0)));
  return bytes;
}

// The file at `path` in a new document and view, the view's control shown on screen.
void HexWindowOpen(const std::string& path, bool utf8, qmDocument*& doc, qmView*& view, qmTextCtrl*& c) {
  doc = new qmDocument;
  if (utf8) doc->openEncoding = qmENCODING_UTF8;
  ASSERT_TRUE(doc->OnOpenDocument(wxString::FromUTF8(path)));
  view = new qmView;
  view->SetDocument(doc);
  ASSERT_TRUE(view->OnCreate(doc, 0));
  c = view->CreateTextCtrl(view->GetChildFrame(), doc, wxSize(740, 380), 0);
  ASSERT_NE(c, nullptr);
  qmtest::ShowOnScreen(view->GetChildFrame());
  view->GetChildFrame()->SendSizeEvent();
  qmtest::Settle(200);
}

}  // namespace

TEST(ViewHexWindow, HexEditShowsTheDumpAndRawCopyReachesXclip) {
  docfake::Links links;
  HexWindowFrames frames;
  qmView::SetFrameLink(&frames);
  std::string original = HexWindowFileBytes("/bin/true");
  if (original.size() < 1024) original = std::string("\x7F" "ELF\x02\x01\x01", 7) + std::string(2000, '\xE9');
  const std::string path = qmtest::MakeTempDir("viewhexwin") + "/true.bin";
  qmtest::WriteFile(path, original);
  qmDocument* doc = nullptr;
  qmView* view = nullptr;
  qmTextCtrl* c = nullptr;
  ASSERT_NO_FATAL_FAILURE(HexWindowOpen(path, true, doc, view, c));

  if (!view->IsHexModeOnPane(0)) {
    wxCommandEvent hexEdit(wxEVT_MENU, ID_HEX_EDIT);
    view->ProcessEvent(hexEdit);
  }
  qmtest::Settle(200);
  ASSERT_TRUE(view->IsHexModeOnPane(0));
  std::wstring first;
  for (long long i = 0; i < c->textLength && c->lineData.text[size_t(i)] != L'\n' && c->lineData.text[size_t(i)] != L'\r'; ++i)
    first += c->lineData.text[size_t(i)];
  ASSERT_GE(first.size(), 61u);
  EXPECT_EQ(first.substr(0, 11), L"00000000h: ");
  wchar_t cell[3] = {0, 0, 0};
  btoah(static_cast<uint8_t>(original[1]), cell);
  EXPECT_EQ(first.substr(14, 2), std::wstring(cell, 2));
  EXPECT_EQ(first[59], L';');
  if (const char* dir = std::getenv("QM_SCREENSHOT_DIR"))
    qmtest::Shell(std::string("import -window root '") + dir + "/view-hex.png'");

  // A raw copy of bytes 16..80 is what xclip reads under the private format.
  view->SetSelectPos(16, 80, true, false, true, false, false);
  ASSERT_TRUE(view->EditCopy(false));
  const qmtest::RunResult raw = Xclip({"-selection", "clipboard", "-t", "qmraw", "-o"});
  EXPECT_EQ(raw.out, original.substr(16, 64));

  // Hex Copy Selected View: the dump of the selection as text.
  wxCommandEvent hexCopy(wxEVT_MENU, ID_HEX_COPY);
  view->ProcessEvent(hexCopy);
  const qmtest::RunResult text = Xclip({"-selection", "clipboard", "-o"});
  EXPECT_EQ(text.out.substr(0, 11), "00000010h: ");

  // Hex Insert/Delete: four spaces at the caret, then four bytes removed there.
  HexWindowPrompts prompts;
  qmHexPrompts::Set(&prompts);
  view->SetSelectPos(32, 32, true, false, false, false, false);
  wxCommandEvent insert(wxEVT_MENU, ID_HEX_INSERT);
  view->ProcessEvent(insert);
  std::string expected = original;
  expected.insert(32, "    ");
  EXPECT_TRUE(HexWindowDocBytes(view, doc) == expected);
  prompts.remove = true;
  view->SetSelectPos(32, 32, true, false, false, false, false);
  view->ProcessEvent(insert);
  EXPECT_TRUE(HexWindowDocBytes(view, doc) == original);
  EXPECT_EQ(prompts.asked, 2);
  qmHexPrompts::Set(nullptr);

  doc->Modify(false);
  view->OnClose(true);
  delete view;
  qmView::SetFrameLink(nullptr);
}

// Leaving hex mode gives the pane back what entering took from it: the line numbers, the folding
// column, the bookmark and change-indicator columns and insert mode come back as the settings
// have them.
TEST(ViewHexWindow, LeavingHexModeGivesBackTheGutterAndInsertMode) {
  docfake::Links links;
  HexWindowFrames frames;
  qmView::SetFrameLink(&frames);
  qmConfig* config = qmConfig::Instance();
  const bool numbers = config->displayLineNumbers, insert = config->insertMode;
  config->displayLineNumbers = true;
  config->insertMode = true;
  const std::string path = qmtest::MakeTempDir("viewhexleave") + "/stdio.h";
  std::string text = HexWindowFileBytes("/usr/include/stdio.h");
  if (text.empty()) text = "#ifndef A\n#define A 1\nint f(void) {\n  return 0;\n}\n#endif\n";
  qmtest::WriteFile(path, text);
  qmDocument* doc = nullptr;
  qmView* view = nullptr;
  qmTextCtrl* c = nullptr;
  ASSERT_NO_FATAL_FAILURE(HexWindowOpen(path, false, doc, view, c));
  ASSERT_FALSE(view->IsHexModeOnPane(0));
  ASSERT_TRUE(c->editor.showLineNumbers);
  ASSERT_TRUE(c->insertMode);
  const bool folding = c->IsFoldingEnabled();

  wxCommandEvent hexEdit(wxEVT_MENU, ID_HEX_EDIT);
  view->ProcessEvent(hexEdit);
  qmtest::Settle(100);
  ASSERT_TRUE(view->IsHexModeOnPane(0));
  EXPECT_FALSE(c->editor.showLineNumbers);
  EXPECT_FALSE(c->IsFoldingEnabled());
  EXPECT_FALSE(c->insertMode);
  view->ProcessEvent(hexEdit);
  qmtest::Settle(100);
  ASSERT_FALSE(view->IsHexModeOnPane(0));
  EXPECT_TRUE(c->editor.showLineNumbers);
  EXPECT_EQ(c->IsFoldingEnabled(), folding);
  EXPECT_TRUE(c->insertMode);
  EXPECT_TRUE(c->editor.showBookmarks);
  EXPECT_TRUE(c->editor.showChangeIndicator);
  EXPECT_EQ(HexWindowDocBytes(view, doc), text);

  // The settings applied again set the gutter's switches as they stand: the change indicator
  // follows "ShowLCI" both ways.
  const bool lci = config->showLCI;
  for (bool on : {false, true}) {
    config->showLCI = on;
    view->UpdateAllSettings(false);
    EXPECT_EQ(c->editor.showChangeIndicator, on);
    EXPECT_TRUE(c->editor.showBookmarks);
    EXPECT_TRUE(c->editor.showLineNumbers);
  }
  config->showLCI = lci;

  config->displayLineNumbers = numbers;
  config->insertMode = insert;
  doc->Modify(false);
  view->OnClose(true);
  delete view;
  qmView::SetFrameLink(nullptr);
}
