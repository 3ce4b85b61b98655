// Our docking manager (see AuiManager.h).
#include "AuiManager.h"

#include <algorithm>
#include <tuple>

#include <wx/aui/auibar.h>

#include "AutoHideBar.h"
#include "AutoHidePanel.h"

namespace kor {

namespace {

// Adds auto-hide to the toolkit's docking manager by wrapping it. An ordinary pane lives in the
// toolkit manager; an auto-hidden one is taken out, kept in its record, named on a bar at its edge
// and shown on demand in a panel beside that bar. Methods request a change by flipping the
// optionAutoHide bit or the shown flag, and Update carries it out. A managed window must be set
// before Update has any effect, and UnInit undoes the set-up.
const int kEdgeDirections[4] = {wxAUI_DOCK_LEFT, wxAUI_DOCK_TOP, wxAUI_DOCK_RIGHT, wxAUI_DOCK_BOTTOM};
const char* const kEdgeBarNames[4] = {"AUI Left Auto Hide Panel", "AUI Top Auto Hide Panel",
                                      "AUI Right Auto Hide Panel", "AUI Bottom Auto Hide Panel"};

// The index serves kEdgeDirections, kEdgeBarNames, m_autoHideBars and the name lists alike, so
// their order must stay the same. wxAUI_DOCK_TOP gives 1; the centre has no bar and gives -1.
int EdgeIndex(int direction) {
  for (int i = 0; i < 4; ++i)
    if (kEdgeDirections[i] == direction) return i;
  return -1;
}

// ToFields and FromFields mirror each other: a field missing from either is lost between saving
// and loading. Window and frame pointers are not carried, so a loader has to supply them itself.
PaneLayoutFields ToFields(const wxAuiPaneInfo& p, const AuiPaneExtras& x) {
  PaneLayoutFields f;
  f.name = p.name;
  f.caption = p.caption;
  f.state = p.state;
  f.dir = p.dock_direction;
  f.layer = p.dock_layer;
  f.row = p.dock_row;
  f.pos = p.dock_pos;
  f.prop = p.dock_proportion;
  f.bestw = p.best_size.x, f.besth = p.best_size.y;
  f.autow = x.autohide_size.x, f.autoh = x.autohide_size.y;
  f.minw = p.min_size.x, f.minh = p.min_size.y;
  f.maxw = p.max_size.x, f.maxh = p.max_size.y;
  f.floatx = p.floating_pos.x, f.floaty = p.floating_pos.y;
  f.floatw = p.floating_size.x, f.floath = p.floating_size.y;
  return f;
}

// The whole state word is replaced, auto-hide bit included, which is why the loaders call
// KeepReachable straight afterwards.
void FromFields(const PaneLayoutFields& f, wxAuiPaneInfo& p, AuiPaneExtras& x) {
  p.name = f.name;
  p.caption = f.caption;
  p.state = f.state;
  p.dock_direction = f.dir;
  p.dock_layer = f.layer;
  p.dock_row = f.row;
  p.dock_pos = f.pos;
  p.dock_proportion = f.prop;
  p.best_size = wxSize(f.bestw, f.besth);
  x.autohide_size = wxSize(f.autow, f.autoh);
  p.min_size = wxSize(f.minw, f.minh);
  p.max_size = wxSize(f.maxw, f.maxh);
  p.floating_pos = wxPoint(f.floatx, f.floaty);
  p.floating_size = wxSize(f.floatw, f.floath);
}

// A centre pane or a toolbar made auto-hidden would have no bar to show it on: a loaded text
// cannot put one out of reach.
void KeepReachable(wxAuiPaneInfo& p) {
  if ((p.state & optionAutoHide) && (p.dock_direction == wxAUI_DOCK_CENTER || p.IsToolbar()))
    p.state &= ~optionAutoHide;
}

bool IsDockableAnywhere(const wxAuiPaneInfo& p) {
  return p.IsLeftDockable() || p.IsRightDockable() || p.IsTopDockable() || p.IsBottomDockable();
}

}  // namespace

// The toolkit manager underneath: refuses drops on the edge bars and lends us its docks.
class AuiManager::ToolkitManager : public wxAuiManager {
 public:
  ToolkitManager(AuiManager* outer, unsigned int flags) : wxAuiManager(nullptr, flags), outer_(outer) {}

