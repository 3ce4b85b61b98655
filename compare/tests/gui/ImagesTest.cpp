// The program's images: every embedded strip against its table, image lists at each size and
// density, the command images, the art provider, named bitmaps and the status images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <wx/artprov.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "CStatusToIndex.h"
#include "QmTest.h"
#include "ThemeColorsWx.h"
#include "twAppFunctions.h"
#include "twAppHelpers.h"
#include "twBmpProvider.h"
#include "twCmdImageTable.h"
#include "wxResImgLists.h"

namespace {

wxImage DecodeStrip(const char* name) {
  const IMAGELIST_DATA data = twImageData(name);
  if (!data) return wxImage();
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxMemoryInputStream in(data.GetData(), data.GetLength());
  wxImage image;
  image.LoadFile(in, wxBITMAP_TYPE_PNG);
  return image;
}

// Pixels and alpha of two images equal.
bool SamePixels(const wxImage& a, const wxImage& b) {
  if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return false;
  const size_t n = static_cast<size_t>(a.GetWidth()) * a.GetHeight();
  if (memcmp(a.GetData(), b.GetData(), n * 3) != 0) return false;
  if (a.HasAlpha() != b.HasAlpha()) return false;
  return !a.HasAlpha() || memcmp(a.GetAlpha(), b.GetAlpha(), n) == 0;
}

// Runs the named test of this program in a child process with extra environment; its output.
qmtest::RunResult RunChild(const std::string& exe, const std::string& test, const std::string& env) {
  return qmtest::Shell(env + " TW_IMAGES_CHILD=1 '" + exe + "' --gtest_filter='" + test + "' 2>&1");
}

std::string SelfExe() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, n) : std::string();
}

bool IsChild() { return std::getenv("TW_IMAGES_CHILD") != nullptr; }

// Runs the named test in a child process on a standard and on a double-density display.
void RunOnBothDensities(const std::string& test) {
  for (const char* env : {"", "GDK_SCALE=2"}) {
    const auto r = RunChild(SelfExe(), test, env);
    EXPECT_EQ(r.exitCode, 0) << env << "\n" << r.out;
    EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << env << "\n" << r.out;
  }
}

wxImage IconPixels(const wxIcon& icon) {
  wxBitmap bitmap;
  bitmap.CopyFromIcon(icon);
  return bitmap.ConvertToImage();
}

// The bitmap of one command (30200) in that state and size, as the tool bars ask for it.
wxBitmap CmdBitmapOf(int state, int sizeType) {
  switch (state) {
    case ILIS_NORMAL: return twGetCmdBitmap(30200, sizeType);
    case ILIS_DISABLED: return twGetCmdDisabledBitmap(30200, sizeType);
    default: return twGetCmdToggledBitmap(30200, sizeType);
  }
}

struct Providers {
  Providers() {
    wxResImgLists::isRetinaDisplayAttached = korThemes::isRetinaDisplayAttached();
    twBmpProvider::Init(100);
  }
  ~Providers() { twBmpProvider::DeInit(); }
};

}  // namespace

TEST(ImageStrips, EveryStripHasItsHeightAndImageCount) {
  struct Row {
    std::string name;
    int height;
    int count;
  };
  std::vector<Row> rows;
  for (const char* base : {"twKORR_CMDBAR", "twKORR_PREFERENCES", "twKORR_MISC"}) {
    const int count = std::string(base) == "twKORR_CMDBAR" ? 174 : std::string(base) == "twKORR_MISC" ? 35 : 14;
    for (int h : {16, 32, 64})
      for (const char* s : {"N", "D", "T"}) rows.push_back({base + std::to_string(h) + s, h, count});
  }
  rows.push_back({"twKORR_FILEVIEW16", 16, 10});
  rows.push_back({"twKORR_FILEVIEW32", 32, 10});
  rows.push_back({"twKORR_FMSSTATUS_16", 16, 43});
  rows.push_back({"twKORR_FMSSTATUS_32", 32, 43});
  rows.push_back({"twRELPANE_MERGE_BUTTONS", 9, 8});
  rows.push_back({"twRELPANE_MERGE_BUTTONS_2x", 18, 8});
  rows.push_back({"twRELPANE_MERGE_BUTTONS_BW", 9, 8});
  rows.push_back({"twRELPANE_MERGE_BUTTONS_BW_2x", 18, 8});
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const wxImage image = DecodeStrip(r.name.c_str());
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetHeight(), r.height);
    EXPECT_EQ(image.GetWidth(), r.height * r.count);
  }
  // Named images at 1x and 2x, and the placeholder.
  struct Named {
    const char* name;
    int w, h;
  } named[] = {{"twDROP_DOWN_SYNC", 16, 16}, {"twROOT_FOLDER", 16, 16}, {"twICON_INFORM", 32, 32},
               {"twDIFF", 24, 11}, {"twDIFF_DIFF", 24, 11}, {"twDIFF_MATCH", 24, 11},
               {"twDIFF_NOTHING", 24, 11}, {"twMATCH", 24, 11}, {"twMATCH_DIFF", 24, 11},
               {"twMATCH_NOTHING", 24, 11}, {"twNOTHING", 24, 11}, {"twNOTHING_DIFF", 24, 11},
               {"twNOTHING_MATCH", 24, 11}, {"twNOTHING_NOTHING", 24, 11}, {"twPROGRESS_2WAY", 24, 11},
               {"twPROGRESS_3WAY", 24, 11}, {"twCAN_NOT_OPEN_2WAY", 24, 11},
               {"twCAN_NOT_OPEN_3WAY", 24, 11}, {"twMATCH_MATCH", 24, 11}, {"twFTP_ACC", 16, 16},
               {"twFTP_DIR", 16, 16}, {"twFTP_FILE", 16, 16}, {"twERROR", 32, 32}, {"twHAND", 32, 32},
               {"twEXCLAMATION", 32, 32}, {"twQUESTION", 32, 32}, {"twINFORMATION", 32, 32}};
  EXPECT_EQ(sizeof named / sizeof named[0], 27u);
  for (const Named& n : named) {
    SCOPED_TRACE(n.name);
    const wxImage one = DecodeStrip(n.name);
    const wxImage two = DecodeStrip((std::string(n.name) + "_2x").c_str());
    ASSERT_TRUE(one.IsOk() && two.IsOk());
    EXPECT_EQ(one.GetSize(), wxSize(n.w, n.h));
    EXPECT_EQ(two.GetSize(), wxSize(2 * n.w, 2 * n.h));
  }
  EXPECT_EQ(DecodeStrip("twPLACEHOLDER").GetSize(), wxSize(16, 16));
  EXPECT_FALSE(twImageData("twNO_SUCH_STRIP"));
  // Every image of a strip differs from its neighbour, so that no two ids share a picture.
  const wxImage cmd = DecodeStrip("twKORR_CMDBAR32N");
  for (int i = 0; i + 1 < 174; ++i) {
    EXPECT_FALSE(SamePixels(cmd.GetSubImage(wxRect(i * 32, 0, 32, 32)),
                            cmd.GetSubImage(wxRect((i + 1) * 32, 0, 32, 32))))
        << "command images " << i << " and " << i + 1;
  }
}

