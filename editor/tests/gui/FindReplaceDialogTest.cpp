// The Find and Replace dialog under the X server: its four pages with their labels, choices and
// tab order, panes and the size rule, its position, the settings round trip over the key table,
// the histories and favourites with their menus, the engine list without "Perl", the main
// window's four commands, and the find fields' own undo.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/collpane.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "EncodingNames.h"
#include "EvtData.h"
#include "qmEventTypes.h"
#include "qmFindHostWindow.h"
#include "MainWindowHost.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "commandid.h"
#include "DialogProbe.h"
#include "dlgFindandReplace.h"
#include "frfavorites.h"
#include "newfavorite.h"
#include "qmConfig.h"
#include "qmBitmapButton.h"
#include "qmBmpProvider.h"
#include "qmSettingRow.h"
#include "qmTextCtrlWithUndo.h"

namespace {

// Joins the dialog's own setting rows to the settings table by the text of the member name, since
// the two tables share no index. The scan stops at the first match and gives null when the name is
// absent, so callers assert on the result before they read the default from it.
const qmSettingRow* FrKeyOf(const dlgFRSettingRow& row) {
  for (size_t i = 0; i < kQmSettingRowCount; ++i)
    if (std::string(kQmSettingRows[i].member) == row.member) return &kQmSettingRows[i];
  return nullptr;
}

// Every setting of the dialog back at its default, and no favourites or histories.
void FrResetSettings() {
  // Takes the defaults from the settings table instead of repeating them here. A failed ASSERT
  // returns from this helper alone: the calling test goes on, with the remaining settings not
  // reset.
  qmConfig* config = qmConfig::Instance();
  size_t count = 0;
  const dlgFRSettingRow* rows = dlgFindandReplace::SettingRows(count);
  for (size_t i = 0; i < count; ++i) {
    const qmSettingRow* key = FrKeyOf(rows[i]);
    ASSERT_NE(key, nullptr) << rows[i].member;
    const wxString def = wxString::FromUTF8(key->defaultValue);
    // Whichever member pointer of the row is set decides how the default text is converted: a bool
    // is true for exactly "true", a number goes through wxAtoi, a text is taken as it stands.
    if (rows[i].boolValue) config->*rows[i].boolValue = def == "true";
    if (rows[i].intValue) config->*rows[i].intValue = wxAtoi(def);
    if (rows[i].textValue) config->*rows[i].textValue = def;
  }
  config->frFindWhat.clear();
  config->frReplaceWith.clear();
  // The where lists offer "Favorite files" while there are favourites: an earlier test's stay.
  config->filesFavoriteFiles.clear();
  config->frFindWhatHistory.clear();
  config->frReplaceWithHistory.clear();
  config->frFIFFileTypeHistory.clear();
  config->frFIFDirectoryHistory.clear();
  // Favourites and their titles are parallel lists in which index i of one belongs to index i of
  // the other, so they are emptied together.
  config->findFavorites.clear();
  config->findFavoritesTitles.clear();
  config->replaceFavorites.clear();
  config->replaceFavoritesTitles.clear();
  // DefaultAndSavedPositions relies on this pair: it expects a fresh dialog at (1, 1) without
  // setting the position itself.
  config->frFindDialogPositionX = 1;
  config->frFindDialogPositionY = 1;
}

// Gives each test a dialog built from default settings. The dialog is one shared instance, so
// TearDown deletes it, lets the event loop run its deferred destruction, and only then resets the
// settings; in the other order, anything the dialog stored while closing would leak into the next
// test.
class FindReplaceDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { FrResetSettings(); }
  void TearDown() override {
    dlgFindandReplace::DeleteInstance();
    qmtest::Settle(100);
    FrResetSettings();
  }
  // Opens the shared dialog on a page (0 Find, 1 Find in Files, 2 Replace, 3 Replace in Files),
  // creating it if needed. The wait gives up silently after three seconds, and the extra settling
  // lets the layout finish before sizes are read. The pointer is dead after DeleteInstance, so
  // tests that delete the dialog call Show again.
  dlgFindandReplace* Show(int type) {
    dlgFindandReplace* dialog = dlgFindandReplace::Instance();
    dialog->ShowType(type);
    qmtest::RunLoopUntil([dialog] { return dialog->IsShownOnScreen(); }, std::chrono::milliseconds(3000));
    qmtest::Settle(250);
    return dialog;
  }
};

// The texts of the labels, boxes and buttons below a window, depth first.
void FrCollectLabels(wxWindow* window, std::vector<std::string>& out) {
  // Children come in creation order and each is recorded before its own children, so a pane's
  // title precedes the boxes inside it: "pane:Options", then "Match case". Labels keep their
  // mnemonic sign, which is why the expected lists contain "&Next".
  for (wxWindow* child : window->GetChildren()) {
    if (wxDynamicCast(child, wxStaticText) || wxDynamicCast(child, wxCheckBox) || wxDynamicCast(child, wxButton)) {
      // Picture buttons are left out, as are controls without a label; the expected lists hold
      // visible texts only.
      if (!wxDynamicCast(child, qmBitmapButton) && !child->GetLabel().empty())
        out.push_back(child->GetLabel().ToStdString());
    }
    // The pane's title is read from the GTK expander itself, so this helper works on the GTK port
    // only. The "pane:" prefix keeps a pane apart from a label of the same text.
    if (auto* pane = wxDynamicCast(child, wxCollapsiblePane))
      out.push_back(std::string("pane:") + gtk_expander_get_label(GTK_EXPANDER(pane->GetHandle())));
    FrCollectLabels(child, out);
  }
}

std::vector<std::string> FrItems(wxChoice* choice) {
  std::vector<std::string> items;
  for (unsigned int i = 0; i < choice->GetCount(); ++i) items.push_back(choice->GetString(i).ToStdString());
  return items;
}

// Stricter than asking whether the page is on screen: IsShown reports a window's own flag, so each
// descendant must have been hidden itself and not merely sit under a hidden parent. The window
// passed in is not checked, and one without children counts as hidden.
bool FrAllHidden(wxWindow* window) {
  for (wxWindow* child : window->GetChildren())
    if (child->IsShown() || !FrAllHidden(child)) return false;
  return true;
}

// Compares pixels, not bitmap handles. Two invalid bitmaps count as different, so a picture that
// failed to load cannot pass as equal to another that failed.
bool FrSameImage(const wxBitmap& a, const wxBitmap& b) {
  if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return false;
  const wxImage ia = a.ConvertToImage(), ib = b.ConvertToImage();
  // Three bytes of red, green and blue per pixel, so a 16 x 16 picture compares 768 bytes. The
  // size check above must come first: the length is computed from the first image and used to read
  // both. Transparency is not compared.
  const size_t bytes = static_cast<size_t>(ia.GetWidth()) * static_cast<size_t>(ia.GetHeight()) * 3;
  return std::equal(ia.GetData(), ia.GetData() + bytes, ib.GetData());
}

// Does nothing unless the environment variable is set. Its value is a path prefix: "/tmp/fr" with
// the suffix "-find" writes /tmp/fr-find.png. The whole root window is captured, so the dialog
// must be on screen already.
void FrShot(const std::string& suffix) {
  if (const char* prefix = std::getenv("QM_FIND_DIALOG_SHOT"))
    qmtest::Run({"import", "-window", "root", std::string(prefix) + suffix + ".png"});
}

// Clicks with the real pointer, 10 pixels right of and 8 below the pane's top left corner, which
// lies on its header. The pane then reacts as it does for a user, including the resize of the
// dialog. The click arrives through the X server, so the result may be read only after the
// settling time.
void FrClickPaneHeader(wxCollapsiblePane* pane) {
  const wxPoint p = pane->GetScreenPosition();
  qmtest::Run({"xdotool", "mousemove", std::to_string(p.x + 10), std::to_string(p.y + 8), "click", "1"});
  qmtest::Settle(400);
}

// Delivers a menu choice straight to the dialog without popping up a menu. ProcessEvent runs the
// handler before it returns, so the effect can be checked on the next line; an item that opens a
// modal dialog returns when that dialog has ended.
void FrMenu(dlgFindandReplace* dialog, int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(dialog);
  dialog->GetEventHandler()->ProcessEvent(event);
}

}  // namespace

// One dialog serves all four cases without being deleted in between, so from the second page on
// the hidden-page check also covers the page that was shown just before.
TEST_F(FindReplaceDialogTest, EachPageShowsItsLabelsChoicesAndTabOrder) {
  struct PageCase {
    int type;
    std::vector<std::string> labels;  // in creation order
  };
  const std::vector<PageCase> cases = {
      {0,
       {"Find what:", "Find where:", "pane:Options", "Match case", "Match whole word", "Search in column:",
        "Use regular expressions:", "Highlight all items found", "List lines containing find string", "From:",
        "To:", "Close after find", "Count All", "&Previous", "&Next"}},
      {1,
       {"Find what:", "Find where:", "In files/types:", "In directory:", "Include subdirectories",
        "pane:Find options", "Match case", "Match whole word", "Use regular expressions:", "Use Encoding:",
        "Unicode search", "pane:Ignore options", "Ignore hidden subdirectories", "Subdirectories to ignore:",
        "File names/extensions to ignore:", "&Find"}},
      {2,
       {"Find what:", "Replace with:", "Replace where:", "pane:Options", "Match case", "Match whole word",
        "Search in column:", "Use regular expressions:", "Replace All is from top of file", "Preserve case",
        "From:", "To:", "Close after replace all", "&Next", "&Replace", "Replace A&ll"}},
      {3,
       {"Find what:", "Replace with:", "Replace where:", "In files/types:", "In directory:",
        "Include subdirectories", "pane:Find options", "Match case", "Match whole word", "Preserve case",
        "Use regular expressions:", "Use Encoding:", "Unicode search", "List changed files", "pane:Ignore options",
        "Ignore hidden subdirectories", "Subdirectories to ignore:", "File names/extensions to ignore:",
        "Replace &All"}},
  };
  const char* titles[4] = {"Find", "Find In Files", "Replace", "Replace In Files"};
  qmBmpProvider::Init();  // the browse buttons take the provider's picture
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.type);
    dlgFindandReplace* dialog = Show(c.type);
    EXPECT_EQ(dialog->GetTitle(), "Find and Replace");
    EXPECT_EQ(dialog->notebook->GetSelection(), c.type);
    EXPECT_EQ(dialog->notebook->GetPageText(c.type), titles[c.type]);
    EXPECT_EQ(dialog->GetCurrentType(), c.type);
    std::vector<std::string> labels;
    FrCollectLabels(dialog->pages[c.type], labels);
    EXPECT_EQ(labels, c.labels);
    for (int other = 0; other < 4; ++other)
      if (other != c.type) EXPECT_TRUE(FrAllHidden(dialog->pages[other])) << other;
    EXPECT_TRUE(dialog->findWhat[c.type]->IsShownOnScreen());
    EXPECT_TRUE(dialog->findWhat[c.type]->IsMultiLine());
  }
  dlgFindandReplace* dialog = dlgFindandReplace::Instance();
  const std::vector<std::string> documentWhere = {"Current document", "Selected text", "All open files"};
  EXPECT_EQ(FrItems(dialog->findWhere), documentWhere);
  EXPECT_EQ(FrItems(dialog->replaceWhere), documentWhere);
  // Activated without an open project or favourite files, the in-files lists offer neither.
  wxActivateEvent activated(wxEVT_ACTIVATE, true, dialog->GetId());
  // Sent by hand so that the lists are refreshed whether or not the window manager really gave the
  // dialog the focus.
  dialog->GetEventHandler()->ProcessEvent(activated);
  EXPECT_EQ(FrItems(dialog->fifWhere), (std::vector<std::string>{"Files listed", "All open files"}));
  EXPECT_EQ(FrItems(dialog->rifWhere), (std::vector<std::string>{"Files listed"}));
  for (wxChoice* engine : {dialog->findRegex, dialog->fifRegex, dialog->replaceRegex, dialog->rifRegex}) {
    EXPECT_EQ(FrItems(engine), (std::vector<std::string>{"Perl", "Unix", "Quillmark"}));
  }
  wxArrayString names;
  GetAvailableEncodingNames(names);
  // One entry per known encoding name, in the same order; the settings test relies on that when it
  // looks entries up by index.
  EXPECT_EQ(dialog->fifEncoding->GetCount(), names.size());
  EXPECT_TRUE(dialog->replaceFromTop->IsChecked() == false);  // loaded: "Replace From Top" defaults to off
  // Tab from "Find what:" goes to "Replace with:" on the two replace pages.
  EXPECT_EQ(dialog->findWhat[2]->GetNextSibling(), dialog->replaceWith[0]);
  EXPECT_EQ(dialog->findWhat[3]->GetNextSibling(), dialog->replaceWith[1]);
  // The history and favourites buttons show their pictures.
  EXPECT_TRUE(dialog->findHistoryButton[0]->GetBitmap().IsOk());
  EXPECT_TRUE(dialog->findFavoritesButton[0]->GetBitmap().IsOk());
  const wxBitmap browse = qmBmpProvider::GetBmp16(QMBMP_BROWSE, 0);
  EXPECT_TRUE(FrSameImage(dialog->fifBrowse->GetBitmap(), browse));
  EXPECT_TRUE(FrSameImage(dialog->rifBrowse->GetBitmap(), browse));
  // The counter-check for the two comparisons above: without it they would also pass if every
  // button showed one and the same picture.
  EXPECT_FALSE(FrSameImage(dialog->findHistoryButton[0]->GetBitmap(), browse));
  qmBmpProvider::Release();
}

