// A frame whose child frames are the tabs of our docking notebook (its client window).
// Menu commands go to the active child first; the active child's menu bar stands in the
// frame's own while it is active.
#pragma once
#include <wx/frame.h>

#include "AuiMDIChildFrame.h"
#include "AuiMDIClientWindow.h"

namespace kor {

class AuiMDIParentFrame : public wxFrame {
 public:
  AuiMDIParentFrame() = default;
  AuiMDIParentFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxDEFAULT_FRAME_STYLE | wxVSCROLL | wxHSCROLL,
                    const wxString& name = wxFrameNameStr);
  ~AuiMDIParentFrame() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxDEFAULT_FRAME_STYLE | wxVSCROLL | wxHSCROLL,
              const wxString& name = wxFrameNameStr);

  void SetArtProvider(AuiTabArt* provider);
  AuiTabArt* GetArtProvider();
  AuiNotebook* GetNotebook() const { return m_clientWindow; }

  // The frame's own menu bar, shown whenever the active child has none.
  void SetMenuBar(wxMenuBar* menuBar) override;
  // Puts up the child's menu bar (or the frame's own when the child is null or has none).
  void SetChildMenuBar(AuiMDIChildFrame* child);

  AuiMDIChildFrame* GetActiveChild() const { return m_activeChild; }
  void SetActiveChild(AuiMDIChildFrame* child) { m_activeChild = child; }
  AuiMDIClientWindow* GetClientWindow() const { return m_clientWindow; }
  virtual AuiMDIClientWindow* OnCreateClient();

  // The next or previous tab of the client notebook, wrapping; nothing without a selection.
  virtual void ActivateNext();
  virtual void ActivatePrevious();

 protected:
  bool TryBefore(wxEvent& event) override;
  void OnCloseWindow(wxCloseEvent& evt);
  void OnSize(wxSizeEvent& evt);

  AuiMDIClientWindow* m_clientWindow = nullptr;
  AuiMDIChildFrame* m_activeChild = nullptr;
  wxMenuBar* m_ownMenuBar = nullptr;
  wxEvent* m_forwarding = nullptr;  // the event being offered to the active child

  wxDECLARE_EVENT_TABLE();
};

}  // namespace kor
