// The compare program's drawing and layout helpers.
#include "twDrawHelpers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/dc.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

#include "twAppHelpers.h"
#include "twBmpProvider.h"

wxSize twDrawHelpers::TWGetTextExtent(wxDC* dc, wchar_t c) {
  if (!dc) return wxSize(7, 7);
  wxSize size = dc->GetTextExtent(wxString(c));
  if (size.x == 0) size.x = 7;
  return size;
}

// The length only decides whether to measure at all. The whole text is measured up to its
// terminating null, so it must have one.
int twDrawHelpers::GetStringWidthW(wxDC* dc, const wchar_t* text, int length) {
  if (!dc || !text || length < 1) return 0;
  return std::max(0, dc->GetTextExtent(wxString(text)).GetWidth());
}

void twDrawHelpers::twxGetTextExtent(wxDC* dc, const wchar_t* text, int count, wxSize& size) {
  size = wxSize(0, 0);
  if (!dc || !text || count <= 0) return;
  size = dc->GetTextExtent(wxString(text, static_cast<size_t>(count)));
}

void twDrawHelpers::GetStaticTextLength(wxStaticText* control, int& width, const wxString& text) {
  width = control ? control->GetTextExtent(text).GetWidth() : 0;
}

// When no item has the id, `removed` is not written, so a caller that passes it has to set it to
// null beforehand.
void twDrawHelpers::TWx_RemoveMenu(wxMenu* menu, int id, wxMenuItem** removed) {
  if (!menu) return;
  wxMenuItem* item = menu->FindItem(id);
  if (item) TWx_RemoveMenu(menu, item, removed);
}

void twDrawHelpers::TWx_RemoveMenu(wxMenu* menu, wxMenuItem* item, wxMenuItem** removed) {
  if (!menu || !item) return;
  // FindItem also finds items of submenus, while wxMenu::Remove takes an item of its own menu, so
  // the removal goes through the menu that holds the item.
  wxMenu* owner = item->GetMenu() ? item->GetMenu() : menu;
  // Remove detaches the item without deleting it. It then belongs to the caller when `removed` is
  // given; otherwise it is deleted here, or it would leak.
  wxMenuItem* taken = owner->Remove(item);
  if (removed) *removed = taken;
  else delete taken;
}

void twDrawHelpers::TWx_RemoveMenuItems(wxMenu* menu) {
  if (!menu) return;
  while (menu->GetMenuItemCount() > 0) {
    // The items behind move up after each removal, so position 0 is the next one.
    wxMenuItem* item = menu->FindItemByPosition(0);
    menu->Destroy(item);
  }
}

void twDrawHelpers::AddAddressBarTool(wxAuiToolBar* bar, int toolId, int imageCommand, const wxString& tooltip,
                                      bool keepLayout) {
  if (!bar || bar->FindTool(toolId)) return;
  // The tools are drawn at the application's scale, as the Go tool's states are: the five
  // stand side by side at one size.
  const unsigned scale = twAppHelpers::GetScaleFactor();
  // The scale is a percentage: 150 gives 16 * 150 / 100 = 24 pixels.
  const int pixels = 16 * static_cast<int>(scale) / 100;
  wxBitmap image = twBmpProvider::GetScaledBmp(imageCommand, scale, ILIS_NORMAL);
  wxBitmap disabled = twBmpProvider::GetScaledBmp(imageCommand, scale, ILIS_DISABLED);
  // Without an image the tool gets a transparent bitmap of the same size, so it still takes its
  // place on the bar. InitAlpha makes the image opaque, hence the loop that clears each pixel.
  if (!image.IsOk()) {
    wxImage blank(pixels, pixels);
    blank.InitAlpha();
    for (int y = 0; y < pixels; ++y)
      for (int x = 0; x < pixels; ++x) blank.SetAlpha(x, y, 0);
    image = wxBitmap(blank);
  }
  // Has to follow the fallback above, since the disabled look is made from `image`, which must be
  // valid by then.
  if (!disabled.IsOk()) disabled = image.ConvertToDisabled();
  wxAuiToolBarItem* tool = bar->AddTool(toolId, wxEmptyString, image, disabled, wxITEM_NORMAL, tooltip,
                                        wxEmptyString, nullptr);
  // With `keepLayout` the bar is not realized here, so the caller has to call Realize once its
  // tools are in.
  if (keepLayout) tool->SetProportion(0);
  else bar->Realize();
}

