#include "qmViewFileNotice.h"

#include <wx/intl.h>

namespace {

void qmNoticeChanged(qmFileNoticeDocument& doc, int id) {
  doc.ShowNotice(id, _("The file, "), doc.Path(), _(", has changed on disk."), _("Do you want to reload the file?"));
}

}  // namespace

int qmCheckFileOnDisk(qmFileNoticeDocument& doc, bool force, const qmFileNoticeSettings& settings) {
  const wxString path = doc.Path();
  const bool exists = doc.FileExists();
  int shown = 0;
  if (exists && (force || doc.HasFileChangedOnDisk())) {
    // A silent reload would throw away unsaved edits: a modified document is asked instead.
    const bool ask = settings.autoFileChange == 1 || (settings.autoFileChange == 2 && doc.IsModified());
    if (ask && !doc.NoticeShown()) {
      if (settings.makeChangedFilesActive) doc.ActivateFrame();
      qmNoticeChanged(doc, qmNoticeFileChanged);
      shown = qmNoticeFileChanged;
    } else if (!ask && settings.autoFileChange == 2) {
      doc.Reload(settings.makeChangedFilesActive);
    }
  }
  if (!exists && !path.empty() && doc.HasFileOfItsOwn()) {
    if (doc.KeptAlthoughDeleted() || settings.ignoreFileDelete || doc.NoticeShown()) return shown;
    doc.ShowNotice(qmNoticeFileDeleted, _("The file, "), path, _(", has been deleted or is no longer available."),
                   _("Do you want to keep the file open?"));
    return qmNoticeFileDeleted;
  }
  // No file, no attributes to compare (a document named after a file not made yet).
  if (!exists) return shown;
  if (!doc.HasFileAttributeChangedOnDisk() || doc.NoticeShown()) return shown;
  const int id = doc.IsWritableOnDisk() ? qmNoticeNowWritable : qmNoticeNowReadOnly;
  qmNoticeChanged(doc, id);
  return id;
}

void qmAnswerFileNotice(qmFileNoticeDocument& doc, int id, bool yes, const qmFileNoticeSettings& settings) {
  switch (id) {
    case qmNoticeFileChanged:
      if (yes) doc.Reload(settings.makeChangedFilesActive);
      doc.HideNotices();
      break;
    case qmNoticeFileDeleted:
      doc.HideNotices();
      if (yes)
        doc.SetKeptAlthoughDeleted();
      else
        doc.Close();
      break;
    case qmNoticeSortRunning:
      doc.CancelSort();
      break;
    case qmNoticeNowWritable:
    case qmNoticeNowReadOnly:
      if (yes) doc.SetReadOnly(id == qmNoticeNowReadOnly, settings.changeReadOnly);
      doc.HideNotices();
      doc.UpdateAllViews();
      break;
    default:
      break;
  }
}
