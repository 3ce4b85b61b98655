// The browser view in the real main window: the document's text shown as a web page over its
// tab in place of the pane and the text shown again, the reload from the current text of every
// view of the document, the per-file state that reopens a file in the browser view, and the
// user's file left as it was on disk throughout.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/webview.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "QmTest.h"
#include "ThemeLibrary.h"
#include "commandid.h"
#include "korWebView.h"
#include "qmBrowserPage.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMDIChildFrame.h"
#include "qmMain.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "qmWorkingCopy.h"

namespace {

// The user's answers: a large file opens without its question.
class BrowserPrompter : public qmDocumentPrompter {
 public:
  int AskYesNo(const wxString&, const wxString&, long, wxWindow*) override { return wxNO; }
  bool LargeFilePrompt(const wxString&, wxWindow*, bool& disable) override {
    disable = false;
    return true;
  }
  bool CopyWithProgress(qmCopyJob& job, wxWindow*) override { return job.Run(); }
  void ShowMessage(const wxString&, wxWindow*) override {}
  void ShowNotice(const wxString&, const wxString&, long, wxWindow*) override {}
  int AskSaveChanges(const wxString&, const wxString&, wxWindow*) override { return wxNO; }
};

// A file's bytes and its modification time, to the nanosecond.
struct DiskState {
  std::string bytes;
  long long mtime = -1;
  bool operator==(const DiskState& o) const { return bytes == o.bytes && mtime == o.mtime; }
};
DiskState OnDisk(const std::string& path) {
  DiskState s;
  s.bytes = qmtest::ReadFile(path);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) s.mtime = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  return s;
}

// The program's built-in themes for one test, the one named current; the library is put back as
// the test found it (none, or its current theme).
class BrowserThemes {
 public:
  BrowserThemes() {
    using korThemes::ThemeLibrary;
    if (made_) ThemeLibrary::Init(korThemes::Theme::MODE_EDITOR);
    ThemeLibrary* library = ThemeLibrary::Get();
    if (library->size() == 0) library->LoadDefaultThemes(ThemeLibrary::MIDNIGHT);
    previous_ = library->GetCurrentIterator();
  }
  ~BrowserThemes() {
    if (made_)
      korThemes::ThemeLibrary::Done();
    else
      Reset();
  }
  // The theme current when the test began current again.
  void Reset() { korThemes::ThemeLibrary::Get()->SetCurrentIterator(previous_); }
  BrowserThemes(const BrowserThemes&) = delete;
  BrowserThemes& operator=(const BrowserThemes&) = delete;
  // The theme of that name made current; null when the library has none of that name.
  const korThemes::Theme* Use(const char* name) {
    korThemes::ThemeLibrary* library = korThemes::ThemeLibrary::Get();
    library->SetCurrent(name);
    const korThemes::Theme* theme = library->GetCurrent();
    return theme && (*library->GetCurrentIterator())->name_ == name ? theme : nullptr;
  }

 private:
  bool made_ = korThemes::ThemeLibrary::GetPtr() == nullptr;
  korThemes::ThemeLibrary::iterator previous_;
};

// Counts the results of the scripts a web view runs of itself. A script of the test's must wait
// until those are in: the toolkit takes the first result that comes while it waits for its own.
class ScriptResults {
 public:
  explicit ScriptResults(wxWebView* web) : count_(std::make_shared<int>(0)) {
    web->Bind(kor::WebViewScriptResultEvent(), [count = count_](wxWebViewEvent& e) {
      ++*count;
      e.Skip();
    });
  }
  bool WaitFor(int n) const {
    return qmtest::RunLoopUntil([&] { return *count_ >= n; }, std::chrono::milliseconds(10000));
  }
  int Count() const { return *count_; }

 private:
  std::shared_ptr<int> count_;
};

// A theme colour as the web engine's computed style writes it.
std::string CssRgb(const korThemes::Color& c) {
  return "rgb(" + std::to_string(c.Red()) + ", " + std::to_string(c.Green()) + ", " + std::to_string(c.Blue()) + ")";
}

class ViewBrowserTest : public qmtest::MainWindowDocumentFixture {
 protected:
  BrowserPrompter prompter;

