// Named images at five sizes in three states, the message-box icons, the merge buttons and
// the command images by command id.
#pragma once
#include <wx/artprov.h>
#include <wx/bitmap.h>
#include <wx/icon.h>

#include "wxResImgLists.h"

// Named images: 0..13 the preferences strip, 14..48 the miscellaneous strip.
enum TWBMP_ID {
  TWBMP_PREF_FIRST = 0,     // one per Preferences page, 0..11
  TWBMP_PREF_LAST = 11,
  TWBMP_MISC_FIRST = 14,
  TWBMP_HIDE_PAGE_TREE = 28,
  TWBMP_SHOW_PAGE_TREE = 29,
  TWBMP_PANE_CLOSE = 36,
  TWBMP_PANE_CLOSE_PRESSED = 37,
  TWBMP_PANE_PIN = 38,
  TWBMP_PANE_PIN_PRESSED = 39,
  TWBMP_WARNING = 45,
  TWBMP_ERROR = 46,
  TWBMP_QUESTION = 47,
  TWBMP_INFORMATION = 48,
  TWBMP_COUNT = 49
};

class twBmpProvider {
 public:
  static void Init(unsigned int scalePercent);
  static void DeInit();

  static wxBitmap GetBmp(TWBMP_ID id, ImageSizeType size, ImageListIconState state);
  static wxBitmap GetBmp16(TWBMP_ID id, ImageListIconState state) { return GetBmp(id, IST_16, state); }
  static wxBitmap GetBmp24(TWBMP_ID id, ImageListIconState state) { return GetBmp(id, IST_24, state); }
  static wxBitmap GetBmp32(TWBMP_ID id, ImageListIconState state) { return GetBmp(id, IST_32, state); }
  static wxBitmap GetBmp48(TWBMP_ID id, ImageListIconState state) { return GetBmp(id, IST_48, state); }
  static wxBitmap GetBmp64(TWBMP_ID id, ImageListIconState state) { return GetBmp(id, IST_64, state); }

  // Command form: ids above 30000, and 5014 and 5022.
  static wxBitmap GetBmp(int commandId, ImageSizeType size, ImageListIconState state);
  static wxBitmap GetBmp16(int commandId, ImageListIconState state) { return GetBmp(commandId, IST_16, state); }
  static wxBitmap GetBmp24(int commandId, ImageListIconState state) { return GetBmp(commandId, IST_24, state); }
  static wxBitmap GetBmp32(int commandId, ImageListIconState state) { return GetBmp(commandId, IST_32, state); }
  static wxBitmap GetBmp48(int commandId, ImageListIconState state) { return GetBmp(commandId, IST_48, state); }
  static wxBitmap GetBmp64(int commandId, ImageListIconState state) { return GetBmp(commandId, IST_64, state); }

  // 64 px from 250 %, 32 px from 150 %, else 16 px.
  static wxBitmap GetScaledBmp(TWBMP_ID id, unsigned int scalePercent, ImageListIconState state);
  static wxBitmap GetScaledBmp(int commandId, unsigned int scalePercent, ImageListIconState state);

  static wxIcon GetIcon(TWBMP_ID id, ImageSizeType size, ImageListIconState state);
  static wxIcon GetIcon16(TWBMP_ID id, ImageListIconState state) { return GetIcon(id, IST_16, state); }
  static wxIcon GetIcon24(TWBMP_ID id, ImageListIconState state) { return GetIcon(id, IST_24, state); }
  static wxIcon GetIcon32(TWBMP_ID id, ImageListIconState state) { return GetIcon(id, IST_32, state); }
  static wxIcon GetIcon48(TWBMP_ID id, ImageListIconState state) { return GetIcon(id, IST_48, state); }
  static wxIcon GetIcon64(TWBMP_ID id, ImageListIconState state) { return GetIcon(id, IST_64, state); }
  // Command form: ids 30001 and above only.
  static wxIcon GetIcon(int commandId, ImageSizeType size, ImageListIconState state);
  static wxIcon GetIcon16(int commandId, ImageListIconState state) { return GetIcon(commandId, IST_16, state); }
  static wxIcon GetIcon24(int commandId, ImageListIconState state) { return GetIcon(commandId, IST_24, state); }
  static wxIcon GetIcon32(int commandId, ImageListIconState state) { return GetIcon(commandId, IST_32, state); }
  static wxIcon GetIcon48(int commandId, ImageListIconState state) { return GetIcon(commandId, IST_48, state); }
  static wxIcon GetIcon64(int commandId, ImageListIconState state) { return GetIcon(commandId, IST_64, state); }

  // 0 error, 1 hand, 2 exclamation, 3 question, 4 and 5 information.
  static wxIcon GetMessagesIcon(int index);
  // A merge button between the panes.
  static wxBitmap GetRLMBBmp(int index, bool enabled);

  // The lists of one size and state, made on first use from the strips chosen at Init (null
  // before Init and after DeInit).
  static korImageList* List(int sizeType, int state);

  static ImageListState imgLists[5];
  static korImageList* m_pMessagesIcons;
  static korImageList* m_pRLMBList;          // borrowed from wxResImgLists
  static korImageList* m_pRLMBListDisabled;  // borrowed from wxResImgLists
};

// The toolkit's standard art with the program's own images.
class twArtProvider : public wxArtProvider {
 public:
  twArtProvider();
  ~twArtProvider() override;

 protected:
  wxBitmap CreateBitmap(const wxArtID& id, const wxArtClient& client, const wxSize& size) override;
  wxIconBundle CreateIconBundle(const wxArtID& id, const wxArtClient& client) override;

 private:
  korImageList* m_pFileViewList = nullptr;
};

// Pushes one twArtProvider onto the toolkit's provider stack (the toolkit owns it).
void twInitNativeProvider();

// A bitmap of a named image pair ("Diff", "ICON_ERROR", ...); the 16 x 16 placeholder for an
// unknown name (names are compared exactly).
wxBitmap GetBitmapFromName(const wxString& name);

// Start-up of the pictures: builds the image lists for the scale, pushes the art provider and
// hands the dialogs their source (message-box icons, named bitmaps, command images and the
// scale). twRemoveImageProviders takes the dialogs' source back and frees the lists.
void twInstallImageProviders(unsigned int scalePercent);
void twRemoveImageProviders();
