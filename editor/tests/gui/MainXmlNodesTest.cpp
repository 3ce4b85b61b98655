// The XML manager's commands and in-place edits in the real main window: a node's range found
// in the view's text, a rename, a text or an attribute value written back as an undoable edit
// that changes only those bytes, the tree's state after the re-parse, the search box, and
// "Format document" rewriting the whole document indented.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "commandid.h"
#include "qmDocument.h"
#include "qmEventTypes.h"
#include "qmMain.h"
#include "qmMainLayout.h"
#include "qmView.h"
#include "qmXmlManager.h"

namespace {

std::string XnUtf8(const wxString& s) { return std::string(s.utf8_str()); }

std::string XnWithCrLf(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

class MainXmlNodesTest : public qmtest::MainWindowDocumentFixture {
 protected:
  XmlManager* pane = nullptr;
  wxTreeCtrl* tree = nullptr;

  // The edited documents close without asking to save them.
  void TearDown() override {
    if (manager)
      for (wxDocument* d : manager->GetDocumentsVector()) d->Modify(false);
    qmtest::MainWindowDocumentFixture::TearDown();
  }

  void OpenXml(const std::string& bytes, const std::string& name = "doc.xml") {
    OpenDoc(bytes, name);
    if (!frame->IsPaneShown(IDS_XML_MANAGER_ID)) Menu(CG_ID_VIEW_XMLMANAGER);
    pane = frame->GetXmlManagerWindow();
    ASSERT_NE(pane, nullptr);
    // The document's tree, or its error list, once the pane has parsed it.
    qmtest::RunLoopUntil(
        [&] {
          const bool shown = XmlManager::xmlCache && XmlManager::xmlCache == pane->IsCacheFor(doc);
          return shown || (!pane->IsCacheFor(doc) && pane->GetTree()->GetCount() > 0);
        },
        std::chrono::milliseconds(20000));
    qmtest::Settle(300);
    tree = pane->GetTree();
    ASSERT_TRUE(tree->GetRootItem().IsOk());
  }
  // The document's bytes with every pane's edits written back.
  std::string Bytes() {
    view->UpdateFile();
    return qmtest::ReadFile(XnUtf8(doc->GetCFWorkingPath()));
  }
  // The index-th child of `parent` whose label begins with `label` (the parent expanded first).
  wxTreeItemId Child(wxTreeItemId parent, const std::string& label, int index = 0) {
    if (parent != tree->GetRootItem() && !tree->IsExpanded(parent)) tree->Expand(parent);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk(); c = tree->GetNextChild(parent, cookie))
      if (XnUtf8(tree->GetItemText(c)).rfind(label, 0) == 0 && index-- == 0) return c;
    return wxTreeItemId();
  }
  wxTreeItemId Root() { return Child(tree->GetRootItem(), "mime-info", 1); }
  void Select(wxTreeItemId item) {
    ASSERT_TRUE(item.IsOk());
    tree->SelectItem(item);
    qmtest::Settle(30);
  }
  void Command(int id, const wxString& text = wxString()) {
    wxCommandEvent event(qmEVT_XMLMANAGER_COMMAND, id);
    event.SetString(text);
    frame->GetEventHandler()->ProcessEvent(event);
    qmtest::Settle(300);
  }
  // A label edit of the tree as the user makes it: begin, the typed text, end.
  void EditLabel(wxTreeItemId item, const wxString& text) {
    Select(item);
    wxTreeEvent begin(wxEVT_TREE_BEGIN_LABEL_EDIT, tree, item);
    tree->GetEventHandler()->ProcessEvent(begin);
    wxTreeEvent end(wxEVT_TREE_END_LABEL_EDIT, tree, item);
    end.SetLabel(text);
    tree->GetEventHandler()->ProcessEvent(end);
    qmtest::Settle(400);
  }
  // A parse of the document as it stands now, also within the second of the last one.
  void Reparse() {
    if (qmXmlCache* cache = pane->IsCacheFor(doc)) cache->time = qmXmlInvalidTime;
    Command(10009);
  }
  std::string Selected() {
    const wxTreeItemId item = tree->GetSelection();
    return item.IsOk() ? XnUtf8(tree->GetItemText(item)) : std::string();
  }
  std::string SelectedText() {
    std::vector<wchar_t> text;
    const long long n = view->GetSelText(text, 0);
    return n > 0 ? XnUtf8(wxString(text.data(), size_t(n))) : std::string();
  }
};

std::string XnTall(const std::string& original) {
  std::string tall = original;
  std::string filler;
  for (int i = 0; i < 70000; ++i) filler += "  <mime-type type=\"x/filler-" + std::to_string(i) + "\"/>\n";
  filler += "  <mime-type type=\"x/last\">\n    <comment>last one</comment>\n  </mime-type>\n";
  tall.insert(tall.rfind("</mime-info>"), filler);
  return tall;
}

}  // namespace

