// The control's own event handling: an input method composing in place (xdotool typing
// Ctrl+Shift+U e 9 space into GTK's simple input context), and the events it leaves to the
// next handler (a menu Copy, the Home key, timers of other ids).
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "QmTest.h"
#include "ScreenProbe.h"
#include "MenuStruct.h"
#include "qmConfig.h"
#include "qmTextCtrl.h"

namespace {

// Feeds a real text control with input from two sides: xdotool sends keys and mouse moves through
// the X server, and hand-made wx events go straight to the control's handler. The xdotool tests
// have to show the window first, and those that type also need the focus; they then run the event
// loop until the control has caught up, because the input comes from another process. They are
// skipped where xdotool is not installed. The hand-made events are handled within the call, and
// ProcessEvent's result tells whether the control kept them. The menu test builds a menu from a
// configuration and compares it as one line of text.
std::wstring CtrlText(const qmTextCtrl* ctrl) { return std::wstring(ctrl->lineData.text.data(), ctrl->textLength); }

}  // namespace

TEST(TextCtrlInput, InputMethodComposesInPlaceAndCommits) {
  if (!qmtest::HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is a test dependency";
  // The simple context composes Ctrl+Shift+U and hex digits on every GTK.
  g_object_set(gtk_settings_get_default(), "gtk-im-module", "gtk-im-context-simple", nullptr);
  auto* frame = new wxFrame(nullptr, wxID_ANY, "input", wxPoint(0, 0), wxSize(500, 200));
  auto* ctrl = new qmTextCtrl(frame);
  ctrl->SetTextFont(wxFont(wxFontInfo(16).FaceName("DejaVu Sans Mono")), 0);
  const std::wstring text = L"caf\nnext line";
  ctrl->SetText(text.data(), static_cast<long long>(text.size()));
  // Position 3 is behind "caf" and before the line feed, so the composed characters must land
  // inside the first line and not at the end of the text.
  long long at = 3;
  ctrl->GoToPos(at);
  ctrl->PlaceCarets();
  qmtest::ShowOnScreen(frame);
  qmtest::FocusOn(ctrl);
  ASSERT_EQ(wxWindow::FindFocus(), ctrl);
  ASSERT_NE(ctrl->m_imContext, nullptr);

  qmtest::Run({"xdotool", "key", "--clearmodifiers", "ctrl+shift+u", "e", "9"});
  // The keys arrive only while the event loop runs. The wait ends early once they are there and
  // gives up after three seconds; the checks below then report what was missing.
  qmtest::RunLoopUntil([&] { return ctrl->markedText == L"ue9"; }, std::chrono::milliseconds(3000));
  EXPECT_EQ(ctrl->markedText, L"ue9");
  EXPECT_EQ(ctrl->markedStyle, 3);  // underlined
  // The open composition is part of the control's text, not just painted over it: three characters
  // are added at position 3 until it is committed or dropped.
  EXPECT_EQ(CtrlText(ctrl), L"cafue9\nnext line");
  qmtest::Settle(200);
  if (const char* dir = std::getenv("QM_SCREENSHOT_DIR"))
    qmtest::Shell(std::string("import -window root '") + dir + "/input-method-composing.png'");

  // The space ends the composition and is not typed itself: "ue9" is taken out, the single
  // character U+00E9 goes in, and the caret moves from 3 to 4.
  qmtest::Run({"xdotool", "key", "space"});
  qmtest::RunLoopUntil([&] { return CtrlText(ctrl) == L"caf\x00E9\nnext line"; }, std::chrono::milliseconds(3000));
  EXPECT_EQ(CtrlText(ctrl), L"caf\x00E9\nnext line");
  EXPECT_TRUE(ctrl->markedText.empty());
  EXPECT_EQ(ctrl->carets[0].pos, 4);
  frame->Destroy();
  qmtest::Settle(50);
}

// A whole new text set while a composition is open ends it: nothing stays marked over text
// that is gone, the input method drops it, and its next key neither takes characters of the
// new text back for the old composition nor commits it.
TEST(TextCtrlInput, ANewTextEndsAnOpenComposition) {
  if (!qmtest::HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is a test dependency";
  g_object_set(gtk_settings_get_default(), "gtk-im-module", "gtk-im-context-simple", nullptr);
  auto* frame = new wxFrame(nullptr, wxID_ANY, "input", wxPoint(0, 0), wxSize(500, 200));
  auto* ctrl = new qmTextCtrl(frame);
  ctrl->SetTextFont(wxFont(wxFontInfo(16).FaceName("DejaVu Sans Mono")), 0);
  // Both ways of replacing the text must end the composition. The second pass goes on with the
  // same control, so it also shows that the first left nothing behind.
  for (bool inRoom : {false, true}) {
    SCOPED_TRACE(inRoom ? "set in the room" : "set");
    const std::wstring text = L"caf\nnext line";
    ctrl->SetText(text.data(), static_cast<long long>(text.size()));
    long long at = 3;
    ctrl->GoToPos(at);
    ctrl->PlaceCarets();
    qmtest::ShowOnScreen(frame);
    qmtest::FocusOn(ctrl);
    ASSERT_EQ(wxWindow::FindFocus(), ctrl);
    qmtest::Run({"xdotool", "key", "--clearmodifiers", "ctrl+shift+u", "e", "9"});
    qmtest::RunLoopUntil([&] { return ctrl->markedText == L"ue9"; }, std::chrono::milliseconds(3000));
    ASSERT_EQ(CtrlText(ctrl), L"cafue9\nnext line");

    const std::wstring next = L"0123456789\nsecond row";
    if (inRoom) {
      // Here the text is written directly into the control's own buffer, which must have at least
      // one place more than the text: 21 characters need 22. SetTextInRoom is then told the
      // length, as the buffer may be larger.
      qmWideRoom& room = ctrl->TextRoom();
      if (room.size() <= next.size()) room.resize(next.size() + 1);
      std::copy(next.begin(), next.end(), room.begin());
      ctrl->SetTextInRoom(static_cast<long long>(next.size()), true);
    } else {
      ctrl->SetText(next.data(), static_cast<long long>(next.size()));
    }
    EXPECT_TRUE(ctrl->markedText.empty());
    // The qualified name reads the base class's member, so it is checked even if qmTextCtrl has a
    // markedText of its own.
    EXPECT_TRUE(ctrl->qmTextCtrlCore::markedText.empty());
    EXPECT_EQ(ctrl->markedStyle, 0);
    // Gives late signals from the input method time to arrive; one that still changed the text
    // would show in the next check.
    qmtest::Settle(100);
    EXPECT_EQ(CtrlText(ctrl), next);
    if (const char* dir = std::getenv("QM_SCREENSHOT_DIR"))
      qmtest::Shell(std::string("import -window root '") + dir + "/input-method-new-text.png'");
    // A space after it is a space typed at the caret.
    at = ctrl->carets[0].pos;
    qmtest::Run({"xdotool", "key", "space"});
    std::wstring typed = next;
    typed.insert(static_cast<size_t>(at), L" ");
    // Waits for any change rather than the expected one, then lets things settle, so a leftover
    // commit shows up as wrong text.
    qmtest::RunLoopUntil([&] { return CtrlText(ctrl) != next; }, std::chrono::milliseconds(3000));
    qmtest::Settle(100);
    EXPECT_EQ(CtrlText(ctrl), typed);
    EXPECT_TRUE(ctrl->markedText.empty());
  }
  frame->Destroy();
  qmtest::Settle(50);
}

TEST(TextCtrlInput, EventsLeftToTheNextHandler) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "events", wxPoint(0, 0), wxSize(400, 200));
  auto* ctrl = new qmTextCtrl(frame);
  const std::wstring text = L"abc";
  ctrl->SetText(text.data(), static_cast<long long>(text.size()));
  int copies = 0;
  // Command events climb to the parent window when they are skipped, so the count rises only if
  // the control lets Copy pass.
  frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++copies; }, wxID_COPY);
  qmtest::ShowOnScreen(frame, 100);

  // A menu Copy travels on to the frame.
  wxCommandEvent copy(wxEVT_MENU, wxID_COPY);
  copy.SetEventObject(ctrl);
  ctrl->GetEventHandler()->ProcessEvent(copy);
  EXPECT_EQ(copies, 1);

  // Home is not the control's key; Delete is.
  struct Key {
    int code;
    bool handled;
  } keys[] = {{WXK_HOME, false}, {WXK_END, false}, {WXK_F5, false}, {WXK_DELETE, true}, {WXK_NUMPAD_DELETE, true}};
  for (const Key& k : keys) {
    // Key events do not climb to the parent, so ProcessEvent returns false when the control skips
    // one.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = k.code;
    key.SetEventObject(ctrl);
    EXPECT_EQ(ctrl->GetEventHandler()->ProcessEvent(key), k.handled) << k.code;
  }
  EXPECT_EQ(CtrlText(ctrl), L"c");  // the two deletes at the caret

  // Only the caret and mouse timers are the control's.
  for (int id : {3330, 3331, 3332, 3333, 1}) {
    // The timer is never started; it only lends its id to the event made from it.
    wxTimer timer(ctrl, id);
    wxTimerEvent tick(timer);
    EXPECT_EQ(ctrl->GetEventHandler()->ProcessEvent(tick), id == 3331 || id == 3332) << id;
  }
  frame->Destroy();
  qmtest::Settle(50);
}

