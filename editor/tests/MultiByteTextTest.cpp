// Text in the multi-byte code pages and beyond U+FFFF: searches and replacements keep to
// character boundaries (a trail byte may look like an ASCII letter), reads in segments lose no
// byte and write back the same bytes, and character sizes count whole characters.
#include <gtest/gtest.h>

#include <iconv.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <random>
#include <set>

#include "InFileTestSupport.h"
#include "../FindReplace/tests/ScanRecorder.h"
#include "CharBoundaries.h"
#include "UnicodeConverter.h"
#include "qmFindScan.h"
#include "qmPerlFileOps.h"

using namespace infile;

namespace {

const qmFileEncoding kShiftJis = static_cast<qmFileEncoding>(25);  // CP932
const qmFileEncoding kGb18030 = static_cast<qmFileEncoding>(24);

std::string WriteTemp(const std::string& name, const std::string& bytes) {
  const std::string path = qmtest::MakeTempDir() + "/" + name;
  qmtest::WriteFile(path, bytes);
  return path;
}

std::string Encode(const std::wstring& text, qmFileEncoding e) { return FromUnicode(text, e); }

// Matches of a plain or Unix request: through the in-file forward and backward scans, the file
// scanner, and (plain, as a Perl expression of the literal) the Perl finder.
struct Counts {
  long long down = 0, up = 0, scanner = 0, perl = 0;
};

Counts CountAll(const std::string& path, qmFileEncoding e, const std::wstring& find, bool matchCase) {
  Counts c;
  qmFile f;
  EXPECT_TRUE(OpenFile(f, path, e, wxFile::read));
  FINDSTRUCT fs;
  SetRequest(fs, kPlain, find, matchCase ? kCase : 0, L"", e);
  Recorder rec;
  c.down = f.ScanDown(0, f.Length(), -1, nullptr, 0, -1, -1, {}, false, -1, false, fs, nullptr, &rec);
  SetRequest(fs, kPlain, find, matchCase ? kCase : 0, L"", e);
  c.up = f.ScanUp(f.Length(), 0, nullptr, 0, -1, false, false, fs);

  scantest::RecordingHost host;
  FINDSTRUCT req = scantest::Request(find.c_str(), qmFindFlag(qmFindBit::ListLines));
  if (!matchCase) req.flags &= ~qmFindFlag(qmFindBit::MatchCase);
  req.SetEncoding(e);
  qmFile sf;
  EXPECT_TRUE(OpenFile(sf, path, e, wxFile::read));
  qmFileScanSource source(sf);
  c.scanner = FileScan(host, source, 0, INT64_MAX, wxString::FromUTF8(path), req);

  scantest::RecordingHost perlHost;
  FINDSTRUCT perl = scantest::Request(find.c_str(), qmFindFlag(qmFindBit::CountAll));
  if (!matchCase) perl.flags &= ~qmFindFlag(qmFindBit::MatchCase);
  // The literal as a Perl expression; in EBCDIC, whose bytes are no expression syntax, as a plain
  // text through the same finder.
  const qmMBCharRule* rule = qmMBCharRule::For(e);
  if (!CodePageFold(e) && (!rule || rule->AsciiLetters())) perl.flags |= qmFindFlag(qmFindBit::Regex);
  perl.regexType = 0;
  perl.allowPerlEngine = true;
  perl.SetEncoding(e);
  qmFile pf;
  EXPECT_TRUE(OpenFile(pf, path, e, wxFile::read));
  c.perl = PerlFileScan(perlHost, pf, wxString::FromUTF8(path), perl, false);
  return c;
}

long long ReplaceAll(const std::string& path, qmFileEncoding e, const std::wstring& find, const std::wstring& repl,
                     bool matchCase) {
  qmFile f;
  EXPECT_TRUE(OpenFile(f, path, e));
  FINDSTRUCT fs;
  SetRequest(fs, kPlain, find, matchCase ? kCase : 0, repl, e);
  bool touched = false;
  return f.Replace(nullptr, 0, LLONG_MAX, -1, 0, false, nullptr, true, fs, nullptr, true, &touched, nullptr, 0, -1);
}

}  // namespace

// The probe: "アイウ A" in CP932 (83 41 83 43 83 45 20 41 0A). The trail bytes 41 and 43 look
// like "A" and "C", but only the last "A" is one.
TEST(MultiByteText, ShiftJisTrailBytesAreNoLetters) {
  const std::string bytes = "\x83\x41\x83\x43\x83\x45\x20\x41\x0A";
  ASSERT_EQ(Encode(L"\u30A2\u30A4\u30A6 A\n", kShiftJis), bytes);
  const std::string path = WriteTemp("probe.txt", bytes);
  for (bool matchCase : {true, false}) {
    for (const wchar_t* find : {L"A", L"a"}) {
      if (matchCase && find[0] == L'a') continue;
      const Counts c = CountAll(path, kShiftJis, find, matchCase);
      EXPECT_EQ(c.down, 1) << matchCase;
      EXPECT_EQ(c.up, 1) << matchCase;
      EXPECT_EQ(c.scanner, 1) << matchCase;
      EXPECT_EQ(c.perl, 1) << matchCase;
    }
  }
  // "C" only ever stands as a trail byte here.
  const Counts none = CountAll(path, kShiftJis, L"C", false);
  EXPECT_EQ(none.down + none.up + none.scanner + none.perl, 0);
  // A double-byte character is found whole.
  const Counts kana = CountAll(path, kShiftJis, L"\u30A4", true);
  EXPECT_EQ(kana.down, 1);
  EXPECT_EQ(kana.scanner, 1);
  EXPECT_EQ(kana.perl, 1);

  // The Unix expressions of the in-file scans and the file scanner keep the same boundaries.
  for (const wchar_t* expr : {L"[A-C]", L"A", L"[a-c]"}) {
    qmFile f;
    ASSERT_TRUE(OpenFile(f, path, kShiftJis, wxFile::read));
    FINDSTRUCT fs;
    SetRequest(fs, kRegex, expr, 0, L"", kShiftJis);
    Recorder rec;
    EXPECT_EQ(f.ScanDown(0, f.Length(), -1, nullptr, 0, -1, -1, {}, false, -1, false, fs, nullptr, &rec), 1) << expr;
    EXPECT_EQ(f.ScanUp(f.Length(), 0, nullptr, 0, -1, false, false, fs), 1) << expr;
    scantest::RecordingHost host;
    FINDSTRUCT req = scantest::Request(expr, 0, 1);  // compiled to match case
    req.SetEncoding(kShiftJis);
    qmFileScanSource source(f);
    EXPECT_EQ(FileScan(host, source, 0, INT64_MAX, wxString::FromUTF8(path), req), expr[1] == L'a' ? 0 : 1) << expr;
  }

  EXPECT_EQ(ReplaceAll(path, kShiftJis, L"A", L"B", true), 1);
  EXPECT_EQ(qmtest::ReadFile(path), "\x83\x41\x83\x43\x83\x45\x20\x42\x0A");
  EXPECT_EQ(ReplaceAll(path, kShiftJis, L"b", L"A", false), 1);
  EXPECT_EQ(qmtest::ReadFile(path), bytes);
}

