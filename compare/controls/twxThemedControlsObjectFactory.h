// The compare program's factory of themed controls for the network library's dialogs: texts,
// gauges and buttons in the current theme (theme id 0). Nothing in the program creates one yet.
#pragma once
#include "ControlsObjectFactory.h"

class twxThemedControlsObjectFactory : public kor::ControlsObjectFactory {
 public:
  ~twxThemedControlsObjectFactory() override = default;
  wxStaticText* CreateStaticText(wxWindow* parent, int id, const wxString& label, const wxPoint& pos,
                                 const wxSize& size, long style) override;
  wxGauge* CreateGauge(wxWindow* parent, int id, int range, const wxPoint& pos, const wxSize& size,
                       long style) override;
  wxBitmapButton* CreateBitmapButton(wxWindow* parent, int id, const wxBitmap& bitmap, const wxPoint& pos,
                                     const wxSize& size) override;
  wxButton* CreateButton(wxWindow* parent, int id, const wxString& label, const wxPoint& pos, const wxSize& size,
                         long style) override;
};
