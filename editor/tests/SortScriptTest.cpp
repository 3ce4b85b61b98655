// The sort program's options from the sort settings, and the generated script run by dash
// against the sort program started directly.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <wx/dir.h>

#include "QmTest.h"
#include "Sort/qmSortScript.h"

namespace {

// Fills the first key only and turns useEntireLine off, since keys are ignored while it is on. The
// general sortOrder keeps its default, which is why most texts expected from these settings begin
// with -d. For order, 0 to 4 give the letters d, n, M, V and R, and 5 gives none.
qmGNUSortData WithKey(const char* startField, const char* endField, const char* startChar,
                      const char* endChar, bool ignoreCase, bool ignoreBlanks, int order) {
  qmGNUSortData d;
  d.useEntireLine = false;
  d.keys[0].startField = startField;
  d.keys[0].endField = endField;
  d.keys[0].startChar = startChar;
  d.keys[0].endChar = endChar;
  d.keys[0].keyIgnoreCase = ignoreCase;
  d.keys[0].keyIgnoreBlanks = ignoreBlanks;
  d.keys[0].keyOrder = order;
  return d;
}

// Combines general options with a key that has its own flags, giving -f -t , -n -k 2.3b,4fbn. The
// blanks flag appears at both ends of the key, the case and order letters only at its end.
qmGNUSortData PartExample() {
  qmGNUSortData d = WithKey("2", "4", "3", "", true, true, 1);
  d.ignoreCase = true;
  d.useDelimiter = true;
  d.delimiter = ",";
  d.sortOrder = 1;
  return d;
}

qmSortEntryList Entries(const std::vector<std::string>& paths) {
  qmSortEntryList list;
  for (const std::string& p : paths)
    list.push_back({nullptr, qmSortFilenameNewline{wxString::FromUTF8(p), false}});
  return list;
}

std::string Utf8(const wxString& s) { return s.utf8_string(); }

// Writes the script for `entries` into `dir` and runs it with dash from `dir`.
qmtest::RunResult RunScript(const std::string& dir, const wxString& script) {
  const std::string path = dir + "/run.sh";
  qmtest::WriteFile(path, Utf8(script));
  // The script runs from inside dir, so a relative path such as -lead is found there and a stray
  // file made by the script would land there too.
  return qmtest::Shell("cd '" + dir + "' && dash ./run.sh");
}

// The sort program started directly with the option words and an argument vector.
std::string SortDirectly(const qmGNUSortData& d, const std::string& input, const std::string& out) {
  // The words go to the program as an argument vector with no shell between, so this result does
  // not depend on quoting and can serve as the reference for the script's.
  std::vector<std::string> argv = {Utf8(GetSort())};
  for (const wxString& w : CreateGNUSortCommandLineOptionWords(d))
    argv.push_back(Utf8(w));
  // The -- ends the options, so an input name that begins with a dash would still be read as a
  // file.
  argv.insert(argv.end(), {"-o", out, "--", input});
  const qmtest::RunResult r = qmtest::Run(argv);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return qmtest::ReadFile(out);
}

// The rows are chosen to make options matter: three are equal once case is ignored, some fields
// start with blanks, months vary in case, and 1.9, 1.10 and 1.10a order differently as versions
// than as plain text.
const char* const kSample =
    "b,10,Mar,1.10,  x\n"
    "A,9,jan,1.9,y\n"
    "a,9,Feb,1.2, z\n"
    "c,100,dec,2.0,x\n"
    "B,10,Mar,1.10,  x\n"
    "b,10,Mar,1.10,  x\n"
    " a,-3,feb,10.1,w\n"
    "c,2.5,Jan,1.10a,v\n";

}  // namespace

