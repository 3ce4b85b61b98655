/*
 * Builds the notice bar inside a document tab and carries its button presses to the handler given
 * with the notice. ShowNotification makes the bar, puts it at the top of the tab's sizer, keeps
 * the notice id and handler in the frame and has the bar fill itself. A press comes back through
 * OnNotificationButton, which queues an event for that handler and leaves the bar standing.
 * HideNotification takes the bar away, and a new notice can follow only after that.
 */
#include "qmChildNotification.h"
#include "qmEventTypes.h"

#include <wx/artprov.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include "korButton.h"
#include "korStaticText.h"
#include "qmMDIChildFrame.h"
#include "qmMDIClientWindow.h"
#include "qmView.h"

qmThreeTextPanel::qmThreeTextPanel(wxWindow* parent, const wxString& firstText, const wxString& middleText,
                                   const wxString& lastText, const wxFont& font)
    : korThemes::korPanel(0, parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      first_(firstText),
      middle_(middleText),
      ellipsis_(wxT("...")),
      last_(lastText) {
  // The control must not resize itself to its label: OnSize gives it the panel's width and then
  // chooses a label to fit.
  text_ = new korThemes::korStaticText(0, this, wxID_ANY, first_ + middle_ + last_, wxDefaultPosition, wxDefaultSize,
                                       wxST_NO_AUTORESIZE);
  if (font.IsOk()) text_->SetFont(font);
  const auto width = [this](const wxString& s) { return text_->GetTextExtent(s).GetWidth(); };
  // Measured once, after the font is set, and reused at every resize, so the texts and the font
  // must stay as they are from here on.
  firstWidth_ = width(first_);
  middleWidth_ = width(middle_);
  lastWidth_ = width(last_);
  ellipsisWidth_ = width(ellipsis_);
  slackWidth_ = width(wxT("X"));
  SetMinSize(wxSize(-1, text_->GetBestSize().GetHeight()));
  Bind(wxEVT_SIZE, &qmThreeTextPanel::OnSize, this);
}

wxString qmThreeTextPanel::GetShownText() const { return text_->GetLabel(); }

// Shortens only the middle text; the width of one "X" is kept in reserve. With widths 40, 150 and
// 30, a reserve of 10 and w = 200, the total of 230 is too wide, so the middle gets 200 - 40 - 30
// - 10 = 120. At w = 90 it would get 10, and if the ellipsis needs 12, the bare "..." replaces the
// whole middle.
void qmThreeTextPanel::OnSize(wxSizeEvent& event) {
  const int w = event.GetSize().GetWidth();
  text_->SetSize(w, text_->GetSize().GetHeight());
  wxString label = first_ + middle_ + last_;
  if (firstWidth_ + middleWidth_ + lastWidth_ + slackWidth_ > w) {
    const int room = w - firstWidth_ - lastWidth_ - slackWidth_;
    if (room > ellipsisWidth_) {
      wxClientDC dc(text_);
      dc.SetFont(text_->GetFont());
      label = first_ + wxControl::Ellipsize(middle_, dc, wxELLIPSIZE_MIDDLE, room) + last_;
    } else {
      label = first_ + ellipsis_ + last_;
    }
  }
  if (label != text_->GetLabel()) text_->SetLabel(label);
}

qmMDIChildNotification::qmMDIChildNotification(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                               const wxSize& size)
    : korThemes::korPanel(0, parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER) {}

namespace {

// The codes are the notice's own, not the wxICON_ flags: any value without a case here gives the
// information picture.
wxArtID ChildNoticeArt(int icon) {
  switch (icon) {
    case 16: return wxART_QUESTION;
    case 32: return wxART_ERROR;
    case 64: return wxART_WARNING;
    default: return wxART_INFORMATION;
  }
}

}  // namespace

// Meant for one call per bar, since each call makes new child windows and removes none. The bar's
// font must be set before, because the texts take it from GetFont() here.
void qmMDIChildNotification::Show(const wxString& text1, const wxString& text2, const wxString& text3,
                                  const wxString& text4, int buttons, int icon) {
  auto* mainSizer = new wxBoxSizer(wxHORIZONTAL);
  // Icon 0 leaves out the whole icon column, so the texts start at the left edge.
  if (icon != 0) {
    auto* iconSizer = new wxBoxSizer(wxVERTICAL);
    iconSizer->AddSpacer(5);
    auto* bitmap = new wxStaticBitmap(this, wxID_STATIC, wxArtProvider::GetBitmap(ChildNoticeArt(icon), wxART_CMN_DIALOG),
                                      wxDefaultPosition, wxSize(32, 32), 0, wxT("staticBitmap"));
    iconSizer->Add(bitmap, 0, wxTOP | wxBOTTOM | wxLEFT, 10);
    mainSizer->Add(iconSizer, 0, 0, 0);
  }
  auto* textSizer = new wxBoxSizer(wxVERTICAL);
  mainSizer->Add(textSizer, 1, wxEXPAND | wxALL, 5);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  textSizer->Add(row, 0, wxEXPAND, 0);
  threeText_ = new qmThreeTextPanel(this, text1, text2, text3, GetFont());
  row->Add(threeText_, 1, wxALL, 5);
  auto* second = new korThemes::korStaticText(0, this, wxID_ANY, text4, wxDefaultPosition, wxDefaultSize, 0);
  second->SetFont(GetFont());
  textSizer->Add(second, 0, wxEXPAND | wxALL, 5);

  auto* buttonSizer = new wxStdDialogButtonSizer;
  const auto add = [&](wxWindowID id, const wxString& label) {
    auto* button = new korThemes::korButton(0, this, id, label);
    buttonSizer->AddButton(button);
    return button;
  };
  wxButton *yes = nullptr, *no = nullptr;
  // The sets are compared as whole values, not as bits: 1 | 2 matches no case and gives a bar
  // without buttons.
  switch (buttons) {
    case qmNOTICE_OK_CANCEL:
      add(wxID_OK, _("OK"));
      add(wxID_CANCEL, _("Cancel"));
      break;
    case qmNOTICE_YES_NO:
    case qmNOTICE_YES_NO_CANCEL:
      yes = add(wxID_YES, _("Yes"));
      no = add(wxID_NO, _("No"));
      if (buttons == qmNOTICE_YES_NO_CANCEL) add(wxID_CANCEL, _("Cancel"));
      break;
    case qmNOTICE_CANCEL:
      add(wxID_CANCEL, _("Cancel"));
      break;
    default:
      break;
  }
  if (yes && no) {
    // Done before Realize, so that the row is arranged with the two buttons already equal.
    no->SetSize(yes->GetSize());
    no->SetMinSize(yes->GetSize());
  }
  buttonSizer->Realize();
  textSizer->Add(buttonSizer, 0, wxEXPAND | wxALL, 5);
  SetSizer(mainSizer);
  Layout();
}

// ---- the document tab's side ----

void qmMDIChildFrame::ShowNotification(const wxString& text1, const wxString& text2, const wxString& text3,
                                       const wxString& text4, int buttons, int icon, int id, wxEvtHandler* handler) {
  // A request made while a notice stands is dropped, and the first notice keeps its id and
  // handler.
  if (!sizer_ || notification_) return;
  notification_ = new qmMDIChildNotification(this, wxID_ANY);
  notification_->SetFont(GetFont());
  sizer_->Insert(0, notification_, 0, wxEXPAND, 0);
  notificationId_ = id;
  // The handler is not owned; it has to live as long as the bar can be pressed.
  notificationHandler_ = handler;
  notification_->Show(text1, text2, text3, text4, buttons, icon);
  Layout();
}

void qmMDIChildFrame::HideNotification() {
  if (!sizer_ || !notification_) return;
  // A button of the bar pressed has the focus: it goes back to the text, or the keys typed
  // next would reach no window.
  wxWindow* focus = wxWindow::FindFocus();
  // Found out before the bar is destroyed, as the focused button goes with it.
  const bool focusInBar = focus && (focus == notification_ || notification_->IsDescendant(focus));
  sizer_->Detach(notification_);
  notification_->Destroy();
  notification_ = nullptr;
  Layout();
  if (focusInBar) SetFocus();
  // The tab's picture is cleared along with the bar, provided the frame is still a page of the
  // client window.
  if (kor::AuiMDIParentFrame* parent = GetMDIParentFrame())
    if (kor::AuiMDIClientWindow* client = parent->GetClientWindow())
      if (const int page = client->GetPageIndex(this); page != wxNOT_FOUND) client->SetPageBitmap(page, wxNullBitmap);
}

// Takes only buttons that are direct children of the bar; others in the tab may use the same
// standard ids and are passed on. Yes pressed in notice 7 sends an event with id 7 and integer
// wxID_YES. Without a handler the press is consumed silently.
void qmMDIChildFrame::OnNotificationButton(wxCommandEvent& event) {
  auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
  if (!notification_ || !window || window->GetParent() != notification_) {
    event.Skip();
    return;
  }
  if (notificationHandler_) {
    wxCommandEvent notice(qmEVT_MDICHILD_NOTIFICATION, notificationId_);
    notice.SetInt(event.GetId());
    // Queued, not processed at once: the handler may well hide the notice, which destroys the very
    // button whose event is still running here. QueueEvent takes ownership, hence the heap clone.
    notificationHandler_->QueueEvent(notice.Clone());
  }
}
