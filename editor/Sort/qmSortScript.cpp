// Sort options, the sort program's path and the sort script.
#include "qmSortScript.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include "qmConfig.h"
#include "ValueTextForms.h"
#include "korHelpers.h"

namespace {

// Sort settings become option text for showing and comparing, separate program arguments, and a
// shell script that runs the sort program on the files of a run. VisitOptions alone decides which
// options apply and in what order, so the shown text and the arguments come from the same walk.
// The script builder refuses paths that would break the results file, quotes what it takes from
// settings and paths, and follows a sort command directly with a block that appends its outcome.
// The merge comes last because it reads the outputs of the sorts before it.
const char* const kOrderOptions[] = {"-d", "-n", "-M", "-V", "-R"};
// Indexed by the same order number as kOrderOptions, so both arrays must keep the same sequence: 1
// gives -n for the whole line and n for a key.
const char kKeyOrderLetters[] = {'d', 'n', 'M', 'V', 'R'};

bool ReadsPositive(const wxString& text) { return ParseStoredDecimal(text) > 0; }

// The key text after "-k": start field, start character, the end field with its character,
// the letters. With `trimmed` the four position texts lose the white space around them.
wxString KeySpec(wxString startField, wxString endField, wxString startChar, wxString endChar,
                 bool ignoreCase, bool ignoreBlanks, int order, bool trimmed) {
  // Read before any trimming, so the trimmed and untrimmed forms agree on whether the key is used
  // at all.
  const long long start = ParseStoredDecimal(startField);
  if (start <= 0)
    return wxString();
  if (trimmed) {
    for (wxString* t : {&startField, &endField, &startChar, &endChar})
      t->Trim(true).Trim(false);
  }
  // The numbers go in as the stored text, not as the parsed values. Fields 2 to 4, start character
  // 3, no end character, both flags and order 1 build up as 2, 2.3, 2.3b, 2.3b,4 and finally
  // 2.3b,4fbn.
  wxString spec = startField;
  if (ReadsPositive(startChar))
    spec << '.' << startChar;
  if (ignoreBlanks)
    spec << 'b';
  const long long end = ParseStoredDecimal(endField);
  // An end field before the start field is dropped together with its character, and the key then
  // runs to the end of the line: start 4 with end 2 gives just 4.
  if (end > 0 && end >= start) {
    spec << ',' << endField;
    if (ReadsPositive(endChar))
      spec << '.' << endChar;
  }
  if (ignoreCase)
    spec << 'f';
  // The b flag belongs to one position of a key, so it is written again here for the end position
  // after the one for the start.
  if (ignoreBlanks)
    spec << 'b';
  if (order >= 0 && order < 5)
    spec << kKeyOrderLetters[order];
  return spec;
}

// Walks the options in their order, each as its display text and its program arguments.
template <typename Add>
void VisitOptions(const qmGNUSortData& d, Add&& add) {
  if (d.ignoreCase)
    add(" -f ", {"-f"});
  if (d.removeDuplicates)
    add(" -u ", {"-u"});
  if (d.reverseOrder)
    add(" -r ", {"-r"});
  if (d.stableSort)
    add(" -s ", {"-s"});
  // The shown text has the delimiter unquoted and without a space after it; the next option brings
  // its own leading space.
  if (d.useDelimiter)
    add(" -t " + d.delimiter, {"-t", d.delimiter});
  if (d.ignoreLeadingBlanks)
    add(" -b ", {"-b"});
  if (d.sortOrder >= 0 && d.sortOrder < 5)
    add(wxString(" ") + kOrderOptions[d.sortOrder] + " ", {kOrderOptions[d.sortOrder]});
  if (d.zeroTerminated)
    add(" -z ", {"-z"});
  if (!d.useEntireLine) {
    for (const qmGNUSortData::SortKey& k : d.keys) {
      const wxString shown = KeySpec(k.startField, k.endField, k.startChar, k.endChar,
                                     k.keyIgnoreCase, k.keyIgnoreBlanks, k.keyOrder, false);
      // The untrimmed form decides and is shown, while the program gets the trimmed one, since
      // stray white space inside the key argument would make it invalid.
      if (!shown.empty())
        add(" -k " + shown, {"-k", KeySpec(k.startField, k.endField, k.startChar, k.endChar,
                                           k.keyIgnoreCase, k.keyIgnoreBlanks, k.keyOrder, true)});
    }
  }
}

// Each word brings its own leading space, so the result can follow the program name directly and
// is empty when there are no options.
wxString QuotedWords(const wxArrayString& words) {
  wxString out;
  for (const wxString& w : words)
    out << ' ' << ShellQuoted(w);
  return out;
}

// The "if" block that writes one results line for the command just run.
wxString ReportBlock(const char* success, const char* failure, const wxString& path,
                     const wxString& resultsPath) {
  // The path is an argument of printf and not part of its format, so a percent sign or backslash
  // in it is written as it stands. Appending lets the lines of all commands collect in one file.
  const wxString tail = " " + ShellQuoted(path) + " >> " + ShellQuoted(resultsPath) + "\n";
  // $? holds the status of the last command only, so nothing may be written to the script between
  // the sort command and this block.
  wxString block = "if [ $? = '0' ]; then\n";
  block << "  printf '%s %s\\n' " << ShellQuoted(success) << tail;
  block << "else\n";
  block << "  printf '%s %s\\n' " << ShellQuoted(failure) << tail;
  block << "fi\n\n";
  return block;
}

}  // namespace