TEST(ImageLists, CutAtEachSizeFromTheRightStrip) {
  if (IsChild()) GTEST_SKIP();
  Providers p;
  ASSERT_FALSE(wxResImgLists::isRetinaDisplayAttached) << "the test display has scale 1";
  // 32 px: cut from the 32 px strip as it is.
  const wxBitmap b32 = twBmpProvider::GetBmp32(TWBMP_QUESTION, ILIS_NORMAL);
  ASSERT_TRUE(b32.IsOk());
  EXPECT_EQ(b32.GetSize(), wxSize(32, 32));
  const wxImage misc32 = DecodeStrip("twKORR_MISC32N");
  EXPECT_TRUE(SamePixels(b32.ConvertToImage(), misc32.GetSubImage(wxRect((47 - 14) * 32, 0, 32, 32))));
  // 24 px: the 32 px strip scaled down.
  const wxBitmap b24 = twBmpProvider::GetBmp24(TWBMP_QUESTION, ILIS_TOGGLED);
  EXPECT_EQ(b24.GetSize(), wxSize(24, 24));
  const wxImage misc32t = DecodeStrip("twKORR_MISC32T").Scale(35 * 24, 24, wxIMAGE_QUALITY_HIGH);
  EXPECT_TRUE(SamePixels(b24.ConvertToImage(), misc32t.GetSubImage(wxRect((47 - 14) * 24, 0, 24, 24))));
  // Named ids 0..13 come from the preferences strip.
  EXPECT_TRUE(SamePixels(twBmpProvider::GetBmp16(static_cast<TWBMP_ID>(13), ILIS_DISABLED).ConvertToImage(),
                         DecodeStrip("twKORR_PREFERENCES16D").GetSubImage(wxRect(13 * 16, 0, 16, 16))));
  // Scale percentages.
  const struct {
    unsigned percent;
    int size;
  } scaled[] = {{100, 16}, {149, 16}, {150, 32}, {249, 32}, {250, 64}, {400, 64}};
  for (const auto& s : scaled) {
    EXPECT_EQ(twBmpProvider::GetScaledBmp(TWBMP_ERROR, s.percent, ILIS_NORMAL).GetHeight(), s.size) << s.percent;
    EXPECT_EQ(twBmpProvider::GetScaledBmp(30200, s.percent, ILIS_NORMAL).GetHeight(), s.size) << s.percent;
  }
  // Outside the enumerations.
  EXPECT_FALSE(twBmpProvider::GetBmp(TWBMP_ERROR, static_cast<ImageSizeType>(5), ILIS_NORMAL).IsOk());
  EXPECT_FALSE(twBmpProvider::GetBmp(TWBMP_ERROR, IST_16, static_cast<ImageListIconState>(3)).IsOk());
  EXPECT_FALSE(twBmpProvider::GetBmp(static_cast<TWBMP_ID>(49), IST_16, ILIS_NORMAL).IsOk());
  EXPECT_EQ(wxGetImgList(0, 5), nullptr);
  EXPECT_EQ(wxGetImgList(3, 0), nullptr);
  // Merge buttons and message icons.
  EXPECT_TRUE(twBmpProvider::GetRLMBBmp(7, true).IsOk());
  EXPECT_EQ(twBmpProvider::GetRLMBBmp(7, false).GetHeight(), 9);
  EXPECT_FALSE(twBmpProvider::GetRLMBBmp(8, true).IsOk());
  EXPECT_FALSE(twBmpProvider::GetRLMBBmp(-1, true).IsOk());
  EXPECT_TRUE(twBmpProvider::GetMessagesIcon(5).IsOk());
  EXPECT_FALSE(twBmpProvider::GetMessagesIcon(6).IsOk());
  twBmpProvider::DeInit();
  twBmpProvider::Init(150);
  EXPECT_EQ(twBmpProvider::GetRLMBBmp(0, true).GetHeight(), 18);
  twBmpProvider::DeInit();
  twBmpProvider::Init(149);
  EXPECT_EQ(twBmpProvider::GetRLMBBmp(0, true).GetHeight(), 9);
  EXPECT_EQ(wxResImgLists::SizeToSizeType(wxSize(24, 24)), 1);
  EXPECT_EQ(wxResImgLists::SizeToSizeType(wxSize(49, 49)), 4);
  EXPECT_EQ(wxResImgLists::SizeTypeToSize(7), 64);
  EXPECT_EQ(wxResImgLists::SizeTypeToSizeNonStandard(5), 9);
}