namespace {

// The main window's context-menu configuration, user clipboard 2 active.
class MenuHost : public qmTextCtrlMainWindow {
 public:
  void NotifyTextControlDeletion(qmTextCtrl*) override {}
  // Makes "Two" the checked entry in the expected menu text.
  int GetActiveClipboard() const override { return 2; }
  const MenuStruct* GetViewPopupMenu() override { return &root; }
  void SetPopupMenuToSelect(const wxString& name) override { preselect = name; }
  MenuStruct root;
  wxString preselect = "unset";
};

MenuStruct MenuItem(const char* style, const char* label = "", const char* name = "", wxChar kind = ' ') {
  MenuStruct m;
  m.style = style;
  m.label = label;
  m.name = name;
  m.kind = kind;
  return m;
}

// "label[id]" per item, "-" for a separator, submenus in braces; "+" checked, "!" disabled.
std::string MenuText(const wxMenu* menu) {
  std::string out;
  for (const wxMenuItem* item : menu->GetMenuItems()) {
    if (!out.empty()) out += " ";
    if (item->IsSeparator()) {
      out += "-";
      continue;
    }
    out += std::string(item->GetItemLabel().utf8_str()) + "[" + std::to_string(item->GetId()) + "]";
    if (item->IsCheckable() && item->IsChecked()) out += "+";
    if (!item->IsEnabled()) out += "!";
    // A submenu without entries still gives "{}", which tells it apart from a plain item.
    if (item->GetSubMenu()) out += "{" + MenuText(item->GetSubMenu()) + "}";
  }
  return out;
}

}  // namespace

