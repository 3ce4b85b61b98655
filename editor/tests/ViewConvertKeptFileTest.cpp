// Whole-file commands whose history keeps the old working file instead of copies of the texts
// they replaced, and their new texts in a spill beside it: every session of commands, edits,
// undo, redo and saves leaves the same bytes on disk as the history that copies them; a kept file
// or spill that another program changed is never read (the step is refused, the file left as it
// is), and a file with other links is not kept.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ViewEditFakes.h"
#include "korFileIO.h"
#include "korSafeFile.h"
#include "qmMultiReplaceBlock.h"
#include "qmUndoKeptFiles.h"

using namespace std::string_literals;

namespace {

// More than two 1,024,000-character chunks of lines with tabs, blanks at their ends, lower-case
// letters, characters of two to four bytes, a 0 and bytes that are no UTF-8.
std::string KeptFileText() {
  const std::string pieces[] = {"ab\tcd ", "\xd0\xbf\xd1\x80 x", "\t\xe2\x82\xac q", "\0"s, "\xff", "Word\t\t",
                                "  \xf0\x9f\x98\x80 ", "tail  "};
  std::string text;
  for (unsigned i = 0; text.size() < 2300000; ++i) {
    text += pieces[(i * 5 + i / 7) % 8];
    if (i % 9 == 8) text += i % 4 ? "\n" : "\r\n";
  }
  return text + "last line\t ";
}

// One step of a session, done the same way to each document.
struct KeptStep {
  const char* name;
  std::function<void(EditFixture&, const std::string& path)> run;
};

// Writes the text as `path` and opens it, the history keeping old files or not.
bool KeptOpen(EditFixture& f, const std::string& path, const std::string& text, bool keep) {
  qmtest::WriteFile(path, text);
  f.doc.keepRunFiles = keep;
  return f.Open(path, qmENCODING_UTF8, 0, qmEOL_LF);
}

void KeptSelectAll(EditFixture& f) { f.Core().SetSelectPosOnPane(0, 0, f.doc.GetFileSize(), true, false, false, true, true); }

const KeptStep kUpper{"upper case", [](EditFixture& f, const std::string&) {
                        KeptSelectAll(f);
                        EXPECT_TRUE(f.Core().ConvertCase(qmCMD_UPPER_CASE));
                      }};
const KeptStep kTabs{"tabs to spaces", [](EditFixture& f, const std::string&) {
                       EXPECT_EQ(f.Core().ConvertTabsSpaces(qmCMD_TABS_TO_SPACES), qmConversionOutcome::Converted);
                     }};
const KeptStep kTrim{"trim", [](EditFixture& f, const std::string&) {
                       EXPECT_EQ(f.Core().TrimSpacesReturns(qmCMD_TRIM_TRAILING_SPACES), qmConversionOutcome::Converted);
                     }};
const KeptStep kLower{"lower case", [](EditFixture& f, const std::string&) {
                        KeptSelectAll(f);
                        EXPECT_TRUE(f.Core().ConvertCase(qmCMD_LOWER_CASE));
                      }};
// Ten bytes from the start of a line, so that no character is cut.
const KeptStep kEdit{"edit", [](EditFixture& f, const std::string& path) {
                       ASSERT_TRUE(f.Host().UpdateFile());
                       const long long at = (long long)qmtest::ReadFile(path).find('\n', 1000) + 1;
                       f.Core().SetSelectPosOnPane(0, at, at + 10, true, false, false, true, true);
                       EXPECT_TRUE(f.Core().PasteSelect(L"new\ttext\n", 9));
                     }};
const KeptStep kEditNearEnd{"edit near the end", [](EditFixture& f, const std::string&) {
                              const long long at = f.doc.GetFileSize() - 5;
                              f.Core().SetSelectPosOnPane(0, at, at, true, false, false, true, true);
                              EXPECT_TRUE(f.Core().PasteSelect(L"ab\tc", 4));
                            }};
const KeptStep kUndo{"undo", [](EditFixture& f, const std::string&) { f.doc.RestoreUndo(f.Undo()); }};
const KeptStep kRedo{"redo", [](EditFixture& f, const std::string&) { f.doc.EditRedo(f.Undo()); }};
// A save that puts a new file in the old one's place (as a safe write does), the document
// going on with the new file.
const KeptStep kSaveReplacing{"save replacing the file", [](EditFixture& f, const std::string& path) {
                                EXPECT_TRUE(f.Host().UpdateFile());
                                const std::string bytes = qmtest::ReadFile(path);
                                EXPECT_TRUE(kor::WriteFileReplacing(wxString::FromUTF8(path), bytes.data(), bytes.size()));
                                EXPECT_TRUE(f.doc.ReopenWorkingFile());
                                f.doc.UndoFileSave();
                              }};

// A file system with room to keep the working file (twice its size) but not for a spill beside
// it as well: a spill, empty when it asks, is given no room.
long long KeptRoomWithoutSpill(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? (long long)st.st_size * 5 / 2 : 0;
}

struct KeptSession {
  const char* name;
  std::vector<KeptStep> steps;
  bool tempCopy;
};

// Runs the steps on a document whose history keeps old files and on one that copies the texts,
// over the same bytes; after each step both files hold the same bytes.
void KeptRunSession(const std::string& dir, const KeptSession& s, const std::string& text) {
  EditFixture kept, copied;
  const std::string keptPath = dir + "/kept.txt", copiedPath = dir + "/copied.txt";
  qmtest::WriteFile(keptPath, text);
  qmtest::WriteFile(copiedPath, text);
  kept.doc.openAsTempCopy = copied.doc.openAsTempCopy = s.tempCopy;
  copied.doc.keepRunFiles = false;
  ASSERT_TRUE(kept.Open(keptPath, qmENCODING_UTF8, 0, qmEOL_LF));
  ASSERT_TRUE(copied.Open(copiedPath, qmENCODING_UTF8, 0, qmEOL_LF));
  for (EditFixture* f : {&kept, &copied}) {
    qmViewTypeSettings settings;
    settings.tabStops = {4};
    f->Core().ApplyTypeSettingsOnPane(0, settings);
  }
  bool keptAny = false;
  for (size_t i = 0; i < s.steps.size(); ++i) {
    SCOPED_TRACE(std::to_string(i) + ": " + s.steps[i].name);
    s.steps[i].run(kept, keptPath);
    s.steps[i].run(copied, copiedPath);
    ASSERT_TRUE(kept.Host().UpdateFile());
    ASSERT_TRUE(copied.Host().UpdateFile());
    ASSERT_TRUE(qmtest::ReadFile(keptPath) == qmtest::ReadFile(copiedPath)) << "the files differ";
    // (A kept history joins the entries of more lines; the lines it marks are the same.)
    EXPECT_EQ(EditMarkedLines(kept), EditMarkedLines(copied)) << "the change marks differ";
    EXPECT_EQ(kept.doc.undoPos, copied.doc.undoPos);
    EXPECT_EQ(kept.doc.undoEnd > 0, copied.doc.undoEnd > 0);
    EXPECT_TRUE(copied.doc.keptFiles.Empty());
    keptAny = keptAny || !kept.doc.keptFiles.Empty();
    EXPECT_TRUE(kept.doc.messages.empty() && copied.doc.messages.empty());
  }
  EXPECT_TRUE(keptAny) << "no old file was kept";
}

}  // namespace

