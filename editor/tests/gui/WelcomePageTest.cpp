// The welcome page: its built-in files as published for a language and the start-up setting,
// the document that publishes them once, its tab and web view, and what the page's signals and
// navigations do in the editor.
#include <wx/mimetype.h>
#include <dlfcn.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/uiaction.h>
#include <wx/webview.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "commandid.h"
#include "korWebView.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmEventRecords.h"
#include "qmMainDocRules.h"
#include "qmMain.h"
#include "qmWelcomePageDoc.h"
#include "qmWelcomePageText.h"
#include "qmWelcomePageView.h"

namespace {

// The bytes of a file of the toolkit's file system; empty when it cannot be opened.
std::string WelcomeFsBytes(const wxString& location) {
  wxFileSystem fs;
  std::unique_ptr<wxFSFile> file(fs.OpenFile(location));
  if (!file || !file->GetStream()) return std::string();
  std::string bytes;
  char buffer[4096];
  wxInputStream* in = file->GetStream();
  while (in->Read(buffer, sizeof buffer).LastRead() > 0) bytes.append(buffer, in->LastRead());
  return bytes;
}

std::string WelcomeFsType(const wxString& location) {
  wxFileSystem fs;
  std::unique_ptr<wxFSFile> file(fs.OpenFile(location));
  return file ? std::string(file->GetMimeType().utf8_str()) : std::string();
}

size_t WelcomeCount(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// True when the web view module (with the web engine it brings) is loaded in this process.
bool WebViewModuleLoaded() {
  void* handle = dlopen(static_cast<const char*>(kor::WebViewModulePath().utf8_str()), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

// Counts the errors logged while it lives.
class WelcomeLogErrors : public wxLog {
 public:
  WelcomeLogErrors() : old_(wxLog::SetActiveTarget(this)) {}
  ~WelcomeLogErrors() override { wxLog::SetActiveTarget(old_); }
  int errors = 0;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override {
    if (level <= wxLOG_Error) ++errors;
    (void)msg;
    (void)info;
  }

 private:
  wxLog* old_;
};

// The image handlers the pictures need, taken away again when they were added here.
class WelcomeImageHandlers {
 public:
  WelcomeImageHandlers() {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) {
      wxImage::AddHandler(new wxPNGHandler);
      png_ = true;
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) {
      wxImage::AddHandler(new wxJPEGHandler);
      jpeg_ = true;
    }
  }
  ~WelcomeImageHandlers() {
    if (png_) wxImage::RemoveHandler("PNG file");
    if (jpeg_) wxImage::RemoveHandler("JPEG file");
  }

 private:
  bool png_ = false, jpeg_ = false;
};

}  // namespace

// The files published without a type of their own get the type the toolkit's lookup by
// extension would give them (the system's type table), without the program reading that table.
TEST(WelcomePageFiles, FilesWithoutATypeGetTheTypeOfTheirExtension) {
  size_t typed = 0;
  for (const qmWelcomePageFile& file : qmWelcomePageDoc::BuildPageFiles(1, 0)) {
    if (!file.type.empty()) continue;
    SCOPED_TRACE(file.name);
    const wxString type = qmWelcomePageTypeByExtension(file.name);
    EXPECT_FALSE(type.empty());
    std::unique_ptr<wxFileType> byExtension(wxTheMimeTypesManager->GetFileTypeFromExtension(file.name.AfterLast('.')));
    wxString system;
    if (byExtension && byExtension->GetMimeType(&system)) {
      EXPECT_EQ(type, system);
    }
    ++typed;
  }
  EXPECT_EQ(typed, 3u);
  EXPECT_EQ(qmWelcomePageTypeByExtension("images/a.png"), "");
}

TEST(WelcomePageFiles, PublishedInOrderWithTheirTypesAndPictures) {
  const std::vector<qmWelcomePageFile> files = qmWelcomePageDoc::BuildPageFiles(1, 0);
  const struct {
    const char* name;
    const char* type;
    int width, height;  // pictures only
  } rows[] = {
      {"korwelcome.html", "", 0, 0},          {"style.css", "text/css", 0, 0},
      {"js/arrange.js", "", 0, 0},            {"js/localize.js", "", 0, 0},
      {"images/ar-bull.png", "image/png", 7, 9},     {"images/bolt.png", "image/png", 10, 18},
      {"images/col1_img.png", "image/png", 846, 512}, {"images/col2_img.png", "image/png", 846, 512},
      {"images/col3_img.png", "image/png", 545, 331}, {"images/icon-qm.png", "image/png", 78, 78},
      {"images/help.png", "image/png", 24, 25},      {"images/main-bg.jpg", "image/jpeg", -1, -1},
  };
  ASSERT_EQ(files.size(), sizeof rows / sizeof rows[0]);
  WelcomeImageHandlers handlers;
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(files[i].name, rows[i].name);
    EXPECT_EQ(files[i].type, rows[i].type);
    EXPECT_FALSE(files[i].bytes.empty());
    EXPECT_FALSE(qmWelcomePageResourceBytes(static_cast<qmWelcomePageResource>(i)).empty());
    if (rows[i].width == 0) continue;
    // The pictures are published as they are built in, and each is a picture of its size.
    EXPECT_EQ(files[i].bytes, qmWelcomePageResourceBytes(static_cast<qmWelcomePageResource>(i)));
    wxMemoryInputStream in(files[i].bytes.data(), files[i].bytes.size());
    wxImage image(in, rows[i].width < 0 ? wxBITMAP_TYPE_JPEG : wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    if (rows[i].width > 0) {
      EXPECT_EQ(image.GetWidth(), rows[i].width);
      EXPECT_EQ(image.GetHeight(), rows[i].height);
    }
  }
  EXPECT_EQ(qmWelcomePageResourceBytes(qmKORR_WELCOME_PAGE_COUNT), "");
  // The style sheet goes out unchanged; the localized texts keep their byte-order mark.
  EXPECT_EQ(files[1].bytes, qmWelcomePageResourceBytes(qmKORR_WELCOME_PAGE_CSS_STYLE));
  EXPECT_EQ(files[3].bytes.substr(0, 3), "\xEF\xBB\xBF");
}

TEST(WelcomePageFiles, PageScriptsAndTextsAreAdaptedForTheLanguageAndTheSetting) {
  const struct {
    int language;
    const char* code;
  } languages[] = {{0, "de"}, {1, "en"}, {2, "es"}, {3, "fr"}, {4, "it"},
                   {5, "jp"}, {6, "ko"}, {7, "ch"}, {8, "cht"}, {42, "en"}};
  for (const auto& l : languages) {
    SCOPED_TRACE(l.code);
    const std::vector<qmWelcomePageFile> files = qmWelcomePageDoc::BuildPageFiles(l.language, 1);
    ASSERT_EQ(files.size(), size_t(qmKORR_WELCOME_PAGE_COUNT));
    const std::string& arrange = files[qmKORR_WELCOME_PAGE_JS_ARRANGE].bytes;
    EXPECT_EQ(arrange.find("getParam('ln')"), std::string::npos);
    const std::string builtIn = qmWelcomePageResourceBytes(qmKORR_WELCOME_PAGE_JS_ARRANGE);
    const std::string quoted = std::string("'") + l.code + "'";
    EXPECT_EQ(WelcomeCount(arrange, quoted), WelcomeCount(builtIn, quoted) + WelcomeCount(builtIn, "getParam('ln')"));
    EXPECT_EQ(WelcomeCount(builtIn, "getParam('ln')"), 1u);
  }

  std::vector<wxString> targets;
  const std::vector<qmWelcomePageFile> ticked = qmWelcomePageDoc::BuildPageFiles(1, 0, &targets);
  const std::vector<qmWelcomePageFile> cleared = qmWelcomePageDoc::BuildPageFiles(1, 1);
  const std::string& page = ticked[qmKORR_WELCOME_PAGE_HTML].bytes;
  // Every script, picture and the style sheet the page names comes from the memory files.
  for (const char* address : {"\"memory:style.css\"", "\"memory:js/localize.js\"", "\"memory:js/arrange.js\"",
                              "\"memory:images/icon-qm.png\"", "\"memory:images/col1_img.png\"",
                              "\"memory:images/col2_img.png\""})
    EXPECT_EQ(WelcomeCount(page, address), 1u) << address;
  EXPECT_EQ(WelcomeCount(page, "src=\"images/"), 0u);
  EXPECT_EQ(WelcomeCount(page, "function OnHREF(i)"), 1u);
  EXPECT_EQ(WelcomeCount(page, "function OnCheck(element)"), 1u);
  EXPECT_EQ(WelcomeCount(page, "onchange=\"OnCheck(this)\" checked=\"checked\""), 1u);
  EXPECT_EQ(WelcomeCount(cleared[qmKORR_WELCOME_PAGE_HTML].bytes, "onchange=\"OnCheck(this)\""), 1u);
  EXPECT_EQ(WelcomeCount(cleared[qmKORR_WELCOME_PAGE_HTML].bytes, "checked=\"checked\""), 0u);

  // Every link of the texts signals; the footer has four in each of the nine languages, all to
  // the maker's pages.
  const std::string& texts = ticked[qmKORR_WELCOME_PAGE_JS_LOCALIZE].bytes;
  EXPECT_EQ(WelcomeCount(texts, "<a href=\"http"), 0u);
  EXPECT_EQ(WelcomeCount(texts, "<a href=\"#\" onclick=\"javascript:OnHREF(&quot;https://"), 36u);
  ASSERT_EQ(targets.size(), 36u);
  for (const wxString& target : targets) EXPECT_TRUE(target.StartsWith("https://www.quillmark.app/")) << target;
  // Each slot of the page has its text item.
  for (const char* key : {"show_at_startup", "thanks", "tips_intro", "col1_title", "col1_text", "col2_title",
                          "col2_text", "footer"}) {
    EXPECT_EQ(WelcomeCount(page, std::string("class=\"l_") + key + "\""), 1u) << key;
    EXPECT_EQ(WelcomeCount(texts, std::string("  ") + key + ": {"), 1u) << key;
  }
}

namespace {

class WelcomePageWindowTest : public qmtest::MainWindowDocumentFixture {
 protected:
  std::vector<wxString> opened;

  void SetUp() override {
    qmtest::MainWindowDocumentFixture::SetUp();
    // The application registers the memory files' handler at start-up for the whole run; it is
    // never taken away, here neither: destroying it drops every file of the memory file system.
    if (!wxFileSystem::HasHandlerForPath("memory:x")) wxFileSystem::AddHandler(new wxMemoryFSHandler);
    frame->SetAddressOpener([this](const wxString& address) {
      opened.push_back(address);
      return true;
    });
  }
  wxDocument* Welcome() {
    for (wxDocument* d : manager->GetDocumentsVector())
      if (d->GetFilename() == qmWelcomePageDocNAME) return d;
    return nullptr;
  }
  qmWelcomePageChildFrame* WelcomeFrame() {
    wxDocument* page = Welcome();
    auto* v = page ? dynamic_cast<qmWelcomePageView*>(page->GetFirstView()) : nullptr;
    return v ? v->GetChildFrame() : nullptr;
  }
  // Shows the page in a process that has not loaded the web engine and follows its load: 0 when
  // the engine loaded on its worker while the event loop went on and the page came in its web
  // view; what was seen goes to the error output.
  int LoadTheEngineAhead() {
    if (WebViewModuleLoaded()) return Report("the module was loaded before");
    wxCommandEvent command(wxEVT_MENU, ID_HELP_SHOW_WELCOME_PAGE);
    command.SetEventObject(frame);
    if (!frame->GetEventHandler()->ProcessEvent(command) || !WelcomeFrame()) return Report("no page");
    qmWelcomePageChildFrame* tab = WelcomeFrame();
    // Until the tab's first paint nothing is loaded; then the engine, while the loop turns.
    if (kor::WebViewsWaitForEngine() || kor::WebEngineLoadedAhead()) return Report("loaded before the paint");
    int turnsWhileLoading = 0;
    qmtest::RunLoopUntil(
        [&] {
          if (!kor::WebViewsWaitForEngine()) return kor::WebEngineLoadedAhead() || tab->GetWebView() != nullptr;
          ++turnsWhileLoading;
          return false;
        },
        std::chrono::milliseconds(20000));
    if (!kor::WebEngineLoadedAhead()) return Report("the engine was not loaded on the worker");
    if (!qmtest::RunLoopUntil([&] { return tab->GetWebView() != nullptr; }, std::chrono::milliseconds(20000)))
      return Report("no web view");
    wxWebView* web = tab->GetWebView();
    if (web->GetParent() != tab || wxString(web->GetClassInfo()->GetClassName()) != "wxWebViewWebKit")
      return Report("not the engine's view in the tab");
    if (!qmtest::RunLoopUntil(
            [&] {
              return web->GetCurrentURL() == "memory:korwelcome.html" && !web->IsBusy() &&
                     web->GetCurrentTitle() == "Welcome";
            },
            std::chrono::milliseconds(30000)))
      return Report("the page did not come: " + web->GetCurrentURL().ToStdString());
    // Loaded: nothing is started again.
    if (kor::LoadWebEngineAhead()) return Report("a second load");
    manager->CloseDocuments(true);
    qmtest::Settle(100);
    std::fprintf(stderr, "loaded ahead, turns while loading: %d\n", turnsWhileLoading);
    return 0;
  }
  static int Report(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    return 1;
  }
};

}  // namespace

TEST_F(WelcomePageWindowTest, OpensAsATabThatIsNeverModifiedAndPublishesItsFilesOnce) {
  WelcomeLogErrors log;
  ASSERT_TRUE(Menu(ID_HELP_SHOW_WELCOME_PAGE));
  auto* page = dynamic_cast<qmWelcomePageDoc*>(Welcome());
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(qmWelcomePageDoc::fsDataAdded);
  EXPECT_TRUE(page->GetDocumentSaved());
  EXPECT_FALSE(page->IsModified());
  EXPECT_FALSE(page->Save());
  EXPECT_FALSE(page->SaveAs());
  EXPECT_FALSE(page->Revert());
  EXPECT_FALSE(page->IsModified());
  qmWelcomePageChildFrame* tab = WelcomeFrame();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->GetTitle(), "Welcome");
  EXPECT_EQ(tab->GetView()->GetFrame(), tab);
  EXPECT_NE(frame->GetClientWindow()->FindPage(tab), -1);
  EXPECT_EQ(frame->GetLastActiveFrames().back(), tab);

  // What the memory files hold is the page as built for this run's language and one value of
  // the setting (the one of the first welcome page of the program).
  const std::string html = WelcomeFsBytes("memory:korwelcome.html");
  const int language = GetTanslationLanguage();
  const bool ticked = html.find("checked=\"checked\"") != std::string::npos;
  const std::vector<qmWelcomePageFile> built = qmWelcomePageDoc::BuildPageFiles(language, ticked ? 0 : 1);
  for (const qmWelcomePageFile& file : built) {
    SCOPED_TRACE(file.name);
    EXPECT_EQ(WelcomeFsBytes("memory:" + file.name), file.bytes);
    if (!file.type.empty()) {
      EXPECT_EQ(WelcomeFsType("memory:" + file.name), file.type);
    }
  }
  EXPECT_EQ(WelcomeFsType("memory:korwelcome.html"), "text/html");

  // A second page in the same run shows the same files, whatever the setting says now.
  qmConfig::Instance()->doNotShowTheWelcomePage = ticked ? 1 : 0;
  ASSERT_TRUE(Menu(ID_HELP_SHOW_WELCOME_PAGE));
  EXPECT_EQ(Welcome(), page);  // the open page comes forward
  tab->Close();
  qmtest::Settle(100);
  EXPECT_EQ(Welcome(), nullptr);
  for (kor::AuiMDIChildFrame* child : frame->GetLastActiveFrames()) EXPECT_NE(child, tab);
  ASSERT_TRUE(Menu(ID_HELP_SHOW_WELCOME_PAGE));
  ASSERT_NE(Welcome(), nullptr);
  EXPECT_EQ(WelcomeFsBytes("memory:korwelcome.html"), html);
  EXPECT_EQ(log.errors, 0);
  // Closing the document closes its tab.
  qmWelcomePageChildFrame* second = WelcomeFrame();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(manager->CloseDocument(Welcome(), true));
  qmtest::Settle(100);
  EXPECT_EQ(Welcome(), nullptr);
  for (kor::AuiMDIChildFrame* child : frame->GetLastActiveFrames()) EXPECT_NE(child, second);
}

// With the page in front of a file's tab the bar keeps the file's fields, and a worker's message
// taken back (the function list's search ends after every open) leaves the idle text in the
// message field, as no caret move of the page puts it back.
TEST_F(WelcomePageWindowTest, InFrontOfAFileTheBarsMessageFieldIsNeverLeftEmpty) {
  OpenDoc("int f() {\n  return 0;\n}\n", "x.c");
  qmtest::Settle(200);
  const wxString position = frame->GetQmStatusBar()->GetStatusText(qmSB_POSITION);
  EXPECT_TRUE(position.StartsWith("Ln 1, Col 1")) << position;
  ASSERT_TRUE(Menu(ID_HELP_SHOW_WELCOME_PAGE));
  ASSERT_NE(WelcomeFrame(), nullptr);
  qmtest::Settle(200);
  for (uint32_t flags : {0x2000u, 0x2004u}) {
    std::vector<OUTWINSTRUCT> queue(1);
    queue[0].text = "Populating Function List: x.c";
    PostOutput(frame, queue, flags);
    qmtest::Settle(100);
  }
  EXPECT_EQ(frame->GetQmStatusBar()->GetStatusText(qmSB_MESSAGE), "For Help, press F1");
  EXPECT_EQ(frame->GetQmStatusBar()->GetStatusText(qmSB_POSITION), position);
  qmtest::ScreenshotIfAsked();
}

// The page in front names the window, as its tab does, whether it came first, in front of a
// file or by its tab, and a retitle of the file behind it leaves that; the file's tab in front
// gives the file's name again. Never a file's name for a page that is none.
TEST_F(WelcomePageWindowTest, InFrontThePageNamesTheWindowNotTheFileBehindIt) {
  const wxString admin = getuid() == 0 ? "*** Admin Instance ***   " : "";
  const wxString page = admin + "Welcome";
  kor::AuiMDIClientWindow* tabs = frame->GetClientWindow();
  ASSERT_NE(tabs, nullptr);
  for (const bool nameOnly : {true, false}) {
    SCOPED_TRACE(nameOnly ? "name only" : "full path");
    qmConfig::Instance()->titleNameOnly = nameOnly;
    ASSERT_TRUE(Menu(ID_HELP_SHOW_WELCOME_PAGE));
    qmWelcomePageChildFrame* welcome = WelcomeFrame();
    ASSERT_NE(welcome, nullptr);
    qmtest::Settle(100);
    EXPECT_EQ(frame->GetTitle(), page) << "the page alone";
    OpenDoc("int f() {\n  return 0;\n}\n", "x.c");
    qmtest::Settle(100);
    const wxString file = nameOnly ? wxString("x.c") : admin + doc->GetFilename();
    EXPECT_EQ(frame->GetTitle(), file);
    ASSERT_TRUE(Menu(ID_HELP_SHOW_WELCOME_PAGE));
    qmtest::Settle(100);
    EXPECT_EQ(frame->GetTitle(), page) << "brought in front of the file";
    doc->Modify(true);
    doc->UpdateFrameTitlesInViews();
    qmtest::Settle(100);
    EXPECT_EQ(frame->GetTitle(), page) << "the file behind retitled";
    doc->Modify(false);
    tabs->SetSelection(size_t(tabs->FindPage(view->GetChildFrame())));
    qmtest::Settle(100);
    EXPECT_EQ(frame->GetTitle(), file) << "the file's tab";
    tabs->SetSelection(size_t(tabs->FindPage(welcome)));
    qmtest::Settle(100);
    EXPECT_EQ(frame->GetTitle(), page) << "the page's tab";
    qmtest::ScreenshotIfAsked();
    // The page closed by its tab, then the last file: the title follows; the page alone
    // closed by its document: no title is left.
    welcome->Close();
    qmtest::Settle(100);
    EXPECT_EQ(frame->GetTitle(), file) << "the page's tab closed";
    ASSERT_TRUE(manager->CloseDocument(doc));
    qmtest::Settle(100);
    EXPECT_EQ(frame->GetTitle(), admin) << "the last tab closed";
    ASSERT_TRUE(Menu(ID_HELP_SHOW_WELCOME_PAGE));
    qmtest::Settle(100);
    ASSERT_EQ(frame->GetTitle(), page);
    ASSERT_TRUE(manager->CloseDocument(Welcome()));
    qmtest::Settle(100);
    EXPECT_EQ(frame->GetTitle(), admin) << "the page alone closed";
  }
  qmConfig::Instance()->titleNameOnly = true;
}

TEST_F(WelcomePageWindowTest, TitleSignalsSetTheStartUpSettingAndOpenOnlyThePagesLinks) {
  ASSERT_TRUE(Menu(ID_HELP_SHOW_WELCOME_PAGE));
  qmWelcomePageChildFrame* tab = WelcomeFrame();
  ASSERT_NE(tab, nullptr);
  const std::vector<wxString>& links = qmWelcomePageDoc::PublishedLinkTargets();
  ASSERT_FALSE(links.empty());
  const wxString link = links.front();
  qmConfig* config = qmConfig::Instance();
  const struct {
    wxString title;
    int settingBefore, settingAfter;
    std::vector<wxString> opened;
  } cases[] = {
      {"0:check=0", 0, 1, {}},
      {"1:check=1", 1, 0, {}},
      {"0:check=1", 0, 0, {}},
      {"Welcome", 1, 1, {}},
      {"0:" + link, 0, 0, {link}},
      {"1:" + link, 0, 0, {link}},
      {"2:" + link, 0, 0, {}},
      // Nothing but the page's own links reaches the browser.
      {"0:https://elsewhere.example/", 0, 0, {}},
      {"1:file:///etc/passwd", 0, 0, {}},
      {"0:", 0, 0, {}},
      {"1:" + link + " ", 0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    config->doNotShowTheWelcomePage = c.settingBefore;
    opened.clear();
    tab->OnTitle(c.title);
    EXPECT_EQ(config->doNotShowTheWelcomePage, c.settingAfter);
    EXPECT_EQ(opened, c.opened);
  }
}

TEST_F(WelcomePageWindowTest, NavigationStaysOnThePageAndFileAddressesOpenInTheEditor) {
  ASSERT_TRUE(Menu(ID_HELP_SHOW_WELCOME_PAGE));
  qmWelcomePageChildFrame* tab = WelcomeFrame();
  ASSERT_NE(tab, nullptr);
  const std::string path = dir + "/from page.txt";
  qmtest::WriteFile(path, qmtest::ReadFile("/usr/share/common-licenses/GPL-3"));
  const size_t before = manager->GetDocumentsVector().size();
  EXPECT_TRUE(tab->OnNavigation("memory:korwelcome.html"));
  EXPECT_TRUE(tab->OnNavigation("memory:images/col1_img.png"));
  EXPECT_FALSE(tab->OnNavigation("https://www.quillmark.app/tips/"));
  EXPECT_FALSE(tab->OnNavigation("about:blank"));
  qmtest::Settle(100);
  EXPECT_EQ(manager->GetDocumentsVector().size(), before);
  EXPECT_TRUE(opened.empty());
  // A file address is refused in the web view and opened in the editor, unchanged on disk.
  EXPECT_FALSE(tab->OnNavigation("file://" + wxString::FromUTF8(dir) + "/from%20page.txt"));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return manager->GetDocumentByPath(wxString::FromUTF8(path), 2) != nullptr; }));
  EXPECT_NE(dynamic_cast<qmDocument*>(manager->GetDocumentByPath(wxString::FromUTF8(path), 2)), nullptr);
  EXPECT_EQ(qmtest::ReadFile(path), qmtest::ReadFile("/usr/share/common-licenses/GPL-3"));
  EXPECT_EQ(manager->GetDocumentsVector().size(), before + 1);
}

