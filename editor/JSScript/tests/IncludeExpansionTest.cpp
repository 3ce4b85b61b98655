// The include expansion of scripts, on files in a folder of their own (include names are
// resolved against the current folder, which the fixture sets to it).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <wx/ffile.h>
#include <wx/filefn.h>

#include "QmTest.h"
#include "jsinclude.h"

namespace {

// The bytes of a literal, NULs included.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

class IncludeExpansion : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = qmtest::MakeTempDir("inc");
    previous = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(wxString::FromUTF8(dir)));
  }
  void TearDown() override { wxSetWorkingDirectory(previous); }

  void Write(const std::string& name, const std::string& bytes) { std::ofstream(dir + "/" + name, std::ios::binary) << bytes; }

  // The expanded bytes of `name`.
  std::string Expand(const std::string& name) {
    const std::string outPath = dir + "/expanded.out";
    {
      wxFFile out(wxString::FromUTF8(outPath), "w");
      EXPECT_TRUE(out.IsOpened());
      ScanAndAddIncludeFiles(wxString::FromUTF8(name), out, &problems);
    }
    std::ifstream in(outPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string dir;
  wxString previous;
  jsIncludeProblems problems;
};

TEST_F(IncludeExpansion, ReplacesIncludeLinesByTheFilesText) {
  struct Case {
    const char* name;
    const char* main;
    const char* expanded;
  };
  const Case cases[] = {
      {"nested", "a();\n// include lib1.js\nz();\n", "a();\nlib1();\nlib2();\nz();\n"},
      {"indented, blank lines after it eaten", "a();\n \t//  include\tlib2.js\n\n\nz();\n", "a();\nlib2();\nz();\n"},
      {"no blank after the slashes", "//include lib2.js\n", "//include lib2.js\n"},
      {"capital word", "// Include lib2.js\n", "// Include lib2.js\n"},
      {"a minus ends the name", "// include my-lib.js\nz();\n", "my();-lib.js\nz();\n"},
      {"blank after the name: a file that does not exist", "// include lib2.js \nz();\n", "z();\n"},
      {"inside a block comment", "/*\n// include lib2.js\n*/\n", "/*\nlib2();\n*/\n"},
      {"no final line break in the included file", "// include tail.js\nz();\n", "tail();z();\n"},
      {"twice", "// include lib2.js\n// include lib2.js\n", "lib2();\nlib2();\n"},
      {"CR LF line breaks", "a();\r\n// include lib2.js\r\nz();\r\n", "a();\r\nlib2();\nz();\r\n"},
      {"lone CR line breaks", "a();\r// include lib2.js\rz();\r", "a();\rlib2();\nz();\r"},
  };
  Write("lib1.js", "lib1();\n// include lib2.js\n");
  Write("lib2.js", "lib2();\n");
  Write("my", "my();");
  Write("tail.js", "tail();");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("main.js", c.main);
    EXPECT_EQ(Expand("main.js"), c.expanded);
  }
}

// Include lines after a NUL are not looked for; the text after the NUL is kept all the same.
TEST_F(IncludeExpansion, KeepsTheTextAfterANul) {
  Write("lib2.js", "lib2();\n");
  Write("main.js", Bytes("// include lib2.js\nx();\0// include lib2.js\nz();\n"));
  EXPECT_EQ(Expand("main.js"), Bytes("lib2();\nx();\0// include lib2.js\nz();\n"));
  Write("plain.js", Bytes("a\0b\n"));
  EXPECT_EQ(Expand("plain.js"), Bytes("a\0b\n"));
}

// A line of a megabyte, before and in an included file, passes whole.
TEST_F(IncludeExpansion, KeepsAHugeLine) {
  const std::string huge(1 << 20, 'x');
  Write("big.js", "// " + huge + "\n");
  Write("main.js", "// " + huge + "\n// include big.js\nz();\n");
  EXPECT_EQ(Expand("main.js"), "// " + huge + "\n// " + huge + "\nz();\n");
}

TEST_F(IncludeExpansion, AMissingFileGivesNoTextAndIsNamed) {
  Write("main.js", "a();\n// include absent.js\nz();\n");
  EXPECT_EQ(Expand("main.js"), "a();\nz();\n");
  ASSERT_EQ(problems.missing.size(), 1u);
  EXPECT_EQ(problems.missing[0], "absent.js");
  EXPECT_EQ(Expand("nothing.js"), "");
}

// A file that includes itself, directly or through others, is expanded once on each path.
TEST_F(IncludeExpansion, ACycleEnds) {
  Write("self.js", "s();\n// include self.js\n");
  EXPECT_EQ(Expand("self.js"), "s();\n");
  Write("a.js", "a();\n// include b.js\na2();\n");
  Write("b.js", "b();\n// include ./a.js\n");
  EXPECT_EQ(Expand("a.js"), "a();\nb();\na2();\n");
  ASSERT_EQ(problems.cycles.size(), 2u);
  EXPECT_EQ(problems.cycles[1], "./a.js");
  EXPECT_TRUE(problems.missing.empty());
}

// Files with a byte-order mark are decoded by it; the UTF-16 decoders keep the mark, so an
// include on the first line of such a file stays. The output is UTF-8.
TEST_F(IncludeExpansion, DecodesByTheByteOrderMark) {
  Write("lib2.js", "lib2();\n");
  auto utf16le = [](const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (char ch : ascii) bytes += std::string{ch, '\0'};
    return bytes;
  };
  Write("first.js", utf16le("// include lib2.js\n"));
  EXPECT_EQ(Expand("first.js"), "\xEF\xBB\xBF// include lib2.js\n");
  Write("second.js", utf16le("a();\n// include lib2.js\n"));
  EXPECT_EQ(Expand("second.js"), "\xEF\xBB\xBF" "a();\nlib2();\n");
  Write("latin1.js", "s = '\xE9';\n// include lib2.js\n");
  EXPECT_EQ(Expand("latin1.js"), "s = '\xC3\xA9';\nlib2();\n");
  Write("bom8.js", "\xEF\xBB\xBF// include lib2.js\n");
  EXPECT_EQ(Expand("bom8.js"), "lib2();\n");
}

}  // namespace
