// Output line templates and the escapes of typed find and replace texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

#include <wx/filefn.h>

#include "qmConfig.h"
#include "qmFRUtil.h"

namespace {

std::vector<wxString> FindOutLines(const FindOut& f, int kind, const wxString* path, const wxString* find,
                                   const wxString* line, const int64_t* number, const int64_t* count,
                                   const int64_t* files) {
  auto lines = ExtOut(f, kind, path, find, line, number, count, files);
  return lines ? *lines : std::vector<wxString>{"<none>"};
}

// Sets both the flag and the text, since ExtOut gives no lines for a kind whose flag is off.
FindOut FoundOnly(const wxString& tmpl) {
  FindOut f;
  f.found = true;
  f.foundText = tmpl;
  return f;
}

}  // namespace

TEST(FindOutput, TemplateExpansion) {
  const wxString path = "/a/b/c.txt", find = "abc", text = "  the line  ";
  const int64_t line = 7, count = 3, files = 2;
  const struct {
    // A code that isn't known stays as typed, and its dollar takes the next character with it: in
    // "$$F" the two dollars form one unknown pair, so the F is plain text and "abc" isn't put in.
    // $Pn and $Pp win over $P, while "$Pq" is the whole path followed by q.
    const char* tmpl;
    // Lines split at \n only. An empty line in the middle is kept, and blanks and breaks at the
    // ends are dropped.
    std::vector<wxString> expected;
  } cases[] = {
      {"$Pn:$L", {"c.txt:7"}},
      {"$Pp", {"/a/b"}},
      {"$P", {"/a/b/c.txt"}},
      {"$X", {"$X"}},
      {"$$F", {"$$F"}},
      {"cost $", {"cost $"}},
      {"$f $p $l", {"$f $p $l"}},
      {"$S", {"the line"}},
      {"[$F] $C of $N", {"[abc] 3 of 2"}},
      {"a$Xb$Pc$Q$L$", {"a$Xb/a/b/c.txtc$Q7$"}},
      {"$P$Pn$Pp$Pq", {"/a/b/c.txtc.txt/a/b/a/b/c.txtq"}},
      {"one\n\ntw\ro", {"one", "", "tw\ro"}},
      {" \t\nx\r\n ", {"x"}},
      {"   ", {"<none>"}},
      {"", {"<none>"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindOutLines(FoundOnly(c.tmpl), FINDOUT_FOUND, &path, &find, &text, &line, &count, &files),
              c.expected)
        << c.tmpl;
  // Absent values expand to nothing.
  EXPECT_EQ(FindOutLines(FoundOnly("<$P|$F|$S|$L|$C|$N|$Pn|$Pp>"), FINDOUT_FOUND, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr),
            (std::vector<wxString>{"<|||||||>"}));
  // A line whose flag is off, and kinds out of range, give none.
  FindOut off = FoundOnly("x");
  // The template stays set, so the flag alone decides here.
  off.found = false;
  EXPECT_EQ(FindOutLines(off, FINDOUT_FOUND, &path, &find, &text, &line, &count, &files),
            (std::vector<wxString>{"<none>"}));
  EXPECT_EQ(FindOutLines(FoundOnly("x"), 4, &path, &find, &text, &line, &count, &files),
            (std::vector<wxString>{"<none>"}));
  // Numbers of every size and sign are written in decimal, as printf writes them.
  for (const int64_t n : {int64_t(0), int64_t(9), int64_t(10), int64_t(-1), int64_t(1234567890123),
                          std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
    // An int64_t takes at most 20 characters, sign included, so three of them, two bars and the
    // terminating null need 63 bytes.
    char expected[64];
    // int64_t may be long on some platforms, so the cast is needed to fit %lld.
    std::snprintf(expected, sizeof expected, "%lld|%lld|%lld", (long long)n, (long long)n, (long long)n);
    // A pointer to zero gives "0", unlike a null pointer, which gives nothing.
    EXPECT_EQ(FindOutLines(FoundOnly("$L|$C|$N"), FINDOUT_FOUND, nullptr, nullptr, nullptr, &n, &n, &n),
              (std::vector<wxString>{expected}));
  }
  // The parent of a file directly under the root is "/", not an empty text.
  const wxString root = "/x";
  EXPECT_EQ(FindOutLines(FoundOnly("$Pp|$Pn"), FINDOUT_FOUND, &root, nullptr, nullptr, nullptr, nullptr, nullptr),
            (std::vector<wxString>{"/|x"}));
}

// The formats of the three variants at the settings' defaults.
TEST(FindOutput, DefaultFormats) {
  // The settings must exist before ExtOut is called with a variant, because that form takes its
  // templates from them.
  qmConfig::Init("", "");
  qmConfig* config = qmConfig::Instance();
  const wxString path = "/x", find = "abc", text = "t";
  const int64_t line = 4, count = 5, files = 6;
  const wxString hyphens(wxUniChar('-'), 40);
  const struct {
    // The table puts the variant first, but ExtOut takes the kind first. Both are int, so a swap
    // would still compile.
    int variant, kind;
    std::vector<wxString> expected;
  } cases[] = {
      {0, FINDOUT_HEADER, {hyphens, "Find 'abc' in '/x':"}},
      {0, FINDOUT_FOUND, {"/x(4): t"}},
      {0, FINDOUT_FILE_SUMMARY, {"Found 'abc' 5 time(s)."}},
      {0, FINDOUT_FINAL_SUMMARY, {"Search complete, found 'abc' 5 time(s). (6 file(s))."}},
      {1, FINDOUT_HEADER, {hyphens, "Search for files that do not contain 'abc':"}},
      {1, FINDOUT_FOUND, {"/x"}},
      {1, FINDOUT_FILE_SUMMARY, {"<none>"}},
      {1, FINDOUT_FINAL_SUMMARY, {hyphens, "Search complete, 6 files found."}},
      {2, FINDOUT_HEADER, {hyphens, "Find lines that do not match 'abc' in '/x':"}},
      {2, FINDOUT_FOUND, {"/x(4): t"}},
      {2, FINDOUT_FILE_SUMMARY, {"Displaying 5 non-matching line(s)."}},
      {2, FINDOUT_FINAL_SUMMARY, {"Search complete, found 5 non-matching line(s). (6 file(s))."}},
      {7, FINDOUT_FOUND, {"/x(4): t"}},
  };
  // Variant 7 lies outside 0 to 2 and still gives a line, the one that variants 0 and 2 share.
  for (const auto& c : cases) {
    auto lines = ExtOut(c.kind, c.variant, &path, &find, &text, &line, &count, &files);
    EXPECT_EQ(lines ? *lines : std::vector<wxString>{"<none>"}, c.expected) << c.variant << " " << c.kind;
  }
  // The stored header writes a line break as backslash and n; a header of blanks writes nothing;
  // a switched-off summary writes nothing.
  config->findOutHeaderString = "==\\n$F\\n";
  // The break at the end of the template adds no third, empty line.
  EXPECT_EQ(*ExtOut(FINDOUT_HEADER, 0, &path, &find, &text, &line, &count, &files),
            (std::vector<wxString>{"==", "abc"}));
  config->findOutHeaderString = "  ";
  EXPECT_EQ(ExtOut(FINDOUT_HEADER, 0, &path, &find, &text, &line, &count, &files), nullptr);
  config->findOutSummary = false;
  EXPECT_EQ(ExtOut(FINDOUT_FILE_SUMMARY, 0, &path, &find, &text, &line, &count, &files), nullptr);
  config->findOutFoundString = "$S";
  EXPECT_EQ(GetFindOut(2).foundText, "$P($L): $S");  // the inverted variants keep their texts
  qmConfig::Cleanup();
  // Removed after Cleanup, so that files the settings write until then go too.
  wxRemoveFile(qmConfig::ConfigFile());
  wxRemoveFile(qmConfig::VolatileFile());
}

namespace {

// Stands in for the editor and the clipboard. Each row of the test sets the public fields, and the
// size and text of the selection come from one field, so they agree.
class FindEscapeFake : public qmFindEscapeSource {
 public:
  wxUniChar PageBreakChar() override { return pageBreak; }
  wxString ClipboardText() override { return clipboard; }
  bool HasView() override { return view; }
  int64_t SelectionSize() override { return selection.length(); }
  wxString SelectedText() override { return selection; }
  wxUniChar pageBreak = 0x0c;
  wxString clipboard;
  bool view = true;
  wxString selection;
};

}  // namespace

TEST(FindOutput, TextEscapes) {
  // These lie on either side of the size limit: 30000 characters are still inserted. One more
  // turns ^c into a single blank, but makes ^s empty the whole text, brackets and ^t included.
  const wxString big(wxUniChar('c'), 30000), bigger(wxUniChar('c'), 30001);
  const struct {
    const wchar_t* text;
    wxUniChar escape;
    // When true, a doubled escape stays doubled; when false, it becomes one. Pairs are read from
    // the left, so "^^^t" is a caret and then a tab.
    bool keepDoubled;
    wxString clipboard, selection;
    // Without a view ^s is left as typed.
    bool view;
    wxString expected;
  } cases[] = {
      {L"^t^p", '^', false, "", "", true, "\t\r\n"},
      {L"^T^P^N^R", '^', false, "", "", true, "\t\r\n\n\r"},
      {L"a^^b", '^', false, "", "", true, "a^b"},
      {L"a^^b", '^', true, "", "", true, "a^^b"},
      {L"^^^t", '^', false, "", "", true, "^\t"},
      {L"^x", '^', false, "", "", true, "^x"},
      {L"end^", '^', false, "", "", true, "end^"},
      {L"^^", '^', false, "", "", true, "^"},
      {L"^b", '^', false, "", "", true, "\x0c"},
      {L"[^c]", '^', false, "clip", "", true, "[clip]"},
      {L"[^c]", '^', false, big, "", true, "[" + big + "]"},
      {L"[^c]", '^', false, bigger, "", true, "[ ]"},
      {L"[^s]", '^', false, "", "sel", true, "[sel]"},
      {L"[^S]", '^', false, "", big, true, "[" + big + "]"},
      {L"[^s]^t", '^', false, "", bigger, true, ""},
      {L"[^s]", '^', false, "", "sel", false, "[^s]"},
      {L"~t^t", '~', false, "", "", true, "\t^t"},
      {L"", '^', false, "", "", true, ""},
  };
  for (const auto& c : cases) {
    FindEscapeFake source;
    source.clipboard = c.clipboard;
    source.selection = c.selection;
    source.view = c.view;
    // The conversion rewrites its argument in place, so each row needs a string of its own.
    wxString t(c.text);
    ConvertFindReplaceString(&source, t, c.escape, c.keepDoubled);
    EXPECT_EQ(t, c.expected) << wxString(c.text).Left(20);
  }
}