// The page itself in WebKit: its texts filled in, its check box and its links signalling
// through the title.
TEST_F(WelcomePageWindowTest, ThePageInTheWebViewSignalsItsCheckBoxAndLinks) {
  ASSERT_TRUE(Menu(ID_HELP_SHOW_WELCOME_PAGE));
  qmWelcomePageChildFrame* tab = WelcomeFrame();
  ASSERT_NE(tab, nullptr);
  // The web view comes after the tab's first paint.
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return tab->GetWebView() != nullptr; }, std::chrono::milliseconds(10000)));
  wxWebView* web = tab->GetWebView();
  auto script = [&](const wxString& code) {
    wxString out;
    return web->RunScript(code, &out) ? out : wxString("<failed>");
  };
  // Scripts run once the page has loaded and filled in its texts.
  ASSERT_TRUE(qmtest::RunLoopUntil(
      [&] {
        return web->GetCurrentURL() == "memory:korwelcome.html" && !web->IsBusy() &&
               web->GetCurrentTitle() == "Welcome";
      },
      std::chrono::milliseconds(30000)))
      << web->GetCurrentURL() << " busy " << web->IsBusy() << " title " << web->GetCurrentTitle();
  qmtest::Settle(300);
  EXPECT_NE(script("document.querySelector('.l_thanks').innerHTML"), "");
  EXPECT_EQ(web->GetCurrentTitle(), "Welcome");
  if (GetTanslationLanguage() == 1) {
    EXPECT_EQ(script("document.querySelector('.l_thanks').innerHTML"), "Thank you for choosing Quillmark!");
    EXPECT_EQ(script("document.querySelectorAll('#footer a').length"), "4");
  }
  const bool ticked = WelcomeFsBytes("memory:korwelcome.html").find("checked=\"checked\"") != std::string::npos;
  EXPECT_EQ(script("document.getElementById('show_at_startup').checked ? 'yes' : 'no'"), ticked ? "yes" : "no");

  // Each click of the box flips the setting, also the same change twice in a row.
  qmConfig* config = qmConfig::Instance();
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    const int before = config->doNotShowTheWelcomePage;
    script("document.getElementById('show_at_startup').click(); 'done'");
    EXPECT_TRUE(qmtest::RunLoopUntil([&] { return config->doNotShowTheWelcomePage != before; },
                                     std::chrono::milliseconds(10000)));
    const bool boxTicked = script("document.getElementById('show_at_startup').checked ? 'yes' : 'no'") == "yes";
    EXPECT_EQ(config->doNotShowTheWelcomePage, boxTicked ? 0 : 1);
  }

  // The same footer link clicked twice opens its address twice; the page stays.
  for (size_t clicks = 1; clicks <= 2; ++clicks) {
    script("document.querySelector('#footer a').click(); 'done'");
    EXPECT_TRUE(qmtest::RunLoopUntil([&] { return opened.size() == clicks; }, std::chrono::milliseconds(10000)));
  }
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], opened[1]);
  EXPECT_TRUE(opened[0].StartsWith("https://www.quillmark.app/")) << opened[0];
  qmtest::Settle(200);
  EXPECT_TRUE(web->GetCurrentURL().StartsWith("memory:korwelcome.html")) << web->GetCurrentURL();

  // A page address of its own cannot take the web view away.
  script("window.location.href = 'https://elsewhere.example/'; 'done'");
  qmtest::Settle(500);
  EXPECT_TRUE(web->GetCurrentURL().StartsWith("memory:korwelcome.html")) << web->GetCurrentURL();
  EXPECT_EQ(opened.size(), 2u);
}

