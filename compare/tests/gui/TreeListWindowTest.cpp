// The tree-list control on the X server: keys and mouse sent with xdotool, the in-place editor,
// the header's column borders, the control's edge cases and what painting puts on the screen.
#include <gtest/gtest.h>

#include <wx/artprov.h>
#include <wx/dir.h>
#include <wx/dirctrl.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/settings.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Compare.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "ScrollBarTheme.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "treelistctrl.h"



namespace {

using korThemes::ThemeLibrary;

void TlRun(const std::vector<std::string>& argv) { qmtest::Run(argv); }

// Sends keys as the X server would (xdotool key names), then lets the window handle them.
void TlKeys(const std::vector<std::string>& keys, int settleMs = 120) {
  std::vector<std::string> argv = {"xdotool", "key", "--delay", "40"};
  argv.insert(argv.end(), keys.begin(), keys.end());
  TlRun(argv);
  qmtest::Settle(settleMs);
}

wxPoint TlScreen(wxWindow* w, const wxPoint& client) { return w->ClientToScreen(client); }

void TlMoveTo(wxWindow* w, const wxPoint& client) {
  const wxPoint s = TlScreen(w, client);
  TlRun({"xdotool", "mousemove", std::to_string(s.x), std::to_string(s.y)});
  qmtest::Settle(60);
}

void TlButton(const char* what, int button) {
  TlRun({"xdotool", what, std::to_string(button)});
  qmtest::Settle(80);
}

void TlClickAt(wxWindow* w, const wxPoint& client, int button = 1, int settleMs = 150) {
  TlMoveTo(w, client);
  TlRun({"xdotool", "click", std::to_string(button)});
  qmtest::Settle(settleMs);
}

// Every tree and list event of the control, as "TYPE:item text".
struct TlEventLog {
  std::vector<std::string> log;
  std::vector<wxEventType> vetoTypes;
  wxString lastLabel;
  bool lastCancelled = false;
  int lastInt = -2;
  wxPoint lastPoint;
  bool lastAllowed = true;