TEST(ViewConvertKeptFile, SessionsLeaveTheBytesOfTheHistoryThatCopiesTheTexts) {
  const std::string text = KeptFileText();
  const KeptSession sessions[] = {
      {"one command taken back and made again", {kUpper, kUndo, kRedo, kUndo, kRedo}, false},
      {"commands in a row, all taken back and made again",
       {kUpper, kTabs, kTrim, kUndo, kUndo, kUndo, kRedo, kRedo, kRedo, kUndo, kUndo},
       false},
      {"mixed with edits", {kEdit, kTabs, kEditNearEnd, kUpper, kEdit, kUndo, kUndo, kUndo, kRedo, kRedo, kEdit, kUndo},
       false},
      {"an edit after undo drops the redo steps", {kUpper, kTabs, kUndo, kEdit, kUndo, kUndo, kRedo, kRedo}, false},
      {"saved after the command, then taken back", {kUpper, kSaveReplacing, kUndo, kRedo, kSaveReplacing, kUndo}, false},
      {"saved between commands", {kTabs, kSaveReplacing, kLower, kSaveReplacing, kUndo, kUndo, kRedo, kRedo}, false},
      {"a working copy (an unsaved document)", {kUpper, kEdit, kTrim, kUndo, kUndo, kUndo, kRedo, kRedo, kRedo}, true},
  };
  const std::string dir = qmtest::MakeTempDir("view-convert-kept");
  // The new texts written to a spill beside the kept file, and held in memory where the file
  // system has room for the kept file but not for a spill as well.
  long long (*const real)(int) = qmUndoKeptFiles::freeSpaceOf;
  for (bool spill : {true, false}) {
    SCOPED_TRACE(spill ? "spilled" : "held in memory");
    if (!spill) qmUndoKeptFiles::freeSpaceOf = KeptRoomWithoutSpill;
    for (const KeptSession& s : sessions) {
      SCOPED_TRACE(s.name);
      KeptRunSession(dir, s, text);
    }
    qmUndoKeptFiles::freeSpaceOf = real;
  }
}

// Where the history keeps the old file, the new texts of the command lie in a spill beside it:
// the record in memory holds its entries and their change marks but not the texts, unless the
// file system has no room for the spill; either way undo and redo give back each side.
TEST(ViewConvertKeptFile, TheNewTextsLieInASpillNotInTheHistorysMemory) {
  const std::string dir = qmtest::MakeTempDir("view-convert-spill");
  const std::string text = KeptFileText();
  const long long size = (long long)text.size();
  long long (*const real)(int) = qmUndoKeptFiles::freeSpaceOf;
  for (const KeptStep& step : {kUpper, kTabs}) {
    SCOPED_TRACE(step.name);
    long long held[2] = {0, 0};  // the record's bytes with a spill and without
    for (bool room : {true, false}) {
      SCOPED_TRACE(room ? "room for a spill" : "no room for a spill");
      qmUndoKeptFiles::freeSpaceOf = room ? real : KeptRoomWithoutSpill;
      const std::string path = dir + "/f.txt";
      EditFixture f;
      ASSERT_TRUE(KeptOpen(f, path, text, true));
      step.run(f, path);
      ASSERT_EQ(f.doc.keptFiles.Count(), 1u);
      held[room ? 0 : 1] = f.doc.newTextTop * (long long)sizeof(wchar_t);
      ASSERT_TRUE(f.Host().UpdateFile());
      const std::string converted = qmtest::ReadFile(path);
      ASSERT_FALSE(converted == text);
      for (int round = 0; round < 2; ++round) {
        kUndo.run(f, path);
        ASSERT_TRUE(f.Host().UpdateFile());
        EXPECT_TRUE(qmtest::ReadFile(path) == text) << "undo " << round;
        kRedo.run(f, path);
        ASSERT_TRUE(f.Host().UpdateFile());
        EXPECT_TRUE(qmtest::ReadFile(path) == converted) << "redo " << round;
      }
      EXPECT_TRUE(f.doc.messages.empty());
    }
    qmUndoKeptFiles::freeSpaceOf = real;
    // Nearly every line changes: the new texts come to more than half the file. Upper case
    // changes each line from its first letter to its last, so its entries hold long texts, all
    // spilled; tabs to spaces changes short stretches, of which the shortest stay.
    EXPECT_GT(held[1], size / 2) << "the record without a spill lost the new texts";
    if (step.name == kUpper.name)
      EXPECT_LT(held[0], size / 16) << "the record with a spill holds the new texts";
    else
      EXPECT_LT(held[0], held[1] * 9 / 10) << "the record with a spill holds the new texts";
  }
}

