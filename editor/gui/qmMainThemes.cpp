// The main window's theme commands (the theme manager window, the theme menu and its check
// marks) and the notifications that reach it from outside the command road: code-folding
// requests and results, and the account manager's closing.
#include <wx/menu.h>

#include "ThemeLibrary.h"
#include "commandid.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMainWork.h"
#include "qmStartupSettings.h"
#include "qmViewPaneLocation.h"

namespace {

// What the theme manager window asks of the editor.
class MainThemeHooks : public qmThemeManagerEditorHooks {
 public:
  explicit MainThemeHooks(qmMain& main) : main_(main) {}
  void ApplyNewTheme() override { main_.ApplyNewTheme(); }
  void AddThemesToMenuBar() override { main_.AddThemesToMenuBar(); }
  wxString GetDefaultThemeDir() override { return qmGetDefaultThemeDir(*qmConfig::Instance()); }
  wxString GetCustomThemeDir() override { return qmGetCustomThemeDir(*qmConfig::Instance()); }

 private:
  qmMain& main_;
};

// The library's theme at the menu position of `id`; end() when the library holds fewer.
korThemes::ThemeLibrary::iterator MainThemeAt(korThemes::ThemeLibrary& library, int id) {
  int index = id - ID_VIEW_THEMES_LAYOUT_THEME_FIRST;
  if (index < 0 || id > ID_VIEW_THEMES_LAYOUT_THEME_LAST) return library.end();
  auto it = library.begin();
  while (it != library.end() && index-- > 0) ++it;
  return it;
}

constexpr int kMainThemeManagerWindowId = 10000;

}  // namespace

wxFrame* qmMain::GetThemeManager() const { return work_ ? work_->themeManager.get() : nullptr; }

void qmMain::OnChooseManageThemes(wxCommandEvent& event) {
  (void)event;
  if (!korThemes::ThemeLibrary::GetPtr() || !qmConfig::Instance()) return;
  WorkState& work = Work();
  qmManageThemesFrameQMX* window = work.themeManager.get();
  if (window && window->IsShown()) {
    window->Raise();
    window->SetFocus();
    window->RestorePosition();
    return;
  }
  qmManageThemesFrame::CATEGORY category = qmManageThemesFrame::CATEGORY_DOCKABLE_PANES;
  if (window) {
    // A hidden window is made anew, on the page it showed.
    category = window->GetCurrentCategory();
    work.themeManager = nullptr;
    window->Destroy();
  }
  if (!work.themeHooks) work.themeHooks = std::make_unique<MainThemeHooks>(*this);
  auto* created = new qmManageThemesFrameQMX(*work.themeHooks, *qmConfig::Instance());
  if (!created->Create(this, category, kMainThemeManagerWindowId, wxGetTranslation("Manage Themes"), wxDefaultPosition,
                       wxSize(400, 300),
                       wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxFRAME_FLOAT_ON_PARENT |
                           wxTAB_TRAVERSAL)) {
    created->Destroy();
    return;
  }
  work.themeManager = created;
  created->Show();
  created->RestorePosition();
}

void qmMain::OnChooseTheme(wxCommandEvent& event) {
  korThemes::ThemeLibrary* library = korThemes::ThemeLibrary::GetPtr();
  if (!library) return;
  const auto chosen = MainThemeAt(*library, event.GetId());
  if (chosen == library->end()) return;
  library->SetCurrentIterator(chosen);
  ApplyNewTheme();
  if (qmConfig* config = qmConfig::Instance()) config->selectedTheme = wxString::FromUTF8((*chosen)->name_);
}

void qmMain::OnUpdateUITheme(wxUpdateUIEvent& event) {
  korThemes::ThemeLibrary* library = korThemes::ThemeLibrary::GetPtr();
  bool current = false;
  if (library) {
    const auto at = MainThemeAt(*library, event.GetId());
    current = at != library->end() && at == library->GetCurrentIterator();
  }
  event.Check(current);
}

// ---- code folding ----

void qmMain::OnInitiateCFAnalysis(wxCommandEvent& event) {
  (void)event;
  qmDocManager* manager = GetDocManager();
  if (auto* document = manager ? dynamic_cast<qmDocument*>(manager->GetCurrentDocument()) : nullptr)
    InitiateCFAnalysis(document, true);
}

void qmMain::OnCodeFoldingAnalysisDoneEvent(kor::korCommandEvent& event) {
  (void)event;
  if (!codeFoldingRequests_) return;
  std::vector<long long>& result = Work().foldResult;
  result.clear();
  const wxString name = codeFoldingRequests_->GetReturnValue(result);
  qmDocManager* manager = GetDocManager();
  if (name.empty() || !manager) return;
  // A result for a document closed meanwhile finds no document and is dropped.
  for (wxDocument* doc : manager->GetDocumentsVector()) {
    auto* document = dynamic_cast<qmDocument*>(doc);
    if (!document || document->GetFilename() != name) continue;
    document->foldableLines = result;
    for (qmViewPaneLocation& pane : document->GetViewPaneLocations(qmViewPaneLocation())) pane.UpdateFoldableLines();
    return;
  }
}

void qmMain::OnAccountMangerClosingEvent(wxCommandEvent& event) {
  (void)event;
  if (networkManager_) networkManager_->AccountManagerDialogClosed();
}
