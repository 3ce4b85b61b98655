// The Favorite Files dialog: edits the favourite files and folders list ("Files"/
// "FavoriteFiles") and opens favourites from it.
#pragma once
#include <wx/listctrl.h>

#include "qmDialog.h"
#include "qmFavoriteFiles.h"

class wxButton;

class dlgFavoFil : public qmDialog {
 public:
  dlgFavoFil() = default;
  dlgFavoFil(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  ~dlgFavoFil() override;
  bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

  // Writes the list into "Files"/"FavoriteFiles" when it changed and tells the parent.
  void SaveToINI();

  wxListCtrl* GetList() const { return m_list; }
  const wxArrayString& GetOpenFiles() const { return m_openFiles; }
  const wxString& GetActiveFile() const { return m_activeFile; }
  bool IsModified() const { return m_modified; }
  // The record of a row, null for none.
  LPA* RowRecord(long row) const;

 private:
  void LoadRows();
  void LoadOpenDocuments();
  void SortRows();
  void SetColumnWidths();
  // Adds the row unless an equal one is there.
  void AddRow(const LPA& row);
  // Opens a row's file, or lets the user choose files of a folder row; false when a folder
  // row's chooser opened nothing.
  bool OpenRow(const LPA& row);
  void FreeRows();
  void EnableRowButtons();
  void Finish(int code);

  void OnListSelected(wxListEvent& event);
  void OnListDeselected(wxListEvent& event);
  void OnListDeleteItem(wxListEvent& event);
  void OnListItemActivated(wxListEvent& event);
  void OnListInsertItem(wxListEvent& event);
  void OnListMouseMove(wxMouseEvent& event);
  void OnOpenFileDir(wxCommandEvent& event);
  void OnAddFile(wxCommandEvent& event);
  void OnAddActiveFile(wxCommandEvent& event);
  void OnAddAllOpenedFiles(wxCommandEvent& event);
  void OnAddFolder(wxCommandEvent& event);
  void OnRemoveFileDir(wxCommandEvent& event);
  void OnHelpClick(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);
  void OnClose(wxCommandEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnCloseWindow(wxCloseEvent& event);

  wxListCtrl* m_list = nullptr;
  wxButton* m_open = nullptr;
  wxButton* m_addActive = nullptr;
  wxButton* m_addAll = nullptr;
  wxButton* m_remove = nullptr;
  wxArrayString m_openFiles;
  wxString m_activeFile;
  bool m_modified = false;

  wxDECLARE_DYNAMIC_CLASS(dlgFavoFil);
  wxDECLARE_EVENT_TABLE();
};
