/*
 * Keeps bookmarks as line numbers and mirrors them in the panes' gutter marks and in the
 * configuration's per-file lists, both reached through the host. SetBookmark removes or adds on
 * the active pane's list, and AddBookmark does the insertion in line order. SaveBookmarksOnPane is
 * the one way to the stored lists and skips a modified document. UpdateBookmarksOnPane rebuilds
 * the marks from a list, so it has to run after a list has been replaced as a whole.
 */
#include "qmViewBookmarks.h"

#include <algorithm>
#include <set>

#include <wx/intl.h>

#include "Undoable.h"
#include "qmConfig.h"
#include "qmViewCore.h"

// ---- the configuration's settings and maps ----

bool qmConfigBookmarkHost::SaveBookmarks() const { return qmConfig::Instance()->saveBookmarks; }
bool qmConfigBookmarkHost::BookmarkPrompt() const { return qmConfig::Instance()->bookmarkPrompt; }
bool qmConfigBookmarkHost::BookmarkColumns() const { return qmConfig::Instance()->bookmarkColumns; }
void qmConfigBookmarkHost::StoreBookmarks(const wxString& file, bool alt, const std::vector<BOOKMARK>& list) {
  qmConfig* config = qmConfig::Instance();
  // A file without bookmarks keeps no entry.
  if (list.empty()) {
    if (alt)
      config->EraseBookmarksAltKey(file);
    else
      config->EraseBookmarksKey(file);
    return;
  }
  (alt ? config->bookmarksAlt : config->bookmarks)[file] = list;
}

// ---- lists ----

std::vector<BOOKMARK>& qmViewBookmarks::List(unsigned pane) { return core.BookmarksOf(pane); }
std::vector<BOOKMARK>& qmViewBookmarks::List() { return core.BookmarksOf(core.ActivePane()); }

// The column counts the characters read from the start of the caret's line up to the caret, so a
// tab counts as one. A caret at the line start, or a line start that is not found, gives 0, and a
// negative line is raised to 0.
void qmViewBookmarks::CaretLineColumn(unsigned pane, long long& line, long long& column) {
  const qmViewData& d = core.Data(pane);
  line = std::max(0LL, core.GetLineFromFilePosOnPane(pane, d.selStart, false));
  const long long lineStart = core.GetStartOfLineFilePosOnPane(pane, d.caretPos);
  column = 0;
  if (lineStart >= 0 && lineStart < d.caretPos) {
    std::vector<wchar_t> text;
    column = std::max(0LL, core.GetTextOnPane(pane, text, lineStart, d.caretPos));
  }
}

// Whether this adds or removes depends on the list alone: if the line has a bookmark, it is
// removed and `name` is ignored.
bool qmViewBookmarks::SetBookmark(long long line, const wxString* name) {
  const unsigned pane = core.ActivePane();
  if (line == -1) {
    long long column = 0;
    CaretLineColumn(pane, line, column);
  }
  std::vector<BOOKMARK>& list = List();
  bool removed = false;
  // The loop runs through the whole list because AddBookmark does not refuse a second bookmark on
  // the same line. After an erase `i` stays, since the next entry has moved into its place.
  for (size_t i = 0; i < list.size();) {
    if (list[i].line != line) {
      ++i;
      continue;
    }
    SetBookmarkEC(line, false);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    removed = true;
  }
  if (removed) {
    SaveBookmarksOnPane(pane);
    PaintBookmarks();
    return true;
  }
  // A passed name, even an empty one, skips the dialog; a null pointer asks only when the prompt
  // setting is on.
  if (name || !host.BookmarkPrompt()) {
    AddBookmark(line, -1, name ? *name : wxString(), wxString(), true);
    return true;
  }
  wxString entered;
  if (host.AskBookmarkName(entered, false)) {
    // A typed "a|b" is kept as "a:b", as in RightClickBookmark; a name passed by the caller is not
    // changed here.
    entered.Replace(wxT("|"), wxT(":"));
    AddBookmark(line, -1, entered, wxString(), true);
  }
  return true;
}