TEST_F(FindReplaceDialogTest, PanesFollowTheirSettingsAndTheDialogFollowsThePanes) {
  // The Find in Files options pane is set open; every other pane stays collapsed.
  qmConfig::Instance()->frFIFOptionsCollapsed = false;
  struct PaneCase {
    int type;
    std::vector<wxCollapsiblePane* dlgFindandReplace::*> panes;
  };
  const std::vector<PaneCase> cases = {
      {0, {&dlgFindandReplace::findOptionsPane}},
      {1, {&dlgFindandReplace::fifOptionsPane, &dlgFindandReplace::fifIgnorePane}},
      {2, {&dlgFindandReplace::replaceOptionsPane}},
      {3, {&dlgFindandReplace::rifOptionsPane, &dlgFindandReplace::rifIgnorePane}},
  };
  const char* names[4] = {"find", "fif", "replace", "rif"};
  for (const PaneCase& c : cases) {
    SCOPED_TRACE(c.type);
    dlgFindandReplace* dialog = Show(c.type);
    for (auto member : c.panes) {
      wxCollapsiblePane* pane = dialog->*member;
      // The expected state is derived, not listed: the Find in Files options pane is the one pane
      // whose setting was changed, so any other pane must be collapsed.
      EXPECT_EQ(pane->IsCollapsed(), pane != dialog->fifOptionsPane);
    }
    // The dialog cannot be resized and its minimum is its size.
    EXPECT_FALSE(dialog->HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(dialog->HasFlag(wxMAXIMIZE_BOX));
    EXPECT_EQ(dialog->GetMinSize(), dialog->GetSize());
    // The notebook with its margins fills the width; the page is not cut off below.
    EXPECT_EQ(dialog->GetClientSize().x, dialog->notebook->GetSize().x + 10);
    // A page smaller than its best size would have its lowest controls cut off by the notebook.
    EXPECT_GE(dialog->pages[c.type]->GetSize().y, dialog->pages[c.type]->GetBestSize().y);
    EXPECT_TRUE(dialog->messageLine->IsShownOnScreen());
    FrShot(std::string("-") + names[c.type]);

    // Each pane clicked open grows the dialog; clicked shut again, it shrinks it back.
    for (auto member : c.panes) {
      wxCollapsiblePane* pane = dialog->*member;
      const bool wasCollapsed = pane->IsCollapsed();
      // Measured anew for each pane, because the panes handled before it are open by now and have
      // already made the dialog taller.
      const int before = dialog->GetSize().y;
      FrClickPaneHeader(pane);
      ASSERT_NE(pane->IsCollapsed(), wasCollapsed);
      const int after = dialog->GetSize().y;
      // The first click means something different per pane. A collapsed one opens and the dialog
      // grows; the Find in Files options pane starts open, so its first click shuts it and the
      // dialog shrinks.
      if (wasCollapsed)
        EXPECT_GT(after, before);
      else
        EXPECT_LT(after, before);
      EXPECT_EQ(dialog->GetMinSize(), dialog->GetSize());
      if (!wasCollapsed) {  // leave every pane open for the screenshot
        // The second click reopens the pane that started open, and the height must return to
        // exactly the earlier value: opening and shutting may not leave a remainder behind.
        FrClickPaneHeader(pane);
        EXPECT_EQ(dialog->GetSize().y, before);
      }
    }
    FrShot(std::string("-") + names[c.type] + "-open");
    // All panes of the page are open here, so shutting them one by one must shrink the dialog at
    // every step.
    for (auto member : c.panes) {
      wxCollapsiblePane* pane = dialog->*member;
      const int open = dialog->GetSize().y;
      FrClickPaneHeader(pane);
      EXPECT_TRUE(pane->IsCollapsed());
      EXPECT_LT(dialog->GetSize().y, open);
    }
  }
}

// Shown again after it was closed, a page looks as it did the first time: its open options pane
// shows its boxes and the fields keep their width.
TEST_F(FindReplaceDialogTest, APageShownAgainAfterItsCloseKeepsItsPanesAndSizes) {
  struct ReopenCase {
    int type;
    bool qmConfig::*collapsed;
    wxCollapsiblePane* dlgFindandReplace::*pane;
  };
  const std::vector<ReopenCase> cases = {
      {0, &qmConfig::frFindOptionsCollapsed, &dlgFindandReplace::findOptionsPane},
      {1, &qmConfig::frFIFOptionsCollapsed, &dlgFindandReplace::fifOptionsPane},
      {2, &qmConfig::frReplaceOptionsCollapsed, &dlgFindandReplace::replaceOptionsPane},
      {3, &qmConfig::frRIFOptionsCollapsed, &dlgFindandReplace::rifOptionsPane},
  };
  for (const ReopenCase& c : cases) {
    SCOPED_TRACE(c.type);
    // Written before Show, because the pane takes its state from the settings when its page is
    // opened.
    qmConfig::Instance()->*c.collapsed = false;
    dlgFindandReplace* dialog = Show(c.type);
    // This pointer is used again after the dialog was closed and reopened. That works because
    // Close hides the dialog and keeps the object with its controls.
    wxCollapsiblePane* pane = dialog->*c.pane;
    ASSERT_FALSE(pane->IsCollapsed());
    ASSERT_TRUE(pane->GetPane()->IsShownOnScreen());
    // The sizes of the first showing are the reference for the second. The outer size alone would
    // not reveal a pane with collapsed contents or a narrowed field, so all three are kept.
    const wxSize dialogSize = dialog->GetSize();
    const wxSize fieldSize = dialog->findWhat[c.type]->GetSize();
    const wxSize paneSize = pane->GetPane()->GetSize();
    dialog->Close();
    qmtest::Settle(200);
    ASSERT_FALSE(dialog->IsShown());
    dialog = Show(c.type);
    EXPECT_FALSE(pane->IsCollapsed());
    EXPECT_TRUE(pane->GetPane()->IsShownOnScreen());
    EXPECT_EQ(pane->GetPane()->GetSize(), paneSize);
    EXPECT_EQ(dialog->findWhat[c.type]->GetSize(), fieldSize);
    EXPECT_EQ(dialog->GetSize(), dialogSize);
    FrShot(std::string("-reopen-") + std::to_string(c.type));
    // A new dialog for each case: the next page must read its own pane setting at its first
    // showing and not inherit the state of this one.
    dlgFindandReplace::DeleteInstance();
    qmtest::Settle(100);
    FrResetSettings();
  }
}

TEST_F(FindReplaceDialogTest, DefaultAndSavedPositions) {
  dlgFindandReplace* dialog = Show(0);
  EXPECT_EQ(dialog->GetScreenPosition(), wxPoint(1, 1));
  dlgFindandReplace::DeleteInstance();
  qmtest::Settle(100);
  // Deleting a dialog that was never moved leaves the stored position as it was.
  EXPECT_EQ(qmConfig::Instance()->frFindDialogPositionX, 1);
  qmConfig::Instance()->frFindDialogPositionX = 140;
  qmConfig::Instance()->frFindDialogPositionY = 95;
  // The old instance is gone, so this one reads the position written just above. Page 2 is used
  // here and page 0 before: the position belongs to the dialog, not to a page.
  dialog = Show(2);
  EXPECT_EQ(dialog->GetScreenPosition(), wxPoint(140, 95));
  // Moved by the user, the place is stored when the dialog closes.
  dialog->Move(200, 120);
  // The move goes through the window manager; closing before it has taken effect could store the
  // old place.
  qmtest::Settle(200);
  dialog->Close();
  qmtest::Settle(200);
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(qmConfig::Instance()->frFindDialogPositionX, 200);
  EXPECT_EQ(qmConfig::Instance()->frFindDialogPositionY, 120);
  // Closing hides the dialog and keeps the instance, so the next command finds the same object
  // again.
  EXPECT_EQ(dlgFindandReplace::Existing(), dialog);
}

TEST_F(FindReplaceDialogTest, InstanceLifecycleBitmapsAndResizeBeforeCreate) {
  // Holds only when the test before this one deleted its dialog, which the fixture's TearDown
  // does.
  EXPECT_EQ(dlgFindandReplace::Existing(), nullptr);
  dlgFindandReplace::DeleteInstance();  // nothing to delete
  dlgFindandReplace* first = dlgFindandReplace::Instance();
  EXPECT_EQ(dlgFindandReplace::Instance(), first);
  EXPECT_TRUE(first->IsCreated());
  EXPECT_FALSE(first->IsShown());  // hidden until a page is asked for
  EXPECT_EQ(first->GetId(), 10000);
  dlgFindandReplace::DeleteInstance();
  EXPECT_EQ(dlgFindandReplace::Existing(), nullptr);
  dlgFindandReplace* second = dlgFindandReplace::Instance();
  // The first dialog still awaits its deferred destruction at this point, so its memory cannot
  // have been given to the second and the two addresses must differ. After the settling below the
  // comparison would prove nothing.
  EXPECT_NE(second, first);
  qmtest::Settle(200);  // the first one's deferred destruction does not forget the second
  EXPECT_EQ(dlgFindandReplace::Existing(), second);

  // A name the dialog does not know gives an invalid bitmap instead of a substitute picture.
  EXPECT_FALSE(dlgFindandReplace::GetBitmapResource("../resource/images/Other.png").IsOk());
  EXPECT_FALSE(dlgFindandReplace::GetBitmapResource("").IsOk());
  for (const char* name : {"../resource/images/History.png", "../resource/images/Favorites.png"}) {
    const wxBitmap bitmap = dlgFindandReplace::GetBitmapResource(name);
    ASSERT_TRUE(bitmap.IsOk()) << name;
    EXPECT_EQ(bitmap.GetLogicalSize(), wxSize(16, 16)) << name;
  }

  // Default construction leaves the native window uncreated. Fitting the size and choosing a page
  // must then do nothing at all: the current page stays 0 although page 1 was asked for.
  dlgFindandReplace uncreated;
  const wxSize size = uncreated.GetSize();
  uncreated.ResizeToFit();
  uncreated.ShowType(1);
  EXPECT_EQ(uncreated.GetSize(), size);
  EXPECT_FALSE(uncreated.IsCreated());
  EXPECT_EQ(uncreated.GetCurrentType(), 0);
}

// A full round trip. Every setting gets a non-default value, the dialog loads them, the settings
// are then spoiled, and SaveSettings must bring the loaded values back from the controls.
TEST_F(FindReplaceDialogTest, EveryKeyLoadsIntoItsControlAndStoresBackUnchanged) {
  qmConfig* config = qmConfig::Instance();
  wxArrayString names;
  GetAvailableEncodingNames(names);
  ASSERT_GT(names.size(), 10u);
  // Two different encodings, one for page 1 and one for page 3, so that a mix-up of the two lists
  // would show.
  const int encodingA = static_cast<int>(GetEncodingIdFromFullName(names[3]));
  const int encodingB = static_cast<int>(GetEncodingIdFromFullName(names[7]));
  // A non-default value for every key of the table, by its kind.
  size_t count = 0;
  const dlgFRSettingRow* rows = dlgFindandReplace::SettingRows(count);
  // A setting added to the dialog must change this number too, which makes its author look at the
  // kinds handled below.
  ASSERT_EQ(count, 58u);
  std::set<std::string> members;
  for (size_t i = 0; i < count; ++i) {
    const dlgFRSettingRow& row = rows[i];
    EXPECT_TRUE(members.insert(row.member).second) << row.member;  // each key once
    const qmSettingRow* key = FrKeyOf(row);
    ASSERT_NE(key, nullptr);
    EXPECT_STREQ(key->group, "Find/Replace");
    EXPECT_TRUE(key->isVolatile) << key->key;
    // The values are chosen to expose mix-ups. A flag gets the opposite of its default, a text
    // contains its own key so that two swapped fields differ, and the numbers pick entries other
    // than the first.
    switch (row.kind) {
      case dlgFRSettingKind::Check:
      case dlgFRSettingKind::CheckLoadOnly:
      case dlgFRSettingKind::Pane:
        config->*row.boolValue = std::string(key->defaultValue) != "true";
        break;
      case dlgFRSettingKind::Text:
      case dlgFRSettingKind::FileTypes:
      case dlgFRSettingKind::Directory:
        config->*row.textValue = wxString("value of ") + key->key;
        break;
      case dlgFRSettingKind::Index: config->*row.intValue = 2; break;
      // Unlike Index, which is a position in the list, Where is a code carried by the entry: 3
      // stands for "Favorite files" wherever that entry is placed.
      case dlgFRSettingKind::Where: config->*row.intValue = 3; break;
      case dlgFRSettingKind::Regex: config->*row.intValue = 2; break;
      case dlgFRSettingKind::Encoding: config->*row.intValue = row.page == 1 ? encodingA : encodingB; break;
    }
  }
  config->frFindWhat = "needle";
  config->frReplaceWith = "thread";
  config->frFindWhatHistory = wxArrayString(1, "older needle");
  config->frFIFFileTypeHistory = wxArrayString(1, "*.cpp");
  config->frFIFDirectoryHistory = wxArrayString(1, "/tmp");
  // With a favourite file the in-files lists keep "Favorite files" when the dialog is activated.
  const wxArrayString favoriteFiles = config->filesFavoriteFiles;
  // Set before Show, since activation removes the entry while there are no favourite files. The
  // row loop below expects it to be selected.
  config->filesFavoriteFiles = wxArrayString(1, "/etc/hostname");

  dlgFindandReplace* dialog = Show(1);
  for (size_t i = 0; i < count; ++i) {
    const dlgFRSettingRow& row = rows[i];
    SCOPED_TRACE(row.member);
    // The row knows how to find its control, but as a plain window; the casts below depend on the
    // row's kind matching the control's real class.
    wxWindow* control = row.control(*dialog);
    ASSERT_NE(control, nullptr);
    switch (row.kind) {
      case dlgFRSettingKind::Check:
      case dlgFRSettingKind::CheckLoadOnly:
        EXPECT_EQ(static_cast<wxCheckBox*>(control)->GetValue(), config->*row.boolValue);
        break;
      case dlgFRSettingKind::Pane:
        // The shown page's panes follow their settings; the hidden pages' stay collapsed.
        EXPECT_EQ(static_cast<wxCollapsiblePane*>(control)->IsCollapsed(),
                  row.page == 1 ? config->*row.boolValue : true);
        break;
      case dlgFRSettingKind::Text:
        EXPECT_EQ(static_cast<wxTextCtrl*>(control)->GetValue(), config->*row.textValue);
        break;
      case dlgFRSettingKind::FileTypes:
      case dlgFRSettingKind::Directory: {
        auto* combo = static_cast<wxComboBox*>(control);
        EXPECT_EQ(combo->GetValue(), config->*row.textValue);
        // The drop-down holds the history alone. The loaded text is shown in the field and is not
        // added as an entry.
        ASSERT_EQ(combo->GetCount(), 1u);
        EXPECT_EQ(combo->GetString(0), row.kind == dlgFRSettingKind::FileTypes ? "*.cpp" : "/tmp");
        break;
      }
      case dlgFRSettingKind::Index:
        EXPECT_EQ(static_cast<wxChoice*>(control)->GetStringSelection(), "All open files");
        break;
      case dlgFRSettingKind::Where:
        EXPECT_EQ(static_cast<wxChoice*>(control)->GetStringSelection(), "Favorite files");
        break;
      case dlgFRSettingKind::Regex:
        EXPECT_EQ(static_cast<wxChoice*>(control)->GetStringSelection(), "Quillmark");
        break;
      case dlgFRSettingKind::Encoding:
        EXPECT_EQ(static_cast<wxChoice*>(control)->GetStringSelection(), names[row.page == 1 ? 3 : 7]);
        break;
    }
  }
  // All pages share one search text and one replacement text, so each page's field must show it.
  for (qmTextCtrlWithUndo* field : dialog->findWhat) EXPECT_EQ(field->GetValue(), "needle");
  for (qmTextCtrlWithUndo* field : dialog->replaceWith) EXPECT_EQ(field->GetValue(), "thread");

  // Stored back: every key as it was loaded, except "Replace Close After", which only its own
  // box stores; "Find What" and "Replace With" only SaveFindValue stores.
  // (The hidden pages' panes are collapsed by hiding: their settings are left as they are.)
  for (size_t i = 0; i < count; ++i) {
    const dlgFRSettingRow& row = rows[i];
    if (row.kind == dlgFRSettingKind::Pane && row.page != 1) continue;
    // Spoils what was loaded, so a right value after SaveSettings can have come only from a
    // control. A flag whose default is "false" was loaded as true, is false now, and must become
    // true again.
    if (row.boolValue) config->*row.boolValue = !(config->*row.boolValue);
    if (row.intValue) config->*row.intValue = 0;
    if (row.textValue) config->*row.textValue = "overwritten";
  }
  // Puts a text in the field that differs from the stored one, to show that SaveSettings leaves
  // the search text alone and that SaveFindValue is what stores it.
  dialog->findWhat[1]->ChangeValue("typed");
  config->frFindWhat = "needle";
  dialog->SaveSettings();
  for (size_t i = 0; i < count; ++i) {
    const dlgFRSettingRow& row = rows[i];
    const qmSettingRow* key = FrKeyOf(row);
    SCOPED_TRACE(row.member);
    switch (row.kind) {
      case dlgFRSettingKind::Check:
      case dlgFRSettingKind::Pane:
        EXPECT_EQ(config->*row.boolValue, std::string(key->defaultValue) != "true");
        break;
      case dlgFRSettingKind::CheckLoadOnly:  // stays what the test put there
        // With the default "false" the flag was loaded as true and then spoiled to false.
        // SaveSettings skips this kind, so false must remain, the reverse of the result for an
        // ordinary box.
        EXPECT_EQ(config->*row.boolValue, std::string(key->defaultValue) == "true");
        break;
      case dlgFRSettingKind::Text:
      case dlgFRSettingKind::FileTypes:
      case dlgFRSettingKind::Directory:
        EXPECT_EQ(config->*row.textValue, wxString("value of ") + key->key);
        break;
      case dlgFRSettingKind::Index: EXPECT_EQ(config->*row.intValue, 2); break;
      case dlgFRSettingKind::Where: EXPECT_EQ(config->*row.intValue, 3); break;
      case dlgFRSettingKind::Regex: EXPECT_EQ(config->*row.intValue, 2); break;
      case dlgFRSettingKind::Encoding:
        EXPECT_EQ(config->*row.intValue, row.page == 1 ? encodingA : encodingB);
        break;
    }
  }
  EXPECT_EQ(config->frFindWhat, "needle");
  EXPECT_EQ(config->frFindWhatHistory, wxArrayString(1, "older needle"));
  // Works on the page being shown: its find field goes to the settings, and a replacement text
  // only if the page has such a field.
  dialog->SaveFindValue();
  EXPECT_EQ(config->frFindWhat, "typed");
  EXPECT_EQ(config->frReplaceWith, "thread");  // Find in Files has no replace field
  dialog->ShowType(3);
  dialog->replaceWith[1]->ChangeValue("spool");
  dialog->SaveFindValue();
  EXPECT_EQ(config->frReplaceWith, "spool");
  config->filesFavoriteFiles = favoriteFiles;
}

TEST(FindReplaceEncodings, SelectedByIdTheLaterOfTwoEqualNamesNoneForAnUnknownId) {
  wxArrayString names;
  GetAvailableEncodingNames(names);
  ASSERT_GT(names.size(), 4u);
  const int id = static_cast<int>(GetEncodingIdFromFullName(names[2]));
  wxArrayString twice = names;
  // The added name stands at index names.size(). The lookup answers with that index and not 2, so
  // the last match wins when two names lead to one id.
  twice.Add(names[2] + " - again");  // the same encoding under a second name
  EXPECT_EQ(dlgFindandReplace::EncodingIndexOf(names, id), 2);
  EXPECT_EQ(dlgFindandReplace::EncodingIndexOf(twice, id), static_cast<int>(names.size()));
  EXPECT_EQ(dlgFindandReplace::EncodingIndexOf(names, 9999), wxNOT_FOUND);
  EXPECT_EQ(dlgFindandReplace::EncodingIndexOf(wxArrayString(), id), wxNOT_FOUND);
}

TEST_F(FindReplaceDialogTest, AnUnknownEncodingIdSelectsNothingAndIsNotStored) {
  // An id that matches no entry must survive a load and a save. Storing "nothing selected" as some
  // number would lose the user's value merely because the dialog was opened.
  qmConfig::Instance()->frFIFFileEncoding = 9999;
  dlgFindandReplace* dialog = Show(1);
  EXPECT_EQ(dialog->fifEncoding->GetSelection(), wxNOT_FOUND);
  EXPECT_NE(dialog->rifEncoding->GetSelection(), wxNOT_FOUND);  // 120 is a real encoding
  dialog->SaveSettings();
  EXPECT_EQ(qmConfig::Instance()->frFIFFileEncoding, 9999);
  EXPECT_EQ(qmConfig::Instance()->frRIFFileEncoding, 120);
}

// Works on plain lists without a dialog, as the function is static. The result says whether the
// list changed, and an empty text is the case in which it does not.
TEST(FindReplaceHistory, AddingPutsTheTextFirstOnceAndKeepsFifty) {
  struct HistoryCase {
    const char* name;
    std::vector<const char*> before;
    const char* text;
    std::vector<const char*> after;
    bool changed;
  };
  const std::vector<HistoryCase> cases = {
      {"moved to the front", {"x", "abc", "y"}, "abc", {"abc", "x", "y"}, true},
      {"case counts", {"abc", "x", "y"}, "ABC", {"ABC", "abc", "x", "y"}, true},
      {"every equal entry goes", {"a", "b", "a"}, "a", {"a", "b"}, true},
      {"an empty text changes nothing", {"x"}, "", {"x"}, false},
      {"into an empty list", {}, "first", {"first"}, true},
  };
  for (const HistoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    wxArrayString list;
    for (const char* s : c.before) list.Add(s);
    // Adding removes every exact match, then puts the text in front: {a, b, a} with "a" becomes
    // {a, b}. The comparison minds the case, so "ABC" does not replace "abc".
    EXPECT_EQ(dlgFindandReplace::AddToHistory(c.text, list), c.changed);
    wxArrayString expected;
    for (const char* s : c.after) expected.Add(s);
    EXPECT_EQ(list, expected);
  }
  wxArrayString list;
  // 51 different texts go in, one more than the list holds. Each lands at index 0 and the surplus
  // drops off the end.
  for (int i = 1; i <= 51; ++i) dlgFindandReplace::AddToHistory(wxString::Format("t%d", i), list);
  ASSERT_EQ(list.size(), 50u);
  EXPECT_EQ(list[0], "t51");
  EXPECT_EQ(list[49], "t2");  // the oldest, t1, went
}

TEST_F(FindReplaceDialogTest, HistoryMenuShowsAmpersandsAndPicksEntriesByIndex) {
  const wxArrayString history = [] {
    wxArrayString h;
    h.Add("&");
    h.Add("a&b");
    h.Add("line\tone\ntwo");
    return h;
  }();
  // A menu that is attached to nothing belongs to whoever asked for it, hence the smart pointer.
  // Item ids are the base plus the index into the history.
  std::unique_ptr<wxMenu> menu(dlgFindandReplace::BuildHistoryMenu(18000, history));
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->GetMenuItemCount(), 3u);
  // A single "&" in a menu label marks a mnemonic and would vanish, so it is doubled;
  // GetItemLabelText takes the mnemonic signs out again and gives the text as the user sees it.
  EXPECT_EQ(menu->FindItem(18000)->GetItemLabel(), "&&");
  EXPECT_EQ(menu->FindItem(18000)->GetItemLabelText(), "&");
  EXPECT_EQ(menu->FindItem(18001)->GetItemLabelText(), "a&b");
  // A tab in a menu label would begin the shortcut part and a line break would split the entry, so
  // both are shown as spaces.
  EXPECT_EQ(menu->FindItem(18002)->GetItemLabelText(), "line one two");
  EXPECT_EQ(dlgFindandReplace::BuildHistoryMenu(18000, wxArrayString()), nullptr);

  qmConfig::Instance()->frFindWhatHistory = history;
  qmConfig::Instance()->frReplaceWithHistory = wxArrayString(1, "with");
  dlgFindandReplace* dialog = Show(1);
  FrMenu(dialog, 18000);
  EXPECT_EQ(dialog->findWhat[1]->GetValue(), "&");
  FrMenu(dialog, 18002);
  // The pick goes by index into the history and not by the label, so the tab and the line break
  // that the menu replaced come back in the field.
  EXPECT_EQ(dialog->findWhat[1]->GetValue(), "line\tone\ntwo");
  FrMenu(dialog, 18003);  // past the end: nothing
  EXPECT_EQ(dialog->findWhat[1]->GetValue(), "line\tone\ntwo");
  FrMenu(dialog, 20000);  // a replace history item on a page without a replace field
  EXPECT_EQ(dialog->replaceWith[0]->GetValue(), "");
  EXPECT_EQ(dialog->replaceWith[1]->GetValue(), "");
  // The same item ids now act on page 2: 20000 was ignored on a page without a replace field and
  // fills one here, and the find history goes to this page's own find field.
  dialog->ShowType(2);
  FrMenu(dialog, 20000);
  EXPECT_EQ(dialog->replaceWith[0]->GetValue(), "with");
  FrMenu(dialog, 18001);
  EXPECT_EQ(dialog->findWhat[2]->GetValue(), "a&b");
}

