// The command images: the embedded strips, the command table against the command list, the
// image lists of each size and density, the menu hook, faulty strips, and a window of every
// picture in its three states.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/panel.h>

#include "QmTest.h"
#include "ScreenProbe.h"
#include "commandid.h"
#include "qmRes.h"

namespace {

// Pixels and alpha of two images equal.
bool SameImage(const wxImage& a, const wxImage& b) {
  // An image that failed to load equals nothing, not even another failed one, so two failures
  // cannot pass as a match. The size check must come first because the memcmp calls read the same
  // number of bytes from both buffers.
  if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return false;
  const size_t n = static_cast<size_t>(a.GetWidth()) * a.GetHeight();
  if (memcmp(a.GetData(), b.GetData(), n * 3) != 0) return false;
  // An image with an alpha channel differs from one without, even if that channel is fully opaque.
  // Without this line the last one could read a null alpha buffer of b.
  if (a.HasAlpha() != b.HasAlpha()) return false;
  return !a.HasAlpha() || memcmp(a.GetAlpha(), b.GetAlpha(), n) == 0;
}

// A strip is one row of square cells, counted from 0: picture 3 at side 32 covers x 96 to 127. The
// cell must lie inside the strip, as GetSubImage takes no rectangle beyond the image.
wxImage CellOf(const wxImage& strip, int k, int side) { return strip.GetSubImage(wxRect(k * side, 0, side, side)); }

// A PNG of `count` square images `side` pixels high, each a different grey.
std::vector<unsigned char> MakeStrip(int side, int count) {
  wxImage image(side * count, side);
  // The grey level is the picture's index, so pictures stay distinct up to 256 of them; picture 0
  // is black.
  for (int k = 0; k < count; ++k) image.SetRGB(wxRect(k * side, 0, side, side), k, k, k);
  wxMemoryOutputStream out;
  // SaveFile needs the PNG handler to be registered with wxImage before this runs.
  image.SaveFile(out, wxBITMAP_TYPE_PNG);
  std::vector<unsigned char> png(out.GetSize());
  out.CopyTo(png.data(), png.size());
  return png;
}

// The flag of a high-resolution screen, set for one scope.
struct HighResolution {
  // The old value is copied in the initializer list, before the body overwrites the flag. The flag
  // is static, so the change reaches every user of it until the scope ends.
  explicit HighResolution(bool on) : saved(qmResImgLists::retinaDisplayDetected) {
    qmResImgLists::retinaDisplayDetected = on;
  }
  // Restoring in the destructor also covers a failed ASSERT, which returns from the test early and
  // would otherwise leave the flag changed for later tests.
  ~HighResolution() { qmResImgLists::retinaDisplayDetected = saved; }
  bool saved;
};

// One row of the image table. A row's position is the index of its picture in the strips; the name
// is kept as text so that it can be looked up in the command list.
struct TableRow {
  const char* name;
  int id;
};
// The macro expands each row of the include twice, once as text and once as its value, so name and
// id come from the same token.
const TableRow kTableRows[] = {
#define QM_IMAGE_ROW(id) {#id, id},
#include "qmResImageTable.inc"
#undef QM_IMAGE_ROW
};

}  // namespace

TEST(CommandImages, EveryEmbeddedStripDecodesWithItsHeight) {
  for (int state = 0; state < 3; ++state) {
    for (int h = 0; h < 3; ++h) {
      // 16 << h gives 16, 32 and 64 for the height indexes 0, 1 and 2.
      const int height = 16 << h;
      SCOPED_TRACE("state " + std::to_string(state) + ", " + std::to_string(height) + " px");
      const wxImage strip = korDecodeStrip(qmResImgLists::EmbeddedStrip(state, h));
      ASSERT_TRUE(strip.IsOk());
      EXPECT_EQ(strip.GetHeight(), height);
      // A strip may hold more pictures than the table has rows, but not fewer: for 440 rows the 32
      // px strip must be at least 14080 px wide.
      EXPECT_GE(strip.GetWidth(), QM_COMMAND_IMAGE_COUNT * height);
      EXPECT_TRUE(strip.HasAlpha());
    }
  }
  // A state or height index past the last one gives empty data, which converts to false.
  EXPECT_FALSE(qmResImgLists::EmbeddedStrip(3, 0));
  EXPECT_FALSE(qmResImgLists::EmbeddedStrip(0, 3));
  // The states differ: disabled and toggled are drawn from the normal picture, not copies.
  const wxImage n = korDecodeStrip(qmResImgLists::EmbeddedStrip(0, 1));
  const wxImage d = korDecodeStrip(qmResImgLists::EmbeddedStrip(1, 1));
  const wxImage t = korDecodeStrip(qmResImgLists::EmbeddedStrip(2, 1));
  // Height index 1 is the 32 px strip, hence the cell side of 32. The samples are the first
  // picture, the fourth and the last.
  for (int k : {0, 3, 439}) {
    EXPECT_FALSE(SameImage(CellOf(n, k, 32), CellOf(d, k, 32))) << k;
    EXPECT_FALSE(SameImage(CellOf(n, k, 32), CellOf(t, k, 32))) << k;
  }
}