  bool ProcessDockResult(wxAuiPaneInfo& target, const wxAuiPaneInfo& newPos) override {
    if (outer_->IsOverAutoHideBar(newPos)) return false;
    return wxAuiManager::ProcessDockResult(target, newPos);
  }
  wxAuiDockInfoArray& Docks() { return m_docks; }
  bool DraggingToolbar() const { return m_action == actionDragToolbarPane; }
  void SetHasMaximized(bool on) { m_hasMaximized = on; }

 private:
  AuiManager* outer_;
};

AuiManager::AuiManager(wxWindow* managedWindow, unsigned int flags, AuiDockArt* art)
    : inner_(new ToolkitManager(this, flags)) {
  // The toolkit manager owns its art and deletes it on replacement or at its end, so the art must
  // be a heap object that the caller gives up.
  inner_->SetArtProvider(art ? art : new AuiDockArt);
  // These are bound on this object itself, which receives the managed window's events once
  // SetManagedWindow has pushed it as a handler.
  Bind(wxEVT_AUI_PANE_BUTTON, &AuiManager::OnPaneButton, this);
  Bind(wxEVT_LEFT_UP, &AuiManager::OnLeftUp, this);
  Bind(wxEVT_DESTROY, &AuiManager::OnDestroy, this);
  if (managedWindow) SetManagedWindow(managedWindow);
}

AuiManager::~AuiManager() { UnInit(); }

void AuiManager::SetManagedWindow(wxWindow* managedWindow) {
  UnInit();
  if (!managedWindow) return;
  inner_->SetManagedWindow(managedWindow);
  managed_ = managedWindow;
  // Pushed after the toolkit manager has pushed its own handler, so this one sees events first.
  // OnPaneButton relies on that to consume a button before the toolkit acts on it.
  managed_->PushEventHandler(this);
  managed_->Bind(wxEVT_MOTION, &AuiManager::OnMotion, this, managed_->GetId());
}

wxWindow* AuiManager::GetManagedWindow() const { return managed_; }

void AuiManager::UnInit() {
  // managed_ also marks whether there is anything to undo, so a second call, as from the
  // destructor after OnDestroy, does nothing.
  if (!managed_) return;
  // Bars and panels call back into this manager: they go with it.
  for (auto& r : records_) ReleasePanel(*r);
  // A bar is a pane of the toolkit manager too; it is detached first so that no pane entry
  // outlives its window.
  for (AutoHideBar*& bar : m_autoHideBars)
    if (bar) {
      inner_->DetachPane(bar);
      bar->Destroy();
      bar = nullptr;
    }
  managed_->Unbind(wxEVT_MOTION, &AuiManager::OnMotion, this, managed_->GetId());
  managed_->RemoveEventHandler(this);
  managed_ = nullptr;
  inner_->UnInit();
}

void AuiManager::SetArtProvider(AuiDockArt* art) {
  if (art) inner_->SetArtProvider(art);
}

// The cast holds because the constructor and SetArtProvider accept nothing but an AuiDockArt. An
// art set directly on the toolkit manager must be one as well.
AuiDockArt* AuiManager::GetArtProvider() const { return static_cast<AuiDockArt*>(inner_->GetArtProvider()); }

wxAuiManager& AuiManager::GetToolkitManager() { return *inner_; }

bool AuiManager::AddPane(wxWindow* window, const wxAuiPaneInfo& pane) { return AddPane(window, AuiPaneInfo(pane)); }

bool AuiManager::AddPane(wxWindow* window, const AuiPaneInfo& pane) {
  if (!window || FindRecord(window)) return false;
  wxAuiPaneInfo base = pane;
  if (!base.name.empty() && FindRecord(base.name)) base.name.clear();  // the toolkit makes one up
  if (!inner_->AddPane(window, base)) return false;
  auto record = std::make_unique<Record>();
  record->window = window;
  // Just the extras are kept here while the toolkit holds the pane; the rest of record->info has
  // no meaning until DetachRecord fills it.
  static_cast<AuiPaneExtras&>(record->info) = pane;
  // The caller's info may be a copy of another pane's, so its panel pointer and shown flag are not
  // taken over.
  record->info.autohide_panel = nullptr;
  record->info.autohide_shown = false;
  records_.push_back(std::move(record));
  return true;
}

bool AuiManager::DetachPane(wxWindow* window) {
  Record* record = FindRecord(window);
  if (!record) return false;
  // The toolkit does not know a detached pane, so its panel is dissolved here and the window, back
  // under the managed window, is hidden.
  if (record->detached) {
    ReleasePanel(*record);
    window->Hide();
  } else {
    inner_->DetachPane(window);
  }
  RemoveRecord(window);
  return true;
}

void AuiManager::RemoveRecord(wxWindow* window) {
  records_.erase(std::remove_if(records_.begin(), records_.end(),
                                [window](const std::unique_ptr<Record>& r) { return r->window == window; }),
                 records_.end());
}

// Decides which copy of a pane's state is live. For a docked or floating pane the reference points
// into the toolkit's array, so don't hold it across adding or detaching panes.
wxAuiPaneInfo& AuiManager::Current(Record& record) {
  return record.detached ? static_cast<wxAuiPaneInfo&>(record.info) : inner_->GetPane(record.window);
}

AuiManager::Record* AuiManager::FindRecord(wxWindow* window) {
  for (auto& r : records_)
    if (r->window == window) return r.get();
  return nullptr;
}

AuiManager::Record* AuiManager::FindRecord(const wxString& name) {
  for (auto& r : records_)
    if (Current(*r).name == name) return r.get();
  return nullptr;
}

// The address is tried first, for references obtained from GetPane; a caller's copy is matched by
// its window. A copy without a window finds nothing.
AuiManager::Record* AuiManager::FindRecordOf(const wxAuiPaneInfo& pane) {
  for (auto& r : records_)
    if (&Current(*r) == &pane) return r.get();
  return pane.window ? FindRecord(pane.window) : nullptr;
}

wxAuiPaneInfo& AuiManager::GetPane(const wxString& name) {
  if (Record* r = FindRecord(name)) return Current(*r);
  // Edge bars have no record, so they are looked up in the toolkit manager directly.
  wxAuiPaneInfo& bar = inner_->GetPane(name);
  if (bar.IsOk()) return bar;
  // Reset on each failed lookup, so that whatever a caller wrote into the last invalid pane does
  // not show up in this one.
  invalid_ = wxAuiPaneInfo();
  return invalid_;
}

wxAuiPaneInfo& AuiManager::GetPane(wxWindow* window) {
  if (Record* r = FindRecord(window)) return Current(*r);
  wxAuiPaneInfo& bar = inner_->GetPane(window);
  if (bar.IsOk()) return bar;
  invalid_ = wxAuiPaneInfo();
  return invalid_;
}

AuiPaneExtras& AuiManager::GetPaneExtras(const wxAuiPaneInfo& pane) {
  if (Record* r = FindRecordOf(pane)) return r->info;
  // An unknown pane gets blank extras; values written to them last until the next failed lookup.
  scratch_ = AuiPaneExtras();
  return scratch_;
}

// Finds a pane once Update has moved it out of the toolkit; one that merely has its auto-hide bit
// set is not found yet.
AuiPaneInfo* AuiManager::FindAutoHidePane(const wxString& name) {
  for (auto& r : records_)
    if (r->detached && r->info.name == name) return &r->info;
  return nullptr;
}

AutoHideBar* AuiManager::GetAutoHideBar(int direction) const {
  const int i = EdgeIndex(direction);
  return i < 0 ? nullptr : m_autoHideBars[i];
}

// ---- saving and loading -------------------------------------------------------------

wxString AuiManager::SavePaneInfo(const wxAuiPaneInfo& pane) {
  Record* r = FindRecordOf(pane);
  return SavePaneLayoutText(ToFields(pane, r ? static_cast<const AuiPaneExtras&>(r->info) : AuiPaneExtras()));
}

wxString AuiManager::SavePaneInfo(const AuiPaneInfo& pane) {
  Record* r = FindRecordOf(pane);
  // For a managed pane the record's extras win over those in the caller's copy, which may be out
  // of date.
  return SavePaneLayoutText(ToFields(pane, r ? static_cast<const AuiPaneExtras&>(r->info) : pane));
}

void AuiManager::LoadPaneInfo(wxString panePart, wxAuiPaneInfo& pane) {
  Record* r = FindRecordOf(pane);
  AuiPaneExtras scratch;
  AuiPaneExtras& extras = r ? r->info : scratch;
  // The fields start from the pane's present values, so whatever LoadPaneLayoutText leaves
  // untouched stays as it was.
  PaneLayoutFields fields = ToFields(pane, extras);
  LoadPaneLayoutText(panePart, fields);
  FromFields(fields, pane, extras);
  KeepReachable(pane);
}

void AuiManager::LoadPaneInfo(wxString panePart, AuiPaneInfo& pane) {
  Record* r = FindRecordOf(pane);
  AuiPaneExtras& extras = r ? r->info : pane;
  PaneLayoutFields fields = ToFields(pane, extras);
  LoadPaneLayoutText(panePart, fields);
  FromFields(fields, pane, extras);
  KeepReachable(pane);
}

wxString AuiManager::SavePerspective() {
  // A record whose pane the toolkit has dropped would otherwise be saved as the toolkit's null
  // pane.
  PruneRecords();
  std::vector<wxString> panes;
  for (auto& r : records_) panes.push_back(SavePaneLayoutText(ToFields(Current(*r), r->info)));
  wxAuiPaneInfoArray& all = inner_->GetAllPanes();
  for (size_t i = 0; i < all.GetCount(); ++i)
    if (all[i].state & optionAutoHideBar) panes.push_back(SavePaneLayoutText(ToFields(all[i], AuiPaneExtras())));
  std::vector<DockSizeEntry> docks;
  wxAuiDockInfoArray& inDocks = inner_->Docks();
  for (size_t i = 0; i < inDocks.GetCount(); ++i)
    docks.push_back({inDocks[i].dock_direction, inDocks[i].dock_layer, inDocks[i].dock_row, inDocks[i].size});
  return JoinPerspective(panes, docks);
}

bool AuiManager::LoadPerspective(const wxString& layout, bool update) {
  PerspectiveParts parts;
  // The text is split before anything is changed, so a layout that cannot be split leaves the
  // present one standing.
  if (!SplitPerspective(layout, parts)) return false;
  PruneRecords();

  // Known panes and bars start out hidden, so one the layout does not mention stays hidden. A
  // floating pane is docked as well, unless it has no side to dock on.
  auto hide = [](wxAuiPaneInfo& p) {
    if (IsDockableAnywhere(p)) p.Dock();
    p.Hide();
  };
  for (auto& r : records_) hide(Current(*r));
  wxAuiPaneInfoArray& all = inner_->GetAllPanes();
  for (size_t i = 0; i < all.GetCount(); ++i)
    if (all[i].state & optionAutoHideBar) hide(all[i]);

  wxAuiDockInfoArray& docks = inner_->Docks();
  docks.Clear();
  // The flag must follow the new layout: it is cleared here and set again by a loaded pane that is
  // maximized.
  inner_->SetHasMaximized(false);
  for (const DockSizeEntry& d : parts.docks) {
    wxAuiDockInfo dock;
    dock.dock_direction = d.dir;
    dock.dock_layer = d.layer;
    dock.dock_row = d.row;
    dock.size = d.size;
    docks.Add(dock);
  }

  for (const wxString& text : parts.panes) {
    AuiPaneInfo loaded;
    // Seeded from a fresh pane, not the current one, so the old layout's settings do not leak into
    // fields the text leaves out.
    PaneLayoutFields fields = ToFields(loaded, loaded);
    LoadPaneLayoutText(text, fields);
    FromFields(fields, loaded, loaded);
    KeepReachable(loaded);
    if (loaded.IsMaximized()) inner_->SetHasMaximized(true);

    Record* r = FindRecord(loaded.name);
    wxAuiPaneInfo* target = r ? &Current(*r) : nullptr;
    // A name without a record can still be an existing edge bar. Other unknown names are skipped;
    // bars that the loaded panes need are made later by UpdateAutoHideBars.
    if (!target) {
      wxAuiPaneInfo& bar = inner_->GetPane(loaded.name);
      if (!bar.IsOk() || !(bar.state & optionAutoHideBar)) continue;
      target = &bar;
    }
    // A toolbar may be unable to take the stored placement; it is then left hidden by the pass
    // above.
    if (auto* toolbar = dynamic_cast<wxAuiToolBar*>(target->window); toolbar && !toolbar->IsPaneValid(loaded)) continue;
    if (r) ReleasePanel(*r);  // a panel must not keep the window of a pane laid out anew
    // The assignment below overwrites the whole pane, so the live window and frame pointers are
    // copied into the loaded one first.
    loaded.window = target->window;
    loaded.frame = target->frame;
    *target = static_cast<const wxAuiPaneInfo&>(loaded);
    // The detached flag is left alone: if it disagrees with the loaded auto-hide bit,
    // SyncAutoHideRecords moves the pane at the next Update.
    if (r) {
      r->info.autohide_panel = nullptr;
      r->info.caption_window = nullptr;
      r->info.autohide_shown = false;
      r->info.autohide_size = loaded.autohide_size;
    }
  }
  // Without the update the panes and docks are changed but nothing is laid out until the caller
  // runs Update.
  if (update) Update();
  return true;
}

// ---- auto-hide ------------------------------------------------------------------------

void AuiManager::ReleasePanel(Record& record) {
  AutoHidePanel* panel = record.info.autohide_panel;
  if (!panel) return;
  // Cleared before the panel is touched, so code run by the hiding or reparenting finds no panel
  // in the record.
  record.info.autohide_panel = nullptr;
  panel->Hide();
  // Destroying a window destroys its children, so the pane's window has to move back to the
  // managed window first. It also leaves its sizer, which would otherwise go on managing it.
  if (record.window && record.window->GetParent() == panel && managed_) {
    if (wxSizer* sizer = record.window->GetContainingSizer()) sizer->Detach(record.window);
    record.window->Reparent(managed_);
  }
  panel->Destroy();
}

void AuiManager::DetachRecord(Record& record) {
  // The state is copied before DetachPane below removes the toolkit's entry.
  AuiPaneInfo info(inner_->GetPane(record.window));
  static_cast<AuiPaneExtras&>(info) = record.info;
  inner_->DetachPane(record.window);  // a floating frame goes with it
  info.frame = nullptr;
  record.info = info;
  record.detached = true;
  // The window stays hidden until PlaceAutoHidePanes shows it in its panel.
  record.window->Hide();
}

void AuiManager::AttachRecord(Record& record) {
  // Releasing the panel comes first, so that the window is a child of the managed window again
  // when the toolkit takes it.
  ReleasePanel(record);
  record.info.autohide_shown = false;
  // From here on Current returns the toolkit's pane, and changes to record.info's pane fields
  // after the AddPane below have no effect on it.
  record.detached = false;
  inner_->AddPane(record.window, static_cast<const wxAuiPaneInfo&>(record.info));
}

// The auto-hide bit is the wish and the detached flag the fact; this brings the fact into line.
// Records change in place, none is added or removed, so the loop over them stays valid.
void AuiManager::SyncAutoHideRecords() {
  for (auto& r : records_) {
    if (!r->detached) {
      wxAuiPaneInfo& p = inner_->GetPane(r->window);
      if (p.IsOk() && (p.state & optionAutoHide)) DetachRecord(*r);
    } else if (!(r->info.state & optionAutoHide)) {
      AttachRecord(*r);
    }
  }
}

void AuiManager::UpdateAutoHideBars() {
  wxArrayString lists[4];
  for (auto& r : records_)
    if (r->detached) {
      const int i = EdgeIndex(r->info.dock_direction);
      if (i >= 0) lists[i].Add(r->info.name);
    }
  for (int i = 0; i < 4; ++i) {
    AutoHideBar*& bar = m_autoHideBars[i];
    // An edge with no hidden panes gives up its bar, so it takes no room in the layout.
    if (lists[i].empty()) {
      if (bar) {
        inner_->DetachPane(bar);
        bar->Destroy();
        bar = nullptr;
      }
      continue;
    }
    if (!bar) {
      bar = new AutoHideBar(managed_, this, kEdgeDirections[i], wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxBORDER_NONE, "panel");
      wxAuiPaneInfo pane;
      // Higher layers lie further out, so layer 9 keeps the bar outside panes with lower layers,
      // at the edge of the window.
      pane.Name(kEdgeBarNames[i])
          .Direction(kEdgeDirections[i])
          .DockFixed()
          .Layer(9)
          .Row(0)
          .Position(0)
          .Movable(false)
          .Floatable(false)
          .CloseButton(false)
          .CaptionVisible(false);
      // This bit is how saving, loading and hiding recognise a bar, which has no record.
      pane.state |= optionAutoHideBar;
      inner_->AddPane(bar, pane);
      wxFont font = bar->GetFont();
      if (font.IsOk()) {
        font.SetPointSize(10);
        bar->SetFont(font);
      }
    }
    bar->SetPaneNames(lists[i]);
    bar->Refresh();
    // The bar's size after receiving its names becomes the pane's size. Show is needed each time
    // because LoadPerspective hides existing bars.
    inner_->GetPane(bar).BestSize(bar->GetSize()).Show();
  }
}

// Recomputes the positions of panes in rows that hold fixed-size panes alone, such as toolbar
// rows. A pane's size is measured along its row: the width at the top and bottom, the height at
// the left and right.
void AuiManager::RepackFixedRows() {
  AuiDockArt* art = GetArtProvider();
  const int border = art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
  const int gripper = art->GetMetric(wxAUI_DOCKART_GRIPPER_SIZE);
  const int caption = art->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
  std::map<std::tuple<int, int, int>, std::vector<wxAuiPaneInfo*>> rows;
  wxAuiPaneInfoArray& all = inner_->GetAllPanes();
  for (size_t i = 0; i < all.GetCount(); ++i) {
    wxAuiPaneInfo& p = all[i];
    if (p.IsFloating() || !p.IsShown() || p.dock_direction == wxAUI_DOCK_CENTER) continue;
    rows[std::make_tuple(p.dock_direction, p.dock_layer, p.dock_row)].push_back(&p);
  }
  for (auto& [key, panes] : rows) {
    // One resizable pane is enough to leave the row to the toolkit, which shares out its space by
    // proportion.
    if (std::any_of(panes.begin(), panes.end(), [](wxAuiPaneInfo* p) { return p->IsResizable(); })) continue;
    // The stable sort keeps panes with equal positions in the toolkit's order, so they don't swap
    // places from one update to the next.
    std::stable_sort(panes.begin(), panes.end(),
                     [](wxAuiPaneInfo* a, wxAuiPaneInfo* b) { return a->dock_pos < b->dock_pos; });
    const bool horizontal = std::get<0>(key) == wxAUI_DOCK_TOP || std::get<0>(key) == wxAUI_DOCK_BOTTOM;
    std::vector<RowPane> row;
    for (wxAuiPaneInfo* p : panes) {
      // In a top row, a pane with border 1, a side gripper of 9 and a best width of 100 counts 2 +
      // 9 + 100 = 111. A caption lies above the pane, so it counts only in a vertical row.
      int size = p->HasBorder() ? 2 * border : 0;
      if (horizontal) {
        if (p->HasGripper() && !p->HasGripperTop()) size += gripper;
        size += p->best_size.x;
      } else {
        if (p->HasGripper() && p->HasGripperTop()) size += gripper;
        if (p->HasCaption()) size += caption;
        size += p->best_size.y;
      }
      row.push_back({p->dock_pos, size, p->HasGripper()});
    }
    PackFixedRow(row);
    // Results are matched by index, so PackFixedRow has to keep the entries in the order given.
    for (size_t i = 0; i < panes.size(); ++i) panes[i]->dock_pos = row[i].pos;
  }
}

void AuiManager::PlacePanel(Record& record) {
  AuiPaneInfo& info = record.info;
  const int edge = EdgeIndex(info.dock_direction);
  AutoHideBar* own = edge < 0 ? nullptr : m_autoHideBars[edge];
  // A pane whose direction has no bar, such as the centre, gets no panel. UpdateAutoHideBars must
  // therefore have run before.
  if (!own) return;
  if (!info.autohide_panel)
    info.autohide_panel = new AutoHidePanel(managed_, this, info, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                            AutoHidePanel::kStyle, "panel");
  AutoHidePanel* panel = info.autohide_panel;
  if (record.window->GetParent() != panel) record.window->Reparent(panel);

  const wxSize client = managed_->GetClientSize();
  const int aw = info.autohide_size.x, ah = info.autohide_size.y;
  AutoHideBar* left = m_autoHideBars[0];
  AutoHideBar* top = m_autoHideBars[1];
  AutoHideBar* right = m_autoHideBars[2];
  const int leftWidth = left ? left->GetSize().x : 0;
  const int rightWidth = right ? right->GetSize().x : 0;
  wxRect r;
  switch (info.dock_direction) {
    case wxAUI_DOCK_LEFT:
      r = wxRect(leftWidth, own->GetPosition().y, aw, own->GetSize().y);
      break;
    case wxAUI_DOCK_RIGHT:
      // The panel ends where the bar begins: a bar at x = 776 and an auto-hide width of 200 put
      // its left side at 576.
      r = wxRect(own->GetPosition().x - aw, own->GetPosition().y, aw, own->GetSize().y);
      break;
    case wxAUI_DOCK_TOP: {
      const wxPoint bottomEdge = managed_->ScreenToClient(top->ClientToScreen(wxPoint(0, top->GetSize().y)));
      // Top and bottom panels span the space between the side bars: a client width of 800 with
      // bars of 24 on both sides leaves 752.
      r = wxRect(leftWidth, bottomEdge.y, client.x - leftWidth - rightWidth, ah);
      break;
    }
    default:
      r = wxRect(leftWidth, own->GetPosition().y - ah, client.x - leftWidth - rightWidth, ah);
      break;
  }
  // The rectangle is worked out in the managed window's client coordinates but handed to the panel
  // in screen coordinates.
  const wxPoint screen = managed_->ClientToScreen(r.GetPosition());
  panel->SetSize(screen.x, screen.y, r.width, r.height);
  panel->Raise();
}

void AuiManager::PlaceAutoHidePanes() {
  for (auto& r : records_) {
    if (!r->detached || !r->window) continue;
    AuiPaneInfo& info = r->info;
    // A shown panel is placed anew on each update, so it follows its bar when the window or the
    // bar changes size.
    if (info.autohide_shown) PlacePanel(*r);
    if (info.autohide_shown && info.autohide_panel) {
      r->window->Show();
      info.autohide_panel->Show();
      info.autohide_panel->Refresh();
      info.autohide_panel->Raise();
    } else {
      // The panel is kept for the next showing; ReleasePanel is what destroys it.
      if (info.autohide_panel) info.autohide_panel->Hide();
      r->window->Hide();
    }
  }
}

void AuiManager::PruneRecords() {
  records_.erase(std::remove_if(records_.begin(), records_.end(),
                                [this](const std::unique_ptr<Record>& r) {
                                  // Detached panes are spared, since the toolkit is not supposed
                                  // to know them. The others go once the toolkit has dropped their
                                  // window.
                                  return !r->detached && !inner_->GetPane(r->window).IsOk();
                                }),
                 records_.end());
}

void AuiManager::Update() {
  if (!managed_) return;
  // The order matters: lost panes go before their records are read, panes are moved before the
  // bars list them, and the bars are laid out by the toolkit before the panels are placed against
  // them.
  PruneRecords();
  SyncAutoHideRecords();
  UpdateAutoHideBars();
  RepackFixedRows();
  if (paneShowing_) {
    wxAuiPaneInfoArray& all = inner_->GetAllPanes();
    for (size_t i = 0; i < all.GetCount(); ++i)
      if (all[i].IsShown() && all[i].window) paneShowing_(all[i]);
  }
  inner_->Update();
  PlaceAutoHidePanes();
}

void AuiManager::ShowAutoHidePane(const wxString& name) {
  if (Record* r = FindRecord(name)) ShowAutoHidePane(r->window);
}

void AuiManager::ShowAutoHidePane(wxWindow* window) {
  Record* r = window ? FindRecord(window) : nullptr;
  if (!r || !(Current(*r).state & optionAutoHide)) return;
  // If the pane is still with the toolkit, the flag survives the move, because DetachRecord
  // carries the extras over; the same Update then shows it.
  r->info.autohide_shown = true;
  for (AutoHideBar* bar : m_autoHideBars)
    if (bar) bar->ResetTimer();
  Update();
}

void AuiManager::CloseAutoHidePane(const wxString& name) {
  AuiPaneInfo* info = FindAutoHidePane(name);
  if (!info) return;
  Record* r = FindRecord(info->window);
  wxWindow* window = r->window;
  // The pane returns to the toolkit first, so that ClosePane can treat it like any docked pane and
  // hide or destroy it.
  info->state &= ~optionAutoHide;
  AttachRecord(*r);
  inner_->ClosePane(inner_->GetPane(window));
  // The window may be gone by now, so its pointer serves just for comparison.
  if (!inner_->GetPane(window).IsOk()) RemoveRecord(window);  // destroyed on close
  Update();
}

void AuiManager::PinAutoHidePane(const wxString& name) {
  AuiPaneInfo* info = FindAutoHidePane(name);
  if (!info) return;
  // The pane docks at the size it had as a panel. wxDefaultSize means no such size was set, and
  // best_size stays.
  if (info->autohide_size != wxDefaultSize) info->best_size = info->autohide_size;
  info->state &= ~optionAutoHide;
  AttachRecord(*FindRecord(info->window));
  Update();
}

bool AuiManager::IsOverAutoHideBar(const wxAuiPaneInfo& pos) const {
  const wxPoint mouse = wxGetMousePosition();
  for (AutoHideBar* bar : m_autoHideBars) {
    if (!bar) continue;
    if (bar->GetScreenRect().Contains(mouse)) return true;
    const wxAuiPaneInfo& barPane = inner_->GetPane(bar);
    // A docked position in the bar's own row counts as over the bar even when the mouse is beside
    // it, so no pane comes to share that row.
    if (!pos.IsFloating() && barPane.dock_direction == pos.dock_direction && barPane.dock_layer == pos.dock_layer &&
        barPane.dock_row == pos.dock_row)
      return true;
  }
  return false;
}

void AuiManager::SetButtonHandler(wxEvtHandler* handler, int id) {
  if (handler)
    m_buttonHandlers[id] = handler;
  else
    m_buttonHandlers.erase(id);
}

// ---- events -----------------------------------------------------------------------

void AuiManager::OnPaneButton(wxAuiManagerEvent& event) {
  wxAuiPaneInfo* pane = event.GetPane();
  const int button = event.GetButton();
  if (button == AUI_BUTTON_PIN && pane) {
    Record* r = FindRecordOf(*pane);
    if (!r) return;
    wxAuiPaneInfo& p = Current(*r);
    // The size at the moment of the click is used both ways: as the panel's size when hiding and
    // as the docked size when pinning.
    if (p.window) p.best_size = p.window->GetClientSize();
    r->info.autohide_size = p.best_size;
    // Toggling covers both directions: a docked pane gains the bit and Update detaches it, a
    // hidden one loses it and Update docks it again.
    p.state ^= optionAutoHide;
    Update();
    return;
  }
  if (button == AUI_BUTTON_CUSTOM1) {
    auto it = m_buttonHandlers.find(AUI_BUTTON_CUSTOM1);
    // The event ends here even without a registered handler, since the toolkit is not asked to act
    // on this button.
    if (it != m_buttonHandlers.end() && it->second) {
      wxCommandEvent command(wxEVT_MENU, AUI_BUTTON_CUSTOM1);
      it->second->ProcessEvent(command);
    }
    return;
  }
  // Buttons such as close and maximize go on to the toolkit's own handling.
  event.Skip();
}

void AuiManager::OnMotion(wxMouseEvent& event) { event.Skip(); }

void AuiManager::OnLeftUp(wxMouseEvent& event) {
  // The toolkit stores the dragged toolbar's new position after this; pack its row then.
  if (inner_->DraggingToolbar()) CallAfter([this] { Update(); });
  event.Skip();
}

void AuiManager::OnDestroy(wxWindowDestroyEvent& event) {
  // Destroy events of child windows travel up to this handler too, so the sender is compared with
  // the managed window.
  if (managed_ && event.GetEventObject() == managed_) {
    for (AutoHideBar*& bar : m_autoHideBars) bar = nullptr;  // children of the window going
    for (auto& r : records_) r->info.autohide_panel = nullptr;
    // With the bar and panel pointers cleared, UnInit destroys nothing that is already going with
    // the window and just takes the handlers off.
    UnInit();
  }
  event.Skip();
}

}  // namespace kor