TEST(SortOptions, OptionTexts) {
  struct Case {
    const char* name;
    qmGNUSortData data;
    const char* text;
  };
  // Turns on many flags at once to fix the order in which they are written, with the sort order
  // last.
  qmGNUSortData all;
  all.ignoreCase = all.removeDuplicates = all.reverseOrder = all.stableSort = true;
  all.useDelimiter = true;
  all.delimiter = ";";
  all.ignoreLeadingBlanks = true;
  all.sortOrder = 3;
  qmGNUSortData defaultOrder;
  defaultOrder.sortOrder = 5;
  qmGNUSortData zero;
  zero.sortOrder = 2;
  zero.zeroTerminated = true;
  // The key settings stay filled in, but useEntireLine must keep them out of the text.
  qmGNUSortData wholeLine = PartExample();
  wholeLine.useEntireLine = true;
  // Start fields 0 and x are not usable positions, so those two keys are dropped. A dropped key
  // does not end the list: the third is still written after the first.
  qmGNUSortData fourKeys = WithKey("1", "", "", "", false, false, 5);
  fourKeys.keys[1].startField = "0";
  fourKeys.keys[1].keyOrder = 1;
  fourKeys.keys[2].startField = "3";
  fourKeys.keys[2].keyOrder = 4;
  fourKeys.keys[3].startField = "x";
  // An end field before the start is dropped together with its end character, and the flags move
  // to the start: 3 to 2 with end character 7 gives 3fd. A character position of 0 is left out, so
  // 2.0,2.0 becomes 2,2. With no end field, the blanks flag is written twice, as 1bb.
  const Case cases[] = {
      {"defaults", qmGNUSortData(), " -d "},
      {"example", PartExample(), " -f  -t , -n  -k 2.3b,4fbn"},
      {"every flag", all, " -f  -u  -r  -s  -t ; -b  -V "},
      {"order 5", defaultOrder, ""},
      {"zero after order", zero, " -M  -z "},
      {"entire line ignores keys", wholeLine, " -f  -t , -n "},
      {"start 3 end 2", WithKey("3", "2", "", "7", true, false, 0), " -d  -k 3fd"},
      {"empty start", WithKey("", "4", "2", "3", true, true, 1), " -d "},
      {"blanks twice", WithKey("1", "", "", "", false, true, 5), " -d  -k 1bb"},
      {"leading blank", WithKey(" 2", "", "", "", false, false, 1), " -d  -k  2n"},
      {"end char without end field", WithKey("2", "", "1", "5", false, false, 5), " -d  -k 2.1"},
      {"end char zero", WithKey("2", "2", "0", "0", false, false, 5), " -d  -k 2,2"},
      {"four keys, two used", fourKeys, " -d  -k 1 -k 3R"},
  };
  // The texts are compared exactly, doubled blanks included, so a change in spacing fails here
  // too.
  for (const Case& c : cases)
    EXPECT_EQ(CreateGNUSortCommandLineOptions(c.data), c.text) << c.name;
}

TEST(SortOptions, KeyTextsAndWords) {
  EXPECT_EQ(CreateGNUSortCommandLineKeyOptions("2", "4", "3", "", true, true, 1), " -k 2.3b,4fbn");
  // A start field that is not a positive number gives no key text at all, whatever the other parts
  // hold.
  EXPECT_EQ(CreateGNUSortCommandLineKeyOptions("-1", "4", "3", "", true, true, 1), "");
  EXPECT_EQ(CreateGNUSortCommandLineKeyOptions("2", "2", "1", "3", false, false, 2), " -k 2.1,2.3M");
  // A text is written as typed; the argument loses the blanks around each position.
  EXPECT_EQ(CreateGNUSortCommandLineKeyOptions(" 2", "3 ", "", "", false, false, 5), " -k  2,3 ");
  const wxArrayString words = CreateGNUSortCommandLineOptionWords(WithKey(" 2", "3 ", "", "", false, false, 5));
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0], "-d");
  EXPECT_EQ(words[1], "-k");
  EXPECT_EQ(words[2], "2,3");
  // A delimiter is one argument whatever it holds.
  qmGNUSortData d;
  d.useDelimiter = true;
  d.delimiter = " *";
  const wxArrayString delimited = CreateGNUSortCommandLineOptionWords(d);
  ASSERT_EQ(delimited.size(), 3u);
  // Unlike a key position, the delimiter keeps its leading blank.
  EXPECT_EQ(delimited[1], " *");
  // A quote inside the text closes the quoted part, adds an escaped quote and opens a new part.
  EXPECT_EQ(ShellQuoted("it's"), "'it'\\''s'");
  EXPECT_FALSE(GetSort().empty());
}