// The tab comes at once and its web view once the tab has been painted, so that making the
// first web view (which loads the web engine) does not hold up the window's first paint; a page
// that opens behind another tab makes its web view when it is first shown.
TEST_F(WelcomePageWindowTest, TheWebViewComesAfterTheTabsFirstPaint) {
  wxCommandEvent command(wxEVT_MENU, ID_HELP_SHOW_WELCOME_PAGE);
  command.SetEventObject(frame);
  ASSERT_TRUE(frame->GetEventHandler()->ProcessEvent(command));
  qmWelcomePageChildFrame* tab = WelcomeFrame();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->GetWebView(), nullptr);
  EXPECT_EQ(frame->GetClientWindow()->GetSelection(), frame->GetClientWindow()->FindPage(tab));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return tab->GetWebView() != nullptr; }, std::chrono::milliseconds(10000)));
  wxWebView* web = tab->GetWebView();
  EXPECT_EQ(web->GetParent(), tab);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return web->GetCurrentURL() == "memory:korwelcome.html" && !web->IsBusy(); },
                                   std::chrono::milliseconds(30000)))
      << web->GetCurrentURL();
  ASSERT_TRUE(manager->CloseDocument(Welcome(), true));
  qmtest::Settle(100);

  // Restored behind the file that was current: no web view until the page's tab is shown.
  const std::string path = dir + "/zlib.h";
  qmtest::WriteFile(path, qmtest::ReadFile("/usr/include/zlib.h"));
  qmConfig::Instance()->doNotShowTheWelcomePage = 0;
  wxArrayString files;
  files.Add(qmWelcomePageDocNAME);
  files.Add(wxString::FromUTF8(path));
  frame->RestoreOpenFilesAndPerspective(files, wxString(), wxString::FromUTF8(path), 0);
  qmtest::Settle(300);
  tab = WelcomeFrame();
  ASSERT_NE(tab, nullptr);
  ASSERT_NE(frame->GetClientWindow()->GetSelection(), frame->GetClientWindow()->FindPage(tab));
  EXPECT_EQ(tab->GetWebView(), nullptr);
  tab->Activate();
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return tab->GetWebView() != nullptr; }, std::chrono::milliseconds(10000)));
  manager->CloseDocuments(true);
  qmtest::Settle(100);
  EXPECT_EQ(qmtest::ReadFile(path), qmtest::ReadFile("/usr/include/zlib.h"));
}

