#include "qmMacroText.h"

#include <wx/intl.h>
#include <wx/tokenzr.h>

#include "EvtData.h"
#include "qmMacroFile.h"

namespace {

struct KeyName {
  unsigned code;
  const wchar_t* name;
};

// The key names the reader knows, in lookup order; the last entry is the empty name.
const std::vector<KeyName>& KeyLookupMacro() {
  static const std::vector<KeyName> table = [] {
    std::vector<KeyName> t = {
        {8, L"BACKSPACE"}, {9, L"TAB"}, {305, L"CLEAR"}, {13, L"RETURN"}, {306, L"SHIFT"}, {308, L"CTRL"},
        {309, L"ALT"}, {310, L"PAUSE"}, {311, L"CAPSLOCK"}, {27, L"ESC"}, {32, L"SPACE"}, {366, L"PGUP"},
        {367, L"PGDN"}, {312, L"END"}, {313, L"HOME"}, {314, L"LEFTARROW"}, {315, L"UPARROW"},
        {316, L"RIGHTARROW"}, {317, L"DOWNARROW"}, {318, L"SELECT"}, {320, L"EXECUTE"}, {321, L"SNAPSHOT"},
        {322, L"INS"}, {127, L"DEL"}, {323, L"HELP"},
    };
    static const wchar_t* const letters[] = {L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H", L"I",
                                             L"J", L"K", L"L", L"M", L"N", L"O", L"P", L"Q", L"R",
                                             L"S", L"T", L"U", L"V", L"W", L"X", L"Y", L"Z"};
    for (unsigned i = 0; i < 26; ++i) t.push_back({65 + i, letters[i]});
    static const wchar_t* const pad[] = {L"Numeric pad 0", L"Numeric pad 1", L"Numeric pad 2", L"Numeric pad 3",
                                         L"Numeric pad 4", L"Numeric pad 5", L"Numeric pad 6", L"Numeric pad 7",
                                         L"Numeric pad 8", L"Numeric pad 9"};
    for (unsigned i = 0; i < 10; ++i) t.push_back({324 + i, pad[i]});
    t.push_back({334, L"Multiply"});
    t.push_back({335, L"Add"});
    t.push_back({336, L"Separator"});
    t.push_back({337, L"Subtract"});
    t.push_back({338, L"Decimal"});
    t.push_back({339, L"Divide"});
    static const wchar_t* const f[] = {L"F1", L"F2", L"F3", L"F4", L"F5", L"F6", L"F7", L"F8",
                                       L"F9", L"F10", L"F11", L"F12", L"F13", L"F14", L"F15", L"F16"};
    for (unsigned i = 0; i < 16; ++i) t.push_back({340 + i, f[i]});
    t.push_back({364, L"NUMLOCK"});
    t.push_back({0, L""});
    return t;
  }();
  return table;
}

// Removes every character of `chars` from both ends.
wxString TrimBoth(wxString s, const wxString& chars) {
  size_t b = 0, e = s.size();
  while (b < e && chars.Find(s[b]) != wxNOT_FOUND) ++b;
  while (e > b && chars.Find(s[e - 1]) != wxNOT_FOUND) --e;
  return s.Mid(b, e - b);
}
wxString Unquote(const wxString& s) { return TrimBoth(s, "\""); }
wxString Blanks(const wxString& s) { return TrimBoth(s, " "); }
wxString FirstWord(const wxString& p) { return p.BeforeFirst(' '); }

// Decimal: optional blanks and sign, digits; what follows is ignored; none (or too large): 0.
int64_t Num(const wxString& s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  uint64_t v = 0;
  bool any = false;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    any = true;
    const uint64_t d = uint64_t(s[i].GetValue() - '0');
    if (v > (uint64_t(INT64_MAX) - d) / 10) return 0;
    v = v * 10 + d;
  }
  if (!any) return 0;
  return negative ? -int64_t(v) : int64_t(v);
}

// A number with an optional sign and digits only.
bool IsNumber(const wxString& w) {
  size_t i = (!w.empty() && (w[0] == '-' || w[0] == '+')) ? 1 : 0;
  if (i >= w.size()) return false;
  for (; i < w.size(); ++i)
    if (w[i] < '0' || w[i] > '9') return false;
  return true;
}

