#include "TagListModify.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <algorithm>

#include "qmConfig.h"
#include "wxIni.h"

namespace {
const wchar_t* const kModifyGroupPrefix = L"Tag Group - ";
const wchar_t* const kModifyMarker = L":QMDS:";
const wchar_t* const kModifyJoin = L" ... ";
}  // namespace

wxBEGIN_EVENT_TABLE(TagListModify, qmDialog)
  EVT_INIT_DIALOG(TagListModify::OnInitDialog)
  EVT_CLOSE(TagListModify::OnCloseWindow)
  EVT_LIST_ITEM_SELECTED(TagListModify::ID_TAG_LIST, TagListModify::OnTagListSelected)
  EVT_CHOICE(TagListModify::ID_TAG_GROUP, TagListModify::OnTagGrpSelected)
  EVT_BUTTON(TagListModify::ID_ADD_TAG, TagListModify::OnAddTag)
  EVT_BUTTON(TagListModify::ID_REMOVE_TAG, TagListModify::OnRemoveTag)
  EVT_BUTTON(TagListModify::ID_REPLACE_TAG, TagListModify::OnReplaceTag)
  EVT_BUTTON(TagListModify::ID_NEW_GROUP, TagListModify::OnNewGroup)
  EVT_BUTTON(TagListModify::ID_DELETE_GROUP, TagListModify::OnDeleteGroup)
  EVT_BUTTON(TagListModify::ID_BROWSE, TagListModify::OnBrowseTaglistFile)
  EVT_BUTTON(TagListModify::ID_NEW_FILE, TagListModify::OnNewTagListFile)
  EVT_BUTTON(wxID_OK, TagListModify::OnOkClick)
  EVT_BUTTON(wxID_CANCEL, TagListModify::OnCancelClick)
wxEND_EVENT_TABLE()

TagListModify::TagListModify(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style) {
  ini_.utf8 = true;
  Create(parent, id, title, pos, size, style);
}

TagListModify::~TagListModify() { DestroyTagLists(); }

bool TagListModify::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                           const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, title, pos, size, style)) return false;
  CreateControls();
  if (GetSizer()) {
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
  }
  Centre();
  return true;
}

void TagListModify::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* grid = new wxFlexGridSizer(3, 2, 0, 0);
  grid->AddGrowableRow(0);
  grid->AddGrowableCol(0);
  top->Add(grid, 1, wxEXPAND | wxALL, 5);

  const auto box = [this](wxSizer* to, int proportion) {
    auto* b = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
    to->Add(b, proportion, wxEXPAND | wxALL, 5);
    return b;
  };
  const auto labelled = [this](wxSizer* to, const wxString& label, wxTextCtrl*& field, wxWindowID id, long style) {
    to->Add(new wxStaticText(this, wxID_ANY, label), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    field = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxDefaultSize, style);
    to->Add(field, 0, wxEXPAND | wxALL, 5);
  };

  auto* tags = box(grid, 1);
  labelled(tags, wxGetTranslation("Description:"), description_, ID_DESCRIPTION, 0);
  labelled(tags, wxGetTranslation("Begin Tag:"), begin_, ID_BEGIN_TAG, 0);
  labelled(tags, wxGetTranslation("End Tag:"), end_, ID_END_TAG, 0);
  list_ = new wxListCtrl(this, ID_TAG_LIST, wxDefaultPosition, wxSize(320, 160), wxLC_REPORT | wxLC_SINGLE_SEL);
  tags->Add(list_, 1, wxEXPAND | wxALL, 5);
  auto* tagButtons = box(grid, 0);
  addTag_ = new wxButton(this, ID_ADD_TAG, wxGetTranslation("Add Tag"));
  removeTag_ = new wxButton(this, ID_REMOVE_TAG, wxGetTranslation("Remove"));
  replaceTag_ = new wxButton(this, ID_REPLACE_TAG, wxGetTranslation("Replace"));
  for (wxButton* b : {addTag_, removeTag_, replaceTag_}) tagButtons->Add(b, 0, wxEXPAND | wxALL, 5);

  auto* group = box(grid, 1);
  group->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation("Tag Group:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
  groups_ = new wxChoice(this, ID_TAG_GROUP);
  group->Add(groups_, 0, wxEXPAND | wxALL, 5);
  auto* groupButtons = box(grid, 0);
  groupButtons->Add(new wxButton(this, ID_NEW_GROUP, wxGetTranslation("New Group")), 0, wxEXPAND | wxALL, 5);
  groupButtons->Add(new wxButton(this, ID_DELETE_GROUP, wxGetTranslation("Delete Group")), 0, wxEXPAND | wxALL, 5);

  auto* file = box(grid, 1);
  labelled(file, wxGetTranslation("Filename:"), filename_, ID_FILENAME, wxTE_READONLY);
  filename_->SetBackgroundColour(wxColour(239, 235, 231));
  auto* fileButtons = box(grid, 0);
  fileButtons->Add(new wxButton(this, ID_BROWSE, wxGetTranslation("Browse...")), 0, wxEXPAND | wxALL, 5);
  fileButtons->Add(new wxButton(this, ID_NEW_FILE, wxGetTranslation("New File")), 0, wxEXPAND | wxALL, 5);

  auto* buttons = new wxStdDialogButtonSizer;
  buttons->AddButton(new wxButton(this, wxID_OK, wxGetTranslation("&OK")));
  buttons->AddButton(new wxButton(this, wxID_CANCEL, wxGetTranslation("Cancel")));
  buttons->Realize();
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}