void twDrawHelpers::DeleteAddressBarTool(wxAuiToolBar* bar, int toolId) {
  if (!bar || !bar->FindTool(toolId)) return;
  bar->DeleteTool(toolId);
  bar->Realize();
}

namespace {
struct NavigationTool {
  int id;
  int imageCommand;
  const char* tooltip;
};
// The rows stand in the order of the tools on the bar. wxTRANSLATE only marks the texts for
// translation; AddPGBarTools looks them up when it adds the tools.
const NavigationTool kNavigationTools[] = {
    {kTwToolNextDifference, 30017, wxTRANSLATE("Go to Next Difference")},
    {kTwToolPreviousDifference, 30018, wxTRANSLATE("Go to Previous Difference")},
    {kTwToolGo, 30046, wxTRANSLATE("Go")},
    {kTwToolPreviousDifferenceChars, 30019, wxTRANSLATE("Go to Previous Difference Characters")},
    {kTwToolNextDifferenceChars, 30020, wxTRANSLATE("Go to Next Difference Characters")},
};
}  // namespace

void twDrawHelpers::AddPGBarTools(wxAuiToolBar* bar, bool keepLayout) {
  if (!bar) return;
  for (const NavigationTool& t : kNavigationTools)
    AddAddressBarTool(bar, t.id, t.imageCommand, wxGetTranslation(t.tooltip), keepLayout);
}

void twDrawHelpers::DeletePGBarTools(wxAuiToolBar* bar) {
  for (const NavigationTool& t : kNavigationTools) DeleteAddressBarTool(bar, t.id);
}

void twDrawHelpers::DrawButtonSelection(wxDC* dc, wxRect& rect) {
  if (!dc) return;
  // Only the brush is set. The outlines come from the pen the context already holds, and the
  // lighter brush stays selected on return.
  dc->SetBrush(wxBrush(wxColour(51, 153, 255)));
  dc->DrawRectangle(rect);
  rect.Deflate(1);
  dc->SetBrush(wxBrush(wxColour(194, 226, 255)));
  dc->DrawRectangle(rect);
}

bool twDrawHelpers::AbbreviatePathW(wxString& path, int drop, int keep) {
  if (path.empty() || drop <= 0) return false;
  // With drop 2 and keep 1, "/a/b/c/d/e.txt" gives first = 2 (the slash after "a") and second = 6
  // (the slash after "c"), so the result is "/a/.../d/e.txt".
  size_t first = path.find('/');
  for (int i = 0; i < keep && first != wxString::npos; ++i) first = path.find('/', first + 1);
  if (first == wxString::npos || first + 1 == path.length()) return false;
  size_t second = first;
  for (int i = 0; i < drop; ++i) {
    second = path.find('/', second + 1);
    if (second == wxString::npos) return false;
  }
  // True for two slashes in a row with drop 1: there is no folder name between them to replace.
  if (second - first < 2) return false;
  path = path.Left(first + 1) + "..." + path.Mid(second);
  return true;
}

void twDrawHelpers::GetShortenPath(wxString& path, const wxRect* rect, wxDC* dc, wxString* full) {
  if (!rect || !dc) return;
  ShortenPathToWidth(path, rect->width, [dc](const wxString& s) { return dc->GetTextExtent(s).GetWidth(); }, full);
}

// Takes out one middle part at a time until the rest and the marker fit, or only three parts are
// left, even if those are still too wide. The six parts of "/a/b/c/d/e.txt" lose "c/" (index 3),
// then "b/", then "d/", which ends in "/a/(...)/e.txt". The removed parts are neighbours, so one
// marker stands for them all.
void twDrawHelpers::ShortenPathToWidth(wxString& path, int width, const TextWidth& measure, wxString* full) {
  static const wxString kMarker = "(...)/";
  if (path.empty() || width <= 0 || measure(path) <= width) return;
  wxString trimmed = path;
  // A shortened path loses its closing slash; a path that fits has already returned unchanged.
  if (trimmed.EndsWith("/")) trimmed.RemoveLast();
  const int markerWidth = measure(kMarker);
  struct Part {
    wxString text;
    int width;
  };
  std::vector<Part> parts;
  for (size_t start = 0; start < trimmed.length();) {
    const size_t slash = trimmed.find('/', start);
    const size_t end = slash == wxString::npos ? trimmed.length() : slash + 1;
    const wxString text = trimmed.Mid(start, end - start);
    parts.push_back({text, measure(text)});
    start = end;
  }
  auto usable = [&](double x) { return x >= 1.5 && std::floor(x) < static_cast<double>(parts.size()) - 2; };
  if (parts.size() < 4) return;
  double x = (parts.size() - 1) * 0.5;
  if (!usable(x)) return;
  size_t lastRemoved = 0;
  for (;;) {
    lastRemoved = static_cast<size_t>(std::ceil(x));
    parts.erase(parts.begin() + lastRemoved);
    int remaining = 0;
    for (const Part& p : parts) remaining += p.width;
    if (parts.size() < 4 || remaining + markerWidth <= width) break;
    x = (parts.size() - 1) * 0.5;
    if (!usable(x)) break;
  }
  wxString result;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i == lastRemoved) result += kMarker;
    result += parts[i].text;
  }
  if (lastRemoved >= parts.size()) result += kMarker;
  // Written only when the path was shortened. On every earlier return `full` keeps what the caller
  // put in it.
  if (full) *full = path;
  path = result;
}

