// The output window's notebook on the real main window: its two output pages and the transfer
// queue page, where writes, clears and reads go, the output menu, jumping from a row to its
// file and line, and the output pane coming up for a write when it was closed or auto-hidden.
// Then the file-backed output list: its two files byte for byte, 100,000 rows, emptying, and
// damaged files.
#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/bookctrl.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmListBox.h"
#include "qmListCtrlVirtual.h"
#include "qmMain.h"
#include "qmMainLayout.h"
#include "qmOutputNotebook.h"
#include "qmView.h"

namespace {

class MainOutputNotebook : public qmtest::MainWindowFixture {
 protected:
  std::string dir;
  std::vector<std::vector<wxString>> menus;  // the labels of each output menu shown

  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("outbook");
    ASSERT_NE(Open(), nullptr);
    frame->SetMenuPopup([this](wxWindow*, wxMenu& menu, const wxPoint&) {
      std::vector<wxString> labels;
      for (wxMenuItem* item : menu.GetMenuItems()) labels.push_back(item->GetItemLabelText());
      menus.push_back(labels);
    });
    notebook = frame->GetOutputNotebook();
    ASSERT_NE(notebook, nullptr);
  }
  void TearDown() override {
    if (frame) frame->SetMenuPopup(nullptr);
    qmOutputNotebook::lastIndex = 0;
    MainWindowFixture::TearDown();
  }
  qmListBox* Page(size_t i) { return dynamic_cast<qmListBox*>(notebook->GetPage(i)); }
  std::vector<std::string> Rows(size_t i) {
    std::vector<std::string> rows;
    for (size_t r = 0; r < Page(i)->GetCount(); ++r) rows.push_back(Page(i)->GetString(r).utf8_string());
    return rows;
  }
  void Select(qmListBox* page, std::initializer_list<long> rows) {
    page->FlushRows();
    for (long r = 0; r < page->GetItemCount(); ++r) page->SetItemState(r, 0, wxLIST_STATE_SELECTED);
    for (long r : rows) page->SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  }
  // Whether a person sees the output pane: docked and shown, or slid out of its edge bar.
  bool OutputSeen() {
    qmtest::Settle(100);
    wxWindow* window = frame->GetPaneWindow(IDS_OUTPUT_WINDOW_ID);
    return window && window->IsShownOnScreen();
  }

  qmOutputNotebook* notebook = nullptr;
};

TEST_F(MainOutputNotebook, TwoOutputPagesAndTheTransferQueue) {
  ASSERT_EQ(notebook->GetPageCount(), 3u);
  const struct {
    const char* title;
    int id;
  } pages[] = {{"1", 20005}, {"2", 20006}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(pages[i].title);
    ASSERT_NE(Page(i), nullptr);
    EXPECT_EQ(notebook->GetPageText(i), pages[i].title);
    EXPECT_EQ(Page(i)->GetId(), pages[i].id);
    EXPECT_EQ(Page(i)->GetColumnCount(), 1);
    EXPECT_EQ(Page(i)->GetColumnWidth(0), 5000);
  }
  EXPECT_EQ(notebook->GetPageText(2), "Remote Transfers");
  EXPECT_EQ(Page(2), nullptr) << "the queue page is no output page";
  EXPECT_EQ(notebook->GetSelection(), 0);
  EXPECT_STREQ(notebook->GetClassInfo()->GetClassName(), L"qmOutputNotebook");
  EXPECT_TRUE(notebook->IsKindOf(wxCLASSINFO(wxBookCtrlBase)));
  EXPECT_EQ(frame->GetPaneWindow(IDS_OUTPUT_WINDOW_ID), notebook->GetParent());
}