// Folding ignores trail bytes: "ア" (83 41) is not "チ" (83 61) in another case.
TEST(MultiByteText, FoldingNeverChangesATrailByte) {
  const std::string bytes = Encode(L"\u30C1 \u30A2\n", kShiftJis);
  ASSERT_EQ(bytes, "\x83\x60\x20\x83\x41\x0A");
  const std::string chi = Encode(L"\u30C2", kShiftJis);  // "ヂ" 83 61
  ASSERT_EQ(chi, "\x83\x61");
  const std::string path = WriteTemp("fold.txt", chi + " " + Encode(L"\u30A2", kShiftJis) + "\n");
  const Counts c = CountAll(path, kShiftJis, L"\u30A2", false);
  EXPECT_EQ(c.down, 1);
  EXPECT_EQ(c.up, 1);
  EXPECT_EQ(c.scanner, 1);
  EXPECT_EQ(c.perl, 1);
  // "ソ" is 83 5C: in a Perl expression its trail byte is no backslash ("ソn" is not 83 + line feed).
  const std::string so = WriteTemp("so.txt", Encode(L"\u30BDn \u30BD\n", kShiftJis));
  EXPECT_EQ(CountAll(so, kShiftJis, L"\u30BDn", true).perl, 1);
  EXPECT_EQ(CountAll(so, kShiftJis, L"\u30BD", true).perl, 2);
  EXPECT_EQ(ReplaceAll(path, kShiftJis, L"\u30A2", L"x", false), 1);
  EXPECT_EQ(qmtest::ReadFile(path), chi + " x\n");

  // An expression compiled from the Shift_JIS bytes: its trail bytes are not folded either.
  qmtest::WriteFile(path, chi + " " + Encode(L"\u30A2", kShiftJis) + "\n");
  qmFile f;
  ASSERT_TRUE(OpenFile(f, path, kShiftJis, wxFile::read));
  FINDSTRUCT fs;
  fs.SetEncoding(kShiftJis);
  fs.SetFindString(L"\u30A2+");
  fs.flags = qmFindFlag(qmFindBit::Regex);
  fs.regexType = 1;
  fs.AllocateExpressions();
  const std::string pattern = fs.GetMBFindString();
  EvaluateExpression(pattern.c_str(), false, false, fs.findExp, FINDSTRUCT::kNodeCount, true, '^', true, kShiftJis);
  Recorder rec;
  EXPECT_EQ(f.ScanDown(0, f.Length(), -1, nullptr, 0, -1, -1, {}, false, -1, false, fs, nullptr, &rec), 1);
  ASSERT_EQ(rec.hits.size(), 1u);
  EXPECT_EQ(rec.hits[0], std::make_pair(3LL, 5LL));
}

