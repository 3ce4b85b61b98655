// Loading sides into UTF-8 line tables and writing them back in their encoding.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "EngineTestHelpers.h"

using Engine = enginetest::EngineRun;

namespace {
struct Loaded {
  std::vector<std::string> texts;
  std::vector<int> flags;
  std::vector<uint64_t> tabs;
  bool bom = false;
};

Loaded Load(const std::string& bytes, int code) {
  twBasicSession s;
  std::string p = qmtest::MakeTempDir("u8") + "/f";
  qmtest::WriteFile(p, bytes);
  CTextFile f(&s, 1, p, 1);
  f.SetFormatCode(code);
  CMainTextWrapper w(&s);
  w.CreateWrapper(0, 0);
  Loaded out;
  EXPECT_EQ(w.UTF8_Convertor(0, &f), 0);
  for (int l = 1; l <= w.GetRealCount(0); ++l) {
    LineTableItem* e = w.GetLineDataUsingIndex(0, l);
    out.texts.push_back(std::string(e->Text(), e->length));
    out.flags.push_back(e->flags);
    out.tabs.push_back(e->tabs);
  }
  out.bom = w.GetModel()->GetBOM(0);
  return out;
}

// Loads of two files (bytes and format code each) give the same lines, line ends and tab counts.
void ExpectSameLines(const std::string& a, int codeA, const std::string& b, int codeB, int round) {
  const Loaded x = Load(a, codeA);
  const Loaded y = Load(b, codeB);
  EXPECT_EQ(x.texts, y.texts) << round << " codes " << codeA << "/" << codeB;
  EXPECT_EQ(x.flags, y.flags) << round << " codes " << codeA << "/" << codeB;
  EXPECT_EQ(x.tabs, y.tabs) << round << " codes " << codeA << "/" << codeB;
}

// The UTF-8 form of a code point (a lone surrogate in its three-byte form).
void AppendUtf8(uint32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 units as bytes in either order, and the UTF-8 lines the UTF-16 path makes of them
// (pairs combined, each U+FEFF dropped, a lone surrogate in its three-byte form).
void Utf16Forms(const std::vector<uint16_t>& units, std::string& le, std::string& be, std::string& utf8) {
  for (const uint16_t u : units) {
    le += static_cast<char>(u & 0xFF);
    le += static_cast<char>(u >> 8);
    be += static_cast<char>(u >> 8);
    be += static_cast<char>(u & 0xFF);
  }
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    if (c != 0xFEFF) AppendUtf8(c, utf8);
  }
}

std::string WrittenFile(const std::string& bytes) {
  const std::string p = qmtest::MakeTempDir("u8n") + "/f";
  qmtest::WriteFile(p, bytes);
  return p;
}

// UTF-8 bytes loaded as file `side` (1 or 2) into a slot of a new model, three-way when asked.
struct LoadedModel {
  LoadedModel(const std::string& bytes, int side, int slot, int threeWay)
      : file(&session, side, WrittenFile(bytes), 1), wrapper(&session) {
    file.SetFormatCode(3);
    wrapper.CreateWrapper(threeWay, 0);
    loaded = wrapper.UTF8_Convertor(slot, &file);
    model = wrapper.GetModel();
  }
  twBasicSession session;
  CTextFile file;
  CMainTextWrapper wrapper;
  int loaded = -1;
  CText3ModeResultWrapper* model = nullptr;
};

// Three lines as file 2 of a three-way model, its second view made from its first.
struct SecondFileViews : LoadedModel {
  SecondFileViews() : LoadedModel("one\ntwo\nthree\n", 2, 1, 1) {
    cloned = loaded == 0 ? model->CloneData(1, 2, 0, nullptr) : 0;
  }
  int cloned = 0;
};

// The lines of a slot, each followed by "|": as the panes show them ("*" after an edited text)
// or, with fileText, as the file has them; "?" for a line without a text.
std::string SlotLines(CText3ModeResultWrapper* m, int slot, bool fileText) {
  std::string all;
  for (int64_t l = 1; l <= m->GetRealCount(slot); ++l) {
    const LineTableItem* e = m->GetLineDataUsingIndex(slot, l);
    const char* t = nullptr;
    uint64_t n = 0;
    const bool edited = e && twLineTextOf(*e, fileText, t, n);
    all += (t ? std::string(t, n) : "?") + (edited ? "*|" : "|");
  }
  return all;
}
}  // namespace

// A side large enough to have its pages made present ahead by a worker holds no page of its
// table past its last entry once loaded (the worker asks for entries well ahead of the lines),
// for sides ending inside their second chunk and just past a chunk's first page.
TEST(Utf8WorkingCopy, ALoadedSideHoldsNoEntryPagesPastItsLastLine) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t chunk = size_t(1) << twLineTable::kChunkShift;
  for (const size_t lines : {size_t(60000), 2 * chunk + 100}) {
    SCOPED_TRACE(lines);
    std::string bytes;
    for (size_t i = 0; i < lines; ++i) bytes += "line " + std::to_string(i) + std::string(120, 'x') + "\n";
    ASSERT_GE(bytes.size(), size_t(4) << 20);  // loaded with pages made present ahead
    LoadedModel m(bytes, 1, 0, 0);
    ASSERT_EQ(m.loaded, 0);
    const twLineTable& table = *m.model->GetTable(0);
    ASSERT_EQ(table.Size(), lines + 1);  // the head entry, then one entry a line: the final line
                                         // break ends the last line and adds none
    const size_t end = table.Size();
    const uintptr_t from = (reinterpret_cast<uintptr_t>(&table[end - 1] + 1) + page - 1) & ~(page - 1);
    const uintptr_t to = reinterpret_cast<uintptr_t>(&table[(end | (chunk - 1))]) + sizeof(LineTableItem);
    std::vector<unsigned char> in((to - from) / page);
    ASSERT_EQ(mincore(reinterpret_cast<void*>(from), in.size() * page, in.data()), 0);
    EXPECT_EQ(std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; }), 0) << in.size() << " pages";
    EXPECT_EQ(std::string(table[lines].Text(), table[lines].length), "line " + std::to_string(lines - 1) + std::string(120, 'x') + "\n");
  }
}