// Output goes to page "1" until "2" is selected; "Remote Transfers" selected after either
// leaves the output on the page selected last. Clear, count and reads follow the same page.
TEST_F(MainOutputNotebook, OutputGoesToTheOutputPageSelectedLast) {
  frame->WriteToOutput("one\r\ntwo");
  EXPECT_EQ(Rows(0), (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(Rows(1).empty());
  EXPECT_EQ(notebook->Write("three", nullptr), 2) << "the index of the last row";

  notebook->SetSelection(1);
  frame->WriteToOutput("second a");
  notebook->SetSelection(2);
  frame->WriteToOutput("second b");
  EXPECT_EQ(Rows(1), (std::vector<std::string>{"second a", "second b"}));
  EXPECT_EQ(Rows(0).size(), 3u);
  EXPECT_EQ(notebook->GetCurrentOutputWindow(), Page(1));
  EXPECT_EQ(notebook->GetCount(), 2);
  EXPECT_EQ(notebook->GetString(1), "second b");
  EXPECT_EQ(frame->GetOutputPage(), Page(1));
  // Clearing empties the current output page only.
  frame->ClearOutputWindow();
  EXPECT_EQ(notebook->GetCount(), 0);
  EXPECT_EQ(Rows(0).size(), 3u);

  // Back on "1", through the queue page again.
  notebook->SetSelection(0);
  notebook->SetSelection(2);
  notebook->Clear();
  EXPECT_TRUE(Rows(0).empty());
  frame->WriteToOutput("first again");
  EXPECT_EQ(Rows(0), (std::vector<std::string>{"first again"}));
  EXPECT_TRUE(Rows(1).empty());
}

TEST_F(MainOutputNotebook, SelectionAndTheOutputMenu) {
  // An empty page opens no menu.
  frame->HandleOutputWinRClick();
  EXPECT_TRUE(menus.empty());
  for (int i = 0; i < 10; ++i) frame->WriteToOutput(wxString::Format("row %d", i));
  Select(Page(0), {});
  EXPECT_EQ(notebook->GetStringSelection(), "");
  frame->HandleOutputWinRClick();
  Select(Page(0), {7, 3});
  EXPECT_EQ(notebook->GetStringSelection(), "row 3");
  wxArrayString selected;
  Page(0)->GetSelectedListItem(selected);
  EXPECT_EQ(std::vector<wxString>(selected.begin(), selected.end()), (std::vector<wxString>{"row 3", "row 7"}));
  frame->HandleOutputWinRClick();
  // The page itself asks for the menu when a row is right-clicked.
  wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, Page(0)->GetId());
  click.SetEventObject(Page(0));
  Page(0)->GetEventHandler()->ProcessEvent(click);
  const std::vector<wxString> withoutSelection = {"Copy To Clipboard", "Clear Output"};
  const std::vector<wxString> withSelection = {"Copy To Clipboard", "Copy Selected Line To Clipboard", "Clear Output"};
  EXPECT_EQ(menus, (std::vector<std::vector<wxString>>{withoutSelection, withSelection, withSelection}));
}

// Activating a row that keeps a record opens its file (once) at the start of the record's line.
// A write of several lines gives its record to each of them: activating any row of it goes to
// the record's file and line; a record not kept gives none of them anything to go to.
TEST_F(MainOutputNotebook, ActivatingARowWithARecordOpensItsFileAtItsLine) {
  const std::string path = dir + "/GPL-3";
  qmtest::WriteFile(path, qmtest::ReadFile("/usr/share/common-licenses/GPL-3"));
  struct Case {
    const char* what;
    int64_t line;
    uint32_t flags;
    long long caretLine;  // 0-based; -1: nothing opens
  } cases[] = {
      {"a record not kept", 12, 0x1001, -1},
      {"line 12", 12, 0x1009, 11},
      {"line 1", 1, 0x0008, 0},
      {"line 40, the file already open", 40, 0x0008, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    notebook->Clear();
    auto* record = new OUTWINSTRUCT;
    record->file = wxString::FromUTF8(path);
    record->line = c.line;
    record->flags = c.flags;
    frame->WriteToOutput("GPL-3: a line\r\nits second row\nand its third", record);
    ASSERT_EQ(notebook->GetCount(), 3);
    for (long row = 0; row < 3; ++row) {
      SCOPED_TRACE("row " + std::to_string(row));
      // The caret starts elsewhere, so that each jump is seen to move it.
      auto* open = dynamic_cast<qmDocument*>(manager->GetDocumentByPath(wxString::FromUTF8(path), 2));
      if (auto* view = open ? dynamic_cast<qmView*>(open->GetFirstView()) : nullptr)
        view->GoToLineCol(100, 3, false, false, true);
      Select(Page(0), {row});
      wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, Page(0)->GetId());
      activate.SetEventObject(Page(0));
      Page(0)->GetEventHandler()->ProcessEvent(activate);
      qmtest::Settle(200);
      auto* doc = dynamic_cast<qmDocument*>(manager->GetDocumentByPath(wxString::FromUTF8(path), 2));
      if (c.caretLine < 0) {
        EXPECT_EQ(doc, nullptr);
        continue;
      }
      ASSERT_NE(doc, nullptr);
      EXPECT_EQ(manager->GetDocumentsVector().size(), 1u);
      auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
      ASSERT_NE(view, nullptr);
      EXPECT_EQ(view->GetLineNumberOnPane(view->GetActivePaneId()), c.caretLine);
      EXPECT_EQ(view->GetColumnNumberOnPane(view->GetActivePaneId()), 0);
    }
  }
}

// The rows of "ActiveOut", read at every write: on, a line is shown cut to its first 256
// characters; off, whole. Either way every character is shown as written, whatever its script,
// and the line itself (what is read back and copied) stays whole.
TEST_F(MainOutputNotebook, ActiveOutCutsOnlyTheShownRow) {
  // A long line nobody here wrote: the licence's text in one line.
  wxString licence = wxString::FromUTF8(qmtest::ReadFile("/usr/share/common-licenses/GPL-3"));
  licence.Replace("\n", " ");
  const wxString cjk = wxString::FromUTF8("出力ウィンドウ/日本語のファイル.h(12): 検索した行");
  const wxString longCjk = cjk + " " + licence.Left(300);
  const struct {
    const char* what;
    wxString line;
    size_t shownWhenOn;  // characters shown with "ActiveOut" on
  } rows[] = {
      {"a short line", "GPL-3(1): GNU GENERAL PUBLIC LICENSE", 36},
      {"300 characters", licence.Left(300), 256},
      {"exactly 256", licence.Left(256), 256},
      {"U+0400 and U+0401", wxString::FromUTF8("Ѐ Ёлка: строка"), 14},
      {"CJK", cjk, cjk.length()},
      {"CJK, long", longCjk, 256},
  };
  for (const bool active : {true, false}) {
    SCOPED_TRACE(active ? "ActiveOut on" : "ActiveOut off");
    qmConfig::Instance()->activeOut = active;
    notebook->Clear();
    for (const auto& row : rows) frame->WriteToOutput(row.line);
    Page(0)->FlushRows();
    ASSERT_EQ(notebook->GetCount(), static_cast<int>(std::size(rows)));
    wxString whole;
    for (size_t i = 0; i < std::size(rows); ++i) {
      SCOPED_TRACE(rows[i].what);
      const long row = static_cast<long>(i);
      const wxString shown = Page(0)->GetItemText(row);
      EXPECT_EQ(shown, active ? rows[i].line.Left(rows[i].shownWhenOn) : rows[i].line);
      EXPECT_EQ(notebook->GetString(static_cast<uint32_t>(i)), rows[i].line);
      whole += rows[i].line + "\r\n";
    }
    // Copying takes the whole lines, the selected ones as well.
    frame->SetActiveClipboard(1);
    frame->OnOutputWinCopy();
    wxString got;
    ASSERT_TRUE(frame->GetClipboardData(got));
    EXPECT_EQ(got, whole);
    Select(Page(0), {1, 5});
    frame->OnOutputWinSelectedCopy();
    ASSERT_TRUE(frame->GetClipboardData(got));
    EXPECT_EQ(got, rows[1].line + "\n" + rows[5].line);
    frame->SetActiveClipboard(0);
  }
  // A row keeps the setting it was written under.
  qmConfig::Instance()->activeOut = true;
  notebook->Clear();
  frame->WriteToOutput(licence.Left(300));
  qmConfig::Instance()->activeOut = false;
  frame->WriteToOutput(licence.Left(300));
  Page(0)->FlushRows();
  EXPECT_EQ(Page(0)->GetItemText(0).length(), 256u);
  EXPECT_EQ(Page(0)->GetItemText(1).length(), 300u);
  qmConfig::Instance()->activeOut = true;
  EXPECT_EQ(Page(0)->GetItemText(1).length(), 300u);

  // A found line shown cut, in a file of a CJK name, still opens its file at its line.
  const std::string path = dir + "/出力ウィンドウ.h";
  qmtest::WriteFile(path, qmtest::ReadFile("/usr/include/stdio.h"));
  notebook->Clear();
  auto* record = new OUTWINSTRUCT;
  record->file = wxString::FromUTF8(path);
  record->line = 30;
  record->flags = 0x1009;
  const wxString found = record->file + "(30): " + licence.Left(300);
  record->text = found;
  frame->WriteToOutput(found, record);
  Page(0)->FlushRows();
  EXPECT_EQ(Page(0)->GetItemText(0), found.Left(256));
  EXPECT_EQ(notebook->GetString(0), found);
  Select(Page(0), {0});
  wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, Page(0)->GetId());
  activate.SetEventObject(Page(0));
  Page(0)->GetEventHandler()->ProcessEvent(activate);
  qmtest::Settle(200);
  auto* doc = dynamic_cast<qmDocument*>(manager->GetDocumentByPath(wxString::FromUTF8(path), 2));
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetLineNumberOnPane(view->GetActivePaneId()), 29);
}

