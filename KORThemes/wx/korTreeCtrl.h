// A tree control in the dockable panes' colours and font, with the theme's colours for the
// selected item with and without the focus.
#pragma once
#include <memory>
#include <vector>

#include <wx/treectrl.h>

#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace korThemes {

class korTreeTextExtents;

// The selected row's colours of a generic tree, with the focus and without it: the tree's two
// highlight brushes (its own protected members, handed in by the themed tree) fill some
// selected rows, and the toolkit's selection drawing takes the rest and every selected text.
void SetTreeSelectionColours(wxTreeCtrl* tree, wxBrush& highlightBrush, wxBrush& unfocusedBrush,
                             const wxColour& highlightText, const wxColour& highlightBackground,
                             const wxColour& inactiveHighlightText, const wxColour& inactiveHighlightBackground);

class korTreeCtrl : public wxTreeCtrl, public ThemableControl {
 public:
  korTreeCtrl();
  korTreeCtrl(int context, wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE);
  ~korTreeCtrl() override;

  // The texts of rows about to be added in the tree's own font (not bold, no font of their
  // own), in any order: a long list is measured on helper threads while the caller fills the
  // tree, and the positions pass of the next Thaw takes their sizes from there instead of
  // measuring each row on this thread (korTreeTextExtents.h). Call it while the tree is frozen;
  // the strings must stay unchanged until that Thaw or DropRowsAhead.
  void MeasureRowsAhead(std::vector<const wxString*> texts);
  // Forgets what MeasureRowsAhead started, once its helpers have ended.
  void DropRowsAhead();

  void ApplyTheme() override { ApplyThemeLocal(); }
  ThemeProperty* GetThemeProperty() override { return &property_; }
  void ApplyThemeLocal();

  // Selected item: text and background with the focus, then without it.
  void SetThemeColors(const wxColour& highlightText, const wxColour& highlightBackground,
                      const wxColour& inactiveHighlightText, const wxColour& inactiveHighlightBackground);
  const wxColour& GetThemeHighlightText(bool focused) const { return focused ? highlightText_ : inactiveHighlightText_; }
  wxColour GetThemeHighlightBackground(bool focused) const;

 protected:
  void DoThaw() override;

 private:
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  ThemePropertyTreeCtrl property_;
  wxColour highlightText_ = *wxWHITE;
  wxColour inactiveHighlightText_ = *wxWHITE;
  std::unique_ptr<korTreeTextExtents> rowsAhead_;

  wxDECLARE_DYNAMIC_CLASS(korTreeCtrl);
  wxDECLARE_EVENT_TABLE();
};

}  // namespace korThemes
