// The "XML Manager" pane in the real main window: its command shows it with the tree of the
// current XML document, the grid lists the selected element's attributes, a malformed file
// shows the parser's error with its line, and a document that is not XML empties the pane.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/docview.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "QmTest.h"
#include "SimpleLogger.h"
#include "commandid.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmMainLayout.h"
#include "qmView.h"
#include "qmXmlManager.h"

namespace {

class MainXmlManagerTest : public ::testing::Test {
 protected:
  std::string dir;
  qmDocManager* manager = nullptr;
  qmMain* frame = nullptr;

  void SetUp() override {
    dir = qmtest::MakeTempDir("mainxml");
    SimpleLogger::OpenLogFile(wxString::FromUTF8(dir));
    qmConfig::Init("", "");
    manager = new qmDocManager;
    frame = qmCreateMainWindow(manager, true);
    ASSERT_NE(frame, nullptr);
    frame->StopFunctionListWindow();
    wxTheApp->SetTopWindow(frame);
    qmtest::ShowOnScreen(frame, 400);
  }
  void TearDown() override {
    if (manager) manager->CloseDocuments(true);
    if (frame) {
      wxTheApp->SetTopWindow(nullptr);
      frame->Destroy();
      qmtest::Settle(100);
    }
    delete manager;
  }
  qmDocument* OpenFile(const std::string& name, const std::string& bytes) {
    return qmtest::OpenEditorFile(*manager, dir, name, bytes);
  }
  void Command() {
    wxCommandEvent command(wxEVT_MENU, CG_ID_VIEW_XMLMANAGER);
    command.SetEventObject(frame);
    EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(command));
    qmtest::Settle(200);
  }
  std::vector<std::string> Children(wxTreeItemId item) {
    std::vector<std::string> labels;
    wxTreeCtrl* tree = frame->GetXmlManagerWindow()->GetTree();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk(); c = tree->GetNextChild(item, cookie))
      labels.push_back(std::string(tree->GetItemText(c).utf8_str()));
    return labels;
  }
};

}  // namespace

TEST_F(MainXmlManagerTest, CommandShowsTheTreeOfTheCurrentDocument) {
  // A real file: the MIME database's freedesktop.org list.
  const std::string bytes = qmtest::ReadFile("/usr/share/mime/packages/freedesktop.org.xml");
  ASSERT_FALSE(bytes.empty());
  ASSERT_NE(OpenFile("freedesktop.org.xml", bytes), nullptr);
  XmlManager* pane = frame->GetXmlManagerWindow();
  ASSERT_NE(pane, nullptr);
  ASSERT_FALSE(frame->IsPaneShown(IDS_XML_MANAGER_ID));
  Command();
  ASSERT_TRUE(frame->IsPaneShown(IDS_XML_MANAGER_ID));
  // The pane itself is on screen with its tree, sized by its dock.
  EXPECT_TRUE(pane->IsShownOnScreen());
  EXPECT_TRUE(pane->GetTree()->IsShownOnScreen());
  EXPECT_GT(pane->GetSize().GetHeight(), 100);
  wxTreeCtrl* tree = pane->GetTree();
  ASSERT_TRUE(tree->GetRootItem().IsOk());
  // The top level in file order: the inline DTD, the licence comment (its line breaks shown as
  // boxes) and the root element, each with the icon of its kind.
  const std::vector<std::string> top = Children(tree->GetRootItem());
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0], "mime-info");
  EXPECT_EQ(top[1].rfind("\xE2\x98\x90The freedesktop.org shared MIME database", 0), 0u);
  EXPECT_EQ(top[2], "mime-info");
  wxTreeItemIdValue cookie;
  const wxTreeItemId dtd = tree->GetFirstChild(tree->GetRootItem(), cookie);
  const wxTreeItemId comment = tree->GetNextChild(tree->GetRootItem(), cookie);
  const wxTreeItemId root = tree->GetNextChild(tree->GetRootItem(), cookie);
  EXPECT_EQ(tree->GetItemImage(dtd), 1);
  EXPECT_EQ(tree->GetItemImage(comment), 7);
  EXPECT_EQ(tree->GetItemImage(root), 2);
  ASSERT_TRUE(tree->IsExpanded(root));
  // One item per mime-type, labelled with its type; the root's xmlns is a namespace
  // declaration, not an attribute, so it has no attributes group.
  const std::vector<std::string> children = Children(root);
  ASSERT_GT(children.size(), 500u);
  EXPECT_EQ(children[0], "mime-type[application/x-atari-2600-rom]");
  EXPECT_EQ(std::count(children.begin(), children.end(), "Attributes"), 0);
  const wxTreeItemId item = tree->GetFirstChild(root, cookie);
  tree->SelectItem(item);
  qmtest::Settle(50);
  wxGrid* grid = pane->GetGrid();
  ASSERT_EQ(grid->GetNumberRows(), 1);
  EXPECT_EQ(grid->GetCellValue(0, 0), "type");
  EXPECT_EQ(grid->GetCellValue(0, 1), "application/x-atari-2600-rom");
  // Expanding the element builds its children: its attributes group, comments and elements.
  tree->Expand(item);
  const std::vector<std::string> inner = Children(item);
  ASSERT_GE(inner.size(), 2u);
  EXPECT_EQ(inner[0], "Attributes");
  EXPECT_EQ(inner[1], "comment");
  EXPECT_EQ(pane->CacheCount(), 1u);
  // The command again hides it.
  Command();
  EXPECT_FALSE(frame->IsPaneShown(IDS_XML_MANAGER_ID));
}

TEST_F(MainXmlManagerTest, MalformedFileShowsTheErrorAndOtherFilesEmptyThePane) {
  ASSERT_NE(OpenFile("bad.xml", "<a>\n  <b>\n  </c>\n</a>\n"), nullptr);
  Command();
  XmlManager* pane = frame->GetXmlManagerWindow();
  wxTreeCtrl* tree = pane->GetTree();
  ASSERT_TRUE(tree->GetRootItem().IsOk());
  const std::vector<std::string> lines = Children(tree->GetRootItem());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "--- Parsing error ---");
  EXPECT_EQ(lines[2].rfind("*Line:3 Column:", 0), 0u) << lines[2];
  EXPECT_EQ(pane->CacheCount(), 0u);
  // A well-formed XML document becomes current: its tree; then a text document: nothing.
  ASSERT_NE(OpenFile("good.xml", "<r a=\"1\"><item id=\"5\"/></r>\n"), nullptr);
  qmtest::Settle(200);
  EXPECT_EQ(Children(tree->GetRootItem()), std::vector<std::string>{"r"});
  ASSERT_NE(OpenFile("notes.txt", "<r/>\n"), nullptr);
  qmtest::Settle(200);
  EXPECT_EQ(tree->GetCount(), 0u);
}