// With "ActiveOut" off a row of megabytes is laid out only as far as its column reaches: what
// it shows is the line's start, cut between characters, while the line itself stays whole.
// Painting it takes what a short row takes, not the time of laying out the whole line.
TEST_F(MainOutputNotebook, ARowOfMegabytesIsShownAsFarAsItsColumn) {
  // Five megabytes of headers nobody here wrote, in one line; and the same with characters
  // of three and four bytes in it, so that cuts fall inside them.
  std::string headers;
  for (const char* name : {"/usr/include/stdio.h", "/usr/include/stdlib.h", "/usr/include/string.h"})
    headers += qmtest::ReadFile(name);
  std::replace(headers.begin(), headers.end(), '\n', ' ');
  std::replace(headers.begin(), headers.end(), '\r', ' ');
  const auto fill = [&](const std::string& with) {
    std::string line;
    while (line.size() < 5u << 20) line += with;
    return wxString::FromUTF8(line);
  };
  const struct {
    const char* what;
    wxString line;
  } rows[] = {
      {"ASCII", fill(headers)},
      {"three-byte characters", fill("\xe6\xa4\x9c\xe7\xb4\xa2 " + headers.substr(0, 997))},
      {"four-byte characters", fill("\xf0\x9f\x98\x80x" + headers.substr(0, 1000))},
  };
  const size_t most = Page(0)->ShownCharsMost();
  EXPECT_GE(most, 5000u);
  EXPECT_LT(most, 100000u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    qmConfig::Instance()->activeOut = false;
    notebook->Clear();
    frame->WriteToOutput("a short row");
    frame->WriteToOutput(row.line);
    Page(0)->FlushRows();
    qmtest::Settle(50);
    EXPECT_EQ(Page(0)->GetItemText(1), row.line.Left(most));
    EXPECT_EQ(notebook->GetString(1), row.line);
    // The paint of the rows (the long one among them) against that of the short row alone.
    const auto paint = [&] {
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < 5; ++i) {
        Page(0)->Refresh();
        Page(0)->Update();
      }
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 5;
    };
    const double withLong = paint();
    notebook->Clear();
    frame->WriteToOutput("a short row");
    Page(0)->FlushRows();
    qmtest::Settle(50);
    const double shortOnly = paint();
    std::printf("%s: a paint with the row of %zu characters %.2f ms, without it %.2f ms\n", row.what,
                row.line.length(), withLong, shortOnly);
    EXPECT_LT(withLong, shortOnly + 100.0);
  }
  qmConfig::Instance()->activeOut = true;
}

