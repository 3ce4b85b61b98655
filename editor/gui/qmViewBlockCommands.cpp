// The view's block comment and Base64 commands. Block comments wrap the selection in the
// language's block-comment opener and closer, or fall back to line comments when the selection
// already holds a genuine delimiter and the language does not nest them; removing takes the
// delimiters from a selection that begins and ends with them. Base64 replaces the selection by
// the encoding of its UTF-8 bytes, or by the text its Base64 content decodes to (the view's
// core does the work, through the working file for a selection beyond the segment). Every command
// is refused on a read-only document and in hex mode, and then records nothing for a macro.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <wx/utils.h>

#include "Generated/commandid.h"
#include "qmConversionProgressDialog.h"
#include "qmDocument.h"
#include "qmLangSyntax.h"
#include "qmTextCtrl.h"
#include "qmTextCtrlCore.h"
#include "qmView.h"

namespace {

struct BlockCommandRow {
  const char* handler;
  int recorded;
  std::function<void(qmView&)> run;
};

const std::vector<BlockCommandRow>& BlockCommandTable() {
  static const std::vector<BlockCommandRow> rows = {
      {"OnAddBlockComment", ID_ADD_BLOCK_COMMENT, [](qmView& v) { v.AddBlockComment(); }},
      {"OnRemoveBlockComment", ID_REMOVE_BLOCK_COMMENT, [](qmView& v) { v.RemoveBlockComment(); }},
      {"OnEncodeBase64", ID_EDIT_ENCODE64, [](qmView& v) { v.EncodeBase64(); }},
      {"OnDecodeBase64", ID_EDIT_DECODE64, [](qmView& v) { v.DecodeBase64(); }},
  };
  return rows;
}

// The language at the caret: the embedded one in a file of several languages, else the
// document's; -1 without one.
long long LanguageAtCaret(qmView& view) {
  qmDocument* doc = view.GetQMDocument();
  if (!doc) return -1;
  return view.GetMultiLangStat() >= 0 ? view.GetMultiLangStat() : doc->GetSyntaxFileType();
}

// The primary block-comment opener and closer of a language; empty where it has none.
void BlockDelimiters(long long lang, std::wstring& open, std::wstring& close) {
  const wchar_t *o = nullptr, *c = nullptr;
  long long ol = 0, cl = 0;
  qmLangSyntax::GetCommentString(lang, &o, &ol, &c, &cl, nullptr, nullptr, nullptr, nullptr);
  open = o && ol > 0 ? std::wstring(o, size_t(ol)) : std::wstring();
  close = c && cl > 0 ? std::wstring(c, size_t(cl)) : std::wstring();
}

}  // namespace

bool qmView::RunBlockCommand(const char* handler, wxCommandEvent&) {
  for (const BlockCommandRow& row : BlockCommandTable()) {
    if (std::strcmp(row.handler, handler) != 0) continue;
    qmDocument* doc = GetQMDocument();
    if (doc && !doc->IsReadOnly() && !IsHexMode()) {
      AddFunc(row.recorded, 0, 0, 0, 0, nullptr);
      row.run(*this);
    }
    if (qmTextCtrl* ctrl = GetTextCtrl()) ctrl->SetFocus();
    return true;
  }
  return false;
}

// ---- block comments ----

bool qmView::FindBlockOn(long long position, const wchar_t* opener, long long& found) {
  found = -1;
  if (!opener || !*opener) return false;
  const long long length = (long long)std::wcslen(opener);
  const long long start = std::max(0LL, position);
  const long long end = m_core.String2FilePos(start, length, opener);
  if (end <= start) return false;
  std::vector<wchar_t> text;
  const long long read = m_core.GetTextOnPane(m_core.ActivePane(), text, start, end);
  const long long n = std::min<long long>(read, (long long)text.size());
  if (n != length || !std::equal(opener, opener + length, text.begin())) return false;
  found = start;
  return true;
}