TEST(TextCtrlInput, ContextMenuFromTheConfiguration) {
  MenuHost host;
  MenuStruct clipboards = MenuItem("Menu", "Clipboards");
  clipboards.children = {MenuItem("Item", "System", "ID_CLIPBOARD_NORMAL", 'R'),
                         MenuItem("Item", "One", "ID_CLIPBOARD_1", 'R'), MenuItem("Item", "Two", "ID_CLIPBOARD_2", 'R'),
                         MenuItem("Item", "Set", "ID_CLIPBOARD_SET", 'C')};
  // Besides the normal entries, these cover the odd ones: an item without a label and an unknown
  // style are left out, while a menu without children stays as an empty submenu. "Customize
  // Menu..." is not listed here; the control adds it at the end.
  host.root.children = {MenuItem("Item", "Open path", "ID_CHANGE_OPENFILEPATH_TOTHISFILEPATH"),
                        MenuItem("Sep"),
                        clipboards,
                        MenuItem("Item", "", "ID_CLIPBOARD_1"),
                        MenuItem("Bogus", "Skipped", "ID_CLIPBOARD_1"),
                        MenuItem("Menu", "Empty")};
  // The pointer is shared by all controls and host lives on this stack, so it must be put back
  // before the test returns. The test uses only EXPECT, which carries on after a failure, so the
  // restoring lines are reached.
  qmTextCtrlMainWindow* saved = qmTextCtrl::mainWindow;
  qmTextCtrl::mainWindow = &host;
  qmConfig* cfg = qmConfig::Instance();
  const int savedUsage = cfg->directoryUsage;
  // With directoryUsage 1 the "Open path" item is disabled, marked "!" in the expected text; with
  // 0 it is enabled.
  for (int usage : {1, 0}) {
    cfg->directoryUsage = usage;
    std::unique_ptr<wxMenu> context;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "menu");
    auto* ctrl = new qmTextCtrl(frame);
    // The caller owns the returned menu; the unique_ptr frees it at the end of each pass.
    context.reset(ctrl->CreateContextMenu());
    const std::string want = std::string("Open path[31362]") + (usage == 1 ? "!" : "") +
                             " - Clipboards[0]{System[30028] One[30029] Two[30030]+ Set[31588]} Empty[0]{}" +
                             " - Customize Menu...[20495]";
    EXPECT_EQ(MenuText(context.get()), want) << usage;
    frame->Destroy();
  }
  cfg->directoryUsage = savedUsage;
  // No configuration and no node leave the menu as it was.
  wxMenu empty;
  EXPECT_EQ(qmTextCtrl::CreateMenuItems(nullptr, &empty, nullptr, nullptr), &empty);
  EXPECT_EQ(empty.GetMenuItemCount(), 0u);
  qmTextCtrl::mainWindow = saved;
}

