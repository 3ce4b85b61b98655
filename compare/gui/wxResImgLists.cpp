#include "wxResImgLists.h"

#include <future>
#include <map>
#include <system_error>
#include <vector>

#include "EmbeddedFile.h"
#include "twCmdImageTable.h"

extern const kor::EmbeddedFile tw_images_files[];

IMAGELIST_DATA twImageData(const char* name) {
  std::string file = std::string(name) + ".png";
  const kor::EmbeddedFile* f = kor::FindEmbedded(tw_images_files, file.c_str());
  return f ? IMAGELIST_DATA(f->data, f->size) : IMAGELIST_DATA();
}

wxResImgLists wxResImgLists::singleton;
bool wxResImgLists::isRetinaDisplayAttached = false;

wxResImgLists::~wxResImgLists() = default;

wxBitmap wxResImgLists::CreateBitmap(const IMAGELIST_DATA& data, int width, int height,
                                     double scale) {
  if (width < 0) return korStripBitmap(data, height, scale);
  const wxImage image = korDecodeStrip(data);
  if (!image.IsOk()) return wxBitmap();
  if (scale == 1.0 && image.GetHeight() == height) return wxBitmap(image);
  return korResampleStrip(image, width, height, scale);
}

wxBitmap wxResImgLists::CreateBitmap(const IMAGELIST_DATA& data1x, const IMAGELIST_DATA& data2x,
                                     int, int) {
  return korPairBitmap(data1x, data2x, isRetinaDisplayAttached);
}

int wxResImgLists::SizeTypeToSize(int sizeType) {
  switch (sizeType) {
    case 0: return 16;
    case 1: return 24;
    case 2: return 32;
    case 3: return 48;
    default: return 64;
  }
}

int wxResImgLists::SizeTypeToSizeNonStandard(int sizeType) {
  switch (sizeType) {
    case 1: return 11;
    case 2: return 18;
    default: return 9;
  }
}

int wxResImgLists::SizeToSizeType(const wxSize& size) {
  const int w = size.GetWidth();
  if (w <= 16) return 0;
  if (w <= 24) return 1;
  if (w <= 32) return 2;
  if (w <= 48) return 3;
  return 4;
}

void wxResImgLists::StripForSizeType(int sizeType, int& stripHeight, double& scale) {
  const bool dd = isRetinaDisplayAttached;
  switch (sizeType) {
    case 0: stripHeight = dd ? 32 : 16; scale = dd ? 2.0 : 1.0; break;
    case 1:
    case 2: stripHeight = dd ? 64 : 32; scale = dd ? 2.0 : 1.0; break;
    case 3: stripHeight = 64; scale = dd ? 2.0 : 1.0; break;
    default: stripHeight = 64; scale = 1.0; break;
  }
}

int wxResImgLists::AddStrip(wxImageList& list, const wxBitmap& strip) {
  return korAddStrip(list, strip);
}


