// The art provider's mapping, the modified-document alert's buttons and answers, and the
// frame title of a file.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>

#include "QmTest.h"
#include "qmArtProvider.h"
#include "qmDocumentPrompts.h"

namespace {

// A strip of ten squares whose red channel tells them apart (10 * index).
wxBitmap Strip() {
  wxImage image(160, 16);
  for (int i = 0; i < 10; ++i)
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 16; ++y) image.SetRGB(16 * i + x, y, static_cast<unsigned char>(10 * i), 100, 200);
  return wxBitmap(image);
}

int RedOf(const wxBitmap& b) { return b.ConvertToImage().GetRed(8, 8); }

// Presses the button labelled `label` of the alert once it is shown; records the labels.
void PressWhenShown(const wxString& label, std::vector<wxString>* labels) {
  wxTheApp->CallAfter([label, labels] {
    for (wxWindow* top : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<wxDialog*>(top);
      if (!dialog || !dialog->IsModal()) continue;
      wxButton* target = nullptr;
      for (wxWindow* child : dialog->GetChildren())
        if (auto* button = dynamic_cast<wxButton*>(child)) {
          labels->push_back(button->GetLabel());
          if (button->GetLabel() == label) target = button;
        }
      if (target) {
        wxCommandEvent click(wxEVT_BUTTON, target->GetId());
        click.SetEventObject(target);
        target->GetEventHandler()->ProcessEvent(click);
      } else {
        dialog->Close();
      }
    }
  });
}

}  // namespace

TEST(ArtProvider, StripProgramAndPlatformImages) {
  std::vector<int> asked;
  auto* provider = new qmArtProvider(Strip(), [&asked](int id, const wxSize& size) {
    asked.push_back(id);
    wxImage image(size.x > 0 ? size.x : 16, size.y > 0 ? size.y : 16);
    image.SetRGB(wxRect(0, 0, image.GetWidth(), image.GetHeight()), 1, 2, static_cast<unsigned char>(id));
    return wxBitmap(image);
  });
  wxArtProvider::Push(provider);
  const std::pair<const char*, int> strip[] = {{"wxART_FOLDER", 0},   {"wxART_FOLDER_OPEN", 1},
                                               {"wxART_CMN_DIALOG_C", 2}, {"wxART_HARDDISK", 3},
                                               {"wxART_NORMAL_FILE", 7},  {"wxART_EXECUTABLE_FILE", 8}};
  for (const auto& s : strip) {
    // The provider hands out 16 by 16 images (the toolkit scales them to a requested size).
    const wxBitmap b = wxArtProvider::GetBitmap(s.first, wxART_OTHER);
    ASSERT_TRUE(b.IsOk()) << s.first;
    EXPECT_EQ(b.GetSize(), wxSize(16, 16)) << s.first;
    EXPECT_EQ(RedOf(b), 10 * s.second) << s.first;
  }
  const wxBitmap warning = wxArtProvider::GetBitmap(wxART_WARNING, wxART_OTHER, wxSize(24, 24));
  EXPECT_EQ(warning.ConvertToImage().GetBlue(1, 1), 43);
  wxArtProvider::GetBitmap(wxART_QUESTION, wxART_OTHER, wxSize(32, 32));
  EXPECT_EQ(asked, (std::vector<int>{43, 45}));
  // Other ids come from the platform's providers.
  EXPECT_TRUE(wxArtProvider::GetBitmap(wxART_GO_UP, wxART_OTHER, wxSize(16, 16)).IsOk());
  const wxIconBundle openInList = wxArtProvider::GetIconBundle(wxART_FOLDER_OPEN, "wxART_LIST_C");
  const wxIconBundle folderInList = wxArtProvider::GetIconBundle(wxART_FOLDER, "wxART_LIST_C");
  ASSERT_FALSE(openInList.IsEmpty());
  EXPECT_EQ(openInList.GetIconCount(), folderInList.GetIconCount());
  EXPECT_TRUE(wxArtProvider::Delete(provider));
}

TEST(ModifiedPrompt, ButtonsInOrderAndTheirAnswers) {
  const struct {
    long style;
    const char* press;
    int answer;
    std::vector<wxString> labels;
  } cases[] = {
      {wxYES | wxNO | wxCANCEL, "Save", wxYES, {"Save", "Cancel", "Don't Save"}},
      {wxYES | wxNO | wxCANCEL, "Cancel", wxCANCEL, {"Save", "Cancel", "Don't Save"}},
      {wxYES | wxNO, "Don't Save", wxNO, {"Save", "Don't Save"}},
      {wxYES | wxNO, "Save", wxYES, {"Save", "Don't Save"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.press);
    std::vector<wxString> labels;
    PressWhenShown(c.press, &labels);
    EXPECT_EQ(ModifiedPrompt("Save changes to x.txt?", "Quillmark", c.style, nullptr), c.answer);
    EXPECT_EQ(labels, c.labels);
  }
}

TEST(FrameTitle, FileNameOrUnchanged) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Quillmark");
  SetFrameTitleFileName(frame, "/home/u/notes/todo.txt");
  EXPECT_EQ(frame->GetTitle(), "todo.txt");
  SetFrameTitleFileName(frame, "");
  EXPECT_EQ(frame->GetTitle(), "todo.txt");
  SetFrameTitleFileName(nullptr, "/x");
  frame->Destroy();
}