wxString CreateGNUSortCommandLineKeyOptions(const wxString& startField, const wxString& endField,
                                            const wxString& startChar, const wxString& endChar,
                                            bool ignoreCase, bool ignoreBlanks, int order) {
  const wxString spec = KeySpec(startField, endField, startChar, endChar, ignoreCase,
                                ignoreBlanks, order, false);
  return spec.empty() ? wxString() : " -k " + spec;
}

wxString CreateGNUSortCommandLineOptions(const qmGNUSortData& data) {
  wxString text;
  VisitOptions(data, [&](const wxString& shown, std::initializer_list<wxString>) { text += shown; });
  return text;
}

wxArrayString CreateGNUSortCommandLineOptionWords(const qmGNUSortData& data) {
  wxArrayString words;
  // The argument list lives only for the duration of the call, so its words are copied out here.
  VisitOptions(data, [&](const wxString&, std::initializer_list<wxString> args) {
    for (const wxString& a : args)
      words.push_back(a);
  });
  return words;
}

wxString GetSort() {
  wxArrayString fixed;
  for (const char* p : {"/bin/sort", "/usr/bin/sort", "/usr/local/bin/sort", "/opt/bin/sort"})
    fixed.push_back(p);
  // The fixed places come before the search by name, which is used only when none of them gives a
  // result.
  const wxString found = kor::FindFileInArray(fixed);
  return found.empty() ? kor::Which("sort") : found;
}

wxString ShellQuoted(const wxString& value) {
  wxString out = "'";
  for (const wxUniChar c : value) {
    // Inside single quotes the shell takes every character literally except the quote itself, so
    // that one closes the string, adds an escaped quote and opens it again: it's becomes
    // 'it'\''s'. An empty value becomes '', still one argument.
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  out += "'";
  return out;
}

wxString SortRunPathProblem(const qmSortEntryList& entries, const wxString& resultsPath) {
  // The results file holds one outcome per line, and a path with a line break would spread its
  // outcome over two.
  auto hasBreak = [](const wxString& p) { return p.find_first_of("\n\r") != wxString::npos; };
  for (const auto& entry : entries) {
    if (hasBreak(entry.second.fileName))
      return wxString::Format(_("Sort run: the path of \"%s\" holds a line break, so the file cannot be sorted."),
                              entry.second.fileName);
  }
  if (hasBreak(resultsPath))
    return wxString::Format(_("Sort run: the path of the results file \"%s\" holds a line break."), resultsPath);
  return wxString();
}

wxString CreateGNUSortShellScript(const qmGNUSortData& data, const qmSortEntryList& entries,
                                  const wxString& resultsPath) {
  if (entries.empty())
    return wxString();
  return CreateGNUSortShellScript(data, entries, resultsPath, qmConfig::Instance()->TempPath(true));
}

wxString CreateGNUSortShellScript(const qmGNUSortData& data, const qmSortEntryList& entries,
                                  const wxString& resultsPath, const wxString& tempDir, wxString* mergeOutput) {
  // Cleared before the early return, so the caller never takes an old path for a file of this run.
  if (mergeOutput) mergeOutput->clear();
  // Checked before the merge file is created, so a refused run leaves no file behind.
  if (entries.empty() || !SortRunPathProblem(entries, resultsPath).empty())
    return wxString();
  const wxString options = QuotedWords(CreateGNUSortCommandLineOptionWords(data));
  wxString script = "#!/bin/sh\n\n";
  if (data.useLocale)
    script << "export LANG=" << ShellQuoted(data.locale) << "\n";
  script << "sort=" << ShellQuoted(GetSort()) << "\n";
  // The options for reading, as the settings show them; the commands pass each one as an
  // argument of its own.
  script << "options=" << ShellQuoted(CreateGNUSortCommandLineOptions(data)) << "\n";
  for (const auto& entry : entries) {
    const wxString& f = entry.second.fileName;
    // The output goes to a file beside the input, which stays unchanged. The -- ends the options,
    // so a path starting with a dash is still read as a file. With -n, /tmp/a gives "$sort" '-n'
    // -o '/tmp/a.sorted' -- '/tmp/a'.
    script << "\"$sort\"" << options << " -o " << ShellQuoted(f + ".sorted") << " -- "
           << ShellQuoted(f) << "\n";
    script << ReportBlock("SORT SUCCESSFUL:", "SORT FAILURE:", f, resultsPath);
  }
  if (data.mergeResults) {
    // This creates an empty file at once, while the script is only being written; deleting it is
    // up to the caller.
    const wxString merged = wxFileName::CreateTempFileName(tempDir + kor::GenerateUUID());
    if (mergeOutput) *mergeOutput = merged;
    // With -m the inputs are taken as already sorted, so the options must be the same ones that
    // sorted them.
    script << "\"$sort\"" << options << " -m -o " << ShellQuoted(merged) << " --";
    for (const auto& entry : entries)
      script << ' ' << ShellQuoted(entry.second.fileName + ".sorted");
    script << "\n";
    script << ReportBlock("MERGE SUCCESSFUL:", "MERGE FAILURE:", merged, resultsPath);
  }
  return script;
}