TEST_F(FindReplaceDialogTest, FavouritesMenuAndTitlesStayParallel) {
  // No favourites: the two commands and a greyed "Favorites" submenu.
  std::unique_ptr<wxMenu> menu(dlgFindandReplace::BuildFavoritesMenu(19000, wxArrayString()));
  // "Add", "Edit", a separator and the submenu. The submenu is present even when empty, so its
  // position 3 is fixed and is used further down to reach it.
  ASSERT_EQ(menu->GetMenuItemCount(), 4u);
  const wxMenuItemList& items = menu->GetMenuItems();
  EXPECT_EQ(items[0]->GetItemLabelText(), "Add to Favorites");
  EXPECT_EQ(items[0]->GetId(), 19000);
  EXPECT_EQ(items[1]->GetItemLabelText(), "Edit Favorites");
  EXPECT_EQ(items[1]->GetId(), 19001);
  EXPECT_TRUE(items[2]->IsSeparator());
  EXPECT_EQ(items[3]->GetItemLabelText(), "Favorites");
  EXPECT_TRUE(items[3]->IsSubMenu());
  EXPECT_FALSE(items[3]->IsEnabled());

  qmConfig* config = qmConfig::Instance();
  dlgFindandReplace* dialog = Show(0);
  // Adds a favourite the way a user does: text in the field, then the first item of the favourites
  // menu.
  auto add = [&](const char* text) {
    dialog->findWhat[0]->ChangeValue(text);
    FrMenu(dialog, 19000);
  };
  auto list = [](std::initializer_list<const char*> l) {
    wxArrayString a;
    for (const char* s : l) a.Add(s);
    return a;
  };
  add("alpha");
  add("beta");
  EXPECT_EQ(config->findFavorites, list({"beta", "alpha"}));
  EXPECT_EQ(config->findFavoritesTitles, list({"(no title)", "(no title)"}));
  // Changes the settings behind the open dialog. The next addition must work with these titles, or
  // "Alpha title" would be lost.
  config->findFavoritesTitles = list({"Beta title", "Alpha title"});  // as the editor stores them
  add("alpha");  // moved to the front, with its title
  EXPECT_EQ(config->findFavorites, list({"alpha", "beta"}));
  EXPECT_EQ(config->findFavoritesTitles, list({"Alpha title", "Beta title"}));
  add("");  // neither list changes
  EXPECT_EQ(config->findFavorites, list({"alpha", "beta"}));
  EXPECT_EQ(config->findFavoritesTitles, list({"Alpha title", "Beta title"}));
  // The dialog keeps a copy of the list for its menu, and that copy must follow each addition.
  EXPECT_EQ(dialog->findFavorites, config->findFavorites);

  // A full list: the cut takes the titles too.
  wxArrayString fifty, titles;
  for (int i = 0; i < 50; ++i) fifty.Add(wxString::Format("f%d", i)), titles.Add(wxString::Format("T%d", i));
  EXPECT_TRUE(dlgFindandReplace::AddToFavorites("new", fifty, titles));
  ASSERT_EQ(fifty.size(), 50u);
  ASSERT_EQ(titles.size(), 50u);
  EXPECT_EQ(titles[0], "(no title)");
  // f0 to f49 move down by one when "new" goes in front and the last one falls off, so index 49
  // holds f48. Its title must be T48; a cut that forgot the titles would leave 51 of them.
  EXPECT_EQ(titles[49], "T48");
  EXPECT_EQ(fifty[49], "f48");
  // Titles shorter than the favourites (an older file) are lined up, not shifted.
  wxArrayString favs = list({"a", "b", "c"}), shortTitles = list({"A"});
  EXPECT_TRUE(dlgFindandReplace::AddToFavorites("c", favs, shortTitles));
  EXPECT_EQ(favs, list({"c", "a", "b"}));
  // The titles are first filled up to {"A", "", ""}. Moving "c" from index 2 to the front takes
  // its empty title along, so "A" ends at index 1, still beside "a".
  EXPECT_EQ(shortTitles, list({"", "A", ""}));

  // Every favourite of a long list can be picked, with ids of its own past the 49th.
  wxArrayString many;
  for (int i = 0; i < 60; ++i) many.Add(wxString::Format("fav %d", i));
  config->findFavorites = many;
  // The new list was written straight to the settings, so a new dialog is needed to load it.
  dlgFindandReplace::DeleteInstance();
  dialog = Show(0);
  std::unique_ptr<wxMenu> full(dlgFindandReplace::BuildFavoritesMenu(19000, many));
  wxMenu* sub = full->GetMenuItems()[3]->GetSubMenu();
  ASSERT_EQ(sub->GetMenuItemCount(), 60u);
  std::set<int> ids;
  for (wxMenuItem* item : sub->GetMenuItems()) ids.insert(item->GetId());
  EXPECT_EQ(ids.size(), 60u);
  EXPECT_EQ(sub->GetMenuItems()[0]->GetId(), 19002);
  // Ids run on from 19002, two after the base because of the "Add" and "Edit" items, so index 48
  // has 19050. Later entries take ids from elsewhere, which is why the code that handles a pick
  // must not simply subtract the base.
  EXPECT_EQ(sub->GetMenuItems()[48]->GetId(), 19050);
  // The first entry, the last in the continuous id range, the first beyond it, and the last of
  // all.
  for (int index : {0, 48, 49, 59}) {
    SCOPED_TRACE(index);
    FrMenu(dialog, sub->GetMenuItems()[index]->GetId());
    EXPECT_EQ(dialog->findWhat[0]->GetValue(), wxString::Format("fav %d", index));
  }
  // With the replace favourites menu up, the same ids pick replace favourites.
  config->replaceFavorites = many;
  dlgFindandReplace::DeleteInstance();
  dialog = Show(2);
  // Ids past the continuous range are the same for both menus, so the dialog remembers which menu
  // was opened last. That is set by hand here because no menu is really popped up.
  dialog->favoritesMenuBase = dlgFindandReplace::ID_REPLACE_FAVORITES_MENU;
  FrMenu(dialog, dlgFindandReplace::FavoriteMenuId(dlgFindandReplace::ID_REPLACE_FAVORITES_MENU, 55));
  EXPECT_EQ(dialog->replaceWith[0]->GetValue(), "fav 55");
  dialog->favoritesMenuBase = dlgFindandReplace::ID_FIND_FAVORITES_MENU;
  // "Edit Favorites" opens the favourites' editor; cancelled, it changes nothing.
  std::string edited;
  // Prepared before the command is sent: FrMenu does not return while the modal editor is open, so
  // what ends the editor has to be waiting already.
  qmtest::WhenShown<FRFavorites>([&](FRFavorites* editor) {
    edited = editor->GetTitle().utf8_string();
    editor->EndModal(wxID_CANCEL);
  });
  FrMenu(dialog, 19001);
  EXPECT_EQ(edited, "Edit Find/Replace Favorites");
  EXPECT_EQ(config->findFavorites, many);
}