size_t qmViewBookmarks::AddBookmark(long long line, long long column, const wxString& name, const wxString& text,
                                    bool update) {
  const unsigned pane = core.ActivePane();
  std::vector<BOOKMARK>& list = List();
  const size_t before = list.size();
  // A full list is left alone. A successful insertion returns at most kMaxBookmarks - 1, so a
  // larger result means that nothing was added.
  if (before >= kMaxBookmarks) return before;
  BOOKMARK mark;
  mark.line = line;
  // Without the column setting the column is 0. With it, `update` takes the caret's column over
  // the passed one, and otherwise the passed column counts, a negative one becoming 0. Passing 7
  // without `update` stores 7.
  if (!host.BookmarkColumns()) {
    mark.column = 0;
  } else if (column < 0 || update) {
    long long caretLine = 0, caretColumn = 0;
    CaretLineColumn(pane, caretLine, caretColumn);
    mark.column = update ? caretColumn : 0;
  } else {
    mark.column = column;
  }
  mark.text = !text.empty() ? text : GetBookmarkTextOnPane(pane, line, mark.column);
  mark.name = name;
  auto at = std::find_if(list.begin(), list.end(), [line](const BOOKMARK& b) { return b.line >= line; });
  list.insert(at, mark);
  // Without `update` only the list changes, so a caller can add many bookmarks and then mark and
  // store them once.
  if (update) {
    if (core.IndependentBookmarks()) {
      if (host.MarkLine(pane, line, true)) PaintBookmarks();
      SaveBookmarksOnPane(pane);
    } else {
      // A shared list shows in each pane, so each gutter gets the mark. The store call then writes
      // the first pane's list whichever pane is passed.
      for (unsigned p : core.GetPaneIds()) {
        host.MarkLine(p, line, true);
        SaveBookmarksOnPane(p);
      }
      PaintBookmarks();
    }
  }
  return before;
}

bool qmViewBookmarks::GoToBookmark(bool forward, long long index, bool select) {
  const unsigned pane = core.ActivePane();
  long long caretLine = 0, caretColumn = 0;
  CaretLineColumn(pane, caretLine, caretColumn);
  if (core.Data(pane).hexMode) return false;
  const std::vector<BOOKMARK>& list = List();
  long long line = caretLine, column = caretColumn;
  if (!list.empty()) {
    const BOOKMARK* target = &list.front();
    // Any index outside the list, not just -1, falls through to the search by direction.
    if (index >= 0 && index < static_cast<long long>(list.size())) {
      target = &list[size_t(index)];
    } else {
      // The search does not rely on the list's order. With bookmarks on 5, 20 and 40 and the caret
      // on 20, forward gives 40 and backward 5; from 40 forward there is no candidate and `wrap`
      // gives 5. The strict comparisons skip the caret's own line, which is reached only by
      // wrapping, and let the first of several bookmarks on one line win.
      const BOOKMARK* candidate = nullptr;
      const BOOKMARK* wrap = nullptr;
      for (const BOOKMARK& b : list) {
        if (forward) {
          if (b.line > caretLine && (!candidate || b.line < candidate->line)) candidate = &b;
          if (!wrap || b.line < wrap->line) wrap = &b;
        } else {
          if (b.line < caretLine && (!candidate || b.line > candidate->line)) candidate = &b;
          if (!wrap || b.line > wrap->line) wrap = &b;
        }
      }
      target = candidate ? candidate : wrap;
    }
    line = target->line;
    column = host.BookmarkColumns() ? target->column : 0;
  } else if (!host.BookmarkColumns()) {
    // With no bookmarks and no column setting the caret still goes to the start of its line.
    column = 0;
  }
  if (line != caretLine || column != caretColumn) core.GoToLineColOnPane(pane, line, column, true, select, true);
  return true;
}

void qmViewBookmarks::ClearAllBookmarks() {
  core.Data(0).bookmarks.clear();
  core.Data(1).bookmarks.clear();
  for (unsigned p : core.GetPaneIds()) {
    host.ClearMarks(p, true);
    // A shared list is stored once, through pane 0. The lists are empty by now, so the
    // configuration host erases the file's entry instead of writing one.
    if (p == 0 || core.IndependentBookmarks()) SaveBookmarksOnPane(p);
  }
}

