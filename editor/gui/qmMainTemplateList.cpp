// The main window's templates: the list the template store delivers, the "Template List" pane
// that shows their names, the expansion of a template's tags for the current document and view,
// and the commands inserting a template at the caret and showing the pane.
#include <wx/listctrl.h>
#include <wx/menu.h>

#include <algorithm>

#include "commandid.h"
#include "korListCtrl.h"
#include "TemplateFile.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmRes.h"
#include "qmDeferredControls.h"
#include "qmMain.h"
#include "qmTemplateExpansion.h"
#include "qmView.h"
#include "dlgTemplates.h"

namespace {

constexpr int kTemplateListWindowId = 20496;
// The pane's menu: insert the selected template, open the template list dialog.
constexpr int kTemplateMenuInsert = 8000;
constexpr int kTemplateMenuModify = 8001;
// The macro command that inserts a template; its third number is the template's index.
constexpr uint8_t kMacroInsertTemplate = 116;

// The window's own template dialogs.
class MainTemplateDialogs : public qmTemplateCommands {
 public:
  explicit MainTemplateDialogs(qmMain& main) : main_(main) {}
  bool EditTemplates(wxWindow* parent, const qmDialogPlacement& at, int selection) override {
    TemplateCfg dialog(parent, at.id, at.title, at.pos, at.size, at.style);
    dialog.SetSelection(selection);
    return dialog.ShowModal() == wxID_OK;
  }
  void FlushTemplates() override { main_.FlushTemplateStore(); }
  void InsertTemplate(wxWindow* parent, const qmDialogPlacement& at) override {
    ::InsertTemplate dialog(parent, at.id, at.title, at.pos, at.size, at.style);
    dialog.ShowModal();
  }

 private:
  qmMain& main_;
};

}  // namespace

qmTemplateCommands& qmMain::TemplateCommands() {
  if (templateCommands_) return *templateCommands_;
  if (!ownTemplateCommands_) ownTemplateCommands_ = std::make_unique<MainTemplateDialogs>(*this);
  return *ownTemplateCommands_;
}

bool qmMain::EditTemplates(wxWindow* parent, int selection) {
  return TemplateCommands().EditTemplates(parent, qmCommandDialogPlacement(10144, _("Define Template")), selection);
}

void qmMain::FlushTemplateStore() {
  if (!templateFile_) templateFile_ = TemplateFile::GetInstance(true);
  if (!templateFile_) return;
  templateFile_->SetTemplates(templateData_);
  templateFile_->FlushTemplates();
}

TemplateFile* qmMain::InitTemplates() {
  templateFile_ = TemplateFile::GetInstance(false);
  if (templateFile_) SetTemplateData(templateFile_->GetTemplates());
  return templateFile_;
}

void qmMain::SetTemplateData(const std::vector<TemplateData*>& list) {
  if (&list != &templateData_) templateData_ = list;
}

wxWindow* qmMain::CreateTemplateListWindow() {
  // The themed list in list view, as the macro list: it takes the theme's colours. One row at a
  // time is selected: a command acts on the selected template.
  // It is made when the pane is first shown or asked for, with the templates of that time.
  return new qmDeferredPane(this, [this](wxWindow* parent) {
    auto* list = new korThemes::korListCtrl(3, parent, kTemplateListWindowId, wxDefaultPosition, wxDefaultSize,
                                            wxBORDER_NONE | wxLC_ICON | wxLC_SINGLE_SEL);
    list->SetSingleStyle(wxLC_LIST);
    templateList_ = list;
    // The list passes the clicks on its rows up to itself.
    templateList_->Bind(wxEVT_LEFT_DCLICK, &qmMain::OnTemplateDblClick, this);
    templateList_->Bind(wxEVT_RIGHT_UP, &qmMain::OnTemplateRClick, this);
    InitTemplateList();
    return templateList_;
  });
}

void qmMain::OnTemplateDblClick(wxMouseEvent& event) {
  event.Skip();
  const int row = SelectedTemplateRow();
  if (row < 0 || static_cast<size_t>(row) >= templateData_.size()) return;
  if (qmView* view = DocCmdCurrentView()) {
    InsertTemplateText(view, templateData_[static_cast<size_t>(row)]->GetData());
    DocCmdFocusView(view);
  }
  AddFuncInsertTemplate(row);
}

