// Line-terminator conversion (checked against unix2dos and friends), the HTML clipboard
// fragment and file-name conversion.
#include <gtest/gtest.h>

#include "QmTest.h"
#include "kor_util.h"

namespace {

using kor_util::CEOLConvert;

std::string Narrow(const CEOLConvert& c) {
  EXPECT_FALSE(c.wide);
  EXPECT_EQ(c.size, c.bufferA.size());
  EXPECT_EQ(c.bufferA.back(), '\0');
  return std::string(c.bufferA.data(), c.bufferA.size() - 1);
}

std::wstring Wide(const CEOLConvert& c) {
  EXPECT_TRUE(c.wide);
  EXPECT_EQ(c.size, c.bufferW.size());
  EXPECT_EQ(c.bufferW.back(), L'\0');
  return std::wstring(c.bufferW.data(), c.bufferW.size() - 1);
}

TEST(EOLConvert, EachTerminatorKindToEachConvention) {
  struct Case {
    std::string in, dos, unix, mac;
  } cases[] = {
      {"a\r\nb\rc\nd", "a\r\nb\r\nc\r\nd", "a\nb\nc\nd", "a\rb\rc\rd"},
      {"\r\n\r\n", "\r\n\r\n", "\n\n", "\r\r"},
      {"\n\r", "\r\n\r\n", "\n\n", "\r\r"},          // LF then CR: two terminators
      {"x\r", "x\r\n", "x\n", "x\r"},                // a CR in the last position is lone
      {"\r\r\n\n", "\r\n\r\n\r\n", "\n\n\n", "\r\r\r"},
      {"no terminator", "no terminator", "no terminator", "no terminator"},
      {"caf\xC3\xA9\n\xE2\x82\xAC\r", "caf\xC3\xA9\r\n\xE2\x82\xAC\r\n", "caf\xC3\xA9\n\xE2\x82\xAC\n",
       "caf\xC3\xA9\r\xE2\x82\xAC\r"},
  };
  for (const Case& c : cases) {
    const std::string* expected[] = {&c.dos, &c.unix, &c.mac};
    for (int mode = 0; mode < 3; ++mode) {
      CEOLConvert conv(c.in.data(), c.in.size(), false, mode);
      EXPECT_EQ(Narrow(conv), *expected[mode]) << "mode " << mode << " input " << testing::PrintToString(c.in);
      EXPECT_TRUE(conv.converted);
      EXPECT_TRUE(conv.IsText(conv.bufferA.data()));

      // The same text as wide characters gives the same result in the wide buffer.
      std::wstring win(c.in.begin(), c.in.end());
      CEOLConvert wconv(win.data(), win.size(), true, mode);
      EXPECT_EQ(Wide(wconv), std::wstring(expected[mode]->begin(), expected[mode]->end()));
    }
  }
}

TEST(EOLConvert, CountingEmptyInputAndUnknownModes) {
  CEOLConvert fresh;
  EXPECT_EQ(fresh.size, 0u);
  EXPECT_FALSE(fresh.wide);
  EXPECT_FALSE(fresh.converted);
  ASSERT_EQ(fresh.bufferA.size(), 1u);
  ASSERT_EQ(fresh.bufferW.size(), 1u);

  const char text[] = "ab\ncd\0ef\n";
  struct Case {
    const void* in;
    size_t length;
    int mode;
    std::string out;
    bool converted;
  } cases[] = {
      {text, 0, 0, "", false},          // empty
      {"", 10, 0, "", false},           // first unit NUL
      {nullptr, 10, 0, "", false},
      {text, 4, 0, "ab\r\nc", true},    // the length cuts the input
      {text, 9, 0, "ab\r\ncd", true},   // a NUL before the limit ends it
      {text, 9, 3, "", false},          // unknown modes append nothing
      {text, 9, -1, "", false},
  };
  for (const Case& c : cases) {
    CEOLConvert conv;
    conv.InitAndConvert(c.in, c.length, false, c.mode);
    EXPECT_EQ(Narrow(conv), c.out) << c.length << " mode " << c.mode;
    EXPECT_EQ(conv.converted, c.converted);
    EXPECT_EQ(conv.size, c.out.size() + 1);
  }

  // A converter is reused: each conversion replaces the previous output.
  CEOLConvert conv;
  conv.Dos("a\nb", 3, false);
  conv.Unix("x\r\n", 3, false);
  EXPECT_EQ(Narrow(conv), "x\n");
  conv.Mac(L"p\nq", 3, true);
  EXPECT_EQ(Wide(conv), L"p\rq");

  // Wide input is read in 4-byte units.
  const wchar_t wide[] = {L'\u20AC', 10, 0x1F600, 0, L'z'};
  EXPECT_EQ(CEOLConvert::GetSizeW(wide, 5), 3u);
  EXPECT_EQ(CEOLConvert::GetSizeA("abc", 2), 2u);
  CEOLConvert w(wide, 5, true, 0);
  EXPECT_EQ(Wide(w), std::wstring(L"\u20AC\r\n") + wchar_t(0x1F600));
}

TEST(EOLConvert, IsTextLooksForNulInTheConvertedLength) {
  CEOLConvert conv("abc", 3, false, 1);
  ASSERT_EQ(conv.size, 4u);
  EXPECT_TRUE(conv.IsTextA("abc"));
  EXPECT_FALSE(conv.IsTextA("a\0c"));
  EXPECT_TRUE(conv.IsTextA("abc\0"));  // the unit that the NUL takes is not examined
  const wchar_t w[] = {L'a', 0, L'c', 0};
  EXPECT_FALSE(conv.IsTextW(w));
  CEOLConvert empty;
  EXPECT_TRUE(empty.IsText("\0"));
}

// Real files through the standard tools: DOS output must equal unix2dos, Unix output
// dos2unix, Mac output unix2mac, on texts whose terminators the tools treat as we do.
TEST(EOLConvert, MatchesTheStandardTools) {
  for (const char* tool : {"unix2dos", "dos2unix", "unix2mac"})
    if (!qmtest::HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed";
  std::string dir = qmtest::MakeTempDir("eol");
  std::string lf;
  for (int i = 0; i < 3000; ++i) {
    lf += std::string(i % 97, 'a' + i % 26);
    if (i % 7 == 0) lf += " caf\xC3\xA9 \xE2\x82\xAC\t";
    lf += '\n';
    if (i % 50 == 0) lf += '\n';
  }
  lf += "last line without terminator";
  std::string crlf;
  for (char ch : lf) ch == '\n' ? crlf += "\r\n" : crlf += ch;
  // A text with both kinds mixed, as an editor can leave it.
  std::string mixed = lf.substr(0, lf.size() / 2) + crlf.substr(crlf.size() / 2);

  struct Case {
    const char* name;
    const std::string* input;
    const char* tool;
    int mode;
  } cases[] = {
      {"lf", &lf, "unix2dos", 0},    {"crlf", &crlf, "unix2dos", 0}, {"mixed", &mixed, "unix2dos", 0},
      {"lf", &lf, "dos2unix", 1},    {"crlf", &crlf, "dos2unix", 1}, {"mixed", &mixed, "dos2unix", 1},
      {"lf", &lf, "unix2mac", 2},
  };
  for (const Case& c : cases) {
    std::string in = dir + "/" + c.name + ".txt";
    std::string out = dir + "/" + c.name + "." + c.tool;
    qmtest::WriteFile(in, *c.input);
    qmtest::RunResult r = qmtest::Run({c.tool, "-q", "-n", in, out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    CEOLConvert conv(c.input->data(), c.input->size(), false, c.mode);
    EXPECT_TRUE(Narrow(conv) == qmtest::ReadFile(out)) << c.name << " against " << c.tool;
  }
}

TEST(ClipboardFragment, HeaderOffsets) {
  // A header in the usual shape, with the fragment offsets computed from the real text.
  const std::string body = "<html><body><!--StartFragment--><b>hi</b><!--EndFragment--></body></html>";
  std::string header = "Version:0.9\r\nStartHTML:0000000000\r\nEndHTML:0000000000\r\n"
                       "StartFragment:SSSSSSSSSS\r\nEndFragment:EEEEEEEEEE\r\n";
  size_t start = header.size() + body.find("<b>");
  size_t end = header.size() + body.find("<!--EndFragment");
  char num[16];
  snprintf(num, sizeof num, "%010zu", start);
  header.replace(header.find("SSSSSSSSSS"), 10, num);
  snprintf(num, sizeof num, "%010zu", end);
  header.replace(header.find("EEEEEEEEEE"), 10, num);
  const std::string data = header + body;

  int s = -1, e = -1;
  ASSERT_TRUE(kor_util::GetHtmlPasteStartEnd(data.c_str(), s, e));
  EXPECT_EQ(s, static_cast<int>(start));
  EXPECT_EQ(e, static_cast<int>(end));
  std::vector<char> out;
  ASSERT_TRUE(kor_util::ConvertClipboardData(data.c_str(), s, e, false, out));
  EXPECT_EQ(std::string(out.begin(), out.end()), std::string("<b>hi</b>") + '\0');

  struct Case {
    const char* data;
    bool result;
    int start, end;  // outputs (-1: untouched)
  } cases[] = {
      {"StartFragment:0 EndFragment:20 ...................", false, -1, -1},
      {"StartFragment:10 ................................", false, -1, -1},  // no EndFragment
      {"EndFragment:20 ..............", false, -1, -1},                      // no StartFragment
      {"StartFragment:10 EndFragment:10 ..................", false, 10, 10},
      {"StartFragment:12 EndFragment:10 ..................", false, 12, 10},
      {"StartFragment: 5 EndFragment:+9 ..................", true, 5, 9},
      {"StartFragment:99 EndFragment:100", false, -1, -1},   // start beyond the data
      {"StartFragment:5 EndFragment:30", false, -1, -1},     // end at the data's length
      {"StartFragment:5 EndFragment:0 .......", false, -1, -1},
      {"StartFragment:-20 EndFragment:5 ......", false, -1, -1},  // before the data
      {"StartFragment:99999999999999 EndFragment:5 ...", false, -1, -1},
  };
  for (const Case& c : cases) {
    int cs = -1, ce = -1;
    EXPECT_EQ(kor_util::GetHtmlPasteStartEnd(c.data, cs, ce), c.result) << c.data;
    EXPECT_EQ(cs, c.start) << c.data;
    EXPECT_EQ(ce, c.end) << c.data;
  }
  EXPECT_FALSE(kor_util::GetHtmlPasteStartEnd(nullptr, s, e));
}

TEST(ClipboardFragment, CopyRefusesBadRanges) {
  const char data[] = "0123456789";
  std::vector<char> out = {'x'};
  struct Case {
    const char* data;
    int start, end;
    bool unicode;
  } refused[] = {
      {nullptr, 0, 3, false}, {data, 3, 3, false}, {data, 4, 3, false},
      {data, 0, 3, true},     // only byte data is handled
      {data, -2, 3, false},   // before the data
      {data, 5, 11, false},   // past the data
  };
  for (const Case& c : refused) {
    EXPECT_FALSE(kor_util::ConvertClipboardData(c.data, c.start, c.end, c.unicode, out));
    EXPECT_EQ(out, std::vector<char>{'x'});
  }
  // A vector that held a longer text still ends with a zero byte after the fragment.
  out.assign(20, 'z');
  ASSERT_TRUE(kor_util::ConvertClipboardData(data, 2, 5, false, out));
  EXPECT_EQ(std::string(out.begin(), out.end()), std::string("234") + '\0');
  ASSERT_TRUE(kor_util::ConvertClipboardData(data, 7, 10, false, out));
  EXPECT_EQ(std::string(out.begin(), out.end()), std::string("789") + '\0');
  EXPECT_FALSE(kor_util::CheckForClipboardFormat("qmraw"));
}

TEST(FileNames, ConvertNameToFilename) {
  const std::tuple<const wchar_t*, wchar_t, const wchar_t*> cases[] = {
      {L"build.example.org", L'_', L"build_example_org"},
      {L"a\tb\x01" L"c", L'_', L"a_b_c"},
      {L"\"+,./:;<=>[\\]|", L'-', L"--------------"},
      {L"My File-2 \u00e9\u00df\u4e2d", L'_', L"My File-2 \u00e9\u00df\u4e2d"},
      {L"host1000", L'_', L"host1000"},
      {L"", L'_', L""},
  };
  for (const auto& c : cases) {
    wxString out = kor_util::ConvertNameToFilename(std::get<0>(c), std::get<1>(c));
    EXPECT_EQ(out, wxString(std::get<2>(c))) << std::get<0>(c);
    EXPECT_EQ(out.length(), wcslen(std::get<0>(c)));
  }
  EXPECT_TRUE(kor_util::ConvertNameToFilename(nullptr, L'_').empty());
  // A wide string converts implicitly, as callers pass it.
  EXPECT_EQ(kor_util::ConvertNameToFilename(wxString("u.1"), L'_'), "u_1");
}

}  // namespace
