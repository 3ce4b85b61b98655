// Measuring and drawing text on a toolkit drawing context for the text control, the gutter and
// the printout: the calls keep the shapes of the Windows text interfaces they stand in for.
#pragma once
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/settings.h>
#include <wx/string.h>

// The text-metric record; the fields named here are set, in device pixels.
struct tagTEXTMETRIC {
  int tmHeight = 0;
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;
  int tmExternalLeading = 0;
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
  int tmWeight = 0;  // left untouched
  int tmOverhang = 0;
};

int qmGetCharWidth(wxDC* dc, wchar_t c);
// The byte converts through the C library first; a byte that does not convert measures 0.
int qmGetCharWidth(wxDC* dc, char c);
// The first `count` characters (-1: up to the terminator; 0: 0 by 0 without measuring).
void qmGetTextExtent(wxDC* dc, const wchar_t* text, int count, wxSize& size);
void qmGetTextExtent(wxDC* dc, const char* text, wxSize& size);
void qmGetTextExtent(wxDC* dc, const wxString& text, wxSize& size);
int qmGetMaxCharWidth(wxDC* dc, unsigned first, unsigned last);
bool qmGetCharsetWidths(wxDC* dc, unsigned first, unsigned last, int* widths);
bool qmGetTextMetrics(wxDC* dc, tagTEXTMETRIC* metrics);

// Draws the text at (x, y) unless it lies outside the clip rectangle horizontally; a given
// width is trusted, 0 measures. With `colour` equal to the text background of an opaque
// context, the text is drawn transparently. Returns the width.
int qmExtTextOut(wxDC* dc, int x, int y, const wxString& text, wxRect* clip, int width,
                 const wxColour* colour = nullptr);
int qmExtTextOut(wxDC* dc, int x, int y, const wchar_t* text, unsigned count, wxRect* clip, int width);
// `count` only decides between nothing and the whole zero-terminated text.
int qmExtTextOut(wxDC* dc, int x, int y, const char* text, unsigned count, wxRect* clip, int width);
int qmExtTextOutChar(wxDC* dc, int x, int y, const wchar_t* text, unsigned count, wxRect* clip, int width);
int qmExtTextOutChars(wxDC* dc, int x, int y, const wchar_t* text, unsigned count, wxRect* clip, int width);
bool qmTextOut(wxDC* dc, int x, int y, const wchar_t* text);
bool qmTextOut(wxDC* dc, int x, int y, const char* text);

wxColour qmGetSysColor(wxSystemColour index);
