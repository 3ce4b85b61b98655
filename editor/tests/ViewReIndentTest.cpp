// Re-indent and XML to line terminators through a real document and view: the refusals, the
// caret and the selection, one undo step (the XML breaks and the re-indent together), a failed
// write leaving the file as it was, files of more than two chunks against the per-line functions,
// and real C headers and XML from the system.
#include <gtest/gtest.h>

#include <wx/filename.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "ReIndentTestLanguages.h"
#include "ViewEditFakes.h"
#include "qmReIndentLines.h"

using qmtest::MakeTempDir;

namespace {

bool ReIndentViewShell(const std::string& command) { return std::system(command.c_str()) == 0; }

std::wstring ReIndentViewWide(const std::string& utf8) { return wxString::FromUTF8(utf8).ToStdWstring(); }
std::string ReIndentViewUtf8(const std::wstring& w) { return wxString(w).utf8_string(); }

// Every line with its leading blanks removed, the lines joined without their ends.
std::string ReIndentViewInk(const std::string& text, bool joinLines) {
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (!joinLines) out += c;
      lineStart = true;
      continue;
    }
    if (lineStart && (c == ' ' || c == '\t')) continue;
    lineStart = false;
    out += c;
  }
  return out;
}

// The per-line functions over a whole text with LF ends: the re-indent with a language, or the
// XML break.
std::wstring ReIndentViewPure(const std::wstring& text, long long lang, long long width, bool spaces) {
  LS ls;
  ls.language = int(lang);
  const std::vector<long long> stops{4};
  qmReIndenter indenter(width, spaces, [&](const wchar_t* t, long long n, bool& in, bool& un) {
    qmCheckIndentsReformat(t, n, in, un, ls, lang, stops);
  });
  std::vector<wchar_t> out;
  std::vector<qmTextRun> runs;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(L'\n', at);
    if (end == std::wstring::npos) end = text.size();
    indenter.Line(text.data() + at, (long long)(end - at), out, runs);
    if (end < text.size()) out.push_back(L'\n');
    at = end + 1;
  }
  return std::wstring(out.begin(), out.end());
}

std::wstring XmlViewPure(const std::wstring& line) {
  std::vector<wchar_t> out;
  std::vector<qmTextRun> runs;
  qmXmlBreakLine(line.data(), (long long)line.size(), L"\n", false, qmXmlControlExtent(), out, runs);
  return std::wstring(out.begin(), out.end());
}

// A seeded XML line of more than 2.3 million characters: elements with an attribute and text,
// empty elements, comments and paragraphs; with `longTexts` also elements whose text is longer
// than the gap up to which a conversion joins undo entries.
std::string XmlViewLongLine(unsigned seed, bool longTexts) {
  std::mt19937 rng(seed);
  std::string text = "<?xml version=\"1.0\"?><root>";
  while (text.size() < 2300000) {
    switch (rng() % (longTexts ? 5 : 4)) {
      case 0: text += "<e k=\"" + std::to_string(rng()) + "\">value " + std::to_string(rng() % 1000) + "</e>"; break;
      case 1: text += "  <empty/>"; break;
      case 2: text += "<!-- c " + std::to_string(rng()) + " -->"; break;
      case 3:
        if (longTexts) {
          text += "<t>" + std::string(30 + rng() % 30, 'w') + "</t>";
          break;
        }
        [[fallthrough]];
      default: text += "<p>text <b>in</b> line</p>";
    }
  }
  return text + "</root>";
}

class ViewReIndent : public ::testing::Test {
 protected:
  std::string dir = MakeTempDir("view-reindent");
  std::string path;
  int files = 0;

