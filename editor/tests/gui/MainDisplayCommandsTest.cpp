// The main window's display, window and document commands with real files in tabs: display
// switches, the document map, column markers, split and second windows, encoding and
// terminator conversions checked against iconv, dos2unix and mac2unix, insert mode, the date,
// the GUID menu, the web search, deleting the active file and the template dialogs.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <uuid/uuid.h>

#include <wx/menu.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "BuiltinWordFiles.h"
#include "MainWindowHost.h"
#include "QmTest.h"
#include "commandid.h"
#include "qmConfig.h"
#include "qmDocCommandText.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventTypes.h"
#include "qmMDIChildFrame.h"
#include "qmLangSyntax.h"
#include "qmMain.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "qmWorkingCopy.h"

namespace {

// The user's answers: every question and notice is kept.
class DisplayCmdPrompter : public qmDocumentPrompter {
 public:
  int answer = wxYES;
  std::vector<wxString> questions, notices, saveQuestions;
  int AskYesNo(const wxString& message, const wxString&, long, wxWindow*) override {
    questions.push_back(message);
    return answer;
  }
  bool LargeFilePrompt(const wxString&, wxWindow*, bool& disable) override {
    disable = false;
    return true;
  }
  bool CopyWithProgress(qmCopyJob& job, wxWindow*) override { return job.Run(); }
  void ShowMessage(const wxString& message, wxWindow*) override { notices.push_back(message); }
  void ShowNotice(const wxString& message, const wxString& caption, long, wxWindow*) override {
    notices.push_back(caption + ": " + message);
  }
  int AskSaveChanges(const wxString& message, const wxString&, wxWindow*) override {
    saveQuestions.push_back(message);
    return wxNO;
  }
  // Save As: the path and the options chosen in the dialog.
  wxString saveAsPath;
  qmFileOptions saveAsOptions;
  wxString AskSaveAsPath(const wxString&, const wxString&, qmFileOptions& options, wxWindow*) override {
    options = saveAsOptions;
    return saveAsPath;
  }
};

class DisplayCmdRecorder : public qmMacroRecorder {
 public:
  std::vector<int> ids;
  bool IsRecording() const override { return true; }
  void AddGenFunc(int id) override { ids.push_back(id); }
};

class DisplayCmdMarkers : public qmColumnMarkersDialog {
 public:
  bool ok = true, firstTime = false;
  wxArrayString result;
  int resultActive = 0;
  int shown = 0;
  bool loaded = false;
  wxArrayString loadedGroups;
  qmDialogPlacement placement;
  bool Show(wxWindow*, const qmDialogPlacement& p, bool load, wxArrayString& groups, int& active,
            bool& first) override {
    ++shown;
    placement = p;
    loaded = load;
    loadedGroups = groups;
    if (!ok) return false;
    groups = result;
    active = resultActive;
    first = firstTime;
    return true;
  }
};

class DisplayCmdTemplates : public qmTemplateCommands {
 public:
  bool ok = true;
  std::vector<std::string> calls;
  bool EditTemplates(wxWindow* parent, const qmDialogPlacement& p, int selection) override {
    calls.push_back("edit " + std::to_string(p.id) + " " + p.title.utf8_string() + " " + std::to_string(selection) +
                    (parent == wxTheApp->GetTopWindow() ? " main" : " other"));
    return ok;
  }
  void FlushTemplates() override { calls.push_back("flush"); }
  void InsertTemplate(wxWindow*, const qmDialogPlacement& p) override {
    calls.push_back("insert " + std::to_string(p.id) + " " + p.title.utf8_string());
  }
};

class DisplayCmdServices : public qmDefaultCommandServices {
 public:
  int row = -1;
  int SelectedTemplate() override { return row; }
};

class DisplayCmdBookmarks : public qmBookmarkListPane {
 public:
  int loads = 0;
  bool IsShown() override { return true; }
  void LoadListCtrl(int mode) override {
    if (mode == 0) ++loads;
  }
};

class DisplayCmdPlaces : public qmPlacesSplitPane {
 public:
  std::vector<std::string> calls;
  void Split() override { calls.push_back("split"); }
  void UnSplit() override { calls.push_back("unsplit"); }
};

class MainDisplayCommandsTest : public qmtest::MainWindowFixture {
 protected:
  std::string dir;
  DisplayCmdPrompter prompter;

  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("dispcmd");
    qmSetDocumentLinks(nullptr, &prompter);
    qmConfig* c = qmConfig::Instance();
    c->tempFileForEdit = 0;
    c->noTempThreshold = 0;
    c->dialogTempOnOff = true;
    ASSERT_NE(Open(), nullptr);
  }
  void TearDown() override {
    if (frame) {
      frame->SetMacroRecorder(nullptr);
      frame->SetBookmarkListPane(nullptr);
      frame->SetColumnMarkersDialog(nullptr);
      frame->SetTemplateCommands(nullptr);
      frame->SetPlacesPane(nullptr);
      frame->SetDefaultCommandServices(nullptr);
      frame->SetAddressOpener(nullptr);
      frame->SetMenuPopup(nullptr);
    }
    MainWindowFixture::TearDown();
    qmSetDocumentLinks(nullptr, nullptr);
  }
  // A menu command as a menu item or key raises it.
  bool Send(int id, wxEventType type = wxEVT_MENU) {
    wxCommandEvent command(type, id);
    command.SetEventObject(frame);
    const bool handled = frame->GetEventHandler()->ProcessEvent(command);
    qmtest::Settle(100);
    return handled;
  }
  qmDocument* OpenFile(const std::string& name, const std::string& bytes) {
    return qmtest::OpenEditorFile(*manager, dir, name, bytes);
  }
  static qmView* ViewOf(qmDocument* doc) { return doc ? dynamic_cast<qmView*>(doc->GetFirstView()) : nullptr; }
  // The document's text as it stands, pane edits included.
  static std::string Working(qmDocument* doc) {
    doc->UpdateFile();
    return qmtest::ReadFile(std::string(doc->GetPathName().fn_str()));
  }
  std::string Path(const std::string& name) { return dir + "/" + name; }
};

TEST_F(MainDisplayCommandsTest, DisplaySwitchesWithoutADocument) {
  qmConfig* c = qmConfig::Instance();
  struct Case {
    int id;
    bool* setting;
  } cases[] = {
      {ID_DISPLAY_RULER, &c->displayRuler},
      {ID_DISPLAY_LINENUM, &c->displayLineNumbers},
      {ID_SHOW_SPACES, &c->showSpacesTabs},
      {ID_SHOW_LINE_ENDS, &c->showLineEndings},
      {ID_SHOW_PAGE_BREAKS, &c->showPageBreaks},
      {ID_COLUMN_MARKERS_SHOW, &c->showColumnMarkers},
      {ID_COLUMN_MARKERS_NOSCROLL, &c->noScrollColumnMarkers},
      {ID_SYNC_WINDOWS, &c->synchronizedScrolling},
      {ID_MIRROR_DISPLAY_FONT, &c->printMirrorDisplayFont},
  };
  for (const Case& k : cases) {
    const bool before = *k.setting;
    Send(k.id);
    EXPECT_EQ(*k.setting, !before) << k.id;
    Send(k.id);
    EXPECT_EQ(*k.setting, before) << k.id;
  }
  // The line change indicator and the document map need a view.
  const bool lci = c->showLCI, map = c->displayDocMap;
  Send(ID_SHOW_LINECHANGEINDICATOR);
  Send(ID_DISPLAY_DOCUMENTMAP);
  EXPECT_EQ(c->showLCI, lci);
  EXPECT_EQ(c->displayDocMap, map);
  // Spacing is set, not flipped.
  for (int id : {ID_VIEWSPACING_ONEHALF, ID_VIEWSPACING_ONEHALF, ID_VIEWSPACING_DOUBLE, ID_VIEWSPACING_DOUBLE,
                 ID_VIEWSPACING_NORMAL, ID_VIEWSPACING_NORMAL}) {
    Send(id);
    EXPECT_EQ(c->displayLineSpacing, id == ID_VIEWSPACING_NORMAL ? 0 : id == ID_VIEWSPACING_ONEHALF ? 1 : 2) << id;
  }
}

TEST_F(MainDisplayCommandsTest, DocumentMapOnlyOnAPlainTextView) {
  qmConfig* c = qmConfig::Instance();
  qmDocument* doc = OpenFile("map.txt", "one\ntwo\nthree\n");
  qmView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  const bool lci = c->showLCI;
  Send(ID_SHOW_LINECHANGEINDICATOR);
  EXPECT_EQ(c->showLCI, !lci);
  c->displayDocMap = true;
  Send(ID_DISPLAY_DOCUMENTMAP);
  EXPECT_FALSE(c->displayDocMap);
  EXPECT_FALSE(view->IsDocMapShown());
  Send(ID_DISPLAY_DOCUMENTMAP);
  EXPECT_TRUE(c->displayDocMap);

  // Split: nothing changes.
  Send(ID_SPLIT_WINDOW);
  ASSERT_TRUE(view->IsSplit());
  Send(ID_DISPLAY_DOCUMENTMAP);
  EXPECT_TRUE(c->displayDocMap);
  Send(ID_SPLIT_WINDOW);
  ASSERT_FALSE(view->IsSplit());
  // Hex mode: nothing changes.
  view->EditHexOnPane(view->GetActivePaneId(), true);
  ASSERT_TRUE(view->IsHexMode());
  Send(ID_DISPLAY_DOCUMENTMAP);
  EXPECT_TRUE(c->displayDocMap);
  view->EditHexOnPane(view->GetActivePaneId(), false);
}

