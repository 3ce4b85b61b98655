// A theme: the Window and Editor sections, the syntax colours of every language and the
// compare program's colours, read from and written to the "QMTheme" XML format.
#pragma once
#include <libxml/tree.h>

#include <cstddef>
#include <string>
#include <vector>

#include "Compare.h"
#include "Editor.h"
#include "Languages.h"
#include "WindowLayout.h"

namespace korThemes {

class Theme {
 public:
  // The kind of program using the library; decides which sections take part in comparisons.
  enum MODE { MODE_EDITOR = 0, MODE_COMPARE = 1, MODE_EDITOR_NO_SYNTAX = 2 };
  static MODE mode;

  static const char* const TAG;  // "QMTheme"

  Theme() = default;
  explicit Theme(bool classic) : classic(classic) {}

  // Reads theme text. False (sections read so far keep their values) when the text is not
  // XML or its root is not "QMTheme"; the parser's messages go to `errors` when given.
  bool Load(const std::string& xml, std::vector<std::string>* errors = nullptr);
  // The theme as formatted UTF-8 XML text.
  std::string Dump() const;

  void ParseToXML(xmlDoc* doc) const;
  bool ParseFromXML(xmlDoc* doc);

  // Syntax colour look-ups by language index and colour-group index, falling back to the
  // Default language and then to the editor's text colours.
  Color GetFgColor(size_t language, size_t group) const;
  Color GetBgColor(size_t language, size_t group) const;
  SyntaxColorGroup::FONT_STYLE GetFontStyle(size_t language, size_t group) const;

  bool operator==(const Theme& other) const;
  bool operator!=(const Theme& other) const { return !(*this == other); }

  WindowLayout windowLayout;
  Editor editor;
  Languages languages;
  Compare compare;
  bool classic = false;
};

}  // namespace korThemes
