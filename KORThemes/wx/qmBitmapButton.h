// A bitmap button outside the theme: a white rounded face with the bitmap centred, and a
// disabled image of its own derived from the normal bitmap.
#pragma once
#include <wx/bmpbuttn.h>

class qmBitmapButton : public wxBitmapButton {
 public:
  qmBitmapButton();
  qmBitmapButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
                 const wxString& name = wxButtonNameStr);
  bool Create(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
              const wxString& name = wxButtonNameStr);

  // Each channel c becomes brightness + 0.4·(c - brightness); alpha and mask stay; the result
  // keeps the source's logical size and scale factor. An invalid bitmap gives an invalid one.
  static wxBitmap GetDisabledBitmap(const wxBitmap& bitmap, int brightness);

  // The face (white; highlight colour while held down; grey-text colour when disabled) and the
  // bitmap, in `rect` or the paint rectangle shrunk by 2 pixels.
  void CommonPaint(wxDC& dc, const wxRect* rect = nullptr);
  bool IsPressed();
  const wxBitmap& GetOwnDisabledBitmap() const { return disabled_; }

 protected:
  void DoSetBitmap(const wxBitmapBundle& bitmap, State which) override;

 private:
  wxBitmap disabled_;

  wxDECLARE_DYNAMIC_CLASS(qmBitmapButton);
};
