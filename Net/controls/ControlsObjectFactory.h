// The factory through which the network library creates its windows: the remote tree, the
// transfer queue and its rows, and the rows' texts, gauge and buttons. The base makes the plain
// toolkit controls; each program installs a factory of its own that makes themed ones. Every
// window made belongs to its parent.
#pragma once
#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;
class wxStaticText;
class wxGauge;
class wxBitmapButton;
class wxButton;
class NetTreeControl;
class NetQueueControl;
class NetQueueItem;

namespace kor {

class NetManager;

class ControlsObjectFactory {
 public:
  virtual ~ControlsObjectFactory() = default;
  // The remote tree (window name "treeCtrl"), the transfer queue (500 x 300, both scroll bars,
  // sunken border, whatever size is asked) and its rows; none without a parent.
  virtual NetTreeControl* CreateNetTreeControl(NetManager* manager, wxWindow* parent, int id, const wxPoint& pos,
                                               const wxSize& size, long style);
  virtual NetQueueControl* CreateNetQueueControl(NetManager* manager, wxWindow* parent, int id, const wxPoint& pos,
                                                 const wxSize& size);
  virtual wxStaticText* CreateStaticText(wxWindow* parent, int id, const wxString& label, const wxPoint& pos,
                                         const wxSize& size, long style);
  virtual wxGauge* CreateGauge(wxWindow* parent, int id, int range, const wxPoint& pos, const wxSize& size,
                               long style);
  virtual wxBitmapButton* CreateBitmapButton(wxWindow* parent, int id, const wxBitmap& bitmap, const wxPoint& pos,
                                             const wxSize& size);
  virtual wxButton* CreateButton(wxWindow* parent, int id, const wxString& label, const wxPoint& pos,
                                 const wxSize& size, long style);
  virtual NetQueueItem* CreateNetQueueItem(NetQueueControl* owner, int id, const wxPoint& pos, const wxSize& size,
                                           long style);
};

}  // namespace kor
