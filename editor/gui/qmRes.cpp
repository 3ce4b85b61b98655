// The command images.
#include "qmRes.h"

#include <unordered_map>

#include <wx/menuitem.h>

#include "EmbeddedFile.h"
#include "SimpleLogger.h"
#include "commandid.h"
#include "qmfunc.h"

extern const kor::EmbeddedFile qm_command_images_files[];

namespace {

// The command of each picture, in strip order. A command listed twice keeps its first row.
const int kImageCommands[] = {
#define QM_IMAGE_ROW(id) id,
#include "qmResImageTable.inc"
#undef QM_IMAGE_ROW
};
static_assert(sizeof kImageCommands / sizeof kImageCommands[0] == QM_COMMAND_IMAGE_COUNT,
              "one command image per row of the table");

const int kStripHeights[3] = {16, 32, 64};
const char kStateLetters[] = "NDT";

// The strip (height index) and scale factor of a size type.
void StripOfSizeType(int sizeType, bool highResolution, int& heightIndex, double& scale) {
  static const int normalStrip[5] = {0, 1, 1, 2, 2};
  static const int highStrip[5] = {1, 2, 2, 2, 2};
  heightIndex = highResolution ? highStrip[sizeType] : normalStrip[sizeType];
  scale = highResolution && sizeType < IST_64 ? 2.0 : 1.0;
}

}  // namespace

qmResImgLists qmResImgLists::singleton;
bool qmResImgLists::retinaDisplayDetected = false;

qmResImgLists::qmResImgLists(StripSource source)
    : m_source(source ? std::move(source) : StripSource(&qmResImgLists::EmbeddedStrip)) {}

IMAGELIST_DATA qmResImgLists::EmbeddedStrip(int state, int heightIndex) {
  if (state < 0 || state > 2 || heightIndex < 0 || heightIndex > 2) return IMAGELIST_DATA();
  const wxString name =
      wxString::Format("qmCOMMANDS%d%c.png", kStripHeights[heightIndex], kStateLetters[state]);
  const kor::EmbeddedFile* file = kor::FindEmbedded(qm_command_images_files, name.c_str());
  return file ? IMAGELIST_DATA(file->data, file->size) : IMAGELIST_DATA();
}

wxBitmap qmResImgLists::CreateBitmap(const IMAGELIST_DATA& data, int size, double scaleFactor) {
  return korStripBitmap(data, size, scaleFactor);
}

wxBitmap qmResImgLists::CreateBitmap(const IMAGELIST_DATA& data, const IMAGELIST_DATA& doubled) {
  return korPairBitmap(data, doubled, retinaDisplayDetected);
}

korImageList* qmResImgLists::ImageList(int state, int sizeType) {
  if (state < 0 || state > 2 || sizeType < 0 || sizeType > 4) return nullptr;
  korImageList*& slot = m_lists[sizeType].lists[state];
  if (slot) return slot;
  const int side = SizeTypeToSize(sizeType);
  slot = new korImageList(side, side, true, 1);
  int heightIndex;
  double scale;
  StripOfSizeType(sizeType, retinaDisplayDetected, heightIndex, scale);
  // A start shows few of the strip's pictures: each becomes a bitmap when first asked for.
  const int added = slot->TakeStripPieces(m_ahead.Take(m_source(state, heightIndex), side, scale), scale);
  if (added < QM_COMMAND_IMAGE_COUNT && !m_reported[state][heightIndex]) {
    // The commands past the last image get empty pictures (see CmdBitmap).
    m_reported[state][heightIndex] = true;
    SimpleLogger(__FILE__, __LINE__, true)(
        "command images: the %d px %s strip holds %d of %d images", kStripHeights[heightIndex],
        state == ILIS_NORMAL ? "normal" : state == ILIS_DISABLED ? "disabled" : "toggled", added,
        QM_COMMAND_IMAGE_COUNT);
  }
  return slot;
}