// A spill that takes no bytes (its disk full, say): the command is done and keeps its history,
// since its new texts are written to the spill only when it is undone; that undo is refused with
// a message that says what failed (not that memory ran out or that another program changed the
// kept file), and the file and the history stay as they were.
TEST(ViewConvertKeptFile, ASpillThatCannotBeWrittenRefusesTheUndoAndSaysSo) {
  const std::string dir = qmtest::MakeTempDir("view-convert-spill-fails");
  const std::string text = KeptFileText();
  const std::string refusing = dir + "/refusing.txt";
  qmtest::WriteFile(refusing, "as it was");
  // Upper case spills more than a writer's buffer, tabs to spaces less.
  for (const KeptStep& step : {kUpper, kTabs}) {
    SCOPED_TRACE(step.name);
    EditFixture f;
    const std::string path = dir + "/f.txt";
    bool asked = false;
    f.doc.makeSpill = [&] {
      asked = true;
      return ::open(refusing.c_str(), O_RDONLY | O_CLOEXEC);  // every write to it fails
    };
    ASSERT_TRUE(KeptOpen(f, path, text, true));
    step.run(f, path);
    ASSERT_TRUE(f.Host().UpdateFile());
    EXPECT_TRUE(asked);
    const std::string converted = qmtest::ReadFile(path);
    EXPECT_FALSE(converted == text);
    EXPECT_TRUE(f.doc.messages.empty());
    const long long undoEnd = f.doc.undoEnd;
    EXPECT_GT(undoEnd, 0);
    // Tried twice: the step stays where it could not be played back.
    for (int attempt = 1; attempt <= 2; ++attempt) {
      kUndo.run(f, path);
      ASSERT_TRUE(f.Host().UpdateFile());
      EXPECT_TRUE(qmtest::ReadFile(path) == converted) << "the file after a refused undo";
      ASSERT_EQ(f.doc.messages.size(), size_t(attempt));
      EXPECT_EQ(f.doc.messages.back(), wxString(qmDocumentCore::kSpillFillMessage));
      EXPECT_EQ(f.doc.undoEnd, undoEnd);
      EXPECT_EQ(f.doc.keptFiles.Count(), 1u);
    }
    EXPECT_EQ(qmtest::ReadFile(refusing), "as it was");
  }
}

// What the history keeps: one old file for each command still in it, none once the steps are
// dropped or the history is cleared, and none for a file with another link (rewritten in
// place, so the old bytes would not stay).
TEST(ViewConvertKeptFile, OldFilesAreHeldOnlyWhileTheirStepsAre) {
  const std::string dir = qmtest::MakeTempDir("view-convert-kept-count");
  const std::string path = dir + "/f.txt";
  qmtest::WriteFile(path, KeptFileText());
  EditFixture f;
  ASSERT_TRUE(f.Open(path, qmENCODING_UTF8, 0, qmEOL_LF));
  kUpper.run(f, path);
  kTabs.run(f, path);
  EXPECT_EQ(f.doc.keptFiles.Count(), 2u);
  kUndo.run(f, path);
  EXPECT_EQ(f.doc.keptFiles.Count(), 2u) << "a step that can be made again keeps its file";
  kEdit.run(f, path);
  EXPECT_EQ(f.doc.keptFiles.Count(), 1u) << "the dropped redo step's file is let go";
  f.doc.ClearUndo(true);
  EXPECT_EQ(f.doc.keptFiles.Count(), 0u);

  // A command on a small part of the file takes copies of it.
  ASSERT_TRUE(f.Host().UpdateFile());
  const std::string whole = qmtest::ReadFile(path);
  const long long from = (long long)whole.find('\n', 100) + 1, to = (long long)whole.find('\n', 100000) + 1;
  f.Core().SetSelectPosOnPane(0, from, to, true, false, false, true, true);
  ASSERT_TRUE(f.Core().ConvertCase(qmCMD_UPPER_CASE));
  EXPECT_EQ(f.doc.keptFiles.Count(), 0u);
  kUndo.run(f, path);
  ASSERT_TRUE(f.Host().UpdateFile());
  EXPECT_TRUE(qmtest::ReadFile(path) == whole);

  // With a second link the command takes copies, and the other name sees the new bytes.
  const std::string linked = dir + "/linked.txt";
  ASSERT_EQ(::link(path.c_str(), linked.c_str()), 0);
  const std::string before = qmtest::ReadFile(path);
  kUpper.run(f, path);
  EXPECT_EQ(f.doc.keptFiles.Count(), 0u);
  ASSERT_TRUE(f.Host().UpdateFile());
  EXPECT_TRUE(qmtest::ReadFile(linked) == qmtest::ReadFile(path));
  kUndo.run(f, path);
  ASSERT_TRUE(f.Host().UpdateFile());
  EXPECT_TRUE(qmtest::ReadFile(path) == before);
  EXPECT_TRUE(qmtest::ReadFile(linked) == before);
}

// The unnamed spill made in `dir` that this process holds, opened anew as another program could
// open it through the process's descriptors; -1 when there is none.
int OpenSpillOf(const std::string& dir) {
  DIR* fds = ::opendir("/proc/self/fd");
  if (!fds) return -1;
  int found = -1;
  while (dirent* d = ::readdir(fds)) {
    const std::string link = "/proc/self/fd/"s + d->d_name;
    char target[4096];
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    const std::string name(target, size_t(n));
    const bool unnamed = name.size() > 10 && name.compare(name.size() - 10, 10, " (deleted)") == 0;
    if (unnamed && (name.rfind(dir + "/#", 0) == 0 || name.rfind(dir + "/.undo-", 0) == 0)) {
      found = ::open(link.c_str(), O_RDWR | O_CLOEXEC);
      break;
    }
  }
  ::closedir(fds);
  return found;
}

