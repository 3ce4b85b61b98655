// Text measuring and drawing helpers.
#include "qmDrawText.h"

#include <cwchar>
#include <vector>

namespace {

// Bytes through the C library's current multibyte conversion; empty when they do not convert.
wxString FromBytes(const char* text) {
  // A null pointer gives an empty string, so the byte overloads below need no null check of their
  // own before measuring or drawing.
  if (!text) return wxString();
  return wxString(text, wxConvLibc);
}

}  // namespace

int qmGetCharWidth(wxDC* dc, wchar_t c) {
  wxCoord w = 0, h = 0;
  dc->GetTextExtent(wxString(c), &w, &h);
  return w;
}

int qmGetCharWidth(wxDC* dc, char c) {
  // FromBytes reads up to a terminator, so the single byte gets one.
  const char bytes[2] = {c, '\0'};
  wxCoord w = 0, h = 0;
  dc->GetTextExtent(FromBytes(bytes), &w, &h);
  return w;
}

void qmGetTextExtent(wxDC* dc, const wchar_t* text, int count, wxSize& size) {
  if (count == 0 || !text) {
    size = wxSize(0, 0);
    return;
  }
  // A negative count measures the whole text, which must then be zero-terminated; a positive count
  // must not exceed the characters the buffer holds.
  const size_t n = count < 0 ? std::wcslen(text) : static_cast<size_t>(count);
  size = dc->GetTextExtent(wxString(text, n));
}

void qmGetTextExtent(wxDC* dc, const char* text, wxSize& size) { size = dc->GetTextExtent(FromBytes(text)); }

void qmGetTextExtent(wxDC* dc, const wxString& text, wxSize& size) { size = dc->GetTextExtent(text); }

int qmGetMaxCharWidth(wxDC* dc, unsigned first, unsigned last) {
  int widest = 0;
  // The break at `last` comes before the increment, so a range ending at the largest unsigned
  // value cannot wrap and run on. With first 65 and last 67 three characters are measured; with
  // first above last none is, and the result is 0.
  for (unsigned c = first; c <= last && first <= last; ++c) {
    widest = std::max(widest, qmGetCharWidth(dc, static_cast<wchar_t>(c)));
    if (c == last) break;
  }
  return widest;
}

// `widths` must have room for last - first + 1 values, and its first slot belongs to `first`: 32
// to 126 fills 95 slots. A reversed range writes nothing and still returns true.
bool qmGetCharsetWidths(wxDC* dc, unsigned first, unsigned last, int* widths) {
  for (unsigned c = first; c <= last && first <= last; ++c) {
    *widths++ = qmGetCharWidth(dc, static_cast<wchar_t>(c));
    if (c == last) break;
  }
  return true;
}

bool qmGetTextMetrics(wxDC* dc, tagTEXTMETRIC* metrics) {
  static const wchar_t sample[] =
      L" `~!@#$%^&*()-_=+\\|[]{};:\"'<,>.?/1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  wxCoord w = 0, h = 0, descent = 0, leading = 0;
  // Height, descent and leading come from measuring this one sample in the context's current font.
  // A height of 18 with a descent of 4 gives an ascent of 14.
  dc->GetTextExtent(sample, &w, &h, &descent, &leading);
  metrics->tmHeight = h;
  metrics->tmAscent = h - descent;
  metrics->tmDescent = descent;
  metrics->tmInternalLeading = 0;
  metrics->tmExternalLeading = leading;
  // One measure of the context's character width serves both widths.
  metrics->tmAveCharWidth = metrics->tmMaxCharWidth = dc->GetCharWidth();
  metrics->tmOverhang = 0;
  return true;
}

int qmExtTextOut(wxDC* dc, int x, int y, const wxString& text, wxRect* clip, int width, const wxColour* colour) {
  if (text.empty()) return 0;
  if (width == 0) width = dc->GetTextExtent(text).GetWidth();
  // Only the horizontal span is tested. With a clip starting at 10, a text 40 wide at x = -30 ends
  // at 10 and is skipped. The width is returned even then, so a caller can still advance by it.
  if (clip && !(x + width > clip->x && x < clip->x + clip->width - 1)) return width;
  if (colour && dc->GetBackgroundMode() != wxBRUSHSTYLE_TRANSPARENT && *colour == dc->GetTextBackground()) {
    // The context is shared with the caller, so its background mode is put back after the drawing.
    const int mode = dc->GetBackgroundMode();
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc->DrawText(text, x, y);
    dc->SetBackgroundMode(mode);
    return width;
  }
  dc->DrawText(text, x, y);
  return width;
}

int qmExtTextOut(wxDC* dc, int x, int y, const wchar_t* text, unsigned count, wxRect* clip, int width) {
  if (count == 0 || !text) return 0;
  // The text is cut to `count` characters here, so it needs no terminator. The null colour keeps
  // the transparent branch from being taken.
  return qmExtTextOut(dc, x, y, wxString(text, count), clip, width, nullptr);
}

int qmExtTextOut(wxDC* dc, int x, int y, const char* text, unsigned count, wxRect* clip, int width) {
  if (count == 0 || !text) return 0;
  // Bytes that do not convert become an empty text, for which the result is 0 whatever width was
  // passed.
  return qmExtTextOut(dc, x, y, FromBytes(text), clip, width, nullptr);
}

int qmExtTextOutChar(wxDC* dc, int x, int y, const wchar_t* text, unsigned count, wxRect* clip, int width) {
  if (count == 0 || !text) return 0;
  std::vector<wchar_t> copy(text, text + count);
  // The copy carries no terminator, which is enough because the overload called goes by `count`.
  return qmExtTextOut(dc, x, y, copy.data(), count, clip, width);
}

int qmExtTextOutChars(wxDC* dc, int x, int y, const wchar_t* text, unsigned count, wxRect* clip, int width) {
  return qmExtTextOut(dc, x, y, text, count, clip, width);
}

bool qmTextOut(wxDC* dc, int x, int y, const wchar_t* text) {
  dc->DrawText(text ? wxString(text) : wxString(), x, y);
  return true;
}

// The converted string is a temporary that lives until the whole call ends, so the pointer taken
// from it stays valid while the text is drawn.
bool qmTextOut(wxDC* dc, int x, int y, const char* text) { return qmTextOut(dc, x, y, FromBytes(text).wc_str()); }

wxColour qmGetSysColor(wxSystemColour index) { return wxSystemSettings::GetColour(index); }
