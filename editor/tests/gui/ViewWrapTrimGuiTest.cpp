// Hard wrap and trim in a real view on screen: wrap with column 0 breaks the lines at the pane's
// window width (wrapping again changes nothing), and a save with "Trim Spaces On Exit" on writes
// the trimmed file while with it off the file keeps its blanks. A screenshot of the wrapped text
// is written to the build tree.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include <cstdlib>

#include "DocumentHost.h"
#include "FileTypeSettings.h"
#include "FileTypes.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "ViewInFrame.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmReformat.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

class WrapTrimFrameLink : public qmViewFrameLink {
 public:
  wxFrame* CreateChildFrame(qmDocument*, qmView*) override {
    return new wxFrame(nullptr, wxID_ANY, "hard wrap", wxPoint(20, 20), wxSize(480, 360));
  }
};

class ViewWrapTrimGui : public ::testing::Test {
 protected:
  docfake::Links links;
  WrapTrimFrameLink frames;
  qmDocument* doc = new qmDocument;
  qmView* view = nullptr;
  qmTextCtrl* pane = nullptr;
  wxArrayString savedTypes;
  std::string path;

  void Open(const std::string& text) {
    savedTypes = qmConfig::Instance()->fileTypes;
    qmtest::UseFileTypes({qmtest::MonospaceDefaultType(11)});
    path = qmtest::MakeTempDir("wrapview") + "/text.txt";
    qmtest::WriteFile(path, text);
    qmtest::OpenViewInSplitter(path, frames, wxSize(440, 320), doc, view, pane);
  }
  // The text as the document holds it (its working file).
  std::string Working() { return qmtest::ReadFile(doc->GetWorkingFile().GetPath().ToStdString(wxConvUTF8)); }
  void TearDown() override {
    qmtest::CloseViewInFrame(doc, view);
    qmConfig::Instance()->fileTypes = savedTypes;
  }
};

TEST_F(ViewWrapTrimGui, ColumnZeroWrapsAtTheWindowWidth) {
  std::string text;
  for (int p = 0; p < 6; ++p) {
    for (int w = 0; w < 40; ++w) text += "word" + std::to_string(p * 40 + w) + (w < 39 ? " " : "");
    text += "\n\n";
  }
  Open(text);
  view->WrapToReturn(0);
  qmtest::Settle(300);
  qmtest::Shell("import -window root '" + qmtest::BuildTreeDir() + "/hard-wrap-window.png'");
  const std::string wrapped = Working();
  ASSERT_NE(wrapped, text);
  // Every line now fits the window: the pane's measure at column 0 keeps each whole.
  size_t from = 0, lines = 0;
  for (size_t nl; (nl = wrapped.find('\n', from)) != std::string::npos; from = nl + 1) {
    const std::wstring line(wrapped.begin() + long(from), wrapped.begin() + long(nl));
    EXPECT_EQ(pane->WrapLine(line.data(), (long long)line.size(), 0, nullptr), (long long)line.size())
        << std::string(line.begin(), line.end());
    EXPECT_LT(line.size(), 80u);
    ++lines;
  }
  EXPECT_GT(lines, 24u);
  // Wrapping again finds nothing to break.
  view->WrapToReturn(0);
  EXPECT_EQ(Working(), wrapped);
  // Joined again: the paragraphs come back.
  view->ReturnToWrap();
  EXPECT_EQ(Working(), text);
}

TEST_F(ViewWrapTrimGui, SaveTrimsOnlyWithTheSetting) {
  qmConfig* c = qmConfig::Instance();
  const bool old = c->trimSpacesOnExit;
  Open("one  \ntwo\t\nthree\n");
  c->trimSpacesOnExit = false;
  doc->Modify(true);
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(qmtest::ReadFile(path), "one  \ntwo\t\nthree\n");
  c->trimSpacesOnExit = true;
  doc->Modify(true);
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(qmtest::ReadFile(path), "one\ntwo\nthree\n");
  c->trimSpacesOnExit = old;
}

// The reformat in a real view by the configured options: the paragraph at the caret re-flowed
// and filled to a margin of 28, the next paragraph left as it was.
TEST_F(ViewWrapTrimGui, ReformatFillsTheParagraphAtTheCaret) {
  qmConfig* c = qmConfig::Instance();
  const wxString oldMargin = c->reformatRightMarginValue;
  const long long oldAlignment = c->reformatAlignmentValue;
  c->reformatRightMarginValue = "28";
  c->reformatAlignmentValue = qmREFORMAT_FILL;
  Open("The quick brown fox\njumps over the lazy dog and keeps running far away from the hunters.\n\nleft\nalone\n");
  EXPECT_TRUE(view->ReformatParagraph());
  qmtest::Settle(300);
  qmtest::Shell("import -window root '" + qmtest::BuildTreeDir() + "/reformat-window.png'");
  EXPECT_EQ(Working(),
            "The  quick  brown  fox jumps\n"
            "over the lazy dog and  keeps\n"
            "running  far  away  from the\n"
            "hunters.\n\nleft\nalone\n");
  c->reformatRightMarginValue = oldMargin;
  c->reformatAlignmentValue = oldAlignment;
}

}  // namespace
