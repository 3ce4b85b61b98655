/*
 * Makes each window with a plain new and hands back the raw pointer, keeping no state between
 * calls. The tree, the queue and the queue's rows answer a missing parent with null, while the
 * text, gauge and button methods pass the parent straight to the toolkit. A queue receives the
 * factory that made it, so that factory has to live as long as the queue may ask it for rows.
 */
#include "ControlsObjectFactory.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include "NetQueueControl.h"
#include "NetTreeControl.h"

namespace kor {

NetTreeControl* ControlsObjectFactory::CreateNetTreeControl(NetManager* manager, wxWindow* parent, int id,
                                                            const wxPoint& pos, const wxSize& size, long style) {
  // Callers rely on the null: GetTreeControl registers a tree for events only when one came back.
  if (!parent) return nullptr;
  return new NetTreeControl(manager, parent, id, pos, size, style, wxDefaultValidator, "treeCtrl");
}

NetQueueControl* ControlsObjectFactory::CreateNetQueueControl(NetManager* manager, wxWindow* parent, int id,
                                                              const wxPoint& pos, const wxSize&) {
  if (!parent) return nullptr;
  // Handing over this, not a new plain factory, lets a derived class's CreateNetQueueItem supply
  // the rows of the queue as well.
  return new NetQueueControl(this, manager, parent, id, pos, wxSize(500, 300),
                             wxHSCROLL | wxVSCROLL | wxBORDER_SUNKEN);
}

wxStaticText* ControlsObjectFactory::CreateStaticText(wxWindow* parent, int id, const wxString& label,
                                                      const wxPoint& pos, const wxSize& size, long style) {
  return new wxStaticText(parent, id, label, pos, size, style);
}

wxGauge* ControlsObjectFactory::CreateGauge(wxWindow* parent, int id, int range, const wxPoint& pos,
                                            const wxSize& size, long style) {
  return new wxGauge(parent, id, range, pos, size, style);
}

wxBitmapButton* ControlsObjectFactory::CreateBitmapButton(wxWindow* parent, int id, const wxBitmap& bitmap,
                                                          const wxPoint& pos, const wxSize& size) {
  // The style is fixed here because the method takes none from its caller.
  return new wxBitmapButton(parent, id, bitmap, pos, size, wxBU_AUTODRAW);
}

wxButton* ControlsObjectFactory::CreateButton(wxWindow* parent, int id, const wxString& label, const wxPoint& pos,
                                              const wxSize& size, long style) {
  return new wxButton(parent, id, label, pos, size, style);
}

NetQueueItem* ControlsObjectFactory::CreateNetQueueItem(NetQueueControl* owner, int id, const wxPoint& pos,
                                                        const wxSize& size, long style) {
  // A row is a child of its queue: none without one.
  if (!owner) return nullptr;
  return new NetQueueItem(owner, id, pos, size, style);
}

}  // namespace kor
