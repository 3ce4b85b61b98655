// Platform hooks on the test display: unmodified key characters in three keyboard layouts,
// closing after leaving full screen, work after a window's first drawing, work before a menu
// first shows, text fields without a focus ring, and a window brought to the front with the focus.
#include <gtest/gtest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <regex>
#include <sstream>

#include "FirstDraw.h"
#include "FocusRing.h"
#include "FullScreen.h"
#include "MenuShow.h"
#include "KeyTranslation.h"
#include "WindowPresent.h"
#include "QmTest.h"

namespace {

void Settle(int ms) { qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(ms)); }

// Switches the display's layout and waits until GDK has read the new key map.
bool UseLayout(const std::string& layout) {
  bool changed = false;
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
  const gulong id = g_signal_connect(keymap, "keys-changed", G_CALLBACK(+[](GdkKeymap*, gpointer flag) {
                                       *static_cast<bool*>(flag) = true;
                                     }),
                                     &changed);
  const auto r = qmtest::Run({"setxkbmap", layout});
  const bool ok = r.exitCode == 0 && qmtest::RunLoopUntil([&changed] { return changed; }, std::chrono::milliseconds(3000));
  g_signal_handler_disconnect(keymap, id);
  Settle(100);
  return ok;
}

// Hardware key codes of the digit row and the three letter rows of a PC keyboard.
std::vector<int> DigitAndLetterKeys() {
  std::vector<int> keys;
  for (int k = 10; k <= 19; ++k) keys.push_back(k);
  for (int k = 24; k <= 33; ++k) keys.push_back(k);
  for (int k = 38; k <= 47; ++k) keys.push_back(k);
  for (int k = 52; k <= 58; ++k) keys.push_back(k);
  return keys;
}

}  // namespace

TEST(KeyTranslation, DigitAndLetterKeysGiveTheFirstKeysymOfTheirKeyInEachLayout) {
  if (!qmtest::HaveProgram("setxkbmap") || !qmtest::HaveProgram("xmodmap")) GTEST_SKIP() << "needs setxkbmap and xmodmap";
  for (const std::string layout : {"us", "de", "fr"}) {
    ASSERT_TRUE(UseLayout(layout)) << layout;
    const auto table = qmtest::Run({"xmodmap", "-pke"});
    ASSERT_EQ(table.exitCode, 0);
    std::map<int, std::string> first;  // key code -> first keysym name
    std::istringstream lines(table.out);
    const std::regex line(R"(^keycode\s+(\d+)\s*=\s*(\S+))");
    for (std::string l; std::getline(lines, l);) {
      std::smatch m;
      if (std::regex_search(l, m, line)) first[std::stoi(m[1])] = m[2];
    }
    int compared = 0;
    for (int key : DigitAndLetterKeys()) {
      ASSERT_TRUE(first.count(key)) << layout << " key " << key;
      const guint keyval = gdk_keyval_from_name(first[key].c_str());
      const wxUint32 expected = gdk_keyval_to_unicode(keyval);
      if (expected == 0) continue;  // a dead key
      EXPECT_EQ(wxUint32(platform::KeyCodeCharacter(key, 0).GetValue()), expected)
          << layout << " key " << key << " (" << first[key] << ")";
      ++compared;
    }
    EXPECT_GE(compared, 35) << layout;  // of 37 keys; dead keys are not compared
    EXPECT_EQ(platform::CurrentKeyboardGroup(), 0);
  }
  // Spot checks of what the layouts are known for.
  ASSERT_TRUE(UseLayout("de"));
  EXPECT_EQ(platform::KeyCodeCharacter(29, 0), wxUniChar('z'));  // the German Z sits where Y is in English
  ASSERT_TRUE(UseLayout("fr"));
  EXPECT_EQ(platform::KeyCodeCharacter(11, 0), wxUniChar(0xE9));  // é on the key of the digit 2
  EXPECT_EQ(platform::KeyCodeCharacter(24, 0), wxUniChar('a'));
  ASSERT_TRUE(UseLayout("us"));
}