TEST(SortScript, DashRunMatchesSortStartedDirectly) {
  if (!qmtest::HaveProgram("dash"))
    GTEST_SKIP() << "dash is not installed";
  qmGNUSortData comma;
  comma.useDelimiter = true;
  comma.delimiter = ",";
  struct Case {
    const char* name;
    qmGNUSortData data;
    // Null skips the --debug check for that case.
    const char* debugUnderline;  // the key's underline of debugLine under --debug
    const char* debugLine = "b,10,Mar,1.10,  x\n";
  };
  // Takes the settings by value, so each case changes its own copy and comma stays as it was for
  // the next one.
  auto with = [&](qmGNUSortData d, auto change) {
    change(d);
    return d;
  };
  const Case cases[] = {
      {"defaults", qmGNUSortData(), nullptr},
      {"example", PartExample(), "    _", "x,a12,b,c\n"},
      {"case, unique, reverse", with(qmGNUSortData(), [](qmGNUSortData& d) {
         // With case ignored, the three b,10,Mar rows count as duplicates and one remains.
         d.ignoreCase = d.removeDuplicates = d.reverseOrder = true;
         d.sortOrder = 5;
       }), nullptr},
      {"numeric second field", with(comma, [](qmGNUSortData& d) {
         d.useEntireLine = false;
         d.keys[0].startField = "2";
         d.keys[0].endField = "2";
         d.keys[0].keyOrder = 1;
         // Several rows share 10 or 9 in this field. A stable sort leaves such ties in input order
         // instead of comparing the whole lines.
         d.stableSort = true;
       }), "  __"},
      {"month then version", with(comma, [](qmGNUSortData& d) {
         d.useEntireLine = false;
         d.sortOrder = 5;
         d.keys[0].startField = "3";
         d.keys[0].endField = "3";
         d.keys[0].keyOrder = 2;
         d.keys[1].startField = "4";
         d.keys[1].endField = "4";
         // The second key decides between equal months: jan 1.9 goes before Jan 1.10a, which plain
         // text order would reverse.
         d.keys[1].keyOrder = 3;
       }), "     ___"},
      {"blanks, last field from char 2", with(comma, [](qmGNUSortData& d) {
         d.useEntireLine = false;
         d.ignoreLeadingBlanks = true;
         d.keys[0].startField = "5";
         d.keys[0].startChar = "2";
         d.keys[0].keyIgnoreBlanks = true;
         d.keys[0].keyOrder = 5;
       }), nullptr},
  };
  const std::string dir = qmtest::MakeTempDir("sortrun");
  const std::string input = dir + "/in.txt";
  for (const Case& c : cases) {
    qmtest::WriteFile(input, kSample);
    const std::string results = dir + "/results";
    // The results file is emptied for each case because its whole content is compared below.
    qmtest::WriteFile(results, "");
    const wxString script = CreateGNUSortShellScript(c.data, Entries({input}), wxString::FromUTF8(results),
                                                     wxString::FromUTF8(dir + "/"));
    const qmtest::RunResult r = RunScript(dir, script);
    EXPECT_EQ(r.exitCode, 0) << c.name << r.err;
    const std::string direct = SortDirectly(c.data, input, dir + "/direct.txt");
    // Without this, two runs that both produced nothing would compare as equal.
    EXPECT_FALSE(direct.empty()) << c.name;
    EXPECT_EQ(qmtest::ReadFile(input + ".sorted"), direct) << c.name;
    EXPECT_EQ(qmtest::ReadFile(results), "SORT SUCCESSFUL: " + input + "\n") << c.name;
    if (c.debugUnderline) {
      // The key the sort program reads on the first line.
      std::vector<std::string> argv = {Utf8(GetSort()), "--debug"};
      for (const wxString& w : CreateGNUSortCommandLineOptionWords(c.data))
        argv.push_back(Utf8(w));
      // The example case brings its own line because its key starts at character 3 of field 2. In
      // x,a12,b,c that is the 2, at offset 4, hence four blanks before the underscore; the default
      // line has just 10 in that field.
      const std::string first = c.debugLine;
      qmtest::WriteFile(dir + "/one.txt", first);
      argv.push_back(dir + "/one.txt");
      const qmtest::RunResult debug = qmtest::Run(argv);
      // Compares the line, the first underline and its line end, hence the + 1. Underlines of
      // further keys come after that and are not looked at.
      EXPECT_EQ(debug.out.substr(0, first.size() + strlen(c.debugUnderline) + 1),
                first + c.debugUnderline + "\n")
          << c.name << "\n" << debug.out;
    }
  }
}