// With "ActiveOut" on the list follows each new row; off, it stays where it is, also below the
// last row written while it was on.
TEST_F(MainOutputNotebook, ActiveOutScrollsToTheNewRow) {
  frame->WriteToOutput("shows the pane");
  Page(0)->FlushRows();
  qmtest::Settle(100);
  const long perPage = Page(0)->GetCountPerPage();
  ASSERT_GT(perPage, 2);
  ASSERT_LT(perPage, 150);
  auto shows = [&](long row) {
    const long top = Page(0)->GetTopItem();
    return top <= row && row < top + Page(0)->GetCountPerPage();
  };
  const struct {
    const char* what;
    std::vector<bool> writes;  // the setting for each run of 150 rows written
    long top;                  // -1: the last row written while on is shown
    long shown;
  } cases[] = {
      {"on", {true}, -1, 149},
      {"off", {false}, 0, 0},
      {"on, then off", {true, false}, -1, 149},
      {"off, then on", {false, true}, -1, 299},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    notebook->Clear();
    qmtest::Settle(20);
    long row = 0;
    for (const bool active : c.writes) {
      qmConfig::Instance()->activeOut = active;
      for (int i = 0; i < 150; ++i) frame->WriteToOutput(wxString::Format("row %ld", row++));
    }
    // The rows come up once the writes of the moment are done.
    qmtest::Settle(100);
    EXPECT_EQ(Page(0)->GetItemCount(), row);
    if (c.top >= 0) {
      EXPECT_EQ(Page(0)->GetTopItem(), c.top);
    }
    EXPECT_TRUE(shows(c.shown)) << "top row " << Page(0)->GetTopItem();
  }
  qmConfig::Instance()->activeOut = true;
}

