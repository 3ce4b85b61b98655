// The text control's modes on screen: column mode refused with its message box for a font
// whose characters differ in width, taken with a fixed-width font; the document map shown
// once however often it is asked for. Screenshots go to the build tree's shots folder.
#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "DialogProbe.h"
#include <gtk/gtk.h>

#include <wx/frame.h>
#include <wx/timer.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "QmTest.h"
#include "ScreenProbe.h"
#include "qmTextCtrl.h"

namespace {

// The folder the test runner gives for pictures, else the build tree's shots folder (the
// build's own program folder is known when the test is built; a copy of the program run from
// elsewhere would otherwise save beside itself, outside the build tree).
std::string ShotPath(const std::string& name) {
  const char* given = std::getenv("QM_SHOT_DIR");
  const std::string p = given && *given ? std::string(given) : std::string(QM_BIN_DIR) + "/../shots";
  qmtest::Shell("mkdir -p '" + p + "'");
  return p + "/" + name;
}

// The text of the first message box on screen; the screen is saved, then the box is answered.
struct MessageBoxWatch {
  std::string text, shot;
  void Arm(const std::string& shotName) {
    shot = ShotPath(shotName);
    timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
    timer.Start(200);
  }
  void Look() {
    auto* box = qmtest::FindShownTop<wxGenericMessageDialog>();
    if (!box || ++ticks < 3) return;  // let it paint
    text = box->GetMessage().utf8_string();
    qmtest::Shell("import -window root '" + shot + "'");
    timer.Stop();
    box->EndModal(wxID_OK);
  }
  wxTimer timer;
  int ticks = 0;
};

std::wstring SomeText() {
  std::wstring t;
  for (int i = 0; i < 200; ++i) t += L"int value" + std::to_wstring(i) + L" = " + std::to_wstring(i * 7) + L";\n";
  return t;
}

}  // namespace

TEST(TextCtrlModes, ColumnModeNeedsAFixedWidthFont) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "column mode", wxPoint(0, 0), wxSize(700, 400));
  auto* ctrl = new qmTextCtrl(frame);
  const std::wstring text = SomeText();
  ctrl->SetText(text.data(), static_cast<long long>(text.size()));
  qmtest::ShowOnScreen(frame);

  EXPECT_FALSE(ctrl->SetFont(wxNullFont));
  ASSERT_TRUE(ctrl->SetFont(wxFont(wxFontInfo(12).FaceName("DejaVu Sans"))));
  EXPECT_FALSE(ctrl->fixedPitch);
  MessageBoxWatch watch;
  watch.Arm("textctrl-column-mode-refused.png");
  EXPECT_FALSE(ctrl->SetColumnMode(true));
  EXPECT_EQ(watch.text, "A fixed width font is required for Column Mode");
  EXPECT_FALSE(ctrl->columnMode);

  ASSERT_TRUE(ctrl->SetFont(wxFont(wxFontInfo(12).FaceName("DejaVu Sans Mono"))));
  EXPECT_TRUE(ctrl->fixedPitch);
  EXPECT_TRUE(ctrl->SetColumnMode(true));
  EXPECT_TRUE(ctrl->columnMode);
  EXPECT_FALSE(ctrl->SetColumnMode(true)) << "no change";
  // Leaving column mode needs no particular font.
  ASSERT_TRUE(ctrl->SetFont(wxFont(wxFontInfo(12).FaceName("DejaVu Sans"))));
  EXPECT_TRUE(ctrl->SetColumnMode(false));
  frame->Destroy();
}

TEST(TextCtrlModes, ShowingTheDocumentMapTwiceDoesTheWorkOnce) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "document map", wxPoint(0, 0), wxSize(800, 500));
  auto* ctrl = new qmTextCtrl(frame);
  ctrl->SetTextFont(wxFont(wxFontInfo(12).FaceName("DejaVu Sans Mono")), 0);
  const std::wstring text = SomeText();
  ctrl->SetText(text.data(), static_cast<long long>(text.size()));
  qmtest::ShowOnScreen(frame);
  const long long width = ctrl->editor.textAreaWidth;
  ctrl->ShowDocMap(true);
  ctrl->Update();
  qmtest::Settle(100);
  EXPECT_TRUE(ctrl->docMapShown);
  EXPECT_EQ(ctrl->editor.textAreaWidth, width - ctrl->docMapWidth);
  EXPECT_GT(ctrl->docMap.visibleRows, ctrl->editor.visibleRows);
  // The rows laid out by the first paint stay: the second call neither lays out nor marks.
  std::vector<long long> offsets;
  for (const mlLine& row : ctrl->docMap.rows) offsets.push_back(row.offset);
  ASSERT_FALSE(offsets.empty());
  EXPECT_NE(offsets.front(), -1);
  const long long shaped = ctrl->ShapedRows();
  ctrl->ShowDocMap(true);
  std::vector<long long> after;
  for (const mlLine& row : ctrl->docMap.rows) after.push_back(row.offset);
  EXPECT_EQ(after, offsets);
  ctrl->Update();
  qmtest::Settle(100);
  EXPECT_EQ(ctrl->ShapedRows(), shaped);
  qmtest::Shell("import -window root '" + ShotPath("textctrl-document-map.png") + "'");
  ctrl->ShowDocMap(false);
  EXPECT_EQ(ctrl->editor.textAreaWidth, width);
  frame->Destroy();
}
