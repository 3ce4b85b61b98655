// The main window starts sort runs: the documents of the run, a process of its own, the run's
// files in the session's temporary folder.
#include <wx/weakref.h>

#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmGNUSortData.h"
#include "qmMain.h"
#include "qmSortProcess.h"

bool qmMain::Sort(const qmGNUSortData& settings) {
  std::vector<qmDocument*> documents;
  if (qmDocManager* manager = dynamic_cast<qmDocManager*>(GetDocManager())) {
    if (settings.scope == 1) {
      for (wxDocument* doc : manager->GetDocumentsVector())
        if (auto* d = dynamic_cast<qmDocument*>(doc)) documents.push_back(d);
    } else if (auto* d = dynamic_cast<qmDocument*>(manager->GetCurrentDocument())) {
      documents.push_back(d);
    }
  }
  if (documents.empty()) return false;
  if (!ownSortRows_) ownSortRows_ = std::make_shared<qmSortMainProcessRows>(*this);
  // Rows set from outside outlive the window's runs; the window's own list is shared with them.
  std::shared_ptr<qmSortProcessRows> rows =
      sortRows_ ? std::shared_ptr<qmSortProcessRows>(sortRows_, [](qmSortProcessRows*) {}) : ownSortRows_;

  wxWeakRef<qmMain> self(this);
  // The results file, the script and a merge's output go where the session keeps its own files,
  // which the editor's end removes with whatever a run that never ended left there.
  auto* process = new qmSortProcess(settings, qmConfig::Instance()->TempPath(true), this, rows, [self]() {
    if (self) --self->runningSorts_;
  });
  if (!process->PreAction(documents) || !process->Start()) {
    delete process;
    return false;
  }
  ++runningSorts_;
  return true;
}