Taglist::Group* TagListModify::CurrentGroup() const {
  const int at = groups_ ? groups_->GetSelection() : wxNOT_FOUND;
  return at == wxNOT_FOUND ? nullptr : static_cast<Taglist::Group*>(groups_->GetClientData(unsigned(at)));
}

void TagListModify::SelectGroupNamed(const wxString& name) {
  if (groups_->GetCount() == 0) return;
  int selected = 0;
  for (unsigned i = 0; i < groups_->GetCount(); ++i)
    if (groups_->GetString(i).CmpNoCase(name) == 0) {
      selected = int(i);
      break;
    }
  groups_->SetSelection(selected);
}

void TagListModify::OnInitDialog(wxInitDialogEvent& event) {
  list_->InsertColumn(0, wxGetTranslation("Description"), wxLIST_FORMAT_LEFT, 200);
  list_->InsertColumn(1, wxGetTranslation("Tags"), wxLIST_FORMAT_LEFT, 100);
  if (qmConfig* config = qmConfig::Instance()) filename_->SetValue(config->tagListFilename);
  for (size_t i = 0; i < given_.size(); ++i) {
    auto* copy = new Taglist::Group;
    if (given_[i])
      for (const TagListData* tag : *given_[i]) copy->push_back(new TagListData(*tag));
    groups_->Append(i < givenNames_.size() ? givenNames_[i] : wxString(), copy);
  }
  SelectGroupNamed(activeGroup_);
  ShowTaglist();
  event.Skip();
}

void TagListModify::ShowTaglist() {
  list_->DeleteAllItems();
  sortKeys_.clear();
  const bool any = groups_->GetCount() > 0;
  for (wxWindow* w : std::initializer_list<wxWindow*>{addTag_, removeTag_, replaceTag_, description_, begin_, end_, list_})
    w->Enable(any);
  Taglist::Group* group = CurrentGroup();
  if (!group || group->empty()) return;
  // Rows in description order, character code by character code.
  std::vector<const TagListData*> rows(group->begin(), group->end());
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TagListData* a, const TagListData* b) { return a->description.compare(b->description) < 0; });
  for (const TagListData* tag : rows) {
    const long item = list_->InsertItem(list_->GetItemCount(), tag->description);
    list_->SetItem(item, 1, tag->tagText);
    sortKeys_.push_back(tag->description);
  }
  list_->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  list_->EnsureVisible(0);
}

void TagListModify::OnTagListSelected(wxListEvent& event) {
  const long row = event.GetIndex();
  if (row < 0) return;
  description_->SetValue(list_->GetItemText(row, 0));
  const wxString text = list_->GetItemText(row, 1);
  const int at = text.Find(kModifyJoin);
  if (at != wxNOT_FOUND) {
    begin_->SetValue(text.Left(size_t(at)));
    end_->SetValue(text.Mid(size_t(at) + wxStrlen(kModifyJoin)));
  } else {
    begin_->SetValue(text);
    end_->SetValue(wxString());
  }
}

