// Painting of the tree-list main window: only the rows inside the update region are drawn, in
// the current theme's compare colours, with images, file icons, column texts and buttons.
#include <wx/dcbuffer.h>
#include <wx/dirctrl.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

#include "Compare.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "treelistctrl.h"

namespace {

// The file-icon table's small icon for an item: the folder for kind 0, the icon of the
// extension of the column-0 name for kind 1 (the plain file icon without one).
wxBitmap TreeListFileIcon(int kind, const wxString& name) {
  // An id that stays -1, as for a kind other than 0 and 1, or that lies outside the list ends in
  // wxNullBitmap, so the caller has to test IsOk before drawing.
  wxImageList* list = wxTheFileIconsTable->GetSmallImageList();
  if (!list) return wxNullBitmap;
  int id = -1;
  if (kind == 0) {
    id = static_cast<int>(wxFileIconsTable::folder);
  } else if (kind == 1) {
    const wxString ext = wxFileName(name).GetExt();
    id = ext.empty() ? static_cast<int>(wxFileIconsTable::file) : wxTheFileIconsTable->GetIconID(ext, wxEmptyString);
  }
  if (id < 0 || id >= list->GetImageCount()) return wxNullBitmap;
  return list->GetBitmap(id);
}

}  // namespace

// Fills the state of one paint (m_paintBox, m_paintedRows, m_paintStop, the button and image
// sizes, the indent) before PaintLevel walks the tree, because PaintLevel, PaintItem and
// DrawVisibleRectangle read these members instead of taking parameters.
void korTreeListMainWindow::OnPaint(wxPaintEvent&) {
  auto* library = korThemes::ThemeLibrary::GetPtr();
  const korThemes::Theme* theme = library ? library->GetCurrent() : nullptr;
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
  dc.Clear();
  // From here on the DC draws in unscrolled coordinates, the same ones in which the rows keep
  // their X and Y. The update box is converted to them below.
  PrepareDC(dc);

  // The header follows however the rows were scrolled sideways.
  int vx = 0, vy = 0;
  GetViewStart(&vx, &vy);
  static_cast<void>(vy);
  if (vx != m_paintedViewX) {
    m_paintedViewX = vx;
    if (korTreeListHeaderWindow* header = GetHeaderWindow()) header->Refresh();
  }

  // The box bounds the whole region, so rows between two separate exposed parts are drawn too.
  // Only its position needs converting; scrolling does not change its size.
  wxRect box = GetUpdateRegion().GetBox();
  box.SetPosition(CalcUnscrolledPosition(box.GetPosition()));
  m_paintBox = box;
  m_paintedRows = 0;
  m_paintStop = false;

  if (m_rootItem && GetColumnCount() > 0) {
    if (m_imageListButtons && m_imageListButtons->GetImageCount() > 0) {
      int w = 0, h = 0;
      m_imageListButtons->GetSize(0, w, h);
      SetButtonSize(w, h);
    } else if (m_imageListButtons || (m_style & (wxTR_HAS_BUTTONS | wxTR_TWIST_BUTTONS))) {
      SetButtonSize(9, 9);
    }
    if (m_imageListNormal && m_imageListNormal->GetImageCount() > 0) {
      int w = 0, h = 0;
      m_imageListNormal->GetSize(0, w, h);
      SetImageSize(w, h);
    }
    // The indent follows the button width but is at least 16. With m_btnWidth at 9 and no image
    // list, 9 + 5 = 14 gives 16; with button images 24 wide it is 26. Without buttons the indent
    // keeps its value.
    if (m_imageListButtons)
      m_indent = static_cast<unsigned short>(std::max(16, m_btnWidth + 2));
    else if (m_style & (wxTR_HAS_BUTTONS | wxTR_TWIST_BUTTONS))
      m_indent = static_cast<unsigned short>(std::max(16, m_btnWidth + 5));

    dc.SetFont(m_normalFont);
    dc.SetPen(m_dottedPen);
    // PaintLevel takes y by reference and moves it down row by row, so the first row starts 2
    // pixels below the top.
    int y = 2;
    PaintLevel(theme, m_rootItem, dc, 0, y, MainColumnOffset());
  }

  // The header's resize line while a column border is dragged.
  if (m_resizeLineX >= 0) {
    dc.SetPen(wxPen(korTreeListHeaderWindow::ResizeLineColour(), 2, wxPENSTYLE_SOLID));
    dc.DrawLine(m_resizeLineX, box.GetTop(), m_resizeLineX, box.GetBottom() + 1);
  }
}