bool qmViewBookmarks::DeleteAllBookmarkedLine() {
  const unsigned pane = core.ActivePane();
  qmDocumentCore* doc = core.Document();
  if (!doc || doc->IsReadOnly()) return false;
  if (!core.host.UpdateFile()) return false;
  // Each bookmarked line once, from the last to the first, so that earlier offsets stay valid.
  std::set<long long> lines;
  for (const BOOKMARK& b : List()) lines.insert(b.line);
  const long long firstVisible = core.FileFirstVisLinePosOnPane(pane);
  // The group makes all deletions one undo step and must be closed again, which is why a failure
  // ends the loop through `ok` and does not return from inside it.
  core.SaveUndoGroup(true);
  bool ok = true;
  for (auto it = lines.rbegin(); it != lines.rend() && ok; ++it) {
    // The size is read again on each pass because the deletion before has shortened the file.
    const long long size = core.GetFileSizeOnPane(pane);
    const long long start = core.GetOffsetOfLineOnPane(pane, *it);
    if (start < 0 || start >= size) continue;  // beyond the end of the file
    // The line ends where the next one starts, so its terminator goes too; the last line has no
    // next one and ends at the file size.
    long long end = core.GetOffsetOfLineOnPane(pane, *it + 1);
    if (end < 0 || end > size) end = size;
    if (end <= start) continue;
    ok = core.ReplaceSelectOnPane(pane, nullptr, 0, false, false, false, start, end, false, 0, false);
  }
  core.SaveUndoGroup(false);
  // The old first visible position may lie past the end of the shortened file, hence the clamp.
  core.NewFilePosOnPane(pane, std::min(firstVisible, core.GetFileSizeOnPane(pane)), qmScreenTop, true, false, 0);
  ClearAllBookmarks();
  return ok;
}

bool qmViewBookmarks::EditBookmarks() {
  // The dialog works on a copy, so cancelling leaves the bookmarks as they were.
  std::vector<BOOKMARK> list = List();
  if (!host.EditBookmarkList(list)) return false;
  // Clearing comes first because it takes the old marks off the gutters and empties the lists;
  // after the assignment it would wipe the new list.
  ClearAllBookmarks();
  List() = list;
  UpdateBookmarks(true);
  host.ShowBookmarkList();
  return true;
}

void qmViewBookmarks::RightClickBookmark(long long line) {
  const std::vector<BOOKMARK>& list = List();
  auto found = line < 0 ? list.end()
                        : std::find_if(list.begin(), list.end(), [line](const BOOKMARK& b) { return b.line == line; });
  wxString name = found != list.end() ? found->name : wxString();
  // Name, column and `editing` are copied out before the dialog opens, so the iterator is not used
  // after it. The column goes along because EditNameBMKOnPane looks for line and column together.
  const long long column = found != list.end() ? found->column : -1;
  const bool editing = found != list.end();
  if (!host.AskBookmarkName(name, editing)) return;
  name.Replace(wxT("|"), wxT(":"));
  EditNameBMK(name, editing ? line : -1, column);
  host.ShowBookmarkList();
}

void qmViewBookmarks::EditNameBMK(const wxString& name, long long line, long long column) {
  EditNameBMKOnPane(core.ActivePane(), name, line, column);
}

void qmViewBookmarks::EditNameBMKOnPane(unsigned pane, const wxString& name, long long line, long long column) {
  for (BOOKMARK& b : List(pane))
    if (b.line == line && b.column == column) {
      b.name = name;
      break;
    }
  SaveBookmarksOnPane(pane);
}

// ---- display texts ----

namespace {
// Pads with spaces on the left: 42 in width 6 gets four. A longer number keeps its last digits,
// 1234567 becoming 234567, which also keeps the unsigned subtraction below from wrapping around.
wxString BookmarkRightAligned(long long value, size_t width) {
  wxString digits = wxString::Format("%lld", value);
  if (digits.size() > width) digits = digits.Right(width);
  return wxString(wxT(' '), width - digits.size()) + digits;
}
}  // namespace

wxString qmViewBookmarks::GetBookmarkDisplayName(const wxString& name, long long line) {
  wxString out = name;
  if (!name.empty()) out += wxT(", ");
  return out + _("Ln ") + BookmarkRightAligned(line + 1, 6);
}

wxString qmViewBookmarks::GetBookmarkName(long long index, long long line) {
  const std::vector<BOOKMARK>& list = List();
  const bool inList = index >= 0 && index < static_cast<long long>(list.size());
  const wxString name = inList ? list[size_t(index)].name : wxString();
  // A valid index takes the line of its bookmark; a negative index or an empty list takes the
  // passed line, raised to 0. With the column setting, the columns of all bookmarks on that line
  // are appended.
  long long used = 0;
  if (index >= 0 && !list.empty())
    used = inList ? list[size_t(index)].line : 0;
  else
    used = std::max(0LL, line);
  wxString out = GetBookmarkDisplayName(name, used);
  if (host.BookmarkColumns())
    for (const BOOKMARK& b : list)
      if (b.line == used) out += wxT(", ") + _("Col ") + BookmarkRightAligned(b.column, 5);
  return out;
}