TEST(CommandImages, TableRowsAreCommandsOfTheCommandList) {
  std::map<std::string, int> commands;
// Each command row is reduced to an entry from its name to its id, and the other columns are
// dropped. The parameter list must match the rows of commands.inc in number.
#define QM_COMMAND(idName, id, inKeyTable, dotted, display, category, toolbar, k0, k1, k2, k3, k4, \
                   menuKind, image, help, menuText)                                              \
  commands.emplace(#idName, id);
// Rows that exist only for the key table expand to nothing, so an image row naming one of them
// fails the lookup below.
#define QM_KEY_ROW_ONLY(id, dotted, k0, k1, k2, k3, k4, help)
#include "commands.inc"
#undef QM_COMMAND
#undef QM_KEY_ROW_ONLY
  // The loop below indexes the array up to QM_COMMAND_IMAGE_COUNT, so a shorter table has to stop
  // the test here.
  ASSERT_EQ(sizeof kTableRows / sizeof kTableRows[0], static_cast<size_t>(QM_COMMAND_IMAGE_COUNT));
  std::set<int> seen;
  std::vector<int> repeated;
  for (int row = 0; row < QM_COMMAND_IMAGE_COUNT; ++row) {
    const TableRow& r = kTableRows[row];
    SCOPED_TRACE(std::string(r.name) + " at row " + std::to_string(row));
    const auto it = commands.find(r.name);
    ASSERT_NE(it, commands.end()) << "not a command of the command list";
    EXPECT_EQ(it->second, r.id);
    // insert reports false for an id met before. The lookup answers with the first row of an id,
    // so for a repeat it must give a smaller row, and for a first occurrence the row itself.
    if (!seen.insert(r.id).second) {
      repeated.push_back(row);
      EXPECT_LT(wxCmd2ImgList(r.id), row) << "an earlier row counts";
    } else {
      EXPECT_EQ(wxCmd2ImgList(r.id), row);
    }
  }
  // Exactly these two rows repeat an id of an earlier row. A new duplicate in the table, or rows
  // shifted in front of these, changes the list and fails here.
  EXPECT_EQ(repeated, (std::vector<int>{420, 424}));
}

TEST(CommandImages, LookupsListsAndSizes) {
  // Row -1 stands for no picture. It is the answer both for real commands without one, such as
  // ID_AUTOCOMPLETE, and for numbers like 40000.
  const struct {
    int id;
    int row;
  } rows[] = {{ID_FILE_NEW, 0},           {ID_SHOW_LINECHANGEINDICATOR, 439}, {ID_TO_UNICODE, 355},
              {ID_LAST_COMMAND, 294},     {ID_FILE_SAVE, 3},                  {ID_FIRST_COMMAND, -1},
              {ID_AUTOCOMPLETE, -1},      {-1, -1},                           {40000, -1}};
  for (const auto& r : rows) EXPECT_EQ(wxCmd2ImgList(r.id), r.row) << r.id;

  EXPECT_EQ(qmResImgLists::GetImageList(3, 0), nullptr);
  EXPECT_EQ(qmResImgLists::GetImageList(-1, 0), nullptr);
  EXPECT_EQ(qmResImgLists::GetImageList(0, 5), nullptr);
  EXPECT_EQ(qmResImgLists::GetImageList(0, -1), nullptr);
  for (int state = 0; state < 3; ++state) {
    for (int size = 0; size < 5; ++size) {
      // The first call may build the list; the second must return the same pointer, so callers can
      // compare and keep it without causing another build.
      korImageList* list = qmResImgLists::GetImageList(state, size);
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(qmResImgLists::GetImageList(state, size), list) << "one list per state and size";
      EXPECT_EQ(list->GetSize(), SizeTypeToWxSize(size));
      EXPECT_GE(list->GetImageCount(), QM_COMMAND_IMAGE_COUNT);
    }
  }

  // The width alone decides and is rounded up to the next of 16, 24, 32, 48 and 64: 17 gives type
  // 1 (24 px), 49 gives type 4 (64 px), and 500 stays at type 4. The height is ignored, so 1 by
  // 500 is type 0.
  const struct {
    wxSize size;
    int type;
  } types[] = {{{16, 16}, 0}, {{1, 500}, 0}, {{17, 17}, 1}, {{20, 100}, 1}, {{32, 8}, 2},
               {{48, 48}, 3}, {{49, 49}, 4}, {{500, 1}, 4}};
  for (const auto& t : types) EXPECT_EQ(SizeToSizeType(t.size), t.type) << t.size.x << "x" << t.size.y;
  const int sides[] = {16, 24, 32, 48, 64};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(SizeTypeToSize(i), sides[i]);
    EXPECT_EQ(SizeTypeToWxSize(i), wxSize(sides[i], sides[i]));
  }
  // Size types outside 0 to 4 give 0 rather than the nearest valid side.
  for (int out : {-1, 5, 7}) {
    EXPECT_EQ(SizeTypeToSize(out), 0);
    EXPECT_EQ(SizeTypeToWxSize(out), wxSize(0, 0));
  }
  // These are size types, not pixels: 2 is 32 px and 1 is 24 px.
  EXPECT_EQ(qmResImgLists::GetLargeImageSize(), 2);
  EXPECT_EQ(qmResImgLists::GetSmallImageSize(), 1);

  // Bitmaps and icons of a command, and of one without a picture.
  EXPECT_EQ(qmResImgLists::GetCmdBitmap(ID_FILE_SAVE, IST_48).GetSize(), wxSize(48, 48));
  EXPECT_TRUE(qmResImgLists::GetCmdDisabledIcon(ID_FILE_SAVE, IST_16).IsOk());
  EXPECT_TRUE(qmResImgLists::GetCmdToggledBitmap(ID_FILE_SAVE, IST_64).IsOk());
  EXPECT_FALSE(qmResImgLists::GetCmdBitmap(ID_AUTOCOMPLETE, IST_16).IsOk());
  EXPECT_FALSE(qmResImgLists::GetCmdToggledIcon(ID_AUTOCOMPLETE, IST_32).IsOk());
}

