// Conversions between stored font descriptions and toolkit fonts.
#include "FontCodec.h"

#include <wx/settings.h>

namespace {

const char* const kMonospaceStored = "Menlo";
const char* const kMonospaceFace = "Monospace";
const char* const kGuiStored = "Lucida Grande";

wxFontFamily FamilyFromCode(int code) {
  switch (code) {
    case 71: return wxFONTFAMILY_DECORATIVE;
    case 72: return wxFONTFAMILY_ROMAN;
    case 73: return wxFONTFAMILY_SCRIPT;
    case 74: return wxFONTFAMILY_SWISS;
    case 75: return wxFONTFAMILY_MODERN;
    case 76: return wxFONTFAMILY_TELETYPE;
    default: return wxFONTFAMILY_DEFAULT;
  }
}

int CodeFromFamily(wxFontFamily family) {
  switch (family) {
    case wxFONTFAMILY_DECORATIVE: return 71;
    case wxFONTFAMILY_ROMAN: return 72;
    case wxFONTFAMILY_SCRIPT: return 73;
    case wxFONTFAMILY_SWISS: return 74;
    case wxFONTFAMILY_MODERN: return 75;
    case wxFONTFAMILY_TELETYPE: return 76;
    default: return qmFontDescription::kFamilyDefault;
  }
}

}  // namespace

wxFont qmFontCodec::ToFont(const qmFontDescription& d) {
  if (!d.ok) return wxNullFont;
  wxString face = d.faceName;
  if (face == kMonospaceStored) face = kMonospaceFace;
  else if (face == kGuiStored) face = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName();
  const wxFontStyle style = d.style == qmFontDescription::kStyleItalic  ? wxFONTSTYLE_ITALIC
                            : d.style == qmFontDescription::kStyleSlant ? wxFONTSTYLE_SLANT
                                                                        : wxFONTSTYLE_NORMAL;
  const wxFontWeight weight = d.weight == qmFontDescription::kWeightBold    ? wxFONTWEIGHT_BOLD
                              : d.weight == qmFontDescription::kWeightLight ? wxFONTWEIGHT_LIGHT
                                                                            : wxFONTWEIGHT_NORMAL;
  wxFontInfo info(d.pointSize);
  info.Family(FamilyFromCode(d.family)).Style(style).Weight(weight).Underlined(d.underlined).FaceName(face);
  return wxFont(info);
}

qmFontDescription qmFontCodec::FromFont(const wxFont& font) {
  qmFontDescription d;
  if (!font.IsOk()) return d;
  d.ok = true;
  d.pointSize = font.GetPointSize();
  d.family = CodeFromFamily(font.GetFamily());
  d.style = font.GetStyle() == wxFONTSTYLE_ITALIC  ? qmFontDescription::kStyleItalic
            : font.GetStyle() == wxFONTSTYLE_SLANT ? qmFontDescription::kStyleSlant
                                                   : qmFontDescription::kStyleNormal;
  const int weight = font.GetNumericWeight();
  d.weight = weight >= 600  ? qmFontDescription::kWeightBold
             : weight < 350 ? qmFontDescription::kWeightLight
                            : qmFontDescription::kWeightNormal;
  d.underlined = font.GetUnderlined();
  d.faceName = font.GetFaceName();
  if (d.faceName == kMonospaceFace) d.faceName = kMonospaceStored;
  return d;
}

void FromString(wxFont& value, const wxString& text, const wxString&, const wxString&) {
  value = qmFontCodec::ToFont(qmFontDescription::FromText(text));
}

void ToString(const wxFont& value, wxString& text, const wxString&, const wxString&) {
  text = qmFontCodec::FromFont(value).ToText();
}