// A right-click with the pointer: on a row outside the selection that row alone is selected
// before the menu opens, so that the menu's copy takes it; on a row of a multi-selection the
// selection stays whole; below the last row the selection stays as it was.
TEST_F(MainOutputNotebook, RightClickSelectsTheRowUnderThePointer) {
  // Docked, so that it stays out while the pointer moves.
  kor::AuiManager& aui = frame->GetAuiManager();
  aui.GetPane(IDS_OUTPUT_WINDOW_ID).Show().state &= ~kor::optionAutoHide;
  aui.Update();
  for (int i = 0; i < 6; ++i) frame->WriteToOutput(wxString::Format("row %d", i));
  Page(0)->FlushRows();
  qmtest::Settle(100);
  ASSERT_TRUE(Page(0)->IsShownOnScreen());
  ASSERT_GE(Page(0)->GetCountPerPage(), 8) << "the rows and room below them";
  auto selected = [&] {
    std::vector<long> rows;
    for (long i = Page(0)->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = Page(0)->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
      rows.push_back(i);
    return rows;
  };
  const struct {
    const char* what;
    std::vector<long> before;
    long clicked;  // -1: below the last row
    std::vector<long> after;
    const char* copied;  // by "Copy Selected Line To Clipboard"; null: not offered
  } cases[] = {
      {"outside the selection", {2}, 4, {4}, "row 4"},
      {"nothing selected", {}, 5, {5}, "row 5"},
      {"outside a multi-selection", {1, 3}, 2, {2}, "row 2"},
      {"in a multi-selection", {1, 3}, 3, {1, 3}, "row 1\nrow 3"},
      {"the selected row", {0}, 0, {0}, "row 0"},
      {"below the rows", {1, 2}, -1, {1, 2}, "row 1\nrow 2"},
      {"below the rows, nothing selected", {}, -1, {}, nullptr},
  };
  wxUIActionSimulator sim;
  frame->SetActiveClipboard(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Select(Page(0), {});
    for (long r : c.before) Page(0)->SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ASSERT_EQ(selected(), c.before);
    wxRect rect;
    ASSERT_TRUE(Page(0)->GetItemRect(c.clicked < 0 ? 5 : c.clicked, rect));
    wxPoint at(rect.x + 40, rect.y + rect.height / 2);
    if (c.clicked < 0) at.y += 2 * rect.height;
    menus.clear();
    const wxPoint screen = Page(0)->ClientToScreen(at);
    sim.MouseMove(screen);
    qmtest::Settle(50);
    // Nothing else takes the click (another window's menu would wait for a person).
    wxWindow* under = wxFindWindowAtPoint(screen);
    ASSERT_TRUE(under && (under == Page(0) || under->GetParent() == Page(0)));

    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !menus.empty(); }, std::chrono::milliseconds(2000)));
    qmtest::Settle(50);
    EXPECT_EQ(selected(), c.after);
    EXPECT_EQ(menus.size(), 1u) << "one menu for one click";
    const bool offered =
        std::find(menus[0].begin(), menus[0].end(), "Copy Selected Line To Clipboard") != menus[0].end();
    EXPECT_EQ(offered, c.copied != nullptr);
    if (!c.copied) continue;
    frame->OnOutputWinSelectedCopy();
    wxString got;
    ASSERT_TRUE(frame->GetClipboardData(got));
    EXPECT_EQ(got, c.copied);
  }
  // The toolkit's right-click of a row, from elsewhere than the pointer, acts the same.
  Select(Page(0), {1, 2});
  wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, Page(0)->GetId());
  click.SetEventObject(Page(0));
  click.m_itemIndex = 4;
  menus.clear();
  Page(0)->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(selected(), (std::vector<long>{4}));
  EXPECT_EQ(menus.size(), 1u);
  frame->SetActiveClipboard(0);
}

