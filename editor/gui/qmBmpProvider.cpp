// The editor's built-in pictures (see qmBmpProvider.h).
#include "qmBmpProvider.h"

#include <cstring>
#include <utility>

#include "EmbeddedFile.h"
#include "qmRes.h"

extern const kor::EmbeddedFile qm_bmp_images_files[];

static_assert(QMBMP_PREFERENCES_END == 12 && QMBMP_MISC_END == 47 && QMBMP_COUNT == 104,
              "12, 35 and 57 pictures in the three strips");
static_assert(QMBMP_WARNING == 43 && QMBMP_ERROR == 44 && QMBMP_QUESTION == 45 && QMBMP_INFORMATION == 46,
              "the message pictures keep their ids");

namespace {

// The lists of the five size types, each made on its first use after Init.
ImageListState bmpProviderLists[5];
// What Init chose: the strips' source and the high-resolution flag of that moment.
qmBmpProvider::StripSource bmpProviderSource;
bool bmpProviderHigh = false;

// The strips of lists asked for ahead.
korStripsAhead bmpProviderAhead;

const char* const kBmpStripNames[3] = {"preferences", "misc", "symbols"};
const int kBmpStripHeights[3] = {16, 32, 64};

// A transparent picture of `side` logical pixels at that scale.
wxBitmap BmpProviderBlank(int side, double scale) {
  const int pixels = static_cast<int>(side * scale + 0.5);
  wxImage image(pixels, pixels);
  image.InitAlpha();
  memset(image.GetAlpha(), 0, static_cast<size_t>(pixels) * pixels);
  return wxBitmap(image, -1, scale);
}

}  // namespace

const int qmBmpProvider::pictureCounts[3] = {QMBMP_PREFERENCES_END, QMBMP_MISC_END - QMBMP_PREFERENCES_END,
                                             QMBMP_COUNT - QMBMP_MISC_END};

IMAGELIST_DATA qmBmpProvider::EmbeddedStrip(int strip, int state, int heightIndex) {
  if (strip < 0 || strip > 2 || state < 0 || state > 2 || heightIndex < 0 || heightIndex > 2) return IMAGELIST_DATA();
  // The symbols are drawn at 16 and 32 px only: their 64 px slot takes the 32 px strip.
  if (strip == Symbols && heightIndex == 2) heightIndex = 1;
  const wxString name = wxString::Format("qmBMP_%s%d%c.png", kBmpStripNames[strip], kBmpStripHeights[heightIndex],
                                         "NDT"[state]);
  const kor::EmbeddedFile* file = kor::FindEmbedded(qm_bmp_images_files, name.c_str());
  return file ? IMAGELIST_DATA(file->data, file->size) : IMAGELIST_DATA();
}

void qmBmpProvider::Init(StripSource source) {
  Release();
  bmpProviderSource = source ? std::move(source) : StripSource(&qmBmpProvider::EmbeddedStrip);
  bmpProviderHigh = qmResImgLists::retinaDisplayDetected;
}

void qmBmpProvider::Release() {
  for (ImageListState& lists : bmpProviderLists) lists.Clear();
  bmpProviderAhead.Drop();
  bmpProviderSource = StripSource();
}

namespace {

// The source strip (height index) and scale factor of a size type.
void BmpProviderStripOf(int sizeType, int& heightIndex, double& scale) {
  static const int normalStrip[5] = {0, 1, 1, 2, 2};
  static const int highStrip[5] = {1, 2, 2, 2, 2};
  heightIndex = bmpProviderHigh ? highStrip[sizeType] : normalStrip[sizeType];
  scale = bmpProviderHigh && sizeType != IST_64 ? 2.0 : 1.0;
}

}  // namespace

void qmBmpProvider::DecodeAhead(int sizeType, int state) {
  if (sizeType < IST_16 || sizeType > IST_64 || state < 0 || state > 2 || !bmpProviderSource) return;
  if (bmpProviderLists[sizeType].lists[state]) return;
  int heightIndex;
  double scale;
  BmpProviderStripOf(sizeType, heightIndex, scale);
  const int side = SizeTypeToSize(sizeType);
  for (int strip = Preferences; strip <= Symbols; ++strip)
    bmpProviderAhead.Start({{bmpProviderSource(strip, state, heightIndex), side, scale}});
}

