// The compare launch dialog.
#include "dlgCmpFiles.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "qmCompareLaunch.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmMain.h"
#include "qmRemoteFileText.h"
#include "qmView.h"

namespace {

constexpr int kCmpDlgFileId = 10106;
constexpr int kCmpDlgFolderId = 10107;
constexpr int kCmpDlgTwoWayId = 10108;
constexpr int kCmpDlgThreeWayId = 10109;
constexpr int kCmpDlgPathIds[3] = {10221, 10223, 10225};
constexpr int kCmpDlgBrowseIds[3] = {10222, 10224, 10226};
constexpr int kCmpDlgTemporaryFileId = 10227;
constexpr int kCmpDlgHighlightedId = 10228;
constexpr int kCmpDlgTextId = 10229;
constexpr int kCmpDlgBinaryId = 10230;
constexpr int kCmpDlgSmartBinaryId = 10231;
constexpr int kCmpDlgIgnoreCaseId = 10232;
constexpr int kCmpDlgIgnoreSpacesId = 10233;
constexpr int kCmpDlgIgnoreBlankLinesId = 10234;
constexpr int kCmpDlgIgnoreLineTerminatorsId = 10235;
constexpr int kCmpDlgRecursiveId = 10236;
constexpr int kCmpDlgActionCompare = 10003;
constexpr int kCmpDlgActionCancel = 10004;
constexpr int kCmpDlgCompanionKind = 2;
constexpr size_t kCmpDlgHistoryKept = 6;
const char* const kCmpDlgFullEditionAddress = "https://www.quillmark.org/twinlens";

wxString* CmpDlgHistorySetting(int row, bool files, qmConfig& config) {
  if (files) {
    wxString* keys[3] = {&config.compareFileOneHistory, &config.compareFileTwoHistory,
                         &config.compareFileThreeHistory};
    return keys[row];
  }
  wxString* keys[3] = {&config.compareFolderOneHistory, &config.compareFolderTwoHistory,
                       &config.compareFolderThreeHistory};
  return keys[row];
}

void CmpDlgShowCompareError(const wxString& message, wxWindow* parent) {
  wxMessageBox(message, "Quillmark", wxOK | wxICON_ERROR, parent);
}

}  // namespace