TEST(Utf8WorkingCopy, LinesOfEachFormat) {
  struct Case {
    const char* name;
    std::string bytes;
    int code;
    std::vector<std::string> texts;
    std::vector<int> flags;
  };
  const std::vector<Case> cases = {
      {"empty", "", 0, {""}, {0}},
      {"lf_lines", "a\nb\n", 3, {"a\n", "b\n"}, {0x40, 0x40}},
      {"only_a_line_end", "\n", 3, {"\n"}, {0x40}},
      {"no_final_lf", "a\nb", 3, {"a\n", "b"}, {0x40, 0}},
      {"crlf", "a\r\nb", 0, {"a\r\n", "b"}, {0xC0, 0}},
      {"lone_cr_windows_family", "a\rb", 0, {"a\rb"}, {0}},
      {"lone_cr_other_family", "a\rb", 3, {"a\r\n", "b"}, {0x80, 0}},
      {"mixed_other_family", "a\r\nb\rc\n", 5, {"a\r\n", "b\r\n", "c\n"}, {0xC0, 0x80, 0x40}},
      {"final_lone_cr_other_family", "a\rb\r", 3, {"a\r\n", "b\r\n"}, {0x80, 0x80}},
      {"utf8_bom", "\xEF\xBB\xBFx\r\n", 2, {"x\r\n"}, {0xC0}},
      {"utf16le", std::string("\xFF\xFE" "a\0\n\0\xE9\0", 8), 1, {"a\n", "\xC3\xA9"}, {0x40, 0}},
      {"utf16be_cr", std::string("\xFE\xFF\0a\0\r\0b", 8), 4, {"a\r\n", "b"}, {0x80, 0}},
      {"utf16le_pair", std::string("\x3D\xD8\x00\xDE", 4), 1, {"\xF0\x9F\x98\x80"}, {0}},
      {"windows1252", "caf\xE9\n", 3, {"caf\xC3\xA9\n"}, {0x40}},
  };
  for (const Case& c : cases) {
    Loaded l = Load(c.bytes, c.code);
    EXPECT_EQ(l.texts, c.texts) << c.name;
    EXPECT_EQ(l.flags, c.flags) << c.name;
  }
  EXPECT_TRUE(Load("\xEF\xBB\xBFx\n", 5).bom);
  EXPECT_EQ(Load("\t a\t\tb\n", 3).tabs[0], 3u);
}

// ASCII sides give the same lines from the UTF-8 path, which skips eight bytes at a time to the
// next tab or line end, as from the 8-bit path, which maps byte by byte: every control byte
// near tabs, LF and CR, at every place in a word, in both line-end families.
TEST(Utf8WorkingCopy, Utf8AndEightBitPathsSplitAsciiAlike) {
  const char alphabet[] = {'a', 'b', ' ', '\t', '\n', '\r', '\0', '\x01', '\x0B', '\x0C', '\x0E', '\x1F', '\x7F'};
  std::mt19937 rng(17);
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const size_t n = static_cast<size_t>(round % 70);
    // Mostly letters, so that runs of all lengths arise between the special bytes.
    for (size_t i = 0; i < n; ++i)
      bytes += rng() % 3 ? 'a' : alphabet[rng() % sizeof alphabet];
    // UTF-8 with LF ends beside 8-bit with LF ends; UTF-8 and 8-bit where a lone CR ends a line.
    for (const auto& codes : {std::pair<int, int>{2, 0}, std::pair<int, int>{5, 3}})
      ExpectSameLines(bytes, codes.first, bytes, codes.second, round);
  }
}

// 8-bit sides, whose ASCII is passed over eight bytes at a time and whose other bytes go over
// in stretches of their UTF-8 forms, give the lines of the same text in UTF-8: bytes above 127
// (here ones that windows-1252 maps as Latin-1 does) and control bytes at every place in a
// word, beside tabs, LF and CR, in both line-end families; every tenth round lines of such
// bytes far longer than a stretch.
TEST(Utf8WorkingCopy, EightBitAndUtf8PathsGiveTheSameLines) {
  const unsigned char alphabet[] = {'a', ' ', '\t', '\n', '\r', 0, 0x01, 0x0D, 0x0E, 0x7F, 0xA0, 0xC0, 0xE9, 0xFF};
  const unsigned char high[] = {0xA0, 0xC0, 0xE9, 0xFF, 'a'};
  std::mt19937 rng(23);
  for (int round = 0; round < 300; ++round) {
    std::string bytes, utf8;
    const bool dense = round % 10 == 4;
    const size_t n = dense ? 1500 + static_cast<size_t>(rng() % 3000) : static_cast<size_t>(round % 70);
    for (size_t i = 0; i < n; ++i) {
      const unsigned char b = dense ? (rng() % 500 ? high[rng() % sizeof high] : alphabet[rng() % sizeof alphabet])
                              : rng() % 3 ? static_cast<unsigned char>('a' + rng() % 26)
                                          : alphabet[rng() % sizeof alphabet];
      bytes += static_cast<char>(b);
      AppendUtf8(b, utf8);
    }
    // 8-bit (ANSI) and UTF-8 with LF ends; 8-bit and UTF-8 where a lone CR ends a line too.
    for (const auto& codes : {std::pair<int, int>{0, 2}, std::pair<int, int>{3, 5}})
      ExpectSameLines(bytes, codes.first, utf8, codes.second, round);
  }
}

// UTF-16 sides, whose ASCII runs go over a block of units at a time and whose other characters
// go over in stretches of their UTF-8 forms, give the lines of the same text in UTF-8 (each
// U+FEFF dropped, a lone surrogate in its three-byte form, as the UTF-16 path writes them):
// runs of every length up to past the block, tabs, LF, CR, NUL, characters of two, three and
// four bytes, pairs and lone halves, at the file's end too, in both byte orders and both
// line-end families; every tenth round lines of such characters far longer than a stretch.
TEST(Utf8WorkingCopy, Utf16AndUtf8PathsGiveTheSameLines) {
  const std::vector<uint16_t> specials = {'\t', '\n', '\r', 0, 0x01, 0x7F, 0x80, 0xE9, 0x7FF, 0x800, 0x20AC,
                                          0xFEFF, 0xFFFD, 0xD83D, 0xDE00, 0xDBFF, 0xDC00};
  const std::vector<uint16_t> wide = {0xE9, 0x7FF, 0x800, 0x20AC, 0xFFFD, 0xD83D, 0xDE00, 0xD83D, 0xDE00, 'a'};
  std::mt19937 rng(29);
  for (int round = 0; round < 400; ++round) {
    // Mostly letters, so that runs of all lengths arise; every tenth round with runs past the
    // block of units taken at once, and every tenth with long lines of other characters.
    const bool dense = round % 10 == 4;
    const size_t n = round % 10 == 9 || dense ? 900 + static_cast<size_t>(rng() % 3000) : static_cast<size_t>(round % 90);
    const unsigned letters = round % 10 == 9 ? 400 : 3;
    std::vector<uint16_t> units;
    for (size_t i = 0; i < n; ++i)
      units.push_back(dense ? (rng() % 500 ? wide[rng() % wide.size()] : specials[rng() % specials.size()])
                      : rng() % letters ? static_cast<uint16_t>('a' + rng() % 26)
                                        : specials[rng() % specials.size()]);
    std::string le, be, utf8;
    Utf16Forms(units, le, be, utf8);
    // UTF-16LE and UTF-8 where LF alone ends a line; UTF-16BE and UTF-8 where a lone CR does too.
    ExpectSameLines(le, 1, utf8, 2, round);
    ExpectSameLines(be, 4, utf8, 5, round);
  }
}

