// The Artistic Style run's arguments from the dialog's choices, the integer reading of the two
// indentation fields, and the terminator the input copy gets.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "qmAstyleRun.h"

namespace {

// The default input is the same path that the table loop below appends to each expected list.
std::vector<std::string> AstyleArgs(const qmAstyleChoice& choice, const wxString& input = "/tmp/in.c") {
  std::vector<std::string> out;
  for (const wxString& a : qmAstyleArguments(choice, input)) out.push_back(a.utf8_string());
  return out;
}

struct AstyleArgCase {
  const char* name;
  qmAstyleChoice choice;
  std::vector<std::string> expected;  // without the input file, which always comes last
};

// Starts from a default choice, so a row states just the controls it changes. The setter is a
// plain function pointer, so the lambdas passed in cannot capture anything.
qmAstyleChoice With(void (*set)(qmAstyleChoice&)) {
  qmAstyleChoice c;
  set(c);
  return c;
}

}  // namespace

// The order is part of what is checked: indentation boxes, minimum, maximum, then the later
// groups, with style before mode and the input file last. A default choice adds no option at all,
// so each option in a row comes from a control that the row sets.
TEST(AstyleRun, ArgumentsFollowTheControlsInCommandLineOrder) {
  // The indentation boxes are bits read from the lowest up: 0x100 is bit 8, the ninth option "-t",
  // and 0x18 is bits 3 and 4, whitesmith and gnu. Bits above the tenth are ignored. An indent
  // field counts by being non-empty, not by its value, so "0" still gives "-m0". The text "all"
  // gives "-F" even when break blocks is off. A selection of -1 adds nothing, and a style named by
  // two controls is listed twice, not merged.
  const std::vector<AstyleArgCase> cases = {
      {"nothing chosen", qmAstyleChoice{}, {}},
      {"the stored defaults", With([](qmAstyleChoice& c) { c.minIndent = "0", c.maxIndent = "0"; }), {"-m0", "-M0"}},
      {"every indentation box", With([](qmAstyleChoice& c) { c.indentation = 0x3ff; }),
       {"-C", "-S", "-K", "--style=whitesmith", "--style=gnu", "-L", "-N", "-w", "-t", "-E"}},
      {"bits above the ten boxes", With([](qmAstyleChoice& c) { c.indentation = 0xfffffc00u | 0x100; }), {"-t"}},
      {"min before max", With([](qmAstyleChoice& c) { c.maxIndent = "40", c.minIndent = "2"; }), {"-m2", "-M40"}},
      {"brackets attach", With([](qmAstyleChoice& c) { c.brackets = 0; }), {"--style=java"}},
      {"brackets break", With([](qmAstyleChoice& c) { c.brackets = 1; }), {"--style=allman"}},
      {"brackets break-closing", With([](qmAstyleChoice& c) { c.brackets = 2; }), {"-y"}},
      {"brackets linux", With([](qmAstyleChoice& c) { c.brackets = 3; }), {"--style=linux"}},
      {"brackets outside the list", With([](qmAstyleChoice& c) { c.brackets = 4; }), {}},
      {"break blocks with all", With([](qmAstyleChoice& c) { c.breakBlocks = true, c.breakBlocksText = "all"; }),
       {"-f", "-F"}},
      {"a typed all alone", With([](qmAstyleChoice& c) { c.breakBlocksText = "all"; }), {"-F"}},
      {"another text beside break blocks", With([](qmAstyleChoice& c) { c.breakBlocks = true, c.breakBlocksText = "al"; }),
       {"-f"}},
      {"padding in order",
       With([](qmAstyleChoice& c) { c.padding = 3, c.breakElseIf = true, c.keepOneLineStatements = true; }),
       {"-e", "-d", "-o"}},
      {"padding oper", With([](qmAstyleChoice& c) { c.padding = 0, c.keepOneLineBlocks = true; }), {"-p", "-O"}},
      {"padding paren", With([](qmAstyleChoice& c) { c.padding = 1; }), {"-P"}},
      {"padding paren-in", With([](qmAstyleChoice& c) { c.padding = 2; }), {"-D"}},
      {"style ansi", With([](qmAstyleChoice& c) { c.style = 1; }), {"--style=ansi"}},
      {"style kr and mode c", With([](qmAstyleChoice& c) { c.style = 2, c.mode = 1; }), {"--style=kr", "--mode=c"}},
      {"style linux and mode cs", With([](qmAstyleChoice& c) { c.style = 3, c.mode = 2; }),
       {"--style=linux", "--mode=cs"}},
      {"style java and mode java", With([](qmAstyleChoice& c) { c.style = 5, c.mode = 3; }),
       {"--style=java", "--mode=java"}},
      {"no selection in style and mode", With([](qmAstyleChoice& c) { c.style = -1, c.mode = -1; }), {}},
      {"several styles keep their order",
       With([](qmAstyleChoice& c) { c.indentation = 0x18, c.brackets = 1, c.style = 4; }),
       {"--style=whitesmith", "--style=gnu", "--style=allman", "--style=gnu"}},
  };
  for (const AstyleArgCase& c : cases) {
    // The case is const, so the input path is added to a copy.
    std::vector<std::string> expected = c.expected;
    expected.push_back("/tmp/in.c");
    EXPECT_EQ(AstyleArgs(c.choice), expected) << c.name;
  }
}

// Blanks, a quote, a semicolon and "-x" inside the name neither split it nor get escaped: the
// element equals the name as given.
TEST(AstyleRun, TheInputFileIsOneArgumentWhateverItsName) {
  const wxString odd = "/tmp/my file's -x; rm.c";
  const std::vector<wxString> args = qmAstyleArguments(qmAstyleChoice{}, odd);
  // Stops the test here on a wrong count, since the next line reads element 0.
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(args[0], odd);
}

// Leading blanks and a sign are accepted and reading stops at the first other character, so " 7x"
// is 7. Text without a number reads as 0. Values too large for an int must come out as INT_MAX or
// INT_MIN, a case that C leaves undefined for atoi itself.
TEST(AstyleRun, FieldsReadAsAtoiReadsThem) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"", 0}, {"abc", 0}, {"12", 12}, {" 7x", 7}, {"-3", -3}, {"+4", 4}, {"99999999999999", INT_MAX},
               {"-99999999999999", INT_MIN}};
  for (const auto& c : cases) EXPECT_EQ(qmAstyleReadInt(c.text), c.value) << c.text;
}

// The answer depends on the last character alone. With CRLF a final "\n" is enough, but a final
// "\r" still gets the whole "\r\n", so such a copy ends in "\r\r\n". With CR a final "\n" does not
// count and "\r" is added. A value outside the three terminators adds nothing.
TEST(AstyleRun, TheCopyEndsInTheDocumentsLineTerminator) {
  const struct {
    char last;
    qmFileEOL eol;
    const char* tail;
  } cases[] = {
      {'x', qmEOL_CRLF, "\r\n"}, {'\r', qmEOL_CRLF, "\r\n"}, {'\n', qmEOL_CRLF, ""},  {'x', qmEOL_LF, "\n"},
      {'\r', qmEOL_LF, "\n"},    {'\n', qmEOL_LF, ""},       {'x', qmEOL_CR, "\r"},   {'\n', qmEOL_CR, "\r"},
      {'\r', qmEOL_CR, ""},      {'x', qmFileEOL(7), ""},
  };
  // The failure text prints the character as a number because "\r" and "\n" would be unreadable
  // there.
  for (const auto& c : cases)
    EXPECT_EQ(qmAstyleMissingTerminator(c.last, c.eol), c.tail) << int(c.last) << " " << int(c.eol);
}
