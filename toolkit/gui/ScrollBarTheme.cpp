// Theme colours for GTK scroll bars (see ScrollBarTheme.h).
#include "ScrollBarTheme.h"

#include <gtk/gtk.h>
#include <wx/scrolbar.h>

#include <array>
#include <map>

#include "CssProvider.h"

namespace kor {

namespace {

// Kept on the scroll bar widget for its lifetime.
struct ScrollBarState {
  // Stays set after the bar goes back to the platform's look, so it does not tell whether the bar
  // is themed; installed does.
  GtkCssProvider* provider = nullptr;  // one reference held; the provider may be shared
  // True only while provider is attached to the widget's style context. SetScrollBarThemeColors
  // changes it together with each add or remove.
  bool installed = false;
  wxColour knob, knobHighlighted, background;
};

const char kStateKey[] = "kor-scrollbar-theme";

// GLib calls this when the widget drops its data. Only the state's own reference is given back;
// other bars may still use the same provider.
void FreeState(gpointer data) {
  auto* state = static_cast<ScrollBarState*>(data);
  if (state->provider) g_object_unref(state->provider);
  delete state;
}

ScrollBarState* State(GtkWidget* widget, bool create) {
  // With create false, a bar that was never themed gives null and gets no state.
  auto* state = static_cast<ScrollBarState*>(g_object_get_data(G_OBJECT(widget), kStateKey));
  if (!state && create) {
    state = new ScrollBarState;
    g_object_set_data_full(G_OBJECT(widget), kStateKey, state, FreeState);
  }
  return state;
}

// Two upper-case digits per channel, alpha left out: (255, 128, 0) becomes "#FF8000".
std::string Hex(const wxColour& c) {
  return wxString::Format("#%02X%02X%02X", c.Red(), c.Green(), c.Blue()).ToStdString();
}

// The shared provider of the style sheet for three colours. Every themed window of a theme
// gives its bars the same three colours: the sheet is written once for them, not again for
// each bar (the alpha, which the sheet leaves out, is no part of the key either).
GtkCssProvider* ProviderFor(const wxColour& knob, const wxColour& knobHighlighted, const wxColour& background) {
  using Key = std::array<unsigned char, 9>;
  static std::map<Key, GtkCssProvider*> providers;  // SharedCssProvider keeps each for the run
  const Key key{knob.Red(),            knob.Green(),            knob.Blue(),
                knobHighlighted.Red(), knobHighlighted.Green(), knobHighlighted.Blue(),
                background.Red(),      background.Green(),      background.Blue()};
  // A new key inserts a null pointer, and the reference lets the next line fill that map entry in
  // place.
  GtkCssProvider*& provider = providers[key];
  if (!provider) provider = SharedCssProvider(ScrollBarCss(knob, knobHighlighted, background));
  return provider;
}

}  // namespace

std::string ScrollBarCss(const wxColour& knob, const wxColour& knobHighlighted, const wxColour& background) {
  const std::string bg = Hex(background), kn = Hex(knob), hi = Hex(knobHighlighted);
  // Repeated in each rule that paints a part, to switch off the platform theme's images, borders
  // and shadows. Its "margin: 0" also reaches the slider, whose margins come from the .vertical
  // and .horizontal rules: their selectors are more specific and win. Across a vertical bar that
  // makes 4 + 7 + 4 = 15 px, the trough's minimum width.
  const std::string plain = "background-image: none; border: none; box-shadow: none; outline: none; "
                            "transition: none; padding: 0; margin: 0;";
  return "scrollbar { background-color: " + bg + "; opacity: 1; " + plain + " }\n"
         "scrollbar contents, scrollbar trough { background-color: " + bg + "; min-width: 0; min-height: 0; " +
         plain + " }\n"
         "scrollbar.vertical trough { min-width: 15px; }\n"
         "scrollbar.horizontal trough { min-height: 15px; }\n"
         "scrollbar slider { background-color: " + kn + "; background-clip: border-box; border-radius: 2px; " +
         plain + " }\n"
         "scrollbar.vertical slider { min-width: 7px; min-height: 20px; margin: 0 4px; }\n"
         "scrollbar.horizontal slider { min-height: 7px; min-width: 20px; margin: 4px 0; }\n"
         "scrollbar:hover slider, scrollbar slider:hover, scrollbar slider:active { background-color: " + hi +
         "; }\n";
}

// The window's own bar comes first; only without one is the window itself tried as a scroll bar
// control, and then its orientation must match. For the own bar, any value but wxVERTICAL counts
// as horizontal.
GtkWidget* ScrollBarWidget(wxWindow* window, int orientation) {
  if (!window) return nullptr;
  GtkRange* own = window->m_scrollBar[orientation == wxVERTICAL ? wxWindow::ScrollDir_Vert : wxWindow::ScrollDir_Horz];
  if (own) return GTK_WIDGET(own);
  if (auto* bar = dynamic_cast<wxScrollBar*>(window)) {
    const int barOrientation = bar->IsVertical() ? wxVERTICAL : wxHORIZONTAL;
    GtkWidget* widget = bar->GetHandle();
    if (barOrientation == orientation && widget && GTK_IS_SCROLLBAR(widget)) return widget;
  }
  return nullptr;
}

// Looks the state up without creating it, so asking leaves the widget unchanged.
bool IsScrollBarThemed(wxWindow* window, int orientation) {
  GtkWidget* widget = ScrollBarWidget(window, orientation);
  ScrollBarState* state = widget ? State(widget, false) : nullptr;
  return state && state->installed;
}

void SetScrollBarThemeColors(wxWindow* window, int orientation, bool themed, const wxColour& knob,
                             const wxColour& knobHighlighted, const wxColour& background) {
  GtkWidget* widget = ScrollBarWidget(window, orientation);
  if (!widget) return;
  ScrollBarState* state = State(widget, true);
  // An invalid colour leaves the one stored before in place.
  if (knob.IsOk()) state->knob = knob;
  if (knobHighlighted.IsOk()) state->knobHighlighted = knobHighlighted;
  if (background.IsOk()) state->background = background;
  GtkStyleContext* context = gtk_widget_get_style_context(widget);
  // Judged by the arguments, not the stored colours: one invalid colour takes the theme off even
  // if an earlier call stored a valid one.
  const bool draw = themed && knob.IsOk() && knobHighlighted.IsOk() && background.IsOk();
  if (draw) {
    GtkCssProvider* provider = ProviderFor(knob, knobHighlighted, background);
    // The old provider has to leave the context while state->provider still points to it; once the
    // pointer is replaced, the old sheet could no longer be removed.
    if (state->installed && state->provider != provider) {
      gtk_style_context_remove_provider(context, GTK_STYLE_PROVIDER(state->provider));
      state->installed = false;
    }
    if (state->provider != provider) {
      if (state->provider) g_object_unref(state->provider);
      // The state's own reference, given back by FreeState or when other colours replace the
      // provider.
      state->provider = GTK_CSS_PROVIDER(g_object_ref(provider));
    }
    // Given the same colours again, an installed provider is not added twice; after a spell
    // without the theme, the kept one is simply added back.
    if (!state->installed)
      gtk_style_context_add_provider(context, GTK_STYLE_PROVIDER(state->provider),
                                     GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    state->installed = true;
  } else if (state->installed) {
    // The reference is kept, only the style is detached.
    gtk_style_context_remove_provider(context, GTK_STYLE_PROVIDER(state->provider));
    state->installed = false;
  }
  // The sheet sets minimum sizes, so the bar must be measured again whenever it comes or goes.
  gtk_widget_queue_resize(widget);
}

}  // namespace kor
