// The command images: nine embedded strips (16, 32 and 64 px; normal, disabled, toggled) cut
// on first use into image lists of five display sizes, and each command's picture by its id.
#pragma once
#include <functional>
#include <initializer_list>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/icon.h>

#include "korImageStrip.h"

class wxMenuItem;

// Number of rows of the command table (images per strip).
constexpr int QM_COMMAND_IMAGE_COUNT = 440;

class qmResImgLists {
 public:
  // The strip of a state (0 to 2) and height index (0: 16 px, 1: 32 px, 2: 64 px).
  typedef std::function<IMAGELIST_DATA(int state, int heightIndex)> StripSource;

  static qmResImgLists singleton;
  // Set once at start-up, before any list is built: a high-resolution screen is present.
  static bool retinaDisplayDetected;

  // The embedded strips; another source serves tests.
  explicit qmResImgLists(StripSource source = StripSource());
  qmResImgLists(const qmResImgLists&) = delete;
  qmResImgLists& operator=(const qmResImgLists&) = delete;

  // The shared list of that state and size type, built on first request; null outside
  // states 0 to 2 and size types 0 to 4. Owned here.
  static korImageList* GetImageList(int state, int sizeType);
  // Starts decoding the strips of those states (normal and disabled unless given) at those size
  // types on worker threads, for the shared lists that the start builds first; a size type out
  // of range is skipped.
  static void DecodeAhead(std::initializer_list<int> sizeTypes,
                          std::initializer_list<int> states = {ILIS_NORMAL, ILIS_DISABLED});
  // Drops the strips decoded ahead that no list took.
  static void EndDecodeAhead();

  static wxBitmap GetCmdBitmap(int commandId, int sizeType);
  static wxBitmap GetCmdDisabledBitmap(int commandId, int sizeType);
  static wxBitmap GetCmdToggledBitmap(int commandId, int sizeType);
  static wxIcon GetCmdIcon(int commandId, int sizeType);
  static wxIcon GetCmdDisabledIcon(int commandId, int sizeType);
  static wxIcon GetCmdToggledIcon(int commandId, int sizeType);

  // Gives a menu item the image margin and its command's 16 px images; true when the command
  // has an image.
  static bool SetMIBFromCmd(wxMenuItem* item, int commandId);

  // The strip made `size` logical pixels high at that scale factor, its width in proportion.
  static wxBitmap CreateBitmap(const IMAGELIST_DATA& data, int size, double scaleFactor);
  // An image with a double-resolution version: that one at half size and scale factor 2 on a
  // high-resolution screen, else the first unchanged.
  static wxBitmap CreateBitmap(const IMAGELIST_DATA& data, const IMAGELIST_DATA& doubled);

  // Size types of the main toolbars' large and small icons.
  static int GetLargeImageSize() { return IST_32; }
  static int GetSmallImageSize() { return IST_24; }

  // The embedded strip of a state and height index; empty outside the ranges.
  static IMAGELIST_DATA EmbeddedStrip(int state, int heightIndex);

  // The same operations on this object's own lists.
  korImageList* ImageList(int state, int sizeType);
  void StripsAhead(std::initializer_list<int> sizeTypes,
                   std::initializer_list<int> states = {ILIS_NORMAL, ILIS_DISABLED});
  // The number of strips decoding ahead or decoded and not used yet.
  size_t StripsPending() const { return m_ahead.Pending(); }
  wxBitmap CmdBitmap(int commandId, int sizeType, int state);
  wxIcon CmdIcon(int commandId, int sizeType, int state);

 private:
  StripSource m_source;
  ImageListState m_lists[5];
  korStripsAhead m_ahead;
  bool m_reported[3][3] = {};  // a faulty strip is logged once
};

// The command's row in the command table (its image in every strip); -1 when it has none.
int wxCmd2ImgList(int commandId);

// 16, 24, 32, 48 or 64 for size types 0 to 4; 0 for any other value.
int SizeTypeToSize(int sizeType);
// The same as a square; 0 by 0 out of range.
wxSize SizeTypeToWxSize(int sizeType);
// By the width alone: up to 16 gives 0, 24 gives 1, 32 gives 2, 48 gives 3, larger 4.
int SizeToSizeType(const wxSize& size);
