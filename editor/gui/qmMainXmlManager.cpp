// The main window's side of the "XML Manager" pane: the pane made with the others, the link
// through which the documents ask it to parse, and the command that shows or hides it.
#include "qmMain.h"

#include <wx/intl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "korCommandEvent.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventRecords.h"
#include "qmTextCtrl.h"
#include "qmMainLayout.h"
#include "qmMessageBox.h"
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

namespace {

// The range's text of the view.
std::wstring XmlViewText(qmView& view, long long start, long long end) {
  std::vector<wchar_t> text;
  const long long n = end > start ? view.GetText(text, start, end) : 0;
  return n > 0 ? std::wstring(text.data(), size_t(std::min<long long>(n, (long long)text.size()))) : std::wstring();
}

}  // namespace

void qmMain::OnXmlCommand(wxCommandEvent& event) {
  qmDocManager* manager = GetDocManager();
  auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
  XmlManager* pane = xmlManagerWindow_;
  if (!view || !pane) return;
  qmDocument* doc = view->GetQMDocument();
  const int id = event.GetId();
  long long labelPos = -1, start = 0, end = 0;
  const auto range = [&]() { return pane->GetNodeStartEndInfo(labelPos, start, end, false, false, wxString(), false); };
  const auto select = [&](long long from, long long to) { view->SetSelectPos(from, to, true, false, true, true, false); };
  // The working file brought up to date and the pane parsing it again.
  const auto reparse = [&]() {
    view->UpdateFile();
    ProcessXml(doc, true, false);
  };
  const auto changed = [&]() {
    // The file's time counts whole seconds: an edit in the second of the last parse must be
    // parsed too, or the tree would show the text before it.
    if (qmXmlCache* cache = doc ? pane->IsCacheFor(doc) : nullptr) cache->time = qmXmlInvalidTime;
    reparse();
    if (doc) InitiateCFAnalysis(doc, true);
  };
  switch (id) {
    case 10004:
    case 10005: {
      pane->SaveLastSelectedItem(wxString());
      long long siblingStart = 0, siblingEnd = 0;
      if (pane->GetNodeMoveUpDownPos(id == 10005, start, end, siblingStart, siblingEnd, wxString())) {
        long long earlyStart = start, earlyEnd = end, lateStart = siblingStart, lateEnd = siblingEnd;
        if (lateStart < earlyStart) {
          std::swap(earlyStart, lateStart);
          std::swap(earlyEnd, lateEnd);
        }
        // The two trade places with the text between them kept between them: one replacement
        // of the whole stretch, which leaves the clipboard as it was.
        if (earlyEnd <= lateStart) {
          const std::wstring moved = XmlViewText(*view, lateStart, lateEnd) + XmlViewText(*view, earlyEnd, lateStart) +
                                     XmlViewText(*view, earlyStart, earlyEnd);
          view->UndoGroup(true);
          view->Core().ReplaceSelectOnPane(view->GetActivePaneId(), moved.c_str(), (long long)moved.size(), false,
                                           false, false, earlyStart, lateEnd, false, 0, false);
          view->UndoGroup(false);
        }
      }
      changed();
      break;
    }
    case 10006:
      if (!range()) break;
      ActivateCurrentView();
      select(start, end);
      view->EditCopy(false);
      break;
    case 10007:
    case 10015:
      if (range()) select(start, end);
      break;
    case 10008: {
      wxString message;
      if (pane->FormatXml(doc, message)) {
        changed();
      } else {
        if (message.empty()) message = _("Error in parsing file");
        qmMessageBox(message, "Quillmark", wxOK | wxICON_ERROR, this);
      }
      break;
    }
    case 10009: reparse(); break;
    case 10010:
    case 10011:
    case 10012:
    case 10013:
    case 10014: {
      if (id == 10010) pane->SaveLastSelectedItem(wxString());
      if (!range()) break;
      view->UndoGroup(true);
      switch (id) {
        case 10010: select(start, end); view->EditCut(false); break;
        case 10011: select(start, end); view->EditPaste(); break;
        case 10012: select(start, start); view->EditPaste(); break;
        case 10013: select(end, end); view->EditPaste(); break;
        default:
          select(start, end);
          view->EditCopy(false);
          select(end, end);
          view->EditPaste();
          break;
      }
      view->UndoGroup(false);
      changed();
      break;
    }
    case 10016: {
      int kind = -1;
      pane->GetNodeType(kind);
      if (!pane->GetNodeStartEndInfo(labelPos, start, end, true, false, event.GetString(), kind == 2)) break;
      ActivateCurrentView();
      const long long caret = labelPos >= 0 ? labelPos : start;
      view->SetSelectPos(caret, caret, true, true, false, true, false);
      view->NewFilePos(caret, qmScreenCentreIfOff, false, false, 0);
      if (qmTextCtrl* ctrl = view->GetTextCtrl()) ctrl->SetFocus();
      break;
    }
    default: break;
  }
}

void qmMain::OnXmlEditNode(kor::korCommandEvent& event) {
  auto* request = dynamic_cast<XML_EDIT_LABEL_EVENT*>(event.GetClientObject());
  qmDocManager* manager = GetDocManager();
  auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
  if (!request || !view) return;
  view->UndoGroup(true);
  switch (request->number) {
    case 0:
      view->XmlReplaceNodeElementText(request->start, request->end, request->oldText, request->newText,
                                      request->attribute);
      break;
    case 1:
    case 2:
      view->XmlReplaceNodeText(request->start, request->end, request->oldText, request->newText, request->attribute);
      break;
    case 3: view->XmlReplaceComments(request->start, request->end, request->oldText, request->newText); break;
    default: break;
  }
  view->UndoGroup(false);
  view->UpdateFile();
  qmDocument* doc = view->GetQMDocument();
  if (qmXmlCache* cache = doc && xmlManagerWindow_ ? xmlManagerWindow_->IsCacheFor(doc) : nullptr)
    cache->time = qmXmlInvalidTime;
  ProcessXml(doc, true, false);
}