  void SetUp() override {
    qmSetDocumentLinks(nullptr, &prompter);
    MainWindowDocumentFixture::SetUp();
  }
  // Opens a file that stays where it is (a large cached one), its view settled.
  void OpenInPlace(const std::string& path) {
    doc = dynamic_cast<qmDocument*>(manager->CreateDocument(wxString::FromUTF8(path), qmDocManager::kSilent));
    ASSERT_NE(doc, nullptr);
    qmtest::Settle(300);
    view = dynamic_cast<qmView*>(doc->GetFirstView());
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    MainWindowDocumentFixture::TearDown();
    qmSetDocumentLinks(nullptr, nullptr);
  }
  // A command as the menu sends it, without running the event loop after it (a page's loaded
  // event must not pass before the test listens for it).
  void Send(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(command);
  }
  // Waits for the loaded event of `v`'s web view (bound at once after it was made), then
  // answers the value of a script on the page; "<no page>" when none came.
  static std::string LoadedPage(qmView* v, const std::string& script = "document.body.innerText") {
    wxWebView* web = v ? v->GetBrowserViewCtrl() : nullptr;
    if (!web) return "<no web view>";
    bool loaded = false;
    web->Bind(kor::WebViewLoadedEvent(), [&loaded](wxWebViewEvent& e) {
      if (e.GetURL() != "about:blank") loaded = true;
      e.Skip();
    });
    if (!qmtest::RunLoopUntil([&] { return loaded; }, std::chrono::milliseconds(30000))) return "<no page>";
    return Script(web, script);
  }
  static std::string Script(wxWebView* web, const std::string& script) {
    wxString out;
    if (!web->RunScript(wxString::FromUTF8(script), &out)) return "<script failed>";
    return std::string(out.utf8_str());
  }
  unsigned Pane() const { return view->GetActivePaneId(); }
};

}  // namespace

TEST_F(ViewBrowserTest, TogglingShowsThePageOverTheTabAndThenTheTextWithOneCaret) {
  const std::string html = "<html><body><h1 id=\"t\">Caf\xc3\xa9 \xe2\x82\xac</h1><p>second</p></body></html>\n";
  OpenDoc(html, "a page.html");
  const std::string path = dir + "/a page.html";
  const DiskState before = OnDisk(path);
  view->AddCaret(5, 5, true);
  ASSERT_EQ(view->GetNumCarets(), 2);
  qmTextCtrl* ctrl = view->GetTextCtrl();
  ASSERT_NE(ctrl, nullptr);

  Send(ID_BROWSER_MODE);
  EXPECT_TRUE(view->IsBrowserView());
  EXPECT_FALSE(ctrl->IsShown());
  wxWebView* web = view->GetBrowserViewCtrl();
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->GetParent(), view->GetChildFrame());
  EXPECT_EQ(web->GetName(), "wxWebView");
  EXPECT_EQ(web->GetPosition(), wxPoint(0, 0));
  EXPECT_EQ(web->GetSize(), view->GetChildFrame()->GetClientSize());
  EXPECT_EQ(LoadedPage(view), "Caf\xc3\xa9 \xe2\x82\xac\n\nsecond");
  // The page's address is the file's, its blank as "%20".
  EXPECT_EQ(Script(web, "document.baseURI"), "file://" + dir + "/a%20page.html");
  // The page follows the tab's size.
  view->GetChildFrame()->SetSize(view->GetChildFrame()->GetSize() - wxSize(40, 30));
  qmtest::Settle(100);
  EXPECT_EQ(web->GetSize(), view->GetChildFrame()->GetClientSize());

  Send(ID_BROWSER_MODE);
  qmtest::Settle(50);
  EXPECT_FALSE(view->IsBrowserView());
  EXPECT_EQ(view->GetBrowserViewCtrl(), nullptr);
  EXPECT_TRUE(ctrl->IsShown());
  EXPECT_EQ(view->GetNumCarets(), 1);
  wxWindowList children = view->GetChildFrame()->GetChildren();
  for (wxWindow* child : children) EXPECT_EQ(child->GetName() == "wxWebView", false);
  // Nothing was written to the file.
  EXPECT_TRUE(OnDisk(path) == before);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(ViewBrowserTest, RefreshShowsTheEditsOfAnotherViewAndIsNothingWhileOff) {
  OpenDoc("<p>old text</p>\n", "r.html");
  const std::string path = dir + "/r.html";
  const DiskState before = OnDisk(path);
  EXPECT_FALSE(view->OnBrowserRefresh());
  EXPECT_FALSE(view->IsBrowserView());
  EXPECT_EQ(view->GetBrowserViewCtrl(), nullptr);

  ASSERT_TRUE(view->OnBrowserMode());
  EXPECT_EQ(LoadedPage(view), "old text");
  // A second window of the document, its text edited there and not saved.
  Send(ID_WINDOW_NEW);
  qmtest::Settle(200);
  ASSERT_EQ(doc->GetViews().GetCount(), 2u);
  auto* second = dynamic_cast<qmView*>(doc->GetViews().GetLast()->GetData());
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(manager->GetCurrentView(), second);
  second->SetSelectPos(3, 6, true, false, true, false, false);
  for (wchar_t ch : std::wstring(L"new")) {
    wxKeyEvent typed(wxEVT_CHAR);
    typed.m_uniChar = ch;
    typed.m_keyCode = ch;
    typed.SetEventObject(second->GetTextCtrl());
    second->OnCharPane(typed);
  }
  ASSERT_TRUE(doc->IsModified());

  Send(ID_BROWSER_REFRESH);
  EXPECT_TRUE(view->IsBrowserView());
  EXPECT_FALSE(second->IsBrowserView());
  EXPECT_EQ(second->GetBrowserViewCtrl(), nullptr);
  EXPECT_NE(view->GetBrowserViewCtrl(), nullptr);
  EXPECT_EQ(LoadedPage(view), "new text");
  EXPECT_EQ(manager->GetCurrentView(), second);
  // The edit is in the working copy only.
  EXPECT_TRUE(OnDisk(path) == before);
}