// Keys typed through the X server: Shift+2 gives 2, Shift+A gives a, an arrow key and Delete
// give the event's own key back.
TEST(KeyTranslation, TypedKeysReportTheirUnshiftedCharacter) {
  if (!qmtest::HaveProgram("setxkbmap")) GTEST_SKIP() << "needs setxkbmap";
  ASSERT_TRUE(UseLayout("us"));
  auto* frame = new wxFrame(nullptr, wxID_ANY, "keys");
  auto* field = new wxTextCtrl(frame, wxID_ANY);
  frame->Show();
  field->SetFocus();
  qmtest::RunLoopUntil([field] { return wxWindow::FindFocus() == field; }, std::chrono::milliseconds(3000));
  std::vector<wxUniChar> got;
  std::vector<wxUniChar> own;
  field->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& e) {
    if (e.GetKeyCode() != WXK_SHIFT) {
      got.push_back(platform::KeyCharIgnoringModifiers(e));
      own.push_back(e.GetUnicodeKey());
    }
    e.Skip();
  });
  wxUIActionSimulator sim;
  const struct {
    int key, modifiers;
  } typed[] = {{'2', wxMOD_SHIFT}, {'a', wxMOD_SHIFT}, {WXK_LEFT, wxMOD_NONE}, {WXK_DELETE, wxMOD_NONE}};
  for (const auto& t : typed) {
    sim.Char(t.key, t.modifiers);
    Settle(150);
  }
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], wxUniChar('2'));
  EXPECT_EQ(got[1], wxUniChar('a'));
  EXPECT_EQ(got[2], own[2]);
  EXPECT_EQ(got[3], own[3]);
  frame->Destroy();
  Settle(50);
}

namespace {

// Plays the window manager: sets or clears the full-screen state on the window's X window.
void WindowManagerSetsFullScreen(wxTopLevelWindow* window, bool on) {
  GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
  Display* display = GDK_WINDOW_XDISPLAY(gdk);
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  XChangeProperty(display, GDK_WINDOW_XID(gdk), state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&full), on ? 1 : 0);
  XFlush(display);
}

struct ClosingFrame : wxFrame {
  ClosingFrame() : wxFrame(nullptr, wxID_ANY, "full screen") {
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
      ++closeRequests;
      e.Veto();
    });
  }
  int closeRequests = 0;
};

class FullScreenClose : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new ClosingFrame;
    frame_->Show();
    qmtest::RunLoopUntil([this] { return frame_->IsShownOnScreen(); }, std::chrono::milliseconds(3000));
    Settle(100);
  }
  void TearDown() override {
    if (frame_) frame_->Destroy();
    Settle(50);
  }
  // Full screen as the window manager reports it.
  void EnterFullScreen() {
    frame_->ShowFullScreen(true);
    Settle(50);
    WindowManagerSetsFullScreen(frame_, true);
    qmtest::RunLoopUntil(
        [this] { return gdk_window_get_state(gtk_widget_get_window(frame_->GetHandle())) & GDK_WINDOW_STATE_FULLSCREEN; },
        std::chrono::milliseconds(2000));
  }
  ClosingFrame* frame_ = nullptr;
};

}  // namespace

TEST_F(FullScreenClose, ClosesOnceTheWindowManagerReportsTheWindowOutOfFullScreen) {
  EnterFullScreen();
  ASSERT_TRUE(frame_->IsFullScreen());
  platform::CloseAfterLeavingFullScreen(frame_, std::chrono::milliseconds(5000));
  Settle(200);
  EXPECT_EQ(frame_->closeRequests, 0) << "not before the window manager reports";
  const auto start = std::chrono::steady_clock::now();
  WindowManagerSetsFullScreen(frame_, false);
  ASSERT_TRUE(qmtest::RunLoopUntil([this] { return frame_->closeRequests > 0; }, std::chrono::milliseconds(3000)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  Settle(300);
  EXPECT_EQ(frame_->closeRequests, 1) << "closed once";
}

TEST_F(FullScreenClose, WithoutAReportTheWaitIsBounded) {
  EnterFullScreen();
  platform::CloseAfterLeavingFullScreen(frame_, std::chrono::milliseconds(400));
  Settle(150);
  EXPECT_EQ(frame_->closeRequests, 0);
  ASSERT_TRUE(qmtest::RunLoopUntil([this] { return frame_->closeRequests > 0; }, std::chrono::milliseconds(2000)));
  Settle(300);
  EXPECT_EQ(frame_->closeRequests, 1);
}

TEST_F(FullScreenClose, NotInFullScreenClosesAtOnceAndLeavingByTheUserDoesNotClose) {
  platform::CloseAfterLeavingFullScreen(frame_);
  EXPECT_EQ(frame_->closeRequests, 1);
  // The user leaves full screen through the window manager: no close request.
  EnterFullScreen();
  WindowManagerSetsFullScreen(frame_, false);
  Settle(300);
  EXPECT_EQ(frame_->closeRequests, 1);
}

TEST_F(FullScreenClose, AWindowDestroyedWhileWaitingIsLeftAlone) {
  EnterFullScreen();
  platform::CloseAfterLeavingFullScreen(frame_, std::chrono::milliseconds(200));
  frame_->Destroy();
  frame_ = nullptr;
  Settle(500);  // the timer must not reach the destroyed window
  SUCCEED();
}

// The work waits for the window to be on the screen, runs once however often the window is drawn
// again, and never for a window destroyed before it was drawn.
TEST(FirstDraw, RunsOnceAfterTheWindowIsFirstDrawnAndNeverForOneDestroyedBefore) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "first draw", wxPoint(40, 40), wxSize(300, 200));
  int calls = 0;
  bool shownAtCall = false;
  platform::AfterFirstDraw(frame, [&calls, &shownAtCall, frame] {
    ++calls;
    shownAtCall = frame->IsShownOnScreen();
  });
  Settle(300);
  EXPECT_EQ(calls, 0) << "ran before the window was shown";
  frame->Show();
  ASSERT_TRUE(qmtest::RunLoopUntil([&calls] { return calls > 0; }, std::chrono::milliseconds(3000)));
  EXPECT_TRUE(shownAtCall);
  for (int i = 0; i < 3; ++i) {
    frame->Refresh();
    frame->Update();
    Settle(50);
  }
  EXPECT_EQ(calls, 1);
  frame->Destroy();

  auto* gone = new wxFrame(nullptr, wxID_ANY, "destroyed first", wxPoint(40, 40), wxSize(300, 200));
  bool ran = false;
  platform::AfterFirstDraw(gone, [&ran] { ran = true; });
  gone->Destroy();
  Settle(300);
  EXPECT_FALSE(ran);
}

