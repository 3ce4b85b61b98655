// The main window's links to the documents and the script objects.
#include "qmMainLinks.h"

#include <wx/docview.h>

#include "CommonFuncs.h"
#include "qmContentParser.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMDIChildFrame.h"
#include "qmMain.h"
#include "qmRemoteFileText.h"
#include "qmRemotePlaceholder.h"
#include "qmSplitterWindow.h"
#include "qmView.h"
#include "qmViewFrameAdapter.h"

namespace {

// Whether a placeholder's remote text stands for the file `name` (its remote path) of `account`:
// the account and path a text asks to download, or for an address alone its path.
bool PlaceholderStandsFor(const wxString& text, const wxString& name, const wxString& account) {
  const qmRemoteFileRequest request = qmParseRemoteFileText(text);
  if (request.kind == qmRemoteFileRequest::download) return request.account == account && request.path == name;
  return !text.empty() && (text == name || qmRemoteAddressPath(text) == name);
}

// The first tab of the notebook, in page order, that is a placeholder of that file.
qmRemotePlaceholderMDIChildFrame* FindRemotePlaceholderTab(qmMain& main, const wxString& name,
                                                          const wxString& account) {
  kor::AuiNotebook* book = main.GetNotebook();
  for (size_t i = 0; book && i < book->GetPageCount(); ++i) {
    auto* tab = dynamic_cast<qmRemotePlaceholderMDIChildFrame*>(book->GetPage(i));
    auto* doc = tab && tab->GetView() ? dynamic_cast<qmRemotePlaceholderDoc*>(tab->GetView()->GetDocument()) : nullptr;
    if (doc && PlaceholderStandsFor(doc->GetPlaceholderName(), name, account)) return tab;
  }
  return nullptr;
}

class MainDocumentLink : public qmMainWindowLink {
 public:
  explicit MainDocumentLink(qmMain& main) : main_(main) {}
  wxWindow* GetMainWindow() override { return &main_; }
  // The file being opened is fixed in the decrypt dialog.
  bool DecryptFile(const wxString& path, wxString& decrypted) override {
    return main_.DecryptFile(path, false, &decrypted);
  }
  // The parser reads the working file, where the document's text is.
  void ParseFile(qmDocument& doc) override {
    ContentParserInput input;
    input.startOffset = doc.GetBOMSize();
    input.path = doc.GetWorkingFile().GetPath();
    input.eolType = doc.GetEOLType();
    input.encoding = doc.GetEncoding();
    input.language = static_cast<int32_t>(doc.GetSyntaxFileType());
    main_.ParseFile(input);
  }
  void InitiateCFAnalysis(qmDocument& doc, bool includePanes) override {
    main_.InitiateCFAnalysis(&doc, includePanes);
  }
  bool HasRemotePlaceholder(const wxString& name, const wxString& account) override {
    return FindRemotePlaceholderTab(main_, name, account) != nullptr;
  }
  // The fetched file's editor tab takes the placeholder's place in its strip, and the placeholder
  // goes. When the swap cannot be made, the file opens in a tab of its own.
  qmDocument* ReplaceRemotePlaceholder(qmDocManager& manager, const wxString& localPath, const wxString& name,
                                       const wxString& account, long long line, long long column,
                                       bool& background) override {
    background = false;
    qmRemotePlaceholderMDIChildFrame* placeholder = FindRemotePlaceholderTab(main_, name, account);
    kor::AuiNotebook* book = main_.GetNotebook();
    const int selected = book ? book->GetSelection() : wxNOT_FOUND;
    const bool active = placeholder && selected != wxNOT_FOUND && book->GetPage(size_t(selected)) == placeholder;
    const long flags = qmDocManager::kRemote | qmDocManager::kSilent;
    wxDocument* made = placeholder ? manager.CreateDocument(localPath, flags | qmDocManager::kNoFrame) : nullptr;
    auto* doc = dynamic_cast<qmDocument*>(made);
    qmView* view = nullptr;
    if (doc)
      for (wxView* any : doc->GetViewsVector())
        if (auto* editorView = dynamic_cast<qmView*>(any))
          if (!editorView->GetChildFrame()) view = editorView;
    // The new tab takes the place and size of the page its strip shows (a placeholder behind
    // others was never laid out).
    wxRect place = placeholder ? placeholder->GetRect() : wxRect();
    kor::AuiTabCtrl* strip = nullptr;
    int index = -1;
    if (placeholder && book->FindTab(placeholder, &strip, &index) && strip && strip->GetActivePage() >= 0)
      if (wxWindow* shown = strip->GetPage(size_t(strip->GetActivePage())).window) place = shown->GetRect();
    auto* frame = view ? new qmViewChildFrame(doc, view, &main_, wxString(), false, place.GetSize()) : nullptr;
    if (!frame || !frame->GetSplitter() || !main_.SwapTabs(placeholder, frame)) {
      if (frame) frame->Destroy();
      if (doc) doc->DeleteAllViews();
      return manager.CreateDocumentAtLineColumn(localPath, line, column, flags, false, false);
    }
    // Hidden, the frame is laid out here: its panes take their size before the caret is put back.
    frame->SetSize(place);
    frame->Layout();
    frame->GetSplitter()->SizeWindows();
    view->OnCreateReplacingRemotePlaceholder(frame);
    main_.OpenDocAddView(view);
    placeholder->Close(true);
    background = !active;
    manager.GoToInLastView(doc, line, column, active);
    if (active) frame->Activate();
    return doc;
  }
  void ReportUnfetchedRemoteFile(const wxString& account, const wxString& remotePath,
                                 const wxString& message) override {
    main_.ReportUnfetchedRemoteFile(account, remotePath, message);
  }
  // A change inside a line: the analysis waits for the program to be idle a while.
  void InitiateCFAnalysisOnIdle(qmDocumentView& view) override {
    main_.InitiateCFAnalysisOnIdle(dynamic_cast<wxView*>(&view));
  }

