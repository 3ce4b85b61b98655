#include "qmStyleText.h"

#include <wx/string.h>

const tagKnownColors* const stylebuildercolors = knowncolors;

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
enum StyleItem {
  kItemBackground = 0,
  kItemFont = 6,
  kItemFontStretch = 12,
  kItemTextIndent = 13,
  kItemTextAlign = 14,
  kItemTextDecoration = 15,
  kItemTextTransform = 16,
  kItemColor = 17,
  kItemMargin = 18,
  kItemPadding = 23,
  kItemPosition = 28,
  kItemZIndex = 29,
  kItemTop = 30,
  kItemLeft = 31,
  kItemHeight = 32,
  kItemWidth = 33,
  kItemPageBreakBefore = 34,
  kItemPageBreakInside = 35,
  kItemPageBreakAfter = 36,
};

const wchar_t kStyleBlanks[] = L" \t\r\n\v\f";

std::wstring TrimStyleEnd(std::wstring text) {
  const size_t last = text.find_last_not_of(kStyleBlanks);
  text.erase(last == std::wstring::npos ? 0 : last + 1);
  return text;
}

std::wstring TrimStyleBoth(const std::wstring& text) {
  const size_t first = text.find_first_not_of(kStyleBlanks);
  return first == std::wstring::npos ? std::wstring() : TrimStyleEnd(text.substr(first));
}

// The value as it stands, with its unit's suffix when it begins with a digit.
std::wstring WithStyleUnit(const qmStyleLength& value) {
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

std::wstring BackgroundStyle(const qmStyleFields& f) {
  std::wstring text;
  if (!f.backColor.empty()) text += f.backColor + L" ";
  if (!f.backImage.empty()) text += L"url(" + f.backImage + L") ";
  if (f.backTiling >= 0) {
    static const wchar_t* const repeats[] = {L"repeat-x", L"repeat-y", L"repeat", L"no-repeat"};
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
  return text.empty() ? text : style_items[kItemBackground] + text + L";";
}

// "MARGIN: top right bottom left; " (or PADDING): when the sides add up to a number other than
// 0, an empty side is written as 0; empty when no side is set.
std::wstring EdgeStyle(int item, const std::array<qmStyleLength, 4>& sides) {
  long long sum = 0;  // four ints: no overflow
  bool anySet = false;
  for (const qmStyleLength& side : sides) {
    sum += wxAtoi(wxString(side.text));
    anySet = anySet || !side.text.empty();
  }
  if (!anySet) return std::wstring();
  std::wstring text;
  for (qmStyleLength side : sides) {
    if (side.text.empty() && sum != 0) side.text = L"0";
    if (!side.text.empty()) text += WithStyleUnit(side) + L" ";
  }
  text = TrimStyleEnd(text);
  return text.empty() ? text : style_items[item] + text + L"; ";
}

std::wstring EdgesStyle(const qmStyleFields& f) {
  std::wstring text = EdgeStyle(kItemMargin, f.margin) + L" " + EdgeStyle(kItemPadding, f.padding);
  AppendStyleDeclaration(text, kItemPosition, f.positionMode);
  AppendStyleDeclaration(text, kItemZIndex, f.zIndex);
  AppendStyleDeclaration(text, kItemTop, f.positionTop);
  AppendStyleDeclaration(text, kItemLeft, f.positionLeft);
  AppendStyleDeclaration(text, kItemHeight, f.positionHeight);
  AppendStyleDeclaration(text, kItemWidth, f.positionWidth);
  AppendStyleDeclaration(text, kItemPageBreakBefore, f.pageBreakBefore);
  AppendStyleDeclaration(text, kItemPageBreakInside, f.pageBreakInside);
  AppendStyleDeclaration(text, kItemPageBreakAfter, f.pageBreakAfter);
  return TrimStyleBoth(text);
}

std::wstring FontStyle(const qmStyleFields& f) {
  std::wstring shorthand;
  for (const std::wstring* part : {&f.systemFont, &f.fontStyle, &f.fontVariant, &f.fontWeight})
    if (!part->empty()) shorthand += *part + L" ";
  if (!f.fontSize.text.empty()) shorthand += WithStyleUnit(f.fontSize) + L" ";
  if (!f.fontFamily.empty()) shorthand += f.fontFamily + L" ";
  shorthand = TrimStyleEnd(shorthand);
  std::wstring text = shorthand.empty() ? shorthand : style_items[kItemFont] + shorthand + L"; ";
  AppendStyleDeclaration(text, kItemFontStretch, f.fontStretch);
  AppendStyleDeclaration(text, kItemTextIndent, f.textIndent);
  AppendStyleDeclaration(text, kItemTextAlign, f.textAlign);
  AppendStyleDeclaration(text, kItemTextDecoration, f.decoration);
  AppendStyleDeclaration(text, kItemTextTransform, f.capitalization);
  AppendStyleDeclaration(text, kItemColor, f.textColor);
  return TrimStyleEnd(text);
}

}  // namespace

std::wstring qmStyleUnit(int index) {
  static const wchar_t* const units[] = {L"%", L"px", L"pt", L"mm", L"cm", L"in", L"em", L"ex"};
  return index >= 0 && index < 8 ? units[index] : L"";
}

std::wstring qmStyleText(const qmStyleFields& fields) {
  return BackgroundStyle(fields) + EdgesStyle(fields) + FontStyle(fields);
}
