// Captions, names, the editor's arguments, path completion, side histories and the changed-file
// check of a text session.
#include "twSessionFiles.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "twAppHelpers.h"
#include "twSessionRecord.h"

namespace {

bool IsRemote(const wxString& path) {
  const wxString lower = path.Lower();
  return lower.StartsWith("ftp://") || lower.StartsWith("sftp://");
}

wxString ClearMarker() { return twAppHelpers::ClearHistoryMarker(); }

}  // namespace

wxString twGetTabName(const wxString& path) {
  wxString p = path;
  if (p.EndsWith("/")) p.RemoveLast();
  wxString name, ext;
  wxFileName::SplitPath(p, nullptr, &name, &ext, wxPATH_NATIVE);
  wxString result = ext.empty() ? name : name + "." + ext;
  if (result.length() > 513) result.Truncate(513);
  if (!result.empty()) return result;
  wxString whole = path;
  if (IsRemote(whole)) {
    const size_t scheme = whole.find("://");
    wxString rest = whole.substr(scheme + 3);
    while (rest.Replace("//", "/")) {
    }
    whole = whole.substr(0, scheme + 3) + rest;
  }
  wxString last;
  for (const wxString& piece : wxSplit(whole, '/', '\0'))
    if (!piece.empty()) last = piece;
  return last.empty() ? path : last;
}

wxString twCaptionPart(const wxString& path) {
  if (path.empty()) return wxString();
  wxString part = twGetTabName(path);
  if (part.StartsWith("|")) part.Remove(0, 1);
  if (part.EndsWith("|")) part.RemoveLast();
  return part;
}

wxString twTabCaption(const twSessionRecord& r) {
  const bool loaded[3] = {r.m_bPath1Given != 0, r.m_bPath2Given != 0, r.m_bPath3Given != 0};
  if (!loaded[0] && !loaded[1] && !loaded[2])
    return r.m_nCompareMode == 5 ? _("Binary(fast) Compare") : _("Text Compare");
  const wxString separator = _(" | ");
  wxString text;
  const wxString* paths[3] = {&r.m_szFileName1, &r.m_szFileName2, &r.m_szFileName3};
  for (int side = 0; side < 3; ++side) {
    if (!loaded[side] || paths[side]->empty()) continue;
    text += twCaptionPart(*paths[side]);
    if (side < 2 && loaded[side + 1]) text += separator;
  }
  return text;
}

void twTestNamesOnInitialUpdate(twSessionRecord& r, int sides) {
  wxString* paths[3] = {&r.m_szFileName1, &r.m_szFileName2, &r.m_szFileName3};
  for (int side = 0; side < 3; ++side) {
    wxString& p = *paths[side];
    if ((sides & (1 << side)) && !p.empty() && p.Contains("*?") && p.EndsWith("/")) p.RemoveLast();
  }
}

std::vector<wxString> twEditorArguments(int compareMode, const wxString& path1, const wxString& path2) {
  std::vector<wxString> args;
  if (compareMode != 3 && compareMode != 4) return args;
  if (!path1.empty()) args.push_back(path1);
  if (!path2.empty()) args.push_back(path2);
  return args;
}

int twCompleteFilename(wxString& path, const wxString& source) {
  if (path.empty() || source.empty()) return 0;
  const wxString lower = path.Lower();
  if (lower.StartsWith("http://") || lower.StartsWith("https://") || lower.StartsWith("www.")) return 0;
  if (!path.EndsWith("/")) return 0;
  const size_t slash = source.find('/');
  if (slash == wxString::npos || slash + 1 >= source.length()) return 0;
  path += source.substr(slash + 1);
  return 1;
}

bool twSideHistory::Contains(const wxString& path) const {
  for (auto* n = list_.GetHeadPosition(); n; n = n->next)
    if (n->value == path) return true;
  return false;
}

void twSideHistory::RemoveIgnoreCase(const wxString& path) {
  for (auto* n = list_.GetHeadPosition(); n; n = n->next)
    if (n->value.IsSameAs(path, false)) {
      list_.RemoveAt(n);
      return;
    }
}

void twSideHistory::RemoveHistoryTail() {
  if (list_.GetCount() != kTwSideHistoryEntries) return;
  const wxString removed = list_.RemoveTail();
  if (removed == ClearMarker()) {
    list_.RemoveTail();
    list_.AddTail(ClearMarker());
  }
}

int twSideHistory::InsertString(twHistoryCombo& combo, int position, const wxString& path) {
  const int found = combo.FindShown(combo.ShortForm(path));
  if (found >= 0) {
    combo.Delete(found);
    RemoveIgnoreCase(path);
  }
  if (path.empty()) return -1;
  RemoveHistoryTail();
  if (path == ClearMarker()) return -1;
  list_.AddHead(path);
  bool marker = false;
  if (list_.GetCount() == 1) {
    list_.AddTail(ClearMarker());
    marker = true;
  }
  const int index = combo.Insert(position, path);
  if (index < 0) return -1;
  if (marker) combo.Insert(position + 1, ClearMarker());
  combo.Select(index);
  return index;
}

int twSideHistory::InsertStringTail(twHistoryCombo& combo, int position, const wxString& path,
                                    bool skipCheck, bool append) {
  if (path.empty()) return -1;
  int found = -1;
  if (!skipCheck) {
    found = combo.FindShown(combo.ShortForm(path));
    if (path == ClearMarker()) return found;
  }
  if (found >= 0) {
    combo.Delete(found);
    RemoveIgnoreCase(path);
  }
  if (list_.GetCount() >= kTwSideHistoryEntries) list_.RemoveTail();
  list_.AddHead(path);
  return combo.Insert(append ? -1 : position, path);
}

int twSideHistory::AddMarkerAfterFill(twHistoryCombo& combo) {
  if (list_.GetCount() == 0) return -1;
  const wxString marker = ClearMarker();
  const int shown = combo.FindShown(combo.ShortForm(marker));
  if (Contains(marker)) return shown >= 0 ? shown : combo.Insert(-1, marker);
  if (list_.GetCount() >= kTwSideHistoryEntries) list_.RemoveTail();
  list_.AddTail(marker);
  return shown >= 0 ? shown : combo.Insert(-1, marker);
}

std::vector<int> twChangedFileSlots(twSessionRecord& r, int mode, bool compare, bool reloadAll,
                                    const std::function<bool(const wxString&, wxDateTime&)>& modified) {
  std::vector<int> slots;
  auto mark = [&slots](int slot) {
    for (int s : slots)
      if (s == slot) return;
    slots.push_back(slot);
  };
  const bool three = mode == 4 && r.m_bPath3Given;
  struct Side {
    const wxString& path;
    int given;
    wxDateTime& recorded;
  } sides[2] = {{r.m_szFileName1, r.m_bPath1Given, r.m_dtFile1}, {r.m_szFileName2, r.m_bPath2Given, r.m_dtFile2}};
  for (int s = 0; s < 2; ++s) {
    if (sides[s].path.empty() || !sides[s].given) continue;
    wxDateTime now;
    if (!modified(sides[s].path, now)) continue;  // a missing file marks nothing
    if (compare && (mode == 3 || mode == 4) && sides[s].recorded.IsValid() && now != sides[s].recorded) {
      if (s == 0) {
        mark(0);
        if (reloadAll && r.m_bPath2Given) mark(1);
        if (reloadAll && three) mark(2), mark(3);
      } else {
        mark(1);
        mark(2);
        if (reloadAll && r.m_bPath1Given) mark(0);
        if (reloadAll && three) mark(3);
      }
    }
    sides[s].recorded = now;
  }
  return slots;
}
