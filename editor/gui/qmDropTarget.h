// Files and text dropped on the editor. Dropped files become open-file requests of the main
// frame (queued in the order given, then one folding-analysis request); dropped text goes to the
// view the target belongs to. A target without a view (the document area, the open-documents
// panel) refuses text.
#pragma once
#include <wx/dataobj.h>
#include <wx/dnd.h>

class qmMDIParentFrame;
class wxView;

// A view's side of a drop: the drag answer over it and the dropped text.
class qmDropView {
 public:
  virtual ~qmDropView() = default;
  // The view this is (compared with the document manager's current view).
  virtual wxView* GetDropView() = 0;
  // Records the drop point; the answer to the drag (a move).
  virtual wxDragResult OnDragOver(int x, int y, wxDragResult def) = 0;
  // `sameView`: the drag started in this view (the selection moves); else the text is pasted at
  // the drop point.
  virtual void OnDropText(int x, int y, const wxString& text, bool sameView) = 0;
};

class qmDropTarget : public wxDropTarget {
 public:
  // `frame` receives the open-file requests (null: files are refused); `view` may be null.
  qmDropTarget(qmMDIParentFrame* frame, qmDropView* view);

  wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
  wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;
  virtual bool OnDropText(wxCoord x, wxCoord y, const wxString& text);
  virtual bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& paths);

 private:
  qmMDIParentFrame* frame_;
  qmDropView* view_;
  wxTextDataObject* text_;
  wxFileDataObject* files_;
  wxDataObjectComposite* data_;
};