// Another program that held the old file open writes to it (or only changes its mode) after
// the command, or writes to the spill of the new texts once undo wrote it: undo and redo never
// read them, the user is told, and file and history stay. A change of the working file itself
// (the new texts that undo takes from it for the spill, or a short text kept in the record) is
// refused as before, and once it is set back the step is undone and made again as ever.
TEST(ViewConvertKeptFile, AChangedOldFileIsNeverRead) {
  struct Change {
    const char* name;
    std::function<void(int fd)> apply;
    bool atRedo;
    bool spill = false;  // changes the spill of the command's new texts instead
  };
  const Change changes[] = {
      {"bytes written", [](int fd) { ASSERT_EQ(::pwrite(fd, "ZZ", 2, 5), 2); }, false},
      {"grown", [](int fd) { ASSERT_EQ(::pwrite(fd, "more", 4, ::lseek(fd, 0, SEEK_END)), 4); }, false},
      {"cut", [](int fd) { ASSERT_EQ(::ftruncate(fd, 100), 0); }, false},
      {"same bytes written again", [](int fd) {
         char c = 0;
         ASSERT_EQ(::pread(fd, &c, 1, 7), 1);
         ASSERT_EQ(::pwrite(fd, &c, 1, 7), 1);
       }, false},
      {"mode changed", [](int fd) { ASSERT_EQ(::fchmod(fd, 0600), 0); }, false},
      {"bytes written before redo", [](int fd) { ASSERT_EQ(::pwrite(fd, "ZZ", 2, 5), 2); }, true},
      {"spill written before redo", [](int fd) { ASSERT_EQ(::pwrite(fd, "ZZ", 2, 5), 2); }, true, true},
      {"spill cut before redo", [](int fd) { ASSERT_EQ(::ftruncate(fd, 100), 0); }, true, true},
  };
  const std::string dir = qmtest::MakeTempDir("view-convert-kept-changed");
  const std::string text = KeptFileText();
  int k = 0;
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/f" + std::to_string(k++) + ".txt";
    EditFixture f;
    ASSERT_TRUE(KeptOpen(f, path, text, true));
    int other = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    kUpper.run(f, path);
    ASSERT_TRUE(f.Host().UpdateFile());
    const std::string converted = qmtest::ReadFile(path);
    ASSERT_EQ(f.doc.keptFiles.Count(), 1u);
    if (c.atRedo) {
      kUndo.run(f, path);
      ASSERT_TRUE(f.Host().UpdateFile());
      ASSERT_TRUE(qmtest::ReadFile(path) == text);
    }
    // Change times are kept to the clock's tick: the change comes in a later one.
    ::usleep(20000);
    if (c.spill) {
      ::close(other);
      other = OpenSpillOf(dir);
      ASSERT_GE(other, 0) << "no spill";
    }
    c.apply(other);
    ::close(other);
    // Tried twice: the step stays where it could not be played back.
    for (int attempt = 1; attempt <= 2; ++attempt) {
      if (c.atRedo)
        kRedo.run(f, path);
      else
        kUndo.run(f, path);
      ASSERT_TRUE(f.Host().UpdateFile());
      EXPECT_TRUE(qmtest::ReadFile(path) == (c.atRedo ? text : converted)) << "the file was changed";
      ASSERT_EQ(f.doc.messages.size(), size_t(attempt));
      EXPECT_TRUE(f.doc.messages.back() == qmDocumentCore::kKeptFileChangedReplayMessage);
    }
  }

  // The working file changed behind the history: refused as the copying history refuses it.
  // Upper case spills every new text of this file (each line's, from its first letter to its
  // last): the change is caught by the sum of the texts noted, wherever it lies; tabs to spaces
  // keeps its short texts in the record, which are compared as they are read.
  struct Place {
    const KeptStep& step;
    const char* name;
    size_t at;  // a letter the command changes, or the first space of a tab it expands
  };
  auto letterFrom = [&text](size_t from) { return text.find_first_of("abcdefghijklmnopqrstuvwxyz", from); };
  const Place places[] = {
      {kUpper, "near the start", letterFrom(10)},
      {kUpper, "in the middle", letterFrom(text.size() / 2)},
      {kUpper, "in the last line", letterFrom(text.size() - 12)},
      {kTabs, "near the start", 2},
  };
  int w = 0;
  for (const Place& p : places) {
    for (bool keep : {true, false}) {
      SCOPED_TRACE(std::string(p.step.name) + ", " + p.name + (keep ? ", kept" : ", copied"));
      const std::string path = dir + "/w" + std::to_string(w++) + ".txt";
      EditFixture f;
      ASSERT_TRUE(KeptOpen(f, path, text, keep));
      p.step.run(f, path);
      ASSERT_TRUE(f.Host().UpdateFile());
      const std::string converted = qmtest::ReadFile(path);
      std::string changed = converted;
      const size_t at = p.at;
      ASSERT_NE(converted[at], text[at]);
      // Changed to another letter (a change of the same length).
      while (changed[at] == converted[at]) changed[at] = changed[at] == 'Q' ? 'R' : 'Q';
      const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::pwrite(fd, &changed[at], 1, off_t(at)), 1);
      kUndo.run(f, path);
      EXPECT_TRUE(qmtest::ReadFile(path) == changed);
      ASSERT_EQ(f.doc.messages.size(), 1u);
      EXPECT_TRUE(f.doc.messages[0] == qmDocumentCore::kReplayFailedMessage);
      // Set back, the file is the command's again: undo, redo and undo give each side back.
      ASSERT_EQ(::pwrite(fd, &converted[at], 1, off_t(at)), 1);
      ::close(fd);
      for (const KeptStep& again : {kUndo, kRedo, kUndo}) {
        SCOPED_TRACE(again.name);
        again.run(f, path);
        ASSERT_TRUE(f.Host().UpdateFile());
        EXPECT_TRUE(qmtest::ReadFile(path) == (again.name == kRedo.name ? converted : text));
      }
      EXPECT_EQ(f.doc.messages.size(), 1u);
    }
  }
}

