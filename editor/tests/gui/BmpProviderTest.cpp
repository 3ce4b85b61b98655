// The editor's built-in pictures: the embedded strips' sizes, look-ups by picture id and by
// command id, the double-density display, a strip that does not decode, and the warning sign
// of a message box drawn from the provider.
#include <gtest/gtest.h>

#include <wx/artprov.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/statbmp.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <unistd.h>

#include "DialogProbe.h"
#include "QmTest.h"
#include "qmMessageBox.h"
#include "ScreenProbe.h"
#include "ThemeColorsWx.h"
#include "commandid.h"
#include "qmArtProvider.h"
#include "qmBmpProvider.h"
#include "korImageList.h"
#include "korImageStrip.h"
#include "qmRes.h"

namespace {

wxImage DecodeBmpStrip(int strip, int state, int heightIndex) {
  return korDecodeStrip(qmBmpProvider::EmbeddedStrip(strip, state, heightIndex));
}

bool SameBmpPixels(const wxImage& a, const wxImage& b) {
  if (a.GetSize() != b.GetSize() || a.HasAlpha() != b.HasAlpha()) return false;
  const size_t n = static_cast<size_t>(a.GetWidth()) * a.GetHeight();
  if (memcmp(a.GetData(), b.GetData(), n * 3) != 0) return false;
  return !a.HasAlpha() || memcmp(a.GetAlpha(), b.GetAlpha(), n) == 0;
}

// Picture `index` of a strip image whose pictures are `side` pixels square.
wxImage BmpStripPicture(const wxImage& strip, int index, int side) {
  return strip.GetSubImage(wxRect(index * side, 0, side, side));
}

bool IsBmpChild() { return std::getenv("QM_BMP_CHILD") != nullptr; }

std::string BmpSelfExe() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

class BmpProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qmResImgLists::retinaDisplayDetected = false;
    qmBmpProvider::Init();
  }
  void TearDown() override {
    qmBmpProvider::Release();
    qmResImgLists::retinaDisplayDetected = false;
  }
};

TEST(BmpProviderStrips, EachStripHasItsSize) {
  struct Case {
    int strip;
    wxSize sizes[3];
  };
  const Case cases[] = {
      {qmBmpProvider::Preferences, {{192, 16}, {384, 32}, {768, 64}}},
      {qmBmpProvider::Miscellaneous, {{560, 16}, {1120, 32}, {2240, 64}}},
      {qmBmpProvider::Symbols, {{912, 16}, {1824, 32}, {1824, 32}}},  // 64 px: the 32 px strip
  };
  for (const Case& c : cases)
    for (int state = 0; state < 3; ++state)
      for (int h = 0; h < 3; ++h) {
        SCOPED_TRACE(testing::Message() << "strip " << c.strip << " state " << state << " height " << h);
        const wxImage image = DecodeBmpStrip(c.strip, state, h);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetSize(), c.sizes[h]);
        EXPECT_EQ(image.GetWidth() / image.GetHeight(), qmBmpProvider::pictureCounts[c.strip]);
      }
  EXPECT_FALSE(qmBmpProvider::EmbeddedStrip(3, 0, 0));
  EXPECT_FALSE(qmBmpProvider::EmbeddedStrip(0, 3, 0));
  // The states differ: the disabled and toggled strips are drawn from the normal one.
  EXPECT_FALSE(SameBmpPixels(DecodeBmpStrip(1, 0, 1), DecodeBmpStrip(1, 1, 1)));
  EXPECT_FALSE(SameBmpPixels(DecodeBmpStrip(1, 0, 1), DecodeBmpStrip(1, 2, 1)));
}

