#include "qmTextCtrl.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

#include "ThemeColorsWx.h"

qmCtrl::qmCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : korThemes::korControl(1, parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS) {}

// Repaint requests of the core become invalidated rectangles of the window.
class qmTextCtrl::Hooks : public qmTextCtrlHooks {
 public:
  explicit Hooks(qmTextCtrl& ctrl) : ctrl_(ctrl) {}
  void Refresh(qmRefreshTarget target, const qmPaintRect* rect) override {
    if (target != qmRefreshTarget::EditText) return;
    if (rect)
      ctrl_.RefreshRect(wxRect(rect->x, rect->y, rect->width, rect->height), false);
    else
      ctrl_.wxWindow::Refresh(false);
  }
  void PaintScreen() override { ctrl_.wxWindow::Refresh(false); }

 private:
  qmTextCtrl& ctrl_;
};

qmTextCtrl::qmTextCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : qmCtrl(parent, id, pos, size), windowHooks_(new Hooks(*this)) {
  hooks = windowHooks_;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &qmTextCtrl::OnPaint, this);
  Bind(wxEVT_SIZE, &qmTextCtrl::OnSize, this);
  SetTextFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)), 0);
}

qmTextCtrl::~qmTextCtrl() {
  hooks = nullptr;
  delete windowHooks_;
}

void qmTextCtrl::SetTextFont(const wxFont& font, int lineSpacing) {
  lineSpacing_ = lineSpacing;
  editorFonts_.SetFont(editor, font, lineSpacing);
  mapFonts_.SetFont(docMap, font, 0, ScreenPart::GetValidatedDocMapFontSize(docMap.docMapFontSize));
  ClearGlyphCache();
  LayoutRows();
}

void qmTextCtrl::SetText(const wchar_t* text, long long length) {
  qmTextCtrlCore::SetText(text, length);
  LayoutRows();
}

void qmTextCtrl::ScrollToLine(long long line) {
  line = std::max<long long>(0, std::min(line, lineCount - 1));
  editor.UpdateVisibleLines(line);
  wxWindow::Refresh(false);
}

void qmTextCtrl::LayoutRows() {
  const wxSize size = GetClientSize();
  editor.textAreaLeft = editor.gutterWidth + 2;
  editor.textAreaTop = editor.rulerShown ? editor.rulerHeight : 0;
  editor.textAreaWidth = std::max<long long>(0, size.GetWidth() - editor.textAreaLeft);
  editor.textAreaHeight = std::max<long long>(0, size.GetHeight() - editor.textAreaTop);
  editor.SetEditRect();
  editor.laidOut = true;
  editor.UpdateVisibleLines(std::min(editor.firstVisibleLine, std::max<long long>(lineCount - 1, 0)));
  wxWindow::Refresh(false);
}

void qmTextCtrl::OnSize(wxSizeEvent& event) {
  LayoutRows();
  event.Skip();
}

void qmTextCtrl::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const wxColour bg = korThemes::wxCol(backgroundColour);
  dc.SetBackground(wxBrush(bg));
  dc.Clear();
  if (!textSet || editor.lineHeight <= 0) return;
  // The rows and the display lines' glyph caches are read under the text lock.
  qmLineTextAccess access(lineData);
  TextToScreen(lineData.text.data(), editor);
  dc.SetFont(editorFonts_.Font(0));
  PaintStruct ps(editor, editorFonts_, dc);
  LineGlyphsList queue;
  for (size_t r = 0; r < editor.rows.size(); ++r) {
    const mlLine& row = editor.rows[r];
    const int y = static_cast<int>(editor.textAreaTop + r * editor.lineHeight);
    ps.text.Clear(ps, editorFonts_.Font(0), korThemes::wxCol(textColour), bg);
    ps.x = ps.textLeft = static_cast<int32_t>(editor.textAreaLeft);
    ps.y = y;
    ps.charCount = ps.runColumn = 0;
    if (row.line < 0 || row.line >= lineCount || row.offset < 0) {
      queue.emplace_back(0, nullptr);
      continue;
    }
    int pos = row.offset;
    ProcessMLRecords(editor.records.data(), pos, row.offset + row.length, ps, 0, kToRowEnd);
    CachedLineData& cache = lineData.lines[static_cast<size_t>(row.line)].editorCache;
    const qmLineGlyphs* before = cache.glyphs.get();
    ps.text.PaintBackgroundsAndCursors(ps, static_cast<int>(editor.textAreaLeft - editor.hScroll),
                                       y + static_cast<int>(editor.lineHeight - editor.textHeight));
    ps.text.Paint(ps, cache, queue);
    if (cache.glyphs.get() != before && !cache.glyphs->glyphs.IsEmpty()) ++shapedRows_;
  }
  dc.SetClippingRegion(wxRect(editor.textAreaLeft, editor.textAreaTop, editor.textAreaWidth, editor.textAreaHeight));
  kor::DoDrawLineGlyphs(dc, queue, static_cast<int>(editor.textAreaLeft - editor.hScroll),
                        static_cast<int>(editor.textAreaTop + editor.lineHeight - editor.textHeight),
                        static_cast<int>(editor.lineHeight));
}