wxArrayString qmSplitCompareHistory(const wxString& history) {
  wxArrayString entries;
  if (history.empty()) return entries;
  wxString piece;
  for (wxUniChar c : history) {
    if (c == '|') {
      entries.Add(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) entries.Add(piece);
  return entries;
}

wxString qmRecordCompareHistory(const wxString& path, const wxArrayString& history) {
  wxString recorded = path;
  for (size_t i = 0; i < history.size() && i < kCmpDlgHistoryKept - 1; ++i)
    if (history[i] != path) recorded += "|" + history[i];
  return recorded;
}

wxIMPLEMENT_DYNAMIC_CLASS(dlgCmpFiles, qmDialog);

wxBEGIN_EVENT_TABLE(dlgCmpFiles, qmDialog)
  EVT_RADIOBUTTON(kCmpDlgFileId, dlgCmpFiles::OnCompareMode)
  EVT_RADIOBUTTON(kCmpDlgFolderId, dlgCmpFiles::OnCompareMode)
  EVT_RADIOBUTTON(kCmpDlgTwoWayId, dlgCmpFiles::OnTwoOrThreeWay)
  EVT_RADIOBUTTON(kCmpDlgThreeWayId, dlgCmpFiles::OnTwoOrThreeWay)
  EVT_BUTTON(10222, dlgCmpFiles::OnBrowse)
  EVT_BUTTON(10224, dlgCmpFiles::OnBrowse)
  EVT_BUTTON(10226, dlgCmpFiles::OnBrowse)
  EVT_CHECKBOX(kCmpDlgTemporaryFileId, dlgCmpFiles::OnTemporaryFile)
  EVT_RADIOBUTTON(kCmpDlgTextId, dlgCmpFiles::OnFileCompareType)
  EVT_RADIOBUTTON(kCmpDlgBinaryId, dlgCmpFiles::OnFileCompareType)
  EVT_RADIOBUTTON(kCmpDlgSmartBinaryId, dlgCmpFiles::OnFileCompareType)
  EVT_BUTTON(wxID_OK, dlgCmpFiles::OnCompare)
  EVT_BUTTON(wxID_CANCEL, dlgCmpFiles::OnCancel)
  EVT_BUTTON(wxID_HELP, dlgCmpFiles::OnHelp)
  EVT_CLOSE(dlgCmpFiles::OnCloseWindow)
wxEND_EVENT_TABLE()

dlgCmpFiles::dlgCmpFiles(wxWindow* parent, int programKind, wxWindowID id, const wxString& caption,
                         const wxPoint& pos, const wxSize& size, long style) {
  Init();
  Create(parent, programKind, id, caption, pos, size, style);
}

bool dlgCmpFiles::Create(wxWindow* parent, int programKind, wxWindowID id, const wxString& caption,
                         const wxPoint& pos, const wxSize& size, long style) {
  m_programKind = programKind;
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  qmDialog::Create(parent, id, caption, pos, size, style, "dialog");
  CreateControls();
  if (GetSizer()) {
    GetSizer()->SetSizeHints(this);
    GetSizer()->Fit(this);
  }
  Centre(wxBOTH);
  DisableByCompareMode();
  DisableByTwoOrThreeWayCompare();
  return true;
}

void dlgCmpFiles::Init() {
  m_programKind = 0;
  m_fileMode = true;
  m_option = 0;
}

void dlgCmpFiles::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  auto* modes = new wxBoxSizer(wxHORIZONTAL);
  top->Add(modes, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
  auto* modeBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Compare mode"));
  m_file = new wxRadioButton(modeBox->GetStaticBox(), kCmpDlgFileId, _("File"), wxDefaultPosition, wxDefaultSize,
                             wxRB_GROUP);
  m_folder = new wxRadioButton(modeBox->GetStaticBox(), kCmpDlgFolderId, _("Folder"));
  modeBox->Add(m_file, 0, wxALL, 5);
  modeBox->Add(m_folder, 0, wxALL, 5);
  modes->Add(modeBox, 1, wxEXPAND | wxRIGHT, 5);
  auto* wayBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("2/3 way compare"));
  m_twoWay = new wxRadioButton(wayBox->GetStaticBox(), kCmpDlgTwoWayId, _("Two-way compare"), wxDefaultPosition,
                               wxDefaultSize, wxRB_GROUP);
  m_threeWay = new wxRadioButton(wayBox->GetStaticBox(), kCmpDlgThreeWayId, _("Three-way compare"));
  wayBox->Add(m_twoWay, 0, wxALL, 5);
  wayBox->Add(m_threeWay, 0, wxALL, 5);
  modes->Add(wayBox, 1, wxEXPAND, 0);

  auto* pathsBox = new wxStaticBoxSizer(wxVERTICAL, this, _("File Compare"));
  m_pathsBox = pathsBox->GetStaticBox();
  top->Add(pathsBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
  const wxString labels[3] = {_(" First file to compare:"), _(" Second file to compare:"),
                              _(" Third file to compare:")};
  for (int row = 0; row < 3; ++row) {
    m_pathLabels[row] = new wxStaticText(m_pathsBox, wxID_STATIC, labels[row]);
    pathsBox->Add(m_pathLabels[row], 0, wxLEFT | wxRIGHT | wxTOP, 5);
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    m_paths[row] = new wxComboBox(m_pathsBox, kCmpDlgPathIds[row], wxEmptyString, wxDefaultPosition, wxSize(420, -1), 0,
                                  nullptr, wxCB_DROPDOWN);
    line->Add(m_paths[row], 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_browse[row] = new wxButton(m_pathsBox, kCmpDlgBrowseIds[row], _("..."), wxDefaultPosition, wxSize(40, -1));
    line->Add(m_browse[row], 0, wxALIGN_CENTER_VERTICAL, 0);
    pathsBox->Add(line, 0, wxEXPAND | wxALL, 5);
  }

  auto* optionsBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Compare options"));
  wxWindow* options = optionsBox->GetStaticBox();
  top->Add(optionsBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
  auto* leftColumn = new wxBoxSizer(wxVERTICAL);
  optionsBox->Add(leftColumn, 1, wxEXPAND | wxALL, 5);
  m_temporaryFile = new wxCheckBox(options, kCmpDlgTemporaryFileId, _("Compare temporary file to original"));
  leftColumn->Add(m_temporaryFile, 0, wxALL, 3);
  m_highlighted = new wxCheckBox(options, kCmpDlgHighlightedId, _("Compare highlighted text"));
  leftColumn->Add(m_highlighted, 0, wxALL, 3);
  auto* typeBox = new wxStaticBoxSizer(wxVERTICAL, options, _("File compare type"));
  m_text = new wxRadioButton(typeBox->GetStaticBox(), kCmpDlgTextId, _("Text"), wxDefaultPosition, wxDefaultSize,
                             wxRB_GROUP);
  m_binary = new wxRadioButton(typeBox->GetStaticBox(), kCmpDlgBinaryId, _("Binary"));
  m_smartBinary = new wxRadioButton(typeBox->GetStaticBox(), kCmpDlgSmartBinaryId, _("Smart binary"));
  for (wxRadioButton* button : {m_text, m_binary, m_smartBinary}) typeBox->Add(button, 0, wxALL, 3);
  leftColumn->Add(typeBox, 0, wxEXPAND | wxALL, 3);
  auto* rightColumn = new wxBoxSizer(wxVERTICAL);
  optionsBox->Add(rightColumn, 1, wxEXPAND | wxALL, 5);
  m_ignoreCase = new wxCheckBox(options, kCmpDlgIgnoreCaseId, _("Ignore case (text mode)"));
  m_ignoreSpaces = new wxCheckBox(options, kCmpDlgIgnoreSpacesId, _("Ignore spaces (text mode)"));
  m_ignoreBlankLines = new wxCheckBox(options, kCmpDlgIgnoreBlankLinesId, _("Ignore blank lines (text mode)"));
  m_ignoreLineTerminators = new wxCheckBox(options, kCmpDlgIgnoreLineTerminatorsId, _("Ignore line terminators"));
  m_recursive = new wxCheckBox(options, kCmpDlgRecursiveId, _("Recursive folder compare"), wxDefaultPosition,
                               wxSize(210, -1));
  for (wxCheckBox* box : {m_ignoreCase, m_ignoreSpaces, m_ignoreBlankLines, m_ignoreLineTerminators, m_recursive})
    rightColumn->Add(box, 0, wxALL, 3);

  auto* buttons = new wxStdDialogButtonSizer();
  auto* compare = new wxButton(this, wxID_OK, _("Compare"));
  compare->SetDefault();
  buttons->AddButton(compare);
  buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
  buttons->AddButton(new wxButton(this, wxID_HELP, _("&Help")));
  buttons->Realize();
  top->Add(buttons, 0, wxEXPAND | wxALL, 5);

  if (m_programKind == kCmpDlgCompanionKind) {
    auto* noteBox = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
    noteBox->Add(new wxStaticText(noteBox->GetStaticBox(), wxID_STATIC,
                                  _("Note: You are using Twinlens Lite. To get full file/folder/merge/compare "
                                    "operations")),
                 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    noteBox->Add(new wxHyperlinkCtrl(noteBox->GetStaticBox(), wxID_ANY, _("Download Twinlens Professional here"),
                                     kCmpDlgFullEditionAddress),
                 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    top->Add(noteBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
  }
}

wxString& dlgCmpFiles::PathMember(int row) {
  return row == 0 ? m_firstPath : row == 1 ? m_secondPath : m_thirdPath;
}

void dlgCmpFiles::EnableRow(int row, bool enable) {
  // The first row is always open.
  if (row == 0) return;
  m_paths[row]->Enable(enable);
  m_browse[row]->Enable(enable);
}

void dlgCmpFiles::EnableIgnoreBoxes(bool enable) {
  for (wxCheckBox* box : {m_ignoreCase, m_ignoreSpaces, m_ignoreBlankLines, m_ignoreLineTerminators})
    box->Enable(enable);
}

void dlgCmpFiles::LoadSaveSetting() {
  qmConfig& config = *qmConfig::Instance();
  m_option = config.compareFileCompareOption;
  const uint32_t word = static_cast<uint32_t>(m_option);
  m_file->SetValue(true);
  const bool companion = m_programKind == kCmpDlgCompanionKind;
  m_twoWay->SetValue(true);
  m_folder->Enable(!companion);
  m_threeWay->Enable(!companion);
  m_text->Enable(true);
  m_text->SetValue(true);
  m_binary->Enable(!companion);
  m_smartBinary->Enable(!companion);
  LoadFileFolderHistory();

  // A later button of a group replaces an earlier one; disabled controls take their bits too.
  if (word & qmCMP_FILES) m_file->SetValue(true);
  if (word & qmCMP_FOLDERS) m_folder->SetValue(true);
  if (word & qmCMP_TWOWAY) m_twoWay->SetValue(true);
  if (word & qmCMP_THREEWAY) m_threeWay->SetValue(true);
  if (word & qmCMP_TEXT)
    m_text->SetValue(true);
  else if (word & qmCMP_BINARY)
    m_binary->SetValue(true);
  else if (word & qmCMP_SMARTBINARY)
    m_smartBinary->SetValue(true);
  if (word & qmCMP_WORKINGCOPY) m_temporaryFile->SetValue(true);
  if (word & qmCMP_HIGHLIGHTED) m_highlighted->SetValue(true);
  if (word & qmCMP_IGNORECASE) m_ignoreCase->SetValue(true);
  if (word & qmCMP_IGNORESPACES) m_ignoreSpaces->SetValue(true);
  if (word & qmCMP_IGNOREBLANKLINES) m_ignoreBlankLines->SetValue(true);
  if (word & qmCMP_IGNORELINETERMINATORS) m_ignoreLineTerminators->SetValue(true);
  if (word & qmCMP_RECURSIVE) m_recursive->SetValue(true);

  // The request decides the mode.
  if (m_fileMode) {
    m_file->SetValue(true);
  } else {
    m_folder->SetValue(true);
    // The folder lists, led by the request's folders.
    offerPathsInFolderMode_ = true;
    LoadFileFolderHistory();
    offerPathsInFolderMode_ = false;
  }
  DisableByCompareMode();
  DisableByFileCompareType();
}

void dlgCmpFiles::LoadFileFolderHistory() {
  qmConfig& config = *qmConfig::Instance();
  const bool files = m_file->GetValue();
  for (int row = 0; row < 3; ++row) {
    m_paths[row]->Clear();
    m_paths[row]->ChangeValue(wxEmptyString);
    if ((files || offerPathsInFolderMode_) && !PathMember(row).empty()) m_paths[row]->Append(PathMember(row));
    wxArrayString& history = files ? m_fileHistory[row] : m_folderHistory[row];
    history = qmSplitCompareHistory(*CmpDlgHistorySetting(row, files, config));
    for (const wxString& entry : history) m_paths[row]->Append(entry);
    if (m_paths[row]->GetCount() > 0) m_paths[row]->SetSelection(0);
  }
}

void dlgCmpFiles::SaveFileFolderHistory() {
  qmConfig& config = *qmConfig::Instance();
  const bool files = m_file->GetValue();
  const int rows = m_threeWay->GetValue() ? 3 : 2;
  for (int row = 0; row < rows; ++row) {
    const wxString& path = PathMember(row);
    // A remote file is not remembered, nor is anything after it.
    if (files && qmIsRemoteFileText(path)) return;
    const wxArrayString& history = files ? m_fileHistory[row] : m_folderHistory[row];
    *CmpDlgHistorySetting(row, files, config) = qmRecordCompareHistory(path, history);
  }
}

uint32_t dlgCmpFiles::OptionsFromControls() const {
  uint32_t word = 0;
  word |= m_file->GetValue() ? qmCMP_FILES : qmCMP_FOLDERS;
  word |= m_twoWay->GetValue() ? qmCMP_TWOWAY : qmCMP_THREEWAY;
  if (m_text->GetValue()) word |= qmCMP_TEXT;
  if (m_binary->GetValue()) word |= qmCMP_BINARY;
  if (m_smartBinary->GetValue()) word |= qmCMP_SMARTBINARY;
  if (m_temporaryFile->GetValue()) word |= qmCMP_WORKINGCOPY;
  if (m_highlighted->GetValue()) word |= qmCMP_HIGHLIGHTED;
  if (m_ignoreCase->GetValue()) word |= qmCMP_IGNORECASE;
  if (m_ignoreSpaces->GetValue()) word |= qmCMP_IGNORESPACES;
  if (m_ignoreBlankLines->GetValue()) word |= qmCMP_IGNOREBLANKLINES;
  if (m_ignoreLineTerminators->GetValue()) word |= qmCMP_IGNORELINETERMINATORS;
  if (m_recursive->GetValue()) word |= qmCMP_RECURSIVE;
  return word;
}

void dlgCmpFiles::SaveSetting() {
  SaveFileFolderHistory();
  m_option = static_cast<int32_t>(OptionsFromControls());
  qmConfig::Instance()->compareFileCompareOption = m_option;
}

void dlgCmpFiles::DisableByCompareMode() {
  const bool twoWay = m_twoWay->GetValue();
  if (m_file->GetValue()) {
    m_pathsBox->SetLabel(_("File compare"));
    m_pathLabels[0]->SetLabel(_(" First file to compare:"));
    m_pathLabels[1]->SetLabel(_(" Second file to compare:"));
    m_pathLabels[2]->SetLabel(_(" Third file to compare:"));
    EnableIgnoreBoxes(true);
    m_highlighted->Enable(true);
    m_text->Enable(true);
    m_recursive->Enable(false);
    const bool companion = m_programKind == kCmpDlgCompanionKind;
    m_binary->Enable(!companion);
    m_smartBinary->Enable(!companion);
    m_temporaryFile->Enable(!companion);
    EnableRow(2, !twoWay);
    if (m_temporaryFile->GetValue()) {
      EnableRow(1, false);
      EnableRow(2, false);
    }
  } else {
    m_pathsBox->SetLabel(_("Folder compare"));
    m_pathLabels[0]->SetLabel(_(" First folder to compare:"));
    m_pathLabels[1]->SetLabel(_(" Second folder to compare:"));
    m_pathLabels[2]->SetLabel(_(" Third folder to compare:"));
    EnableIgnoreBoxes(false);
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_highlighted, m_temporaryFile, m_text, m_binary,
                                                              m_smartBinary})
      control->Enable(false);
    m_recursive->Enable(true);
    EnableRow(1, true);
    EnableRow(2, !twoWay);
  }
}

void dlgCmpFiles::DisableByTwoOrThreeWayCompare() {
  EnableRow(1, true);
  EnableRow(2, !m_twoWay->GetValue() && m_text->GetValue());
  if (m_temporaryFile->GetValue() && m_file->GetValue()) {
    EnableRow(1, false);
    EnableRow(2, false);
  }
}

void dlgCmpFiles::DisableByFileCompareType() {
  if (m_file->GetValue() && m_text->GetValue()) {
    EnableIgnoreBoxes(true);
    EnableRow(1, true);
    EnableRow(2, !m_twoWay->GetValue());
  } else {
    EnableIgnoreBoxes(false);
    EnableRow(2, false);
    EnableRow(1, !m_temporaryFile->GetValue());
  }
}

bool dlgCmpFiles::CreateHighlitedTextFile(const wxString& path) {
  auto* manager = dynamic_cast<qmDocManager*>(wxDocManager::GetDocumentManager());
  auto* doc = manager ? dynamic_cast<qmDocument*>(manager->GetDocumentByPath(path, 3)) : nullptr;
  auto* view = doc ? dynamic_cast<qmView*>(doc->GetFirstQMView()) : nullptr;
  return view && !view->GetSelText().empty();
}

void dlgCmpFiles::OnCompareMode(wxCommandEvent& event) {
  (void)event;
  DisableByCompareMode();
  LoadFileFolderHistory();
}

void dlgCmpFiles::OnTwoOrThreeWay(wxCommandEvent& event) {
  (void)event;
  DisableByTwoOrThreeWayCompare();
  LoadFileFolderHistory();
}

void dlgCmpFiles::OnBrowse(wxCommandEvent& event) {
  int row = 0;
  while (row < 3 && kCmpDlgBrowseIds[row] != event.GetId()) ++row;
  if (row == 3) return;
  const wxString before = m_paths[row]->GetValue();
  wxString chosen;
  if (m_file->GetValue())
    chosen = wxFileSelector(_("Open file"), wxEmptyString, wxEmptyString, wxEmptyString, "*", wxFD_OPEN, nullptr);
  else
    chosen = wxDirSelector(_("Select directory"), wxEmptyString, wxDD_DEFAULT_STYLE, wxDefaultPosition, nullptr);
  PathMember(row) = chosen;
  m_paths[row]->ChangeValue(chosen.empty() ? before : chosen);
}

void dlgCmpFiles::OnTemporaryFile(wxCommandEvent& event) {
  (void)event;
  if (m_temporaryFile->GetValue()) {
    EnableRow(1, false);
    EnableRow(2, false);
  } else {
    EnableRow(1, true);
    EnableRow(2, !m_twoWay->GetValue());
  }
}

void dlgCmpFiles::OnFileCompareType(wxCommandEvent& event) {
  (void)event;
  DisableByFileCompareType();
}

void dlgCmpFiles::OnCompare(wxCommandEvent& event) {
  (void)event;
  for (int row = 0; row < 3; ++row) PathMember(row) = m_paths[row]->GetValue();
  const bool threeWay = m_threeWay->GetValue();
  const int rows = threeWay ? 3 : 2;
  if (m_file->GetValue()) {
    const wxString messages[3] = {_("First file does not exist "), _("Second file does not exist "),
                                  _("Third file does not exist ")};
    for (int row = 0; row < rows; ++row) {
      const wxString& path = PathMember(row);
      if (!wxFileName::FileExists(path) && !qmIsRemoteFileText(path)) {
        CmpDlgShowCompareError(messages[row] + path, this);
        return;
      }
    }
  } else {
    const wxString messages[3] = {_("First directory does not exist "), _("Second directory does not exist "),
                                  _("Third directory does not exist ")};
    for (int row = 0; row < rows; ++row) {
      const wxString& path = PathMember(row);
      if (!wxFileName::DirExists(path)) {
        CmpDlgShowCompareError(messages[row] + path, this);
        return;
      }
    }
  }
  if (m_highlighted->GetValue())
    for (int row = 0; row < rows; ++row)
      if (!CreateHighlitedTextFile(PathMember(row))) {
        CmpDlgShowCompareError(_("In order to use the feature 'Compare highlited text', text must be highlighted in "
                           "each file to be compared."),
                         this);
        return;
      }
  SaveSetting();
  auto* record = new COMPAREFILEFOLDER_ACTION_EVENT;
  for (int row = 0; row < 3; ++row) record->paths[row] = PathMember(row);
  record->options = static_cast<uint32_t>(m_option);
  Answer(kCmpDlgActionCompare, record);
}

void dlgCmpFiles::Answer(int id, wxClientData* record) {
  wxWindow* parent = GetParent();
  if (parent)
    qmQueueRecordEvent(parent->GetEventHandler(), qmEVT_COMPAREFILEFOLDER_ACTION, id, record);
  else
    delete record;
  Hide();
}

void dlgCmpFiles::OnCancel(wxCommandEvent& event) {
  (void)event;
  Answer(kCmpDlgActionCancel, nullptr);
}

void dlgCmpFiles::OnCloseWindow(wxCloseEvent& event) {
  (void)event;
  // The parent destroys the dialog when it takes the answer.
  Answer(kCmpDlgActionCancel, nullptr);
}

void dlgCmpFiles::OnHelp(wxCommandEvent& event) {
  (void)event;
  if (qmMain* main = qmWin()) main->DisplayHelpTopicModal(wxString(), this);
}
