// The theme record, its syntax colour look-ups and the "QMTheme" document (see Theme.h).
#include "Theme.h"

#include <libxml/parser.h>
#include <libxml/xmlversion.h>

#include "ThemeXml.h"

namespace korThemes {

// Loads and dumps a whole theme through a temporary XML document and answers colour queries from
// the parsed sections. Each section reads and writes its own element below the root. Queries go
// from the language to the Default language and then to a fixed fallback. The static mode is
// shared by all themes and affects comparison, not reading or writing.
Theme::MODE Theme::mode = Theme::MODE_EDITOR;
const char* const Theme::TAG = "QMTheme";

// The document is owned here and freed once parsed, whatever the result.
bool Theme::Load(const std::string& xml, std::vector<std::string>* errors) {
  xmlCheckVersion(20908);
  xmlDoc* doc = Str2Xml(xml, errors);
  if (!doc) return false;
  const bool ok = ParseFromXML(doc);
  xmlFreeDoc(doc);
  if (!ok && errors && errors->empty()) errors->push_back(std::string("the root element is not ") + TAG);
  return ok;
}

std::string Theme::Dump() const {
  xmlCheckVersion(20908);
  xmlDoc* doc = xmlNewDoc(BAD_CAST "1.0");
  ParseToXML(doc);
  std::string text = Xml2Str(doc);
  xmlFreeDoc(doc);
  return text;
}

void Theme::ParseToXML(xmlDoc* doc) const {
  xmlNode* root = xmlNewDocNode(doc, nullptr, BAD_CAST TAG, nullptr);
  xmlDocSetRootElement(doc, root);
  windowLayout.ParseToXML(root);
  editor.ParseToXML(root);
  languages.ParseToXML(root);
  compare.ParseToXML(root);
}

bool Theme::ParseFromXML(xmlDoc* doc) {
  if (!doc) return false;
  xmlNode* root = xmlDocGetRootElement(doc);
  if (!IsElement(root, TAG)) return false;
  bool ok = true;
  for (xmlNode* child = root->children; child; child = child->next) {
    // The section is parsed before `&& ok` is evaluated, so an earlier failure does not stop later
    // sections from being read. Sections absent from the document keep their values.
    if (IsElement(child, WindowLayout::TAG)) ok = windowLayout.ParseFromXML(child) && ok;
    else if (IsElement(child, Editor::TAG)) ok = editor.ParseFromXML(child) && ok;
    else if (IsElement(child, Languages::TAG)) ok = languages.ParseFromXML(child) && ok;
    else if (IsElement(child, Compare::TAG)) ok = compare.ParseFromXML(child) && ok;
  }
  return ok;
}

Color Theme::GetFgColor(size_t language, size_t group) const {
  if (const Language* l = languages.Lookup(language); l && l->HasGroup(group)) return l->groups[group]->foreground;
  if (const Language* d = languages.GetDefaultLanguage(); d && d->HasGroup(group)) return d->groups[group]->foreground;
  return editor.plainText.foreground;
}

// An automatic background counts as unset, unlike in GetFgColor. A group with its own foreground
// and an automatic background can therefore take its background from the Default language, or from
// the plain text if that one is automatic too.
Color Theme::GetBgColor(size_t language, size_t group) const {
  if (const Language* l = languages.Lookup(language);
      l && l->HasGroup(group) && !l->groups[group]->autoBackground)
    return l->groups[group]->background;
  if (const Language* d = languages.GetDefaultLanguage();
      d && d->HasGroup(group) && !d->groups[group]->autoBackground)
    return d->groups[group]->background;
  return editor.plainText.background;
}

SyntaxColorGroup::FONT_STYLE Theme::GetFontStyle(size_t language, size_t group) const {
  if (const Language* l = languages.Lookup(language); l && l->HasGroup(group)) return l->groups[group]->fontStyle;
  if (const Language* d = languages.GetDefaultLanguage(); d && d->HasGroup(group)) return d->groups[group]->fontStyle;
  return SyntaxColorGroup::Normal;
}

// The window layout counts in every mode. The `classic` flag is not compared.
bool Theme::operator==(const Theme& other) const {
  if (windowLayout != other.windowLayout) return false;
  switch (mode) {
    case MODE_EDITOR: return editor == other.editor && languages == other.languages;
    case MODE_COMPARE: return compare == other.compare;
    case MODE_EDITOR_NO_SYNTAX: return editor == other.editor;
  }
  return true;
}

}  // namespace korThemes