bool qmView::FindBlockOff(long long position, const wchar_t* closer, long long& found) {
  found = -1;
  if (!closer || !*closer) return false;
  const long long length = (long long)std::wcslen(closer);
  const long long bytes = m_core.String2FilePos(0, length, closer);
  if (bytes <= 0 || position - bytes < 0) return false;
  const long long start = position - bytes;
  std::vector<wchar_t> text;
  const long long read = m_core.GetTextOnPane(m_core.ActivePane(), text, start, position);
  const long long n = std::min<long long>(read, (long long)text.size());
  if (n != length || !std::equal(closer, closer + length, text.begin())) return false;
  found = start;
  return true;
}

bool qmView::CheckBlockComment(const wchar_t* line, long long limit) {
  qmDocument* doc = GetQMDocument();
  if (!doc || !line || limit < 1) return false;
  // The definitions are the document's own language's.
  const long long lang = doc->GetSyntaxFileType();
  qmCommentStruct cs;
  if (!qmLangSyntax::PreLoadCommentStruct(lang, cs)) return false;
  long long flags = 0;
  return qmTextCtrlCore::IsBlockCommentOn(line, &cs, limit, 0, &flags, nullptr, lang, GetTabStops()) > 0;
}

// Whether the delimiter at file position `position` (`length` characters of `delimiter`) stands
// as code on its line: an opener opens a block comment there, a closer ends one that an
// opener earlier on the line opened.
bool qmView::TestBlockComment(const wchar_t* delimiter, long long length, long long position, bool opener) {
  const unsigned pane = m_core.ActivePane();
  const long long lineStart = m_core.GetStartOfLineFilePosOnPane(pane, position);
  if (lineStart < 0 || lineStart > position) return false;
  const long long end = opener ? m_core.String2FilePos(position, length, delimiter) : position;
  if (end < position) return false;
  std::vector<wchar_t> line;
  const long long read = m_core.GetTextOnPane(pane, line, lineStart, end);
  const long long n = std::min<long long>(read, (long long)line.size());
  if (n < (opener ? length : 0)) return false;
  return CheckBlockComment(line.data(), n);
}

bool qmView::AddCharactersStartEnd(const wchar_t* opener, const wchar_t* closer) {
  qmDocument* doc = GetQMDocument();
  if (!doc || !opener || !closer) return false;
  const unsigned pane = m_core.ActivePane();
  const qmViewData& d = m_core.Data(pane);
  const long long S = std::min(d.selStart, d.selEnd), E = std::max(d.selStart, d.selEnd);
  const long long firstVisible = m_core.FileFirstVisLinePosOnPane(pane);
  const long long sizeBefore = m_core.GetFileSizeOnPane(pane);
  UndoGroup(true);
  if (S != E) doc->SaveUndo(this, UNDO_SELECTION, S, true, true, S, E, 0, 0);
  bool ok = m_core.ReplaceSelectOnPane(pane, opener, (long long)std::wcslen(opener), false, false, false, S, S, false,
                                       0, false);
  if (ok) {
    // After the selection as the opener has moved it.
    const long long at = E + (m_core.GetFileSizeOnPane(pane) - sizeBefore);
    ok = m_core.ReplaceSelectOnPane(pane, closer, (long long)std::wcslen(closer), false, false, false, at, at, false, 0,
                                    false);
  }
  UndoGroup(false);
  m_core.NewFilePosOnPane(pane, std::min(firstVisible, m_core.GetFileSizeOnPane(pane)), qmScreenTop, false, false, 0);
  return ok;
}