// UTF-8 and 8-bit sides are read a piece (1 MB) at a time: a CR LF, a lone CR, a tab or a line
// split by a piece's end, at every place around the first ends (a CR held back shifts the later
// ones), and a CR as the file's last byte, give the lines of the same text in UTF-16, whose
// pieces end elsewhere, in both line-end families.
TEST(Utf8WorkingCopy, SidesReadInPiecesSplitAsTheWholeFileDoes) {
  const size_t piece = size_t(1) << 20;
  std::string filler;
  for (int i = 0; filler.size() < piece * 5 / 2; ++i)
    filler += "line " + std::to_string(i) + (i % 3 ? " of text\n" : "\tlonger line of text\n");
  for (const char* kind : {"\r\n", "\rx", "\t\r", "\r\r\n", "\n\r"}) {
    for (size_t shift = 0; shift < 4; ++shift) {
      std::string bytes = filler;
      const std::string k = kind;
      for (size_t edge : {piece, 2 * piece - 1, 2 * piece})
        bytes.replace(edge - 2 + shift, k.size(), k);
      if (shift == 3) bytes += "\r";
      std::string le, be;
      for (char c : bytes) {
        le += c;
        le += '\0';
        be += '\0';
        be += c;
      }
      // UTF-8 and windows-1252 where only LF ends a line beside UTF-16 LE; UTF-8 and Mac where a
      // lone CR ends one too beside UTF-16 BE.
      struct Family {
        int utf8, eightBit;
        const std::string& utf16;
        int utf16Code;
      };
      for (const Family& f : {Family{2, 0, le, 1}, Family{5, 3, be, 4}}) {
        const Loaded whole = Load(f.utf16, f.utf16Code);
        for (int code : {f.utf8, f.eightBit}) {
          const Loaded l = Load(bytes, code);
          ASSERT_EQ(l.texts.size(), whole.texts.size()) << code << " " << k.size() << " " << shift;
          EXPECT_TRUE(l.texts == whole.texts) << code << " kind " << int(k[1]) << " shift " << shift;
          EXPECT_TRUE(l.flags == whole.flags) << code << " kind " << int(k[1]) << " shift " << shift;
          EXPECT_TRUE(l.tabs == whole.tabs) << code << " kind " << int(k[1]) << " shift " << shift;
        }
      }
    }
  }
}

// UTF-16 sides are read a piece (1 MB) at a time too: a CR LF, a lone CR, a surrogate pair, a
// lone half, a tab or a U+FEFF split by a piece's end, at every place around the first ends (a
// unit held back shifts the later ones), and a CR or a lead surrogate as the file's last unit,
// give the lines of the same text in UTF-8, whose pieces end elsewhere, in both byte orders
// and both line-end families.
TEST(Utf8WorkingCopy, Utf16SidesReadInPiecesSplitAsUtf8Does) {
  const size_t pieceUnits = (size_t(1) << 20) / 2;
  std::vector<uint16_t> filler;
  for (int i = 0; filler.size() < pieceUnits * 5 / 2; ++i) {
    const std::string line = "line " + std::to_string(i) + (i % 3 ? " of text\n" : "\tlonger line of text\n");
    filler.insert(filler.end(), line.begin(), line.end());
  }
  const std::vector<std::vector<uint16_t>> kinds = {{'\r', '\n'},     {'\r', 'x'},    {'\t', '\r'},   {0xD83D, 0xDE00},
                                                    {0xD83D, 'x'},    {0xDE00, 0xD83D}, {0xFEFF, 0xE9}, {'\r', '\r', '\n'}};
  for (size_t kind = 0; kind < kinds.size(); ++kind) {
    for (size_t shift = 0; shift < 4; ++shift) {
      std::vector<uint16_t> units = filler;
      for (size_t edge : {pieceUnits, 2 * pieceUnits - 1, 2 * pieceUnits})
        std::copy(kinds[kind].begin(), kinds[kind].end(), units.begin() + static_cast<long>(edge - 2 + shift));
      if (shift == 3) units.push_back(kind % 2 ? 0xD83D : '\r');
      std::string le, be, utf8;
      Utf16Forms(units, le, be, utf8);
      const int round = static_cast<int>(10 * kind + shift);
      ExpectSameLines(le, 1, utf8, 2, round);
      ExpectSameLines(be, 4, utf8, 5, round);
    }
  }
}

