// The Window section of a theme and its "Window" element (see WindowLayout.h).
#include "WindowLayout.h"

#include <algorithm>
#include <cassert>

#include "ThemeXml.h"

namespace korThemes {

// Keeps the entry of each control id as a plain member and indexes it by id in one of two sorted
// maps of pointers, one for colours and one for gradients. The constructor fills the maps once;
// copying, comparing, writing and reading then go through them, so a new line in the .inc list
// reaches them all. Reading sets two defaults, takes the file's elements in order, and last fills
// entries whose loaded flag is still unset from constants or from other entries.
const char* const WindowLayout::TAG = "Window";
const char* const WindowLayout::DOCKABLE_WINDOW_FONT_CATEGORY = "Dockable Windows";
const char* const WindowLayout::MATCHED_STRING_TEXT_CATEGORY = "Matched String Text";

// The five menu names are references to toolbar members: they hold no colour of their own, and
// changing one changes the toolbar entry.
WindowLayout::WindowLayout()
    : menuItemBackgroundHighlight(toolbarButtonBackgroundHighlight),
      menuItemBorderHighlight(toolbarButtonBorderHighlight),
      menuBarText(toolbarText),
      menuSeparator(toolbarSeparator),
      menuItemCheckedBackgroundHighlight(toolbarButtonBackgroundPressed) {
  Init();
}

// Delegating first makes this object's maps point at its own members. A memberwise copy would
// leave them pointing into the other layout.
WindowLayout::WindowLayout(const WindowLayout& other) : WindowLayout() { CopyFrom(other); }

WindowLayout& WindowLayout::operator=(const WindowLayout& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

void WindowLayout::Init() {
// The header includes the same list to declare the members; here each line registers its member
// under its id.
#define QM_WINDOW_C(member, id) Init(member, id);
#define QM_WINDOW_G(member, id) Init(member, id);
#include "WindowLayoutEntries.inc"
#undef QM_WINDOW_C
#undef QM_WINDOW_G
}

void WindowLayout::Init(ControlIdColor& entry, const char* id) {
  // Catches a member registered twice. The ids must differ as well: a repeated one would replace
  // the earlier pointer in the map, and that member would no longer be copied, compared or
  // written.
  assert(entry.xmlId_.empty());
  entry.xmlId_ = id;
  controlIdColors_[id] = &entry;
}

void WindowLayout::Init(ControlIdGradient& entry, const char* id) {
  assert(entry.xmlId_.empty());
  entry.xmlId_ = id;
  controlIdGradients_[id] = &entry;
}

void WindowLayout::CopyFrom(const WindowLayout& other) {
  dockableWindowFont = other.dockableWindowFont;
  // Both layouts hold the same ids, so walking both maps in key order pairs equal ids.
  auto b = other.controlIdColors_.cbegin();
  for (auto a = controlIdColors_.cbegin(); a != controlIdColors_.cend() && b != other.controlIdColors_.cend(); ++a, ++b)
    *a->second = *b->second;
  auto d = other.controlIdGradients_.cbegin();
  for (auto c = controlIdGradients_.cbegin(); c != controlIdGradients_.cend() && d != other.controlIdGradients_.cend(); ++c, ++d)
    *c->second = *d->second;
  matchedStringText.background = other.matchedStringText.background;
  matchedStringText.foreground = other.matchedStringText.foreground;
}

// Const covers the map, not the entries it points to, so a caller can change a colour through a
// const layout. An unknown id gives null.
ControlIdColor* WindowLayout::FindColor(const std::string& id) const {
  auto it = controlIdColors_.find(id);
  return it == controlIdColors_.end() ? nullptr : it->second;
}

ControlIdGradient* WindowLayout::FindGradient(const std::string& id) const {
  auto it = controlIdGradients_.find(id);
  return it == controlIdGradients_.end() ? nullptr : it->second;
}

void WindowLayout::ParseToXML(xmlNode* parent) const {
  xmlNode* node = xmlNewChild(parent, nullptr, BAD_CAST TAG, nullptr);
  dockableWindowFont.ParseToXML(node, DOCKABLE_WINDOW_FONT_CATEGORY);
  for (const auto& entry : controlIdColors_) entry.second->ParseToXML(node);
  for (const auto& entry : controlIdGradients_) entry.second->ParseToXML(node);
  matchedStringText.ParseToXML(node, MATCHED_STRING_TEXT_CATEGORY);
}

namespace {
// Each channel times 120 %, at most 255.
Color Brighten(const Color& c) {
  // The cap comes before the narrowing cast: 220 gives 264 and is cut to 255, where the bare cast
  // would wrap to 8. 48 gives 57.
  auto up = [](unsigned v) { return static_cast<unsigned char>(std::min(255u, v * 120u / 100u)); };
  return Color(up(c.Red()), up(c.Green()), up(c.Blue()));
}
Color Halve(const Color& c) {
  // The shift rounds down, so 255 becomes 127.
  return Color(static_cast<unsigned char>(c.Red() >> 1), static_cast<unsigned char>(c.Green() >> 1),
               static_cast<unsigned char>(c.Blue() >> 1));
}
}  // namespace

bool WindowLayout::ParseFromXML(xmlNode* node) {
  // Set before the loop so that values in the file replace them. A null node skips the loop but
  // still gets these and the fall-backs.
  matchedStringText = ColorBgFg(Color(255, 255, 0), Color(0, 0, 0));
  focusRectangle.GetColor() = Color(255, 255, 255);

  for (xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    // Each element is tried as a colour pair first. One with a category name is finished here,
    // even if the category is another one, which is then ignored.
    auto pair = ColorBgFg::ParseFromXML(child);
    if (!pair.first.empty()) {
      if (pair.first == MATCHED_STRING_TEXT_CATEGORY) {
        matchedStringText.background = pair.second.background;
        matchedStringText.foreground = pair.second.foreground;
      }
      continue;
    }
    if (IsElement(child, Font::TAG)) {
      dockableWindowFont.ParseFromXML(child, DOCKABLE_WINDOW_FONT_CATEGORY);
    } else if (IsElement(child, ControlIdColor::TAG)) {
      ControlIdColor read;
      read.ParseFromXML(child);
      if (ControlIdColor* entry = FindColor(read.xmlId_)) {
        *entry = read;
        entry->loaded = true;
      } else if (ControlIdGradient* gradient = FindGradient(read.xmlId_)) {
        // A file may hold a single colour under an id that is a gradient here. Both ends then take
        // that colour, which makes the gradient flat.
        gradient->GetGradient() = Gradient(read.GetColor(), read.GetColor());
        gradient->loaded = true;
      }
    } else if (IsElement(child, ControlIdGradient::TAG)) {
      ControlIdGradient read;
      read.ParseFromXML(child);
      if (ControlIdGradient* entry = FindGradient(read.xmlId_)) {
        *entry = read;
        entry->loaded = true;
      }
    }
  }

  // Fall-backs for entries that older theme files do not hold.
  auto fallback = [](ControlIdColor& entry, const Color& value) {
    // The flag stays unset, so an entry filled in here still counts as not read from the file.
    if (!entry.loaded) entry.GetColor() = value;
  };
  fallback(fileTabControlButtons, Color(0, 0, 0));
  fallback(fileTabControlButtonsBackgroundHighlight, Color(48, 48, 48));
  // Derived values have to wait for the end of the loop, since their sources may come later in the
  // file than other elements. No source is itself given a fall-back here, so the order among these
  // lines is free.
  fallback(fileTabButton, dockableWindowCaptionButton.GetColor());
  fallback(fileTabButtonBackgroundHighlight, dockableWindowCaptionButtonHighlight.GetColor());
  fallback(fileTabButtonBackgroundMouseDown, dockableWindowCaptionButtonMouseDown.GetColor());
  fallback(dockableWindowHiddenTextAndBorder, dockableWindowCaptionText.GetColor());
  if (!dockableWindowHiddenBackground.loaded)
    dockableWindowHiddenBackground.GetGradient() = toolbarGradient.GetGradient();
  fallback(toolbarCustomizeButtonIcon, Color(0, 0, 0));
  fallback(splitterDivider, applicationPaneDivider.GetGradient().Average());
  fallback(scrollBarKnob, Color(144, 144, 144));
  fallback(scrollBarKnobHighlighted, Color(192, 192, 192));
  fallback(toolbarTextDisabled, Halve(toolbarText.GetColor()));
  fallback(toolbarButtonBackgroundToggle, Brighten(toolbarButtonBackgroundHighlight.GetColor()));
  fallback(toolbarButtonBorderToggle, Brighten(toolbarButtonBorderHighlight.GetColor()));
  return true;
}

bool WindowLayout::operator==(const WindowLayout& other) const {
  // Equal sizes let the loops below test just one of their two iterators for the end.
  if (controlIdColors_.size() != other.controlIdColors_.size() ||
      controlIdGradients_.size() != other.controlIdGradients_.size())
    return false;
  if (dockableWindowFont != other.dockableWindowFont) return false;
  for (auto a = controlIdColors_.begin(), b = other.controlIdColors_.begin(); a != controlIdColors_.end(); ++a, ++b)
    if (a->first != b->first || *a->second != *b->second) return false;
  for (auto a = controlIdGradients_.begin(), b = other.controlIdGradients_.begin(); a != controlIdGradients_.end(); ++a, ++b)
    if (a->first != b->first || *a->second != *b->second) return false;
  return matchedStringText == other.matchedStringText;
}

}  // namespace korThemes