TEST_F(ViewBrowserTest, APageInALegacyEncodingIsDecodedByIt) {
  if (!qmtest::HaveProgram("iconv")) GTEST_SKIP() << "no iconv";
  const std::string text = "<p>Pr\xc3\xa9" "face: 5 \xe2\x82\xac</p>\n";
  const std::string latin9 = dir + "/in.txt";
  qmtest::WriteFile(latin9, text);
  const qmtest::RunResult r = qmtest::Run({"iconv", "-f", "UTF-8", "-t", "ISO-8859-15", latin9});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.out.find('\xa4'), r.out.size() - 6);  // the euro sign, which ISO-8859-1 reads as another
  // The file was last shown in ISO-8859-15: it opens in it again.
  const std::string path = dir + "/legacy.html";
  FILESTATE state;
  state.encoding = GetEncodingIdFromCommonName("ISO-8859-15");
  ASSERT_NE(state.encoding, qmENCODING_NONE);
  state.fileSize = (long long)r.out.size();
  qmConfig::Instance()->fileState[wxString::FromUTF8(path)] = state;
  OpenDoc(r.out, "legacy.html");
  ASSERT_EQ(doc->GetEncoding(), state.encoding);
  view->OnBrowserMode();
  EXPECT_EQ(LoadedPage(view), "Pr\xc3\xa9" "face: 5 \xe2\x82\xac");
}

TEST_F(ViewBrowserTest, RelativeAddressesOfThePageResolveBesideTheFile) {
  const std::string logo = "/usr/share/gitweb/static/git-logo.png";
  if (qmtest::ReadFile(logo).empty()) GTEST_SKIP() << "no picture to show";
  qmtest::WriteFile(dir + "/logo.png", qmtest::ReadFile(logo));
  OpenDoc("<img id=\"i\" src=\"logo.png\">\n", "pic.html");
  view->OnBrowserMode();
  wxWebView* web = view->GetBrowserViewCtrl();
  ASSERT_NE(web, nullptr);
  ASSERT_NE(LoadedPage(view, "1"), "<no page>");
  std::string width;
  qmtest::RunLoopUntil([&] { return (width = Script(web, "document.getElementById('i').naturalWidth")) != "0"; },
                       std::chrono::milliseconds(10000));
  EXPECT_EQ(width, "72");
}

TEST_F(ViewBrowserTest, AFileClosedInTheBrowserViewReopensInIt) {
  OpenDoc("<p>kept</p>\n", "s.html");
  const std::string path = dir + "/s.html";
  const DiskState before = OnDisk(path);
  view->OnBrowserMode();
  ASSERT_NE(view->GetBrowserViewCtrl(), nullptr);
  // Closed at once, while its page may still be loading.
  ASSERT_TRUE(manager->CloseDocuments(true));
  qmtest::Settle(200);
  const auto state = qmConfig::Instance()->fileState.find(wxString::FromUTF8(path));
  ASSERT_NE(state, qmConfig::Instance()->fileState.end());
  EXPECT_TRUE(state->second.browserView);
  EXPECT_TRUE(OnDisk(path) == before);

  doc = qmtest::OpenThroughWindow(*frame, *manager, path);
  ASSERT_NE(doc, nullptr);
  view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsBrowserView());
  wxWebView* web = view->GetBrowserViewCtrl();
  ASSERT_NE(web, nullptr);
  EXPECT_FALSE(view->GetTextCtrl()->IsShown());
  // Its page was made while the file opened, so its loaded event may have passed already.
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return Script(web, "document.body.innerText") == "kept"; },
                                   std::chrono::milliseconds(30000)));
  // Turned off and closed: it opens with its text next time.
  view->OnBrowserMode();
  ASSERT_TRUE(manager->CloseDocuments(true));
  qmtest::Settle(100);
  EXPECT_FALSE(qmConfig::Instance()->fileState[wxString::FromUTF8(path)].browserView);
  EXPECT_TRUE(OnDisk(path) == before);
}