TEST_F(FindReplaceDialogTest, EngineListsWithoutPerlAndWhereCodesNoItemCarries) {
  qmConfig* config = qmConfig::Instance();
  // A favourite file keeps "Favorite files" in the where lists whenever the dialog is activated.
  const wxArrayString favoriteFiles = config->filesFavoriteFiles;
  config->filesFavoriteFiles = wxArrayString(1, "/etc/hostname");
  // The stored types are fixed numbers: 0 Perl, 1 Unix, 2 Quillmark. The list position is the
  // stored type minus the offset, and the offset becomes 1 when "Perl" is taken out.
  config->frFindRegexType = 1;
  config->frReplaceRegexType = 0;  // Perl while "Perl" is not offered shows as the first entry
  dlgFindandReplace* dialog = Show(0);
  EXPECT_EQ(dialog->findRegex->GetStringSelection(), "Unix");
  dialog->DoPerlOptionRemoval();
  dialog->DoPerlOptionRemoval();  // a second removal changes nothing
  EXPECT_EQ(dialog->GetRegexOffset(), 1);
  for (wxChoice* engine : {dialog->findRegex, dialog->fifRegex, dialog->replaceRegex, dialog->rifRegex})
    EXPECT_EQ(FrItems(engine), (std::vector<std::string>{"Unix", "Quillmark"}));
  // Stored 1 minus offset 1 selects index 0, "Unix". Stored 0 would give -1 and falls back to the
  // first entry, so the save below turns that setting into 1.
  dialog->LoadSettings();
  EXPECT_EQ(dialog->findRegex->GetSelection(), 0);
  EXPECT_EQ(dialog->findRegex->GetStringSelection(), "Unix");
  EXPECT_EQ(dialog->replaceRegex->GetStringSelection(), "Unix");
  dialog->SaveSettings();
  EXPECT_EQ(config->frFindRegexType, 1);
  EXPECT_EQ(config->frReplaceRegexType, 1);
  // Index 1 plus the offset 1 must be stored as 2, "Quillmark"; without the offset the choice
  // would turn into "Unix" at the next start.
  dialog->findRegex->SetSelection(1);
  dialog->SaveSettings();
  EXPECT_EQ(config->frFindRegexType, 2);
  dialog->DoPerlOptionPutBack();
  EXPECT_EQ(dialog->GetRegexOffset(), 0);
  EXPECT_EQ(dialog->findRegex->GetString(0), "PERL");

  // "Project files" gone (no project open): a stored 4 leaves the selection as it was, and so
  // does a code that no list has. The dialog's own activation may have taken the entry out
  // already (it follows the main window's project), so it is looked for by its text.
  const int project = dialog->fifWhere->FindString("Project files");
  if (project != wxNOT_FOUND) dialog->fifWhere->Delete(static_cast<unsigned>(project));
  ASSERT_EQ(dialog->fifWhere->FindString("Project files"), wxNOT_FOUND);
  const int favorites = dialog->fifWhere->FindString("Favorite files");
  ASSERT_NE(favorites, wxNOT_FOUND);
  for (int code : {4, 9}) {
    SCOPED_TRACE(code);
    // A known selection is made first, so that "left as it was" can be told apart from "nothing
    // selected" and from "first entry".
    dialog->fifWhere->SetSelection(favorites);
    config->frFIFWhere = code;
    dialog->LoadSettings();
    EXPECT_EQ(dialog->fifWhere->GetStringSelection(), "Favorite files");
  }
  // No selection stores "files listed".
  dialog->fifWhere->SetSelection(wxNOT_FOUND);
  dialog->SaveSettings();
  EXPECT_EQ(config->frFIFWhere, 5);
  config->filesFavoriteFiles = favoriteFiles;
}

