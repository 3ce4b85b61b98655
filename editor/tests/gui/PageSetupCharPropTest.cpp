// The page setup dialog over the print settings (what it shows, what OK stores, the unit
// switch, the font button, Cancel) and the character properties dialog over the character at
// the caret, each also raised at the real main window by its command.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>

#include <clocale>
#include <functional>
#include <string>
#include <vector>

#include "CharProp.h"
#include "FileTypes.h"
#include "FontCodec.h"
#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "PageSetup.h"
#include "commandid.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "FontAnswers.h"
#include "qmFontPrompts.h"
#include "qmPrintLayout.h"
#include "qmView.h"
#include "qmViewCore.h"

namespace {

// The event goes straight to the dialog's handler and is processed before the call returns, so a
// test can read the settings on the next line. The dialog need not be shown for this, and handlers
// are found by id.
void Click(wxDialog& dialog, int id) {
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(dialog.FindWindow(id));
  dialog.GetEventHandler()->ProcessEvent(click);
}

// Selects a unit radio button as a click does: the button set, then its event.
void SelectUnit(PageSetup& dialog, bool inch) {
  // SetValue sends no event of its own. Without the event built below, the button would change but
  // the dialog would not convert its margins.
  wxRadioButton* button = inch ? dialog.m_inch : dialog.m_mm;
  button->SetValue(true);
  wxCommandEvent selected(wxEVT_RADIOBUTTON, button->GetId());
  selected.SetEventObject(button);
  selected.SetInt(1);
  dialog.GetEventHandler()->ProcessEvent(selected);
}

// The order is left, right, top, bottom. The values are the field texts as shown, not the stored
// numbers, so comparisons include the two decimals.
std::vector<wxString> Margins(const PageSetup& d) {
  return {d.m_leftMargin->GetValue(), d.m_rightMargin->GetValue(), d.m_topMargin->GetValue(),
          d.m_bottomMargin->GetValue()};
}

// Adds a scripted font chooser and a temporary directory to the main window fixture. The tests
// expect default print settings when they start, although several of them store other values in
// the shared configuration.
class PageSetupCharPropTest : public qmtest::MainWindowFixture {
 protected:
  std::string dir;
  // Records the font each chooser starts with in initial, and replies with answer, or with a
  // cancel when cancel is set.
  qmtest::FontAnswers fonts;
  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("pagesetup");
    qmFontPrompts::Set(&fonts);
  }
  void TearDown() override {
    // The registered chooser is a member of this fixture, so it is unregistered while it still
    // exists. Otherwise a global pointer would outlive it.
    qmFontPrompts::Set(nullptr);
    MainWindowFixture::TearDown();
  }
  static qmConfig& Config() { return *qmConfig::Instance(); }
  // Raises a menu command at the main frame and returns whether a handler took it. When the
  // command opens a modal dialog, a ModalAnswers object must already be in place, since the call
  // comes back only after that dialog is answered.
  bool Send(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    const bool taken = frame->GetEventHandler()->ProcessEvent(command);
    qmtest::Settle(100);
    return taken;
  }
};

TEST_F(PageSetupCharPropTest, PageSetupShowsTheDefaultSettings) {
  PageSetup dialog(nullptr, 10909, "Page Setup");
  EXPECT_EQ(dialog.m_header->GetValue(), "File: &f  %x, %X");
  EXPECT_EQ(dialog.m_footer->GetValue(), "&rPage: &p");
  // Margins are stored in thousandths of the current unit and shown with two decimals, so the
  // stored 1000 reads as 1.00.
  EXPECT_EQ(Margins(dialog), std::vector<wxString>({"1.00", "1.00", "1.00", "1.00"}));
  EXPECT_TRUE(dialog.m_inch->GetValue());
  EXPECT_FALSE(dialog.m_mm->GetValue());
  EXPECT_TRUE(dialog.m_fileTime->GetValue());
  EXPECT_TRUE(dialog.m_wrapText->GetValue());
  EXPECT_TRUE(dialog.m_syntaxHighlight->GetValue());
  EXPECT_FALSE(dialog.m_lineNumbers->GetValue());
  EXPECT_FALSE(dialog.m_twoPagesOnOne->IsShown());
  EXPECT_EQ(dialog.m_pageBreakCode->GetValue(), "12");
  // OK without changes: header and footer keep following the default formats.
  Click(dialog, wxID_OK);
  EXPECT_TRUE(Config().printDefaultHeader);
  EXPECT_TRUE(Config().printDefaultFooter);
  EXPECT_EQ(Config().printPageLeftMargin, 1000);
  EXPECT_TRUE(Config().printPageScaleInch);
  EXPECT_EQ(Config().printPageBreakChar, 12);
}

