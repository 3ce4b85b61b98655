// The main window's font commands: the editor, hex-mode and column-mode fonts of the active
// document's file type chosen in the font dialog or made one point bigger or smaller, and the
// printer font chosen. A file type's fonts are stored in its record of "File Types", and every
// open document of that type follows the change.
#include <wx/fontdlg.h>

#include "FileTypes.h"
#include "FontCodec.h"
#include "commandid.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmFontPrompts.h"
#include "qmMain.h"
#include "qmPrintout.h"
#include "qmView.h"

namespace {

qmFontPrompts fontDialogPrompts;
qmFontPrompts* fontCurrentPrompts = &fontDialogPrompts;

// The XML manager's action that repaints its tree and attribute grid.
constexpr int kXmlActionRepaint = 4;
// Below this size a font is not made smaller.
constexpr int kSmallestShrinkablePoints = 6;

// Stores `font` as the type's font of the command: the hex or column font, else the editor
// font's fields.
void StoreTypeFont(qmFileType& type, int which, const qmFontDescription& font) {
  if (which == ID_CHOOSE_HEX_FONT) {
    type.hexFont = font;
  } else if (which == ID_CHOOSE_COLUMN_FONT) {
    type.columnFont = font;
  } else {
    type.SetTextFont(font);
  }
}

// The file types and the index of the active editor document's type; -1 without an editor
// document or a matching type.
int ActiveDocumentType(qmDocManager* manager, const qmConfig* config, qmFileTypeProvider& types,
                       qmDocument** document = nullptr) {
  auto* doc = manager ? dynamic_cast<qmDocument*>(manager->GetCurrentDocument()) : nullptr;
  if (document) *document = doc;
  if (!doc || !config) return -1;
  types = qmFileTypeProvider(config->fileTypes);
  return types.Match(doc->GetExtension());
}

// Writes the changed record back in its place and the list to the settings.
void StoreType(qmConfig* config, qmFileTypeProvider& types, const qmFileType& type, int index) {
  types.ReplaceAt(type, size_t(index));
  // The other types keep their stored texts byte for byte.
  wxArrayString texts;
  types.GetArrayString(texts, config->fileTypes);
  config->fileTypes = texts;
}

}  // namespace

bool qmFontPrompts::AskFont(wxWindow* parent, const wxFont& initial, wxFont& chosen) {
  wxFontData data;
  if (initial.IsOk()) data.SetInitialFont(initial);
  wxFontDialog dialog(parent, data);
  if (dialog.ShowModal() != wxID_OK) return false;
  chosen = dialog.GetFontData().GetChosenFont();
  return chosen.IsOk();
}

qmFontPrompts& qmFontPrompts::Current() { return *fontCurrentPrompts; }

void qmFontPrompts::Set(qmFontPrompts* prompts) { fontCurrentPrompts = prompts ? prompts : &fontDialogPrompts; }

void qmMain::OnChooseFont(wxCommandEvent&) { DoChooseFont(ID_CHOOSE_FONT); }
void qmMain::OnChooseHexFont(wxCommandEvent&) { DoChooseFont(ID_CHOOSE_HEX_FONT); }
void qmMain::OnChooseColumnFont(wxCommandEvent&) { DoChooseFont(ID_CHOOSE_COLUMN_FONT); }

void qmMain::OnIncreaseFontSize(wxCommandEvent&) {
  IncreaseDecreaseFont(ID_FONT_PLUS);
  ActivateCurrentView();
}

void qmMain::OnDecreaseFontSize(wxCommandEvent&) {
  IncreaseDecreaseFont(ID_FONT_MINUS);
  ActivateCurrentView();
}

void qmMain::DoChooseFont(int which) {
  qmConfig* config = qmConfig::Instance();
  qmFileTypeProvider types;
  qmDocument* document = nullptr;
  const int index = ActiveDocumentType(GetDocManager(), config, types, &document);
  qmFileType type;
  if (index < 0 || !types.GetAt(type, size_t(index))) return;
  qmFontDescription start;
  if (which == ID_CHOOSE_HEX_FONT)
    start = type.hexFont;
  else if (which == ID_CHOOSE_COLUMN_FONT)
    start = type.columnFont;
  else if (which == ID_CHOOSE_FONT)
    start = type.TextFont();
  else
    return;
  wxFont chosen;
  if (!qmFontPrompts::Current().AskFont(this, qmFontCodec::ToFont(start), chosen)) return;
  const qmFontDescription font = qmFontCodec::FromFont(chosen);
  if (!font.ok) return;
  StoreTypeFont(type, which, font);
  StoreType(config, types, type, index);
  UpdateAllSettings();
  // The XML manager repaints its tree and attribute grid in the new font.
  wxEvtHandler* handler = xmlManagerPane_ ? xmlManagerPane_->GetActionHandler() : nullptr;
  if (!handler) return;
  auto* record = new XMLMANAGER_ACTION_EVENT;
  record->path = document->GetFilename();
  record->action = kXmlActionRepaint;
  kor::korCommandEvent event(qmEVT_XMLMANAGER, kXmlManagerActionId);
  event.SetClientObject(record);
  handler->AddPendingEvent(event);
}

void qmMain::IncreaseDecreaseFont(int which) {
  qmConfig* config = qmConfig::Instance();
  qmFileTypeProvider types;
  const int index = ActiveDocumentType(GetDocManager(), config, types);
  qmFileType type;
  if (index < 0 || !types.GetAt(type, size_t(index))) return;
  // The font of the active view's mode: hex, column or the editor font.
  qmDocManager* manager = GetDocManager();
  auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
  int kind = ID_CHOOSE_FONT;
  if (view && view->IsHexMode())
    kind = ID_CHOOSE_HEX_FONT;
  else if (view && view->IsColumnMode())
    kind = ID_CHOOSE_COLUMN_FONT;
  qmFontDescription font = kind == ID_CHOOSE_HEX_FONT      ? type.hexFont
                           : kind == ID_CHOOSE_COLUMN_FONT ? type.columnFont
                                                           : type.TextFont();
  if (which == ID_FONT_MINUS) {
    // An unset hex or column font has no size to take a point from.
    if (!font.ok || font.pointSize < kSmallestShrinkablePoints) return;
    --font.pointSize;
  } else if (which == ID_FONT_PLUS) {
    if (!font.ok) font = type.TextFont();
    ++font.pointSize;
  } else {
    return;
  }
  StoreTypeFont(type, kind, font);
  StoreType(config, types, type, index);
  UpdateAllSettings();
}

void qmMain::OnChoosePrinterFont(wxCommandEvent&) {
  qmConfig* config = qmConfig::Instance();
  if (!config) return;
  wxFont start = qmPrintout::FontFromDescription(config->printPrinterFont);
  if (!start.IsOk()) {
    const qmFileTypeProvider types(config->fileTypes);
    qmFileType first;
    if (types.GetAt(first, 0)) start = qmFontCodec::ToFont(first.TextFont());
  }
  wxFont chosen;
  if (qmFontPrompts::Current().AskFont(this, start, chosen)) config->printPrinterFont = chosen.GetNativeFontInfoDesc();
  ActivateCurrentView();
}