namespace {

// Files made by uconv in one code page of the encoding table: search and replace of each ASCII
// letter that is also a byte after the first of a longer character (or of a shift or script
// switch) give what grep and sed give on the UTF-8 form (encoded back by uconv). False when no
// such letter comes up in the characters tried.
bool SameAsGrepAndSed(const std::string& dir, const std::string& name, qmFileEncoding id) {
  // Characters whose bytes after the first hold letters, from kana, CJK, Hangul, Greek and the
  // Indic scripts.
  std::wstring chars;
  std::set<char> letters;
  const std::pair<wchar_t, wchar_t> blocks[] = {
      {0x3041, 0x30FF}, {0x4E00, 0x5FFF}, {0xAC00, 0xAFFF}, {0x0391, 0x03C9}, {0x0901, 0x0D7F}};
  for (const auto& b : blocks) {
    for (wchar_t ch = b.first; ch <= b.second && chars.size() < 60; ++ch) {
      const std::string enc = Encode(std::wstring(1, ch), id);
      if (enc.size() < 2 || ToUnicode(enc, id) != std::wstring(1, ch)) continue;
      bool letter = false;
      for (size_t k = 1; k < enc.size(); ++k) {
        // The byte read alone: an ASCII letter in the code page's own single-byte set.
        const std::wstring alone = ToUnicode(std::string(1, enc[k]), id);
        if (alone.size() == 1 && alone[0] < 0x80 && std::isalpha(int(alone[0]))) {
          letters.insert(static_cast<char>(alone[0] | 0x20));
          letter = true;
        }
      }
      if (letter) chars += ch;
    }
  }
  if (letters.empty()) return false;  // trail bytes above 0x80 only (EUC forms)
  std::wstring text;
  for (size_t k = 0; k < chars.size(); ++k) {
    text += chars[k];
    if (k % 3 == 0) text += wchar_t(L'A' + (k * 7) % 26);
    if (k % 4 == 1) text += wchar_t(L'a' + (k * 5) % 26);
    if (k % 9 == 8) text += L'\n';
  }
  text += L"\n";
  const std::string utf8 = dir + "/" + name + ".utf8";
  const std::string encoded = dir + "/" + name + ".txt";
  qmtest::WriteFile(utf8, wxString(text).utf8_string());
  EXPECT_EQ(qmtest::Shell("uconv -f UTF-8 -t '" + name + "' '" + utf8 + "' > '" + encoded + "'").exitCode, 0);
  int tried = 0;
  for (char lower : letters) {
    if (++tried > 4) break;
    for (bool matchCase : {true, false}) {
      const char upper = char(lower & ~0x20);
      const std::wstring find(1, wchar_t(upper));
      const std::string grepFlag = matchCase ? "-o" : "-oi";
      const qmtest::RunResult g =
          qmtest::Shell("LC_ALL=C grep " + grepFlag + " '" + std::string(1, upper) + "' '" + utf8 + "' | wc -l");
      const long long want = std::stoll(g.out);
      const Counts c = CountAll(encoded, id, find, matchCase);
      const std::string what = name + " " + std::string(1, upper) + (matchCase ? " case" : " nocase");
      EXPECT_EQ(c.down, want) << what;
      EXPECT_EQ(c.up, want) << what;
      EXPECT_EQ(c.scanner, want) << what;
      EXPECT_EQ(c.perl, want) << what;

      const std::string ours = dir + "/ours.txt", theirs = dir + "/theirs.txt";
      std::filesystem::copy_file(encoded, ours, std::filesystem::copy_options::overwrite_existing);
      EXPECT_EQ(qmtest::Shell("LC_ALL=C sed 's/" + std::string(1, upper) + "/#/g" + (matchCase ? "" : "I") + "' '" +
                              utf8 + "' | uconv -f UTF-8 -t '" + name + "' > '" + theirs + "'").exitCode, 0);
      EXPECT_EQ(ReplaceAll(ours, id, find, L"#", matchCase), want) << what;
      EXPECT_EQ(qmtest::ReadFile(ours), qmtest::ReadFile(theirs)) << what;
    }
  }
  return true;
}

// The code pages of the encoding table whose ICU converter is of one of `types` (and, for
// MBCS, has characters of more than a byte).
std::vector<const EncodingLookupEntry*> PagesOfType(std::initializer_list<UConverterType> types) {
  std::vector<const EncodingLookupEntry*> pages;
  for (const EncodingLookupEntry* row = GetEncodingLookupTable(); row->id != qmENCODING_NONE; ++row) {
    const std::string name = GetICUConverterNameNarrow(row->id);
    if (name.empty()) continue;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* cnv = ucnv_open(name.c_str(), &status);
    if (!cnv) continue;
    const UConverterType type = ucnv_getType(cnv);
    const bool multiByte = type != UCNV_MBCS || ucnv_getMaxCharSize(cnv) > 1;
    ucnv_close(cnv);
    if (multiByte && std::find(types.begin(), types.end(), type) != types.end()) pages.push_back(row);
  }
  return pages;
}

// Runs the table against grep and sed over the code pages of `types`: how many there are, and
// how many had letters to try.
std::pair<int, int> GrepAndSedOverPages(std::initializer_list<UConverterType> types) {
  const std::string dir = qmtest::MakeTempDir();
  int pages = 0, withLetters = 0;
  for (const EncodingLookupEntry* row : PagesOfType(types)) {
    ++pages;
    if (SameAsGrepAndSed(dir, GetICUConverterNameNarrow(row->id), row->id)) ++withLetters;
  }
  return {pages, withLetters};
}

}  // namespace

// Every stateless multi-byte code page of the encoding table and ISO-2022: the multi-byte code
// pages whose text is ASCII where it is one byte.
TEST(MultiByteText, CodePagesAgainstGrepAndSed) {
  ASSERT_TRUE(qmtest::HaveProgram("uconv"));
  // Shift_JIS, GB18030, GBK (two), Big5, UHC (two), ISO-2022-JP (five), -KR (two), -CN (two)
  // have letters; the EUC forms have trail bytes above 0x80 only.
  EXPECT_EQ(GrepAndSedOverPages({UCNV_MBCS, UCNV_ISO_2022}), std::make_pair(21, 16));
}

// The EBCDIC double-byte code pages (SO/SI runs, whose trail bytes are EBCDIC letters) and ISCII
// (whose script switches name the script by a letter byte): the same table against grep and sed.
TEST(MultiByteText, EbcdicAndIsciiAgainstGrepAndSed) {
  ASSERT_TRUE(qmtest::HaveProgram("uconv"));
  // CP930, 933, 935, 937, 939, 1364, and nine ISCII scripts.
  EXPECT_EQ(GrepAndSedOverPages({UCNV_EBCDIC_STATEFUL, UCNV_ISCII}), std::make_pair(15, 15));
}

// Reads in 1001-byte segments stitch back to the decode of the whole file, character for
// character, and their end positions are the ends of the bytes consumed.
TEST(MultiByteText, SegmentReadsStitchBackToTheWholeText) {
  const std::string dir = qmtest::MakeTempDir();
  std::wstring kana;
  for (int k = 0; k < 20000; ++k) kana += wchar_t(0x30A1 + (k * 7) % 86);
  std::wstring mixed;
  for (int k = 0; k < 3000; ++k) {
    mixed += L"\u4E2D\u6587 abc ";
    mixed += wchar_t(0x00DF);      // four bytes in GB18030
    mixed += wchar_t(0x1F600);     // four bytes, beyond U+FFFF
    if (k % 10 == 0) mixed += L"\n";
  }
  struct Case {
    qmFileEncoding encoding;
    const char* uconvName;
    std::wstring text;
  } cases[] = {{kShiftJis, "ibm-943_P15A-2003", kana}, {kGb18030, "gb18030", mixed}};
  for (const Case& c : cases) {
    const std::string utf8 = dir + "/in.utf8", path = dir + "/" + c.uconvName;
    qmtest::WriteFile(utf8, wxString(c.text).utf8_string());
    ASSERT_EQ(qmtest::Shell(std::string("uconv -f UTF-8 -t ") + c.uconvName + " " + utf8 + " > " + path).exitCode, 0);
    qmFile f;
    ASSERT_TRUE(OpenFile(f, path, c.encoding, wxFile::read));
    std::wstring joined;
    long long start = 0;
    while (start < f.Length()) {
      std::vector<wchar_t> part;
      std::vector<int> offsets;
      long long end = -1;
      ASSERT_TRUE(f.ReadToUnicode(part, 1001, start, end, &offsets));
      ASSERT_GT(end, start);
      ASSERT_EQ(offsets.size(), part.size());
      joined.append(part.begin(), part.end());
      start = end;
    }
    EXPECT_EQ(start, f.Length());
    ASSERT_EQ(joined.size(), c.text.size()) << c.uconvName;
    EXPECT_TRUE(joined == c.text) << c.uconvName;
  }
}

