#include "Taglist.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include "TagListModify.h"
#include "ThemeColorsWx.h"
#include "qmArray.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmView.h"
#include "wxIni.h"

namespace {

const wchar_t* const kTagListName = L"TAGLIST.QMT";
const wchar_t* const kGroupPrefix = L"Tag Group - ";
const wchar_t* const kDescriptionEnd = L":QMDS:";

enum {
  kGroupChoiceId = 20499,
  kTagListId = 20500,
  kFilterId = 20503,
  kPreviewId = 20509,
};

qmView* CurrentEditorView() {
  auto* manager = dynamic_cast<qmDocManager*>(wxDocManager::GetDocumentManager());
  return manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
}

}  // namespace

const wchar_t* const Taglist::kCaretMarker = L" ... ";

Taglist::Taglist(int controlId, wxWindow* parent, wxWindowID id) {
  Init();
  Create(controlId, parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
}

Taglist::~Taglist() {
  // The rows' copies go with the list; the groups are the pane's.
  ClearRows();
  for (unsigned i = 0; groupChoice_ && i < groupChoice_->GetCount(); ++i) {
    auto* group = static_cast<Group*>(groupChoice_->GetClientData(i));
    if (!group) continue;
    for (TagListData* tag : *group) delete tag;
    delete group;
    groupChoice_->SetClientData(i, nullptr);
  }
}

void Taglist::Init() {
  groupChoice_ = nullptr;
  tagList_ = nullptr;
  preview_ = nullptr;
  previewLabel_ = nullptr;
  filterBox_ = nullptr;
  filter_ = nullptr;
  filterLabel_ = nullptr;
  iniFile_ = nullptr;
  lastGroup_ = nullptr;
}

bool Taglist::Create(int controlId, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                     long style) {
  if (!korPanel::Create(controlId, parent, id, position, size, style)) return false;
  SettleFilePath();
  BuildOnFirstShow(this);
  return true;
}

korThemes::korChoice* Taglist::GetGroupChoice() {
  BuildControls();
  return groupChoice_;
}

korThemes::korListCtrl* Taglist::GetListCtrl() {
  BuildControls();
  return tagList_;
}

korThemes::korTextCtrl* Taglist::GetPreview() {
  BuildControls();
  return preview_;
}

wxTextCtrl* Taglist::GetFilterField() {
  BuildControls();
  return filter_;
}

Taglist::Group* Taglist::GetTagList() {
  BuildControls();
  return lastGroup_;
}

void Taglist::MakeControls() {
  groupChoice_ = new korThemes::korChoice(0, this, kGroupChoiceId, wxDefaultPosition, wxDefaultSize, wxArrayString());
  tagList_ = new korThemes::korListCtrl(3, this, kTagListId, wxDefaultPosition, wxDefaultSize,
                                        wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_NONE);
  previewLabel_ = new korThemes::korStaticText(0, this, wxID_ANY, _("Preview : "));
  preview_ = new korThemes::korTextCtrl(2, this, kPreviewId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                        wxTE_READONLY);
  filterLabel_ = new korThemes::korStaticText(0, this, wxID_ANY, _("Filter : "));
  filterBox_ = new korThemes::korTextCtrlOutlineContainer(0, this, kFilterId, wxEmptyString);
  filter_ = filterBox_->GetTextControl();

  groupChoice_->Bind(wxEVT_SIZE, &Taglist::OnSize, this);
  tagList_->Bind(wxEVT_SIZE, &Taglist::OnSize, this);
  groupChoice_->Bind(wxEVT_CHOICE, &Taglist::OnTaglistSelected, this);
  tagList_->Bind(wxEVT_LIST_ITEM_ACTIVATED, &Taglist::OnDescListDClick, this);
  tagList_->Bind(wxEVT_LIST_ITEM_SELECTED, &Taglist::OnDescListLClick, this);
  filter_->Bind(wxEVT_TEXT, &Taglist::OnFilter, this);
  tagList_->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &Taglist::OnDescListRClick, this);
  Bind(wxEVT_MENU, &Taglist::OnDefaultCommand, this, kModifyTagsId);

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(groupChoice_, 0, wxEXPAND | wxALL, korThemes::GetDefaultMargin());
  sizer->Add(tagList_, 1, wxEXPAND | wxALL, korThemes::GetDefaultMargin());
  auto* previewRow = new wxBoxSizer(wxHORIZONTAL);
  previewRow->Add(previewLabel_, 0, wxALIGN_CENTER_VERTICAL | wxALL, korThemes::GetDefaultMargin());
  previewRow->Add(preview_, 1, wxALIGN_CENTER_VERTICAL | wxALL, korThemes::GetDefaultMargin());
  sizer->Add(previewRow, 0, wxEXPAND);
  auto* filterRow = new wxBoxSizer(wxHORIZONTAL);
  filterRow->Add(filterLabel_, 0, wxALIGN_CENTER_VERTICAL | wxALL, korThemes::GetDefaultMargin());
  filterRow->Add(filterBox_, 1, wxALIGN_CENTER_VERTICAL | wxALL, korThemes::GetDefaultMargin());
  sizer->Add(filterRow, 0, wxEXPAND);
  SetSizer(sizer);
  Layout();

  tagList_->InsertColumn(0, _("Description"), wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE);
  PopulateTagCategories();
}

