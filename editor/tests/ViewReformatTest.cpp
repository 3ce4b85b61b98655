// The reformat through a real document and view: the range by caret and selection, one undo step,
// and a UTF-16LE file whose selection spans more than two chunks giving the pure function's
// result, restored byte for byte by one undo, with the same line at the top.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Abortable.h"
#include "UnicodeConverter.h"
#include "ViewEditFakes.h"
#include "qmReformat.h"
#include "qmUndoMemory.h"

namespace {

class ViewReformat : public ::testing::Test {
 protected:
  std::string dir = qmtest::MakeTempDir("view-reformat");
  std::string path;
  std::unique_ptr<EditFixture> fx;
  int files = 0;

  bool Open(const std::string& bytes, qmFileEncoding encoding = qmENCODING_UTF8) {
    path = dir + "/f" + std::to_string(files++);
    qmtest::WriteFile(path, bytes);
    fx = std::make_unique<EditFixture>();
    return fx->Open(path, encoding, 0, qmEOL_LF);
  }
  qmViewCore& Core() { return fx->Core(); }
  static PARAGRAPHSETTINGS Margin(int right) {
    PARAGRAPHSETTINGS s;
    s.rightMargin = right;
    return s;
  }
};

TEST_F(ViewReformat, RangeByCaretAndSelection) {
  const std::string text = "aaa bbb\nccc ddd\n\nee ff\ngg hh\n\n\nii jj\nkk\n";
  const struct {
    const char* name;
    long long selStart, selEnd;  // equal: the caret
    std::string want;
  } cases[] = {
      {"caret in the first paragraph", 2, 2, "aaa bbb ccc ddd\n\nee ff\ngg hh\n\n\nii jj\nkk\n"},
      {"caret on the blank line below a paragraph", 16, 16, "aaa bbb ccc ddd\n\nee ff\ngg hh\n\n\nii jj\nkk\n"},
      {"caret on a blank line below a blank line", 30, 30, text},
      {"caret on the last line", 38, 38, "aaa bbb\nccc ddd\n\nee ff\ngg hh\n\n\nii jj kk\n"},
      // The line the selection ends in part-way is not reformatted.
      {"selection ending mid-line", 0, 25, "aaa bbb ccc ddd\n\nee ff\ngg hh\n\n\nii jj\nkk\n"},
      {"selection ending at a line start", 17, 29, "aaa bbb\nccc ddd\n\nee ff gg hh\n\n\nii jj\nkk\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open(text));
    const long long undo = fx->doc.undoEnd;
    Core().SetSelectPosOnPane(0, c.selStart, c.selEnd, true, false, false, true, true);
    EXPECT_TRUE(Core().ReformatParagraphWith(Margin(20), true));
    fx->Host().UpdateFile();
    EXPECT_EQ(qmtest::ReadFile(path), c.want);
    if (c.want == text) {
      EXPECT_EQ(fx->doc.undoEnd, undo) << "nothing changed, yet an undo step";
    } else {
      fx->doc.RestoreUndo(fx->Undo());
      fx->Host().UpdateFile();
      EXPECT_EQ(qmtest::ReadFile(path), text);
    }
  }
}

TEST_F(ViewReformat, RefusedInHexModeAndReadOnly) {
  ASSERT_TRUE(Open("aaa\nbbb\n"));
  Core().Data(0).hexMode = true;
  EXPECT_FALSE(Core().ReformatParagraphWith(Margin(20), true));
  Core().Data(0).hexMode = false;
  fx->doc.SetDiskFileName(wxString::FromUTF8(path));
  fx->doc.SetReadOnly(true, false);
  EXPECT_FALSE(Core().ReformatParagraphWith(Margin(20), true));
  EXPECT_EQ(qmtest::ReadFile(path), "aaa\nbbb\n");
}

TEST_F(ViewReformat, Utf16SelectionOfSeveralChunksMatchesThePureFunction) {
  std::mt19937 rng(114);
  std::wstring text;
  while (text.size() < 2300000) {
    for (int l = 1 + int(rng() % 6); l > 0; --l) {
      for (int w = 1 + int(rng() % 14); w > 0; --w) {
        text += std::wstring(1 + rng() % 9, wchar_t(L'a' + rng() % 26));
        if (rng() % 20 == 0) text += L"\u00e9";
        if (w > 1) text += L' ';
      }
      text += L'\n';
    }
    text += L'\n';
  }
  // UTF-16LE without a byte-order mark.
  std::string bytes;
  for (wchar_t c : text) {
    bytes += char(c & 0xFF);
    bytes += char((c >> 8) & 0xFF);
  }
  ASSERT_TRUE(Open(bytes, qmENCODING_UTF16LE));
  qmViewCore& core = Core();
  // From the start of line 5 to the start of a line near the end.
  const long long firstLine = 5;
  long long lines = 0;
  for (wchar_t c : text) lines += c == L'\n';
  const long long lastLine = lines - 7;
  const long long from = core.GetOffsetOfLineOnPane(0, firstLine), to = core.GetOffsetOfLineOnPane(0, lastLine);
  ASSERT_GT(to - from, 2 * 2048000LL);
  core.NewFilePosOnPane(0, core.GetOffsetOfLineOnPane(0, 3), qmScreenTop, true, false, 0);
  const long long topLine = core.GetLineFromFilePosOnPane(0, core.FileFirstVisLinePosOnPane(0), false);
  core.SetSelectPosOnPane(0, from, to, true, false, false, true, true);

  PARAGRAPHSETTINGS settings = Margin(60);
  settings.alignment = qmREFORMAT_FILL;
  EXPECT_TRUE(core.ReformatParagraphWith(settings, true));

  // The pure function on the same text.
  const std::wstring range = text.substr(size_t(from / 2), size_t((to - from) / 2));
  qmReformatRules rules;
  rules.eolType = 1;
  rules.tabStops = {4};
  std::vector<wchar_t> out;
  qmReformatText(range.data(), (long long)range.size(), settings, rules, out);
  const std::wstring want = text.substr(0, size_t(from / 2)) + std::wstring(out.begin(), out.end()) +
                            text.substr(size_t(to / 2));
  std::string wantBytes;
  for (wchar_t c : want) {
    wantBytes += char(c & 0xFF);
    wantBytes += char((c >> 8) & 0xFF);
  }
  fx->Host().UpdateFile();
  EXPECT_TRUE(qmtest::ReadFile(path) == wantBytes) << "the view's reformat differs from the pure function's";
  EXPECT_EQ(core.GetLineFromFilePosOnPane(0, core.FileFirstVisLinePosOnPane(0), false), topLine);
  fx->doc.RestoreUndo(fx->Undo());
  fx->Host().UpdateFile();
  EXPECT_TRUE(qmtest::ReadFile(path) == bytes) << "one undo did not restore the file";
}

// The reformat's undo step takes the text it read as the replaced text; the history, the change
// marks' data included, equals the one made by reading the range again, after the reformat and
// after each undo and redo, in the segment and through the file over more than one chunk, over
// Latin-1 letters (kept at a byte a character) and wider ones (kept wide).
TEST_F(ViewReformat, UndoStepOfTheReadTextEqualsThatOfTheRangeReadAgain) {
  auto prose = [](size_t size, const std::wstring& extra) {
    std::mt19937 rng(7);
    std::wstring text;
    while (text.size() < size) {
      for (int l = 1 + int(rng() % 5); l > 0; --l) {
        for (int w = 1 + int(rng() % 12); w > 0; --w) {
          text += std::wstring(1 + rng() % 8, wchar_t(L'a' + rng() % 26));
          if (rng() % 7 == 0) text += L"\u00e9\u00ff";
          if (!extra.empty() && rng() % 40 == 0) text += extra;
          if (w > 1) text += rng() % 9 == 0 ? L"\t" : L" ";
        }
        text += L'\n';
      }
      text += L'\n';
    }
    return text;
  };
  auto utf16 = [](const std::wstring& text) {
    std::string bytes;
    for (wchar_t c : text) {
      bytes += char(c & 0xFF);
      bytes += char((c >> 8) & 0xFF);
    }
    return bytes;
  };
  auto utf8 = [](const std::wstring& text) {
    std::string bytes;
    EXPECT_TRUE(EncodeUtf8Direct(text.data(), text.size(), bytes));
    return bytes;
  };
  const std::wstring latin = prose(3000, L""), wider = prose(3000, L"\u0416\u4e2d"),
                     latinLong = prose(2600000, L""), widerLong = prose(2600000, L"\u0416\u4e2d\U0001F600");
  // Past the length whose history room is taken and faulted in while the reformat runs.
  const size_t pastFaultIn = kUndoFaultAheadMin / sizeof(wchar_t) + 100000;
  const std::wstring latinPast = prose(pastFaultIn, L""), widerPast = prose(pastFaultIn, L"\u0416");
  const struct {
    const char* name;
    std::string bytes;
    qmFileEncoding encoding;
    bool wholeFile;  // the whole file selected; else the caret's paragraph
  } cases[] = {
      {"Latin-1 letters, UTF-8, caret", utf8(latin), qmENCODING_UTF8, false},
      {"Latin-1 letters, UTF-8, all", utf8(latin), qmENCODING_UTF8, true},
      {"wider letters, UTF-8, all", utf8(wider), qmENCODING_UTF8, true},
      {"wider letters, UTF-16LE, all", utf16(wider), qmENCODING_UTF16LE, true},
      {"Latin-1 letters over chunks, UTF-8", utf8(latinLong), qmENCODING_UTF8, true},
      {"wider letters over chunks, UTF-8", utf8(widerLong), qmENCODING_UTF8, true},
      {"Latin-1 letters over chunks, UTF-16LE", utf16(latinLong), qmENCODING_UTF16LE, true},
      {"Latin-1 letters past the history's fault-in, UTF-8", utf8(latinPast), qmENCODING_UTF8, true},
      {"wider letters past the history's fault-in, UTF-8", utf8(widerPast), qmENCODING_UTF8, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<EditFixture> forms[2];
    std::string paths[2];
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(Open(c.bytes, c.encoding));
      paths[i] = path;
      forms[i] = std::move(fx);
      forms[i]->doc.takeGivenOldText = i == 0;
      qmViewCore& core = forms[i]->Core();
      // The second form takes the undo step's line facts from the line index as well.
      core.lineFactsFromText = i == 0;
      if (c.wholeFile)
        core.SetSelectPosOnPane(0, 0, core.GetFileSizeOnPane(0), true, false, false, true, true);
      else
        core.SetSelectPosOnPane(0, 40, 40, true, false, false, true, true);
      EXPECT_TRUE(core.ReformatParagraphWith(Margin(30), true));
    }
    auto same = [&](const char* when) {
      EXPECT_TRUE(forms[0]->doc.TakeHistory() == forms[1]->doc.TakeHistory()) << when;
      for (auto& f : forms) f->Host().UpdateFile();
      EXPECT_TRUE(qmtest::ReadFile(paths[0]) == qmtest::ReadFile(paths[1])) << when;
    };
    same("reformat");
    EXPECT_FALSE(qmtest::ReadFile(paths[0]) == c.bytes) << "nothing was reformatted";
    for (int round = 0; round < 2; ++round) {
      for (auto& f : forms) f->doc.RestoreUndo(f->Undo());
      same("undo");
      EXPECT_TRUE(qmtest::ReadFile(paths[0]) == c.bytes);
      for (auto& f : forms) f->doc.EditRedo(f->Undo());
      same("redo");
    }
  }
}

// Cancel asked for at the first progress report of a range beyond 50 MB.
using ReformatTestCancel = ConversionTestCancel;

// A range beyond 50 MB reports its reading; a cancel then leaves the file and the undo history as
// they were.
TEST_F(ViewReformat, CancelOfALargeRangeChangesNothing) {
  std::string paragraph;
  for (int l = 0; l < 6; ++l) paragraph += "some words on a line that the reformat would join\n";
  paragraph += "\n";
  std::string text;
  text.reserve(52u << 20);
  while (text.size() < (51u << 20)) text += paragraph;
  ASSERT_TRUE(Open(text));
  const long long undo = fx->doc.undoEnd;
  Core().SetSelectPosOnPane(0, 0, (long long)text.size(), true, false, false, true, true);
  ReformatTestCancel cancel;
  qmConversionControl control;
  control.abortable = &cancel;
  control.progress = &cancel;
  EXPECT_FALSE(Core().ReformatParagraphWith(Margin(80), true, control));
  EXPECT_GE(cancel.reports, 1);
  EXPECT_EQ(fx->doc.undoEnd, undo);
  EXPECT_FALSE(fx->doc.IsModified());
  EXPECT_TRUE(qmtest::ReadFile(path) == text);
}

}  // namespace
