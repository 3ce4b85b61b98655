// Listing one folder level by wildcard list, and the two directory walks, against find.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <wx/dir.h>

#include "QmTest.h"
#include "qmFileNameFilter.h"
#include "qmProject.h"
#include "qmTraverser.h"
#include "wxSetPath.h"

namespace {

std::string FindTestCwd() {
  char buf[4096];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

std::multiset<std::string> FoundLines(const std::string& text, const std::string& strip = std::string()) {
  std::multiset<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.insert(line.compare(0, strip.size(), strip) == 0 ? line.substr(strip.size()) : line);
  return out;
}

// find's -iname parts for a wildcard list.
std::vector<std::string> FindCommand(const std::string& dir, const std::vector<std::string>& parts, const std::string& type,
                                  bool maxdepth1) {
  std::vector<std::string> argv = {"find", dir, "-mindepth", "1"};
  if (maxdepth1) {
    argv.push_back("-maxdepth");
    argv.push_back("1");
  }
  argv.push_back("-type");
  argv.push_back(type);
  if (!parts.empty()) {
    argv.push_back("(");
    for (size_t i = 0; i < parts.size(); ++i) {
      if (i) argv.push_back("-o");
      argv.push_back("-iname");
      argv.push_back(parts[i]);
    }
    argv.push_back(")");
  }
  argv.push_back("-printf");
  argv.push_back("%P\n");
  return argv;
}

std::string MakeFindFixture() {
  const std::string dir = qmtest::MakeTempDir("find");
  const std::string script = "cd '" + dir + "' && touch Makefile A.C B.CPP x.cpp.bak .profile \xc5\xa3.txt a.p README x.h && "
                             "mkdir -p .git sub/deeper other && touch .git/config.c sub/s.c sub/s.html sub/.hidden.c "
                             "sub/deeper/d.cpp sub/deeper/d.h other/o.C";
  EXPECT_EQ(qmtest::Shell(script).exitCode, 0);
  return dir;
}

}  // namespace

// A part "*.X" of letters, digits and "_" is tested without its expression: it admits what the
// same part written with classes ("*.[X]", which keeps the expression) admits, and the names
// the wildcard means, on names at the edges (case, a second extension, no extension, line
// breaks and characters beyond ASCII near the end).
TEST(FileNameFilter, PlainSuffixPartsAdmitWhatTheirExpressionsAdmit) {
  const struct {
    const wchar_t* plain;
    const wchar_t* expression;
  } filters[] = {{L"*.c", L"*.[c]"},           {L"*.C", L"*.[C]"},         {L"*.cpp", L"*.[c][p][p]"},
                 {L"*.c_1", L"*.[c][_][1]"},   {L"*.K", L"*.[K]"},         {L"*.h; *.c", L"*.[h];*.[c]"},
                 {L"x*.c", L"x*.[c]"},         {L"*.c;*.[h]", L"*.[c];*.[h]"}};
  const wchar_t* names[] = {L"a.c",    L"A.C",       L"a.c.bak", L".c",        L"c",         L"ac",     L"a.cc",
                            L"a..c",   L"a.\u00e7",  L"a.\u212a", L"a\n.c",   L"a.c\n",    L"a.C_1",  L"b.c_1",
                            L"x.CPP",  L"y.cpP",     L"a.h",     L"xa.c",      L"\u00e4.c",  L"",       L"Makefile",
                            L"a.k",    L"a.K",       L"q.c\u0301"};
  for (const auto& f : filters) {
    qmFileNameFilter plain(f.plain), expression(f.expression);
    EXPECT_EQ(plain.Patterns(), expression.Patterns()) << f.plain;
    for (const wchar_t* name : names)
      EXPECT_EQ(plain.Matches(name), expression.Matches(name)) << wxString(f.plain) << " / " << wxString(name);
  }
  const struct {
    const wchar_t* filter;
    const wchar_t* name;
    bool admitted;
  } rows[] = {{L"*.c", L"A.C", true},        {L"*.c", L"a.c.bak", false},  {L"*.c", L".c", true},
              {L"*.c", L"c", false},         {L"*.c", L"a\n.c", true},    {L"*.c", L"a.c\n", false},
              {L"*.k", L"a.\u212a", false},  {L"*.", L"Makefile", true},   {L"*.", L"a.b", false},
              {L"*.", L"a.", true},          {L"*.cpp", L"x.CPP", true},   {L"*.cpp", L"x.cp", false},
              {L"*.c_1", L"a.C_1", true},    {L"*.*", L"Makefile", true},  {L"*.c;*.*", L"a.b", true}};
  for (const auto& r : rows) {
    qmFileNameFilter filter(r.filter);
    EXPECT_EQ(r.admitted, filter.Matches(r.name)) << wxString(r.filter) << " / " << wxString(r.name);
  }
}

TEST(ProjectFindFiles, RowsAgainstFind) {
  const std::string dir = MakeFindFixture();
  const std::string before = FindTestCwd();
  const struct {
    const char* filter;
    std::vector<std::string> parts;  // find's -iname parts; empty: every file
    bool dotless;                    // names without "." also pass (a "*.*" part)
  } rows[] = {
      {"*.*", {}, true},  // "*.*" alone admits every file, Makefile included
      {"", {}, true},
      {" ; ", {}, true},
      {"*.c;*.cpp", {"*.c", "*.cpp"}, false},
      {" *.c ; *.cpp ;", {"*.c", "*.cpp"}, false},
      {"Makefile", {"Makefile"}, false},
      {"*.*;*.h", {"*.*", "*.h"}, true},  // Makefile is tested as "Makefile." and passes "*.*"
      {"*.h", {"*.h"}, false},
  };
  for (const auto& row : rows) {
    for (bool skipDot : {false, true}) {
      qmProject::FileFindList list;
      const int count = qmProject::ProjectFindFiles(&list, wxString::FromUTF8(dir).wc_str(), wxString(row.filter).wc_str(), skipDot);
      std::multiset<std::string> dirs, files;
      bool dirsFirst = true, seenFile = false;
      for (auto* n = list.GetHead(); n; n = n->next) {
        (n->data.isDir ? dirs : files).insert(n->data.name.ToStdString(wxConvUTF8));
        if (n->data.isDir && seenFile) dirsFirst = false;
        seenFile = seenFile || !n->data.isDir;
      }
      EXPECT_EQ(count, list.GetCount());
      EXPECT_TRUE(dirsFirst) << row.filter;
      auto expectedFiles = FoundLines(qmtest::Run(FindCommand(dir, row.parts, "f", true)).out);
      if (row.dotless)
        for (const auto& name : FoundLines(qmtest::Run(FindCommand(dir, {}, "f", true)).out))
          if (name.find('.') == std::string::npos && !expectedFiles.count(name)) expectedFiles.insert(name);
      auto expectedDirs = FoundLines(qmtest::Run(FindCommand(dir, {}, "d", true)).out);
      if (skipDot) {
        for (auto* set : {&expectedFiles, &expectedDirs})
          for (auto it = set->begin(); it != set->end();) it = (*it)[0] == '.' ? set->erase(it) : std::next(it);
      }
      EXPECT_EQ(files, expectedFiles) << row.filter << " skipDot " << skipDot;
      EXPECT_EQ(dirs, expectedDirs) << row.filter << " skipDot " << skipDot;
    }
  }
  // The rows that differ from find by the "." rule, stated directly.
  qmProject::FileFindList makefile;
  qmProject::ProjectFindFiles(&makefile, wxString::FromUTF8(dir).wc_str(), L"makefile", true);
  ASSERT_EQ(makefile.GetCount(), 3);  // the folders sub and other (.git skipped), then Makefile
  EXPECT_EQ(makefile.GetTail()->data.name, "Makefile");
  // Relative and trailing-separator forms list the same entries as the absolute form.
  auto listing = [](const wchar_t* where) {
    qmProject::FileFindList list;
    qmProject::ProjectFindFiles(&list, where, L"*.c", false);
    std::vector<std::string> names;
    for (auto* n = list.GetHead(); n; n = n->next) names.push_back(n->data.name.ToStdString(wxConvUTF8));
    return names;
  };
  const auto absolute = listing(wxString::FromUTF8(dir).wc_str());
  EXPECT_EQ(listing(wxString::FromUTF8(dir + "/").wc_str()), absolute);
  {
    wxSetPath guard(wxString::FromUTF8(dir + "/..").wc_str());
    EXPECT_EQ(listing(wxString::FromUTF8(dir.substr(dir.rfind('/') + 1)).wc_str()), absolute);
    EXPECT_EQ(listing(wxString::FromUTF8(dir.substr(dir.rfind('/') + 1) + "/").wc_str()), absolute);
  }
  qmProject::FileFindList none;
  EXPECT_EQ(qmProject::ProjectFindFiles(&none, L"/no/such/folder", L"", false), 0);
  EXPECT_EQ(FindTestCwd(), before);
}

// Each entry under its own name and in the folder's own order (the folders, then the files the
// filter takes), names beyond ASCII and of the longest length included, in a folder too large
// for one read of its entries; a listing after a larger one holds only its own entries.
TEST(ProjectFindFiles, NamesInTheFoldersOwnOrder) {
  const std::string dir = qmtest::MakeTempDir("order");
  const std::string longName = std::string(251, 'L') + ".c";
  std::string script = "cd '" + dir + "' && mkdir big small small/z.c && touch small/a.c small/b.txt";
  // Enough entries that the system hands the folder over in several reads.
  const std::string padding(60, 'p');
  for (int i = 0; i < 1500; ++i) script += " big/f" + std::to_string(i) + padding + (i % 3 ? ".c" : ".txt");
  script += " 'big/caf\xc3\xa9.c' 'big/\xe4\xb8\xad.C' 'big/" + longName + "' && mkdir big/d1 big/d.c 'big/\xc3\xa9'";
  ASSERT_EQ(qmtest::Shell(script).exitCode, 0);
  // The folder's entries as the system enumerates them.
  const auto enumerated = [](const std::string& folder) {
    std::vector<std::pair<std::string, bool>> names;
    DIR* d = ::opendir(folder.c_str());
    for (const dirent* e = d ? ::readdir(d) : nullptr; e; e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.emplace_back(name, e->d_type == DT_DIR);
    }
    if (d) ::closedir(d);
    return names;
  };
  const auto listing = [](const std::string& folder) {
    qmProject::FileFindList list;
    const int count = qmProject::ProjectFindFiles(&list, wxString::FromUTF8(folder).wc_str(), L"*.c", false);
    std::vector<std::pair<std::string, bool>> names;
    for (auto* n = list.GetHead(); n; n = n->next) names.emplace_back(n->data.name.ToStdString(wxConvUTF8), n->data.isDir);
    EXPECT_EQ(count, static_cast<int>(names.size()));
    return names;
  };
  for (const std::string& folder : {dir + "/big", dir + "/small", dir + "/big"}) {
    std::vector<std::pair<std::string, bool>> expected;
    for (const bool dirs : {true, false})
      for (const auto& entry : enumerated(folder)) {
        const bool c = entry.first.size() > 2 && (entry.first.compare(entry.first.size() - 2, 2, ".c") == 0 ||
                                                  entry.first.compare(entry.first.size() - 2, 2, ".C") == 0);
        if (entry.second == dirs && (dirs || c)) expected.push_back(entry);
      }
    EXPECT_EQ(listing(folder), expected) << folder;
  }
  EXPECT_EQ(listing(dir + "/small").size(), 2u);  // the folder z.c, then a.c
}

TEST(ProjectTraversers, AgainstFind) {
  const std::string dir = MakeFindFixture();
  for (bool recurse : {false, true}) {
    wxArrayString files;
    qmTraverser traverser(files, false, "*.c;*.cpp", recurse);
    wxDir(wxString::FromUTF8(dir)).Traverse(traverser);
    std::multiset<std::string> ours;
    for (const auto& f : files) ours.insert(f.ToStdString(wxConvUTF8));
    const auto expected = FoundLines(qmtest::Run(FindCommand(dir, {"*.c", "*.cpp"}, "f", !recurse)).out);
    std::multiset<std::string> full;
    for (const auto& e : expected) full.insert(dir + "/" + e);
    EXPECT_EQ(ours, full) << "recurse " << recurse;
  }
  // a.p, README and x.h are not taken by "*.c;*.cpp"; s.html not by "*.h".
  wxArrayString headers;
  qmTraverser headerWalk(headers, true, "*.h", true);
  wxDir(wxString::FromUTF8(dir)).Traverse(headerWalk);
  std::multiset<std::string> got;
  for (const auto& f : headers) got.insert(f.ToStdString(wxConvUTF8));
  EXPECT_EQ(got, (std::multiset<std::string>{dir + "/x.h", dir + "/sub/deeper/d.h"}));
}

TEST(ProjectTraversers, EveryEntryAndLinkLoops) {
  const std::string dir = MakeFindFixture();
  ASSERT_EQ(qmtest::Shell("cd '" + dir + "/sub' && ln -s .. loop && cd deeper && ln -s ../../other back").exitCode, 0);
  wxArrayString entries;
  qmFileDirTraverser traverser(entries, true);
  wxDir(wxString::FromUTF8(dir)).Traverse(traverser);
  std::multiset<std::string> files, folders;
  for (const auto& e : entries) {
    const std::string s = e.ToStdString(wxConvUTF8);
    (s.back() == '/' ? folders : files).insert(s);
  }
  std::multiset<std::string> expectedFolders;
  for (const auto& e : FoundLines(qmtest::Run(FindCommand(dir, {}, "d", false)).out)) expectedFolders.insert(dir + "/" + e + "/");
  // The links are folders too: listed, and entered only when their folder was not entered yet.
  expectedFolders.insert(dir + "/sub/loop/");
  expectedFolders.insert(dir + "/sub/deeper/back/");
  EXPECT_EQ(folders, expectedFolders);
  // Each file once, under one of its names: the same inodes as find, none twice.
  std::multiset<std::string> inodes;
  for (const auto& f : files) {
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0) << f;
    inodes.insert(std::to_string(st.st_ino));
  }
  std::vector<std::string> inodeArgs = FindCommand(dir, {}, "f", false);
  inodeArgs.back() = "%i\n";
  EXPECT_EQ(inodes, FoundLines(qmtest::Run(inodeArgs).out));
  wxArrayString shallow;
  qmFileDirTraverser flat(shallow, false);
  wxDir(wxString::FromUTF8(dir)).Traverse(flat);
  EXPECT_EQ(shallow.size(), FoundLines(qmtest::Run(FindCommand(dir, {}, "f", true)).out).size() +
                                FoundLines(qmtest::Run(FindCommand(dir, {}, "d", true)).out).size());
}

// The bytes handed to the system for a path are the file-name conversion's, for ASCII paths
// (narrowed as they stand) and for every other (converted).
TEST(ProjectFindFiles, FileNameBytesAsTheConversionGivesThem) {
  const wxString paths[] = {
      "",
      "/tmp/tree/g3/d543",
      "relative/name with blanks/~$HOME",
      wxString::FromUTF8("/tmp/caf\xC3\xA9/na\xC3\xAFve"),
      wxString::FromUTF8("/tmp/\xE4\xB8\xAD/x"),
      wxString(L"/tmp/\x7F/\x01"),
      wxString(L"/tmp/") + wxString(200, L'a') + wxString::FromUTF8("\xC3\xA9"),
  };
  for (const wxString& path : paths) {
    const wxCharBuffer expected = path.fn_str();
    const wxCharBuffer got = FileNameBytes(path);
    ASSERT_TRUE(got.data()) << path;
    EXPECT_EQ(std::string(got.data(), got.length()), std::string(expected.data() ? expected.data() : "", expected.length()))
        << path;
  }
}
