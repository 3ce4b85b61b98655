// twdiff: runs the compare engine on two files and prints its difference blocks, so that the
// engine can be exercised and measured without windows.
//   twdiff [-i] [-b] [-B] [-lt] FILE1 FILE2
// -i ignores case, -b spaces and tabs, -B changes made only of blank lines, -lt line
// terminators, as the compare program's switches do.
// One line per difference block (blocks of ignored lines are no differences and not printed): KIND FIRST1,LAST1 FIRST2,LAST2 (1-based; an empty side after line N as
// N,N-1), then blocks=B changed1=L1 changed2=L2. Exit 0 equal, 1 different, 2 error.
#include <cstdio>
#include <string>

#include "MainTextWrapper.h"
#include "TextFile.h"
#include "TextFormatDetector.h"
#include "twCompareSession.h"
#include "twxResult.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: twdiff [-i] [-b] [-B] [-lt] FILE1 FILE2\n");
  return 2;
}

int Error(const std::string& path, const wxString& why) {
  std::fprintf(stderr, "twdiff: %s: %s\n", path.c_str(),
               why.empty() ? "cannot be read" : static_cast<const char*>(why.utf8_str()));
  return 2;
}

// Detects the side's format (the loader stores "nothing to examine" as 0).
bool Detect(CTextFile& f) {
  if (!f.Open()) return false;
  CTextFormatDetector d;
  int code = d.Detect(&f);
  f.SetFormatCode(code == twFORMAT_NONE ? 0 : code);
  f.Close();
  return true;
}

void PrintSide(std::string& out, int64_t first, int64_t last, bool empty) {
  char buf[64];
  if (empty) std::snprintf(buf, sizeof buf, "%lld,%lld", (long long)first, (long long)first - 1);
  else std::snprintf(buf, sizeof buf, "%lld,%lld", (long long)first, (long long)last);
  out += buf;
}

}  // namespace

int main(int argc, char** argv) {
  twBasicSession session;
  std::string paths[2];
  int n = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-i") session.m_IgnoreOptions.m_bCase = 1;
    else if (a == "-b") session.m_IgnoreOptions.m_bSpaces = session.m_IgnoreOptions.m_bTabs = 1;
    else if (a == "-B") session.m_IgnoreOptions.m_bBlankLines = 1;
    else if (a == "-lt") session.m_IgnoreOptions.m_bLineTerminators = 1;
    else if (a.size() > 1 && a[0] == '-') return Usage();
    else if (n < 2) paths[n++] = a;
    else return Usage();
  }
  if (n != 2) return Usage();

  CTextFile f1(&session, 1, wxString::FromUTF8(paths[0].c_str()), 1);
  CTextFile f2(&session, 2, wxString::FromUTF8(paths[1].c_str()), 1);
  if (!Detect(f1)) return Error(paths[0], f1.GetLastErrorText());
  if (!Detect(f2)) return Error(paths[1], f2.GetLastErrorText());

  CMainTextWrapper facade(&session);
  facade.CreateWrapper(0, 0);
  facade.SetFST(1, 1, 0);
  if (facade.UTF8_Convertor(0, &f1) != 0) return Error(paths[0], f1.GetLastErrorText());
  if (facade.UTF8_Convertor(1, &f2) != 0) return Error(paths[1], f2.GetLastErrorText());
  twxResult list(&session);
  int error = 0;
  if (!facade.Compare(0, 1, &list, &error)) {
    std::fprintf(stderr, "twdiff: the compare failed (%s)\n",
                 error == 88 ? "out of memory" : error == -1 ? "stopped" : "no lines");
    return 2;
  }
  for (int i = 0; i < 2; ++i) {
    CTextFile& f = i ? f2 : f1;
    if (f.HasChanged()) {
      std::fprintf(stderr, "twdiff: %s: the file changed while it was compared\n",
                   paths[i].c_str());
      return 2;
    }
  }
  std::string out;
  int64_t changed1 = 0, changed2 = 0, blocks = 0;
  change_info e;
  list.Reset();
  while (list.GetNextResult(e)) {
    if (e.IsIgnored()) continue;
    const bool empty1 = e.letter == 'a', empty2 = e.letter == 'd';
    out += e.letter;
    out += ' ';
    // A side without lines names the line after which the other side's lines stand.
    PrintSide(out, e.first0, e.last0, empty1);
    out += ' ';
    PrintSide(out, e.first1, e.last1, empty2);
    out += '\n';
    if (!empty1) changed1 += e.last0 - e.first0 + 1;
    if (!empty2) changed2 += e.last1 - e.first1 + 1;
    ++blocks;
    if (out.size() > 65536) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  char tail[128];
  std::snprintf(tail, sizeof tail, "blocks=%lld changed1=%lld changed2=%lld\n", (long long)blocks,
                (long long)changed1, (long long)changed2);
  out += tail;
  std::fwrite(out.data(), 1, out.size(), stdout);
  return blocks ? 1 : 0;
}