void twDrawHelpers::InsertListItemEx(wxListCtrl* list, long index, int column, const wxString& text) {
  if (!list || column < 0 || column >= list->GetColumnCount()) return;
  const int width = list->GetTextExtent(text).GetWidth();
  list->InsertItem(index, text);
  // The column only grows: a text of 100 pixels widens a column of 90 to 120 but leaves one of 100
  // as it is.
  if (list->GetColumnWidth(column) < width) list->SetColumnWidth(column, width + 20);
}

void twDrawHelpers::AdjustColumnWidth(wxListCtrl* list, int column, int minimumWidth) {
  if (!list) return;
  // A negative minimum stands for the client width of the list, so the column then fills at least
  // the visible area.
  int width = minimumWidth < 0 ? list->GetClientSize().GetWidth() : minimumWidth;
  const int rows = list->GetItemCount();
  for (int row = 0; row < rows; ++row)
    width = std::max(width, list->GetTextExtent(list->GetItemText(row, column)).GetWidth());
  wxRect first;
  if (rows > 0 && list->GetItemRect(0, first)) {
    // Ten rows of 18 pixels give a height of 185. Minimum and maximum are both set to it, so a
    // sizer neither squeezes nor stretches the list. An empty list keeps its size.
    const int height = rows * first.height + 5;
    list->SetSize(wxSize(list->GetSize().GetWidth(), height));
    list->SetMinSize(wxSize(-1, height));
    list->SetMaxSize(wxSize(-1, height));
  }
  list->SetColumnWidth(column, width);
}

wxString twDrawHelpers::GetAssosiatedShortcutKey(int index, const wxString& shortcuts) {
  if (index < 0 || index > 4) return wxString();
  // The null escape character turns off wxSplit's default escaping, so a backslash in a shortcut
  // stays a plain character.
  const wxArrayString fields = wxSplit(shortcuts, ':', '\0');
  wxString result;
  // For "a:b:c:d:e:f:g:h:i:j" and index 1 the result is first "b", then "g". A last group of fewer
  // than five fields is not read.
  for (size_t group = 0; group + 5 <= fields.size(); group += 5) result = fields[group + index];
  return result;
}

wxColour twDrawHelpers::GetDarkerColor(const wxColour& colour) {
  // 26 becomes 6 while 25 stays 25, so the subtraction cannot wrap below 0.
  auto darker = [](unsigned char v) { return static_cast<unsigned char>(v > 25 ? v - 20 : v); };
  return wxColour(darker(colour.Red()), darker(colour.Green()), darker(colour.Blue()), 255);
}

void twDrawHelpers::KOR_BringToFront(wxWindow* window, bool, bool) {
  if (!window) return;
  if (auto* top = dynamic_cast<wxTopLevelWindow*>(window); top && top->IsIconized()) top->Iconize(false);
  window->Raise();
}

void twDrawHelpers::RedirectMacNavigationKeys(wxTreeCtrl* tree, wxKeyEvent& event) {
  static bool inside = false;  // called from the tree's own key handler: no second round
  if (!tree || inside) return;
  switch (event.GetKeyCode()) {
    case WXK_END:
    case WXK_HOME:
    case WXK_LEFT:
    case WXK_UP:
    case WXK_RIGHT:
    case WXK_DOWN:
      inside = true;
      tree->GetEventHandler()->ProcessEvent(event);
      inside = false;
      // A handler run above may have skipped the event. Clearing that mark keeps the key from
      // being processed a second time.
      event.Skip(false);
      break;
    default:
      break;
  }
}
