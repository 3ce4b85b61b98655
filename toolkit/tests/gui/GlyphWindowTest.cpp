// A window that paints like the text control (opaque backgrounds, a blended marker, a screen of
// glyph lines in one call) next to a list with themed scroll bar and selection, on the test
// display. With QM_SCREENSHOT set, the screen is saved there for a look.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include <cstdlib>

#include "KORLineGlyphs.h"
#include "QmTest.h"
#include "ScrollBarTheme.h"
#include "SelectionColours.h"

namespace {

// Five lines of styled text are shaped during a pane's first paint, kept, and drawn again on later
// paints. The test drives the event loop until the pane has painted twice, then reads the pixels
// back from the root window and counts them by colour. The colours here serve both the painting
// and the counting, so they must stay further apart than the counting tolerance.
const wxColour kBackground(30, 32, 40);
const wxColour kKeyword(120, 170, 255);
const wxColour kString(230, 160, 90);
const wxColour kComment(110, 180, 110);
const wxColour kText(220, 220, 220);

class GlyphPane : public wxWindow {
 public:
  explicit GlyphPane(wxWindow* parent) : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(560, 300)) {
    // With this style the paint handler alone must cover the whole client area, which OnPaint does
    // with its first fill.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    font_ = wxFont(wxFontInfo(12).FaceName("DejaVu Sans Mono"));
    bold_ = wxFont(wxFontInfo(12).FaceName("DejaVu Sans Mono").Bold());
    const std::wstring lines[] = {
        L"int main(int argc, char** argv) {",
        L"  // draws a screen of glyph lines",
        L"  const char* s = \"caf\u00E9 \U0001D538 y\u0308\u0301\";",
        L"  return argc > 1 ? 0 : 1;",
        L"}",
    };
    for (const auto& text : lines) {
      AttributedText t;
      t.font = font_;
      t.text = text;
      // Runs name their first and last character, both included. The end given here is one past
      // the last character and is cut at the text.
      t.colors = {{0, text.size(), kText}};
      ColourWord(t, L"int", kKeyword);
      ColourWord(t, L"return", kKeyword);
      ColourWord(t, L"const", kKeyword);
      const size_t comment = text.find(L"//");
      if (comment != std::wstring::npos) t.colors.push_back({comment, text.size(), kComment});
      const size_t quote = text.find(L'"');
      if (quote != std::wstring::npos) t.colors.push_back({quote, text.rfind(L'"'), kString});
      // Order matters: a later run wins where runs overlap, and reading stops at the first run
      // that starts at or past the text's end.
      std::sort(t.colors.begin(), t.colors.end(), [](auto& a, auto& b) { return a.first < b.first; });
      const size_t name = text.find(L"main");
      if (name != std::wstring::npos) t.fonts = {{name, name + 3, bold_}};
      const size_t ret = text.find(L"return");
      if (ret != std::wstring::npos) t.underlines = {{ret, ret + 5, true}};
      texts_.push_back(t);
    }
    glyphs_.resize(texts_.size());
    Bind(wxEVT_PAINT, &GlyphPane::OnPaint, this);
  }
  int paints = 0;
  int shaped = 0;

 private:
  static void ColourWord(AttributedText& t, const std::wstring& word, const wxColour& colour) {
    // Matches anywhere in the text, without regard to word boundaries. In the first line "int" is
    // found at 0 and 9, giving the runs 0 to 2 and 9 to 11.
    for (size_t at = t.text.find(word); at != std::wstring::npos; at = t.text.find(word, at + 1))
      t.colors.push_back({at, at + word.size() - 1, colour});
  }
  void OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetFont(font_);
    const wxSize size = GetClientSize();
    const int lineHeight = 22;
    kor::DoDrawOpaqueRect(dc, wxRect(size), kBackground);
    // Row 2 starts at 10 + 2 * 22 = 54, which is the empty row added below. This fill has to come
    // before the glyphs or it would cover them.
    kor::DoDrawOpaqueRect(dc, wxRect(0, 10 + 2 * lineHeight, size.x, lineHeight), wxColour(50, 54, 70));  // active line
    LineGlyphsList screen;
    for (size_t i = 0; i < texts_.size(); ++i) {
      if (glyphs_[i].IsEmpty()) {
        kor::DoCreateLineGlyphs(dc, texts_[i], glyphs_[i]);
        ++shaped;
      }
      // The list holds pointers into glyphs_, so that vector must not be resized before the draw
      // call.
      screen.emplace_back(texts_[i].xOffset, &glyphs_[i]);
      // The null entry takes up a row, so texts 2 to 4 land on rows 3 to 5.
      if (i == 1) screen.emplace_back(0, nullptr);  // an empty row
    }
    kor::DoDrawLineGlyphs(dc, screen, 10, 10, lineHeight);
    // The document map's marker over the lower rows.
    kor::DoDrawBlendedOpaqueRect(dc, wxRect(0, 10 + 4 * lineHeight, size.x, 2 * lineHeight), wxColour(255, 255, 255, 40));
    ++paints;
  }
  wxFont font_, bold_;
  std::vector<AttributedText> texts_;
  std::vector<KORLineGlyphs> glyphs_;
};