// The X window that has the keyboard focus, and whether `over` is stacked above `under` among
// the root window's children (no window manager on the test display: they are the windows).
Window FocusedXWindow() {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()), &focus, &revert);
  return focus;
}
Window XWindowOf(wxWindow* w) { return GDK_WINDOW_XID(gtk_widget_get_window(w->GetHandle())); }
bool StackedAbove(Window over, Window under) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
  int overAt = -1, underAt = -1;  // bottom first
  for (unsigned i = 0; i < count; ++i) {
    if (children[i] == over) overAt = static_cast<int>(i);
    if (children[i] == under) underAt = static_cast<int>(i);
  }
  if (children) XFree(children);
  return overAt >= 0 && underAt >= 0 && overAt > underAt;
}

// A window below another and without the focus comes to the front with the keyboard focus, at a
// moment when the program has had no input from the user; a hidden window stays hidden.
TEST(WindowPresent, RaisesAShownWindowWithTheFocusAndLeavesAHiddenOneAlone) {
  auto* back = new wxFrame(nullptr, wxID_ANY, "back", wxPoint(40, 40), wxSize(300, 200));
  auto* front = new wxFrame(nullptr, wxID_ANY, "front", wxPoint(80, 80), wxSize(300, 200));
  back->Show();
  ASSERT_TRUE(qmtest::RunLoopUntil([back] { return back->IsShownOnScreen(); }, std::chrono::milliseconds(3000)));
  front->Show();
  ASSERT_TRUE(qmtest::RunLoopUntil([front] { return front->IsShownOnScreen(); }, std::chrono::milliseconds(3000)));
  Settle(200);
  const Window backX = XWindowOf(back), frontX = XWindowOf(front);
  ASSERT_TRUE(StackedAbove(frontX, backX));
  ASSERT_NE(FocusedXWindow(), backX);

  platform::PresentWindow(back);
  EXPECT_TRUE(qmtest::RunLoopUntil([backX] { return FocusedXWindow() == backX; }, std::chrono::milliseconds(3000)));
  EXPECT_TRUE(StackedAbove(backX, frontX));

  front->Hide();
  Settle(200);
  platform::PresentWindow(front);
  platform::PresentWindow(nullptr);
  Settle(200);
  EXPECT_FALSE(front->IsShown());
  EXPECT_EQ(FocusedXWindow(), backX);
  front->Destroy();
  back->Destroy();
  Settle(200);
}

