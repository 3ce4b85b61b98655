// Shared script functions against a fake main window: exact look-ups by path, the output
// window calls, and request flags that each keep their own storage.
#include <gtest/gtest.h>

#include "CommandData.h"
#include "CommonFuncs.h"

namespace {

// Documents and views are only compared by address here.
qmDocument* Doc(int i) { return reinterpret_cast<qmDocument*>(0x1000 + 16 * i); }
// Views start at 0x9000 and documents at 0x1000, both in steps of 16, so ViewOf(1) is 0x9010 while
// Doc(1) is 0x1010 and the two never coincide for the few indices used here. No object lies behind
// either address, so these pointers must not be dereferenced.
qmView* ViewOf(int i) { return reinterpret_cast<qmView*>(0x9000 + 16 * i); }

// Documents are mere indices into paths. The window commands append a word to calls, so a test can
// check which commands arrived and in what order; look-ups and the visibility query leave calls
// alone.
class FakeHost : public CommonFuncsHost {
 public:
  std::vector<wxString> paths;
  // Mutable because GetFirstQMView() is const yet has to count its calls.
  mutable int viewLookups = 0;
  bool outputHidden = false;
  std::vector<std::string> calls;
  std::vector<qmDocument*> GetEditorDocuments() const override {
    std::vector<qmDocument*> docs;
    for (size_t i = 0; i < paths.size(); ++i) docs.push_back(Doc(static_cast<int>(i)));
    return docs;
  }
  // Reverses Doc(): 0x1010 minus 0x1000 is 16, and 16 / 16 gives index 1. The index is not
  // checked, so the pointer must come from Doc() for an existing entry of paths.
  wxString GetDocumentPath(const qmDocument* d) const override {
    return paths[(reinterpret_cast<uintptr_t>(d) - 0x1000) / 16];
  }
  qmView* GetFirstQMView(qmDocument* d) const override {
    ++viewLookups;
    return ViewOf(static_cast<int>((reinterpret_cast<uintptr_t>(d) - 0x1000) / 16));
  }
  bool IsOutputPaneHidden() const override { return outputHidden; }
  void SetScriptShowStatus(bool s) override { calls.push_back(s ? "status on" : "status off"); }
  void ClearOutputWindow() override { calls.push_back("clear"); }
  void OnOutputWinCopy() override { calls.push_back("copy"); }
  void ShowOutputWin(bool s) override { calls.push_back(s ? "show" : "hide"); }
  void GetClipboardData(wxString& t) override { t = "clip"; }
};

// The host is set through a static function, so it outlasts a single CommonFuncs object. Declare
// the guard after the host: locals are destroyed in reverse order, which clears the pointer before
// the FakeHost behind it goes away.
struct HostGuard {
  explicit HostGuard(CommonFuncsHost* h) { CommonFuncs::SetHost(h); }
  ~HostGuard() { CommonFuncs::SetHost(nullptr); }
};

}  // namespace

TEST(CommonFuncs, FindsDocumentsByExactPathFirstMatchFirst) {
  FakeHost host;
  // Entries 1 and 2 are equal on purpose: a search that kept the last match would return Doc(2)
  // instead of Doc(1).
  host.paths = {"/a/One.txt", "/b/two.txt", "/b/two.txt"};
  HostGuard guard(&host);
  CommonFuncs funcs;
  EXPECT_EQ(funcs.GetDocumentByDocName("/b/two.txt"), Doc(1));
  EXPECT_EQ(funcs.GetDocumentByDocName("/a/one.txt"), nullptr);  // case matters
  EXPECT_EQ(funcs.GetViewByDocName("/a/One.txt"), ViewOf(0));
  // Reset so that the count below covers the failing look-up alone.
  host.viewLookups = 0;
  EXPECT_EQ(funcs.GetViewByDocName("/none"), nullptr);
  EXPECT_EQ(host.viewLookups, 0);
}

