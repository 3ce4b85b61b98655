// What a view does about its document's file on disk when it gains the focus (the file changed,
// was deleted, or became writable or read-only), and what each answer to a notice does. The
// document, its frames and the settings are reached through a small interface.
#pragma once
#include <wx/string.h>

// Notice ids; the id of a notice is also the id of the event that reports its button.
enum qmFileNoticeId {
  qmNoticeFileChanged = 10000,
  qmNoticeFileDeleted = 10001,
  qmNoticeSortRunning = 10002,
  qmNoticeNowWritable = 10003,
  qmNoticeNowReadOnly = 10004,
};

class qmFileNoticeDocument {
 public:
  virtual ~qmFileNoticeDocument() = default;
  virtual wxString Path() const = 0;
  virtual bool FileExists() const = 0;
  // Size or time differ from the last known ones (which are then recorded): reported once.
  virtual bool HasFileChangedOnDisk() = 0;
  // Became writable or read-only since last looked at: reported once.
  virtual bool HasFileAttributeChangedOnDisk() = 0;
  virtual bool IsWritableOnDisk() const = 0;
  // False for a new document that was never saved.
  virtual bool HasFileOfItsOwn() const = 0;
  virtual bool IsModified() const = 0;
  // The deleted file stays open: its deletion is not reported again.
  virtual bool KeptAlthoughDeleted() const = 0;
  virtual void SetKeptAlthoughDeleted() = 0;
  // The view's frame shows a notice already.
  virtual bool NoticeShown() const = 0;
  // Shows a notice in every frame of the document (frames with one already are skipped):
  // `before`, the path, `after`, then the question, with Yes and No.
  virtual void ShowNotice(int id, const wxString& before, const wxString& path, const wxString& after,
                          const wxString& question) = 0;
  virtual void HideNotices() = 0;
  virtual void ActivateFrame() = 0;
  // Reverts the document from disk keeping each pane's line and column.
  virtual void Reload(bool activate) = 0;
  // Closes the document: unmodified at once; modified through its normal close question.
  virtual void Close() = 0;
  virtual void SetReadOnly(bool readOnly, bool applyToFile) = 0;
  virtual void CancelSort() = 0;
  virtual void UpdateAllViews() = 0;
};

struct qmFileNoticeSettings {
  long autoFileChange = 1;  // 1 ask, 2 reload, else ignore changes of the contents
  bool makeChangedFilesActive = false;
  bool ignoreFileDelete = false;
  bool changeReadOnly = false;
};

// Checks the file (with `force` the contents count as changed) and shows the fitting notice
// or reloads. Returns the notice shown, 0 for none.
int qmCheckFileOnDisk(qmFileNoticeDocument& doc, bool force, const qmFileNoticeSettings& settings);
// Carries out the answer to notice `id` (`yes` for its Yes button).
void qmAnswerFileNotice(qmFileNoticeDocument& doc, int id, bool yes, const qmFileNoticeSettings& settings);