TEST(TextCtrlInput, DragWithTheMouseSelectsOnScreen) {
  if (!qmtest::HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is a test dependency";
  auto* frame = new wxFrame(nullptr, wxID_ANY, "drag", wxPoint(0, 0), wxSize(500, 200));
  auto* ctrl = new qmTextCtrl(frame);
  ctrl->SetTextFont(wxFont(wxFontInfo(16).FaceName("DejaVu Sans Mono")), 0);
  const std::wstring text = L"x foo_bar+1\nsecond line\nthird line";
  ctrl->SetText(text.data(), static_cast<long long>(text.size()));
  qmtest::ShowOnScreen(frame);
  const wxRect area = qmtest::ScreenRectOf(ctrl);
  const int cw = static_cast<int>(ctrl->editor.charWidth);
  const int h = static_cast<int>(ctrl->editor.lineHeight);
  // Turns a column into a screen position two pixels inside its cell, which holds only with a
  // fixed-width font. The area and metrics are read after the window is shown.
  auto x = [&](int column) { return std::to_string(area.x + static_cast<int>(ctrl->editor.textAreaLeft) + column * cw + 2); };
  auto y = [&](int row) { return std::to_string(area.y + static_cast<int>(ctrl->editor.textAreaTop) + row * h + h / 2); };
  qmtest::Run({"xdotool", "mousemove", x(2), y(0), "mousedown", "1"});
  qmtest::Settle(150);
  // This stop at row 1, column 4 is passed on the way; only the last position before the release
  // may decide where the selection ends.
  qmtest::Run({"xdotool", "mousemove", x(4), y(1)});
  qmtest::Settle(150);
  qmtest::Run({"xdotool", "mousemove", x(6), y(1)});
  qmtest::Settle(150);
  qmtest::Run({"xdotool", "mouseup", "1"});
  qmtest::RunLoopUntil([&] { return !ctrl->mouseSelecting; }, std::chrono::milliseconds(3000));
  qmtest::Settle(200);
  EXPECT_EQ(ctrl->carets[0].selStart, 2);
  // The first line has 11 characters and a line feed, so row 1 starts at 12, and column 6 there is
  // position 18.
  EXPECT_EQ(ctrl->carets[0].selEnd, 12 + 6);
  // After the release the control must let go of the mouse and stop its timer, or later moves
  // would still reach it as part of the drag.
  EXPECT_FALSE(ctrl->HasCapture());
  EXPECT_FALSE(ctrl->MouseTimerRunning());
  if (const char* dir = std::getenv("QM_SCREENSHOT_DIR"))
    qmtest::Shell(std::string("import -window root '") + dir + "/mouse-drag.png'");
  frame->Destroy();
  qmtest::Settle(50);
}
