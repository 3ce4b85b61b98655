// Our docking manager. It owns a toolkit docking manager and sits above it on the managed
// window's handler stack, adding auto-hide panes with edge bars and sliding panels, the pin
// and custom caption buttons, the pane layout text with the auto-hide size, and packed
// gripper-less toolbars. Callers use only this object.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <wx/aui/framemanager.h>
#include <wx/event.h>

#include "AuiDockArt.h"
#include "PaneLayoutText.h"

namespace kor {

class AutoHideBar;
class AutoHidePanel;
class AuiManager;

// What a pane carries beside the toolkit's record.
struct AuiPaneExtras {
  AutoHidePanel* autohide_panel = nullptr;  // the sliding panel holding the window, not owned
  wxWindow* caption_window = nullptr;       // kept for callers; not laid out
  wxSize autohide_size = wxDefaultSize;     // size of the sliding panel (width left/right, height top/bottom)
  bool autohide_shown = false;              // the auto-hidden pane is slid out
};

class AuiPaneInfo : public wxAuiPaneInfo, public AuiPaneExtras {
 public:
  static constexpr unsigned int optionAutoHide = kor::optionAutoHide;
  static constexpr unsigned int optionAutoHideBar = kor::optionAutoHideBar;

  AuiPaneInfo() = default;
  explicit AuiPaneInfo(const wxAuiPaneInfo& pane) : wxAuiPaneInfo(pane) {}

  bool IsAutoHide() const { return (state & optionAutoHide) != 0; }
  AuiPaneInfo& AutoHide(bool on = true) {
    SetFlag(optionAutoHide, on);
    return *this;
  }
  AuiPaneInfo& AutoHideSize(const wxSize& size) {
    autohide_size = size;
    return *this;
  }
};

class AuiManager : public wxEvtHandler {
 public:
  // Takes ownership of `art`; without one the manager draws with a plain AuiDockArt. An owner
  // that brings its own art hands it in here, so that no plain one is made to be replaced.
  explicit AuiManager(wxWindow* managedWindow = nullptr, unsigned int flags = wxAUI_MGR_DEFAULT,
                      AuiDockArt* art = nullptr);
  ~AuiManager() override;
  AuiManager(const AuiManager&) = delete;
  AuiManager& operator=(const AuiManager&) = delete;

  void SetManagedWindow(wxWindow* managedWindow);
  wxWindow* GetManagedWindow() const;
  // Leaves the managed window: our handler, the motion binding and the toolkit manager go.
  void UnInit();

  // Takes ownership of the art.
  void SetArtProvider(AuiDockArt* art);
  AuiDockArt* GetArtProvider() const;

  bool AddPane(wxWindow* window, const wxAuiPaneInfo& pane);
  bool AddPane(wxWindow* window, const AuiPaneInfo& pane);
  bool DetachPane(wxWindow* window);

  // The pane's record: the toolkit manager's for a docked pane, ours while it is auto-hidden.
  // An invalid record when no managed pane matches.
  wxAuiPaneInfo& GetPane(const wxString& name);
  wxAuiPaneInfo& GetPane(wxWindow* window);
  // The auto-hide fields of a managed pane (a scratch record for any other).
  AuiPaneExtras& GetPaneExtras(const wxAuiPaneInfo& pane);

  void Update();
  // Called by Update, before the layout, for each pane the layout shows: a pane whose window
  // gets its contents only when first shown makes them then, in time for their size to count.
  void SetPaneShowing(std::function<void(wxAuiPaneInfo& pane)> showing) { paneShowing_ = std::move(showing); }

  wxString SavePaneInfo(const wxAuiPaneInfo& pane);
  wxString SavePaneInfo(const AuiPaneInfo& pane);
  void LoadPaneInfo(wxString panePart, wxAuiPaneInfo& pane);
  void LoadPaneInfo(wxString panePart, AuiPaneInfo& pane);
  wxString SavePerspective();
  bool LoadPerspective(const wxString& layout, bool update = true);

  // Slides an auto-hidden pane out; nothing for a missing, window-less or docked pane.
  void ShowAutoHidePane(const wxString& name);
  void ShowAutoHidePane(wxWindow* window);

  // The receiver of caption button `id` (201); null removes the entry. Not owned.
  void SetButtonHandler(wxEvtHandler* handler, int id);

  // The toolkit manager underneath (for tests and the bars' layout).
  wxAuiManager& GetToolkitManager();

  // For the edge bars and sliding panels.
  AuiPaneInfo* FindAutoHidePane(const wxString& name);
  AutoHideBar* GetAutoHideBar(int direction) const;
  void CloseAutoHidePane(const wxString& name);
  void PinAutoHidePane(const wxString& name);
  // Whether a drop at the pointer or into `pos` would land on an edge bar.
  bool IsOverAutoHideBar(const wxAuiPaneInfo& pos) const;

 private:
  class ToolkitManager;
  struct Record {
    wxWindow* window = nullptr;
    bool detached = false;  // auto-hidden: `info` is the whole record, else only its extras count
    AuiPaneInfo info;
  };

  Record* FindRecord(wxWindow* window);
  Record* FindRecord(const wxString& name);
  Record* FindRecordOf(const wxAuiPaneInfo& pane);
  wxAuiPaneInfo& Current(Record& record);
  void DetachRecord(Record& record);
  void AttachRecord(Record& record);
  void ReleasePanel(Record& record);
  void SyncAutoHideRecords();
  void UpdateAutoHideBars();
  void RepackFixedRows();
  void PlaceAutoHidePanes();
  void PlacePanel(Record& record);
  void RemoveRecord(wxWindow* window);
  // Forgets panes the toolkit manager let go of by itself (a close that destroys the pane).
  void PruneRecords();

  void OnPaneButton(wxAuiManagerEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnDestroy(wxWindowDestroyEvent& event);

  std::function<void(wxAuiPaneInfo&)> paneShowing_;
  std::unique_ptr<ToolkitManager> inner_;
  wxWindow* managed_ = nullptr;
  std::vector<std::unique_ptr<Record>> records_;  // the manager's pane order, edge bars excluded
  std::map<int, wxEvtHandler*> m_buttonHandlers;
  std::array<AutoHideBar*, 4> m_autoHideBars{};  // left, top, right, bottom
  wxAuiPaneInfo invalid_;
  AuiPaneExtras scratch_;
};

}  // namespace kor