TEST_F(PageSetupCharPropTest, PageSetupStoresWhatItsFieldsHoldOnOk) {
  // The field's text, and what OK stores from it.
  struct MarginCase {
    // The number at the start of the text counts and the rest is dropped: "1.5cm" gives 1.5, " 3"
    // gives 3, and text without a number gives 0. Negative margins are kept. The product with 1000
    // is cut, not rounded: 2.01 * 1000 is slightly under 2010 in floating point, so 2009 is
    // stored.
    wxString text;
    int stored;
  } margins[] = {{"2.01", 2009}, {"abc", 0}, {"1.5cm", 1500}, {"-0.5", -500}, {" 3", 3000}, {"", 0}};
  for (const MarginCase& c : margins) {
    SCOPED_TRACE(c.text.utf8_string());
    PageSetup dialog(nullptr, 10909, "Page Setup");
    // ChangeValue sends no text event, so the new value can reach the configuration only by OK
    // reading the field.
    dialog.m_topMargin->ChangeValue(c.text);
    Click(dialog, wxID_OK);
    EXPECT_EQ(Config().printPageTopMargin, c.stored);
    // OK writes the other margins too, and an untouched 1.00 must come back as 1000.
    EXPECT_EQ(Config().printPageLeftMargin, 1000);
  }
  struct BreakCase {
    // The code is read as decimal and only its low byte is kept: 300 - 256 = 44, and -1 becomes
    // 255. In "0x0c" reading stops at the x, which leaves 0.
    wxString text;
    int stored;
  } breaks[] = {{"300", 44}, {"0x0c", 0}, {"12", 12}, {"255", 255}, {"-1", 255}, {"x", 0}};
  for (const BreakCase& c : breaks) {
    SCOPED_TRACE(c.text.utf8_string());
    PageSetup dialog(nullptr, 10909, "Page Setup");
    dialog.m_pageBreakCode->ChangeValue(c.text);
    Click(dialog, wxID_OK);
    // The cast makes a failure print the code as a number instead of a character.
    EXPECT_EQ(int(Config().printPageBreakChar), c.stored);
  }
  // A stored margin shown rounded is stored as shown.
  Config().printPageRightMargin = 1234;
  {
    PageSetup dialog(nullptr, 10909, "Page Setup");
    EXPECT_EQ(dialog.m_rightMargin->GetValue(), "1.23");
    dialog.m_disableHeader->SetValue(true);
    dialog.m_disableFooterSeparator->SetValue(true);
    dialog.m_systemTime->SetValue(true);
    dialog.m_lineNumbers->SetValue(true);
    dialog.m_wrapText->SetValue(false);
    Click(dialog, wxID_OK);
  }
  // The field was never edited, yet OK reads it back: 1234 is shown as 1.23 and stored as 1230, so
  // the third decimal is lost.
  EXPECT_EQ(Config().printPageRightMargin, 1230);
  EXPECT_TRUE(Config().printDisableHeader);
  // Turning the header off leaves its separator setting alone, and above only the footer's
  // separator was disabled.
  EXPECT_FALSE(Config().printDisableSeparatorHeader);
  EXPECT_TRUE(Config().printDisableSeparatorFooter);
  // The two time buttons share one stored flag: choosing the system time clears printFileTime, and
  // a reopened dialog derives both buttons from it.
  EXPECT_FALSE(Config().printFileTime);
  EXPECT_TRUE(Config().printLineNumbers);
  EXPECT_FALSE(Config().printWrapText);
  PageSetup again(nullptr, 10909, "Page Setup");
  EXPECT_TRUE(again.m_systemTime->GetValue());
  EXPECT_FALSE(again.m_fileTime->GetValue());
}