// A size's lists are made when one of their images is first asked for, from the strips the
// display density chose at Init: a later change of the density flag does not change them.
TEST(ImageLists, MadeOnFirstUseFromTheStripsChosenAtInit) {
  if (IsChild()) GTEST_SKIP();
  Providers p;
  ASSERT_FALSE(wxResImgLists::isRetinaDisplayAttached) << "the test display has scale 1";
  for (int size = 0; size < 5; ++size)
    for (int state = 0; state < 3; ++state) EXPECT_EQ(twBmpProvider::imgLists[size].lists[state], nullptr);
  wxResImgLists::isRetinaDisplayAttached = true;
  const wxBitmap b48 = twBmpProvider::GetBmp48(TWBMP_QUESTION, ILIS_DISABLED);
  wxResImgLists::isRetinaDisplayAttached = false;
  EXPECT_EQ(b48.GetScaleFactor(), 1.0);
  EXPECT_EQ(b48.GetSize(), wxSize(48, 48));
  const wxImage misc64d = DecodeStrip("twKORR_MISC64D").Scale(35 * 48, 48, wxIMAGE_QUALITY_HIGH);
  EXPECT_TRUE(SamePixels(b48.ConvertToImage(), misc64d.GetSubImage(wxRect((47 - 14) * 48, 0, 48, 48))));
  EXPECT_NE(twBmpProvider::imgLists[IST_48].lists[ILIS_DISABLED], nullptr);
  EXPECT_EQ(twBmpProvider::imgLists[IST_48].lists[ILIS_NORMAL], nullptr);
  EXPECT_TRUE(twBmpProvider::GetIcon64(TWBMP_ERROR, ILIS_TOGGLED).IsOk());
  twBmpProvider::DeInit();
  EXPECT_EQ(twBmpProvider::List(IST_16, ILIS_NORMAL), nullptr);
  EXPECT_FALSE(twBmpProvider::GetBmp16(TWBMP_ERROR, ILIS_NORMAL).IsOk());
  twBmpProvider::Init(100);
}

TEST(ImageLists, DoubleDensityDisplay) {
  if (!IsChild()) {
    const auto r = RunChild(SelfExe(), "ImageLists.DoubleDensityDisplay", "GDK_SCALE=2");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out;
    return;
  }
  Providers p;
  ASSERT_TRUE(wxResImgLists::isRetinaDisplayAttached);
  const wxBitmap b32 = twBmpProvider::GetBmp32(TWBMP_QUESTION, ILIS_NORMAL);
  EXPECT_EQ(b32.GetScaleFactor(), 2.0);
  EXPECT_EQ(b32.GetLogicalSize(), wxSize(32, 32));
  EXPECT_EQ(b32.GetSize(), wxSize(64, 64));
  const wxImage misc64 = DecodeStrip("twKORR_MISC64N");
  EXPECT_TRUE(SamePixels(b32.ConvertToImage(), misc64.GetSubImage(wxRect((47 - 14) * 64, 0, 64, 64))));
  const wxBitmap cmd = twGetCmdBitmap(30200, IST_16);
  EXPECT_EQ(cmd.GetLogicalSize(), wxSize(16, 16));
  EXPECT_EQ(cmd.GetSize(), wxSize(32, 32));
  const wxBitmap named = GetBitmapFromName("Diff");
  EXPECT_EQ(named.GetLogicalSize(), wxSize(24, 11));
  EXPECT_EQ(named.GetSize(), wxSize(48, 22));
}

TEST(CommandImages, PositionsAndBitmaps) {
  if (IsChild()) GTEST_SKIP();
  Providers p;
  EXPECT_EQ(wxCmd2ImgList(30200), 51u);
  EXPECT_EQ(wxCmd2ImgList(30151), 42u);
  EXPECT_EQ(wxCmd2ImgList(30008), 0u);
  EXPECT_EQ(wxCmd2ImgList(12345), 0u);
  const wxImage strip = DecodeStrip("twKORR_CMDBAR16T");
  EXPECT_TRUE(SamePixels(twGetCmdToggledBitmap(30200, IST_16).ConvertToImage(),
                         strip.GetSubImage(wxRect(51 * 16, 0, 16, 16))));
  // Command forms: 5014 and 5022 have bitmaps but no icons; other ids below 30001 nothing.
  EXPECT_TRUE(twBmpProvider::GetBmp16(5014, ILIS_NORMAL).IsOk());
  EXPECT_TRUE(twBmpProvider::GetBmp32(5022, ILIS_DISABLED).IsOk());
  EXPECT_FALSE(twBmpProvider::GetBmp16(5015, ILIS_NORMAL).IsOk());
  EXPECT_FALSE(twBmpProvider::GetIcon16(5014, ILIS_NORMAL).IsOk());
  EXPECT_TRUE(twBmpProvider::GetIcon16(30200, ILIS_NORMAL).IsOk());
  EXPECT_EQ(wxGetImgList(1, 4)->GetImageCount(), 174);
  EXPECT_EQ(wxGetImgList(2, 3)->GetSize(), wxSize(48, 48));
  EXPECT_EQ(wxGetFMSStatesImageList(2)->GetImageCount(), 43);
  wxString accel;
  EXPECT_EQ(GetRightName("&Save Result...\tCtrl+S", &accel), "SaveResult");
  EXPECT_EQ(accel, "Ctrl+S");
}

