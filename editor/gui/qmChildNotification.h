// The notice bar across the top of a document tab: an optional icon, one line of three texts
// whose middle part is shortened in its middle when space is short, a second line and a row of
// standard buttons.
#pragma once
#include <wx/event.h>

#include "korContainers.h"

namespace korThemes {
class korStaticText;
}

// A notice button sends qmEVT_MDICHILD_NOTIFICATION to the notice's handler: its id is the notice
// id, its integer the button's id.

// Button sets of a notice.
enum {
  qmNOTICE_OK_CANCEL = 1,
  qmNOTICE_YES_NO = 2,
  qmNOTICE_YES_NO_CANCEL = 4,
  qmNOTICE_CANCEL = 8,
};

// Prefix, middle and suffix on one line; the middle is shortened in its middle to fit.
class qmThreeTextPanel : public korThemes::korPanel {
 public:
  qmThreeTextPanel(wxWindow* parent, const wxString& firstText, const wxString& middleText, const wxString& lastText,
                   const wxFont& font);
  wxString GetShownText() const;

 private:
  void OnSize(wxSizeEvent& event);

  wxString first_, middle_, ellipsis_, last_;
  korThemes::korStaticText* text_ = nullptr;
  int firstWidth_ = 0, middleWidth_ = 0, lastWidth_ = 0, ellipsisWidth_ = 0, slackWidth_ = 0;
};

class qmMDIChildNotification : public korThemes::korPanel {
 public:
  qmMDIChildNotification(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize);
  using korThemes::korPanel::Show;
  void Show(const wxString& text1, const wxString& text2, const wxString& text3, const wxString& text4, int buttons,
            int icon);
  void Show(const wxString& text2, const wxString& text4, int buttons, int icon) {
    Show(wxString(), text2, wxString(), text4, buttons, icon);
  }
  qmThreeTextPanel* GetThreeText() const { return threeText_; }

 private:
  qmThreeTextPanel* threeText_ = nullptr;
};