wxString Quoted(const wxString& s) { return "\"" + s + "\""; }
wxString S(int64_t v) { return wxString::Format("%lld", static_cast<long long>(v)); }
wxString U(uint32_t v) { return wxString::Format("%u", v); }

struct OptionWord {
  const char* word;
  int bit;
};
const OptionWord kFindWords[] = {{"AllFiles", 32}, {"MatchCase", 2}, {"RegExp", 3}, {"Up", 17},
                                 {"Select", 15}, {"MatchWord", 4}, {"SelectText", 24}, {"SearchInColumn", 41}};
const OptionWord kFilesWords[] = {{"MatchCase", 2}, {"RegExp", 3}, {"MatchWord", 4}, {"Recursive", 0},
                                  {"Unicode", 6}, {"ProjFiles", 10}, {"FavFiles", 34},
                                  {"IgnoreHiddenSubDirs", 40}, {"DisplayLinesDoNotMatch", 46},
                                  {"OutputWin", 1}, {"OpenFiles", 32}, {"SolFiles", 11},
                                  {"MatchFilesIfNotFound", 33}};

bool Has(uint64_t flags, int bit) { return (flags >> bit) & 1; }

// The name of a code as the text form writes it.
wxString NameOf(int code) {
  const MacroCommandDesc* row = qmMacroCommandByCode(code);
  if (!row || !row->name) return wxString();
  return wxString::FromUTF8(row->altName ? row->altName : row->name);
}

bool IsNamedKey(unsigned code) {
  wxString unused;
  return Keys2Str(code, unused);
}

