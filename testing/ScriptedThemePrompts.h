// The theme manager's questions, choosers and dialogs answered from a script given in advance,
// with a record of every question and message.
#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ThemeManagerCore.h"

namespace qmtest {

class ScriptedThemePrompts : public korThemes::ThemeManagerPrompts {
 public:
  bool AskYesNo(const wxString& message, const wxString& caption) override {
    asked.push_back(message.utf8_string());
    captions.push_back(caption.utf8_string());
    if (yesNo.empty()) return false;  // No, the default button
    const bool answer = yesNo.front();
    yesNo.pop_front();
    return answer;
  }
  void ShowMessage(const wxString& message, const wxString& caption) override {
    shown.push_back(message.utf8_string());
    captions.push_back(caption.utf8_string());
  }
  wxString AskOpenPath(const wxString&, const wxString&) override { return NextPath(); }
  wxString AskSavePath(const wxString&, const wxString&) override { return NextPath(); }
  bool AskNewTheme(std::string& name, const korThemes::Theme*& copyFrom) override {
    if (!newThemeAnswer) return false;
    name = newName;
    copyFrom = newCopyFrom;
    return true;
  }
  bool AskColour(korThemes::Color& colour) override {
    ++colourAsked;
    if (!colourAnswer) return false;
    colour = *colourAnswer;
    return true;
  }
  bool AskFont(korThemes::Font& font) override {
    if (!fontAnswer) return false;
    font = *fontAnswer;
    return true;
  }

  // Answers: Yes or No in turn (No when none are left), paths in turn (cancelled when none).
  std::deque<bool> yesNo;
  std::deque<wxString> paths;
  bool newThemeAnswer = false;
  std::string newName;
  const korThemes::Theme* newCopyFrom = nullptr;
  std::optional<korThemes::Color> colourAnswer;  // cancelled when empty
  std::optional<korThemes::Font> fontAnswer;     // cancelled when empty
  // What was asked and shown.
  std::vector<std::string> asked, shown, captions;
  int colourAsked = 0;

 private:
  wxString NextPath() {
    if (paths.empty()) return wxString();
    const wxString path = paths.front();
    paths.pop_front();
    return path;
  }
};

}  // namespace qmtest