// A command whose record would pass the history's limit is refused in both forms alike (the
// file left as it was); a limit that only the copies pass is met by the kept form.
TEST(ViewConvertKeptFile, RecordLimitGivesUpTheSameRunsOrKeepsTheSmallerRecord) {
  const std::string dir = qmtest::MakeTempDir("view-convert-kept-limit");
  const std::string text = KeptFileText();
  const long long size = (long long)text.size();
  struct Limit {
    const char* name;
    int64_t units;
    bool keptFits, copiedFits;
  };
  // A unit is four bytes: the copying record holds both texts, the kept one neither (its entries
  // and their change marks only, a few entries here); no record is smaller than its head, an
  // entry and the closing entry.
  const Limit limits[] = {
      {"below either record", (qmMultiReplace::kBlockHeadSize + qmMultiReplace::kEntrySize) / 4, false, false},
      {"between the records", size / 8, true, false},
      {"above both", size, true, true},
  };
  // The command's bytes with no limit.
  const std::string upper = [&] {
    const std::string path = dir + "/unlimited.txt";
    EditFixture f;
    EXPECT_TRUE(KeptOpen(f, path, text, false));
    kUpper.run(f, path);
    EXPECT_TRUE(f.Host().UpdateFile());
    return qmtest::ReadFile(path);
  }();
  ASSERT_TRUE(upper != text);
  for (const Limit& l : limits) {
    SCOPED_TRACE(l.name);
    for (bool keep : {true, false}) {
      SCOPED_TRACE(keep ? "kept" : "copied");
      const std::string path = dir + "/f" + std::to_string(keep) + ".txt";
      EditFixture f;
      f.doc.recordUnitsMax = l.units;
      ASSERT_TRUE(KeptOpen(f, path, text, keep));
      const bool fits = keep ? l.keptFits : l.copiedFits;
      KeptSelectAll(f);
      EXPECT_EQ(f.Core().ConvertCase(qmCMD_UPPER_CASE), fits);
      ASSERT_TRUE(f.Host().UpdateFile());
      EXPECT_TRUE(qmtest::ReadFile(path) == (fits ? upper : text));
      EXPECT_EQ(f.doc.keptFiles.Count(), fits && keep ? 1u : 0u) << "a refused run keeps no file";
      if (!fits) continue;
      kUndo.run(f, path);
      ASSERT_TRUE(f.Host().UpdateFile());
      EXPECT_TRUE(qmtest::ReadFile(path) == text);
    }
  }
}

namespace {

// Writes ten digits as `path`, opens it and keeps it in `kept` (its id to `id`): the descriptor,
// or -1.
int KeepTenDigits(const std::string& path, qmUndoKeptFiles& kept, int32_t& id) {
  qmtest::WriteFile(path, "0123456789");
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  id = fd >= 0 ? kept.Keep(fd, 1 << 20) : 0;
  return fd;
}

// A new file renamed over `path`, as a safe write does.
void ReplaceByRename(const std::string& path) {
  qmtest::WriteFile(path + ".new", "new bytes");
  ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0);
}

}  // namespace