namespace {

// The name of the strip of the command images of that state and size type, and its backing scale.
wxString CommandStripName(int state, int sizeType, double& scale) {
  int stripHeight;
  wxResImgLists::StripForSizeType(sizeType, stripHeight, scale);
  return wxString::Format("twKORR_CMDBAR%d%c", stripHeight, kStripStateLetters[state]);
}

// Strips decoded for one request, by name.
using DecodedStrips = std::map<wxString, wxImage>;

// The strip an icon alone of that state and size type is cut from, as korStripsAhead asks it:
// the decoded strip at its own height when the icon keeps or loses pixels (the one image cut is
// then resampled, not the whole strip: the box each pixel averages never crosses an image's
// edge, so the pixels are the list's); else the strip made whole at the icon's size, as its list
// is (brought up, a pixel at an image's edge takes some of its neighbour's).
korStripsAhead::Strip IconStrip(int state, int sizeType) {
  const int p = wxResImgLists::SizeTypeToSize(sizeType);
  int stripHeight;
  double scale;
  wxResImgLists::StripForSizeType(sizeType, stripHeight, scale);
  const wxString name = CommandStripName(state, sizeType, scale);
  const IMAGELIST_DATA data = twImageData(name.c_str());
  if (static_cast<int>(p * scale + 0.5) <= stripHeight) return {data, stripHeight, 1.0};
  return {data, p, scale};
}

// The picture of the icon at `index` cut from `strip`, the strip `cut` of its state and size type
// (an icon of `p` logical pixels at that backing scale).
wxImage IconPieceOfStrip(const wxImage& strip, const korStripsAhead::Strip& cut, int p, double scale, int index) {
  const int side = static_cast<int>(p * scale + 0.5);
  return cut.height == p && cut.scale == scale ? korStripPiece(strip, side, index)
                                               : korScaleStrip(korStripPiece(strip, cut.height, index), p, scale);
}

// The icon of one picture of `p` logical pixels at that backing scale; invalid for no picture.
wxIcon IconOfPiece(const wxImage& piece, int p, double scale) {
  if (!piece.IsOk()) return wxIcon();
  // A list of the one image hands it out as the whole list would.
  korImageList one(p, p, true, 1);
  if (one.Add(wxBitmap(piece, -1, scale)) < 0) return wxIcon();
  return one.GetIcon(0);
}

wxIcon IconFromStrip(int state, int sizeType, int index, DecodedStrips& decoded, korStripsAhead& ahead) {
  if (sizeType < 0 || sizeType > 4 || state < 0 || state > 2) return wxIcon();
  const int p = wxResImgLists::SizeTypeToSize(sizeType);
  double scale;
  const wxString name = CommandStripName(state, sizeType, scale);
  const int side = static_cast<int>(p * scale + 0.5);
  const korStripsAhead::Strip cut = IconStrip(state, sizeType);
  // The strip at the icon's size as made ahead for its list, else the strip the icon is cut
  // from, made ahead or decoded here (once for the sizes it serves).
  wxImage piece;
  wxImage strip;
  if (ahead.TakeAhead(cut.data, p, scale, strip)) {
    piece = korStripPiece(strip, side, index);
  } else {
    if (!ahead.TakeAhead(cut.data, cut.height, cut.scale, strip)) {
      auto it = decoded.find(name);
      if (it == decoded.end()) it = decoded.emplace(name, korDecodeStrip(cut.data)).first;
      strip = korScaleStrip(it->second, cut.height, cut.scale);
    }
    piece = IconPieceOfStrip(strip, cut, p, scale, index);
  }
  return IconOfPiece(piece, p, scale);
}

}  // namespace

korImageList* wxResImgLists::GetImageListInternal(int state, int sizeType) {
  if (sizeType < 0 || sizeType > 4 || state < 0 || state > 2) return nullptr;
  korImageList*& slot = m_commands[sizeType].lists[state];
  if (slot) return slot;
  const int p = SizeTypeToSize(sizeType);
  slot = new korImageList(p, p, true, 1);
  double scale;
  const wxString name = CommandStripName(state, sizeType, scale);
  // The pictures of CreateBitmap(data, -1, p, scale), from the strip decoded ahead when there is
  // one, cut straight from its pixels: a bitmap of the whole strip would only be turned back into
  // pixels to be cut. Each picture becomes a bitmap when it is first asked for, once a run, and
  // every later ask shares it: the tool bars of a start show a few of a strip's pictures.
  slot->TakeStripPieces(m_ahead.Take(twImageData(name.c_str()), p, scale), scale);
  return slot;
}

void wxResImgLists::DecodeAhead(std::initializer_list<int> sizeTypes, std::initializer_list<int> states) {
  // Asked in one call, so that size types sharing a strip (48 and 64 px) have it decoded once.
  std::vector<korStripsAhead::Strip> asked;
  bool seen[5][3] = {};
  for (int sizeType : sizeTypes) {
    if (sizeType < 0 || sizeType > 4) continue;
    const int p = SizeTypeToSize(sizeType);
    for (int state : states) {
      if (state < 0 || state > 2 || seen[sizeType][state] || BuiltImageList(state, sizeType)) continue;
      seen[sizeType][state] = true;
      double scale;
      const wxString name = CommandStripName(state, sizeType, scale);
      asked.push_back({twImageData(name.c_str()), p, scale});
    }
  }
  singleton.m_ahead.Start(asked.data(), asked.size());
}

void wxResImgLists::DecodeIconsAhead(std::initializer_list<int> sizeTypes) {
  std::vector<korStripsAhead::Strip> asked;
  for (int sizeType : sizeTypes)
    if (sizeType >= 0 && sizeType <= 4 && !BuiltImageList(ILIS_NORMAL, sizeType))
      asked.push_back(IconStrip(ILIS_NORMAL, sizeType));
  singleton.m_ahead.Start(asked.data(), asked.size());
}