// No byte is dropped: undecodable bytes, a lone lead byte at a segment end and a character cut
// by the end of the file become stand-ins, and writing the text back gives the same bytes.
TEST(MultiByteText, UndecodableBytesSurviveAReadAndWriteBack) {
  struct Case {
    qmFileEncoding encoding;
    std::string bytes;
    long long segment;
  } cases[] = {
      {qmENCODING_UTF8, "ab\xC3" "A\xFF\x80z\xE4\xB8", 3},  // lead byte at the first segment end
      {qmENCODING_UTF8, std::string("x\xF0\x9F\x98", 4), 2},
      {kShiftJis, "\x83\x41\x83\x20\x41\x83", 2},  // a lead byte without its trail; cut at the end
      {kGb18030, "A\x81\x30\x81", 3},
      {qmENCODING_UTF16LE, std::string("a\0\x00\xDC" "b", 5), 2},  // unpaired surrogate, odd length
  };
  for (const Case& c : cases) {
    const std::string path = WriteTemp("bad.txt", c.bytes);
    qmFile f;
    ASSERT_TRUE(OpenFile(f, path, c.encoding));
    std::vector<wchar_t> all;
    long long start = 0;
    while (start < f.Length()) {
      std::vector<wchar_t> part;
      long long end = -1;
      ASSERT_TRUE(f.ReadToUnicode(part, c.segment, start, end));
      ASSERT_GT(end, start);
      all.insert(all.end(), part.begin(), part.end());
      start = end;
    }
    int standIns = 0;
    for (wchar_t ch : all) standIns += ch >= 0xDC80 && ch <= 0xDD7F ? 1 : 0;  // U+DC80 + byte
    EXPECT_GT(standIns, 0);
    long long end = f.Length();
    ASSERT_TRUE(f.WriteFromUnicode(all, 0, end));
    f.Close();
    EXPECT_EQ(qmtest::ReadFile(path), c.bytes) << c.encoding;
  }
}

// Character sizes count whole characters: text beyond U+FFFF maps to the right byte positions
// in UTF-8, UTF-16LE/BE and GB18030, and long texts of such characters are written whole.
TEST(MultiByteText, CharactersBeyondTheBasicPlane) {
  const std::vector<wchar_t> text = {L'a', wchar_t(0x1F600), L'b', wchar_t(0x20AC), wchar_t(0x10348), L'c'};
  for (qmFileEncoding e : {qmENCODING_UTF8, qmENCODING_UTF16LE, qmENCODING_UTF16BE, kGb18030}) {
    EXPECT_EQ(GetMaxCharSize(e), 4) << e;
    const std::string path = WriteTemp("wide.txt", Encode(std::wstring(text.begin(), text.end()), e));
    qmFile f;
    ASSERT_TRUE(OpenFile(f, path, e));
    for (size_t k = 0; k <= text.size(); ++k) {
      const long long want = (long long)Encode(std::wstring(text.begin(), text.begin() + k), e).size();
      EXPECT_EQ(f.Char2FilePos((long long)k, 100, text, 0), 100 + want) << e << " index " << k;
    }
    const std::vector<wchar_t> many(5000, wchar_t(0x1F600));
    long long end = f.Length();
    ASSERT_TRUE(f.WriteFromUnicode(many, 0, end)) << e;
    f.Close();
    EXPECT_EQ(qmtest::ReadFile(path), Encode(std::wstring(many.begin(), many.end()), e)) << e;
  }
}

// Characters cut by the end of every read: the walk goes on in the next read.
TEST(MultiByteText, EveryReadEndInShiftJis) {
  std::string line = "\x83\x41\x83\x43\x83\x45\x20\x41\x0A", text, want;
  for (int k = 0; k < 300; ++k) text += line;
  for (int k = 0; k < 300; ++k) want += "\x83\x41\x83\x43\x83\x45\x20\x42\x0A";
  for (long long block = 1; block <= 17; ++block) {
    BlockSize size(block);
    const std::string path = WriteTemp("blocks.txt", text);
    const Counts c = CountAll(path, kShiftJis, L"a", false);
    EXPECT_EQ(c.down, 300) << block;
    EXPECT_EQ(c.up, 300) << block;
    EXPECT_EQ(ReplaceAll(path, kShiftJis, L"a", L"B", false), 300) << block;
    EXPECT_EQ(qmtest::ReadFile(path), want) << block;
  }
  // The file scanner reads 60,000 bytes at a time: a file of 80,000 lines crosses many block ends.
  std::string big;
  for (int k = 0; k < 80000; ++k) big += line;
  const Counts c = CountAll(WriteTemp("big.txt", big), kShiftJis, L"A", true);
  EXPECT_EQ(c.scanner, 80000);
  EXPECT_EQ(c.perl, 80000);
  // One line of 400,000 bytes: every reader's windows end inside it.
  std::string longLine;
  for (int k = 0; k < 50000; ++k) longLine += "\x83\x41\x83\x43\x83\x45\x20\x41";
  const Counts l = CountAll(WriteTemp("line.txt", longLine), kShiftJis, L"A", true);
  EXPECT_EQ(l.down, 50000);
  EXPECT_EQ(l.up, 50000);
  EXPECT_EQ(l.scanner, 50000);
  EXPECT_EQ(l.perl, 50000);
}

// Preserve case maps the replacement a whole character at a time in the file's encoding: no
// trail byte of Shift_JIS changes, and KOI8-R letters keep their own case pairs (read as
// Latin-1, "д" C4 would become E4, which is "Д" there).
TEST(MultiByteText, PreserveCaseKeepsCharactersWhole) {
  const qmFileEncoding koi8 = static_cast<qmFileEncoding>(68);
  struct Case {
    qmFileEncoding encoding;
    std::wstring replacement, expected;
  } cases[] = {
      {kShiftJis, L"\u30A2Q", L"\u30A2Q \u30A2q\n"},
      {koi8, L"Z\u0434\u043E\u043C", L"Z\u0414\u041E\u041C z\u0434\u043E\u043C\n"},
      {static_cast<qmFileEncoding>(10), L"Q\u00E9", L"Q\u00C9 q\u00E9\n"},  // ISO-8859-1
  };
  for (const Case& c : cases) {
    const std::string path = WriteTemp("case.txt", Encode(L"X x\n", c.encoding));
    qmFile f;
    ASSERT_TRUE(OpenFile(f, path, c.encoding));
    FINDSTRUCT fs;
    SetRequest(fs, kPlain, L"x", kPreserve, c.replacement, c.encoding);
    bool touched = false;
    EXPECT_EQ(f.Replace(nullptr, 0, LLONG_MAX, -1, 0, false, nullptr, true, fs, nullptr, true, &touched, nullptr, 0, -1), 2);
    f.Close();
    EXPECT_EQ(qmtest::ReadFile(path), Encode(c.expected, c.encoding)) << c.encoding;
  }
}

