// Enter, Escape and the Close command in the dialog bases, with keys typed through the X
// server (xvfb-run) into a text field of a shown dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "DialogProbe.h"
#include "QmTest.h"
#include "korDialog.h"
#include "korImageList.h"
#include "qmDialog.h"

using qmtest::Log;


// Each TYPED_TEST below runs once with korDialog and once with qmDialog, so an expectation written
// there binds both bases. What holds for qmDialog alone belongs in the plain tests further down.
template <class D>
class DialogKeys : public ::testing::Test {};
using DialogBases = ::testing::Types<korDialog, qmDialog>;
TYPED_TEST_SUITE(DialogKeys, DialogBases);

TYPED_TEST(DialogKeys, EnterPressesOkAndModifiedEnterDoesNot) {
  qmtest::Shown<TypeParam> s(new qmtest::Probe<TypeParam>);
  // Typed keys go to whichever window has the focus, so the log entries below mean nothing unless
  // the field has it first.
  ASSERT_EQ(wxWindow::FindFocus(), s.dialog->field);
  qmtest::Type(WXK_RETURN);
  EXPECT_EQ(s.dialog->log, Log{"ok"});
  s.dialog->log.clear();
  qmtest::Type(WXK_RETURN, wxMOD_SHIFT);
  qmtest::Type(WXK_RETURN, wxMOD_CONTROL);
  EXPECT_EQ(s.dialog->log, (Log{"field", "field"}));  // passed on to the field
  s.dialog->log.clear();
  s.dialog->ok->Disable();
  qmtest::Type(WXK_RETURN);
  EXPECT_EQ(s.dialog->log, Log{"field"});
}

// Each case has its own block and a new dialog, because the escape id and the log would otherwise
// carry over into the next one.
TYPED_TEST(DialogKeys, EscapePressesCancelOrAsksToClose) {
  {
    qmtest::Shown<TypeParam> s(new qmtest::Probe<TypeParam>);
    qmtest::Type(WXK_ESCAPE);
    EXPECT_EQ(s.dialog->log, Log{"cancel"});
  }
  {
    qmtest::Shown<TypeParam> s(new qmtest::Probe<TypeParam>(false));
    qmtest::Type(WXK_ESCAPE);
    EXPECT_EQ(s.dialog->log, Log{"close"});
  }
  {
    qmtest::Shown<TypeParam> s(new qmtest::Probe<TypeParam>);
    s.dialog->SetEscapeId(wxID_OK);  // another id: a close request, no button pressed
    qmtest::Type(WXK_ESCAPE);
    EXPECT_EQ(s.dialog->log, Log{"close"});
  }
  {
    qmtest::Shown<TypeParam> s(new qmtest::Probe<TypeParam>);
    s.dialog->SetEscapeId(wxID_NONE);  // the focused control gets it
    qmtest::Type(WXK_ESCAPE);
    EXPECT_EQ(s.dialog->log, Log{"field"});
  }
}

TYPED_TEST(DialogKeys, CloseCommandActsAsEscape) {
  qmtest::Shown<TypeParam> s(new qmtest::Probe<TypeParam>);
  wxCommandEvent close(wxEVT_MENU, wxID_CLOSE);
  s.dialog->ProcessWindowEvent(close);
  EXPECT_EQ(s.dialog->log, Log{"cancel"});
  s.dialog->log.clear();
  // With wxID_NONE an Escape key still reaches the field, but a command has no key to pass on, so
  // the log stays empty.
  s.dialog->SetEscapeId(wxID_NONE);
  s.dialog->ProcessWindowEvent(close);
  EXPECT_TRUE(s.dialog->log.empty());
}

TEST(QmDialogKeys, DisabledEnterDoesNothingAtAll) {
  qmtest::Shown<qmDialog> s(new qmtest::Probe<qmDialog>);
  s.dialog->DisableEnter();
  qmtest::Type(WXK_RETURN);
  EXPECT_TRUE(s.dialog->log.empty());  // neither OK nor the field
  qmtest::Type(WXK_RETURN, wxMOD_SHIFT);
  EXPECT_EQ(s.dialog->log, Log{"field"});
}