TEST(GlyphWindow, PaintsGlyphLinesAndThemedListOnScreen) {
  // Has to be set before the list is created, so that GTK gives it a classic scroll bar instead of
  // an overlay one.
  setenv("GTK_OVERLAY_SCROLLING", "0", 1);
  auto* frame = new wxFrame(nullptr, wxID_ANY, "glyph lines", wxPoint(0, 0), wxSize(800, 320));
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  auto* pane = new GlyphPane(frame);
  auto* list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(220, 300), wxLC_REPORT | wxLC_NO_HEADER);
  list->InsertColumn(0, "name", wxLIST_FORMAT_LEFT, 180);
  for (int i = 0; i < 60; ++i) list->InsertItem(i, wxString::Format("file %02d.txt", i));
  list->SetBackgroundColour(kBackground);
  list->SetForegroundColour(kText);
  sizer->Add(pane, 0, wxEXPAND);
  sizer->Add(list, 0, wxEXPAND);
  frame->SetSizer(sizer);
  frame->Show();
  qmtest::RunLoopUntil([pane] { return pane->paints > 0; }, std::chrono::milliseconds(3000));
  kor::SetScrollBarThemeColors(list, wxVERTICAL, true, wxColour(90, 95, 110), wxColour(150, 155, 175), kBackground);
  kor::SetSelectionColours(list, {wxColour(255, 255, 255), wxColour(60, 90, 160), kText, wxColour(70, 70, 80)});
  list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  list->SetFocus();
  pane->Refresh();
  // Refresh only queues a paint, so this count does not yet include it.
  const int before = pane->paints;
  qmtest::RunLoopUntil([&] { return pane->paints > before; }, std::chrono::milliseconds(3000));
  // The condition never holds, so this simply runs the loop for 500 ms to let the list and the
  // display catch up.
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(500));
  EXPECT_EQ(pane->shaped, 5) << "each line shaped once, later paints draw from the cache";

  // What the screen shows: keyword blue and string orange text on the pane's background.
  const wxPoint origin = pane->ClientToScreen(wxPoint(0, 0));
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), origin.x, origin.y, 560, 300);
  ASSERT_NE(shot, nullptr);
  int keyword = 0, string = 0, background = 0;
  // Rows may be padded, so the stride is used to step down, not width times channels.
  const int n = gdk_pixbuf_get_n_channels(shot), stride = gdk_pixbuf_get_rowstride(shot);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 560; ++x) {
      const guchar* p = gdk_pixbuf_get_pixels(shot) + y * stride + x * n;
      const wxColour c(p[0], p[1], p[2]);
      auto near = [&c](const wxColour& w) {
        // Blended pixels fall outside the tolerance: under the marker, background red 30 becomes
        // about 65.
        return std::abs(c.Red() - w.Red()) < 12 && std::abs(c.Green() - w.Green()) < 12 && std::abs(c.Blue() - w.Blue()) < 12;
      };
      keyword += near(kKeyword);
      string += near(kString);
      background += near(kBackground);
    }
  g_object_unref(shot);
  EXPECT_GT(keyword, 30);
  EXPECT_GT(string, 30);
  // The active row and the marker take 66 of the 300 rows, leaving ample plain background above
  // half.
  EXPECT_GT(background, 560 * 300 / 2);

  if (const char* path = std::getenv("QM_SCREENSHOT")) {
    qmtest::Run({"import", "-window", "root", "-crop", "800x320+0+0", path});
  }
  // A frame's deletion is deferred to the event loop, hence the short run afterwards; the pane and
  // list go with it.
  frame->Destroy();
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(50));
}

}  // namespace