// ISO-2022-JP: a search that starts between two kanji of one double-byte run knows the run's
// shift state, so "A" inside the kanji's bytes is not found; the "A" after the run is.
TEST(MultiByteText, Iso2022SearchFromInsideADoubleByteRun) {
  const qmFileEncoding jis = static_cast<qmFileEncoding>(149);
  wchar_t kanji = 0;
  for (wchar_t ch = 0x4E00; ch < 0x9FA0 && !kanji; ++ch) {
    const std::string enc = Encode(std::wstring(1, ch), jis);
    if (enc.size() == 8 && (enc[3] == 'A' || enc[4] == 'A')) kanji = ch;  // ESC $ B x y ESC ( B
  }
  ASSERT_NE(kanji, 0);
  const std::wstring text = std::wstring(4, kanji) + L"A\n";
  const std::string bytes = Encode(text, jis);
  ASSERT_EQ(bytes.size(), 3 + 8 + 3 + 2u);
  const std::string path = WriteTemp("jis.txt", bytes);
  qmFile f;
  ASSERT_TRUE(OpenFile(f, path, jis, wxFile::read));
  for (long long start : {0LL, 5LL, 7LL, 9LL}) {  // 5, 7, 9: between kanji of the run
    FINDSTRUCT fs;
    SetRequest(fs, kPlain, L"A", kCase, L"", jis);
    Recorder rec;
    EXPECT_EQ(f.ScanDown(start, f.Length(), -1, nullptr, 0, -1, -1, {}, false, -1, false, fs, nullptr, &rec), 1)
        << start;
    ASSERT_EQ(rec.hits.size(), 1u);
    EXPECT_EQ(rec.hits[0].first, 14);
    SetRequest(fs, kPlain, L"A", kCase, L"", jis);
    EXPECT_EQ(f.ScanUp(start + 2, 0, nullptr, 0, -1, false, false, fs), 0) << start;
  }
}

namespace {

// The units the rule walks from the start of `bytes` in the initial state: [start, end) each.
std::vector<std::pair<size_t, size_t>> RuleUnits(const qmMBCharRule& rule, const std::string& bytes) {
  qmCharStarts starts;
  starts.Reset(&rule, 0);
  starts.Extend(bytes.data(), bytes.size(), true);
  std::vector<std::pair<size_t, size_t>> units;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (starts.Kind(i) == qmCharKind::Inside && !units.empty()) {
      units.back().second = i + 1;
      continue;
    }
    units.emplace_back(i, i + 1);
  }
  return units;
}

// ICU's decode: the byte offset where each character it writes starts, an invalid or
// unassigned sequence written as one U+FFFD.
void OneReplacementPerSequence(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                               UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;
  *err = U_ZERO_ERROR;
  const UChar replacement = 0xFFFD;
  ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}
std::set<size_t> IcuCharacterStarts(const std::string& name, const std::string& bytes) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* cnv = ucnv_open(name.c_str(), &status);
  ucnv_setToUCallBack(cnv, OneReplacementPerSequence, nullptr, nullptr, nullptr, &status);
  std::vector<UChar> out(4 * bytes.size() + 4);
  std::vector<int32_t> offsets(out.size());
  UChar* t = out.data();
  const char* s = bytes.data();
  ucnv_toUnicode(cnv, &t, out.data() + out.size(), &s, s + bytes.size(), offsets.data(), true, &status);
  ucnv_close(cnv);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  return std::set<size_t>(offsets.begin(), offsets.begin() + (t - out.data()));
}

// ICU's decode of a whole text, an invalid or unassigned sequence as one U+FFFD.
std::u16string IcuDecode(const std::string& name, const std::string& bytes) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* cnv = ucnv_open(name.c_str(), &status);
  ucnv_setToUCallBack(cnv, OneReplacementPerSequence, nullptr, nullptr, nullptr, &status);
  std::u16string out(4 * bytes.size() + 4, u'\0');
  UChar* t = reinterpret_cast<UChar*>(&out[0]);
  UChar* const begin = t;
  const char* s = bytes.data();
  ucnv_toUnicode(cnv, &t, begin + out.size(), &s, s + bytes.size(), nullptr, true, &status);
  ucnv_close(cnv);
  out.resize(size_t(t - begin));
  return out;
}

// glibc's iconv fed a byte more at a time from each boundary: the units it takes, up to the
// first byte it rejects (`rejected`; the size when it takes them all).
std::vector<std::pair<size_t, size_t>> GlibcUnits(const std::string& name, const std::string& bytes, size_t& rejected) {
  std::vector<std::pair<size_t, size_t>> units;
  iconv_t cd = iconv_open("UTF-8", name.c_str());
  EXPECT_NE(cd, iconv_t(-1)) << name;
  size_t k = 0;
  while (cd != iconv_t(-1) && k < bytes.size()) {
    size_t len = 1;
    bool taken = false;
    for (; k + len <= bytes.size() && len <= 4; ++len) {
      char* in = const_cast<char*>(bytes.data() + k);
      size_t left = len;
      char buffer[32];
      char* out = buffer;
      size_t room = sizeof buffer;
      errno = 0;
      if (iconv(cd, &in, &left, &out, &room) != size_t(-1) && left == 0) {
        taken = true;
        break;
      }
      if (errno != EINVAL) break;  // rejected, not cut
    }
    if (!taken) break;
    units.emplace_back(k, k + len);
    k += len;
  }
  rejected = k;
  if (cd != iconv_t(-1)) iconv_close(cd);
  return units;
}

}  // namespace

