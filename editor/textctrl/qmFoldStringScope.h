// While one of these lives on a thread, the fold scans of that thread (MatchOpenCloseIndentInLine
// and FindOpenIndentInLine) read each language's fold strings from the word files once instead of
// on every line. For a scan of a whole file, during which the word files stay as they are.
#pragma once

class qmFoldStringScope {
 public:
  qmFoldStringScope();
  ~qmFoldStringScope();
  qmFoldStringScope(const qmFoldStringScope&) = delete;
  qmFoldStringScope& operator=(const qmFoldStringScope&) = delete;

  struct Cache;

 private:
  Cache* cache;
  Cache* outer;
};

// True when no fold string of the language (fold, comment-fold or ignore strings) can
// stand in text[0 .. length). False when that cannot be told from the text as it stands (a string
// holds a letter or a character beyond ASCII, which case-blind languages match in either case).
bool qmFoldLineWithoutStrings(const wchar_t* text, long long length, long long language);
