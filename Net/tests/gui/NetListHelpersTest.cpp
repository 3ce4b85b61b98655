// Remote list helpers over real list and tree controls, and the password prompt.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/treectrl.h>

#include <memory>
#include <vector>

#include "NetListHelpers.h"
#include "NetPasswordPrompt.h"

using namespace kor;

namespace {

class RemoteList : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "remote list");
    list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(400, 300), wxLC_REPORT);
    list->InsertColumn(0, "Name");
    AddRow("Readme", FileItemTypeFile);
    AddRow("README", FileItemTypeFile);
    AddRow("docs", FileItemTypeDirectory);
    frame->Show();
  }
  void TearDown() override { frame->Destroy(); }

  void AddRow(const wxString& name, FileItemType type) {
    auto item = std::make_unique<FileItem>();
    item->name = name;
    item->type = type;
    const long row = list->InsertItem(list->GetItemCount(), name);
    list->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(item.get()));
    rows.push_back(std::move(item));
  }

  std::vector<std::pair<wxString, wxString>> Parse(const wxString& text, ServerType type = ServerTypeUNIX) {
    FileItemList items;
    ParseFTPFileList(type, "ACC", "/home/u", text, list, items);
    std::vector<std::pair<wxString, wxString>> result;
    for (const FileItem& item : items) {
      EXPECT_EQ(item.accountId, "ACC");
      result.emplace_back(item.remoteDir, item.name);
    }
    return result;
  }

  wxFrame* frame = nullptr;
  wxListCtrl* list = nullptr;
  std::vector<std::unique_ptr<FileItem>> rows;
};

typedef std::vector<std::pair<wxString, wxString>> Pairs;

}  // namespace

TEST_F(RemoteList, FindsRowsByExactName) {
  EXPECT_EQ(FindItemByName(list, "Readme"), 0);
  EXPECT_EQ(FindItemByName(list, "README"), 1);  // the case-blind search finds row 0 first
  EXPECT_EQ(FindItemByName(list, "readme"), -1);
  EXPECT_EQ(FindItemByName(list, "docs"), 2);
  EXPECT_EQ(FindItemByName(list, ""), -1);
  EXPECT_EQ(FindItemByName(list, "missing"), -1);
}

TEST_F(RemoteList, TypedNamesBecomeItems) {
  struct Case {
    const char* text;
    Pairs expected;
  } cases[] = {
      {"\"a.txt\" \"b.txt\"", {{"/home/u", "a.txt"}, {"/home/u", "b.txt"}}},
      {"a.txt", {{"/home/u", "a.txt"}}},
      {"", {}},
      {"\"a.txt\" b.txt", {{"/home/u", "a.txt"}, {"/home/u", " b.txt"}}},
      {"\"a.txt\"", {{"/home/u", "a.txt"}}},
      {"\"\" \"c\"", {{"/home/u", "c"}}},
      // An opening quote without its partner: the rest, quote included, is one name.
      {"\"a\" \"b", {{"/home/u", "a"}, {"/home/u", " \"b"}}},
      {"x \"b", {{"/home/u", "x \"b"}}},
      // Absolute and relative paths.
      {"/etc/hosts", {{"/etc", "hosts"}}},
      {"\"/etc/hosts\"", {{"/etc", "hosts"}}},
      {"../x.txt", {{"/home", "x.txt"}}},
      {"\"../x.txt\"", {{"/home", "x.txt"}}},
      {"./y", {{"/home/u", "y"}}},
      {"sub/z", {{"/home/u/sub", "z"}}},
      {"\".hidden\"", {{"/home/u", ".hidden"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.expected) << c.text;

  // Other server types take the typed text as the name.
  EXPECT_EQ(Parse("sub/z", ServerTypeMVS), (Pairs{{"/home/u", "sub/z"}}));
}

TEST_F(RemoteList, TypedDirectoryNameBecomesDirectoryItem) {
  FileItemList items;
  ParseFTPFileList(ServerTypeUNIX, "ACC", "/home/u", "\"docs\" \"Readme\" \"new\"", list, items);
  ASSERT_EQ(items.size(), 3u);
  auto it = items.begin();
  EXPECT_EQ(it->type, FileItemTypeDirectory);
  EXPECT_EQ((++it)->type, FileItemTypeFile);
  EXPECT_EQ((++it)->type, FileItemTypeFile);
}

TEST_F(RemoteList, SelectionsAreCollectedAndCleared) {
  list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  const long bare = list->InsertItem(3, "no item");  // a row without a file item
  list->SetItemState(bare, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  FileItemList items;
  items.push_back(FileItem());
  GetSelectedFileItems(list, items);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ((++items.begin())->name, "Readme");
  EXPECT_EQ(items.back().name, "docs");
  ClearSelections(list);
  EXPECT_EQ(list->GetSelectedItemCount(), 0);
}

TEST(RemoteTree, FindsDirectChildrenByExactName) {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "tree");
  wxTreeCtrl* tree = new wxTreeCtrl(frame, wxID_ANY);
  const wxTreeItemId root = tree->AddRoot("root");
  tree->AppendItem(root, "Readme");
  const wxTreeItemId upper = tree->AppendItem(root, "README");
  const wxTreeItemId sub = tree->AppendItem(root, "sub");
  tree->AppendItem(sub, "deep");
  EXPECT_EQ(FindItemByName(root, tree, "README"), upper);
  EXPECT_FALSE(FindItemByName(root, tree, "readme").IsOk());
  EXPECT_FALSE(FindItemByName(root, tree, "deep").IsOk());
  EXPECT_TRUE(FindItemByName(sub, tree, "deep").IsOk());
  frame->Destroy();
}

namespace {

// Answers the password dialog without showing it.
class PromptAnswer : public wxModalDialogHook {
 public:
  PromptAnswer(const wxString& text, int button) : m_text(text), m_button(button) { Register(); }
  ~PromptAnswer() override { Unregister(); }

  wxString message;
  wxString title;

 protected:
  int Enter(wxDialog* dialog) override {
    title = dialog->GetTitle();
    CollectLabels(dialog);
    if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog)) entry->SetValue(m_text);
    return m_button;
  }
  void Exit(wxDialog*) override {}

  void CollectLabels(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
      if (auto* label = dynamic_cast<wxStaticText*>(child)) message += label->GetLabel();
      CollectLabels(child);
    }
  }

 private:
  wxString m_text;
  int m_button;
};

}  // namespace

TEST(PasswordPrompt, ReturnsTheTypedTextOrEmpty) {
  {
    PromptAnswer answer("s3cret", wxID_OK);
    EXPECT_EQ(PasswordOrPassphrasePrompt(nullptr, false), "s3cret");
    EXPECT_EQ(answer.title, "Password");
    EXPECT_EQ(answer.message, "Password:");
  }
  {
    PromptAnswer answer("phrase", wxID_OK);
    EXPECT_EQ(PasswordOrPassphrasePrompt(nullptr, true), "phrase");
    EXPECT_EQ(answer.title, "Passphrase");
    EXPECT_EQ(answer.message, "Passphrase:");
  }
  {
    PromptAnswer answer("typed", wxID_CANCEL);
    EXPECT_EQ(PasswordOrPassphrasePrompt(nullptr, false), "");
  }
}