// The EBCDIC double-byte code pages: on text glibc's iconv takes (SO/SI runs, stray shifts, the
// double-byte space) its characters are the rule's; on text it rejects, it stops at the start
// of one of the rule's characters; and ICU, the editor's own decoder, starts a character at each
// of them but the shifts, on random bytes too. A line end ends a double-byte run.
TEST(MultiByteText, EbcdicDoubleByteBoundariesFollowTheDecoders) {
  const struct {
    int id;
    const char* glibcName;
  } pages[] = {{70, "IBM930"}, {71, "IBM933"}, {72, "IBM935"}, {73, "IBM937"}, {74, "IBM939"}, {127, "IBM1364"}};
  std::mt19937 random(22);
  for (const auto& page : pages) {
    const qmFileEncoding e = static_cast<qmFileEncoding>(page.id);
    const std::string name = GetICUConverterNameNarrow(e);
    const qmMBCharRule* rule = qmMBCharRule::For(e);
    ASSERT_NE(rule, nullptr) << name;
    const std::string one = Encode(L"\u4E00", e);  // SO, a pair, SI
    ASSERT_EQ(one.size(), 4u) << name;
    ASSERT_EQ(one.front(), '\x0E');
    const std::string pair = one.substr(1, 2), A = Encode(L"A", e), b = Encode(L"b", e);
    struct Fixture {
      std::string bytes;
      bool glibcTakesAll;
      std::vector<size_t> unitStarts;
    };
    const Fixture fixtures[] = {
        {A + "\x0E" + pair + pair + "\x0F" + b, true, {0, 1, 2, 4, 6, 7}},
        {"\x0E\x0F\x0E\x0F", true, {0, 1, 2, 3}},                               // empty runs
        {"\x0E" + pair + "\x0E" + pair + "\x0F\x0F" + A, true, {0, 1, 3, 4, 6, 7, 8}},  // stray SO and SI
        {"\x0F" + A + "\x0E\x40\x40\x0F", true, {0, 1, 2, 3, 5}},                   // double-byte space
        {"\x0E" + pair.substr(0, 1) + "\x0F" + A, false, {0, 1, 2, 3}},               // a pair cut by SI
        {"\x0E" + pair + pair.substr(0, 1) + "\x0F", false, {0, 1, 3, 4}},            // an odd run
        {"\x0E" + pair.substr(0, 1), false, {0, 1}},                                 // cut by the end
        {"\x0E" + pair.substr(0, 1) + "\x40\x40\x40\x0F", false, {0, 1, 2, 4, 5}},   // a lead before the space
        {"\x0E" + pair.substr(0, 1) + "\x3F\x0F", false, {0, 1, 3}},                 // an invalid trail goes with its lead
    };
    auto check = [&](const std::string& bytes, const std::string& what) {
      const auto units = RuleUnits(*rule, bytes);
      const std::set<size_t> icu = IcuCharacterStarts(name, bytes);
      std::set<size_t> starts;
      for (const auto& u : units) {
        starts.insert(u.first);
        const bool shift = u.second - u.first == 1 && (bytes[u.first] == '\x0E' || bytes[u.first] == '\x0F');
        EXPECT_EQ(icu.count(u.first), shift ? 0u : 1u) << what << " at " << u.first;
      }
      for (size_t k : icu) EXPECT_TRUE(starts.count(k)) << what << ": ICU starts a character inside one at " << k;
      size_t rejected = 0;
      const auto glibc = GlibcUnits(page.glibcName, bytes, rejected);
      for (size_t k = 0; k < glibc.size(); ++k) EXPECT_EQ(glibc[k], units[k]) << what << " unit " << k;
      EXPECT_TRUE(rejected == bytes.size() || starts.count(rejected)) << what << " rejected at " << rejected;
      return std::make_pair(units, rejected);
    };
    for (const Fixture& f : fixtures) {
      const auto [units, rejected] = check(f.bytes, name + " fixture " + std::to_string(&f - fixtures));
      std::vector<size_t> starts;
      for (const auto& u : units) starts.push_back(u.first);
      EXPECT_EQ(starts, f.unitStarts) << name << " fixture " << (&f - fixtures);
      EXPECT_EQ(rejected == f.bytes.size(), f.glibcTakesAll) << name << " fixture " << (&f - fixtures);
    }
    // Random bytes from the shifts, leads, trails and invalid bytes (no line ends: ICU reads a
    // run on over them).
    const std::string alphabet = std::string("\x0E\x0F\x40\x41\x3F\xFF\xFE\x00\x5B\xC1\x81", 11) + pair;
    for (int round = 0; round < 200; ++round) {
      std::string bytes;
      for (int k = 0; k < 24; ++k) bytes += alphabet[random() % alphabet.size()];
      check(bytes, name + " random " + std::to_string(round));
    }
    // A line end (CR, NL, LF) ends a run: the letter after it is a one-byte character that folds.
    for (const char end : {'\x0D', '\x15', '\x25'}) {
      const std::string bytes = "\x0E" + pair.substr(0, 1) + end + A;
      qmCharStarts kinds;
      kinds.Reset(rule, 0);
      kinds.Extend(bytes.data(), bytes.size(), true);
      EXPECT_EQ(kinds.Kind(1), qmCharKind::Shifted) << name;
      EXPECT_EQ(kinds.Kind(2), qmCharKind::Single) << name;
      EXPECT_EQ(kinds.Kind(3), qmCharKind::Single) << name;
    }
  }
}