// UTF-16 and 8-bit lines are built a stretch (about 1 KB of UTF-8) at a time, and a stretch
// that reaches its LF or CR LF makes the line: each kind of line end, a tab, a lone CR, a
// U+FEFF or a character of several bytes at every place around a stretch's end, behind text of
// one and of two bytes a character, gives the lines of the same text in UTF-8, in both
// line-end families; where only LF ends a line, a CR that a U+FEFF parts from its LF still
// makes a CR LF line.
TEST(Utf8WorkingCopy, LineEndsAtEveryPlaceAroundAStretchsEnd) {
  const std::vector<std::vector<uint16_t>> kinds = {
      {'\n'},         {'\r', '\n'}, {'\t', '\n'},           {'\t', '\r', '\n'},    {'\r', '\r', '\n'}, {0xFEFF, '\n'},
      {'\r', 'x'},    {'\r'},       {0xD83D, 0xDE00, '\n'}, {0x20AC, '\r', '\n'}, {'\n', '\n'},        {0xFF, '\t', '\t', '\n'}};
  for (const uint16_t fill : {uint16_t('x'), uint16_t(0xE9)}) {
    const size_t around = fill == 'x' ? 1020 : 510;
    for (size_t kind = 0; kind < kinds.size(); ++kind) {
      for (size_t pad = around - 8; pad <= around + 8; ++pad) {
        std::vector<uint16_t> units(pad, fill);
        units.insert(units.end(), kinds[kind].begin(), kinds[kind].end());
        for (const char c : std::string("next\tline\n\r\n"))
          units.push_back(static_cast<uint16_t>(c));
        std::string le, be, utf8;
        Utf16Forms(units, le, be, utf8);
        const int round = static_cast<int>(1000 * kind + pad);
        ExpectSameLines(le, 1, utf8, 2, round);
        ExpectSameLines(be, 4, utf8, 5, round);
        // The same as windows-1252 and Mac bytes where each character is one (both map these
        // as Latin-1 does).
        if (std::all_of(units.begin(), units.end(), [](uint16_t u) { return u <= 0xFF && u != 0x80; })) {
          const std::string bytes(units.begin(), units.end());
          ExpectSameLines(bytes, 0, utf8, 2, round);
          ExpectSameLines(bytes, 3, utf8, 5, round);
        }
      }
    }
  }
  const Loaded l = Load(std::string("a\0\r\0\xFF\xFE\n\0b\0", 10), 1);
  EXPECT_EQ(l.texts, (std::vector<std::string>{"a\r\n", "b"}));
  EXPECT_EQ(l.flags, (std::vector<int>{0xC0, 0}));
}

TEST(Utf8WorkingCopy, LongLineStaysWholeAndOddUtf16Fails) {
  std::string longLine(200000, 'q');
  Loaded l = Load(longLine + "\n", 3);
  ASSERT_EQ(l.texts.size(), 1u);
  EXPECT_EQ(l.texts[0].size(), 200001u);
  twBasicSession s;
  std::string p = qmtest::MakeTempDir() + "/odd";
  qmtest::WriteFile(p, std::string("\xFF\xFE" "a", 3));
  CTextFile f(&s, 1, p, 1);
  f.SetFormatCode(1);
  CMainTextWrapper w(&s);
  w.CreateWrapper(0, 0);
  EXPECT_EQ(w.UTF8_Convertor(0, &f), -1);
  CTextFile missing(&s, 1, qmtest::MakeTempDir() + "/none", 1);
  EXPECT_EQ(w.UTF8_Convertor(0, &missing), -1);  // unreadable is a failure, not an empty side
}

// A side takes lines up to one fewer than its table's bound (a final line end adds no line)
// and refuses a file with more, saying so, on every path a side is read by; its table is cut
// back to the file's first lines within the bound. Bounds of 5 entries (a file may have 4
// lines) and of 5,000, which a file of several read pieces passes in its first piece.
TEST(Utf8WorkingCopy, FileWithMoreLinesThanASideHoldsIsRefusedWithAMessage) {
  struct BoundBack {
    ~BoundBack() { CText3ModeResultWrapper::SetSideLinesBound(0); }
  } back;
  auto utf16le = [](const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
  };
  struct Case {
    int bound;
    int lines;
    bool finalLf;
    bool taken;
  };
  const Case cases[] = {{5, 4, true, true},     {5, 4, false, true},  {5, 5, false, false},
                        {5, 5, true, false},    {5, 9, true, false},  {5000, 4999, true, true},
                        {5000, 40000, true, false}};
  // One-byte table, bytes as they stand, UTF-8, UTF-16LE.
  for (const int code : {3, 0, 2, 1}) {
    for (const Case& c : cases) {
      CText3ModeResultWrapper::SetSideLinesBound(c.bound);
      std::string text;
      for (int i = 1; i <= c.lines; ++i) text += "line " + std::to_string(i) + (i < c.lines || c.finalLf ? "\n" : "");
      twBasicSession s;
      const std::string p = qmtest::MakeTempDir("u8") + "/f";
      qmtest::WriteFile(p, code == 1 ? utf16le(text) : text);
      CTextFile f(&s, 1, p, 1);
      f.SetFormatCode(code);
      CMainTextWrapper w(&s);
      w.CreateWrapper(0, 0);
      const std::string name = "code " + std::to_string(code) + ", " + std::to_string(c.lines) + " lines" +
                               (c.finalLf ? " ended" : "") + ", bound " + std::to_string(c.bound);
      EXPECT_EQ(w.UTF8_Convertor(0, &f), c.taken ? 0 : -1) << name;
      EXPECT_LE(w.GetRealCount(0), c.bound) << name;
      if (c.taken) {
        EXPECT_EQ(w.GetRealCount(0), c.lines) << name;
        EXPECT_TRUE(w.GetLoadError(0).empty()) << name;
        continue;
      }
      EXPECT_EQ(w.GetLoadError(0).utf8_string(), "The file has more than " + std::to_string(c.bound - 1) +
                                                     " lines, more than a compared file may have.")
          << name;
      ASSERT_EQ(w.GetRealCount(0), c.bound - 1) << name;
      const LineTableItem* last = w.GetLineDataUsingIndex(0, c.bound - 1);
      ASSERT_NE(last, nullptr) << name;
      EXPECT_EQ(std::string(last->Text(), last->length), "line " + std::to_string(c.bound - 1) + "\n") << name;
      // The message goes with the load that failed: the next one starts without it.
      CText3ModeResultWrapper::SetSideLinesBound(0);
      EXPECT_EQ(w.UTF8_Convertor(0, &f), 0) << name;
      EXPECT_EQ(w.GetRealCount(0), c.lines) << name;
      EXPECT_TRUE(w.GetLoadError(0).empty()) << name;
    }
  }
}