  // Opens UTF-8 bytes (converted by iconv when another encoding is named) with a language
  // (none: not highlighted), tab stops of 4 and the indent settings.
  bool OpenIn(EditFixture& f, const std::string& bytes, const char* language, bool spaces = false,
              long long indent = 4, qmFileEOL eol = qmEOL_LF, const char* iconvName = nullptr,
              qmFileEncoding encoding = qmENCODING_UTF8) {
    path = dir + "/f" + std::to_string(files++);
    qmtest::WriteFile(path, bytes);
    if (iconvName) {
      qmtest::WriteFile(path + ".utf8", bytes);
      if (!ReIndentViewShell("iconv -f UTF-8 -t " + std::string(iconvName) + " '" + path + ".utf8' > '" + path + "'"))
        return false;
    }
    if (!f.Open(path, encoding, 0, eol)) return false;
    const long long lang = language ? ReIndentTestLanguage(language) : -1;
    f.Host().highlighted = lang >= 0;
    f.Host().syntaxType = lang;
    qmViewTypeSettings settings;
    settings.tabStops = {4};
    settings.useSpaces = spaces;
    settings.indentSpaces = indent;
    f.Core().ApplyTypeSettingsOnPane(0, settings);
    return true;
  }
  std::string Saved(EditFixture& f) {
    f.Host().UpdateFile();
    return qmtest::ReadFile(path);
  }
};

TEST_F(ViewReIndent, WholeFileIsOneUndoStepAndTheCaretStaysAtItsPosition) {
  EditFixture f;
  const std::string text = "int f() {\n  int x;\n\t\tif (x) {\ny();\n   }\n}\n";
  ASSERT_TRUE(OpenIn(f, text, "C/C++"));
  qmViewCore& core = f.Core();
  core.SetSelectPosOnPane(0, 12, 12, true, false, false, true, true);
  const long long undoBefore = f.doc.undoEnd;
  EXPECT_TRUE(core.ReIndentFile(false));
  EXPECT_EQ(Saved(f), "int f() {\n\tint x;\n\tif (x) {\n\t\ty();\n\t}\n}\n");
  EXPECT_EQ(core.GetFileCurPosOnPane(0, 0), 12);
  EXPECT_FALSE(core.IsSelectionActiveOnPane(0, 0));
  EXPECT_GT(f.doc.undoEnd, undoBefore);
  f.doc.RestoreUndo(f.Undo());
  EXPECT_EQ(Saved(f), text);
  // Already right: it runs, and the lines with white space are still recorded.
  EXPECT_TRUE(core.ReIndentFile(false));
  const long long undoRight = f.doc.undoEnd;
  EXPECT_TRUE(core.ReIndentFile(false));
  EXPECT_GT(f.doc.undoEnd, undoRight);
  EXPECT_EQ(Saved(f), "int f() {\n\tint x;\n\tif (x) {\n\t\ty();\n\t}\n}\n");
}

TEST_F(ViewReIndent, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    const char* language;
    bool readOnly, hex, selectionOnly;
  };
  const Case cases[] = {
      {"plain text", nullptr, false, false, false},
      {"read-only", "C/C++", true, false, false},
      {"hex mode", "C/C++", false, true, false},
      {"selection asked, none active", "C/C++", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditFixture f;
    const std::string text = "f() {\nx;\n}\n";
    ASSERT_TRUE(OpenIn(f, text, c.language));
    if (c.readOnly) {
      f.doc.SetDiskFileName(wxString::FromUTF8(path));
      f.doc.SetReadOnly(true, false);
    }
    f.Core().Data(0).hexMode = c.hex;
    const long long undoBefore = f.doc.undoEnd;
    EXPECT_FALSE(f.Core().ReIndentFile(c.selectionOnly));
    EXPECT_EQ(qmtest::ReadFile(path), text);
    EXPECT_EQ(f.doc.undoEnd, undoBefore);
    EXPECT_TRUE(f.Host().errors.empty());
  }
}

TEST_F(ViewReIndent, SelectionStartingOnANestedLineStartsAtDepthZero) {
  EditFixture f;
  const std::string text = "f() {\n    if (a) {\n        b();\n        c();\n    }\n}\n";
  ASSERT_TRUE(OpenIn(f, text, "C/C++", true, 2));
  qmViewCore& core = f.Core();
  // From inside "if (a) {" to the start of "    }".
  const long long from = 8, to = (long long)text.find("    }");
  core.SetSelectPosOnPane(0, from, to, true, false, false, true, true);
  EXPECT_TRUE(core.ReIndentFile(true));
  const std::string want = "f() {\nif (a) {\n  b();\n  c();\n    }\n}\n";
  EXPECT_EQ(Saved(f), want);
  EXPECT_TRUE(core.IsSelectionActiveOnPane(0, 0));
  EXPECT_EQ(core.GetFileSelEndPosOnPane(0, 0), (long long)want.find("    }"));
  f.doc.RestoreUndo(f.Undo());
  EXPECT_EQ(Saved(f), text);
  EXPECT_EQ(core.GetFileSelStartPosOnPane(0, 0), from);
  EXPECT_EQ(core.GetFileSelEndPosOnPane(0, 0), to);
}

