// The project backup and restore dialogs: thin windows over qmProjectBk and qmProjectRestore,
// which report their lines, gauge, questions and messages to them.
#pragma once
#include <memory>

#include <wx/arrstr.h>
#include <wx/intl.h>

#include "qmDialog.h"
#include "qmProjectBackup.h"

class wxButton;
class wxGauge;
class wxListBox;
class wxStaticBox;
class wxTextCtrl;

// Scales a 64-bit progress onto a gauge's int range.
class qmBackupGauge {
 public:
  void Attach(wxGauge* g) { gauge = g; }
  void SetRange(long long range);
  void SetValue(long long value);
  void Advance(long long by) { SetValue(value + by); }

 private:
  wxGauge* gauge = nullptr;
  long long range = 100;
  long long value = 0;
};

class ProjectBU : public qmDialog, public qmBackupReport {
 public:
  enum { ID_LIST = 10677, ID_COMMENT_LABEL = 10682, ID_COMMENT = 10678, ID_GAUGE = 10679 };

  ProjectBU() = default;
  ProjectBU(wxWindow* parent, int id = wxID_ANY, const wxString& caption = _("Project Backup"),
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
            long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  ~ProjectBU() override;
  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size, long style);
  void CreateControls();

  void UpdateList(wxString line);

  // qmBackupReport
  void AddLine(const wxString& line) override { UpdateList(line); }
  void SetGaugeRange(long long range) override { progress.SetRange(range); }
  void SetGaugeValue(long long value) override { progress.SetValue(value); }
  void AdvanceGauge(long long by) override { progress.Advance(by); }
  bool AskYesNo(const wxString& text, const wxString& caption) override;
  void ShowMessage(const wxString& text, const wxString& caption) override;

  wxListBox* list = nullptr;
  wxTextCtrl* comment = nullptr;
  wxGauge* gauge = nullptr;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnOK(wxCommandEvent& event);
  void OnCANCEL(wxCommandEvent& event);
  void Finish(int code);

  wxArrayString lines;
  qmProject* project = nullptr;
  std::unique_ptr<qmProjectBk> backup;
  qmBackupGauge progress;

  wxDECLARE_DYNAMIC_CLASS(ProjectBU);
  wxDECLARE_EVENT_TABLE();
};

class RestorePrjFiles : public qmDialog, public qmBackupReport {
 public:
  enum {
    ID_GROUP = 10692,
    ID_LIST = 10684,
    ID_COMMENT_LABEL = 10693,
    ID_COMMENT = 10685,
    ID_GAUGE = 10686,
    ID_SELECT_NONE = 10687,
    ID_SELECT_PATTERN = 10688,
    ID_PATTERN = 10689,
  };

  RestorePrjFiles() = default;
  RestorePrjFiles(wxWindow* parent, int id = wxID_ANY, const wxString& caption = _("Restore Project Files"),
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  ~RestorePrjFiles() override;
  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size, long style);
  void CreateControls();

  void OnSelall();
  void OnSelChangeList();
  void UpdateList(wxString path);
  void SetList(wxArrayString entries);

  // qmBackupReport
  void SetGaugeRange(long long range) override { progress.SetRange(range); }
  void SetGaugeValue(long long value) override { progress.SetValue(value); }
  void AdvanceGauge(long long by) override { progress.Advance(by); }
  void ShowMessage(const wxString& text, const wxString& caption) override;

  wxStaticBox* group = nullptr;
  wxListBox* list = nullptr;
  wxTextCtrl* comment = nullptr;
  wxGauge* gauge = nullptr;
  wxTextCtrl* pattern = nullptr;
  wxButton* okButton = nullptr;
  // Null once the dialog has closed itself (no archive, or one without records).
  qmProjectRestore* GetRestore() const { return restore.get(); }
  void OnOK(wxCommandEvent& event);
  void OnSelectNone(wxCommandEvent& event);
  void OnSelectAll(wxCommandEvent& event);

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnList(wxCommandEvent& event);
  // The list's selection from the restore object's, and back.
  void ShowSelection();
  void TakeSelection();
  void Finish(int code);

  wxArrayString entries;
  std::unique_ptr<qmProjectRestore> restore;
  qmBackupGauge progress;

  wxDECLARE_DYNAMIC_CLASS(RestorePrjFiles);
  wxDECLARE_EVENT_TABLE();
};