// The kept file's own checks: it is settled only when a new file took its place (not when it was
// rewritten in place) and its bytes are those it had, and it is read only while nothing about it
// changed, whatever names it still has.
TEST(UndoKeptFiles, OnlyAReplacedUnchangedFileIsSettledAndRead) {
  const std::string dir = qmtest::MakeTempDir("undo-kept-files");
  struct Case {
    const char* name;
    std::function<void(const std::string& path, int fd)> beforeSettle, afterSettle;
    bool settles, reads;
  };
  auto replaceIt = [](const std::string& path, int) { ReplaceByRename(path); };
  auto none = [](const std::string&, int) {};
  auto writeOne = [](const std::string&, int fd) {
    ::usleep(20000);  // change times are kept to the clock's tick
    ASSERT_EQ(::pwrite(fd, "x", 1, 0), 1);
  };
  const Case cases[] = {
      {"replaced, untouched", replaceIt, none, true, true},
      {"rewritten in place (still the working file)", none, none, false, false},
      {"replaced, another name left",
       [&](const std::string& path, int fd) {
         ASSERT_EQ(::link(path.c_str(), (path + ".2").c_str()), 0);
         replaceIt(path, fd);
       },
       none, true, true},
      {"written before it was replaced",
       [&](const std::string& path, int fd) {
         writeOne(path, fd);
         replaceIt(path, fd);
       },
       none, false, false},
      {"written after", replaceIt, writeOne, true, false},
      {"written after through another name",
       [&](const std::string& path, int fd) {
         ASSERT_EQ(::link(path.c_str(), (path + ".2").c_str()), 0);
         replaceIt(path, fd);
       },
       [&](const std::string& path, int) {
         const int other = ::open((path + ".2").c_str(), O_WRONLY | O_CLOEXEC);
         ASSERT_GE(other, 0);
         writeOne(path, other);
         ::close(other);
       },
       true, false},
      {"written after, its time set back", replaceIt,
       [&](const std::string& path, int fd) {
         struct stat st {};
         ASSERT_EQ(::fstat(fd, &st), 0);
         writeOne(path, fd);
         const struct timespec times[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(::futimens(fd, times), 0);
       },
       true, false},
      {"its mode changed", replaceIt, [](const std::string&, int fd) {
         ::usleep(20000);
         ASSERT_EQ(::fchmod(fd, 0600), 0);
       }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/k.txt";
    qmUndoKeptFiles kept;
    int32_t id = 0;
    const int fd = KeepTenDigits(path, kept, id);
    ASSERT_GE(fd, 0);
    ASSERT_NE(id, 0);
    c.beforeSettle(path, fd);
    const int working = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(working, 0);
    EXPECT_EQ(kept.Settle(id, working), c.settles);
    ::close(working);
    c.afterSettle(path, fd);
    char bytes[4] = {};
    EXPECT_EQ(kept.Read(id, 3, 4, bytes), c.reads);
    if (c.reads) {
      EXPECT_EQ(std::string(bytes, 4), "3456");
      EXPECT_FALSE(kept.Read(id, 8, 4, bytes)) << "read past the end";
    }
    ::close(fd);
    ::unlink(path.c_str());
    ::unlink((path + ".2").c_str());
  }

  // A file with a second name, a run that replaces less than half of the file, or one file
  // more than the most held, is not kept.
  const std::string path = dir + "/l.txt", other = dir + "/l2.txt";
  qmtest::WriteFile(path, "abc");
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
  qmUndoKeptFiles kept;
  EXPECT_EQ(kept.Keep(fd, 1 << 20), 0);
  ASSERT_EQ(::unlink(other.c_str()), 0);
  EXPECT_EQ(kept.Keep(fd, 1), 0);
  EXPECT_NE(kept.Keep(fd, 2), 0);
  kept.DropAll();
  for (size_t i = 0; i < qmUndoKeptFiles::kMaxKept; ++i) EXPECT_NE(kept.Keep(fd, 1 << 20), 0);
  EXPECT_EQ(kept.Keep(fd, 1 << 20), 0);
  kept.DropAll();
  EXPECT_TRUE(kept.Empty());

  // Held files never take the room a next run needs: a file is kept only while its file system
  // has at least twice its size free; a room that cannot be told is not checked.
  struct Room {
    long long (*freeSpace)(int);
    bool kept;
  };
  const Room rooms[] = {
      {[](int) { return 5LL; }, false},  // the 3-byte file needs 6
      {[](int) { return 6LL; }, true},
      {[](int) { return 0LL; }, false},
      {[](int) { return -1LL; }, true},
  };
  long long (*const real)(int) = qmUndoKeptFiles::freeSpaceOf;
  for (const Room& r : rooms) {
    qmUndoKeptFiles::freeSpaceOf = r.freeSpace;
    EXPECT_EQ(kept.Keep(fd, 1 << 20) != 0, r.kept) << r.freeSpace(fd);
    kept.DropAll();
  }
  qmUndoKeptFiles::freeSpaceOf = real;
  ::close(fd);
}

// A spill is only noted while its run goes (where each text will lie, and a sum of them), and
// written when an undo hands over the texts again: it is completed only with exactly the bytes
// noted, however they are cut, else it is owed still and can be written again. It is read back
// as it was written (texts shorter and longer than the buffers it is written and read through),
// only once written and while neither it nor the kept file changed; it is given only where its
// file system has room for three times the kept file.
TEST(UndoKeptFiles, ASpillIsWrittenOnlyWithTheNotedBytesAndReadBackWhileNothingChanged) {
  const std::string dir = qmtest::MakeTempDir("undo-kept-spill");
  const std::string path = dir + "/s.txt";
  struct Case {
    const char* name;
    std::function<void(int keptFd, int spillFd)> afterFill;
    bool reads;
  };
  const Case cases[] = {
      {"untouched", [](int, int) {}, true},
      {"the spill written", [](int, int spill) {
         ::usleep(20000);  // change times are kept to the clock's tick
         ASSERT_EQ(::pwrite(spill, "x", 1, 3), 1);
       }, false},
      {"the spill grown", [](int, int spill) {
         ::usleep(20000);
         ASSERT_EQ(::pwrite(spill, "x", 1, ::lseek(spill, 0, SEEK_END)), 1);
       }, false},
      {"the kept file written", [](int kept, int) {
         ::usleep(20000);
         ASSERT_EQ(::pwrite(kept, "x", 1, 0), 1);
       }, false},
  };
  // Fills that hand over other bytes than those noted: refused, the spill owed still.
  struct Wrong {
    const char* name;
    std::function<void(std::string&)> change;
  };
  const Wrong wrongs[] = {
      {"a byte changed", [](std::string& b) { b[b.size() / 2] ^= 0x20; }},
      {"the last byte changed", [](std::string& b) { b.back() ^= 1; }},
      {"two words swapped", [](std::string& b) { std::swap_ranges(b.begin() + 696, b.begin() + 704, b.begin() + 704); }},
      {"a byte short", [](std::string& b) { b.pop_back(); }},
      {"a garbage spill left", [](std::string& b) { b.clear(); }},
  };
  // Texts of 1 byte to several of those buffers, in an order that fills and passes them.
  std::vector<std::string> texts;
  for (size_t n : {size_t(1), size_t(700), size_t(1) << 19, size_t(3) << 19, size_t(5), size_t(5) << 20, size_t(2)})
    texts.push_back(std::string(n, char('a' + texts.size())) + "!");
  std::string all;
  for (const std::string& t : texts) all += t;
  // Hands `bytes` over in cuts of `cut` bytes.
  auto fill = [](qmUndoKeptFiles& kept, int32_t id, const std::string& bytes, size_t cut) {
    for (size_t i = 0; i < bytes.size(); i += cut) {
      ASSERT_EQ(kept.SpillFilled(id), (long long)i);
      ASSERT_TRUE(kept.FillSpill(id, bytes.data() + i, (long long)std::min(cut, bytes.size() - i)));
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qmUndoKeptFiles kept;
    int32_t id = 0;
    const int fd = KeepTenDigits(path, kept, id);
    ASSERT_GE(fd, 0);
    ASSERT_NE(id, 0);
    const int spill = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(spill, 0);
    const int other = ::fcntl(spill, F_DUPFD_CLOEXEC, 0);  // another program's hold on it
    ASSERT_TRUE(kept.AddSpill(id, spill));
    EXPECT_FALSE(kept.AddSpill(id, ::fcntl(other, F_DUPFD_CLOEXEC, 0))) << "a second spill";
    std::vector<long long> at;
    for (const std::string& t : texts) at.push_back(kept.Spill(id, t.data(), (long long)t.size()));
    EXPECT_EQ(::lseek(other, 0, SEEK_END), 0) << "written while the run went";
    qmUndoKeptFiles::SpillWindow window;
    const char* out = nullptr;
    EXPECT_FALSE(kept.FillSpill(id, all.data(), 1)) << "written before it is settled";
    ReplaceByRename(path);
    const int working = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_TRUE(kept.Settle(id, working));
    ::close(working);
    EXPECT_EQ(kept.Spill(id, "late", 4), -1) << "noted after it was settled";
    EXPECT_TRUE(kept.SpillOwed(id));
    EXPECT_TRUE(kept.Intact(id));
    EXPECT_FALSE(kept.ReadSpill(id, 0, 1, window, out)) << "read before it is written";
    for (const Wrong& w : wrongs) {
      SCOPED_TRACE(w.name);
      std::string bytes = all;
      w.change(bytes);
      if (bytes.empty()) bytes = "garbage";
      fill(kept, id, bytes, 4093);
      EXPECT_EQ(kept.EndSpillFill(id), qmUndoKeptFiles::FillEnd::kOtherTexts);
      EXPECT_TRUE(kept.SpillOwed(id));
      EXPECT_FALSE(kept.ReadSpill(id, 0, 1, window, out));
    }
    EXPECT_FALSE(kept.FillSpill(id, (all + "+").data(), (long long)all.size() + 1)) << "more than noted";
    kept.AbandonSpillFill(id);
    fill(kept, id, all, (size_t(1) << 20) + 7);
    ASSERT_EQ(kept.EndSpillFill(id), qmUndoKeptFiles::FillEnd::kDone);
    EXPECT_FALSE(kept.SpillOwed(id));
    EXPECT_FALSE(kept.FillSpill(id, all.data(), 1)) << "written again once complete";
    EXPECT_EQ(::lseek(other, 0, SEEK_END), (long long)all.size());
    c.afterFill(fd, other);
    long long expectAt = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(at[i], expectAt);
      expectAt += (long long)texts[i].size();
      const bool read = kept.ReadSpill(id, at[i], (long long)texts[i].size(), window, out);
      EXPECT_EQ(read, c.reads) << i;
      if (read) {
        EXPECT_TRUE(std::string(out, texts[i].size()) == texts[i]) << i;
      }
    }
    EXPECT_FALSE(kept.ReadSpill(id, expectAt - 1, 2, window, out)) << "read past the end";
    ::close(other);
    ::close(fd);
  }

  // A spill is given only where its file system has room for three times the kept file.
  qmtest::WriteFile(path, "abc");
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  long long (*const real)(int) = qmUndoKeptFiles::freeSpaceOf;
  for (long long room : {8LL, 9LL, -1LL}) {
    qmUndoKeptFiles::freeSpaceOf = room == 8 ? [](int) { return 8LL; } : room == 9 ? [](int) { return 9LL; } : [](int) { return -1LL; };
    qmUndoKeptFiles kept;
    const int32_t id = kept.Keep(fd, 1 << 20);
    ASSERT_NE(id, 0) << room;
    EXPECT_EQ(kept.AddSpill(id, ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)), room != 8) << room;
    EXPECT_EQ(kept.HasSpill(id), room != 8);
  }
  qmUndoKeptFiles::freeSpaceOf = real;
  ::close(fd);
}

namespace {
// The files given to the history's close, as the inodes their descriptors named, each closed.
std::vector<ino_t> keptClosedInodes;
bool RecordKeptClose(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0) keptClosedInodes.push_back(st.st_ino);
  return kor::CloseDescriptor(fd);
}
ino_t KeptInodeOf(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? st.st_ino : 0;
}
}  // namespace

