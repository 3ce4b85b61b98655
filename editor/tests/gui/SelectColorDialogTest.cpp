// The colour picker over the real main window: its controls composing one colour, the output
// notations, the text it writes into an open document and onto the clipboard, the settings it
// loads and saves (malformed stored values included) and the view command that opens it.
#include <gtest/gtest.h>

#include <string>

#include <wx/app.h>

#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "dlgSelectColor.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "Generated/commandid.h"

namespace {

// Drives dlgSelectColor with events made by hand instead of real input: the helpers put a value
// into a control, dispatch the matching event, and the test then compares what the dialog holds
// and shows. Closing a dialog writes its state to the shared qmConfig, and the next dialog in the
// same test reads it back, so several tests open two dialogs in turn. The fixture pins the one
// piece of state the class itself keeps between dialogs, its static slot number. The last test
// needs no window and samples pixels from a buffer in memory.
void Send(wxWindow* control, wxEventType type, int value = 0) {
  wxCommandEvent event(type, control->GetId());
  event.SetEventObject(control);
  event.SetInt(value);
  // ProcessEvent runs the handlers before it returns, so the checks can follow at once without
  // running the event loop.
  control->GetEventHandler()->ProcessEvent(event);
}

// What the user does to the spin control: a new value, then its text event.
void Spin(wxSpinCtrl* spin, int value) {
  spin->SetValue(value);
  Send(spin, wxEVT_TEXT);
}

// The name is matched with its case, so "red" would not find "Red". SetSelection raises no event,
// which is why one is sent with the index. A failed ASSERT leaves only this helper; the calling
// test goes on.
void Choose(wxComboBox* list, const wxString& name) {
  const int index = list->FindString(name, true);
  ASSERT_NE(index, wxNOT_FOUND) << name;
  list->SetSelection(index);
  Send(list, wxEVT_COMBOBOX, index);
}

// Flips the button before sending the event, as a real click does, so a handler sees the new
// state. A button that was already pressed therefore arrives at its handler released.
void Toggle(wxToggleButton* button) {
  button->SetValue(!button->GetValue());
  Send(button, wxEVT_TOGGLEBUTTON, button->GetValue());
}

// A check box's SetValue raises no event, so without the Send the dialog would not react to the
// new state.
void Tick(wxCheckBox* box, bool on) {
  box->SetValue(on);
  Send(box, wxEVT_CHECKBOX, on);
}

struct Rgb {
  int r, g, b;
};

::testing::AssertionResult Shows(const dlgSelectColor& d, Rgb c) {
  // The same colour is read from four places: the members, the spin controls, the swatch and the
  // packed value. A control that failed to follow the others makes this fail and is visible in the
  // message.
  const Rgb members{d.iRed_, d.iGreen_, d.iBlue_};
  const Rgb spins{d.pRed_->GetValue(), d.pGreen_->GetValue(), d.pBlue_->GetValue()};
  const wxColour swatch = d.pSwatch_->GetBackgroundColour();
  // Only the low 24 bits of the packed value are compared, so anything in the top byte is ignored.
  if (members.r == c.r && members.g == c.g && members.b == c.b && spins.r == c.r && spins.g == c.g &&
      spins.b == c.b && swatch == wxColour(c.r, c.g, c.b) && (d.dwColor_ & 0xFFFFFF) == qmPackColor(c.r, c.g, c.b))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "members " << members.r << "," << members.g << "," << members.b << " spins "
                                       << spins.r << "," << spins.g << "," << spins.b << " swatch "
                                       << swatch.GetAsString(wxC2S_HTML_SYNTAX) << " packed " << d.dwColor_;
}

// The slot number is static and outlives each dialog. It is set to 0 before a test and put back
// afterwards, so neither the order of tests nor the slot arrows one of them presses can affect
// another.
class SelectColorDialogTest : public qmtest::MainWindowDocumentFixture {
 protected:
  int savedSlot = 0;
  void SetUp() override {
    MainWindowDocumentFixture::SetUp();
    savedSlot = dlgSelectColor::iCustomColorNumber_;
    dlgSelectColor::iCustomColorNumber_ = 0;
  }
  void TearDown() override {
    dlgSelectColor::iCustomColorNumber_ = savedSlot;
    MainWindowDocumentFixture::TearDown();
  }
  qmConfig& Config() { return *qmConfig::Instance(); }
};

TEST_F(SelectColorDialogTest, FirstUseShowsBlackInDecimalAndClosingStoresTheDefaults) {
  // The second argument selects the mode: true gives a picker with its output buttons enabled and
  // a "Close" button, false the one that ends with "OK".
  dlgSelectColor dialog(frame, true);
  EXPECT_EQ(dialog.GetTitle(), "Select Color");
  EXPECT_TRUE(Shows(dialog, {0, 0, 0}));
  EXPECT_EQ(dialog.pNameList_->GetCount(), 140u);
  EXPECT_EQ(dialog.pNameList_->GetValue(), "Black");
  EXPECT_TRUE(dialog.pFmtDecimal_->GetValue());
  EXPECT_FALSE(dialog.pFmtHex_->GetValue() || dialog.pFmtHtml_->GetValue() || dialog.pFmtRgb_->GetValue());
  EXPECT_EQ(dialog.pOutput_->GetValue(), "0");
  EXPECT_EQ(dialog.pHexField_->GetValue(), "000000");
  EXPECT_EQ(dialog.pClose_->GetLabel(), "Close");
  EXPECT_TRUE(dialog.pEditor_->IsEnabled());
  Send(dialog.pClose_, wxEVT_BUTTON);
  // In this mode Close returns wxID_CANCEL and yet stores the settings, so the return code does
  // not tell whether anything was saved.
  EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
  EXPECT_TRUE(Config().colorPickerDecColourbutton);
  EXPECT_EQ(Config().colorPickerRGBColour, "0");
  EXPECT_EQ(Config().colorPickerCustomColourbutton, "");
  wxString white;
  // Sixteen slots, white by default, each followed by '|', the last one included.
  for (int i = 0; i < 16; ++i) white += "#FFFFFF|";
  EXPECT_EQ(Config().colorPickerCustomColourInDialog, white);
}

TEST_F(SelectColorDialogTest, EachControlSetsTheColourAndTheOthersFollow) {
  dlgSelectColor dialog(frame, true);
  Spin(dialog.pRed_, 255);
  EXPECT_TRUE(Shows(dialog, {255, 0, 0}));
  EXPECT_EQ(dialog.pHexField_->GetValue(), "ff0000");
  EXPECT_EQ(dialog.pNameList_->GetValue(), "Red");
  // Red is the lowest byte of the packed value, so full red is 255 in decimal. Full blue would be
  // 255 * 65536.
  EXPECT_EQ(dialog.pOutput_->GetValue(), "255");

  // Typed hex text is taken as it stands and never rewritten.
  dialog.pHexField_->SetValue("F0F8FF");
  // The hex field takes effect through SetValue alone, so no event is sent by hand as for the
  // other controls.
  EXPECT_TRUE(Shows(dialog, {240, 248, 255}));
  EXPECT_EQ(dialog.pNameList_->GetValue(), "AliceBlue");
  EXPECT_EQ(dialog.pHexField_->GetValue(), "F0F8FF");
  Toggle(dialog.pFmtHtml_);
  EXPECT_EQ(dialog.pOutput_->GetValue(), "#F0F8FF");
  dialog.pHexField_->SetValue("12G");
  EXPECT_TRUE(Shows(dialog, {240, 248, 255})) << "a text with a non-digit changes nothing";
  dialog.pHexField_->SetValue("12");
  // Short text is read as a number, not padded on the right: "12" is 0x000012, which gives blue 18
  // and leaves red and green at 0.
  EXPECT_TRUE(Shows(dialog, {0, 0, 0x12})) << "the next edit is taken at once";
  dialog.pHexField_->SetValue("ff");
  EXPECT_EQ(dialog.pNameList_->GetValue(), "Blue");
  dialog.pHexField_->SetValue("");
  // An empty field counts as zero and gives black, unlike text with a non-digit, which keeps the
  // former colour.
  EXPECT_TRUE(Shows(dialog, {0, 0, 0}));

  Choose(dialog.pNameList_, "DarkSeaGreen");
  EXPECT_TRUE(Shows(dialog, {143, 188, 139}));
  EXPECT_EQ(dialog.pHexField_->GetValue(), "8fbc8b") << "a name rewrites the hex field";

  Spin(dialog.pRed_, 0);
  Spin(dialog.pGreen_, 255);
  Spin(dialog.pBlue_, 255);
  EXPECT_EQ(dialog.pNameList_->GetValue(), "Aqua");

  // Each step starts from a colour set by the spin controls and presses one button. The first two
  // move every channel by one and stop at the ends: 255,10,254 becomes 255,11,255, and 0,1,0
  // becomes 0,0,0. A null toggle means a plain button, found by its id.
  const struct {
    Rgb from;
    wxToggleButton* dlgSelectColor::*toggle;
    int button;
    Rgb to;
  } steps[] = {{{255, 10, 254}, nullptr, dlgSelectColor::ID_RGB_RA, {255, 11, 255}},
               {{0, 1, 0}, nullptr, dlgSelectColor::ID_RGB_LA, {0, 0, 0}},
               {{10, 20, 30}, &dlgSelectColor::pSwap_, 0, {30, 20, 10}},
               {{254, 1, 0}, &dlgSelectColor::pNearest_, 0, {255, 0, 0}}};
  for (const auto& step : steps) {
    Spin(dialog.pRed_, step.from.r);
    Spin(dialog.pGreen_, step.from.g);
    Spin(dialog.pBlue_, step.from.b);
    if (step.toggle) {
      Toggle(dialog.*step.toggle);
      // These two are toggle buttons used as push buttons: Toggle presses them, and the handler
      // has to release them again.
      EXPECT_FALSE((dialog.*step.toggle)->GetValue()) << "never stays pressed";
    } else {
      Send(dialog.FindWindow(step.button), wxEVT_BUTTON);
    }
    EXPECT_TRUE(Shows(dialog, step.to)) << step.to.r << "," << step.to.g << "," << step.to.b;
    // Unlike typed text, a change from a button rewrites the hex field, in lower or upper case as
    // qmColorHexDigits gives it.
    EXPECT_EQ(dialog.pHexField_->GetValue(), wxString(qmColorHexDigits(step.to.r, step.to.g, step.to.b)));
  }
  EXPECT_EQ(dialog.pNameList_->GetValue(), "Red");
}

TEST_F(SelectColorDialogTest, NotationTogglesAndQuotes) {
  dlgSelectColor dialog(frame, true);
  dialog.pHexField_->SetValue("123456");
  // For the colour 123456 the hex and decimal notations give the packed value, blue first:
  // 0x563412, which is 5649426. The HTML notation keeps red first. The RGB row has quotes ticked
  // and still shows none.
  const struct {
    wxToggleButton* dlgSelectColor::*toggle;
    bool quotes;
    const char* output;
  } rows[] = {{&dlgSelectColor::pFmtHex_, false, "0x563412"},
              {&dlgSelectColor::pFmtHex_, true, "\"0x563412\""},
              {&dlgSelectColor::pFmtDecimal_, true, "\"5649426\""},
              {&dlgSelectColor::pFmtRgb_, true, "RGB(0x12,0x34,0x56)"},
              {&dlgSelectColor::pFmtHtml_, true, "\"#123456\""},
              {&dlgSelectColor::pFmtHtml_, false, "#123456"}};
  for (const auto& row : rows) {
    Tick(dialog.pQuotes_, row.quotes);
    wxToggleButton* pressed = dialog.*row.toggle;
    // The second row presses the hex toggle while it is already down. Toggle releases it first, so
    // the handler must press it again for the check below to hold.
    Toggle(pressed);
    EXPECT_EQ(dialog.pOutput_->GetValue(), row.output);
    for (wxToggleButton* b : {dialog.pFmtDecimal_, dialog.pFmtHex_, dialog.pFmtHtml_, dialog.pFmtRgb_})
      EXPECT_EQ(b->GetValue(), b == pressed) << "the toggle pressed again stays pressed, the others are released";
  }
  Tick(dialog.pWebOnly_, true);
  EXPECT_EQ(dialog.pNameList_->GetCount(), 232u);
  // Saving a named colour is off while the web list is shown and comes back with the full list.
  EXPECT_FALSE(dialog.pSave_->IsEnabled());
  dialog.pHexField_->SetValue("336699");
  // The numbers in the name are hex digit pairs, not decimal channels: 33,66,99 stands for
  // 51,102,153.
  EXPECT_EQ(dialog.pNameList_->GetValue(), "WWWRGB(33,66,99)");
  Tick(dialog.pWebOnly_, false);
  EXPECT_EQ(dialog.pNameList_->GetCount(), 140u);
  EXPECT_TRUE(dialog.pSave_->IsEnabled());
}

TEST_F(SelectColorDialogTest, EditorInsertsTheTextIntoTheOpenDocumentAndClipboardCopiesIt) {
  // A real file nobody here wrote: only the inserted text may differ once it is saved.
  const std::string original = qmtest::ReadFile("/usr/share/common-licenses/GPL-3");
  // With an empty original the comparison at the end would say nothing about text that must
  // survive the insertion.
  ASSERT_FALSE(original.empty());
  OpenDoc(original, "GPL-3.txt");
  dlgSelectColor dialog(frame, true);
  dialog.pHexField_->SetValue("ff8000");
  Toggle(dialog.pFmtHtml_);
  Tick(dialog.pQuotes_, true);
  EXPECT_EQ(dialog.pOutput_->GetValue(), "\"#ff8000\"");
  Send(dialog.pEditor_, wxEVT_BUTTON);
  Send(dialog.pClipboard_, wxEVT_BUTTON);
  wxString clipboard;
  ASSERT_TRUE(frame->GetClipboardData(clipboard));
  EXPECT_EQ(clipboard, "\"#ff8000\"");
  ASSERT_TRUE(doc->Save());
  // The document was just opened, so the insertion lands at its start. The text appears once,
  // which also shows that the clipboard button left the document alone.
  EXPECT_EQ(qmtest::ReadFile(dir + "/GPL-3.txt"), "\"#ff8000\"" + original);
}

TEST_F(SelectColorDialogTest, HtmlCommandModeDisablesTheOutputsAndEndsWithOk) {
  dlgSelectColor dialog(frame, false);
  EXPECT_FALSE(dialog.pEditor_->IsEnabled());
  EXPECT_FALSE(dialog.pClipboard_->IsEnabled());
  EXPECT_EQ(dialog.pClose_->GetLabel(), "OK");
  Spin(dialog.pGreen_, 77);
  Send(dialog.pClose_, wxEVT_BUTTON);
  EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
  EXPECT_EQ(dialog.iGreen_, 77);
  // OK stores the colour as Close does, as unsigned decimal text: green 77 is 77 * 256 = 19712.
  EXPECT_EQ(Config().colorPickerRGBColour, wxString::Format("%u", 77u * 256));
}

TEST_F(SelectColorDialogTest, MalformedStoredValuesLoadWhatCanBeReadAndSaveBackClean) {
  // Names and hex values alternate. "12345" has only five digits, so Broken is not loaded, and
  // neither is Late after it, though its own value is well formed. Sky, which comes before, is
  // kept.
  Config().colorPickerCustomColourbutton = "Sky|0080FF|Broken|12345|Late|000000";
  Config().colorPickerRGBColour = "not a number";
  Config().colorPickerKnownColour = 99999;
  // The position in the text decides the slot, so an unreadable or empty entry still takes its
  // place and becomes white. Here #ABCDEF is fourth, #010101 sixteenth and #020202 seventeenth.
  Config().colorPickerCustomColourInDialog = "#123456|nonsense||#ABCDEF|#FFFFFF|#FFFFFF|#FFFFFF|#FFFFFF|"
                                             "#FFFFFF|#FFFFFF|#FFFFFF|#FFFFFF|#FFFFFF|#FFFFFF|#FFFFFF|#010101|#020202|";
  Config().colorPickerHexColourbutton = true;
  Config().colorPickerDecColourbutton = false;
  {
    dlgSelectColor dialog(frame, true);
    EXPECT_TRUE(Shows(dialog, {0, 0, 0}));
    EXPECT_EQ(dialog.pNameList_->GetValue(), "Black") << "the stored index decides nothing";
    // ASSERT, because the next check reads index 140. The predefined names take 0 to 139 and
    // custom ones follow.
    ASSERT_EQ(dialog.pNameList_->GetCount(), 141u);
    EXPECT_EQ(dialog.pNameList_->GetString(140), "Sky");
    EXPECT_TRUE(dialog.pFmtHex_->GetValue());
    EXPECT_EQ(dialog.pOutput_->GetValue(), "0x000000");
    Choose(dialog.pNameList_, "Sky");
    EXPECT_TRUE(Shows(dialog, {0, 128, 255}));
    Send(dialog.pClose_, wxEVT_BUTTON);
  }
  // Close writes what the dialog holds, not the text it was loaded from, so the entries that were
  // not loaded disappear from the settings.
  EXPECT_EQ(Config().colorPickerCustomColourbutton, "Sky|0080FF");
  EXPECT_EQ(Config().colorPickerRGBColour, wxString::Format("%u", qmPackColor(0, 128, 255)));
  EXPECT_EQ(Config().colorPickerKnownColour, 140);
  EXPECT_EQ(Config().colorPickerCustomColourInDialog.BeforeFirst('|'), "#123456");
  wxString rest = Config().colorPickerCustomColourInDialog.AfterFirst('|');
  EXPECT_TRUE(rest.StartsWith("#FFFFFF|#FFFFFF|#ABCDEF|")) << rest;
  EXPECT_TRUE(rest.EndsWith("#010101|")) << "the seventeenth slot text is ignored: " << rest;

  // What was saved opens the next picker, slot arrows included.
  dlgSelectColor again(frame, true);
  EXPECT_TRUE(Shows(again, {0, 128, 255}));
  EXPECT_EQ(again.pNameList_->GetValue(), "Sky");
  // Starting from slot number 0, Back ends on the first slot and takes up its stored colour. Three
  // steps forward then reach the fourth, #ABCDEF; the label counts from 1.
  Send(again.pSlotBack_, wxEVT_BUTTON);
  EXPECT_TRUE(Shows(again, {0x12, 0x34, 0x56}));
  EXPECT_EQ(again.pSwatch_->GetLabel(), "1");
  Send(again.pSlotForward_, wxEVT_BUTTON);
  Send(again.pSlotForward_, wxEVT_BUTTON);
  Send(again.pSlotForward_, wxEVT_BUTTON);
  EXPECT_TRUE(Shows(again, {0xAB, 0xCD, 0xEF}));
  EXPECT_EQ(again.pSwatch_->GetLabel(), "4");
}

TEST_F(SelectColorDialogTest, SaveColorStoresRefusesAndRemovesNamedColours) {
  // Catches the message boxes and records their text. It must live as long as any dialog below, or
  // a message would wait for a user.
  qmtest::ModalAnswers answers;
  {
    dlgSelectColor dialog(frame, true);
    dialog.pHexField_->SetValue("ff8000");
    const struct {
      const char* typed;
      const char* message;
    } refused[] = {{"Red", "You can't use predefined name to save custom color."},
                   {"a|b", "A custom color name can't contain '|'."},
                   {"", "Set Color name first"}};
    for (const auto& r : refused) {
      // Typing a name leaves the colour as it is: both names saved further down are stored with
      // FF8000.
      dialog.pNameList_->SetValue(r.typed);
      Send(dialog.pSave_, wxEVT_BUTTON);
      ASSERT_FALSE(answers.messages.empty());
      EXPECT_EQ(answers.messages.back(), r.message);
      EXPECT_EQ(dialog.pNameList_->GetCount(), 140u);
    }
    // Trailing spaces are cut before the name is stored, as the message and the saved settings
    // show.
    dialog.pNameList_->SetValue("Amber  ");
    Send(dialog.pSave_, wxEVT_BUTTON);
    EXPECT_EQ(answers.messages.back(), "Custom color saved successfully as 'Amber'.");
    dialog.pNameList_->SetValue("Glow");
    Send(dialog.pSave_, wxEVT_BUTTON);
    ASSERT_EQ(dialog.pNameList_->GetCount(), 142u);
    Send(dialog.pClose_, wxEVT_BUTTON);
  }
  EXPECT_EQ(Config().colorPickerCustomColourbutton, "Amber|FF8000|Glow|FF8000");
  {
    dlgSelectColor dialog(frame, true);
    ASSERT_EQ(dialog.pNameList_->GetCount(), 142u);
    EXPECT_EQ(dialog.pNameList_->GetString(139), "YellowGreen");
    EXPECT_EQ(dialog.pNameList_->GetString(140), "Amber");
    Choose(dialog.pNameList_, "Glow");
    EXPECT_TRUE(Shows(dialog, {255, 128, 0}));
    dialog.pNameList_->SetValue("");
    // An empty name has two meanings. With no custom colours it is refused with "Set Color name
    // first", as above; with some on the list it removes them all.
    Send(dialog.pSave_, wxEVT_BUTTON);
    EXPECT_EQ(answers.messages.back(), "Following custom Color(s) were removed:\nAmber\nGlow");
    EXPECT_EQ(dialog.pNameList_->GetCount(), 140u);
    // Ended without Close: nothing of it is stored.
  }
  EXPECT_EQ(Config().colorPickerCustomColourbutton, "Amber|FF8000|Glow|FF8000");
}

TEST_F(SelectColorDialogTest, InsertColorCommandOpensThePickerInToolsMode) {
  OpenDoc("text\n");
  // Filled in from within the callback, because the dialog can no longer be asked once the command
  // has returned.
  wxString title, closeLabel;
  bool editorEnabled = false;
  qmtest::ModalAnswers answers([&](wxDialog* d) {
    // Any other dialog fails the cast and is simply cancelled.
    if (auto* picker = dynamic_cast<dlgSelectColor*>(d)) {
      closeLabel = picker->pClose_->GetLabel();
      editorEnabled = picker->pEditor_->IsEnabled();
      Spin(picker->pRed_, 1);
      Send(picker->pEditor_, wxEVT_BUTTON);
    }
    return wxID_CANCEL;
  });
  Menu(ID_TOOLS_COLORPICKER);
  ASSERT_EQ(answers.titles.size(), 1u);
  EXPECT_EQ(answers.titles[0], "Select Color");
  EXPECT_EQ(closeLabel, "Close");
  EXPECT_TRUE(editorEnabled);
  ASSERT_TRUE(doc->Save());
  // Red 1 is "1" in decimal, the notation of default settings, and it goes in before the existing
  // text.
  EXPECT_EQ(qmtest::ReadFile(dir + "/a.txt"), "1text\n");
  EXPECT_EQ(Config().colorPickerRGBColour, "") << "ended without Close: the settings stay as they were";
}

}  // namespace