TEST_F(BmpProviderTest, PicturesBySizeTypeAndState) {
  if (IsBmpChild()) GTEST_SKIP();
  // Size type 4 is 64 px at scale 1, cut from the 64 px strip.
  const wxBitmap big = qmBmpProvider::GetBmp(QMBMP_PREF_FILES, IST_64, ILIS_NORMAL);
  ASSERT_TRUE(big.IsOk());
  EXPECT_EQ(QMBMP_PREF_FILES, 5);
  EXPECT_EQ(big.GetLogicalSize(), wxSize(64, 64));
  EXPECT_EQ(big.GetScaleFactor(), 1.0);
  EXPECT_TRUE(SameBmpPixels(big.ConvertToImage(), BmpStripPicture(DecodeBmpStrip(0, 0, 2), 5, 64)));
  // Out of range: size type, state, picture id.
  EXPECT_FALSE(qmBmpProvider::GetBmp(QMBMP_PREF_FILES, 5, ILIS_NORMAL).IsOk());
  EXPECT_FALSE(qmBmpProvider::GetBmp(QMBMP_PREF_FILES, IST_16, 3).IsOk());
  EXPECT_FALSE(qmBmpProvider::GetIcon(QMBMP_PREF_FILES, IST_16, 3).IsOk());
  EXPECT_FALSE(qmBmpProvider::GetBmp(QMBMP_COUNT, IST_16, ILIS_NORMAL).IsOk());
  EXPECT_FALSE(qmBmpProvider::GetBmp(static_cast<QMBMP_ID>(-1), IST_16, ILIS_NORMAL).IsOk());

  // The last symbol, disabled, from the 32 px disabled strip.
  const wxBitmap last = qmBmpProvider::GetBmp32(static_cast<QMBMP_ID>(103), ILIS_DISABLED);
  ASSERT_TRUE(last.IsOk());
  EXPECT_EQ(last.GetLogicalSize(), wxSize(32, 32));
  EXPECT_TRUE(SameBmpPixels(last.ConvertToImage(), BmpStripPicture(DecodeBmpStrip(2, 1, 1), 56, 32)));
  // The symbols' 48 and 64 px pictures come from their 32 px strip, scaled.
  EXPECT_EQ(qmBmpProvider::GetBmp48(static_cast<QMBMP_ID>(103), ILIS_NORMAL).GetLogicalSize(), wxSize(48, 48));
  EXPECT_EQ(qmBmpProvider::GetBmp(static_cast<QMBMP_ID>(103), IST_64, ILIS_NORMAL).GetLogicalSize(), wxSize(64, 64));
  // Every size type holds all 104 pictures in each state, at its size.
  const int sizes[] = {16, 24, 32, 48, 64};
  for (int t = 0; t < 5; ++t)
    for (int state = 0; state < 3; ++state) {
      EXPECT_TRUE(qmBmpProvider::GetBmp(static_cast<QMBMP_ID>(QMBMP_COUNT - 1), t, state).IsOk()) << t << state;
      EXPECT_EQ(qmBmpProvider::GetIcon(QMBMP_WARNING, t, state).GetWidth(), sizes[t]) << t << state;
    }
  // The warning sign on a normal display: the 16 px strip unchanged.
  const wxBitmap warning = qmBmpProvider::GetBmp16(QMBMP_WARNING, ILIS_NORMAL);
  EXPECT_EQ(warning.GetScaleFactor(), 1.0);
  EXPECT_TRUE(SameBmpPixels(warning.ConvertToImage(), BmpStripPicture(DecodeBmpStrip(1, 0, 0), 43 - 12, 16)));
}

// The lists are made when first asked for, in any order: each picture is the one cut from its
// strip scaled to the size type as a plain cut gives it, and the high-resolution flag that
// counts is the one Init saw.
TEST_F(BmpProviderTest, ListsMadeOnFirstUseHoldTheStripsPicturesOfInitsResolution) {
  if (IsBmpChild()) GTEST_SKIP();
  qmResImgLists::retinaDisplayDetected = true;  // after Init: no effect on its lists
  const int sides[] = {16, 24, 32, 48, 64};
  const int heightIndex[] = {0, 1, 1, 2, 2};
  // First and last picture of each strip, beside their strip and place in it.
  const struct {
    int id, strip, place;
  } pictures[] = {{0, 0, 0}, {11, 0, 11}, {12, 1, 0}, {46, 1, 34}, {47, 2, 0}, {103, 2, 56}};
  for (int t = IST_64; t >= IST_16; --t)
    for (int state : {2, 0, 1})
      for (const auto& p : pictures) {
        SCOPED_TRACE(testing::Message() << "size type " << t << " state " << state << " id " << p.id);
        korImageList plain(sides[t], sides[t], true, 1);
        ASSERT_GT(korAddStrip(plain, qmResImgLists::CreateBitmap(
                                         qmBmpProvider::EmbeddedStrip(p.strip, state, heightIndex[t]), sides[t], 1.0)),
                  p.place);
        const wxBitmap shown = qmBmpProvider::GetBmp(static_cast<QMBMP_ID>(p.id), t, state);
        ASSERT_TRUE(shown.IsOk());
        EXPECT_EQ(shown.GetScaleFactor(), 1.0);
        EXPECT_TRUE(SameBmpPixels(shown.ConvertToImage(), plain.GetAlphaBitmap(p.place).ConvertToImage()));
      }
  // Init again: the flag of that moment counts.
  qmBmpProvider::Init();
  EXPECT_EQ(qmBmpProvider::GetBmp16(QMBMP_WARNING, ILIS_NORMAL).GetScaleFactor(), 2.0);
}

