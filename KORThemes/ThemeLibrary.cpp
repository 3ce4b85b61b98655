// The theme library and its built-in themes (see ThemeLibrary.h).
#include "ThemeLibrary.h"

#include <cassert>
#include <cstring>

#include "EmbeddedFile.h"

// The built-in theme files, embedded at build time.
extern const kor::EmbeddedFile builtin_themes_files[];

namespace korThemes {

// The names listed in kBuiltIns also serve as keys: LoadDefaultThemes and SetCurrent compare them
// exactly, and the override file of a theme is named after it. Changing one detaches files and
// stored choices that use the old name.
const char* const ThemeLibrary::CHARCOAL = "Charcoal";
const char* const ThemeLibrary::ESPRESSO = "Espresso";
const char* const ThemeLibrary::GLITCH = "Glitch";
const char* const ThemeLibrary::MIDNIGHT = "Midnight";
const char* const ThemeLibrary::MODERN_LIGHT = "Modern Light";
const char* const ThemeLibrary::ORE = "Ore";
const char* const ThemeLibrary::SLATE = "Slate";
const char* const ThemeLibrary::STERLING = "Sterling";
const char* const ThemeLibrary::TITANIUM = "Titanium";
const char* const ThemeLibrary::TWILIGHT = "Twilight";
const char* const ThemeLibrary::CLASSIC = "Classic";

ThemeLibrary* ThemeLibrary::singleton = nullptr;

ThemeLibraryItem::ThemeLibraryItem(const std::string& name, bool classic)
    : name_(name), classic(classic), theme_(new Theme(classic)) {}

// The item owns the theme from here on and deletes it in SetTheme or in the destructor, so the
// caller must not free it.
ThemeLibraryItem::ThemeLibraryItem(const std::string& name, Theme* theme, bool classic)
    : name_(name), classic(classic), theme_(theme) {
  assert(theme_);
}

// Only the text is stored here. Both themes stay as constructed until ReadBuiltIn fills them on
// the first GetTheme or GetBuiltIn, so listing the built-in themes costs no parsing.
ThemeLibraryItem::ThemeLibraryItem(const std::string& name, std::string builtInDefinition)
    : name_(name),
      theme_(new Theme(false)),
      builtInTheme_(new Theme(false)),
      builtInDefinition_(std::move(builtInDefinition)),
      themeIsBuiltInCopy_(true) {}

ThemeLibraryItem::~ThemeLibraryItem() {
  assert(theme_);
  delete theme_;
  delete editedTheme;
}

void ThemeLibraryItem::ReadBuiltIn() const {
  // Threads that arrive during the first read wait here until both the parse and the copy are
  // done.
  std::call_once(builtInRead_, [this] {
    builtInTheme_->Load(builtInDefinition_);
    // Swapping with a temporary gives the text's memory back, which clear() need not do.
    std::string().swap(builtInDefinition_);
    // The theme in use starts as a copy of the built-in definition: one parse instead of two.
    if (themeIsBuiltInCopy_) *theme_ = *builtInTheme_;
  });
}

Theme* ThemeLibraryItem::GetTheme() const {
  if (builtInTheme_) ReadBuiltIn();
  return theme_;
}

const Theme* ThemeLibraryItem::GetBuiltIn() const {
  if (builtInTheme_) ReadBuiltIn();
  return builtInTheme_.get();
}

// Pointers obtained earlier from GetTheme dangle after this call. The built-in definition is not
// touched, so GetBuiltIn can still supply it for a revert.
void ThemeLibraryItem::SetTheme(Theme* theme) {
  assert(theme);
  // Replaced before it was read, the in-use copy of a built-in theme is never made.
  themeIsBuiltInCopy_ = false;
  delete theme_;
  theme_ = theme;
}

// end() stands for "no current theme". It can be taken here because themes_ is declared before
// current and so is constructed first.
ThemeLibrary::ThemeLibrary() : current(themes_.end()) {}

ThemeLibrary::~ThemeLibrary() {
  for (ThemeLibraryItem* item : themes_) delete item;
}

// A second call changes the mode only; the existing library and its themes stay.
void ThemeLibrary::Init(Theme::MODE mode) {
  Theme::mode = mode;
  if (!singleton) singleton = new ThemeLibrary();
}

ThemeLibrary* ThemeLibrary::Get() {
  assert(singleton && "ThemeLibrary::Init must run first");
  return singleton;
}

void ThemeLibrary::Done() {
  delete singleton;
  singleton = nullptr;
}

bool ThemeLibrary::IsCurrentClassicTheme() {
  if (!singleton) return true;
  const Theme* theme = singleton->GetCurrent();
  return theme ? theme->classic : false;
}

namespace {
// Built-in themes in load order, with the embedded file that holds each.
struct BuiltIn {
  const char* name;
  const char* file;
};
const BuiltIn kBuiltIns[] = {
    {ThemeLibrary::CHARCOAL, "Charcoal.qm-theme"},    {ThemeLibrary::ESPRESSO, "Espresso.qm-theme"},
    {ThemeLibrary::GLITCH, "Glitch.qm-theme"},        {ThemeLibrary::MIDNIGHT, "Midnight.qm-theme"},
    {ThemeLibrary::MODERN_LIGHT, "Modern_Light.qm-theme"}, {ThemeLibrary::ORE, "Ore.qm-theme"},
    {ThemeLibrary::SLATE, "Slate.qm-theme"},          {ThemeLibrary::STERLING, "Sterling.qm-theme"},
    {ThemeLibrary::TITANIUM, "Titanium.qm-theme"},    {ThemeLibrary::TWILIGHT, "Twilight.qm-theme"},
};

// A file that is not found among the embedded ones still gives the theme its entry, with an empty
// definition. The one-byte array supplies a valid pointer for that zero length.
void LoadBuiltIn(ThemeLibrary& library, const BuiltIn& builtIn, bool makeCurrent) {
  const kor::EmbeddedFile* file = kor::FindEmbedded(builtin_themes_files, builtIn.file);
  static const unsigned char empty[1] = {0};
  library.LoadFixed(file ? file->data : empty, file ? file->size : 0, builtIn.name, makeCurrent);
}
}  // namespace

// Appends to the list without looking for names already there, so a second call would add the
// themes again. A null or unknown currentName leaves the current theme as it was.
void ThemeLibrary::LoadDefaultThemes(const char* currentName) {
  for (const BuiltIn& builtIn : kBuiltIns) {
    if (std::strcmp(builtIn.name, TWILIGHT) == 0 && Theme::mode != Theme::MODE_EDITOR) continue;
    LoadBuiltIn(*this, builtIn, currentName && std::strcmp(currentName, builtIn.name) == 0);
  }
}

void ThemeLibrary::LoadSlateOnly() {
  for (const BuiltIn& builtIn : kBuiltIns)
    if (std::strcmp(builtIn.name, SLATE) == 0) LoadBuiltIn(*this, builtIn, true);
}

void ThemeLibrary::LoadFixed(const unsigned char* data, size_t length, const std::string& name, bool makeCurrent) {
  themes_.push_back(new ThemeLibraryItem(name, std::string(reinterpret_cast<const char*>(data), length)));
  if (makeCurrent) current = std::prev(themes_.end());
}

ThemeLibrary::iterator ThemeLibrary::Add(const std::string& name, bool makeCurrent) {
  themes_.push_back(new ThemeLibraryItem(name, false));
  auto position = std::prev(themes_.end());
  if (makeCurrent) current = position;
  return position;
}

ThemeLibrary::iterator ThemeLibrary::Add(const std::string& name, bool makeCurrent, Theme* theme) {
  themes_.push_back(new ThemeLibraryItem(name, theme, theme->classic));
  auto position = std::prev(themes_.end());
  if (makeCurrent) current = position;
  return position;
}

// Iterators to the other themes stay valid. When the current theme goes, its successor takes over,
// or the new last one: in A, B, C, deleting B makes C current and deleting C makes B current.
ThemeLibrary::iterator ThemeLibrary::Delete(const iterator& position) {
  assert(themes_.size() > 1);
  if (themes_.size() <= 1 || position == themes_.end()) return current;  // never empty the library
  // Compared before the erase, which invalidates position and, when they are equal, current as
  // well.
  const bool wasCurrent = position == current;
  ThemeLibraryItem* item = *position;
  auto next = themes_.erase(position);
  delete item;
  if (wasCurrent) current = next != themes_.end() ? next : std::prev(themes_.end());
  return current;
}

// With preview on, callers get the working copy of the current theme, so unapplied edits show
// without changing the theme in use. A theme without a working copy gives its normal one.
Theme* ThemeLibrary::GetCurrent() const {
  if (current == themes_.end()) return nullptr;
  const ThemeLibraryItem* item = *current;
  if (preview && item->editedTheme) return item->editedTheme;
  return item->GetTheme();
}

bool ThemeLibrary::SetCurrent(const char* name) {
  if (!name) return false;
  if (current != themes_.end() && (*current)->name_ == name) return false;
  for (auto it = themes_.begin(); it != themes_.end(); ++it) {
    if ((*it)->name_ == name) {
      current = it;
      return true;
    }
  }
  return false;
}

}  // namespace korThemes