// An index outside the list leaves `name` as the caller set it.
void qmViewBookmarks::GetBookmarkEditName(long long index, wxString& name) {
  const std::vector<BOOKMARK>& list = List();
  if (index >= 0 && index < static_cast<long long>(list.size())) name = list[size_t(index)].name;
}

wxString qmViewBookmarks::GetBookmarkTextOnPane(unsigned pane, long long line, long long column) {
  core.host.UpdateFile();
  long long offset = core.GetOffsetOfLineOnPane(pane, line);
  if (offset < 0) return wxString();
  const long long size = core.GetFileSizeOnPane(pane);
  std::vector<wchar_t> text;
  // Reading four positions per wanted character, 80000 in all, leaves room for encodings that use
  // up to four bytes each.
  const long long want = 20000;
  long long n = core.GetTextOnPane(pane, text, offset, std::min(size, offset + want * 4));
  long long from = 0;
  if (column > 0 && offset < size) from = std::min(n, column - 1);
  long long to = from;
  while (to < n && to - from < want && text[size_t(to)] != L'\n' && text[size_t(to)] != L'\r') ++to;
  long long a = from;
  while (a < to && (text[size_t(a)] == L' ' || text[size_t(a)] == L'\t')) ++a;
  std::wstring out(text.begin() + a, text.begin() + to);
  std::replace(out.begin(), out.end(), L'\t', L' ');
  // The cut comes after the leading blanks are dropped, so indentation uses up none of the 40
  // characters.
  if (out.size() > 40) out.resize(40);
  return wxString(out);
}

// ---- storing and marks ----

void qmViewBookmarks::SaveBookmarksOnPane(unsigned pane) {
  qmDocumentCore* doc = core.Document();
  // A modified document is not stored: its bookmarks count lines of the edited text, which the
  // file on disk does not have yet.
  if (!doc || doc->IsModified() || !host.SaveBookmarks()) return;
  if (pane != 0 && core.IndependentBookmarks())
    host.StoreBookmarks(doc->GetDiskFileName(), true, core.Data(pane).bookmarks);
  else
    host.StoreBookmarks(doc->GetDiskFileName(), false, core.Data(0).bookmarks);
}

bool qmViewBookmarks::UpdateBookmarksOnPane(unsigned pane, bool repaint) {
  bool result = false;
  const std::vector<BOOKMARK>& list = List(pane);
  // Bookmarks are kept by line: the segment's true numbers are needed to mark them.
  if (!list.empty() && core.SettleSegmentLinesOnPane(pane)) {
    // Reached only with a non-empty list, so whoever empties a list must clear the marks itself,
    // as ClearAllBookmarks does. No repaint is asked for here, as the one at the end covers it.
    host.ClearMarks(pane, false);
    const long long first = core.Data(pane).firstLineNumber;
    const long long last = core.Ctrl(pane) ? core.LastLineNumberOnPane(pane) : 0;
    for (const BOOKMARK& b : list)
      if (b.line >= first && b.line <= last) result = host.MarkLine(pane, b.line, true);
  }
  if (repaint) host.RepaintGutter(pane);
  return result;
}

bool qmViewBookmarks::UpdateBookmarks(bool repaint) { return UpdateBookmarksOnPane(core.ActivePane(), repaint); }

bool qmViewBookmarks::SetBookmarkEC(long long line, bool on) {
  if (core.IndependentBookmarks()) return host.MarkLine(core.ActivePane(), line, on);
  bool any = false;
  // The call stands before `|| any` so that a success in one pane does not short-circuit the
  // marking of the next.
  for (unsigned p : core.GetPaneIds()) any = host.MarkLine(p, line, on) || any;
  return any;
}

void qmViewBookmarks::PaintBookmarks() {
  host.RepaintGutter(core.ActivePane());
  // The other pane shows the same bookmarks only when the list is shared, and exists only in split
  // mode.
  if (!core.IndependentBookmarks() && core.SplitMode() != 0) host.RepaintGutter(core.GetInactivePaneId());
}
