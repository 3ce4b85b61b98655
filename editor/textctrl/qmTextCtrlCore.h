// The text control's logic without windows: the cached settings, the segment text and its
// display lines, the per-line syntax scanners, the embedded-language switches, the paint
// record writers and the line painters. The window class qmTextCtrl derives from it.
//
// The static scanners (IsBlockCommentOn, IsBlockCommentOnSyntax, CheckLineSyntax,
// LineSyntaxPush, LineSyntaxPop) read only what they are given, the cached settings and the
// word-file store; they take no lock and keep no state, so the code-folding thread runs them.
#pragma once
#include <functional>
#include <vector>

#include "Color.h"
#include "ScreenPart.h"
#include "qmColumns.h"
#include "qmCommentStruct.h"
#include "qmLineSyntax.h"
#include "qmLineTextData.h"
#include "qmPaintRecords.h"

namespace korThemes {
class Theme;
}

class qmTextCtrlCore {
 public:
  qmTextCtrlCore();
  virtual ~qmTextCtrlCore() = default;
  // The drawing areas point back at their control: a control is never copied.
  qmTextCtrlCore(const qmTextCtrlCore&) = delete;
  qmTextCtrlCore& operator=(const qmTextCtrlCore&) = delete;

  // ---- Class set-up and cached settings -------------------------------------------------
  static const wchar_t sSpace;
  static const wchar_t sTab;

  static unsigned char cfgPageChar;
  static bool cfgCountWrappedLineNumbers;
  static bool cfgAllowPosBeyondLineEnd;
  static bool cfgStopAtUnderscore;
  static bool cfgStopAtCamelCase;
  static bool cfgBreakHyphen;
  static bool cfgAutoIndent;
  static bool cfgAutoIndentWrappedLines;
  static bool cfgNoDragDrop;
  static bool cfgCursorOffSelection;
  static bool cfgDisableLeftCursorToPrevLine;
  static bool cfgHomeKeyToFirstCol;
  static bool cfgSelectLineMouseMargin;
  static bool cfgOneBasedRuler;
  static bool cfgShowLastLine;
  static bool cfgBraceMatchInComments;
  static bool cfgAutoBraceMatch;
  // "Max Columns" limited to 1 .. 20,000, plus one.
  static long long cfgMaxColumns;

  // Reads the cached settings (ClassInit once at start-up, CfgUpdate after every change of
  // settings), then has the word-file store re-read its settings.
  static void ClassInit(bool);
  static void CfgUpdate();
  static void SetAutoIndent(bool on) { cfgAutoIndent = on; }

  // Shown when a record buffer cannot grow (the window half installs a message box); the
  // failure is logged in any case.
  static std::function<void()> outOfMemoryNotice;

  // ---- Per-line syntax state -------------------------------------------------------------
  static long long IsBlockCommentOn(const wchar_t* text, qmCommentStruct* cs, long long length, long long state,
                                    long long* flags, long long* lastCode, long long language,
                                    const std::vector<long long>& tabStops);
  static long long IsBlockCommentOnSyntax(const wchar_t* text, qmCommentStruct& cs, long long length,
                                          long long* flags, long long* lastCode, LS& ls,
                                          const std::vector<long long>& tabStops);
  static bool CheckLineSyntax(const wchar_t* text, LS& ls, long long length, qmCommentStruct* cs,
                              const std::vector<long long>& tabStops, long long fileType);
  static long long LineSyntaxPush(long long language, long long index, long long position, LS& ls);
  static long long LineSyntaxPop(long long language, long long index, long long position, LS& ls);

  bool CheckBlockComment(const wchar_t* text, long long length, bool state, long long* flags, long long* lastCode,
                         long long language) const;
  void CheckLineSyntaxML(const wchar_t* text, long long length, PaintText& pt) const;

  // ---- Paint record writers (false when the buffer cannot grow or the record is refused) --
  static bool ReAllocScreenDataCheck(int at, int need, PaintText& pt);
  static bool AddMLRecord(mlRecordType type, PaintText& pt, int extra);
  static bool SaveMLRecord(int length, PaintText& pt);
  static bool TextOutML(const wchar_t* text, int n, int column, int x, PaintText& pt);
  static bool ColorOutML(const qmPaintColour& fg, const qmPaintColour& bg, PaintText& pt);
  static bool FontOutML(unsigned style, PaintText& pt);
  static bool FuncFillWrapML(int width, PaintText& pt);
  static bool FuncLineML(int width, int y, const qmPaintColour& colour, PaintText& pt);
  static uint32_t ColourToUint(const korThemes::Color& c) {
    return uint32_t(c.Red()) | uint32_t(c.Green()) << 8 | uint32_t(c.Blue()) << 16;
  }
  static bool CheckStyleToStyledFont(unsigned style) { return style < 4; }

  // ---- Line painting -----------------------------------------------------------------------
  bool TextToML(PaintText& pt, const wchar_t* text, long long count, const ScreenPart& part) const;
  bool LineToML(const wchar_t* text, long long count, PaintText& pt, const ScreenPart& part) const;
  bool PaintPartialLineSyntax(const korThemes::Theme* theme, const wchar_t* text, long long start, long long count,
                              PaintText& pt, const ScreenPart& part) const;
  bool PaintPartialLine(const korThemes::Theme* theme, const wchar_t* text, long long start, long long count,
                        PaintText& pt, const ScreenPart& part) const;
  bool MyTabbedTextOut(const wchar_t* text, long long count, PaintText& pt, const ScreenPart& part) const;
  bool PaintPartialLineWithCodes(const wchar_t* text, long long count, PaintText& pt, const ScreenPart& part,
                                 bool lineEnd) const;

  // The theme the painters colour with: the theme library's current one, or null.
  static const korThemes::Theme* CurrentTheme();

  // ---- Members -------------------------------------------------------------------------------
  qmLineTextData lineData;
  ScreenPart editor;
  ScreenPart docMap;
  bool wordWrap = false;
  long long fileType = -1;
  std::vector<long long> tabStops{4};
  bool fixedPitch = false;
  bool showSpacesTabs = false;
  bool showLineEndings = false;
  bool showPageBreaks = false;
  long long segCommentType = 0;
  long long segFileType = -1;
  korThemes::Color backgroundColour{255, 255, 255};
  korThemes::Color textColour{0, 0, 0};

 private:
  // The embedded-language search of CheckLineSyntax: fills the line's switches and stack and
  // returns the language in effect at the line end.
  static long long FindLanguageSwitches(const wchar_t* text, long long length, LS& ls, long long startLanguage,
                                        qmCommentStruct& startDefs, const std::vector<long long>& tabStops,
                                        long long fileType);
};