// C-like text of more than two chunks in UTF-16LE: the view gives what the per-line functions
// give for the same text.
TEST_F(ViewReIndent, FileOfSeveralChunksMatchesThePerLineFunctions) {
  std::mt19937 rng(17);
  std::string text;
  int depth = 0;
  while (text.size() < 2300000) {
    std::string lead(rng() % 9, rng() % 2 ? ' ' : '\t');
    switch (rng() % 7) {
      case 0: text += lead + "if (x" + std::to_string(rng() % 100) + ") {\n"; ++depth; break;
      case 1: if (depth > 0) { text += lead + "}\n"; --depth; } break;
      case 2: text += lead + "/* a { comment */ y();\n"; break;
      case 3: text += "\n"; break;
      case 4: text += lead + "} else {\n"; break;
      default: text += lead + "call(\"{\", " + std::to_string(rng()) + ");\n";
    }
  }
  EditFixture f;
  ASSERT_TRUE(OpenIn(f, text, "C/C++", true, 4, qmEOL_LF, "UTF-16LE", qmENCODING_UTF16LE));
  EXPECT_TRUE(f.Core().ReIndentFile(false));
  ASSERT_TRUE(ReIndentViewShell("iconv -f UTF-16LE -t UTF-8 '" + path + "' > '" + path + ".back'"));
  const std::wstring want = ReIndentViewPure(ReIndentViewWide(text), ReIndentTestLanguage("C/C++"), 4, true);
  EXPECT_TRUE(qmtest::ReadFile(path + ".back") == ReIndentViewUtf8(want)) << "differs from the per-line result";
}

// Headers of the C library: a second re-indent changes nothing, and only leading blanks change.
TEST_F(ViewReIndent, SystemCHeadersAreIdempotentAndKeepTheirText) {
  const char* headers[] = {"/usr/include/stdio.h", "/usr/include/stdlib.h", "/usr/include/string.h",
                           "/usr/include/pthread.h", "/usr/include/unistd.h", "/usr/include/signal.h",
                           "/usr/include/x86_64-linux-gnu/bits/stdio2.h", "/usr/include/wchar.h"};
  int seen = 0;
  for (const char* header : headers) {
    if (!wxFileExists(header)) continue;
    ++seen;
    SCOPED_TRACE(header);
    const std::string original = qmtest::ReadFile(header);
    for (bool spaces : {false, true}) {
      EditFixture f;
      ASSERT_TRUE(OpenIn(f, original, "C/C++", spaces, 2));
      EXPECT_TRUE(f.Core().ReIndentFile(false));
      const std::string once = Saved(f);
      EXPECT_TRUE(f.Core().ReIndentFile(false));
      EXPECT_TRUE(Saved(f) == once) << "the second re-indent changed the file";
      EXPECT_TRUE(ReIndentViewInk(once, false) == ReIndentViewInk(original, false)) << "more than blanks changed";
    }
  }
  if (seen == 0) GTEST_SKIP() << "no C library headers on this system";
}

TEST_F(ViewReIndent, XmlBreaksAndRestoresInOneUndoStep) {
  EditFixture f;
  const std::string text =
      "<?xml version=\"1.0\"?><root><x a=\"1\">text</x><!-- note --><y/></root>\n";
  ASSERT_TRUE(OpenIn(f, text, "XML", true, 2));
  f.Core().SetSelectPosOnPane(0, 30, 30, true, false, false, true, true);  // inside <x ...>
  const long long undoBefore = f.doc.undoPos;
  EXPECT_TRUE(f.Core().XmlFileConverterToLineTerminators());
  const std::string got = Saved(f);
  EXPECT_EQ(got, "<?xml version=\"1.0\"?>\n<root>\n  <x a=\"1\">text</x>\n  <!-- note -->\n  <y/>\n</root>\n");
  // The caret at the start of the line of its piece.
  EXPECT_EQ(f.Core().GetFileCurPosOnPane(0, 0), (long long)got.find("  <x"));
  f.doc.RestoreUndo(f.Undo());
  EXPECT_EQ(Saved(f), text);
  EXPECT_EQ(f.doc.undoPos, undoBefore) << "more than one undo step";
  f.doc.EditRedo(f.Undo());
  EXPECT_EQ(Saved(f), got);
}