TEST_F(MainDisplayCommandsTest, ColumnMarkerGroups) {
  qmConfig* c = qmConfig::Instance();
  DisplayCmdMarkers dialog;
  frame->SetColumnMarkersDialog(&dialog);
  struct Case {
    const char* what;
    std::vector<const char*> before;
    bool ok, firstTime;
    std::vector<const char*> after;
    bool showAfter;  // markers shown before: false
  } cases[] = {
      {"first time with a group", {}, true, true, {"10,20"}, true},
      {"first time without a group", {}, true, true, {}, false},
      {"later with groups", {"5"}, true, false, {"5", "8"}, false},
      {"cancel", {"5"}, false, true, {"5"}, false},
  };
  for (const Case& k : cases) {
    c->showColumnMarkers = false;
    c->columnMarkerGroups.clear();
    for (const char* g : k.before) c->columnMarkerGroups.Add(g);
    c->activeColumnMarkerGroup = 0;
    dialog.ok = k.ok;
    dialog.firstTime = k.firstTime;
    dialog.result.clear();
    for (const char* g : k.after) dialog.result.Add(g);
    dialog.resultActive = int(k.after.size()) - 1;
    Send(ID_COLUMN_MARKERS_SET);
    EXPECT_EQ(dialog.loaded, !k.before.empty()) << k.what;
    EXPECT_EQ(dialog.placement.id, 10944) << k.what;
    EXPECT_EQ(dialog.placement.title, "Set Column Markers") << k.what;
    EXPECT_EQ(c->showColumnMarkers, k.showAfter) << k.what;
    ASSERT_EQ(c->columnMarkerGroups.size(), k.after.size()) << k.what;
    if (k.ok) EXPECT_EQ(c->activeColumnMarkerGroup, dialog.resultActive) << k.what;
  }
}

TEST_F(MainDisplayCommandsTest, SplitJoinsOrResplitsAndSecondWindowOpensOnTheCaretLine) {
  DisplayCmdBookmarks bookmarks;
  frame->SetBookmarkListPane(&bookmarks);
  std::string text;
  for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "\n";
  qmDocument* doc = OpenFile("lines.txt", text);
  qmView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  struct Step {
    int id;
    int mode;
  } steps[] = {
      {ID_SPLIT_WINDOW, 1}, {ID_SPLIT_WINDOW, 0},    // twice the same way joins
      {ID_SPLIT_WINDOW, 1}, {ID_SPLIT_VERTICAL, 2},  // the other way re-splits
      {ID_SPLIT_VERTICAL, 0},
  };
  int loads = bookmarks.loads;  // the open loaded the list once
  for (const Step& s : steps) {
    Send(s.id);
    EXPECT_EQ(view->GetSplitMode(), s.mode) << s.id;
    EXPECT_EQ(bookmarks.loads, ++loads);
  }
  Send(ID_SPLIT_VERTICAL);
  qmtest::Settle(200);
  if (const char* shots = std::getenv("QM_SCREENSHOT_DIR"))
    qmtest::Shell(std::string("import -window root '") + shots + "/display-split.png'");
  Send(ID_SPLIT_VERTICAL);

  // The caret on line 13 (0-based 12): the second window opens there, column 0.
  view->GoToLineCol(12, 3, false, false, true);
  qmtest::Settle(100);
  Send(ID_WINDOW_NEW);
  ASSERT_EQ(doc->GetViews().GetCount(), 2u);
  auto* second = dynamic_cast<qmView*>(doc->GetViews().GetLast()->GetData());
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, view);
  EXPECT_EQ(second->GetLineNumberOnPane(second->GetActivePaneId()), 12);
  EXPECT_EQ(second->GetColumnNumberOnPane(second->GetActivePaneId()), 0);
  // Both tabs are titled anew, numbered by view (the new one had an untitled name).
  int number = 0;
  for (qmView* v : {view, second}) {
    auto* child = dynamic_cast<qmMDIChildFrame*>(v->GetChildFrame());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetTitle(), wxString::Format("lines.txt:%d", ++number));
  }
}

TEST_F(MainDisplayCommandsTest, EncodingConversionsMatchIconv) {
  if (!qmtest::HaveProgram("iconv")) GTEST_SKIP() << "no iconv";
  const std::string text = "caf\xC3\xA9 \xE2\x82\xAC 1\nzwei\n";
  struct Case {
    const char* name;
    bool bom;
  } cases[] = {{"bom.txt", true}, {"plain.txt", false}};
  qmtest::WriteFile(Path("bom.txt"), "\xEF\xBB\xBF" + text);
  qmtest::WriteFile(Path("plain.txt"), text);
  const qmtest::RunResult iconv = qmtest::Run({"iconv", "-f", "UTF-8", "-t", "UTF-16LE", Path("plain.txt")});
  ASSERT_EQ(iconv.exitCode, 0) << iconv.err;
  const std::string utf16 = iconv.out;
  for (const Case& k : cases) {
    auto* doc = dynamic_cast<qmDocument*>(manager->CreateDocument(wxString::FromUTF8(Path(k.name)), qmDocManager::kSilent));
    ASSERT_NE(doc, nullptr) << k.name;
    qmtest::Settle(200);
    Send(ID_FILE_CONVERT_START + qmENCODING_UTF16LE);
    EXPECT_TRUE(doc->IsModified()) << k.name;
    EXPECT_EQ(doc->GetEncoding(), qmENCODING_UTF16LE) << k.name;
    EXPECT_EQ(Working(doc), (k.bom ? std::string("\xFF\xFE") : std::string()) + utf16) << k.name;
    ASSERT_TRUE(doc->Save()) << k.name;
    EXPECT_EQ(qmtest::ReadFile(Path(k.name)), (k.bom ? std::string("\xFF\xFE") : std::string()) + utf16) << k.name;
    manager->CloseDocument(doc, true);
    qmtest::Settle(100);
  }
}

// Bytes that are no character of the document's encoding stop the conversion: the working file
// keeps its bytes, the document its encoding, and the message names the place.
TEST_F(MainDisplayCommandsTest, ConversionRefusesBytesThatAreNoCharacter) {
  const std::string bytes = "one\ntw\xFFo\n";
  qmDocument* doc = OpenFile("invalid.txt", bytes);
  ASSERT_NE(doc, nullptr);
  Send(ID_FILE_VIEWENCODING_START + qmENCODING_UTF8);  // read as UTF-8, whatever was guessed
  ASSERT_EQ(doc->GetEncoding(), qmENCODING_UTF8);
  Send(ID_FILE_CONVERT_START + qmENCODING_UTF16LE);
  EXPECT_EQ(Working(doc), bytes);
  EXPECT_EQ(doc->GetEncoding(), qmENCODING_UTF8);
  EXPECT_FALSE(doc->IsModified());
  ASSERT_EQ(prompter.notices.size(), 1u);
  EXPECT_EQ(prompter.notices[0], wxString("Convert: Line 2, column 3 holds bytes that are no character in ") +
                                     GetCommonEncodingName(qmENCODING_UTF8) + ". Nothing was written.");
}

TEST_F(MainDisplayCommandsTest, ReadingWithAnotherEncodingLeavesTheDocumentUnmodified) {
  qmDocument* doc = OpenFile("latin.txt", "caf\xE9 na\xEFve\n");
  ASSERT_NE(doc, nullptr);
  const qmFileEncoding cp1252 = GetEncodingIdFromCommonName("WIN-1252");
  ASSERT_NE(cp1252, qmENCODING_NONE);
  Send(ID_FILE_VIEWENCODING_START + cp1252);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(doc->GetEncoding(), cp1252);
  // The bytes stay; the pane reads them in the new encoding.
  EXPECT_EQ(Working(doc), "caf\xE9 na\xEFve\n");
  qmTextCtrl* pane = ViewOf(doc)->GetTextCtrl();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->GetText(), wxString::FromUTF8("caf\xC3\xA9 na\xC3\xAFve\n"));
}

TEST_F(MainDisplayCommandsTest, UnixTerminatorsMatchDos2unixAndOneUndoRestores) {
  if (!qmtest::HaveProgram("dos2unix") || !qmtest::HaveProgram("mac2unix")) GTEST_SKIP() << "no dos2unix";
  const std::string mixed = "one\r\ntwo\rthree\nfour\r\n\r\rsix\rseven";
  qmtest::WriteFile(Path("expect.txt"), mixed);
  ASSERT_EQ(qmtest::Run({"dos2unix", "-q", Path("expect.txt")}).exitCode, 0);
  ASSERT_EQ(qmtest::Run({"mac2unix", "-q", Path("expect.txt")}).exitCode, 0);
  const std::string expected = qmtest::ReadFile(Path("expect.txt"));
  ASSERT_EQ(expected.find('\r'), std::string::npos);

  qmDocument* doc = OpenFile("mixed.txt", mixed);
  qmView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  Send(ID_FILE_CONVERT_TOLF);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(Working(doc), expected);
  // One undo brings every terminator back.
  Send(ID_EDIT_UNDO);
  EXPECT_EQ(Working(doc), mixed);
  // CR LF and CR from the same file, as unix2dos and unix2mac would write it.
  for (const auto& [id, bytes] : std::vector<std::pair<int, std::string>>{
           {ID_FILE_CONVERT_TOCRLF, "one\r\ntwo\r\nthree\r\nfour\r\n\r\n\r\nsix\r\nseven"},
           {ID_FILE_CONVERT_TOCR, "one\rtwo\rthree\rfour\r\r\rsix\rseven"}}) {
    Send(id);
    EXPECT_EQ(Working(doc), bytes) << id;
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(Working(doc), mixed) << id;
  }
}