// A notebook made while its pane is slid out sits in the sliding panel, a frame of its own
// above the main window: the release of a right-click on its pages still opens the output menu.
TEST_F(MainOutputNotebook, PagesInASlidingPanelOpenTheOutputMenu) {
  frame->WriteToOutput("a row");
  auto* slide = new wxFrame(frame, wxID_ANY, "sliding panel");
  auto* other = new qmOutputNotebook(new wxPanel(slide), wxID_ANY, wxDefaultPosition, wxSize(600, 200),
                                     wxAUI_NB_BOTTOM | wxBORDER_NONE);
  for (size_t i = 0; i < 2; ++i) {
    auto* page = dynamic_cast<qmListBox*>(other->GetPage(i));
    ASSERT_NE(page, nullptr);
    wxMouseEvent release(wxEVT_RIGHT_UP);
    release.SetId(page->GetId());
    release.SetEventObject(page);
    page->GetEventHandler()->ProcessEvent(release);
  }
  EXPECT_EQ(menus.size(), 2u);
  slide->Destroy();
  qmtest::Settle(20);
}

// A write brings the output pane up wherever it was put away: closed, auto-hidden in its edge
// bar, or closed while it was auto-hidden.
TEST_F(MainOutputNotebook, AWriteShowsTheOutputPaneClosedOrAutoHidden) {
  kor::AuiManager& aui = frame->GetAuiManager();
  const struct {
    const char* what;
    std::function<void()> putAway;
  } cases[] = {
      // As its close button does: the layout kept, then the pane hidden.
      {"closed",
       [&] {
         frame->SavePaneInfo(IDS_OUTPUT_WINDOW_ID);
         aui.GetPane(IDS_OUTPUT_WINDOW_ID).Hide();
       }},
      {"auto-hidden",
       [&] {
         aui.GetPane(IDS_OUTPUT_WINDOW_ID).Show().state |= kor::optionAutoHide;
       }},
      {"closed while auto-hidden",
       [&] {
         aui.GetPane(IDS_OUTPUT_WINDOW_ID).Show().state |= kor::optionAutoHide;
         aui.Update();
         qmtest::Settle(50);
         frame->SavePaneInfo(IDS_OUTPUT_WINDOW_ID);
         aui.CloseAutoHidePane(IDS_OUTPUT_WINDOW_ID);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Docked and shown first.
    wxAuiPaneInfo& pane = aui.GetPane(IDS_OUTPUT_WINDOW_ID);
    pane.state &= ~kor::optionAutoHide;
    pane.Show();
    aui.Update();
    ASSERT_TRUE(OutputSeen());
    c.putAway();
    aui.Update();
    ASSERT_FALSE(OutputSeen());
    frame->WriteToOutput(wxString("written while ") + c.what);
    EXPECT_TRUE(OutputSeen());
    EXPECT_EQ(notebook->GetString(static_cast<uint32_t>(notebook->GetCount() - 1)),
              wxString("written while ") + c.what);
  }
  aui.GetPane(IDS_OUTPUT_WINDOW_ID).state &= ~kor::optionAutoHide;
  aui.Update();
}

// ---- the file-backed output list ----

class ListCtrlVirtualTest : public MainOutputNotebook {
 protected:
  void SetUp() override {
    MainOutputNotebook::SetUp();
    list = new qmListCtrlVirtual(frame, wxID_ANY);
    list->InsertColumn(0, " ");
    list->LoadTempOutputFile("virtual-output");
  }
  void TearDown() override {
    if (list) list->Destroy();
    qmtest::Settle(20);
    MainOutputNotebook::TearDown();
  }
  std::string TextFile() { return qmtest::ReadFile(std::string(list->GetTextPath().fn_str())); }
  std::string DataFile() { return qmtest::ReadFile(std::string(list->GetDataPath().fn_str())); }
  wxString Row(long row) {
    wxFile reader(list->GetTextPath());
    return list->readLine(reader, row);
  }
  qmListCtrlVirtual* list = nullptr;
};

TEST_F(ListCtrlVirtualTest, TheTwoFilesHoldTheRowsAndRecordsAsWritten) {
  EXPECT_EQ(list->GetTextPath(), qmConfig::Instance()->TempPath(true) + "virtual-output.txt");
  EXPECT_EQ(list->GetDataPath(), qmConfig::Instance()->TempPath(true) + "virtual-output_data.txt");
  OUTWINSTRUCT record;
  record.text = "T";
  record.file = "P";
  record.line = 12;
  record.column = 0;
  record.number = 345;
  record.flags = 9;
  OUTWINSTRUCT notKept = record;
  notKept.flags = 1;
  EXPECT_EQ(list->Write("x", nullptr), 0);
  list->Write(wxString::FromUTF8("\xC3\xA9"), nullptr);
  list->Write("\r\na\r", nullptr);
  list->Write("r1\r\n\nr2\n", &record);
  list->Write("plain", &notKept);
  record.text = "a|b";
  record.file = "/src/x.c";
  record.number = 5000000000LL;
  list->Write("piped", &record);
  EXPECT_EQ(TextFile(), "x\xC3\xA9" "ar1r2plainpiped");
  EXPECT_EQ(DataFile(),
            "No data\r\nNo data\r\nNo data\r\nT|P|12|0|345|9\r\nT|P|12|0|345|9\r\nNo data\r\n"
            "a|b|/src/x.c|12|0|5000000000|9\r\n");
  EXPECT_EQ(list->GetOffsets(),
            (std::map<int64_t, int64_t>{{0, 1}, {1, 3}, {2, 4}, {3, 6}, {4, 8}, {5, 13}, {6, 18}}));
  EXPECT_EQ(list->GetItemCount(), 7);
  const char* rows[] = {"x", "\xC3\xA9", "a", "r1", "r2", "plain", "piped"};
  for (long r = 0; r < 7; ++r) EXPECT_EQ(Row(r), wxString::FromUTF8(rows[r])) << r;
  EXPECT_EQ(Row(7), "");
  // Records come back from their data lines; rows without one give none.
  EXPECT_EQ(std::unique_ptr<OUTWINSTRUCT>(list->GetOutWinStruct(0)), nullptr);
  for (long r : {3L, 4L}) {
    std::unique_ptr<OUTWINSTRUCT> back(list->GetOutWinStruct(r));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text, "T");
    EXPECT_EQ(back->file, "P");
    EXPECT_EQ(back->line, 12);
    EXPECT_EQ(back->number, 345);
    EXPECT_EQ(back->flags, 9u);
    EXPECT_EQ(back->extra, "");
  }
  std::unique_ptr<OUTWINSTRUCT> piped(list->GetOutWinStruct(6));
  ASSERT_NE(piped, nullptr);
  EXPECT_EQ(piped->text, "a|b");
  EXPECT_EQ(piped->file, "/src/x.c");
  EXPECT_EQ(piped->number, 5000000000LL);

  // Emptied: no rows, empty files, and the next line is row 0.
  list->CleanOutPutFile();
  EXPECT_EQ(list->GetItemCount(), 0);
  EXPECT_EQ(TextFile(), "");
  EXPECT_EQ(DataFile(), "");
  list->Write("again", nullptr);
  EXPECT_EQ(Row(0), "again");
  EXPECT_EQ(list->GetOffsets(), (std::map<int64_t, int64_t>{{0, 5}}));
  EXPECT_EQ(DataFile(), "No data\r\n");
}

TEST_F(ListCtrlVirtualTest, AHundredThousandRows) {
  constexpr long kRows = 100000;
  OUTWINSTRUCT record;
  record.file = "/usr/include/stdio.h";
  record.flags = 0x1009;
  for (long i = 0; i < kRows; ++i) {
    record.line = i + 1;
    record.text = wxString::Format("stdio.h(%ld): match", i + 1);
    list->Write(record.text, i % 2 ? &record : nullptr);
  }
  EXPECT_EQ(list->GetItemCount(), kRows);
  const qmtest::RunResult wc = qmtest::Run({"wc", "-l", std::string(list->GetDataPath().fn_str())});
  EXPECT_EQ(wc.out, std::to_string(kRows) + " " + std::string(list->GetDataPath().fn_str()) + "\n");
  EXPECT_EQ(static_cast<int64_t>(TextFile().size()), list->GetOffsets().rbegin()->second);
  for (long r : {0L, 1L, 49999L, kRows - 1}) EXPECT_EQ(Row(r), wxString::Format("stdio.h(%ld): match", r + 1));
  std::unique_ptr<OUTWINSTRUCT> last(list->GetOutWinStruct(kRows - 1));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->line, kRows);
  EXPECT_EQ(std::unique_ptr<OUTWINSTRUCT>(list->GetOutWinStruct(kRows - 2)), nullptr);
  // The list shows them: the rows at the top are drawn from the file.
  list->SetSize(600, 300);
  list->EnsureVisible(kRows - 1);
  qmtest::Settle(100);
  EXPECT_EQ(list->GetItemText(kRows - 1), wxString::Format("stdio.h(%ld): match", kRows));
}

