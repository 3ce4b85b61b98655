// The program's images: the embedded PNG strips cut into image lists at each size and display
// density, and the command images by command id.
#pragma once
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/iconbndl.h>

#include <future>
#include <initializer_list>
#include <vector>

#include "korImageStrip.h"

// Letters of the three image states in the strips' names: normal, disabled, toggled.
constexpr char kStripStateLetters[] = "NDT";

enum ImageSizeTypeNonStandard { ISTNS_9 = 0, ISTNS_11 = 1, ISTNS_18 = 2 };

// The embedded image of that name ("twKORR_CMDBAR16N"); empty when there is none.
IMAGELIST_DATA twImageData(const char* name);

class wxResImgLists {
 public:
  static wxResImgLists singleton;
  // Set once at start-up from the display test; a double-density display is attached.
  static bool isRetinaDisplayAttached;

  ~wxResImgLists();

  // Command images of that state and size, built on first request; null outside the ranges.
  static korImageList* GetImageList(int state, int sizeType);
  // The list of command images of that state and size if it has been built; else null.
  static korImageList* BuiltImageList(int state, int sizeType);
  // The command image at `index` of that state and size as an icon, the one the list built on
  // first request gives, cut from the strip without building the list. Invalid out of range.
  static wxIcon CommandIconFromStrip(int state, int sizeType, int index);
  // The icons of the command image at `index` in that state at those sizes (the window's icons):
  // each from its list if built, else cut from its strip, a strip two sizes share decoded once.
  static wxIconBundle CommandIcons(int state, int index, std::initializer_list<int> sizeTypes);
  // Starts decoding on workers the command strips that the lists of those size types and states
  // not built yet (or their icons cut from the strips) will take, once each.
  static void DecodeAhead(std::initializer_list<int> sizeTypes, std::initializer_list<int> states);
  // Starts decoding on workers the strips that the normal icons of those size types (the
  // window's, at sizes no list holds) are cut from, once each.
  static void DecodeIconsAhead(std::initializer_list<int> sizeTypes);
  // Starts cutting on a worker the normal icons at `index` of those size types (the window's, at
  // sizes no list holds): each strip is decoded there once and let go, and only the icons' pictures
  // wait to be taken by CommandIcons, instead of the whole strips.
  static void DecodeIconPiecesAhead(int index, std::initializer_list<int> sizeTypes);
  // The number of icon pictures cut ahead and not taken yet.
  static size_t IconPiecesPendingAhead() { return singleton.m_iconsAhead.size(); }
  // Drops the strips and the icon pictures made ahead and not taken.
  static void EndDecodeAhead();
  // The number of strips decoding ahead or decoded and not taken yet.
  static size_t StripsPendingAhead() { return singleton.m_ahead.Pending(); }
  // Folder-status images (size type 2: 32 px; any other: the shared 16 px list).
  static korImageList* GetFMSStatesImageList(int sizeType);
  // Merge buttons: state 1 the disabled list, any other the normal one.
  static korImageList* GetRPMBImageList(int state, int nonStandardSize);

  // One strip resampled to `height` pixels of logical size at that backing scale; a negative
  // width keeps the strip's proportions. Unchanged when the scale is 1 and the height fits.
  static wxBitmap CreateBitmap(const IMAGELIST_DATA& data, int width, int height, double scale);
  // An image with a standard and a double-density version (the numbers are not used).
  static wxBitmap CreateBitmap(const IMAGELIST_DATA& data1x, const IMAGELIST_DATA& data2x,
                               int = 0, int = 0);

  static int SizeTypeToSize(int sizeType);
  static int SizeTypeToSizeNonStandard(int sizeType);
  static int SizeToSizeType(const wxSize& size);

  // The strip height and backing scale that a size type uses on this display.
  static void StripForSizeType(int sizeType, int& stripHeight, double& scale);
  // Adds the strip's images to the list one by one: square images of the list's logical side,
  // cut from the decoded strip at `scale` pixels per logical pixel. The number added.
  static int AddStrip(wxImageList& list, const wxBitmap& strip);

 private:
  korImageList* GetImageListInternal(int state, int sizeType);
  korImageList* GetFMSStatesListInternal(int sizeType);
  korImageList* GetRPMBListInternal(int state, int size);

  ImageListState m_commands[5];
  ImageListState m_fmsStates32;
  ImageListState m_fmsStatesOther;
  ImageListState m_mergeButtons18;
  ImageListState m_mergeButtonsSmall;
  korStripsAhead m_ahead;
  // The icon pictures cut ahead: this size type's icon at `index`, the worker's picture `at`.
  struct IconAhead {
    int sizeType;
    int index;
    std::shared_future<std::vector<wxImage>> pieces;
    size_t at;
  };
  std::vector<IconAhead> m_iconsAhead;
  // The picture of that size type's icon at `index` cut ahead, taken once; false when none.
  static bool TakeIconPieceAhead(int sizeType, int index, wxImage& piece);
};

korImageList* wxGetImgList(int state, int sizeType);
korImageList* wxGetFMSStatesImageList(int sizeType);
korImageList* wxGetRPMBImageList(int state, int nonStandardSize);

// The command images: position in the strips (twCmdImageTable.h) and the bitmap or icon of
// that position. Size types 0 to 4 only. Bitmaps past the list's end give its last image.
wxBitmap twGetCmdBitmap(int commandId, int sizeType);
wxBitmap twGetCmdDisabledBitmap(int commandId, int sizeType);
wxBitmap twGetCmdToggledBitmap(int commandId, int sizeType);
wxIcon twGetCmdIcon(int commandId, int sizeType);
wxIcon twGetCmdDisabledIcon(int commandId, int sizeType);
wxIcon twGetCmdToggledIcon(int commandId, int sizeType);
// The command's normal icons at those sizes, as twGetCmdIcon gives each.
wxIconBundle twGetCmdIcons(int commandId, std::initializer_list<int> sizeTypes);
// The main window's icons, the command's normal icons at 16, 32, 48 and 64 px. The 32 px list
// (the pictures of the go button and of the dialogs, a first start's note among them) is made
// first, of the strip decoded ahead for it when there is one, and gives the icon of its size:
// that strip is decoded once, not again for the first dialog.
wxIconBundle twGetWindowIcons(int commandId);

// A menu label as a plain name: "&" removed, cut at the tab (the rest into accelerator), then
// only letters and digits.
wxString GetRightName(const wxString& label, wxString* accelerator = nullptr);