// A rename in the tree changes the element's two tags and nothing else, in the MIME list as it
// is, with CR LF lines and past line 65,535; it undoes as one step, and the re-parse selects the
// renamed item again with the expanded items open.
TEST_F(MainXmlNodesTest, RenameChangesOnlyTheTagsAndUndoes) {
  const std::string original = qmtest::ReadFile("/usr/share/mime/packages/freedesktop.org.xml");
  ASSERT_FALSE(original.empty());
  struct Variant {
    const char* what;
    std::string bytes;
    std::string label;
    int index;
  };
  for (const Variant& v : {Variant{"as it is", original, "mime-type[text/x-csrc]", 0},
                           Variant{"CR LF", XnWithCrLf(original), "mime-type[text/x-csrc]", 0},
                           Variant{"past line 65535", XnTall(original), "mime-type[x/last]", 0}}) {
    SCOPED_TRACE(v.what);
    OpenXml(v.bytes, std::string("rename-") + (v.bytes.size() % 2 ? "a" : "b") + std::to_string(v.bytes.size()) + ".xml");
    const wxTreeItemId root = Root();
    ASSERT_TRUE(root.IsOk());
    const wxTreeItemId open1 = Child(root, "mime-type", 2);
    const wxTreeItemId item = Child(root, v.label, v.index);
    ASSERT_TRUE(item.IsOk()) << tree->GetChildrenCount(root, false) << " " << XnUtf8(tree->GetItemText(root)) << " "
                             << tree->GetCount() << " " << XnUtf8(tree->GetItemText(Child(root, "mime-type", 0)));
    tree->Expand(open1);
    EditLabel(item, "mt");
    const std::string after = Bytes();
    const std::string type = v.label.substr(10, v.label.size() - 11);
    const std::string opening = "<mime-type type=\"" + type + "\">";
    const size_t at = v.bytes.find(opening);
    ASSERT_NE(at, std::string::npos);
    const size_t close = v.bytes.find("</mime-type>", at);
    std::string expected = v.bytes;
    expected.replace(close, 12, "</mt>");
    expected.replace(at, 10, "<mt");
    EXPECT_TRUE(after == expected) << "only the two tags changed";
    // The tree was parsed again: the renamed item is selected, the opened one open again.
    EXPECT_EQ(Selected(), "mt[" + type + "]");
    const wxTreeItemId reopened = Child(Root(), "mime-type", 2);
    ASSERT_TRUE(reopened.IsOk());
    EXPECT_TRUE(tree->IsExpanded(reopened));
    // One undo step brings back every byte.
    doc->UndoRedo(&view->UndoView(), true);
    EXPECT_TRUE(Bytes() == v.bytes) << "undo restores the file";
    // The closed document's own requests to the pane are handled before the next one opens.
    manager->CloseDocuments(true);
    qmtest::Settle(600);
  }
}