TEST_F(ViewBrowserTest, AHugeFileShowsItsBeginningWithoutHangingTheEditor) {
  // 40 MB of a licence text, a paragraph a line, beyond what the page takes.
  const std::string license = qmtest::ReadFile("/usr/share/common-licenses/GPL-3");
  ASSERT_FALSE(license.empty());
  const std::string path = qmtest::CachedFile("browser-gpl3x40mb.html", [&](const std::string& tmp) {
    std::string page;
    for (size_t a = 0, b; a < license.size(); a = b + 1) {
      b = std::min(license.find('\n', a), license.size());
      page += "<p>" + license.substr(a, b - a) + "</p>\n";
    }
    std::string all;
    while ((long long)all.size() < 40LL << 20) all += page;
    qmtest::WriteFile(tmp, all);
  });
  OpenInPlace(path);
  if (HasFatalFailure()) return;
  const DiskState before = OnDisk(path);

  // On, and off again while the page loads: neither waits for the file or the page. The
  // status bar says at once that the page holds the file's beginning only (later status updates
  // may replace the message while the page loads).
  for (int round = 0; round < 2; ++round) {
    const auto start = std::chrono::steady_clock::now();
    view->OnBrowserMode();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(frame->GetQmStatusBar()->GetStatusText(qmSB_MESSAGE),
              "The browser view shows the first 16 MB of the file only.");
    if (round == 1) break;
    const auto off = std::chrono::steady_clock::now();
    view->OnBrowserMode();
    EXPECT_LT(std::chrono::steady_clock::now() - off, std::chrono::seconds(2));
    EXPECT_EQ(view->GetBrowserViewCtrl(), nullptr);
  }
  const std::string length = LoadedPage(view, "document.documentElement.textContent.length");
  ASSERT_NE(length, "<no page>");
  EXPECT_LE(std::stoll(length), qmBrowserPageLimit);
  EXPECT_GT(std::stoll(length), qmBrowserPageLimit / 2);
  EXPECT_NE(Log().find("browser view: only the first"), std::string::npos);
  view->OnBrowserMode();
  EXPECT_EQ(view->GetBrowserViewCtrl(), nullptr);
  EXPECT_TRUE(OnDisk(path) == before);
}

TEST_F(ViewBrowserTest, AFewMegabytesOfPlainTextShowAsTheyStandInSeconds) {
  // A short text first: its empty first line, its blanks and its brackets as they are.
  OpenDoc("\n  a <b>not bold</b> & c\n", "short.txt");
  ASSERT_TRUE(view->OnBrowserMode());
  EXPECT_EQ(LoadedPage(view, "document.querySelector('pre').textContent"), "\n  a <b>not bold</b> & c\n");
  EXPECT_EQ(Script(view->GetBrowserViewCtrl(), "String(document.getElementsByTagName('b').length)"), "0");
  view->OnBrowserMode();
  ASSERT_TRUE(manager->CloseDocuments(true));
  qmtest::Settle(100);

  // The system's licence texts, one after another to 4 MB: "<name of author>", "<year>" and
  // addresses in angle brackets that read as HTML would open elements never closed.
  std::string seed;
  for (const char* name : {"GPL-3", "LGPL-2.1", "Apache-2.0", "MPL-2.0", "GFDL-1.3", "Artistic", "BSD"})
    seed += qmtest::ReadFile(std::string("/usr/share/common-licenses/") + name);
  ASSERT_NE(seed.find("<name of author>"), std::string::npos);
  const std::string path = qmtest::CachedFile("browser-licenses4mb.txt", [&](const std::string& tmp) {
    std::string all;
    while (all.size() < (4u << 20)) all += seed;
    qmtest::WriteFile(tmp, all);
  });
  const std::string text = qmtest::ReadFile(path);
  OpenInPlace(path);
  if (HasFatalFailure()) return;
  const DiskState before = OnDisk(path);

  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(view->OnBrowserMode());
  // Loaded and laid out.
  const std::string height = LoadedPage(view, "document.body.scrollHeight");
  ASSERT_NE(height, "<no page>");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_GT(std::stoll(height), 100000);
  // Every character of the text is on the page, the angle brackets with the words in them.
  wxWebView* web = view->GetBrowserViewCtrl();
  EXPECT_EQ(Script(web, "String(document.body.textContent.length)"),
            std::to_string(wxString::FromUTF8(text.data(), text.size()).length()));
  EXPECT_EQ(Script(web, "document.body.textContent.substr(0, 200)"), text.substr(0, 200));
  EXPECT_EQ(Script(web, "String(document.body.textContent.split('<name of author>').length - 1)"),
            std::to_string([&] {
              size_t n = 0;
              for (size_t at = text.find("<name of author>"); at != std::string::npos;
                   at = text.find("<name of author>", at + 1))
                ++n;
              return n;
            }()));
  view->OnBrowserMode();
  EXPECT_EQ(view->GetBrowserViewCtrl(), nullptr);
  EXPECT_TRUE(OnDisk(path) == before);
}