TEST(CommandImages, ListsAreCutAndResampledFromTheirStrips) {
  // With the flag off the lists are expected at scale 1.0, where one cell pixel is one bitmap
  // pixel and a direct comparison is possible.
  HighResolution normalScreen(false);
  // An object of its own starts without lists, so the result doesn't depend on what the static
  // functions built in earlier tests.
  qmResImgLists lists;
  const wxImage strip32 = korDecodeStrip(qmResImgLists::EmbeddedStrip(ILIS_NORMAL, 1));
  const wxImage strip32t = korDecodeStrip(qmResImgLists::EmbeddedStrip(ILIS_TOGGLED, 1));
  // 32 px: the strip's cells unchanged.
  korImageList* l32 = lists.ImageList(ILIS_NORMAL, IST_32);
  for (int k = 0; k < QM_COMMAND_IMAGE_COUNT; ++k) {
    const wxBitmap b = l32->GetAlphaBitmap(k);
    ASSERT_EQ(b.GetScaleFactor(), 1.0);
    ASSERT_TRUE(SameImage(b.ConvertToImage(), CellOf(strip32, k, 32))) << "image " << k;
  }
  // 24 px: the 32 px strip resampled as a whole to 24 px high.
  const wxImage resampled = korResampleStrip(strip32t, strip32t.GetWidth() * 24 / 32, 24, 1.0).ConvertToImage();
  korImageList* l24 = lists.ImageList(ILIS_TOGGLED, IST_24);
  for (int k : {0, 1, 220, 439}) {
    const wxBitmap b = l24->GetAlphaBitmap(k);
    EXPECT_EQ(b.GetSize(), wxSize(24, 24));
    EXPECT_TRUE(SameImage(b.ConvertToImage(), CellOf(resampled, k, 24))) << "image " << k;
  }
  EXPECT_EQ(lists.CmdBitmap(ID_FILE_SAVE, IST_24, ILIS_TOGGLED).ConvertToImage().GetSize(), wxSize(24, 24));
}