// The same reset as for the bare dialog, but around a real main window. The dialog is a child of
// that window, so TearDown deletes it and lets its destruction finish before the base class takes
// the window down.
class FindReplaceMainWindowTest : public qmtest::MainWindowFixture {
 protected:
  void SetUp() override {
    qmtest::MainWindowFixture::SetUp();
    FrResetSettings();
  }
  void TearDown() override {
    dlgFindandReplace::DeleteInstance();
    qmtest::Settle(100);
    qmtest::MainWindowFixture::TearDown();
  }
};

TEST_F(FindReplaceMainWindowTest, TheFourCommandsOpenTheOneDialogOnTheirPage) {
  ASSERT_TRUE(Open());
  struct CommandCase {
    int id;
    int page;
  };
  dlgFindandReplace* dialog = nullptr;
  // The Find command comes twice, so the last step also covers going back to a page that was
  // already shown.
  for (const CommandCase& c : std::vector<CommandCase>{
           {wxID_FIND, 0}, {ID_FIND_IN_FILES, 1}, {wxID_REPLACE, 2}, {ID_REPLACE_IN_FILES, 3}, {wxID_FIND, 0}}) {
    SCOPED_TRACE(c.id);
    wxCommandEvent command(wxEVT_MENU, c.id);
    frame->GetEventHandler()->ProcessEvent(command);
    qmtest::Settle(200);
    dlgFindandReplace* shown = dlgFindandReplace::Existing();
    ASSERT_NE(shown, nullptr);
    if (dialog) EXPECT_EQ(shown, dialog);
    dialog = shown;
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->notebook->GetSelection(), c.page);
    EXPECT_EQ(dialog->GetParent(), frame);
  }
  // An id that is none of the four commands hides the dialog without destroying it.
  frame->FindReplaceDialog(999, false);
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(dlgFindandReplace::Existing(), dialog);
}

// ---- the fields' own undo ----

TEST_F(FindReplaceDialogTest, FindFieldsKeepTheirOwnUndoList) {
  dlgFindandReplace* dialog = Show(0);
  qmTextCtrlWithUndo* field = dialog->findWhat[0];
  qmtest::FocusOn(field);
  // Ctrl+Z with nothing to undo is consumed: the platform control's undo never sees it.
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = 'Z';
  key.SetControlDown(true);
  key.SetEventObject(field);
  EXPECT_TRUE(field->GetEventHandler()->ProcessEvent(key));
  wxKeyEvent other(wxEVT_KEY_DOWN);
  other.m_keyCode = 'A';
  other.SetEventObject(field);
  // ProcessEvent returns false when the handler skips the event, which is what lets the ordinary
  // key reach the text control.
  EXPECT_FALSE(field->GetEventHandler()->ProcessEvent(other));  // other keys go on

  // Typed through the X server: a, b; Ctrl+Z leaves a; a second Ctrl+Z does nothing.
  qmtest::Run({"xdotool", "type", "--delay", "40", "ab"});
  qmtest::Settle(300);
  ASSERT_EQ(field->GetValue(), "ab");
  qmtest::Run({"xdotool", "key", "ctrl+z"});
  qmtest::Settle(200);
  EXPECT_EQ(field->GetValue(), "a");
  qmtest::Run({"xdotool", "key", "ctrl+z"});
  qmtest::Settle(200);
  EXPECT_EQ(field->GetValue(), "a");
  qmtest::Run({"xdotool", "key", "ctrl+shift+z"});
  qmtest::Settle(200);
  EXPECT_EQ(field->GetValue(), "ab");
  long from = 0, to = 0;
  field->GetSelection(&from, &to);
  // Redo puts the caret behind the restored text with nothing selected, so typing goes on at the
  // end.
  EXPECT_EQ(from, 2);
  EXPECT_EQ(to, 2);

  // Two undos, then a change: the redo steps go.
  field->SetValue("abc");
  field->Undo();
  field->Undo();
  EXPECT_EQ(field->GetValue(), "a");
  EXPECT_TRUE(field->CanRedo());
  field->SetValue("ax");
  EXPECT_FALSE(field->CanRedo());
  field->Undo();
  EXPECT_EQ(field->GetValue(), "a");

  // Handed over as a copy: the other field can redo; changing it leaves the source alone.
  qmTextCtrlWithUndo* replace = dialog->replaceWith[0];
  // The source stands at "a" with "ax" still ahead. The copy must include that position, or Redo
  // in the other field would have nowhere to go.
  replace->SetUndoData(field->GetUndoData());
  replace->Redo();
  EXPECT_EQ(replace->GetValue(), "ax");
  replace->SetValue("axe");
  EXPECT_TRUE(field->CanRedo());
  // "axe" went into the copy alone: three states there, two in the source. Equal counts would mean
  // that both fields share one list.
  EXPECT_EQ(field->GetUndoData().Count(), replace->GetUndoData().Count() - 1);
  field->DeleteUndoInformation();
  EXPECT_FALSE(field->CanUndo());
  EXPECT_FALSE(field->CanRedo());

  // The main window's Undo reaches the focused field through the undo-field interface.
  qmOwnUndoField* own = replace;
  wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
  own->OnUndo(undo);
  EXPECT_EQ(replace->GetValue(), "ax");
}

// ---- the dialog at work: requests, keys, focus and enabling ----

namespace {

// What the tests compare of a request. The type is the page number; the commands are 0 previous, 1
// next, 2 count all, 3 replace, 4 replace all and 5 find in files. In the state, 0x1000 means
// "continue the last search".
struct FrRequest {
  uint32_t type, command;
  bool extend;
  uint32_t state;
  size_t files;
  bool operator==(const FrRequest& o) const {
    return type == o.type && command == o.command && extend == o.extend && state == o.state && files == o.files;
  }
};

// Lets GoogleTest print a request in a failure message. The stream is set back to decimal after
// the state, or the file count and later numbers would come out in hex.
std::ostream& operator<<(std::ostream& out, const FrRequest& r) {
  return out << "(" << r.type << "," << r.command << "," << r.extend << ",0x" << std::hex << r.state << std::dec
             << "," << r.files << ")";
}

// A main window that keeps every request the dialog sends it.
class FrRecordingMain : public wxFrame {
 public:
  FrRecordingMain() : wxFrame(nullptr, wxID_ANY, "recorder") {
    Bind(qmEVT_FINDREPLACE, [this](kor::korCommandEvent& event) {
      auto* r = static_cast<EvtData*>(event.GetClientData());
      // Copies plain values out of the event data, so the records do not depend on how long that
      // data lives.
      got.push_back({r->kind, r->command, r->extend, r->state, r->openFiles.size()});
    });
  }
  std::vector<FrRequest> got;
};

// Answers the next message boxes with `button` and counts them.
class FrBoxAnswer : public wxModalDialogHook {
 public:
  explicit FrBoxAnswer(int button) : button_(button) { Register(); }
  ~FrBoxAnswer() override { Unregister(); }
  int asked = 0;
  wxString lastText;

 protected:
  int Enter(wxDialog* dialog) override {
    ++asked;
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) lastText = box->GetMessage();
    return button_;
  }
  void Exit(wxDialog*) override {}

 private:
  int button_;
};

// Runs the dialog against a recording main window. That window must be the application's top
// window before the dialog is created, so SetUp first deletes any dialog that already exists.
class FindReplaceWorkTest : public FindReplaceDialogTest {
 protected:
  void SetUp() override {
    FindReplaceDialogTest::SetUp();
    dlgFindandReplace::DeleteInstance();
    main = new FrRecordingMain;
    main->Show();
    wxTheApp->SetTopWindow(main);
  }
  void TearDown() override {
    // Modifier keys pressed through the X server stay down when a test stops half way, and would
    // change each later key press and click.
    qmtest::Run({"xdotool", "keyup", "shift", "alt", "ctrl"});
    FindReplaceDialogTest::TearDown();
    // The application must not keep a pointer to the window that is about to be destroyed. The
    // dialog is gone by now, since the base TearDown ran first.
    wxTheApp->SetTopWindow(nullptr);
    main->Destroy();
    qmtest::Settle(100);
  }
  // Hands the click straight to the dialog. It needs neither focus nor pointer, and it works on a
  // disabled button as well, so it says nothing about whether a user could press it.
  static void Press(dlgFindandReplace* dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(click);
  }
  // A keyboard shortcut reaches the dialog as a menu event, not as a button event, so it has its
  // own entry in the dialog even where it does the same as a button.
  static void Accelerator(dlgFindandReplace* dialog, int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(command);
  }
  // A key as the field's key handler sees it; true when something consumed it.
  static bool Key(wxWindow* field, int code, int modifiers = wxMOD_NONE) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = code;
    key.SetShiftDown(modifiers & wxMOD_SHIFT);
    key.SetControlDown(modifiers & wxMOD_CONTROL);
    key.SetAltDown(modifiers & wxMOD_ALT);
    key.SetEventObject(field);
    return field->GetEventHandler()->ProcessEvent(key);
  }
  // With no request recorded the answer has type 99, which no page uses, so tables can write
  // "nothing sent" as an ordinary expected value.
  FrRequest Last() const { return main->got.empty() ? FrRequest{99, 99, false, 0, 0} : main->got.back(); }
  FrRecordingMain* main = nullptr;
};

}  // namespace

TEST_F(FindReplaceWorkTest, EachActionSendsItsRequestByButtonAndByAccelerator) {
  struct ActionCase {
    int page, button, accelerator;
    FrRequest request;
  };
  // The eight shortcut ids follow one another from here, in the order of the table below.
  const int a = dlgFindandReplace::ID_ACCEL_FIRST;
  // Replace in Files asks for confirmation first; without an answer waiting, the test would hang
  // in the message box.
  FrBoxAnswer yes(wxID_YES);
  for (const ActionCase& c : std::vector<ActionCase>{
           {0, dlgFindandReplace::ID_FIND_NEXT, a + 0, {0, 1, false, 0, 0}},
           {0, dlgFindandReplace::ID_FIND_PREVIOUS, a + 1, {0, 0, false, 0, 0}},
           {0, dlgFindandReplace::ID_FIND_COUNTALL, a + 2, {0, 2, false, 0, 0}},
           {2, dlgFindandReplace::ID_REPLACE_REPLACE, a + 3, {2, 3, false, 0, 0}},
           {2, dlgFindandReplace::ID_REPLACE_NEXT, a + 4, {2, 1, false, 0, 0}},
           {2, dlgFindandReplace::ID_REPLACE_ALL, a + 5, {2, 4, false, 0, 0}},
           {1, dlgFindandReplace::ID_FIF_FIND, a + 6, {1, 5, false, 0, 0}},
           {3, dlgFindandReplace::ID_RIF_REPLACE_ALL, a + 7, {3, 4, false, 0, 0}},
       }) {
    SCOPED_TRACE(c.button);
    dlgFindandReplace* dialog = Show(c.page);
    // SetValue reports a text change where ChangeValue does not, and that report is what marks the
    // dialog as modified.
    dialog->findWhat[c.page]->SetValue("needle");  // typed: the dialog is modified
    main->got.clear();
    Press(dialog, c.button);
    ASSERT_EQ(main->got.size(), 1u);
    EXPECT_EQ(Last(), c.request);
    EXPECT_FALSE(dialog->modified);
    EXPECT_EQ(qmConfig::Instance()->frFindWhat, "needle");
    EXPECT_EQ(dialog->findHistory[0], "needle");
    // An in-files request has turned its button into "Stop". This puts it back, so the shortcut
    // below starts from the same state as the button did.
    dialog->FIFRIFStopped();
    Accelerator(dialog, c.accelerator);
    ASSERT_EQ(main->got.size(), 2u);
    // Unmodified now, and no where choice or option asks to continue: still state 0.
    EXPECT_EQ(Last(), c.request);
    dialog->FIFRIFStopped();
  }
}