TEST_F(ViewBrowserTest, ATextShowsInTheThemesColoursAndAPageOfTheUsersAsItIs) {
  BrowserThemes themes;
  OpenDoc("int main(void) { return 1 < 2; }\n", "main.c");
  qmDocument* text = doc;
  qmView* textView = view;
  OpenDoc("<html><body><p>the user's own</p></body></html>\n", "own.html");
  qmView* pageView = view;
  const std::string colours =
      "getComputedStyle(document.documentElement).backgroundColor + ' / ' + getComputedStyle(document.body).color";
  for (const char* name : {korThemes::ThemeLibrary::MIDNIGHT, korThemes::ThemeLibrary::MODERN_LIGHT}) {
    SCOPED_TRACE(name);
    const korThemes::Theme* theme = themes.Use(name);
    ASSERT_NE(theme, nullptr);
    const korThemes::ColorBgFg& plain = theme->editor.plainText;
    ASSERT_NE(plain.background, plain.foreground);
    // The text wrapped into a page of the editor's: the colours its text control paints with.
    ASSERT_TRUE(textView->OnBrowserMode());
    EXPECT_EQ(LoadedPage(textView, colours), CssRgb(plain.background) + " / " + CssRgb(plain.foreground));
    EXPECT_EQ(Script(textView->GetBrowserViewCtrl(), "document.querySelector('pre').textContent"),
              "int main(void) { return 1 < 2; }\n");
    // A page of the user's keeps the web engine's own colours, whatever the theme.
    ASSERT_TRUE(pageView->OnBrowserMode());
    EXPECT_EQ(LoadedPage(pageView, colours), "rgba(0, 0, 0, 0) / rgb(0, 0, 0)");
    EXPECT_EQ(Script(pageView->GetBrowserViewCtrl(), "String(document.getElementsByTagName('style').length)"), "0");
    textView->OnBrowserMode();
    pageView->OnBrowserMode();
  }

  // A theme switch reaches the text page shown, which keeps its place, and leaves the user's
  // page as it is.
  const korThemes::Theme* dark = themes.Use(korThemes::ThemeLibrary::MIDNIGHT);
  ASSERT_NE(dark, nullptr);
  ASSERT_TRUE(textView->OnBrowserMode());
  EXPECT_EQ(LoadedPage(textView, colours), CssRgb(dark->editor.plainText.background) + " / " +
                                               CssRgb(dark->editor.plainText.foreground));
  ASSERT_TRUE(pageView->OnBrowserMode());
  EXPECT_NE(LoadedPage(pageView, "1"), "<no page>");
  wxWebView* web = textView->GetBrowserViewCtrl();
  Script(web, "document.querySelector('pre').textContent += 'a line\\n'.repeat(400); window.scrollTo(0, 300); 1");
  ASSERT_EQ(Script(web, "String(window.scrollY)"), "300");
  const ScriptResults results(web);
  int expectedResults = 0;
  for (const char* name : {korThemes::ThemeLibrary::MODERN_LIGHT, korThemes::ThemeLibrary::MIDNIGHT}) {
    SCOPED_TRACE(name);
    const korThemes::Theme* theme = themes.Use(name);
    ASSERT_NE(theme, nullptr);
    frame->ApplyNewTheme();
    ASSERT_TRUE(results.WaitFor(++expectedResults));
    EXPECT_EQ(Script(web, colours),
              CssRgb(theme->editor.plainText.background) + " / " + CssRgb(theme->editor.plainText.foreground));
    EXPECT_EQ(Script(web, "String(window.scrollY)"), "300");
    EXPECT_EQ(Script(pageView->GetBrowserViewCtrl(), colours), "rgba(0, 0, 0, 0) / rgb(0, 0, 0)");
  }
  textView->OnBrowserMode();
  pageView->OnBrowserMode();

  // Switched while the page loads: the page, made in the theme before, has the new one once
  // it is there.
  ASSERT_TRUE(textView->OnBrowserMode());
  web = textView->GetBrowserViewCtrl();
  ASSERT_NE(web, nullptr);
  bool loaded = false;
  web->Bind(kor::WebViewLoadedEvent(), [&loaded](wxWebViewEvent& e) {
    loaded = loaded || e.GetURL() != "about:blank";
    e.Skip();
  });
  const ScriptResults early(web);
  const korThemes::Theme* light = themes.Use(korThemes::ThemeLibrary::MODERN_LIGHT);
  ASSERT_NE(light, nullptr);
  frame->ApplyNewTheme();
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return loaded; }, std::chrono::milliseconds(30000)));
  // The switch's script, and the loaded page's when the first came before the page.
  ASSERT_TRUE(early.WaitFor(1));
  qmtest::Settle(500);
  EXPECT_EQ(Script(web, colours),
            CssRgb(light->editor.plainText.background) + " / " + CssRgb(light->editor.plainText.foreground));
  textView->OnBrowserMode();
  EXPECT_FALSE(text->IsModified());
  // The themed objects (also those beyond the window) back in the theme the test began with.
  themes.Reset();
  frame->ApplyNewTheme();
}