// Save As into another encoding or line terminator, and the conversion commands, keep the
// caret, the selection and the first visible line on their characters, not on their byte
// offsets: in a copy of the GPL in WIN-1252 with CR LF, a selection from inside "é€x" on one
// line to another line, scrolled down. The saved bytes are iconv's.
TEST_F(MainDisplayCommandsTest, ConversionsKeepTheSelectionOnItsCharacters) {
  const std::string gpl = "/usr/share/common-licenses/GPL-3";
  if (!qmtest::HaveProgram("iconv") || !wxFileExists(gpl)) GTEST_SKIP() << "no iconv or licence text";
  const qmFileEncoding cp1252 = GetEncodingIdFromCommonName("WIN-1252");
  ASSERT_NE(cp1252, qmENCODING_NONE);
  // The text in UTF-8 with CR LF; "é€x" begins line 400.
  std::vector<std::string> lines;
  {
    const std::string licence = qmtest::ReadFile(gpl);
    for (size_t at = 0, next; at < licence.size(); at = next + 1) {
      next = licence.find('\n', at);
      if (next == std::string::npos) next = licence.size();
      lines.push_back(licence.substr(at, next - at));
    }
  }
  ASSERT_GT(lines.size(), 450u);
  lines[399] = "\xC3\xA9\xE2\x82\xAC" "x " + lines[399];
  std::string text;
  std::vector<size_t> lineStart;
  for (const std::string& line : lines) {
    lineStart.push_back(text.size());
    text += line + "\r\n";
  }
  const size_t anchorAt = lineStart[399] + 5, caretAt = lineStart[402] + 7, topAt = lineStart[393];
  auto iconv = [&](std::string utf8, const char* to, bool lf) {
    if (lf)
      for (size_t at = 0; (at = utf8.find("\r\n", at)) != std::string::npos; ++at) utf8.erase(at, 1);
    qmtest::WriteFile(Path("part.txt"), utf8);
    const qmtest::RunResult r = qmtest::Run({"iconv", "-f", "UTF-8", "-t", to, Path("part.txt")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
  };
  struct Case {
    const char* name;
    int command;  // 0: Save As
    qmFileEncoding to;
    const char* iconvName;
    bool mark, lf, backwards;
  } cases[] = {
      {"Save As UTF-8", 0, qmENCODING_UTF8, "UTF-8", false, false, false},
      {"Save As UTF-16LE with a mark, selected upwards", 0, qmENCODING_UTF16LE, "UTF-16LE", true, false, true},
      {"Save As UTF-8 with LF", 0, qmENCODING_UTF8, "UTF-8", false, true, false},
      {"convert to UTF-16BE", ID_FILE_CONVERT_START + qmENCODING_UTF16BE, qmENCODING_UTF16BE, "UTF-16BE", false,
       false, false},
      {"convert to LF", ID_FILE_CONVERT_TOLF, cp1252, "WINDOWS-1252", false, true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "gpl" + std::to_string(n++) + ".txt";
    qmDocument* doc = OpenFile(name, iconv(text, "WINDOWS-1252", false));
    qmView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    Send(ID_FILE_VIEWENCODING_START + cp1252);
    ASSERT_EQ(doc->GetEncoding(), cp1252);
    auto before = [&](size_t at) { return (long long)iconv(text.substr(0, at), "WINDOWS-1252", false).size(); };
    const long long anchor = before(c.backwards ? caretAt : anchorAt), caret = before(c.backwards ? anchorAt : caretAt);
    view->Core().NewFilePosOnPane(0, before(topAt), qmScreenTop, true, false, 0);
    view->SetSelectPosOnPane(0, anchor, caret);
    qmtest::Settle(100);
    ASSERT_EQ(view->FileFirstVisLinePos(), before(topAt));
    const std::string mark = c.mark ? std::string("\xFF\xFE") : std::string();
    if (c.command == 0) {
      prompter.saveAsPath = wxString::FromUTF8(Path("saved-" + name));
      prompter.saveAsOptions.encoding = c.to;
      prompter.saveAsOptions.writeBOM = c.mark;
      prompter.saveAsOptions.lineTerminator = int(c.lf ? qmEOL_LF : qmEOL_CRLF);
      ASSERT_TRUE(doc->SaveAs());
      EXPECT_TRUE(qmtest::ReadFile(Path("saved-" + name)) == mark + iconv(text, c.iconvName, c.lf));
    } else {
      Send(c.command);
    }
    qmtest::Settle(100);
    EXPECT_TRUE(Working(doc) == mark + iconv(text, c.iconvName, c.lf));
    auto after = [&](size_t at) { return (long long)(mark.size() + iconv(text.substr(0, at), c.iconvName, c.lf).size()); };
    const qmViewData& d = view->GetViewDataOnPane(0);
    EXPECT_EQ(d.selAnchor, after(c.backwards ? caretAt : anchorAt));
    EXPECT_EQ(d.caretPos, after(c.backwards ? anchorAt : caretAt));
    EXPECT_EQ(view->FileFirstVisLinePos(), after(topAt));
    // What the pane shows selected is the text that was.
    const std::string selected = text.substr(anchorAt, caretAt - anchorAt);
    std::vector<wchar_t> chars;
    const long long length = view->GetTextCtrl()->GetSelectedText(chars, 0);
    std::string shown = wxString(chars.data(), size_t(std::max(length, 0LL))).utf8_string();
    if (!c.lf) shown.erase(std::remove(shown.begin(), shown.end(), '\r'), shown.end());
    std::string want = selected;
    want.erase(std::remove(want.begin(), want.end(), '\r'), want.end());
    EXPECT_EQ(shown, want);
    if (const char* shots = std::getenv("QM_SCREENSHOT_DIR")) {
      qmtest::Settle(300);
      qmtest::Run({"import", "-window", "root", std::string(shots) + "/conversion-" + std::to_string(n) + ".png"});
    }
    doc->Modify(false);
    manager->CloseDocument(doc, true);
    qmtest::Settle(100);
  }
}

TEST_F(MainDisplayCommandsTest, LockedInsertModeStaysOnAndIsRecorded) {
  qmConfig* c = qmConfig::Instance();
  DisplayCmdRecorder recorder;
  frame->SetMacroRecorder(&recorder);
  qmDocument* doc = OpenFile("ins.txt", "abc\n");
  ASSERT_NE(ViewOf(doc), nullptr);
  c->insertMode = true;
  c->lockInsertMode = true;
  Send(ID_INDICATOR_OVR);
  EXPECT_TRUE(c->insertMode);
  c->lockInsertMode = false;
  Send(ID_INDICATOR_OVR);
  EXPECT_FALSE(c->insertMode);
  Send(ID_INDICATOR_OVR);
  EXPECT_TRUE(c->insertMode);
  EXPECT_EQ(recorder.ids, (std::vector<int>{ID_INDICATOR_OVR, ID_INDICATOR_OVR, ID_INDICATOR_OVR}));
}

TEST_F(MainDisplayCommandsTest, DateTextMatchesDateUnderTheTestsLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is not installed";
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  qmDocument* doc = OpenFile("date.txt", "");
  ASSERT_NE(ViewOf(doc), nullptr);
  const wxDateTime before = wxDateTime::Now();
  Send(ID_EDIT_TIMEDATE);
  const qmtest::RunResult date = qmtest::Run({"date", "+%x %X"});
  const std::string inserted = Working(doc);
  std::string shown = date.out;
  while (!shown.empty() && shown.back() == '\n') shown.pop_back();
  // What date printed, or the text of the second before it (still under the test's locale).
  bool near = inserted == shown;
  for (int s = -2; s <= 2 && !near; ++s) {
    const wxDateTime t = before + wxTimeSpan::Seconds(s);
    near = qmDateTimeText(t).utf8_string() == inserted &&
           qmDateTimeText(t + wxTimeSpan::Second()).utf8_string() == shown;
  }
  unsetenv("LC_ALL");
  std::setlocale(LC_ALL, saved.c_str());
  ASSERT_EQ(date.exitCode, 0);
  EXPECT_TRUE(near) << "inserted \"" << inserted << "\", date printed \"" << shown << "\"";
  EXPECT_TRUE(std::regex_match(inserted, std::regex(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d)"))) << inserted;
}

TEST_F(MainDisplayCommandsTest, GuidMenuInsertsEachForm) {
  qmDocument* doc = OpenFile("guid.c", "");
  ASSERT_NE(ViewOf(doc), nullptr);
  std::vector<wxString> labels;
  int choice = 0;
  // The popup shows the items; the user picks item `choice`, which reaches the window as a
  // menu command.
  frame->SetMenuPopup([&](wxWindow* owner, wxMenu& menu, const wxPoint&) {
    labels.clear();
    std::vector<int> ids;
    for (wxMenuItem* item : menu.GetMenuItems()) {
      labels.push_back(item->GetItemLabelText());
      ids.push_back(item->GetId());
    }
    if (size_t(choice) >= ids.size()) return;
    wxCommandEvent picked(wxEVT_MENU, ids[size_t(choice)]);
    picked.SetEventObject(&menu);
    owner->GetEventHandler()->ProcessEvent(picked);
  });
  const std::regex forms[] = {
      std::regex(R"(IMPLEMENT_OLECREATE\(,, 0x([0-9A-F]{8}), 0x([0-9A-F]{4}), 0x([0-9A-F]{4}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2})\);)"),
      std::regex(R"(DEFINE_GUID\(, 0x([0-9A-F]{8}), 0x([0-9A-F]{4}), 0x([0-9A-F]{4}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2})\);)"),
      std::regex(R"(static const GUID = \{0x([0-9A-F]{8}), 0x([0-9A-F]{4}), 0x([0-9A-F]{4}), \{0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2})\}\};)"),
      std::regex(R"(([0-9A-F]{8})-([0-9A-F]{4})-([0-9A-F]{4})-([0-9A-F]{2})([0-9A-F]{2})-([0-9A-F]{2})([0-9A-F]{2})([0-9A-F]{2})([0-9A-F]{2})([0-9A-F]{2})([0-9A-F]{2}))"),
  };
  std::vector<std::string> raws;
  std::string before;
  for (choice = 0; choice < 4; ++choice) {
    Send(ID_TOOLS_GUIDGEN);
    EXPECT_EQ(labels, (std::vector<wxString>{"IMPLEMENT_OLECREATE(...", "DEFINE_GUID(...", "const GUID...", "RAW VALUE"}));
    const std::string now = Working(doc);
    ASSERT_GT(now.size(), before.size()) << choice;
    const std::string added = now.substr(before.size());
    before = now;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(added, m, forms[choice])) << added;
    // The raw form of what was inserted is a GUID the UUID parser accepts.
    const std::string raw = m[1].str() + "-" + m[2].str() + "-" + m[3].str() + "-" + m[4].str() + m[5].str() + "-" +
                            m[6].str() + m[7].str() + m[8].str() + m[9].str() + m[10].str() + m[11].str();
    uuid_t parsed;
    EXPECT_EQ(uuid_parse(raw.c_str(), parsed), 0) << raw;
    raws.push_back(raw);
  }
  // A new GUID each time.
  std::sort(raws.begin(), raws.end());
  EXPECT_EQ(std::unique(raws.begin(), raws.end()), raws.end());
  // On a read-only document nothing is inserted.
  doc->SetReadOnly(true, false);
  Send(ID_TOOLS_GUIDGEN);
  EXPECT_EQ(Working(doc), before);
}

// The two HTML menus show their items only while there is a selection; the item picked reaches
// the view, whose selection (UTF-8 in the file) is replaced by its form as one undo step.
TEST_F(MainDisplayCommandsTest, HtmlMenusConvertTheSelection) {
  std::vector<wxString> labels;
  int choice = 0, shown = 0;
  frame->SetMenuPopup([&](wxWindow* owner, wxMenu& menu, const wxPoint&) {
    ++shown;
    labels.clear();
    std::vector<int> ids;
    for (wxMenuItem* item : menu.GetMenuItems())
      if (!item->IsSeparator()) {
        labels.push_back(item->GetItemLabelText());
        ids.push_back(item->GetId());
      }
    if (size_t(choice) >= ids.size()) return;
    wxCommandEvent picked(wxEVT_MENU, ids[size_t(choice)]);
    picked.SetEventObject(&menu);
    owner->GetEventHandler()->ProcessEvent(picked);
  });
  const std::vector<wxString> entityItems{"Normal", "Ignore HTML Tags", "Use HTML Entity Numbers"};
  const std::vector<wxString> codingItems{"Encode", "Decode", "Raw URL Encode", "Raw URL Encode (Ignore Tags)",
                                          "URL Encode", "URL Decode"};
  struct Case {
    int menu, item;
    const char* text;    // the file's first line, selected; the second (UTF-8) is kept
    const char* result;  // that line afterwards
  } cases[] = {
      {ID_HTML_TEXT2HTML, 0, "<b>Tom & Jerry</b> \"\xc3\xa9\" \xe2\x82\xac",
       "&lt;b&gt;Tom &amp; Jerry&lt;/b&gt; &quot;&eacute;&quot; \xe2\x82\xac"},
      {ID_HTML_TEXT2HTML, 1, "<a href=\"x?a=1&b=2\">Tom & Jerry</a>", "<a href=\"x?a=1&b=2\">Tom &amp; Jerry</a>"},
      {ID_HTML_TEXT2HTML, 2, "\xc2\xa0&\xc3\xa9", "&#160;&#38;&#233;"},
      {ID_HTML_ENCODEDECODE, 0, "a \xc3\xa9", "%61%20%E9"},
      {ID_HTML_ENCODEDECODE, 1, "a%41+b%E9", "aA+b\xc3\xa9"},
      {ID_HTML_ENCODEDECODE, 2, "a b~c-d.e_f", "a%20b%7Ec-d.e_f"},
      {ID_HTML_ENCODEDECODE, 3, "<b>two words</b>", "<b>two%20words</b>"},
      {ID_HTML_ENCODEDECODE, 4, "a b~c-d.e_f", "a+b%7Ec-d.e_f"},
      {ID_HTML_ENCODEDECODE, 5, "a%41+b", "aA b"},
  };
  int n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.result);
    const std::string first = k.text, file = first + "\nnext line & <kept> \xc3\xbc\n";
    qmDocument* doc = OpenFile("html" + std::to_string(n++) + ".html", file);
    qmView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    choice = k.item;
    // Without a selection no menu is shown and nothing changes.
    shown = 0;
    view->SetSelectPos(0, 0, false);
    Send(k.menu);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(Working(doc), file);
    view->SetSelectPos(0, (long long)first.size(), false);
    Send(k.menu);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(labels, k.menu == ID_HTML_TEXT2HTML ? entityItems : codingItems);
    EXPECT_EQ(Working(doc), std::string(k.result) + "\nnext line & <kept> \xc3\xbc\n");
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(Working(doc), file);
    // A read-only document keeps its text.
    doc->SetReadOnly(true, false);
    view->SetSelectPos(0, (long long)first.size(), false);
    Send(k.menu);
    EXPECT_EQ(Working(doc), file);
    doc->SetReadOnly(false, false);
    manager->CloseDocuments(true);
    qmtest::Settle(50);
  }
}

// The View As list, as the View menu's submenu and as the popup: one check item a loaded
// language, then "No Highlighting", the document's language checked; an item picked sets it.
TEST_F(MainDisplayCommandsTest, ViewAsListsEveryLanguageAndSetsTheChosenOne) {
  qmtest::LoadBuiltinWordFiles();
  ASSERT_GT(qmLangSyntax::numLanguages, 3u);
  const int count = int(qmLangSyntax::numLanguages);
  frame->CreateMenuBar();  // the languages loaded after the window was made
  qmDocument* doc = OpenFile("lang.c", "int main(void) { return 0; }\n");
  ASSERT_NE(ViewOf(doc), nullptr);
  const long long c = doc->GetSyntaxFileType();
  ASSERT_GE(c, 0);
  // The View menu's submenu holds the same items.
  wxMenuItem* first = frame->GetMenuBar() ? frame->GetMenuBar()->FindItem(ID_VIEW_AS_FILETYPE1) : nullptr;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->GetMenu(), nullptr);
  EXPECT_EQ(int(first->GetMenu()->GetMenuItemCount()), count + 1);
  std::vector<wxString> labels;
  std::vector<int> checked;
  int pick = -1;
  frame->SetMenuPopup([&](wxWindow* owner, wxMenu& menu, const wxPoint&) {
    labels.clear();
    checked.clear();
    for (wxMenuItem* item : menu.GetMenuItems()) {
      labels.push_back(item->GetItemLabelText());
      if (item->IsChecked()) checked.push_back(item->GetId() - ID_VIEW_AS_FILETYPE1);
    }
    if (pick < 0) return;
    wxCommandEvent picked(wxEVT_MENU, ID_VIEW_AS_FILETYPE1 + pick);
    picked.SetEventObject(&menu);
    owner->GetEventHandler()->ProcessEvent(picked);
  });
  struct Case {
    int pick;             // the item chosen (-1: none)
    long long before;     // the language checked when the popup shows
    long long after;      // the document's language afterwards
  } cases[] = {{-1, c, c}, {count, c, -1}, {-1, -1, -1}, {0, -1, 0}, {int(c), 0, c}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.pick);
    pick = k.pick;
    Send(ID_VIEW_AS);
    ASSERT_EQ(int(labels.size()), count + 1);
    for (int i = 0; i < count; ++i) EXPECT_EQ(labels[size_t(i)], qmLangSyntax::GetLanguageName(i));
    EXPECT_EQ(labels.back(), "No Highlighting");
    EXPECT_EQ(checked, std::vector<int>{k.before < 0 ? count : int(k.before)});
    EXPECT_EQ(doc->GetSyntaxFileType(), k.after);
  }
  manager->CloseDocuments(true);
  qmLangSyntax::LoadWordFiles("");
}

