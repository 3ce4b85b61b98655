// A child frame of a tabbed MDI parent frame: a page of the parent's client notebook with a
// frame's title (the tab's caption), icon (the tab's bitmap) and menu bar (shown in the
// parent while the child is active). Activate selects its tab; Close sends a close event whose
// default handling destroys the frame, which removes its tab.
#pragma once
#include <wx/icon.h>
#include <wx/iconbndl.h>
#include <wx/menu.h>
#include <wx/panel.h>

namespace kor {

class AuiMDIParentFrame;
class AuiMDIClientWindow;

class AuiMDIChildFrame : public wxPanel {
 public:
  AuiMDIChildFrame() = default;
  AuiMDIChildFrame(AuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxDEFAULT_FRAME_STYLE, const wxString& name = wxFrameNameStr);
  ~AuiMDIChildFrame() override;

  // Creates the frame as a new tab of the parent's client notebook.
  bool Create(AuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxDEFAULT_FRAME_STYLE, const wxString& name = wxFrameNameStr);
  // Creates the frame hidden, without a tab and without making it the active child; it takes
  // over a tab later through the notebook's SwapPages. False when the frame cannot be made.
  bool CreateButDontAddTab(AuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                           long style = wxDEFAULT_FRAME_STYLE, const wxString& name = wxFrameNameStr);

  virtual void SetMenuBar(wxMenuBar* menuBar);
  virtual wxMenuBar* GetMenuBar() const { return m_menuBar; }
  virtual void SetTitle(const wxString& title);
  virtual wxString GetTitle() const { return m_title; }
  virtual void SetIcons(const wxIconBundle& icons);
  virtual const wxIconBundle& GetIcons() const { return m_icons; }
  virtual void SetIcon(const wxIcon& icon) { SetIcons(wxIconBundle(icon)); }
  const wxIcon& GetIcon() const { return m_icon; }

  // Selects this frame's tab.
  virtual void Activate();
  // Removes the tab and deletes the frame once the current event is over.
  bool Destroy() override;

  AuiMDIParentFrame* GetMDIParentFrame() const { return m_parent; }
  void SetMDIParentFrame(AuiMDIParentFrame* parent) { m_parent = parent; }
  bool IsActivateOnCreate() const { return m_activateOnCreate; }

 protected:
  bool CreatePanel(AuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                   const wxSize& size, long style, const wxString& name);
  AuiMDIClientWindow* GetClient() const;
  void OnCloseWindow(wxCloseEvent& evt);
  void OnMenuHighlight(wxMenuEvent& evt);

  AuiMDIParentFrame* m_parent = nullptr;
  wxMenuBar* m_menuBar = nullptr;
  wxString m_title;
  wxIconBundle m_icons;
  wxIcon m_icon;
  bool m_activateOnCreate = true;
  bool m_destroying = false;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace kor
