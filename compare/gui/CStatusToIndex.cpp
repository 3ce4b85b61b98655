/*
 * Builds folder status images when they are first asked for and remembers where each one landed in
 * the instance's own list. InitSrcList has to run first with a positive kind, because
 * GetStatusIndex answers -1 while there is no list. A request is turned into strip positions by
 * GetSrcIndex, then one image is copied or CreateStatusImage joins two, and the index is kept in a
 * map keyed by the statuses. Lookup and building share one lock.
 */
#include "CStatusToIndex.h"

#include <algorithm>

#include <wx/dcmemory.h>

#include "twAppHelpers.h"
#include "wxResImgLists.h"

namespace {
korImageList* CurrentStatusList() {
  return wxGetFMSStatesImageList(twAppHelpers::GetScaleFactor() >= 150 ? 2 : 0);
}
}  // namespace

CStatusToIndex::CStatusToIndex() : m_pMutex(new std::recursive_mutex) {}

// The inner block releases the lock before the mutex is deleted; destroying a held mutex is
// undefined.
CStatusToIndex::~CStatusToIndex() {
  {
    std::lock_guard<std::recursive_mutex> lock(*m_pMutex);
    m_map.clear();
    if (m_pImageList) {
      m_pImageList->RemoveAll();
      delete m_pImageList;
      m_pImageList = nullptr;
    }
  }
  delete m_pMutex;
}

void CStatusToIndex::InitSrcList(int kind) {
  const int d = twAppHelpers::TWScale(16);
  if (kind <= 0) return;
  m_nKind = kind;
  // Kind 2 makes the entries twice as wide: 32 by 16 when 16 scales to 16.
  m_pImageList = new korImageList(kind * d, d, true, 1);
  CurrentStatusList();
  m_bInitialized = true;
}

// flagC is decided first, then a non-zero extra, and only then the table. Its row is the status
// and its second column is for flagA: status 7 gives 5, or 35 with flagA. Row 0 is never reached.
int CStatusToIndex::GetSrcIndex(int status, int extra, bool flagA, bool, bool flagC) {
  if (flagC) {
    if (status == 3 || status == 4) return 42;
    if (twAppHelpers::IsStatusSameOnEverySide(status) && extra == 0) return 11;
    return flagA ? 41 : 40;
  }
  if (extra != 0) return flagA ? 39 : 29;
  static const int kImage[22][2] = {
      {-1, -1}, {12, 12}, {3, 33}, {9, 9},   {1, 1},   {13, 13}, {14, 14}, {5, 35},
      {6, 6},   {16, 16}, {8, 38}, {10, 10}, {2, 32},  {4, 34},  {11, 11}, {7, 37},
      {15, 15}, {16, 16}, {26, 37}, {25, 25}, {30, 30}, {2, 32}};
  if (status < 1 || status > 21) return -1;
  return kImage[status][flagA ? 1 : 0];
}

int CStatusToIndex::CreateStatusImage(wxImageList* source, wxImageList* target, int first, int second) {
  if (!source || !target || first < 0 || second < 0) return -1;
  if (first >= source->GetImageCount() || second >= source->GetImageCount()) return -1;
  const wxBitmap a = source->GetBitmap(first);
  const wxBitmap b = source->GetBitmap(second);
  if (!a.IsOk() || !b.IsOk()) return -1;
  // Pixels are logical size times scale: two 16-wide images at 1.5 make 48 by 24 pixels, and
  // passing the scale to the final bitmap keeps it 32 by 16 logically.
  const double scale = a.GetScaleFactor() > 0 ? a.GetScaleFactor() : 1.0;
  const int w = a.GetLogicalWidth() + b.GetLogicalWidth();
  const int h = std::max(a.GetLogicalHeight(), b.GetLogicalHeight());
  // Compose on a transparent image so that the pair keeps the images' alpha.
  wxImage out(static_cast<int>(w * scale + 0.5), static_cast<int>(h * scale + 0.5));
  out.InitAlpha();
  std::fill(out.GetAlpha(), out.GetAlpha() + out.GetWidth() * out.GetHeight(), 0);
  const wxImage ia = a.ConvertToImage();
  const wxImage ib = b.ConvertToImage();
  out.Paste(ia, 0, 0, wxIMAGE_ALPHA_BLEND_COMPOSE);
  out.Paste(ib, ia.GetWidth(), 0, wxIMAGE_ALPHA_BLEND_COMPOSE);
  return target->Add(wxBitmap(out, -1, scale));
}

int CStatusToIndex::GetStatusIndex(int status, int secondStatus, int extra, bool flagA, bool,
                                   bool flagC) {
  korImageList* source = CurrentStatusList();
  if (!m_pMutex || !source || !m_pImageList) return -1;
  std::lock_guard<std::recursive_mutex> lock(*m_pMutex);
  // A pair packs both statuses into one key: 3 and 5 give 773.
  const int key = secondStatus < 0 ? status : ((status << 8) | secondStatus);
  if (key < 0) return -1;
  const auto it = m_map.find(key);
  if (it != m_map.end() && it->second > 0) return it->second - 1;
  int index = -1;
  if (secondStatus < 0 || m_nKind != 2) {
    const int src = GetSrcIndex(status, extra, flagA, false, flagC);
    if (src < 0 || src >= source->GetImageCount()) return -1;
    index = m_pImageList->Add(source->GetBitmap(src));
  } else {
    index = CreateStatusImage(source, m_pImageList, GetSrcIndex(status, extra, flagA, false, flagC),
                              GetSrcIndex(secondStatus, extra, flagA, false, flagC));
  }
  if (index < 0) return -1;
  // Stored one higher, so that 0 can mean no image. Failures are not stored and are tried again at
  // the next request.
  m_map[key] = index + 1;
  return index;
}