TEST(Utf8WorkingCopy, WriteBackKeepsEncodingBomAndMode) {
  struct Case {
    const char* name;
    std::string bytes;
    int code;
  };
  const std::vector<Case> cases = {
      {"utf8_bom_crlf", "\xEF\xBB\xBFone\r\ntwo\r\n", 2},
      {"utf8_no_bom", "one\r\ntwo", 2},
      {"utf8_lf_bom", "\xEF\xBB\xBFone\ntwo\n", 5},
      {"lone_cr", "one\rtwo\r", 3},
      {"mixed", "one\r\ntwo\rthree\n", 5},
      {"utf16le_bom", std::string("\xFF\xFEo\0\r\0\n\0", 8), 1},
      {"utf16le_no_bom", std::string("o\0\r\0\n\0", 6), 1},
      {"utf16be_bom", std::string("\xFE\xFF\0o\0\n", 6), 4},
      {"win1252", "caf\xE9\n", 3},
  };
  for (const Case& c : cases) {
    std::string dir = qmtest::MakeTempDir("wb");
    std::string p = dir + "/side.txt";
    qmtest::WriteFile(p, c.bytes);
    chmod(p.c_str(), 0640);
    qmtest::WriteFile(p + ".SBK", "a user's own file");
    twBasicSession s;
    CTextFile f(&s, 1, p, 1);
    f.SetFormatCode(c.code);
    CMainTextWrapper w(&s);
    w.CreateWrapper(0, 0);
    ASSERT_EQ(w.UTF8_Convertor(0, &f), 0) << c.name;
    ASSERT_EQ(w.FromUTF8_Convertor(&f, p, c.code), 1) << c.name;
    EXPECT_EQ(qmtest::ReadFile(p), c.bytes) << c.name;
    EXPECT_EQ(qmtest::ReadFile(p + ".SBK"), "a user's own file") << c.name;
    struct stat st;
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << c.name;
    EXPECT_EQ(qmtest::Run({"ls", "-A", dir}).out, "side.txt\nside.txt.SBK\n") << c.name;
  }
}

// A side of one file in an 8-bit code page (format code 3 Mac, 0 ANSI), loaded into slot 0.
struct EightBitSide {
  twBasicSession s;
  CTextFile f;
  CMainTextWrapper w;
  explicit EightBitSide(const std::string& path, int code = 3) : f(&s, 1, path, 1), w(&s) {
    f.SetFormatCode(code);
    w.CreateWrapper(0, 0);
  }
};

TEST(Utf8WorkingCopy, EditedLineIsWrittenBack) {
  std::string p = qmtest::MakeTempDir("ed") + "/f.txt";
  qmtest::WriteFile(p, "one\ntwo\n");
  EightBitSide side(p);
  CTextFile& f = side.f;
  CMainTextWrapper& w = side.w;
  ASSERT_EQ(w.UTF8_Convertor(0, &f), 0);
  w.SetEditedLine(0, 2, 1, 1, "TWO\n", 4);
  ASSERT_EQ(w.FromUTF8_Convertor(&f, p, 3), 1);
  EXPECT_EQ(qmtest::ReadFile(p), "one\nTWO\n");
  // A folder that cannot be written keeps the old file and reports failure.
  std::string ro = qmtest::MakeTempDir("ro");
  std::string q = ro + "/f.txt";
  qmtest::WriteFile(q, "x\n");
  chmod(ro.c_str(), 0500);
  if (geteuid() != 0) {
    EXPECT_EQ(w.FromUTF8_Convertor(&f, q, 3), 0);
    EXPECT_EQ(qmtest::ReadFile(q), "x\n");
  }
  chmod(ro.c_str(), 0700);
}

// An edited line that the side's 8-bit code page cannot hold whole ("Ωmega € 中" in an ANSI
// side, windows-1252, which has "€" but neither "Ω" nor "中") is never written with substitute bytes:
// the write-back fails naming the line, and the file stays as it was.
TEST(Utf8WorkingCopy, WriteBackRefusesWhatTheCodePageCannotHold) {
  const std::string dir = qmtest::MakeTempDir("cp");
  const std::string p = dir + "/f.txt";
  const std::string original = "one\ncaf\xE9\n";
  qmtest::WriteFile(p, original);
  EightBitSide side(p, 0);
  CTextFile& f = side.f;
  CMainTextWrapper& w = side.w;
  ASSERT_EQ(w.UTF8_Convertor(0, &f), 0);
  const std::string edited = "\xCE\xA9mega \xE2\x82\xAC \xE4\xB8\xAD\n";
  w.SetEditedLine(0, 2, 1, 1, edited.c_str(), static_cast<int>(edited.size()));
  EXPECT_EQ(w.FromUTF8_Convertor(&f, p, 0), 0);
  EXPECT_EQ(qmtest::ReadFile(p), original);
  EXPECT_NE(w.GetWriteBackError().Find("Line 2 "), wxNOT_FOUND) << w.GetWriteBackError();
  EXPECT_EQ(qmtest::Run({"ls", "-A", dir}).out, "f.txt\n") << "no file left beside";
  // What it can hold is written, the euro sign as 0x80.
  const std::string euro = "\xE2\x82\xAC mega\n";
  w.SetEditedLine(0, 2, 1, 1, euro.c_str(), static_cast<int>(euro.size()));
  EXPECT_EQ(w.FromUTF8_Convertor(&f, p, 0), 1);
  EXPECT_EQ(qmtest::ReadFile(p), "one\n\x80 mega\n");
  EXPECT_TRUE(w.GetWriteBackError().empty());
}

TEST(Utf8WorkingCopy, LineEndReplacement) {
  struct Case {
    std::string in;
    int mode, cls;
    std::string out;
    int flags;
  };
  for (const Case& c : std::vector<Case>{{"ab\r\n", 2, 1, "ab\n", 0x40},
                                         {"ab\n", 0, 1, "ab\r\n", 0xC0},
                                         {"ab\n", 1, 3, "ab\r\n", 0x80},
                                         {"ab\r\n", 1, 1, "ab\r", 0x80},
                                         {"ab", 0, 1, "ab", 0}}) {
    std::string t = c.in;
    uint8_t flags = 0;
    CText3ModeResultWrapper::UpdateLineEndings(t, flags, c.mode, c.cls, 1);
    EXPECT_EQ(t, c.out) << c.in;
    EXPECT_EQ(flags, c.flags) << c.in;
  }
  EXPECT_EQ(CText3ModeResultWrapper::GetLineEndingType("a\n", 2, 0), 2);
  EXPECT_EQ(CText3ModeResultWrapper::GetLineEndingType("a\r\n", 3, 0), 0);
  EXPECT_EQ(CText3ModeResultWrapper::GetLineEndingType("a\r\n", 3, 1), 1);
  EXPECT_EQ(CText3ModeResultWrapper::GetLineEndingType("a\r", 2, 0), 1);
  EXPECT_EQ(CText3ModeResultWrapper::GetLineEndingType("a", 1, 0), -1);
}

