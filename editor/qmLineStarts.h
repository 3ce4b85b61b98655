// The line-start edit of the indent and comment commands, over text read a chunk at a time:
// a text put at the start of every line, a text taken from the lines that start with it, or
// leading white space taken up to a number of columns. Line terminators (LF, CR, CR LF and
// CR CR LF) stay as they are.
#pragma once

#include <string>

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

class qmLineStartWalk {
 public:
  // The characters read at a time, and the room a chunk's new text may take before it is
  // written back.
  static constexpr long long kChunkChars = 1024001;
  static constexpr long long kWriteSlack = 20000;

  explicit qmLineStartWalk(const qmLineStartEdit& edit) : edit(edit) {}

  // How many of the n characters read a walk takes so that the next read starts on a line
  // start, or in the middle of a line longer than the read: up to the end of the last line
  // terminator that is known whole there (a CR at the very end may begin a CR LF), all of them
  // when `last` or when no line ends in them.
  static long long WholeLines(const wchar_t* text, long long n, bool last);

  // Appends the n characters, each line start edited, to `out`; true when it edited any.
  // A line start at the end of the text waits for the next call.
  bool Walk(const wchar_t* text, long long n, std::wstring& out);

  bool Changed() const { return changed; }
  // The display width (tabs expanded from column 0) of what was taken from the first line
  // that lost characters.
  long long Shift() const { return shift; }

 private:
  // The blanks of a line start, as the C library classifies spaces, line ends excepted.
  static bool IsIndentBlank(wchar_t c);

  qmLineStartEdit edit;
  bool atLineStart = true;
  bool changed = false;
  bool shiftKnown = false;
  long long shift = 0;
};