void TagListModify::OnTagGrpSelected(wxCommandEvent&) { ShowTaglist(); }

wxString TagListModify::BuildTagText() const {
  if (end_->GetValue().empty()) return begin_->GetValue();
  return begin_->GetValue() + kModifyJoin + end_->GetValue();
}

void TagListModify::OnAddTag(wxCommandEvent&) {
  const wxString text = BuildTagText();
  for (long i = 0; i < list_->GetItemCount(); ++i)
    if (list_->GetItemText(i, 1) == text) return;
  Taglist::Group* group = CurrentGroup();
  if (text.empty() || !group) return;
  group->push_back(new TagListData{description_->GetValue(), text});
  ShowTaglist();
}

void TagListModify::OnRemoveTag(wxCommandEvent&) {
  const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  Taglist::Group* group = CurrentGroup();
  if (row < 0 || !group) return;
  const wxString text = list_->GetItemText(row, 1);
  for (auto it = group->begin(); it != group->end(); ++it)
    if ((*it)->tagText == text) {
      delete *it;
      group->erase(it);
      break;
    }
  list_->DeleteItem(row);
  if (size_t(row) < sortKeys_.size()) sortKeys_.erase(sortKeys_.begin() + row);
}

void TagListModify::OnReplaceTag(wxCommandEvent&) {
  const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  Taglist::Group* group = CurrentGroup();
  if (row < 0 || !group) return;
  const wxString text = BuildTagText();
  const wxString oldDescription = list_->GetItemText(row, 0);
  const wxString oldText = list_->GetItemText(row, 1);
  list_->SetItem(row, 0, description_->GetValue());
  list_->SetItem(row, 1, text);
  if (size_t(row) < sortKeys_.size()) sortKeys_[size_t(row)] = description_->GetValue();
  for (TagListData* tag : *group)
    if (tag->description == oldDescription && tag->tagText == oldText) {
      tag->description = description_->GetValue();
      tag->tagText = text;
      break;
    }
}

void TagListModify::OnNewGroup(wxCommandEvent&) {
  const wxString name = wxGetTextFromUser(wxGetTranslation("Tag Group Name:"), wxGetTranslation("New Tag Group"),
                                          wxString(), this, wxDefaultCoord, wxDefaultCoord, true);
  if (name.empty()) return;
  const int answer = wxMessageBox(wxGetTranslation("Do you wish to clear the current tags?"),
                                  wxGetTranslation("Clear Tag List"), wxYES_NO, this);
  auto* group = new Taglist::Group;
  if (answer == wxNO) {
    for (long i = 0; i < list_->GetItemCount(); ++i)
      group->push_back(new TagListData{list_->GetItemText(i, 0), list_->GetItemText(i, 1)});
  } else {
    description_->Clear();
    begin_->Clear();
    end_->Clear();
    list_->DeleteAllItems();
  }
  groups_->SetSelection(groups_->Append(name, group));
  ShowTaglist();
}

void TagListModify::OnDeleteGroup(wxCommandEvent&) {
  const int at = groups_->GetSelection();
  if (at == wxNOT_FOUND) return;
  if (wxMessageBox(wxGetTranslation("Are you sure you wish to delete the group?"), wxGetTranslation("Delete Group"),
                   wxYES_NO, this) == wxNO)
    return;
  auto* group = static_cast<Taglist::Group*>(groups_->GetClientData(unsigned(at)));
  if (group)
    for (TagListData* tag : *group) delete tag;
  delete group;
  groups_->Delete(unsigned(at));
  if (groups_->GetCount() > 0) groups_->SetSelection(0);
  ShowTaglist();
}

void TagListModify::OnBrowseTaglistFile(wxCommandEvent&) {
  wxFileDialog dialog(this, wxGetTranslation("Choose Files"), wxString(), wxString(), "*",
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() == wxID_OK) OpenFileAndLoadData(dialog.GetPath(), false);
}

void TagListModify::OnNewTagListFile(wxCommandEvent&) {
  wxFileDialog dialog(this, wxGetTranslation("Create Tag List File"), wxString(), wxString(), "*", wxFD_SAVE);
  if (dialog.ShowModal() == wxID_OK) OpenFileAndLoadData(dialog.GetPath(), true);
}

