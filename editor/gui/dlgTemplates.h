// The template dialogs: TemplateCfg, where the templates are added, copied, deleted, renamed and
// edited, and InsertTemplate, which inserts the chosen template at the caret of the current view.
#pragma once

#include <memory>
#include <vector>

#include "TemplateData.h"
#include "qmDialog.h"

class wxButton;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;
class qmMain;

class TemplateCfg : public qmDialog {
 public:
  TemplateCfg() { Init(); }
  TemplateCfg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
              long style);
  bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();
  // The row selected when the dialog opens; -1: the first.
  void SetSelection(int row) { firstSelection = row; }

  static bool ShowToolTips() { return true; }

  void OnInitDialog(wxInitDialogEvent& event);
  void OnTemplateSelected(wxListEvent& event);
  void OnColBeginDrag(wxListEvent& event);
  void OnInsertTemplate(wxCommandEvent& event);
  void OnCopyTemplate(wxCommandEvent& event);
  void OnDeleteTemplate(wxCommandEvent& event);
  void OnTemplateOK(wxCommandEvent& event);
  void OnTemplateCancel(wxCommandEvent& event);
  void OnHelpClick(wxCommandEvent& event);
  void OnCharHook(wxKeyEvent& event);

  wxTextCtrl* m_name = nullptr;
  wxTextCtrl* m_text = nullptr;
  wxListCtrl* m_list = nullptr;
  wxButton* m_add = nullptr;
  wxButton* m_copy = nullptr;
  wxButton* m_delete = nullptr;

 private:
  // A template as the dialog edits it: a copy of a record of the main window's list (`source`),
  // or a new one (`source` null). The main window's records change only at OK.
  struct Working {
    TemplateData data;
    TemplateData* source = nullptr;
  };
  void DisplaySelection();
  void SaveLastSelection();
  void Renumber();
  void AppendRow(Working* entry);
  // Takes a new template as the list's last row, numbered, selected and shown.
  void AppendWorking(std::unique_ptr<Working> entry);
  int SelectedRow() const;
  void EnableEditing(bool on);
  Working* RowEntry(long row) const;
  // Selects `row` and handles that selection as a click's, whether or not the list reports it.
  void SelectRow(long row);
  void HandleSelection();
  bool selecting = false;

  std::vector<std::unique_ptr<Working>> working;
  std::vector<Working*> deleted;
  int lastShown = -1;
  int firstSelection = -1;

  wxDECLARE_DYNAMIC_CLASS(TemplateCfg);
  wxDECLARE_EVENT_TABLE();
};

class InsertTemplate : public qmDialog {
 public:
  InsertTemplate() { Init(); }
  InsertTemplate(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                 long style);
  bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();
  // Inserts the selected row's template at the caret of the current view.
  void Insert();
  void PopulateTemplateList();

  static bool ShowToolTips() { return true; }

  void OnInitDialog(wxInitDialogEvent& event);
  void OnItemActivated(wxListEvent& event);
  void OnColBeginDrag(wxListEvent& event);
  void OnTemplateModify(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  wxListCtrl* m_list = nullptr;
  wxButton* m_modify = nullptr;

 private:
  std::vector<TemplateData*> templates;

  wxDECLARE_DYNAMIC_CLASS(InsertTemplate);
  wxDECLARE_EVENT_TABLE();
};

// The main window a dialog belongs to: the first qmMain among its parents, else the
// application's top window when that is one.
qmMain* qmTemplateDialogMain(wxWindow* window);
