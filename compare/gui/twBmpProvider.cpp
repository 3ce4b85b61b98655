/*
 * Serves the program's bitmaps and icons out of shared static image lists. twInstallImageProviders
 * prepares those lists, pushes an art provider that answers some of the toolkit's own art ids, and
 * gives the dialogs callbacks into the same images; twRemoveImageProviders takes the callbacks and
 * the provider away before the lists go. Requests by image id pass through List, which builds one
 * size and state on first use, while requests by command id go to the command image functions. The
 * getters answer an index, size or state out of range with an empty bitmap or icon.
 */
#include "twBmpProvider.h"
#include "wxResImgLists.h"

#include <cstring>
#include <utility>

#include "twDialogImages.h"

// Indexed by size type, then by state; List fills an entry when it is first needed and DeInit
// clears every record.
ImageListState twBmpProvider::imgLists[5];
korImageList* twBmpProvider::m_pMessagesIcons = nullptr;
korImageList* twBmpProvider::m_pRLMBList = nullptr;
korImageList* twBmpProvider::m_pRLMBListDisabled = nullptr;

namespace {

bool IsCommandWithImage(int commandId) { return commandId > 30000 || commandId == 5014 || commandId == 5022; }

// The 24 and 48 pixel sizes are not picked here: 125 % still gives 16 pixels and 200 % gives 32.
ImageSizeType SizeForScale(unsigned int percent) {
  return percent >= 250 ? IST_64 : percent >= 150 ? IST_32 : IST_16;
}
}  // namespace

namespace {
// Where each size's lists come from, fixed when the provider is set up; the lists themselves are
// made when an image of theirs is first asked for.
struct ListSource {
  // Becomes the number in the strip's resource name: a height of 32 makes List ask for
  // "twKORR_MISC32" followed by the state letter.
  int stripHeight = 0;
  double scale = 1.0;
};
ListSource g_listSources[5];
// Keeps List from building out of unset sources before Init, and from making new lists once DeInit
// has run.
bool g_listsReady = false;
}  // namespace

// The indexes are not checked here, so callers must pass a size type of 0 to 4 and a state of 0 to
// 2, as GetBmp and GetIcon make sure of.
korImageList* twBmpProvider::List(int sizeType, int state) {
  // A reference to the slot itself, so the assignment further down also stores the new list for
  // later calls.
  korImageList*& list = imgLists[sizeType].lists[state];
  if (list || !g_listsReady) return list;
  const ListSource& source = g_listSources[sizeType];
  const int p = wxResImgLists::SizeTypeToSize(sizeType);
  list = new korImageList(p, p, false, 1);
  // The order is fixed by TWBMP_ID, whose values are positions in the joined list: preferences
  // images first, miscellaneous ones after them.
  for (const char* strip : {"twKORR_PREFERENCES", "twKORR_MISC"}) {
    const wxString name = wxString::Format("%s%d%c", strip, source.stripHeight, kStripStateLetters[state]);
    const wxBitmap bmp = wxResImgLists::CreateBitmap(twImageData(name.c_str()), -1, p, source.scale);
    if (bmp.IsOk())
      wxResImgLists::AddStrip(*list, bmp);
    else
      list->Add(wxBitmap(p, p, 32));
  }
  return list;
}

void twBmpProvider::Init(unsigned int scalePercent) {
  for (int sizeType = 0; sizeType < 5; ++sizeType)
    wxResImgLists::StripForSizeType(sizeType, g_listSources[sizeType].stripHeight, g_listSources[sizeType].scale);
  // Set only after all five sources are filled, because List starts building from them as soon as
  // this is true.
  g_listsReady = true;
  m_pMessagesIcons = new korImageList(32, 32, true, 1);
  // The order gives the indexes used by GetMessagesIcon; the last picture is added twice so that
  // both 4 and 5 find it.
  for (const char* name : {"ICON_ERROR", "ICON_HAND", "ICON_EXCLAMATION", "ICON_QUESTION",
                           "ICON_INFORMATION", "ICON_INFORMATION"})
    m_pMessagesIcons->Add(GetBitmapFromName(name));
  // The larger merge pictures start at 150 %, the same step at which SizeForScale leaves 16
  // pixels.
  const int mergeSize = scalePercent > 149 ? ISTNS_18 : ISTNS_9;
  m_pRLMBList = wxGetRPMBImageList(0, mergeSize);
  m_pRLMBListDisabled = wxGetRPMBImageList(1, mergeSize);
}

void twBmpProvider::DeInit() {
  // Cleared first, so a request that comes after the release gets a null list instead of building
  // a new one.
  g_listsReady = false;
  for (ImageListState& record : imgLists) record.Clear();
  if (m_pMessagesIcons) {
    m_pMessagesIcons->RemoveAll();
    delete m_pMessagesIcons;
    m_pMessagesIcons = nullptr;
  }
  // These two lists are borrowed, so only the pointers are dropped; deleting them would free what
  // wxResImgLists still holds.
  m_pRLMBList = nullptr;
  m_pRLMBListDisabled = nullptr;
}