void qmResImgLists::StripsAhead(std::initializer_list<int> sizeTypes, std::initializer_list<int> states) {
  bool asked[5] = {};
  for (int sizeType : sizeTypes) {
    if (sizeType < 0 || sizeType > 4 || asked[sizeType]) continue;
    asked[sizeType] = true;
    int heightIndex;
    double scale;
    StripOfSizeType(sizeType, retinaDisplayDetected, heightIndex, scale);
    // Each list of a size type not built yet.
    const int side = SizeTypeToSize(sizeType);
    const ImageListState& built = m_lists[sizeType];
    for (int state : states)
      if (state >= 0 && state <= 2 && !built.lists[state]) m_ahead.Start({{m_source(state, heightIndex), side, scale}});
  }
}

void qmResImgLists::DecodeAhead(std::initializer_list<int> sizeTypes, std::initializer_list<int> states) {
  singleton.StripsAhead(sizeTypes, states);
}

void qmResImgLists::EndDecodeAhead() { singleton.m_ahead.Drop(); }

wxBitmap qmResImgLists::CmdBitmap(int commandId, int sizeType, int state) {
  korImageList* list = ImageList(state, sizeType);
  const int row = wxCmd2ImgList(commandId);
  if (!list || row < 0 || row >= list->GetImageCount()) return wxBitmap();
  return list->GetAlphaBitmap(row);
}

wxIcon qmResImgLists::CmdIcon(int commandId, int sizeType, int state) {
  korImageList* list = ImageList(state, sizeType);
  const int row = wxCmd2ImgList(commandId);
  if (!list || row < 0 || row >= list->GetImageCount()) return wxIcon();
  return list->GetIcon(row);
}

korImageList* qmResImgLists::GetImageList(int state, int sizeType) {
  return singleton.ImageList(state, sizeType);
}

wxBitmap qmResImgLists::GetCmdBitmap(int id, int sizeType) { return singleton.CmdBitmap(id, sizeType, ILIS_NORMAL); }
wxBitmap qmResImgLists::GetCmdDisabledBitmap(int id, int sizeType) {
  return singleton.CmdBitmap(id, sizeType, ILIS_DISABLED);
}
wxBitmap qmResImgLists::GetCmdToggledBitmap(int id, int sizeType) {
  return singleton.CmdBitmap(id, sizeType, ILIS_TOGGLED);
}
wxIcon qmResImgLists::GetCmdIcon(int id, int sizeType) { return singleton.CmdIcon(id, sizeType, ILIS_NORMAL); }
wxIcon qmResImgLists::GetCmdDisabledIcon(int id, int sizeType) {
  return singleton.CmdIcon(id, sizeType, ILIS_DISABLED);
}
wxIcon qmResImgLists::GetCmdToggledIcon(int id, int sizeType) {
  return singleton.CmdIcon(id, sizeType, ILIS_TOGGLED);
}

bool qmResImgLists::SetMIBFromCmd(wxMenuItem* item, int commandId) {
  static korImageList* const normal = GetImageList(ILIS_NORMAL, IST_16);
  static korImageList* const disabled = GetImageList(ILIS_DISABLED, IST_16);
  wxSetMenuItemMargin(item, 24);
  const int row = wxCmd2ImgList(commandId);
  if (row < 0) return false;
  wxBitmap on = normal->GetAlphaBitmap(row);
  wxBitmap off = disabled->GetAlphaBitmap(row);
  wxSetMenuItemBitmaps(item, on, off, on);
  return true;
}

int wxCmd2ImgList(int commandId) {
  static const std::unordered_map<int, int> rows = [] {
    std::unordered_map<int, int> map;
    for (int i = 0; i < QM_COMMAND_IMAGE_COUNT; ++i) map.emplace(kImageCommands[i], i);  // first row wins
    return map;
  }();
  const auto it = rows.find(commandId);
  return it == rows.end() ? -1 : it->second;
}

int SizeTypeToSize(int sizeType) {
  static const int sides[5] = {16, 24, 32, 48, 64};
  return sizeType >= 0 && sizeType < 5 ? sides[sizeType] : 0;
}

wxSize SizeTypeToWxSize(int sizeType) {
  const int side = SizeTypeToSize(sizeType);
  return wxSize(side, side);
}

int SizeToSizeType(const wxSize& size) {
  const int w = size.GetWidth();
  if (w <= 16) return IST_16;
  if (w <= 24) return IST_24;
  if (w <= 32) return IST_32;
  if (w <= 48) return IST_48;
  return IST_64;
}
