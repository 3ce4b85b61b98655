// The main window's side of the "XML Manager" pane: the pane made with the others, the link
// through which the documents ask it to parse, and the command that shows or hides it.
#include "qmMain.h"

#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMainLayout.h"
#include "qmView.h"
#include "qmXmlManager.h"

namespace {

constexpr int kXmlManagerWindowId = 20510;

class MainXmlManagerLink : public qmXmlManagerPane {
 public:
  MainXmlManagerLink(qmMain& main, XmlManager* pane) : main_(main), pane_(pane) {}
  bool IsShown() override { return main_.IsPaneShown(IDS_XML_MANAGER_ID); }
  bool AutoParse() override { return XmlManager::bXmlAutoParse; }
  bool ParseExt(qmDocument* document, bool extra) override { return pane_->ParseExt(document, extra); }
  bool IsCacheFor(const wxString& path, bool& flag) override {
    qmDocManager* manager = main_.GetDocManager();
    auto* doc = manager ? dynamic_cast<qmDocument*>(manager->GetDocumentByPath(path, 2)) : nullptr;
    qmXmlCache* cache = doc ? pane_->IsCacheFor(doc) : nullptr;
    if (cache) flag = cache->requestFlag;
    return cache != nullptr;
  }
  wxEvtHandler* GetActionHandler() override { return pane_->GetEventHandler(); }

 private:
  qmMain& main_;
  XmlManager* pane_;
};

}  // namespace

wxWindow* qmMain::CreateXmlManagerWindow() {
  xmlManagerWindow_ = new XmlManager(this, kXmlManagerWindowId);
  xmlManagerLink_ = std::make_unique<MainXmlManagerLink>(*this, xmlManagerWindow_);
  SetXmlManagerPane(xmlManagerLink_.get());
  return xmlManagerWindow_;
}

void qmMain::OnXmlManager(wxCommandEvent&) {
  ToggleDockableWindowVisibility(IDS_XML_MANAGER_ID);
  qmDocManager* manager = GetDocManager();
  auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
  if (view && xmlManagerPane_ && xmlManagerPane_->IsShown()) {
    ProcessXml(dynamic_cast<qmDocument*>(view->GetDocument()), true, view->GetPendingXml());
    view->SetPendingXml(false);
  }
  ActivateCurrentView();
}