TEST_F(PageSetupCharPropTest, PageSetupHeaderAndFooterFollowTheDefaultUntilEdited) {
  {
    PageSetup dialog(nullptr, 10909, "Page Setup");
    dialog.m_header->ChangeValue("&f page &p");
    dialog.m_footer->ChangeValue("");
    Click(dialog, wxID_OK);
  }
  EXPECT_FALSE(Config().printDefaultHeader);
  EXPECT_EQ(Config().printHeaderText, "&f page &p");
  // An emptied footer is a custom text that happens to be empty. It must not fall back to the
  // default format, neither here nor in the settings the printout reads.
  EXPECT_FALSE(Config().printDefaultFooter);
  EXPECT_EQ(Config().printFooterText, "");
  qmPrintSettings printed = qmPrintSettings::FromConfig(Config());
  EXPECT_EQ(printed.headerFormat, "&f page &p");
  EXPECT_EQ(printed.footerFormat, "");
  {
    // Edited back to the default text, the header stays a custom one.
    PageSetup dialog(nullptr, 10909, "Page Setup");
    EXPECT_EQ(dialog.m_header->GetValue(), "&f page &p");
    dialog.m_header->ChangeValue("File: &f  %x, %X");
    Click(dialog, wxID_OK);
  }
  // The flag does not come from comparing the text with the default format. Once a custom text has
  // been stored, typing the default again does not set it back.
  EXPECT_FALSE(Config().printDefaultHeader);
  EXPECT_EQ(Config().printHeaderText, "File: &f  %x, %X");
}

TEST_F(PageSetupCharPropTest, PageSetupUnitSwitchConvertsTheShownMargins) {
  {
    PageSetup dialog(nullptr, 10909, "Page Setup");
    SelectUnit(dialog, false);
    // One inch is 25.4 mm, so each 1.00 turns into 25.40.
    EXPECT_EQ(Margins(dialog), std::vector<wxString>({"25.40", "25.40", "25.40", "25.40"}));
    Click(dialog, wxID_OK);
  }
  // The stored number has no unit of its own: 25400 means 25.4 mm only together with
  // printPageScaleInch being false. Margins and unit therefore have to be stored together.
  EXPECT_EQ(Config().printPageLeftMargin, 25400);
  EXPECT_EQ(Config().printPageBottomMargin, 25400);
  EXPECT_FALSE(Config().printPageScaleInch);
  EXPECT_FALSE(qmPrintSettings::FromConfig(Config()).scaleInch);
  EXPECT_EQ(qmPrintSettings::FromConfig(Config()).leftMargin, 25400);

  Config().printPageLeftMargin = 10000;
  PageSetup dialog(nullptr, 10909, "Page Setup");
  EXPECT_TRUE(dialog.m_mm->GetValue());
  EXPECT_EQ(dialog.m_leftMargin->GetValue(), "10.00");
  SelectUnit(dialog, true);
  // The conversion starts from the shown, rounded text, so switching there and back drifts: 10.00
  // / 25.4 is shown as 0.39, and 0.39 * 25.4 = 9.906 is shown as 9.91.
  EXPECT_EQ(dialog.m_leftMargin->GetValue(), "0.39");
  SelectUnit(dialog, false);
  EXPECT_EQ(dialog.m_leftMargin->GetValue(), "9.91");
  // Cancel keeps the stored margins and unit.
  Click(dialog, wxID_CANCEL);
  EXPECT_EQ(Config().printPageLeftMargin, 10000);
  EXPECT_FALSE(Config().printPageScaleInch);
}

