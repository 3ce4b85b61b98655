// The start note of the light edition.
#include "twxLiteStartDlg.h"

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textwrapper.h>

#include "twBmpProvider.h"

namespace {
const char* const kMakerSite = "https://www.quillmark.org/twinlens";
constexpr int kLogoCommand = 30221;
constexpr int kTextWidth = 360;

// The message broken into lines no wider than a width, at the words where the text's own
// wrapping breaks them, so that the text takes its label once instead of being given the
// whole message first and its wrapped lines after.
class twNoteLines : public wxTextWrapper {
 public:
  wxString Lines(wxWindow* text, const wxString& message, int width) {
    lines_.clear();
    Wrap(text, message, width);
    return lines_;
  }

 protected:
  void OnOutputLine(const wxString& line) override { lines_ += line; }
  void OnNewLine() override { lines_ += '\n'; }

 private:
  wxString lines_;
};
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(twxLiteStartDlg, wxDialog);

wxBEGIN_EVENT_TABLE(twxLiteStartDlg, wxDialog)
  EVT_BUTTON(ID_TWXLITESTARTDLG_CLOSE, twxLiteStartDlg::OnBtnCloseClick)
wxEND_EVENT_TABLE()

twxLiteStartDlg::twxLiteStartDlg(wxWindow* parent, const wxString& message, wxWindowID id, const wxString& caption,
                                 const wxPoint& pos, const wxSize& size, long style) {
  Create(parent, message, id, caption, pos, size, style);
}

wxString twxLiteStartDlg::StartMessage() {
  return _("This is TwinlensX Lite, the light edition of the TwinlensX compare program.\n\n"
           "It holds the basic functions needed for quick file compares started from the editor.\n\n"
           "The full edition, with advanced compare and merge features, is available from the maker's web "
           "site or through the link below.");
}

bool twxLiteStartDlg::Create(wxWindow* parent, const wxString& message, wxWindowID id, const wxString& caption,
                             const wxPoint& pos, const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  wxDialog::Create(parent, id, caption, pos, size, style);
  CreateControls(message);
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void twxLiteStartDlg::CreateControls(const wxString& message) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* bitmap = new wxStaticBitmap(this, ID_TWXLITESTARTDLG_BITMAP, wxNullBitmap);
  row->Add(bitmap, 0, wxALL, 5);
  auto* text = new wxStaticText(this, ID_TWXLITESTARTDLG_TEXT, wxEmptyString);
  row->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  top->Add(new wxHyperlinkCtrl(this, ID_TWXLITESTARTDLG_LINK, _(kMakerSite), kMakerSite), 0,
           wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* close = new wxButton(this, ID_TWXLITESTARTDLG_CLOSE, _("Close"));
  top->Add(close, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  SetEscapeId(ID_TWXLITESTARTDLG_CLOSE);  // Escape presses Close
  // Return presses Close too: the note comes up with the focus, which the toolkit would give
  // the first control, the link, so that a key meant to dismiss the note would open a browser.
  close->SetDefault();
  close->SetFocus();
  bitmap->SetBitmap(twBmpProvider::GetBmp32(kLogoCommand, ILIS_NORMAL));
  text->SetLabel(twNoteLines().Lines(text, message, kTextWidth));
}

void twxLiteStartDlg::OnBtnCloseClick(wxCommandEvent& event) {
  if (IsModal()) EndModal(wxID_CANCEL);
  else Hide();
  event.Skip();
}
