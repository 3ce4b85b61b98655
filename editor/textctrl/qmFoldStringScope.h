// While one of these lives on a thread, the fold scans of that thread (MatchOpenCloseIndentInLine
// and FindOpenIndentInLine) read each language's fold strings from the word files once instead of
// on every line. For a scan of a whole file, during which the word files stay as they are.
#pragma once
#include <vector>

struct LS;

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

// Advances `ls` over text[0 .. length) of a file of type `fileType` as qmLineCode::AdvanceLine
// does. While a qmFoldStringScope lives and the file type has no language switches, with the
// comment definitions and scan kept for the language instead of reading them for each line.
void qmFoldAdvanceLine(const wchar_t* text, long long length, LS& ls, const std::vector<long long>& tabStops,
                       long long fileType);