TEST_F(PageSetupCharPropTest, PageSetupFontButtonStoresTheHeaderFontAtOnce) {
  const qmFileTypeProvider types(Config().fileTypes);
  qmFileType first;
  types.GetAt(first, 0);
  // Size 9 also serves as a marker: the second chooser below must start at 9, which shows that it
  // starts from the stored font.
  fonts.answer = wxFont(wxFontInfo(9).FaceName("Sans"));
  {
    PageSetup dialog(nullptr, 10909, "Page Setup");
    // 10920 is the id of the font button. Its handler stores the chosen font itself and does not
    // wait for OK.
    Click(dialog, 10920);
    // Cancel after the font: the font stays stored.
    Click(dialog, wxID_CANCEL);
  }
  ASSERT_EQ(fonts.initial.size(), 1u);
  // The first file type's font as the editor makes it of the type's face, size, weight and family.
  qmFontDescription typeFont;
  typeFont.ok = true;
  typeFont.faceName = first.fontFace;
  typeFont.pointSize = first.pointSize;
  typeFont.weight = first.weight;
  typeFont.family = first.family;
  // The native description covers the whole font, so a difference in face, weight or size would
  // show here.
  EXPECT_EQ(fonts.initial[0].GetNativeFontInfoDesc(), qmFontCodec::ToFont(typeFont).GetNativeFontInfoDesc());
  EXPECT_EQ(fonts.initial[0].GetPointSize(), first.pointSize);
  EXPECT_EQ(Config().printHeaderFont, fonts.answer.GetNativeFontInfoDesc());
  // The next start is the stored header font; a cancelled chooser changes nothing.
  fonts.cancel = true;
  // Taken as a copy before the second chooser runs, so that the comparison below is with the
  // earlier value.
  const wxString stored = Config().printHeaderFont;
  PageSetup dialog(nullptr, 10909, "Page Setup");
  Click(dialog, 10920);
  ASSERT_EQ(fonts.initial.size(), 2u);
  EXPECT_EQ(fonts.initial[1].GetPointSize(), 9);
  EXPECT_EQ(Config().printHeaderFont, stored);
}

TEST_F(PageSetupCharPropTest, PageSetupHelpAsksTheParentForItsHelpPage) {
  wxFrame parent(nullptr, wxID_ANY, "parent");
  std::vector<int> commands;
  parent.Bind(wxEVT_MENU, [&](wxCommandEvent& event) { commands.push_back(event.GetId()); });
  // Declared after its parent so that it is destroyed first and the frame does not try to delete a
  // child that lives on the stack.
  PageSetup dialog(&parent, 10909, "Page Setup");
  Click(dialog, wxID_HELP);
  // The help button arrives at the parent as a menu command with the id of the help contents, not
  // as the button click itself.
  EXPECT_EQ(commands, std::vector<int>({wxID_HELP_CONTENTS}));
  // Help stores nothing.
  dialog.m_leftMargin->ChangeValue("3");
  Click(dialog, wxID_HELP);
  EXPECT_EQ(Config().printPageLeftMargin, 1000);
}

TEST_F(PageSetupCharPropTest, PageSetupCommandEditsThePrintSettingsThePrintoutReads) {
  ASSERT_NE(Open(), nullptr);
  int shown = 0;
  qmtest::ModalAnswers answers([&](wxDialog* dialog) {
    auto* setup = dynamic_cast<PageSetup*>(dialog);
    // Any other dialog is cancelled, so an unexpected one cannot leave the test waiting, and shown
    // does not count it.
    if (!setup) return int(wxID_CANCEL);
    ++shown;
    EXPECT_EQ(setup->GetId(), 10909);
    EXPECT_EQ(setup->GetParent(), frame);
    EXPECT_FALSE(setup->HasFlag(wxRESIZE_BORDER));
    setup->m_header->ChangeValue("&f");
    setup->m_leftMargin->ChangeValue("2");
    setup->m_disableFooter->SetValue(true);
    // This click is what stores the settings, while the value returned below only answers the
    // modal call.
    Click(*setup, wxID_OK);
    return int(wxID_OK);
  });
  EXPECT_TRUE(Send(ID_PAGE_SETUP));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(answers.titles, std::vector<wxString>({"Page Setup"}));
  const qmPrintSettings printed = qmPrintSettings::FromConfig(Config());
  EXPECT_EQ(printed.headerFormat, "&f");
  EXPECT_EQ(printed.leftMargin, 2000);
  EXPECT_FALSE(printed.footerOn);
  EXPECT_TRUE(printed.headerOn);
}

// ---- character properties ----

