// Hex text form, UUIDs, program lookup, the program's folder and the string routines.
#include <gtest/gtest.h>

#include <clocale>
#include <unistd.h>

#include <regex>
#include <set>

#include "QmTest.h"
#include "korHelpers.h"

namespace {

std::string Utf8(const wxString& s) { return s.utf8_string(); }
wxString W(const char* utf8) { return wxString::FromUTF8(utf8); }

TEST(HexText, ToHexString) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"abc", "616263"},
      {"\xC3\xA9", "C3A9"},                       // e acute: two UTF-8 bytes
      {"/home/u/a b.txt", "2F686F6D652F752F6120622E747874"},
      {"\xE2\x82\xAC|\xF0\x9F\x98\x80", "E282AC7CF09F9880"},  // euro sign, bar, emoji
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8(kor::ToHexString(W(c.first))), c.second) << c.first;
    EXPECT_EQ(Utf8(kor::FromHexString(c.second)), c.first) << c.second;
  }
  // Text after an embedded NUL is not part of the form.
  wxString withNul("ab");
  withNul += wxUniChar(0);
  withNul += "cd";
  EXPECT_EQ(Utf8(kor::ToHexString(withNul)), "6162");
}

TEST(HexText, FromHexStringOfMalformedInput) {
  const std::pair<const char*, const char*> cases[] = {
      {"616", "a"},           // odd last digit dropped
      {"6G", "`"},            // a non-digit reads as 0: byte 0x60
      {"00", ""},             // a zero byte ends the text
      {"610062", "a"},
      {"C3", ""},             // incomplete UTF-8 character
      {"FF41", ""},           // invalid UTF-8
      {"c3a9", "\xC3\xA9"},   // lower-case digits
      {"C3a9", "\xC3\xA9"},
      {"", ""},
      {"4", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8(kor::FromHexString(c.first)), c.second) << c.first;
  // Characters outside 7 bits read as 0 too.
  EXPECT_EQ(Utf8(kor::FromHexString(W("\xC3\xA9" "1"))), "\x01");
}

TEST(Uuid, ShapeAndUniqueness) {
  const std::regex shape("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string u = Utf8(kor::GenerateUUID());
    EXPECT_TRUE(std::regex_match(u, shape)) << u;
    seen.insert(u);
  }
  EXPECT_EQ(seen.size(), 200u);
}

TEST(Programs, FindFileInArrayTakesTheFirstExistingFile) {
  std::string dir = qmtest::MakeTempDir("find");
  qmtest::WriteFile(dir + "/b", "x");
  qmtest::WriteFile(dir + "/c", "x");
  wxArrayString paths;
  paths.push_back(W((dir + "/a").c_str()));
  paths.push_back(W(dir.c_str()));  // a folder is not a file
  paths.push_back(W((dir + "/b").c_str()));
  paths.push_back(W((dir + "/c").c_str()));
  EXPECT_EQ(Utf8(kor::FindFileInArray(paths)), dir + "/b");
  EXPECT_TRUE(kor::FindFileInArray(wxArrayString()).empty());
}

TEST(Programs, WhichAgreesWithTheShell) {
  if (kor::GetWhich().empty()) GTEST_SKIP() << "no which program";
  for (const char* name : {"sh", "ls", "locale"}) {
    qmtest::RunResult r = qmtest::Run({kor::GetWhich().utf8_string(), name});
    std::string first = r.out.substr(0, r.out.find('\n'));
    EXPECT_EQ(Utf8(kor::Which(name)), first) << name;
    EXPECT_FALSE(first.empty());
  }
  EXPECT_TRUE(kor::Which("no-such-program-qm").empty());
  EXPECT_TRUE(kor::Which("").empty());
}

TEST(Programs, WhichPassesTheNameAsOneArgument) {
  std::string dir = qmtest::MakeTempDir("which");
  std::string marker = dir + "/ran";
  EXPECT_TRUE(kor::Which(W(("sh; touch " + marker).c_str())).empty());
  EXPECT_TRUE(kor::Which(W(("$(touch " + marker + ")").c_str())).empty());
  EXPECT_NE(::access(marker.c_str(), F_OK), 0) << "a shell ran the name";
}

TEST(Programs, InstalledLocalesAreTheLinesOfLocaleA) {
  wxArrayString locales;
  locales.push_back("stale");
  kor::GetInstalledLocales(locales);
  ASSERT_FALSE(locales.empty());
  EXPECT_EQ(locales.Index("stale"), wxNOT_FOUND);
  qmtest::RunResult r = qmtest::Run({"locale", "-a"});
  if (r.exitCode != 0) {
    EXPECT_EQ(locales.size(), 1u);
    EXPECT_EQ(locales[0], "C");
    return;
  }
  std::string joined;
  for (const wxString& l : locales) joined += l.utf8_string() + "\n";
  EXPECT_EQ(joined, r.out);
}

TEST(Programs, AppPathIsTheResolvedFolderOfTheExecutable) {
  if (const char* out = std::getenv("QM_PRINT_APP_PATH")) {
    qmtest::WriteFile(out, Utf8(kor::GetAppPath(true)) + "\n" + Utf8(kor::GetAppPath(false)));
    return;
  }
  char exe[4096];
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  std::string self(exe, n);
  std::string dir = self.substr(0, self.rfind('/'));
  EXPECT_EQ(Utf8(kor::GetAppPath(false)), dir);
  EXPECT_EQ(Utf8(kor::GetAppPath(true)), dir + "/");

  // Started through a symbolic link, the folder is still the real one.
  std::string links = qmtest::MakeTempDir("link");
  ASSERT_EQ(::symlink(self.c_str(), (links + "/alias").c_str()), 0);
  std::string report = links + "/report";
  qmtest::RunResult r = qmtest::Run({"env", "QM_PRINT_APP_PATH=" + report, links + "/alias",
                                     "--gtest_filter=Programs.AppPathIsTheResolvedFolderOfTheExecutable"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(qmtest::ReadFile(report), dir + "/\n" + dir);
}

TEST(CaseMaps, ByteBuffers) {
  struct Case {
    const char* in;
    const char* lower;
    const char* upper;
  } cases[] = {
      {"Hello, World 09", "hello, world 09", "HELLO, WORLD 09"},
      // Latin-1 letters map; the multiplication (D7) and division (F7) signs stay, and so
      // does y with diaeresis (FF), which has no Latin-1 capital.
      {"\xC0\xC9\xDE\xD7\xF7\xE0\xE9\xFE\xFF\xDF", "\xE0\xE9\xFE\xD7\xF7\xE0\xE9\xFE\xFF\xDF",
       "\xC0\xC9\xDE\xD7\xF7\xC0\xC9\xDE\xFF\xDF"},
      // UTF-8 text: only the ASCII letters change; the lead and continuation bytes stay.
      {"Caf\xC3\xA9 \xC3\x89t\xC3\xA9", "caf\xC3\xA9 \xC3\x89t\xC3\xA9", "CAF\xC3\xA9 \xC3\x89T\xC3\xA9"},
      {"x\xC3\x97y", "x\xC3\x97y", "X\xC3\x97Y"},
      // UTF-8 text with a stray byte is still UTF-8 text: no byte of "É" or "é" changes, nor FF.
      {"\xC3\x89t\xC3\xA9 ABC\xFF", "\xC3\x89t\xC3\xA9 abc\xFF", "\xC3\x89T\xC3\xA9 ABC\xFF"},
      {"\xC3\xA9\xC3", "\xC3\xA9\xC3", "\xC3\xA9\xC3"},  // a cut character at the end
      // No well-formed UTF-8 character: Latin-1 ("É" alone, an encoded surrogate is none).
      {"\xC9t\xE9\xED\xA0\x80", "\xE9t\xE9\xED\xA0\x80", "\xC9T\xC9\xCD\xA0\x80"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    std::string lower = c.in, upper = c.in;
    kor::ToLower(&lower[0], static_cast<int>(lower.size()));
    kor::ToUpper(&upper[0], static_cast<int>(upper.size()));
    EXPECT_EQ(lower, c.lower) << c.in;
    EXPECT_EQ(upper, c.upper) << c.in;
  }
  // The length bounds the change.
  std::string part = "ABCD";
  kor::ToLower(&part[0], 2);
  EXPECT_EQ(part, "abCD");
}

TEST(CaseMaps, WideBuffers) {
  std::wstring text = L"AZ az \u00C0\u00DE\u00D7\u00F7\u00E9 \u0391\u03B1";
  std::wstring lower = text, upper = text;
  kor::ToLower(&lower[0], static_cast<int>(lower.size()));
  kor::ToUpper(&upper[0], static_cast<int>(upper.size()));
  EXPECT_EQ(lower, L"az az \u00E0\u00FE\u00D7\u00F7\u00E9 \u0391\u03B1");
  // Both directions use the same Latin-1 mapping, whatever the locale.
  EXPECT_EQ(upper, L"AZ AZ \u00C0\u00DE\u00D7\u00F7\u00C9 \u0391\u03B1");
  const char* saved = std::setlocale(LC_CTYPE, nullptr);
  const std::string before = saved ? saved : "C";
  std::setlocale(LC_CTYPE, "C.UTF-8");
  std::wstring again = text;
  kor::ToUpper(&again[0], static_cast<int>(again.size()));
  std::setlocale(LC_CTYPE, before.c_str());
  EXPECT_EQ(again, upper);
}

TEST(StringRoutines, TrimStripReplace) {
  struct Case {
    std::string in;
    int left;
    std::string afterLeft;
    int right;
    std::string afterRight;
  } cases[] = {
      {" \t a b \t\r\n", 3, "a b \t\r\n", 4, " \t a b"},
      {"\nx\n", 0, "\nx\n", 1, "\nx"},  // a leading line feed stays, a trailing one goes
      {"", 0, "", 0, ""},
      {"   ", 3, "", 3, ""},
  };
  for (const Case& c : cases) {
    std::string l = c.in, r = c.in;
    EXPECT_EQ(kor::string_trimleft(l), c.left);
    EXPECT_EQ(l, c.afterLeft);
    EXPECT_EQ(kor::string_trimright(r), c.right);
    EXPECT_EQ(r, c.afterRight);
    std::wstring wl(c.in.begin(), c.in.end()), wr = wl;
    EXPECT_EQ(kor::string_trimleft(wl), c.left);
    EXPECT_EQ(wl, std::wstring(c.afterLeft.begin(), c.afterLeft.end()));
    EXPECT_EQ(kor::string_trimright(wr), c.right);
    EXPECT_EQ(wr, std::wstring(c.afterRight.begin(), c.afterRight.end()));
  }
  std::string s = "a,b,,c";
  EXPECT_EQ(kor::string_strip(s, ','), 3);
  EXPECT_EQ(s, "abc");
  std::wstring w = L"a,b,,c";
  EXPECT_EQ(kor::string_replace(w, L',', L';'), 3);
  EXPECT_EQ(w, L"a;b;;c");
  EXPECT_EQ(kor::string_strip(w, L'x'), 0);
}

TEST(StringRoutines, BufferRoutines) {
  char buf[] = "a-b-c-";
  EXPECT_STREQ(kor::strstrip(buf, '-'), "abc");
  wchar_t wbuf[] = L"--";
  EXPECT_STREQ(kor::strstrip(wbuf, L'-'), L"");

  struct Copy {
    const char* src;
    char stop;
    int n;
    const char* out;
  } copies[] = {
      {"key=value", '=', 20, "key"}, {"=value", '=', 20, ""}, {"abcdef", '=', 3, "abc"},
      {"ab", '=', 10, "ab"},         {"abc", '=', 0, ""},
  };
  for (const Copy& c : copies) {
    char dst[32];
    std::memset(dst, 'Z', sizeof dst);
    EXPECT_STREQ(kor::strncpyc(dst, c.src, c.stop, c.n), c.out) << c.src << " n=" << c.n;
    wchar_t wdst[32];
    std::wstring wsrc(c.src, c.src + std::strlen(c.src));
    std::wstring wout(c.out, c.out + std::strlen(c.out));
    EXPECT_EQ(std::wstring(kor::strncpyc(wdst, wsrc.c_str(), wchar_t(c.stop), c.n)), wout);
  }

  struct Find {
    const char* text;
    int n;
    int count;  // strncntc over the first n characters
    int nth;    // strnchr for the n-th comma
  } finds[] = {
      {"a,b,c", 2, 1, 3}, {"a,b,c", 3, 1, -1}, {"a,b,c", 4, 2, -1}, {"a,b,c", 0, 0, -1},
      {",,", 1, 1, 0},    {"a,b,c", 99, 2, -1}, {"", 1, 0, -1},
  };
  for (const Find& f : finds) {
    EXPECT_EQ(kor::strncntc(f.text, ',', f.n), f.count) << f.text << " n=" << f.n;
    EXPECT_EQ(kor::strnchr(f.text, ',', f.n), f.nth) << f.text << " n=" << f.n;
    std::wstring w(f.text, f.text + std::strlen(f.text));
    EXPECT_EQ(kor::strncntc(w.c_str(), L',', f.n), f.count);
    EXPECT_EQ(kor::strnchr(w.c_str(), L',', f.n), f.nth);
  }
  // Counting stops at a NUL.
  EXPECT_EQ(kor::strncntc("a,\0,,", ',', 5), 1);
}

TEST(StringRoutines, StripBasePath) {
  const std::tuple<const wchar_t*, const wchar_t*, const wchar_t*> cases[] = {
      {L"/home/u/proj", L"/home/u/proj/src/a.cpp", L"src/a.cpp"},
      {L"/home/u/proj/", L"/home/u/proj/src/", L"src"},
      {L"/home/u/proj", L"/home/u/proj", L"."},
      {L"/home/u/proj", L"/home/u/proj/", L"."},
      {L"/home/u/proj", L"/home/u/projx/y", L""},   // not at a separator boundary
      {L"/home/u/proj", L"/home/u/Proj/a", L""},    // Linux paths are case-sensitive
      {L"/home/u/proj", L"/elsewhere/a", L""},
      {L"/home/u/proj", L"/home/u", L""},
      {L"/", L"/etc/hosts", L"etc/hosts"},
      {L"/a", L"/a/b\\", L"b\\"},                   // a backslash is part of a Linux name
  };
  for (const auto& c : cases)
    EXPECT_EQ(kor::StripBasePath(std::get<0>(c), std::get<1>(c)), std::get<2>(c))
        << std::get<0>(c) << " | " << std::get<1>(c);
}

}  // namespace
