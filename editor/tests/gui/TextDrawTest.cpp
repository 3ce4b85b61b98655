// Text measuring and drawing helpers on a memory drawing context: clipping, trusted widths,
// the transparent-background colour rule and the metric record.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>

#include "qmDrawText.h"

namespace {

// A white bitmap selected into a memory context with black text on a white background.
struct Canvas {
  Canvas() : bitmap(400, 60) {
    dc.SelectObject(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(wxFont(wxFontInfo(12).Family(wxFONTFAMILY_TELETYPE)));
    dc.SetTextForeground(*wxBLACK);
    dc.SetTextBackground(*wxWHITE);
  }
  // Pixels that are no longer white.
  int Inked() {
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    dc.SelectObject(bitmap);
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
      for (int x = 0; x < image.GetWidth(); ++x)
        if (image.GetRed(x, y) != 255 || image.GetGreen(x, y) != 255 || image.GetBlue(x, y) != 255) ++n;
    return n;
  }
  void Clear() { dc.Clear(); }
  wxBitmap bitmap;
  wxMemoryDC dc;
};

}  // namespace

TEST(TextDraw, MeasuringFormsAgree) {
  Canvas c;
  wxSize size(9, 9);
  qmGetTextExtent(&c.dc, L"abcdef", 0, size);
  EXPECT_EQ(size, wxSize(0, 0));
  qmGetTextExtent(&c.dc, L"abc\0def", -1, size);
  const wxSize abc = c.dc.GetTextExtent("abc");
  EXPECT_EQ(size, abc);
  qmGetTextExtent(&c.dc, L"abcdef", 3, size);
  EXPECT_EQ(size, abc);
  qmGetTextExtent(&c.dc, "abc", size);
  EXPECT_EQ(size, abc);
  qmGetTextExtent(&c.dc, wxString("abc"), size);
  EXPECT_EQ(size, abc);
  EXPECT_EQ(qmGetCharWidth(&c.dc, L'W'), c.dc.GetTextExtent("W").GetWidth());
  EXPECT_EQ(qmGetCharWidth(&c.dc, 'W'), c.dc.GetTextExtent("W").GetWidth());
  EXPECT_EQ(qmGetMaxCharWidth(&c.dc, 'a', 'c'), std::max({qmGetCharWidth(&c.dc, L'a'), qmGetCharWidth(&c.dc, L'b'),
                                                           qmGetCharWidth(&c.dc, L'c')}));
  EXPECT_EQ(qmGetMaxCharWidth(&c.dc, 'c', 'a'), 0);
  int widths[3] = {};
  EXPECT_TRUE(qmGetCharsetWidths(&c.dc, 'x', 'z', widths));
  EXPECT_EQ(widths[2], qmGetCharWidth(&c.dc, L'z'));
  tagTEXTMETRIC tm;
  tm.tmWeight = 777;
  EXPECT_TRUE(qmGetTextMetrics(&c.dc, &tm));
  EXPECT_GT(tm.tmHeight, 0);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  EXPECT_EQ(tm.tmAveCharWidth, c.dc.GetCharWidth());
  EXPECT_EQ(tm.tmMaxCharWidth, c.dc.GetCharWidth());
  EXPECT_EQ(tm.tmWeight, 777);
  EXPECT_EQ(tm.tmInternalLeading, 0);
}

TEST(TextDraw, HorizontalClippingAndTrustedWidths) {
  Canvas c;
  wxRect clip(100, 0, 50, 60);
  const struct {
    int x, width;
    bool drawn;
  } cases[] = {{148, 10, true}, {149, 10, false}, {40, 60, false}, {41, 60, true}, {120, 5, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.x);
    c.Clear();
    EXPECT_EQ(qmExtTextOut(&c.dc, k.x, 10, wxString("MM"), &clip, k.width), k.width);
    EXPECT_EQ(c.Inked() > 0, k.drawn);
  }
  c.Clear();
  EXPECT_EQ(qmExtTextOut(&c.dc, 10, 10, wxString("W"), nullptr, 25), 25);  // trusted, whatever the extent
  EXPECT_EQ(qmExtTextOut(&c.dc, 10, 10, wxString(), nullptr, 0), 0);
  EXPECT_EQ(qmExtTextOut(&c.dc, 10, 10, wxString("abc"), nullptr, 0), c.dc.GetTextExtent("abc").GetWidth());
  EXPECT_EQ(qmExtTextOut(&c.dc, 10, 10, L"abcdef", 0u, nullptr, 0), 0);
  EXPECT_EQ(qmExtTextOut(&c.dc, 10, 10, "abc", 0u, nullptr, 0), 0);
  // The byte form draws the whole text whatever the count.
  EXPECT_EQ(qmExtTextOut(&c.dc, 10, 10, "abcdef", 1u, nullptr, 0), c.dc.GetTextExtent("abcdef").GetWidth());
  EXPECT_EQ(qmExtTextOutChar(&c.dc, 10, 10, L"abcdef", 2u, nullptr, 0), c.dc.GetTextExtent("ab").GetWidth());
  EXPECT_EQ(qmExtTextOutChars(&c.dc, 10, 10, L"abcdef", 2u, nullptr, 0), c.dc.GetTextExtent("ab").GetWidth());
  EXPECT_TRUE(qmTextOut(&c.dc, 0, 0, static_cast<const wchar_t*>(nullptr)));
  EXPECT_TRUE(qmTextOut(&c.dc, 0, 0, "x"));
}

TEST(TextDraw, BackgroundColourRuleDrawsTransparentlyAndRestoresTheMode) {
  Canvas c;
  c.dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
  const wxColour background = *wxWHITE;
  qmExtTextOut(&c.dc, 10, 10, wxString("abc"), nullptr, 0, &background);
  EXPECT_EQ(c.dc.GetBackgroundMode(), wxBRUSHSTYLE_SOLID);
  // A different colour: drawn with the opaque background (red behind the text).
  c.Clear();
  c.dc.SetTextBackground(*wxRED);
  const wxColour other = *wxBLUE;
  qmExtTextOut(&c.dc, 10, 10, wxString("abc"), nullptr, 0, &other);
  c.dc.SelectObject(wxNullBitmap);
  const wxImage image = c.bitmap.ConvertToImage();
  bool red = false;
  for (int x = 10; x < 40 && !red; ++x)
    for (int y = 10; y < 25 && !red; ++y) red = image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0;
  EXPECT_TRUE(red);
  // The same colour as the text background: no red box.
  Canvas d;
  d.dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
  d.dc.SetTextBackground(*wxRED);
  const wxColour same = *wxRED;
  qmExtTextOut(&d.dc, 10, 10, wxString("abc"), nullptr, 0, &same);
  d.dc.SelectObject(wxNullBitmap);
  const wxImage plain = d.bitmap.ConvertToImage();
  red = false;
  for (int x = 0; x < plain.GetWidth() && !red; ++x)
    for (int y = 0; y < plain.GetHeight() && !red; ++y) red = plain.GetRed(x, y) == 255 && plain.GetGreen(x, y) == 0;
  EXPECT_FALSE(red);
  EXPECT_EQ(qmGetSysColor(wxSYS_COLOUR_WINDOW), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
}
