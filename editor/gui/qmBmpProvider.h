// The editor's built-in pictures that are not command pictures: the Preferences pages, panels,
// lists, tabs, message boxes and symbols, by picture id, size type (16, 24, 32, 48, 64 px) and
// state (normal, disabled, toggled). The same calls take a command id (an int) and answer with
// the command's picture.
#pragma once
#include <functional>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/icon.h>

#include "korImageStrip.h"

// The picture ids: the preferences strip (0 to 11), the miscellaneous strip (12 to 46) and the
// symbols strip (47 to 103), one after the other.
enum QMBMP_ID {
#define QM_IMAGE_ROW(name) name,
#include "qmBmpIds-preferences.inc"
  QMBMP_PREFERENCES_END,  // the miscellaneous pictures go on from here
  QMBMP_PREFERENCES_LAST = QMBMP_PREFERENCES_END - 1,
#include "qmBmpIds-misc.inc"
  QMBMP_MISC_END,  // the symbols go on from here
  QMBMP_MISC_LAST = QMBMP_MISC_END - 1,
#include "qmBmpIds-symbols.inc"
  QMBMP_COUNT
#undef QM_IMAGE_ROW
};

class qmBmpProvider {
 public:
  // The strips of the three pictures sets.
  enum Strip { Preferences = 0, Miscellaneous = 1, Symbols = 2 };
  // The strip of a set, state (0 to 2) and height index (0: 16 px, 1: 32 px, 2: 64 px).
  typedef std::function<IMAGELIST_DATA(int strip, int state, int heightIndex)> StripSource;

  // Number of pictures in each strip.
  static const int pictureCounts[3];

  // Sets up the lists of every size type from the embedded strips (or from `source`, which
  // serves tests), each made when first asked for; calling it again drops those made. The
  // high-resolution flag of the command pictures (qmResImgLists::retinaDisplayDetected) at this
  // call chooses the strips.
  static void Init(StripSource source = StripSource());
  // Drops the lists (they are empty again until Init).
  static void Release();
  // Starts making the strips of that list on worker threads, for a list the start builds first;
  // EndDecodeAhead drops those no list took. Between Init and the list's first use.
  static void DecodeAhead(int sizeType, int state);
  static void EndDecodeAhead();
  // The embedded strip; empty outside the ranges (the symbols' 64 px slot is their 32 px strip).
  static IMAGELIST_DATA EmbeddedStrip(int strip, int state, int heightIndex);

  // By picture id: the null bitmap (icon) for a state outside 0 to 2, a size type outside 0 to
  // 4 or an id outside the lists.
  static wxBitmap GetBmp(QMBMP_ID id, int sizeType, int state);
  static wxIcon GetIcon(QMBMP_ID id, int sizeType, int state);
  static wxBitmap GetBmp16(QMBMP_ID id, int state) { return GetBmp(id, IST_16, state); }
  static wxBitmap GetBmp24(QMBMP_ID id, int state) { return GetBmp(id, IST_24, state); }
  static wxBitmap GetBmp32(QMBMP_ID id, int state) { return GetBmp(id, IST_32, state); }
  static wxBitmap GetBmp48(QMBMP_ID id, int state) { return GetBmp(id, IST_48, state); }
  static wxIcon GetIcon16(QMBMP_ID id, int state) { return GetIcon(id, IST_16, state); }
  static wxIcon GetIcon24(QMBMP_ID id, int state) { return GetIcon(id, IST_24, state); }
  static wxIcon GetIcon32(QMBMP_ID id, int state) { return GetIcon(id, IST_32, state); }
  static wxIcon GetIcon48(QMBMP_ID id, int state) { return GetIcon(id, IST_48, state); }

  // By command id: the command's picture; the null bitmap (icon) for an id of 29999 or lower
  // or a state outside 0 to 2.
  static wxBitmap GetBmp(int commandId, int sizeType, int state);
  static wxIcon GetIcon(int commandId, int sizeType, int state);
  static wxBitmap GetBmp16(int commandId, int state) { return GetBmp(commandId, IST_16, state); }
  static wxBitmap GetBmp24(int commandId, int state) { return GetBmp(commandId, IST_24, state); }
  static wxBitmap GetBmp32(int commandId, int state) { return GetBmp(commandId, IST_32, state); }
  static wxBitmap GetBmp48(int commandId, int state) { return GetBmp(commandId, IST_48, state); }
  static wxIcon GetIcon16(int commandId, int state) { return GetIcon(commandId, IST_16, state); }
  static wxIcon GetIcon24(int commandId, int state) { return GetIcon(commandId, IST_24, state); }
  static wxIcon GetIcon32(int commandId, int state) { return GetIcon(commandId, IST_32, state); }
  static wxIcon GetIcon48(int commandId, int state) { return GetIcon(commandId, IST_48, state); }

  // The program's message-box pictures for the art provider (qmInitNativeProvider): picture
  // `id` in the normal state at the size type of the requested size (16 px when none).
  static wxBitmap ArtBitmap(int id, const wxSize& size);
  // The art provider's file-view strip: ten 16 by 16 pictures side by side, drawn from the
  // 32 px strip at scale 2 when `highResolution`. Invalid when the strip does not decode.
  static wxBitmap FileViewStrip(bool highResolution);

 private:
  static korImageList* List(int sizeType, int state);
};

// Builds the provider's lists; the application calls it once at start-up, after the image
// handlers are installed and the high-resolution flag is set.
void InitBmpProvider();
