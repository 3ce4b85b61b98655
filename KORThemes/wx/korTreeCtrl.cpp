// The themed tree control (see korTreeCtrl.h).
#include "korTreeCtrl.h"

#include <algorithm>
#include <thread>

#include "SelectionColours.h"
#include "ThemeColorsWx.h"
#include "ThemeHooks.h"
#include "korTreeTextExtents.h"

namespace korThemes {

// Gives a tree control theme colours and a font, and speeds up the first layout after a large
// fill. Setting the theme writes the selection colours into both the tree's own brushes and the
// toolkit's selection drawing. For a fill, a table of row sizes is started while the tree is
// frozen, held in one pointer, and used up by the next thaw.
wxIMPLEMENT_DYNAMIC_CLASS(korTreeCtrl, wxTreeCtrl);

wxBEGIN_EVENT_TABLE(korTreeCtrl, wxTreeCtrl)
  EVT_WINDOW_DESTROY(korTreeCtrl::OnWindowDestroy)
wxEND_EVENT_TABLE()

void SetTreeSelectionColours(wxTreeCtrl* tree, wxBrush& highlightBrush, wxBrush& unfocusedBrush,
                             const wxColour& highlightText, const wxColour& highlightBackground,
                             const wxColour& inactiveHighlightText, const wxColour& inactiveHighlightBackground) {
  highlightBrush = wxBrush(highlightBackground);
  unfocusedBrush = wxBrush(inactiveHighlightBackground);
  kor::SetSelectionColours(tree,
                           {highlightText, highlightBackground, inactiveHighlightText, inactiveHighlightBackground});
}

korTreeCtrl::korTreeCtrl() : ThemableControl(0), property_(0) {}

korTreeCtrl::korTreeCtrl(int context, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style)
    : ThemableControl(context), property_(context) {
  wxTreeCtrl::Create(parent, id, pos, size, style, wxDefaultValidator, "treeCtrl");
  ApplyThemeLocal();
}

// Defined here because the unique_ptr member needs the complete korTreeTextExtents, which the
// header only declares.
korTreeCtrl::~korTreeCtrl() = default;

void korTreeCtrl::MeasureRowsAhead(std::vector<const wxString*> texts) {
  // Joins the helpers of an earlier list first; otherwise both sets would run at once, as the
  // assignment below frees the old table only after Start returns.
  DropRowsAhead();
  // The helpers share the processors with the caller filling the tree.
  const unsigned processors = std::thread::hardware_concurrency();
  // One processor, or a count of 0 for unknown, gives no helpers, and Start then returns null.
  // With 3 processors 2 helpers are asked for, with 8 the cap of 4.
  const unsigned helpers = processors < 2 ? 0 : std::min(4u, processors - 1);
  rowsAhead_ = korTreeTextExtents::Start(this, m_normalFont, std::move(texts), helpers);
}

void korTreeCtrl::DropRowsAhead() { rowsAhead_.reset(); }

void korTreeCtrl::DoThaw() {
  // Taking the table out of the member limits it to this one thaw. It is declared before the
  // scope, so the scope ends first and its global pointer never outlives the table.
  std::unique_ptr<korTreeTextExtents> sizes = std::move(rowsAhead_);
  if (!sizes || !sizes->Wait(this)) {
    sizes.reset();
    wxTreeCtrl::DoThaw();
    return;
  }
  // The toolkit computes the positions of every row in view of an expanded branch here,
  // measuring each row it has not measured yet; the table serves those it holds.
  korTreeMeasureScope scope(this, sizes.get());
  wxTreeCtrl::DoThaw();
}

void korTreeCtrl::SetThemeColors(const wxColour& highlightText, const wxColour& highlightBackground,
                                 const wxColour& inactiveHighlightText, const wxColour& inactiveHighlightBackground) {
  highlightText_ = highlightText;
  inactiveHighlightText_ = inactiveHighlightText;
  SetTreeSelectionColours(this, m_hilightBrush, m_hilightUnfocusedBrush, highlightText, highlightBackground,
                          inactiveHighlightText, inactiveHighlightBackground);
}

wxColour korTreeCtrl::GetThemeHighlightBackground(bool focused) const {
  // Backgrounds are read back from the brushes; only the text colours need fields of their own.
  return (focused ? m_hilightBrush : m_hilightUnfocusedBrush).GetColour();
}

void korTreeCtrl::ApplyThemeLocal() {
  // A default-constructed tree has no native window until Create is called, so there is nothing to
  // colour yet.
  if (!GetHandle()) return;
  SetBackgroundColour(wxCol(property_.background));
  SetForegroundColour(wxCol(property_.text));
  SetThemeColors(wxCol(property_.highlightText), wxCol(property_.highlightBackground),
                 wxCol(property_.highlightInactiveText), wxCol(property_.highlightInactiveBackground));
  // If this changes the font while a table is pending, its lookups miss and the toolkit measures
  // the rows.
  SetFont(GetWxFont(property_.font));
  ThemeOwnScrollBars(this, property_.scrollBar, property_.background);
}

void korTreeCtrl::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

}  // namespace korThemes