// Texts, comments and attribute values edited in place: the line-break stand-in becomes the
// document's line terminator, a comment is rewritten whole, a grid value changes only the
// value inside its quotes, and a value that the element's name holds is not taken for it.
TEST_F(MainXmlNodesTest, TextCommentAndValueEdits) {
  const std::string bytes =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r>\r\n  <item id=\"item\" n=\"1\">\r\n    old &amp; text\r\n"
      "  </item>\r\n  <!-- a > b -->\r\n  <\xC3\xA4 x=\"\xC3\xB6\"/>\r\n</r>\r\n";
  OpenXml(bytes);
  const wxTreeItemId r = Child(tree->GetRootItem(), "r");
  const wxTreeItemId item = Child(r, "item");
  const wxTreeItemId text = Child(item, "old");
  ASSERT_TRUE(text.IsOk());
  EditLabel(text, wxString::FromUTF8("new & \xE2\x98\x90text"));
  std::string expected = bytes;
  expected.replace(expected.find("old &amp; text\r\n  "), 18, "new &amp; \r\ntext");
  ASSERT_EQ(Bytes(), expected);
  // The comment: its whole text, in place of the old one.
  EditLabel(Child(Child(tree->GetRootItem(), "r"), " a > b "), "x");
  expected.replace(expected.find("<!-- a > b -->"), 14, "<!--x-->");
  ASSERT_EQ(Bytes(), expected);
  // The grid: the value cell of "id", whose value is also the element's name.
  Select(Child(Child(tree->GetRootItem(), "r"), "item"));
  wxGrid* grid = pane->GetGrid();
  ASSERT_EQ(grid->GetNumberRows(), 2);
  ASSERT_EQ(XnUtf8(grid->GetCellValue(0, 1)), "item");
  wxGridEvent click(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, 0, 1);
  grid->GetEventHandler()->ProcessEvent(click);
  grid->SetCellValue(0, 1, "entry");
  wxGridEvent changed(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, 0, 1);
  changed.SetString("item");
  grid->GetEventHandler()->ProcessEvent(changed);
  qmtest::Settle(400);
  expected.replace(expected.find("id=\"item\""), 9, "id=\"entry\"");
  ASSERT_EQ(Bytes(), expected);
  EXPECT_EQ(Selected(), "item[entry]") << "the element is selected again";
  // A UTF-8 element renamed.
  EditLabel(Child(Child(tree->GetRootItem(), "r"), "\xC3\xA4"), "b");
  expected.replace(expected.find("<\xC3\xA4 x="), 3, "<b");
  ASSERT_EQ(Bytes(), expected);
  // An unchanged label posts nothing and keeps its label.
  const std::string before = Bytes();
  const wxTreeItemId b = Child(Child(tree->GetRootItem(), "r"), "b");
  EditLabel(b, "b");
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(XnUtf8(tree->GetItemText(b)), "b[\xC3\xB6]");
}

// An attribute renamed in the tree: only its name where it stands as a name, and the re-parse
// selects the renamed attribute item under the element's attributes group.
TEST_F(MainXmlNodesTest, AttributeRenameSelectsTheRenamedItem) {
  const std::string bytes = "<r>\n  <e valid=\"d\" d=\"2\">t</e>\n</r>\n";
  OpenXml(bytes);
  const wxTreeItemId group = Child(Child(Child(tree->GetRootItem(), "r"), "e"), "Attributes");
  const wxTreeItemId attribute = Child(group, "d");
  ASSERT_TRUE(attribute.IsOk());
  EditLabel(attribute, "dd");
  ASSERT_EQ(Bytes(), "<r>\n  <e valid=\"d\" dd=\"2\">t</e>\n</r>\n");
  EXPECT_EQ(Selected(), "dd");
  const wxTreeItemId parent = tree->GetItemParent(tree->GetSelection());
  EXPECT_EQ(XnUtf8(tree->GetItemText(parent)), "Attributes");
}

// The commands on the current node: Shift+double-click selects its text, a double click puts
// the caret at it, Select, Copy, Cut, Duplicate and moving down, each undoable.
TEST_F(MainXmlNodesTest, CommandsSelectCopyCutDuplicateAndMove) {
  const std::string bytes = "<r>\n  <a k=\"1\">one</a>\n  <b/>\n  <c>three</c>\n</r>\n";
  OpenXml(bytes);
  const wxTreeItemId r = Child(tree->GetRootItem(), "r");
  Select(Child(r, "a"));
  Command(10015, "a[1]");
  EXPECT_EQ(SelectedText(), "<a k=\"1\">one</a>");
  Select(Child(r, "c"));
  // The caret goes where the label's text stands in the node: the "c" of its name.
  Command(10016, "c");
  EXPECT_EQ(view->GetFileSelStartPos(0), (long long)bytes.find("<c>") + 1);
  EXPECT_EQ(view->GetFileSelEndPos(0), (long long)bytes.find("<c>") + 1);
  Select(Child(r, "b"));
  Command(10007);
  EXPECT_EQ(SelectedText(), "<b/>");
  // Duplicate: the node's text again after it.
  Command(10014);
  std::string expected = bytes;
  expected.insert(bytes.find("<b/>") + 4, "<b/>");
  ASSERT_EQ(Bytes(), expected);
  doc->UndoRedo(&view->UndoView(), true);
  ASSERT_EQ(Bytes(), bytes);
  Reparse();
  // Down: a and the b after it trade places, the text between them kept.
  Select(Child(Child(tree->GetRootItem(), "r"), "a"));
  Command(10005);
  expected = "<r>\n  <b/>\n  <a k=\"1\">one</a>\n  <c>three</c>\n</r>\n";
  ASSERT_EQ(Bytes(), expected);
  doc->UndoRedo(&view->UndoView(), true);
  ASSERT_EQ(Bytes(), bytes);
  Reparse();
  // Cut takes the node's text alone.
  Select(Child(Child(tree->GetRootItem(), "r"), "c"));
  Command(10010);
  expected = bytes;
  expected.erase(bytes.find("<c>three</c>"), 12);
  ASSERT_EQ(Bytes(), expected);
  // The last child has no next sibling: moving it down changes nothing.
  Select(Child(Child(tree->GetRootItem(), "r"), "b"));
  const std::string beforeMove = Bytes();
  Command(10005);
  EXPECT_EQ(Bytes(), beforeMove);
}

