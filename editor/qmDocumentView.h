// What the document needs of one of its editor views: the panes it shows (each addressed by a
// qmViewPaneLocation), its undo side, and the move of a pane's segment end when another pane
// wrote an edit that ends inside it. The editor view implements it beside the toolkit's view;
// the document finds its editor views among the toolkit's views by this interface.
#pragma once
#include <utility>
#include <vector>

#include "ValueTextForms.h"
#include "qmUndoView.h"
#include "qmViewPanes.h"

class qmDocumentView {
 public:
  virtual ~qmDocumentView() = default;
  // The ids of the panes the view shows (0, and 1 when split), in order.
  virtual std::vector<unsigned> GetPaneIds() const = 0;
  virtual qmViewPanes& Panes() = 0;
  virtual qmUndoView& UndoView() = 0;
  // Moves the end of the pane's segment by `delta` bytes (another pane's write changed the
  // bytes before it).
  virtual void MoveSegmentEndOnPane(unsigned pane, long long delta) = 0;
  // Moves the pane's whole segment (start and end) by `delta` bytes: an edit before it changed
  // the file's size.
  virtual void MoveSegmentOnPane(unsigned pane, long long delta) = 0;
  // The pane's text control replaces the characters from..to of its segment by `length`
  // characters of `text` and repaints; false when it could not (the pane is then reloaded). With
  // `moveCaret` the pane's caret and selection after `from` move with their characters.
  virtual bool ReplaceTextOnPane(unsigned pane, const wchar_t* text, long long length, long long from,
                                 long long to, bool moveCaret) = 0;
  // The pane that has the focus (0 or 1).
  virtual unsigned GetActivePaneId() const = 0;
  // The carets of the pane that keep a place across the rows for moves up and down: where each
  // stands in the file and that place. Given back, each caret standing at one of those places
  // keeps it again (a pane that read its segment anew has forgotten them).
  virtual std::vector<std::pair<long long, long long>> CaretGoalsOnPane(unsigned pane) {
    (void)pane;
    return {};
  }
  virtual void SetCaretGoalsOnPane(unsigned pane, const std::vector<std::pair<long long, long long>>& goals) {
    (void)pane, (void)goals;
  }
  // Applies every setting again (`reapply`: the encoding or the language changed).
  virtual void UpdateAllSettings(bool reapply) = 0;
  // Loads the bookmarks remembered for the file.
  virtual void LoadBookmark() = 0;

  // ---- the state remembered per file ----
  // 0: not split.
  virtual int GetSplitMode() const = 0;
  virtual bool IsBrowserView() const = 0;
  virtual bool GetWordWrapOnPane(unsigned pane) const = 0;
  virtual bool GetColumnModeOnPane(unsigned pane) const = 0;
  // The caret's selection position in the file.
  virtual long long GetFileSelPosOnPane(unsigned pane) const = 0;
  virtual std::vector<BOOKMARK> GetBookmarksVectorOnPane(unsigned pane) const = 0;
  virtual void SetBookmarkVectorOnPane(unsigned pane, const std::vector<BOOKMARK>& bookmarks) = 0;
  virtual void WordWrapOnPane(unsigned pane, bool on) = 0;
  virtual void EditColumnsOnPane(unsigned pane, bool on) = 0;
  virtual void EditHexOnPane(unsigned pane, bool on) = 0;
  virtual void SetSelectPosOnPane(unsigned pane, long long start, long long end) = 0;
  // Splits the view's frame and gives its second pane the state and bookmarks.
  virtual void SplitRestore(int splitMode, const FILESTATE& second, const std::vector<BOOKMARK>& bookmarks) = 0;
  // Turns the browser view on or off; true.
  virtual bool OnBrowserMode() = 0;

  // ---- the view's frame ----
  // The frame's message bar above the view: whether one is shown, showing one (buttons: 1 OK
  // and Cancel, 2 Yes and No, 4 Yes, No and Cancel, 8 Cancel; icons: 16 question, 32 error, 64
  // warning, 128 information; a pressed button reaches the view with the bar's id), hiding it.
  virtual bool HasNotification() const = 0;
  // The id of the bar shown, 0 when none is.
  virtual int NotificationId() const = 0;
  virtual void ShowNotification(const wxString& text1, const wxString& text2, const wxString& text3,
                                const wxString& text4, int id, int buttons, int icon) = 0;
  virtual void HideNotification() = 0;
  virtual void UpdateViewFrameTitle(const wxString& title) = 0;
  // Brings the view's frame to the front.
  virtual void ActivateFrame() = 0;

  // ---- saving ----
  // Removes trailing spaces from every line (before a save, when the settings ask for it).
  virtual void TrimTrailingSpaces() = 0;
  // The document was saved under a new name.
  virtual void OnSavedAs() = 0;
};
