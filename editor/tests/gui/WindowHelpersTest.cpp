// Window helpers beside the main window: the double-buffered bitmap under threads and on screen,
// the field that keeps menu accelerators away while it has the focus, the docking manager's
// flags and the network library's controls factory; the key tests' focus helper.
#include <gtest/gtest.h>

#include <unistd.h>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "BufferedBitmap.h"
#include "DocumentHost.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "korStaticText.h"
#include "qmAuiManager.h"
#include "qmTextCtrlAcceleratorBlocker.h"
#include "korNetTreeControl.h"
#include "qmThemedControlsObjectFactory.h"

namespace {

TEST(BufferedBitmap, SingleAndDoubleLocksFromFourThreadsNeverDeadlock) {
  BufferedBitmap buffer(8, 8);
  std::atomic<long> rounds{0};
  std::atomic<int> broken{0};
  // Each thread mixes, in its own phase, front access, back access, a flip (both locks) and an
  // explicit double lock.
  auto work = [&](int phase) {
    for (int i = 0; i < 100000; ++i) {
      switch ((phase + i) % 4) {
        case 0: {
          BufferedBitmapAccessFront front(buffer);
          if (!front.GetBitmap().IsOk()) ++broken;
          break;
        }
        case 1: {
          BufferedBitmapAccessBack back(buffer);
          if (!back.GetBitmap().IsOk()) ++broken;
          break;
        }
        case 2:
          buffer.Flip();
          break;
        default: {
          BufferedBitmapDoubleLock both(buffer);
          break;
        }
      }
      ++rounds;
    }
  };
  auto all = std::async(std::launch::async, [&] {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back(work, t);
    for (std::thread& t : threads) t.join();
  });
  if (all.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "the threads did not finish: a lock-order deadlock after " << rounds.load() << " rounds";
    _exit(1);
  }
  EXPECT_EQ(rounds.load(), 400000);
  EXPECT_EQ(broken.load(), 0);
}

TEST(BufferedBitmap, ResizedBufferShowsRedUntilDrawnInto) {
  BufferedBitmap buffer;
  {
    BufferedBitmapAccessFront front(buffer);
    EXPECT_EQ(front.GetBitmap().GetSize(), wxSize(1, 1));
  }
  buffer.Resize(10, 10);
  // Both buffers: after a flip the other one is red too.
  for (int side = 0; side < 2; ++side) {
    BufferedBitmapAccess access(buffer, side);
    const wxImage image = access.GetBitmap().ConvertToImage();
    ASSERT_EQ(image.GetSize(), wxSize(10, 10));
    int red = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) red += image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0;
    EXPECT_EQ(red, 100) << "buffer " << side;
  }
  // On screen: a window painting the front buffer shows a red 10 x 10 area.
  auto* frame = new wxFrame(nullptr, wxID_ANY, "buffer", wxPoint(0, 0), wxSize(200, 120));
  auto* panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 120));
  panel->SetBackgroundColour(*wxWHITE);
  panel->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
    wxPaintDC dc(panel);
    dc.Clear();
    BufferedBitmapAccessFront front(buffer);
    dc.DrawBitmap(front.GetBitmap(), 20, 20);
  });
  qmtest::ShowOnScreen(frame);
  const wxRect area = qmtest::ScreenRectOf(panel);
  qmtest::Shot shot(wxRect(area.x + 15, area.y + 15, 20, 20));
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(shot.Count(*wxRED, 2), 100);
  buffer.Free();
  {
    BufferedBitmapAccessBack back(buffer);
    EXPECT_FALSE(back.GetBitmap().IsOk());
  }
  frame->Destroy();
  qmtest::Settle(50);
}

// The main window with a menu bar whose Save command (Control+S) is counted.
struct MenuWindow {
  docfake::Links links;
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Quillmark", wxPoint(0, 0), wxSize(400, 200));
  qmTextCtrlAcceleratorBlocker* blocker;
  wxTextCtrl* plain;
  int saves = 0;
  MenuWindow() {
    auto* file = new wxMenu;
    file->Append(wxID_SAVE, "&Save\tCtrl+S");
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    frame->SetMenuBar(bar);
    frame->Bind(wxEVT_MENU, [this](wxCommandEvent&) { ++saves; }, wxID_SAVE);
    blocker = new qmTextCtrlAcceleratorBlocker(frame, wxID_ANY, "", wxPoint(10, 10), wxSize(200, -1));
    plain = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(10, 60), wxSize(200, -1));
    links.host.mainWindow = frame;
    qmtest::ShowOnScreen(frame);
  }
  ~MenuWindow() {
    frame->Destroy();
    qmtest::Settle(50);
  }
  bool BarEnabled() const { return static_cast<wxWindow*>(frame->GetMenuBar())->IsEnabled(); }
};