// An old file and its spill leave the history through its close, which for a large file no name
// holds gives the storage back on a worker: however they leave it (their step dropped, not among
// the steps left, all dropped at once, the history gone), each is closed there once and only
// there, and none stays open.
TEST(UndoKeptFiles, FilesLeavingTheHistoryAreClosedAsideEachOnce) {
  const std::string dir = qmtest::MakeTempDir("undo-kept-close");
  const std::string path = dir + "/c.txt";
  struct Way {
    const char* name;
    std::function<void(std::unique_ptr<qmUndoKeptFiles>&, int32_t id, int32_t other)> drop;
    bool both;  // the other kept file leaves as well
  };
  const Way ways[] = {
      {"its step dropped", [](std::unique_ptr<qmUndoKeptFiles>& k, int32_t id, int32_t) { k->Drop(id); }, false},
      {"not among the steps left", [](std::unique_ptr<qmUndoKeptFiles>& k, int32_t, int32_t other) { k->KeepOnly({other}); }, false},
      {"all dropped", [](std::unique_ptr<qmUndoKeptFiles>& k, int32_t, int32_t) { k->DropAll(); }, true},
      {"the history gone", [](std::unique_ptr<qmUndoKeptFiles>& k, int32_t, int32_t) { k.reset(); }, true},
  };
  bool (*const real)(int) = qmUndoKeptFiles::closeFile;
  long long (*const realRoom)(int) = qmUndoKeptFiles::freeSpaceOf;
  qmUndoKeptFiles::closeFile = RecordKeptClose;
  qmUndoKeptFiles::freeSpaceOf = [](int) { return -1LL; };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    keptClosedInodes.clear();
    auto kept = std::make_unique<qmUndoKeptFiles>();
    int32_t id = 0, other = 0;
    const int fd = KeepTenDigits(path, *kept, id);
    ASSERT_GE(fd, 0);
    ASSERT_NE(id, 0);
    // A second kept file that stays unless the history goes.
    const int otherFd = KeepTenDigits(path + ".2", *kept, other);
    ASSERT_GE(otherFd, 0);
    ASSERT_NE(other, 0);
    const int spill = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(spill, 0);
    const ino_t keptInode = KeptInodeOf(fd), spillInode = KeptInodeOf(spill), otherInode = KeptInodeOf(otherFd);
    ASSERT_TRUE(kept->AddSpill(id, spill));
    ReplaceByRename(path);
    ::close(fd);
    ::close(otherFd);
    w.drop(kept, id, other);
    std::vector<ino_t> expected = {keptInode, spillInode};
    if (w.both) expected.push_back(otherInode);
    std::vector<ino_t> closed = keptClosedInodes;
    std::sort(closed.begin(), closed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(closed, expected);
    if (!w.both) {
      EXPECT_EQ(kept->Count(), 1u);
      kept.reset();
      EXPECT_EQ(keptClosedInodes.size(), expected.size() + 1);
      EXPECT_EQ(keptClosedInodes.back(), otherInode);
    }
    // Nothing of the files is left open in this process.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
      EXPECT_TRUE(error || target.rfind(dir + "/", 0) != 0) << target;
    }
  }
  qmUndoKeptFiles::closeFile = real;
  qmUndoKeptFiles::freeSpaceOf = realRoom;
}