 private:
  qmMain& main_;
};

class MainScriptHost : public CommonFuncsHost {
 public:
  explicit MainScriptHost(qmMain& main) : main_(main) {}

  std::vector<qmDocument*> GetEditorDocuments() const override {
    std::vector<qmDocument*> documents;
    if (qmDocManager* manager = main_.GetDocManager())
      for (wxDocument* doc : manager->GetDocumentsVector())
        if (auto* editorDoc = dynamic_cast<qmDocument*>(doc)) documents.push_back(editorDoc);
    return documents;
  }
  wxString GetDocumentPath(const qmDocument* document) const override {
    return document ? document->GetFilename() : wxString();
  }
  qmView* GetFirstQMView(qmDocument* document) const override {
    if (document)
      for (wxView* view : document->GetViewsVector())
        if (auto* editorView = dynamic_cast<qmView*>(view)) return editorView;
    return nullptr;
  }
  bool IsOutputPaneHidden() const override {
    wxAuiPaneInfo& pane = main_.GetAuiManager().GetPane(IDS_OUTPUT_WINDOW_ID);
    return !pane.IsOk() || !pane.IsShown();
  }
  void SetScriptShowStatus(bool show) override { main_.SetShowScriptStatus(show); }
  void ClearOutputWindow() override { main_.ClearOutputWindow(); }
  void OnOutputWinCopy() override { main_.OnOutputWinCopy(); }
  void ShowOutputWin(bool show) override { main_.ShowOutputWin(show); }
  void GetClipboardData(wxString& text) override { main_.GetClipboardData(text); }

 private:
  qmMain& main_;
};

}  // namespace

std::unique_ptr<qmMainWindowLink> qmMakeMainDocumentLink(qmMain& main) {
  return std::make_unique<MainDocumentLink>(main);
}

std::unique_ptr<CommonFuncsHost> qmMakeMainScriptHost(qmMain& main) {
  return std::make_unique<MainScriptHost>(main);
}
