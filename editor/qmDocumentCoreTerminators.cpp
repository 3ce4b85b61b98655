// Line-terminator conversions of the working file, made as replace-all passes directly in the
// file: to one terminator type for the whole file, and the CR LF wrapping of CR-terminated files
// around the external sort.
#include <climits>

#include "qmDocumentCore.h"
#include "qmFindTypes.h"
#include "qmUndoView.h"

bool qmDocumentCore::ReplaceAllInFile(qmUndoView* view, const wchar_t* find, const wchar_t* replace,
                                  bool withUndo, std::vector<long long>* positions) {
  FINDSTRUCT fs;
  fs.SetEncoding(encoding);
  fs.SetFindString(find);
  fs.SetReplaceString(replace);
  if (positions)
    for (long long p : *positions) fs.followed.push_back({p, qmFollowedPos::kKeepDistanceFromEnd});
  bool touched = false;
  const long long count =
      file.Replace(view, 0, LLONG_MAX, -1, 0, false, nullptr, false, fs, withUndo ? this : nullptr,
                   false, &touched, nullptr, UNDO_FLAG_RELOAD_FILE_STATE, -1);
  if (positions && count > 0)
    for (size_t i = 0; i < positions->size(); ++i) (*positions)[i] = fs.followed[i].pos;
  return count >= 0;
}

bool qmDocumentCore::ConvertLineTerminators(qmUndoView* view, qmFileEOL eol, bool withUndo,
                                            std::vector<long long>* positions) {
  UpdateFile();
  if (withUndo) SaveUndo(view, UNDO_GROUP_BEGIN, view ? view->GetFileSelEndPos(0) : 0, false, true, -1, -1, 0, 0);
  // Every terminator becomes LF first, then LF becomes the wanted one.
  bool ok = ReplaceAllInFile(view, L"\r\n", L"\n", withUndo, positions) &&
            ReplaceAllInFile(view, L"\r", L"\n", withUndo, positions);
  if (ok) {
    // The file now ends its lines with LF alone.
    qmFileEOL now = qmEOL_LF;
    if (eol == qmEOL_CR || eol == qmEOL_CRLF) {
      if (ReplaceAllInFile(view, L"\n", EOLText(eol), withUndo, positions))
        now = eol;
      else
        ok = false;
    } else if (eol != qmEOL_LF) {
      now = eolType;  // no such type: the file keeps LF and the type stays
    }
    eolType = now;
  }
  lineIndex.SetEOLType(int(eolType));
  // The lines after the first terminator replaced start at other bytes: the index is built
  // again from the file.
  lineIndex.ClearLineInfo();
  if (withUndo) SaveUndo(view, UNDO_GROUP_END, view ? view->GetFileSelEndPos(0) : 0, false, true, -1, -1, 0, 0);
  return ok;
}

void qmDocumentCore::AddLineFeedToCRFile() {
  qmUndoView* view = FirstView();
  if (view && view->IsSelectionActive(0)) return;
  if (eolType == qmEOL_CR) ReplaceAllInFile(view, L"\r", L"\r\n", false);
}

void qmDocumentCore::RemoveLineFeedFromCRFile() {
  qmUndoView* view = FirstView();
  // As the widening above, also for a document that has no view.
  if ((view && view->IsSelectionActive(0)) || eolType != qmEOL_CR) return;
  ReplaceAllInFile(view, L"\r\n", L"\r", false);
}
