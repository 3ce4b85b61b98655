// Line-terminator names, the block copy that never leaves a half-written destination, and the
// access tests.
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FileUtilities.h"
#include "qmSysUtils.h"
#include "QmTest.h"

namespace {

// Gives the permission bits together with the set-id and sticky bits (mask 07777). stat follows
// symbolic links, so for a link this is the mode of its target. A failed stat gives 0, which a
// caller can't tell from a file of mode 0; the tests therefore compare with a mode that isn't 0.
mode_t UtilModeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// access follows links too, so a link whose target is gone counts as absent.
bool UtilExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

}  // namespace

TEST(LineTerminatorNames, DescriptionsAndLabels) {
  // The type is a plain int so that values outside the three known ones can be cast and passed on:
  // 3 and -1 must both fall back to the LF texts.
  const struct { int type; const char* description; const char* label; } cases[] = {
      {0, "Windows (CRLF)", "CRLF"}, {1, "Unix (LF)", "LF"}, {2, "Classic Mac (CR)", "CR"},
      {3, "Unix (LF)", "LF"},        {-1, "Unix (LF)", "LF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetEOLDescription(static_cast<qmFileEOL>(c.type)), c.description);
    EXPECT_EQ(GetEOLLabel(static_cast<qmFileEOL>(c.type)), c.label);
  }
  EXPECT_EQ(GetEOLTypeFromDescription("Windows (CRLF)"), qmEOL_CRLF);
  EXPECT_EQ(GetEOLTypeFromDescription("Classic Mac (CR)"), qmEOL_CR);
  // The lookup compares case exactly. This line alone wouldn't show it, as LF is also the
  // fallback; the next one does, since the lower-case Mac text gives LF and not CR.
  EXPECT_EQ(GetEOLTypeFromDescription("unix (lf)"), qmEOL_LF);
  EXPECT_EQ(GetEOLTypeFromDescription("classic mac (cr)"), qmEOL_LF);
  EXPECT_EQ(GetEOLTypeFromDescription(""), qmEOL_LF);
}

TEST(FileCopy, ReplacesContentsExactly) {
  const std::string dir = qmtest::MakeTempDir("copy");
  // The old contents of the first two cases are longer than the source, so a tail left uncut would
  // show. The binary case passes its length, 5, because a string built from the bare literal would
  // end at the first zero byte.
  const struct { const char* name; std::string source; std::string before; } cases[] = {
      {"empty", "", "old contents that are longer"},
      {"shorter", "abc", "a much longer old file"},
      {"binary", std::string("\0\xFF\r\n\0", 5), ""},
      {"large", std::string(300000, 'x') + "end", std::string(10, 'y')},  // several blocks
  };
  for (const auto& c : cases) {
    const std::string src = dir + "/" + c.name + ".src";
    const std::string dst = dir + "/" + c.name + ".dst";
    qmtest::WriteFile(src, c.source);
    // The destination is there before the copy, with a mode set by chmod and so independent of the
    // umask. A copy that swaps in a new file has to carry 0640 over to it.
    qmtest::WriteFile(dst, c.before);
    ::chmod(dst.c_str(), 0640);
    EXPECT_TRUE(qmCopyFileData(src, dst)) << c.name;
    EXPECT_EQ(qmtest::ReadFile(dst), c.source) << c.name;
    EXPECT_EQ(UtilModeOf(dst), 0640u) << c.name;  // the destination keeps its mode
  }
  // A new destination is created.
  EXPECT_TRUE(qmCopyFileData(dir + "/shorter.src", dir + "/new.dst"));
  // Relies on shorter.src from the loop above, which still holds "abc".
  EXPECT_EQ(qmtest::ReadFile(dir + "/new.dst"), "abc");
  // No temporary file is left behind.
  auto r = qmtest::Shell("ls -a '" + dir + "' | grep -c '[.]new-'");
  // grep -c prints 0 but exits with status 1 when nothing matches, so the output is compared and
  // not the exit status. The name new.dst doesn't match, as the pattern wants a dot before "new-".
  EXPECT_EQ(r.out, "0\n");
}

TEST(FileCopy, FailuresLeaveTheDestinationAlone) {
  const std::string dir = qmtest::MakeTempDir("copyfail");
  const std::string dst = dir + "/dest.txt";
  qmtest::WriteFile(dst, "keep me");

  EXPECT_FALSE(qmCopyFileData(dir + "/missing", dst));
  EXPECT_EQ(qmtest::ReadFile(dst), "keep me");
  EXPECT_FALSE(qmCopyFileData(dir + "/missing", dir + "/never"));
  // A failed copy to a new name must not leave an empty file there, so the source has to prove
  // readable before the destination appears.
  EXPECT_FALSE(UtilExists(dir + "/never"));
  // On Linux a folder can be opened for reading and only the read fails, so a successful open is
  // no proof of a usable source.
  EXPECT_FALSE(qmCopyFileData(dir, dst));  // a folder is no source
  EXPECT_EQ(qmtest::ReadFile(dst), "keep me");

  // A read error in the middle of the copy: /proc/self/mem cannot be read from offset 0.
  if (UtilExists("/proc/self/mem")) {
    // The open succeeds and the first read fails, because no memory is mapped at address 0. A copy
    // that took the failed read for the end of the file would replace "keep me" with nothing.
    EXPECT_FALSE(qmCopyFileData("/proc/self/mem", dst));
    EXPECT_EQ(qmtest::ReadFile(dst), "keep me");
  }
  auto r = qmtest::Shell("ls -a '" + dir + "' | grep -c '[.]new-'");
  EXPECT_EQ(r.out, "0\n");
}

TEST(FileCopy, FollowsSymbolicLinksAndWritesInPlaceWhereItMust) {
  const std::string dir = qmtest::MakeTempDir("copylink");
  qmtest::WriteFile(dir + "/src", "new");
  qmtest::WriteFile(dir + "/real", "old");
  ASSERT_EQ(::symlink((dir + "/real").c_str(), (dir + "/link").c_str()), 0);
  // Renaming a new file onto the link's own path would replace the link and leave "old" in real.
  // The copy has to resolve the link first and write to its target.
  EXPECT_TRUE(qmCopyFileData(dir + "/src", dir + "/link"));
  EXPECT_EQ(qmtest::ReadFile(dir + "/real"), "new");
  struct stat st;
  // lstat looks at the link itself; stat would follow it and report a regular file.
  ASSERT_EQ(::lstat((dir + "/link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));

  if (::geteuid() != 0) {  // root ignores folder permissions
    // Mode 0500 forbids new entries in the folder, yet the file in it stays writable, so the only
    // way left is to write in place. The old text has 12 characters and the new one 3, so the file
    // must also be cut. The mode goes back to 0700 afterwards so that the folder can be cleared.
    const std::string locked = dir + "/locked";
    ASSERT_EQ(::mkdir(locked.c_str(), 0700), 0);
    qmtest::WriteFile(locked + "/file", "old contents");
    ::chmod(locked.c_str(), 0500);
    EXPECT_TRUE(qmCopyFileData(dir + "/src", locked + "/file"));
    EXPECT_EQ(qmtest::ReadFile(locked + "/file"), "new");
    ::chmod(locked.c_str(), 0700);
  }
}

// A move ends each destination as the copy does (bytes, mode, links, a link followed, no file
// left behind, the same answer), the same setting made twice, once for each. The source is
// moved only where it is a plain file with one name; otherwise it stays and is copied.
TEST(FileMove, EndsAsTheCopyDoesAndMovesOnlyAPlainSource) {
  enum Setup { kPlain, kNewDestination, kLinkedDestination, kSymlinkedDestination, kLinkedSource,
               kSymlinkedSource, kMissingSource, kFolderSource };
  // ok is the answer expected of both copy and move; moved tells whether the source's name is gone
  // after the move.
  const struct { const char* name; Setup setup; bool ok; bool moved; } cases[] = {
      {"plain", kPlain, true, true},
      {"new destination", kNewDestination, true, true},
      {"destination with another name", kLinkedDestination, true, true},
      {"destination through a symbolic link", kSymlinkedDestination, true, true},
      {"source with another name", kLinkedSource, true, false},
      {"source through a symbolic link", kSymlinkedSource, true, false},
      {"missing source", kMissingSource, false, false},
      {"folder as source", kFolderSource, false, false},
  };
  const std::string source = std::string(300000, 's') + "\nend", old = "the old text\n";
  struct Outcome {
    bool ok;
    std::string bytes, other;
    mode_t mode;
    bool sourceLeft;
    std::vector<std::string> entries;
  };
  // Builds one setup in an empty folder, copies or moves sorted onto doc, and records what can be
  // seen afterwards. Copy and move need separate folders, as each run changes its files.
  auto run = [&](Setup setup, bool move, const std::string& dir) {
    std::string src = dir + "/sorted", dst = dir + "/doc";
    if (setup == kFolderSource) ::mkdir(src.c_str(), 0700);
    else if (setup != kMissingSource) qmtest::WriteFile(src, source);
    if (setup != kNewDestination) {
      qmtest::WriteFile(dir + "/real", old);
      ::chmod((dir + "/real").c_str(), 0640);
    }
    // The old destination is first made as real, then reaches doc by a hard link, a symbolic link
    // or a rename. After the rename real is gone; with either link it stays and must show the new
    // bytes as well.
    if (setup == kLinkedDestination) ::link((dir + "/real").c_str(), dst.c_str());
    else if (setup == kSymlinkedDestination) ::symlink((dir + "/real").c_str(), dst.c_str());
    else if (setup != kNewDestination) ::rename((dir + "/real").c_str(), dst.c_str());
    // With a second hard link, renaming the source onto doc would leave doc and sorted2 as one
    // file, and a later write to one would change the other. Hence the expected copy.
    if (setup == kLinkedSource) ::link(src.c_str(), (dir + "/sorted2").c_str());
    // Here sorted becomes a link to sorted2. Renaming it would put a link at doc in place of the
    // bytes.
    if (setup == kSymlinkedSource) {
      ::rename(src.c_str(), (dir + "/sorted2").c_str());
      ::symlink((dir + "/sorted2").c_str(), src.c_str());
    }
    Outcome o;
    o.ok = move ? qmMoveFileData(src, dst) : qmCopyFileData(src, dst);
    o.bytes = qmtest::ReadFile(dst);
    o.other = UtilExists(dir + "/real") ? qmtest::ReadFile(dir + "/real") : "<none>";
    o.mode = UtilModeOf(dst);
    o.sourceLeft = UtilExists(src);
    o.entries = qmtest::DirEntries(dir);
    // Whether sorted is left may rightly differ between copy and move. It is checked through
    // sourceLeft, so it is taken out before the entry lists are compared.
    o.entries.erase(std::remove(o.entries.begin(), o.entries.end(), "sorted"), o.entries.end());
    return o;
  };
  for (const auto& c : cases) {
    const Outcome copied = run(c.setup, false, qmtest::MakeTempDir("movecopy"));
    const Outcome moved = run(c.setup, true, qmtest::MakeTempDir("move"));
    EXPECT_EQ(moved.ok, c.ok) << c.name;
    EXPECT_EQ(moved.ok, copied.ok) << c.name;
    EXPECT_EQ(moved.bytes, copied.bytes) << c.name;
    EXPECT_EQ(moved.other, copied.other) << c.name;
    EXPECT_EQ(moved.mode, copied.mode) << c.name;
    EXPECT_EQ(moved.entries, copied.entries) << c.name;  // no temporary file in either
    EXPECT_TRUE(copied.sourceLeft || c.setup == kMissingSource) << c.name;
    // A plain source must be gone after the move, a linked one or a folder must stay, and a
    // missing one can't be left.
    EXPECT_EQ(moved.sourceLeft, !c.moved && c.setup != kMissingSource) << c.name;
    // The comparisons above only show that both ways agree; this one shows that they agree on the
    // right bytes.
    if (c.ok) EXPECT_EQ(moved.bytes, source) << c.name;
  }
}

TEST(FileAccess, ReadAndWriteTests) {
  const std::string dir = qmtest::MakeTempDir("access");
  const std::string rw = dir + "/rw", ro = dir + "/ro", none = dir + "/none";
  qmtest::WriteFile(rw, "x");
  qmtest::WriteFile(ro, "x");
  qmtest::WriteFile(none, "x");
  ::chmod(ro.c_str(), 0400);
  ::chmod(none.c_str(), 0200);
  EXPECT_TRUE(HasFileReadAccess(rw));
  EXPECT_TRUE(HasFileWriteAccess(rw));
  EXPECT_FALSE(HasFileReadAccess(dir + "/missing"));
  EXPECT_FALSE(HasFileWriteAccess(dir + "/missing"));
  EXPECT_FALSE(UtilExists(dir + "/missing"));  // the test creates nothing
  EXPECT_EQ(qmtest::ReadFile(rw), "x");     // and truncates nothing
  // Root passes permission checks whatever the mode says, so the refusals for 0400 and 0200 can
  // only be seen as an ordinary user.
  if (::geteuid() != 0) {
    EXPECT_TRUE(HasFileReadAccess(ro));
    EXPECT_FALSE(HasFileWriteAccess(ro));
    EXPECT_FALSE(HasFileReadAccess(none));
  }
}

TEST(FileDateText, SameAsTheFinderText) {
  // A default-constructed wxDateTime is invalid and must give an empty text.
  EXPECT_EQ(qmGetDateTimeString(wxDateTime()), "");
  for (const wxDateTime& when :
       {wxDateTime(1, wxDateTime::Jan, 1999, 0, 0, 0), wxDateTime(29, wxDateTime::Feb, 2032, 23, 59, 58)}) {
    const wxString text = qmGetDateTimeString(when);
    // Only the four-digit year is required, which leaves the order and wording of the other parts
    // open.
    EXPECT_NE(text.Find(when.Format("%Y")), wxNOT_FOUND) << text;
    EXPECT_EQ(text, GetFinderDateTimeString(when));
  }
}

// Where no file can be made beside the destination, it is rewritten in place: grown after a
// check for room, cut to the new length, never emptied first; the steps are heard but cannot
// stop a rewrite that has begun. Run as an unprivileged user, as root ignores folder rights.
TEST(FileCopy, LockedFolderRewritesInPlace) {
  const std::string dir = qmtest::MakeTempDir("copylocked");
  // The parent folder's mode is saved here, opened to 0711 for the child and put back at the end.
  const std::string home = dir.substr(0, dir.rfind('/'));
  struct stat homeStat {};
  ::stat(home.c_str(), &homeStat);
  ::chmod(home.c_str(), 0711);  // the unprivileged child passes through the test's home
  ::chmod(dir.c_str(), 0755);
  const std::string locked = dir + "/locked";
  ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
  const struct {
    const char* name;
    std::string old, now;
  } cases[] = {
      {"shrinks", "old contents, longer", "new"},
      {"grows", "old", std::string(300000, 'g') + "end"},
      {"empties", "old", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qmtest::WriteFile(dir + "/src", c.now);
    qmtest::WriteFile(locked + "/file", c.old);
    ::chmod((dir + "/src").c_str(), 0644);
    // Run by root, the test gives the file and its folder to an unprivileged id and lets the child
    // take that id; otherwise the current user serves.
    const uid_t user = ::geteuid() == 0 ? 65534 : ::geteuid();
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown((locked + "/file").c_str(), user, 65534), 0);
      ASSERT_EQ(::chown(locked.c_str(), user, 65534), 0);
    }
    ::chmod(locked.c_str(), 0555);
    // Root rights given up with setuid can't be regained, so the copy runs in a child and the
    // parent keeps its rights for the clean-up.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group must change first: once the user id is dropped, the process may no longer set
      // its group. Exit status 3 tells this failure from a failed copy, which gives 1.
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(user) != 0)) _exit(3);
      int steps = 0;
      const bool ok = qmCopyFileData(dir + "/src", locked + "/file", [&](unsigned long long) {
        ++steps;
        return false;  // asks to stop: the rewrite goes on
      });
      // An empty source has nothing to report, so steps are demanded only for the other cases.
      // _exit ends the child without running the exit handlers and buffer flushes inherited from
      // the test program.
      _exit(ok && (c.now.empty() || steps > 0) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Comparing inside EXPECT_TRUE keeps a failure from printing up to 300,003 bytes.
    EXPECT_TRUE(qmtest::ReadFile(locked + "/file") == c.now);
    ::chmod(locked.c_str(), 0755);
  }
  ::chmod(home.c_str(), homeStat.st_mode & 07777);
  qmtest::Run({"rm", "-rf", dir});
}
