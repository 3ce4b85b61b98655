// A tab strip's font and colours are what a plain control made beside it answers (GTK's
// defaults for the style then in force, or what the parent hands down), under the display's
// plain style, under a display style of other colours and font, and below a parent with a font
// of its own. A strip made before the display's style or the desktop's font changes follows
// them as a plain control beside it does, and back.
#include <gtest/gtest.h>
#include <wx/control.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <gtk/gtk.h>

#include "AuiTabCtrl.h"
#include "QmTest.h"

namespace {

void SettleStrip(int ms) { qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(ms)); }

// A display style sheet in force on the screen from Add until Remove or the end of its scope.
class ScreenStyle {
 public:
  ScreenStyle() = default;
  ScreenStyle(const ScreenStyle&) = delete;
  ScreenStyle& operator=(const ScreenStyle&) = delete;
  ~ScreenStyle() { Remove(); }
  bool Add(const char* css) {
    css_ = gtk_css_provider_new();
    if (!gtk_css_provider_load_from_data(css_, css, -1, nullptr)) return false;
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css_),
                                              GTK_STYLE_PROVIDER_PRIORITY_USER);
    return true;
  }
  void Remove() {
    if (!css_) return;
    gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css_));
    g_object_unref(css_);
    css_ = nullptr;
  }

 private:
  GtkCssProvider* css_ = nullptr;
};

// The strip's font and colours against those given.
void ExpectAttributes(wxWindow* strip, const wxFont& font, const wxColour& fg, const wxColour& bg) {
  EXPECT_TRUE(strip->GetFont() == font) << strip->GetFont().GetNativeFontInfoDesc() << " against "
                                        << font.GetNativeFontInfoDesc();
  EXPECT_EQ(strip->GetForegroundColour(), fg) << strip->GetForegroundColour().GetAsString();
  EXPECT_EQ(strip->GetBackgroundColour(), bg) << strip->GetBackgroundColour().GetAsString();
}

TEST(TabStripAttributes, AStripTakesWhatItWouldAnswerWithoutThem) {
  const struct {
    const char* name;
    const char* css;  // a display style in force while the strip is made, or none
    bool parentFont;  // the parent holds a font of its own
  } cases[] = {
      {"plain", nullptr, false},
      {"display style", "* { color: #1a2b3c; background-color: #c0d0e0; font: 13px Serif; }", false},
      {"parent's font", nullptr, true},
      {"display style and parent's font", "* { color: #3c2b1a; background-color: #304050; }", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "strip", wxPoint(0, 0), wxSize(500, 300));
    frame->Show();
    SettleStrip(50);
    ScreenStyle style;
    if (c.css) {
      ASSERT_TRUE(style.Add(c.css));
      SettleStrip(50);
    }
    auto* parent = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 200));
    if (c.parentFont) parent->SetFont(wxFontInfo(15).Family(wxFONTFAMILY_TELETYPE).Bold());
    // The strip's own control, without the strip's fixed attributes.
    auto* plain = new wxControl(parent, wxID_ANY, wxPoint(0, 100), wxSize(300, 30), wxBORDER_NONE);
    const wxFont font = plain->GetFont();
    const wxColour fg = plain->GetForegroundColour();
    const wxColour bg = plain->GetBackgroundColour();
    auto* strip = new kor::AuiTabCtrl(parent, wxID_ANY, wxPoint(0, 0), wxSize(300, 30));
    ExpectAttributes(strip, font, fg, bg);
    if (c.parentFont) {
      EXPECT_TRUE(strip->GetFont() == parent->GetFont());
    }
    style.Remove();
    frame->Destroy();
    SettleStrip(30);
  }
}

TEST(TabStripAttributes, AStripFollowsAStyleChangeAsAPlainControlDoes) {
  GtkSettings* settings = gtk_settings_get_default();
  gchar* savedFont = nullptr;
  g_object_get(settings, "gtk-font-name", &savedFont, nullptr);
  const std::string fontName = savedFont ? savedFont : "Sans 10";
  g_free(savedFont);
  const struct {
    const char* name;
    const char* css;   // a display style added once the strip is made, or none
    const char* font;  // the desktop's font then, or none
  } cases[] = {
      {"display style", "* { color: #1a2b3c; background-color: #c0d0e0; font: 13px Serif; }", nullptr},
      {"desktop font", nullptr, "Serif 15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "strip", wxPoint(0, 0), wxSize(500, 300));
    auto* parent = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 200));
    auto* plain = new wxControl(parent, wxID_ANY, wxPoint(0, 100), wxSize(300, 30), wxBORDER_NONE);
    auto* strip = new kor::AuiTabCtrl(parent, wxID_ANY, wxPoint(0, 0), wxSize(300, 30));
    frame->Show();
    SettleStrip(50);
    // Painted once, as the notebook's strips are before the change.
    strip->PaintNow();
    const wxFont fontBefore = plain->GetFont();
    ScreenStyle style;
    if (c.css) {
      ASSERT_TRUE(style.Add(c.css));
    }
    if (c.font) g_object_set(settings, "gtk-font-name", c.font, nullptr);
    SettleStrip(100);
    auto expectAsPlain = [&] {
      ExpectAttributes(strip, plain->GetFont(), plain->GetForegroundColour(), plain->GetBackgroundColour());
    };
    EXPECT_FALSE(plain->GetFont() == fontBefore) << "the change reached no control";
    expectAsPlain();
    // And back.
    style.Remove();
    if (c.font) g_object_set(settings, "gtk-font-name", fontName.c_str(), nullptr);
    SettleStrip(100);
    EXPECT_TRUE(plain->GetFont() == fontBefore);
    expectAsPlain();
    frame->Destroy();
    SettleStrip(30);
  }
}

}  // namespace
