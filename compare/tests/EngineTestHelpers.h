// Runs the compare engine on two byte strings or files for the engine tests.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MainTextWrapper.h"
#include "QmTest.h"
#include "TextFile.h"
#include "TextFormatDetector.h"
#include "twCompareSession.h"
#include "twResultReport.h"
#include "twStatusTable.h"
#include "twxResult.h"

namespace enginetest {

// Two files of 100,000 lines each, a pseudo-random run of "x" and "y" lines apiece: their diff
// takes a second or more, for tests of work that must stop or wait for it.
inline void SlowPair(std::string& a, std::string& b) {
  a.clear();
  b.clear();
  uint32_t x = 12345, y = 67890;
  for (int i = 0; i < 100000; ++i) {
    x = x * 1103515245u + 12345u;
    y = y * 1103515245u + 12345u;
    a += (x >> 16) & 1 ? "x\n" : "y\n";
    b += (y >> 16) & 1 ? "x\n" : "y\n";
  }
}

// The report's summary input for a finished compare of `model` with `list`, as the session tab
// gives it: both paths given, the texts loaded and the run complete.
inline twSummaryInput SummaryOf(const CMainTextWrapper& model, twxResult* list, const wxString& name1,
                                const wxString& name2, int showMode = 0) {
  twSummaryInput in;
  in.path1 = in.path2 = true;
  in.name1 = name1;
  in.name2 = name2;
  in.showMode = showMode;
  in.hasController = in.complete = in.bothTexts = true;
  in.modelInited = model.GetInited() != 0;
  const twBlockCounts counts = twCountBlocks(list);
  in.blocks = counts.blocks;
  in.lines1 = model.GetRealCount(0);
  in.lines2 = model.GetRealCount(1);
  in.matchCount = model.GetMatchCount(0);
  in.diffLines1 = counts.linesA;
  in.diffLines2 = counts.linesB;
  in.ignoredLines1 = counts.ignoredA;
  in.ignoredLines2 = counts.ignoredB;
  return in;
}

struct EngineRun {
  twBasicSession session;
  std::unique_ptr<CTextFile> f1, f2;
  std::unique_ptr<CMainTextWrapper> facade;
  std::unique_ptr<twxResult> list;
  int compared = 0;
  int error = 0;
  bool shareTexts = false;  // equal lines of the second side hold the first side's texts

  // Loads both files (format detected) and compares them; `init` builds the aligned display.
  void Files(const std::string& p1, const std::string& p2, bool init = false) {
    f1.reset(new CTextFile(&session, 1, p1, 1));
    f2.reset(new CTextFile(&session, 2, p2, 1));
    for (CTextFile* f : {f1.get(), f2.get()}) {
      f->Open();
      CTextFormatDetector d;
      int code = d.Detect(f);
      f->SetFormatCode(code == twFORMAT_NONE ? 0 : code);
      f->Close();
    }
    facade.reset(new CMainTextWrapper(&session));
    facade->CreateWrapper(0, 0);
    facade->SetFST(1, 1, 0);
    facade->ShareEqualLoadedTexts(shareTexts);
    facade->UTF8_Convertor(0, f1.get());
    facade->UTF8_Convertor(1, f2.get());
    facade->ShareEqualLoadedTexts(false);
    if (!list) list.reset(new twxResult(&session));
    compared = facade->Compare(0, 1, list.get(), &error);
    if (init) facade->Init(list.get(), nullptr, f1.get(), f2.get(), nullptr);
  }
  void Texts(const std::string& a, const std::string& b, bool init = false) {
    std::string dir = qmtest::MakeTempDir("eng");
    qmtest::WriteFile(dir + "/1", a);
    qmtest::WriteFile(dir + "/2", b);
    Files(dir + "/1", dir + "/2", init);
  }
  // Blocks as "KIND F1,L1 F2,L2" with the engine's own numbers.
  std::vector<std::string> Blocks() {
    std::vector<std::string> out;
    change_info e;
    list->Reset();
    while (list->GetNextResult(e))
      out.push_back(std::string(1, e.letter) + " " + std::to_string(e.first0) + "," +
                    std::to_string(e.last0) + " " + std::to_string(e.first1) + "," +
                    std::to_string(e.last1));
    return out;
  }
};

}  // namespace enginetest
