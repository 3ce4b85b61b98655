// The compare program's dialogs under Xvfb: the dialog base's keys, the extended message box
// and its state word (also from a worker thread), the file error notice, the About box and the
// start note's text.
// With TW_SHOT_DIR set, the message box, the file error notice and About are saved as PNGs.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include "CMessageBoxEx.h"
#include "DialogProbe.h"
#include "QmTest.h"
#include "dlgAbout.h"
#include "twConfig.h"
#include "twDialog.h"
#include "twBmpProvider.h"
#include "twDialogImages.h"
#include "twMessageBoxes.h"
#include "twxFileErrorDialog.h"
#include "twxLiteStartDlg.h"

using qmtest::Log;
using qmtest::Probe;
using qmtest::Shown;
using qmtest::Type;
using qmtest::Click;
using qmtest::FindShownTop;
using qmtest::WhenShown;

namespace {

void Pause(int ms) { qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(ms)); }

void SaveShot(const char* name) {
  const char* dir = std::getenv("TW_SHOT_DIR");
  if (!dir) return;
  Pause(300);
  wxScreenDC screen;
  const wxSize size = screen.GetSize();
  wxBitmap shot(size);
  wxMemoryDC mem(shot);
  mem.Blit(0, 0, size.x, size.y, &screen, 0, 0);
  mem.SelectObject(wxNullBitmap);
  shot.SaveFile(wxString(dir) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
}


// The shown buttons of a box, left to right.
std::vector<int> ShownButtons(wxWindow* box) {
  std::vector<wxWindow*> shown;
  for (wxWindow* w : box->GetChildren())
    if (dynamic_cast<wxButton*>(w) && w->IsShown()) shown.push_back(w);
  std::sort(shown.begin(), shown.end(), [](wxWindow* a, wxWindow* b) { return a->GetPosition().x < b->GetPosition().x; });
  std::vector<int> ids;
  for (wxWindow* w : shown) ids.push_back(w->GetId());
  return ids;
}

// Runs `steps` one after another, 150 ms apart, on the shown message box while its modal loop
// runs (the test's own loop does not run then: a step cannot wait itself).
void MessageBoxSteps(std::vector<std::function<void(CMessageBoxEx*)>> steps) {
  auto* timer = new wxTimer;
  auto next = std::make_shared<size_t>(0);
  timer->Bind(wxEVT_TIMER, [timer, steps, next](wxTimerEvent&) {
    CMessageBoxEx* box = FindShownTop<CMessageBoxEx>();
    if (!box) return;
    if (*next < steps.size()) steps[(*next)++](box);
    if (*next == steps.size()) {
      timer->Stop();
      wxTheApp->CallAfter([timer] { delete timer; });
    }
  });
  timer->Start(150);
}

}  // namespace