TEST(CommandImages, StripsDecodedAheadAreTheStripsDecodedWhenAsked) {
  const std::vector<unsigned char> small = MakeStrip(16, 5);
  // The bytes are no picture in any format, and sizeof counts the closing zero too, so the data is
  // non-empty and gets past a check for empty strips.
  const char junk[] = "not a picture";
  const IMAGELIST_DATA embedded = qmResImgLists::EmbeddedStrip(ILIS_DISABLED, 1), made(small.data(), small.size()),
                       bad(reinterpret_cast<const unsigned char*>(junk), sizeof junk);
  // The expected picture is made directly from the data at the time of the check, so each Take is
  // compared with a decode that used no preparation.
  const auto same = [](const wxImage& a, const IMAGELIST_DATA& data, int height, double scale) {
    return SameImage(a, korStripImage(data, height, scale));
  };
  korStripsAhead ahead;
  // The same strip at 32 px twice, at 24 px and at 24 px doubled; no empty one.
  ahead.Start({{embedded, 32, 1.0}, {made, 16, 1.0}, {bad, 16, 1.0}, {IMAGELIST_DATA(), 16, 1.0},
               {embedded, 32, 1.0}, {embedded, 24, 1.0}, {embedded, 24, 2.0}});
  // Seven strips were asked for and the empty one is left out. The 32 px strip asked for twice
  // counts twice, as each request serves one Take.
  EXPECT_EQ(ahead.Pending(), 6u);
  EXPECT_TRUE(same(ahead.Take(made, 16, 1.0), made, 16, 1.0));
  // The first two takings use up the two prepared strips; the third finds none left and must still
  // give the same picture.
  for (int taking = 0; taking < 3; ++taking)
    EXPECT_TRUE(same(ahead.Take(embedded, 32, 1.0), embedded, 32, 1.0)) << "taking " << taking;
  EXPECT_TRUE(same(ahead.Take(embedded, 24, 2.0), embedded, 24, 2.0));
  EXPECT_TRUE(same(ahead.Take(embedded, 24, 1.0), embedded, 24, 1.0));
  // Bytes that cannot be decoded still count as pending until taken, and then give an invalid
  // image. With this one the six are used up: one made strip, two at 32 px, two at 24 px and this.
  EXPECT_FALSE(ahead.Take(bad, 16, 1.0).IsOk());
  EXPECT_EQ(ahead.Pending(), 0u);
  // Never asked ahead: made on the spot.
  EXPECT_TRUE(same(ahead.Take(qmResImgLists::EmbeddedStrip(ILIS_NORMAL, 0), 16, 1.0),
                   qmResImgLists::EmbeddedStrip(ILIS_NORMAL, 0), 16, 1.0));
  EXPECT_FALSE(ahead.Take(IMAGELIST_DATA(), 16, 1.0).IsOk());
  // Other bytes of the same length are another strip.
  const std::vector<unsigned char> copy = small;
  // The copy has equal bytes at another address. Taking it gives the right picture but leaves the
  // prepared strip pending, so a strip is recognised by where its data lies and not by its
  // content.
  ahead.Start({{made, 16, 1.0}});
  EXPECT_TRUE(same(ahead.Take(IMAGELIST_DATA(copy.data(), copy.size()), 16, 1.0), made, 16, 1.0));
  EXPECT_EQ(ahead.Pending(), 1u);
  ahead.Drop();
  EXPECT_EQ(ahead.Pending(), 0u);
}

TEST(CommandImages, ListsFromStripsDecodedAheadMatchTheListsDecodedWhenAsked) {
  for (bool high : {false, true}) {
    SCOPED_TRACE(high ? "high-resolution screen" : "normal screen");
    // The flag is set before either object exists and holds while both build their lists, so the
    // two work at the same scale.
    HighResolution screen(high);
    qmResImgLists plain, ahead;
    // The normal and the disabled strip of each size type once.
    ahead.StripsAhead({IST_32, IST_24, IST_32, 9});
    EXPECT_EQ(ahead.StripsPending(), 4u);
    // Four of these lists use up the four strips prepared above. The normal IST_16 list was not
    // asked for ahead and has to match as well.
    const struct {
      int state, sizeType;
    } lists[] = {{ILIS_NORMAL, IST_32}, {ILIS_DISABLED, IST_24}, {ILIS_DISABLED, IST_32}, {ILIS_NORMAL, IST_16},
               {ILIS_NORMAL, IST_24}};
    for (const auto& l : lists) {
      SCOPED_TRACE("state " + std::to_string(l.state) + ", size type " + std::to_string(l.sizeType));
      korImageList* a = ahead.ImageList(l.state, l.sizeType);
      korImageList* p = plain.ImageList(l.state, l.sizeType);
      ASSERT_EQ(a->GetImageCount(), p->GetImageCount());
      for (int k = 0; k < p->GetImageCount(); ++k) {
        const wxBitmap ba = a->GetAlphaBitmap(k), bp = p->GetAlphaBitmap(k);
        ASSERT_EQ(ba.GetScaleFactor(), bp.GetScaleFactor()) << k;
        ASSERT_TRUE(SameImage(ba.ConvertToImage(), bp.ConvertToImage())) << "image " << k;
      }
    }
    EXPECT_EQ(ahead.StripsPending(), 0u) << "every strip asked ahead was taken";
    // A size type whose lists are built asks for nothing more.
    ahead.StripsAhead({IST_32});
    EXPECT_EQ(ahead.StripsPending(), 0u);
  }
}