// A new document has no file: its text page loads at "about:blank", as the blank page before it
// does. A theme switched while the page loads reaches the page all the same, in both directions.
TEST_F(ViewBrowserTest, ANewDocumentsPageTakesAThemeSwitchedWhileItLoads) {
  BrowserThemes themes;
  doc = dynamic_cast<qmDocument*>(manager->CreateDocument(wxString(), qmDocManager::kNew));
  ASSERT_NE(doc, nullptr);
  qmtest::Settle(200);
  view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  for (wchar_t ch : std::wstring(L"unsaved")) {
    wxKeyEvent typed(wxEVT_CHAR);
    typed.m_uniChar = ch;
    typed.m_keyCode = ch;
    typed.SetEventObject(view->GetTextCtrl());
    view->OnCharPane(typed);
  }
  const std::string colours = "document.querySelector('pre') ? getComputedStyle(document.documentElement).backgroundColor + "
                              "' / ' + getComputedStyle(document.body).color + ' / ' + document.body.innerText : 'blank'";
  const struct {
    const char* made;
    const char* switched;
  } cases[] = {{korThemes::ThemeLibrary::MIDNIGHT, korThemes::ThemeLibrary::MODERN_LIGHT},
               {korThemes::ThemeLibrary::MODERN_LIGHT, korThemes::ThemeLibrary::MIDNIGHT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.switched);
    ASSERT_NE(themes.Use(c.made), nullptr);
    frame->ApplyNewTheme();
    ASSERT_TRUE(view->OnBrowserMode());
    wxWebView* web = view->GetBrowserViewCtrl();
    ASSERT_NE(web, nullptr);
    const korThemes::Theme* theme = themes.Use(c.switched);
    ASSERT_NE(theme, nullptr);
    frame->ApplyNewTheme();
    const std::string want = CssRgb(theme->editor.plainText.background) + " / " +
                             CssRgb(theme->editor.plainText.foreground) + " / unsaved";
    std::string shown;
    qmtest::RunLoopUntil([&] { return (shown = Script(web, colours)) == want; }, std::chrono::milliseconds(15000));
    EXPECT_EQ(shown, want);
    view->OnBrowserMode();
  }
  EXPECT_TRUE(doc->IsModified());
  themes.Reset();
  frame->ApplyNewTheme();
}