// The sum of a spill's texts: the same whichever way the bytes are cut into parts, and another
// for bytes that differ anywhere (a bit of any byte, words swapped, a byte more or fewer).
TEST(UndoTextSum, TheSameBytesHoweverCutOtherBytesAnotherSum) {
  std::string bytes;
  for (unsigned i = 0; i < 1000; ++i) bytes += char((i * 37 + i / 11) & 0xFF);
  auto sumOf = [](const std::string& b, size_t cut) {
    qmUndoTextSum sum;
    for (size_t i = 0; i < b.size(); i += cut) sum.Add(b.data() + i, std::min(cut, b.size() - i));
    return sum.Value();
  };
  const uint64_t whole = sumOf(bytes, bytes.size());
  for (size_t cut : {1, 3, 7, 31, 32, 33, 64, 700})
    EXPECT_EQ(sumOf(bytes, cut), whole) << cut;
  qmUndoTextSum none, empty;
  empty.Add(bytes.data(), 0);
  EXPECT_EQ(none.Value(), empty.Value());

  struct Change {
    const char* name;
    std::function<void(std::string&)> apply;
  };
  std::vector<Change> changes = {
      {"words swapped", [](std::string& b) { std::swap_ranges(b.begin() + 32, b.begin() + 40, b.begin() + 40); }},
      {"stripes swapped", [](std::string& b) { std::swap_ranges(b.begin(), b.begin() + 32, b.begin() + 32); }},
      {"a byte more", [](std::string& b) { b += '\0'; }},
      {"a byte fewer", [](std::string& b) { b.pop_back(); }},
      {"a stripe fewer", [](std::string& b) { b.resize(b.size() - 32); }},
  };
  for (size_t at : {0, 7, 31, 32, 500, 991, 992, 999})
    for (int bit : {0, 7})
      changes.push_back({"a bit", [at, bit](std::string& b) { b[at] = char(b[at] ^ (1 << bit)); }});
  std::vector<uint64_t> seen = {whole};
  for (size_t i = 0; i < changes.size(); ++i) {
    std::string other = bytes;
    changes[i].apply(other);
    const uint64_t sum = sumOf(other, 13);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), sum), 0) << changes[i].name << " " << i;
    seen.push_back(sum);
  }
  // Runs of zeros of other lengths.
  EXPECT_NE(sumOf(std::string(64, '\0'), 64), sumOf(std::string(65, '\0'), 65));
  EXPECT_NE(sumOf(std::string(32, '\0'), 32), none.Value());
}

// A file whose 1,024,000-byte chunks are by turns all ASCII and of characters of several bytes
// (with a byte that is no UTF-8): each chunk is read with its character offsets only where it
// needs them, and every command gives the bytes it gives each part as a file of its own; undo
// and redo give back each side byte for byte.
TEST(ViewConvertKeptFile, ChunksOfOneByteAndOfLongerCharactersConvertAsEachPartAlone) {
  auto block = [](bool ascii, size_t bytes) {
    const std::string lines[] = {ascii ? "plain\twords and more\n" : "\xd0\xbf\xd1\x80\xd0\xb8\tword \xe2\x82\xac\n",
                                 ascii ? "\tmixed Case\t\tline\r\n" : "\tx\xff y\t\xf0\x9f\x98\x80 z\n"};
    std::string text;
    for (unsigned i = 0; text.size() < bytes; ++i) text += lines[i % 3 == 2];
    return text;
  };
  const std::vector<std::string> parts = {block(true, 1300000), block(false, 1100000), block(true, 2200000),
                                          block(false, 300000), block(true, 1100000), block(false, 900000)};
  std::string whole;
  for (const std::string& p : parts) whole += p;
  const std::string dir = qmtest::MakeTempDir("view-convert-chunks");
  for (const KeptStep& step : {kUpper, kTabs}) {
    SCOPED_TRACE(step.name);
    std::string expected;
    for (size_t i = 0; i < parts.size(); ++i) {
      EditFixture alone;
      const std::string path = dir + "/part" + std::to_string(i) + ".txt";
      ASSERT_TRUE(KeptOpen(alone, path, parts[i], true));
      step.run(alone, path);
      ASSERT_TRUE(alone.Host().UpdateFile());
      expected += qmtest::ReadFile(path);
    }
    ASSERT_FALSE(expected == whole);
    EditFixture f;
    const std::string path = dir + "/whole.txt";
    ASSERT_TRUE(KeptOpen(f, path, whole, true));
    step.run(f, path);
    ASSERT_TRUE(f.Host().UpdateFile());
    EXPECT_TRUE(qmtest::ReadFile(path) == expected) << "the converted file";
    kUndo.run(f, path);
    ASSERT_TRUE(f.Host().UpdateFile());
    EXPECT_TRUE(qmtest::ReadFile(path) == whole) << "undone";
    kRedo.run(f, path);
    ASSERT_TRUE(f.Host().UpdateFile());
    EXPECT_TRUE(qmtest::ReadFile(path) == expected) << "made again";
    EXPECT_TRUE(f.doc.messages.empty());
  }
}
