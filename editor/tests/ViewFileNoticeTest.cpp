// What gaining the focus does about a file changed, deleted or made read-only on disk, and
// what each answer to the notice does, over a document that records the calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qmViewFileNotice.h"

namespace {

// Stands in for an open document and its frame so that the notice logic can run without a window
// or a real file. Each test sets the plain fields, passes the object to qmCheckFileOnDisk or
// qmAnswerFileNotice, then compares the notice id, the text or the joined call log. Queries answer
// from the fields. Actions append a word to calls, while showing a notice only sets notice and
// text, so a case can expect a notice together with an empty log.
struct NoticeDoc : qmFileNoticeDocument {
  wxString path = "/tmp/notes.txt";
  // The defaults describe a quiet state: the file is there, writable, unchanged and without
  // unsaved edits, so a test sets just what departs from that.
  bool exists = true, changed = false, attrChanged = false, writable = true, ownFile = true, modified = false;
  bool kept = false;
  int notice = 0;  // the notice shown, 0 none
  std::vector<std::string> calls;

  wxString Path() const override { return path; }
  bool FileExists() const override { return exists; }
  // Asking uses up the change: the flag is cleared as it is read, so a second check reports
  // nothing until a test sets changed again.
  bool HasFileChangedOnDisk() override {
    const bool was = changed;
    changed = false;
    return was;
  }
  bool HasFileAttributeChangedOnDisk() override {
    const bool was = attrChanged;
    attrChanged = false;
    return was;
  }
  bool IsWritableOnDisk() const override { return writable; }
  bool HasFileOfItsOwn() const override { return ownFile; }
  bool IsModified() const override { return modified; }
  bool KeptAlthoughDeleted() const override { return kept; }
  void SetKeptAlthoughDeleted() override { kept = true; }
  bool NoticeShown() const override { return notice != 0; }
  void ShowNotice(int id, const wxString& before, const wxString& p, const wxString& after,
                  const wxString& question) override {
    notice = id;
    // The space before the question is added here, so expected texts have it although neither
    // after nor question needs to carry it.
    text = before + p + after + " " + question;
  }
  void HideNotices() override {
    // Clearing the id makes NoticeShown false again, so a later check is not held back by a notice
    // already answered.
    notice = 0;
    calls.push_back("hide");
  }
  void ActivateFrame() override { calls.push_back("activate"); }
  void Reload(bool activate) override { calls.push_back(activate ? "reload+activate" : "reload"); }
  // The word depends on modified at the moment of the call, which lets a test tell a close with
  // unsaved edits from a plain one.
  void Close() override { calls.push_back(modified ? "close-asking" : "close"); }
  void SetReadOnly(bool ro, bool toFile) override {
    calls.push_back(std::string(ro ? "read-only" : "writable") + (toFile ? "+file" : ""));
  }
  void CancelSort() override { calls.push_back("cancel-sort"); }
  void UpdateAllViews() override { calls.push_back("update"); }
  wxString text;
};

// Keeps the order of the calls, so comparing the result also checks sequence: "reload" then "hide"
// gives "reload,hide", and no calls give an empty string.
std::string Joined(const std::vector<std::string>& calls) {
  std::string s;
  for (const std::string& c : calls) s += (s.empty() ? "" : ",") + c;
  return s;
}

}  // namespace

