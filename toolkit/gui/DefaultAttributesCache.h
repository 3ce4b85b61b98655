// A window's default colours and font (what it is drawn with while it has none of its own),
// kept between the moments they can change. GTK answers them from the widget's style, a
// look-up of some 80,000 instructions, and every DC made on such a window asks for them up to
// six times. The kept answer goes when GTK restyles the widget (a new theme, a style sheet of
// its own or of a window around it), and when its owner says so: the window takes colours or
// a font, moves to another parent, or the system colours change.
#pragma once
#include <wx/window.h>

#include <utility>

namespace kor {

class DefaultAttributesCache {
 public:
  DefaultAttributesCache() = default;
  DefaultAttributesCache(const DefaultAttributesCache&) = delete;
  DefaultAttributesCache& operator=(const DefaultAttributesCache&) = delete;
  ~DefaultAttributesCache();

  // The kept attributes of win; `ask` (the toolkit's own answer) when none are kept. Nothing
  // is kept for a window whose widget is not made yet.
  template <class Ask>
  wxVisualAttributes Get(const wxWindow* win, Ask ask) {
    if (m_kept) return m_attrs;
    wxVisualAttributes attrs = ask();
    if (Watch(win)) {
      m_attrs = attrs;
      m_kept = true;
    }
    return attrs;
  }
  void Drop() { m_kept = false; }

 private:
  // Follows the widget's restyling; false when the window has no widget.
  bool Watch(const wxWindow* win);
  void Unwatch();
  static void OnStyleUpdated(void* widget, void* self);

  wxVisualAttributes m_attrs;
  void* m_widget = nullptr;  // the watched widget; cleared by GTK when it goes
  bool m_kept = false;
};

// A window class `Base` whose default attributes are kept: every change that can alter them
// (a colour other than the one it has, a font, another parent, new system colours) lets the
// kept answer go. The toolkit itself leaves a window given the colour it has as it is.
template <class Base>
class KeptDefaultAttributes : public Base {
 public:
  template <class... Args>
  explicit KeptDefaultAttributes(Args&&... args) : Base(std::forward<Args>(args)...) {
    this->Bind(wxEVT_SYS_COLOUR_CHANGED, &KeptDefaultAttributes::OnSysColourChangedKept, this);
  }
  wxVisualAttributes GetDefaultAttributes() const override {
    return m_keptAttrs.Get(this, [this] { return Base::GetDefaultAttributes(); });
  }
  bool SetForegroundColour(const wxColour& colour) override {
    if (colour != this->m_foregroundColour) m_keptAttrs.Drop();
    return Base::SetForegroundColour(colour);
  }
  bool SetBackgroundColour(const wxColour& colour) override {
    if (colour != this->m_backgroundColour) m_keptAttrs.Drop();
    return Base::SetBackgroundColour(colour);
  }
  bool SetFont(const wxFont& font) override {
    m_keptAttrs.Drop();
    return Base::SetFont(font);
  }
  bool Reparent(wxWindowBase* newParent) override {
    m_keptAttrs.Drop();
    return Base::Reparent(newParent);
  }

 private:
  void OnSysColourChangedKept(wxSysColourChangedEvent& event) {
    m_keptAttrs.Drop();
    event.Skip();
  }
  mutable DefaultAttributesCache m_keptAttrs;
};

}  // namespace kor