// A request continues the last one when three things hold: nothing changed since, the action is a
// single step, and the page has selected text, highlighting or a column search switched on. Count
// All and Replace All start afresh even with such an option.
TEST_F(FindReplaceWorkTest, SecondNextContinuesOnlyWhileNothingChanged) {
  struct ContinueCase {
    int page, button;
    std::function<void(dlgFindandReplace*)> setUp;
    bool continues;
  };
  // Changes the list without sending an event, so the dialog does not count it as a change by the
  // user.
  const auto selectedText = [](wxChoice* where) { where->SetSelection(1); };
  for (const ContinueCase& c : std::vector<ContinueCase>{
           {0, dlgFindandReplace::ID_FIND_NEXT, [&](dlgFindandReplace* d) { selectedText(d->findWhere); }, true},
           {0, dlgFindandReplace::ID_FIND_PREVIOUS, [](dlgFindandReplace* d) { d->findHighlightAll->SetValue(true); },
            true},
           {0, dlgFindandReplace::ID_FIND_NEXT, [](dlgFindandReplace* d) { d->findSearchColumn->SetValue(true); }, true},
           {0, dlgFindandReplace::ID_FIND_NEXT, [](dlgFindandReplace*) {}, false},
           {0, dlgFindandReplace::ID_FIND_COUNTALL, [&](dlgFindandReplace* d) { selectedText(d->findWhere); }, false},
           {2, dlgFindandReplace::ID_REPLACE_NEXT, [&](dlgFindandReplace* d) { selectedText(d->replaceWhere); }, true},
           {2, dlgFindandReplace::ID_REPLACE_REPLACE, [](dlgFindandReplace* d) { d->replaceSearchColumn->SetValue(true); },
            true},
           {2, dlgFindandReplace::ID_REPLACE_ALL, [&](dlgFindandReplace* d) { selectedText(d->replaceWhere); }, false},
       }) {
    SCOPED_TRACE(c.button);
    dlgFindandReplace* dialog = Show(c.page);
    c.setUp(dialog);
    main->got.clear();
    Press(dialog, c.button);
    // The first press finds the dialog modified and sends state 0. Sending clears that mark, so
    // the second press is the one that can carry 0x1000.
    Press(dialog, c.button);
    ASSERT_EQ(main->got.size(), 2u);
    EXPECT_EQ(main->got[0].state, 0u);  // the dialog starts modified
    EXPECT_EQ(main->got[1].state, c.continues ? 0x1000u : 0u);
    // A typed character in between makes the next request start afresh.
    dialog->findWhat[c.page]->AppendText("x");
    Press(dialog, c.button);
    EXPECT_EQ(main->got[2].state, 0u);
    // Each case needs a dialog that starts out modified and without the options of the case
    // before.
    dlgFindandReplace::DeleteInstance();
    qmtest::Settle(50);
    FrResetSettings();
  }
}

TEST_F(FindReplaceWorkTest, ShiftAloneExtendsTheSelection) {
  struct ShiftCase {
    std::vector<std::string> held;
    bool accelerator;
    bool extend;
  };
  dlgFindandReplace* dialog = Show(0);
  for (const ShiftCase& c : std::vector<ShiftCase>{{{}, false, false},
                                                   {{"shift"}, false, true},
                                                   {{"shift", "alt"}, false, false},
                                                   {{"shift", "ctrl"}, false, false},
                                                   {{"ctrl"}, true, false}}) {
    SCOPED_TRACE(c.held.size());
    // The keys are really held down, because a button event does not carry modifier keys; the
    // dialog has to look at the keyboard itself.
    for (const std::string& key : c.held) qmtest::Run({"xdotool", "keydown", key});
    qmtest::Settle(100);
    main->got.clear();
    if (c.accelerator)
      Accelerator(dialog, dlgFindandReplace::ID_ACCEL_FIRST);
    else
      Press(dialog, dlgFindandReplace::ID_FIND_NEXT);
    // Released before the checks, so that a failing check does not leave a key down.
    for (const std::string& key : c.held) qmtest::Run({"xdotool", "keyup", key});
    qmtest::Settle(100);
    ASSERT_EQ(main->got.size(), 1u);
    EXPECT_EQ(main->got[0].extend, c.extend);
  }
  // The in-view actions that act on all matches never extend.
  qmtest::Run({"xdotool", "keydown", "shift"});
  qmtest::Settle(100);
  main->got.clear();
  Press(dialog, dlgFindandReplace::ID_FIND_COUNTALL);
  qmtest::Run({"xdotool", "keyup", "shift"});
  ASSERT_EQ(main->got.size(), 1u);
  EXPECT_FALSE(main->got[0].extend);
}

// The question comes before any side effect. Answered with No, there is no request, no history
// entry, no stored setting and no changed button, and the dialog still counts as modified.
TEST_F(FindReplaceWorkTest, ReplaceInFilesAnsweredNoChangesNothing) {
  dlgFindandReplace* dialog = Show(3);
  dialog->findWhat[3]->SetValue("old");
  dialog->replaceWith[1]->SetValue("new");
  dialog->rifFileType->SetValue("*.txt");
  const wxString label = dialog->rifReplaceAll->GetLabel();
  qmConfig* config = qmConfig::Instance();
  {
    // Kept in its own block so that it is unregistered before the hook answering Yes takes over.
    FrBoxAnswer no(wxID_NO);
    Press(dialog, dlgFindandReplace::ID_RIF_REPLACE_ALL);
    EXPECT_EQ(no.asked, 1);
    EXPECT_TRUE(no.lastText.Contains("Are you sure?"));
  }
  EXPECT_TRUE(main->got.empty());
  EXPECT_TRUE(dialog->findHistory.empty());
  EXPECT_TRUE(dialog->replaceHistory.empty());
  EXPECT_TRUE(dialog->fileTypeHistory.empty());
  EXPECT_TRUE(config->frFindWhat.empty());
  EXPECT_NE(config->frRIFFileType, "*.txt");
  EXPECT_EQ(dialog->rifReplaceAll->GetLabel(), label);
  EXPECT_TRUE(dialog->modified);

  FrBoxAnswer yes(wxID_YES);
  Press(dialog, dlgFindandReplace::ID_RIF_REPLACE_ALL);
  ASSERT_EQ(main->got.size(), 1u);
  EXPECT_EQ(Last(), (FrRequest{3, 4, false, 0, 0}));
  EXPECT_EQ(dialog->rifReplaceAll->GetLabel(), "Stop");
  EXPECT_EQ(config->frReplaceWith, "new");
  EXPECT_EQ(dialog->fileTypeHistory[0], "*.txt");
  dialog->FIFRIFStopped();
  EXPECT_EQ(dialog->rifReplaceAll->GetLabel(), label);
}

TEST_F(FindReplaceWorkTest, FindInFilesTurnsItsButtonIntoStopUntilTheRunEnds) {
  dlgFindandReplace* dialog = Show(1);
  const wxString label = dialog->fifFind->GetLabel();
  dialog->fifDirectory->SetValue("/usr/include");
  Press(dialog, dlgFindandReplace::ID_FIF_FIND);
  EXPECT_EQ(dialog->fifFind->GetLabel(), "Stop");
  EXPECT_EQ(dialog->directoryHistory[0], "/usr/include");
  EXPECT_EQ(dialog->fifDirectory->GetCount(), 1u);  // the combo box was refilled from the history
  // The button has no separate stop request. It is the receiver that has to understand the second
  // one as an end to the run.
  Press(dialog, dlgFindandReplace::ID_FIF_FIND);  // Stop sends the same request again
  EXPECT_EQ(main->got.size(), 2u);
  EXPECT_EQ(dialog->fifFind->GetLabel(), "Stop");
  dialog->FIFRIFStopped();
  EXPECT_EQ(dialog->fifFind->GetLabel(), label);
}

// The keys walk the history only while the whole text is selected and there is a history;
// otherwise they are passed on to the caret. From "A" in {A, B, C}, Up wraps round to "C". A text
// not in the list goes to the second entry with either key, or to the only one.
TEST_F(FindReplaceWorkTest, UpAndDownStepThroughTheHistoryWithWrap) {
  struct StepCase {
    std::vector<wxString> history;
    wxString text;
    bool wholeSelected;
    int key;
    wxString shown;  // empty: the key is the caret's
  };
  dlgFindandReplace* dialog = Show(0);
  qmTextCtrlWithUndo* field = dialog->findWhat[0];
  for (const StepCase& c : std::vector<StepCase>{
           {{"A", "B", "C"}, "B", true, WXK_UP, "A"},
           {{"A", "B", "C"}, "A", true, WXK_UP, "C"},
           {{"A", "B", "C"}, "C", true, WXK_DOWN, "A"},
           {{"A", "B", "C"}, "B", true, WXK_DOWN, "C"},
           {{"A", "B", "C"}, "zzz", true, WXK_DOWN, "B"},
           {{"A", "B", "C"}, "zzz", true, WXK_UP, "B"},
           {{"A"}, "zzz", true, WXK_DOWN, "A"},
           {{"A"}, "zzz", true, WXK_UP, "A"},
           {{"A", "B", "C"}, "", true, WXK_DOWN, "B"},
           {{"A", "B", "C"}, "B", false, WXK_UP, ""},
           {{}, "B", true, WXK_UP, ""},
       }) {
    SCOPED_TRACE(c.text + wxString::Format(" key %d", c.key));
    dialog->findHistory.clear();
    for (const wxString& entry : c.history) dialog->findHistory.Add(entry);
    field->ChangeValue(c.text);
    if (c.wholeSelected)
      field->SelectAll();
    else
      field->SetInsertionPointEnd();
    const bool consumed = Key(field, c.key);
    EXPECT_EQ(consumed, !c.shown.empty());
    EXPECT_EQ(field->GetValue(), c.shown.empty() ? c.text : c.shown);
    if (!c.shown.empty()) {
      long from = -1, to = -1;
      // The new text is selected as a whole, which is the condition for the next key press to step
      // on instead of moving the caret.
      field->GetSelection(&from, &to);
      EXPECT_EQ(from, 0);
      EXPECT_EQ(to, field->GetLastPosition());
    }
  }
  // The replace field walks the replace history.
  dlgFindandReplace* replace = Show(2);
  replace->replaceHistory.clear();
  replace->replaceHistory.Add("r1");
  replace->replaceHistory.Add("r2");
  replace->replaceWith[0]->ChangeValue("r1");
  replace->replaceWith[0]->SelectAll();
  EXPECT_TRUE(Key(replace->replaceWith[0], WXK_DOWN));
  EXPECT_EQ(replace->replaceWith[0]->GetValue(), "r2");
}

TEST_F(FindReplaceWorkTest, EnterPressesTheDefaultButtonAndControlEnterTypesALineBreak) {
  struct EnterCase {
    int page;
    int modifiers;
    FrRequest request;  // type 99: none
  };
  FrBoxAnswer yes(wxID_YES);
  for (const EnterCase& c : std::vector<EnterCase>{{0, wxMOD_NONE, {0, 1, false, 0, 0}},
                                                   {1, wxMOD_NONE, {1, 5, false, 0, 0}},
                                                   {2, wxMOD_NONE, {2, 1, false, 0, 0}},
                                                   {3, wxMOD_NONE, {3, 4, false, 0, 0}},
                                                   {0, wxMOD_CONTROL, {99, 99, false, 0, 0}},
                                                   {2, wxMOD_CONTROL, {99, 99, false, 0, 0}}}) {
    SCOPED_TRACE(c.page * 10 + c.modifiers);
    dlgFindandReplace* dialog = Show(c.page);
    // Gives an in-files button its own label back in case an earlier request left it as "Stop".
    dialog->FIFRIFStopped();
    qmTextCtrlWithUndo* field = dialog->findWhat[c.page];
    field->ChangeValue("ab");
    // Between the two letters, so that a line break typed by Ctrl+Enter shows as "a\nb" and not
    // merely as a trailing one.
    field->SetInsertionPoint(1);
    main->got.clear();
    EXPECT_TRUE(Key(field, WXK_RETURN, c.modifiers));
    // On page 2 plain Enter means Next, command 1, not Replace: the key cannot change the document
    // by accident.
    EXPECT_EQ(Last(), c.request);
    EXPECT_EQ(field->GetValue(), c.modifiers == wxMOD_CONTROL ? "a\nb" : "ab");
  }
}

