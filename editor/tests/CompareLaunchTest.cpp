// The compare command's choices: which compare program runs, which open files are proposed, and
// where quick open starts.
#include <gtest/gtest.h>

#include <set>

#include "qmCompareLaunch.h"

namespace {

// Converts to std::string so that results compare directly with lists of plain literals.
std::vector<std::string> Utf8(const std::vector<wxString>& list) {
  std::vector<std::string> out;
  for (const wxString& s : list) out.push_back(s.utf8_string());
  return out;
}

}  // namespace

TEST(CompareLaunchProgram, ConfiguredThenBesideTheEditorThenPath) {
  struct Case {
    const char* name;
    const char* configured;
    const char* besideFolder;
    const char* path;
    // The paths the callback below reports as runnable. Each row brings its own pretend disk this
    // way, and nothing has to be installed.
    std::set<wxString> runnable;
    const char* program;
    // Is 0 for a configured path and 2 for the look-up of twinlenslite, also when that look-up
    // finds nothing and the path comes back empty.
    int kind;
  } cases[] = {
      // A configured path is used as it stands, also when nothing is there.
      {"configured wins", "/opt/twx/missing", "/build/bin", "/usr/bin",
       {"/build/bin/twinlenslite", "/usr/bin/twinlenslite"}, "/opt/twx/missing", 0},
      {"beside the editor", "", "/build/bin", "/usr/bin", {"/build/bin/twinlenslite", "/usr/bin/twinlenslite"},
       "/build/bin/twinlenslite", 2},
      {"first on the path", "", "/build/bin", "/a:/usr/local/bin:/usr/bin",
       {"/usr/local/bin/twinlenslite", "/usr/bin/twinlenslite"}, "/usr/local/bin/twinlenslite", 2},
      // Empty and relative entries would name the working folder: never searched.
      {"no working folder from the path", "", "", ":.:bin:/usr/bin",
       {"twinlenslite", "./twinlenslite", "bin/twinlenslite", "/usr/bin/twinlenslite"}, "/usr/bin/twinlenslite", 2},
      {"none anywhere", "", "/build/bin", "/usr/bin", {}, "", 2},
  };
  for (const Case& c : cases) {
    // The path's entries are tried from left to right. In the third row neither /build/bin nor /a
    // has a runnable program, so /usr/local/bin wins over the later /usr/bin.
    const qmCompareProgram program = qmFindCompareProgram(c.configured, c.besideFolder, c.path, [&](const wxString& p) {
      return c.runnable.count(p) > 0;
    });
    EXPECT_EQ(program.path.utf8_string(), c.program) << c.name;
    EXPECT_EQ(program.kind, c.kind) << c.name;
  }
}

TEST(CompareLaunchGather, CurrentThenNewestFramesWithoutDuplicatesOrRemoteFiles) {
  // Were a file named like a remote one on disk, it is still never proposed for that name.
  const std::set<wxString> onDisk{"/f/a.txt", "/f/b.txt", "/f/c.txt", "/f/d.txt", "acct|/pub/r.txt", "ftps://h/r.txt"};
  // The disk check is passed in, so a name exists exactly when it is in onDisk. /gone.txt is not
  // in the set and must therefore drop out of the proposals.
  auto exists = [&](const wxString& p) { return onDisk.count(p) > 0; };
  const wxString current = "/f/d.txt", remote = "sftp://host/r.txt", untitled = "Edit1";
  struct Case {
    const char* name;
    // A pointer, because having no current document (null) differs from having one whose name is
    // no local file: the latter is still proposed first.
    const wxString* current;
    std::vector<wxString> frames;  // newest first
    // Three paths are the most a row expects. With four local files open, the oldest frame,
    // /f/a.txt, is left out.
    std::vector<std::string> expected;
  } cases[] = {
      {"four local files", &current, {"/f/d.txt", "/f/c.txt", "/f/b.txt", "/f/a.txt"},
       {"/f/d.txt", "/f/c.txt", "/f/b.txt"}},
      {"one file in two frames", &current, {"/f/c.txt", "/f/c.txt", "/f/d.txt", "/f/a.txt"},
       {"/f/d.txt", "/f/c.txt", "/f/a.txt"}},
      {"remote background file", &current, {"sftp://host/r.txt", "/f/b.txt"}, {"/f/d.txt", "/f/b.txt"}},
      {"remote documents by account and path or address", &current,
       {"acct|/pub/r.txt", "ftps://h/r.txt", "/f/b.txt"}, {"/f/d.txt", "/f/b.txt"}},
      {"remote current file", &remote, {"/f/a.txt", "sftp://host/r.txt"}, {"sftp://host/r.txt", "/f/a.txt"}},
      {"untitled current, unsaved frame", &untitled, {"Edit1", "Edit2", "/f/a.txt"}, {"Edit1", "/f/a.txt"}},
      {"no current document", nullptr, {"/f/a.txt", "/gone.txt", "/f/b.txt"}, {"/f/a.txt", "/f/b.txt"}},
      {"nothing open", nullptr, {}, {}},
  };
  // The current document leads even when it is remote or untitled. The frames follow, newest
  // first, without names already listed, remote names and names not on disk. In the second row the
  // repeated /f/c.txt and the current /f/d.txt are passed over, which leaves the third place to
  // /f/a.txt.
  for (const Case& c : cases)
    EXPECT_EQ(Utf8(qmGatherComparePaths(c.current, c.frames, exists)), c.expected) << c.name;
}