// A page whose turn to make its web view comes while another tab is in front (the user went on
// to a file at once) makes none until it is shown again: making it would hold up the paint of
// the tab in front. The same holds between the steps of the process's first web view: a step
// done while the page is in front is followed by no other once a file's tab came forward.
// Shown again, the page makes its web view, once.
TEST_F(WelcomePageWindowTest, AWebViewWhoseTurnComesBehindAnotherTabWaitsUntilTheTabIsShown) {
  wxCommandEvent command(wxEVT_MENU, ID_HELP_SHOW_WELCOME_PAGE);
  command.SetEventObject(frame);
  ASSERT_TRUE(frame->GetEventHandler()->ProcessEvent(command));
  qmWelcomePageChildFrame* tab = WelcomeFrame();
  ASSERT_NE(tab, nullptr);
  // The tab in front, before its first paint: one step, the web engine's load, in a process
  // that has not loaded it yet (or else the view, when the process is ready).
  const bool engineWasLoaded = WebViewModuleLoaded();
  tab->CreateWebView();
  const bool made = tab->GetWebView() != nullptr;
  if (!engineWasLoaded) {
    EXPECT_FALSE(made);
    // The web engine's libraries loading on their worker, or loaded.
    EXPECT_TRUE(kor::WebViewsWaitForEngine() || kor::WebEngineLoadedAhead());
  }
  const std::string path = dir + "/zconf.h";
  qmtest::WriteFile(path, qmtest::ReadFile("/usr/include/zconf.h"));
  ASSERT_NE(manager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT), nullptr);
  ASSERT_NE(frame->GetClientWindow()->GetSelection(), frame->GetClientWindow()->FindPage(tab));
  qmtest::Settle(500);
  EXPECT_EQ(tab->GetWebView() != nullptr, made);
  if (!made) {
    tab->CreateWebView();
    qmtest::Settle(300);
    EXPECT_EQ(tab->GetWebView(), nullptr);
  }
  tab->Activate();
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return tab->GetWebView() != nullptr; }, std::chrono::milliseconds(10000)));
  wxWebView* web = tab->GetWebView();
  EXPECT_EQ(web->GetParent(), tab);
  tab->CreateWebView();
  EXPECT_EQ(tab->GetWebView(), web);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return web->GetCurrentURL() == "memory:korwelcome.html" && !web->IsBusy(); },
                                   std::chrono::milliseconds(30000)))
      << web->GetCurrentURL();
  manager->CloseDocuments(true);
  qmtest::Settle(100);
  EXPECT_EQ(qmtest::ReadFile(path), qmtest::ReadFile("/usr/include/zconf.h"));
}