// An icon asked for alone (the window's icons) is cut from its strip without building the list of
// its size, and it is the icon that list gives: every size and state, the first, a middle and the
// last image and one past the end, on both display densities.
TEST(CommandImages, IconCutFromTheStripIsTheListsIcon) {
  if (!IsChild()) return RunOnBothDensities("CommandImages.IconCutFromTheStripIsTheListsIcon");
  Providers p;
  for (int size = 0; size < 5; ++size)
    for (int state = 0; state < 3; ++state) ASSERT_EQ(wxResImgLists::BuiltImageList(state, size), nullptr);
  EXPECT_TRUE(twGetCmdIcon(30200, IST_48).IsOk());
  EXPECT_TRUE(twGetCmdDisabledIcon(30200, IST_64).IsOk());
  EXPECT_EQ(wxResImgLists::BuiltImageList(ILIS_NORMAL, IST_48), nullptr);
  EXPECT_EQ(wxResImgLists::BuiltImageList(ILIS_DISABLED, IST_64), nullptr);
  for (int size = 0; size < 5; ++size)
    for (int state = 0; state < 3; ++state)
      for (int index : {0, 1, 51, 172, 173, 174}) {
        SCOPED_TRACE(testing::Message() << "size " << size << " state " << state << " index " << index);
        const wxIcon cut = wxResImgLists::CommandIconFromStrip(state, size, index);
        korImageList* list = wxGetImgList(state, size);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetImageCount(), 174);
        if (index >= list->GetImageCount()) {
          EXPECT_FALSE(cut.IsOk());
          continue;
        }
        const wxIcon whole = list->GetIcon(index);
        ASSERT_TRUE(cut.IsOk());
        EXPECT_EQ(cut.GetSize(), whole.GetSize());
        EXPECT_EQ(cut.GetScaleFactor(), whole.GetScaleFactor());
        EXPECT_TRUE(SamePixels(IconPixels(cut), IconPixels(whole)));
      }
  // The list once built serves the icon.
  EXPECT_TRUE(SamePixels(IconPixels(twGetCmdIcon(30200, IST_48)), IconPixels(wxGetImgList(0, IST_48)->GetIcon(51))));
}

// The window's icons at four sizes, two of them cut from one strip: each is the icon of its size
// alone, and no list is built for them.
TEST(CommandImages, IconsOfSeveralSizesAreEachSizesIcon) {
  if (!IsChild()) return RunOnBothDensities("CommandImages.IconsOfSeveralSizesAreEachSizesIcon");
  Providers p;
  const wxIconBundle icons = twGetCmdIcons(30200, {IST_16, IST_32, IST_48, IST_64});
  for (int size = 0; size < 5; ++size) EXPECT_EQ(wxResImgLists::BuiltImageList(ILIS_NORMAL, size), nullptr);
  // The bundle of the four icons each made alone (on a double-density display two of them have
  // the same pixel size, and the later one stands).
  wxIconBundle each;
  for (int size : {IST_16, IST_32, IST_48, IST_64}) each.AddIcon(wxResImgLists::CommandIconFromStrip(ILIS_NORMAL, size, 51));
  ASSERT_EQ(icons.GetIconCount(), each.GetIconCount());
  EXPECT_GE(icons.GetIconCount(), 3u);
  for (size_t i = 0; i < icons.GetIconCount(); ++i) {
    SCOPED_TRACE(testing::Message() << "icon " << i);
    EXPECT_EQ(icons.GetIconByIndex(i).GetSize(), each.GetIconByIndex(i).GetSize());
    EXPECT_TRUE(SamePixels(IconPixels(icons.GetIconByIndex(i)), IconPixels(each.GetIconByIndex(i))));
  }
}