// Cutting a strip's pixels straight into a list gives the pictures cut from the strip's bitmap:
// every embedded strip at each side and backing scale its lists take it at.
TEST(CommandImages, StripPixelsCutIntoAListGiveThePicturesOfTheStripsBitmap) {
  // The side is in logical pixels, and side times scale is the cell height cut from the strip.
  // Index 1 with side 16 at scale 2.0 takes the 32 px strip as it is; index 2 with side 24 at 2.0
  // needs 48 px cells from the 64 px strip.
  const struct {
    int heightIndex, side;
    double scale;
  } cuts[] = {{0, 16, 1.0}, {1, 24, 1.0}, {1, 32, 1.0}, {1, 16, 2.0}, {2, 48, 1.0}, {2, 64, 1.0}, {2, 24, 2.0}, {2, 32, 2.0}};
  for (int state = ILIS_NORMAL; state <= ILIS_TOGGLED; ++state)
    for (const auto& c : cuts) {
      SCOPED_TRACE(testing::Message() << "state " << state << ", strip " << c.heightIndex << ", side " << c.side
                                      << ", scale " << c.scale);
      const wxImage pixels = korStripImage(qmResImgLists::EmbeddedStrip(state, c.heightIndex), c.side, c.scale);
      ASSERT_TRUE(pixels.IsOk());
      korImageList direct(c.side, c.side, true, 1), viaBitmap(c.side, c.side, true, 1);
      const int added = korAddStripImage(direct, pixels, c.scale);
      ASSERT_EQ(added, korAddStrip(viaBitmap, korStripImageBitmap(pixels, c.scale)));
      ASSERT_EQ(added, QM_COMMAND_IMAGE_COUNT);
      for (int k = 0; k < added; ++k) {
        const wxBitmap a = direct.GetAlphaBitmap(k), b = viaBitmap.GetAlphaBitmap(k);
        ASSERT_EQ(a.GetScaleFactor(), b.GetScaleFactor()) << k;
        ASSERT_TRUE(SameImage(a.ConvertToImage(), b.ConvertToImage())) << "image " << k;
      }
    }
  // Nothing to cut: an invalid image, or one lower than the list's pictures.
  korImageList list(16, 16, true, 1);
  // Both cases return 0 and leave the list empty: the second image is 8 px high, too low for a 16
  // px picture.
  EXPECT_EQ(korAddStripImage(list, wxImage(), 1.0), 0);
  EXPECT_EQ(korAddStripImage(list, wxImage(64, 8), 1.0), 0);
  // Only whole cells count: 40 px hold two pictures of 16 px, and the remaining 8 px are dropped.
  EXPECT_EQ(korAddStripImage(list, wxImage(40, 16), 0.0), 2) << "no scale counts as 1";
  EXPECT_EQ(list.GetImageCount(), 2);
}