// The scripts list: a separator, then each script under its stored id with its hot key and
// chord after a tab.
TEST_F(MainDisplayCommandsTest, ScriptsListTheStoredScripts) {
  qmConfig* config = qmConfig::Instance();
  const auto list = [](std::initializer_list<const char*> items) {
    wxArrayString a;
    for (const char* i : items) a.Add(i);
    return a;
  };
  const wxArrayString names = config->scriptName, keys = config->scriptHotKey, chords = config->scriptChord,
                      ids = config->scriptUID;
  config->scriptName = list({"Tidy", "Count", "Third"});
  config->scriptHotKey = list({" Ctrl+1 ", ""});
  config->scriptChord = list({"Ctrl+K", "Ctrl+J"});
  config->scriptUID = list({"31500", "31501", "x"});
  wxMenu menu;
  frame->AddScriptsToMenu(&menu);
  std::vector<std::pair<wxString, int>> items;
  for (wxMenuItem* item : menu.GetMenuItems())
    items.emplace_back(item->IsSeparator() ? wxString("--") : item->GetItemLabel(), item->GetId());
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].first, "--");
  EXPECT_EQ(items[1], std::make_pair(wxString("Tidy\tCtrl+1, Ctrl+K"), 31500));
  EXPECT_EQ(items[2], std::make_pair(wxString("Count\t, Ctrl+J"), 31501));
  EXPECT_EQ(items[3].first, "Third");
  config->scriptName.clear();
  wxMenu empty;
  frame->AddScriptsToMenu(&empty);
  EXPECT_EQ(empty.GetMenuItemCount(), 0u);
  config->scriptName = names, config->scriptHotKey = keys, config->scriptChord = chords, config->scriptUID = ids;
}