// Lists whose strips were made ahead on workers hold the pictures of lists made when asked, on
// both densities; asking for a list already made, or out of range, starts nothing.
TEST_F(BmpProviderTest, ListsOfStripsMadeAheadHoldThePicturesMadeWhenAsked) {
  if (IsBmpChild()) GTEST_SKIP();
  for (bool high : {false, true}) {
    SCOPED_TRACE(high ? "double density" : "standard density");
    qmResImgLists::retinaDisplayDetected = high;
    qmBmpProvider::Init();
    std::vector<wxImage> plain;
    for (int id = 0; id < QMBMP_COUNT; ++id)
      plain.push_back(qmBmpProvider::GetBmp(static_cast<QMBMP_ID>(id), IST_24, ILIS_DISABLED).ConvertToImage());
    qmBmpProvider::Init();
    qmBmpProvider::DecodeAhead(IST_24, ILIS_DISABLED);
    qmBmpProvider::DecodeAhead(IST_24, 3);
    qmBmpProvider::DecodeAhead(7, ILIS_NORMAL);
    for (int id = 0; id < QMBMP_COUNT; ++id) {
      const wxBitmap ahead = qmBmpProvider::GetBmp(static_cast<QMBMP_ID>(id), IST_24, ILIS_DISABLED);
      EXPECT_EQ(ahead.GetScaleFactor(), high ? 2.0 : 1.0);
      ASSERT_TRUE(SameBmpPixels(ahead.ConvertToImage(), plain[static_cast<size_t>(id)])) << "picture " << id;
    }
    qmBmpProvider::DecodeAhead(IST_24, ILIS_DISABLED);  // made already: nothing to take
    qmBmpProvider::EndDecodeAhead();
  }
}

TEST_F(BmpProviderTest, CommandPicturesByCommandId) {
  if (IsBmpChild()) GTEST_SKIP();
  EXPECT_FALSE(qmBmpProvider::GetBmp(29999, IST_16, ILIS_NORMAL).IsOk());
  EXPECT_FALSE(qmBmpProvider::GetIcon16(29999, ILIS_NORMAL).IsOk());
  EXPECT_FALSE(qmBmpProvider::GetBmp(ID_FILE_NEW, IST_16, 3).IsOk());
  const struct {
    int state;
    wxBitmap expected;
  } cases[] = {{ILIS_NORMAL, qmResImgLists::GetCmdBitmap(ID_FILE_NEW, IST_24)},
               {ILIS_DISABLED, qmResImgLists::GetCmdDisabledBitmap(ID_FILE_NEW, IST_24)},
               {ILIS_TOGGLED, qmResImgLists::GetCmdToggledBitmap(ID_FILE_NEW, IST_24)}};
  EXPECT_EQ(ID_FILE_NEW, 30115);
  for (const auto& c : cases) {
    const wxBitmap b = qmBmpProvider::GetBmp24(30115, c.state);
    ASSERT_TRUE(b.IsOk()) << c.state;
    EXPECT_EQ(b.GetLogicalSize(), wxSize(24, 24));
    EXPECT_TRUE(SameBmpPixels(b.ConvertToImage(), c.expected.ConvertToImage())) << c.state;
    EXPECT_EQ(qmBmpProvider::GetIcon(30115, IST_24, c.state).GetWidth(), 24);
  }
}

