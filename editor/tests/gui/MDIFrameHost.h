// Test host of the main window's frames: a document manager whose text template makes real
// documents shown by an editor view with real text-control panes, each view in a document tab
// of one main frame.
#pragma once
#include <wx/filename.h>

#include <string>
#include <vector>

#include "DocumentHost.h"
#include "ScreenProbe.h"
#include "qmDocManager.h"
#include "qmMDIChildFrame.h"
#include "qmMDIFrameView.h"
#include "qmMDIParentFrame.h"
#include "qmTextCtrl.h"

namespace mdifake {

// The frame new views open their tabs in.
inline qmMDIParentFrame*& TabHost() {
  static qmMDIParentFrame* frame = nullptr;
  return frame;
}

// An editor view: its panes are text controls showing the start of the file; it records what
// the frame asked of it.
class PaneView : public wxView, public qmMDIFrameView {
 public:
  std::vector<qmTextCtrl*> panes;  // pane 0, pane 1
  qmTextCtrl* active = nullptr;
  std::vector<std::string> calls;
  std::vector<int> createdModes;
  bool docMap = true;
  bool allowClose = true;

  bool OnCreate(wxDocument* doc, long) override {
    const wxString title = wxFileName(doc->GetFilename()).GetFullName();
    new qmMDIChildFrame(static_cast<qmDocument*>(doc), this, TabHost(), wxID_ANY, title);
    return true;
  }
  void OnDraw(wxDC*) override {}
  bool OnClose(bool) override { return allowClose; }

  wxView* GetWxView() override { return this; }
  qmTextCtrl* GetActivePane() override { return active; }
  qmTextCtrl* GetPane(int index) override {
    return index >= 0 && static_cast<size_t>(index) < panes.size() ? panes[static_cast<size_t>(index)] : nullptr;
  }
  bool IsSplit() const override { return panes.size() == 2; }
  bool IsHexMode() const override { return false; }
  void ActivateNextPane() override {
    if (IsSplit()) active = active == panes[0] ? panes[1] : panes[0];
  }
  void HandleSetFocus(bool) override { calls.push_back("focus"); }
  void HandleKillFocus(bool) override { calls.push_back("unfocus"); }
  qmTextCtrl* CreateTextCtrl(wxWindow* parent, qmDocument* doc, const wxSize& size, int mode) override {
    auto* pane = new qmTextCtrl(parent, wxID_ANY, wxDefaultPosition, size);
    pane->SetTextFont(wxFont(wxFontInfo(10).FaceName("DejaVu Sans Mono")), 0);
    const std::string bytes = qmtest::ReadFile(std::string(doc->GetFilename().fn_str())).substr(0, 4000);
    const wxString text = wxString::FromUTF8(bytes);
    const std::wstring wide = text.ToStdWstring();
    pane->SetText(wide.data(), static_cast<long long>(wide.size()));
    panes.push_back(pane);
    createdModes.push_back(mode);
    if (!active) active = pane;
    return pane;
  }
  void DestroyTextCtrl(qmTextCtrl* ctrl) override {
    calls.push_back(ctrl ? "destroy pane" : "destroy nothing");
    if (!ctrl) return;
    panes.erase(std::remove(panes.begin(), panes.end(), ctrl), panes.end());
    if (active == ctrl) active = panes.empty() ? nullptr : panes[0];
    ctrl->Destroy();
  }
  bool OnSplitWindow() override {
    calls.push_back("split");
    return true;
  }
  void OnSplitRestore(const FILESTATE& state, const std::vector<BOOKMARK>&) override {
    calls.push_back("restore " + std::to_string(state.splitMode));
  }
  void ShowDocMap(bool show) override { docMap = show; }
  void RefreshAll() override {}
};

// Text files into real documents shown by pane views.
class PaneTemplate : public wxDocTemplate {
 public:
  explicit PaneTemplate(wxDocManager* manager)
      : wxDocTemplate(manager, "Text", "*", "", "", "Text", "Pane View", nullptr, nullptr, wxTEMPLATE_VISIBLE) {}
  wxDocument* DoCreateDocument() override { return new qmDocument; }
  wxView* DoCreateView() override { return new PaneView; }
};

// One main frame with its manager; tabs closed (without questions) and documents gone at the end.
struct Window {
  docfake::Links links;
  qmDocManager* manager = new qmDocManager;
  qmMDIParentFrame* frame;

  explicit Window(qmMDIParentFrame* made = new qmMDIParentFrame) : frame(made) {
    new PaneTemplate(manager);
    TabHost() = frame;
    frame->Create(manager, nullptr, wxID_ANY, "Quillmark", wxPoint(0, 0), wxSize(900, 600));
    links.host.mainWindow = frame;
  }
  ~Window() {
    for (PaneView* v : Views()) v->GetDocument()->Modify(false);
    while (auto* f = Frame(0)) f->Close(true);
    frame->Destroy();
    delete manager;
    TabHost() = nullptr;
    qmtest::Settle(50);
  }
  qmDocument* Open(const std::string& path) {
    return static_cast<qmDocument*>(manager->CreateDocument(wxString::FromUTF8(path), qmDocManager::kSilent));
  }
  kor::AuiMDIClientWindow* Client() const { return frame->GetClientWindow(); }
  qmMDIChildFrame* Frame(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= Client()->GetPageCount()) return nullptr;
    return dynamic_cast<qmMDIChildFrame*>(Client()->GetPage(static_cast<size_t>(index)));
  }
  std::vector<PaneView*> Views() const {
    std::vector<PaneView*> views;
    for (size_t i = 0; i < Client()->GetPageCount(); ++i)
      if (auto* f = Frame(static_cast<int>(i))) views.push_back(static_cast<PaneView*>(f->GetView()));
    return views;
  }
  // The tab titles in tab order, and the recency list by tab titles (least recent first).
  std::string Titles() const {
    std::string s;
    for (size_t i = 0; i < Client()->GetPageCount(); ++i)
      s += std::string(Client()->GetPageText(i).utf8_str()) + " ";
    return s;
  }
  std::string Recency() const {
    std::string s;
    for (kor::AuiMDIChildFrame* f : frame->GetLastActiveFrames()) s += std::string(f->GetTitle().utf8_str()) + " ";
    return s;
  }
  std::string Selected() const {
    const int sel = Client()->GetSelection();
    return sel < 0 ? std::string("none") : std::string(Client()->GetPageText(static_cast<size_t>(sel)).utf8_str());
  }
};

}  // namespace mdifake