// Paints one row and then, if it is expanded, its children by recursion. On entry y is the top of
// this row; on return it is the top of the row after the branch, unless the paint was stopped.
void korTreeListMainWindow::PaintLevel(const korThemes::Theme* theme, korTreeListItem* item, wxDC& dc, int level,
                                       int& y, int columnOffset) {
  // With positions from a current layout, rows past the update region end the paint and whole
  // branches above it are stepped over; otherwise every visible row is walked to place it.
  const bool laidOut = !m_dirty;
  const korArrayTreeListItems& children = item->GetChildren();
  // A hidden root has no row of its own: its children start at the unchanged y and are painted as
  // level 1.
  if (level == 0 && (m_style & wxTR_HIDE_ROOT)) {
    for (size_t i = 0; i < children.GetCount() && !m_paintStop; ++i) {
      // A branch ends where its next sibling begins. With the box top at 500 and siblings at 2,
      // 300, 480 and 700, the first two are stepped over and the third is walked, since it may
      // reach into the box. The last child has no next sibling to judge by and is walked whenever
      // the loop gets to it.
      if (laidOut && i + 1 < children.GetCount() && children[i + 1]->GetY() <= m_paintBox.GetTop()) {
        y = children[i + 1]->GetY();
        continue;
      }
      PaintLevel(theme, children[i], dc, 1, y, columnOffset);
    }
    return;
  }
  if (laidOut && y > m_paintBox.GetBottom()) {
    // The flag ends the child loops of all callers up the recursion, not just this call.
    m_paintStop = true;
    return;
  }

  const int x = LevelX(level, columnOffset);
  const int y0 = y;
  // PaintItem reads the position back from the item, so it must be stored before the row is
  // painted.
  item->SetX(x);
  item->SetY(y0);
  const int h = GetLineHeight(item);
  const int ymid = y0 + h / 2;
  // Moved on even when the row itself is not exposed, since the children and the next sibling are
  // placed from it.
  y = y0 + h;
  const korTreeListColumnInfo& mainInfo = GetColumn(m_main_column);
  const int mainWidth = mainInfo.m_width;
  const bool hasButtons = HasButtons();
  const int halfButton = HalfButtonWidth();

  // A row spans every column, however far the window is scrolled sideways: only its height
  // decides whether it is exposed.
  if (y0 <= m_paintBox.GetBottom() && y0 + h > m_paintBox.GetTop()) {
    ++m_paintedRows;
    if (m_style & wxTR_ROW_LINES) {
      wxColour lineColour = wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT);
      if (theme) lineColour = korThemes::wxCol(theme->windowLayout.splitterDivider.GetColor());
      dc.SetPen(wxPen(lineColour, 1, wxPENSTYLE_SOLID));
      // Cut to the update box with 2 pixels to spare, so that a very wide row does not produce a
      // line with huge coordinates.
      const int left = std::max(0, m_paintBox.GetLeft() - 2);
      const int right = std::min(m_total_col_width, m_paintBox.GetRight() + 2);
      dc.DrawLine(left, y0, right, y0);
      dc.DrawLine(left, y0 + h, right, y0 + h);
    }
    PaintItem(theme, item, dc);
    // PaintItem leaves its own brush and pen in the DC and no clipping region, so all three are
    // set again for the connectors and the button.
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(m_dottedPen);
    dc.SetClippingRegion(columnOffset, y0, mainWidth, 10000);
    if (!(m_style & wxTR_NO_LINES)) {
      // The connector starts one indent to the left of the item, but at least 2 pixels inside the
      // main column. With x = 20, an indent of 16 and a column offset of 0 it starts at 4.
      const int xs = std::max(x - static_cast<int>(m_indent), columnOffset + 2);
      // An item with a button gets a gap in its connector where the button goes; one without
      // children runs straight through that place. In a tree without buttons the line ends half an
      // indent before x, just ahead of where PaintItem puts the image or text.
      if (hasButtons && item->HasPlus()) {
        dc.DrawLine(xs, ymid, x - m_btnWidth2, ymid);
        dc.DrawLine(x + halfButton, ymid, x + halfButton + 5, ymid);
      } else if (hasButtons) {
        dc.DrawLine(xs, ymid, x + halfButton + 5, ymid);
      } else {
        dc.DrawLine(xs, ymid, x - m_indent / 2, ymid);
      }
    }
    if (item->HasPlus()) {
      if (m_imageListButtons) {
        const wxRect clip(x - m_btnWidth2 + 2, ymid - m_btnHeight2, m_btnWidth, m_btnHeight);
        // A new clipping region is intersected with the current one, so the column's region has to
        // be removed before the button's own is set.
        dc.DestroyClippingRegion();
        dc.SetClippingRegion(clip);
        // The button images are expected in this order: 0 collapsed, 1 collapsed and selected, 2
        // expanded, 3 expanded and selected.
        int image = item->IsExpanded() ? 2 : 0;
        if (item->IsSelected()) ++image;
        m_imageListButtons->Draw(image, dc, clip.x, clip.y, wxIMAGELIST_DRAW_TRANSPARENT);
      } else if (m_style & wxTR_TWIST_BUTTONS) {
        const int bw = m_btnWidth, bh = m_btnHeight, hbw = m_btnWidth2, hbh = m_btnHeight2;
        wxPoint points[3];
        // The triangle points down when expanded and right when collapsed. With a button size of 9
        // and half sizes of 4, the expanded one has its corners at (x-5, ymid-3), (x+5, ymid-3)
        // and (x, ymid+2).
        if (item->IsExpanded()) {
          points[0] = wxPoint(x - hbw - 1, ymid - bh / 3);
          points[1] = wxPoint(x + hbw + 1, ymid - bh / 3);
          points[2] = wxPoint(x, ymid - bh / 3 + hbh + 1);
        } else {
          points[0] = wxPoint(x - bw / 3, ymid - hbh - 1);
          points[1] = wxPoint(x - bw / 3, ymid + hbh + 1);
          points[2] = wxPoint(x - bw / 3 + hbw + 1, ymid);
        }
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*m_hilightBrush);
        dc.DrawPolygon(3, points, 0, 0, wxODDEVEN_RULE);
      } else if (m_style & wxTR_HAS_BUTTONS) {
        wxRendererNative::Get().DrawTreeItemButton(this, dc,
                                                   wxRect(x - m_btnWidth2, ymid - m_btnHeight2, m_btnWidth, m_btnHeight),
                                                   item->IsExpanded() ? static_cast<int>(wxCONTROL_EXPANDED) : 0);
      }
    }
    dc.DestroyClippingRegion();
  }
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.SetPen(m_dottedPen);
  dc.SetTextForeground(*wxBLACK);

  if (!item->IsExpanded() || children.IsEmpty()) return;
  // The vertical line to the children starts under the item's image, or at the bottom of the row
  // when there are no images.
  const int ys = ymid + (m_imgWidth > 0 ? m_imgHeight2 : h / 2);
  for (size_t i = 0; i < children.GetCount() && !m_paintStop; ++i) {
    if (laidOut && i + 1 < children.GetCount() && children[i + 1]->GetY() <= m_paintBox.GetTop()) {
      y = children[i + 1]->GetY();
      continue;
    }
    // Taken before the call, which moves y past the child's whole branch. The child's middle is
    // reckoned with this row's height.
    const int yc = y + h / 2;
    PaintLevel(theme, children[i], dc, level + 1, y, columnOffset);
    if (!(m_style & wxTR_NO_LINES)) {
      dc.SetClippingRegion(columnOffset, y0, mainWidth, 10000);
      dc.SetPen(m_dottedPen);
      // Each walked child draws the line from the parent down to its own middle, so children
      // stepped over above the box leave no gap. The child that stops the paint still gets its
      // line, which carries the connector to the lower edge of the exposed area.
      dc.DrawLine(x, ys, x, yc);
      dc.DestroyClippingRegion();
    }
  }
}