void Taglist::SettleFilePath() {
  qmConfig* config = qmConfig::Instance();
  filePath_ = config->SharePath(true) + kTagListName;
  if (!config->tagListFilename.empty() && wxFileExists(config->tagListFilename)) filePath_ = config->tagListFilename;
  config->tagListFilename = filePath_;
}

void Taglist::PopulateTagCategories() {
  if (!ControlsBuilt()) return BuildControls();  // which reads the file
  SettleFilePath();
  if (wxFileExists(filePath_)) {
    iniFile_ = new wxIni;
    iniFile_->utf8 = true;
    if (iniFile_->Open(filePath_.wc_str(), wxIni::openReadOnly)) {
      wxString activeGroup;
      qmArray<wxString, const wxString&> names;
      iniFile_->GetSectionNames(names);
      for (int i = 0; i < names.GetSize(); ++i) {
        const wxString& name = names[i];
        const int at = name.Find(kGroupPrefix);
        if (at != wxNOT_FOUND) {
          lastGroup_ = new Group;
          groupChoice_->Append(name.Mid(size_t(at) + wxStrlen(kGroupPrefix)), lastGroup_);
          ParseAndAddData(lastGroup_, name);
        } else if (name == "TagList") {
          activeGroup = iniFile_->GetString(name, "ActiveGroup");
        }
      }
      if (groupChoice_->GetCount() > 0) {
        int selected = 0;
        for (unsigned i = 0; i < groupChoice_->GetCount(); ++i)
          if (groupChoice_->GetString(i).CmpNoCase(activeGroup) == 0) {
            selected = int(i);
            break;
          }
        groupChoice_->SetSelection(selected);
      }
      ShowTaglist();
    }
    iniFile_->Close();
    delete iniFile_;
    iniFile_ = nullptr;
  }
}

void Taglist::ParseAndAddData(Group* groupList, const wxString& sectionName) {
  if (!groupList || !iniFile_) return;
  wxArrayString values;
  iniFile_->GetSectionValues(sectionName, values);
  for (const wxString& value : values) {
    const int at = value.Find(kDescriptionEnd);
    if (at == wxNOT_FOUND) continue;
    auto* tag = new TagListData;
    tag->description = value.Left(size_t(at));
    tag->tagText = value.Mid(size_t(at) + wxStrlen(kDescriptionEnd));
    groupList->push_back(tag);
  }
}

Taglist::Group* Taglist::SelectedGroup() const {
  const int selected = groupChoice_ ? groupChoice_->GetSelection() : wxNOT_FOUND;
  if (selected == wxNOT_FOUND) return nullptr;
  return static_cast<Group*>(groupChoice_->GetClientData(unsigned(selected)));
}

void Taglist::AddRow(const TagListData& tag) {
  const long row = tagList_->InsertItem(tagList_->GetItemCount(), tag.description);
  tagList_->SetItemPtrData(row, wxUIntPtr(new wxString(tag.tagText)));
}

void Taglist::ClearRows() {
  if (!tagList_) return;
  for (long row = 0; row < tagList_->GetItemCount(); ++row) {
    delete reinterpret_cast<wxString*>(tagList_->GetItemData(row));
    tagList_->SetItemPtrData(row, 0);
  }
  tagList_->DeleteAllItems();
}