// The work runs once, when a menu of the bar is first opened and before the toolkit has sized or
// mapped it, so what it adds shows in a popup of its size; never for a menu destroyed first.
TEST(MenuShow, RunsOnceBeforeTheMenuFirstShowsAndNeverForOneDestroyedBefore) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "menu show", wxPoint(40, 40), wxSize(300, 200));
  auto* bar = new wxMenuBar;
  auto* menu = new wxMenu;
  auto* gone = new wxMenu;
  bar->Append(menu, "&Late");
  bar->Append(gone, "&Gone");
  frame->SetMenuBar(bar);
  int calls = 0;
  bool mappedAtCall = true;
  platform::BeforeMenuFirstShows(menu, [&] {
    ++calls;
    mappedAtCall = gtk_widget_get_mapped(menu->m_menu);
    for (int i = 0; i < 20; ++i) menu->Append(100 + i, wxString::Format("Entry %d", i));
  });
  bool ran = false;
  platform::BeforeMenuFirstShows(gone, [&ran] { ran = true; });
  delete bar->Remove(1);
  frame->Show();
  Settle(300);
  EXPECT_EQ(calls, 0) << "ran before the menu was opened";
  GtkMenuShell* shell = GTK_MENU_SHELL(gtk_widget_get_parent(menu->m_owner));
  for (int i = 0; i < 2; ++i) {
    gtk_menu_shell_select_item(shell, menu->m_owner);
    Settle(200);
    ASSERT_TRUE(gtk_widget_get_mapped(menu->m_menu));
    gint minimum = 0, natural = 0;
    gtk_widget_get_preferred_height(menu->m_menu, &minimum, &natural);
    EXPECT_EQ(gtk_widget_get_allocated_height(menu->m_menu), natural) << "opening " << i;
    gtk_menu_shell_deactivate(shell);
    Settle(100);
  }
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(mappedAtCall);
  EXPECT_EQ(menu->GetMenuItemCount(), 20u);
  EXPECT_FALSE(ran);
  frame->Destroy();
  Settle(100);
}

namespace {

// The outer three pixel rings of a widget as the screen shows them.
std::vector<guint32> BorderPixels(wxWindow* window) {
  GtkWidget* widget = window->GetHandle();
  GtkAllocation a;
  gtk_widget_get_allocation(widget, &a);
  int ox = 0, oy = 0;
  gdk_window_get_origin(gtk_widget_get_window(widget), &ox, &oy);
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), ox + a.x, oy + a.y, a.width, a.height);
  std::vector<guint32> ring;
  if (!shot) return ring;
  const int n = gdk_pixbuf_get_n_channels(shot), stride = gdk_pixbuf_get_rowstride(shot);
  const guchar* pixels = gdk_pixbuf_get_pixels(shot);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (x >= 3 && y >= 3 && x < a.width - 3 && y < a.height - 3) continue;
      const guchar* p = pixels + y * stride + x * n;
      ring.push_back(p[0] << 16 | p[1] << 8 | p[2]);
    }
  g_object_unref(shot);
  return ring;
}

}  // namespace

TEST(FocusRing, FocusedFieldKeepsItsUnfocusedBorder) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "focus", wxPoint(10, 10), wxSize(300, 200));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto* plain = new wxTextCtrl(frame, wxID_ANY, "plain");
  auto* ringless = new wxTextCtrl(frame, wxID_ANY, "no ring");
  auto* multi = new wxTextCtrl(frame, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
  sizer->Add(plain, 0, wxALL | wxEXPAND, 10);
  sizer->Add(ringless, 0, wxALL | wxEXPAND, 10);
  sizer->Add(multi, 1, wxALL | wxEXPAND, 10);
  frame->SetSizer(sizer);
  frame->Show();
  qmtest::RunLoopUntil([frame] { return frame->IsShownOnScreen(); }, std::chrono::milliseconds(3000));
  EXPECT_TRUE(platform::RemoveHighlightFromTextControl(ringless));
  EXPECT_TRUE(platform::RemoveHighlightFromTextControl(ringless)) << "twice is harmless";
  EXPECT_FALSE(platform::RemoveHighlightFromTextControl(multi));
  EXPECT_FALSE(platform::RemoveHighlightFromTextControl(frame));
  EXPECT_FALSE(platform::RemoveHighlightFromTextControl(nullptr));
  auto focusOn = [](wxWindow* w) {
    w->SetFocus();
    qmtest::RunLoopUntil([w] { return wxWindow::FindFocus() == w; }, std::chrono::milliseconds(3000));
    Settle(300);
  };
  focusOn(multi);
  const auto plainUnfocused = BorderPixels(plain), ringlessUnfocused = BorderPixels(ringless);
  focusOn(plain);
  EXPECT_NE(BorderPixels(plain), plainUnfocused) << "a plain field shows its focus ring";
  focusOn(ringless);
  ASSERT_EQ(wxWindow::FindFocus(), ringless);
  EXPECT_EQ(BorderPixels(ringless), ringlessUnfocused) << "no focus ring";
  frame->Destroy();
  Settle(50);
}
