// Result report output: the bytes of report text and line ends, header and footer layout and
// the status words.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include <wx/log.h>

#include "AppTestHelpers.h"
#include "QmTest.h"
#include "twAppHelpers.h"
#include "twSessionEncodings.h"

namespace {

typedef twAppHelpers H;

// A report file written while a session is the active tab.
class Report : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.active = &session_;
    H::SetMainWindowAccess(&window_);
    path_ = qmtest::MakeTempDir("report") + "/result.txt";
    ASSERT_TRUE(file_.Create(path_, true));
  }
  void TearDown() override { H::SetMainWindowAccess(nullptr); }
  std::string Bytes() {
    file_.Close();
    return qmtest::ReadFile(path_);
  }
  apptest::FakeSessionTab session_;
  apptest::FakeMainWindow window_;
  std::string path_;
  wxFile file_;
  H app_;
};

}  // namespace

TEST_F(Report, BytesOfTheTwoForms) {
  const std::string old = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "C");  // UTF-8 even where the locale's conversion would fail
  app_.m_bSaveResultInUnicode = 1;
  EXPECT_EQ(app_.WriteResFile(&file_, L"\u00e9", 0), 1);
  EXPECT_EQ(app_.WriteResFileT(&file_, L"\r\n", 0), 1);
  EXPECT_EQ(app_.WriteResFile(&file_, "x", 1), 1);  // the line end instead of the text
  app_.m_bSaveResultInUnicode = 0;
  EXPECT_EQ(app_.WriteResFile(&file_, L"\u00e9\u4e0a", 0), 1);
  EXPECT_EQ(app_.WriteResFileT(&file_, L"\r\n", 0), 1);
  EXPECT_EQ(app_.WriteResFile(&file_, "", 0), 1);  // nothing to write
  EXPECT_EQ(app_.WriteResFileT(&file_, L"", 0), 0);
  EXPECT_EQ(app_.WriteResFileT(&file_, nullptr, 0), 0);
  std::setlocale(LC_ALL, old.c_str());
  EXPECT_EQ(Bytes(), "\xC3\xA9\r\n\r\n\xE9?\r\n");
}

// The one-byte form writes back the bytes of a line as either one-byte reading of a file
// shows it: ISO-8859-1 (a file with LF or CR line ends) and Windows-1252 (a file with CR LF).
TEST_F(Report, TheOneByteFormGivesBackTheBytesOfEitherReading) {
  const twByteTable* ansi = twGetEncodingTable(twENC_ANSI);
  ASSERT_NE(ansi, nullptr);
  std::string bytes;
  std::wstring latin1, windows1252;
  for (int b = 0x20; b < 0x100; ++b) {
    bytes.push_back(static_cast<char>(b));
    latin1.push_back(static_cast<wchar_t>(b));
    windows1252.push_back(static_cast<wchar_t>(ansi->cp[b]));
  }
  EXPECT_EQ(windows1252.substr(0x80 - 0x20, 1), L"\u20ac");
  app_.m_bSaveResultInUnicode = 0;
  EXPECT_EQ(app_.WriteResFile(&file_, latin1.c_str(), 0), 1);
  EXPECT_EQ(app_.WriteResFile(&file_, windows1252.c_str(), 0), 1);
  EXPECT_EQ(app_.WriteResFile(&file_, L"\u4e0a\u010a", 0), 1);  // no byte: not even the low one
  EXPECT_EQ(Bytes(), bytes + bytes + "??");
}

TEST_F(Report, NothingWithoutASessionOrAnOpenFile) {
  window_.active = nullptr;
  EXPECT_EQ(app_.WriteResFile(&file_, "text", 0), 0);
  EXPECT_EQ(app_.WriteResFile(&file_, "", 1), 1);
  H::SetMainWindowAccess(nullptr);
  EXPECT_EQ(app_.WriteResFileT(&file_, L"text", 1), 0);
  EXPECT_EQ(Bytes(), "");
  H::SetMainWindowAccess(&window_);
  window_.active = &session_;
  wxFile closed;
  EXPECT_EQ(app_.WriteResFile(&closed, "text", 0), 0);
  EXPECT_EQ(app_.WriteResFile(nullptr, "text", 0), 0);
}