TEST_F(ViewReIndent, XmlBreakTable) {
  struct Case {
    const char* name;
    std::string in;
    qmFileEOL eol;
    std::string want;
  };
  const Case cases[] = {
      {"spaces between tags start the next piece", "<a>  <b/>  </a>\n", qmEOL_LF, "<a>\n  <b/>\n  </a>\n"},
      {"text and a paragraph stay whole",
       "no tags here\n<p>Some <b>bold</b> text.</p>\n", qmEOL_LF, "no tags here\n<p>Some <b>bold</b> text.</p>\n"},
      {"an already broken file", "<a>\n\n  <b/>\n</a>", qmEOL_LF, "<a>\n\n  <b/>\n</a>"},
      {"CR LF inserted, an LF-only line left alone", "<a><b/></a>\r\n<c/><d/>\n<e/>\r\n", qmEOL_CRLF,
       "<a>\r\n<b/>\r\n</a>\r\n<c/>\r\n<d/>\n<e/>\r\n"},
      {"CR file", "<a><b/></a>\r", qmEOL_CR, "<a>\r<b/>\r</a>\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditFixture f;
    // Not highlighted: the breaks alone, without the re-indent.
    ASSERT_TRUE(OpenIn(f, c.in, nullptr, false, 4, c.eol));
    const long long undoBefore = f.doc.undoEnd;
    EXPECT_TRUE(f.Core().XmlFileConverterToLineTerminators());
    EXPECT_EQ(Saved(f), c.want);
    if (c.in == c.want) {
      EXPECT_EQ(f.doc.undoEnd, undoBefore);
      EXPECT_FALSE(f.doc.IsModified());
    } else {
      f.doc.RestoreUndo(f.Undo());
      EXPECT_EQ(Saved(f), c.in);
    }
  }
}

TEST_F(ViewReIndent, XmlFailedWriteLeavesTheFileAndNoUndoStep) {
  EditFixture f;
  std::string text;
  while (text.size() < 400000) text += "<item n=\"" + std::to_string(text.size()) + "\"><v>x</v></item>";
  text = "<list>" + text + "</list>\n";
  ASSERT_TRUE(OpenIn(f, text, "XML"));
  const long long undoBefore = f.doc.undoEnd;
  {
    FileSizeLimit limit(rlim_t(text.size() + 1000));
    ASSERT_TRUE(limit.ok());
    EXPECT_FALSE(f.Core().XmlFileConverterToLineTerminators());
  }
  EXPECT_TRUE(qmtest::ReadFile(path) == text);
  EXPECT_EQ(f.doc.undoEnd, undoBefore);
  ASSERT_EQ(f.Host().errors.size(), 1u);
  EXPECT_EQ(f.Host().errors[0], "Error converting to line terminators");
}

// One XML line of more than two chunks in UTF-16LE: broken where the per-line function breaks it.
TEST_F(ViewReIndent, XmlLineOfSeveralChunksMatchesThePerLineFunction) {
  const std::string text = XmlViewLongLine(5, false);
  EditFixture f;
  ASSERT_TRUE(OpenIn(f, text, nullptr, false, 4, qmEOL_LF, "UTF-16LE", qmENCODING_UTF16LE));
  EXPECT_TRUE(f.Core().XmlFileConverterToLineTerminators());
  ASSERT_TRUE(ReIndentViewShell("iconv -f UTF-16LE -t UTF-8 '" + path + "' > '" + path + ".back'"));
  const std::string want = ReIndentViewUtf8(XmlViewPure(ReIndentViewWide(text)));
  EXPECT_TRUE(qmtest::ReadFile(path + ".back") == want) << "differs from the per-line result";
  f.doc.RestoreUndo(f.Undo());
  ASSERT_TRUE(ReIndentViewShell("iconv -f UTF-16LE -t UTF-8 '" + path + "' > '" + path + ".undone'"));
  EXPECT_TRUE(qmtest::ReadFile(path + ".undone") == text);
}

// The view's positions as the history moves them: every size change it reports, in order.
class ReIndentRecordingUndo : public qmViewCoreUndo {
 public:
  using qmViewCoreUndo::qmViewCoreUndo;
  void SetPosDelta(long long pos, long long delta, int kind) override {
    deltas.push_back({pos, delta});
    qmViewCoreUndo::SetPosDelta(pos, delta, kind);
  }
  std::vector<std::pair<long long, long long>> deltas;
};

// The breaks of one XML line are recorded in entries that join the runs of the line where little
// text lies between them. Against the same conversion recording every run alone: the same file,
// change marks (stamps and saved states, with a saved and an unsaved mark made before), caret and
// top line after the conversion, undo and redo, and undo and redo again after a save; the history
// is smaller. The conversion tells the view the same position changes; a playback tells it one
// for each entry, whose first, sum and last reach (where the navigation history's entry goes)
// are those of the runs. The rows take a line of more than two chunks with texts longer and
// shorter than the join gap between the tags, UTF-16 (texts held in the history, not in the kept
// file), CR LF lines of one piece between broken ones, a caret on a break and inside a piece, and
// a selection.
TEST_F(ViewReIndent, XmlRunsJoinedIntoEntriesPlayBackAsRecordedAlone) {
  const std::string longLine = XmlViewLongLine(9, true) + "\n";
  std::string lines;
  for (int i = 0; i < 300; ++i)
    lines += i % 3 == 0 ? "<one n=\"" + std::to_string(i) + "\"/>\r\n" : "<a><b>" + std::to_string(i) + "</b><c/></a>\r\n";
  struct Row {
    const char* name;
    const std::string* text;
    qmFileEOL eol;
    const char* iconvName;
    qmFileEncoding encoding;
    const char* language;
    long long caret;    // -1: the selection below
    long long selFrom, selTo;
    bool muchSmaller;  // the history under a quarter of the runs' alone (the breaks alone)
  } const rows[] = {
      {"long line, caret inside a piece", &longLine, qmEOL_LF, nullptr, qmENCODING_UTF8, "XML",
       (long long)longLine.size() / 3, 0, 0, false},
      {"long line, caret on a break, breaks alone", &longLine, qmEOL_LF, nullptr, qmENCODING_UTF8, nullptr,
       (long long)longLine.find("><", longLine.size() / 2) + 1, 0, 0, true},
      {"UTF-16", &longLine, qmEOL_LF, "UTF-16LE", qmENCODING_UTF16LE, "XML", 0, 0, 0, false},
      {"CR LF lines, selection", &lines, qmEOL_CRLF, nullptr, qmENCODING_UTF8, "XML", -1, 700, 4000, false},
  };
  using Chunks = std::vector<LCIChunk>;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EditFixture alone, joined;
    std::string files[2];
    ReIndentRecordingUndo* views[2] = {};
    int k = 0;
    for (EditFixture* f : {&alone, &joined}) {
      ASSERT_TRUE(OpenIn(*f, *row.text, row.language, true, 2, row.eol, row.iconvName, row.encoding));
      files[k] = path;
      auto view = std::make_unique<ReIndentRecordingUndo>(f->Core());
      views[k++] = view.get();
      f->views[0]->undo = std::move(view);
      f->Core().joinRunEntries = f == &joined;
      // A saved mark on the first line and an unsaved one further on.
      ASSERT_TRUE(f->Core().ReplaceSelectOnPane(0, L"\n", 1, false, false, false, 0, 0, false, 0, false));
      f->doc.LCISave();
      ASSERT_TRUE(f->Core().ReplaceSelectOnPane(0, L"<z/>", 4, false, false, false, 200, 200, false, 0, false));
      if (row.caret >= 0)
        f->Core().SetSelectPosOnPane(0, row.caret, row.caret, true, false, false, true, true);
      else
        f->Core().SetSelectPosOnPane(0, row.selFrom, row.selTo, true, false, false, true, true);
    }
    auto bytes = [&](int i) {
      (i == 0 ? alone : joined).Host().UpdateFile();
      return qmtest::ReadFile(files[i]);
    };
    auto marks = [](EditFixture& f) {
      const auto& list = f.doc.LCIChunks();
      return Chunks(list.begin(), list.end());
    };
    auto same = [&](const char* when, bool playback = true) {
      SCOPED_TRACE(when);
      EXPECT_TRUE(bytes(0) == bytes(1)) << "the files differ";
      EXPECT_TRUE(marks(alone) == marks(joined)) << "the change marks differ";
      EXPECT_EQ(alone.Core().GetFileCurPosOnPane(0, 0), joined.Core().GetFileCurPosOnPane(0, 0));
      EXPECT_EQ(alone.Core().GetFileSelStartPosOnPane(0, 0), joined.Core().GetFileSelStartPosOnPane(0, 0));
      EXPECT_EQ(alone.Core().FileFirstVisLinePosOnPane(0), joined.Core().FileFirstVisLinePosOnPane(0));
      if (playback) {
        auto reach = [](const std::pair<long long, long long>& d) { return std::max(d.first, d.first + d.second); };
        auto sum = [](const std::vector<std::pair<long long, long long>>& all) {
          long long total = 0;
          for (const auto& d : all) total += d.second;
          return total;
        };
        const auto &a = views[0]->deltas, &b = views[1]->deltas;
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(b.empty());
        EXPECT_LE(b.size(), a.size());
        EXPECT_TRUE(a.front() == b.front());
        EXPECT_EQ(reach(a.back()), reach(b.back()));
        EXPECT_EQ(sum(a), sum(b));
      } else {
        EXPECT_TRUE(views[0]->deltas == views[1]->deltas) << "the view was told other changes";
      }
      views[0]->deltas.clear();
      views[1]->deltas.clear();
    };
    const std::string before = bytes(0);
    for (EditFixture* f : {&alone, &joined}) EXPECT_TRUE(f->Core().XmlFileConverterToLineTerminators());
    EXPECT_NE(bytes(0), before);
    same("converted", false);
    const size_t aloneSize = alone.doc.TakeHistory().newTexts.size(), joinedSize = joined.doc.TakeHistory().newTexts.size();
    EXPECT_LT(joinedSize, aloneSize);
    if (row.muchSmaller) {
      EXPECT_LT(joinedSize * 4, aloneSize);
    }
    const std::string converted = bytes(0);
    for (EditFixture* f : {&alone, &joined}) f->doc.RestoreUndo(f->Undo());
    EXPECT_TRUE(bytes(1) == before);
    same("undone");
    for (EditFixture* f : {&alone, &joined}) f->doc.EditRedo(f->Undo());
    EXPECT_TRUE(bytes(1) == converted);
    same("redone");
    for (EditFixture* f : {&alone, &joined}) {
      f->doc.LCISave();
      f->doc.RestoreUndo(f->Undo());
    }
    EXPECT_TRUE(bytes(1) == before);
    same("undone after a save");
    for (EditFixture* f : {&alone, &joined}) f->doc.EditRedo(f->Undo());
    EXPECT_TRUE(bytes(1) == converted);
    same("redone after a save");
  }
}

// The MIME database's XML on few lines: still well-formed after the conversion, and nothing but
// line ends and leading blanks changed.
TEST_F(ViewReIndent, SystemMimeXmlStaysWellFormed) {
  const std::string source = "/usr/share/mime/packages/freedesktop.org.xml";
  if (!wxFileExists(source)) GTEST_SKIP() << "no shared-mime-info XML on this system";
  const std::string few = dir + "/few.xml";
  ASSERT_TRUE(ReIndentViewShell("xmllint --noblanks '" + source + "' > '" + few + "'"));
  const std::string input = qmtest::ReadFile(few);
  EditFixture f;
  ASSERT_TRUE(OpenIn(f, input, "XML", true, 2));
  EXPECT_TRUE(f.Core().XmlFileConverterToLineTerminators());
  const std::string result = Saved(f);
  EXPECT_GT(std::count(result.begin(), result.end(), '\n'), std::count(input.begin(), input.end(), '\n') + 1000);
  EXPECT_TRUE(ReIndentViewShell("xmllint --noout '" + path + "'"));
  EXPECT_TRUE(ReIndentViewInk(result, true) == ReIndentViewInk(input, true))
      << "more than line ends and blanks changed";
}

}  // namespace
