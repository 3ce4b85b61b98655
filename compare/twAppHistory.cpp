// The program-wide path history of the compare panes: merged from the sessions, handed to new
// sessions and kept in the configuration across runs.
#include <wx/intl.h>

#include "twAppHelpers.h"
#include "twConfig.h"

namespace {

constexpr int kStoredHistoryEntries = 50;

// The pair of settings that a block name selects; null members when it selects none.
struct HistorySettings {
  wxArrayString* paths = nullptr;
  int* count = nullptr;
};

HistorySettings Settings(int folderFlag, const wxString& blockName) {
  twConfig* c = twConfig::Instance();
  HistorySettings s;
  const wxString name = folderFlag ? blockName.BeforeLast('_') : blockName;
  if (folderFlag && !blockName.EndsWith("_dir")) return s;
  if (name == "m_slHistory1") {
    s.paths = folderFlag ? &c->historyDir1Paths_ : &c->historyFile1Paths_;
    s.count = folderFlag ? &c->historyDir1PathsCount_ : &c->historyFile1PathsCount_;
  } else if (name == "m_slHistory2") {
    s.paths = folderFlag ? &c->historyDir2Paths_ : &c->historyFile2Paths_;
    s.count = folderFlag ? &c->historyDir2PathsCount_ : &c->historyFile2PathsCount_;
  } else if (name == "m_slHistory3") {
    s.paths = folderFlag ? &c->historyDir3Paths_ : &c->historyFile3Paths_;
    s.count = folderFlag ? &c->historyDir3PathsCount_ : &c->historyFile3PathsCount_;
  }
  return s;
}

}  // namespace

wxString twAppHelpers::ClearHistoryMarker() { return _("<clear history>"); }

bool twAppHelpers::IsCompressed(const wxString& first, const wxString& second) {
  return !second.empty() && first.CmpNoCase(second) != 0;
}

void twAppHelpers::OnUseHistoryData(stHystoryParams* p, twSessionTabAccess* session) {
  if (!p) return;
  switch (p->request) {
    case 0:
      if (p->sessionList)
        SetHistoryDataFromSession(p->listNumber, p->folderFlag, p->sessionList, p->option,
                                  p->referencePath);
      break;
    case 1:
      if (p->sessionList)
        GetHistoryDataToSession(p->listNumber, p->sessionList, p->option, p->pathBox, session);
      break;
    case 2:
      RemoveFromHistory(p->listNumber, p->path, p->clearAll);
      if (p->clearAll && p->pathBox) p->pathBox->Clear();
      WriteHistory(true);
      break;
    default: break;
  }
}

void twAppHelpers::SetHistoryDataFromSession(int listNumber, int folderFlag,
                                             twxStringList* sessionList, int option,
                                             const wxString& referencePath) {
  std::lock_guard<std::recursive_mutex> lock(m_HistoryMutex);
  if (!sessionList || (listNumber != 1 && listNumber != 2)) return;
  twxStringList& history = HistoryList(listNumber);
  const wxString marker = ClearHistoryMarker();
  wxArrayString stored;
  for (twxStringList::Node* n = sessionList->GetHeadPosition(); n; n = n->next) {
    const wxString& entry = n->value;
    if (entry == marker || (option && IsCompressed(entry, referencePath))) continue;
    for (int k = 0; k < 2; ++k)
      if (twxStringList::Node* old = history.Find(entry)) history.RemoveAt(old);
    history.AddHead(entry);
    stored.Add(entry);
  }
  const HistorySettings s = Settings(folderFlag, wxString::Format("m_slHistory%d%s", listNumber,
                                                                 folderFlag ? "_dir" : ""));
  if (s.paths) {
    *s.paths = stored;
    *s.count = static_cast<int>(stored.size());
  }
}

