// The table of default keys: for every command its id, dotted name and default key text in
// each of the five key maps. The key-table loader builds a key map's defaults from it.
#pragma once
#include <cstddef>

struct wxReStrItem {
  int id;
  const wchar_t* name;     // dotted name ("File.Exit"), or ""
  const wchar_t* keys[5];  // key texts of key maps 0 to 4; " " is no key
  const wchar_t* text;     // menu text (empty in every row)
  const wchar_t* help;     // help text, as in the command catalogue
};

// Reads row `index` for key map `keymap`: false past the ends (outputs unchanged); otherwise
// sets `id` and, for key maps 0 to 4, `text`, and returns true.
bool wxGetReStrAcc(int index, int& id, const wchar_t*& text, int keymap);

// Kinds of texts of a row; wxGetReStr hands out none of them.
enum wxReStrType { wxRESTR_NAME, wxRESTR_TEXT, wxRESTR_HELP };
const wchar_t* wxGetReStr(int index, wxReStrType kind);

// The rows themselves, for the checks of the table (the terminating row is not counted).
const wxReStrItem* wxReStrRows();
size_t wxReStrRowCount();