// Rows and labels may be far wider than the 32,767 pixels the drawing back end can address:
// only the part inside the update region (with a margin for the outline) is drawn.
void korTreeListMainWindow::DrawVisibleRectangle(wxDC& dc, const wxRect& rect) {
  wxRect area = m_paintBox;
  area.Inflate(4, 4);
  wxRect part = rect.Intersect(area);
  if (part.IsEmpty()) return;
  // The outline of a rectangle cut on a side stays outside the visible area on that side.
  if (part.x > rect.x) {
    // Moving the left edge by 2 needs 2 more in width to keep the right edge. For a rectangle from
    // 0 to 39999 and a box from 1000 to 1799, the part 996 to 1803 becomes 994 to 1805 after both
    // steps.
    part.x -= 2;
    part.width += 2;
  }
  if (part.GetRight() < rect.GetRight()) part.width += 2;
  dc.DrawRectangle(part);
}

// Needs the X and Y that PaintLevel has just stored in the item, and stores the text position in
// it. The font is put back at the end; brush, pen and text colour are left for the caller to
// reset.
void korTreeListMainWindow::PaintItem(const korThemes::Theme* theme, korTreeListItem* item, wxDC& dc) {
  const korThemes::Compare& compare = korThemes::GetCompare(theme);
  dc.SetFont(GetItemFont(item));
  const korTreeListItemAttr* attr = item->GetAttributes();
  // The attributes hold indexes into the theme's compare colours, not colours, so a row follows
  // the theme that is current at each paint.
  const wxColour normalText = attr && attr->hasTextColour
                                  ? korThemes::wxCol(compare.GetColorFromDataIndex(attr->textColourIndex))
                                  : korThemes::wxCol(compare.folderMatchPair.foreground);
  const wxColour highlightText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
  const wxColour background = attr && attr->hasBackColour
                                  ? korThemes::wxCol(compare.GetColorFromDataIndex(attr->backColourIndex))
                                  : GetBackgroundColour();
  const int h = GetLineHeight(item);
  const int totalWidth = m_total_col_width;
  // Leaves the top pixel of the row free, so that the row line PaintLevel drew there is not
  // painted over.
  const int oh = (m_style & wxTR_ROW_LINES) && m_rowLinesOffset ? 1 : 0;
  const int iy0 = item->GetY();
  dc.SetClippingRegion(0, iy0, totalWidth, h);

  wxString mainText = item->GetText(m_main_column);
  if (mainText.empty()) mainText = " ";
  int tw = 0, th = 0;
  dc.GetTextExtent(mainText, &tw, &th);

  wxBrush backgroundBrush(background, wxBRUSHSTYLE_SOLID);
  dc.SetBrush(backgroundBrush);
  dc.SetPen(*wxTRANSPARENT_PEN);
  const bool fullRow = (m_style & wxTR_FULL_ROW_HIGHLIGHT) != 0;
  wxBrush* selection = m_hasFocus && !m_isDragging ? m_hilightBrush : m_hilightUnfocusedBrush;
  if (fullRow) {
    if (item->IsSelected()) {
      // This recolours the shared member brush itself, so the twist buttons, which are filled with
      // m_hilightBrush, can show this colour too.
      selection->SetColour(korThemes::wxCol(compare.textActiveLine));
      dc.SetBrush(*selection);
      dc.SetTextForeground(normalText);
    } else if (item == m_curItem) {
      dc.SetPen(m_hasFocus ? *wxBLACK_PEN : *wxTRANSPARENT_PEN);
      dc.SetTextForeground(normalText);
    } else {
      dc.SetTextForeground(normalText);
    }
    DrawVisibleRectangle(dc, wxRect(0, iy0 + oh, totalWidth, h - oh));
  } else {
    dc.SetTextForeground(normalText);
  }

  const int iy = std::max(0, (h - m_imgHeight) / 2);
  const int ty = std::max(0, (h - th) / 2);
  int cx = 0;
  for (size_t c = 0; c < m_columns.GetCount(); ++c) {
    const korTreeListColumnInfo& info = m_columns[c];
    if (!info.m_shown) continue;
    const int column = static_cast<int>(c);
    const int cw = info.m_width;
    dc.DestroyClippingRegion();
    dc.SetClippingRegion(cx, iy0, cw, h);

    int x = 0;
    int image = -1;
    if (column == m_main_column) {
      // The main column starts from the item's tree position rather than the column's left edge,
      // leaving room for the button if the tree has them.
      x = HasButtons() ? item->GetX() + HalfButtonWidth() + 7 : item->GetX() + 2 - m_indent / 2;
      if (m_imageListNormal) image = item->GetCurrentImage();
    } else {
      x = cx + 2;
      image = item->GetImage(column, wxTreeItemIcon_Normal);
    }
    const int iw = image != -1 ? m_imgWidth + 2 : 0;
    const wxString text = item->GetText(column);
    int tcw = 0, tch = 0;
    dc.GetTextExtent(text, &tcw, &tch);
    // File-listing texts sit 18 pixels further right; aligned texts count them so that they
    // still end inside the column.
    const int fileShift = item->GetKind() != -1 ? 18 : 0;
    const int margin = (m_style & korTR_COLUMN_LINES) ? 3 : 2;
    // Right-aligned text in a column 100 wide, with margin 2, no image and a text width of 40,
    // moves by 58 from cx + 2 and ends at cx + 100. A text too wide for the column gets 0, so it
    // keeps its start and is clipped at the right.
    if (info.m_flag == wxALIGN_RIGHT)
      x += std::max(0, cw - margin - iw - tcw - fileShift);
    else if (info.m_flag == wxALIGN_CENTER)
      x += std::max(0, (cw - margin - iw - tcw - fileShift) / 2);
    int tx = x + iw;
    if (column == m_main_column) item->SetTextX(tx);

    // Without full-row highlighting only the label in the main column gets a filled rectangle, as
    // wide as the text measured above; the other columns just set their text colour.
    if (!fullRow) {
      if (column == m_main_column) {
        if (item->IsSelected()) {
          dc.SetBrush(*selection);
          dc.SetTextForeground(highlightText);
        } else if (item == m_curItem) {
          dc.SetPen(m_hasFocus ? *wxBLACK_PEN : *wxTRANSPARENT_PEN);
        } else {
          dc.SetTextForeground(normalText);
        }
        DrawVisibleRectangle(dc, wxRect(tx, iy0 + oh, tw, h - oh));
      } else {
        dc.SetTextForeground(normalText);
      }
    }

    if (m_style & korTR_COLUMN_LINES) {
      const wxColour& bg = GetBackgroundColour();
      const wxPen separator = bg == *wxWHITE ? wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT), 1, wxPENSTYLE_SOLID)
                                             : *wxWHITE_PEN;
      // The main column may come after this one, and its label rectangle still needs the pen
      // chosen earlier for its outline.
      const wxPen keep = dc.GetPen();
      dc.SetPen(separator);
      dc.DrawLine(cx + cw - 1, iy0, cx + cw - 1, iy0 + h);
      dc.SetPen(keep);
    }
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    // Here the bitmap goes to the right end of the column, so the text moves back to x, into the
    // space kept for an image.
    if (column == 4 && image == 20 && item->GetActionCol()) {
      if (m_actionColumnBitmap.IsOk()) dc.DrawBitmap(m_actionColumnBitmap, x + cw - iw, iy0 + iy, false);
      tx = x;
    } else if (image != -1 && m_imageListNormal) {
      m_imageListNormal->Draw(image, dc, x, iy0 + iy, wxIMAGELIST_DRAW_TRANSPARENT);
    }

    // The icon is chosen by the name in column 0, whichever column is being painted. With images
    // and icons 16 wide it covers x + 18 to x + 34, and the shifted text starts at x + 36.
    if (item->GetKind() != -1 && image != -1 && !text.empty()) {
      const wxBitmap icon = TreeListFileIcon(item->GetKind(), item->GetText(0));
      if (icon.IsOk()) {
        int w1 = 0, h1 = 0;
        if (!(m_imageListNormal && m_imageListNormal->GetImageCount() > 1 && m_imageListNormal->GetSize(1, w1, h1)))
          w1 = 0;
        dc.DrawBitmap(icon, x + w1 + 2, iy0, true);
      }
    }
    dc.DrawText(text, tx + fileShift, iy0 + ty);
    dc.DestroyClippingRegion();
    cx += cw;
  }
  dc.SetFont(m_normalFont);
  dc.DestroyClippingRegion();
}