TEST(TwDialogKeys, ReturnAndEscapeAsATable) {
  struct Case {
    const char* what;
    int key;
    int modifiers;
    int escapeId;
    bool withCancel;
    int okState;  // 0 enabled, 1 disabled, 2 hidden
    Log expected;
  };
  const Case cases[] = {
      {"return", WXK_RETURN, wxMOD_NONE, wxID_ANY, true, 0, {"ok"}},
      {"shift return", WXK_RETURN, wxMOD_SHIFT, wxID_ANY, true, 0, {"field"}},
      {"control return", WXK_RETURN, wxMOD_CONTROL, wxID_ANY, true, 0, {"field"}},
      {"return, OK disabled", WXK_RETURN, wxMOD_NONE, wxID_ANY, true, 1, {"field"}},
      {"return, OK hidden", WXK_RETURN, wxMOD_NONE, wxID_ANY, true, 2, {"field"}},
      {"escape, any id", WXK_ESCAPE, wxMOD_NONE, wxID_ANY, true, 0, {"cancel"}},
      {"escape, any id, no Cancel", WXK_ESCAPE, wxMOD_NONE, wxID_ANY, false, 0, {"close"}},
      {"escape, none", WXK_ESCAPE, wxMOD_NONE, wxID_NONE, true, 0, {"field"}},
      {"escape, explicit id", WXK_ESCAPE, wxMOD_NONE, wxID_OK, true, 0, {"close"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shown<twDialog> s(new Probe<twDialog>(c.withCancel));
    s.dialog->SetEscapeId(c.escapeId);
    if (c.okState == 1) s.dialog->ok->Disable();
    if (c.okState == 2) s.dialog->ok->Hide();
    s.dialog->field->SetFocus();
    Pause(100);
    Type(c.key, c.modifiers, [&] { return !s.dialog->log.empty(); });
    EXPECT_EQ(s.dialog->log, c.expected);
  }
}

TEST(TwDialogs, AreKnownToTheToolkitByName) {
  for (const char* name : {"twDialog", "CMessageBoxEx", "twxFileErrorDialog", "dlgAbout"}) {
    wxObject* made = wxCreateDynamicObject(name);
    ASSERT_NE(made, nullptr) << name;
    EXPECT_TRUE(made->IsKindOf(wxCLASSINFO(wxDialog)));
    delete made;
  }
}

TEST(MessageBoxEx, ButtonSetsShowTheirButtonsInOrder) {
  struct Case {
    int set;
    bool abort;
    std::vector<int> buttons;
    bool check;
  };
  const Case cases[] = {
      {10, false, {IDC_YESNO_NO, IDC_YESNO_YES}, true},
      {26, false, {IDC_YNC_CANCEL, IDC_YNC_NO, IDC_YNC_YES}, true},
      {58, false, {IDC_YNYANAC_YES_TO_ALL, IDC_YNYANAC_NO_TO_ALL, IDC_YNYANAC_CANCEL, IDC_YNYANAC_NO, IDC_YNYANAC_YES}, false},
      {4, false, {IDC_OK_BTN}, true},
      {4, true, {IDC_OK_BTN, IDC_ABORT_BTN}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set * 10 + c.abort);
    CMessageBoxEx box(L"Keep the file?", c.set, wxICON_QUESTION, c.abort, nullptr);
    box.Show();
    Pause(150);
    EXPECT_EQ(ShownButtons(&box), c.buttons);
    EXPECT_EQ(box.FindWindow(IDC_DN_SHOW_CHECK)->IsShown(), c.check);
    EXPECT_EQ(box.GetTitle(), "TwinlensX Lite");
    EXPECT_EQ(box.FindWindow(IDC_YESNO_YES)->GetName(), "IDC_YESNO_YES");
    if (c.set == 10) {
      EXPECT_EQ(wxWindow::FindFocus(), box.FindWindow(IDC_YESNO_YES));
    }
    if (c.set == 58) SaveShot("messagebox58");
    box.Hide();
  }
}

TEST(MessageBoxEx, EachButtonAndTheCloseBoxEndWithTheirCode) {
  struct Case {
    int set;
    int button;  // 0: the close box
    int result;
  };
  const Case cases[] = {
      {10, IDC_YESNO_YES, 2},         {10, IDC_YESNO_NO, 8},          {10, 0, 14},
      {26, IDC_YNC_YES, 2},           {26, IDC_YNC_NO, 8},            {26, IDC_YNC_CANCEL, 16},
      {26, 0, 14},                    {4, IDC_OK_BTN, 4},             {4, IDC_ABORT_BTN, 14},
      {4, 0, 14},                     {58, IDC_YNYANAC_YES_TO_ALL, 12}, {58, IDC_YNYANAC_NO_TO_ALL, 13},
      {58, IDC_YNYANAC_CANCEL, 16},   {58, IDC_YNYANAC_NO, 8},        {58, IDC_YNYANAC_YES, 2},
      {58, 0, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.set) + " " + std::to_string(c.button));
    CMessageBoxEx box(L"Question", c.set, 0, c.set == 4, nullptr);
    WhenShown<CMessageBoxEx>([&](CMessageBoxEx* b) {
      if (c.button) Click(b->FindWindow(c.button));
      else b->Close();
    });
    EXPECT_EQ(box.ShowModal(), c.result);
    EXPECT_FALSE(box.doNotShowAgain);
  }
}

// The flag the creator reads is the check box's last state; the caption is the product's
// whatever the creator passed; Escape presses nothing (the box has no OK or Cancel id).
TEST(MessageBoxEx, CheckBoxCaptionAndEscape) {
  struct Case {
    int set;
    int ticks;  // clicks on the check box before the button
    int button;
    bool flag;
  };
  const Case cases[] = {
      {10, 1, IDC_YESNO_NO, true},  {10, 2, IDC_YESNO_YES, false}, {26, 1, IDC_YNC_CANCEL, true},
      {26, 3, IDC_YNC_YES, true},   {4, 1, IDC_OK_BTN, true},      {4, 0, IDC_OK_BTN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.set) + " " + std::to_string(c.ticks));
    CMessageBoxEx box(L"Question", c.set, wxICON_EXCLAMATION, false, nullptr, ID_MESSAGEBOXEX, "Some caption");
    EXPECT_EQ(box.GetTitle(), "TwinlensX Lite");
    EXPECT_EQ(box.GetId(), ID_MESSAGEBOXEX);
    std::vector<std::function<void(CMessageBoxEx*)>> steps;
    for (int i = 0; i < c.ticks; ++i)
      steps.push_back([](CMessageBoxEx* b) { Click(b->FindWindow(IDC_DN_SHOW_CHECK)); });
    steps.push_back([&](CMessageBoxEx* b) { Click(b->FindWindow(c.button)); });
    MessageBoxSteps(steps);
    box.ShowModal();
    EXPECT_EQ(box.doNotShowAgain, c.flag);
  }

  CMessageBoxEx box(L"Stay open?", 10, 0, false, nullptr);
  bool openAfterEscape = false;
  MessageBoxSteps({
      [](CMessageBoxEx* b) { b->FindWindow(IDC_YESNO_YES)->SetFocus(); },
      [](CMessageBoxEx*) { wxUIActionSimulator().Char(WXK_ESCAPE); },
      [](CMessageBoxEx*) {},
      [&](CMessageBoxEx* b) {
        openAfterEscape = b->IsShown();
        Click(b->FindWindow(IDC_YESNO_NO));
      },
  });
  EXPECT_EQ(box.ShowModal(), 8);
  EXPECT_TRUE(openAfterEscape);
}

