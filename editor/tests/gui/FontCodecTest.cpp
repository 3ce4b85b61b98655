// Stored font descriptions to toolkit fonts and back, with the legacy codes kept.
#include <gtest/gtest.h>

#include "FontCodec.h"

TEST(FontCodec, StoredDescriptionsRoundTrip) {
  const struct { const char* text; const char* face; wxFontWeight weight; wxFontStyle style; } cases[] = {
      {"0;14;70;90;90;0;Menlo;0", "Monospace", wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL},
      {"0;11;76;93;92;1;DejaVu Sans Mono;0", "DejaVu Sans Mono", wxFONTWEIGHT_BOLD, wxFONTSTYLE_ITALIC},
      {"0;9;74;94;91;0;DejaVu Sans;0", "DejaVu Sans", wxFONTWEIGHT_LIGHT, wxFONTSTYLE_SLANT},
  };
  for (const auto& c : cases) {
    const wxFont font = qmFontCodec::ToFont(qmFontDescription::FromText(c.text));
    ASSERT_TRUE(font.IsOk()) << c.text;
    EXPECT_EQ(font.GetFaceName(), c.face) << c.text;
    EXPECT_EQ(font.GetWeight(), c.weight) << c.text;
    EXPECT_EQ(font.GetStyle(), c.style) << c.text;
    wxString back;
    ToString(font, back, wxString(), wxString());
    // The toolkit may report a monospace face's family as teletype; every other part of the
    // description comes back as it was stored.
    qmFontDescription expected = qmFontDescription::FromText(c.text);
    const qmFontDescription got = qmFontDescription::FromText(back);
    if (expected.family == qmFontDescription::kFamilyDefault) expected.family = got.family;
    EXPECT_EQ(got, expected) << c.text << " came back as " << back;
  }
}

TEST(FontCodec, NullAndUnreadableFonts) {
  for (const char* text : {"", "garbage", "0;x;70;90;90;0;Menlo;0", "1;14;70;90;400;0;0;Menlo;0", "0;0;70;90;90;0;Menlo;0"}) {
    wxFont font = *wxNORMAL_FONT;
    FromString(font, text, wxString(), wxString());
    EXPECT_FALSE(font.IsOk()) << text;
  }
  wxString text = "stale";
  ToString(wxNullFont, text, wxString(), wxString());
  EXPECT_EQ(text, "");
  const wxFont gui = qmFontCodec::ToFont(qmFontDescription::FromText("0;12;70;90;90;0;Lucida Grande;0"));
  ASSERT_TRUE(gui.IsOk());
  EXPECT_NE(gui.GetFaceName(), "Lucida Grande");
}