// The search box finds by name on Enter, goes on to the next match and wraps, and keeps each
// text once at the top of its list; a malformed document shows its error list without a crash.
TEST_F(MainXmlNodesTest, SearchBoxFindsByNameAndWraps) {
  OpenXml("<r>\n  <item id=\"1\"/>\n  <other/>\n  <group>\n    <item id=\"2\"/>\n  </group>\n</r>\n");
  wxComboBox* box = pane->GetSearchBox();
  ASSERT_NE(box, nullptr);
  const auto enter = [&](const wxString& text) {
    box->SetValue(text);
    wxCommandEvent event(wxEVT_TEXT_ENTER, box->GetId());
    event.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(event);
    qmtest::Settle(30);
  };
  enter("item");
  EXPECT_EQ(Selected(), "item[1]");
  enter("item");
  EXPECT_EQ(Selected(), "item[2]") << "the next match, inside a closed group";
  enter("item");
  EXPECT_EQ(Selected(), "item[1]") << "wrapped to the first";
  enter("oth");
  EXPECT_EQ(Selected(), "other");
  enter("ITEM");
  EXPECT_EQ(Selected(), "other") << "the name search is case-sensitive";
  ASSERT_EQ(box->GetCount(), 2u);
  EXPECT_EQ(XnUtf8(box->GetString(0)), "ITEM");
  EXPECT_EQ(XnUtf8(box->GetString(1)), "oth");
  // A malformed document: its error list, and the commands find nothing to act on.
  OpenXml("<r>\n  <a>\n  </b>\n</r>\n", "bad.xml");
  ASSERT_GE(tree->GetCount(), 3u);
  wxTreeItemIdValue cookie;
  Select(tree->GetFirstChild(tree->GetRootItem(), cookie));
  const std::string before = Bytes();
  Command(10010);
  Command(10016, "x");
  enter("a");
  EXPECT_EQ(Bytes(), before);
}

namespace {

// What `xmllint --format` makes of the file; empty when the tool is not installed.
std::string XnXmllintFormat(const std::string& path) {
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) return std::string();
  const std::string out = path + ".xmllint";
  if (std::system(("xmllint --nonet --format '" + path + "' > '" + out + "' 2>/dev/null").c_str()) != 0)
    return std::string();
  return qmtest::ReadFile(out);
}

}  // namespace

