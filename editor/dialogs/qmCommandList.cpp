// The command lists of the customisation dialogs (see qmCommandList.h).
#include "qmCommandList.h"

#include <wx/image.h>
#include <wx/intl.h>
#include <wx/listctrl.h>

#include <algorithm>

#include "CommandData.h"
#include "commandid.h"
#include "korImageList.h"
#include "qmBitmapButton.h"
#include "qmRes.h"
#include "qmfunc.h"

korImageList* qmCommandImages() { return qmResImgLists::GetImageList(ILIS_NORMAL, IST_16); }

void qmShowCommandImages(wxListCtrl* list) {
  korImageList* images = qmCommandImages();
  if (!list || !images) return;
  images->StoreAllPieces();
  list->SetImageList(images, wxIMAGE_LIST_SMALL);
}

int qmCommandImage(int commandId) {
  const int row = wxCmd2ImgList(commandId);
  // A strip that came out short has no picture for the commands past its end.
  const korImageList* images = qmCommandImages();
  return images && row >= 0 && row < images->GetImageCount() ? row : -1;
}

int qmCommandImage(const wxString& idName) { return qmCommandImage(wxStrToId(idName)); }

namespace {

bool CommandImageIsEmpty(korImageList& images, int index) {
  const wxBitmap bitmap = images.GetAlphaBitmap(index);
  if (!bitmap.IsOk()) return false;
  const wxImage image = bitmap.ConvertToImage();
  if (!image.HasAlpha()) return false;
  const unsigned char* alpha = image.GetAlpha();
  return std::all_of(alpha, alpha + size_t(image.GetWidth()) * image.GetHeight(),
                     [](unsigned char a) { return a == 0; });
}

}  // namespace

int qmEmptyCommandImage() {
  korImageList* images = qmCommandImages();
  if (!images) return -1;
  const int count = images->GetImageCount();
  if (count > 0 && CommandImageIsEmpty(*images, count - 1)) return count - 1;
  // Of the size and scale of the pictures there.
  const wxBitmap first = count > 0 ? images->GetAlphaBitmap(0) : wxBitmap();
  const double scale = first.IsOk() ? first.GetScaleFactor() : 1.0;
  const int width = first.IsOk() ? first.GetWidth() : 16, height = first.IsOk() ? first.GetHeight() : 16;
  wxImage blank(width, height);
  blank.InitAlpha();
  std::fill(blank.GetAlpha(), blank.GetAlpha() + size_t(width) * height, static_cast<unsigned char>(0));
  return images->Add(wxBitmap(blank, -1, scale));
}

int qmCommandRowImage(int commandId) {
  const int image = qmCommandImage(commandId);
  return image >= 0 ? image : qmEmptyCommandImage();
}

int qmCommandRowImage(const wxString& idName) { return qmCommandRowImage(wxStrToId(idName)); }

std::vector<wxString> qmCommandListTaken(wxListCtrl* list) {
  std::vector<wxString> taken;
  for (long row = 0; list && row < list->GetItemCount(); ++row) taken.push_back(list->GetItemText(row).Lower());
  return taken;
}

void qmDeleteCommandRows(wxListCtrl* list) {
  if (!list) return;
  for (long row = 0; row < list->GetItemCount(); ++row) delete reinterpret_cast<CommandData*>(list->GetItemData(row));
  list->DeleteAllItems();
}

namespace {

void CommandListAddRow(wxListCtrl* list, const wxString& name, int image, const wxString& group, CommandData* data) {
  const long row = list->InsertItem(list->GetItemCount(), name, image);
  list->SetItem(row, 1, group);
  list->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(data));
}

}  // namespace

void qmFillCommandList(wxListCtrl* list, const qmCommandListFilter& filter) {
  if (!list) return;
  qmDeleteCommandRows(list);
  const wxString separator = _("Separator");
  CommandListAddRow(list, separator, qmCommandRowImage(ID_SEPARATOR), wxString(),
                    new CommandData("ID_SEPARATOR", separator, "Sep", "M", wxString()));
  if (GetCommandIdLookupTable()->empty()) InitCommandStrings();
  const wxString find = filter.find.Lower();
  const wxString separatorWord = wxGetTranslation("separator").Lower();
  const auto& kinds = filter.kinds;
  for (const qmCommandIdTable& record : *GetCommandIdLookupTable()) {
    const wxString lower = record.name.Lower();
    if (std::find(filter.taken.begin(), filter.taken.end(), lower) != filter.taken.end()) continue;
    if (record.name.empty()) continue;
    if (std::find(kinds.begin(), kinds.end(), record.toolbarKind) == kinds.end()) continue;
    if (!find.empty() && !lower.Contains(find)) continue;
    if (lower == separatorWord) continue;
    if (filter.category != filter.allCommands && record.category.Upper() != filter.category) continue;
    CommandListAddRow(list, record.name, qmCommandRowImage(record.id), record.category,
                      new CommandData(record.idName, record.name, record.toolbarKind, record.menuKind, record.help));
  }
}

wxBitmap qmButtonFace(const wxBitmap& picture) {
  if (picture.IsOk()) return picture;
  wxImage blank(16, 16);
  blank.InitAlpha();
  std::fill(blank.GetAlpha(), blank.GetAlpha() + 16 * 16, static_cast<unsigned char>(0));
  return wxBitmap(blank);
}

wxBitmap qmCommandPicture(int commandId) {
  korImageList* images = qmCommandImages();
  const int image = qmCommandImage(commandId);
  return qmButtonFace(images && image >= 0 ? images->GetAlphaBitmap(image) : wxBitmap());
}

qmBitmapButton* qmCommandPictureButton(wxWindow* parent, int id, int commandId) {
  return new qmBitmapButton(parent, id, qmCommandPicture(commandId), wxDefaultPosition, wxSize(32, 32),
                            wxBU_AUTODRAW);
}