// Damaged files: a data line cut short or gone, and a text file cut short, give no record and
// a clear message on activation; nothing crashes.
TEST_F(ListCtrlVirtualTest, DamagedFilesGiveAClearMessage) {
  OUTWINSTRUCT record;
  record.text = "T";
  record.file = "/src/a.c";
  record.line = 3;
  record.flags = 8;
  list->Write("first\nsecond\nthird", &record);
  list->Write("plain", nullptr);
  const std::string data = std::string(list->GetDataPath().fn_str());
  // Row 1 loses its fields, row 2 its end.
  qmtest::WriteFile(data, "T|/src/a.c|3|0|0|8\r\nT|/src/a.c\r\nT|/src/a.c|3|0");
  const struct {
    long row;
    bool message;
  } rows[] = {{0, false}, {1, true}, {2, true}, {3, true}};
  qmtest::ModalAnswers answers;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    std::unique_ptr<OUTWINSTRUCT> back(list->GetOutWinStruct(r.row));
    EXPECT_EQ(back == nullptr, r.message);
    if (!r.message) continue;
    answers.messages.clear();
    list->SetItemState(r.row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    activate.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(activate);
    list->SetItemState(r.row, 0, wxLIST_STATE_SELECTED);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0],
              wxString::Format("The data of output line %ld cannot be read from file ", r.row + 1) + list->GetDataPath());
  }
  EXPECT_TRUE(manager->GetDocumentsVector().empty());
  // The text file cut inside "second" and holding a byte that is no UTF-8.
  qmtest::WriteFile(std::string(list->GetTextPath().fn_str()), "firstsec\xFF");
  EXPECT_EQ(Row(0), "first");
  EXPECT_EQ(Row(1), "sec\\377");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), "");
}

}  // namespace