void TagListModify::ParseAndAddData(Taglist::Group* group, const wxString& section) {
  wxArrayString values;
  ini_.GetSectionValues(section, values);
  for (const wxString& value : values) {
    const int marker = value.Find(kModifyMarker);
    if (marker == wxNOT_FOUND) continue;
    group->push_back(new TagListData{value.Left(size_t(marker)), value.Mid(size_t(marker) + wxStrlen(kModifyMarker))});
  }
}

void TagListModify::OpenFileAndLoadData(const wxString& path, bool isNew) {
  filename_->SetValue(path);
  DestroyTagLists();
  if (!isNew) {
    if (wxFileName::FileExists(path) && ini_.Open(path.wc_str(), wxIni::openReadOnly)) {
      qmArray<wxString, const wxString&> names;
      ini_.GetSectionNames(names);
      for (int i = 0; i < names.GetSize(); ++i) {
        const wxString& name = names[i];
        const int at = name.Find(kModifyGroupPrefix);
        if (at == wxNOT_FOUND) continue;
        auto* group = new Taglist::Group;
        groups_->Append(name.Mid(size_t(at) + wxStrlen(kModifyGroupPrefix)), group);
        ParseAndAddData(group, name);
      }
      ini_.Close();
    }
  }
  SelectGroupNamed(activeGroup_);
  ShowTaglist();
}

void TagListModify::DestroyTagLists() {
  if (!groups_) return;
  for (unsigned i = 0; i < groups_->GetCount(); ++i) {
    auto* group = static_cast<Taglist::Group*>(groups_->GetClientData(i));
    if (!group) continue;
    for (TagListData* tag : *group) delete tag;
    delete group;
    groups_->SetClientData(i, nullptr);
  }
  groups_->Clear();
}

void TagListModify::OnOkClick(wxCommandEvent&) {
  qmConfig* config = qmConfig::Instance();
  const wxString master = wxGetFullPath((config->SharePath(true) + "TAGLIST.QMT").wc_str());
  const wxString chosen = wxGetFullPath(filename_->GetValue().wc_str());
  // The master list is never written: choosing it writes a copy of it among the user's settings.
  const wxString target = chosen == master ? config->ConfigPath(true) + wxFileName(chosen).GetFullName() : chosen;
  wxIni& ini = ini_;
  if (!target.empty() && !wxFileName::DirExists(target) && ini.Open(target.wc_str(), wxIni::openCreate)) {
    qmArray<wxString, const wxString&> names;
    ini.GetSectionNames(names);
    for (int i = 0; i < names.GetSize(); ++i)
      if (names[i].CmpNoCase("Group List") == 0 || names[i].Find(kModifyGroupPrefix) != wxNOT_FOUND) ini.DelSection(names[i]);
    for (unsigned i = 0; i < groups_->GetCount(); ++i) {
      const wxString section = kModifyGroupPrefix + groups_->GetString(i);
      ini.WriteString("Group List", wxString::Format("%u", i), section.wc_str());
      if (auto* group = static_cast<Taglist::Group*>(groups_->GetClientData(i)))
        for (size_t j = 0; j < group->size(); ++j) {
          const wxString value = (*group)[j]->description + kModifyMarker + (*group)[j]->tagText;
          ini.WriteString(section, wxString::Format("%zu", j), value.wc_str());
        }
    }
    const int selected = groups_->GetSelection();
    ini.WriteString("TagList", "ActiveGroup", selected == wxNOT_FOUND ? L"" : groups_->GetString(unsigned(selected)).wc_str());
    ini.Close();
    config->tagListFilename = target;
    DestroyTagLists();
  }
  Finish(wxID_OK);
}

void TagListModify::Finish(int code) {
  if (IsModal())
    EndModal(code);
  else
    SetReturnCode(code);
}

void TagListModify::OnCancelClick(wxCommandEvent&) {
  DestroyTagLists();
  Finish(wxID_CANCEL);
}

void TagListModify::OnCloseWindow(wxCloseEvent&) {
  DestroyTagLists();
  Finish(wxID_CANCEL);
}