class TextReader {
 public:
  TextReader(const wxString& text, uint16_t version, const qmMacroFile* store)
      : version_(version), store_(store) {
    wxString rest = text;
    // Lines without their line ends, as a text control numbers them.
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') {
        lines_.push_back(text.Mid(start, i - start));
        start = i + 1;
      } else if (text[i] == '\r') {
        lines_.push_back(text.Mid(start, i - start));
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
      }
    }
    lines_.push_back(text.Mid(start));
    if (lines_.size() > 1 && lines_.back().empty()) lines_.pop_back();
    // The line end between lines: that after the first line, with three lines or more.
    if (lines_.size() >= 3) {
      const size_t n = lines_[0].size();
      if (n < text.size()) {
        if (text[n] == '\r' && n + 1 < text.size() && text[n + 1] == '\n')
          eol_ = "\r\n";
        else if (text[n] == '\r')
          eol_ = "\r";
        else if (text[n] == '\n')
          eol_ = "\n";
      }
    }
  }

  bool Read(std::vector<EvtData*>& out, wxString& caption, wxString& failedLine) {
    pending_ = false;
    for (int line = 0; line < int(lines_.size()); ++line) {
      caption = _("Incorrect Macro Command in Macro Line");
      if (!ParseLine(line, caption)) {
        failedLine = line < int(lines_.size()) ? lines_[size_t(line)] : wxString();
        for (EvtData* e : records_) delete e;
        records_.clear();
        return false;
      }
    }
    out.insert(out.end(), records_.begin(), records_.end());
    records_.clear();
    return true;
  }

 private:
  bool ParseLine(int& line, wxString& caption) {
    const wxString typed = lines_[size_t(line)];
    const wxString trimmed = TrimBoth(typed, "\n\r\t ");
    if (trimmed.empty()) return true;
    if (trimmed[0] == '"') {
      TextCommand(line, typed);
      return true;
    }
    const wxString name = trimmed.BeforeFirst(' ');
    const int code = qmMacroCodeByName(name);
    if (code < 0) return false;
    const wxString params = trimmed.Find(' ') == wxNOT_FOUND ? wxString() : trimmed.AfterFirst(' ');
    if (!ParseParams(name, uint8_t(code), params, line)) {
      caption = _("Incorrect Parameter in Macro Line");
      return false;
    }
    if (name == "GotoLine" || name == "GotoLineSelect") records_.back()->intArg = 0;
    if (name == "GotoPage" || name == "GotoPageSelect") records_.back()->intArg = 2;
    return true;
  }

  void Text(uint32_t ch) {
    EvtData* e = qmNewMacroCommand(qmMacText);
    e->intArg = ch;
    records_.push_back(e);
  }

  void TextCommand(int& line, const wxString& typed) {
    wxString current = Blanks(typed);
    if (!current.empty() && current[0] == '"') current = current.Mid(1);
    for (;;) {
      for (size_t i = 0; i < current.size(); ++i) {
        const wxUniChar ch = current[i];
        if (i + 1 == current.size() && ch == '"') return;
        if (ch == 0) break;
        Text(uint32_t(ch.GetValue()));
      }
      if (line + 1 >= int(lines_.size())) return;
      ++line;
      Text(13);
      current = lines_[size_t(line)];
      if (current.empty()) return;
    }
  }

  // Appends following lines to `text` until one ends with a double quote.
  bool ParseLineCRLF(int& line, wxString& text) {
    if (int(lines_.size()) - line < 3) return false;
    for (;;) {
      text += eol_;
      ++line;
      const wxString& l = lines_[size_t(line)];
      text += l;
      if (!l.empty() && l.Last() == '"') {
        text = TrimBoth(text, "\"");
        return true;
      }
      if (line >= int(lines_.size()) - 2) return false;
    }
  }

  // The string between the first and the last double quote, or after the only one.
  wxString FindString(const wxString& p, int& line) {
    const int first = p.Find('"');
    const int last = p.Find('"', true);
    if (first != wxNOT_FOUND && last != first) return p.Mid(size_t(first) + 1, size_t(last - first - 1));
    wxString s = first == wxNOT_FOUND ? wxString() : p.Mid(size_t(first) + 1);
    if (first != wxNOT_FOUND) ParseLineCRLF(line, s);
    return s;
  }

  bool ParseParams(const wxString& name, uint8_t code, wxString p, int& line) {
    std::unique_ptr<EvtData> e(qmNewMacroCommand(code));
    p = Blanks(p);
    const wxString w = FirstWord(p);
    switch (code) {
      case 7:
        e->textC = Unquote(p);
        if (e->textC.empty()) return false;
        break;
      case 8: {
        wxArrayString words = wxStringTokenize(p, " ", wxTOKEN_STRTOK);
        if (words.size() < 2) return false;
        e->intArg = uint32_t(Num(words[0]));
        e->posArg = uint64_t(Num(words[1]));
        const wxString third = words.size() > 2 ? words[2] : wxString();
        const wxString fourth = words.size() > 3 ? words[3] : wxString();
        if (third == "LeadingZero")
          e->number = fourth == "Hex" ? -3 : -1;
        else
          e->number = (third == "Hex" || fourth == "Hex") ? -2 : 0;
        break;
      }
      case 9: case 10:
        if (w.empty()) return false;
        e->intArg = uint32_t(Num(w));
        break;
      case 11:
        e->textC = Blanks(Unquote(p));
        if (e->textC.empty()) return false;
        break;
      case 13: case 129:
        e->posArg = uint64_t(int64_t(-1));
        if (version_ == 'n') {
          if (w.empty()) return false;
          e->posArg = uint64_t(Num(w));
        }
        break;
      case 16: case 149:
        e->textC = Unquote(p);
        if (e->textC.empty()) return false;
        break;
      case 18: case 20: case 148: e->intArg = uint32_t(Num(w)); break;
      case 25: case 33:
        if (p.empty()) return false;
        e->textC = Unquote(p);
        break;
      case 68:
        if (w.empty()) return false;
        e->posArg = uint64_t(Num(w));
        break;
      case 70: {
        const wxString find = FindString(p, line);
        // Option words: separated at blanks and at double quotes.
        wxArrayString words;
        wxString cur;
        for (wxUniChar ch : p) {
          if (ch == ' ' || ch == '"') {
            words.Add(cur);
            cur.clear();
          } else {
            cur += ch;
          }
        }
        words.Add(cur);
        std::vector<bool> taken(words.size(), false);
        for (size_t i = 0; i < words.size(); ++i) {
          if (taken[i]) continue;
          for (const OptionWord& o : kFindWords)
            if (words[i] == o.word) e->request.flags |= qmFindFlag(o.bit);
          if (words[i] == "SearchInColumn") {
            if (i + 1 < words.size() && IsNumber(words[i + 1])) {
              e->request.startColumn = int32_t(Num(words[i + 1]));
              taken[i + 1] = true;
              if (i + 2 < words.size() && IsNumber(words[i + 2])) {
                e->request.endColumn = int32_t(Num(words[i + 2]));
                taken[i + 2] = true;
              }
            }
          }
        }
        if (!find.empty()) e->request.SetFindString(find);
        pending_ = true;
        break;
      }
      case 71: case 128:
        e->posArg = uint64_t(int64_t(-1));
        if (version_ == 'o' || version_ > 'w') {
          if (w.empty()) return false;
          e->posArg = uint64_t(Num(w));
        }
        break;
      case 75:
        if (!KeyParam(p, *e)) return false;
        break;
      case 77:
        if (!MacroRef(p, *e)) return false;
        break;
      case 82: {
        if (!pending_) return false;
        pending_ = false;
        const wxString repl = FindString(p, line);
        for (const wxString& word : wxStringTokenize(p, " ", wxTOKEN_STRTOK)) {
          if (word == "All") e->request.flags |= qmFindFlag(21);
          if (word == "AllFiles") e->request.flags |= qmFindFlag(21) | qmFindFlag(32);
          if (word == "SelectText") e->request.flags |= qmFindFlag(21) | qmFindFlag(24);
        }
        if (!repl.empty()) e->request.SetReplaceString(repl);
        if (!records_.empty()) {
          e->request.flags |= records_.back()->request.flags;
          e->request.SetFindString(records_.back()->request.GetUnicodeFindString());
        }
        break;
      }
      case 99:
        e->number = w == "Save" ? 1 : w == "NoSave" ? 2 : 0;
        break;
      case 102:
        if (p.empty()) return false;
        e->textA = Unquote(p);
        break;
      case 103: case 130:
        if (w.empty()) return false;
        e->intArg = name.StartsWith("GotoPage") ? 2 : 0;
        e->result = name.EndsWith("Select");
        e->posArg = uint64_t(int64_t(int32_t(Num(w))));
        e->number = p.Find(' ') == wxNOT_FOUND ? 0 : Num(p.AfterFirst(' '));
        break;
      case 105:
        e->result = name == "HexInsert";
        if (w.empty()) return false;
        e->intArg = uint32_t(Num(w));
        break;
      case 115:
        e->textA = Blanks(Unquote(p));
        if (name == "SaveAs" && e->textA.empty()) return false;
        break;
      case 116: case 131:
        if (w.empty()) return false;
        e->number = int32_t(Num(w));
        break;
      case 126: case 166: InFiles(code, p, *e); break;
      case 142: case 143: {
        const wxString u = Unquote(p);
        if (u.empty()) return false;
        e->textA = u.BeforeFirst(' ');
        break;
      }
      default:
        // 141, 154 to 157 and nameless codes have no text; the rest ignore their parameters.
        break;
    }
    records_.push_back(e.release());
    return true;
  }

  bool KeyParam(const wxString& p, EvtData& e) {
    wxString k = TrimBoth(p, " \"");
    k.Replace(" ", "");
    if (k.empty()) return false;
    if (k.Find('+') != wxNOT_FOUND) {
      bool ctrl = false, shift = false, keyRead = false;
      unsigned key = 0;
      const wxArrayString pieces = wxStringTokenize(k, "+", wxTOKEN_RET_EMPTY_ALL);
      for (size_t n = 0; n < pieces.size(); ++n) {
        const wxString name = Blanks(pieces[n]);
        // Only an empty piece between two plus signs counts.
        if (name.empty() && (n == 0 || n + 1 == pieces.size())) continue;
        if (name == "Ctrl") {
          if (ctrl || keyRead) return false;
          ctrl = true;
        } else if (name == "Shift") {
          if (shift || keyRead) return false;
          shift = true;
        } else {
          const unsigned code = name.empty() ? 0 : GetKeyCodeFromStr(name);
          if (code == 0) return false;
          key = code;
          keyRead = true;
        }
      }
      e.flagB = ctrl;
      e.flagA = shift;
      e.intArg = key;
      return true;
    }
    if ((k[0] >= '0' && k[0] <= '9') || (k.size() > 1 && k[0] == '-' && k[1] >= '0' && k[1] <= '9')) return false;
    e.intArg = GetKeyCodeFromStr(k);
    return true;
  }

  bool MacroRef(const wxString& p, EvtData& e) {
    if (p.empty() || !store_) return false;
    const wxArrayString names = store_->GetMacroList();
    const std::vector<Macro*> data = store_->GetMacroData();
    auto find = [&](const wxString& name) -> int {
      for (size_t i = 0; i < names.size() && i < data.size(); ++i)
        if (names[i] == name) return int(i);
      return -1;
    };
    int i;
    if (p.Find(' ') == wxNOT_FOUND) {
      i = find(Unquote(p));
      e.intArg = 1;
    } else {
      e.intArg = uint32_t(Num(FirstWord(p)));
      const wxString name = Unquote(p.AfterFirst(' '));
      if (name.empty()) return false;
      i = find(name);
    }
    if (i < 0) return false;
    e.posArg = uint64_t(int64_t(data[size_t(i)]->tag));
    return true;
  }

  void InFiles(uint8_t code, const wxString& p, EvtData& e) {
    const wxArrayString words = wxStringTokenize(p, " ", wxTOKEN_STRTOK);
    for (size_t i = 0; i < words.size(); ++i) {
      bool option = false;
      for (const OptionWord& o : kFilesWords)
        if (words[i] == o.word) {
          e.request.flags |= qmFindFlag(o.bit);
          option = true;
        }
      if (option) continue;
      e.request.folders = Unquote(words[i]);
      auto next = [&](wxString& field) {
        if (i + 1 >= words.size()) return;
        ++i;
        const wxString u = Unquote(words[i]);
        if (!u.empty()) field = u;
      };
      next(e.request.fileFilter);
      wxString find, repl;
      next(find);
      if (!find.empty()) e.request.SetFindString(find);
      if (code == qmMacReplInFiles) {
        next(repl);
        if (!repl.empty()) e.request.SetReplaceString(repl);
      }
    }
  }

  std::vector<wxString> lines_;
  wxString eol_;
  uint16_t version_;
  const qmMacroFile* store_;
  bool pending_ = false;
  std::vector<EvtData*> records_;
};

}  // namespace