// A strip's pieces taken into a list answer every lookup as the pictures added at once do, in
// any order of asking, before and after the list changes; pictures held before them keep their
// places. Every embedded strip at each side and backing scale its lists take it at.
TEST(CommandImages, StripPiecesTakenIntoAListAreThePicturesAddedAtOnce) {
  const struct {
    int heightIndex, side;
    double scale;
  } cuts[] = {{0, 16, 1.0}, {1, 24, 1.0}, {1, 32, 1.0}, {1, 16, 2.0}, {2, 48, 1.0}, {2, 64, 1.0}, {2, 24, 2.0}, {2, 32, 2.0}};
  // Two invalid bitmaps count as equal here, unlike in SameImage, because a lookup past the end
  // must fail in both lists. For the mask only its presence is compared, not its content.
  const auto same = [](const wxBitmap& a, const wxBitmap& b) {
    return a.IsOk() == b.IsOk() && (!a.IsOk() || (a.GetScaleFactor() == b.GetScaleFactor() &&
                                                  a.GetSize() == b.GetSize() && !a.GetMask() == !b.GetMask() &&
                                                  SameImage(a.ConvertToImage(), b.ConvertToImage())));
  };
  // Drawing over red makes transparent and half-transparent pixels visible in the result, so a
  // difference in mask or alpha shows up. A failed Draw gives an invalid image, which SameImage
  // never accepts.
  const auto drawn = [](wxImageList& list, int index, int side) {
    wxBitmap target(side, side, 24);
    wxMemoryDC dc(target);
    dc.SetBackground(*wxRED_BRUSH);
    dc.Clear();
    const bool drew = list.Draw(index, dc, 0, 0, wxIMAGELIST_DRAW_TRANSPARENT);
    // The bitmap has to be released from the DC before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    return drew ? target.ConvertToImage() : wxImage();
  };
  for (int state = ILIS_NORMAL; state <= ILIS_TOGGLED; ++state)
    for (const auto& c : cuts) {
      SCOPED_TRACE(testing::Message() << "state " << state << ", strip " << c.heightIndex << ", side " << c.side
                                      << ", scale " << c.scale);
      const wxImage pixels = korStripImage(qmResImgLists::EmbeddedStrip(state, c.heightIndex), c.side, c.scale);
      korImageList atOnce(c.side, c.side, true, 1), taken(c.side, c.side, true, 1);
      const int n = korAddStripImage(atOnce, pixels, c.scale);
      // Taking pieces must report the same number as adding at once, since callers use that number
      // and the list's count before asking for a single picture.
      ASSERT_EQ(taken.TakeStripPieces(pixels, c.scale), n);
      ASSERT_EQ(n, QM_COMMAND_IMAGE_COUNT);
      ASSERT_EQ(taken.GetImageCount(), n);
      // From the end back, the middle twice, then every one with its icon and size.
      for (int k : {n - 1, n / 2, 0, n / 2, n})
        ASSERT_TRUE(same(taken.GetAlphaBitmap(k), atOnce.GetAlphaBitmap(k))) << "picture " << k;
      // Some of these pictures were already asked for above and others not, so both a first and a
      // repeated lookup are compared.
      for (int k = 0; k < n; ++k) {
        ASSERT_TRUE(same(taken.GetBitmap(k), atOnce.GetBitmap(k))) << "picture " << k;
        ASSERT_TRUE(same(taken.GetIcon(k), atOnce.GetIcon(k))) << "icon " << k;
        int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
        ASSERT_EQ(taken.GetSize(k, w1, h1), atOnce.GetSize(k, w2, h2));
        ASSERT_EQ(wxSize(w1, h1), wxSize(w2, h2)) << "picture " << k;
      }
      for (int k : {1, n - 2})
        EXPECT_TRUE(SameImage(drawn(taken, k, c.side), drawn(atOnce, k, c.side))) << "drawn " << k;
    }
  // Pictures held first keep their places; a change stores the pieces not asked for yet in order.
  const wxImage pixels = korStripImage(qmResImgLists::EmbeddedStrip(ILIS_NORMAL, 0), 16, 1.0);
  wxImage greyPixels(16, 16);
  greyPixels.SetRGB(wxRect(0, 0, 16, 16), 128, 128, 128);
  const wxBitmap grey(greyPixels);
  korImageList atOnce(16, 16, true, 1), taken(16, 16, true, 1);
  // The grey picture takes index 0 in both lists, so picture k of the strip is found at k + 1.
  for (korImageList* list : {&atOnce, &taken}) list->Add(grey);
  korAddStripImage(atOnce, pixels, 1.0);
  ASSERT_EQ(taken.TakeStripPieces(pixels, 1.0), QM_COMMAND_IMAGE_COUNT);
  ASSERT_EQ(taken.GetImageCount(), QM_COMMAND_IMAGE_COUNT + 1);
  EXPECT_TRUE(same(taken.GetBitmap(0), atOnce.GetBitmap(0)));
  // Index 7 is picture 6 of the strip. It is asked for before the list changes, so the change
  // meets pieces already looked up as well as pieces that were not.
  EXPECT_TRUE(same(taken.GetBitmap(7), atOnce.GetBitmap(7)));
  EXPECT_EQ(taken.Add(grey), atOnce.Add(grey));
  // Index 3 is picture 2 of the strip, and everything after it moves down by one. The lists then
  // hold 441 pictures: 440 of the strip plus two grey ones, less the removed one.
  EXPECT_TRUE(taken.Remove(3) && atOnce.Remove(3));
  ASSERT_EQ(taken.GetImageCount(), atOnce.GetImageCount());
  for (int k = 0; k < atOnce.GetImageCount(); ++k)
    ASSERT_TRUE(same(taken.GetBitmap(k), atOnce.GetBitmap(k))) << "picture " << k << " after the change";
  // Nothing to take: an invalid strip, or one lower than the pictures.
  korImageList list(16, 16, true, 1);
  EXPECT_EQ(list.TakeStripPieces(wxImage(), 1.0), 0);
  EXPECT_EQ(list.TakeStripPieces(wxImage(64, 8), 1.0), 0);
  EXPECT_EQ(list.TakeStripPieces(wxImage(40, 16), 0.0), 2) << "no scale counts as 1";
  EXPECT_EQ(list.GetImageCount(), 2);
  // With two pictures, index 2 is the first one past the end and gives an invalid bitmap.
  EXPECT_FALSE(list.GetAlphaBitmap(2).IsOk());
}

TEST(CommandImages, HighResolutionScreenTakesTheDoubleStrips) {
  HighResolution retina(true);
  qmResImgLists lists;
  const wxImage strip32 = korDecodeStrip(qmResImgLists::EmbeddedStrip(ILIS_DISABLED, 1));
  const wxImage strip64 = korDecodeStrip(qmResImgLists::EmbeddedStrip(ILIS_DISABLED, 2));
  // The physical side is the logical side times the scale. The 64 px list stays at scale 1.0,
  // while the 48 px list has 96 px pictures, more than the 64 px of the tallest embedded strip.
  const struct {
    int sizeType;
    double scale;
    int physical;
  } rows[] = {{IST_16, 2.0, 32}, {IST_24, 2.0, 48}, {IST_32, 2.0, 64}, {IST_48, 2.0, 96}, {IST_64, 1.0, 64}};
  for (const auto& r : rows) {
    SCOPED_TRACE("size type " + std::to_string(r.sizeType));
    const wxBitmap b = lists.CmdBitmap(ID_FILE_SAVE, r.sizeType, ILIS_DISABLED);
    EXPECT_EQ(b.GetScaleFactor(), r.scale);
    EXPECT_EQ(b.GetSize(), wxSize(r.physical, r.physical));
    // GetSize counts physical pixels and GetLogicalSize divides them by the scale, so the layout
    // size stays that of the size type on either screen.
    EXPECT_EQ(b.GetLogicalSize(), SizeTypeToWxSize(r.sizeType));
  }
  // 16 px from the 32 px strip and 64 px from the 64 px strip, pixel for pixel.
  for (int k : {0, 3, 439}) {
    EXPECT_TRUE(SameImage(lists.ImageList(ILIS_DISABLED, IST_16)->GetAlphaBitmap(k).ConvertToImage(),
                          CellOf(strip32, k, 32))) << k;
    EXPECT_TRUE(SameImage(lists.ImageList(ILIS_DISABLED, IST_64)->GetAlphaBitmap(k).ConvertToImage(),
                          CellOf(strip64, k, 64))) << k;
  }
}