void Taglist::ShowTaglist() {
  Group* group = SelectedGroup();
  if (!group) return;
  ClearRows();
  for (const TagListData* tag : *group) AddRow(*tag);
  if (!group->empty()) {
    tagList_->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    preview_->ChangeValue(group->front()->tagText);
  }
}

void Taglist::DestroyTagLists() {
  if (!ControlsBuilt()) return;
  ClearRows();
  for (unsigned i = 0; i < groupChoice_->GetCount(); ++i) {
    auto* group = static_cast<Group*>(groupChoice_->GetClientData(i));
    if (!group) continue;
    for (TagListData* tag : *group) delete tag;
    delete group;
  }
  groupChoice_->Clear();
  lastGroup_ = nullptr;
  preview_->ChangeValue(wxEmptyString);
}

void Taglist::SetBGColor(const wxColour& colour) {
  BuildControls();
  tagList_->SetBackgroundColour(colour);
  tagList_->Refresh();
}

void Taglist::SetFGColor(const wxColour& colour) {
  BuildControls();
  tagList_->SetForegroundColour(colour);
  tagList_->Refresh();
}

void Taglist::OnSize(wxSizeEvent& event) {
  if (event.GetEventObject() == tagList_ && tagList_->GetColumnCount() > 0)
    tagList_->SetColumnWidth(0, GetClientSize().GetWidth());
  event.Skip();
}

void Taglist::OnTaglistSelected(wxCommandEvent&) {
  preview_->ChangeValue(wxEmptyString);
  ShowTaglist();
}

void Taglist::OnDescListRClick(wxListEvent&) {
  wxMenu menu;
  menu.Append(kModifyTagsId, "Modify Tags");
  PopupMenu(&menu);
}

void Taglist::OnDefaultCommand(wxCommandEvent& event) {
  if (event.GetId() != kModifyTagsId) return;
  TagListModify dialog(this, TagListModify::ID_TAGLISTMODIFY, _("Tag List Modify"), wxDefaultPosition, wxSize(400, 300),
                       wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
  std::vector<Group*> lists;
  wxArrayString names;
  for (unsigned i = 0; i < groupChoice_->GetCount(); ++i) {
    lists.push_back(static_cast<Group*>(groupChoice_->GetClientData(i)));
    names.Add(groupChoice_->GetString(i));
  }
  dialog.SetTaglists(lists);
  dialog.SetTags(names);
  const int selected = groupChoice_->GetSelection();
  dialog.SetActiveTagGrp(selected == wxNOT_FOUND ? wxString() : groupChoice_->GetString(unsigned(selected)));
  if (dialog.ShowModal() == wxID_OK) {
    DestroyTagLists();
    PopulateTagCategories();
  }
}

void Taglist::OnDescListLClick(wxListEvent&) {
  const long row = tagList_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (row == -1) return;
  if (const auto* text = reinterpret_cast<const wxString*>(tagList_->GetItemData(row))) preview_->ChangeValue(*text);
}

void Taglist::OnFilter(wxCommandEvent&) {
  ClearRows();
  preview_->ChangeValue(wxEmptyString);
  Group* group = SelectedGroup();
  if (!group) return;
  wxString wanted = filter_->GetValue();
  wanted.Trim(true).Trim(false);
  if (wanted.empty()) {
    ShowTaglist();
    return;
  }
  wanted.MakeLower();
  for (const TagListData* tag : *group)
    if (tag->description.Lower().Contains(wanted) || tag->tagText.Lower().Contains(wanted)) AddRow(*tag);
}

// The caret marker: the caret goes where the first one stood, and the text selected before the
// insertion is put back there.
void Taglist::OnDescListDClick(wxListEvent&) {
  qmView* view = CurrentEditorView();
  if (!view) return;
  wxString text = preview_->GetValue();
  const int marker = text.Find(kCaretMarker);
  wxString remembered;
  int64_t target = 0;
  if (marker != wxNOT_FOUND) {
    remembered = view->GetSelText();
    const qmViewData& data = view->ViewData(view->GetActivePaneId());
    int64_t start = data.caretPos;
    if (data.selStart != data.selEnd && data.caretPos == data.selEnd) start = data.selStart;
    target = view->FilePosAfterText(start, marker, text);
  }
  text.Replace(kCaretMarker, wxEmptyString);
  view->ReplaceSelection(text);
  if (marker != wxNOT_FOUND) {
    view->SelectFound(target, target);
    if (!remembered.empty()) view->ReplaceSelection(remembered);
  }
}
