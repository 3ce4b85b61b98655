// Format codes of files made by iconv, uconv and printf.
#include <gtest/gtest.h>

#include "QmTest.h"
#include "TextFile.h"
#include "TextFormatDetector.h"
#include "twCompareSession.h"

namespace {

// One row of the table: a shell command that makes the file, and what detection must then report
// for it.
struct Made {
  const char* name;
  const char* script;  // writes "$f"
  int code;
  // Expected LFOnly() after detection. A 1 does not mean that LF is the sole line end:
  // ascii_mixed_lf_first also holds CRLF and CR and expects 1, while the UTF-16 rows expect 0 even
  // where their lines end in LF.
  int lfOnly;
};

// Returns the code from a full Detect() and, on a second CTextFile for the same path, checks that
// DetectHead() agrees on the code and on LFOnly(). Every caller therefore tests both routes, even
// one that drops the result. The first file is opened before Detect(), the second is handed to
// DetectHead() unopened.
int DetectPath(const std::string& path, unsigned char* lfOnly = nullptr) {
  twBasicSession s;
  CTextFile f(&s, 1, path, 1);
  f.Open();
  CTextFormatDetector d;
  int code = d.Detect(&f);
  if (lfOnly) *lfOnly = f.LFOnly();
  // The head alone gives the same answer.
  CTextFile g(&s, 1, path, 1);
  // Starts false, so the check below passes only if DetectHead() sets it.
  bool read = false;
  CTextFormatDetector h;
  EXPECT_EQ(h.DetectHead(&g, &read), code) << path;
  EXPECT_TRUE(read) << path;
  EXPECT_EQ(g.LFOnly(), f.LFOnly()) << path;
  return code;
}

}  // namespace

TEST(TextFormatDetector, CodesOfMadeFiles) {
  // With mixed line ends in 8-bit text the first one matters: LF first gives 3, CRLF first gives
  // 0. A CR as the very last byte still gives 3 after two CRLF pairs (ascii_last_byte_cr).
  const std::vector<Made> cases = {
      {"empty", ": > \"$f\"", 6, 0},
      {"ascii_crlf", "printf 'one\\r\\ntwo\\r\\n' > \"$f\"", 0, 0},
      {"ascii_lf", "printf 'one\\ntwo\\n' > \"$f\"", 3, 1},
      {"ascii_cr", "printf 'one\\rtwo\\rx' > \"$f\"", 3, 0},
      {"ascii_no_eol", "printf 'just text' > \"$f\"", 0, 0},
      {"ascii_last_byte_cr", "printf 'a\\r\\nb\\r\\nc\\r' > \"$f\"", 3, 0},
      {"ascii_mixed_lf_first", "printf 'a\\nb\\r\\nc\\rd\\n' > \"$f\"", 3, 1},
      {"ascii_mixed_crlf_first", "printf 'a\\r\\nb\\nc\\rd\\n' > \"$f\"", 0, 0},
      {"nul_odd", "printf 'a\\000bc\\n' > \"$f\"", 3, 1},
      {"utf8_lf", "printf 'caf\\303\\251\\n' > \"$f\"", 5, 1},
      {"utf8_crlf", "printf 'caf\\303\\251\\r\\nx\\r\\n' > \"$f\"", 2, 0},
      {"utf8_bom_lf", "printf '\\357\\273\\277abc\\n' > \"$f\"", 5, 1},
      {"utf8_bom_crlf", "printf '\\357\\273\\277abc\\r\\n' > \"$f\"", 2, 0},
      {"utf8_4byte_only", "printf 'x\\360\\237\\230\\200\\n' > \"$f\"", 5, 1},
      {"html_charset", "printf '<meta charset=UTF-8>\\n' > \"$f\"", 5, 1},
      {"utf16le_bom_crlf", "printf 'ab\\r\\ncd\\r\\n' | uconv -f utf-8 -t utf-16le --add-signature > \"$f\"", 1, 0},
      {"utf16le_bom_lf", "printf 'ab\\ncd\\n' | uconv -f utf-8 -t utf-16le --add-signature > \"$f\"", 1, 0},
      {"utf16be_bom_crlf", "printf 'ab\\r\\ncd\\r\\n' | uconv -f utf-8 -t utf-16be --add-signature > \"$f\"", 1, 0},
      {"utf16be_bom_lf", "printf 'ab\\ncd\\n' | uconv -f utf-8 -t utf-16be --add-signature > \"$f\"", 4, 0},
      {"utf16le_nobom", "printf 'ab\\ncd\\n' | iconv -f utf-8 -t utf-16le > \"$f\"", 1, 0},
      {"utf16be_nobom", "printf 'ab\\ncd\\n' | iconv -f utf-8 -t utf-16be > \"$f\"", 1, 0},
      {"utf16le_nobom_cyrillic", "printf '\\320\\277\\321\\200\\320\\270\\n' | iconv -f utf-8 -t utf-16le > \"$f\"", 1, 0},
      {"utf16_odd_with_bom", "printf '\\377\\376a' > \"$f\"", 0, 0},
      {"win1252_lf", "printf 'caf\\303\\251\\n' | iconv -f utf-8 -t windows-1252 > \"$f\"", 3, 1},
      {"win1252_crlf", "printf 'caf\\303\\251\\r\\n' | iconv -f utf-8 -t windows-1252 > \"$f\"", 0, 0},
      {"win1252_with_fe", "printf 'a\\376\\351\\n' > \"$f\"", 3, 1},
      {"png_header", "printf '\\211PNG\\r\\n\\032\\n\\000\\000' > \"$f\"", 0, 0},
  };
  std::string dir = qmtest::MakeTempDir("fmt");
  for (const Made& c : cases) {
    std::string f = dir + "/" + c.name;
    // The script finds its target through the shell variable f, so the path must hold no single
    // quote. A failed command stops the whole test here, because detection would otherwise judge a
    // missing or partial file.
    auto r = qmtest::Shell("f='" + f + "'; " + c.script);
    ASSERT_EQ(r.exitCode, 0) << c.name << r.err;
    // 9 is neither of the expected values, so a flag left unwritten would show.
    unsigned char lf = 9;
    EXPECT_EQ(DetectPath(f, &lf), c.code) << c.name;
    EXPECT_EQ(lf, c.lfOnly) << c.name;
  }
}