TEST_F(PageSetupCharPropTest, CharacterPropertiesShowTheCharacterAtTheCaret) {
  ASSERT_NE(Open(), nullptr);
  // A, tab, e acute (two UTF-8 bytes), a character beyond the 16-bit plane (four bytes), then
  // the end; and a text with a zero byte and a byte that is not UTF-8.
  const std::string letters = "A\t\xC3\xA9\xF0\x9F\x98\x80";
  // The zero byte is appended as a string of its own because a literal would end there. It lands
  // at offset 5, after "zero ", and the invalid byte at offset 11, after " bad ".
  const std::string odd = std::string("zero ") + std::string(1, '\0') + " bad \xFF caf\xC3\xA9 r\xC3\xA9sum\xC3\xA9 na\xC3\xAFve\n";
  qmDocument* first = qmtest::OpenEditorFile(*manager, dir, "letters.txt", letters);
  qmDocument* second = qmtest::OpenEditorFile(*manager, dir, "odd.txt", odd);
  ASSERT_TRUE(first && second);
  ASSERT_EQ(first->GetEncoding(), qmENCODING_UTF8);
  ASSERT_EQ(second->GetEncoding(), qmENCODING_UTF8);
  // Printable is what the C library says for the locale; the program runs in a UTF-8 one.
  const std::string savedLocale = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  // Restores the locale from its destructor, so a failed ASSERT, which returns from the test
  // early, cannot leave the changed locale to later tests.
  struct RestoreLocale {
    // An owned copy, because a later setlocale call may overwrite the string the C library
    // returned.
    std::string name;
    ~RestoreLocale() { std::setlocale(LC_CTYPE, name.c_str()); }
  } restore{savedLocale};
  struct Case {
    qmDocument* doc;
    // Offsets count bytes, not characters: in the first text the two-byte letter starts at 2, the
    // four-byte character at 4, and the end is 8.
    long long caret;
    const char* decimal;
    const char* hex;
    wxString display;
  } cases[] = {
      {first, 0, "65", "0x41", "A"},
      {first, 1, "9", "0x9", " "},
      {first, 2, "233", "0xe9", wxString::FromUTF8("\xC3\xA9")},
      {first, 4, "128512", "0x1f600", wxString::FromUTF8("\xF0\x9F\x98\x80")},
      {first, 8, "0", "0x0", " "},
      // The zero is drawn as a blank, the invalid byte as the replacement character.
      {second, 5, "0", "0x0", " "},
      {second, 11, "65533", "0xfffd", wxString::FromUTF8("\xEF\xBF\xBD")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caret);
    auto* view = dynamic_cast<qmView*>(c.doc->GetFirstView());
    ASSERT_NE(view, nullptr);
    // The command reports on the active view, so the document of the case has to be activated
    // before its caret is set.
    static_cast<wxDocManager*>(manager)->ActivateView(view, true);
    qmtest::Settle(50);
    // Both ends of the selection are the same offset, which leaves a bare caret.
    view->Core().SetSelectPosOnPane(0, c.caret, c.caret, true, false, false, true, true);
    std::vector<wxString> labels;
    qmtest::ModalAnswers answers([&](wxDialog* dialog) {
      auto* shown = dynamic_cast<CharProp*>(dialog);
      if (!shown) return int(wxID_CANCEL);
      EXPECT_EQ(shown->GetParent(), frame);
      // The labels are copied while the dialog exists. If it never appears, the list stays empty
      // and the comparison below fails.
      labels = {shown->m_decimalValue->GetLabel(), shown->m_hexValue->GetLabel(), shown->m_displayValue->GetLabel(),
                shown->m_offsetDecimal->GetLabel(), shown->m_offsetHex->GetLabel()};
      return int(wxID_OK);
    });
    EXPECT_TRUE(Send(ID_CHAR_UNDERCURSOR));
    EXPECT_EQ(answers.titles, std::vector<wxString>({"Character Properties"}));
    // The offset is expected in decimal and in lower-case hex without padding, so caret 11 reads
    // 11 and 0xb.
    const std::vector<wxString> want = {c.decimal, c.hex, c.display, wxString::Format("%lld", c.caret),
                                        wxString::Format("0x%llx", c.caret)};
    EXPECT_EQ(labels, want);
  }
}

TEST_F(PageSetupCharPropTest, CharacterPropertiesWithoutAViewKeepThePlaceholders) {
  // Built directly, with no document view to read from, so the labels keep the texts they were
  // created with.
  CharProp dialog(nullptr, wxID_ANY, "Character Properties");
  EXPECT_EQ(dialog.m_decimalValue->GetLabel(), "Static text");
  EXPECT_EQ(dialog.m_offsetHex->GetLabel(), "Static text");
  EXPECT_EQ(dialog.GetAffirmativeId(), wxID_OK);
  EXPECT_EQ(dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK))->GetLabel(), "Close");
}

}  // namespace
