// The bookmarks of a view: the lists of its panes (shared or one per pane), toggling, adding in
// line order, the display names, moving from bookmark to bookmark, renaming, clearing, deleting
// every bookmarked line, and storing the lists per file in the configuration.
#pragma once

#include <vector>

#include <wx/string.h>

#include "ValueTextForms.h"

class qmViewCore;

// What the bookmarks need of the settings, the stored lists, the dialogs and the panes' gutters.
// The default answers as the default settings do and stores nothing; qmConfigBookmarkHost reads
// and stores through the configuration.
class qmBookmarkHost {
 public:
  virtual ~qmBookmarkHost() = default;
  // "Save Bookmarks", "Bookmark Prompt", "Bookmark Columns" ("Indepentdent Bookmarks" is the
  // view host's, so that the edits and the bookmarks agree on which list a pane uses).
  virtual bool SaveBookmarks() const { return true; }
  virtual bool BookmarkPrompt() const { return false; }
  virtual bool BookmarkColumns() const { return false; }
  // Stores a list under a file ("Bookmarks Alt" with `alt`), replacing an existing entry.
  virtual void StoreBookmarks(const wxString& file, bool alt, const std::vector<BOOKMARK>& list) {
    (void)file, (void)alt, (void)list;
  }
  // The bookmark name dialog, preset with `name`; false when cancelled.
  virtual bool AskBookmarkName(wxString& name, bool editing) { (void)name, (void)editing; return false; }
  // The edit-bookmarks dialog over a list; false when cancelled (the list is then unchanged).
  virtual bool EditBookmarkList(std::vector<BOOKMARK>& list) { (void)list; return false; }
  // The bookmark list pane of the main window.
  virtual void ShowBookmarkList() {}
  // A pane's gutter marks: one line on or off (false without a control), all off, repaint.
  virtual bool MarkLine(unsigned pane, long long line, bool on) { (void)pane, (void)line, (void)on; return false; }
  virtual void ClearMarks(unsigned pane, bool repaint) { (void)pane, (void)repaint; }
  virtual void RepaintGutter(unsigned pane) { (void)pane; }
};

// The settings and stored lists of the configuration object.
class qmConfigBookmarkHost : public qmBookmarkHost {
 public:
  bool SaveBookmarks() const override;
  bool BookmarkPrompt() const override;
  bool BookmarkColumns() const override;
  void StoreBookmarks(const wxString& file, bool alt, const std::vector<BOOKMARK>& list) override;
};

class qmViewBookmarks {
 public:
  static constexpr size_t kMaxBookmarks = 2000;

  qmViewBookmarks(qmViewCore& core, qmBookmarkHost& host) : core(core), host(host) {}

  // The list that applies to a pane: its own with independent bookmarks, else the first pane's.
  std::vector<BOOKMARK>& List(unsigned pane);
  std::vector<BOOKMARK>& List();

  // Toggles a bookmark on a line (-1: the line of the main selection's start). Always true.
  bool SetBookmark(long long line, const wxString* name = nullptr);
  // Adds a bookmark before the first one whose line is not smaller; the list's size before.
  size_t AddBookmark(long long line, long long column, const wxString& name, const wxString& text, bool update);
  // To the next or previous bookmark (index -1, wrapping around) or to bookmark `index`; false
  // in hex mode.
  bool GoToBookmark(bool forward, long long index, bool select);
  void ClearAllBookmarks();
  // Deletes every bookmarked line (each once, with its terminator) as one undo step.
  bool DeleteAllBookmarkedLine();
  bool EditBookmarks();
  void RightClickBookmark(long long line);
  void EditNameBMK(const wxString& name, long long line, long long column);
  void EditNameBMKOnPane(unsigned pane, const wxString& name, long long line, long long column);

  // Display texts.
  static wxString GetBookmarkDisplayName(const wxString& name, long long line);
  wxString GetBookmarkName(long long index, long long line);
  void GetBookmarkEditName(long long index, wxString& name);
  wxString GetBookmarkTextOnPane(unsigned pane, long long line, long long column);

  void SaveBookmarksOnPane(unsigned pane);
  // Marks in the pane's gutter every bookmark on a line of its segment; the last mark's result.
  bool UpdateBookmarksOnPane(unsigned pane, bool repaint);
  bool UpdateBookmarks(bool repaint);
  // Marks (or clears) a line: the active pane only with independent bookmarks, else every pane.
  bool SetBookmarkEC(long long line, bool on);
  void PaintBookmarks();

 private:
  // The caret's line (of the main selection's start) and its character offset in that line.
  void CaretLineColumn(unsigned pane, long long& line, long long& column);

  qmViewCore& core;
  qmBookmarkHost& host;
};