// A zero byte does not end the page: a page of the user's and a text page show what follows it,
// the zero byte as the sign drawn as other control characters are, and the file stays as it is.
TEST_F(ViewBrowserTest, APageShowsWhatFollowsAZeroByte) {
  const std::string sign = qmBrowserZeroByteSign;
  const struct {
    const char* name;
    std::string bytes, script, shown;
  } cases[] = {
      {"zero.html", std::string("<p>before</p>\0<p>after \x01</p>\n", 29), "document.body.textContent",
       "before" + sign + "after \x01\n"},
      {"zero.txt", std::string("a < b\0next\0", 11), "document.querySelector('pre').textContent",
       "a < b" + sign + "next" + sign},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenDoc(c.bytes, c.name);
    const DiskState before = OnDisk(dir + "/" + c.name);
    ASSERT_TRUE(view->OnBrowserMode());
    EXPECT_EQ(LoadedPage(view, c.script), c.shown);
    view->OnBrowserMode();
    EXPECT_TRUE(OnDisk(dir + "/" + c.name) == before);
  }
}

// With the browser view on, the page takes the keyboard focus whenever its tab comes to the front
// (not the hidden text beneath it), and the window's command keys work from the page as from the
// text, at once: Control+Tab goes to the other file and back to the page, round after round,
// each time making the file reached the most recent one, also after a click into the page. The
// keys that edit in a page (a field of the user's page) stay with it and run no command; a key
// the window does not bind runs none either. Neither file changes.
TEST_F(ViewBrowserTest, WindowKeysWorkWhileThePageHasTheFocus) {
  OpenDoc("plain text\n", "other.txt");
  qmDocument* textDoc = doc;
  wxWindow* textTab = view->GetChildFrame();
  OpenDoc("<html><body><p>page</p><input id=\"f\" value=\"v\"></body></html>\n", "page.html");
  wxWindow* pageTab = view->GetChildFrame();
  const DiskState textBefore = OnDisk(dir + "/other.txt"), pageBefore = OnDisk(dir + "/page.html");
  Send(ID_BROWSER_MODE);
  ASSERT_EQ(LoadedPage(view, "document.getElementById('f').value"), "v");
  wxWebView* web = view->GetBrowserViewCtrl();
  auto* native = static_cast<GtkWidget*>(web->GetNativeBackend());
  qmtest::Settle(300);
  const wxAcceleratorTable keep = *frame->GetAcceleratorTable();
  constexpr int kBound = 4251;
  wxAcceleratorEntry keys[] = {{wxACCEL_CTRL, WXK_TAB, ID_PREVACTIVEDOCUMENT},
                               {wxACCEL_CTRL | wxACCEL_SHIFT, WXK_F5, kBound},
                               {wxACCEL_CTRL, 'C', ID_EDIT_COPY},
                               {wxACCEL_CTRL, 'V', ID_EDIT_PASTE}};
  frame->SetAcceleratorTable(wxAcceleratorTable(4, keys));
  std::vector<int> commands;
  const auto record = [&](wxCommandEvent& e) {
    commands.push_back(e.GetId());
    e.Skip();
  };
  frame->Bind(wxEVT_MENU, record);
  kor::AuiMDIClientWindow* client = frame->GetClientWindow();
  const auto front = [&] { return client->GetPage(static_cast<size_t>(client->GetSelection())); };
  const auto pageFocused = [&] { return gtk_widget_has_focus(native) != FALSE; };
  qmtest::KeysToWindow keysToWindow(frame);
  wxUIActionSimulator sim;
  const auto controlTab = [&](wxWindow* to) {
    sim.KeyDown(WXK_CONTROL);
    sim.Char(WXK_TAB, wxMOD_CONTROL);
    sim.KeyUp(WXK_CONTROL);
    EXPECT_TRUE(qmtest::RunLoopUntil([&] { return front() == to; }, std::chrono::milliseconds(3000)));
    qmtest::Settle(300);
    EXPECT_EQ(front(), to);
    ASSERT_FALSE(frame->GetLastActiveFrames().empty());
    EXPECT_EQ(frame->GetLastActiveFrames().back(), to);
  };
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    if (round == 2) {
      // A click into the page gives the focus to the engine's own widget.
      gtk_widget_grab_focus(native);
      qmtest::Settle(200);
    }
    ASSERT_EQ(front(), pageTab);
    EXPECT_TRUE(pageFocused());
    controlTab(textTab);
    controlTab(pageTab);
    EXPECT_TRUE(pageFocused());
    if (round == 0) qmtest::ScreenshotIfAsked();
  }
  // Another bound key runs its command once; the page's copy and paste keys and an unbound key
  // run none.
  commands.clear();
  ASSERT_TRUE(pageFocused());
  sim.Char(WXK_F5, wxMOD_CONTROL | wxMOD_SHIFT);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return !commands.empty(); }, std::chrono::milliseconds(3000)));
  sim.Char(WXK_DOWN);
  sim.Char('c', wxMOD_CONTROL);
  sim.Char('v', wxMOD_CONTROL);
  qmtest::Settle(500);
  EXPECT_EQ(commands, std::vector<int>{kBound});
  EXPECT_EQ(front(), pageTab);
  frame->Unbind(wxEVT_MENU, record);
  frame->SetAcceleratorTable(keep);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_FALSE(textDoc->IsModified());
  EXPECT_TRUE(OnDisk(dir + "/other.txt") == textBefore);
  EXPECT_TRUE(OnDisk(dir + "/page.html") == pageBefore);
}