bool qmView::AddBlockComment() {
  qmDocument* doc = GetQMDocument();
  if (!doc || doc->IsReadOnly() || IsHexMode()) return false;
  const unsigned pane = m_core.ActivePane();
  m_core.ReleaseAllCaretsOnPane(pane);
  const long long lang = LanguageAtCaret(*this);
  if (lang < 0) return false;
  doc->UpdateFile();
  const qmViewData& d = m_core.Data(pane);
  const long long S = std::min(d.selStart, d.selEnd), E = std::max(d.selStart, d.selEnd);
  std::wstring O, C;
  BlockDelimiters(lang, O, C);
  if (O.empty() || C.empty()) return false;

  // A selection reaching beyond the pane's segment gets line comments.
  const long long size = m_core.GetFileSizeOnPane(pane);
  const bool wholeFile = m_core.GetFileStartPosOnPane(pane) <= m_core.BOMSize() && m_core.GetFileEndPosOnPane(pane) >= size;
  const bool inSegment = m_core.IsFilePosInSegmentOnPane(pane, S) &&
                         (m_core.IsFilePosInSegmentOnPane(pane, E) || E == m_core.GetFileEndPosOnPane(pane));
  if (!wholeFile && !inSegment) return AddComments();
  if (qmLangSyntax::NestComments(lang)) return AddCharactersStartEnd(O.c_str(), C.c_str());

  std::vector<wchar_t> selected;
  const long long read = m_core.GetTextOnPane(pane, selected, S, E);
  const long long n = std::min<long long>(read, (long long)selected.size());
  if (n <= 0) return AddComments();
  const std::wstring T(selected.data(), size_t(n));
  // A selection holding a delimiter that stands as code would break the comment around it.
  bool wrap = true;
  for (size_t at = 0;;) {
    const size_t o = T.find(O, at), c = T.find(C, at);
    if (o == std::wstring::npos && c == std::wstring::npos) break;
    const bool isOpener = o != std::wstring::npos && (c == std::wstring::npos || o <= c);
    const size_t k = isOpener ? o : c;
    const std::wstring& delimiter = isOpener ? O : C;
    const long long position = m_core.String2FilePos(S, (long long)k, T.data());
    if (position < S || TestBlockComment(delimiter.c_str(), (long long)delimiter.size(), position, isOpener)) {
      wrap = false;
      break;
    }
    at = k + delimiter.size();
    if (at >= T.size()) {
      wrap = false;
      break;
    }
  }
  return wrap ? AddCharactersStartEnd(O.c_str(), C.c_str()) : AddComments();
}

bool qmView::RemoveBlockComment() {
  qmDocument* doc = GetQMDocument();
  if (!doc || doc->IsReadOnly() || IsHexMode()) return false;
  const unsigned pane = m_core.ActivePane();
  m_core.ReleaseAllCaretsOnPane(pane);
  doc->UpdateFile();
  const qmViewData& d = m_core.Data(pane);
  const long long anchor = d.selAnchor, caret = d.caretPos;
  const long long S = std::min(d.selStart, d.selEnd), E = std::max(d.selStart, d.selEnd);
  const long long firstVisible = m_core.FileFirstVisLinePosOnPane(pane);
  const long long lang = LanguageAtCaret(*this);
  if (lang < 0) return false;
  std::wstring O, C;
  BlockDelimiters(lang, O, C);
  long long on = -1, off = -1;
  // The opener and the closer must be two delimiters, not one text read both ways.
  const bool found = !O.empty() && !C.empty() && FindBlockOn(S, O.c_str(), on) && FindBlockOff(E, C.c_str(), off) &&
                     off >= m_core.String2FilePos(on, (long long)O.size(), O.c_str());
  if (!found) {
    m_core.SetSelectPosOnPane(pane, anchor, caret, true, true, false, true, false);
    return RemoveComments();
  }
  UndoGroup(true);
  bool ok = m_core.ReplaceSelectOnPane(pane, nullptr, 0, false, false, false, off, E, false, 0, false);
  if (ok)
    ok = m_core.ReplaceSelectOnPane(pane, nullptr, 0, false, false, false, on,
                                    m_core.String2FilePos(on, (long long)O.size(), O.c_str()), false, 0, false);
  UndoGroup(false);
  m_core.SetSelectPosOnPane(pane, on, on, true, true, false, true, false);
  m_core.NewFilePosOnPane(pane, std::min(firstVisible, m_core.GetFileSizeOnPane(pane)), qmScreenTop, false, false, 0);
  return ok;
}

// ---- Base64 ----

bool qmView::ConvertSelectionBase64(bool encode) {
  if (!GetQMDocument()) return true;
  // A selection converted in chunks shows its progress after half a second, with Cancel.
  wxBusyCursor busy;
  qmConversionProgressDialog progress(GetChildFrame());
  qmConversionControl control;
  control.abortable = &progress;
  control.progress = &progress;
  return m_core.ConvertBase64OnPane(m_core.ActivePane(), encode, control);
}

bool qmView::EncodeBase64() { return ConvertSelectionBase64(true); }

bool qmView::DecodeBase64() { return ConvertSelectionBase64(false); }
