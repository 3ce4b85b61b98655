// Seeded random block commands over 1,000-line files with tabs and mixed line lengths, checked
// against a plain model of the column rule (tabs to the next multiple of the width, blocks
// between the first boundaries at or past each edge): after every command the saved file must
// equal the model, and undoing every command must give back the original file. The view reads
// and writes through a small segment and in small chunks, so that the segment path, the file
// path and the seams between chunks all take part.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ViewColFakes.h"

namespace {

// Used by the model and by the view's tab stops alike; the two must agree or every tab would
// differ.
constexpr long long kColDiffTab = 4;

struct ColModel {
  std::vector<std::wstring> lines;  // the last one has no terminator
  std::wstring clip;

  // Gives the column before each character plus the line's end, so there is one entry more than
  // characters: "a\tb" gives 0, 1, 4, 5.
  static std::vector<long long> Bounds(const std::wstring& s) {
    std::vector<long long> b{0};
    long long c = 0;
    for (wchar_t ch : s) {
      c += ch == L'\t' ? kColDiffTab - c % kColDiffTab : 1;
      b.push_back(c);
    }
    return b;
  }
  // A tab's width depends on where it starts: 1 column from column 3, but 4 from column 4. Texts
  // must therefore be measured from the column they land in.
  static long long Width(const std::wstring& s, long long from) {
    long long c = from;
    for (wchar_t ch : s) c += ch == L'\t' ? kColDiffTab - c % kColDiffTab : 1;
    return c - from;
  }
  // from and to are character indexes, the other three are columns; endCol is the width of the
  // whole line.
  struct Cut {
    size_t from, to;
    long long fromCol, toCol, endCol;
  };
  // With "a\tb" and columns 1 to 2 the cut runs from column 1 to 4 and takes the whole tab. With
  // columns 2 to 5 it starts at column 4 and takes only the "b".
  static Cut Find(const std::wstring& s, long long left, long long right) {
    const std::vector<long long> b = Bounds(s);
    // These values stand when the line ends before left: an empty cut at the line's end.
    Cut c{s.size(), s.size(), b.back(), b.back(), b.back()};
    size_t i = 0;
    while (i < b.size() && b[i] < left) ++i;
    if (i < b.size()) c.from = i, c.fromCol = b[i];
    size_t j = i;
    while (j < b.size() && b[j] < right) ++j;
    if (j < b.size()) c.to = j, c.toCol = b[j];
    else c.to = s.size(), c.toCol = b.back();
    if (c.from > c.to) c.to = c.from;
    return c;
  }

  std::string Bytes() const {
    std::string out;
    for (size_t k = 0; k < lines.size(); ++k) {
      // Newlines go between lines, so an empty last line is what makes the file end in a newline.
      if (k) out += '\n';
      for (wchar_t ch : lines[k]) out += char(ch);
    }
    return out;
  }