TEST_F(Report, DebianTextFileLineByLineEqualsUnix2dos) {
  if (!qmtest::HaveProgram("unix2dos")) GTEST_SKIP() << "no unix2dos";
  const std::string source = "/usr/share/common-licenses/GPL-3";
  const std::string text = qmtest::ReadFile(source);
  ASSERT_FALSE(text.empty());
  app_.m_bSaveResultInUnicode = 1;
  // Every line, empty ones included; an empty text writes nothing and succeeds.
  size_t start = 0;
  int lines = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ASSERT_EQ(app_.WriteResFile(&file_, wxString::FromUTF8(text.substr(start, end - start)), 0), 1);
    ASSERT_EQ(app_.WriteResFileT(&file_, L"", 1), 1);
    start = end + 1;
    ++lines;
  }
  file_.Close();
  EXPECT_GT(lines, 600);
  const std::string dir = qmtest::MakeTempDir("dos");
  ASSERT_EQ(qmtest::Run({"unix2dos", "-q", "-n", source, dir + "/dos"}).exitCode, 0);
  EXPECT_EQ(qmtest::Run({"cmp", dir + "/dos", path_}).exitCode, 0);
}

// Pieces of report text; "\n" stands for a line end.
TEST_F(Report, BufferedWriteEqualsPieceByPiece) {
  const std::wstring longLine(200000, L'\u00e9');
  const std::vector<std::vector<std::wstring>> cases = {
      {},
      {L"\n"},
      {L"one", L"\n", L"", L"\n", L"\u00e9\u4e0a\U0001F600", L"\n", L"last"},
      {L"a", longLine, L"\n", L"b", L"\n"},
      {longLine, longLine, longLine, L"\n", std::wstring(65534, L'x'), L"\n", L"y"},
  };
  for (int form : {1, 0}) {
    app_.m_bSaveResultInUnicode = form;
    for (size_t i = 0; i < cases.size(); ++i) {
      const std::string dir = qmtest::MakeTempDir("pieces");
      wxFile one, blocks;
      ASSERT_TRUE(one.Create(dir + "/one", true));
      ASSERT_TRUE(blocks.Create(dir + "/blocks", true));
      twResFileBuffer buffer(app_, blocks);
      for (const std::wstring& piece : cases[i]) {
        if (piece == L"\n") {
          ASSERT_EQ(app_.WriteResFileT(&one, L"", 1), 1);
          ASSERT_TRUE(buffer.LineEnd());
        } else {
          ASSERT_EQ(app_.WriteResFile(&one, wxString(piece), 0), 1);
          ASSERT_TRUE(buffer.Text(wxString(piece)));
        }
      }
      EXPECT_TRUE(buffer.Flush());
      one.Close();
      blocks.Close();
      EXPECT_EQ(qmtest::ReadFile(dir + "/blocks"), qmtest::ReadFile(dir + "/one")) << "case " << i << " form " << form;
    }
  }
}

// Pieces given as UTF-8 bytes: ASCII, a NUL (the text ends there), other characters, bytes that
// are not UTF-8 (an empty text) and a piece longer than a block.
TEST_F(Report, BufferedUtf8PiecesEqualTheTextPath) {
  const std::vector<std::string> pieces = {"plain ascii", "", std::string("a\0b", 3), "\xC3\xA9t\xC3\xA9",
                                           "\xE4\xB8\x8A\xF0\x9F\x98\x80", "bad \xFF byte", "\xC3",
                                           std::string(70000, 'z'), "tab\tand\x7F", "end"};
  for (int form : {1, 0}) {
    app_.m_bSaveResultInUnicode = form;
    const std::string dir = qmtest::MakeTempDir("utf8");
    wxFile one, blocks;
    ASSERT_TRUE(one.Create(dir + "/one", true));
    ASSERT_TRUE(blocks.Create(dir + "/blocks", true));
    twResFileBuffer buffer(app_, blocks);
    for (const std::string& piece : pieces) {
      const wxString text = wxString::FromUTF8(piece.data(), piece.size());
      EXPECT_EQ(buffer.Utf8(piece.data(), piece.size()), text.empty() || app_.WriteResFile(&one, text, 0) == 1)
          << piece.substr(0, 20);
      ASSERT_TRUE(buffer.LineEnd());
      ASSERT_EQ(app_.WriteResFileT(&one, L"", 1), 1);
    }
    EXPECT_TRUE(buffer.Flush());
    one.Close();
    blocks.Close();
    const std::string bytes = qmtest::ReadFile(dir + "/one");
    EXPECT_GT(bytes.size(), 70000u);
    EXPECT_TRUE(qmtest::ReadFile(dir + "/blocks") == bytes) << "form " << form;
  }
  // Without an active session an ASCII piece is not written either.
  wxFile file;
  ASSERT_TRUE(file.Create(qmtest::MakeTempDir("utf8") + "/none", true));
  twResFileBuffer buffer(app_, file);
  window_.active = nullptr;
  EXPECT_FALSE(buffer.Utf8("ascii", 5));
  window_.active = &session_;
  EXPECT_FALSE(buffer.Flush());
}