TEST(CommandImages, PairedImagesFollowTheScreen) {
  // The second strip is twice as high as the first, so that at scale 2.0 it has the same logical
  // size of 16 by 16.
  const std::vector<unsigned char> one = MakeStrip(16, 1), two = MakeStrip(32, 1);
  const IMAGELIST_DATA a(one.data(), one.size()), b(two.data(), two.size());
  {
    HighResolution normalScreen(false);
    const wxBitmap bmp = qmResImgLists::CreateBitmap(a, b);
    EXPECT_EQ(bmp.GetScaleFactor(), 1.0);
    EXPECT_EQ(bmp.GetSize(), wxSize(16, 16));
  }
  {
    HighResolution retina(true);
    const wxBitmap bmp = qmResImgLists::CreateBitmap(a, b);
    EXPECT_EQ(bmp.GetScaleFactor(), 2.0);
    EXPECT_EQ(bmp.GetSize(), wxSize(32, 32));
    EXPECT_EQ(bmp.GetLogicalSize(), wxSize(16, 16));
    // On a high-resolution screen a missing double strip gives an invalid bitmap; the single strip
    // is not used in its place.
    EXPECT_FALSE(qmResImgLists::CreateBitmap(a, IMAGELIST_DATA()).IsOk());
  }
  // One strip at a size: proportional width, integer division.
  const std::vector<unsigned char> three = MakeStrip(32, 3);
  // The strip is 96 by 32 px, so at height 20 the width is 96 * 20 / 32 = 60, three cells of 20
  // px.
  const wxBitmap scaled = qmResImgLists::CreateBitmap(IMAGELIST_DATA(three.data(), three.size()), 20, 1.0);
  EXPECT_EQ(scaled.GetSize(), wxSize(60, 20));
}

TEST(CommandImages, MenuItemsGetTheirCommandImage) {
  wxMenu menu;
  wxMenuItem* save = menu.Append(ID_FILE_SAVE, "Save");
  wxMenuItem* other = menu.Append(ID_AUTOCOMPLETE, "Autocomplete");
  EXPECT_TRUE(qmResImgLists::SetMIBFromCmd(save, ID_FILE_SAVE));
  // A command without a picture, or an id that is none, returns false, which lets a caller tell
  // that the item was left without an image.
  EXPECT_FALSE(qmResImgLists::SetMIBFromCmd(other, ID_AUTOCOMPLETE));
  EXPECT_FALSE(qmResImgLists::SetMIBFromCmd(other, -1));
  EXPECT_EQ(save->GetItemLabelText(), "Save");
}

TEST(CommandImages, FaultyStripsGiveEmptyPicturesAndOneLogLine) {
  // Normal: a strip of ten images only; disabled: bytes that are no image; toggled: nothing.
  const std::vector<unsigned char> shortStrip = MakeStrip(16, 10);
  const char junk[] = "not a picture";
  // The supplier ignores the height index, so every size of a state is built from the same bytes.
  qmResImgLists lists([&](int state, int) {
    if (state == ILIS_NORMAL) return IMAGELIST_DATA(shortStrip.data(), shortStrip.size());
    if (state == ILIS_DISABLED) return IMAGELIST_DATA(reinterpret_cast<const unsigned char*>(junk), sizeof junk);
    return IMAGELIST_DATA();
  });
  HighResolution normalScreen(false);
  // The capture has to start before the first list is asked for, because the log lines are
  // expected while the lists are being built.
  testing::internal::CaptureStdout();
  EXPECT_EQ(lists.ImageList(ILIS_NORMAL, IST_16)->GetImageCount(), 10);
  EXPECT_TRUE(lists.CmdBitmap(ID_FILE_SAVE, IST_16, ILIS_NORMAL).IsOk());  // row 3
  // This command has row 439, beyond the ten pictures of the short strip; ID_FILE_SAVE above has
  // row 3 and is found.
  EXPECT_FALSE(lists.CmdBitmap(ID_SHOW_LINECHANGEINDICATOR, IST_16, ILIS_NORMAL).IsOk());
  EXPECT_FALSE(lists.CmdIcon(ID_SHOW_LINECHANGEINDICATOR, IST_16, ILIS_NORMAL).IsOk());
  for (int state : {ILIS_DISABLED, ILIS_TOGGLED}) {
    // The 24 px and the 32 px lists both come from the 32 px strip. Two lists therefore fail per
    // state, but only one line, naming 32 px, may appear.
    EXPECT_EQ(lists.ImageList(state, IST_24)->GetImageCount(), 0);
    EXPECT_FALSE(lists.CmdBitmap(ID_FILE_NEW, IST_24, state).IsOk());
    EXPECT_FALSE(lists.CmdIcon(ID_FILE_NEW, IST_32, state).IsOk());  // the same strip, logged already
  }
  const std::string log = testing::internal::GetCapturedStdout();
  const struct {
    const char* line;
  } lines[] = {{"the 16 px normal strip holds 10 of 440 images"},
               {"the 32 px disabled strip holds 0 of 440 images"},
               {"the 32 px toggled strip holds 0 of 440 images"}};
  for (const auto& l : lines) {
    const size_t at = log.find(l.line);
    EXPECT_NE(at, std::string::npos) << l.line << "\n" << log;
    // The search goes on just behind the first match, so a second copy of the line anywhere later
    // in the log fails the test.
    EXPECT_EQ(log.find(l.line, at + 1), std::string::npos) << "logged once: " << l.line;
  }
}

