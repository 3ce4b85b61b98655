// The key table's windowed side: accelerator tables, key events reaching a window, image strips.
#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/mstream.h>

#include "qmKey.h"
#include "qmKeyGui.h"
#include "qmfunc.h"

namespace {
_wxKeyCommand Bind(const char* text, int id) {
  _wxKeyCommand c;
  EXPECT_TRUE(qmKeyCommandFromText(text, id, c));
  return c;
}
}  // namespace

TEST(KeyTableGui, AcceleratorTableFromSingleKeysOnly) {
  wxKeyTab chordsOnly;
  chordsOnly.AddKeyCommand(Bind("Ctrl+X,Ctrl+C", 30015), false);
  wxAcceleratorEntry keep(wxACCEL_ALT, 'K', 4242);
  wxAcceleratorTable table(1, &keep);
  const wxAcceleratorTable before = table;
  chordsOnly.GetAcceleratorTable(table);
  EXPECT_TRUE(table.IsOk());
  EXPECT_TRUE(table.IsSameAs(before));  // left as it was

  wxKeyTab keys;
  keys.AddKeyCommand(Bind("Ctrl+Shift+F5", 500), false);
  keys.GetAcceleratorTable(table);
  EXPECT_TRUE(table.IsOk());
  EXPECT_FALSE(table.IsSameAs(before));

  // The Control key and the Command key are one key here.
  EXPECT_EQ(qmAccelFlagsToToolkit(QM_ACCEL_RAW_CTRL | QM_ACCEL_SHIFT), wxACCEL_CTRL | wxACCEL_SHIFT);
  EXPECT_EQ(qmAccelFlagsToToolkit(QM_ACCEL_CMD), wxACCEL_CTRL);
  EXPECT_EQ(qmAccelFlagsToToolkit(QM_ACCEL_ALT), wxACCEL_ALT);
}

TEST(KeyTableGui, KeyEventRunsTheBoundCommandOnTheWindow) {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "keys");
  int ran = 0;
  frame->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { ran = e.GetId(); }, 30068);
  wxKeyTab keys;
  keys.AddKeyCommand(Bind("Cmd+F", 30068), false);

  wxKeyEvent ev(wxEVT_KEY_DOWN);
  ev.m_keyCode = 'F';
  ev.m_controlDown = true;
  ev.SetEventObject(frame);
  EXPECT_TRUE(keys.Process(ev));
  EXPECT_EQ(ran, 30068);

  ran = 0;
  wxKeyEvent up(wxEVT_KEY_UP);
  up.m_keyCode = 'F';
  up.m_controlDown = true;
  EXPECT_FALSE(keys.Process(up, frame));
  EXPECT_EQ(ran, 0);
  frame->Destroy();
}

TEST(KeyTableGui, MaskedImageListCutsAStripIntoSquares) {
  wxInitAllImageHandlers();
  wxImage strip(64, 16);
  strip.SetRGB(wxRect(0, 0, 64, 16), 255, 0, 255);
  wxMemoryOutputStream out;
  ASSERT_TRUE(strip.SaveFile(out, wxBITMAP_TYPE_PNG));
  std::vector<char> png(out.GetSize());
  out.CopyTo(png.data(), png.size());

  wxImageList* list = wxGetMaskedImgList(png.data(), png.size(), *wxRED, nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetImageCount(), 4);
  int w = 0, h = 0;
  list->GetSize(0, w, h);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 16);

  // Into a given list, with a given cell size.
  wxSize cell(8, 16);
  EXPECT_EQ(wxGetMaskedImgList(png.data(), png.size(), *wxRED, list, &cell), list);
  delete list;

  EXPECT_EQ(wxGetMaskedImgList(nullptr, 10, *wxRED, nullptr, nullptr), nullptr);
  const char junk[] = "not an image";
  EXPECT_EQ(wxGetMaskedImgList(junk, sizeof junk, *wxRED, nullptr, nullptr), nullptr);
}
