// The Preferences dialog's "Date & Time Format" page: the user's date and time pattern, its
// element popup and a preview of the current time in that pattern, kept current once a second.
#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "configuration.h"
#include "configurationParts.h"
#include "twAppHelpers.h"
#include "twConfig.h"

namespace {

// The control ids are fixed numbers because the dialog binds its handlers by id in
// CreateDateTimePage. kDtfFirstElement is the menu command of the first popup element; adding an
// index into kDtfElementLabels to it gives the command of that element.
enum {
  kDtfPage = 11113,
  kDtfFormat = 11114,
  kDtfLeft = 11115,
  kDtfCenter = 11116,
  kDtfRight = 11117,
  kDtfElements = 11118,
  kDtfRestore = 11119,
  kDtfResult = 11120,
  kDtfFirstElement = 100,
};

// The pattern the preview shows while the format field is empty, and the one "Restore System
// Format" puts back.
const char kDtfEmptyPattern[] = "M/d/yyyy h:mm:ss tt";
// A constant text, so restoring gives the same pattern whatever the locale of the machine.
const char kDtfSystemPattern[] = "ddd MMM dd hh:mm:ss tt yyyy";

// The labels of the popup's 27 elements, by command id from 100 on; the runs of spaces belong
// to the labels.
const char* const kDtfElementLabels[] = {
    wxTRANSLATE("Hour (1-12)         h"),
    wxTRANSLATE("Hour (01-12)       hh"),
    wxTRANSLATE("Hour (0-23)         H"),
    wxTRANSLATE("Hour (00-23)       HH"),
    wxTRANSLATE("Minute (0-59)      m"),
    wxTRANSLATE("Minute (00-59)    mm"),
    wxTRANSLATE("Second (0-59)      s"),
    wxTRANSLATE("Second (00-59)    ss"),
    wxTRANSLATE("A/P                        t"),
    wxTRANSLATE("AM/PM                  tt"),
    wxTRANSLATE("Day                              d"),
    wxTRANSLATE("Day (2 digits)              dd"),
    wxTRANSLATE("Day Name (abbr.)       ddd"),
    wxTRANSLATE("Day Name (full)          dddd"),
    wxTRANSLATE("Month                          M"),
    wxTRANSLATE("Month (2 digits)          MM"),
    wxTRANSLATE("Month Name (abbr.)    MMM"),
    wxTRANSLATE("Month Name (full)       MMMM"),
    wxTRANSLATE("Year (2 digits)               yy"),
    wxTRANSLATE("Year (4 digits)               yyyy"),
    wxTRANSLATE("Day of Year                   D"),
    wxTRANSLATE("Day of Year (3 digits)    DDD"),
    wxTRANSLATE("Week Number                w"),
    wxTRANSLATE("Week Number (2 digits) ww"),
    wxTRANSLATE("Separator (space)  ~"),
    wxTRANSLATE("Date Separator "),
    wxTRANSLATE("Time Separator"),
};

// ASCII white space: what the preview trims from both ends.
bool DtfBlank(wxUniChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

// The cast to unsigned char keeps a letter above 127 from turning negative when it is widened,
// where plain char is signed.
int ConsecutiveCountOfChar(char letter, int position, wxString text) {
  return twAppHelpers::ConsecutiveCountOfChar(static_cast<unsigned char>(letter), position, text);
}

// Builds the controls from top to bottom and then binds their events on the dialog itself. That
// works because command events travel from a control up through its parents, so the handlers can
// be Configuration methods selected by id. The fields stay empty and no alignment is checked until
// LoadDisplayFolderDateTimeSettings fills them.
wxWindow* Configuration::CreateDateTimePage(wxWindow* parent) {
  wxPanel* page = CfgPage(parent, kDtfPage);
  auto* s = new wxBoxSizer(wxVERTICAL);
  page->SetSizer(s);
  s->Add(new wxStaticText(page, wxID_STATIC, _("Format string:")), 0, wxALL, 5);
  m_dateTimeFormat = new wxTextCtrl(page, kDtfFormat, wxString());
  s->Add(m_dateTimeFormat, 0, wxGROW | wxALL, 5);

  auto* alignment = new wxStaticBoxSizer(new wxStaticBox(page, wxID_ANY, _("Alignment")), wxHORIZONTAL);
  s->Add(alignment, 0, wxGROW | wxALL, 5);
  // The radio buttons are children of the static box, not of the page, as wxWidgets expects for
  // controls laid out in a wxStaticBoxSizer.
  wxWindow* box = alignment->GetStaticBox();
  // Zero rows lets the sizer work out the row count from its three columns; 160 is the horizontal
  // gap between the buttons.
  auto* grid = new wxFlexGridSizer(0, 3, 0, 160);
  alignment->Add(grid, 0, wxALL, 5);
  // wxRB_GROUP opens the group, and the two buttons created next join it because they lack that
  // style. Creating another radio button in between, or changing the order, would change which
  // buttons exclude one another.
  m_alignLeft = new wxRadioButton(box, kDtfLeft, _("Left"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  m_alignCenter = new wxRadioButton(box, kDtfCenter, _("Center"));
  m_alignRight = new wxRadioButton(box, kDtfRight, _("Right"));
  for (wxRadioButton* button : {m_alignLeft, m_alignCenter, m_alignRight}) grid->Add(button, 0, wxALL, 5);
  // A radio group starts with its first button checked; until a load nothing is.
  m_alignLeft->SetValue(false);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  s->Add(row, 0, wxGROW | wxALL, 5);
  m_formatElements = new wxButton(page, kDtfElements, _("Format Elements..."));
  row->Add(m_formatElements, 0, wxALL, 5);
  row->Add(30, 5, 0, wxALL, 5);
  m_restoreFormat = new wxButton(page, kDtfRestore, _("Restore System Format"));
  row->Add(m_restoreFormat, 0, wxALL, 5);

  s->Add(new wxStaticText(page, wxID_STATIC, _("Result string:")), 0, wxALL, 5);
  // This field is also the ruler of the preview: SetAlignment measures its width and its font to
  // work out the padding.
  m_dateTimeResult = new wxTextCtrl(page, kDtfResult, wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxTE_READONLY | wxTE_RICH2);
  s->Add(m_dateTimeResult, 0, wxGROW | wxALL, 5);

  // The text event also fires when code calls SetValue on the field, so loading or restoring a
  // pattern goes through the same handler as typing.
  Bind(wxEVT_TEXT, &Configuration::OnTwIdTextFolderDateTimeFormatTextUpdated, this, kDtfFormat);
  Bind(wxEVT_RADIOBUTTON, &Configuration::OnTwIdRadioLeftSelected, this, kDtfLeft);
  Bind(wxEVT_RADIOBUTTON, &Configuration::OnTwIdRadioCenterSelected, this, kDtfCenter);
  Bind(wxEVT_RADIOBUTTON, &Configuration::OnTwIdRadioRightSelected, this, kDtfRight);
  Bind(wxEVT_BUTTON, &Configuration::OnTwIdButtonFormatElementsClick, this, kDtfElements);
  Bind(wxEVT_BUTTON, &Configuration::OnTwIdButtonRestoreSysFormatClick, this, kDtfRestore);
  // The command numbers from 100 to 126 must follow the order of kDtfElementLabels, as the popup
  // computes them from the label's index. For example, "Year (4 digits)" has index 19, so it sends
  // command 119, which reaches OnYear_4_Digit and inserts "yyyy". A label inserted in the middle
  // shifts the numbers after it, and the bindings have to move with them.
  Bind(wxEVT_MENU, &Configuration::OnTimeHour_1_12, this, 100);
  Bind(wxEVT_MENU, &Configuration::OnTimeHour_01_12, this, 101);
  Bind(wxEVT_MENU, &Configuration::OnTimeHour_0_23, this, 102);
  Bind(wxEVT_MENU, &Configuration::OnTimeHour_00_23, this, 103);
  Bind(wxEVT_MENU, &Configuration::OnTimeMinute_0_59, this, 104);
  Bind(wxEVT_MENU, &Configuration::OnTimeMinute_00_59, this, 105);
  Bind(wxEVT_MENU, &Configuration::OnTimeSecond_0_59, this, 106);
  Bind(wxEVT_MENU, &Configuration::OnTimeSecond_00_59, this, 107);
  Bind(wxEVT_MENU, &Configuration::OnTimeFormat_A_P, this, 108);
  Bind(wxEVT_MENU, &Configuration::OnTimeFormat_AM_PM, this, 109);
  Bind(wxEVT_MENU, &Configuration::OnDay_1_Digit, this, 110);
  Bind(wxEVT_MENU, &Configuration::OnDay_2_Digit, this, 111);
  Bind(wxEVT_MENU, &Configuration::OnDay_AbbrName, this, 112);
  Bind(wxEVT_MENU, &Configuration::OnDay_FullName, this, 113);
  Bind(wxEVT_MENU, &Configuration::OnMonth_1_Digit, this, 114);
  Bind(wxEVT_MENU, &Configuration::OnMonth_2_Digit, this, 115);
  Bind(wxEVT_MENU, &Configuration::OnMonth_AbbrName, this, 116);
  Bind(wxEVT_MENU, &Configuration::OnMonth_FullName, this, 117);
  Bind(wxEVT_MENU, &Configuration::OnYear_2_Digit, this, 118);
  Bind(wxEVT_MENU, &Configuration::OnYear_4_Digit, this, 119);
  Bind(wxEVT_MENU, &Configuration::OnDayOfYear_1_Digit, this, 120);
  Bind(wxEVT_MENU, &Configuration::OnDayOfYear_3_Digit, this, 121);
  Bind(wxEVT_MENU, &Configuration::OnWeekNum_1_Digit, this, 122);
  Bind(wxEVT_MENU, &Configuration::OnWeekNum_2_Digit, this, 123);
  Bind(wxEVT_MENU, &Configuration::OnSeparatorSpace, this, 124);
  Bind(wxEVT_MENU, &Configuration::OnDateSeparator, this, 125);
  Bind(wxEVT_MENU, &Configuration::OnTimeSeparator, this, 126);
  return page;
}

// Copies the stored pattern and alignment into the controls. SetValue raises a text event, so the
// preview follows at once, without waiting for ShowDateTime.
void Configuration::LoadDisplayFolderDateTimeSettings() {
  twConfig* c = twConfig::Instance();
  m_dateTimeFormat->SetValue(wxString());
  m_dateTimeFormat->SetValue(c->displaySetDateAndTimeFormat_);
  // The stored numbers are 0 for left, 1 for center and 2 for right. The preview uses another
  // scale, -1, 0 and 1, so a stored value must not be handed to SetAlignment directly. Checking
  // one button clears the others of its group.
  switch (c->displayDateTimeAlignment_) {
    case 0: m_alignLeft->SetValue(true); break;
    case 1: m_alignCenter->SetValue(true); break;
    case 2: m_alignRight->SetValue(true); break;
    default: break;  // the buttons keep their state
  }
}

// Stores the pattern as it was typed, an empty one included, and turns the checked button back
// into 0, 1 or 2. With no button checked the stored alignment keeps its value.
void Configuration::WriteDateTimeSettings() {
  twConfig* c = twConfig::Instance();
  c->displaySetDateAndTimeFormat_ = m_dateTimeFormat->GetValue();
  if (m_alignLeft->GetValue()) c->displayDateTimeAlignment_ = 0;
  else if (m_alignCenter->GetValue()) c->displayDateTimeAlignment_ = 1;
  else if (m_alignRight->GetValue()) c->displayDateTimeAlignment_ = 2;
}

// ---- The preview ----

void Configuration::ShowDateTime() {
  // Either field is null until the page has been built, and then there is nothing to preview.
  if (!m_dateTimeFormat || !m_dateTimeResult) return;
  // A copy is needed here because FormatDateTimeString overwrites its argument with the formatted
  // text; the user's field keeps the pattern.
  wxString pattern = m_dateTimeFormat->GetValue();
  if (pattern.empty()) pattern = kDtfEmptyPattern;
  // Left gives -1 and center 0; in the remaining case, no checked button included, the preview is
  // aligned right with 1.
  const int alignment = m_alignLeft->GetValue() ? -1 : m_alignCenter->GetValue() ? 0 : 1;
  FormatDateTimeString(pattern, alignment);
}

// The pattern is both input and output: the helper replaces it in place with the formatted time.
// Callers therefore pass a local string that they no longer need as a pattern.
void Configuration::FormatDateTimeString(wxString& pattern, int alignment) {
  // One reading of the clock for the whole pattern, so that its elements agree.
  twAppHelpers::GetDateTimeString(pattern, wxDateTime::Now());
  // An empty result leaves the last preview standing. ChangeValue is used because, unlike
  // SetValue, it raises no text event for a text that changes with the clock.
  if (!pattern.empty() && m_dateTimeResult) m_dateTimeResult->ChangeValue(SetAlignment(pattern, alignment));
}

// Returns the trimmed text with leading spaces that push it to the center or the right of the
// result field. The padding is counted in widths of a space, so the position is approximate.
wxString Configuration::SetAlignment(const wxString& text, const int& alignment) {
  // The two indexes close in on the text from both ends; a text of blanks makes them meet and
  // yields an empty string.
  size_t first = 0, end = text.length();
  while (first < end && DtfBlank(text[first])) ++first;
  while (end > first && DtfBlank(text[end - 1])) --end;
  wxString out = text.Mid(first, end - first);
  // Values other than 0 and 1 mean left here, and the trimmed text needs no padding. Without the
  // result field there is no width to measure against.
  if (alignment < 0 || (alignment != 0 && alignment != 1) || !m_dateTimeResult) return out;
  const int width = m_dateTimeResult->GetSize().GetWidth();
  const int textWidth = m_dateTimeResult->GetTextExtent(out).GetWidth();
  const int space = m_dateTimeResult->GetTextExtent(" ").GetWidth();
  // A font whose space has no width gets no spaces.
  if (space <= 0) return out;
  // With a field 400 wide, a text 150 wide and a space 4 wide, right alignment gives 250 / 4 = 62
  // and center gives (200 - 75) / 4 = 31.
  const int n = alignment == 1 ? (width - textWidth) / space : (width / 2 - textWidth / 2) / space;
  // Five spaces are held back as a margin, so the counts 62 and 31 become 57 and 26 spaces. The
  // test also keeps the repeat count positive: a text wider than the field makes n negative, which
  // would become a huge unsigned count.
  if (n > 5) out.Prepend(wxString(' ', n - 5));
  return out;
}

// This method and the similar ones down to ProcessSpaceFormat forward one kind of element to
// twAppHelpers, passing text and position by reference. Each call reads the clock afresh, so two
// calls in a row may see different seconds; FormatDateTimeString avoids that by passing a single
// reading.
void Configuration::ProcessTwelveHoursFormat(wxString& text, int& position) {
  twAppHelpers::GetTwelveHoursFormat(text, position, wxDateTime::Now());
}
void Configuration::ProcessTwentyFourHoursFormat(wxString& text, int& position) {
  twAppHelpers::GetTwentyFourHoursFormat(text, position, wxDateTime::Now());
}
void Configuration::ProcessMinutesFormat(wxString& text, int& position) {
  twAppHelpers::GetMinutesFormat(text, position, wxDateTime::Now());
}
void Configuration::ProcessSecondsFormat(wxString& text, int& position) {
  twAppHelpers::GetSecondsFormat(text, position, wxDateTime::Now());
}
void Configuration::ProcessAntePostMeridianFormat(wxString& text, int& position) {
  twAppHelpers::GetAntePostMeridianFormat(text, position, wxDateTime::Now());
}
void Configuration::ProcessDayOfMonthFormat(wxString& text, int& position) {
  twAppHelpers::GetDayOfMonthFormat(text, position, wxDateTime::Now());
}
void Configuration::ProcessMonthFormat(wxString& text, int& position) {
  twAppHelpers::GetMonthFormat(text, position, wxDateTime::Now());
}
void Configuration::ProcessYearFormat(wxString& text, int& position) {
  twAppHelpers::GetYearFormat(text, position, wxDateTime::Now());
}
void Configuration::ProcessDayOfYearFormat(wxString& text, int& position) {
  twAppHelpers::GetDayOfYearFormat(text, position, wxDateTime::Now());
}
void Configuration::ProcessWeekNumberFormat(wxString& text, int& position) {
  twAppHelpers::GetWeekNumberFormat(text, position, wxDateTime::Now());
}
void Configuration::ProcessSpaceFormat(wxString& text, int& position) {
  twAppHelpers::GetSpaceFormat(text, position, wxDateTime::Now());
}

// ---- Handlers ----

void Configuration::OnTwIdTextFolderDateTimeFormatTextUpdated(wxCommandEvent& event) {
  // Typing shows the result left-aligned at once. An empty field is not replaced by the default
  // pattern here; ShowDateTime does that.
  wxString pattern = m_dateTimeFormat->GetValue();
  FormatDateTimeString(pattern, -1);
  // Skip lets further handlers of the same event run after this one.
  event.Skip();
}

// The alignment reaches the preview at the next tick.
void Configuration::OnTwIdRadioLeftSelected(wxCommandEvent& event) { event.Skip(); }
void Configuration::OnTwIdRadioCenterSelected(wxCommandEvent& event) { event.Skip(); }
void Configuration::OnTwIdRadioRightSelected(wxCommandEvent& event) { event.Skip(); }

void Configuration::OnTwIdButtonFormatElementsClick(wxCommandEvent& event) {
  CreateFormatPopUp();
  event.Skip();
}

void Configuration::OnTwIdButtonRestoreSysFormatClick(wxCommandEvent& event) {
  // The stored setting is not touched here; the pattern reaches it through WriteDateTimeSettings.
  m_dateTimeFormat->SetValue(wxString());
  m_dateTimeFormat->SetValue(kDtfSystemPattern);
  event.Skip();
}

// Builds the popup anew for each click, shows it and returns once it has closed. The choice
// arrives as a menu command at the On... handlers bound in CreateDateTimePage.
void Configuration::CreateFormatPopUp() {
  // wxTRANSLATE in the table merely marks the labels for the catalogs, so the translation has to
  // be looked up here, when the menu is built.
  auto item = [](wxMenu* menu, int index) {
    menu->Append(kDtfFirstElement + index, wxGetTranslation(kDtfElementLabels[index]));
  };
  auto* time = new wxMenu;
  // Indexes 0 to 9 are the time elements; the separators stand before the minutes (4), the seconds
  // (6) and the AM/PM marks (8).
  for (int i = 0; i <= 9; ++i) {
    if (i == 4 || i == 6 || i == 8) time->AppendSeparator();
    item(time, i);
  }
  auto* date = new wxMenu;
  // Indexes 10 to 23 are the date elements, with separators before the months (14), the years (18)
  // and the days of the year and week numbers (20).
  for (int i = 10; i <= 23; ++i) {
    if (i == 14 || i == 18 || i == 20) date->AppendSeparator();
    item(date, i);
  }
  // The popup lives on the stack, while the submenus are allocated with new because the menu they
  // are appended to owns and deletes them.
  wxMenu popup;
  popup.AppendSubMenu(time, _("Time Element"));
  popup.AppendSubMenu(date, _("Date Element"));
  popup.AppendSeparator();
  for (int i = 24; i <= 26; ++i) item(&popup, i);
  // The member points to a local object, so it is valid only while PopupMenu runs and must be
  // cleared before the function returns.
  m_dateTimePopup = &popup;
  PopupMenu(&popup);
  m_dateTimePopup = nullptr;
}

// Writes at the insertion point, so elements picked in a row build up a pattern: "HH", ":" and
// "mm" give "HH:mm".
void Configuration::InsertFormatElement(const wxString& element) { m_dateTimeFormat->WriteText(element); }

// Case matters in the patterns: "h" is the 12-hour clock and "H" the 24-hour one, just as "m" is
// the minute and "M" the month.
void Configuration::OnTimeHour_1_12(wxCommandEvent& event) {
  InsertFormatElement("h");
  event.Skip();
}
void Configuration::OnTimeHour_01_12(wxCommandEvent& event) {
  InsertFormatElement("hh");
  event.Skip();
}
void Configuration::OnTimeHour_0_23(wxCommandEvent& event) {
  InsertFormatElement("H");
  event.Skip();
}
void Configuration::OnTimeHour_00_23(wxCommandEvent& event) {
  InsertFormatElement("HH");
  event.Skip();
}
void Configuration::OnTimeMinute_0_59(wxCommandEvent& event) {
  InsertFormatElement("m");
  event.Skip();
}
void Configuration::OnTimeMinute_00_59(wxCommandEvent& event) {
  InsertFormatElement("mm");
  event.Skip();
}
void Configuration::OnTimeSecond_0_59(wxCommandEvent& event) {
  InsertFormatElement("s");
  event.Skip();
}
void Configuration::OnTimeSecond_00_59(wxCommandEvent& event) {
  InsertFormatElement("ss");
  event.Skip();
}
void Configuration::OnTimeFormat_A_P(wxCommandEvent& event) {
  InsertFormatElement("t");
  event.Skip();
}
void Configuration::OnTimeFormat_AM_PM(wxCommandEvent& event) {
  InsertFormatElement("tt");
  event.Skip();
}
void Configuration::OnDay_1_Digit(wxCommandEvent& event) {
  InsertFormatElement("d");
  event.Skip();
}
void Configuration::OnDay_2_Digit(wxCommandEvent& event) {
  InsertFormatElement("dd");
  event.Skip();
}
void Configuration::OnDay_AbbrName(wxCommandEvent& event) {
  InsertFormatElement("ddd");
  event.Skip();
}
void Configuration::OnDay_FullName(wxCommandEvent& event) {
  InsertFormatElement("dddd");
  event.Skip();
}
void Configuration::OnMonth_1_Digit(wxCommandEvent& event) {
  InsertFormatElement("M");
  event.Skip();
}
void Configuration::OnMonth_2_Digit(wxCommandEvent& event) {
  InsertFormatElement("MM");
  event.Skip();
}
void Configuration::OnMonth_AbbrName(wxCommandEvent& event) {
  InsertFormatElement("MMM");
  event.Skip();
}
void Configuration::OnMonth_FullName(wxCommandEvent& event) {
  InsertFormatElement("MMMM");
  event.Skip();
}
void Configuration::OnYear_2_Digit(wxCommandEvent& event) {
  InsertFormatElement("yy");
  event.Skip();
}
void Configuration::OnYear_4_Digit(wxCommandEvent& event) {
  InsertFormatElement("yyyy");
  event.Skip();
}
// The capital letter sets the day of the year apart from the day of the month, which uses "d".
void Configuration::OnDayOfYear_1_Digit(wxCommandEvent& event) {
  InsertFormatElement("D");
  event.Skip();
}
void Configuration::OnDayOfYear_3_Digit(wxCommandEvent& event) {
  InsertFormatElement("DDD");
  event.Skip();
}
void Configuration::OnWeekNum_1_Digit(wxCommandEvent& event) {
  InsertFormatElement("w");
  event.Skip();
}
void Configuration::OnWeekNum_2_Digit(wxCommandEvent& event) {
  InsertFormatElement("ww");
  event.Skip();
}
// The label offers a space, but what goes into the pattern is a tilde.
void Configuration::OnSeparatorSpace(wxCommandEvent& event) {
  InsertFormatElement("~");
  event.Skip();
}
void Configuration::OnDateSeparator(wxCommandEvent& event) {
  InsertFormatElement("/");
  event.Skip();
}
void Configuration::OnTimeSeparator(wxCommandEvent& event) {
  InsertFormatElement(":");
  event.Skip();
}