// Strips decoded ahead on workers give the lists and icons the strips decoded at the request
// give: each is taken once, a built list asks for nothing more, and the rest are dropped.
TEST(CommandImages, StripsDecodedAheadGiveTheSameListsAndIcons) {
  if (!IsChild()) return RunOnBothDensities("CommandImages.StripsDecodedAheadGiveTheSameListsAndIcons");
  Providers p;
  wxResImgLists::DecodeAhead({IST_16}, {ILIS_NORMAL, ILIS_DISABLED});
  wxResImgLists::DecodeAhead({IST_48, IST_64}, {ILIS_NORMAL});
  EXPECT_EQ(wxResImgLists::StripsPendingAhead(), 4u);
  // The icons at 48 and 64 px take theirs; made again, they are decoded at the request.
  const wxIconBundle ahead = twGetCmdIcons(30200, {IST_48, IST_64});
  EXPECT_EQ(wxResImgLists::StripsPendingAhead(), 2u);
  const wxIconBundle fresh = twGetCmdIcons(30200, {IST_48, IST_64});
  ASSERT_EQ(ahead.GetIconCount(), fresh.GetIconCount());
  for (size_t i = 0; i < ahead.GetIconCount(); ++i) {
    SCOPED_TRACE(testing::Message() << "icon " << i);
    EXPECT_EQ(ahead.GetIconByIndex(i).GetScaleFactor(), fresh.GetIconByIndex(i).GetScaleFactor());
    EXPECT_TRUE(SamePixels(IconPixels(ahead.GetIconByIndex(i)), IconPixels(fresh.GetIconByIndex(i))));
  }
  // The 16 px disabled list takes its strip: every image is the one cut from the strip.
  korImageList* list = wxGetImgList(ILIS_DISABLED, IST_16);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(wxResImgLists::StripsPendingAhead(), 1u);
  ASSERT_EQ(list->GetImageCount(), 174);
  for (int index = 0; index < list->GetImageCount(); ++index) {
    SCOPED_TRACE(testing::Message() << "image " << index);
    EXPECT_TRUE(SamePixels(IconPixels(list->GetIcon(index)),
                           IconPixels(wxResImgLists::CommandIconFromStrip(ILIS_DISABLED, IST_16, index))));
  }
  // A built list is not asked ahead again; the normal strip never taken is dropped.
  wxResImgLists::DecodeAhead({IST_16}, {ILIS_DISABLED});
  EXPECT_EQ(wxResImgLists::StripsPendingAhead(), 1u);
  wxResImgLists::EndDecodeAhead();
  EXPECT_EQ(wxResImgLists::StripsPendingAhead(), 0u);
  // The window's icons asked ahead (the strip they are cut from, or made whole at the icon's size
  // where it is brought up): each taken once, and the icons are those made at the request.
  wxResImgLists::DecodeIconsAhead({IST_48, IST_64});
  EXPECT_EQ(wxResImgLists::StripsPendingAhead(), 2u);
  const wxIconBundle iconsAhead = twGetCmdIcons(30200, {IST_48, IST_64});
  EXPECT_EQ(wxResImgLists::StripsPendingAhead(), 0u);
  ASSERT_EQ(iconsAhead.GetIconCount(), fresh.GetIconCount());
  for (size_t i = 0; i < iconsAhead.GetIconCount(); ++i) {
    SCOPED_TRACE(testing::Message() << "icon asked ahead " << i);
    EXPECT_EQ(iconsAhead.GetIconByIndex(i).GetScaleFactor(), fresh.GetIconByIndex(i).GetScaleFactor());
    EXPECT_TRUE(SamePixels(IconPixels(iconsAhead.GetIconByIndex(i)), IconPixels(fresh.GetIconByIndex(i))));
  }
}

// The window's icons cut ahead at the sizes no list holds: only their pictures wait (no whole
// strip), each is taken once by the icons of its size and index, and the icons are those cut from
// the strips at the request; a picture of another index is not taken and is dropped at the end.
TEST(CommandImages, IconPiecesCutAheadGiveTheIconsCutAtTheRequest) {
  if (!IsChild()) return RunOnBothDensities("CommandImages.IconPiecesCutAheadGiveTheIconsCutAtTheRequest");
  Providers p;
  const int index = static_cast<int>(wxCmd2ImgList(30200));
  wxResImgLists::DecodeIconPiecesAhead(index, {IST_48, IST_64});
  wxResImgLists::DecodeIconPiecesAhead(index, {IST_48});  // asked already
  EXPECT_EQ(wxResImgLists::IconPiecesPendingAhead(), 2u);
  EXPECT_EQ(wxResImgLists::StripsPendingAhead(), 0u);
  const wxIconBundle icons = twGetCmdIcons(30200, {IST_48, IST_64});
  EXPECT_EQ(wxResImgLists::IconPiecesPendingAhead(), 0u);
  for (int size : {IST_48, IST_64}) EXPECT_EQ(wxResImgLists::BuiltImageList(ILIS_NORMAL, size), nullptr);
  wxIconBundle each;
  for (int size : {IST_48, IST_64}) each.AddIcon(wxResImgLists::CommandIconFromStrip(ILIS_NORMAL, size, index));
  ASSERT_EQ(icons.GetIconCount(), each.GetIconCount());
  ASSERT_GE(icons.GetIconCount(), 1u);
  for (size_t i = 0; i < icons.GetIconCount(); ++i) {
    SCOPED_TRACE(testing::Message() << "icon " << i);
    EXPECT_EQ(icons.GetIconByIndex(i).GetSize(), each.GetIconByIndex(i).GetSize());
    EXPECT_EQ(icons.GetIconByIndex(i).GetScaleFactor(), each.GetIconByIndex(i).GetScaleFactor());
    EXPECT_TRUE(SamePixels(IconPixels(icons.GetIconByIndex(i)), IconPixels(each.GetIconByIndex(i))));
  }
  wxResImgLists::DecodeIconPiecesAhead(index, {IST_64});
  const int other = static_cast<int>(wxCmd2ImgList(30151));
  ASSERT_NE(other, index);
  const wxIcon otherIcon = wxResImgLists::CommandIcons(ILIS_NORMAL, other, {IST_64}).GetIconByIndex(0);
  EXPECT_TRUE(SamePixels(IconPixels(otherIcon), IconPixels(wxResImgLists::CommandIconFromStrip(ILIS_NORMAL, IST_64, other))));
  EXPECT_EQ(wxResImgLists::IconPiecesPendingAhead(), 1u);
  wxResImgLists::EndDecodeAhead();
  EXPECT_EQ(wxResImgLists::IconPiecesPendingAhead(), 0u);
}

