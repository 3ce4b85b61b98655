// The line-start edit of the indent and comment commands, one line at a time: a text put at the
// start of every line, a text taken from the lines that start with it, or leading white space
// taken up to a number of columns. The view's conversion frame runs it over the selected lines
// (qmViewCore::EditLineStarts); line terminators stay as they are.
#pragma once

struct qmLineStartEdit {
  // Put at the start of every line (addLength characters).
  const wchar_t* add = nullptr;
  long long addLength = 0;
  // Taken from every line that starts with it (removeLength characters).
  const wchar_t* remove = nullptr;
  long long removeLength = 0;
  // Above 0: leading white space taken while less than this width is gone, a tab counting as
  // tabWidth columns and any other blank as one (so a tab is taken whole).
  long long indentColumns = 0;
  long long tabWidth = 8;
};

// The characters the edit takes from the start of a line's content (no terminator): the text to
// take where the line starts with it, else the leading blanks (as the C library classifies
// spaces, line ends excepted) up to the columns; 0 for an add and where the line keeps its start.
long long qmLineStartTaken(const qmLineStartEdit& edit, const wchar_t* line, long long length);
// The same for a line of bytes of ASCII, a character a byte.
long long qmLineStartTakenAscii(const qmLineStartEdit& edit, const char* line, long long length);