TEST_F(BmpProviderTest, BrokenStripKeepsLaterIds) {
  if (IsBmpChild()) GTEST_SKIP();
  // The preferences strip does not decode: blank pictures take its places.
  qmBmpProvider::Init([](int strip, int state, int h) {
    static const unsigned char junk[] = "not a picture";
    return strip == qmBmpProvider::Preferences ? IMAGELIST_DATA(junk, sizeof junk)
                                                : qmBmpProvider::EmbeddedStrip(strip, state, h);
  });
  const wxBitmap blank = qmBmpProvider::GetBmp16(QMBMP_PREF_LAYOUT, ILIS_NORMAL);
  ASSERT_TRUE(blank.IsOk());
  EXPECT_EQ(blank.GetLogicalSize(), wxSize(16, 16));
  EXPECT_TRUE(SameBmpPixels(qmBmpProvider::GetBmp16(QMBMP_WARNING, ILIS_NORMAL).ConvertToImage(),
                            BmpStripPicture(DecodeBmpStrip(1, 0, 0), 43 - 12, 16)));
}

// On a double-density display (GDK_SCALE=2, in a child process of its own) the 16 px pictures
// are the 32 px strip's pixels at scale 2.
TEST_F(BmpProviderTest, DoubleDensityDisplay) {
  if (!IsBmpChild()) {
    const qmtest::RunResult r = qmtest::Shell("GDK_SCALE=2 QM_BMP_CHILD=1 '" + BmpSelfExe() +
                                              "' --gtest_filter='BmpProviderTest.DoubleDensityDisplay' 2>&1");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out;
    return;
  }
  qmResImgLists::retinaDisplayDetected = korThemes::isRetinaDisplayAttached();
  ASSERT_TRUE(qmResImgLists::retinaDisplayDetected);
  qmBmpProvider::Init();
  const wxBitmap warning = qmBmpProvider::GetBmp16(QMBMP_WARNING, ILIS_NORMAL);
  ASSERT_TRUE(warning.IsOk());
  EXPECT_EQ(warning.GetScaleFactor(), 2.0);
  EXPECT_EQ(warning.GetLogicalSize(), wxSize(16, 16));
  EXPECT_EQ(warning.GetSize(), wxSize(32, 32));
  EXPECT_TRUE(SameBmpPixels(warning.ConvertToImage(), BmpStripPicture(DecodeBmpStrip(1, 0, 1), 43 - 12, 32)));
  // 64 px stays at scale 1 from the 64 px strip.
  EXPECT_EQ(qmBmpProvider::GetBmp(QMBMP_WARNING, IST_64, ILIS_NORMAL).GetScaleFactor(), 1.0);
}

