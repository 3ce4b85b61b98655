// twdiff: runs the compare engine on two files and prints its difference blocks, so that the
// engine can be exercised and measured without windows.
//   twdiff [-i] [-b] [-B] [-lt] [--normal] FILE1 FILE2
// -i ignores case, -b spaces and tabs, -B changes made only of blank lines, -lt line
// terminators, as the compare program's switches do.
// --normal prints the blocks as diff's normal output instead (a header such as 3,4c3 or 7a8,9,
// the first file's lines after "< ", "---", the second file's after "> "; a last line without
// line end is followed by "\ No newline at end of file"). The lines are listed as the file holds
// them; for UTF-16 sides and sides where a lone CR ended a line, the UTF-8 working copies are
// listed.
// One line per difference block (blocks of ignored lines are no differences and not printed): KIND FIRST1,LAST1 FIRST2,LAST2 (1-based; an empty side after line N as
// N,N-1), then blocks=B changed1=L1 changed2=L2. Exit 0 equal, 1 different, 2 error.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "MainTextWrapper.h"
#include "TextFile.h"
#include "TextFormatDetector.h"
#include "twCompareSession.h"
#include "twxResult.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: twdiff [-i] [-b] [-B] [-lt] [--normal] FILE1 FILE2\n");
  return 2;
}

int Error(const std::string& path, const wxString& why) {
  std::fprintf(stderr, "twdiff: %s: %s\n", path.c_str(),
               why.empty() ? "cannot be read" : static_cast<const char*>(why.utf8_str()));
  return 2;
}

// Detects the side's format (the loader stores "nothing to examine" as 0) from the bytes the
// detection looks at; a file that cannot be read so is opened, which names why.
bool Detect(CTextFile& f) {
  CTextFormatDetector d;
  bool read = false;
  int code = d.DetectHead(&f, &read);
  if (!read) {
    if (!f.Open()) return false;
    code = d.Detect(&f);
    f.Close();
  }
  f.SetFormatCode(code == twFORMAT_NONE ? 0 : code);
  return true;
}

void PrintSide(std::string& out, int64_t first, int64_t last, bool empty) {
  char buf[64];
  if (empty) std::snprintf(buf, sizeof buf, "%lld,%lld", (long long)first, (long long)first - 1);
  else std::snprintf(buf, sizeof buf, "%lld,%lld", (long long)first, (long long)last);
  out += buf;
}

// A line range of diff's normal output: "F" or "F,L".
void PrintRange(std::string& out, int64_t first, int64_t last) {
  char buf[64];
  if (first == last) std::snprintf(buf, sizeof buf, "%lld", (long long)first);
  else std::snprintf(buf, sizeof buf, "%lld,%lld", (long long)first, (long long)last);
  out += buf;
}

// Walks a side's line table forward to the lines of the blocks, which come in line order.
class SideLines {
 public:
  SideLines(const twLineTable* table, const std::string& path, int formatCode)
      : m_pTable(table) {
    // A side of bytes (not UTF-16) is listed from the file when its lines are the table's one
    // for one, which they are unless a lone CR ended a line.
    const bool bytes = formatCode != 1 && formatCode != 4;
    const int fd = bytes && !path.empty() ? open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0) {
      void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (p != MAP_FAILED) {
        madvise(p, static_cast<size_t>(st.st_size), MADV_SEQUENTIAL);
        m_pData = static_cast<const char*>(p);
        m_nSize = static_cast<size_t>(st.st_size);
        m_pPos = m_pData;
      }
    }
    if (fd >= 0) close(fd);
    if (path.empty()) return;
    // The empty line that the table holds after a final line end is no line of the file.
    const LineTableItem* last = nullptr;
    bool loneCR = false;
    for (size_t i = 1; m_pTable && i < m_pTable->Size(); ++i, ++m_nCount) {
      last = &(*m_pTable)[i];
      if ((last->flags & 0xC0) == twLINE_CR) loneCR = true;
    }
    if (last && last->length == 0) --m_nCount;
    if (m_pData && loneCR) {
      munmap(const_cast<char*>(m_pData), m_nSize);
      m_pData = m_pPos = nullptr;
    }
  }
  // Lines of the file.
  int64_t Count() const { return m_nCount; }
  ~SideLines() {
    if (m_pData) munmap(const_cast<char*>(m_pData), m_nSize);
  }
  SideLines(const SideLines&) = delete;
  SideLines& operator=(const SideLines&) = delete;
  // Appends lines first..last after the prefix, as diff lists them.
  void Append(std::string& out, const char* prefix, int64_t first, int64_t last) {
    if (m_pData) {
      const char* end = m_pData + m_nSize;
      for (; m_pPos < end && m_nLine <= last && m_nLine <= m_nCount; ++m_nLine) {
        const char* nl = static_cast<const char*>(std::memchr(m_pPos, '\n', size_t(end - m_pPos)));
        const char* next = nl ? nl + 1 : end;
        if (m_nLine >= first) {
          out += prefix;
          out.append(m_pPos, size_t(next - m_pPos));
          if (!nl) out += "\n\\ No newline at end of file\n";
        }
        m_pPos = next;
      }
      // The pages read are let go behind the cursor, which never goes back.
      const size_t done = size_t(m_pPos - m_pData) & ~size_t(kRelease - 1);
      if (done >= m_nReleased + kRelease) {
        madvise(const_cast<char*>(m_pData) + m_nReleased, done - m_nReleased, MADV_DONTNEED);
        m_nReleased = done;
      }
      return;
    }
    if (!m_pTable) return;
    const int64_t size = static_cast<int64_t>(m_pTable->Size());
    if (m_nLine < first) m_nLine = first;
    for (; m_nLine < size && m_nLine <= last && m_nLine <= m_nCount; ++m_nLine) {
      int64_t length = 0;
      const char* text = GetERLineFromItem(&(*m_pTable)[static_cast<size_t>(m_nLine)], false, &length);
      out += prefix;
      if (text && length > 0) out.append(text, static_cast<size_t>(length));
      if (!text || length == 0 || text[length - 1] != '\n') out += "\n\\ No newline at end of file\n";
    }
  }

 private:
  const twLineTable* m_pTable;
  int64_t m_nLine = 1;
  int64_t m_nCount = 0;
  const char* m_pData = nullptr;  // the file, where its lines are listed as it holds them
  size_t m_nSize = 0;
  const char* m_pPos = nullptr;
  static constexpr size_t kRelease = size_t(1) << 20;
  size_t m_nReleased = 0;
};

}  // namespace

