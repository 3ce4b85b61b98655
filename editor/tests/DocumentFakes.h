// A document core over a real working file, with its services recorded for the tests.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "QmTest.h"
#include "qmDocumentCore.h"

class TestDocument : public qmDocumentCore {
 public:
  std::vector<wxString> messages;
  int fileUpdates = 0;
  bool selectionActive = false;
  struct Notice {
    long long start, end, sizeDelta;
  };
  std::vector<Notice> notices;
  // Where set, gives the spill of a whole-file command's new texts in place of the document's own.
  std::function<int()> makeSpill;

  bool Open(const std::string& path, qmFileEncoding enc = qmENCODING_UTF8, int bom = 0,
            qmFileEOL eol = qmEOL_LF) {
    return OpenWorkingFile(wxString::FromUTF8(path), enc, bom, eol, true, false);
  }

  using qmDocumentCore::bytesTextMin;
  using qmDocumentCore::keepRunFiles;
  using qmDocumentCore::keptFiles;
  using qmDocumentCore::recordUnitsMax;
  using qmDocumentCore::ReopenWorkingFile;
  using qmDocumentCore::multiReplaceLen;
  using qmDocumentCore::newTextTop;
  using qmDocumentCore::takeGivenOldText;
  using qmDocumentCore::undoEnd;
  using qmDocumentCore::undoPos;

  // The history as it stands: its records, the used part of both text stores and the change
  // marks' undo data, for comparing two histories byte for byte.
  struct History {
    std::vector<uint8_t> records;
    std::vector<wchar_t> oldTexts, newTexts;
    std::vector<LCIUndoInfo> marks;
    uint64_t marksTop = 0;
    int64_t pos = 0;
    bool operator==(const History& o) const {
      return records == o.records && oldTexts == o.oldTexts && newTexts == o.newTexts && marks == o.marks &&
             marksTop == o.marksTop && pos == o.pos;
    }
  };
  History TakeHistory() const {
    History h;
    h.records.assign(undoRecords.begin(), undoRecords.begin() + undoEnd);
    h.oldTexts.assign(oldTextStore.begin(), oldTextStore.begin() + oldTextTop);
    h.newTexts.assign(newTextStore.begin(), newTextStore.begin() + newTextTop);
    h.marks = lciUndoInfos;
    h.marksTop = lciUndoTop;
    h.pos = undoPos;
    return h;
  }

 protected:
  int MakeSpillFile() override { return makeSpill ? makeSpill() : qmDocumentCore::MakeSpillFile(); }
  void ShowAllocError(const wxString& m) override { messages.push_back(m); }
  void UpdateFile() override { ++fileUpdates; }
  bool AnySelectionActive() override { return selectionActive; }
  void NotifyDocumentChange(qmUndoView*, long long start, long long end, long long sizeDelta,
                            long long) override {
    notices.push_back({start, end, sizeDelta});
  }
};

using qmtest::FileSizeLimit;