TEST(SelectColorScreen, SamplesThePixelUnderTheDropperTipWithinTheSnapshot) {
  ScreenColorData data;
  data.width = 10;
  data.height = 30;
  std::vector<unsigned char> pixels(size_t(data.width * data.height * 4));
  // 251 shares no factor with the 4 bytes of a pixel, so the pattern repeats only after 251
  // pixels. With 256 it would repeat every 64, and a wrong row or column could match by chance.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (unsigned char)(i % 251);
  data.pixels = pixels.data();
  const auto at = [&](int column, int row) {
    const unsigned char* p = pixels.data() + (row * data.width + column) * 4;
    // Builds the expected value with the first byte lowest, whatever the byte order of the
    // machine.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  };
  // The sampled pixel lies 6 columns and 26 rows from the given point. In this 10 by 30 snapshot x
  // may run from -6 to 3 and y from -26 to 3; the next two checks are the corners of that range.
  EXPECT_EQ(SampleScreenColor(&data, 0, 0), at(6, 26));
  EXPECT_EQ(SampleScreenColor(&data, 3, 3), at(9, 29));
  EXPECT_EQ(SampleScreenColor(&data, -6, -26), at(0, 0));
  // The first four points are one step past each edge, for example 4 + 6 = 10 in a width of 10.
  // All of them give 0 instead of reading beyond the buffer.
  for (const wxPoint& outside : {wxPoint(4, 0), wxPoint(0, 4), wxPoint(-7, 0), wxPoint(0, -27), wxPoint(100000, 100000)})
    EXPECT_EQ(SampleScreenColor(&data, outside.x, outside.y), 0u) << outside.x << "," << outside.y;
  EXPECT_EQ(SampleScreenColor(nullptr, 0, 0), 0u);
  // The vector owns the bytes and is destroyed before data, so data must not keep the pointer.
  data.pixels = nullptr;
}