void twAppHelpers::GetHistoryDataToSession(int listNumber, twxStringList* sessionList, int fill,
                                           twPathBox* pathBox, twSessionTabAccess* session) {
  std::lock_guard<std::recursive_mutex> lock(m_HistoryMutex);
  if (!sessionList || (listNumber != 1 && listNumber != 2)) return;
  sessionList->RemoveAll();
  const bool box = fill && pathBox && session;
  int inserted = 0;
  for (twxStringList::Node* n = HistoryList(listNumber).GetHeadPosition(); n; n = n->next) {
    if (box) {
      if (session->InsertStringTail(pathBox, listNumber, 0, n->value, true, false) >= 0) ++inserted;
    } else {
      sessionList->AddHead(n->value);
    }
  }
  if (box && inserted > 0) {
    const int items = pathBox->GetCount();
    const int position = std::min(inserted, items > 0 ? items - 1 : items);
    session->InsertStringTail(pathBox, listNumber, position, ClearHistoryMarker(), false, false);
  }
}

void twAppHelpers::RemoveFromHistory(int listNumber, const wxString& path, int clearAll) {
  std::lock_guard<std::recursive_mutex> lock(m_HistoryMutex);
  if (path.empty() && !clearAll) return;
  if (listNumber != 1 && listNumber != 2) return;
  twxStringList& history = HistoryList(listNumber);
  if (clearAll)
    history.RemoveAll();
  else if (twxStringList::Node* n = history.Find(path))
    history.RemoveAt(n);
}

void twAppHelpers::WriteHistory(bool flag) {
  std::lock_guard<std::recursive_mutex> lock(m_HistoryMutex);
  WriteHistoryBlock(0, &m_slHistory1, "m_slHistory1", flag);
  WriteHistoryBlock(0, &m_slHistory2, "m_slHistory2", flag);
  if (m_nHistoryWriteHolds > 0) {
    m_bHistoryWriteDue = true;
    return;
  }
  twConfig::Instance()->Flush();
}

void twAppHelpers::HoldHistoryWrites() {
  std::lock_guard<std::recursive_mutex> lock(m_HistoryMutex);
  ++m_nHistoryWriteHolds;
}

void twAppHelpers::ReleaseHistoryWrites() {
  std::lock_guard<std::recursive_mutex> lock(m_HistoryMutex);
  if (m_nHistoryWriteHolds == 0 || --m_nHistoryWriteHolds > 0 || !m_bHistoryWriteDue) return;
  m_bHistoryWriteDue = false;
  twConfig::Instance()->Flush();
}

void twAppHelpers::WriteHistoryBlock(int folderFlag, twxStringList* list,
                                     const wxString& blockName, bool flag) {
  if (!list) return;
  const int n = std::min(list->GetCount(), kStoredHistoryEntries);
  wxArrayString stored;
  int taken = 0;
  for (twxStringList::Node* node = list->GetTailPosition(); taken < n; ++taken) {
    if (!node) {
      if (!flag) break;
      continue;
    }
    // The marker only closes a path box; it is never stored.
    if (node->value != ClearHistoryMarker()) stored.Add(node->value);
    node = node->prev;
  }
  const HistorySettings s = Settings(folderFlag, blockName);
  if (!s.paths) return;
  *s.paths = stored;
  *s.count = static_cast<int>(stored.size());
}

void twAppHelpers::ReadHistory() {
  std::lock_guard<std::recursive_mutex> lock(m_HistoryMutex);
  ReadHistoryBlock(0, &m_slHistory1, "m_slHistory1");
  ReadHistoryBlock(0, &m_slHistory2, "m_slHistory2");
}

void twAppHelpers::ReadHistoryBlock(int folderFlag, twxStringList* list,
                                    const wxString& blockName) {
  if (!list) return;
  const HistorySettings s = Settings(folderFlag, blockName);
  list->RemoveAll();
  if (!s.paths) return;
  const int n = std::min(*s.count, static_cast<int>(s.paths->size()));
  for (int i = 0; i < n; ++i)
    if ((*s.paths)[i] != ClearHistoryMarker()) list->AddHead((*s.paths)[i]);
}
