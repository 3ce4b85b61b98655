// A frame with our notebook on the test display, pages captioned with real file names, and
// helpers to click at a tab's drawn place with xdotool and to save screenshots.
#pragma once
#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AuiNotebook.h"
#include "QmTest.h"

namespace nbtest {

// The notebook with its page list and strip frames open to the tests.
class TestNotebook : public kor::AuiNotebook {
 public:
  using kor::AuiNotebook::AuiNotebook;
  kor::AuiTabContainer& PageList() { return m_tabs; }
  void MoveToStrip(wxWindow* page, kor::AuiTabCtrl* dest) {
    kor::AuiTabCtrl* src = nullptr;
    int idx = 0;
    if (!FindTab(page, &src, &idx)) return;
    MovePageToTabCtrl(src, page, dest, -1);
    RemoveEmptyTabFrames();
    DoSizing();
    DoShowHide();
  }
  wxRect FrameRect(kor::AuiTabCtrl* ctrl) {
    kor::AuiTabFrame* f = GetTabFrameFromTabCtrl(ctrl);
    return f ? f->m_rect : wxRect();
  }
  int StripHeight(kor::AuiTabCtrl* ctrl) {
    kor::AuiTabFrame* f = GetTabFrameFromTabCtrl(ctrl);
    return f ? f->GetTabCtrlHeight() : -1;
  }
};

// File names of a folder that a Debian package ships (the toolkit's development headers).
inline std::vector<wxString> PackageFileNames(size_t count) {
  std::vector<wxString> names;
  wxDir dir("/usr/include/wx-3.2/wx");
  wxString name;
  for (bool ok = dir.GetFirst(&name, "*.h", wxDIR_FILES); ok; ok = dir.GetNext(&name)) names.push_back(name);
  std::sort(names.begin(), names.end());
  if (names.size() > count) names.resize(count);
  return names;
}

inline void Pump(int ms = 30) {
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(ms));
}

class NotebookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "notebook", wxPoint(0, 0), wxSize(1000, 700));
    frame_->Show();
    Pump(50);
  }
  void TearDown() override {
    frame_->Destroy();
    Pump(30);
  }

  TestNotebook* MakeNotebook(long style, size_t pages, bool textPages = false) {
    nb_ = new TestNotebook(frame_, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(nb_, 1, wxEXPAND);
    outside_ = new wxTextCtrl(frame_, wxID_ANY, "outside");
    sizer->Add(outside_, 0, wxEXPAND);
    frame_->SetSizer(sizer);
    frame_->Layout();
    const std::vector<wxString> names = PackageFileNames(pages);
    EXPECT_EQ(names.size(), pages) << "the package folder has too few files";
    for (const wxString& n : names) {
      wxWindow* page = textPages ? static_cast<wxWindow*>(new wxTextCtrl(nb_, wxID_ANY, n, wxDefaultPosition,
                                                                          wxDefaultSize, wxTE_MULTILINE))
                                 : new wxPanel(nb_);
      nb_->AddPage(page, n);
    }
    Pump(80);
    return nb_;
  }

  // Clicks (or double-clicks) at a window's point through the X server, as a user would.
  static void ClickAt(wxWindow* w, const wxPoint& pt, int clicks = 1, int button = 1) {
    const wxPoint s = w->ClientToScreen(pt);
    std::vector<std::string> argv = {"xdotool", "mousemove", std::to_string(s.x),
                                     std::to_string(s.y), "click"};
    if (clicks > 1) {
      argv.insert(argv.end(), {"--repeat", std::to_string(clicks), "--delay", "40"});
    }
    argv.push_back(std::to_string(button));
    const qmtest::RunResult r = qmtest::Run(argv);
    EXPECT_EQ(r.exitCode, 0) << r.err;
  }
  static void Xdo(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    const qmtest::RunResult r = qmtest::Run(argv);
    EXPECT_EQ(r.exitCode, 0) << r.err;
  }
  static std::string Num(int v) { return std::to_string(v); }

  // Gives the frame the X input focus (there is no window manager on the test display).
  void FocusFrame() {
    GtkWidget* w = static_cast<GtkWidget*>(frame_->GetHandle());
    const unsigned long xid = GDK_WINDOW_XID(gtk_widget_get_window(w));
    Xdo({"windowfocus", "--sync", std::to_string(xid)});
    Pump(50);
  }

  // Saves the screen as the X server shows it when QM_SHOT_DIR is set (to look at by eye).
  void Shot(const std::string& name) {
    const char* dir = getenv("QM_SHOT_DIR");
    if (!dir) return;
    Pump(100);
    frame_->Update();
    const qmtest::RunResult r = qmtest::Run({"import", "-window", "root", "-crop", "1000x700+0+0",
                                             std::string(dir) + "/" + name + ".png"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
  }

  // Drags a tab with the mouse to a point of the notebook, in small steps as a hand would.
  void DragTab(kor::AuiTabCtrl* ctrl, size_t tab, const wxPoint& notebookPt) {
    const wxPoint from = ctrl->ClientToScreen(TabCentre(ctrl, tab));
    const wxPoint to = nb_->ClientToScreen(notebookPt);
    Xdo({"mousemove", Num(from.x), Num(from.y), "mousedown", "1"});
    Pump(30);
    for (int k = 1; k <= 20; ++k) {
      Xdo({"mousemove", Num(from.x + (to.x - from.x) * k / 20), Num(from.y + (to.y - from.y) * k / 20)});
      Pump(10);
    }
    Xdo({"mouseup", "1"});
    Pump(100);
  }

  // Centre of a tab in its strip as the strip lays it out now (painted or not yet).
  static wxPoint TabCentre(kor::AuiTabCtrl* ctrl, size_t idx) {
    ctrl->UpdateTabAreas();
    const wxRect r = static_cast<const kor::AuiTabContainer*>(ctrl)->GetPage(idx).rect;
    return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
  }

  wxFrame* frame_ = nullptr;
  TestNotebook* nb_ = nullptr;
  wxTextCtrl* outside_ = nullptr;  // a focusable window beside the notebook
};

}  // namespace nbtest