TEST(CommonFuncs, OutputWindowAndClipboardGoThroughTheMainWindow) {
  FakeHost host;
  HostGuard guard(&host);
  CommonFuncs funcs;
  bool visible = false;
  // The return value is not the answer: the call returns true, and visible receives the opposite
  // of the host's IsOutputPaneHidden().
  EXPECT_TRUE(funcs.OutputWindowIsVisible(visible));
  EXPECT_TRUE(visible);
  host.outputHidden = true;
  funcs.OutputWindowIsVisible(visible);
  EXPECT_FALSE(visible);
  EXPECT_FALSE(funcs.GetShowStatus());
  funcs.OutputWindowShowStatus(true);
  EXPECT_TRUE(funcs.GetShowStatus());
  funcs.OutputWindowClear();
  funcs.OutputWindowCopy();
  funcs.OutputWindowShowWindow(false);
  // Comparing the whole list makes an extra, missing or reordered call fail. The visibility and
  // status queries must add nothing to it.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"status on", "clear", "copy", "hide"}));
  EXPECT_EQ(funcs.OnGetClipboardData(), "clip");
}

TEST(CommonFuncs, RequestFlagsAreIndependent) {
  using Setter = void (CommonFuncs::*)(bool);
  using Getter = bool (CommonFuncs::*)() const;
  // Member pointers let one loop try every setter against every getter. A flag missing from this
  // table is not covered.
  const std::pair<Setter, Getter> flags[] = {
      {&CommonFuncs::SetPropCBIdxActive, &CommonFuncs::IsPropCBIdxActive},
      {&CommonFuncs::SetPropCBDataActive, &CommonFuncs::IsPropCBDataActive},
      {&CommonFuncs::SetPropShowOPActive, &CommonFuncs::IsPropShowOPActive},
      {&CommonFuncs::SetPropShowStatusActive, &CommonFuncs::IsPropShowStatusActive},
      {&CommonFuncs::SetPropOPWinVisibleActive, &CommonFuncs::IsPropOPWinVisibleActive},
      {&CommonFuncs::SetPropOpenActive, &CommonFuncs::IsPropOpenActive},
      {&CommonFuncs::SetPropIsNameActive, &CommonFuncs::IsPropIsNameActive},
      {&CommonFuncs::SetPropIsExtnActive, &CommonFuncs::IsPropIsExtnActive},
      {&CommonFuncs::SetPropIfCharIsActive, &CommonFuncs::IsPropIfCharIsActive},
      {&CommonFuncs::SetPropIfCharIsGtActive, &CommonFuncs::IsPropIfCharIsGtActive},
      {&CommonFuncs::SetPropIfSelActive, &CommonFuncs::IsPropIfSelActive},
      {&CommonFuncs::SetPropIsEOFActive, &CommonFuncs::IsPropIsEOFActive},
      {&CommonFuncs::SetPropIsColGtActive, &CommonFuncs::IsPropIsColGtActive},
      {&CommonFuncs::SetPropIsColActive, &CommonFuncs::IsPropIsColActive},
      {&CommonFuncs::SetGetStringActive, &CommonFuncs::IsGetStringActive},
  };
  for (size_t i = 0; i < std::size(flags); ++i) {
    // A fresh object per round, so that flag i is the only one set. With i = 2, the getter at j =
    // 2 must give true and the other 14 false; shared storage would show as a second true.
    CommonFuncs funcs;
    (funcs.*flags[i].first)(true);
    for (size_t j = 0; j < std::size(flags); ++j) EXPECT_EQ((funcs.*flags[j].second)(), i == j) << i << "," << j;
  }
  CommonFuncs funcs;
  EXPECT_TRUE(funcs.GetStringFnValue().empty());
  funcs.SetStringFnValue("answer");
  EXPECT_EQ(funcs.GetStringFnValue(), "answer");
}

TEST(CommandData, KeepsItsFiveTexts) {
  const CommandData empty;
  EXPECT_TRUE(empty.GetCmdId().empty() && empty.GetDesc().empty());
  // Four different texts and an empty one, so two swapped fields cannot go unnoticed.
  const CommandData sep("ID_SEPARATOR", "Separator", "Sep", "M", "");
  EXPECT_EQ(sep.GetCmdId(), "ID_SEPARATOR");
  EXPECT_EQ(sep.GetCmdName(), "Separator");
  EXPECT_EQ(sep.GetCmdType(), "Sep");
  EXPECT_EQ(sep.GetMenuStyle(), "M");
  EXPECT_EQ(sep.GetDesc(), "");
}
