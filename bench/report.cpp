// The result report for the benchmarks:
//   bench_report A B OUT   loads and compares A and B, builds the aligned rows, writes the report
//                          of all rows to OUT and prints "blocks=B changed1=L1 changed2=L2".
#include <cstdio>
#include <memory>
#include <string>

#include <wx/init.h>

#include "MainTextWrapper.h"
#include "TextFile.h"
#include "twCompareSession.h"
#include "twStatusTable.h"
#include "twResultReport.h"
#include "twSessionRecord.h"
#include "twxResult.h"

namespace {

class FileSink : public twReportSink {
 public:
  explicit FileSink(FILE* f) : m_file(f) {}
  bool Text(const wxString& text) override {
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::fwrite(bytes.data(), 1, bytes.length(), m_file) == bytes.length();
  }
  bool Utf8(const char* bytes, size_t length) override {
    return std::fwrite(bytes, 1, length, m_file) == length;
  }
  bool LineEnd() override { return std::fwrite("\r\n", 1, 2, m_file) == 2; }

 private:
  FILE* m_file;
};

int Report(const char* a, const char* b, const char* out) {
  twBasicSession session;
  CTextFile f1(&session, 1, wxString::FromUTF8(a), 1), f2(&session, 2, wxString::FromUTF8(b), 1);
  f1.SetFormatCode(2);
  f2.SetFormatCode(2);
  CMainTextWrapper facade(&session);
  facade.CreateWrapper(0, 0);
  facade.SetFST(1, 1, 0);
  // The sides are loaded as the compare program's run loads them: equal lines of the second
  // side hold the first side's texts (here one side after the other).
  facade.ShareEqualLoadedTexts(true);
  if (facade.UTF8_Convertor(0, &f1) != 0 || facade.UTF8_Convertor(1, &f2) != 0) return 2;
  facade.ShareEqualLoadedTexts(false);
  twxResult list(&session);
  int error = 0;
  if (!facade.Compare(0, 1, &list, &error)) return 2;
  facade.Init(&list, nullptr, &f1, &f2, nullptr);
  const twBlockCounts c = twCountBlocks(&list);

  twSessionRecord record;
  record.m_szFileName1 = wxString::FromUTF8(a);
  record.m_szFileName2 = wxString::FromUTF8(b);
  record.m_bPath1Given = record.m_bPath2Given = 1;
  twSummaryInput summary;
  summary.path1 = summary.path2 = true;
  summary.hasController = summary.complete = summary.bothTexts = summary.modelInited = true;
  summary.blocks = c.blocks;
  summary.diffLines1 = c.linesA;
  summary.diffLines2 = c.linesB;
  summary.lines1 = facade.GetRealCount(0);
  summary.lines2 = facade.GetRealCount(1);
  summary.matchCount = facade.GetMatchCount(0);
  twReportInput in;
  in.session = &record;
  in.model = &facade;
  in.hasController = in.complete = true;
  in.summary = twDiffInfoString(summary);
  FILE* f = std::fopen(out, "wb");
  if (!f) return 2;
  // The report goes out in blocks of 64 KB, as a tool writing a file of this size writes it:
  // the stream's own 4 KB buffer would make a system call for every 4 KB of the 27 MB, and a
  // larger block adds to the peak without saving more.
  static char buffer[1 << 16];
  std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
  FileSink sink(f);
  twWriteReport(sink, in, 0);
  if (std::fclose(f) != 0) return 2;
  std::printf("blocks=%d changed1=%lld changed2=%lld\n", c.blocks, static_cast<long long>(c.linesA),
              static_cast<long long>(c.linesB));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer init;
  if (!init.IsOk()) return 2;
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_report A B OUT\n");
    return 2;
  }
  return Report(argv[1], argv[2], argv[3]);
}