// The main window's icons at a start, the 32 px strip decoded ahead: the 32 px list is made of
// that strip and gives the icon of its size, so that a 32 px picture asked afterwards (the start
// note's) is the list's and no strip is decoded again; the icons are those made alone.
TEST(CommandImages, WindowIconsMakeThe32PxListOfTheStripDecodedAhead) {
  if (!IsChild()) return RunOnBothDensities("CommandImages.WindowIconsMakeThe32PxListOfTheStripDecodedAhead");
  Providers p;
  wxResImgLists::DecodeAhead({IST_32}, {ILIS_NORMAL});
  ASSERT_EQ(wxResImgLists::StripsPendingAhead(), 1u);
  const wxIconBundle icons = twGetWindowIcons(30200);
  EXPECT_EQ(wxResImgLists::StripsPendingAhead(), 0u);
  korImageList* list = wxResImgLists::BuiltImageList(ILIS_NORMAL, IST_32);
  ASSERT_NE(list, nullptr);
  const int index = static_cast<int>(wxCmd2ImgList(30200));
  EXPECT_TRUE(twBmpProvider::GetBmp32(30200, ILIS_NORMAL).IsSameAs(list->GetBitmap(index)));
  for (int size : {IST_16, IST_48, IST_64}) EXPECT_EQ(wxResImgLists::BuiltImageList(ILIS_NORMAL, size), nullptr);
  wxIconBundle each;
  for (int size : {IST_16, IST_32, IST_48, IST_64})
    each.AddIcon(wxResImgLists::CommandIconFromStrip(ILIS_NORMAL, size, index));
  ASSERT_EQ(icons.GetIconCount(), each.GetIconCount());
  EXPECT_GE(icons.GetIconCount(), 3u);
  for (size_t i = 0; i < icons.GetIconCount(); ++i) {
    SCOPED_TRACE(testing::Message() << "icon " << i);
    EXPECT_EQ(icons.GetIconByIndex(i).GetSize(), each.GetIconByIndex(i).GetSize());
    EXPECT_EQ(icons.GetIconByIndex(i).GetScaleFactor(), each.GetIconByIndex(i).GetScaleFactor());
    EXPECT_TRUE(SamePixels(IconPixels(icons.GetIconByIndex(i)), IconPixels(each.GetIconByIndex(i))));
  }
  wxResImgLists::EndDecodeAhead();
}

// The command lists at every size and state hold the pictures of the strip's bitmap made whole
// and cut, as CreateBitmap and AddStrip make them; a picture becomes a bitmap only when it is
// asked for, once, and every later ask shares that bitmap (the two frames' tool bars ask for
// the same ones). Both display densities.
TEST(CommandImages, ListPicturesMadeOnceWhenAskedAreTheStripsPieces) {
  if (!IsChild()) return RunOnBothDensities("CommandImages.ListPicturesMadeOnceWhenAskedAreTheStripsPieces");
  Providers p;
  for (int size = 0; size < 5; ++size)
    for (int state = 0; state < 3; ++state) {
      SCOPED_TRACE(testing::Message() << "size " << size << " state " << state);
      const int side = wxResImgLists::SizeTypeToSize(size);
      int stripHeight = 0;
      double scale = 1.0;
      wxResImgLists::StripForSizeType(size, stripHeight, scale);
      const wxString name = wxString::Format("twKORR_CMDBAR%d%c", stripHeight, kStripStateLetters[state]);
      korImageList whole(side, side, true, 1);
      wxResImgLists::AddStrip(whole, wxResImgLists::CreateBitmap(twImageData(name.c_str()), -1, side, scale));
      ASSERT_EQ(whole.GetImageCount(), 174);
      korImageList* list = wxGetImgList(state, size);
      ASSERT_NE(list, nullptr);
      ASSERT_EQ(list->GetImageCount(), 174);
      // The pictures the toolkit's list holds already (a qualified call: the count is virtual).
      EXPECT_EQ(list->wxImageList::GetImageCount(), 0) << "no picture made before it is asked for";
      const int index = static_cast<int>(wxCmd2ImgList(30200));
      const wxBitmap first = CmdBitmapOf(state, size);
      ASSERT_TRUE(first.IsOk());
      EXPECT_TRUE(first.IsSameAs(CmdBitmapOf(state, size))) << "asked again, the same bitmap";
      EXPECT_TRUE(first.IsSameAs(list->GetBitmap(index)));
      EXPECT_EQ(list->wxImageList::GetImageCount(), 0);
      for (int k = 0; k < 174; ++k) {
        const wxBitmap a = list->GetBitmap(k), b = whole.GetBitmap(k);
        ASSERT_TRUE(a.IsOk() && b.IsOk()) << "picture " << k;
        ASSERT_EQ(a.GetScaleFactor(), b.GetScaleFactor()) << "picture " << k;
        ASSERT_TRUE(SamePixels(a.ConvertToImage(), b.ConvertToImage())) << "picture " << k;
      }
    }
}

namespace {
struct ArtProbe : twArtProvider {
  wxBitmap Bitmap(const wxArtID& id, const wxSize& size = wxSize(16, 16)) {
    return CreateBitmap(id, wxART_OTHER, size);
  }
  wxIconBundle Bundle(const wxArtID& id, const wxArtClient& client) { return CreateIconBundle(id, client); }
};
}  // namespace