// ISCII (glibc has no converter for it: ICU only): a script switch and an extension take the byte
// after them (a letter, for a switch), a consonant with nukta and halant pairs are one
// character, bytes after a switch to another script are other characters until the line ends.
TEST(MultiByteText, IsciiBoundariesFollowTheDecoder) {
  const qmFileEncoding devanagari = static_cast<qmFileEncoding>(158);
  const qmMBCharRule* rule = qmMBCharRule::For(devanagari);
  ASSERT_NE(rule, nullptr);
  const std::string name = GetICUConverterNameNarrow(devanagari);
  using K = std::vector<uint8_t>;
  const uint8_t I = qmCharKind::Inside, L = qmCharKind::Lead, S = qmCharKind::Single, H = qmCharKind::Shifted;
  const struct {
    std::string bytes;
    K kinds;
  } fixtures[] = {
      {"\xB3\xE9" "A", {L, I, S}},                      // ka + nukta: qa
      {"\xE8\xE8\xB3", {L, I, S}},                       // explicit halant
      {"\xEF" "C\xB3" "C\n\xB3", {L, I, H, S, S, S}},      // Bengali until the line end
      {"\xEF" "B\xB3", {L, I, S}},                        // a switch to the code page's own script
      {"\xF0\xB8" "A\xF0" "A", {L, I, S, L, I}},            // the extension takes what follows
      {"\xEF\n\xB3\xEF", {S, S, S, S}},                   // a switch cut by a line end, by the end
  };
  for (const auto& f : fixtures) {
    qmCharStarts kinds;
    kinds.Reset(rule, 0);
    kinds.Extend(f.bytes.data(), f.bytes.size(), true);
    EXPECT_EQ(K(kinds.Data(), kinds.Data() + f.bytes.size()), f.kinds) << f.bytes;
  }
  // ICU writes a character late (it waits for a nukta), so its offsets say little here: instead
  // the decode of the text up to each unit's end is the start of the whole text's decode, and up
  // to the middle of a consonant with nukta it is not. (No extension bytes: after one ICU keeps
  // waiting for a Vedic sign past an invalid byte.)
  std::mt19937 random(22);
  const std::string alphabet = "\xB3\xB4\xE9\xE8\xEF\xA1\xDB" "ABC\n";
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    for (int k = 0; k < 20; ++k) bytes += alphabet[random() % alphabet.size()];
    const std::u16string whole = IcuDecode(name, bytes);
    qmCharStarts kinds;
    kinds.Reset(rule, 0);
    kinds.Extend(bytes.data(), bytes.size(), true);
    for (const auto& u : RuleUnits(*rule, bytes)) {
      const std::u16string upTo = IcuDecode(name, bytes.substr(0, u.second));
      EXPECT_EQ(whole.compare(0, upTo.size(), upTo), 0) << ::testing::PrintToString(bytes) << " to " << u.second;
      // (In another script the pair may be two characters; no search starts in it either.)
      if (kinds.Kind(u.first) == qmCharKind::Lead && bytes[u.first] != '\xEF' && bytes[u.first] != '\xE8' &&
          bytes[u.first + 1] == '\xE9') {
        const std::u16string half = IcuDecode(name, bytes.substr(0, u.first + 1));
        EXPECT_NE(whole.compare(0, half.size(), half), 0) << ::testing::PrintToString(bytes) << " at " << u.first;
      }
    }
  }
}

// EBCDIC text folds by its own letters: "." (4B) is not "," (6B) in another case, as folding the
// ASCII capitals 41-5A would make it, and "a" (81) is "A" (C1). Its double-byte code pages fold
// only the one-byte letters: upper-casing keeps each pair, whose bytes may be letters too.
TEST(MultiByteText, EbcdicFoldsItsOwnLetters) {
  const qmFileEncoding cp37 = static_cast<qmFileEncoding>(33), cp939 = static_cast<qmFileEncoding>(74);
  const std::string bytes = Encode(L"a.b,A\u00E9\u00C9\n", cp37);
  ASSERT_EQ(bytes, "\x81\x4B\x82\x6B\xC1\x51\x71\x25");
  const std::string path = WriteTemp("cp37.txt", bytes);
  const struct {
    const wchar_t* find;
    bool matchCase;
    long long want;
  } cases[] = {{L".", false, 1}, {L",", false, 1}, {L"a", false, 2}, {L"A", true, 1}, {L"\u00C9", false, 2}};
  for (const auto& c : cases) {
    const Counts n = CountAll(path, cp37, c.find, c.matchCase);
    EXPECT_EQ(n.down, c.want) << wxString(c.find);
    EXPECT_EQ(n.up, c.want) << wxString(c.find);
    EXPECT_EQ(n.scanner, c.want) << wxString(c.find);
    EXPECT_EQ(n.perl, c.want) << wxString(c.find);
  }
  EXPECT_EQ(ReplaceAll(path, cp37, L"A", L"x", false), 2);
  EXPECT_EQ(qmtest::ReadFile(path), Encode(L"x.b,x\u00E9\u00C9\n", cp37));

  // A kana whose pair holds a lower-case EBCDIC letter.
  const qmByteCaseMaps& maps = ByteCaseMaps(cp939);
  std::wstring kana;
  for (wchar_t ch = 0x30A1; ch <= 0x30F6 && kana.empty(); ++ch) {
    const std::string enc = Encode(std::wstring(1, ch), cp939);
    if (enc.size() == 4 && (maps.upper[uint8_t(enc[1])] != uint8_t(enc[1]) || maps.upper[uint8_t(enc[2])] != uint8_t(enc[2])))
      kana = std::wstring(1, ch);
  }
  ASSERT_FALSE(kana.empty());
  std::string text = Encode(L"a" + kana + L"b", cp939);
  MapByteCase(&text[0], text.size(), cp939, true);
  EXPECT_EQ(text, Encode(L"A" + kana + L"B", cp939));
  MapByteCase(&text[0], text.size(), cp939, false);
  EXPECT_EQ(text, Encode(L"a" + kana + L"b", cp939));
}

namespace {

// One expression over a file in an EBCDIC code page: matches and replacements of the Perl finder
// (mode 'P') or of the Unix expressions through the in-file scan and the file scanner (mode 'U'),
// compiled from the code page's bytes.
struct EbcdicCase {
  const wchar_t* expr;
  char mode;
  bool matchCase;
};

long long UnixCount(const std::string& path, qmFileEncoding e, const EbcdicCase& c, FINDSTRUCT& fs) {
  SetRequest(fs, kRegex, c.expr, c.matchCase ? kCase : 0, L"#*", e);
  const std::string mb = fs.GetMBFindString();
  EvaluateExpression(mb.c_str(), c.matchCase, false, fs.findExp, FINDSTRUCT::kNodeCount, true, '^',
                     GetMaxCharSize(e) > 1, e);
  // "*" is 5C, the ASCII backslash: no escape here.
  EvaluateReplaceExpression(Encode(L"#*", e).c_str(), false, fs.findExp, FINDSTRUCT::kNodeCount, fs.replExp,
                            FINDSTRUCT::kReplaceCount, true, '^', e);
  qmFile f;
  EXPECT_TRUE(OpenFile(f, path, e, wxFile::read));
  Recorder rec;
  return f.ScanDown(0, f.Length(), -1, nullptr, 0, -1, -1, {}, false, -1, false, fs, nullptr, &rec);
}

}  // namespace