namespace {

// Every command picture at 24 px in its three states, one band per state.
class AllPicturesPanel : public wxPanel {
 public:
  // The row count is rounded up: 440 pictures in 40 columns give 11 rows, and 441 would give 12.
  static constexpr int kColumns = 40, kCell = 28, kRows = (QM_COMMAND_IMAGE_COUNT + kColumns - 1) / kColumns;
  // A band is 11 * 28 + 12 = 320 px high; the extra 12 px separate the states.
  static constexpr int kBand = kRows * kCell + 12;

  explicit AllPicturesPanel(wxWindow* parent) : wxPanel(parent) {
    // wxAutoBufferedPaintDC requires this background style. It also means nothing erases the panel
    // beforehand, so OnPaint has to clear the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &AllPicturesPanel::OnPaint, this);
  }
  // The top left corner of a picture, in panel coordinates. The 2 px centre a 24 px picture in its
  // 28 px cell: picture 200 in state 1 lies at x 6 + 0 + 2 = 8 and y 6 + 320 + 140 + 2 = 468. The
  // test probes the same points, so drawing and checking stay in step.
  static wxPoint CellOrigin(int state, int k) {
    return wxPoint(6 + (k % kColumns) * kCell + 2, 6 + state * kBand + (k / kColumns) * kCell + 2);
  }

 private:
  void OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    for (int state = 0; state < 3; ++state) {
      korImageList* list = qmResImgLists::GetImageList(state, IST_24);
      for (int k = 0; k < QM_COMMAND_IMAGE_COUNT; ++k) dc.DrawBitmap(list->GetAlphaBitmap(k), CellOrigin(state, k), true);
    }
  }
};

}  // namespace

TEST(CommandImages, WindowShowsEveryPictureInThreeStates) {
  HighResolution normalScreen(false);
  // The size covers 40 * 28 + 12 = 1132 px by 3 * 320 + 12 = 972 px, frame borders included. The
  // last picture ends at x 1124 and y 952, and has to stay within the client area to be probed.
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Command images", wxPoint(0, 0),
                               wxSize(AllPicturesPanel::kColumns * AllPicturesPanel::kCell + 12,
                                      3 * AllPicturesPanel::kBand + 12));
  AllPicturesPanel* panel = new AllPicturesPanel(frame);
  qmtest::ShowOnScreen(frame, 800);
  // The screen position is read only after the frame has been shown, since the window system may
  // place it elsewhere than asked.
  const wxPoint origin = panel->GetScreenPosition();
  // The shot begins at the panel's own corner, so the panel coordinates from CellOrigin serve
  // directly as positions in it.
  qmtest::Shot shot(wxRect(origin, panel->GetClientSize()));
  ASSERT_TRUE(shot.ok());
  // Each cell shows its picture: not all white. Probe the centre row of some cells.
  for (int state = 0; state < 3; ++state) {
    for (int k : {0, 3, 200, 439}) {
      const wxPoint at = AllPicturesPanel::CellOrigin(state, k);
      int coloured = 0;
      // Row 12 is the middle of a 24 px picture. A pixel within 4 of white counts as background,
      // and more than 4 of the 24 must differ, so a few stray pixels are not enough.
      for (int x = 0; x < 24; ++x) coloured += !shot.At(at.x + x, at.y + 12).Near(*wxWHITE, 4);
      EXPECT_GT(coloured, 4) << "state " << state << ", image " << k;
    }
  }
  const std::string path = std::string(QM_BIN_DIR) + "/../command-images.png";
  // An image left from an earlier run is removed first; otherwise the check below would pass even
  // if the capture command had failed.
  std::remove(path.c_str());
  qmtest::Shell("import -window root '" + path + "'");
  EXPECT_EQ(access(path.c_str(), F_OK), 0) << path;
  // Destroying the frame also deletes the panel, which is its child.
  frame->Destroy();
}