void qmMain::OnTemplateRClick(wxMouseEvent& event) {
  event.Skip();
  wxMenu menu;
  if (SelectedTemplateRow() >= 0) {
    qmResImgLists::SetMIBFromCmd(menu.Append(kTemplateMenuInsert, _("Insert Template")), kTemplateMenuInsert);
    menu.AppendSeparator();
  }
  qmResImgLists::SetMIBFromCmd(menu.Append(kTemplateMenuModify, _("Display/Modify Templates")), kTemplateMenuModify);
  DocCmdShowPopup(this, menu, ScreenToClient(wxGetMousePosition()));
}

void qmMain::InitTemplateList() {
  if (!templateList_) return;
  templateList_->DeleteAllItems();
  for (size_t i = 0; i < templateData_.size(); ++i) {
    const long row = templateList_->InsertItem(static_cast<long>(i), templateData_[i]->GetName());
    templateList_->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(templateData_[i]));
  }
  if (!templateData_.empty()) templateList_->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

int qmMain::SelectedTemplateRow() const {
  if (!templateList_) return -1;
  return static_cast<int>(templateList_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void qmMain::ProcessTemplateStr(wxString& text) {
  qmTemplateSources sources;
  sources.clock = qmTemplateLocalNow;
  qmDocManager* manager = GetDocManager();
  if (manager) {
    if (auto* doc = dynamic_cast<qmDocument*>(manager->GetCurrentDocument())) sources.filePath = doc->GetFilename();
    if (auto* view = dynamic_cast<qmView*>(manager->GetCurrentView())) sources.selection = view->GetSelText();
  }
  qmExpandTemplateText(text, sources);
}

wxString qmMain::ParseTimeStr(const wxString& format) { return qmTemplateTimeText(format, qmTemplateLocalNow()); }

wxString qmMain::ParseDateStr(const wxString& format) { return qmTemplateDateText(format, qmTemplateLocalNow()); }

void qmMain::AddFuncInsertTemplate(int index) {
  qmMacroRecord record;
  record.code = kMacroInsertTemplate;
  record.third = index;
  GetMacroRecorder()->AppendRecord(record);
}

void qmMain::InsertTemplateText(qmView* view, const wxString& templateText) {
  qmDocument* doc = view ? view->GetQMDocument() : nullptr;
  if (!doc) return;
  wxString text = templateText;
  ProcessTemplateStr(text);
  // The first "^" left marks where the caret goes; it is not inserted.
  const size_t mark = text.find('^');
  long long target = -1, returns = 0;
  if (mark != wxString::npos) {
    const std::wstring before = text.substr(0, mark).ToStdWstring();
    // The text replaces the selection, so the mark is counted from where the selection starts
    // (the caret itself when nothing is selected), whichever end the caret is at.
    qmViewCore& core = view->Core();
    const long long start = core.GetFileSelStartPosOnPane(core.ActivePane(), 0);
    target = view->String2FilePos(start, static_cast<long long>(before.size()), before.c_str());
    returns = static_cast<long long>(std::count(before.begin(), before.end(), L'\n'));
    text.erase(mark, 1);
  }
  const std::wstring inserted = text.ToStdWstring();
  view->Core().InsertChars(inserted.c_str(), static_cast<long long>(inserted.size()));
  if (mark == wxString::npos) return;
  // Each line feed before the mark went into the file as CR LF.
  if (doc->GetEOLType() == qmEOL_CRLF) target += returns;
  if (view->GetNumCarets() == 1) view->SetSelectPos(target, target, true, true, true, false, false);
  view->NewFilePos(target, qmScreenBottomIfOff, false, false, 0);
}

void qmMain::OnInsertTemplate(wxCommandEvent& event) {
  qmView* view = DocCmdCurrentView();
  qmDocument* doc = DocCmdCurrentDocument();
  if (!view || !doc) return;
  const int index = event.GetId() - ID_INSERTTEMP0;
  if (index >= 0 && static_cast<size_t>(index) < templateData_.size()) {
    InsertTemplateText(view, templateData_[static_cast<size_t>(index)]->GetData());
    AddFuncInsertTemplate(index);
  }
  ActivateCurrentView();
  InitiateCFAnalysis(doc, true);
}

void qmMain::OnViewTemplateList(wxCommandEvent&) {
  ToggleDockableWindowVisibility(IDS_TEMPLATE_LIST_ID);
  ActivateCurrentView();
}

int qmDefaultCommandServices::SelectedTemplate() { return main ? main->SelectedTemplateRow() : -1; }