TEST_F(FindReplaceWorkTest, AltAPressesTheAllButtonOfItsPageExactlyOnce) {
  struct AltCase {
    int page;
    std::vector<FrRequest> requests;
  };
  FrBoxAnswer yes(wxID_YES);
  for (const AltCase& c : std::vector<AltCase>{{0, {{0, 2, false, 0, 0}}},
                                               {1, {}},
                                               {2, {{2, 4, false, 0, 0}}},
                                               {3, {{3, 4, false, 0, 0}}}}) {
    SCOPED_TRACE(c.page);
    dlgFindandReplace* dialog = Show(c.page);
    dialog->FIFRIFStopped();
    qmtest::FocusOn(dialog->findWhat[c.page]);
    main->got.clear();
    // Through the X server, so that a mnemonic of the page would act too.
    qmtest::Run({"xdotool", "key", "alt+a"});
    qmtest::Settle(300);
    // Compares the whole list, so a second request is a failure too. The button "Replace &All" has
    // the mnemonic A itself, and without care both it and the shortcut would act on one key press.
    EXPECT_EQ(main->got, c.requests);
    // The field was empty, so an "a" in it could only be the shortcut's letter typed as text.
    EXPECT_EQ(dialog->findWhat[c.page]->GetValue().Find('a'), wxNOT_FOUND);
  }
}

TEST_F(FindReplaceWorkTest, TabFromTheFindFieldSelectsTheReplaceText) {
  dlgFindandReplace* dialog = Show(2);
  dialog->replaceWith[0]->ChangeValue("with");
  // No text is selected at the start, so a selection from 0 to 4 afterwards must come from the Tab
  // key.
  dialog->replaceWith[0]->SetInsertionPoint(0);
  qmtest::FocusOn(dialog->findWhat[2]);
  qmtest::Run({"xdotool", "key", "Tab"});
  qmtest::RunLoopUntil([&] { return wxWindow::FindFocus() == dialog->replaceWith[0]; },
                       std::chrono::milliseconds(2000));
  EXPECT_EQ(wxWindow::FindFocus(), dialog->replaceWith[0]);
  long from = -1, to = -1;
  dialog->replaceWith[0]->GetSelection(&from, &to);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 4);
  // The find field has several lines, and such a control would normally take Tab as a character.
  EXPECT_EQ(dialog->findWhat[2]->GetValue().Find('\t'), wxNOT_FOUND);
  EXPECT_EQ(dialog->replaceWith[0]->GetValue(), "with");
}

TEST_F(FindReplaceWorkTest, WhereChoicesEnableTheirControls) {
  dlgFindandReplace* dialog = Show(1);
  // Selecting an entry from code sends no event, so the one that a user's choice would cause is
  // built by hand.
  auto choose = [&](wxChoice* choice, const wxString& item) {
    choice->SetSelection(choice->FindString(item));
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetEventObject(choice);
    chosen.SetInt(choice->GetSelection());
    choice->GetEventHandler()->ProcessEvent(chosen);
  };
  struct WhereCase {
    wxString item;
    bool listed, onDisk;
  };
  for (const WhereCase& c : std::vector<WhereCase>{{"All open files", false, false},
                                                   {"Favorite files", false, true},
                                                   {"Files listed", true, true}}) {
    SCOPED_TRACE(c.item);
    // Activation has removed this entry, as there are no favourite files. It is added back with
    // its code 3 as client data, which is what the dialog reads to know the choice.
    if (dialog->fifWhere->FindString(c.item) == wxNOT_FOUND) dialog->fifWhere->Append(c.item, reinterpret_cast<void*>(3));
    // The encoding list also depends on this box. With the box on, the where choice is all that
    // decides whether the list is enabled.
    dialog->fifUseEncoding->SetValue(true);
    choose(dialog->fifWhere, c.item);
    for (wxWindow* w : std::vector<wxWindow*>{dialog->fifFileType, dialog->fifDirectory, dialog->fifBrowse})
      EXPECT_EQ(w->IsEnabled(), c.listed);
    for (wxWindow* w : std::vector<wxWindow*>{dialog->fifRecursive, dialog->fifUnicode, dialog->fifUseEncoding,
                                              dialog->fifIgnoreHidden, dialog->fifIgnoreDirectories,
                                              dialog->fifIgnoreFiles, dialog->fifEncoding})
      EXPECT_EQ(w->IsEnabled(), c.onDisk);
  }
  EXPECT_TRUE(dialog->modified);  // the in-files where lists go on to the modified flag

  // The Find page: "Selected text" disables the two boxes the driver asks about.
  dlgFindandReplace* find = Show(0);
  // Cleared so that the check below proves that the choice itself marks the dialog.
  find->modified = false;
  choose(find->findWhere, "Selected text");
  EXPECT_FALSE(find->findHighlightAll->IsEnabled());
  EXPECT_FALSE(find->findListLines->IsEnabled());
  EXPECT_FALSE(find->HighlightAllEnabled());
  EXPECT_FALSE(find->ListLinesEnabled());
  EXPECT_EQ(qmConfig::Instance()->frFindWhere, 1);
  // Stored at once, and another range is another search: the next request does not continue
  // the last one over the whole document.
  EXPECT_TRUE(find->modified);
  choose(find->findWhere, "Current document");
  EXPECT_TRUE(find->HighlightAllEnabled());
  // The Replace page's column fields stay enabled whatever its column box says.
  find->replaceSearchColumn->SetValue(false);
  find->EnableWindows();
  EXPECT_TRUE(find->replaceColumnFrom->IsEnabled());
  EXPECT_FALSE(find->findColumnFrom->IsEnabled());
}

TEST_F(FindReplaceWorkTest, OptionBoxesStoreThemselvesOthersMarkTheDialogModified) {
  dlgFindandReplace* dialog = Show(0);
  // Setting a box from code sends no event, so the click is imitated: first the new value, then
  // the event that carries it.
  auto click = [&](wxCheckBox* box) {
    box->SetValue(!box->GetValue());
    wxCommandEvent clicked(wxEVT_CHECKBOX, box->GetId());
    clicked.SetEventObject(box);
    clicked.SetInt(box->GetValue());
    box->GetEventHandler()->ProcessEvent(clicked);
  };
  qmConfig* config = qmConfig::Instance();
  struct StoreCase {
    wxCheckBox* box;
    bool qmConfig::*setting;
  };
  for (const StoreCase& c : std::vector<StoreCase>{{dialog->findMatchCase, &qmConfig::frFindMatchCase},
                                                   {dialog->findWholeWord, &qmConfig::frFindWholeWords},
                                                   {dialog->findHighlightAll, &qmConfig::frFindHighlightAll},
                                                   {dialog->findListLines, &qmConfig::frFindListLines},
                                                   {dialog->findCloseAfter, &qmConfig::frFindCloseAfter},
                                                   {dialog->findSearchColumn, &qmConfig::frFindColumnSearch},
                                                   {dialog->findUseRegex, &qmConfig::frFindUseRegex},
                                                   {dialog->replaceCloseAfter, &qmConfig::frReplaceCloseAfter}}) {
    SCOPED_TRACE(c.box->GetLabel());
    dialog->modified = false;
    click(c.box);
    EXPECT_EQ(config->*c.setting, c.box->GetValue());
    EXPECT_FALSE(dialog->modified);
  }
  // Both follow from the loop: it switched the column search and the expression box on, and their
  // handlers had to enable the dependent fields at once.
  EXPECT_TRUE(dialog->findColumnFrom->IsEnabled());  // the column box on enables its fields
  EXPECT_TRUE(dialog->findRegex->IsEnabled());
  dialog->modified = false;
  click(dialog->replacePreserveCase);
  EXPECT_TRUE(dialog->modified);
  EXPECT_FALSE(config->frReplacePreserveCase);  // stored with the next request
}

TEST_F(FindReplaceWorkTest, WhereListsFollowTheProjectAndTheFavouriteFiles) {
  dlgFindandReplace* dialog = Show(1);
  qmConfig* config = qmConfig::Instance();
  const wxArrayString saved = config->filesFavoriteFiles;
  auto activate = [&] {
    wxActivateEvent activated(wxEVT_ACTIVATE, true, dialog->GetId());
    activated.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(activated);
  };
  // No project is open here; the favourite files decide the other entry.
  dialog->fifWhere->SetSelection(dialog->fifWhere->FindString("Project files"));
  config->filesFavoriteFiles.clear();
  activate();
  for (wxChoice* where : {dialog->fifWhere, dialog->rifWhere}) {
    EXPECT_EQ(where->FindString("Project files"), wxNOT_FOUND);
    EXPECT_EQ(where->FindString("Favorite files"), wxNOT_FOUND);
  }
  EXPECT_EQ(dialog->fifWhere->GetSelection(), wxNOT_FOUND);
  EXPECT_TRUE(dialog->fifFileType->IsEnabled());  // no selection counts as files listed
  config->filesFavoriteFiles.Add("/etc/hostname");
  activate();
  // A second activation with the same favourites must not append the entry again.
  activate();
  for (wxChoice* where : {dialog->fifWhere, dialog->rifWhere}) {
    const int index = where->FindString("Favorite files");
    ASSERT_EQ(index, static_cast<int>(where->GetCount()) - 1);  // appended once, at the end
    // The entry's code travels as client data, so it stays 3 whatever position the entry has in
    // the list.
    EXPECT_EQ(reinterpret_cast<intptr_t>(where->GetClientData(index)), 3);
  }
  config->filesFavoriteFiles = saved;
}

TEST_F(FindReplaceWorkTest, PerlIsRemovedOnceAndPutBackInCapitals) {
  dlgFindandReplace* dialog = Show(0);
  const unsigned count = dialog->findRegex->GetCount();
  dialog->DoPerlOptionRemoval();
  // A removal that just deleted the first entry would take "Unix" away on the second call; the
  // offset records that "Perl" has gone already.
  dialog->DoPerlOptionRemoval();
  EXPECT_EQ(dialog->GetRegexOffset(), 1);
  for (wxChoice* list : {dialog->findRegex, dialog->fifRegex, dialog->replaceRegex, dialog->rifRegex}) {
    EXPECT_EQ(list->GetCount(), count - 1);
    EXPECT_EQ(list->FindString("Perl"), wxNOT_FOUND);
  }
  dialog->DoPerlOptionPutBack();
  dialog->DoPerlOptionPutBack();
  EXPECT_EQ(dialog->GetRegexOffset(), 0);
  for (wxChoice* list : {dialog->findRegex, dialog->fifRegex, dialog->replaceRegex, dialog->rifRegex}) {
    EXPECT_EQ(list->GetCount(), count);
    EXPECT_EQ(list->GetString(0), "PERL");
    EXPECT_EQ(list->GetSelection(), 0);
  }
}

TEST_F(FindReplaceWorkTest, TheDriverAsksTheDialogThroughTheMainWindowsHost) {
  qmFindHostWindow host(main);
  // Selects "Selected text" in the settings, which rules out highlighting. Without a dialog the
  // host has to work this out from the settings alone.
  qmConfig::Instance()->frFindWhere = 1;
  EXPECT_FALSE(host.HighlightAllEnabled());  // no dialog: what a new one would show
  EXPECT_FALSE(host.FindDialogShown());
  dlgFindandReplace* dialog = Show(0);
  EXPECT_TRUE(host.FindDialogShown());
  EXPECT_FALSE(host.ListLinesEnabled());
  dialog->findWhere->SetSelection(0);
  // The selection above was changed without an event, so the enabled states have to be brought up
  // to date by hand.
  dialog->EnableWindows();
  EXPECT_TRUE(host.HighlightAllEnabled());
  EXPECT_TRUE(host.ListLinesEnabled());
  host.CloseFindDialog();
  qmtest::Settle(100);
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(dlgFindandReplace::Existing(), dialog);
}

// ---- the favourites editor ----