// An expression typed in an EBCDIC file means what it means in UTF-8: its syntax characters are
// read from the code page (its "." is 4B, its "[" BA or 4A), its literals are the code page's
// bytes and fold by its letters, and ^, $ and the lines follow its own line ends (LF 25 and NL 15,
// swapped in the -SW forms). Matches and replacements equal grep, sed and perl on the UTF-8 form.
TEST(MultiByteText, EbcdicExpressionsAgainstGrepAndSed) {
  ASSERT_TRUE(qmtest::HaveProgram("uconv"));
  const bool havePerl = qmtest::HaveProgram("perl");
  const std::string dir = qmtest::MakeTempDir();
  const std::string utf8 = dir + "/text.utf8";
  qmtest::WriteFile(utf8,
                    "bar.baz ber 42\nFoo, [x] a|b {q} Bar9\n$ cost ^ caret 7\nabcde cde\n\nend. 100\n"
                    "bAR BaR obar\ngo on\n");
  const EbcdicCase cases[] = {
      {L"b.r", 'U', true},          {L"b.r", 'P', true},          {L"[A-Z][a-z]+", 'U', true},
      {L"[A-Z][a-z]+", 'P', true},  {L"^[a-z]+", 'U', true},      {L"^[a-z]+", 'P', true},
      {L"[0-9]+$", 'U', true},      {L"[0-9]+$", 'P', true},      {L"(ab|cd)e", 'U', true},
      {L"(ab|cd)e", 'P', true},     {L"\\.[a-z ]", 'U', true},    {L"\\.[a-z ]", 'P', true},
      {L"\\$ [a-z]+", 'U', true},   {L"\\$ [a-z]+", 'P', true},   {L"\\[x\\] a\\|b", 'P', true},
      {L"bar", 'U', false},         {L"bar", 'P', false},         {L"[a-c]+", 'U', false},
      {L"[a-c]+", 'P', false},      {L"\\d+", 'P', true},         {L"\\bba\\w", 'P', true},
      {L"o\\s", 'P', true},         {L"[[:upper:]][[:digit:]]", 'P', true}, {L"^$", 'P', true},
      {L"\\x7B\\w\\}", 'P', true},  {L"a{1,2}r", 'P', false},
  };
  // CP37, CP500, CP1047 with LF and NL swapped, and CP939 (SO/SI double-byte).
  for (const int id : {33, 46, 79, 74}) {
    const qmFileEncoding e = static_cast<qmFileEncoding>(id);
    const std::string name = GetICUConverterNameNarrow(e);
    const std::string encoded = dir + "/text.ebcdic";
    ASSERT_EQ(qmtest::Shell("uconv -f UTF-8 -t '" + name + "' '" + utf8 + "' > '" + encoded + "'").exitCode, 0);
    ASSERT_NE(qmtest::ReadFile(encoded), qmtest::ReadFile(utf8));
    for (const EbcdicCase& c : cases) {
      const bool perl = c.mode == 'P';
      if (perl && !havePerl) continue;
      const std::string expr = wxString(c.expr).utf8_string();
      const std::string what = name + " " + expr + (c.matchCase ? " case" : " nocase") + " " + c.mode;
      // "^$" matches empty lines, which grep -o does not print.
      const std::string count = expr == "^$" ? "grep -c '^$' '" + utf8 + "'"
                                             : std::string("grep -o") + (c.matchCase ? "" : "i") + (perl ? "P" : "E") +
                                                   " -- '" + expr + "' '" + utf8 + "' | wc -l";
      const long long want = std::stoll(qmtest::Shell("LC_ALL=C " + count).out);
      const std::string theirs = dir + "/theirs.txt", ours = dir + "/ours.txt";
      const std::string with = perl ? "#" : "#*";
      const std::string edit = perl ? "perl -pe 's/" + expr + "/" + with + "/g" + (c.matchCase ? "" : "i") + "'"
                                    : "sed -E 's/" + expr + "/" + with + "/g" + (c.matchCase ? "" : "I") + "'";
      ASSERT_EQ(qmtest::Shell("LC_ALL=C " + edit + " '" + utf8 + "' | uconv -f UTF-8 -t '" + name + "' > '" + theirs +
                              "'").exitCode, 0) << what;
      std::filesystem::copy_file(encoded, ours, std::filesystem::copy_options::overwrite_existing);
      if (perl) {
        scantest::RecordingHost host;
        FINDSTRUCT req = scantest::Request(c.expr, qmFindFlag(qmFindBit::CountAll) | qmFindFlag(qmFindBit::Regex));
        if (!c.matchCase) req.flags &= ~qmFindFlag(qmFindBit::MatchCase);
        req.regexType = 0;
        req.allowPerlEngine = true;
        req.SetEncoding(e);
        qmFile pf;
        ASSERT_TRUE(OpenFile(pf, encoded, e, wxFile::read));
        EXPECT_EQ(PerlFileScan(host, pf, wxString::FromUTF8(encoded), req, false), want) << what;
        FINDSTRUCT rep;
        rep.SetEncoding(e);
        rep.SetFindString(c.expr);
        rep.SetReplaceString(L"#");
        rep.flags = qmFindFlag(qmFindBit::Regex) | qmFindFlag(qmFindBit::ReplaceInFiles) |
                    (c.matchCase ? qmFindFlag(qmFindBit::MatchCase) : 0);
        int error = 1;
        EXPECT_EQ(PerlReplaceInFile(wxString::FromUTF8(ours), rep, nullptr, error), want) << what;
        EXPECT_EQ(error, 0) << what;
      } else {
        FINDSTRUCT fs;
        EXPECT_EQ(UnixCount(encoded, e, c, fs), want) << what;
        scantest::RecordingHost host;
        qmFile sf;
        ASSERT_TRUE(OpenFile(sf, encoded, e, wxFile::read));
        qmFileScanSource source(sf);
        fs.flags |= qmFindFlag(qmFindBit::ListLines);
        EXPECT_EQ(FileScan(host, source, 0, INT64_MAX, wxString::FromUTF8(encoded), fs), want) << what;
        UnixCount(encoded, e, c, fs);
        qmFile f;
        ASSERT_TRUE(OpenFile(f, ours, e));
        bool touched = false;
        EXPECT_EQ(f.Replace(nullptr, 0, LLONG_MAX, -1, 0, false, nullptr, true, fs, nullptr, true, &touched, nullptr, 0,
                            -1), want) << what;
      }
      EXPECT_EQ(qmtest::ReadFile(ours), qmtest::ReadFile(theirs)) << what;
    }
  }
}
