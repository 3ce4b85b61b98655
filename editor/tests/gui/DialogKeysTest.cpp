// Enter, Escape and the Close command in the dialog bases, with keys typed through the X
// server (xvfb-run) into a text field of a shown dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "QmTest.h"
#include "korDialog.h"
#include "korImageList.h"
#include "qmDialog.h"

namespace {

// A dialog of class D with a text field, OK and (optionally) Cancel, recording what happens.
template <class D>
class Probe : public D {
 public:
  explicit Probe(bool withCancel = true) : D(nullptr, wxID_ANY, "probe") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    field = new wxTextCtrl(this, wxID_ANY);
    sizer->Add(field, 0, wxEXPAND | wxALL, 5);
    ok = new wxButton(this, wxID_OK, "OK");
    sizer->Add(ok);
    if (withCancel) {
      cancel = new wxButton(this, wxID_CANCEL, "Cancel");
      sizer->Add(cancel);
    }
    this->SetSizerAndFit(sizer);
    this->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { log.push_back(e.GetId() == wxID_OK ? "ok" : "cancel"); });
    this->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
      log.push_back("close");
      e.Veto();
    });
    field->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
      if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_ESCAPE) log.push_back("field");
      e.Skip();
    });
  }
  void DisableEnter() { this->enterDisabled = true; }

  wxTextCtrl* field = nullptr;
  wxButton* ok = nullptr;
  wxButton* cancel = nullptr;
  std::vector<std::string> log;
};

template <class D>
struct Shown {
  explicit Shown(Probe<D>* d) : dialog(d) {
    dialog->Show();
    dialog->Raise();
    dialog->field->SetFocus();
    qmtest::RunLoopUntil([&] { return dialog->IsShownOnScreen() && wxWindow::FindFocus() == dialog->field; },
                         std::chrono::milliseconds(3000));
  }
  ~Shown() { dialog->Destroy(); }
  Probe<D>* dialog;
};

// Types one key (with modifiers) and lets the events arrive.
void Type(int key, int modifiers = wxMOD_NONE) {
  wxUIActionSimulator sim;
  sim.Char(key, modifiers);
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(150));
}

using Log = std::vector<std::string>;

}  // namespace

template <class D>
class DialogKeys : public ::testing::Test {};
using DialogBases = ::testing::Types<korDialog, qmDialog>;
TYPED_TEST_SUITE(DialogKeys, DialogBases);

TYPED_TEST(DialogKeys, EnterPressesOkAndModifiedEnterDoesNot) {
  Shown<TypeParam> s(new Probe<TypeParam>);
  ASSERT_EQ(wxWindow::FindFocus(), s.dialog->field);
  Type(WXK_RETURN);
  EXPECT_EQ(s.dialog->log, Log{"ok"});
  s.dialog->log.clear();
  Type(WXK_RETURN, wxMOD_SHIFT);
  Type(WXK_RETURN, wxMOD_CONTROL);
  EXPECT_EQ(s.dialog->log, (Log{"field", "field"}));  // passed on to the field
  s.dialog->log.clear();
  s.dialog->ok->Disable();
  Type(WXK_RETURN);
  EXPECT_EQ(s.dialog->log, Log{"field"});
}

TYPED_TEST(DialogKeys, EscapePressesCancelOrAsksToClose) {
  {
    Shown<TypeParam> s(new Probe<TypeParam>);
    Type(WXK_ESCAPE);
    EXPECT_EQ(s.dialog->log, Log{"cancel"});
  }
  {
    Shown<TypeParam> s(new Probe<TypeParam>(false));
    Type(WXK_ESCAPE);
    EXPECT_EQ(s.dialog->log, Log{"close"});
  }
  {
    Shown<TypeParam> s(new Probe<TypeParam>);
    s.dialog->SetEscapeId(wxID_OK);  // another id: a close request, no button pressed
    Type(WXK_ESCAPE);
    EXPECT_EQ(s.dialog->log, Log{"close"});
  }
  {
    Shown<TypeParam> s(new Probe<TypeParam>);
    s.dialog->SetEscapeId(wxID_NONE);  // the focused control gets it
    Type(WXK_ESCAPE);
    EXPECT_EQ(s.dialog->log, Log{"field"});
  }
}

TYPED_TEST(DialogKeys, CloseCommandActsAsEscape) {
  Shown<TypeParam> s(new Probe<TypeParam>);
  wxCommandEvent close(wxEVT_MENU, wxID_CLOSE);
  s.dialog->ProcessWindowEvent(close);
  EXPECT_EQ(s.dialog->log, Log{"cancel"});
  s.dialog->log.clear();
  s.dialog->SetEscapeId(wxID_NONE);
  s.dialog->ProcessWindowEvent(close);
  EXPECT_TRUE(s.dialog->log.empty());
}

TEST(QmDialogKeys, DisabledEnterDoesNothingAtAll) {
  Shown<qmDialog> s(new Probe<qmDialog>);
  s.dialog->DisableEnter();
  Type(WXK_RETURN);
  EXPECT_TRUE(s.dialog->log.empty());  // neither OK nor the field
  Type(WXK_RETURN, wxMOD_SHIFT);
  EXPECT_EQ(s.dialog->log, Log{"field"});
}

TEST(QmDialogKeys, EscapeKeyDownIsCaughtBeforeTheEventTable) {
  Shown<qmDialog> s(new Probe<qmDialog>);
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = WXK_ESCAPE;
  key.SetEventObject(s.dialog);
  EXPECT_TRUE(s.dialog->ProcessWindowEvent(key));
  EXPECT_EQ(s.dialog->log, Log{"cancel"});
}

namespace {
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
    EXPECT_EQ(d->a->GetMinSize(), before);
    d->Destroy();
  }
  auto* plain = new Probe<qmDialog>;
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
    delete made;
  }
}

TEST(KorImageList, AlphaBitmapsAndOutOfRange) {
  korImageList list(16, 16, true, 2);
  wxImage image(16, 16);
  image.InitAlpha();
  image.SetAlpha(3, 3, 7);
  EXPECT_EQ(list.Add(wxBitmap(image)), 0);
  const wxBitmap got = list.GetAlphaBitmap(0);
  ASSERT_TRUE(got.IsOk());
  EXPECT_TRUE(got.ConvertToImage().HasAlpha());
  EXPECT_FALSE(list.GetAlphaBitmap(1).IsOk());
  EXPECT_FALSE(list.GetAlphaBitmap(-1).IsOk());
}