// The web engine's libraries load on a worker once the page's tab has been painted: the window
// goes on handling what comes meanwhile (a click on another tab would wait for the load on the
// window's own thread), and the page's web view follows as it does without that load, showing
// the page. Looked at in a fresh process, in which nothing has loaded the engine yet.
TEST_F(WelcomePageWindowTest, TheWebEngineLoadsOnAWorkerWhileTheWindowGoesOn) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(LoadTheEngineAhead()), ::testing::ExitedWithCode(0), "loaded ahead, turns while loading: ([2-9]|[1-9][0-9]+)\n");
  GTEST_FLAG_SET(death_test_style, style);
}

// The list of open files keeps the welcome page under its name, and restoring the list opens it
// again when the page is shown at start-up, or holds its place when it is not.
TEST_F(WelcomePageWindowTest, ListOfOpenFilesKeepsAndRestoresThePage) {
  const std::string path = dir + "/stdio.h";
  qmtest::WriteFile(path, qmtest::ReadFile("/usr/include/stdio.h"));
  qmConfig* config = qmConfig::Instance();
  const struct {
    int setting;
    bool pageOpens;
  } cases[] = {{0, true}, {1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    config->doNotShowTheWelcomePage = c.setting;
    wxArrayString files;
    files.Add(qmWelcomePageDocNAME);
    files.Add(wxString::FromUTF8(path));
    frame->RestoreOpenFilesAndPerspective(files, wxString(), wxString::FromUTF8(path), 0);
    qmtest::Settle(200);
    EXPECT_EQ(Welcome() != nullptr, c.pageOpens);
    wxArrayString saved;
    wxString perspective;
    frame->GetOpenFilesAndPerspective(saved, perspective);
    std::vector<wxString> expected;
    if (c.pageOpens) expected.push_back(qmWelcomePageDocNAME);
    expected.push_back(wxString::FromUTF8(path));
    EXPECT_EQ(std::vector<wxString>(saved.begin(), saved.end()), expected);
    manager->CloseDocuments(true);
    qmtest::Settle(100);
  }
}

// With the page's web view holding the keyboard focus, the window's command keys run their
// commands as from any other control, at once and in their order with the other keys: Control+Tab
// goes back to the file the page was opened over, also when the page was chosen again with a
// click on its tab, and each time makes the file the most recent tab again. A key the window
// does not bind, and the copy key the page keeps, go to the page and run no command.
TEST_F(WelcomePageWindowTest, WindowKeysRunTheirCommandsWhileThePageHasTheFocus) {
  const std::string path = dir + "/behind the page.txt";
  const std::string original = "text behind the page\n";
  qmtest::WriteFile(path, original);
  wxDocument* file = manager->CreateDocument(wxString::FromUTF8(path), qmDocManager::kSilent);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(Menu(ID_HELP_SHOW_WELCOME_PAGE));
  qmWelcomePageChildFrame* tab = WelcomeFrame();
  ASSERT_NE(tab, nullptr);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return tab->GetWebView() != nullptr; }, std::chrono::milliseconds(10000)));
  wxWebView* web = tab->GetWebView();
  ASSERT_TRUE(qmtest::RunLoopUntil(
      [&] { return web->GetCurrentURL() == "memory:korwelcome.html" && !web->IsBusy() && web->GetCurrentTitle() == "Welcome"; },
      std::chrono::milliseconds(30000)));
  qmtest::Settle(300);
  const wxAcceleratorTable keep = *frame->GetAcceleratorTable();
  constexpr int kBound = 4251;
  wxAcceleratorEntry keys[] = {{wxACCEL_CTRL, WXK_TAB, ID_PREVACTIVEDOCUMENT},
                               {wxACCEL_CTRL | wxACCEL_SHIFT, WXK_F5, kBound},
                               {wxACCEL_CTRL, 'C', ID_EDIT_COPY}};
  frame->SetAcceleratorTable(wxAcceleratorTable(3, keys));
  int bound = 0, copies = 0;
  frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++bound; }, kBound);
  frame->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { ++copies, e.Skip(); }, wxID_COPY);
  kor::AuiMDIClientWindow* client = frame->GetClientWindow();
  const auto front = [&] { return client->GetPage(static_cast<size_t>(client->GetSelection())); };
  ASSERT_EQ(client->GetPageCount(), 2u);
  wxWindow* fileTab = client->GetPage(0);
  ASSERT_NE(fileTab, tab);
  const auto focusPage = [&] {
    client->SetSelection(static_cast<size_t>(client->GetPageIndex(tab)));
    qmtest::Settle(200);
    gtk_widget_grab_focus(static_cast<GtkWidget*>(web->GetNativeBackend()));
    qmtest::Settle(200);
    return front() == tab && gtk_widget_has_focus(static_cast<GtkWidget*>(web->GetNativeBackend()));
  };
  // The application tells the window of every key as its event filter does.
  qmtest::KeysToWindow keysToWindow(frame);
  wxUIActionSimulator sim;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(focusPage());
    sim.KeyDown(WXK_CONTROL);
    sim.Char(WXK_TAB, wxMOD_CONTROL);
    sim.KeyUp(WXK_CONTROL);
    EXPECT_TRUE(qmtest::RunLoopUntil([&] { return front() == fileTab; }, std::chrono::milliseconds(3000)));
    qmtest::Settle(300);
    EXPECT_EQ(front(), fileTab);
    ASSERT_FALSE(frame->GetLastActiveFrames().empty());
    EXPECT_EQ(frame->GetLastActiveFrames().back(), fileTab);
    if (round == 0) qmtest::ScreenshotIfAsked();
  }
  // Another bound key runs its command once; unbound keys and the page's copy key none.
  ASSERT_TRUE(focusPage());
  sim.Char(WXK_F5, wxMOD_CONTROL | wxMOD_SHIFT);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return bound > 0; }, std::chrono::milliseconds(3000)));
  sim.Char(WXK_DOWN);
  sim.Char('c', wxMOD_CONTROL);
  qmtest::Settle(500);
  EXPECT_EQ(bound, 1);
  EXPECT_EQ(copies, 0);
  EXPECT_EQ(front(), tab);
  frame->SetAcceleratorTable(keep);
  EXPECT_FALSE(file->IsModified());
  EXPECT_EQ(qmtest::ReadFile(path), original);
}