TEST_F(MainDisplayCommandsTest, WebSearchOpensOneEncodedAddress) {
  qmConfig* c = qmConfig::Instance();
  c->webSearchUrls.clear();
  c->webSearchUrls.Add("https://search.example/?q=$K");
  c->webSearchUrls.Add("https://plain.example/");
  std::vector<std::vector<wxString>> opened;  // each start's argument vector after the program
  frame->SetAddressOpener([&](const wxString& address) {
    opened.push_back({address});
    return true;
  });
  qmDocument* doc = OpenFile("words.txt", "hello world\nC++ & co\n");
  qmView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  struct Case {
    long long start, end;
    int id;
    const char* address;  // null: nothing opened
  } cases[] = {
      {0, 11, ID_WEBSEARCH_GOOGLE, "https://search.example/?q=hello+world"},
      {12, 20, ID_WEBSEARCH_GOOGLE, "https://search.example/?q=C%2B%2B+%26+co"},
      {0, 0, ID_WEBSEARCH_GOOGLE, "https://search.example/?q="},
      {0, 11, ID_WEBSEARCH_GOOGLE + 1, "https://plain.example/"},
      {0, 11, ID_WEBSEARCH_GOOGLE + 2, nullptr},  // beyond the list
  };
  for (const Case& k : cases) {
    opened.clear();
    view->SetSelectPos(k.start, k.end, false);
    Send(k.id);
    if (!k.address) {
      EXPECT_TRUE(opened.empty()) << k.id;
      continue;
    }
    ASSERT_EQ(opened.size(), 1u) << k.address;
    EXPECT_EQ(opened[0], (std::vector<wxString>{k.address}));
  }
}

TEST_F(MainDisplayCommandsTest, DeleteTheActiveFile) {
  // Modified: Yes closes it without a save question and removes the file.
  qmDocument* doc = OpenFile("gone.txt", "text\n");
  ASSERT_NE(doc, nullptr);
  ViewOf(doc)->Core().InsertChars(L"xyz", 3);
  ASSERT_TRUE(doc->IsModified());
  prompter.answer = wxYES;
  Send(ID_FILE_DELETE);
  ASSERT_EQ(prompter.questions.size(), 1u);
  EXPECT_EQ(prompter.questions[0],
            wxString::FromUTF8("Do you wish to delete: " + Path("gone.txt") +
                               "\n\nAny changes will be lost and the file deleted."));
  EXPECT_TRUE(prompter.saveQuestions.empty());
  EXPECT_EQ(manager->GetDocumentsVector().size(), 0u);
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(Path("gone.txt"))));

  // No: everything stays.
  doc = OpenFile("kept.txt", "text\n");
  prompter.answer = wxNO;
  Send(ID_FILE_DELETE);
  EXPECT_EQ(manager->GetDocumentsVector().size(), 1u);
  EXPECT_EQ(qmtest::ReadFile(Path("kept.txt")), "text\n");

  // Read-only: the message names the file; nothing is asked or removed.
  prompter.questions.clear();
  doc->SetReadOnly(true, false);
  ASSERT_TRUE(doc->IsReadOnly());
  Send(ID_FILE_DELETE);
  EXPECT_TRUE(prompter.questions.empty());
  ASSERT_FALSE(prompter.notices.empty());
  EXPECT_EQ(prompter.notices.back(), wxString::FromUTF8("Delete Active File: Cannot delete file: " + Path("kept.txt") +
                                                        " \n\nFile/Device is Read-Only."));
  EXPECT_TRUE(wxFileExists(wxString::FromUTF8(Path("kept.txt"))));
  doc->SetReadOnly(false, false);
  doc->Modify(false);
  manager->CloseDocument(doc, true);
  qmtest::Settle(100);

  // A new untitled document closes and nothing is removed.
  const std::vector<std::string> files = qmtest::DirEntries(dir);
  qmDocument* untitled = manager->NewDocument(wxString(), qmENCODING_UTF8, qmEOL_LF);
  ASSERT_NE(untitled, nullptr);
  qmtest::Settle(200);
  prompter.answer = wxYES;
  Send(ID_FILE_DELETE);
  EXPECT_EQ(manager->GetDocumentsVector().size(), 0u);
  EXPECT_EQ(qmtest::DirEntries(dir), files);
}

TEST_F(MainDisplayCommandsTest, TemplateDialogs) {
  DisplayCmdTemplates templates;
  DisplayCmdServices services;
  frame->SetTemplateCommands(&templates);
  frame->SetDefaultCommandServices(&services);
  services.row = 2;
  Send(ID_DISP_TEMPLATE);   // OK writes even when nothing changed
  templates.ok = false;
  services.row = -1;
  Send(8001);               // the template list's context menu; Cancel writes nothing
  Send(ID_INSERT_TEMPLATE);
  EXPECT_EQ(templates.calls, (std::vector<std::string>{"edit 10144 Define Template 2 main", "flush",
                                                       "edit 10144 Define Template -1 main",
                                                       "insert 10150 Insert Template"}));
}

TEST_F(MainDisplayCommandsTest, StatusBarReadOnlyAndPlacesSplit) {
  qmDocument* doc = OpenFile("ro.txt", "x\n");
  ASSERT_NE(doc, nullptr);
  ASSERT_FALSE(doc->IsReadOnly());
  Send(ID_SB_READONLY, wxEVT_TOGGLEBUTTON);
  EXPECT_TRUE(doc->IsReadOnly());
  Send(ID_SB_READONLY, wxEVT_TOGGLEBUTTON);
  EXPECT_FALSE(doc->IsReadOnly());

  DisplayCmdPlaces places;
  frame->SetPlacesPane(&places);
  for (bool split : {true, false}) {
    qmConfig::Instance()->placesSplit = split;
    wxCommandEvent event(qmEVT_PLACESPLIT);
    frame->GetEventHandler()->ProcessEvent(event);
  }
  EXPECT_EQ(places.calls, (std::vector<std::string>{"split", "unsplit"}));
}

TEST_F(MainDisplayCommandsTest, StatusBarEncodingButtonReadsWithTheChosenEncoding) {
  qmDocument* doc = OpenFile("sb.txt", "caf\xE9\n");
  ASSERT_NE(doc, nullptr);
  const qmFileEncoding cp1252 = GetEncodingIdFromCommonName("WIN-1252");
  wxWindow* shownBy = nullptr;
  wxPoint shownAt, fieldAt;
  size_t groups = 0;
  // The popup lists the encodings by group; the user picks windows-1252.
  frame->SetMenuPopup([&](wxWindow* owner, wxMenu& menu, const wxPoint& at) {
    shownBy = owner;
    shownAt = at;
    wxRect field;
    frame->GetQmStatusBar()->GetFieldRect(qmSB_ENCODING, field);
    fieldAt = field.GetTopLeft();
    groups = menu.GetMenuItemCount();
    if (!menu.FindItem(ID_FILE_VIEWENCODING_START + cp1252)) return;
    wxCommandEvent picked(wxEVT_MENU, ID_FILE_VIEWENCODING_START + cp1252);
    owner->GetEventHandler()->ProcessEvent(picked);
  });
  Send(ID_SB_ENCODING, wxEVT_BUTTON);
  EXPECT_EQ(shownBy, static_cast<wxWindow*>(frame->GetQmStatusBar()));
  EXPECT_EQ(shownAt, fieldAt);  // the top-left corner of the encoding field
  EXPECT_GT(groups, 1u);
  EXPECT_EQ(doc->GetEncoding(), cp1252);
  EXPECT_FALSE(doc->IsModified());
}