// The state word through the application's box: bit 0 asks for the box, the answer stands
// above it; a box ticked "Do not show" is skipped from then on with the answer it recorded.
TEST(MessageBoxEx, StateWordAsATable) {
  struct Case {
    unsigned stateIn;
    int set;
    bool tick;
    int button;  // 0: no box expected
    unsigned answer;
    unsigned stateOut;
  };
  const Case cases[] = {
      {1, 26, false, IDC_YNC_CANCEL, 16, 33}, {1, 26, true, IDC_YNC_CANCEL, 16, 32},
      {1, 4, true, IDC_OK_BTN, 4, 8},         {1, 58, false, IDC_YNYANAC_NO_TO_ALL, 13, 27},
      {32, 26, false, 0, 16, 32},             {26, 58, false, 0, 13, 26},
      {0, 10, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stateIn * 100 + c.set);
    unsigned state = c.stateIn;
    bool shown = false;
    // A box that should have been skipped is closed rather than left waiting.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (CMessageBoxEx* b = FindShownTop<CMessageBoxEx>()) {
        shown = true;
        b->Close();
      }
    });
    if (!c.button) guard.Start(50);
    if (c.button) {
      std::vector<std::function<void(CMessageBoxEx*)>> steps;
      if (c.tick) steps.push_back([](CMessageBoxEx* b) { Click(b->FindWindow(IDC_DN_SHOW_CHECK)); });
      steps.push_back([&](CMessageBoxEx* b) {
        shown = true;
        Click(b->FindWindow(c.button));
      });
      MessageBoxSteps(steps);
    }
    EXPECT_EQ(twMessageBoxes::TWxMessageBoxEx(L"Which?", 0, state, c.set, wxICON_QUESTION, nullptr, nullptr, 0),
              c.answer);
    guard.Stop();
    EXPECT_EQ(state, c.stateOut);
    EXPECT_EQ(shown, c.button != 0);
  }
}

