// The view's side of files changed on disk: the check when it gains the focus, the notices in
// the frames of its document, and the answers to them, over the real document and settings.
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmView.h"
#include "qmViewFileNotice.h"

namespace {

qmFileNoticeSettings qmNoticeSettingsNow() {
  const qmConfig* cfg = qmConfig::Instance();
  qmFileNoticeSettings s;
  if (!cfg) return s;
  s.autoFileChange = cfg->autoFileChange;
  s.makeChangedFilesActive = cfg->makeChangedFilesActive;
  s.ignoreFileDelete = cfg->ignoreFileDelete;
  s.changeReadOnly = cfg->changeReadOnly;
  return s;
}

class qmViewNoticeDocument : public qmFileNoticeDocument {
 public:
  qmViewNoticeDocument(qmView& view, qmDocument& doc) : view_(view), doc_(doc) {}
  wxString Path() const override { return doc_.GetFilename(); }
  bool FileExists() const override { return !Path().empty() && wxFileName::FileExists(Path()); }
  bool HasFileChangedOnDisk() override { return doc_.HasFileChangedOnDisk(); }
  bool HasFileAttributeChangedOnDisk() override { return doc_.HasFileAttributeChangedOnDisk(); }
  bool IsWritableOnDisk() const override { return !doc_.GetLastReadOnlySetting(); }
  // A document named after a file that does not exist yet has none until its first save.
  bool HasFileOfItsOwn() const override { return !doc_.IsNew() && !doc_.IsNamedNew(); }
  bool IsModified() const override { return doc_.IsModified(); }
  bool KeptAlthoughDeleted() const override { return doc_.keptAlthoughDeleted; }
  void SetKeptAlthoughDeleted() override { doc_.keptAlthoughDeleted = true; }
  bool NoticeShown() const override { return view_.HasNotification(); }
  void ShowNotice(int id, const wxString& before, const wxString& path, const wxString& after,
                  const wxString& question) override {
    constexpr int kYesNo = 2, kWarning = 64;
    doc_.ShowNotificationInViews(before, path, after, question, id, kYesNo, kWarning);
  }
  void HideNotices() override { doc_.HideNotificationsInViews(); }
  void ActivateFrame() override { view_.ActivateFrame(); }
  void Reload(bool activate) override { doc_.ReloadFile(true, activate); }
  void Close() override {
    // An unmodified document closes at once. A modified one goes through the normal close
    // question, so its edits can still be saved under another name.
    if (!doc_.IsModified()) {
      doc_.UpdateFile();
      doc_.Modify(false);
    }
    qmDocument* doc = &doc_;
    if (wxDocManager* manager = wxDocManager::GetDocumentManager())
      manager->CallAfter([manager, doc] {
        if (manager->GetDocuments().Member(doc)) manager->CloseDocument(doc);
      });
  }
  void SetReadOnly(bool readOnly, bool applyToFile) override {
    if (applyToFile) doc_.SetFileAttribute(Path(), readOnly ? 2u : 1u);
    doc_.SetReadOnly(readOnly, false);
  }
  void CancelSort() override { doc_.CancelSort(); }
  void UpdateAllViews() override { doc_.UpdateAllViews(); }

 private:
  qmView& view_;
  qmDocument& doc_;
};

}  // namespace

void qmView::HandleFileHasChanged(bool force) {
  auto* doc = dynamic_cast<qmDocument*>(GetDocument());
  if (!doc || !GetChildFrame() || doc->IsRemote()) return;
  if (auto* manager = dynamic_cast<qmDocManager*>(wxDocManager::GetDocumentManager()))
    if (!manager->OkToDetectFileChanges()) return;
  qmViewNoticeDocument notices(*this, *doc);
  qmCheckFileOnDisk(notices, force, qmNoticeSettingsNow());
}

void qmView::OnNotificationEvent(wxCommandEvent& event) {
  auto* doc = dynamic_cast<qmDocument*>(GetDocument());
  if (!doc) return;
  qmViewNoticeDocument notices(*this, *doc);
  qmAnswerFileNotice(notices, event.GetId(), event.GetInt() == wxID_YES, qmNoticeSettingsNow());
}

void qmView::ShowNotification(const wxString& text1, const wxString& text2, const wxString& text3,
                              const wxString& text4, int id, int buttons, int icon) {
  if (m_noticeId != 0) return;
  m_noticeId = id;
  FrameLink().ShowNotification(this, text1, text2, text3, text4, id, buttons, icon);
}

void qmView::HideNotification() {
  if (m_noticeId == 0) return;
  m_noticeId = 0;
  FrameLink().HideNotification(this);
}