// Reading a file with another encoding finds its lines in the new characters: 41,000 lines of
// "int vN;" in UTF-16LE without a mark (a C file under the size that is parsed in the background,
// larger than a segment), its line index built while it was read as windows-1252, where every
// line began one byte later (after the LF's first byte). Read as UTF-16LE, each line starts at
// its even offset, the pane shows it from its start, and the line numbers are the same again
// when read as windows-1252 once more.
TEST_F(MainDisplayCommandsTest, ReadingWithAnotherEncodingFindsTheLinesOfItsCharacters) {
  qmtest::LoadBuiltinWordFiles();
  std::string wide;
  std::vector<long long> lineStart;
  for (int i = 0; i < 41000; ++i) {
    lineStart.push_back((long long)wide.size());
    for (char ch : "int v" + std::to_string(i) + ";\n") wide += std::string{ch, '\0'};
  }
  ASSERT_LT(wide.size(), 1000000u);
  ASSERT_GT(wide.size(), 2 * 410000u);
  qmDocument* doc = OpenFile("wide.c", wide);
  ASSERT_NE(doc, nullptr);
  qmView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(doc->IsSyntaxHighlighted());
  ASSERT_LT((long long)wide.size(), doc->ParseFileThreshold());
  qmViewCore& core = view->Core();
  const qmFileEncoding cp1252 = GetEncodingIdFromCommonName("WIN-1252");
  const struct {
    qmFileEncoding encoding;
    bool utf16;
  } readings[] = {{cp1252, false}, {qmENCODING_UTF16LE, true}, {cp1252, false}};
  for (const auto& r : readings) {
    SCOPED_TRACE(r.utf16 ? "UTF-16LE" : "windows-1252");
    Send(ID_FILE_VIEWENCODING_START + r.encoding);
    qmtest::Settle(100);
    ASSERT_EQ(doc->GetEncoding(), r.encoding);
    // The line index, built while the file is first read as windows-1252 (as a move far into a
    // file, a column block or an edit's line facts build it); after a later reading it is what
    // the command left of it, built again when it was dropped, as its next user does.
    qmLineIndex& index = doc->GetLineIndex();
    if (&r == readings || !index.GetLineInfo()) ASSERT_TRUE(index.ParseContent(doc->GetBOMSize()));
    for (long long line : {1LL, 2LL, 999LL, 23456LL, 40998LL}) {
      // In 8-bit characters a line begins after the LF's byte, before its 0.
      const long long expected = r.utf16 ? lineStart[size_t(line)] : lineStart[size_t(line)] - 1;
      EXPECT_EQ(index.GetOffsetOfLine(line, false), expected) << line;
      EXPECT_EQ(index.GetLineFromOffset(expected), line) << line;
      EXPECT_EQ(core.GetOffsetOfLineOnPane(0, line), expected) << line;
      EXPECT_EQ(core.GetLineFromFilePosOnPane(0, expected + 2, true), line) << line;
    }
    if (!r.utf16) continue;
    core.NewFilePosOnPane(0, core.GetOffsetOfLineOnPane(0, 23456), qmScreenTop, true, false, 0);
    qmtest::Settle(100);
    EXPECT_EQ(core.Data(0).fileStartPos % 2, 0) << "the segment starts on a character";
    EXPECT_EQ(view->FileFirstVisLinePos(), lineStart[23456]);
    qmTextCtrl* pane = view->GetTextCtrl();
    std::vector<wchar_t> shown;
    const long long first = pane->GetFirstVisibleLinePos();
    pane->GetText(shown, first, first + 11);
    EXPECT_EQ(wxString(shown.data(), shown.size()), wxString("int v23456;"));
    qmtest::ScreenshotIfAsked();
  }
  EXPECT_FALSE(doc->IsModified());
}

// A line-terminator conversion of a file whose every line holds a find mark takes about as long
// as one without marks: 300,000 lines, LF -> CR LF, 200,000 marks (as many as a pane keeps). Its
// replacements leave the marks alone (each would move them all), which go to their characters
// once at the end.
TEST_F(MainDisplayCommandsTest, ATerminatorConversionOfAMarkedFileTakesAsLongAsOfAnUnmarkedOne) {
  std::string text;
  for (int i = 0; i < 300000; ++i) text += "x line " + std::to_string(i) + "\n";
  double seconds[2] = {0, 0};
  for (int marked = 0; marked < 2; ++marked) {
    qmDocument* doc = OpenFile("marked" + std::to_string(marked) + ".txt", text);
    ASSERT_NE(doc, nullptr);
    qmView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    size_t marks = 0;
    for (size_t p = marked ? text.find("line") : std::string::npos; p != std::string::npos && marks < 200000;
         p = text.find("line", p + 1))
      marks += view->AddFindTarget((long long)p, (long long)p + 4);
    const auto t0 = std::chrono::steady_clock::now();
    Send(ID_FILE_CONVERT_TOCRLF);
    seconds[marked] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_EQ(doc->GetEOLType(), qmEOL_CRLF);
    // The k-th mark is on line k, one byte further for each line before it.
    const std::vector<FINDTARGETS>& targets = view->Core().Data(0).findTargets;
    ASSERT_EQ(targets.size(), marks);
    for (size_t k = 0; k < marks; k += 9973) {
      const long long at = (long long)text.find("line", k == 0 ? 0 : text.find("\n" + std::string("x line ") + std::to_string(k) + "\n") + 1);
      EXPECT_EQ(targets[k].start, at + (long long)k) << k;
    }
    doc->Modify(false);
    manager->CloseDocument(doc, true);
    qmtest::Settle(100);
  }
  EXPECT_LT(seconds[1], 3 * seconds[0] + 1.0) << seconds[0] << " s unmarked, " << seconds[1] << " s marked";
}

// After a conversion Up and Down still come back to the same characters in a line longer than
// a segment: a line of 2,000,000 characters ("中" words between tabs, cut into rows), walked 300
// rows down past several segment edges, converted to UTF-16LE, then walked again 300 rows down
// and 300 up, each Up onto the character the Down before it started from, every segment
// starting on a character. The places where segments began (rows read again from one are cut
// as they were) are on the same characters in the new bytes, never at the old bytes' offsets.
TEST_F(MainDisplayCommandsTest, UpAndDownAfterAConversionComeBackThroughALongLine) {
  // Rows of at most 4,096 characters, as the maximum line length setting cuts them.
  struct Columns {
    const long long saved = qmTextCtrlCore::cfgMaxColumns;
    Columns() { qmTextCtrlCore::cfgMaxColumns = 4097; }
    ~Columns() { qmTextCtrlCore::cfgMaxColumns = saved; }
  } columns;
  std::string line;
  unsigned seed = 7;
  for (size_t chars = 0; chars < 2000000;) {
    seed = seed * 1103515245u + 12345u;
    const size_t k = 1 + (seed >> 16) % 40;
    for (size_t j = 0; j < k; ++j) line += "\xE4\xB8\xAD";
    line += "\t";
    chars += k + 1;
  }
  qmDocument* doc = OpenFile("long.txt", line);
  ASSERT_NE(doc, nullptr);
  qmView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  qmViewCore& core = view->Core();
  ASSERT_FALSE(core.IsEntireFileInSegmentOnPane(0));
  // The place in UTF-16LE of a UTF-8 position: two bytes a character.
  std::vector<long long> wide(line.size() + 1, 0);
  for (size_t i = 0; i < line.size(); ++i) wide[i + 1] = wide[i] + (((unsigned char)line[i] & 0xC0) != 0x80 ? 2 : 0);
  auto inUtf16 = [&](long long at) { return wide[size_t(at)]; };
  // Down the rows from a place; Up again when asked, onto each place Down left.
  auto walk = [&](long long from, bool andBack) {
    core.NewFilePosOnPane(0, from, qmScreenTop, false, false, 0);
    core.SetSelectPosOnPane(0, from, from, true, true, false, true, true);
    std::vector<long long> down{core.Data(0).caretPos};
    std::vector<long long> starts{core.Data(0).fileStartPos};
    for (int k = 1; k <= 300; ++k) {
      ASSERT_TRUE(core.ChangePosOnPane(0, WXK_DOWN, false, false));
      ASSERT_GT(core.Data(0).caretPos, down.back()) << "down " << k;
      down.push_back(core.Data(0).caretPos);
      if (core.Data(0).fileStartPos != starts.back()) starts.push_back(core.Data(0).fileStartPos);
    }
    EXPECT_GE(starts.size(), 2u) << "a segment edge passed";
    for (int k = 299; andBack && k >= 0; --k) {
      ASSERT_TRUE(core.ChangePosOnPane(0, WXK_UP, false, false));
      ASSERT_EQ(core.Data(0).fileStartPos % 2, 0) << "up to row " << k;
      ASSERT_EQ(core.Data(0).caretPos, down[size_t(k)]) << "up to row " << k;
    }
  };
  const long long from = core.Char2FilePosOnPane(0, 37);  // the 38th character
  walk(from, false);
  const long long caret = core.Data(0).caretPos;
  const std::vector<long long> began = core.SegmentStartsOnPane(0);
  ASSERT_GE(began.size(), 3u);
  Send(ID_FILE_CONVERT_START + qmENCODING_UTF16LE);
  qmtest::Settle(100);
  ASSERT_EQ(doc->GetEncoding(), qmENCODING_UTF16LE);
  ASSERT_EQ(core.Data(0).caretPos, inUtf16(caret));
  // Where the segments began is now where the same characters are, none inside one.
  const std::vector<long long>& now = core.SegmentStartsOnPane(0);
  for (long long at : now) EXPECT_EQ(at % 2, 0) << at;
  for (long long at : began)
    EXPECT_TRUE(std::binary_search(now.begin(), now.end(), inUtf16(at))) << at << " -> " << inUtf16(at);
  walk(inUtf16(from), true);
  qmtest::ScreenshotIfAsked();
  doc->Modify(false);
  manager->CloseDocument(doc, true);
  qmtest::Settle(100);
}

}  // namespace

