// The theme manager window over ThemeManagerCore (see qmManageThemesFrame.h).
#include "qmManageThemesFrame.h"

#include <wx/colordlg.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "ApplicationRows.h"
#include "EmbeddedFile.h"
#include "ManageThemeApplicationItem.h"
#include "dlgNewTheme.h"
#include "ThemeColorsWx.h"
#include "ThemeFiles.h"

// The manager's icons, rendered from art/ at build time.
extern const kor::EmbeddedFile theme_manager_images_files[];

wxDEFINE_EVENT(THEME_CHANGED, wxCommandEvent);

namespace {

enum {
  ID_MANAGER_SCROLLER = 10001,
  ID_MANAGER_THEME_CHOICE = 10002,
  ID_MANAGER_ADD = 10003,
  ID_MANAGER_DELETE = 10004,
  ID_MANAGER_EXPORT = 10005,
  ID_MANAGER_REVERT = 10006,
  ID_MANAGER_NOTEBOOK = 10007,
  ID_MANAGER_APPLICATION_PAGE = 10008,  // the page and its check box share the id
  ID_MANAGER_OK = 10009,
  ID_MANAGER_CANCEL = 10010,
  ID_MANAGER_PANEL = 10013,
  ID_MANAGER_PREVIEW = 10014,
  ID_MANAGER_CATEGORY = 10015,
  ID_MANAGER_APPLY = 10089,
  ID_MANAGER_ADD_NEW = 11000,
  ID_MANAGER_ADD_EXISTING = 11001,
};

std::vector<unsigned char> ManagerIconBytes(const wxString& file) {
  const kor::EmbeddedFile* f = kor::FindEmbedded(theme_manager_images_files, file.utf8_str());
  return f ? std::vector<unsigned char>(f->data, f->data + f->size) : std::vector<unsigned char>();
}

wxImage DecodeManagerPng(const std::vector<unsigned char>& bytes) {
  if (bytes.empty()) return wxImage();
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxMemoryInputStream in(bytes.data(), bytes.size());
  wxImage image;
  wxLogNull quiet;
  if (!image.LoadFile(in, wxBITMAP_TYPE_PNG)) return wxImage();
  return image;
}

// A 16-pixel bitmap from the 16-pixel image, or with twice the pixels from the 32-pixel image.
wxBitmap ManagerContentScaled(const wxImage& image16, const wxImage& image32, bool highResolution) {
  if (highResolution && image32.IsOk()) return wxBitmap(image32.Scale(32, 32, wxIMAGE_QUALITY_HIGH), -1, 2.0);
  if (!image16.IsOk()) return wxBitmap();
  return wxBitmap(image16.GetWidth() == 16 && image16.GetHeight() == 16 ? image16 : image16.Scale(16, 16));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The system's dialogs.

bool qmThemeManagerSystemPrompts::AskYesNo(const wxString& message, const wxString& caption) {
  return wxMessageBox(message, caption, wxYES_NO | wxNO_DEFAULT | wxCENTRE, parent_) == wxYES;
}

void qmThemeManagerSystemPrompts::ShowMessage(const wxString& message, const wxString& caption) {
  wxMessageBox(message, caption, wxOK | wxCENTRE, parent_);
}

wxString qmThemeManagerSystemPrompts::AskOpenPath(const wxString& message, const wxString& wildcard) {
  return wxFileSelector(message, wxEmptyString, wxEmptyString, korThemes::FILE_EXTENSION, wildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, parent_);
}

wxString qmThemeManagerSystemPrompts::AskSavePath(const wxString& message, const wxString& wildcard) {
  return wxFileSelector(message, wxEmptyString, wxEmptyString, korThemes::FILE_EXTENSION, wildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, parent_);
}

bool qmThemeManagerSystemPrompts::AskNewTheme(std::string& name, const korThemes::Theme*& copyFrom) {
  dlgNewTheme dialog(parent_, 10000, _("New Theme"), wxDefaultPosition, wxSize(400, 300),
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
  if (dialog.ShowModal() != wxID_OK) return false;
  name = dialog.GetThemeName();
  copyFrom = dialog.GetSelectedExistingTheme();
  return copyFrom != nullptr && !name.empty();
}

bool qmThemeManagerSystemPrompts::AskColour(korThemes::Color& colour) {
  colourData_.SetColour(korThemes::wxCol(colour));
  wxColourDialog dialog(parent_, &colourData_);
  if (dialog.ShowModal() != wxID_OK) return false;
  colourData_ = dialog.GetColourData();
  colour = korThemes::FromWxCol(colourData_.GetColour());
  return true;
}

bool qmThemeManagerSystemPrompts::AskFont(korThemes::Font& font) {
  wxFontData data;
  data.SetInitialFont(korThemes::GetWxFont(font));
  wxFontDialog dialog(parent_, data);
  if (dialog.ShowModal() != wxID_OK) return false;
  const wxFont chosen = dialog.GetFontData().GetChosenFont();
  if (!chosen.IsOk()) return false;
  font.face = chosen.GetFaceName().utf8_string();
  font.size = chosen.GetPointSize();
  font.bold = chosen.GetWeight() >= wxFONTWEIGHT_BOLD;
  font.italic = chosen.GetStyle() == wxFONTSTYLE_ITALIC;
  font.underline = chosen.GetUnderlined();
  return true;
}

// ---------------------------------------------------------------------------------------------
// The window.

wxIMPLEMENT_ABSTRACT_CLASS(qmManageThemesFrame, wxFrame);

wxBEGIN_EVENT_TABLE(qmManageThemesFrame, wxFrame)
  EVT_CLOSE(qmManageThemesFrame::OnCloseWindow)
  EVT_CHOICE(ID_MANAGER_THEME_CHOICE, qmManageThemesFrame::OnSelectTheme)
  EVT_BUTTON(ID_MANAGER_ADD, qmManageThemesFrame::OnButtonAddTheme)
  EVT_BUTTON(ID_MANAGER_DELETE, qmManageThemesFrame::OnButtonDeleteTheme)
  EVT_BUTTON(ID_MANAGER_EXPORT, qmManageThemesFrame::OnButtonExportTheme)
  EVT_BUTTON(ID_MANAGER_REVERT, qmManageThemesFrame::OnButtonRevertToDefaults)
  EVT_CHOICE(ID_MANAGER_CATEGORY, qmManageThemesFrame::OnChooseCategory)
  EVT_CHECKBOX(ID_MANAGER_APPLICATION_PAGE, qmManageThemesFrame::OnCheckEnableActiveLineColoring)
  EVT_BUTTON(ID_MANAGER_PREVIEW, qmManageThemesFrame::OnClickedPreviewButton)
  EVT_BUTTON(ID_MANAGER_OK, qmManageThemesFrame::OnThemeManagerOkButtonClick)
  EVT_BUTTON(ID_MANAGER_CANCEL, qmManageThemesFrame::OnThemeManagerCancelButtonClick)
  EVT_BUTTON(ID_MANAGER_APPLY, qmManageThemesFrame::OnThemeManagerSaveButtonClick)
  EVT_COMMAND(wxID_ANY, THEME_CHANGED, qmManageThemesFrame::OnThemeDataChanged)
wxEND_EVENT_TABLE()

qmManageThemesFrame::qmManageThemesFrame(bool highResolution)
    : highResolution(highResolution), systemPrompts_(this) {
  SetPrompts(&systemPrompts_);
  Init();
}

qmManageThemesFrame::~qmManageThemesFrame() = default;

void qmManageThemesFrame::Init() {
  ThemeManagerCore::Init();
  currentCategory = 0;
  syntaxRowCount = 0;
  scrollerSizer = nullptr;
  themeChoice = nullptr;
  addButton = deleteButton = exportButton = revertButton = previewButton = nullptr;
  notebook = nullptr;
  categoryChoice = nullptr;
  scroller = nullptr;
  activeLineCheckBox = nullptr;
  saveButton = nullptr;
}

bool qmManageThemesFrame::Create(wxWindow* parent, CATEGORY category, int id, const wxString& title,
                                 const wxPoint& pos, const wxSize& size, long style) {
  if (!wxFrame::Create(parent, id, title, pos, size, style)) return false;
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  Bind(wxEVT_MENU, &qmManageThemesFrame::OnSelectAddNewTheme, this, ID_MANAGER_ADD_NEW);
  Bind(wxEVT_MENU, &qmManageThemesFrame::OnSelectAddExistingTheme, this, ID_MANAGER_ADD_EXISTING);
  FillCategoriesCombo(category);
  BeginEditing();
  return true;
}

void qmManageThemesFrame::CreateControls() {
  auto* frameSizer = new wxBoxSizer(wxVERTICAL);
  SetSizer(frameSizer);
  auto* panel = new wxPanel(this, ID_MANAGER_PANEL, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
  panel->SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
  frameSizer->Add(panel, 1, wxEXPAND, 0);
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);
  panel->SetSizer(panelSizer);

  // The theme list and its buttons.
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  panelSizer->Add(top, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP, 5);
  top->Add(new wxStaticText(panel, wxID_STATIC, _("Theme:")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
  themeChoice = new wxChoice(panel, ID_MANAGER_THEME_CHOICE);
  top->Add(themeChoice, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
  const struct {
    qmBitmapButton** button;
    int id;
    const char* image;
    const char* tip;
    int flags;
  } buttons[] = {
      {&addButton, ID_MANAGER_ADD, "images/theme-add-16.png", "Add theme", wxLEFT},
      {&deleteButton, ID_MANAGER_DELETE, "images/theme-delete-16.png", "Delete theme", wxLEFT},
      {&exportButton, ID_MANAGER_EXPORT, "images/theme-export-16.png", "Export theme", wxLEFT},
      {&revertButton, ID_MANAGER_REVERT, "images/theme-revert-16.png", "Revert theme to default", wxLEFT | wxRIGHT},
  };
  for (const auto& b : buttons) {
    *b.button = new qmBitmapButton(panel, b.id, GetBitmapResource(b.image), wxDefaultPosition, wxSize(32, 32),
                                   wxBU_AUTODRAW);
    if (ShowToolTips()) (*b.button)->SetToolTip(wxGetTranslation(b.tip));
    top->Add(*b.button, 0, wxALIGN_CENTER_VERTICAL | b.flags, 5);
  }

  // The pages; this window has the "Application" page, a program's window adds its own.
  notebook = new wxNotebook(panel, ID_MANAGER_NOTEBOOK);
  panelSizer->Add(notebook, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
  auto* page = new wxPanel(notebook, ID_MANAGER_APPLICATION_PAGE, wxDefaultPosition, wxDefaultSize,
                           wxNO_BORDER | wxTAB_TRAVERSAL);
  page->SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
  auto* pageSizer = new wxBoxSizer(wxVERTICAL);
  page->SetSizer(pageSizer);
  auto* categoryRow = new wxBoxSizer(wxHORIZONTAL);
  pageSizer->Add(categoryRow, 0, wxALIGN_CENTER_HORIZONTAL, 0);
  categoryRow->Add(new wxStaticText(page, wxID_STATIC, _("Category:")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxBOTTOM,
                   5);
  categoryChoice = new wxChoice(page, ID_MANAGER_CATEGORY);
  categoryRow->Add(categoryChoice, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM, 5);
  scroller = new wxScrolledWindow(page, ID_MANAGER_SCROLLER, wxDefaultPosition, wxSize(300, 300), wxVSCROLL | wxNO_BORDER);
  scroller->SetBackgroundColour(wxColour(255, 255, 255, 255));
  scroller->SetScrollRate(1, 5);
  pageSizer->Add(scroller, 1, wxEXPAND, 5);
  activeLineCheckBox = new wxCheckBox(page, ID_MANAGER_APPLICATION_PAGE, _("Enable Active Line Coloring"));
  activeLineCheckBox->SetValue(false);
  pageSizer->Add(activeLineCheckBox, 0, wxALIGN_RIGHT | wxTOP | wxBOTTOM, 5);
  notebook->AddPage(page, _("Application"), false);

  // Preview, OK, Cancel and Apply.
  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  panelSizer->Add(bottom, 0, wxEXPAND | wxALL, 0);
  previewButton = new qmBitmapButton(panel, ID_MANAGER_PREVIEW, GetBitmapResource("images/theme-preview-16.png"),
                                     wxDefaultPosition, wxSize(32, 32), wxBU_AUTODRAW);
  bottom->Add(previewButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
  bottom->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* ok = new wxButton(panel, ID_MANAGER_OK, _("&Ok"));
  ok->SetDefault();
  bottom->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  bottom->Add(new wxButton(panel, ID_MANAGER_CANCEL, _("Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  saveButton = new wxButton(panel, ID_MANAGER_APPLY, _("&Apply"));
  bottom->Add(saveButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  previewBitmap = previewButton->GetBitmapLabel();
  previewBitmapDisabled = qmBitmapButton::GetDisabledBitmap(previewBitmap, 0);
  if (preview) {
    previewButton->SetBitmapLabel(previewBitmapDisabled);
    previewButton->SetBitmapPosition(wxLEFT);
  }
  scroller->SetMinClientSize(wxSize(600, 300));
  scrollerSizer = new wxBoxSizer(wxVERTICAL);
  scroller->SetSizer(scrollerSizer);
  saveButton->Enable(ChangesDetected());
}

qmManageThemesFrame::CATEGORY qmManageThemesFrame::GetCurrentCategory() const {
  if (!categoryChoice) return CATEGORY_DOCKABLE_PANES;
  const int selection = categoryChoice->GetSelection();
  if (selection < 0 || static_cast<unsigned>(selection) >= categoryChoice->GetCount())
    return CATEGORY_DOCKABLE_PANES;
  auto* data = dynamic_cast<wxCategoryClientData*>(categoryChoice->GetClientObject(selection));
  return data ? data->category : CATEGORY_DOCKABLE_PANES;
}

void qmManageThemesFrame::FillCategoriesCombo(CATEGORY category) {
  const struct {
    const char* label;
    CATEGORY category;
  } categories[] = {
      {"Dockable Panes", CATEGORY_DOCKABLE_PANES}, {"Tabs", CATEGORY_TABS},       {"Toolbars", CATEGORY_TOOLBARS},
      {"Controls", CATEGORY_CONTROLS},             {"Text Editor", CATEGORY_TEXT_EDITOR},
  };
  for (const auto& c : categories) {
    if (c.category == CATEGORY_TEXT_EDITOR && korThemes::Theme::mode != korThemes::Theme::MODE_EDITOR) continue;
    categoryChoice->Append(wxGetTranslation(c.label), new wxCategoryClientData(c.category));
  }
  for (unsigned i = 0; i < categoryChoice->GetCount(); ++i) {
    auto* data = dynamic_cast<wxCategoryClientData*>(categoryChoice->GetClientObject(i));
    if (data && data->category == category) {
      categoryChoice->SetSelection(static_cast<int>(i));
      currentCategory = category;
      break;
    }
  }
}

void qmManageThemesFrame::RestorePosition() {
  const wxRect stored = cfgGetThemeManagerDialogPosition();
  korThemes::ThemeWindowRect r{stored.x, stored.y, stored.width, stored.height};
  const int screenWidth = wxSystemSettings::GetMetric(wxSYS_SCREEN_X, this);
  const int screenHeight = wxSystemSettings::GetMetric(wxSYS_SCREEN_Y, this);
  const wxRect parent = GetParent() ? GetParent()->GetScreenRect() : wxRect(0, 0, screenWidth, screenHeight);
  if (!PlaceStoredRect(r, {parent.x, parent.y, parent.width, parent.height}, screenWidth, screenHeight)) return;
  SetSize(r.x, r.y, r.width, r.height);
}

void qmManageThemesFrame::ThemeListChanged() {
  if (!themeChoice) return;
  themeChoice->Clear();
  for (size_t i = 0; i < GetEntryCount(); ++i)
    themeChoice->Append(wxString::FromUTF8((*GetEntry(i))->name_), new wxThemeClientData(GetEntry(i)));
  themeChoice->SetSelection(GetSelection());
  if (GetSizer()) Layout();
}

void qmManageThemesFrame::SaveButtonStateChanged(bool enabled) {
  if (saveButton) saveButton->Enable(enabled);
}

void qmManageThemesFrame::ButtonStatesChanged(const ButtonStates& states) {
  if (!deleteButton) return;
  deleteButton->Enable(states.canDelete);
  revertButton->Enable(states.canRevert);
  exportButton->Enable(states.canExport);
}

void qmManageThemesFrame::ThemeData2Ctrls() { ThemeData2CtrlsApplication(); }

void qmManageThemesFrame::ThemeData2CtrlsApplication() {
  HandleButtonEnableStates();
  if (!scroller || !scrollerSizer) return;
  const CATEGORY category = GetCurrentCategory();
  const int scrollY = scroller->GetViewStart().y;
  scroller->Scroll(0, 0);
  scrollerSizer->Clear(true);
  activeLineCheckBox->SetValue(false);
  ManageThemeApplicationItem::alternator = false;
  const Position selected = GetSelectedThemeIterator();
  if (selected != Library().end() && (*selected)->editedTheme) {
    korThemes::Theme& theme = *(*selected)->editedTheme;
    for (const korThemes::ApplicationRow* row : korThemes::ApplicationRowsOf(category)) {
      const korThemes::ApplicationRowValue value = row->value(theme);
      const wxString label = wxGetTranslation(row->label);
      if (value.font) AddApplicationScrollerItem(label, *value.font);
      else if (value.colour) AddApplicationScrollerItem(label, *value.colour);
      else if (value.gradient) AddApplicationScrollerItem(label, *value.gradient);
      else if (value.pair) AddApplicationScrollerItem(label, *value.pair);
    }
    activeLineCheckBox->SetValue(theme.editor.activeLineEnabled);
  }
  scroller->FitInside();
  scroller->Layout();
  if (category == currentCategory) scroller->Scroll(0, scrollY);
  else currentCategory = category;
}

void qmManageThemesFrame::AddApplicationScrollerItem(const wxString& label, korThemes::Font& font) {
  scrollerSizer->Add(new ManageThemeApplicationFontItem(scroller, this, label, font), 0, wxEXPAND, 0);
}

void qmManageThemesFrame::AddApplicationScrollerItem(const wxString& label, korThemes::Color& colour) {
  scrollerSizer->Add(new ManageThemeApplicationColorItem(scroller, this, label, colour), 0, wxEXPAND, 0);
}

void qmManageThemesFrame::AddApplicationScrollerItem(const wxString& label, korThemes::Gradient& gradient) {
  scrollerSizer->Add(new ManageThemeApplicationColorItem(scroller, this, label, gradient), 0, wxEXPAND, 0);
}

void qmManageThemesFrame::AddApplicationScrollerItem(const wxString& label, korThemes::ColorBgFg& pair) {
  scrollerSizer->Add(new ManageThemeApplicationColorItem(scroller, this, label, pair), 0, wxEXPAND, 0);
}

wxBitmap qmManageThemesFrame::GetBitmapResource(const wxString& name) {
  static const char* const icons[] = {"theme-add", "theme-delete", "theme-export", "theme-revert", "theme-preview"};
  for (const char* icon : icons) {
    if (name == wxString("images/") + icon + "-16.png")
      return GetContentScaledBitmap16x16_PNG(ManagerIconBytes(wxString(icon) + "-16.png"),
                                             ManagerIconBytes(wxString(icon) + "-32.png"), highResolution);
  }
  return wxNullBitmap;
}

wxBitmap qmManageThemesFrame::GetContentScaledBitmap16x16_PNG(const std::vector<unsigned char>& png16,
                                                              const std::vector<unsigned char>& png32,
                                                              bool highResolution) {
  return ManagerContentScaled(highResolution ? wxImage() : DecodeManagerPng(png16),
                       highResolution ? DecodeManagerPng(png32) : wxImage(), highResolution);
}

wxBitmap qmManageThemesFrame::GetContentScaledBitmap16x16_XPM(const char** xpm16, const char** xpm32,
                                                              bool highResolution) {
  return ManagerContentScaled(!highResolution && xpm16 ? wxImage(xpm16) : wxImage(),
                       highResolution && xpm32 ? wxImage(xpm32) : wxImage(), highResolution);
}

// ---------------------------------------------------------------------------------------------
// Handlers.

void qmManageThemesFrame::OnSelectTheme(wxCommandEvent&) { SelectTheme(themeChoice->GetSelection()); }

void qmManageThemesFrame::OnButtonAddTheme(wxCommandEvent&) {
  wxMenu menu;
  menu.Append(ID_MANAGER_ADD_NEW, _("Add new theme..."));
  menu.Append(ID_MANAGER_ADD_EXISTING, _("Add existing theme..."));
  PopupMenu(&menu, ScreenToClient(addButton->GetScreenPosition() + wxPoint(0, addButton->GetSize().y)));
}

void qmManageThemesFrame::OnSelectAddNewTheme(wxCommandEvent&) { AddNewTheme(); }

void qmManageThemesFrame::OnSelectAddExistingTheme(wxCommandEvent&) { ImportTheme(); }

void qmManageThemesFrame::OnButtonDeleteTheme(wxCommandEvent&) { DeleteTheme(); }

void qmManageThemesFrame::OnButtonExportTheme(wxCommandEvent&) { ExportTheme(); }

void qmManageThemesFrame::OnButtonRevertToDefaults(wxCommandEvent&) { RevertToDefaults(); }

void qmManageThemesFrame::OnChooseCategory(wxCommandEvent&) { ThemeData2CtrlsApplication(); }

void qmManageThemesFrame::OnCheckEnableActiveLineColoring(wxCommandEvent& event) {
  SetActiveLineColoring(event.IsChecked());
}

void qmManageThemesFrame::OnClickedPreviewButton(wxCommandEvent&) {
  previewButton->SetBitmapLabel(preview ? previewBitmap : previewBitmapDisabled);
  previewButton->SetBitmapPosition(wxLEFT);
  TogglePreview();
}

void qmManageThemesFrame::OnThemeManagerOkButtonClick(wxCommandEvent&) {
  SavePosition();
  if (ChangesDetected()) {
    wxBusyCursor busy;
    Apply();
  }
  CloseDialog(true);
  Hide();
}

void qmManageThemesFrame::OnThemeManagerCancelButtonClick(wxCommandEvent&) {
  SavePosition();
  if (CloseDialog(false)) Hide();
}

void qmManageThemesFrame::OnThemeManagerSaveButtonClick(wxCommandEvent&) {
  wxBusyCursor busy;
  Apply();
}

void qmManageThemesFrame::OnCloseWindow(wxCloseEvent& event) {
  if (CloseDialog(!event.CanVeto())) {
    SavePosition();
    Hide();
  } else if (event.CanVeto()) {
    event.Veto();
  }
}

void qmManageThemesFrame::OnThemeDataChanged(wxCommandEvent&) { ThemeDataChanged(); }