TEST(QmDialogKeys, EscapeKeyDownIsCaughtBeforeTheEventTable) {
  qmtest::Shown<qmDialog> s(new qmtest::Probe<qmDialog>);
  // The event is built by hand and sent to the dialog itself, so neither the X server nor the
  // focused field takes part.
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = WXK_ESCAPE;
  key.SetEventObject(s.dialog);
  EXPECT_TRUE(s.dialog->ProcessWindowEvent(key));
  EXPECT_EQ(s.dialog->log, Log{"cancel"});
}

namespace {
// Two buttons that differ in height, width and top edge, so both the common size and the common
// row show up as changes.
class SizedDialog : public qmDialog {
 public:
  SizedDialog(int align) : qmDialog(nullptr, wxID_ANY, "sized") {
    a = new wxButton(this, 101, "A", wxPoint(10, 40), wxSize(60, 25));
    b = new wxButton(this, 102, "Longer B", wxPoint(100, 80), wxSize(90, 30));
    buttonIds = {101, 102};
    alignButtonId = align;
  }
  wxButton* a;
  wxButton* b;
};
}  // namespace

TEST(QmDialogButtons, AutoSizeGivesTheLargestSizeAndTheAlignedRow) {
  // 102 is B's id, so both tops become B's 80; 999 matches no button and the row goes to 0. The x
  // positions 10 and 100 stay.
  for (int align : {102, 999}) {
    SCOPED_TRACE(align);
    auto* d = new SizedDialog(align);
    const wxSize before = d->a->GetSize();
    d->AutoSizeButtons();
    const int top = align == 102 ? 80 : 0;
    EXPECT_EQ(d->a->GetPosition(), wxPoint(10, top));
    EXPECT_EQ(d->b->GetPosition(), wxPoint(100, top));
    EXPECT_EQ(d->a->GetSize(), d->b->GetSize());
    EXPECT_GE(d->a->GetSize().GetWidth(), 90);
    // A's size from before the call becomes its minimum, which is why it is read before
    // AutoSizeButtons enlarges the button.
    EXPECT_EQ(d->a->GetMinSize(), before);
    d->Destroy();
  }
  auto* plain = new qmtest::Probe<qmDialog>;
  const wxPoint where = plain->ok->GetPosition();
  plain->AutoSizeButtons();  // no ids: nothing moves
  EXPECT_EQ(plain->ok->GetPosition(), where);
  plain->Destroy();
}

TEST(DialogClasses, AreKnownToTheToolkitByName) {
  for (const char* name : {"korDialog", "qmDialog"}) {
    wxObject* made = wxCreateDynamicObject(name);
    ASSERT_NE(made, nullptr) << name;
    EXPECT_TRUE(made->IsKindOf(wxCLASSINFO(wxDialog)));
    // Plain delete fits here: only the default constructor ran, so no toolkit window was created.
    delete made;
  }
}

TEST(KorImageList, AlphaBitmapsAndOutOfRange) {
  // The final 2 does not make two indexes valid: after one Add only index 0 gives a bitmap.
  korImageList list(16, 16, true, 2);
  wxImage image(16, 16);
  // SetAlpha needs an alpha channel to write to, so InitAlpha comes first.
  image.InitAlpha();
  image.SetAlpha(3, 3, 7);
  EXPECT_EQ(list.Add(wxBitmap(image)), 0);
  const wxBitmap got = list.GetAlphaBitmap(0);
  ASSERT_TRUE(got.IsOk());
  EXPECT_TRUE(got.ConvertToImage().HasAlpha());
  EXPECT_FALSE(list.GetAlphaBitmap(1).IsOk());
  EXPECT_FALSE(list.GetAlphaBitmap(-1).IsOk());
}