TEST(MessageBoxEx, LineCountOfTheMessage) {
  auto width = [](const wxString& s) { return static_cast<int>(s.length()) * 10; };
  struct Case {
    const char* text;
    int lines;
  };
  const Case cases[] = {
      {"short", 2},                     // raised to two
      {"0123456789012345678901234", 3},  // 250 px in 100
      {"abc\n\n\nabc", 4},               // "abc", "\n", "\n", "\nabc": 1+1+1+1
      {"\nfirst line break first", 3},  // one piece
      {"", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(CMessageBoxEx::CountMessageLines(c.text, 100, width), c.lines) << c.text;
  auto empty = [](const wxString& s) { return s == "\n" ? 0 : 50; };
  EXPECT_EQ(CMessageBoxEx::CountMessageLines("a\nb\n\n\nc", 100, empty), 3);  // bare breaks add nothing
}

TEST(MessageBoxEx, StateWordRemembersTheAnswer) {
  unsigned state = 1;
  WhenShown<CMessageBoxEx>([](CMessageBoxEx* b) { Click(b->FindWindow(IDC_YESNO_NO)); });
  EXPECT_EQ(twMessageBoxes::TWxMessageBoxEx(L"Drop it?", 0, state, 10, wxICON_QUESTION, nullptr, nullptr, 0), 8u);
  EXPECT_EQ(state, 17u);

  WhenShown<CMessageBoxEx>([](CMessageBoxEx* b) {
    Click(b->FindWindow(IDC_DN_SHOW_CHECK));
    Click(b->FindWindow(IDC_YESNO_YES));
  });
  EXPECT_EQ(twMessageBoxes::TWxMessageBoxEx(L"Drop it?", 0, state, 10, wxICON_QUESTION, nullptr, nullptr, 0), 2u);
  EXPECT_EQ(state, 4u);
  // No box now: nothing is waiting to press a button.
  EXPECT_EQ(twMessageBoxes::TWxMessageBoxEx(L"Drop it?", 0, state, 10, wxICON_QUESTION, nullptr, nullptr, 0), 2u);
  EXPECT_EQ(state, 4u);
  EXPECT_EQ(twMessageBoxes::TWxMessageBoxEx(nullptr, 0, state, 10, 0, nullptr, nullptr, 0), 0u);
}

TEST(MessageBoxEx, PlaceholderIsReplacedEverywhere) {
  unsigned state = 1;
  wxString shown;
  WhenShown<CMessageBoxEx>([&](CMessageBoxEx* b) {
    shown = b->FindWindow(IDC_MESSAGE_STATIC)->GetLabel();
    Click(b->FindWindow(IDC_OK_BTN));
  });
  twMessageBoxes::TWxMessageBoxEx(L"%filename% is gone.\nRemove %filename% from the list?", 0, state, 4, 0,
                                  L"%filename%", L"/tmp/a b.txt", 0);
  EXPECT_EQ(shown, "/tmp/a b.txt is gone.\nRemove /tmp/a b.txt from the list?");
}

TEST(MessageBoxEx, WorkerWaitsForTheAnswer) {
  unsigned state = 1;
  EXPECT_EQ(twMessageBoxes::TWxMessageBoxExThread(L"x", 0, &state, 10, 0, nullptr, nullptr, 0), 0u);  // no host

  twAppMessageBoxHost host([] { return nullptr; });
  twSetMessageBoxHost(&host);
  std::atomic<bool> finished{false};
  std::atomic<unsigned> answer{0};
  std::atomic<bool> blockedWhileShown{false};
  WhenShown<CMessageBoxEx>([&](CMessageBoxEx* b) {
    blockedWhileShown = !finished;  // the worker still waits while the box is open
    Click(b->FindWindow(IDC_YESNO_YES));
  });
  std::thread worker([&] {
    answer = twMessageBoxes::TWxMessageBoxExThread(L"Go on?", 0, &state, 10, 0, nullptr, nullptr, 0);
    finished = true;
  });
  qmtest::RunLoopUntil([&] { return finished.load(); }, std::chrono::milliseconds(8000));
  EXPECT_TRUE(blockedWhileShown);
  worker.join();
  EXPECT_EQ(answer, 2u);
  EXPECT_EQ(state, 5u);

  // On the main thread the box shows directly.
  WhenShown<CMessageBoxEx>([](CMessageBoxEx* b) { Click(b->FindWindow(IDC_YESNO_NO)); });
  EXPECT_EQ(twMessageBoxes::TWxMessageBoxExThread(L"Here?", 0, &state, 10, 0, nullptr, nullptr, 0), 8u);

  // Requests by number: only the message box has a handler; the main thread never waits for
  // itself.
  for (int refused : {60000, 60001, 60002, 60004}) {
    std::atomic<int> got{-1};
    stSendMessageParams request;
    std::thread t([&] { got = twMessageBoxes::TWX_SendMessage(refused, &request); });
    t.join();
    EXPECT_EQ(got, 0) << refused;
    EXPECT_EQ(request.handled, 0) << refused;
  }
  stSendMessageParams onMain;
  EXPECT_EQ(twMessageBoxes::TWX_SendMessage(twREQUEST_MESSAGE_BOX, &onMain), 0);
  EXPECT_EQ(twMessageBoxes::TWX_SendMessage(twREQUEST_MESSAGE_BOX, nullptr), 0);
  {
    std::atomic<int> got{-1};
    std::atomic<bool> sent{false};
    const wchar_t* text = L"Numbered?";
    unsigned numberedState = 1, buttons = 10;
    stSendMessageParams request;
    request.text = text;
    request.state = &numberedState;
    request.buttons = &buttons;
    WhenShown<CMessageBoxEx>([](CMessageBoxEx* b) { Click(b->FindWindow(IDC_YESNO_YES)); });
    std::thread t([&] {
      got = twMessageBoxes::TWX_SendMessage(twREQUEST_MESSAGE_BOX, &request);
      sent = true;
    });
    qmtest::RunLoopUntil([&] { return sent.load(); }, std::chrono::milliseconds(8000));
    t.join();
    EXPECT_EQ(got, 1);
    EXPECT_EQ(request.answer, 2u);
  }

  // A closing program releases a worker without showing anything.
  host.Close();
  std::thread late([&] { answer = twMessageBoxes::TWxMessageBoxExThread(L"x", 0, &state, 10, 0, nullptr, nullptr, 0); });
  late.join();
  EXPECT_EQ(answer, 0u);
  {  // ... also one that asks by number: a cancelled answer.
    stSendMessageParams request;
    std::atomic<int> got{-1};
    std::thread t([&] { got = twMessageBoxes::TWX_SendMessage(twREQUEST_MESSAGE_BOX, &request); });
    t.join();
    EXPECT_EQ(got, 0);
  }
  twSetMessageBoxHost(nullptr);
}

class FileErrorDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    twConfig::SetupPaths("", "");
    twConfig::Instance();
  }
  void TearDown() override {
    twConfig::Cleanup();
    twConfig::RemoveSessionTempDir();
  }
  static wxString Line(wxWindow* d, int index) {
    int n = 0;
    for (wxWindow* w : d->GetChildren())
      if (auto* t = dynamic_cast<wxStaticText*>(w); t && n++ == index) return t->GetLabel();
    return "?";
  }
};