bool Keys2Str(unsigned code, wxString& out) {
  switch (code) {
    case 8: out = "BACKSPACE"; return true;
    case 127: out = "DEL"; return true;
    case 312: out = "END"; return true;
    case 313: out = "HOME"; return true;
    case 314: out = "LEFT ARROW"; return true;
    case 315: out = "UP ARROW"; return true;
    case 316: out = "RIGHT ARROW"; return true;
    case 317: out = "DOWN ARROW"; return true;
    case 366: out = "PGUP"; return true;
    case 367: out = "PGDN"; return true;
    default: break;
  }
  if (code >= 340 && code <= 351) {
    out = wxString::Format("F%u", code - 339);
    return true;
  }
  out = wxString(wxUniChar(code));
  return false;
}

unsigned GetKeyCodeFromStr(const wxString& name) {
  for (const KeyName& k : KeyLookupMacro())
    if (name == k.name) return k.code;
  return 0;
}

wxString qmMacroToText(const std::vector<EvtData*>& commands, const qmMacroFile* store) {
  wxString t;
  for (size_t i = 0; i < commands.size(); ++i) {
    const EvtData& e = *commands[i];
    const int code = e.byteArg;
    if (code != 67 && code != 103 && code != 105 && code != 115 && code != 130) t += NameOf(code);
    const uint64_t f = e.request.flags;
    switch (code) {
      case 67:
        if (e.intArg == 0) {
          t += Quoted(e.textC);
        } else {
          wxString run = "\"";
          wxString key;
          if (e.intArg == 13)
            run += "\n";
          else
            Keys2Str(e.intArg, key), run += key;
          while (i + 1 < commands.size() && commands[i + 1]->byteArg == 67 && commands[i + 1]->intArg != 0 &&
                 !IsNamedKey(commands[i + 1]->intArg)) {
            ++i;
            const uint32_t ch = commands[i]->intArg;
            run += ch == 13 ? wxString("\n") : wxString(wxUniChar(ch));
          }
          t += run;
          t.Replace("\r", "");
          t += "\"";
        }
        break;
      case 7: case 16: case 149: case 25: case 33: t += " " + Quoted(e.textC); break;
      case 8:
        t += " " + U(e.intArg) + "  " + S(int64_t(e.posArg)) + " ";
        if (e.number == -1) t += " LeadingZero";
        if (e.number == -2) t += " Hex";
        if (e.number == -3) t += " LeadingZero Hex";
        break;
      case 9: case 10: t += " " + S(int32_t(e.intArg)); break;
      case 11: case 102:
        if (!(code == 11 ? e.textC : e.textA).empty()) t += " " + Quoted(code == 11 ? e.textC : e.textA);
        break;
      case 18: case 20: case 148: t += " " + U(e.intArg); break;
      case 68: case 71: case 128: t += " " + S(int64_t(e.posArg)); break;
      case 70:
        for (const OptionWord& o : kFindWords) {
          if (!Has(f, o.bit)) continue;
          t += wxString(" ") + o.word;
          if (o.bit == 41) t += " " + S(e.request.startColumn) + " " + S(e.request.endColumn);
        }
        t += " " + Quoted(e.request.GetUnicodeFindString());
        break;
      case 75:
      case 85: {
        wxString key;
        Keys2Str(e.intArg, key);
        t += " \"";
        if (e.flagB) t += " Ctrl+";
        if (e.flagA) t += " Shift+";
        t += key + "\"";
        break;
      }
      case 77: {
        t += " " + U(e.intArg);
        if (store) {
          const std::vector<Macro*> data = store->GetMacroData();
          const wxArrayString names = store->GetMacroList();
          for (size_t k = 0; k < data.size() && k < names.size(); ++k)
            if (data[k]->tag == int32_t(uint32_t(e.posArg))) {
              t += " " + names[k];
              break;
            }
        }
        break;
      }
      case 82:
        if (Has(f, 21)) t += " All";
        if (Has(f, 21) && Has(f, 32)) t += " AllFiles";
        if (Has(f, 21) && Has(f, 24)) t += " SelectText";
        t += " " + Quoted(e.request.GetUnicodeReplaceString());
        break;
      case 99:
        if (e.number == 1) t += " Save";
        if (e.number == 2) t += " NoSave";
        break;
      case 103: case 130:
        if (e.intArg == 0 || e.intArg == 2) t += wxString(e.intArg == 0 ? "GotoLine" : "GotoPage") + (e.result ? "Select" : "");
        t += " " + S(int64_t(e.posArg)) + " " + S(e.number);
        break;
      case 105: t += wxString(e.result ? "HexInsert" : "HexDelete") + " " + S(int32_t(e.intArg)); break;
      case 115: t += e.textA.empty() ? wxString("Save") : "SaveAs " + Quoted(e.textA); break;
      case 116: case 131: t += " " + S(int32_t(e.number)); break;
      case 118:
        t += " " + S(e.keyColumns[0][0]) + " " + U(e.keyOptions[0]) + " " + S(e.keyColumns[0][1]);
        for (int k = 1; k < 4; ++k)
          t += " " + U(e.keyOptions[k]) + " " + S(e.keyColumns[k][0]) + " " + S(e.keyColumns[k][1]);
        break;
      case 126: case 166:
        for (const OptionWord& o : kFilesWords)
          if (Has(f, o.bit)) t += wxString(" ") + o.word;
        t += " " + Quoted(e.request.folders) + " " + Quoted(e.request.fileFilter) + " " +
             Quoted(e.request.GetUnicodeFindString());
        if (code == 126) t += " " + Quoted(e.request.GetUnicodeReplaceString());
        break;
      case 142: case 143: t += " " + Quoted(e.textA); break;
      default: break;
    }
    t += "\n";
  }
  return t;
}

bool qmMacroFromText(const wxString& text, uint16_t version, const qmMacroFile* store, std::vector<EvtData*>& out,
                     wxString& caption, wxString& failedLine) {
  TextReader reader(text, version, store);
  return reader.Read(out, caption, failedLine);
}