// After a click into the page the Control of a chord is pressed on the page. When the chord runs
// a window command that leaves the focus there, the release of that Control ends the chord for
// the window (the Control+Tab walk ends at it) and reaches the page as well, which saw its press.
// A chord the page keeps (its Copy) stays the page's whole: the window sees none of it.
TEST_F(ViewBrowserTest, TheReleaseOfACommandsControlReachesTheWindowAndThePage) {
  OpenDoc("<html><body><p>page</p><script>var keys = [];"
          "addEventListener('keydown', e => keys.push('down ' + e.key));"
          "addEventListener('keyup', e => keys.push('up ' + e.key));</script></body></html>\n",
          "keys.html");
  const DiskState before = OnDisk(dir + "/keys.html");
  Send(ID_BROWSER_MODE);
  ASSERT_EQ(LoadedPage(view, "typeof keys"), "object");
  wxWebView* web = view->GetBrowserViewCtrl();
  auto* native = static_cast<GtkWidget*>(web->GetNativeBackend());
  qmtest::Settle(300);
  const wxAcceleratorTable keep = *frame->GetAcceleratorTable();
  constexpr int kBound = 4252;
  wxAcceleratorEntry keys[] = {{wxACCEL_CTRL, WXK_F5, kBound}, {wxACCEL_CTRL, 'C', ID_EDIT_COPY}};
  frame->SetAcceleratorTable(wxAcceleratorTable(2, keys));
  std::vector<int> commands;
  const auto record = [&](wxCommandEvent& e) {
    commands.push_back(e.GetId());
    e.Skip();
  };
  frame->Bind(wxEVT_MENU, record);
  // The key releases of Control the window's key handling sees (the application's filter).
  class ControlReleases : public wxEventFilter {
   public:
    ControlReleases() { wxEvtHandler::AddFilter(this); }
    ~ControlReleases() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
      if (event.GetEventType() == wxEVT_KEY_UP && static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_CONTROL)
        ++count;
      return Event_Skip;
    }
    int count = 0;
  } releases;
  const struct {
    const char* chord;
    int key;
    std::vector<int> commands;
    int windowReleases;
  } cases[] = {{"a window command", WXK_F5, {kBound}, 1}, {"the page's copy", 'C', {}, 0}};
  wxUIActionSimulator sim;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chord);
    // A click into the page gives the focus to the engine's own widget.
    gtk_widget_grab_focus(native);
    qmtest::Settle(200);
    ASSERT_TRUE(gtk_widget_has_focus(native));
    ASSERT_EQ(Script(web, "keys = []; 'cleared'"), "cleared");
    commands.clear();
    releases.count = 0;
    sim.KeyDown(WXK_CONTROL);
    sim.KeyDown(c.key);
    sim.KeyUp(c.key);
    sim.KeyUp(WXK_CONTROL);
    std::string seen;
    qmtest::RunLoopUntil([&] { return (seen = Script(web, "keys.join(', ')")).find("up Control") != std::string::npos; },
                         std::chrono::milliseconds(3000));
    qmtest::Settle(300);
    EXPECT_EQ(commands, c.commands);
    EXPECT_EQ(releases.count, c.windowReleases);
    // The page saw the Control go down and come up again, the last of its keys.
    seen = Script(web, "keys.join(', ')");
    EXPECT_EQ(seen.rfind("down Control", 0), 0u) << seen;
    EXPECT_EQ(seen.size() >= 10 ? seen.substr(seen.size() - 10) : seen, "up Control") << seen;
    EXPECT_TRUE(gtk_widget_has_focus(native));
  }
  frame->Unbind(wxEVT_MENU, record);
  frame->SetAcceleratorTable(keep);
  view->OnBrowserMode();
  EXPECT_FALSE(doc->IsModified());
  EXPECT_TRUE(OnDisk(dir + "/keys.html") == before);
}