TEST(SortScript, AwkwardPathsAndDelimiters) {
  if (!qmtest::HaveProgram("dash"))
    GTEST_SKIP() << "dash is not installed";
  const std::string dir = qmtest::MakeTempDir("sortpaths");
  // Each name holds something a shell or the sort program would interpret if it were passed on
  // bare: blanks, quotes, expansions, a backslash, a glob or a leading dash.
  const char* const names[] = {"two blanks  here", "it's", "say \"hi\"", "$HOME", "`id`",
                               "back\\slash", "star*", "-lead", "$(touch pwned)"};
  qmGNUSortData d;
  d.sortOrder = 1;
  for (const char* name : names) {
    // A leading "-" is reached relative to the folder the script runs in.
    const std::string path = name[0] == '-' ? std::string(name) : dir + "/" + name;
    // The file is made under dir in every case, also when the script is given only the bare name.
    qmtest::WriteFile(dir + "/" + name, "3\n1\n2\n");
    const std::string results = dir + "/results";
    qmtest::WriteFile(results, "");
    const qmtest::RunResult r = RunScript(dir, CreateGNUSortShellScript(d, Entries({path}),
                                                                       wxString::FromUTF8(results),
                                                                       wxString::FromUTF8(dir + "/")));
    EXPECT_EQ(r.exitCode, 0) << name << r.err;
    EXPECT_EQ(qmtest::ReadFile(dir + "/" + name + ".sorted"), "1\n2\n3\n") << name;
    // The results line repeats the path just as it was passed in, unexpanded, because the reader
    // matches it exactly against the entry.
    EXPECT_EQ(qmtest::ReadFile(results), "SORT SUCCESSFUL: " + path + "\n") << name;
  }
  struct stat st;
  // A failing stat means the file does not exist, so the command inside the last name was never
  // run.
  EXPECT_NE(::stat((dir + "/pwned").c_str(), &st), 0);

  // A "?" delimiter with one-letter files beside it: the shell must not glob it.
  const std::string qdir = qmtest::MakeTempDir("sortglob");
  // If the delimiter were left unquoted, the shell would turn ? into a b: the a would become the
  // delimiter and b a further input.
  qmtest::WriteFile(qdir + "/a", "from a\n");
  qmtest::WriteFile(qdir + "/b", "from b\n");
  qmtest::WriteFile(qdir + "/in", "x?3\ny?1\nz?2\n");
  qmGNUSortData q;
  q.sortOrder = 5;
  q.useDelimiter = true;
  q.delimiter = "?";
  q.useEntireLine = false;
  q.keys[0].startField = "2";
  // The key is the number after the delimiter, so 1, 2, 3 puts y first, then z, then x. Splitting
  // at any other character would not give this order.
  q.keys[0].keyOrder = 1;
  const std::string results = qdir + "/results";
  qmtest::WriteFile(results, "");
  RunScript(qdir, CreateGNUSortShellScript(q, Entries({qdir + "/in"}), wxString::FromUTF8(results),
                                           wxString::FromUTF8(qdir + "/")));
  EXPECT_EQ(qmtest::ReadFile(qdir + "/in.sorted"), "y?1\nz?2\nx?3\n");
  EXPECT_EQ(qmtest::ReadFile(results), "SORT SUCCESSFUL: " + qdir + "/in\n");
  EXPECT_EQ(SortDirectly(q, qdir + "/in", qdir + "/direct"), "y?1\nz?2\nx?3\n");

  // A path with a line break cannot be reported on one line: the run is refused.
  const qmSortEntryList broken = Entries({dir + "/two\nlines"});
  EXPECT_TRUE(SortRunPathProblem(broken, "/tmp/results").StartsWith("Sort run: "));
  // The results path is checked like the entries, and a carriage return counts as a line break.
  EXPECT_FALSE(SortRunPathProblem(Entries({dir + "/plain"}), "/tmp/two\rlines").empty());
  EXPECT_TRUE(SortRunPathProblem(Entries({dir + "/plain"}), "/tmp/results").empty());
  // The builder refuses such a path on its own as well, returning an empty script even if the
  // caller did not ask for the problem first.
  EXPECT_TRUE(CreateGNUSortShellScript(d, broken, "/tmp/results", wxString::FromUTF8(dir + "/")).empty());
}

