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

// `text` typed at the file's start, key by key, as the control sends its keys to the view.
void HexWindowTypeAtStart(qmView* view, qmTextCtrl* c, const wchar_t* text) {
  view->SetSelectPos(0, 0, true, false, false, false, false);
  for (const wchar_t* ch = text; *ch; ++ch) {
    wxKeyEvent event(wxEVT_CHAR);
    event.m_uniChar = *ch;
    event.m_keyCode = *ch;
    event.SetEventObject(c);
    view->OnCharPane(event);
  }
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

// Edits undone back to the saved text leave the pane's own flag set until the pane is written
// back (here by the Hex Edit switch, which writes back first): from then on the document is not
// modified and Save has nothing to do, so the tab shows no modified mark either; a new edit
// brings the mark and Save back. In hex mode and in text mode.
TEST(ViewHexWindow, UndoneEditsWrittenBackLeaveNoModifiedMark) {
  docfake::Links links;
  HexWindowFrames frames;
  qmView::SetFrameLink(&frames);
  struct Case {
    const char* name;
    bool hex;
    const char* source;
  } cases[] = {{"hex mode", true, "/bin/true"}, {"text mode", false, "/usr/include/stdio.h"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::string original = HexWindowFileBytes(k.source);
    if (original.size() < 64) original = std::string(4096, 'q') + "\n";
    const std::string path = qmtest::MakeTempDir("viewhexmark") + (k.hex ? "/ld.bin" : "/stdio.h");
    qmtest::WriteFile(path, original);
    qmDocument* doc = nullptr;
    qmView* view = nullptr;
    qmTextCtrl* c = nullptr;
    ASSERT_NO_FATAL_FAILURE(HexWindowOpen(path, !k.hex, doc, view, c));
    wxCommandEvent hexEdit(wxEVT_MENU, ID_HEX_EDIT);
    if (view->IsHexModeOnPane(0) != k.hex) view->ProcessEvent(hexEdit);
    ASSERT_EQ(view->IsHexModeOnPane(0), k.hex);
    const wxString name = k.hex ? "ld.bin" : "stdio.h";
    auto type = [&](const wchar_t* text) { HexWindowTypeAtStart(view, c, text); };
    type(L"4142");
    EXPECT_EQ(frames.frame->GetTitle(), name + "*");
    EXPECT_FALSE(doc->AlreadySaved());
    for (int i = 0; i < 8 && doc->wxDocument::IsModified(); ++i) {
      wxCommandEvent undo(wxEVT_MENU, ID_EDIT_UNDO);
      view->ProcessEvent(undo);
    }
    ASSERT_FALSE(doc->wxDocument::IsModified()) << "undo reaches the saved text";
    view->ProcessEvent(hexEdit);  // written back, then switched
    qmtest::Settle(50);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(doc->AlreadySaved()) << "Save has nothing to do";
    EXPECT_EQ(frames.frame->GetTitle(), name) << "and the tab shows no modified mark";
    EXPECT_TRUE(HexWindowDocBytes(view, doc) == original);
    // A new edit: the mark and Save come back; the save writes it and takes the mark away.
    view->ProcessEvent(hexEdit);
    ASSERT_EQ(view->IsHexModeOnPane(0), k.hex);
    type(L"41");
    EXPECT_EQ(frames.frame->GetTitle(), name + "*");
    EXPECT_FALSE(doc->AlreadySaved());
    EXPECT_TRUE(doc->Save());
    EXPECT_EQ(frames.frame->GetTitle(), name);
    // Hex digits overwrite the byte at the caret; text goes in before the caret's character.
    const std::string want = k.hex ? "A" + original.substr(1) : "41" + original;
    EXPECT_TRUE(HexWindowFileBytes(path) == want);
    doc->Modify(false);
    view->OnClose(true);
    delete view;
  }
  qmView::SetFrameLink(nullptr);
}

// Undo back to the saved text takes the modified mark off the tab and greys Save at once, with
// no write-back in between: the panes' replayed text goes to the working file, which then holds
// the saved bytes. Redo (and undo again) cross the save point both ways; a new edit brings the
// mark back. In hex mode and in text mode.
TEST(ViewHexWindow, UndoToTheSavedTextTakesTheModifiedMarkAway) {
  docfake::Links links;
  HexWindowFrames frames;
  qmView::SetFrameLink(&frames);
  struct Case {
    const char* name;
    bool hex;
    const wchar_t* typed;
  } cases[] = {{"hex mode", true, L"4142"}, {"text mode", false, L"xy"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::string original = std::string(3000, 'q') + "\nline two\n" + std::string(2000, 'r') + "\n";
    const std::string path = qmtest::MakeTempDir("viewundomark") + "/notes.txt";
    qmtest::WriteFile(path, original);
    qmDocument* doc = nullptr;
    qmView* view = nullptr;
    qmTextCtrl* c = nullptr;
    ASSERT_NO_FATAL_FAILURE(HexWindowOpen(path, true, doc, view, c));
    wxCommandEvent hexEdit(wxEVT_MENU, ID_HEX_EDIT);
    if (view->IsHexModeOnPane(0) != k.hex) view->ProcessEvent(hexEdit);
    ASSERT_EQ(view->IsHexModeOnPane(0), k.hex);
    auto type = [&](const wchar_t* text) { HexWindowTypeAtStart(view, c, text); };
    auto step = [&](int id) {
      wxCommandEvent event(wxEVT_MENU, id);
      view->ProcessEvent(event);
    };
    // The working file as it stands, without writing the panes back first.
    auto workingBytes = [&] {
      const long long size = doc->GetFileSize();
      std::string bytes(size_t(std::max(size, 0LL)), '\0');
      if (size > 0 && doc->SeekToFile(0, wxFromStart) == 0) bytes.resize(size_t(std::max<ssize_t>(doc->ReadRaw(&bytes[0], bytes.size()), 0)));
      return bytes;
    };
    auto expectClean = [&](const char* when) {
      SCOPED_TRACE(when);
      EXPECT_FALSE(doc->IsModified());
      EXPECT_FALSE(view->IsModifiedECOnPane(0)) << "the pane holds nothing unwritten";
      EXPECT_TRUE(doc->AlreadySaved()) << "Save has nothing to do";
      EXPECT_EQ(frames.frame->GetTitle(), "notes.txt") << "the tab shows no modified mark";
      EXPECT_TRUE(workingBytes() == original) << "the working file holds the saved text";
    };
    auto expectModified = [&](const char* when) {
      SCOPED_TRACE(when);
      EXPECT_TRUE(doc->IsModified());
      EXPECT_FALSE(doc->AlreadySaved());
      EXPECT_EQ(frames.frame->GetTitle(), "notes.txt*");
    };

    type(k.typed);
    expectModified("typed");
    int undos = 0;
    while (undos < 8 && doc->wxDocument::IsModified()) {
      step(ID_EDIT_UNDO);
      ++undos;
    }
    ASSERT_FALSE(doc->wxDocument::IsModified()) << "undo reaches the saved text";
    expectClean("undone");
    for (int i = 0; i < undos; ++i) step(ID_EDIT_REDO);
    expectModified("redone");
    for (int i = 0; i < undos; ++i) step(ID_EDIT_UNDO);
    expectClean("undone again");
    EXPECT_TRUE(HexWindowFileBytes(path) == original) << "the file on disk is untouched";

    type(k.typed);
    expectModified("a new edit");
    EXPECT_TRUE(doc->Save());
    EXPECT_EQ(frames.frame->GetTitle(), "notes.txt");
    const std::string want = k.hex ? "AB" + original.substr(2) : "xy" + original;
    EXPECT_TRUE(HexWindowFileBytes(path) == want);
    doc->Modify(false);
    view->OnClose(true);
    delete view;
  }
  qmView::SetFrameLink(nullptr);
}
