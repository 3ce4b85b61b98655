// The Preferences dialog's Editor sub-page "File Types": tab, indent, wrap, auto-complete file
// and the three fonts of each file type. The page edits a working list of the types, read from
// "File Types" when the dialog is filled; every edit lands in the selected type's record at
// once, and Apply writes the list back.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <algorithm>

#include "FileTypes.h"
#include "FontCodec.h"
#include "ModifyFileTypes.h"
#include "configuration.h"
#include "configurationIds.h"
#include "qmConfig.h"
#include "qmFontPrompts.h"

namespace {

// The caption of a font sample: face name and point size.
wxString FtFontCaption(const wxString& face, int points) { return wxString::Format("%s %d", face, points); }

// Gives a sample label `font` and `caption`, tall enough for the font, and lets the dialog
// grow when the page no longer holds it.
void FtSetSample(wxStaticText* sample, const wxFont& font, const wxString& caption) {
  // The order matters: GetTextExtent below measures with the label's current font, so the font
  // must be in place before the height is taken. A font that is not Ok leaves the old font, and
  // the caption is still shown.
  if (font.IsOk()) sample->SetFont(font);
  sample->SetLabel(caption);
  // The width -1 leaves the width to the sizer; the height is pinned to the measured caption plus
  // two pixels. The samples are created with wxST_NO_AUTORESIZE, so without this minimum a larger
  // font would be cut off at the old height.
  sample->SetMinSize(wxSize(-1, sample->GetTextExtent(caption).GetHeight() + 2));
  wxWindow* dialog = wxGetTopLevelParent(sample);
  if (!dialog || !dialog->GetSizer()) return;
  // The sizer's minimum already counts the sample's new height. Width and height are compared
  // separately and the larger value wins: needed 620x500 in a client area of 600x540 gives
  // 620x540. The dialog therefore grows, but does not shrink back for a smaller font.
  const wxSize needed = dialog->GetSizer()->GetMinSize();
  const wxSize client = dialog->GetClientSize();
  if (needed.x > client.x || needed.y > client.y)
    dialog->SetClientSize(wxSize(std::max(needed.x, client.x), std::max(needed.y, client.y)));
  // Needed even when the dialog keeps its size, because the sample's row may have changed its
  // height inside it.
  dialog->Layout();
}

// Shows the font of `description` in a sample label.
void FtShowSample(wxStaticText* sample, const qmFontDescription& description) {
  FtSetSample(sample, qmFontCodec::ToFont(description), FtFontCaption(description.faceName, description.pointSize));
}

// A number field as the record takes it: optional blanks and sign, then the leading decimal
// digits, the rest ignored. Without digits, or beyond a 32-bit number, the record keeps `kept`.
wxString FtLeadingNumber(const wxString& text, const wxString& kept) {
  // Traced: " +8 cols" skips the blank, takes "+8" and returns "8"; "007" returns "7"; "abc" or a
  // sign alone has no digits and returns `kept`.
  size_t i = 0;
  while (i < text.length() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const size_t start = i;
  if (i < text.length() && (text[i] == '-' || text[i] == '+')) ++i;
  const size_t digits = i;
  while (i < text.length() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == digits) return kept;
  long value = 0;
  // Where long has 32 bits ToLong itself fails on 3000000000; where it has 64 bits the explicit
  // bounds refuse it, so the result is the same on each platform. Formatting the value again drops
  // a plus sign and leading zeros.
  if (!text.Mid(start, i - start).ToLong(&value, 10) || value < -2147483647L - 1 || value > 2147483647L) return kept;
  return wxString::Format("%ld", value);
}

// Clears the dialog's creation-complete flag and sets `showing` while the controls are filled
// from a type; both come back on every way out.
class FtShowingScope {
 public:
  // The old value is copied into wasCreated_ before the body clears the flag through the
  // reference. Both flags must outlive the scope.
  FtShowingScope(bool& created, bool& showing) : created_(created), showing_(showing), wasCreated_(created) {
    created_ = false;
    showing_ = true;
  }
  ~FtShowingScope() {
    // The creation flag returns to its earlier value, so a fill that runs while the dialog is
    // still being built does not mark it as created. The other flag goes to false whatever it was,
    // so these scopes must not be nested: the end of an inner one would lift the outer one's
    // guard.
    created_ = wasCreated_;
    showing_ = false;
  }
  FtShowingScope(const FtShowingScope&) = delete;
  FtShowingScope& operator=(const FtShowingScope&) = delete;

 private:
  bool& created_;
  bool& showing_;
  const bool wasCreated_;
};

}  // namespace

// Builds the controls; LoadWordWrapTabSettings gives them their values. The page must already have
// a sizer, since everything is hung into page->GetSizer(). The parent window owns the controls, so
// the member pointers are not to be deleted.
void Configuration::CreateFileTypesPage(wxPanel* page) {
  wxSizer* column = page->GetSizer();

  // A flex grid fills its cells row by row, so the order of the Add calls is the layout: type
  // choice and "Change List...", then the file row and "Browse...".
  auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
  grid->AddGrowableCol(0);
  column->Add(grid, 0, wxEXPAND | wxALL, 5);
  // A placeholder entry; LoadWordWrapTabSettings clears the choice before it adds the real names.
  const wxString firstType[] = {_("Default")};
  fileTypeChoice_ = new wxChoice(page, ID_CFG_FT_CHOICE, wxDefaultPosition, wxDefaultSize, 1, firstType);
  grid->Add(fileTypeChoice_, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  grid->Add(new wxButton(page, ID_CFG_FT_CHANGE_LIST, _("Change List...")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
  grid->Add(fileRow, 0, wxEXPAND | wxALL, 5);
  fileRow->Add(new wxStaticText(page, wxID_STATIC, _("Auto Complete File:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  autoCompleteFile_ = new wxTextCtrl(page, ID_CFG_FT_AUTOCOMPLETE, wxEmptyString);
  fileRow->Add(autoCompleteFile_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  grid->Add(new wxButton(page, ID_CFG_FT_BROWSE, _("Browse...")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  useSpaces_ = new wxCheckBox(page, ID_CFG_FT_USE_SPACES, _("Use spaces in place of Tabs"));
  column->Add(useSpaces_, 0, wxALIGN_LEFT | wxALL, 5);

  auto* tabRow = new wxBoxSizer(wxHORIZONTAL);
  column->Add(tabRow, 0, wxALIGN_LEFT | wxALL, 5);
  tabRow->Add(new wxStaticText(page, wxID_STATIC, _("Tab Stop Value:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  tabStops_ = new wxTextCtrl(page, ID_CFG_FT_TAB_STOPS, wxEmptyString);
  tabRow->Add(tabStops_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  tabRow->Add(new wxStaticText(page, wxID_STATIC, _("Indent Spaces:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  indentSpaces_ = new wxTextCtrl(page, ID_CFG_FT_INDENT, wxEmptyString);
  tabRow->Add(indentSpaces_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  auto* wrapRow = new wxBoxSizer(wxHORIZONTAL);
  column->Add(wrapRow, 0, wxEXPAND | wxALL, 5);
  typeWordWrap_ = new wxCheckBox(page, ID_CFG_FT_WORD_WRAP, _("Default word wrap on for each file"));
  wrapRow->Add(typeWordWrap_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* method = new wxStaticBoxSizer(wxVERTICAL, page, _(" Wrap Method "));
  wrapRow->Add(method, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // wxRB_GROUP starts the radio group here, and the next radio button, created without it, joins.
  // Setting one then clears the other, which SyncToWordWrapTabSettings relies on when it sets just
  // one of them.
  wrapAtEdge_ = new wxRadioButton(page, ID_CFG_FT_WRAP_EDGE, _("Wrap at window edge"), wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP);
  method->Add(wrapAtEdge_, 0, wxALIGN_LEFT | wxALL, 5);
  auto* afterRow = new wxBoxSizer(wxHORIZONTAL);
  method->Add(afterRow, 0, wxALIGN_LEFT | wxALL, 5);
  wrapAtColumn_ = new wxRadioButton(page, ID_CFG_FT_WRAP_AFTER, _("Wrap after column #"));
  afterRow->Add(wrapAtColumn_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  afterRow->Add(new wxStaticText(page, wxID_STATIC, _("Wrap column #:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  wrapColumn_ = new wxTextCtrl(page, ID_CFG_FT_WRAP_COLUMN, wxEmptyString);
  afterRow->Add(wrapColumn_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  auto* fonts = new wxStaticBoxSizer(wxVERTICAL, page, _("Fonts"));
  column->Add(fonts, 0, wxEXPAND | wxALL, 5);
  auto* fontGrid = new wxFlexGridSizer(3, 3, 0, 0);
  fontGrid->AddGrowableCol(1);
  fonts->Add(fontGrid, 0, wxEXPAND | wxALL, 5);
  // Adds one row of three cells and returns the sample, so that the caller can keep it for
  // FtSetSample. The "Static text" label stays until a type is shown.
  auto fontRow = [&](const wxString& label, const wxString& button, int id) {
    fontGrid->Add(new wxStaticText(page, wxID_STATIC, label), 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* sample = new wxStaticText(page, wxID_STATIC, _("Static text"), wxDefaultPosition, wxDefaultSize,
                                    wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    fontGrid->Add(sample, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    fontGrid->Add(new wxButton(page, id, button), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return sample;
  };
  textFontSample_ = fontRow(_("Text Font:"), _("Change Text Font"), ID_CFG_FT_TEXT_FONT);
  hexFontSample_ = fontRow(_("Hex Mode Font:"), _("Change Hex Font"), ID_CFG_FT_HEX_FONT);
  columnFontSample_ = fontRow(_("Column Mode Font:"), _("Change Column Font"), ID_CFG_FT_COLUMN_FONT);

  // Choosing a type shows it and is no change of a setting: the choice's event stops here.
  Bind(wxEVT_CHOICE, &Configuration::OnSelectChoice, this, ID_CFG_FT_CHOICE);
  // Button clicks travel up from the page to the dialog, so binding here by id is enough.
  Bind(wxEVT_BUTTON, &Configuration::OnChangeList, this, ID_CFG_FT_CHANGE_LIST);
  Bind(wxEVT_BUTTON, &Configuration::OnBrowseAutoCompl, this, ID_CFG_FT_BROWSE);
  Bind(wxEVT_BUTTON, &Configuration::OnChangeTextFont, this, ID_CFG_FT_TEXT_FONT);
  Bind(wxEVT_BUTTON, &Configuration::OnChangeHexFont, this, ID_CFG_FT_HEX_FONT);
  Bind(wxEVT_BUTTON, &Configuration::OnChangeColumnFont, this, ID_CFG_FT_COLUMN_FONT);
}

void Configuration::LoadWordWrapTabSettings() {
  // The texts as read are the baseline that WriteFileTypeSettings compares with. The provider
  // built from them takes all the edits, so the configuration stays untouched until Apply.
  fileTypesStored_ = config_->fileTypes;
  fileTypes_ = qmFileTypeProvider(fileTypesStored_);
  fileTypeChoice_->Clear();
  const wxArrayString names = fileTypes_.GetExtensionsArray();
  if (!names.empty()) {
    fileTypeChoice_->Append(names);
    // Selecting from code raises no choice event, hence the direct call below that shows the first
    // type. With an empty list nothing is selected and that call leaves the controls alone.
    fileTypeChoice_->SetSelection(0);
  }
  SyncToWordWrapTabSettings();
}

void Configuration::SyncToWordWrapTabSettings() {
  // The guard must stand before the first SetValue, which raises a text event. Without it
  // SyncFromWordWrapTabSettings could read half-filled controls back, for example the new type's
  // auto-complete file together with the previous type's tab stops.
  FtShowingScope showing(created_, fileTypeShowing_);
  qmFileType type;
  if (fileTypeChoice_->GetSelection() == wxNOT_FOUND || !fileTypes_.Get(type, fileTypeChoice_->GetStringSelection()))
    return;
  autoCompleteFile_->SetValue(type.autoCompleteFile);
  useSpaces_->SetValue(type.useSpaces);
  tabStops_->SetValue(type.tabStops);
  indentSpaces_->SetValue(wxString::Format("%d", type.indentSpaces));
  typeWordWrap_->SetValue(type.wordWrap);
  if (type.wrapMethod == 0) wrapAtEdge_->SetValue(true);
  if (type.wrapMethod == 1) wrapAtColumn_->SetValue(true);
  wrapColumn_->SetValue(wxString::Format("%d", type.wrapColumn));
  // Must follow the radio buttons above: the column field is usable while wrapping after a column
  // is chosen, and that state is read back from the control.
  wrapColumn_->Enable(wrapAtColumn_->GetValue());

  // A type without its own hex or column font shows its text font in that sample. This is for
  // display; nothing is stored in the record.
  const qmFontDescription text = type.TextFont();
  FtShowSample(textFontSample_, text);
  FtShowSample(hexFontSample_, type.hexFont.ok ? type.hexFont : text);
  FtShowSample(columnFontSample_, type.columnFont.ok ? type.columnFont : text);
}

// Copies all the page's fields into the selected type's record, whichever of them changed. The
// record is fetched first, so what is not set here, such as the fonts, goes back as it was.
void Configuration::SyncFromWordWrapTabSettings() {
  // Filling the fields from a type raises their change notices; the record already holds what
  // they show.
  if (fileTypeShowing_ || fileTypeChoice_->GetSelection() == wxNOT_FOUND) return;
  const wxString name = fileTypeChoice_->GetStringSelection();
  qmFileTypeText type;
  if (!fileTypes_.Get(type, name)) return;
  type[qmFileTypeText::AutoCompleteFile] = autoCompleteFile_->GetValue();
  type[qmFileTypeText::UseSpaces] = useSpaces_->GetValue() ? "1" : "0";
  type[qmFileTypeText::TabStops] = tabStops_->GetValue();
  // An emptied field keeps the last number: clearing "4" to type "8" leaves "4" in the record
  // until the new digit arrives.
  type[qmFileTypeText::IndentSpaces] = FtLeadingNumber(indentSpaces_->GetValue(), type[qmFileTypeText::IndentSpaces]);
  type[qmFileTypeText::WordWrap] = typeWordWrap_->GetValue() ? "1" : "0";
  if (wrapAtEdge_->GetValue())
    type[qmFileTypeText::WrapMethod] = "0";
  else if (wrapAtColumn_->GetValue())
    type[qmFileTypeText::WrapMethod] = "1";
  type[qmFileTypeText::WrapColumn] = FtLeadingNumber(wrapColumn_->GetValue(), type[qmFileTypeText::WrapColumn]);
  fileTypes_.Replace(type, name);
}

void Configuration::OnSelectChoice(wxCommandEvent&) { SyncToWordWrapTabSettings(); }

void Configuration::OnChangeList(wxCommandEvent&) {
  ModifyFileTypes dialog(this, wxID_ANY, _("Modify FileTypes"), wxDefaultPosition, wxSize(400, 300),
                         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  // The list dialog works on its own provider, which is taken back on wxID_OK alone, so Cancel
  // changes nothing here.
  dialog.m_provider = fileTypes_;
  dialog.FillList();
  if (dialog.ShowModal() == wxID_OK) {
    fileTypes_ = dialog.m_provider;
    // The name must be taken before Clear drops the selection. It is looked up again without
    // regard to case. If that type is gone, nothing is selected, and field edits and font buttons
    // have no effect until the user picks a type.
    const wxString selected =
        fileTypeChoice_->GetSelection() == wxNOT_FOUND ? wxString() : fileTypeChoice_->GetStringSelection();
    fileTypeChoice_->Clear();
    const wxArrayString names = fileTypes_.GetExtensionsArray();
    if (!names.empty()) fileTypeChoice_->Append(names);
    if (!selected.empty())
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i].IsSameAs(selected, false)) {
          fileTypeChoice_->SetSelection(static_cast<int>(i));
          break;
        }
    // The controls show the type selected now: the list may have replaced the one shown.
    if (fileTypeChoice_->GetSelection() != wxNOT_FOUND) SyncToWordWrapTabSettings();
    Notify(ID_CFG_FT_CHANGE_LIST);
  }
  Raise();
}

void Configuration::OnBrowseAutoCompl(wxCommandEvent&) {
  wxFileDialog chooser(this, _("Choose Files"), wxEmptyString, wxEmptyString, "*.*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (chooser.ShowModal() != wxID_OK || chooser.GetPath().empty()) return;
  // ChangeValue raises no text event, unlike SetValue, so enabling Apply and updating the record
  // are done by hand.
  autoCompleteFile_->ChangeValue(chooser.GetPath());
  if (applyButton_) applyButton_->Enable();
  SyncFromWordWrapTabSettings();
}

void Configuration::OnChangeTextFont(wxCommandEvent&) { ChangeFileTypeFont(ID_CFG_FT_TEXT_FONT); }
void Configuration::OnChangeHexFont(wxCommandEvent&) { ChangeFileTypeFont(ID_CFG_FT_HEX_FONT); }
void Configuration::OnChangeColumnFont(wxCommandEvent&) { ChangeFileTypeFont(ID_CFG_FT_COLUMN_FONT); }

// Shared by the three font buttons. An id other than the hex or column one means the text font,
// for which `own` is null because it is reached through TextFont and SetTextFont.
void Configuration::ChangeFileTypeFont(int which) {
  if (fileTypeChoice_->GetSelection() == wxNOT_FOUND) return;
  const wxString name = fileTypeChoice_->GetStringSelection();
  qmFileType type;
  if (!fileTypes_.Get(type, name)) return;
  qmFontDescription* own = which == ID_CFG_FT_HEX_FONT      ? &type.hexFont
                           : which == ID_CFG_FT_COLUMN_FONT ? &type.columnFont
                                                            : nullptr;
  // The chooser opens with the font the sample shows: the type's own one if set, otherwise its
  // text font.
  const qmFontDescription start = own && own->ok ? *own : type.TextFont();
  wxFont chosen;
  // Cancel, an unusable font or one that cannot be described all return before Replace, so neither
  // the record nor the sample changes.
  if (!qmFontPrompts::Current().AskFont(this, qmFontCodec::ToFont(start), chosen) || !chosen.IsOk()) return;
  const qmFontDescription font = qmFontCodec::FromFont(chosen);
  if (!font.ok) return;
  if (own)
    *own = font;
  else
    type.SetTextFont(font);
  fileTypes_.Replace(type, name);
  wxStaticText* sample = which == ID_CFG_FT_HEX_FONT      ? hexFontSample_
                         : which == ID_CFG_FT_COLUMN_FONT ? columnFontSample_
                                                          : textFontSample_;
  FtSetSample(sample, chosen, FtFontCaption(chosen.GetFaceName(), chosen.GetPointSize()));
  Notify(which);
}

void Configuration::WriteFileTypeSettings() {
  // A type nobody changed goes back as the text it was read from; when no type changed, the
  // setting is left as it is.
  wxArrayString texts;
  fileTypes_.GetArrayString(texts, fileTypesStored_);
  if (texts == fileTypesStored_) return;
  config_->fileTypes = texts;
  // Moves the baseline along, so a second Apply without further edits finds equal texts and leaves
  // the setting alone.
  fileTypesStored_ = texts;
}
