// The dialog "Tag List Modify": the tag list's groups and their tags edited on a copy of the
// pane's, another tag list file chosen or a new one started. OK writes every group to the file
// named in the dialog and makes it the tag list file in use; Cancel writes nothing.
#pragma once
#include <wx/arrstr.h>

#include <vector>

#include "Taglist.h"
#include "qmDialog.h"
#include "wxIni.h"

class wxButton;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

class TagListModify : public qmDialog {
 public:
  enum {
    ID_TAGLISTMODIFY = 10167,
    ID_DESCRIPTION = 10168,
    ID_BEGIN_TAG,
    ID_END_TAG,
    ID_TAG_LIST,
    ID_ADD_TAG,
    ID_REMOVE_TAG,
    ID_REPLACE_TAG,
    ID_TAG_GROUP,
    ID_NEW_GROUP,
    ID_DELETE_GROUP,
    ID_FILENAME,
    ID_BROWSE,
    ID_NEW_FILE,
  };

  TagListModify(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
  ~TagListModify() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
              long style);
  void CreateControls();

  void SetTaglists(const std::vector<Taglist::Group*>& lists) { given_ = lists; }
  void SetTags(const wxArrayString& names) { givenNames_ = names; }
  void SetActiveTagGrp(const wxString& name) { activeGroup_ = name; }

  void ShowTaglist();
  void OpenFileAndLoadData(const wxString& path, bool isNew);
  void ParseAndAddData(Taglist::Group* group, const wxString& section);
  void DestroyTagLists();

  void OnInitDialog(wxInitDialogEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void OnTagListSelected(wxListEvent& event);
  void OnTagGrpSelected(wxCommandEvent& event);
  void OnAddTag(wxCommandEvent& event);
  void OnRemoveTag(wxCommandEvent& event);
  void OnReplaceTag(wxCommandEvent& event);
  void OnNewGroup(wxCommandEvent& event);
  void OnDeleteGroup(wxCommandEvent& event);
  void OnBrowseTaglistFile(wxCommandEvent& event);
  void OnNewTagListFile(wxCommandEvent& event);
  void OnOkClick(wxCommandEvent& event);
  void OnCancelClick(wxCommandEvent& event);

  // The parts, for the tests.
  wxTextCtrl* DescriptionField() const { return description_; }
  wxTextCtrl* BeginField() const { return begin_; }
  wxTextCtrl* EndField() const { return end_; }
  wxListCtrl* TagList() const { return list_; }
  wxChoice* GroupChoice() const { return groups_; }
  wxTextCtrl* FilenameField() const { return filename_; }

 private:
  Taglist::Group* CurrentGroup() const;
  wxString BuildTagText() const;
  void SelectGroupNamed(const wxString& name);
  // Ends the modal loop with `code` (outside one, only keeps the code).
  void Finish(int code);

  wxTextCtrl* description_ = nullptr;
  wxTextCtrl* begin_ = nullptr;
  wxTextCtrl* end_ = nullptr;
  wxListCtrl* list_ = nullptr;
  wxButton* addTag_ = nullptr;
  wxButton* removeTag_ = nullptr;
  wxButton* replaceTag_ = nullptr;
  wxChoice* groups_ = nullptr;
  wxTextCtrl* filename_ = nullptr;
  std::vector<Taglist::Group*> given_;
  wxArrayString givenNames_;
  wxString activeGroup_;
  std::vector<wxString> sortKeys_;
  wxIni ini_;

  wxDECLARE_EVENT_TABLE();
};