void wxResImgLists::DecodeIconPiecesAhead(int index, std::initializer_list<int> sizeTypes) {
  struct Job {
    int sizeType;
    korStripsAhead::Strip cut;
    int p;
    double scale;
  };
  std::vector<Job> jobs;
  for (int sizeType : sizeTypes) {
    if (sizeType < 0 || sizeType > 4 || BuiltImageList(ILIS_NORMAL, sizeType)) continue;
    bool asked = false;
    for (const IconAhead& a : singleton.m_iconsAhead) asked = asked || (a.sizeType == sizeType && a.index == index);
    if (asked) continue;
    double scale;
    CommandStripName(ILIS_NORMAL, sizeType, scale);
    jobs.push_back({sizeType, IconStrip(ILIS_NORMAL, sizeType), SizeTypeToSize(sizeType), scale});
  }
  if (jobs.empty()) return;
  std::shared_future<std::vector<wxImage>> pieces;
  try {
    pieces = std::async(std::launch::async, [jobs, index] {
               // Each strip decoded once for the sizes it serves, and let go with this worker.
               std::map<const void*, wxImage> decoded;
               std::vector<wxImage> made;
               made.reserve(jobs.size());
               for (const Job& job : jobs) {
                 auto it = decoded.find(job.cut.data.GetData());
                 if (it == decoded.end()) it = decoded.emplace(job.cut.data.GetData(), korDecodeStrip(job.cut.data)).first;
                 const wxImage strip = korScaleStrip(it->second, job.cut.height, job.cut.scale);
                 made.push_back(IconPieceOfStrip(strip, job.cut, job.p, job.scale, index));
               }
               return made;
             }).share();
  } catch (const std::system_error&) {
    return;  // no worker: the icons are cut from their strips when asked for
  }
  for (size_t k = 0; k < jobs.size(); ++k) singleton.m_iconsAhead.push_back({jobs[k].sizeType, index, pieces, k});
}

bool wxResImgLists::TakeIconPieceAhead(int sizeType, int index, wxImage& piece) {
  std::vector<IconAhead>& ahead = singleton.m_iconsAhead;
  for (auto it = ahead.begin(); it != ahead.end(); ++it) {
    if (it->sizeType != sizeType || it->index != index) continue;
    piece = it->pieces.get()[it->at];
    ahead.erase(it);
    return true;
  }
  return false;
}

void wxResImgLists::EndDecodeAhead() {
  singleton.m_ahead.Drop();
  singleton.m_iconsAhead.clear();
}

korImageList* wxResImgLists::BuiltImageList(int state, int sizeType) {
  if (sizeType < 0 || sizeType > 4 || state < 0 || state > 2) return nullptr;
  return singleton.m_commands[sizeType].lists[state];
}

wxIcon wxResImgLists::CommandIconFromStrip(int state, int sizeType, int index) {
  DecodedStrips decoded;
  return IconFromStrip(state, sizeType, index, decoded, singleton.m_ahead);
}

wxIconBundle wxResImgLists::CommandIcons(int state, int index, std::initializer_list<int> sizeTypes) {
  wxIconBundle icons;
  DecodedStrips decoded;
  for (int sizeType : sizeTypes) {
    korImageList* list = BuiltImageList(state, sizeType);
    wxImage piece;
    double scale = 1.0;
    if (!list && state == ILIS_NORMAL) CommandStripName(state, sizeType, scale);
    const wxIcon icon = !list && state == ILIS_NORMAL && TakeIconPieceAhead(sizeType, index, piece)
                            ? IconOfPiece(piece, SizeTypeToSize(sizeType), scale)
                        : !list ? IconFromStrip(state, sizeType, index, decoded, singleton.m_ahead)
                        : index >= 0 && index < list->GetImageCount() ? list->GetIcon(index)
                                                                      : wxIcon();
    if (icon.IsOk()) icons.AddIcon(icon);
  }
  return icons;
}

korImageList* wxResImgLists::GetFMSStatesListInternal(int sizeType) {
  ImageListState& record = sizeType == 2 ? m_fmsStates32 : m_fmsStatesOther;
  korImageList*& slot = record.lists[0];
  if (slot) return slot;
  const int p = SizeTypeToSize(sizeType);
  slot = new korImageList(p, p, true, 1);
  const char* strip = sizeType == 2 ? "twKORR_FMSSTATUS_32" : "twKORR_FMSSTATUS_16";
  AddStrip(*slot, CreateBitmap(twImageData(strip), -1, p, 1.0));
  return slot;
}

