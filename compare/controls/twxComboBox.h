// The path field on each compare frame's path bar: an editable themed combo box that shows the
// side's path shortened to its width with "(...)" in place of middle folders while it keeps the
// whole path, holds the path history (each entry's whole path kept beside its shown text), shows
// the whole path while the user works in it, passes Enter to the session, moves the focus with
// Tab to the next frame's field and then to the Go button, and takes dropped files.
#pragma once
#include "korComboBox.h"
#include "twxDropTarget.h"

class twMDIChildFrame;

// Context menu items.
enum : int {
  kTwComboCut = 29900,
  kTwComboCopy = 29901,
  kTwComboPaste = 29902,
  kTwComboDelete = 29903,
  kTwComboSelectAll = 29904,
};

class twxComboBox : public korThemes::korComboBox {
 public:
  twxComboBox(wxWindow* parent, int id, TARGET_TYPE target, int frame, const wxSize& size = wxDefaultSize);
  ~twxComboBox() override;

  // ---- Text ----
  // Keeps `fullPath` (unless it holds "(...)") and shows `shownText`, shortened to the width
  // when `shorten`; the field changes without a text event.
  void SetWindowText(const wxString& fullPath, const wxString& shownText, int shorten = 1, bool force = false);
  // The whole path when one is kept, else the field's value.
  void GetWindowText(wxString& out) const;
  wxString GetWindowText() const;
  void UpdateTextWidth();
  // Adopts what the user typed into the fields of every frame of the session.
  void ChangeTextWrapper();
  // Shortens `text` to this control's width; `full` receives the whole text when shortened.
  void GetShortPath(wxString& text, wxString* full = nullptr);
  const wxString& GetFullPath() const { return m_strFullPath; }
  const wxString& GetShownText() const { return m_strShownText; }

  // ---- History ----
  // Adds an entry; its index or -1. Without `shownText` the text is shortened and the whole
  // text kept beside it when it was.
  int InsertStringNew(int pos, const wxString& text, bool append, const wxString* shownText = nullptr,
                      const wxString* fullPath = nullptr);
  // The whole path of entry n (its kept path, else its text); empty for n < 0.
  void TWxGetLBtext(int n, wxString& out) const;
  void Delete(unsigned int n);
  void DeleteAllClientData();
  void Clear() override;

  // ---- Focus and files ----
  void KillFocusWrapper(bool force);
  void SetTextFocus(int frame);
  void LoadDroppedFileCmb(wxString& path);

  // ---- Editing ----
  void TWxCmbbx_Copy() { Copy(); }
  void TWxCmbbx_Cut() { Cut(); }
  void TWxCmbbx_Undo() { Undo(); }
  void TWxCmbbx_Redo() { Redo(); }
  void TWxCmbbx_Paste(bool doPaste) {
    if (doPaste) Paste();
  }
  void TWxCmbbx_SelectAll();
  void ShowComboPopup();
  // The enabled states of the context menu: Cut, Copy, Paste, Delete.
  void GetPopupStates(bool states[4]);

  int GetFrame() const { return m_nFrame; }
  TARGET_TYPE GetTargetType() const { return m_nTargetType; }
  twxDropTarget* GetComboDropTarget() const { return m_pDropTarget; }
  twMDIChildFrame* GetSession() const { return m_pSession; }
  void SetSession(twMDIChildFrame* session) { m_pSession = session; }
  bool IsFullShown() const { return m_bFullShown; }

  // ---- Handlers ----
  void OnSetFocus(wxFocusEvent& event);
  void OnComboKillFocus(wxFocusEvent& event);
  void OnKeyDownCmbbx(wxKeyEvent& event);
  void OnKeyUpCmbbx(wxKeyEvent& event) { event.Skip(); }
  void OnLButtonDblClk(wxMouseEvent& event);
  void OnLButtonDown(wxMouseEvent& event);
  void OnRButtonDown(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnSizeCombo(wxSizeEvent& event);
  void OnCutText(wxCommandEvent&) { Cut(); }
  void OnCopyText(wxCommandEvent&) { Copy(); }
  void OnPasteText(wxCommandEvent&) { Paste(); }
  void OnDeleteText(wxCommandEvent& event);
  void OnSelectAll(wxCommandEvent&) { SetSelection(-1, -1); }

 private:
  twxDropTarget* m_pDropTarget = nullptr;
  TARGET_TYPE m_nTargetType = kTwTargetPathCombo;
  int m_nFrame = 1;
  wxString m_strFullPath;
  wxString m_strShownText;
  bool m_bFullShown = false;
  twMDIChildFrame* m_pSession = nullptr;

  wxDECLARE_EVENT_TABLE();
};