TEST(TextFormatDetector, OnlyTheFirst65534BytesCount) {
  std::string dir = qmtest::MakeTempDir("fmt");
  std::string ascii = std::string(70000, 'a') + "\n";
  // The line end is at offset 70000 and the two-byte character comes after it, both beyond the
  // sample, which leaves plain letters only: code 0, as for ascii_no_eol.
  qmtest::WriteFile(dir + "/late_utf8", ascii + "caf\xc3\xa9\n");
  EXPECT_EQ(DetectPath(dir + "/late_utf8"), 0);  // no line end within the sample either
  // The same bytes in the other order put the character at offsets 3 and 4 and a LF at 5, so the
  // answer becomes that of utf8_lf.
  qmtest::WriteFile(dir + "/early_utf8", "caf\xc3\xa9\n" + ascii);
  EXPECT_EQ(DetectPath(dir + "/early_utf8"), 5);
}

// Where the head read for detection ends: multi-byte characters, a broken one and line ends
// just before, across and after the sample's end and the head's, in files larger than both.
TEST(TextFormatDetector, HeadGivesTheWholeFilesAnswer) {
  const std::string dir = qmtest::MakeTempDir("fmth");
  // 393220 bytes; the cases below are sized around this number and around 65534.
  const size_t head = size_t(65534) * 6 + 16;
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::string e9 = "\xC3\xA9", euro = "\xE2\x82\xAC", smile = "\xF0\x9F\x98\x80";
  // Four-byte characters alone give no UTF-8 hint, so the strict check reads the sample's
  // 65534 characters: here 262 KB.
  std::string wide;
  for (int i = 0; i < 65534; ++i) wide += smile;
  // Offsets worth knowing: wide is 262136 bytes, so wide_cut_at_head adds 131083 letters and the
  // euro sign starts at 393219, the head's last byte, with its other two bytes outside.
  // broken_past_64k breaks at byte 120000, past 65534 bytes but after only 30000 characters. In
  // ascii_then_late_cr and lf_at_sample_end the line end is byte 65533, the last of the sample.
  const std::vector<Case> cases = {
      {"utf8_then_ascii", "caf" + e9 + "\n" + std::string(head, 'a')},
      {"wide_then_broken", wide + "\xF0\x41" + std::string(1000, 'b')},
      {"broken_past_64k", wide.substr(0, 4 * 30000) + "\xF0\x41\n" + std::string(1000, 'b')},
      {"wide_cut_at_head", wide + std::string(head - wide.size() - 1, 'c') + euro + "\n"},
      {"ascii_then_late_cr", std::string(65533, 'd') + "\r" + std::string(500000, 'd')},
      {"lf_at_sample_end", std::string(65533, 'e') + "\n" + std::string(10, 'e') + e9},
      {"exactly_the_head", std::string(head - 1, 'f') + "\n"},
      {"latin1_late", std::string(65600, 'g') + "\xE9\n"},
      {"odd_size_large", std::string(head + 3, 'h')},
      {"missing_dir", ""},
  };
  for (const Case& c : cases) {
    const std::string f = dir + "/" + c.name;
    // This row writes no file; it tries a path that does not exist and then a directory.
    if (std::string(c.name) == "missing_dir") {
      twBasicSession s;
      CTextFile missing(&s, 1, dir + "/nothing-here", 1);
      bool read = true;
      CTextFormatDetector d;
      EXPECT_EQ(d.DetectHead(&missing, &read), 6);
      // Code 6 alone does not tell a failed read from an empty file, which also gets 6; the read
      // flag does, being true for the empty one.
      EXPECT_FALSE(read);
      CTextFile folder(&s, 1, dir, 1);
      EXPECT_EQ(d.DetectHead(&folder, &read), 6);
      EXPECT_FALSE(read);
      continue;
    }
    qmtest::WriteFile(f, c.bytes);
    DetectPath(f);  // compares the head's answer with the whole file's
  }
}