// Right after loading, before any rows exist, lines are found by their number through every
// way in, and a line can be removed by its number: the index of lines is there when asked for.
TEST(Utf8WorkingCopy, LinesByNumberRightAfterLoading) {
  LoadedModel one("one\ntwo\nthree\nfour", 1, 0, 0);
  ASSERT_EQ(one.loaded, 0);
  CMainTextWrapper& w = one.wrapper;
  CText3ModeResultWrapper* m = one.model;
  ASSERT_EQ(w.GetRealCount(0), 4);
  const std::vector<std::string> lines = {"one\n", "two\n", "three\n", "four"};
  for (int l = 1; l <= 4; ++l) {
    LineTableItem rec;
    int64_t real = 0;
    ASSERT_EQ(m->GetLineData(0, l, 1, rec, &real), 1) << l;
    EXPECT_EQ(std::string(rec.Text(), rec.length), lines[l - 1]) << l;
    EXPECT_EQ(real, l);
    LineTableItem* e = m->GetLineDataOnly(0, l, 1, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(e, nullptr) << l;
    EXPECT_EQ(std::string(e->Text(), e->length), lines[l - 1]) << l;
  }
  LineTableItem none;
  EXPECT_EQ(m->GetLineData(0, 5, 1, none, nullptr), 0);
  // Removing the line after line 1.
  EXPECT_EQ(m->DeleteItemFromTable(0, 1, nullptr, 0), 1);
  ASSERT_EQ(w.GetRealCount(0), 3);
  LineTableItem* e = w.GetLineDataUsingIndex(0, 2);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(std::string(e->Text(), e->length), "three\n");
}

// Lines inserted into file 2's table of a three-way model, after a line and after the line
// inserted before, and one removed again: the second view of file 2, which shares its texts,
// gets and loses the same lines, and both tables keep their order.
TEST(Utf8WorkingCopy, InsertedAndRemovedLinesReachTheSharedViewOfTheSecondFile) {
  SecondFileViews second;
  ASSERT_EQ(second.cloned, 1);
  CText3ModeResultWrapper* m = second.model;
  auto lines = [m](int slot) { return SlotLines(m, slot, true); };
  ASSERT_EQ(lines(1), "one\n|two\n|three\n|");
  ASSERT_EQ(lines(2), lines(1));
  LineTableItem* cursor = nullptr;
  LineTableItem* e = m->InsertItemToLineTable(1, m->GetLineDataUsingIndex(1, 3),
                                              m->GetLineDataUsingIndex(1, 1), &cursor, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(std::string(e->Text(), e->length), "three\n");
  ASSERT_EQ(cursor, m->GetLineDataUsingIndex(2, 2));
  EXPECT_EQ(cursor->Text(), e->Text());
  e = m->InsertItemToLineTable(1, m->GetLineDataUsingIndex(1, 1), e, &cursor, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(lines(1), "one\n|three\n|one\n|two\n|three\n|");
  EXPECT_EQ(lines(2), lines(1));
  EXPECT_EQ(cursor, m->GetLineDataUsingIndex(2, 3));
  // The line after line 1 goes from both.
  EXPECT_EQ(m->DeleteItemFromTable(1, 1, nullptr, 0), 1);
  EXPECT_EQ(lines(1), "one\n|one\n|two\n|three\n|");
  EXPECT_EQ(lines(2), lines(1));
  EXPECT_EQ(m->GetRealCount(1), 4);
  EXPECT_EQ(m->GetRealCount(2), 4);
  // Nothing follows the last line.
  EXPECT_EQ(m->DeleteItemFromTable(1, 4, nullptr, 0), 0);
}

// Edited texts of file 2 in a three-way model: the second view of file 2 shows them, a line
// inserted as a copy of an edited line gets its own copy of the edit, lines moved by an
// insertion or a removal keep theirs, a copy of an entry shows it, a line given a new file text
// loses it, and saving through either view makes the edit the file text of both.
TEST(Utf8WorkingCopy, EditedTextsStayWithTheirLines) {
  SecondFileViews second;
  ASSERT_EQ(second.cloned, 1);
  CText3ModeResultWrapper* m = second.model;
  auto shown = [m](int slot) { return SlotLines(m, slot, false); };
  m->SetEditedLine(1, 2, 1, 1, "TWO\n", 4);
  EXPECT_EQ(shown(1), "one\n|TWO\n*|three\n|");
  EXPECT_EQ(shown(2), shown(1));
  const char* t = nullptr;
  uint64_t n = 0;
  ASSERT_EQ(m->IsEditedLine(1, 2, 1, &t, &n), 1);
  EXPECT_EQ(std::string(t, n), "TWO\n");
  EXPECT_EQ(m->IsEditedLine(1, 1, 1, &t, &n), 0);
  // The file text stays beside the edit.
  LineTableItem copy;
  ASSERT_EQ(m->GetLineData(1, 2, 1, copy, nullptr), 1);
  EXPECT_TRUE(twLineTextOf(copy, false, t, n));
  EXPECT_EQ(std::string(t, n), "TWO\n");
  EXPECT_FALSE(twLineTextOf(copy, true, t, n));
  EXPECT_EQ(std::string(t, n), "two\n");

  LineTableItem* cursor = nullptr;
  LineTableItem* e = m->InsertItemToLineTable(1, m->GetLineDataUsingIndex(1, 2),
                                              m->GetLineDataUsingIndex(1, 1), &cursor, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(shown(1), "one\n|TWO\n*|TWO\n*|three\n|");
  EXPECT_EQ(shown(2), shown(1));
  // The inserted line's edit is its own: changing it leaves line 3 as it was.
  m->SetEditedLine(1, 2, 1, 1, "ZERO\n", 5);
  EXPECT_EQ(shown(1), "one\n|ZERO\n*|TWO\n*|three\n|");
  EXPECT_EQ(shown(2), shown(1));
  EXPECT_EQ(m->DeleteItemFromTable(1, 1, nullptr, 0), 1);
  EXPECT_EQ(shown(1), "one\n|TWO\n*|three\n|");
  EXPECT_EQ(shown(2), shown(1));

  // A new file text drops the edit; a new edit is made the file text when saved.
  m->SetEditedLine(1, 2, 1, 0, "2\n", 2);
  EXPECT_EQ(shown(1), "one\n|2\n|three\n|");
  EXPECT_EQ(m->IsEditedLine(1, 2, 1, &t, &n), 0);
  m->SetEditedLine(1, 3, 1, 1, "THREE\n", 6);
  EXPECT_EQ(shown(1), "one\n|2\n|THREE\n*|");
  m->SaveAndValidateChanges(2);
  EXPECT_EQ(shown(1), "one\n|2\n|THREE\n|");
  EXPECT_EQ(shown(2), shown(1));
  EXPECT_EQ(m->IsEditedLine(1, 3, 1, &t, &n), 0);
  // Saved through file 2's first view, the second one still shows the lines it shares.
  m->SetEditedLine(1, 1, 1, 1, "ONE\n", 4);
  m->SaveAndValidateChanges(1);
  EXPECT_EQ(shown(1), "ONE\n|2\n|THREE\n|");
  ASSERT_EQ(m->GetRealCount(2), m->GetRealCount(1));
  for (int64_t l = 1; l <= m->GetRealCount(1); ++l)
    EXPECT_EQ(m->GetLineDataUsingIndex(2, l)->Text(), m->GetLineDataUsingIndex(1, l)->Text()) << l;
}

// Lines by number, read on several threads at once right after loading, through each way in:
// every reader gets every line.
TEST(Utf8WorkingCopy, LinesByNumberFromSeveralThreadsAtOnce) {
  std::string bytes;
  std::vector<std::string> lines;
  for (int i = 0; i < 50000; ++i) {
    lines.push_back("line " + std::to_string(i) + (i % 3 ? "\n" : "\r\n"));
    bytes += lines.back();
  }
  const std::string p = qmtest::MakeTempDir("u8t") + "/f";
  qmtest::WriteFile(p, bytes);
  struct Way {
    const char* name;
    int readers;
  };
  for (const Way way : {Way{"by index", 2}, Way{"record", 2}, Way{"entry", 2}, Way{"mixed", 4}}) {
    twBasicSession s;
    CTextFile f(&s, 1, p, 1);
    f.SetFormatCode(3);
    CMainTextWrapper w(&s);
    w.CreateWrapper(0, 0);
    ASSERT_EQ(w.UTF8_Convertor(0, &f), 0);
    ASSERT_EQ(w.GetRealCount(0), static_cast<int>(lines.size()));
    CText3ModeResultWrapper* m = w.GetModel();
    std::atomic<int> waiting{way.readers};
    std::vector<int> wrong(static_cast<size_t>(way.readers), 0);
    std::vector<std::thread> readers;
    for (int r = 0; r < way.readers; ++r)
      readers.emplace_back([&, r] {
        --waiting;
        while (waiting.load() > 0) {
        }
        const std::string kind = way.name;
        const int use = kind == "mixed" ? r % 3 : kind == "by index" ? 0 : kind == "record" ? 1 : 2;
        // Each reader walks the lines from its own end, so the first asks come from both ends.
        for (int k = 1; k <= static_cast<int>(lines.size()); ++k) {
          const int l = r % 2 ? static_cast<int>(lines.size()) + 1 - k : k;
          std::string got = "?";
          if (use == 0) {
            if (LineTableItem* e = w.GetLineDataUsingIndex(0, l)) got.assign(e->Text(), e->length);
          } else if (use == 1) {
            LineTableItem rec;
            if (m->GetLineData(0, l, 1, rec, nullptr) == 1) got.assign(rec.Text(), rec.length);
          } else {
            LineTableItem* e = m->GetLineDataOnly(0, l, 1, 0, nullptr, nullptr, nullptr);
            if (e) got.assign(e->Text(), e->length);
          }
          if (got != lines[static_cast<size_t>(l - 1)]) ++wrong[static_cast<size_t>(r)];
        }
      });
    for (std::thread& t : readers) t.join();
    for (int r = 0; r < way.readers; ++r) EXPECT_EQ(wrong[static_cast<size_t>(r)], 0) << way.name << " reader " << r;
  }
}

// A side of many megabytes, in UTF-8, in an 8-bit code page and in UTF-16, loads line for line the same
// while the file's copy is let go behind the conversion; the copy is not handed out once part
// of it is gone, and a new read holds the whole file again.
TEST(Utf8WorkingCopy, LargeSidesLoadWhileTheirCopyIsLetGo) {
  const std::string dir = qmtest::MakeTempDir("u8big");
  std::string utf8, ansi, utf16le, utf16be;
  std::vector<std::string> want;
  // The same ASCII and Latin-1 text in UTF-16, either byte order.
  auto widen = [&utf16le, &utf16be](const std::string& latin1) {
    for (const char b : latin1) {
      utf16le += b;
      utf16le += '\0';
      utf16be += '\0';
      utf16be += b;
    }
  };
  for (int i = 0; utf8.size() < (size_t(20) << 20); ++i) {
    std::string body = "line " + std::to_string(i) + (i % 7 == 0 ? "\tcaf" : " caf");
    std::string pad(static_cast<size_t>(i % 97), 'x');
    const char* end = i % 5 == 0 ? "\r\n" : "\n";
    utf8 += body + "\xC3\xA9" + pad + end;
    ansi += body + "\xE9" + pad + end;
    widen(body + "\xE9" + pad + end);
    want.push_back(body + "\xC3\xA9" + pad + end);
  }
  struct Case {
    const char* name;
    const std::string& bytes;
    int code;
  };
  for (const Case& c : {Case{"utf8", utf8, 2}, Case{"windows1252", ansi, 0}, Case{"utf16le", utf16le, 1},
                        Case{"utf16be", utf16be, 4}}) {
    twBasicSession s;
    const std::string p = dir + "/" + c.name;
    qmtest::WriteFile(p, c.bytes);
    CTextFile f(&s, 1, p, 1);
    f.SetFormatCode(c.code);
    CMainTextWrapper w(&s);
    w.CreateWrapper(0, 0);
    ASSERT_EQ(w.UTF8_Convertor(0, &f), 0) << c.name;
    ASSERT_EQ(w.GetRealCount(0), static_cast<int>(want.size())) << c.name;
    for (int l = 1; l <= w.GetRealCount(0); ++l) {
      LineTableItem* e = w.GetLineDataUsingIndex(0, l);
      ASSERT_NE(e, nullptr) << c.name << " " << l;
      ASSERT_EQ(std::string(e->Text(), e->length), want[l - 1]) << c.name << " line " << l;
    }
  }
  twBasicSession session;
  CTextFile f(&session, 1, dir + "/utf8", 1);
  ASSERT_EQ(f.Open(), 1);
  uint64_t size = 0;
  ASSERT_NE(f.GetBuffer(&size, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(size, utf8.size());
  f.LetGoBefore(size_t(1) << 20);
  EXPECT_EQ(f.GetBuffer(&size, nullptr, nullptr, 0), nullptr);
  f.Close();
  ASSERT_EQ(f.Open(), 1);
  const unsigned char* data = f.GetBuffer(&size, nullptr, nullptr, 0);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), utf8);
  f.Close();
}

// Sides of several megabytes, whose pages a worker makes present ahead of their lines, loaded
// one after another into the same slot (fewer lines than before, more, a small side without a
// worker between), in UTF-8, windows-1252 and UTF-16LE: each gives its lines, line ends and
// tab counts, and its table keeps no room past its last line.
TEST(Utf8WorkingCopy, LargeSidesLoadedAgainIntoTheirSlotKeepNoRoomAhead) {
  struct Side {
    size_t bytes;  // of UTF-8 text at least
    size_t pad;    // the longest padding of a line
    int code;
  };
  const Side sides[] = {{size_t(6) << 20, 90, 2}, {size_t(5) << 20, 300, 0}, {size_t(9) << 20, 20, 1},
                        {1000, 30, 0},            {size_t(6) << 20, 90, 2}, {size_t(4) << 20, 5000, 2}};
  twBasicSession s;
  auto w = std::make_unique<CMainTextWrapper>(&s);
  w->CreateWrapper(0, 0);
  const std::string dir = qmtest::MakeTempDir("u8again");
  int round = 0;
  for (const Side& side : sides) {
    SCOPED_TRACE(round);
    std::string utf8, bytes;
    std::vector<std::string> want;
    std::vector<uint64_t> tabs;
    for (int i = 0; utf8.size() < side.bytes; ++i) {
      const std::string body = "r" + std::to_string(round) + " line " + std::to_string(i) + (i % 3 ? "\t" : " ");
      const std::string pad(static_cast<size_t>(i * 7919) % side.pad, i % 2 ? 'x' : '\t');
      const char* end = i % 4 == 0 ? "\r\n" : "\n";
      const std::string line = body + "caf\xC3\xA9" + pad + end;
      utf8 += line;
      want.push_back(line);
      tabs.push_back(static_cast<uint64_t>(std::count(line.begin(), line.end(), '\t')));
      const std::string latin1 = body + "caf\xE9" + pad + end;
      if (side.code == 0) bytes += latin1;
      for (const char b : latin1)
        if (side.code == 1) bytes += std::string{b, '\0'};
    }
    if (side.code == 2) bytes = utf8;
    const std::string p = dir + "/side" + std::to_string(round);
    qmtest::WriteFile(p, bytes);
    CTextFile f(&s, 1, p, 1);
    f.SetFormatCode(side.code);
    ASSERT_EQ(w->UTF8_Convertor(0, &f), 0);
    ASSERT_EQ(w->GetRealCount(0), static_cast<int>(want.size()));
    for (int l = 1; l <= w->GetRealCount(0); ++l) {
      const LineTableItem* e = w->GetLineDataUsingIndex(0, l);
      ASSERT_NE(e, nullptr) << l;
      ASSERT_EQ(std::string(e->Text(), e->length), want[l - 1]) << "line " << l;
      ASSERT_EQ(static_cast<uint64_t>(e->tabs), tabs[l - 1]) << "line " << l;
      ASSERT_EQ(e->flags & (twLINE_CR | twLINE_LF), l % 4 == 1 ? twLINE_CR | twLINE_LF : twLINE_LF)
          << "line " << l;
    }
    const twLineTable& table = *w->GetLineTableNew(0);
    const size_t chunk = size_t(1) << twLineTable::kChunkShift;
    EXPECT_EQ(table.Size(), want.size() + 1);
    EXPECT_EQ(table.Capacity(), (table.Size() + chunk - 1) / chunk * chunk);
    ++round;
  }
  // The model's tables are freed on threads of their own: the next test starts after them.
  w.reset();
  for (int i = 0; i < 3000 && g_iCleanTreadsCounter > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

namespace {
// The large pages the process holds, in bytes (0 where the system reports none).
uint64_t LargePagesHeld() {
  std::ifstream smaps("/proc/self/smaps");
  std::string key;
  uint64_t total = 0, kb = 0;
  while (smaps >> key) {
    if (key == "AnonHugePages:" && smaps >> kb) total += kb << 10;
    smaps.ignore(4096, '\n');
  }
  return total;
}
}  // namespace

// A loaded side holds large pages only where its texts fill them: a small side holds none
// (each would be a large page zeroed and held for a few bytes).
TEST(Utf8WorkingCopy, SidesHoldLargePagesOnlyWhereTheirTextsFillThem) {
  std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes((std::istreambuf_iterator<char>(mode)), std::istreambuf_iterator<char>());
  if (modes.find("[madvise]") == std::string::npos)
    GTEST_SKIP() << "large pages are not given on request here";
  std::string big;
  for (int i = 0; big.size() < (size_t(3) << 20); ++i) big += "line " + std::to_string(i) + "\n";
  struct Case {
    const char* name;
    std::string a, b;
  } cases[] = {{"two small sides", "a\nb\nc\n", "a\nx\nc\n"},
               {"a 3 MB side and a small one", big, "a\n"}};
  const uint64_t large = uint64_t(2) << 20;
  // Tables given up are freed on threads of their own: each case starts after they are done.
  auto freed = [] {
    for (int i = 0; i < 3000 && g_iCleanTreadsCounter > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  for (const Case& c : cases) {
    freed();
    const uint64_t before = LargePagesHeld();
    {
      Engine r;
      r.Texts(c.a, c.b, true);
      ASSERT_EQ(r.compared, 1) << c.name;
      const uint64_t after = LargePagesHeld();
      const uint64_t held = after > before ? after - before : 0;
      const uint64_t filled = c.a.size() / large * large + c.b.size() / large * large;
      EXPECT_LE(held, filled) << c.name;
    }
  }
  freed();
}
