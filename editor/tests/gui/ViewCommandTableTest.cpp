// The view's command table: 166 entries whose ids are those of the command list and the toolkit
// ids; every id of every entry (the HTML command range and the three events of any id included)
// reaches its handler, and what the table does not hold passes on.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "qmEventTypes.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "qmViewCommandTable.h"

namespace {

std::map<std::string, int> CommandTableIds() {
  std::map<std::string, int> ids;
#define QM_COMMAND(idName, id, inKeyTable, dotted, display, category, toolbar, k0, k1, k2, k3, k4, menuKind, image, \
                   help, menuText)                                                                                  \
  ids.emplace(#idName, id);
#define QM_KEY_ROW_ONLY(id, dotted, k0, k1, k2, k3, k4, help)
#include "commands.inc"
#undef QM_COMMAND
#undef QM_KEY_ROW_ONLY
#define QM_TOOLKIT_ID(name, id) ids.emplace(#name, id);
#include "qmToolkitIds.inc"
#undef QM_TOOLKIT_ID
  return ids;
}

class RecordingViewCommands : public qmViewCommands {
 public:
  std::vector<std::pair<std::string, int>> seen;
  bool HandleCommand(qmView&, const char* handler, wxCommandEvent& event) override {
    seen.emplace_back(handler, event.GetId());
    return true;
  }
};

struct InstalledCommands {
  RecordingViewCommands commands;
  InstalledCommands() { qmView::SetViewCommands(&commands); }
  ~InstalledCommands() { qmView::SetViewCommands(nullptr); }
};

TEST(ViewCommandTable, IdsAreThoseOfTheCommandListAndTheToolkit) {
  const std::map<std::string, int> ids = CommandTableIds();
  const auto& entries = qmViewCommandEntries();
  ASSERT_EQ(entries.size(), 166u);
  const std::map<std::string, int> docMap = {
      {"ID_DOCMAP_ZOOM_IN", qmDocMapZoomIn},
      {"ID_DOCMAP_ZOOM_OUT", qmDocMapZoomOut},
      {"ID_DOCMAP_CLOSE", qmDocMapClose},
      {"ID_DOCMAP_SHOW_ACTIVE_LINE", qmDocMapShowActiveLine},
      {"ID_DOCMAP_SHOW_BOOKMARKS", qmDocMapShowBookmarks},
      {"ID_DOCMAP_SHOW_CODE_FOLDING", qmDocMapShowFolding},
      {"ID_DOCMAP_REPOSITION_CARET", qmDocMapRepositionCaret},
  };
  int events = 0;
  for (const qmViewCommandEntry& e : entries) {
    if (e.type != wxEVT_MENU) {
      ++events;
      EXPECT_EQ(e.first, wxID_ANY) << e.name;
      continue;
    }
    auto known = ids.find(e.name);
    if (known == ids.end()) {
      ASSERT_TRUE(docMap.count(e.name)) << e.name;
      EXPECT_EQ(docMap.at(e.name), e.first) << e.name;
    } else {
      EXPECT_EQ(known->second, e.first) << e.name;
    }
    if (e.last != -1) EXPECT_EQ(ids.at("ID_HTML_CMDEND"), e.last);
  }
  EXPECT_EQ(events, 3);
}

TEST(ViewCommandTable, EveryEntryReachesItsHandler) {
  InstalledCommands installed;
  qmView view;
  for (const qmViewCommandEntry& e : qmViewCommandEntries()) {
    std::vector<int> idsToSend;
    if (e.first == wxID_ANY) {
      idsToSend = {wxID_ANY, 4711, 30191};
    } else {
      for (int id = e.first; id <= (e.last == -1 ? e.first : e.last); ++id) idsToSend.push_back(id);
    }
    for (int id : idsToSend) {
      installed.commands.seen.clear();
      wxCommandEvent event(e.type, id);
      EXPECT_TRUE(view.ProcessEvent(event)) << e.name << " " << id;
      ASSERT_EQ(installed.commands.seen.size(), 1u) << e.name << " " << id;
      EXPECT_EQ(installed.commands.seen[0], std::make_pair(std::string(e.handler), id)) << e.name;
    }
  }
  // Both select-all ids select all.
  for (int id : {5037, 30090}) {
    installed.commands.seen.clear();
    wxCommandEvent event(wxEVT_MENU, id);
    view.ProcessEvent(event);
    ASSERT_EQ(installed.commands.seen.size(), 1u);
    EXPECT_EQ(installed.commands.seen[0].first, "OnSelectAll");
  }
}

TEST(ViewCommandTable, WhatTheTableDoesNotHoldPassesOn) {
  InstalledCommands installed;
  qmView view;
  for (int id : {30191, 30192, 30068 /* find */}) {
    wxCommandEvent event(wxEVT_MENU, id);
    EXPECT_FALSE(view.ProcessEvent(event)) << id;
  }
  EXPECT_TRUE(installed.commands.seen.empty());
  // Without view commands, a handler the view does not have yet passes the event on; one it
  // has runs (a brace command without a pane does nothing).
  qmView::SetViewCommands(nullptr);
  wxCommandEvent undo(wxEVT_MENU, 30093);
  EXPECT_FALSE(view.ProcessEvent(undo));
  wxCommandEvent brace(wxEVT_MENU, 30346);
  EXPECT_TRUE(view.ProcessEvent(brace));
}

}  // namespace