TEST_F(FileErrorDialog, KindLinesAndButtons) {
  struct Case {
    int kind;
    const char* first;
    bool cancel;
    bool mayNotExist;
  };
  const Case cases[] = {
      {1, "Cannot open file:", false, true},
      {2, "Cannot open folder:", false, true},
      {3, "Remove the files?", true, false},
      {7, "Cannot open ", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    twxFileErrorDialog d(nullptr, wxID_ANY, c.kind, "Remove the files?", "TwinlensX Error!");
    d.SetFileName("/data/one.txt\n/data/two.txt");
    d.Show();
    Pause(100);
    EXPECT_EQ(Line(&d, 0), c.first);
    EXPECT_EQ(Line(&d, 1), "/data/one.txt\n/data/two.txt");
    EXPECT_EQ(d.FindWindow(wxID_CANCEL)->IsShown(), c.cancel);
    wxWindow* third = nullptr;
    int n = 0;
    for (wxWindow* w : d.GetChildren())
      if (dynamic_cast<wxStaticText*>(w) && n++ == 2) third = w;
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetLabel(), "It may not exist or it may be locked by another program.");
    EXPECT_EQ(third->IsShown(), c.mayNotExist);
    if (c.kind == 1) SaveShot("fileerror");
    d.Hide();
  }
}

