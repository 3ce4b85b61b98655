// The question whether to read again a compared file that another program has changed: the
// file's path and Yes, No, All and None. All and None take the files' present times as seen and
// have a change of one file read the other files again as well.
#pragma once
#include "twDialog.h"

class wxButton;
class wxStaticText;
class twMDIChildFrame;

enum : int {
  ID_CCDETECTFILESONCHAGE_TEXT = 15006,
  ID_CCDETECTFILESONCHAGE_ALL = 15007,
};

class CCDetectFilesOnChage : public twDialog {
 public:
  CCDetectFilesOnChage() { Init(); }
  CCDetectFilesOnChage(wxWindow* parent, twMDIChildFrame* tab, wxWindowID id = wxID_ANY,
                       const wxString& caption = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);

  void Init();
  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void CreateControls();
  // Names the first side whose file changed since its recorded time and records the new time.
  void OnInitDialog(wxInitDialogEvent& event);

  void OnYesClick(wxCommandEvent& event);
  void OnNoClick(wxCommandEvent& event);
  void OnAllClick(wxCommandEvent& event);
  void OnNoneClick(wxCommandEvent& event);

  // The message for a changed file: its path in lines of at most 61 characters, then the question.
  static wxString MessageFor(const wxString& path);
  wxString GetMessage() const;

  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

 private:
  // Records the present time of each existing file of sides 1 and 2 and sets the reload-all flag.
  void RecordTimesAndReloadAll();

  wxStaticText* m_pText = nullptr;
  wxButton* m_pYes = nullptr;
  wxButton* m_pNo = nullptr;
  wxButton* m_pAll = nullptr;
  wxButton* m_pNone = nullptr;
  twMDIChildFrame* m_pTab = nullptr;

  wxDECLARE_DYNAMIC_CLASS(CCDetectFilesOnChage);
  wxDECLARE_EVENT_TABLE();
};
