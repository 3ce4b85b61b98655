/*
 * Turns the style builder's field values into one line of CSS declarations. The text is joined
 * from three groups, background, edges and font, each of which takes its prefixes from style_items
 * by the numbers in qmStyleItem and sends its lengths through WithStyleUnit. Each group trims its
 * own end and closes with a semicolon when it is not empty, which is why the groups can be joined
 * without a separator. Nothing is kept between calls: the result depends on the fields and the
 * constant tables alone.
 */
#include "qmStyleText.h"

#include <wx/string.h>

const tagKnownColors* const stylebuildercolors = knowncolors;

// The numbers in qmStyleItem are places in this table. An entry inserted or moved here shifts
// them, and the compiler does not compare the two, so both must be changed together.
const wchar_t* const style_items[38] = {
    L"BACKGROUND: ",        L"BACKGROUND-COLOR: ",  L"BACKGROUND-IMAGE: ", L"BACKGROUND-REPEAT: ",
    L"BACKGROUND-ATTACHMENT: ", L"BACKGROUND-POSITION: ", L"FONT: ",     L"FONT-STYLE: ",
    L"FONT-VARIANT: ",      L"FONT-WEIGHT: ",       L"FONT-SIZE: ",        L"FONT-FAMILY: ",
    L"FONT-STRETCH: ",      L"TEXT-INDENT: ",       L"TEXT-ALIGN: ",       L"TEXT-DECORATION: ",
    L"TEXT-TRANSFORM: ",    L"COLOR: ",             L"MARGIN: ",           L"MARGIN-TOP: ",
    L"MARGIN-RIGHT: ",      L"MARGIN-BOTTOM: ",     L"MARGIN-LEFT: ",      L"PADDING: ",
    L"PADDING-TOP: ",       L"PADDING-RIGHT: ",     L"PADDING-BOTTOM: ",   L"PADDING-LEFT: ",
    L"POSITION: ",          L"Z-INDEX: ",           L"TOP: ",              L"LEFT: ",
    L"HEIGHT: ",            L"WIDTH: ",             L"PAGE-BREAK-BEFORE: ", L"PAGE-BREAK-INSIDE: ",
    L"PAGE-BREAK-AFTER: ",  L"",
};