TEST(TextFormatDetector, Helpers) {
  std::vector<unsigned char> le = {'a', 0, 'b', 0, 0, 0, 0, 0};
  EXPECT_EQ(CTextFormatDetector::DetectUTF16(le), 1);
  std::vector<unsigned char> odd = {'a', 0, 'b'};
  EXPECT_EQ(CTextFormatDetector::DetectUTF16(odd), 0);
  // An unpaired high surrogate with zero bytes around is not UTF-16.
  std::vector<unsigned char> bad = {0xD8, 0xD8, 0x41, 0x00, 0, 0, 0, 0};
  // D8 D8 reads as 0xD8D8, a high surrogate, in either byte order, and the next unit, 0x0041 or
  // 0x4100, is not a low one.
  EXPECT_EQ(CTextFormatDetector::DetectUTF16(bad), 0);
  unsigned char swap[] = {1, 2, 3, 4};
  UTF16ReverseByteOrder(swap, 4);
  // Bytes swap within each pair, giving 2 1 4 3; reversing the whole buffer would put 4 first.
  EXPECT_EQ(swap[0], 2);
  EXPECT_EQ(swap[3], 3);

  CTextFormatDetector d;
  const unsigned char bytes[] = {'a', 0xC3, 0xA9, 0xE2, 0x82};
  d.SetData(bytes, sizeof bytes);
  EXPECT_TRUE(d.UTF8Correctness(10));  // a character cut off by the end is accepted
  EXPECT_TRUE(d.IsOddLen());
  // 0xA9 is at index 2, so the first three bytes include it and the first two do not.
  EXPECT_TRUE(d.IsBytePresent(0xA9, 3));
  EXPECT_FALSE(d.IsBytePresent(0xA9, 2));
  EXPECT_FALSE(d.BytesLessThan0x80(5));
  EXPECT_TRUE(d.BytesLessThan0x80(1));
  const unsigned char broken[] = {'a', 0xC3, 0x41};
  d.SetData(broken, sizeof broken);
  EXPECT_FALSE(d.UTF8Correctness(10));
  // With a limit of 1 the check ends after the letter and does not reach the broken pair.
  EXPECT_TRUE(d.UTF8Correctness(1));
  d.SetData(nullptr, 0);
  // No data and no file both get the code of an empty file.
  EXPECT_EQ(d.DetectFile(10, nullptr, ""), 6);
  EXPECT_EQ(d.Detect(nullptr), 6);
}