TEST(ArtProvider, AnswersItsIdsAndLeavesTheRest) {
  if (IsChild()) GTEST_SKIP();
  Providers p;
  ArtProbe art;
  const wxImage fileView = DecodeStrip("twKORR_FILEVIEW16");
  const char* const fileIds[] = {"wxART_FOLDER", "wxART_FOLDER_OPEN", "wxART_CMN_DIALOG_C",
                                 "wxART_HARDDISK", "wxART_CDROM", "wxART_FLOPPY", "wxART_REMOVABLE",
                                 "wxART_NORMAL_FILE", "wxART_EXECUTABLE_FILE"};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(fileIds[i]);
    const wxBitmap b = art.Bitmap(fileIds[i], wxSize(48, 48));  // always 16 px
    EXPECT_TRUE(SamePixels(b.ConvertToImage(), fileView.GetSubImage(wxRect(i * 16, 0, 16, 16))));
  }
  const struct {
    const char* id;
    TWBMP_ID image;
  } messages[] = {{"wxART_WARNING", TWBMP_WARNING}, {"wxART_QUESTION", TWBMP_QUESTION},
                  {"wxART_ERROR", TWBMP_ERROR}, {"wxART_INFORMATION", TWBMP_INFORMATION}};
  for (const auto& m : messages) {
    SCOPED_TRACE(m.id);
    EXPECT_TRUE(SamePixels(art.Bitmap(m.id, wxSize(32, 32)).ConvertToImage(),
                           twBmpProvider::GetBmp32(m.image, ILIS_NORMAL).ConvertToImage()));
  }
  EXPECT_FALSE(art.Bitmap("wxART_GO_HOME").IsOk());
  EXPECT_FALSE(art.Bitmap("wxart_folder").IsOk());
  EXPECT_TRUE(art.Bundle("wxART_ERROR", wxART_OTHER).IsEmpty());
  EXPECT_TRUE(art.Bundle("wxART_FOLDER_OPEN", wxART_LIST).IsEmpty());
  // On the stack: ours answers first, the platform's provider the rest.
  twInitNativeProvider();
  EXPECT_TRUE(SamePixels(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_OTHER, wxSize(16, 16)).ConvertToImage(),
                         fileView.GetSubImage(wxRect(0, 0, 16, 16))));
  const wxBitmap home = wxArtProvider::GetBitmap(wxART_GO_HOME, wxART_TOOLBAR);
  EXPECT_TRUE(home.IsOk()) << "the platform's provider answers";
  EXPECT_FALSE(wxArtProvider::GetIconBundle(wxART_ERROR, wxART_MESSAGE_BOX).IsEmpty());
  wxArtProvider::Pop();
}