// The art provider's file-view strip: ten 16 px pictures, the 32 px strip's at scale 2 on a
// double-density display, handed out by the provider one picture an art id at 16 px (the
// toolkit brings a picture of another pixel size to the size asked, so a double-density
// picture is compared with the standard one of its id: the same drawing, near alike).
TEST(BmpProviderStrips, FileViewStripServesTheArtProvidersFileTreePictures) {
  const wxArtID ids[] = {wxART_FOLDER, wxART_FOLDER_OPEN, "wxART_CMN_DIALOG_C", wxART_HARDDISK, wxART_CDROM,
                         wxART_FLOPPY, wxART_REMOVABLE, wxART_NORMAL_FILE, wxART_EXECUTABLE_FILE};
  // Mean difference of the colour and opacity channels of two pictures of one size.
  auto meanDifference = [](const wxImage& a, const wxImage& b) {
    long long sum = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
      for (int x = 0; x < a.GetWidth(); ++x)
        sum += std::abs(a.GetRed(x, y) - b.GetRed(x, y)) + std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)) +
               std::abs(a.GetBlue(x, y) - b.GetBlue(x, y)) +
               std::abs((a.HasAlpha() ? a.GetAlpha(x, y) : 255) - (b.HasAlpha() ? b.GetAlpha(x, y) : 255));
    return static_cast<double>(sum) / (4.0 * a.GetWidth() * a.GetHeight());
  };
  std::vector<wxImage> standardPictures;
  for (const bool high : {false, true}) {
    SCOPED_TRACE(high ? "double density" : "standard");
    const wxBitmap strip = qmBmpProvider::FileViewStrip(high);
    ASSERT_TRUE(strip.IsOk());
    const int side = high ? 32 : 16;
    EXPECT_EQ(strip.GetSize(), wxSize(10 * side, side));
    EXPECT_EQ(strip.GetScaleFactor(), high ? 2.0 : 1.0);
    const wxImage pixels = strip.ConvertToImage();
    auto* art = new qmArtProvider(strip, &qmBmpProvider::ArtBitmap);
    wxArtProvider::Push(art);
    for (int i = 0; i < 9; ++i) {
      SCOPED_TRACE(ids[i]);
      // Whatever size is asked, the strip's picture at 16 px logical.
      const wxBitmap picture = wxArtProvider::GetBitmap(ids[i], wxART_CMN_DIALOG, wxSize(16, 16));
      ASSERT_TRUE(picture.IsOk());
      EXPECT_EQ(picture.GetLogicalSize(), wxSize(16, 16));
      if (!high) {
        EXPECT_TRUE(SameBmpPixels(picture.ConvertToImage(), BmpStripPicture(pixels, i, side)));
        standardPictures.push_back(picture.ConvertToImage());
      } else {
        ASSERT_EQ(standardPictures.size(), 9u);
        EXPECT_LT(meanDifference(picture.ConvertToImage(), standardPictures[i]), 24.0);
      }
    }
    // No two neighbours alike: the pictures are the strip's ten, not one repeated.
    for (int i = 0; i + 1 < 10; ++i)
      EXPECT_FALSE(SameBmpPixels(BmpStripPicture(pixels, i, side), BmpStripPicture(pixels, i + 1, side))) << i;
    EXPECT_TRUE(wxArtProvider::Delete(art));
  }
}

// The editor's message box with the warning icon shows the provider's warning sign.
TEST_F(BmpProviderTest, MessageBoxShowsTheWarningPicture) {
  if (IsBmpChild()) GTEST_SKIP();
  auto* art = new qmArtProvider(wxNullBitmap, &qmBmpProvider::ArtBitmap);
  wxArtProvider::Push(art);
  // The sign's own fill colour, from the middle of its 32 px picture's lower half.
  const wxImage sign = qmBmpProvider::GetBmp32(QMBMP_WARNING, ILIS_NORMAL).ConvertToImage();
  const wxColour fill(sign.GetRed(10, 24), sign.GetGreen(10, 24), sign.GetBlue(10, 24));
  int yellow = -1, mark = -1, found = 0;
  wxSize shown;
  wxTimer probe;
  qmtest::WhenShown<wxGenericMessageDialog>([&](wxGenericMessageDialog* dialog) {
    // Probed once the dialog has been drawn.
    probe.Bind(wxEVT_TIMER, [&, dialog](wxTimerEvent&) {
      for (wxWindow* child : dialog->GetChildren())
        if (auto* picture = wxDynamicCast(child, wxStaticBitmap)) {
          ++found;
          shown = picture->GetSize();
          qmtest::Shot shot(qmtest::ScreenRectOf(picture));
          if (shot.ok()) yellow = shot.Count(fill, 24), mark = shot.Count(wxColour(0x3a, 0x2a, 0x00), 24);
        }
      dialog->EndModal(wxID_OK);
    });
    probe.StartOnce(400);
  });
  EXPECT_EQ(qmMessageBox("The file changed on disk.", "Quillmark", wxOK | wxICON_WARNING), wxOK);
  EXPECT_EQ(found, 1);
  EXPECT_GE(shown.x, 16);
  // The sign's yellow covers a good part of the picture.
  EXPECT_GT(yellow, shown.x * shown.y / 8) << shown.x << "x" << shown.y;
  // ... with its dark exclamation mark.
  EXPECT_GT(mark, 4);
  EXPECT_TRUE(wxArtProvider::Delete(art));
}

}  // namespace
