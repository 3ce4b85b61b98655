// Small drawing and layout helpers of the compare program: text measurement, paths shortened
// to a width or by folders, the navigation tools of a session toolbar, menu item removal,
// list sizing, one key map's shortcut, a darker colour and tree navigation keys.
#pragma once
#include <functional>

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;
class wxAuiToolBar;
class wxMenu;
class wxMenuItem;
class wxListCtrl;
class wxStaticText;
class wxTreeCtrl;
class wxKeyEvent;
class wxWindow;

// The navigation tools of a session toolbar.
enum : int {
  kTwToolNextDifference = 11303,
  kTwToolPreviousDifference = 11304,
  kTwToolGo = 11305,
  kTwToolPreviousDifferenceChars = 11306,
  kTwToolNextDifferenceChars = 11307,
};

class twDrawHelpers {
 public:
  using TextWidth = std::function<int(const wxString&)>;

  // Size of a one-character text; a width of 0 counts as 7; 7 by 7 without a context.
  static wxSize TWGetTextExtent(wxDC* dc, wchar_t c);
  static wxSize TWGetTextExtent_Print(wxDC* dc, wchar_t c) { return TWGetTextExtent(dc, c); }
  // Width of the text, never below 0; 0 without a context or text, or for a length below 1.
  static int GetStringWidthW(wxDC* dc, const wchar_t* text, int length);
  // Size of the first `count` characters.
  static void twxGetTextExtent(wxDC* dc, const wchar_t* text, int count, wxSize& size);
  static void GetStaticTextLength(wxStaticText* control, int& width, const wxString& text);

  // Nothing tracks the mouse buttons here: always false.
  static bool IsMouseBtnPressed() { return false; }
  // The program keeps no accelerator table of its own to put down.
  static void TWx_PutDownAccelTable() {}
  // Raises the window (restoring it first when it is minimised); nothing for a null window.
  // The two flags are accepted and not used.
  static void KOR_BringToFront(wxWindow* window, bool flag1 = false, bool flag2 = false);

  // Removes the item with the id (searching submenus), handing it out or deleting it.
  static void TWx_RemoveMenu(wxMenu* menu, int id, wxMenuItem** removed = nullptr);
  static void TWx_RemoveMenu(wxMenu* menu, wxMenuItem* item, wxMenuItem** removed = nullptr);
  static void TWx_RemoveMenuItems(wxMenu* menu);

  static void AddAddressBarTool(wxAuiToolBar* bar, int toolId, int imageCommand, const wxString& tooltip,
                                bool keepLayout);
  static void DeleteAddressBarTool(wxAuiToolBar* bar, int toolId);
  static void AddPGBarTools(wxAuiToolBar* bar, bool keepLayout);
  static void DeletePGBarTools(wxAuiToolBar* bar);

  // Two nested selection rectangles; the rectangle moves in by one pixel.
  static void DrawButtonSelection(wxDC* dc, wxRect& rect);

  // Replaces `drop` folders after the first `keep` leading ones by "..."; false (path unchanged)
  // when the path has not that many.
  static bool AbbreviatePathW(wxString& path, int drop, int keep);
  // Shortens the path to the rectangle's width by replacing middle folders with "(...)/";
  // `full` receives the path as it was.
  static void GetShortenPath(wxString& path, const wxRect* rect, wxDC* dc, wxString* full = nullptr);
  // The same with the widths measured by `width`.
  static void ShortenPathToWidth(wxString& path, int width, const TextWidth& measure, wxString* full = nullptr);

  static void InsertListItemEx(wxListCtrl* list, long index, int column, const wxString& text);
  static void AdjustColumnWidth(wxListCtrl* list, int column, int minimumWidth);

  // The shortcut of key map `index` (0..4) in "a:b:c:d:e" texts; the last full group wins.
  static wxString GetAssosiatedShortcutKey(int index, const wxString& shortcuts);
  static wxColour GetDarkerColor(const wxColour& colour);
  static void RedirectMacNavigationKeys(wxTreeCtrl* tree, wxKeyEvent& event);
};