void qmBmpProvider::EndDecodeAhead() { bmpProviderAhead.Drop(); }

korImageList* qmBmpProvider::List(int sizeType, int state) {
  if (sizeType < IST_16 || sizeType > IST_64 || state < 0 || state > 2 || !bmpProviderSource) return nullptr;
  korImageList*& list = bmpProviderLists[sizeType].lists[state];
  if (list) return list;
  // Made on first use: a start needs few of the fifteen lists, and each costs its strips'
  // decoding and scaling.
  int heightIndex;
  double scale;
  BmpProviderStripOf(sizeType, heightIndex, scale);
  const int side = SizeTypeToSize(sizeType);
  list = new korImageList(side, side, true, 1);
  for (int strip = Preferences; strip <= Symbols; ++strip) {
    int added =
        korAddStripImage(*list, bmpProviderAhead.Take(bmpProviderSource(strip, state, heightIndex), side, scale), scale);
    // Blank pictures stand in for those a strip lacks (one that does not decode lacks all),
    // so that the pictures of the later strips keep their ids.
    for (; added < pictureCounts[strip]; ++added) list->Add(BmpProviderBlank(side, scale));
  }
  return list;
}

wxBitmap qmBmpProvider::GetBmp(QMBMP_ID id, int sizeType, int state) {
  korImageList* list = List(sizeType, state);
  if (!list || id < 0 || id >= list->GetImageCount()) return wxNullBitmap;
  return list->GetAlphaBitmap(id);
}

wxIcon qmBmpProvider::GetIcon(QMBMP_ID id, int sizeType, int state) {
  korImageList* list = List(sizeType, state);
  if (!list || id < 0 || id >= list->GetImageCount()) return wxNullIcon;
  return list->GetIcon(id);
}

wxBitmap qmBmpProvider::GetBmp(int commandId, int sizeType, int state) {
  if (commandId <= 29999 || sizeType < IST_16 || sizeType > IST_64) return wxNullBitmap;
  switch (state) {
    case ILIS_NORMAL: return qmResImgLists::GetCmdBitmap(commandId, sizeType);
    case ILIS_DISABLED: return qmResImgLists::GetCmdDisabledBitmap(commandId, sizeType);
    case ILIS_TOGGLED: return qmResImgLists::GetCmdToggledBitmap(commandId, sizeType);
    default: return wxNullBitmap;
  }
}

wxIcon qmBmpProvider::GetIcon(int commandId, int sizeType, int state) {
  if (commandId <= 29999 || sizeType < IST_16 || sizeType > IST_64) return wxNullIcon;
  switch (state) {
    case ILIS_NORMAL: return qmResImgLists::GetCmdIcon(commandId, sizeType);
    case ILIS_DISABLED: return qmResImgLists::GetCmdDisabledIcon(commandId, sizeType);
    case ILIS_TOGGLED: return qmResImgLists::GetCmdToggledIcon(commandId, sizeType);
    default: return wxNullIcon;
  }
}

wxBitmap qmBmpProvider::ArtBitmap(int id, const wxSize& size) {
  const int sizeType = size.x > 0 ? SizeToSizeType(size) : IST_16;
  return GetBmp(static_cast<QMBMP_ID>(id), sizeType, ILIS_NORMAL);
}

wxBitmap qmBmpProvider::FileViewStrip(bool highResolution) {
  auto strip = [](const char* name) {
    const kor::EmbeddedFile* file = kor::FindEmbedded(qm_bmp_images_files, name);
    return file ? IMAGELIST_DATA(file->data, file->size) : IMAGELIST_DATA();
  };
  return korPairBitmap(strip("qmBMP_fileview16.png"), strip("qmBMP_fileview32.png"), highResolution);
}

void InitBmpProvider() { qmBmpProvider::Init(); }