TEST(CompareLaunchOptions, OptionBitsGiveTheLaunchChoices) {
  struct Case {
    uint32_t options;
    bool folders, threeWay, workingCopy, highlighted, recursive;
    // qmCMP_BINARY gives 1 even with qmCMP_SMARTBINARY set beside it, and qmCMP_SMARTBINARY alone
    // gives 2, so the plain binary option has to take precedence.
    int binaryKind;
  } cases[] = {
      {0, false, false, false, false, false, 0},
      {qmCMP_FOLDERS | qmCMP_THREEWAY | qmCMP_RECURSIVE, true, true, false, false, true, 0},
      {qmCMP_BINARY | qmCMP_SMARTBINARY, false, false, false, false, false, 1},
      {qmCMP_SMARTBINARY, false, false, false, false, false, 2},
      {qmCMP_WORKINGCOPY | qmCMP_HIGHLIGHTED | qmCMP_FILES | qmCMP_TWOWAY | qmCMP_TEXT, false, false, true, true,
       false, 0},
  };
  for (const Case& c : cases) {
    // The last row also sets qmCMP_FILES, qmCMP_TWOWAY and qmCMP_TEXT. These name the defaults, so
    // folders, threeWay and binaryKind must stay false, false and 0.
    const qmCompareChoice choice = qmCompareChoiceFromOptions(c.options);
    EXPECT_EQ(choice.folders, c.folders) << c.options;
    EXPECT_EQ(choice.threeWay, c.threeWay) << c.options;
    EXPECT_EQ(choice.workingCopy, c.workingCopy) << c.options;
    EXPECT_EQ(choice.highlighted, c.highlighted) << c.options;
    EXPECT_EQ(choice.recursive, c.recursive) << c.options;
    EXPECT_EQ(choice.binaryKind, c.binaryKind) << c.options;
  }
  // Set together and checked together: losing a single one in the translation makes the whole
  // condition false.
  const qmCompareChoice ignore = qmCompareChoiceFromOptions(qmCMP_IGNORECASE | qmCMP_IGNORESPACES |
                                                            qmCMP_IGNOREBLANKLINES | qmCMP_IGNORELINETERMINATORS);
  EXPECT_TRUE(ignore.ignoreCase && ignore.ignoreSpaces && ignore.ignoreBlankLines && ignore.ignoreLineTerminators);
}

// Paths reach the program as paths: one that starts with "-" is not taken for a switch.
TEST(CompareLaunchArguments, PathsNeverBecomeSwitches) {
  qmCompareChoice files;
  qmCompareChoice three = files;
  three.threeWay = true;
  struct Case {
    // Refers to files or three above, which therefore have to outlive the table.
    const qmCompareChoice& choice;
    const char *first, *second, *third;
    // The whole vector, program name first. A path with a space needs no quotes, since it is an
    // element of its own, and a leading dash gets "./" in front, so "-i" becomes "./-i". An empty
    // second path stays as an empty argument after "-t", while an empty third path after "-3" is
    // dropped.
    std::vector<std::string> want;
  } cases[] = {
      {files, "/a b.txt", "", "", {"twx", "-t", "/a b.txt", ""}},
      {files, "-i", "--help", "", {"twx", "-t", "./-i", "./--help"}},
      {three, "/x", "-y", "-z", {"twx", "-3", "/x", "./-y", "./-z"}},
      {three, "/x", "/y", "", {"twx", "-3", "/x", "/y"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8(qmCompareArguments("twx", c.choice, wxString::FromUTF8(c.first), wxString::FromUTF8(c.second),
                                      wxString::FromUTF8(c.third))),
              c.want)
        << c.first;
}

TEST(QuickOpenStart, FolderFromSettingsCurrentFileLastOpenAndProject) {
  struct Case {
    const char* name;
    // Filled by position: the usage number, the working folder, the current document with a flag
    // that is false for an untitled one, the last quick open, then a project flag and the
    // project's folder.
    qmQuickOpenPlaces places;
    // A result that is not empty ends in exactly one separator: "/proj/src" and "/proj/src/" both
    // give "/proj/src/". A file is cut back to its folder, so "/last/y.txt" gives "/last/", and
    // the bare name "notes.txt" has no folder to give.
    const char* expected;
  } cases[] = {
      {"usage 0: last quick open", {0, "/cwd", "/doc/x.txt", true, "/last/y.txt", false, ""}, "/last/"},
      {"usage 1: current file", {1, "/cwd", "/doc/x.txt", true, "/last/y.txt", false, ""}, "/doc/"},
      {"usage 1, untitled current", {1, "/cwd", "Edit1", false, "/last/y.txt", false, ""}, "/last/"},
      {"usage 1, untitled current, project", {1, "/cwd", "Edit1", false, "/last/y.txt", true, "/proj/src"},
       "/proj/src/"},
      {"usage 1, current file beats the project", {1, "/cwd", "/doc/x.txt", true, "/last/y.txt", true, "/proj"},
       "/doc/"},
      {"usage 2: working folder itself", {2, "/home/u/work", "", false, "/last/y.txt", false, ""}, "/home/u/work/"},
      {"usage 2, working folder with separator", {2, "/home/u/work/", "", false, "", false, ""}, "/home/u/work/"},
      {"usage 2, project without separator", {2, "/cwd", "", false, "", true, "/proj/src"}, "/proj/src/"},
      {"usage 2, project with separator", {2, "/cwd", "", false, "", true, "/proj/src/"}, "/proj/src/"},
      {"nothing known", {0, "", "", false, "", false, ""}, ""},
      {"last quick open a bare name", {0, "", "", false, "notes.txt", false, ""}, ""},
  };
  // Usage 1 prefers a current file that has a path, then the project, then the last quick open.
  // Under usage 2 the project beats the working folder. Usage 0 takes the last quick open even
  // though a current file is known.
  for (const Case& c : cases) EXPECT_EQ(qmQuickOpenStartFolder(c.places).utf8_string(), c.expected) << c.name;
}