korImageList* wxResImgLists::GetRPMBListInternal(int state, int size) {
  ImageListState& record = size == 2 ? m_mergeButtons18 : m_mergeButtonsSmall;
  const int which = state == 1 ? 1 : 0;
  korImageList*& slot = record.lists[which];
  if (slot) return slot;
  const int p = SizeTypeToSizeNonStandard(size);
  slot = new korImageList(p, p, true, 1);
  const char* strip = which == 1 ? (size == 2 ? "twRELPANE_MERGE_BUTTONS_BW_2x" : "twRELPANE_MERGE_BUTTONS_BW")
                                 : (size == 2 ? "twRELPANE_MERGE_BUTTONS_2x" : "twRELPANE_MERGE_BUTTONS");
  AddStrip(*slot, CreateBitmap(twImageData(strip), -1, p, 1.0));
  return slot;
}

korImageList* wxResImgLists::GetImageList(int state, int sizeType) {
  return singleton.GetImageListInternal(state, sizeType);
}
korImageList* wxResImgLists::GetFMSStatesImageList(int sizeType) {
  return singleton.GetFMSStatesListInternal(sizeType);
}
korImageList* wxResImgLists::GetRPMBImageList(int state, int nonStandardSize) {
  return singleton.GetRPMBListInternal(state, nonStandardSize);
}

korImageList* wxGetImgList(int state, int sizeType) { return wxResImgLists::GetImageList(state, sizeType); }
korImageList* wxGetFMSStatesImageList(int sizeType) { return wxResImgLists::GetFMSStatesImageList(sizeType); }
korImageList* wxGetRPMBImageList(int state, int nonStandardSize) {
  return wxResImgLists::GetRPMBImageList(state, nonStandardSize);
}

namespace {

wxBitmap CmdBitmap(int commandId, int sizeType, int state) {
  korImageList* list = wxGetImgList(state, sizeType);
  if (!list || list->GetImageCount() == 0) return wxBitmap();
  int index = static_cast<int>(wxCmd2ImgList(commandId));
  if (index >= list->GetImageCount()) index = list->GetImageCount() - 1;
  return list->GetBitmap(index);
}

// An icon alone (the window's, at sizes no toolbar uses) is cut from its strip: the list of
// every image of a size is built only when a bitmap of it is asked for.
wxIcon CmdIcon(int commandId, int sizeType, int state) {
  const int index = static_cast<int>(wxCmd2ImgList(commandId));
  const wxIconBundle icons = wxResImgLists::CommandIcons(state, index, {sizeType});
  return icons.IsEmpty() ? wxIcon() : icons.GetIconByIndex(0);
}

}  // namespace

wxBitmap twGetCmdBitmap(int id, int sizeType) { return CmdBitmap(id, sizeType, 0); }
wxBitmap twGetCmdDisabledBitmap(int id, int sizeType) { return CmdBitmap(id, sizeType, 1); }
wxBitmap twGetCmdToggledBitmap(int id, int sizeType) { return CmdBitmap(id, sizeType, 2); }
wxIcon twGetCmdIcon(int id, int sizeType) { return CmdIcon(id, sizeType, 0); }
wxIcon twGetCmdDisabledIcon(int id, int sizeType) { return CmdIcon(id, sizeType, 1); }
wxIcon twGetCmdToggledIcon(int id, int sizeType) { return CmdIcon(id, sizeType, 2); }
wxIconBundle twGetCmdIcons(int id, std::initializer_list<int> sizeTypes) {
  return wxResImgLists::CommandIcons(0, static_cast<int>(wxCmd2ImgList(id)), sizeTypes);
}
wxIconBundle twGetWindowIcons(int id) {
  wxResImgLists::GetImageList(ILIS_NORMAL, IST_32);
  return twGetCmdIcons(id, {IST_16, IST_32, IST_48, IST_64});
}

wxString GetRightName(const wxString& label, wxString* accelerator) {
  wxString text = label;
  text.Replace("&", "");
  const int tab = text.Find('\t');
  if (tab != wxNOT_FOUND) {
    if (accelerator) *accelerator = text.Mid(tab + 1);
    text = text.Left(tab);
  }
  wxString out;
  for (wxUniChar c : text)
    if (wxIsalnum(c)) out += c;
  return out;
}
