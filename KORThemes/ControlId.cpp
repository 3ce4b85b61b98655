// Window-section entries and their "Color" and "Gradient" elements (see ControlId.h).
#include "ControlId.h"


#include "ThemeXml.h"

namespace korThemes {

const char* const ControlIdColor::TAG = "Color";
const char* const ControlIdGradient::TAG = "Gradient";

// The id is written with the value because the reader takes both from the element.
void ControlIdColor::ParseToXML(xmlNode* parent) const {
  xmlNode* node = xmlNewChild(parent, nullptr, BAD_CAST TAG, nullptr);
  SetAttribute(node, "ID", xmlId_);
  SetAttribute(node, "Value", color_.GetString());
}

// Replaces the entry's id as well as its colour. An absent attribute leaves its field alone, so a
// new entry stays white without "Value", while a "Value" without text gives black. The `loaded`
// flag is not touched here.
void ControlIdColor::ParseFromXML(xmlNode* node) {
  if (!IsElement(node, TAG)) return;
  for (xmlAttr* a = node->properties; a; a = a->next) {
    if (AttrIs(a, "ID")) {
      xmlId_ = GetXMLContentString(a);
    } else if (AttrIs(a, "Value")) {
      color_.Set(a);
    }
  }
}

void ControlIdGradient::ParseToXML(xmlNode* parent) const {
  xmlNode* node = xmlNewChild(parent, nullptr, BAD_CAST TAG, nullptr);
  SetAttribute(node, "ID", xmlId_);
  SetAttribute(node, "Start", gradient_.start.GetString());
  SetAttribute(node, "Finish", gradient_.finish.GetString());
}

// Start and Finish are read independently. A new entry given just a Start keeps its default finish
// of 192, 192, 192.
void ControlIdGradient::ParseFromXML(xmlNode* node) {
  if (!IsElement(node, TAG)) return;
  for (xmlAttr* a = node->properties; a; a = a->next) {
    if (AttrIs(a, "ID")) {
      xmlId_ = GetXMLContentString(a);
    } else if (AttrIs(a, "Start")) {
      gradient_.start.Set(a);
    } else if (AttrIs(a, "Finish")) {
      gradient_.finish.Set(a);
    }
  }
}

}  // namespace korThemes