// The UTF-8 hint and the high-byte test over the first n bytes of longer data, with what they
// look for at every place in and around an eight-byte group and at the sample's end.
TEST(TextFormatDetector, Utf8HintsAndHighBytesWhereverTheyStand) {
  const uint64_t n = 43;  // five groups of eight and three bytes
  // `fragment` put at `at` into 64 bytes of 'x'.
  auto data = [](const std::string& fragment, size_t at) {
    // 64 bytes reach past n, so a fragment can also lie across the sample's end or wholly behind
    // it.
    std::string d(64, 'x');
    d.replace(at, fragment.size(), fragment);
    return d;
  };
  struct Sample {
    const char* name;
    std::string bytes;
    bool hint;       // when the whole sample lies within the n bytes
    // False in all rows: a sequence cut by the sample's end gives no hint.
    bool leadAlone;  // when only its first byte does
  };
  // Only complete 2-byte and 3-byte characters count as a hint. The literals with a separate "a"
  // are split because the letter would otherwise be read as part of the hex escape.
  const Sample samples[] = {
      {"2-byte character", "\xC3\xA9", true, false},
      {"3-byte character", "\xE2\x82\xAC", true, false},
      {"lead without a following byte", "\xC3" "a", false, false},
      {"3-byte lead with one following byte", "\xE2\x82" "a", false, false},
      {"following bytes alone", "\x80\xBF\xA9", false, false},
      {"4-byte character", "\xF0\x9F\x98\x80", false, false},
      {"5-byte lead", "\xF8\x88\x80\x80\x80", false, false},
  };
  CTextFormatDetector d;
  for (const Sample& p : samples) {
    for (size_t at = 0; at + p.bytes.size() <= 64; ++at) {
      const std::string bytes = data(p.bytes, at);
      d.SetData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
      const bool within = at + p.bytes.size() <= n;
      // For the 2-byte character, at 41 fills bytes 41 and 42 and gives the hint; at 42 leaves its
      // second byte outside and gives none.
      EXPECT_EQ(d.CharsetUTF8(n), within ? p.hint : at < n && p.leadAlone) << p.name << " at " << at;
      // Each fragment begins with a byte of 0x80 or more, so the test holds only when the fragment
      // starts at n or later.
      EXPECT_EQ(d.BytesLessThan0x80(n), at >= n) << p.name << " at " << at;
    }
  }
  // The name must be followed by utf-8 wholly in lower or wholly in upper case, and a zero byte
  // ends the search. "charset=utf-8" has 13 bytes: after 30 letters it ends exactly at 43 and
  // counts, after 31 it is cut.
  const struct {
    const char* name;
    std::string bytes;
    bool hint;
  } texts[] = {
      {"charset", "<meta charset=utf-8>", true},
      {"charset upper", "charset=UTF-8", true},
      {"charset mixed case", "charset=Utf-8", false},
      {"charset after a failed one", "charset=charset=utf-8", true},
      {"encoding", "<?xml encoding=\"utf-8\"?>", true},
      {"encoding upper", "encoding=\"UTF-8", true},
      {"encoding without its quote", "encoding=utf-8", false},
      {"charset after a zero byte", std::string("ab\0charset=utf-8", 16), false},
      {"charset cut by the sample", std::string(31, 'x') + "charset=utf-8", false},
      {"charset ending the sample", std::string(30, 'x') + "charset=utf-8", true},
      {"nothing", "plain text", false},
  };
  for (const auto& t : texts) {
    // The padding keeps the data longer than n, so the sample's end, not the data's, cuts the
    // text.
    const std::string bytes = t.bytes + std::string(64, 'x');
    d.SetData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    EXPECT_EQ(d.CharsetUTF8(n), t.hint) << t.name;
  }
  // The sample never goes past the data.
  const std::string shortData = "ab\xC3";
  d.SetData(reinterpret_cast<const unsigned char*>(shortData.data()), shortData.size());
  // n is 43 but there are three bytes; the last is a lead byte with nothing after it, which is no
  // hint yet still a high byte.
  EXPECT_FALSE(d.CharsetUTF8(n));
  EXPECT_FALSE(d.BytesLessThan0x80(n));
  EXPECT_TRUE(d.BytesLessThan0x80(2));
}
