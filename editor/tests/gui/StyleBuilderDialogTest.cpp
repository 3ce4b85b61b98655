// The CSS style builder over the real main window: the empty dialog with its lists, its fields
// turned into text on OK (case and quotes), the text going in at the caret as one undo step or
// onto the clipboard, Cancel, Escape and the close box leaving everything as it was, the "reset"
// buttons, the font, colour and image choosers, the Tab chain and the online reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>

#include "DialogProbe.h"
#include "GuiFocus.h"
#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "dlgstylebuilder.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmView.h"
#include "Generated/commandid.h"

namespace {

void PressStyleButton(wxWindow* dialog, int id) {
  wxWindow* button = dialog->FindWindow(id);
  ASSERT_NE(button, nullptr) << id;
  wxCommandEvent press(wxEVT_BUTTON, id);
  press.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(press);
}

std::vector<std::string> StyleListEntries(const wxComboBox* list) {
  std::vector<std::string> entries;
  for (unsigned i = 0; i < list->GetCount(); ++i) entries.push_back(list->GetString(i).utf8_string());
  return entries;
}

class StyleBuilderTest : public qmtest::MainWindowDocumentFixture {
 protected:
  // Runs the view's command; `act` works the dialog while its modal loop runs.
  void RunCommand(std::function<void(StyleBuilder*)> act) {
    bool shown = false;
    qmtest::WhenShown<StyleBuilder>([&, act](StyleBuilder* d) {
      shown = true;
      act(d);
    });
    Menu(ID_TOOLS_STYLEBUILDER);
    EXPECT_TRUE(shown);
    qmtest::Settle(50);
  }
  std::string Saved() {
    EXPECT_TRUE(doc->Save());
    return qmtest::ReadFile(dir + "/a.txt");
  }
  wxString Clipboard() {
    wxString text;
    EXPECT_TRUE(frame->GetClipboardData(text));
    return text;
  }
  // Some fields on each page, in capitals here and there.
  static void FillSome(StyleBuilder* d) {
    d->m_comboTextColor->SetSelection(d->m_comboTextColor->FindString("Navy", true));
    d->m_comboFontFamily->SetValue("Arial");
    d->m_comboFontSize->SetValue("12");
    d->m_comboFontSizeUnit->SetSelection(2);
    d->m_textMarginTop->SetValue("5");
    d->m_comboMarginTopUnit->SetSelection(1);
    d->m_textBackImage->SetValue("Img/Sky.PNG");
    d->m_comboBackTiling->SetSelection(3);
  }
};

TEST_F(StyleBuilderTest, OpensEmptyWithTheListsAndChecksOfItsPages) {
  StyleBuilder d(frame);
  EXPECT_EQ(d.GetId(), 10276);
  EXPECT_EQ(d.GetTitle(), "Style Builder");
  EXPECT_FALSE(d.HasFlag(wxRESIZE_BORDER));
  ASSERT_EQ(d.m_notebook->GetPageCount(), 3u);
  EXPECT_EQ(d.m_notebook->GetPageText(0), "Font / Text");
  EXPECT_EQ(d.m_notebook->GetPageText(1), "Edges / Position");
  EXPECT_EQ(d.m_notebook->GetPageText(2), "Background");
  EXPECT_EQ(d.m_notebook->GetSelection(), 0);
  EXPECT_TRUE(d.m_checkUseQuotes->GetValue());
  EXPECT_TRUE(d.m_checkLowercase->GetValue());
  EXPECT_FALSE(d.m_checkExpanded->GetValue());
  EXPECT_EQ(StyleListEntries(d.m_comboOutput), (std::vector<std::string>{"Editor", "Clipboard"}));
  EXPECT_EQ(d.m_comboOutput->GetSelection(), 0);

  const std::vector<std::string> units{"%", "px", "pt", "mm", "cm", "in", "em", "ex"};
  const struct {
    wxComboBox* list;
    std::vector<std::string> entries;
  } lists[] = {
      {d.m_comboSystemFont, {"caption", "icon", "menu", "message-box", "status-bar"}},
      {d.m_comboFontFamily, {"serif", "sans-serif", "cursive", "fantasy", "monospace"}},
      {d.m_comboFontStyle, {"normal", "italic", "oblique", "inherit"}},
      {d.m_comboFontSize, {"xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large", "larger",
                           "smaller"}},
      {d.m_comboFontVariant, {"normal", "small-caps", "inherit"}},
      {d.m_comboFontWeight,
       {"normal", "bold", "lighter", "100", "200", "300", "400", "500", "600", "700", "800", "900", "inherit"}},
      {d.m_comboFontStretch, {"normal", "wider", "narrower", "ultra-condensed", "extra-condensed", "condensed",
                              "semi-condensed", "expanded", "extra-expanded", "ultra-expanded", "inherit"}},
      {d.m_comboTextIndent, {"inherit"}},
      {d.m_comboTextAlign, {"left", "right", "center", "justify", "inherit"}},
      {d.m_comboDecoration, {"underline", "overline", "line-through", "blink", "inherit"}},
      {d.m_comboCapitalization, {"capitalize", "uppercase", "lowercase", "none", "inherit"}},
      {d.m_comboPositionMode, {"static", "relative", "absolute"}},
      {d.m_comboPageBreakBefore, {"always", "auto", "avoid", "inherit", "left", "right"}},
      {d.m_comboPageBreakInside, {"auto", "avoid", "inherit"}},
      {d.m_comboPageBreakAfter, {"always", "auto", "avoid", "inherit", "left", "right"}},
      {d.m_comboBackTiling, {"Horizontally", "Vertically", "Both", "None"}},
      {d.m_comboBackScrolling, {"Enabled", "Disabled"}},
      {d.m_comboBackHorPosition, {"left", "center", "right"}},
      {d.m_comboBackVerPosition, {"top", "center", "bottom"}},
      {d.m_comboFontSizeUnit, units},       {d.m_comboTextIndentUnit, units},   {d.m_comboMarginTopUnit, units},
      {d.m_comboMarginRightUnit, units},    {d.m_comboMarginBottomUnit, units}, {d.m_comboMarginLeftUnit, units},
      {d.m_comboPaddingTopUnit, units},     {d.m_comboPaddingRightUnit, units}, {d.m_comboPaddingBottomUnit, units},
      {d.m_comboPaddingLeftUnit, units},    {d.m_comboPositionTopUnit, units},  {d.m_comboPositionWidthUnit, units},
      {d.m_comboPositionLeftUnit, units},   {d.m_comboPositionHeightUnit, units}, {d.m_comboBackHorUnit, units},
      {d.m_comboBackVerUnit, units},
  };
  for (const auto& l : lists) {
    EXPECT_EQ(StyleListEntries(l.list), l.entries) << l.list->GetId();
    EXPECT_EQ(l.list->GetValue(), "") << l.list->GetId();
    EXPECT_EQ(l.list->GetSelection(), wxNOT_FOUND) << l.list->GetId();
  }
  // The colour lists: the named colours in table order, not sorted.
  for (wxComboBox* colours : {d.m_comboTextColor, d.m_comboBackColor}) {
    ASSERT_EQ(colours->GetCount(), 140u);
    for (unsigned i = 0; i < 140; ++i) EXPECT_EQ(colours->GetString(i).ToStdWstring(), stylebuildercolors[i].name);
    EXPECT_EQ(colours->GetValue(), "");
  }
  EXPECT_EQ(d.m_comboTextColor->GetString(0), "AliceBlue");
  EXPECT_EQ(d.m_comboTextColor->GetString(139), "YellowGreen");
  EXPECT_EQ(d.GetStyle(), "");
  EXPECT_EQ(d.m_style, "");
}

TEST_F(StyleBuilderTest, OkInsertsTheStyleAtTheCaretAsOneUndoStep) {
  OpenDoc("<p>text</p>\n");
  const std::string style =
      "\"background: url(img/sky.png) no-repeat;margin: 5px 0 0 0;font: 12pt arial; color: navy;\"";
  RunCommand([](StyleBuilder* d) {
    EXPECT_EQ(d->GetParent(), qmWin());
    FillSome(d);
    PressStyleButton(d, wxID_OK);
  });
  EXPECT_EQ(Saved(), style + "<p>text</p>\n");
  // One undo takes the whole text out again.
  ASSERT_TRUE(Menu(ID_EDIT_UNDO));
  EXPECT_EQ(Saved(), "<p>text</p>\n");
}

TEST_F(StyleBuilderTest, TheClipboardTargetOrAnOutputTextOfNoEntryGoesToTheClipboard) {
  OpenDoc("body\n");
  const struct {
    const char* what;
    std::function<void(wxComboBox*)> target;
  } targets[] = {
      {"Clipboard chosen", [](wxComboBox* output) { output->SetSelection(1); }},
      {"a typed text", [](wxComboBox* output) { output->SetValue("Printer"); }},
  };
  for (const auto& t : targets) {
    frame->SetClipboardData("keep", false);
    RunCommand([&](StyleBuilder* d) {
      FillSome(d);
      t.target(d->m_comboOutput);
      // Without lower-casing and quotes the text keeps its case and stands bare.
      d->m_checkLowercase->SetValue(false);
      d->m_checkUseQuotes->SetValue(false);
      PressStyleButton(d, wxID_OK);
    });
    EXPECT_EQ(Clipboard(), "BACKGROUND: url(Img/Sky.PNG) no-repeat;MARGIN: 5px 0 0 0;FONT: 12pt Arial; COLOR: Navy;")
        << t.what;
    EXPECT_EQ(Saved(), "body\n") << t.what;
  }
}

TEST_F(StyleBuilderTest, CancelEscapeAndTheCloseBoxChangeNothing) {
  OpenDoc("body\n");
  const struct {
    const char* what;
    std::function<void(StyleBuilder*)> end;
  } ends[] = {
      {"Cancel", [](StyleBuilder* d) { PressStyleButton(d, wxID_CANCEL); }},
      {"Escape",
       [](StyleBuilder* d) {
         wxKeyEvent key(wxEVT_CHAR_HOOK);
         key.m_keyCode = WXK_ESCAPE;
         key.SetEventObject(d->m_textZIndex);
         d->GetEventHandler()->ProcessEvent(key);
       }},
      {"the close box", [](StyleBuilder* d) { d->Close(); }},
  };
  for (const auto& e : ends) {
    frame->SetClipboardData("keep", false);
    wxString style = "unset";
    RunCommand([&](StyleBuilder* d) {
      FillSome(d);
      e.end(d);
      style = d->m_style;
    });
    EXPECT_EQ(style, "") << e.what;
    EXPECT_EQ(Saved(), "body\n") << e.what;
    EXPECT_EQ(Clipboard(), "keep") << e.what;
    // ... and with the clipboard as the target.
    RunCommand([&](StyleBuilder* d) {
      FillSome(d);
      d->m_comboOutput->SetSelection(1);
      e.end(d);
    });
    EXPECT_EQ(Clipboard(), "keep") << e.what;
  }
}

TEST_F(StyleBuilderTest, EnterInAFieldEndsWithOk) {
  OpenDoc("x\n");
  RunCommand([](StyleBuilder* d) {
    d->m_notebook->SetSelection(1);
    d->m_textZIndex->SetValue("3");
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_RETURN;
    key.SetEventObject(d->m_textZIndex);
    d->GetEventHandler()->ProcessEvent(key);
  });
  EXPECT_EQ(Saved(), "\"z-index: 3;\"x\n");
}

TEST_F(StyleBuilderTest, CaseAndQuotesShapeTheResultAndAnEmptyResultHasNoQuotes) {
  const struct {
    bool lower, quotes;
    bool fill;
    const char* style;
  } cases[] = {
      {true, true, false, ""},
      {false, false, false, ""},
      {true, true, true, "\"background: url(img/sky.png) no-repeat;margin: 5px 0 0 0;font: 12pt arial; color: navy;\""},
      {true, false, true, "background: url(img/sky.png) no-repeat;margin: 5px 0 0 0;font: 12pt arial; color: navy;"},
      {false, true, true,
       "\"BACKGROUND: url(Img/Sky.PNG) no-repeat;MARGIN: 5px 0 0 0;FONT: 12pt Arial; COLOR: Navy;\""},
  };
  for (const auto& c : cases) {
    StyleBuilder d(frame);
    if (c.fill) FillSome(&d);
    d.m_checkLowercase->SetValue(c.lower);
    d.m_checkUseQuotes->SetValue(c.quotes);
    PressStyleButton(&d, wxID_OK);
    EXPECT_EQ(d.m_style, c.style);
    EXPECT_TRUE(d.m_toEditor);
    EXPECT_EQ(d.GetReturnCode(), wxID_OK);
    // The generation reads the fields and changes none: the empty margin sides stay empty.
    EXPECT_EQ(d.m_textMarginRight->GetValue(), "");
    EXPECT_EQ(d.GetStyle(), d.GetStyle());
  }
}

TEST_F(StyleBuilderTest, ListsReadByEntryIgnoreTypedText) {
  StyleBuilder d(frame);
  d.m_checkLowercase->SetValue(false);
  d.m_checkUseQuotes->SetValue(false);
  d.m_comboBackTiling->SetValue("None");
  d.m_comboBackScrolling->SetValue("Disabled");
  d.m_comboFontSize->SetValue("12");
  d.m_comboFontSizeUnit->SetValue("px");
  EXPECT_EQ(d.GetStyle(), "FONT: 12;");
  d.m_comboBackTiling->SetSelection(0);
  d.m_comboBackScrolling->SetSelection(1);
  d.m_comboFontSizeUnit->SetSelection(6);
  EXPECT_EQ(d.GetStyle(), "BACKGROUND: repeat-x fixed;FONT: 12em;");
}

TEST_F(StyleBuilderTest, ResetButtonsClearTheirFieldsOnly) {
  StyleBuilder d(frame);
  const struct {
    int button;
    std::vector<wxComboBox*> cleared;
  } resets[] = {
      {StyleBuilder::ID_BUTTON_FONT_SYSFONT, {d.m_comboSystemFont}},
      {StyleBuilder::ID_BUTTON_FONT_FAMILY, {d.m_comboFontFamily}},
      {StyleBuilder::ID_BUTTON_FONT_COLOR, {d.m_comboTextColor}},
      {StyleBuilder::ID_BUTTON_FONT_STYLE, {d.m_comboFontStyle}},
      {StyleBuilder::ID_BUTTON_FONT_SIZE, {d.m_comboFontSize, d.m_comboFontSizeUnit}},
      {StyleBuilder::ID_BUTTON_FONT_VARIANT, {d.m_comboFontVariant}},
      {StyleBuilder::ID_BUTTON_FONT_WEIGHT, {d.m_comboFontWeight}},
      {StyleBuilder::ID_BUTTON_FONT_STRECH, {d.m_comboFontStretch}},
      {StyleBuilder::ID_BUTTON_INDENT, {d.m_comboTextIndent, d.m_comboTextIndentUnit}},
      {StyleBuilder::ID_BUTTON_FONT_ALIGN, {d.m_comboTextAlign}},
      {StyleBuilder::ID_BUTTON_FONT_DECORATION, {d.m_comboDecoration}},
      {StyleBuilder::ID_BUTTON_FONT_CAPITAL, {d.m_comboCapitalization}},
      {StyleBuilder::ID_BUTTON_BACK_TILE, {d.m_comboBackTiling}},
      {StyleBuilder::ID_BUTTON_BACK_SCROLL, {d.m_comboBackScrolling}},
      {StyleBuilder::ID_BUTTON_BACK_HOR, {d.m_comboBackHorPosition, d.m_comboBackHorUnit}},
      {StyleBuilder::ID_BUTTON_BACK_VER, {d.m_comboBackVerPosition, d.m_comboBackVerUnit}},
  };
  std::vector<wxComboBox*> all;
  for (const auto& r : resets) all.insert(all.end(), r.cleared.begin(), r.cleared.end());
  for (const auto& r : resets) {
    for (wxComboBox* list : all) list->SetSelection(0);
    PressStyleButton(&d, r.button);
    for (wxComboBox* list : all) {
      const bool cleared = std::find(r.cleared.begin(), r.cleared.end(), list) != r.cleared.end();
      EXPECT_EQ(list->GetValue().empty(), cleared) << r.button << " list " << list->GetId();
      // A cleared unit list no longer adds its unit.
      if (cleared) {
        EXPECT_EQ(list->GetSelection(), wxNOT_FOUND) << r.button << " list " << list->GetId();
      }
    }
  }
  // A cleared unit adds nothing to the size typed next.
  d.m_comboFontSizeUnit->SetSelection(1);
  PressStyleButton(&d, StyleBuilder::ID_BUTTON_FONT_SIZE);
  d.m_comboFontSize->SetValue("12");
  EXPECT_NE(d.GetStyle().Find(" 12 serif;"), wxNOT_FOUND) << d.GetStyle();
}

TEST_F(StyleBuilderTest, FontColourAndImageChoosersFillTheirFieldsAndCancelKeepsThem) {
  StyleBuilder d(frame);
  wxFont chosenFont;
  wxColour chosenColour;
  std::string chosenPath;
  wxString fileTitle, fileWildcard;
  int answer = wxID_OK;
  qmtest::ModalAnswers answers([&](wxDialog* shown) {
    if (auto* fonts = dynamic_cast<wxFontDialog*>(shown)) fonts->GetFontData().SetChosenFont(chosenFont);
    if (auto* colours = dynamic_cast<wxColourDialog*>(shown)) {
      // The toolkit reads the colour back from its own chooser when the dialog ends.
      colours->GetColourData().SetColour(chosenColour);
      const GdkRGBA rgba{chosenColour.Red() / 255.0, chosenColour.Green() / 255.0, chosenColour.Blue() / 255.0, 1.0};
      G_GNUC_BEGIN_IGNORE_DEPRECATIONS
      gtk_color_selection_set_current_rgba(
          GTK_COLOR_SELECTION(gtk_color_selection_dialog_get_color_selection(
              GTK_COLOR_SELECTION_DIALOG(colours->GetHandle()))),
          &rgba);
      G_GNUC_END_IGNORE_DEPRECATIONS
    }
    if (auto* files = dynamic_cast<wxFileDialog*>(shown)) {
      fileTitle = files->GetMessage();
      fileWildcard = files->GetWildcard();
      files->SetPath(wxString::FromUTF8(chosenPath));
    }
    return answer;
  });

  const struct {
    const char* face;
    const char* field;
  } faces[] = {{"Times New Roman", "'Times New Roman'"}, {"Serif", "Serif"}, {"DejaVu Sans Mono", "'DejaVu Sans Mono'"}};
  for (const auto& f : faces) {
    chosenFont = wxFont(wxFontInfo(12).FaceName(f.face));
    PressStyleButton(&d, StyleBuilder::ID_BUTTON_FONT_FAMILYB);
    EXPECT_EQ(d.m_comboFontFamily->GetValue(), f.field);
  }
  const struct {
    wxColour colour;
    const char* text;
  } colours[] = {{wxColour(255, 0, 0), "#FF0000"}, {wxColour(1, 0xAB, 0xCD), "#01ABCD"}};
  for (const auto& c : colours) {
    chosenColour = c.colour;
    PressStyleButton(&d, StyleBuilder::ID_BUTTON_FONT_COLORB);
    EXPECT_EQ(d.m_comboTextColor->GetValue(), c.text);
    PressStyleButton(&d, StyleBuilder::ID_BUTTON_BACK_COLOR);
    EXPECT_EQ(d.m_comboBackColor->GetValue(), c.text);
  }
  const std::string pictures = qmtest::MakeTempDir("pictures");
  chosenPath = pictures + "/Sky Line.png";
  qmtest::WriteFile(chosenPath, "\x89PNG");
  PressStyleButton(&d, StyleBuilder::ID_BUTTON_BACK_IMAGE);
  EXPECT_EQ(d.m_textBackImage->GetValue(), chosenPath);
  EXPECT_EQ(fileTitle, "Choose image file");
  EXPECT_EQ(fileWildcard,
            "BMP files (*.bmp)|*.bmp|PNG files (*.png)|*.png|JPEG files (*.jpg)|*.jpg|GIF files (*.gif)|*.gif");

  // Cancelled choosers leave every field as it was.
  answer = wxID_CANCEL;
  chosenFont = wxFont(wxFontInfo(12).FaceName("Serif"));
  chosenColour = wxColour(0, 0, 255);
  chosenPath = pictures + "/other.png";
  qmtest::WriteFile(chosenPath, "\x89PNG");
  for (int id : {StyleBuilder::ID_BUTTON_FONT_FAMILYB, StyleBuilder::ID_BUTTON_FONT_COLORB,
                 StyleBuilder::ID_BUTTON_BACK_COLOR, StyleBuilder::ID_BUTTON_BACK_IMAGE})
    PressStyleButton(&d, id);
  EXPECT_EQ(d.m_comboFontFamily->GetValue(), "'DejaVu Sans Mono'");
  EXPECT_EQ(d.m_comboTextColor->GetValue(), "#01ABCD");
  EXPECT_EQ(d.m_comboBackColor->GetValue(), "#01ABCD");
  EXPECT_EQ(d.m_textBackImage->GetValue(), pictures + "/Sky Line.png");
  EXPECT_EQ(answers.titles.size(), 12u);
}

TEST_F(StyleBuilderTest, TabMovesAlongTheEdgeAndImageFieldsAndFromOk) {
  auto* d = new StyleBuilder(frame);
  d->Show();
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return d->IsShownOnScreen(); }, std::chrono::milliseconds(3000)));
  for (int attempt = 0; attempt < 5 && !d->IsActive(); ++attempt) {
    d->Raise();
    if (attempt > 0) qmtest::TakeInputFocus(d);
    qmtest::RunLoopUntil([&] { return d->IsActive(); }, std::chrono::milliseconds(600));
  }
  wxWindow* ok = d->FindWindow(wxID_OK);
  wxWindow* cancel = d->FindWindow(wxID_CANCEL);
  wxWindow* imageButton = d->FindWindow(StyleBuilder::ID_BUTTON_BACK_IMAGE);
  // The focus on `from`, then Tab (or Shift+Tab) there: where the focus goes.
  const auto tab = [&](int page, wxWindow* from, bool shift, wxEventType type = wxEVT_CHAR, int key = WXK_TAB) {
    d->m_notebook->SetSelection(page);
    from->SetFocus();
    qmtest::RunLoopUntil([&] { return wxWindow::FindFocus() == from; }, std::chrono::milliseconds(2000));
    EXPECT_EQ(wxWindow::FindFocus(), from);
    wxKeyEvent event(type);
    event.m_keyCode = key;
    event.m_shiftDown = shift;
    event.SetEventObject(from);
    from->GetEventHandler()->ProcessEvent(event);
    qmtest::RunLoopUntil([&] { return wxWindow::FindFocus() != from; }, std::chrono::milliseconds(300));
    return wxWindow::FindFocus();
  };
  const struct {
    int page;
    wxWindow* from;
    wxWindow* forward;
    wxWindow* backward;
  } chain[] = {
      {1, d->m_textMarginTop, d->m_comboMarginTopUnit, d->m_textMarginTop},
      {1, d->m_textMarginRight, d->m_comboMarginRightUnit, d->m_comboMarginTopUnit},
      {1, d->m_textMarginBottom, d->m_comboMarginBottomUnit, d->m_comboMarginRightUnit},
      {1, d->m_textMarginLeft, d->m_comboMarginLeftUnit, d->m_comboMarginBottomUnit},
      {1, d->m_textPaddingTop, d->m_comboPaddingTopUnit, d->m_comboMarginLeftUnit},
      {1, d->m_textPaddingRight, d->m_comboPaddingRightUnit, d->m_comboPaddingTopUnit},
      {1, d->m_textPaddingBottom, d->m_comboPaddingBottomUnit, d->m_comboPaddingRightUnit},
      {1, d->m_textPaddingLeft, d->m_comboPaddingLeftUnit, d->m_comboPaddingBottomUnit},
      {1, d->m_textZIndex, d->m_textPositionTop, d->m_comboPositionMode},
      {1, d->m_textPositionTop, d->m_comboPositionTopUnit, d->m_textZIndex},
      {1, d->m_textPositionWidth, d->m_comboPositionWidthUnit, d->m_comboPositionTopUnit},
      {1, d->m_textPositionLeft, d->m_comboPositionLeftUnit, d->m_comboPositionWidthUnit},
      {1, d->m_textPositionHeight, d->m_comboPositionHeightUnit, d->m_comboPositionLeftUnit},
      {2, d->m_textBackImage, imageButton, d->m_comboBackColor},
      {0, ok, d->m_comboSystemFont, cancel},
      {1, ok, d->m_textMarginTop, cancel},
      {2, ok, d->m_comboBackColor, cancel},
  };
  // The text fields take Tab as a key press (GTK's way) and as a character.
  for (const auto& link : chain)
    for (wxEventType type : {wxEVT_KEY_DOWN, wxEVT_CHAR}) {
      if (link.from == ok && type == wxEVT_CHAR) continue;
      EXPECT_EQ(tab(link.page, link.from, false, type), link.forward) << link.from->GetId() << " page " << link.page;
      EXPECT_EQ(tab(link.page, link.from, true, type), link.backward) << link.from->GetId() << " page " << link.page;
    }
  // Other keys pass on with the focus where it was.
  EXPECT_EQ(tab(1, d->m_textMarginTop, false, wxEVT_CHAR, 'a'), d->m_textMarginTop);
  d->Destroy();
  qmtest::Settle(50);
}

TEST_F(StyleBuilderTest, OnlineSpecOpensInTheBrowserAndTheDialogStaysOpen) {
  std::vector<wxString> opened;
  frame->SetAddressOpener([&](const wxString& address) {
    opened.push_back(address);
    return true;
  });
  OpenDoc("x\n");
  bool open = false;
  RunCommand([&](StyleBuilder* d) {
    PressStyleButton(d, StyleBuilder::ID_BUTTON_CSSONLINE);
    open = d->IsModal() && d->IsShown();
    PressStyleButton(d, wxID_CANCEL);
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(opened, std::vector<wxString>{"https://www.w3.org/TR/CSS2/"});
  EXPECT_EQ(Saved(), "x\n");
}

}  // namespace