wxBitmap twBmpProvider::GetBmp(TWBMP_ID id, ImageSizeType size, ImageListIconState state) {
  if (size < 0 || size >= 5 || state < 0 || state > 2) return wxBitmap();
  korImageList* list = List(size, state);
  // The id is compared with the pictures really loaded, not with TWBMP_COUNT, so a list that came
  // out short gives an empty bitmap.
  if (!list || id < 0 || id >= list->GetImageCount()) return wxBitmap();
  return list->GetBitmap(id);
}

wxBitmap twBmpProvider::GetBmp(int commandId, ImageSizeType size, ImageListIconState state) {
  if (!IsCommandWithImage(commandId) || size < 0 || size > 4) return wxBitmap();
  switch (state) {
    case ILIS_NORMAL: return twGetCmdBitmap(commandId, size);
    case ILIS_DISABLED: return twGetCmdDisabledBitmap(commandId, size);
    case ILIS_TOGGLED: return twGetCmdToggledBitmap(commandId, size);
    default: return wxBitmap();
  }
}

wxBitmap twBmpProvider::GetScaledBmp(TWBMP_ID id, unsigned int percent, ImageListIconState state) {
  return GetBmp(id, SizeForScale(percent), state);
}

wxBitmap twBmpProvider::GetScaledBmp(int commandId, unsigned int percent, ImageListIconState state) {
  return GetBmp(commandId, SizeForScale(percent), state);
}

wxIcon twBmpProvider::GetIcon(TWBMP_ID id, ImageSizeType size, ImageListIconState state) {
  if (size < 0 || size >= 5 || state < 0 || state > 2) return wxIcon();
  korImageList* list = List(size, state);
  if (!list || id < 0 || id >= list->GetImageCount()) return wxIcon();
  return list->GetIcon(id);
}

wxIcon twBmpProvider::GetIcon(int commandId, ImageSizeType size, ImageListIconState state) {
  if (commandId < 30001 || size < 0 || size > 4) return wxIcon();
  switch (state) {
    case ILIS_NORMAL: return twGetCmdIcon(commandId, size);
    case ILIS_DISABLED: return twGetCmdDisabledIcon(commandId, size);
    case ILIS_TOGGLED: return twGetCmdToggledIcon(commandId, size);
    default: return wxIcon();
  }
}

wxIcon twBmpProvider::GetMessagesIcon(int index) {
  if (!m_pMessagesIcons || index < 0 || index >= m_pMessagesIcons->GetImageCount()) return wxIcon();
  const wxBitmap bmp = m_pMessagesIcons->GetBitmap(index);
  if (!bmp.IsOk()) return wxIcon();
  wxIcon icon;
  icon.CopyFromBitmap(bmp);
  return icon;
}

wxBitmap twBmpProvider::GetRLMBBmp(int index, bool enabled) {
  korImageList* list = enabled ? m_pRLMBList : m_pRLMBListDisabled;
  if (!list || index < 0 || index >= list->GetImageCount()) return wxBitmap();
  return list->GetBitmap(index);
}

// ---- Art provider ----

twArtProvider::twArtProvider() {
  const wxBitmap strip = wxResImgLists::CreateBitmap(twImageData("twKORR_FILEVIEW16"),
                                                     twImageData("twKORR_FILEVIEW32"));
  m_pFileViewList = new korImageList(16, 16, true, 10);
  // Keeps the order of the strip, on which CreateBitmap relies: picture i of this list belongs to
  // entry i of its kFileView table.
  wxResImgLists::AddStrip(*m_pFileViewList, strip);
}

twArtProvider::~twArtProvider() { delete m_pFileViewList; }

wxBitmap twArtProvider::CreateBitmap(const wxArtID& id, const wxArtClient&, const wxSize& size) {
  static const char* const kFileView[] = {
      "wxART_FOLDER", "wxART_FOLDER_OPEN", "wxART_CMN_DIALOG_C", "wxART_HARDDISK", "wxART_CDROM",
      "wxART_FLOPPY", "wxART_REMOVABLE", "wxART_NORMAL_FILE", "wxART_EXECUTABLE_FILE"};
  // Position links name and picture: "wxART_CDROM" is entry 4 and gets picture 4. The requested
  // size plays no part for these names.
  for (int i = 0; i < 9; ++i)
    if (id == kFileView[i])
      return i < m_pFileViewList->GetImageCount() ? m_pFileViewList->GetBitmap(i) : wxBitmap();
  static const struct {
    const char* id;
    TWBMP_ID image;
  } kMessages[] = {{"wxART_WARNING", TWBMP_WARNING}, {"wxART_QUESTION", TWBMP_QUESTION},
                   {"wxART_ERROR", TWBMP_ERROR}, {"wxART_INFORMATION", TWBMP_INFORMATION}};
  // These four come from twBmpProvider, so they stay empty until its Init has run.
  for (const auto& m : kMessages)
    if (id == m.id)
      return twBmpProvider::GetBmp(
          m.image, static_cast<ImageSizeType>(wxResImgLists::SizeToSizeType(size)), ILIS_NORMAL);
  // An empty bitmap tells the toolkit to ask the next provider on its stack.
  return wxBitmap();
}