TEST(FileNotice, WhatGainingTheFocusShows) {
  struct Case {
    const char* name;
    bool exists, changed, attrChanged, writable, ownFile, modified, kept, shownBefore, force;
    // Filled by position, and {} takes the defaults. In the cases below a first value of 0 ignores
    // changes, 1 shows the notice, and 2 reloads without asking unless the document is modified.
    qmFileNoticeSettings settings;
    int notice;
    const char* calls;
  } cases[] = {
      {"contents changed", true, true, false, true, true, false, false, false, false, {}, 10000, ""},
      {"forced after a replace in files", true, false, false, true, true, false, false, false, true, {}, 10000, ""},
      {"nothing changed", true, false, false, true, true, false, false, false, false, {}, 0, ""},
      {"changed, frame busy", true, true, false, true, true, false, false, true, false, {}, 0, ""},
      {"changed, made active", true, true, false, true, true, false, false, false, false, {1, true}, 10000,
       "activate"},
      {"auto reload unmodified", true, true, false, true, true, false, false, false, false, {2}, 0, "reload"},
      {"auto reload modified asks", true, true, false, true, true, true, false, false, false, {2}, 10000, ""},
      {"changes ignored", true, true, false, true, true, false, false, false, false, {0}, 0, ""},
      {"deleted", false, false, false, true, true, false, false, false, false, {}, 10001, ""},
      {"deleted, kept before", false, false, false, true, true, false, true, false, false, {}, 0, ""},
      {"deleted, ignored", false, false, false, true, true, false, false, false, false, {1, false, true}, 0, ""},
      {"never saved", false, false, false, true, false, false, false, false, false, {}, 0, ""},
      // A document named after a file not made yet: its missing file has no attributes to change.
      {"never saved, named", false, false, true, false, false, false, false, false, false, {}, 0, ""},
      {"now read-only", true, false, true, false, true, false, false, false, false, {}, 10004, ""},
      {"now writable", true, false, true, true, true, false, false, false, false, {}, 10003, ""},
      {"changed and read-only: one notice", true, true, true, false, true, false, false, false, false, {}, 10000,
       ""},
  };
  for (const Case& t : cases) {
    NoticeDoc doc;
    doc.exists = t.exists;
    doc.changed = t.changed;
    doc.attrChanged = t.attrChanged;
    doc.writable = t.writable;
    doc.ownFile = t.ownFile;
    doc.modified = t.modified;
    doc.kept = t.kept;
    // A notice already up makes the frame busy. Its id differs from those the check itself is
    // expected to return, so the two can't be confused.
    doc.notice = t.shownBefore ? 10002 : 0;
    const int shown = qmCheckFileOnDisk(doc, t.force, t.settings);
    EXPECT_EQ(shown, t.notice) << t.name;
    // With a notice up beforehand the check returns 0 while the double still holds 10002, so the
    // two are compared only when it started with none.
    if (!t.shownBefore) EXPECT_EQ(doc.notice, t.notice) << t.name;
    EXPECT_EQ(Joined(doc.calls), t.calls) << t.name;
  }
}

TEST(FileNotice, TextsNameTheFile) {
  NoticeDoc doc;
  doc.changed = true;
  qmCheckFileOnDisk(doc, false, {});
  EXPECT_EQ(doc.text, "The file, /tmp/notes.txt, has changed on disk. Do you want to reload the file?");
  NoticeDoc gone;
  gone.exists = false;
  qmCheckFileOnDisk(gone, false, {});
  EXPECT_EQ(gone.text,
            "The file, /tmp/notes.txt, has been deleted or is no longer available. Do you want to keep the file open?");
}

TEST(FileNotice, DeletedFileReportedOnceAfterYes) {
  NoticeDoc doc;
  doc.exists = false;
  EXPECT_EQ(qmCheckFileOnDisk(doc, false, {}), 10001);
  // Answering yes also hides the notice, so the zeros expected below come from kept and not from a
  // notice still on show.
  qmAnswerFileNotice(doc, 10001, true, {});
  EXPECT_TRUE(doc.kept);
  for (int focus = 0; focus < 3; ++focus) EXPECT_EQ(qmCheckFileOnDisk(doc, false, {}), 0);
  // Back on disk and then changed, it is reported as changed.
  doc.exists = true;
  doc.changed = true;
  // kept is still true here, as nothing in the double resets it; it must silence only the report
  // of a missing file, not a later change.
  EXPECT_EQ(qmCheckFileOnDisk(doc, false, {}), 10000);
}

// The id is passed in directly and no notice is shown first, so each case checks the answer alone.
// Order matters in the expected strings: a deleted file's notice is hidden before the close,
// whereas a reload comes before the hide. Refusing read-only still hides and updates, and an
// unknown id does nothing.
TEST(FileNotice, Answers) {
  struct Case {
    const char* name;
    int id;
    bool yes, modified;
    qmFileNoticeSettings settings;
    const char* calls;
  } cases[] = {
      {"reload", 10000, true, false, {}, "reload,hide"},
      {"keep as it is", 10000, false, false, {}, "hide"},
      {"reload and activate", 10000, true, false, {1, true}, "reload+activate,hide"},
      {"deleted: keep open", 10001, true, false, {}, "hide"},
      {"deleted: close unmodified", 10001, false, false, {}, "hide,close"},
      {"deleted: close modified asks to save", 10001, false, true, {}, "hide,close-asking"},
      {"sort", 10002, true, false, {}, "cancel-sort"},
      {"writable", 10003, true, false, {}, "writable,hide,update"},
      {"writable, file too", 10003, true, false, {1, false, false, true}, "writable+file,hide,update"},
      {"read-only", 10004, true, false, {}, "read-only,hide,update"},
      {"read-only refused", 10004, false, false, {}, "hide,update"},
      {"unknown id", 9999, true, false, {}, ""},
  };
  for (const Case& t : cases) {
    NoticeDoc doc;
    doc.modified = t.modified;
    qmAnswerFileNotice(doc, t.id, t.yes, t.settings);
    EXPECT_EQ(Joined(doc.calls), t.calls) << t.name;
  }
}
