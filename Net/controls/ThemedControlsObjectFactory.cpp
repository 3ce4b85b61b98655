// Themed controls for the network library.
#include "ThemedControlsObjectFactory.h"

#include "korBitmapButton.h"
#include "korButton.h"
#include "korGauge.h"
#include "korNetQueueControl.h"
#include "korNetTreeControl.h"
#include "korStaticText.h"

namespace kor {

// Builds the themed version of a control and returns it as its wx or Net base type, so a caller
// needs no korThemes class. Each method passes 0 as the theme id and forwards the caller's
// arguments to a constructor. The tree, queue and row methods return null without a parent or
// owner, so their callers must check; the other four pass the parent on as it is. The queue also
// receives this factory, which ties it to the row method.
wxStaticText* ThemedControlsObjectFactory::CreateStaticText(wxWindow* parent, int id, const wxString& label,
                                                               const wxPoint& pos, const wxSize& size, long style) {
  return new korThemes::korStaticText(0, parent, id, label, pos, size, style);
}

wxGauge* ThemedControlsObjectFactory::CreateGauge(wxWindow* parent, int id, int range, const wxPoint& pos,
                                                     const wxSize& size, long style) {
  return new korThemes::korGauge(0, parent, id, range, pos, size, style);
}

wxBitmapButton* ThemedControlsObjectFactory::CreateBitmapButton(wxWindow* parent, int id, const wxBitmap& bitmap,
                                                                   const wxPoint& pos, const wxSize& size) {
  // The signature has no style, so the button gets wxBU_AUTODRAW here.
  return new korThemes::korBitmapButton(0, parent, id, wxPoint(0, 0), bitmap, pos, size, wxBU_AUTODRAW);
}

wxButton* ThemedControlsObjectFactory::CreateButton(wxWindow* parent, int id, const wxString& label,
                                                       const wxPoint& pos, const wxSize& size, long style) {
  return new korThemes::korButton(0, parent, id, label, pos, size, style);
}

NetTreeControl* ThemedControlsObjectFactory::CreateNetTreeControl(NetManager* manager, wxWindow* parent, int id,
                                                                 const wxPoint& pos, const wxSize& size, long style) {
  if (!parent) return nullptr;
  return new korThemes::korNetTreeControl(0, manager, parent, id, pos, size, style);
}

NetQueueControl* ThemedControlsObjectFactory::CreateNetQueueControl(NetManager* manager, wxWindow* parent, int id,
                                                                   const wxPoint& pos, const wxSize& size) {
  if (!parent) return nullptr;
  // Handing over this factory lets the queue get its rows from CreateNetQueueItem, including the
  // override of a derived factory.
  return new korThemes::korNetQueueControl(0, this, manager, parent, id, pos, size,
                                           wxVSCROLL | wxHSCROLL | wxBORDER_NONE);
}

NetQueueItem* ThemedControlsObjectFactory::CreateNetQueueItem(NetQueueControl* owner, int id, const wxPoint& pos,
                                                             const wxSize& size, long style) {
  // A row is a child of its queue: none without one.
  if (!owner) return nullptr;
  return new korThemes::korNetQueueItem(0, owner, id, pos, size, style);
}

}  // namespace kor