wxIconBundle twArtProvider::CreateIconBundle(const wxArtID&, const wxArtClient&) {
  // No icon resources of our own here: the empty bundle lets the platform's provider answer
  // every id (open folders in lists included).
  return wxIconBundle();
}

void twInitNativeProvider() { wxArtProvider::Push(new twArtProvider); }

namespace {
// Remembers the provider pushed by twInstallImageProviders, so that removal takes out exactly that
// one. The toolkit owns it while it is on the stack.
twArtProvider* g_installedArt = nullptr;
}  // namespace

void twInstallImageProviders(unsigned int scalePercent) {
  // Has to come first, since the art provider and the dialog callbacks read the lists prepared
  // here.
  twBmpProvider::Init(scalePercent);
  g_installedArt = new twArtProvider;
  wxArtProvider::Push(g_installedArt);
  twDialogImageSource source;
  source.messagesIcon = [](int index) {
    // The static pointer is read at each call and not captured, so a call made after DeInit sees
    // null and gets an empty bitmap.
    korImageList* list = twBmpProvider::m_pMessagesIcons;
    if (!list || index < 0 || index >= list->GetImageCount()) return wxBitmap();
    return list->GetBitmap(index);
  };
  source.named = [](const wxString& name) { return GetBitmapFromName(name); };
  // Only two sizes are used for dialogs: a request for 48 pixels gets the 32 pixel picture, one
  // for 64 or more the 64 pixel picture.
  source.command = [](int command, int pixels) {
    return twBmpProvider::GetBmp(command, pixels >= 64 ? IST_64 : IST_32, ILIS_NORMAL);
  };
  source.scalePercent = [scalePercent] { return static_cast<int>(scalePercent); };
  twSetDialogImageSource(std::move(source));
}

void twRemoveImageProviders() {
  twSetDialogImageSource(twDialogImageSource());
  // Delete takes the provider off the stack and also frees it, which is why the pointer is cleared
  // straight after.
  if (g_installedArt) wxArtProvider::Delete(g_installedArt);
  g_installedArt = nullptr;
  twBmpProvider::DeInit();
}

// ---- Named images ----

namespace {
const struct {
  const char* name;
  const char* image;
} kNamedImages[] = {
    {"drop_down_sync", "twDROP_DOWN_SYNC"},   {"root_folder", "twROOT_FOLDER"},
    {"ICON_INFORM", "twICON_INFORM"},         {"Diff", "twDIFF"},
    {"DiffDiff", "twDIFF_DIFF"},              {"DiffMatch", "twDIFF_MATCH"},
    {"DiffNothing", "twDIFF_NOTHING"},        {"Match", "twMATCH"},
    {"MatchDiff", "twMATCH_DIFF"},            {"MatchNothing", "twMATCH_NOTHING"},
    {"Nothing", "twNOTHING"},                 {"NothingDiff", "twNOTHING_DIFF"},
    {"NothingMatch", "twNOTHING_MATCH"},      {"NothingNothing", "twNOTHING_NOTHING"},
    {"Progress2Way", "twPROGRESS_2WAY"},      {"Progress3Way", "twPROGRESS_3WAY"},
    {"CanNotOpen2Way", "twCAN_NOT_OPEN_2WAY"}, {"CanNotOpen3Way", "twCAN_NOT_OPEN_3WAY"},
    {"MatchMatch", "twMATCH_MATCH"},          {"FTP_ACC", "twFTP_ACC"},
    {"FTP_DIR", "twFTP_DIR"},                 {"FTP_FILE", "twFTP_FILE"},
    {"ICON_ERROR", "twERROR"},                {"ICON_HAND", "twHAND"},
    {"ICON_EXCLAMATION", "twEXCLAMATION"},    {"ICON_QUESTION", "twQUESTION"},
    {"ICON_INFORMATION", "twINFORMATION"},
};
}  // namespace

wxBitmap GetBitmapFromName(const wxString& name) {
  for (const auto& n : kNamedImages) {
    if (name == n.name) {
      // "Diff", for example, leads to the pair "twDIFF" and "twDIFF_2x"; only the first name of a
      // pair stands in the table.
      const std::string image = n.image;
      return wxResImgLists::CreateBitmap(twImageData(image.c_str()),
                                         twImageData((image + "_2x").c_str()));
    }
  }
  return wxResImgLists::CreateBitmap(twImageData("twPLACEHOLDER"), -1, 16, 1.0);
}
