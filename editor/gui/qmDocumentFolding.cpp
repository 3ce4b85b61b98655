// The document as the code-folding worker reads it: its working file and its panes.
#include "qmDocument.h"
#include "qmTextCtrlCore.h"
#include "qmViewPaneLocation.h"

wxString qmDocument::GetCFWorkingPath() const {
  return const_cast<qmDocument*>(this)->GetWorkingFile().GetPath();
}

std::vector<qmCFPaneFacts> qmDocument::GetCFPanes() {
  std::vector<qmCFPaneFacts> out;
  for (qmViewPaneLocation& where : GetViewPaneLocations(qmViewPaneLocation())) {
    qmCFPaneFacts facts;
    facts.control = dynamic_cast<qmTextCtrlCore*>(where.GetCtrl());
    facts.start = where.GetFileStartPos();
    facts.end = where.GetFileEndPos();
    facts.foldingEnabled = where.IsFoldingEnabled();
    out.push_back(facts);
  }
  return out;
}