  void Apply(int cmd, long long l1, long long l2, long long left, long long right, const std::vector<std::wstring>& text,
             long long first) {
    // Deleting an empty block removes one column.
    if (cmd == qmColDelete && left == right) right = left + 1;
    clip.clear();
    // A paste covers as many lines as its text has and ignores l2.
    const long long count = cmd == qmColPaste ? static_cast<long long>(text.size()) : l2 - l1 + 1;
    long long pasteWidth = 0;
    for (const std::wstring& t : text) pasteWidth = std::max(pasteWidth, Width(t, left));
    long long numberWidth = 0;
    // Numbers rise by one, so the widest is the first or the last: from -5 to 3 the first decides,
    // with 2 characters.
    if (cmd == qmColNumbers)
      numberWidth = std::max(std::to_string(first).size(), std::to_string(first + count - 1).size());
    for (long long k = 0; k < count; ++k) {
      const size_t at = size_t(l1 + k);
      // Only a paste gets here, as the test keeps l2 inside the file. The new line is filled with
      // spaces up to left, but gets no padding after its text.
      if (at >= lines.size()) {
        lines.push_back(std::wstring(size_t(left), L' ') + text[size_t(k)]);
        continue;
      }
      std::wstring& s = lines[at];
      const Cut c = Find(s, left, right);
      if (cmd == qmColCut || cmd == qmColCopy) {
        // A line ending before the block adds a full row of spaces to the clip. One ending inside
        // it is filled up: "abcd" with columns 2 to 8 gives "cd" and four spaces.
        if (c.endCol < left) {
          clip.append(size_t(right - left), L' ');
        } else {
          clip += s.substr(c.from, c.to - c.from);
          if (c.endCol < right) clip.append(size_t(std::max(0LL, (right - left) - (c.toCol - c.fromCol))), L' ');
        }
        clip += L'\n';
      }
      if (cmd == qmColCopy) continue;
      std::wstring content;
      if (cmd == qmColPaste) {
        content = text[size_t(k)];
        // Shorter pieces are padded to the widest one, so the text right of the block stays
        // aligned.
        content.append(size_t(pasteWidth - Width(content, left)), L' ');
      } else if (cmd == qmColInsert) {
        content = text[0];
      } else if (cmd == qmColNumbers) {
        const std::string n = std::to_string(first + k);
        content = std::wstring(size_t(numberWidth) - n.size(), L' ') + std::wstring(n.begin(), n.end());
      }
      std::wstring pad;
      if ((cmd == qmColPaste || cmd == qmColInsert || cmd == qmColNumbers) && c.endCol < left)
        pad.assign(size_t(left - c.endCol), L' ');
      // Replaces the block for every command that gets here. Cut and delete have no pad or
      // content, so a line ending before the block stays as it was.
      s = s.substr(0, c.from) + pad + content + s.substr(c.to);
    }
  }
};

std::wstring ColRandomPiece(std::mt19937& rng, int longest) {
  static const wchar_t kChars[] = L"abcxyz \t.";
  std::wstring s;
  const int n = int(rng() % unsigned(longest + 1));
  for (int i = 0; i < n; ++i) s += kChars[rng() % 9];
  return s;
}

TEST(ViewColDiff, RandomBlocksAgainstTheModel) {
  for (unsigned seed : {11u, 12u, 13u}) {
    SCOPED_TRACE(seed);
    // The generator's sequence is fixed by the standard and reduced with plain remainders, not
    // library distributions, so a failing seed and step can be repeated.
    std::mt19937 rng(seed);
    ColModel model;
    for (int i = 0; i < 1000; ++i) model.lines.push_back(ColRandomPiece(rng, i % 7 == 0 ? 60 : 25));
    model.lines.back() += L"end";
    const std::string original = model.Bytes();
    ColFixture f(original, ColFileKind::LF, 3000);
    qmViewTypeSettings tabs;
    tabs.tabStops = {kColDiffTab};
    f.Core().ApplyTypeSettingsOnPane(0, tabs);
    f.col->chunkBytes = 2500;
    int changes = 0;
    for (int step = 0; step < 40; ++step) {
      const int kinds[] = {qmColCut, qmColCopy, qmColDelete, qmColPaste, qmColInsert, qmColNumbers};
      const int cmd = kinds[rng() % 6];
      const long long lineCount = static_cast<long long>(model.lines.size());
      long long l1 = static_cast<long long>(rng() % unsigned(lineCount));
      if (step % 10 == 9) l1 = std::max(0LL, lineCount - 2);  // near the end: paste runs past it
      const long long l2 = std::min(lineCount - 1, l1 + static_cast<long long>(rng() % 60));
      const long long left = rng() % 30;
      // Cut and copy get a block at least one column wide. The others often get an empty one,
      // which makes paste, insert and numbers a pure insertion at left.
      const long long right = cmd == qmColDelete || cmd == qmColInsert || cmd == qmColNumbers || cmd == qmColPaste
                                  ? left + (rng() % 3 == 0 ? 0 : rng() % 6)
                                  : left + 1 + rng() % 10;
      std::vector<std::wstring> text;
      std::wstring joined;
      const int pieces = cmd == qmColPaste ? 1 + int(rng() % 5) : 1;
      for (int k = 0; k < pieces; ++k) {
        text.push_back(ColRandomPiece(rng, 6));
        joined += (k ? L"\n" : L"") + text.back();
      }
      // A text ending in a line break has no empty line after it.
      if (text.size() > 1 && text.back().empty()) text.pop_back();
      // A one-line text at the very end of the file takes another path (the selection).
      if ((cmd == qmColPaste || cmd == qmColInsert) && pieces == 1 && l1 == lineCount - 1 &&
          model.lines.back().empty())
        continue;
      // Ranges from -20 to 179, so signs and changes in the number of digits occur.
      const long long first = static_cast<long long>(rng() % 200) - 20;
      // The model knows one numbering only, rising by one with spaces in front; these settings
      // must match it.
      qmColumnNumbers numbers{first, 1, false, true, L"                    "};
      SCOPED_TRACE("step " + std::to_string(step) + " cmd " + std::to_string(cmd) + " lines " + std::to_string(l1) +
                   "-" + std::to_string(l2) + " columns " + std::to_string(left) + "-" + std::to_string(right));
      const std::string before = model.Bytes();
      model.Apply(cmd, l1, l2, left, right, text, first);
      f.SelectBlock(l1, l2, left, right);
      const bool changed = f.col->CutCopyPasteColumn(cmd, f.LineStart(l1), f.LineStart(l2), left, right,
                                                      joined.c_str(), false, &numbers);
      const std::string after = model.Bytes();
      const std::string saved = f.Saved();
      if (saved != after) {
        // Compares only the common length, so if one text is the start of the other, the
        // difference is reported at the shorter one's end.
        const size_t at = static_cast<size_t>(
            std::mismatch(saved.begin(), saved.begin() + std::ptrdiff_t(std::min(saved.size(), after.size())), after.begin())
                .first -
            saved.begin());
        const size_t from = at > 40 ? at - 40 : 0;
        FAIL() << "first difference at byte " << at << ": saved \"" << saved.substr(from, 80) << "\" model \""
               << after.substr(from, 80) << "\"";
      }
      // The command must report a change exactly when the bytes differ; a delete beyond the end of
      // every line has to return false.
      ASSERT_EQ(changed, after != before);
      if (changed) ++changes;
      if (cmd == qmColCut || cmd == qmColCopy) {
        // Checked only after cut and copy, because the model empties its clip on every command.
        ASSERT_EQ(f.colHost.clipboard, model.clip);
      }
    }
    // Guards against a run in which hardly any command did something, which would prove little.
    EXPECT_GT(changes, 10);
    while (f.doc.undoPos > 0) f.doc.RestoreUndo(f.Undo());
    EXPECT_EQ(f.Saved(), original);
  }
}

}  // namespace