namespace {

// Drives the editor without showing it, so no modal loop is needed and each button is an ordinary
// call.
class FrFavoritesEditorTest : public FindReplaceDialogTest {
 protected:
  // The editor in `mode` over the given favourites, initialised as when shown.
  std::unique_ptr<FRFavorites> Open(int mode, const std::vector<wxString>& titles, const std::vector<wxString>& contents) {
    qmConfig* config = qmConfig::Instance();
    wxArrayString& t = mode == 1 ? config->replaceFavoritesTitles : config->findFavoritesTitles;
    wxArrayString& c = mode == 1 ? config->replaceFavorites : config->findFavorites;
    t.clear();
    c.clear();
    for (const wxString& s : titles) t.Add(s);
    for (const wxString& s : contents) c.Add(s);
    auto editor = std::make_unique<FRFavorites>(nullptr);
    // Mode 1 edits the replace favourites and any other the find favourites. The settings and the
    // mode must both be in place before the init event, which is what fills the list.
    editor->SetMode(mode);
    wxInitDialogEvent init(editor->GetId());
    editor->GetEventHandler()->ProcessEvent(init);
    return editor;
  }
  static void Button(FRFavorites& editor, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    editor.GetEventHandler()->ProcessEvent(click);
  }
  static std::vector<wxString> Column(FRFavorites& editor, int column) {
    std::vector<wxString> out;
    for (long i = 0; i < editor.list->GetItemCount(); ++i) out.push_back(editor.list->GetItemText(i, column));
    return out;
  }
  static std::vector<wxString> Strings(const wxArrayString& a) { return std::vector<wxString>(a.begin(), a.end()); }
};

}  // namespace

// An edit lives in the fields until the selection leaves the row, and is then written back to it.
// The title field shows the real title, so row 2 shows an empty one, while the list shows "(no
// title)" for it.
TEST_F(FrFavoritesEditorTest, ShortTitlesArrayShowsNoTitleAndEditsStayAcrossSelection) {
  auto editor = Open(0, {"first"}, {"one", "two", "three"});
  EXPECT_EQ(Column(*editor, 0), (std::vector<wxString>{"first", "(no title)", "(no title)"}));
  EXPECT_EQ(Column(*editor, 1), (std::vector<wxString>{"one", "two", "three"}));
  EXPECT_EQ(editor->LastSelected(), 0);
  EXPECT_EQ(editor->titleField->GetValue(), "first");
  EXPECT_FALSE(editor->moveUpButton->IsEnabled());
  EXPECT_TRUE(editor->moveDownButton->IsEnabled());
  // Edit row 0, select row 2, come back: the edit is kept; a cleared title becomes "(no title)".
  editor->titleField->SetValue("");
  editor->contentsField->SetValue("uno");
  editor->SelectRow(2);
  EXPECT_EQ(editor->titleField->GetValue(), "");
  EXPECT_FALSE(editor->moveDownButton->IsEnabled());
  editor->SelectRow(0);
  EXPECT_EQ(editor->titleField->GetValue(), "(no title)");
  EXPECT_EQ(editor->contentsField->GetValue(), "uno");
  Button(*editor, FRFavorites::ID_MOVE_UP);  // the first row cannot move up
  EXPECT_EQ(Column(*editor, 1), (std::vector<wxString>{"uno", "two", "three"}));
  Button(*editor, FRFavorites::ID_MOVE_DOWN);
  EXPECT_EQ(Column(*editor, 1), (std::vector<wxString>{"two", "uno", "three"}));
  // The selection moves with the entry, so pressing the button again would carry the same entry
  // further down.
  EXPECT_EQ(editor->LastSelected(), 1);
  Button(*editor, wxID_OK);
  const qmConfig* config = qmConfig::Instance();
  EXPECT_EQ(Strings(config->findFavorites), (std::vector<wxString>{"two", "uno", "three"}));
  // Row "three" was left once with its title field empty: stored as "(no title)" too.
  EXPECT_EQ(Strings(config->findFavoritesTitles), (std::vector<wxString>{"", "(no title)", "(no title)"}));
}

TEST_F(FrFavoritesEditorTest, AnEntryAddedWithoutTitleShowsNoTitleButKeepsItEmpty) {
  auto editor = Open(1, {"t"}, {"c"});
  editor->AddEntry("", "added");
  EXPECT_EQ(Column(*editor, 0), (std::vector<wxString>{"t", "(no title)"}));
  ASSERT_EQ(editor->Entries().size(), 2u);
  EXPECT_EQ(editor->Entries()[1].title, "");
  EXPECT_EQ(editor->LastSelected(), 1);
  // Storing the selected row again writes the shown title.
  editor->SelectRow(0);
  // Leaving the row writes back what it shows, so the entry's empty title is replaced although the
  // user typed nothing.
  EXPECT_EQ(editor->Entries()[1].title, "(no title)");
  EXPECT_EQ(Strings(qmConfig::Instance()->replaceFavorites), (std::vector<wxString>{"c"}));  // not before OK
}

TEST_F(FrFavoritesEditorTest, DeletingTheOnlyEntryLeavesEmptyEditableFields) {
  auto editor = Open(0, {"t"}, {"only"});
  Button(*editor, FRFavorites::ID_DELETE);
  EXPECT_EQ(editor->list->GetItemCount(), 0);
  EXPECT_EQ(editor->titleField->GetValue(), "");
  EXPECT_EQ(editor->contentsField->GetValue(), "");
  EXPECT_TRUE(editor->titleField->IsEnabled());
  EXPECT_TRUE(editor->contentsField->IsEnabled());
  EXPECT_FALSE(editor->deleteButton->IsEnabled());
  // With no row selected the button must do nothing; the event reaches the handler even though the
  // button is disabled.
  Button(*editor, FRFavorites::ID_DELETE);  // nothing left to delete
  Button(*editor, wxID_OK);
  EXPECT_TRUE(qmConfig::Instance()->findFavorites.empty());
  EXPECT_TRUE(qmConfig::Instance()->findFavoritesTitles.empty());
}

TEST_F(FrFavoritesEditorTest, DeleteSelectsThePreviousRowAndDropsTheDeletedEdits) {
  auto editor = Open(0, {"a", "b", "c"}, {"1", "2", "3"});
  editor->SelectRow(1);
  editor->contentsField->SetValue("edited");
  Button(*editor, FRFavorites::ID_DELETE);
  EXPECT_EQ(Column(*editor, 1), (std::vector<wxString>{"1", "3"}));
  // Deleting moves the selection to row 0. The text "edited" must not be written back on the way:
  // it belonged to the deleted row and would overwrite one of those that remain.
  EXPECT_EQ(editor->LastSelected(), 0);
  EXPECT_EQ(editor->contentsField->GetValue(), "1");
  Button(*editor, FRFavorites::ID_DELETE);  // the first row: row 0 of the rest
  EXPECT_EQ(Column(*editor, 1), (std::vector<wxString>{"3"}));
  EXPECT_EQ(editor->contentsField->GetValue(), "3");
}

TEST_F(FrFavoritesEditorTest, CancelLeavesTheSettings) {
  auto editor = Open(0, {"a", "b"}, {"1", "2"});
  editor->AddEntry("n", "new");
  Button(*editor, FRFavorites::ID_MOVE_UP);
  editor->SelectRow(0);
  Button(*editor, FRFavorites::ID_DELETE);
  Button(*editor, wxID_CANCEL);
  // The editor works on its own entries, so adding, moving and deleting do not touch the settings
  // until OK is pressed.
  EXPECT_EQ(Strings(qmConfig::Instance()->findFavorites), (std::vector<wxString>{"1", "2"}));
  EXPECT_EQ(Strings(qmConfig::Instance()->findFavoritesTitles), (std::vector<wxString>{"a", "b"}));
}

TEST_F(FrFavoritesEditorTest, NewFavoriteRefusesEmptyContents) {
  NewFavorite ask(nullptr);
  ask.titleField->SetValue("");
  {
    // Answers the complaint about the empty contents; the hook counts it and keeps its text, so
    // the box itself never opens.
    FrBoxAnswer ok(wxID_OK);
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    ask.GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(ok.asked, 1);
    EXPECT_EQ(ok.lastText, "Favorite's contents cannot be empty");
    EXPECT_FALSE(ask.IsModal());
  }
  ask.contentsField->SetValue("x");
  EXPECT_EQ(ask.GetContents(), "x");
  // An empty title is accepted, unlike empty contents.
  EXPECT_EQ(ask.GetTitle(), "");
}

TEST_F(FrFavoritesEditorTest, TheFindDialogsEditItemOpensTheEditorAndReloadsItsList) {
  dlgFindandReplace* dialog = Show(0);
  qmConfig* config = qmConfig::Instance();
  // Added after the dialog was opened, so its own list does not have the entry yet. It can get
  // there only by reading the settings again after the editor.
  config->findFavorites.Add("kept");
  config->findFavoritesTitles.Add("k");
  // The editor answers OK at once: the dialog's favourites are read from the settings again.
  class EditorOk : public wxModalDialogHook {
   public:
    EditorOk() { Register(); }
    ~EditorOk() override { Unregister(); }
    wxString title;
    int mode = -1;

   protected:
    int Enter(wxDialog* dialog) override {
      title = dialog->GetTitle();
      if (auto* editor = dynamic_cast<FRFavorites*>(dialog)) {
        // The hook runs before the editor is shown, so the init event that fills its list has not
        // been sent and must be sent here.
        wxInitDialogEvent init(editor->GetId());
        editor->GetEventHandler()->ProcessEvent(init);
        // Holds the number of entries the editor loaded. One means it read "kept" from the
        // settings.
        mode = static_cast<int>(editor->Entries().size());
        editor->AddEntry("t2", "added");
        // OK stores the entries in the settings before the hook returns, so the dialog finds them
        // there when it reloads.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        editor->GetEventHandler()->ProcessEvent(ok);
      }
      return wxID_OK;
    }
    void Exit(wxDialog*) override {}
  } hook;
  FrMenu(dialog, dlgFindandReplace::ID_FIND_FAVORITES_MENU + 1);
  EXPECT_EQ(hook.title, "Edit Find/Replace Favorites");
  EXPECT_EQ(hook.mode, 1);
  EXPECT_EQ(Strings(dialog->findFavorites), (std::vector<wxString>{"kept", "added"}));
}

TEST_F(FindReplaceMainWindowTest, AllOpenFilesListsEveryDocumentAndTheRunGivesTheLabelBack) {
  ASSERT_TRUE(Open());
  const std::string dir = qmtest::MakeTempDir("fr-open");
  const std::vector<std::string> names = {"one.txt", "two.c", "three.h"};
  for (const std::string& name : names)
    ASSERT_NE(qmtest::OpenEditorFile(*manager, dir, name, "alpha " + name + "\n"), nullptr);
  // Pairs of a working file, which is what the search reads, and the document it stands for, which
  // is what the user knows.
  AllOpenFiles files;
  dlgFindandReplace::FillOpenFiles(files);
  ASSERT_EQ(files.size(), names.size());
  std::set<std::string> documents;
  for (const auto& [working, document] : files) {
    documents.insert(document.ToStdString());
    // The working file holds the document's text: the search reads it.
    const std::string name = wxFileName(document).GetFullName().ToStdString();
    EXPECT_EQ(qmtest::ReadFile(working.ToStdString()), "alpha " + name + "\n");
  }
  // Compared as sets, so the test does not depend on the order in which the editors are listed.
  EXPECT_EQ(documents, (std::set<std::string>{dir + "/one.txt", dir + "/two.c", dir + "/three.h"}));

  // A find in the open files through the real main window: "Stop" while it runs, "&Find" again
  // once the main window learns that its thread ended.
  wxCommandEvent command(wxEVT_MENU, ID_FIND_IN_FILES);
  frame->GetEventHandler()->ProcessEvent(command);
  qmtest::Settle(200);
  dlgFindandReplace* dialog = dlgFindandReplace::Existing();
  ASSERT_NE(dialog, nullptr);
  const wxString label = dialog->fifFind->GetLabel();
  dialog->findWhat[1]->SetValue("alpha");
  dialog->fifWhere->SetSelection(dialog->fifWhere->FindString("All open files"));
  wxCommandEvent click(wxEVT_BUTTON, dlgFindandReplace::ID_FIF_FIND);
  dialog->GetEventHandler()->ProcessEvent(click);
  // The end of the thread is reported through the event loop, which does not run between the click
  // and this check, so even a very fast search still shows "Stop" here.
  EXPECT_EQ(dialog->fifFind->GetLabel(), "Stop");  // a thread runs: only its end gives the label back
  EXPECT_EQ(qmConfig::Instance()->frFIFWhere, 2);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return dialog->fifFind->GetLabel() == label; },
                                   std::chrono::milliseconds(10000)));
}