// "Format document" rewrites the MIME list indented as the parser's own formatter writes it, in
// the file's line terminators, as one undo step; the tree is parsed again.
TEST_F(MainXmlNodesTest, FormatDocumentIndentsTheWholeFileAsOneUndoStep) {
  const std::string original = qmtest::ReadFile("/usr/share/mime/packages/freedesktop.org.xml");
  ASSERT_FALSE(original.empty());
  // The list with its indentation taken out and put in the wrong places: the format gives it
  // back as the formatter writes it.
  std::string flat;
  for (size_t i = 0; i < original.size(); ++i) {
    if (original[i] == '\n') {
      size_t j = i + 1;
      while (j < original.size() && original[j] == ' ') ++j;
      // Inside the DTD and the comments the text stays as it is.
      if (j < original.size() && original[j] == '<' && original.compare(j, 4, "<!--") != 0 &&
          original.compare(j, 2, "<!") != 0) {
        flat += (i % 3 == 0) ? "\n" : "   ";
        i = j - 1;
        continue;
      }
    }
    flat += original[i];
  }
  const std::string dirPath = qmtest::MakeTempDir("xmlformat");
  qmtest::WriteFile(dirPath + "/flat.xml", flat);
  std::string expected = XnXmllintFormat(dirPath + "/flat.xml");
  struct Variant {
    const char* what;
    std::string bytes;
    bool crlf;
  };
  for (const Variant& v : {Variant{"LF", flat, false}, Variant{"CR LF", XnWithCrLf(flat), true}}) {
    SCOPED_TRACE(v.what);
    OpenXml(v.bytes, std::string("format-") + (v.crlf ? "crlf" : "lf") + ".xml");
    Command(10008);
    const std::string after = Bytes();
    EXPECT_NE(after, v.bytes);
    if (!expected.empty()) {
      EXPECT_TRUE(after == (v.crlf ? XnWithCrLf(expected) : expected)) << "as xmllint --format writes it";
    }
    const size_t feeds = size_t(std::count(after.begin(), after.end(), '\n'));
    const size_t returns = size_t(std::count(after.begin(), after.end(), '\r'));
    EXPECT_GT(feeds, 1000u);
    EXPECT_EQ(returns, v.crlf ? feeds : 0u) << "the file's line ends";
    EXPECT_NE(after.find(v.crlf ? "\r\n  <mime-type type=" : "\n  <mime-type type="), std::string::npos);
    // The tree is parsed again from the new text.
    ASSERT_NE(pane->IsCacheFor(doc), nullptr);
    EXPECT_TRUE(Root().IsOk());
    doc->UndoRedo(&view->UndoView(), true);
    EXPECT_TRUE(Bytes() == v.bytes) << "one undo step restores every byte";
    manager->CloseDocuments(true);
    qmtest::Settle(600);
  }
}

// A document the parser refuses stays as it is and the message box tells why.
TEST_F(MainXmlNodesTest, FormatDocumentLeavesARefusedDocumentAlone) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;  // the start of the box's text
  };
  const Case cases[] = {
      {"mismatched tag", "<a>\n  <b>\n  </c>\n</a>\n", "Opening and ending tag mismatch"},
      {"entity declared", "<!DOCTYPE a [\n<!ENTITY e \"expanded\">\n]>\n<a>  <b>&e;</b></a>\n",
       "The document declares entities"},
      {"external entity", "<!DOCTYPE a [\n<!ENTITY e SYSTEM \"file:///etc/passwd\">\n]>\n<a><b>&e;</b></a>\n",
       "The document declares entities"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenXml(c.bytes, "refused" + std::to_string(n++) + ".xml");
    qmtest::ModalAnswers answers;
    Command(10008);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(XnUtf8(answers.messages[0]).rfind(c.message, 0), 0u) << XnUtf8(answers.messages[0]);
    EXPECT_EQ(XnUtf8(answers.titles[0]), "Quillmark");
    EXPECT_TRUE(Bytes() == c.bytes);
    EXPECT_FALSE(doc->IsModified());
    manager->CloseDocuments(true);
    qmtest::Settle(300);
  }
}

// Edits not yet written to the working file are formatted with the rest, and a large document
// formats in seconds.
TEST_F(MainXmlNodesTest, FormatDocumentTakesUnsavedEditsAndLargeFiles) {
  const std::string original = qmtest::ReadFile("/usr/share/mime/packages/freedesktop.org.xml");
  ASSERT_FALSE(original.empty());
  OpenXml("<a><b>one</b></a>\n", "typed.xml");
  view->SetSelectPos(6, 9, true, false, true, true, false);
  view->ReplaceSelection("two");
  Command(10008);
  EXPECT_EQ(Bytes(), "<?xml version=\"1.0\"?>\n<a>\n  <b>two</b>\n</a>\n");
  doc->Modify(false);
  manager->CloseDocuments(true);
  qmtest::Settle(300);

  // About 24 MB: the list's mime types ten times over.
  const size_t first = original.find("  <mime-type ");
  const size_t last = original.rfind("</mime-info>");
  ASSERT_NE(first, std::string::npos);
  std::string big = original.substr(0, last);
  const std::string types = original.substr(first, last - first);
  for (int i = 0; i < 9; ++i) big += types;
  big += "</mime-info>\n";
  qmtest::ModalAnswers answers;
  OpenXml(big, "big.xml");
  const auto start = std::chrono::steady_clock::now();
  Command(10008);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("format of %zu bytes: %.1f s\n", big.size(), seconds);
  EXPECT_LT(seconds, 60.0);
  const std::string after = Bytes();
  EXPECT_GT(after.size(), big.size() / 2);
  EXPECT_EQ(after.rfind("</mime-info>\n"), after.size() - 13);
  EXPECT_TRUE(answers.titles.empty()) << "nothing to answer";
}