TEST_F(FileErrorDialog, TickedOkOrEscapeStoresTheSetting) {
  struct Case {
    int kind;
    bool tick;
    bool escape;
    bool stored;
  };
  const Case cases[] = {
      {1, false, false, true}, {1, true, false, false}, {1, true, true, false}, {2, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 100 + c.tick * 10 + c.escape);
    twConfig::Instance()->showMessageIfFileDoesNotExist_ = true;
    twxFileErrorDialog d(nullptr, wxID_ANY, c.kind);
    d.SetFileName("/nowhere/file.txt");
    const bool tick = c.tick, escape = c.escape;
    WhenShown<twxFileErrorDialog>([tick, escape](twxFileErrorDialog* shown) {
      if (tick) Click(shown->FindWindow(ID_TWXFILEERROR_DONT_SHOW));
      if (escape) {
        shown->FindWindow(wxID_OK)->SetFocus();
        wxUIActionSimulator().Char(WXK_ESCAPE);
      } else {
        Click(shown->FindWindow(wxID_OK));
      }
    });
    EXPECT_EQ(d.ShowModal(), wxID_OK);
    EXPECT_EQ(twConfig::Instance()->showMessageIfFileDoesNotExist_, c.stored);
  }
  ASSERT_TRUE(twConfig::Instance()->Flush());
  std::ifstream in(twConfig::MainFilePath().ToStdString());
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("Show\\ Message\\ if\\ file\\ does\\ not\\ exist=false"), std::string::npos)
      << twConfig::MainFilePath() << "\n" << text.str().substr(0, 300);
}

TEST(AboutDialog, VersionBuildTimeAndImageByScale) {
  int scale = 100;
  twDialogImageSource images;
  images.command = [](int command, int pixels) {
    if (command != kTwProductImageCommand) return wxNullBitmap;
    wxImage image(pixels, pixels);
    image.SetRGB(wxRect(0, 0, pixels, pixels), 40, 90, 160);
    return wxBitmap(image);
  };
  images.scalePercent = [&scale] { return scale; };
  const twDialogImageSource before = twSetDialogImageSource(images);
  for (int s : {149, 150}) {
    scale = s;
    dlgAbout about(nullptr);
    about.Show();
    Pause(150);
    EXPECT_EQ(static_cast<wxTextCtrl*>(about.FindWindow(ID_ABOUT_VERSION))->GetValue(), "Version 16.0.0.3");
    const wxString build = static_cast<wxTextCtrl*>(about.FindWindow(ID_ABOUT_BUILD))->GetValue();
    EXPECT_EQ(build, "Created: " + GetBuildTime());
    EXPECT_FALSE(GetBuildTime().empty());
    wxStaticBitmap* image = nullptr;
    for (wxWindow* w : about.GetChildren())
      if (!image) image = dynamic_cast<wxStaticBitmap*>(w);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetBitmap().GetWidth(), s < 150 ? 32 : 64) << s;
    EXPECT_EQ(about.GetTitle(), "About...");
    if (s == 150) SaveShot("about");
    about.Hide();
  }
  twSetDialogImageSource(before);
  EXPECT_FALSE(dlgAbout().GetBitmapResource("other.xpm").IsOk());
}

TEST(AboutDialog, EscapeClosesIt) {
  dlgAbout about(nullptr);
  WhenShown<dlgAbout>([](dlgAbout*) { wxUIActionSimulator().Char(WXK_ESCAPE); });
  EXPECT_EQ(about.ShowModal(), wxID_CANCEL);
}

TEST(ErrorBox, OkAnswersFourAndTheCodeFormShowsNothing) {
  EXPECT_EQ(twMessageBoxes::ErrorMsg(42ul), 0);
  // The toolkit's box runs its own modal loop and is not one of our windows: a timer finds the
  // new top-level GDK window, points at it (Xvfb has no window manager: the keys go where the
  // pointer is) and answers with Return.
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
    for (GList* l = gdk_screen_get_toplevel_windows(gdk_screen_get_default()); l; l = l->next) {
      GdkWindow* w = static_cast<GdkWindow*>(l->data);
      if (!gdk_window_is_visible(w)) continue;
      int x, y, width, height;
      gdk_window_get_origin(w, &x, &y);
      width = gdk_window_get_width(w);
      height = gdk_window_get_height(w);
      wxUIActionSimulator sim;
      sim.MouseMove(x + width / 2, y + 5);
      sim.Char(WXK_RETURN);
    }
  });
  timer.Start(700);
  EXPECT_EQ(twMessageBoxes::ErrorMsg(wxString("The file cannot be read.")), wxOK);
  timer.Stop();
}