namespace {

// The prefixes the text is made of, by their place in the table.
enum qmStyleItem {
  kStyleBackground = 0,
  kStyleFont = 6,
  kStyleFontStretch = 12,
  kStyleTextIndent = 13,
  kStyleTextAlign = 14,
  kStyleTextDecoration = 15,
  kStyleTextTransform = 16,
  kStyleColor = 17,
  kStyleMargin = 18,
  kStylePadding = 23,
  kStylePosition = 28,
  kStyleZIndex = 29,
  kStyleTop = 30,
  kStyleLeft = 31,
  kStyleHeight = 32,
  kStyleWidth = 33,
  kStylePageBreakBefore = 34,
  kStylePageBreakInside = 35,
  kStylePageBreakAfter = 36,
};

const wchar_t kStyleBlanks[] = L" \t\r\n\v\f";

std::wstring TrimStyleEnd(std::wstring text) {
  const size_t last = text.find_last_not_of(kStyleBlanks);
  // A text of blanks alone has no last character to keep and is erased from 0, which leaves it
  // empty.
  text.erase(last == std::wstring::npos ? 0 : last + 1);
  return text;
}

std::wstring TrimStyleBoth(const std::wstring& text) {
  const size_t first = text.find_first_not_of(kStyleBlanks);
  return first == std::wstring::npos ? std::wstring() : TrimStyleEnd(text.substr(first));
}

// The value as it stands, with its unit's suffix when it begins with a digit.
std::wstring WithStyleUnit(const qmStyleLength& value) {
  // The first character alone decides: "12" with unit 2 becomes "12pt", while "auto" stays as it
  // is whatever unit is selected. With unit -1 the suffix is empty and "12" stays "12".
  if (!value.text.empty() && value.text[0] >= L'0' && value.text[0] <= L'9')
    return value.text + qmStyleUnit(value.unit);
  return value.text;
}

// "PREFIX: value; " for a set value, nothing for an empty one.
void AppendStyleDeclaration(std::wstring& out, int item, const std::wstring& value) {
  if (!value.empty()) out += style_items[item] + value + L"; ";
}
void AppendStyleDeclaration(std::wstring& out, int item, const qmStyleLength& value) {
  if (!value.text.empty()) out += style_items[item] + WithStyleUnit(value) + L"; ";
}

// Each part adds a blank after itself, and the trim at the end removes the last one. The colour
// "red" with tiling entry 3 collects "red no-repeat " and gives "BACKGROUND: red no-repeat;".
std::wstring StyleBackgroundGroup(const qmStyleFields& f) {
  std::wstring text;
  if (!f.backColor.empty()) text += f.backColor + L" ";
  if (!f.backImage.empty()) text += L"url(" + f.backImage + L") ";
  if (f.backTiling >= 0) {
    static const wchar_t* const repeats[] = {L"repeat-x", L"repeat-y", L"repeat", L"no-repeat"};
    // The bound keeps an entry past the table from being read; such an entry adds the blank
    // without a word.
    if (f.backTiling < 4) text += repeats[f.backTiling];
    text += L" ";
  }
  if (f.backScrolling >= 0) {
    static const wchar_t* const attachments[] = {L"scroll", L"fixed"};
    if (f.backScrolling < 2) text += attachments[f.backScrolling];
    text += L" ";
  }
  if (!f.backHorPosition.text.empty() || !f.backVerPosition.text.empty()) {
    if (!f.backHorPosition.text.empty()) text += WithStyleUnit(f.backHorPosition) + L" ";
    if (!f.backVerPosition.text.empty()) text += WithStyleUnit(f.backVerPosition);
    text += L" ";
  }
  text = TrimStyleEnd(text);
  return text.empty() ? text : style_items[kStyleBackground] + text + L";";
}

// "MARGIN: top right bottom left; " (or PADDING): when the sides add up to a number other than
// 0, an empty side is written as 0; empty when no side is set.
std::wstring StyleEdge(int item, const std::array<qmStyleLength, 4>& sides) {
  long long sum = 0;  // four ints: no overflow
  bool anySet = false;
  for (const qmStyleLength& side : sides) {
    // wxAtoi reads a leading whole number and gives 0 for an empty text or a word. A margin with
    // just "auto" set therefore has the sum 0, and its empty sides are left out.
    sum += wxAtoi(wxString(side.text));
    anySet = anySet || !side.text.empty();
  }
  if (!anySet) return std::wstring();
  std::wstring text;
  // The sides are taken by copy, so the "0" filled in below does not reach the caller's fields.
  for (qmStyleLength side : sides) {
    // The 0 is put in before the unit is added, so it takes the side's own unit. A top of "5" and
    // three empty sides, all with unit 1, give "5px 0px 0px 0px".
    if (side.text.empty() && sum != 0) side.text = L"0";
    if (!side.text.empty()) text += WithStyleUnit(side) + L" ";
  }
  text = TrimStyleEnd(text);
  return text.empty() ? text : style_items[item] + text + L"; ";
}

std::wstring StyleEdgesGroup(const qmStyleFields& f) {
  // The blank between the two stands even when either is empty. That is why this group is trimmed
  // at both ends: with no margin the text would begin with a blank, and with nothing set it would
  // be a lone blank instead of empty.
  std::wstring text = StyleEdge(kStyleMargin, f.margin) + L" " + StyleEdge(kStylePadding, f.padding);
  AppendStyleDeclaration(text, kStylePosition, f.positionMode);
  AppendStyleDeclaration(text, kStyleZIndex, f.zIndex);
  AppendStyleDeclaration(text, kStyleTop, f.positionTop);
  AppendStyleDeclaration(text, kStyleLeft, f.positionLeft);
  AppendStyleDeclaration(text, kStyleHeight, f.positionHeight);
  AppendStyleDeclaration(text, kStyleWidth, f.positionWidth);
  AppendStyleDeclaration(text, kStylePageBreakBefore, f.pageBreakBefore);
  AppendStyleDeclaration(text, kStylePageBreakInside, f.pageBreakInside);
  AppendStyleDeclaration(text, kStylePageBreakAfter, f.pageBreakAfter);
  return TrimStyleBoth(text);
}

std::wstring StyleFontGroup(const qmStyleFields& f) {
  std::wstring shorthand;
  // The CSS font shorthand wants style, variant and weight before the size, and the family last,
  // so the order of these parts must be kept.
  for (const std::wstring* part : {&f.systemFont, &f.fontStyle, &f.fontVariant, &f.fontWeight})
    if (!part->empty()) shorthand += *part + L" ";
  if (!f.fontSize.text.empty()) shorthand += WithStyleUnit(f.fontSize) + L" ";
  if (!f.fontFamily.empty()) shorthand += f.fontFamily + L" ";
  shorthand = TrimStyleEnd(shorthand);
  std::wstring text = shorthand.empty() ? shorthand : style_items[kStyleFont] + shorthand + L"; ";
  // This has to follow the FONT declaration: the shorthand resets the stretch to its default, and
  // the later declaration wins.
  AppendStyleDeclaration(text, kStyleFontStretch, f.fontStretch);
  AppendStyleDeclaration(text, kStyleTextIndent, f.textIndent);
  AppendStyleDeclaration(text, kStyleTextAlign, f.textAlign);
  AppendStyleDeclaration(text, kStyleTextDecoration, f.decoration);
  AppendStyleDeclaration(text, kStyleTextTransform, f.capitalization);
  AppendStyleDeclaration(text, kStyleColor, f.textColor);
  return TrimStyleEnd(text);
}

}  // namespace

std::wstring qmStyleUnit(int index) {
  static const wchar_t* const units[] = {L"%", L"px", L"pt", L"mm", L"cm", L"in", L"em", L"ex"};
  return index >= 0 && index < 8 ? units[index] : L"";
}

std::wstring qmStyleText(const qmStyleFields& fields) {
  return StyleBackgroundGroup(fields) + StyleEdgesGroup(fields) + StyleFontGroup(fields);
}
