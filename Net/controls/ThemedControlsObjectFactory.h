// The factory of themed controls for the network library's dialogs and panes: texts, gauges,
// buttons, and the transfer queue with its rows, in the current theme (theme id 0). Each
// program installs a factory derived from it.
#pragma once
#include "ControlsObjectFactory.h"

namespace kor {

class ThemedControlsObjectFactory : public ControlsObjectFactory {
 public:
  ~ThemedControlsObjectFactory() override = default;
  // The themed tree with the style given, the themed queue (no border, both scroll bars, rows
  // made here) and its themed rows.
  NetTreeControl* CreateNetTreeControl(NetManager* manager, wxWindow* parent, int id, const wxPoint& pos,
                                       const wxSize& size, long style) override;
  NetQueueControl* CreateNetQueueControl(NetManager* manager, wxWindow* parent, int id, const wxPoint& pos,
                                         const wxSize& size) override;
  NetQueueItem* CreateNetQueueItem(NetQueueControl* owner, int id, const wxPoint& pos, const wxSize& size,
                                   long style) override;
  wxStaticText* CreateStaticText(wxWindow* parent, int id, const wxString& label, const wxPoint& pos,
                                 const wxSize& size, long style) override;
  wxGauge* CreateGauge(wxWindow* parent, int id, int range, const wxPoint& pos, const wxSize& size,
                       long style) override;
  wxBitmapButton* CreateBitmapButton(wxWindow* parent, int id, const wxBitmap& bitmap, const wxPoint& pos,
                                     const wxSize& size) override;
  wxButton* CreateButton(wxWindow* parent, int id, const wxString& label, const wxPoint& pos, const wxSize& size,
                         long style) override;
};

}  // namespace kor
