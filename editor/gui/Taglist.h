// The tag list pane: ready-made snippets in named groups, read from the tag list file. The user
// picks a group, narrows it with a filter, sees the selected tag's text, and inserts it into the
// current document with a double-click; a tag holding the caret marker wraps the selection.
#pragma once
#include <wx/listctrl.h>

#include <vector>

#include "korChoice.h"
#include "korContainers.h"
#include "korListCtrl.h"
#include "korStaticText.h"
#include "korTextCtrl.h"
#include "qmDeferredControls.h"

class wxIni;

struct TagListData {
  wxString description;  // shown in the list
  wxString tagText;      // inserted; may hold the caret marker
};

class Taglist : public korThemes::korPanel, public qmDeferredControls {
 public:
  // A group: its tags in file order.
  using Group = std::vector<TagListData*>;

  Taglist() { Init(); }
  Taglist(int controlId, wxWindow* parent, wxWindowID id);
  ~Taglist() override;

  void Init();
  // Makes the pane and settles the tag list file; the controls are made, and the file read,
  // when the pane is first shown.
  bool Create(int controlId, wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE);

  void PopulateTagCategories();
  void ParseAndAddData(Group* groupList, const wxString& sectionName);
  void ShowTaglist();
  void DestroyTagLists();
  Group* GetTagList();
  void SetBGColor(const wxColour& colour);
  void SetFGColor(const wxColour& colour);

  // The pane's parts, for the main window and the tests; made first when they are not made yet.
  korThemes::korChoice* GetGroupChoice();
  korThemes::korListCtrl* GetListCtrl();
  korThemes::korTextCtrl* GetPreview();
  wxTextCtrl* GetFilterField();
  const wxString& GetFilePath() const { return filePath_; }

  // The marker that stands for the caret in a tag's text.
  static const wchar_t* const kCaretMarker;
  // The context menu's "Modify Tags", which opens the tag list editing dialog.
  static constexpr int kModifyTagsId = 1000;
  void OnDefaultCommand(wxCommandEvent& event);

 protected:
  void MakeControls() override;

 private:
  void OnSize(wxSizeEvent& event);
  void OnTaglistSelected(wxCommandEvent& event);
  void OnDescListDClick(wxListEvent& event);
  void OnDescListLClick(wxListEvent& event);
  void OnDescListRClick(wxListEvent& event);
  void OnFilter(wxCommandEvent& event);
  Group* SelectedGroup() const;
  void AddRow(const TagListData& tag);
  void ClearRows();
  // The tag list file: the one of the setting "Tag List Filename" when it exists, else the
  // shared one; the setting takes it.
  void SettleFilePath();

  korThemes::korChoice* groupChoice_ = nullptr;
  korThemes::korListCtrl* tagList_ = nullptr;
  korThemes::korTextCtrl* preview_ = nullptr;
  korThemes::korStaticText* previewLabel_ = nullptr;
  korThemes::korTextCtrlOutlineContainer* filterBox_ = nullptr;
  wxTextCtrl* filter_ = nullptr;
  korThemes::korStaticText* filterLabel_ = nullptr;
  wxIni* iniFile_ = nullptr;
  wxString filePath_;
  Group* lastGroup_ = nullptr;
};