TEST(AcceleratorBlocker, MenuKeysDoNotReachTheMenuWhileTheFieldHasTheFocus) {
  if (!qmtest::HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is a test dependency";
  MenuWindow w;
  EXPECT_EQ(w.blocker->GetName(), "text");
  struct Step {
    wxWindow* focus;
    bool barEnabled;
    int saves;  // after Control+S typed there
  } steps[] = {{w.plain, true, 1}, {w.blocker, false, 1}, {w.plain, true, 2}, {w.blocker, false, 2}};
  for (const Step& s : steps) {
    qmtest::FocusOn(s.focus, 100);
    EXPECT_EQ(w.BarEnabled(), s.barEnabled);
    qmtest::Run({"xdotool", "key", "ctrl+s"});
    qmtest::Settle(200);
    EXPECT_EQ(w.saves, s.saves) << (s.focus == w.blocker ? "in the blocker" : "in the plain field");
  }
  EXPECT_EQ(w.blocker->GetValue(), "") << "the chord typed nothing into the field";
  // Plain keys still type into the field.
  qmtest::Run({"xdotool", "type", "ab"});
  qmtest::Settle(200);
  EXPECT_EQ(w.blocker->GetValue(), "ab");
}

TEST(AcceleratorBlocker, LeavesAMenuBarAloneThatSomethingElseEnabled) {
  MenuWindow w;
  qmtest::FocusOn(w.blocker, 50);
  ASSERT_FALSE(w.BarEnabled());
  ASSERT_TRUE(w.blocker->IsBlocking());
  static_cast<wxWindow*>(w.frame->GetMenuBar())->Enable(true);
  qmtest::FocusOn(w.plain, 50);
  EXPECT_TRUE(w.BarEnabled());
  EXPECT_TRUE(w.blocker->IsBlocking());
  // Without a main window, or without a menu bar, the field does nothing.
  w.links.host.mainWindow = nullptr;
  auto* other = new qmTextCtrlAcceleratorBlocker(w.frame, wxID_ANY, "", wxPoint(10, 110));
  qmtest::FocusOn(other, 50);
  EXPECT_FALSE(other->IsBlocking());
  EXPECT_TRUE(w.BarEnabled());
}

// The key tests' focus helper: keys sent through the server reach the field it focused, also
// after this program saw a click and another program then took the display's focus (a later
// focus change than this program's last input) with the pointer left outside the window.
TEST(WindowHelpers, KeysReachTheFocusedFieldAfterAnotherProgramTookTheFocus) {
  if (!qmtest::HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is a test dependency";
  auto* frame = new wxFrame(nullptr, wxID_ANY, "focus", wxPoint(0, 0), wxSize(300, 200));
  auto* field = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(10, 10), wxSize(200, 30));
  qmtest::ShowOnScreen(frame);
  const wxRect at = qmtest::ScreenRectOf(field);
  qmtest::Run({"xdotool", "mousemove", std::to_string(at.x + 20), std::to_string(at.y + 10), "click", "1"});
  qmtest::Settle(200);
  // The window under the pointer at the screen's far corner is the root window.
  ASSERT_EQ(qmtest::Shell("xdotool mousemove 1590 1190 && eval $(xdotool getmouselocation --shell) && "
                          "xdotool windowfocus \"$WINDOW\"")
                .exitCode,
            0);
  qmtest::Settle(200);
  qmtest::FocusOn(field, 100);
  qmtest::Run({"xdotool", "type", "kq"});
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return field->GetValue() == "kq"; }, std::chrono::milliseconds(2000)))
      << "the field holds \"" << field->GetValue() << "\"";
  frame->Destroy();
  qmtest::Settle(50);
}

TEST(WindowHelpers, DockingManagerFlagsAndThemedFactory) {
  qmAuiManager manager;
  EXPECT_EQ(manager.GetToolkitManager().GetFlags(), 0xC9u);
  EXPECT_EQ(manager.GetManagedWindow(), nullptr);

  auto* frame = new wxFrame(nullptr, wxID_ANY, "factory");
  qmThemedControlsObjectFactory factory;
  kor::ControlsObjectFactory& slots = factory;
  wxStaticText* text = slots.CreateStaticText(frame, 701, "name.txt", wxDefaultPosition, wxDefaultSize, 0);
  ASSERT_NE(dynamic_cast<korThemes::korStaticText*>(text), nullptr);
  EXPECT_EQ(dynamic_cast<korThemes::ThemableControl*>(text)->GetThemeContext(), 0);
  EXPECT_EQ(text->GetParent(), frame);
  // The remote tree, docked in the side notebook, has no border of its own.
  NetTreeControl* tree = slots.CreateNetTreeControl(nullptr, frame, 14000, wxDefaultPosition, wxDefaultSize,
                                                    wxTR_HAS_BUTTONS);
  ASSERT_NE(dynamic_cast<korThemes::korNetTreeControl*>(tree), nullptr);
  EXPECT_TRUE(tree->HasFlag(wxBORDER_NONE));
  EXPECT_TRUE(tree->HasFlag(wxTR_HAS_BUTTONS));
  frame->Destroy();
}

}  // namespace