// The conversion commands and Save As into another encoding keep every caret of several, the
// find range, the find marks and the bookmarks on their characters and lines in a file of
// 100,000 lines of "é€x line N 😀 end" with CR LF, shown around line 80,000: the carets'
// selections, the range, the marks and the first visible line are the same characters in the
// converted bytes (none inside a character), the lines are numbered as before, the pane marks
// every "line" it shows and the gutter the bookmarked lines.
TEST_F(MainDisplayCommandsTest, ConversionsKeepEveryCaretAndBookmarkOnTheirCharacters) {
  std::string text;
  std::vector<size_t> lineStart;
  for (int i = 0; i < 100000; ++i) {
    lineStart.push_back(text.size());
    text += "\xC3\xA9\xE2\x82\xAC" "x line " + std::to_string(i) + " \xF0\x9F\x98\x80 end\r\n";
  }
  // The bytes before a place of the text in UTF-8 or UTF-16LE, with CR LF or LF.
  auto bytesBefore = [&](size_t at, bool utf16, bool lf) {
    long long n = 0;
    for (size_t i = 0; i < at; ++i) {
      const unsigned char c = (unsigned char)text[i];
      if (lf && c == '\r') continue;
      if (!utf16) ++n;
      else if ((c & 0xC0) != 0x80) n += c >= 0xF0 ? 4 : 2;  // a surrogate pair from four bytes
    }
    return n;
  };
  // Three carets after "é€x" of lines 80,000 to 80,002, the last selecting " li"; the find range
  // over "x line 80001"; bookmarks on lines 79,995 and 80,005; the first visible line 79,990.
  const size_t caretAt[] = {lineStart[80000] + 6, lineStart[80001] + 6, lineStart[80002] + 6},
               mainEnd = lineStart[80002] + 9, rangeAt = lineStart[80001] + 5, rangeEnd = lineStart[80001] + 17,
               topAt = lineStart[79990];
  struct Case {
    const char* name;
    int command;  // 0: Save As UTF-16LE with LF
    bool utf16, lf;
  } cases[] = {
      {"convert to UTF-16LE", ID_FILE_CONVERT_START + qmENCODING_UTF16LE, true, false},
      {"convert to LF", ID_FILE_CONVERT_TOLF, false, true},
      {"Save As UTF-16LE with LF", 0, true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "carets" + std::to_string(n++) + ".txt";
    qmDocument* doc = OpenFile(name, text);
    qmView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    qmViewCore& core = view->Core();
    core.NewFilePosOnPane(0, (long long)topAt, qmScreenTop, true, false, 0);
    core.SetSelectPosOnPane(0, (long long)caretAt[0], (long long)caretAt[0], true, false, false, true, true);
    core.AddCaretOnPane(0, (long long)caretAt[1], (long long)caretAt[1], true);
    core.AddCaretOnPane(0, (long long)caretAt[2], (long long)mainEnd, true);
    ASSERT_EQ(core.Data(0).numCarets, 3);
    view->SetSelectInversion((long long)rangeAt, (long long)rangeEnd, -1, -1);
    // Find marks over "line" on every line of the file, as "Highlight All" leaves them.
    for (size_t line = 0; line < lineStart.size(); ++line)
      ASSERT_TRUE(view->AddFindTarget((long long)lineStart[line] + 7, (long long)lineStart[line] + 11)) << line;
    view->UpdateFindTargets(true);
    view->Bookmarks().SetBookmark(79995);
    view->Bookmarks().SetBookmark(80005);
    qmtest::Settle(100);
    if (const char* shots = std::getenv("QM_SCREENSHOT_DIR")) {
      qmtest::Settle(300);
      qmtest::Run({"import", "-window", "root", std::string(shots) + "/carets-before-" + std::to_string(n) + ".png"});
    }
    if (c.command == 0) {
      prompter.saveAsPath = wxString::FromUTF8(Path("saved-" + name));
      prompter.saveAsOptions.encoding = qmENCODING_UTF16LE;
      prompter.saveAsOptions.writeBOM = false;
      prompter.saveAsOptions.lineTerminator = int(qmEOL_LF);
      ASSERT_TRUE(doc->SaveAs());
    } else {
      Send(c.command);
    }
    qmtest::Settle(200);
    ASSERT_EQ(doc->GetEncoding(), c.utf16 ? qmENCODING_UTF16LE : qmENCODING_UTF8);
    auto after = [&](size_t at) { return bytesBefore(at, c.utf16, c.lf); };
    const qmViewData& d = core.Data(0);
    EXPECT_EQ(d.selAnchor, after(caretAt[2]));
    EXPECT_EQ(d.caretPos, after(mainEnd));
    EXPECT_EQ(view->FileFirstVisLinePos(), after(topAt));
    ASSERT_EQ(d.numCarets, 3);
    EXPECT_EQ(view->ECNumCarets(), 3);
    ASSERT_EQ(d.multiSelects.size(), 3u);
    for (int k = 0; k < 3; ++k) {
      const qmFileSelect& s = d.multiSelects[size_t(k)];
      EXPECT_EQ(s.start, after(caretAt[k])) << k;
      EXPECT_EQ(s.end, k == 2 ? after(mainEnd) : after(caretAt[k])) << k;
    }
    EXPECT_EQ(d.findRangeStart, after(rangeAt));
    EXPECT_EQ(d.findRangeEnd, after(rangeEnd));
    ASSERT_EQ(d.findTargets.size(), lineStart.size());
    for (size_t line = 0; line < lineStart.size(); line += 997) {
      EXPECT_EQ(d.findTargets[line].start, after(lineStart[line] + 7)) << line;
      EXPECT_EQ(d.findTargets[line].end, after(lineStart[line] + 11)) << line;
    }
    EXPECT_EQ(d.findTargets.back().start, after(lineStart.back() + 7));
    // The pane shows " li" selected, its caret on line 80,002, and marks the bookmarked lines.
    qmTextCtrl* pane = view->GetTextCtrl();
    std::vector<wchar_t> chars;
    const long long length = pane->GetSelectedText(chars, 0);
    EXPECT_EQ(wxString(chars.data(), size_t(std::max(length, 0LL))), wxString(" li"));
    // The pane marks "line" on each line of its segment, nothing else.
    EXPECT_GE(pane->findTargets.size(), 100u);
    for (const qmFindTarget& t : pane->findTargets) {
      std::vector<wchar_t> marked;
      pane->GetText(marked, t.start, t.end);
      ASSERT_EQ(wxString(marked.data(), marked.size()), wxString("line")) << t.start;
    }
    EXPECT_EQ(core.GetLineFromFilePosOnPane(0, d.caretPos, false), 80002);
    for (long long line = 79993; line <= 80007; ++line) {
      const long long row = pane->LineFromRealLineNumber(line);
      ASSERT_GE(row, 0) << line;
      EXPECT_EQ(pane->lineData.lines[size_t(row)].bookmark, line == 79995 || line == 80005) << line;
    }
    if (const char* shots = std::getenv("QM_SCREENSHOT_DIR")) {
      qmtest::Settle(300);
      qmtest::Run({"import", "-window", "root", std::string(shots) + "/carets-" + std::to_string(n) + ".png"});
    }
    doc->Modify(false);
    manager->CloseDocument(doc, true);
    qmtest::Settle(100);
  }
}

// Reading a file with another encoding keeps the carets, the selection, a find mark and the first
// visible line on their bytes, each on the character that holds it in the new reading (a mark's
// end after its last character): 2,000 lines of "é€x line N 😀 end", the places set on lines
// 1,000 to 1,002. Read as UTF-16, a place at an odd byte (after "é€") goes on to the next unit;
// read as a code page, every byte is a character; read as UTF-8 after a code page, a place
// inside "é" or "€" goes back to its first byte.
TEST_F(MainDisplayCommandsTest, ReadingWithAnotherEncodingKeepsEveryPlaceOnACharacter) {
  std::string text;
  std::vector<long long> lineStart;
  for (int i = 0; i < 2000; ++i) {
    lineStart.push_back((long long)text.size());
    text += "\xC3\xA9\xE2\x82\xAC" "x line " + std::to_string(i) + " \xF0\x9F\x98\x80 end\n";
  }
  ASSERT_EQ(lineStart[1000] % 2, 0);
  ASSERT_EQ(lineStart[1001] % 2, 0);
  const qmFileEncoding cp1252 = GetEncodingIdFromCommonName("WIN-1252");
  const long long top = lineStart[995];
  auto odd = [](long long at) { return at + (at & 1); };
  auto same = [](long long at) { return at; };
  // In UTF-8: back to the first byte of the character, or on past it for a mark's end.
  auto startOf = [&](long long at) {
    while (at > 0 && ((unsigned char)text[size_t(at)] & 0xC0) == 0x80) --at;
    return at;
  };
  auto endOf = [&](long long at) {
    while (at < (long long)text.size() && ((unsigned char)text[size_t(at)] & 0xC0) == 0x80) ++at;
    return at;
  };
  struct Case {
    const char* name;
    qmFileEncoding before;  // the reading the places are set in
    qmFileEncoding reading;
    // In its line: the anchor and caret (line 1,000), a second caret (1,001), a mark (1,002).
    int anchor, caret, second, markFrom, markTo;
    std::function<long long(long long)> place, end;
    bool sameLines;        // the line breaks are the same bytes in both readings
    const char* selected;  // the pane's selected text afterwards, in UTF-8
  } cases[] = {
      {"UTF-8 read as UTF-16LE", qmENCODING_UTF8, qmENCODING_UTF16LE, 5, 9, 5, 5, 11, odd, odd, false, nullptr},
      {"UTF-8 read as UTF-16BE", qmENCODING_UTF8, qmENCODING_UTF16BE, 5, 9, 5, 5, 11, odd, odd, false, nullptr},
      {"UTF-8 read as windows-1252", qmENCODING_UTF8, cp1252, 5, 9, 2, 0, 5, same, same, true, "x li"},
      {"windows-1252 read as UTF-8", cp1252, qmENCODING_UTF8, 1, 4, 3, 1, 3, startOf, endOf, true, "\xC3\xA9"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qmDocument* doc = OpenFile("reading" + std::to_string(n++) + ".txt", text);
    qmView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    if (c.before != doc->GetEncoding()) Send(ID_FILE_VIEWENCODING_START + c.before);
    ASSERT_EQ(doc->GetEncoding(), c.before);
    const long long anchor = lineStart[1000] + c.anchor, caret = lineStart[1000] + c.caret,
                    second = lineStart[1001] + c.second, markStart = lineStart[1002] + c.markFrom,
                    markEnd = lineStart[1002] + c.markTo;
    qmViewCore& core = view->Core();
    core.NewFilePosOnPane(0, top, qmScreenTop, true, false, 0);
    core.SetSelectPosOnPane(0, second, second, true, false, false, true, true);
    core.AddCaretOnPane(0, anchor, caret, true);
    ASSERT_EQ(core.Data(0).numCarets, 2);
    ASSERT_EQ(core.Data(0).selAnchor, anchor) << "set as asked";
    ASSERT_EQ(core.Data(0).caretPos, caret) << "set as asked";
    ASSERT_TRUE(view->AddFindTarget(markStart, markEnd));
    view->UpdateFindTargets(true);
    Send(ID_FILE_VIEWENCODING_START + c.reading);
    ASSERT_EQ(doc->GetEncoding(), c.reading);
    const qmViewData& d = core.Data(0);
    EXPECT_EQ(d.selAnchor, c.place(anchor));
    EXPECT_EQ(d.caretPos, c.place(caret));
    ASSERT_EQ(d.multiSelects.size(), 2u);
    EXPECT_EQ(d.multiSelects[0].start, c.place(anchor));
    EXPECT_EQ(d.multiSelects[0].end, c.place(caret));
    EXPECT_EQ(d.multiSelects[1].start, c.place(second));
    EXPECT_EQ(d.multiSelects[1].end, c.place(second));
    ASSERT_EQ(d.findTargets.size(), 1u);
    EXPECT_EQ(d.findTargets[0].start, c.place(markStart));
    EXPECT_EQ(d.findTargets[0].end, c.end(markEnd));
    const long long first = view->FileFirstVisLinePos();
    if (c.sameLines) {
      EXPECT_EQ(first, top);
      EXPECT_EQ(core.GetLineFromFilePosOnPane(0, d.caretPos, false), 1000);
    } else {
      EXPECT_EQ(first % 2, 0) << first;
      EXPECT_LE(first, d.caretPos);
      EXPECT_EQ(d.fileStartPos % 2, 0);
    }
    if (c.selected) {
      std::vector<wchar_t> chars;
      const long long length = view->GetTextCtrl()->GetSelectedText(chars, 0);
      EXPECT_EQ(wxString(chars.data(), size_t(std::max(length, 0LL))).utf8_string(), std::string(c.selected));
    }
    qmtest::ScreenshotIfAsked();
    EXPECT_FALSE(doc->IsModified());
    manager->CloseDocument(doc, true);
    qmtest::Settle(100);
  }
}

// Up and Down go on to the place across the rows they went to before a conversion or a reading
// with another encoding: two carets at columns 40 and 50 of long lines, moved Down onto short
// lines, then the command, then Down again onto long lines, where they stand at columns 40 and
// 50, not at the short lines' ends.
TEST_F(MainDisplayCommandsTest, UpAndDownKeepTheirPlaceAcrossTheRowsThroughAConversion) {
  const std::string longLine(60, 'x');
  const std::string text = longLine + "\nab\n" + longLine + "\ncd\n" + longLine + "\n";
  struct Case {
    const char* name;
    int command;
  } cases[] = {
      {"convert to UTF-16LE", ID_FILE_CONVERT_START + qmENCODING_UTF16LE},
      {"convert to UTF-16BE", ID_FILE_CONVERT_START + qmENCODING_UTF16BE},
      {"convert to CR LF", ID_FILE_CONVERT_TOCRLF},
      {"read as windows-1252", ID_FILE_VIEWENCODING_START + GetEncodingIdFromCommonName("WIN-1252")},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qmDocument* doc = OpenFile("goal" + std::to_string(n++) + ".txt", text);
    qmView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    qmViewCore& core = view->Core();
    const long long a = 40, b = core.GetOffsetOfLineOnPane(0, 2) + 50;
    core.SetSelectPosOnPane(0, b, b, true, false, false, true, true);
    core.AddCaretOnPane(0, a, a, true);
    ASSERT_EQ(core.Data(0).numCarets, 2);
    ASSERT_TRUE(core.ChangePosOnPane(0, WXK_DOWN, false, false));
    // The carets at the ends of "ab" and "cd".
    auto carets = [&] {
      std::vector<std::pair<long long, long long>> at;  // line and column of each, in file order
      for (const qmFileSelect& s : core.Data(0).multiSelects) {
        const long long line = core.GetLineFromFilePosOnPane(0, s.caret, false);
        const qmFileEncoding e = doc->GetEncoding();
        const long long width = e == qmENCODING_UTF16LE || e == qmENCODING_UTF16BE ? 2 : 1;
        at.emplace_back(line, (s.caret - core.GetOffsetOfLineOnPane(0, line)) / width);
      }
      std::sort(at.begin(), at.end());
      return at;
    };
    using Places = std::vector<std::pair<long long, long long>>;
    ASSERT_EQ(carets(), (Places{{1, 2}, {3, 2}}));
    Send(c.command);
    ASSERT_EQ(carets(), (Places{{1, 2}, {3, 2}}));
    ASSERT_TRUE(core.ChangePosOnPane(0, WXK_DOWN, false, false));
    EXPECT_EQ(carets(), (Places{{2, 40}, {4, 50}}));
    doc->Modify(false);
    manager->CloseDocument(doc, true);
    qmtest::Settle(100);
  }
}

// Read with another encoding and back, a pane shows the lines it showed: 2,000 lines of
// "é€x line N 😀 end", line 996 at the top and the caret on line 1,001. In a UTF-16 reading the
// UTF-8 bytes hold no line end, so the top row there begins wherever the garbage's rows are cut;
// the reading back puts the top where it stood before, not at that row's start, as long as
// the pane was not moved in between.
TEST_F(MainDisplayCommandsTest, ReadingWithAnotherEncodingAndBackShowsTheSameLines) {
  std::string text;
  std::vector<long long> lineStart;
  for (int i = 0; i < 2000; ++i) {
    lineStart.push_back((long long)text.size());
    text += "\xC3\xA9\xE2\x82\xAC" "x line " + std::to_string(i) + " \xF0\x9F\x98\x80 end\n";
  }
  const qmFileEncoding cp1252 = GetEncodingIdFromCommonName("WIN-1252");
  const struct {
    const char* name;
    std::vector<qmFileEncoding> readings;  // after which the file is read as UTF-8 again
  } cases[] = {
      {"UTF-16LE", {qmENCODING_UTF16LE}},
      {"UTF-16BE", {qmENCODING_UTF16BE}},
      {"UTF-16LE, then UTF-16BE", {qmENCODING_UTF16LE, qmENCODING_UTF16BE}},
      {"UTF-16LE, then windows-1252", {qmENCODING_UTF16LE, cp1252}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qmDocument* doc = OpenFile("back" + std::to_string(n++) + ".txt", text);
    qmView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    qmViewCore& core = view->Core();
    core.NewFilePosOnPane(0, lineStart[995], qmScreenTop, true, false, 0);
    const long long caret = lineStart[1000] + 8;  // on a unit of both readings
    core.SetSelectPosOnPane(0, caret, caret, true, false, false, true, true);
    qmtest::Settle(50);
    ASSERT_EQ(view->FileFirstVisLinePos(), lineStart[995]);
    for (qmFileEncoding e : c.readings) {
      Send(ID_FILE_VIEWENCODING_START + e);
      ASSERT_EQ(doc->GetEncoding(), e);
    }
    Send(ID_FILE_VIEWENCODING_START + qmENCODING_UTF8);
    ASSERT_EQ(doc->GetEncoding(), qmENCODING_UTF8);
    EXPECT_EQ(view->FileFirstVisLinePos(), lineStart[995]);
    EXPECT_EQ(core.Data(0).caretPos, caret);
    EXPECT_EQ(core.GetLineFromFilePosOnPane(0, core.Data(0).caretPos, false), 1000);
    qmtest::ScreenshotIfAsked();
    EXPECT_FALSE(doc->IsModified());
    manager->CloseDocument(doc, true);
    qmtest::Settle(100);
  }
}

// A file whose every line holds a find mark is read with another encoding and drawn about as
// fast as one without marks: 100,000 lines of UTF-8, a mark on each, read as UTF-16LE (where
// the marks stand inside one long garbage line) and drawn.
TEST_F(MainDisplayCommandsTest, AMarkedFileReadAsUTF16IsDrawnAsFastAsAnUnmarkedOne) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "x line " + std::to_string(i) + "\n";
  double seconds[2] = {0, 0};
  for (int marked = 0; marked < 2; ++marked) {
    qmDocument* doc = OpenFile("wide" + std::to_string(marked) + ".txt", text);
    ASSERT_NE(doc, nullptr);
    qmView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    size_t marks = 0;
    for (size_t p = marked ? text.find("line") : std::string::npos; p != std::string::npos;
         p = text.find("line", p + 1))
      marks += view->AddFindTarget((long long)p, (long long)p + 4);
    ASSERT_EQ(marks, marked ? 100000u : 0u);
    view->UpdateFindTargets(true);
    qmtest::Settle(50);
    const auto t0 = std::chrono::steady_clock::now();
    Send(ID_FILE_VIEWENCODING_START + qmENCODING_UTF16LE);
    view->GetTextCtrl()->Refresh();
    view->GetTextCtrl()->Update();
    seconds[marked] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_EQ(doc->GetEncoding(), qmENCODING_UTF16LE);
    EXPECT_EQ(view->Core().Data(0).findTargets.size(), marks);
    qmtest::ScreenshotIfAsked();
    manager->CloseDocument(doc, true);
    qmtest::Settle(100);
  }
  EXPECT_LT(seconds[1], 3 * seconds[0] + 1.0) << seconds[0] << " s unmarked, " << seconds[1] << " s marked";
}