  void Attach(korTreeListCtrl* ctrl) {
    const std::pair<wxEventTypeTag<wxTreeEvent>, const char*> tree[] = {
        {wxEVT_TREE_SEL_CHANGING, "SELING"},   {wxEVT_TREE_SEL_CHANGED, "SELED"},
        {wxEVT_TREE_ITEM_EXPANDED, "EXPED"},   {wxEVT_TREE_ITEM_COLLAPSED, "COLED"},
        {wxEVT_TREE_ITEM_RIGHT_CLICK, "RCLICK"}, {wxEVT_TREE_ITEM_MENU, "MENU"},
        {wxEVT_TREE_ITEM_ACTIVATED, "ACT"},    {wxEVT_TREE_BEGIN_DRAG, "BDRAG"},
        {wxEVT_TREE_BEGIN_RDRAG, "BRDRAG"},    {wxEVT_TREE_END_DRAG, "EDRAG"},
        {wxEVT_TREE_BEGIN_LABEL_EDIT, "BEDIT"}, {wxEVT_TREE_END_LABEL_EDIT, "EEDIT"},
        {wxEVT_TREE_ITEM_MIDDLE_CLICK, "MCLICK"},
    };
    for (const auto& [type, name] : tree) {
      const std::string label = name;
      ctrl->Bind(type, [this, ctrl, label](wxTreeEvent& e) {
        log.push_back(label + ":" + (e.GetItem().IsOk() ? ctrl->GetItemText(e.GetItem()).ToStdString() : ""));
        lastInt = e.GetInt();
        lastPoint = e.GetPoint();
        lastAllowed = e.IsAllowed();
        if (e.GetEventType() == wxEVT_TREE_END_LABEL_EDIT) {
          lastLabel = e.GetLabel();
          lastCancelled = e.IsEditCancelled();
        }
        for (wxEventType v : vetoTypes)
          if (v == e.GetEventType()) e.Veto();
      });
    }
    const std::pair<wxEventTypeTag<wxListEvent>, const char*> list[] = {
        {wxEVT_LIST_COL_CLICK, "COLCLICK"},       {wxEVT_LIST_COL_RIGHT_CLICK, "COLRCLICK"},
        {wxEVT_LIST_COL_BEGIN_DRAG, "COLBDRAG"}, {wxEVT_LIST_COL_END_DRAG, "COLEDRAG"},
    };
    for (const auto& [type, name] : list) {
      const std::string label = name;
      ctrl->Bind(type, [this, label](wxListEvent& e) { log.push_back(label + ":" + std::to_string(e.GetColumn())); });
    }
  }
  bool Has(const std::string& entry) const {
    for (const auto& e : log)
      if (e == entry) return true;
    return false;
  }
  bool HasPrefix(const std::string& prefix) const {
    for (const auto& e : log)
      if (e.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

class TreeListWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    ThemeLibrary::Init(korThemes::Theme::MODE_COMPARE);
    ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
    frame_ = new wxFrame(nullptr, wxID_ANY, "tree-list", wxPoint(30, 30), wxSize(640, 480));
  }
  void TearDown() override {
    frame_->Destroy();
    qmtest::Settle(60);
    ThemeLibrary::Done();
  }

  korTreeListCtrl* Make(long style, int columns = 3) {
    ctrl_ = new korTreeListCtrl(0, frame_, 4711, wxDefaultPosition, frame_->GetClientSize(), style);
    for (int c = 0; c < columns; ++c) ctrl_->AddColumn(wxString::Format("Column %d", c), c == 0 ? 220 : 120);
    log_.Attach(ctrl_);
    return ctrl_;
  }
  void Show() {
    qmtest::ShowOnScreen(frame_, 400);
    ctrl_->SetSize(frame_->GetClientSize());
    qmtest::Settle(200);
  }
  korTreeListMainWindow* Main() const { return ctrl_->GetMainWindow(); }
  // Lays out now (as the idle pass would) and repaints.
  void Layout() {
    Main()->DoIdle();
    Main()->Update();
    qmtest::Settle(150);
  }
  // Flat list A, B, C under a hidden root, or A (a1 a2 a3), B (b1 b2), both expanded.
  wxTreeItemId Find(const wxString& text) { return Main()->FindItem(wxTreeItemId(), text, 0); }
  void BuildFlat(const std::vector<wxString>& names) {
    const wxTreeItemId root = ctrl_->AddRoot("root");
    for (const auto& n : names) ctrl_->AppendItem(root, n);
  }
  void BuildNested() {
    const wxTreeItemId root = ctrl_->AddRoot("root");
    const wxTreeItemId a = ctrl_->AppendItem(root, "A");
    for (const char* n : {"a1", "a2", "a3"}) ctrl_->AppendItem(a, n);
    const wxTreeItemId b = ctrl_->AppendItem(root, "B");
    for (const char* n : {"b1", "b2"}) ctrl_->AppendItem(b, n);
    ctrl_->Expand(a);
    ctrl_->Expand(b);
  }
  wxString Current() const {
    korTreeListItem* cur = Main()->GetCurrentItem();
    return cur ? cur->GetText(Main()->GetMainColumn()) : wxString("-");
  }
  // Client point in the middle of an item's label.
  wxPoint LabelPoint(const wxString& text) {
    korTreeListItem* item = static_cast<korTreeListItem*>(Find(text).GetID());
    return Main()->CalcScrolledPosition(wxPoint(item->GetTextX() + 4, item->GetY() + Main()->GetLineHeight(item) / 2));
  }
  void Focus() { qmtest::FocusOn(Main(), 150); }

  wxFrame* frame_ = nullptr;
  korTreeListCtrl* ctrl_ = nullptr;
  TlEventLog log_;
};

// A real folder in three columns (name, size right-aligned, kind), themed, one item editing.
TEST_F(TreeListWindow, ThemedTreeOfARealFolder) {
  Make(wxTR_HIDE_ROOT | wxTR_FULL_ROW_HIGHLIGHT | wxTR_MULTIPLE, 0);
  ctrl_->SetWindowStyle(ctrl_->GetMainWindow()->GetWindowStyle() | wxTR_HAS_BUTTONS);
  ctrl_->AddColumn("Name", 300);
  ctrl_->AddColumn("Size", 100, wxALIGN_RIGHT);
  ctrl_->AddColumn("Kind", 140, wxALIGN_LEFT, -1, true, true);
  ctrl_->SetColumnEditable(0, true);
  auto* images = new wxImageList(16, 16);
  images->Add(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_OTHER, wxSize(16, 16)));
  images->Add(wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_OTHER, wxSize(16, 16)));
  ctrl_->AssignImageList(images);
  const wxTreeItemId root = ctrl_->AddRoot("root");
  const wxString top = qmtest::SourceDir() + "/compare";
  std::function<void(const wxTreeItemId&, const wxString&, int)> add = [&](const wxTreeItemId& parent,
                                                                           const wxString& folder, int depth) {
    wxDir dir(folder);
    wxString name;
    std::vector<wxString> names;
    for (bool ok = dir.GetFirst(&name); ok; ok = dir.GetNext(&name)) names.push_back(name);
    std::sort(names.begin(), names.end());
    for (const auto& n : names) {
      const wxString path = folder + "/" + n;
      const bool isDir = wxDirExists(path);
      const wxTreeItemId item = ctrl_->AppendItem(parent, n, isDir ? 0 : 1, isDir ? 0 : 1);
      ctrl_->SetItemText(item, 1, isDir ? wxString() : wxString::Format("%llu", wxFileName::GetSize(path).GetValue()));
      ctrl_->SetItemText(item, 2, isDir ? "folder" : "file");
      if (isDir && depth < 2) add(item, path, depth + 1);
    }
  };
  add(root, top, 0);
  Show();
  const wxTreeItemId tests = Find("tests");
  ASSERT_TRUE(tests.IsOk());
  ctrl_->Expand(tests);
  ctrl_->SelectItem(Find("CommandKeys.h"));
  Layout();
  Focus();
  ctrl_->EditLabel(Find("Diff.h"), 2);
  qmtest::Settle(300);
  qmtest::ScreenshotIfAsked();
  ASSERT_NE(Main()->GetEditControl(), nullptr);
  EXPECT_EQ(Main()->GetEditControl()->GetValue(), "file");
}

}  // namespace
