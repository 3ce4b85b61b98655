// The main window's links to the documents and the script objects.
#include "qmMainLinks.h"

#include <wx/docview.h>

#include "CommonFuncs.h"
#include "qmContentParser.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmView.h"

namespace {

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
  void InitiateCFAnalysis(qmDocument& doc) override { main_.InitiateCFAnalysis(&doc, true); }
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