TEST(NamedBitmaps, KnownNamesAndThePlaceholder) {
  if (IsChild()) GTEST_SKIP();
  wxResImgLists::isRetinaDisplayAttached = false;
  const struct {
    const char* name;
    int w, h;
    const char* image;
  } cases[] = {{"Diff", 24, 11, "twDIFF"}, {"Nothing", 24, 11, "twNOTHING"},
               {"ICON_HAND", 32, 32, "twHAND"}, {"drop_down_sync", 16, 16, "twDROP_DOWN_SYNC"},
               {"diff", 16, 16, "twPLACEHOLDER"}, {"", 16, 16, "twPLACEHOLDER"},
               {"ICON_INFORMATION ", 16, 16, "twPLACEHOLDER"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const wxBitmap b = GetBitmapFromName(c.name);
    EXPECT_EQ(b.GetSize(), wxSize(c.w, c.h));
    EXPECT_TRUE(SamePixels(b.ConvertToImage(), DecodeStrip(c.image)));
  }
}

TEST(StatusImages, BuiltOncePairsAndFailures) {
  if (IsChild()) GTEST_SKIP();
  twAppHelpers::SetScaleFactor(100);
  CStatusToIndex early;
  EXPECT_EQ(early.GetStatusIndex(4, -1, 0, false, false, false), -1);  // before InitSrcList
  CStatusToIndex none;
  none.InitSrcList(0);
  EXPECT_FALSE(none.IsInitialized());
  EXPECT_EQ(none.GetStatusIndex(4, -1, 0, false, false, false), -1);

  CStatusToIndex single;
  single.InitSrcList(1);
  const int a = single.GetStatusIndex(4, 2, 0, false, false, false);
  ASSERT_GE(a, 0);
  EXPECT_EQ(single.GetStatusIndex(4, 2, 0, false, false, false), a);
  EXPECT_EQ(single.GetImageList()->GetImageCount(), 1);
  // Kind 1 stores a copy of strip image 1 (status 4) alone.
  const wxImage strip = DecodeStrip("twKORR_FMSSTATUS_16");
  EXPECT_TRUE(SamePixels(single.GetImageList()->GetBitmap(a).ConvertToImage(),
                         strip.GetSubImage(wxRect(16, 0, 16, 16))));
  EXPECT_EQ(single.GetStatusIndex(22, -1, 0, false, false, false), -1);
  EXPECT_EQ(single.GetImageList()->GetImageCount(), 1);

  CStatusToIndex pairs;
  pairs.InitSrcList(2);
  const int b = pairs.GetStatusIndex(4, 2, 0, false, false, false);
  ASSERT_GE(b, 0);
  const wxBitmap pair = pairs.GetImageList()->GetBitmap(b);
  EXPECT_EQ(pair.GetSize(), wxSize(32, 16));
  wxImage expected(32, 16);
  expected.InitAlpha();
  expected.Paste(strip.GetSubImage(wxRect(16, 0, 16, 16)), 0, 0, wxIMAGE_ALPHA_BLEND_COMPOSE);
  expected.Paste(strip.GetSubImage(wxRect(3 * 16, 0, 16, 16)), 16, 0, wxIMAGE_ALPHA_BLEND_COMPOSE);
  EXPECT_TRUE(SamePixels(pair.ConvertToImage().GetSubImage(wxRect(16, 0, 16, 16)),
                         strip.GetSubImage(wxRect(3 * 16, 0, 16, 16))));
  EXPECT_EQ(pairs.GetStatusIndex(4, 2, 0, false, false, false), b);
  EXPECT_EQ(pairs.GetStatusIndex(22, 1, 0, false, false, false), -1);

  const struct {
    int status, extra;
    bool flagA, flagC;
    int index;
  } src[] = {{14, 0, true, false, 11}, {18, 0, true, false, 37}, {18, 0, false, false, 26},
             {2, 0, true, false, 33}, {3, 0, false, true, 42}, {5, 0, false, true, 11},
             {5, 1, true, true, 41}, {2, 0, false, true, 40}, {7, 3, true, false, 39},
             {7, 3, false, false, 29}, {0, 0, false, false, -1}, {22, 0, true, false, -1}};
  for (const auto& s : src)
    EXPECT_EQ(CStatusToIndex::GetSrcIndex(s.status, s.extra, s.flagA, false, s.flagC), s.index)
        << s.status << " " << s.extra << " " << s.flagA << " " << s.flagC;
  wxString action = "x";
  twAppHelpers::GetSFAction(action, 5);
  EXPECT_TRUE(action.empty());
}

TEST(AppHelpers, LanguageStringsUnderLang) {
  if (IsChild()) GTEST_SKIP();
  const char* keep = std::getenv("LANG");
  const std::string saved = keep ? keep : "";
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANGUAGE");
  const struct {
    const char* lang;
    const char* query;
    const char* name;
    const char* code;
  } rows[] = {{"de_DE.UTF-8", "?ln=de", "german", "de"}, {"es_ES.UTF-8", "?ln=es", "spanish", "es"},
              {"fr_FR.UTF-8", "?ln=fr", "french", "fr"}, {"it_IT.UTF-8", "?ln=it", "italian", "it"},
              {"ja_JP.UTF-8", "?ln=jp", "japanese", "jp"}, {"ko_KR.UTF-8", "?ln=ko", "korean", "ko"},
              {"zh_CN.UTF-8", "?ln=ch", "chinese", "ch"}, {"zh_TW.UTF-8", "?ln=ch", "chinese", "ch"},
              {"pt_BR.UTF-8", "?ln=en", "english", "en"}, {"ru_RU.UTF-8", "?ln=en", "english", "en"},
              {"en_US.UTF-8", "?ln=en", "english", "en"}, {"C", "?ln=en", "english", "en"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.lang);
    setenv("LANG", r.lang, 1);
    wxString out = "old";
    GetAppLanguageString(1, out);
    EXPECT_EQ(out, r.query);
    GetAppLanguageString(2, out);
    EXPECT_EQ(out, r.name);
    GetAppLanguageString(0, out);
    EXPECT_EQ(out, r.code);
    GetAppLanguageString(3, out);
    EXPECT_EQ(out, r.code);
  }
  if (keep) setenv("LANG", saved.c_str(), 1); else unsetenv("LANG");
}

TEST(AppHelpers, InstalledApplications) {
  if (IsChild()) {
    // Run from a copy of the test program: report what it finds.
    wxString path;
    const bool found = IsQuillmarkAvaliable(path);
    printf("QUILLMARK=%d:%s\n", found ? 1 : 0, static_cast<const char*>(path.utf8_str()));
    wxString own;
    const bool ours = IsTwinlensAvaliable(own);
    printf("TWINLENS=%d:%s\n", ours ? 1 : 0, static_cast<const char*>(own.utf8_str()));
    return;
  }
  const std::string dir = qmtest::MakeTempDir("apps");
  const std::string beside = dir + "/bin";
  const std::string onPath = dir + "/path";
  const std::string empty = dir + "/empty";
  qmtest::Shell("mkdir -p '" + beside + "' '" + onPath + "' '" + empty + "' && cp '" + SelfExe() +
                "' '" + beside + "/tester' && printf '#!/bin/sh\\n' > '" + onPath +
                "/quillmark' && chmod +x '" + onPath + "/quillmark'");
  const std::string exe = beside + "/tester";
  // Only on PATH.
  auto r = RunChild(exe, "AppHelpers.InstalledApplications", "PATH='" + empty + ":" + onPath + ":/usr/bin:/bin'");
  EXPECT_NE(r.out.find("QUILLMARK=1:" + onPath + "/quillmark\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("TWINLENS=1:" + exe + "\n"), std::string::npos) << r.out;
  // Beside ours wins over PATH.
  qmtest::Shell("printf '#!/bin/sh\\n' > '" + beside + "/quillmark' && chmod +x '" + beside + "/quillmark'");
  r = RunChild(exe, "AppHelpers.InstalledApplications", "PATH='" + onPath + ":/usr/bin:/bin'");
  EXPECT_NE(r.out.find("QUILLMARK=1:" + beside + "/quillmark\n"), std::string::npos) << r.out;
  // Neither: a file that is not executable does not count.
  qmtest::Shell("chmod -x '" + beside + "/quillmark'");
  r = RunChild(exe, "AppHelpers.InstalledApplications", "PATH='" + empty + ":/usr/bin:/bin'");
  EXPECT_NE(r.out.find("QUILLMARK=0:\n"), std::string::npos) << r.out;
  wxString kept = "kept";
  EXPECT_FALSE(IsQMStudioAvaliable(kept));
  EXPECT_FALSE(IsWardstoneAvaliable(kept));
  EXPECT_EQ(kept, "kept");
}