int main(int argc, char** argv) {
  twBasicSession session;
  std::string paths[2];
  int n = 0;
  bool normal = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-i") session.m_IgnoreOptions.m_bCase = 1;
    else if (a == "-b") session.m_IgnoreOptions.m_bSpaces = session.m_IgnoreOptions.m_bTabs = 1;
    else if (a == "-B") session.m_IgnoreOptions.m_bBlankLines = 1;
    else if (a == "-lt") session.m_IgnoreOptions.m_bLineTerminators = 1;
    else if (a == "--normal") normal = true;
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
  // As the compare program's run loads both sides anew: a line of the second file equal to one
  // of the first holds that line's text instead of a copy, so an equal line is kept once. The
  // sides are loaded one after the other here; the second follows the first's finished lines.
  facade.ShareEqualLoadedTexts(true);
  for (int i = 0; i < 2; ++i) {
    CTextFile& f = i ? f2 : f1;
    if (facade.UTF8_Convertor(i, &f) != 0) {
      const wxString why = facade.GetLoadError(i);
      return Error(paths[i], why.empty() ? f.GetLastErrorText() : why);
    }
  }
  facade.ShareEqualLoadedTexts(false);
  twxResult list(&session);
  int error = 0;
  if (!facade.Compare(0, 1, &list, &error)) {
    std::fprintf(stderr, "twdiff: the compare failed (%s)\n",
                 error == 88   ? "out of memory"
                 : error == 89 ? "the files have more lines together than a compare can number"
                 : error == -1 ? "stopped"
                               : "no lines");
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
  SideLines lines1(facade.GetLineTableNew(0), normal ? paths[0] : std::string(), f1.GetFormatCode());
  SideLines lines2(facade.GetLineTableNew(1), normal ? paths[1] : std::string(), f2.GetFormatCode());
  list.Reset();
  while (list.GetNextResult(e)) {
    if (e.IsIgnored()) continue;
    bool empty1 = e.letter == 'a', empty2 = e.letter == 'd';
    if (normal) {
      // Without the table's empty line after a final line end, a side may hold no line of the
      // block: it then names the line after which the other side's lines stand.
      if (!empty1 && e.last0 > lines1.Count()) {
        e.last0 = lines1.Count();
        empty1 = e.first0 > e.last0;
        if (empty1) e.first0 = e.last0;
      }
      if (!empty2 && e.last1 > lines2.Count()) {
        e.last1 = lines2.Count();
        empty2 = e.first1 > e.last1;
        if (empty2) e.first1 = e.last1;
      }
      if (empty1 && empty2) continue;
      e.letter = empty1 ? 'a' : empty2 ? 'd' : 'c';
      if (empty1) out += std::to_string(e.first0);
      else PrintRange(out, e.first0, e.last0);
      out += e.letter;
      if (empty2) out += std::to_string(e.first1);
      else PrintRange(out, e.first1, e.last1);
      out += '\n';
      if (!empty1) lines1.Append(out, "< ", e.first0, e.last0);
      if (!empty1 && !empty2) out += "---\n";
      if (!empty2) lines2.Append(out, "> ", e.first1, e.last1);
    } else {
      out += e.letter;
      out += ' ';
      // A side without lines names the line after which the other side's lines stand.
      PrintSide(out, e.first0, e.last0, empty1);
      out += ' ';
      PrintSide(out, e.first1, e.last1, empty2);
      out += '\n';
    }
    if (!empty1) changed1 += e.last0 - e.first0 + 1;
    if (!empty2) changed2 += e.last1 - e.first1 + 1;
    ++blocks;
    if (out.size() > 65536) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  if (normal) {
    std::fwrite(out.data(), 1, out.size(), stdout);
    return blocks ? 1 : 0;
  }
  char tail[128];
  std::snprintf(tail, sizeof tail, "blocks=%lld changed1=%lld changed2=%lld\n", (long long)blocks,
                (long long)changed1, (long long)changed2);
  out += tail;
  std::fwrite(out.data(), 1, out.size(), stdout);
  return blocks ? 1 : 0;
}