TEST(SortScript, MergeBlocksAndEmptyList) {
  const std::string dir = qmtest::MakeTempDir("sortmerge");
  const std::string tmp = qmtest::MakeTempDir("sorttmp") + "/";
  qmGNUSortData d;
  EXPECT_TRUE(CreateGNUSortShellScript(d, qmSortEntryList(), "/x/results", wxString::FromUTF8(tmp)).empty());
  d.mergeResults = true;
  d.useLocale = true;
  d.locale = "C";
  EXPECT_TRUE(CreateGNUSortShellScript(d, qmSortEntryList(), "/x/results", wxString::FromUTF8(tmp)).empty());
  // With nothing to sort, the builder must return before it makes a merge output, so the folder
  // stays empty even with mergeResults on.
  EXPECT_FALSE(wxDir(wxString::FromUTF8(tmp)).HasFiles());

  // The quote in the second name has to survive both in its own sort command and in the merge
  // command's list of inputs.
  const std::vector<std::string> files = {dir + "/one", dir + "/two's", dir + "/three"};
  qmtest::WriteFile(files[0], "c\na\n");
  qmtest::WriteFile(files[1], "d\nb\n");
  qmtest::WriteFile(files[2], "f\ne\n");
  const std::string results = dir + "/results";
  qmtest::WriteFile(results, "");
  // Starts with a wrong value so that the check below proves the builder wrote the name.
  wxString made = "stale";
  const wxString script = CreateGNUSortShellScript(d, Entries(files), wxString::FromUTF8(results),
                                                   wxString::FromUTF8(tmp), &made);
  EXPECT_TRUE(script.StartsWith("#!/bin/sh\n\nexport LANG='C'\nsort='")) << script;
  wxArrayString merged;
  // The script has not run yet: building it is what creates the merge output file, so a caller
  // that drops the script still has that file to remove.
  ASSERT_EQ(wxDir::GetAllFiles(wxString::FromUTF8(tmp), &merged), 1u);
  const wxString m = merged[0];
  // The builder names the merge output it made; a run that does not merge names none.
  EXPECT_EQ(made, m);
  qmGNUSortData plain;
  // Reuses made, which still holds the merge path, to show that a run without a merge clears it.
  // The folder must still hold one file afterwards.
  CreateGNUSortShellScript(plain, Entries(files), wxString::FromUTF8(results), wxString::FromUTF8(tmp), &made);
  EXPECT_EQ(made, "");
  ASSERT_EQ(wxDir::GetAllFiles(wxString::FromUTF8(tmp), &merged), 1u);
  int sortCommands = 0;
  for (const wxString& line : wxSplit(script, '\n'))
    if (line.StartsWith("\"$sort\""))
      ++sortCommands;
  // One command for each of the three files and one for the merge.
  EXPECT_EQ(sortCommands, 4);
  // The merge reads the .sorted outputs in entry order, not the source files, because -m expects
  // inputs that are already sorted.
  EXPECT_NE(script.find(" -m -o " + ShellQuoted(m) + " -- '" + wxString::FromUTF8(dir) + "/one.sorted' '" +
                        wxString::FromUTF8(dir) + "/two'\\''s.sorted' '" + wxString::FromUTF8(dir) +
                        "/three.sorted'\n"),
            wxString::npos)
      << script;
  // The checks on the script's text come before this skip, so they hold on systems without dash
  // too.
  if (!qmtest::HaveProgram("dash"))
    GTEST_SKIP() << "dash is not installed";
  RunScript(dir, script);
  EXPECT_EQ(qmtest::ReadFile(Utf8(m)), "a\nb\nc\nd\ne\nf\n");
  // All commands add to the same results file, in entry order, and the merge line comes last with
  // the path of its output.
  EXPECT_EQ(qmtest::ReadFile(results), "SORT SUCCESSFUL: " + files[0] + "\nSORT SUCCESSFUL: " + files[1] +
                                           "\nSORT SUCCESSFUL: " + files[2] + "\nMERGE SUCCESSFUL: " +
                                           Utf8(m) + "\n");
}