TEST_F(Report, BufferedWriteReportsEachFailure) {
  // A full disk: the failure shows at the block's write or at the last flush, and stays.
  wxLogNull quiet;
  wxFile full;
  if (full.Open("/dev/full", wxFile::write)) {
    twResFileBuffer buffer(app_, full);
    EXPECT_TRUE(buffer.Text("short"));
    EXPECT_FALSE(buffer.Flush());
    EXPECT_FALSE(buffer.Flush());
    twResFileBuffer big(app_, full);
    EXPECT_FALSE(big.Text(wxString('x', 70000)));
    EXPECT_FALSE(big.Flush());
  }
  // A file that is not open, and a piece without an active session: nothing written.
  wxFile closed;
  twResFileBuffer none(app_, closed);
  EXPECT_FALSE(none.LineEnd());
  EXPECT_FALSE(none.Flush());
  twResFileBuffer buffer(app_, file_);
  EXPECT_TRUE(buffer.Text("kept"));
  window_.active = nullptr;
  EXPECT_FALSE(buffer.Text("text"));
  EXPECT_TRUE(buffer.Text(""));  // an empty text writes nothing and succeeds, as WriteResFile
  window_.active = &session_;
  EXPECT_TRUE(buffer.LineEnd());
  EXPECT_FALSE(buffer.Flush());
  EXPECT_EQ(Bytes(), "kept\r\n");
}

TEST(ReportLayout, AlignedLines) {
  auto line = [](int width, const wchar_t* l, const wchar_t* c, const wchar_t* r) {
    stHeaderFooter record;
    std::wcscpy(record.left, l);
    std::wcscpy(record.centre, c);
    std::wcscpy(record.right, r);
    return H::GetAlignedString(width, &record);
  };
  struct Case {
    int width;
    const wchar_t *l, *c, *r;
    wxString result;
  };
  for (const Case& c : std::vector<Case>{
           {20, L"ab", L"cd", L"ef", "ab       cd       ef"},
           {20, L"ab", L"", L"ef", "ab                ef"},
           {20, L"ab", L"0123456789012345678", L"", "ab                  "},
           {20, L"ab", L"01234567890123456789", L"", "ab                  "},
           {6, L"abcdef", L"X", L"YZ", "abXcYZ"},  // the left text goes on after the centre
           {0, L"ab", L"", L"", ""},
           {-3, L"ab", L"", L"", ""},
           {4, L"", L"", L"", "    "},
       })
    EXPECT_EQ(line(c.width, c.l, c.c, c.r), c.result) << c.width << " " << wxString(c.l);
  EXPECT_EQ(H::GetAlignedString(10, nullptr), "");
}

TEST(ReportLayout, StatusWords) {
  const std::vector<std::pair<int, wxString>> words = {
      {1, "File-Identical"}, {2, "Dir-Identical"}, {3, "File-Absent"}, {4, "Dir-Absent"},
      {5, "File-Newer"},     {6, "File-Older"},    {7, "Dir-Newer"},   {8, "Dir-Older"},
      {9, "Same Time, Content Diff"},  {10, "Dir - Same Time, Content Diff"},
      {11, "File-Different"}, {12, "Dir-Different"}, {15, "Dir-Present"}, {16, "File-Present"},
      {13, "keep"},          {14, "keep"},         {0, "keep"},        {99, "keep"}};
  for (const auto& w : words) {
    wxString text = "keep";
    H::GetOutPutDataString(w.first, text);
    EXPECT_EQ(text, w.second) << w.first;
  }
}