TEST(StartupImages, DialogsGetThePicturesOfTheProviders) {
  twInstallImageProviders(150);
  const wxBitmap warning = twMessagesIcon(2);
  ASSERT_TRUE(warning.IsOk());
  EXPECT_EQ(warning.GetWidth(), 32);
  EXPECT_FALSE(twMessagesIcon(9).IsOk());
  EXPECT_TRUE(twNamedBitmap("ICON_INFORM").IsOk());
  EXPECT_EQ(twCommandBitmap(kTwProductImageCommand, 32).GetWidth(), 32);
  EXPECT_EQ(twCommandBitmap(kTwProductImageCommand, 64).GetWidth(), 64);
  EXPECT_EQ(twDialogScalePercent(), 150);
  {
    dlgAbout about(nullptr);  // 150 %: the 64-px program image
    wxStaticBitmap* image = nullptr;
    for (wxWindow* w : about.GetChildren())
      if (!image) image = dynamic_cast<wxStaticBitmap*>(w);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetBitmap().GetWidth(), 64);
  }
  twRemoveImageProviders();
  EXPECT_FALSE(twMessagesIcon(2).IsOk());
  EXPECT_EQ(twDialogScalePercent(), 100);
}

// The start note's text holds its message broken into lines as the text's own wrapping at 360
// pixels breaks it: the same label and the same size, whatever the message's words and lines.
TEST(StartNote, TextHoldsTheMessageWrappedAsTheTextWrapsIt) {
  const wxString cases[] = {
      twxLiteStartDlg::StartMessage(),
      "One short line",
      wxString(),
      "A word far too long to fit: " + wxString('x', 90) + " and words after it on the line",
      "Blank lines\n\n\nin the middle and at the end\n\n",
      "Mnemonic-like & signs && doubled, then enough words to need a second line or a third one too",
      wxString::FromUTF8("Words of several bytes \xc3\xa9t\xc3\xa9 \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac "
                         "\xe8\xaa\x9e repeated \xc3\xa9t\xc3\xa9 \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac "
                         "\xe8\xaa\x9e until the line is full"),
  };
  for (const wxString& message : cases) {
    SCOPED_TRACE(message.utf8_string());
    twxLiteStartDlg note(nullptr, message);
    auto* text = dynamic_cast<wxStaticText*>(note.FindWindow(ID_TWXLITESTARTDLG_TEXT));
    ASSERT_NE(text, nullptr);
    auto* wrapped = new wxStaticText(&note, wxID_ANY, wxEmptyString);
    wrapped->SetLabel(message);
    wrapped->Wrap(360);
    EXPECT_EQ(text->GetLabel(), wrapped->GetLabel());
    EXPECT_EQ(text->GetBestSize(), wrapped->GetBestSize());
  }
}

// The note comes up with the focus (it is brought to the front for the user): Return must
// dismiss it as Escape does, not open the maker's web site through the link before the button.
TEST(StartNote, ReturnAndEscapeCloseTheNoteAndTheFocusIsOnClose) {
  twxLiteStartDlg note(nullptr, twxLiteStartDlg::StartMessage());
  wxWindow* close = note.FindWindow(ID_TWXLITESTARTDLG_CLOSE);
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(note.GetDefaultItem(), close);
  EXPECT_EQ(note.GetEscapeId(), ID_TWXLITESTARTDLG_CLOSE);
  note.Show();
  for (int i = 0; i < 50 && wxWindow::FindFocus() != close; ++i) {
    wxYield();
    wxMilliSleep(10);
  }
  EXPECT_EQ(wxWindow::FindFocus(), close);
  note.Hide();
}
