// The built-in word files: the 18 files with their slots and names, the embedded index against
// the data folder, and each file checked line by line against the word-file format (line kinds,
// keys, keyword buckets, limits and characters).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "QmTest.h"
#include "qmLegacyREFind.h"
#include "qmStartupSettings.h"

namespace {

struct BuiltinRow {
  const char* file;
  int slot;
  const char* language;
};

// The file names, slots and language names the editor ships.
const BuiltinRow kBuiltins[] = {
    {"applescript.qmw", 18, "AppleScript"},   {"bash.qmw", 13, "Bash"},
    {"c_cplusplus.qmw", 1, "C/C++"},          {"csharp.qmw", 4, "C#"},
    {"css.qmw", 12, "CSS 1.0-2.1"},           {"html.qmw", 2, "HTML"},
    {"java.qmw", 3, "Java"},                  {"javascript.qmw", 10, "JavaScript"},
    {"mysql.qmw", 15, "MySQL 5.1"},           {"objective_c.qmw", 17, "Objective-C/C++"},
    {"perl.qmw", 5, "Perl"},                  {"php.qmw", 9, "PHP"},
    {"python.qmw", 6, "Python"},              {"ruby.qmw", 14, "Ruby"},
    {"vbscript.qmw", 11, "VBScript ASP"},     {"visualbasic.qmw", 16, "Visual Basic"},
    {"xml.qmw", 7, "XML"},                    {"xsl.qmw", 8, "XSL"},
};

// Every key of a key line the reader knows (function-group keys included).
const char* const kKeys[] = {
    "String Chars =", "Escape Char = ", "String Literal Prefix = ", "Block Comment On = ",
    "Block Comment Off = ", "Block Comment On Alt = ", "Block Comment Off Alt = ",
    "Line Comment = ", "Line Comment Alt = ", "Line Comment Preceding Chars = [",
    "Line Comment Valid Columns = [", "Line Comment Preceding Chars Alt = [",
    "Line Comment Valid Columns Alt = [", "Line Comment Num = ", "Delimiters =",
    "Regexp Type = ", "Exclude Keywords = ", "Function String = ", "Function String 1 = ",
    "Function String 2 = ", "Function String 3 = ", "Function String 4 = ",
    "Function String 5 = ", "Member String = ", "Variable String = ", "Marker Characters = ",
    "Indent Strings = ", "Indent Strings SOL = ", "Unindent Strings = ", "Ignore Strings SOL = ",
    "Open Brace Strings = ", "Close Brace Strings = ", "Open Fold Strings = ",
    "Close Fold Strings = ", "Ignore Fold Strings = ", "Open Comment Fold Strings = ",
    "Close Comment Fold Strings = ", "File Extensions = ", "File Names = ", "TGBegin", "TGEnd",
    "TGFindStr = ", "TGFindBStart = ", "TGFindBEnd = ", "TGExcludes = "};

// Keys whose value is a list of double-quoted strings.
const char* const kQuotedListKeys[] = {
    "Indent Strings = ",     "Indent Strings SOL = ",        "Unindent Strings = ",
    "Ignore Strings SOL = ", "Open Brace Strings = ",        "Close Brace Strings = ",
    "Open Fold Strings = ",  "Close Fold Strings = ",        "Ignore Fold Strings = ",
    "Open Comment Fold Strings = ", "Close Comment Fold Strings = "};

// Type markers of the languages whose keywords are bucketed after a leading "<" or "</".
const char* const kMarkupMarkers[] = {"ASP_LANG",   "HTML_LANG", "HTML1_LANG", "HTML2_LANG",
                                      "HTML3_LANG", "HTML4_LANG", "JSCRIPT_LANG", "PHP_LANG",
                                      "XML_LANG",   "XSL_LANG"};

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(pos, end - pos));
    if (end < bytes.size()) end += (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1;
    pos = end;
  }
  return lines;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

// The value of a key whose value runs to the end of the line.
std::string RestAfter(const std::string& line, const char* key) {
  const size_t at = line.find(key);
  return at == std::string::npos ? std::string() : line.substr(at + std::strlen(key));
}

// The bucket character of a keyword line, as the reader picks it.
char BucketOf(const std::string& word, bool markup, bool nocase) {
  std::string w = word;
  if (markup && StartsWith(w, "</"))
    w = w.substr(2);
  else if (markup && StartsWith(w, "<"))
    w = w.substr(1);
  const char c = w.empty() ? word[0] : w[0];
  return nocase ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c;
}

// The function strings of a word file, in order.
std::vector<std::string> FunctionStrings(const std::string& bytes) {
  std::vector<std::string> strings;
  for (const std::string& line : Lines(bytes)) {
    if (!StartsWith(line, "/Function String")) continue;
    const size_t first = line.find('"');
    const size_t last = line.rfind('"');
    if (first != std::string::npos && last > first) strings.push_back(line.substr(first + 1, last - first - 1));
  }
  return strings;
}

// The function names that one function string finds in a text, as the function list runs it:
// the editor's own dialect with "^" as escape, case ignored, each match replaced by "^1".
std::vector<std::string> FunctionNames(const std::string& pattern, const std::string& text) {
  FINDSTRUCT request;
  request.AllocateExpressions();
  EvaluateExpression(pattern.c_str(), false, false, request.findExp, 2000, false, '^');
  EvaluateReplaceExpression("^1", false, request.findExp, 2000, request.replExp, 60, false, '^');
  uint32_t active = 0;
  while (active < 2000 && request.findExp[active].type != RE_END) ++active;
  MATCHSTRUCT state;
  ResetREStruct(state, request.findExp, active + 1, true);

  std::vector<std::string> names;
  for (size_t k = 0; k < text.size();) {
    const bool lineStart = k == 0 || text[k - 1] == '\n';
    const int32_t n = MatchAt(text.data(), int64_t(text.size()), int64_t(k), state, lineStart, true, false, true);
    if (n <= 0) {
      ++k;
      continue;
    }
    char out[1023] = {};
    const int length = GenerateReplaceString(text.data() + k, out, sizeof out, false, request);
    names.emplace_back(out, size_t(length));
    k += size_t(n);
  }
  return names;
}

// Checks one word file against the format; each fault is added to `faults`.
void CheckWordFile(const BuiltinRow& row, const std::string& bytes, std::vector<std::string>& faults) {
  auto fault = [&](const std::string& what) { faults.push_back(std::string(row.file) + ": " + what); };

  if (bytes.size() >= 523904) fault("longer than the reader's window");
  if (StartsWith(bytes, "\xEF\xBB\xBF")) fault("begins with a byte-order mark");
  for (unsigned char c : bytes) {
    if (c == 0 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0x7F && c < 0xA0)) {
      fault("byte " + std::to_string(c) + " is not a printable ISO-8859-1 character");
      break;
    }
  }

  const std::vector<std::string> lines = Lines(bytes);
  ASSERT_FALSE(lines.empty()) << row.file;
  const std::string header = std::string("/L") + std::to_string(row.slot) + "\"" + row.language + "\"";
  if (!(lines[0] == header || StartsWith(lines[0], (header + " ").c_str())))
    fault("first line is not " + header + ": " + lines[0]);
  if (std::strlen(row.language) > 25) fault("language name longer than 25 characters");

  bool markup = false;
  for (const char* m : kMarkupMarkers)
    if (lines[0].find(m) != std::string::npos) markup = true;
  const bool nocase = lines[0].find("Nocase") != std::string::npos;
  std::string stringChars;

  int languageLines = 0;
  int lastList = 0;
  int openGroups = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    if (line.size() > 4096) fault(where + "longer than 4,096 bytes");
    if (line.empty()) continue;
    if (line.back() == ' ' || line.back() == '\t') fault(where + "ends in white space");

    if (line.size() >= 3 && line[0] == '/' && line[1] == 'L' && line[2] >= '1' && line[2] <= '9') {
      ++languageLines;
      continue;
    }
    if (line[0] == '/' && (line.size() < 2 || line[1] != '/')) {
      static const std::regex list(R"(^/C([1-9][0-9]?)(".{1,25}")?$)");
      std::smatch m;
      if (std::regex_match(line, m, list)) {
        const int n = std::stoi(m[1]);
        if (n > 20 || n != lastList + 1) fault(where + "keyword list out of order: " + line);
        lastList = n;
        continue;
      }
      const std::string body = line.substr(1);
      bool known = false;
      for (const char* key : kKeys)
        if (StartsWith(body, key)) known = true;
      if (!known) fault(where + "key line without a known key at its start: " + line);

      if (StartsWith(body, "TGBegin")) ++openGroups;
      if (StartsWith(body, "TGEnd")) --openGroups;
      if (line.find("Delimiters =") != std::string::npos && !StartsWith(body, "Delimiters ="))
        fault(where + "the delimiters run to the end of the line and must stand alone");
      if (StartsWith(body, "String Chars =")) stringChars = body.substr(std::strlen("String Chars =") + 1, 2);
      for (const char* key : {"Line Comment = ", "Line Comment Alt = "}) {
        if (line.find(key) == std::string::npos) continue;
        const std::string v = RestAfter(line, key);
        if (v.substr(0, v.find(' ')).size() > 5) fault(where + "line comment longer than 5 characters");
      }
      for (const char* key : {"Block Comment On = ", "Block Comment Off = ", "Block Comment On Alt = ",
                              "Block Comment Off Alt = "}) {
        const std::string v = RestAfter(line, key);
        if (v.substr(0, v.find(' ')).size() > 19) fault(where + "block comment longer than 19 characters");
      }
      if (StartsWith(body, "File Extensions = ") && RestAfter(line, "File Extensions =").size() > 97)
        fault(where + "extension list longer than 97 characters");
      if (StartsWith(body, "File Names = ") && RestAfter(line, "File Names = ").size() > 125)
        fault(where + "file-name list longer than 125 characters");
      if (StartsWith(body, "Function String")) {
        const size_t first = line.find('"');
        const size_t last = line.rfind('"');
        const size_t length = (first == std::string::npos || last <= first) ? 0 : last - first - 1;
        if (length < 1 || length > 299) fault(where + "function string must hold 1 to 299 characters");
      }
      for (const char* key : kQuotedListKeys) {
        if (!StartsWith(body, key)) continue;
        static const std::regex quoted(R"(^"[^"]+"( "[^"]+")*$)");
        if (!std::regex_match(RestAfter(line, key), quoted)) fault(where + "not a list of quoted strings: " + line);
      }
      continue;
    }

    // A keyword line: it must belong to a keyword list, and every word of it must live in the
    // bucket of the line's first word, where the lookups search it.
    if (lastList == 0) {
      fault(where + "keyword line before the first keyword list");
      continue;
    }
    if (line[0] == ' ' || line[0] == '\t') fault(where + "keyword line begins with white space");
    if (StartsWith(line, "**")) continue;
    if (!stringChars.empty() && stringChars.find(line[0]) != std::string::npos && line[0] != ' ')
      fault(where + "keyword line begins with a string character");
    std::vector<std::string> words;
    for (size_t p = 0; p < line.size();) {
      const size_t q = line.find(' ', p);
      words.push_back(line.substr(p, q == std::string::npos ? std::string::npos : q - p));
      p = q == std::string::npos ? line.size() : q + 1;
    }
    const char bucket = BucketOf(words[0], markup, nocase);
    if (static_cast<unsigned char>(bucket) >= 128) fault(where + "bucket character above 127");
    for (const std::string& w : words) {
      if (w.empty() || w.find('\t') != std::string::npos) fault(where + "empty word or tab between words");
      else if (BucketOf(w, markup, nocase) != bucket)
        fault(where + "\"" + w + "\" is not found in the bucket of \"" + words[0] + "\"");
    }
  }
  if (languageLines != 1) fault(std::to_string(languageLines) + " language lines");
  if (lastList == 0) fault("no keyword list");
  if (openGroups != 0) fault("function groups left open");
}

}  // namespace

TEST(BuiltinWordFiles, EighteenFilesInNameOrderMatchingTheDataFolder) {
  const kor::EmbeddedFile* files = qmBuiltinWordFiles();
  std::vector<std::string> names;
  for (const kor::EmbeddedFile* f = files; f->name; ++f) {
    names.push_back(f->name);
    EXPECT_EQ(f->data[f->size], 0) << f->name;
    const std::string source = qmtest::ReadFile(qmtest::SourceDir() + "/editor/wordfiles/" + f->name);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f->data), f->size), source) << f->name;
  }
  std::vector<std::string> expected;
  for (const BuiltinRow& row : kBuiltins) expected.push_back(row.file);
  EXPECT_EQ(names, expected);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

  // Slots and names are all different.
  std::set<int> slots;
  std::set<std::string> languages;
  for (const BuiltinRow& row : kBuiltins) {
    slots.insert(row.slot);
    languages.insert(row.language);
  }
  EXPECT_EQ(slots.size(), 18u);
  EXPECT_EQ(languages.size(), 18u);
}

TEST(BuiltinWordFiles, EachFileFollowsTheWordFileFormat) {
  std::vector<std::string> faults;
  for (const BuiltinRow& row : kBuiltins) {
    const kor::EmbeddedFile* f = kor::FindEmbedded(qmBuiltinWordFiles(), row.file);
    ASSERT_NE(f, nullptr) << row.file;
    CheckWordFile(row, std::string(reinterpret_cast<const char*>(f->data), f->size), faults);
  }
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The checker itself finds the faults it is there for.
TEST(BuiltinWordFiles, CheckerFindsBrokenFiles) {
  const BuiltinRow row = {"x.qmw", 1, "C/C++"};
  const struct {
    const char* text;
    const char* fault;
  } cases[] = {
      {"/L1\"C/C++\"\n/C1\nauto break case\n", "is not found in the bucket"},
      {"/L1\"C/C++\"\nauto\n/C1\n", "before the first keyword list"},
      {"/L1\"C/C++\"\n/Line Coment = //\n/C1\na\n", "without a known key"},
      {"/L1\"C/C++\"\n/C1\na\n/L2\"Other\"\n", "2 language lines"},
      {"/L2\"C/C++\"\n/C1\na\n", "first line is not"},
      {"/L1\"C/C++\"\n/C2\na\n", "out of order"},
      {"/L1\"C/C++\"\n/Function String = \"\"\n/C1\na\n", "1 to 299"},
      {"/L1\"C/C++\"\n/Open Brace Strings = { (\n/C1\na\n", "quoted strings"},
      {"/L1\"C/C++\"\n/String Chars = \"'\n/C1\n\"quoted\n", "string character"},
      {"/L1\"C/C++\"\n/C1\nna\xefve\x85\n", "not a printable"},
      {"/L1\"C/C++\"\n/Escape Char = \\ Delimiters = ;\n/C1\na\n", "must stand alone"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> faults;
    CheckWordFile(row, c.text, faults);
    bool found = false;
    for (const std::string& f : faults) found = found || f.find(c.fault) != std::string::npos;
    EXPECT_TRUE(found) << c.text;
  }
  std::vector<std::string> none;
  CheckWordFile(row, "/L1\"C/C++\" C_LANG\n/Line Comment = //\n/C1\"Words\"\nauto\nbreak\n", none);
  EXPECT_TRUE(none.empty()) << (none.empty() ? "" : none[0]);
}

// Each language's function strings, run by the editor's own expression engine over a small
// sample, find the definitions and nothing else.
TEST(BuiltinWordFiles, FunctionStringsFindTheDefinitionsOfASample) {
  const struct {
    const char* file;
    const char* sample;
    std::vector<std::string> names;
  } cases[] = {
      {"c_cplusplus.qmw",
       "#include <stdio.h>\nstatic int add(int a, int b)\n{\n  if (a) {\n    return a + b;\n  }\n}\n"
       "int main(void) {\n  printf(\"x\");\n}\nvoid declared(int x);\n"
       "unsigned long Widget::size() const\nMACRO(x);\n",
       {"int main", "static int add", "unsigned long Widget::size"}},
      {"objective_c.qmw",
       "@implementation Shop\n- (void)viewDidLoad {\n}\n+ (instancetype)shared;\n"
       "- (NSInteger)count:(NSString *)name with:(int)x\n{\n}\n@end\nint helper(int a) {\n",
       {"count:(NSString *)name with:(int)x", "int helper", "shared", "viewDidLoad "}},
      {"csharp.qmw",
       "namespace Shop {\n    public class Cart {\n        private readonly List<int> items = new List<int>();\n"
       "        public Cart(int size) { }\n        public async Task<int> CountAsync(string name) {\n"
       "        internal static bool Check(int x) => x > 0;\n        protected abstract void Clear();\n"
       "        static void Main(string[] args)\n        {\n            if (args.Length > 0) Run();\n",
       {"Cart", "abstract void Clear", "async Task<int> CountAsync", "static bool Check", "void Main"}},
      {"java.qmw",
       "public class Shop {\n    private int count;\n    public Shop(int n) {\n        count = n;\n    }\n"
       "    public static void main(String[] args) {\n        if (args.length > 0) {\n            run(args);\n"
       "        }\n    }\n    private void run(String[] a) {\n    }\n    static final int LIMIT = 3;\n",
       {"Shop", "static void main", "void run"}},
      {"javascript.qmw",
       "function start(a, b) {\n  const add = (x, y) => x + y;\n  let twice = (x) => x * 2;\n}\n"
       "async function load() {}\nexport function save(data) {}\nobj.handler = function (e) {};\n"
       "var helper = function() {};\nconst options = { parse: function (t) { return t; } };\n"
       "if (x) { call(function () {}); }\n",
       {"add", "helper", "load", "obj.handler", "save", "start", "twice"}},
      {"php.qmw",
       "<?php\nfunction helper($a) { return $a; }\nclass Cart {\n    public function add($item) {}\n"
       "    abstract protected function total(): int;\n}\n$f = function ($x) { return $x; };\n",
       {"add", "helper", "total"}},
      {"python.qmw",
       "class Shop(Base):\n    def __init__(self):\n        pass\n    async def fetch(self, url):\n"
       "        return await get(url)\ndef main():\n    print('def x')\n",
       {"Shop", "__init__", "fetch", "main"}},
      {"ruby.qmw",
       "module Billing\n  class Invoice < Base\n    def initialize(total)\n    end\n"
       "    def self.create!(attrs)\n    end\n    def paid?\n    end\n  end\nend\n",
       {"Billing", "Invoice", "initialize", "paid?", "self.create!"}},
      {"perl.qmw", "package Shop;\nsub new {\n    my ($class) = @_;\n}\nsub Shop::total { }\n",
       {"Shop::total", "new"}},
      {"bash.qmw",
       "#!/bin/bash\nfunction setup {\n  echo hi\n}\ncleanup() {\n  rm -f x\n}\nrun_all () { setup; }\n"
       "echo done\nif [ -f x ]; then\n",
       {"cleanup", "run_all", "setup"}},
      {"visualbasic.qmw",
       "Public Class Form1\n    Private Sub Button1_Click(ByVal sender As Object)\n    End Sub\n"
       "    Public Function Total(ByVal n As Integer) As Integer\n        Exit Function\n    End Function\n"
       "    Public Property Get Name() As String\n    Declare Function GetTick Lib \"kernel32\" () As Long\n",
       {"Button1_Click", "Name", "Total"}},
      {"vbscript.qmw", "<%\nsub page_load()\nEnd Sub\nFunction Quote(s)\nEnd Function\n%>\n",
       {"Quote", "page_load"}},
      {"mysql.qmw",
       "CREATE TABLE users (\n  id INT\n);\nCREATE TABLE IF NOT EXISTS `orders` (id INT);\n"
       "create procedure tidy()\nBEGIN\nEND;\nCREATE FUNCTION total (n INT) RETURNS INT\n"
       "CREATE VIEW recent AS SELECT 1;\nCREATE TRIGGER stamp BEFORE INSERT ON users\nDROP TABLE users;\n",
       {"orders", "recent", "stamp", "tidy", "total", "users"}},
      {"css.qmw",
       "body, html {\n  margin: 0;\n}\na:hover { color: red; }\n@media print {\n  .x { display: none; }\n}\n"
       "#main > p {\n}\n/* p { */\n",
       {"#main > p ", "a:hover ", "body, html "}},
      {"html.qmw",
       "<h1>Title</h1>\n<div id=\"main\"><H2 class=\"x\">Section Two</H2></div>\n<p id='single'>\n",
       {"Section Two", "Title", "main"}},
      {"xsl.qmw",
       "<xsl:template match=\"/\">\n<xsl:template name=\"header\">\n"
       "<xsl:function name=\"f:twice\" as=\"xs:integer\">\n<xsl:value-of select=\"name\"/>\n",
       {"/", "f:twice", "header"}},
      {"applescript.qmw",
       "on run\n\ttell application \"Finder\" to activate\nend run\non greet(name)\n"
       "\tdisplay dialog \"Hi \" & name\nend greet\nto sum(a, b)\n",
       {"greet", "run", "sum"}},
  };
  std::set<std::string> covered;
  for (const auto& c : cases) {
    const kor::EmbeddedFile* f = kor::FindEmbedded(qmBuiltinWordFiles(), c.file);
    ASSERT_NE(f, nullptr) << c.file;
    std::vector<std::string> names;
    for (const std::string& pattern : FunctionStrings(std::string(reinterpret_cast<const char*>(f->data), f->size)))
      for (const std::string& name : FunctionNames(pattern, c.sample)) names.push_back(name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.names) << c.file;
    covered.insert(c.file);
  }
  // Every built-in file with function strings has a sample.
  for (const BuiltinRow& row : kBuiltins) {
    const kor::EmbeddedFile* f = kor::FindEmbedded(qmBuiltinWordFiles(), row.file);
    if (!FunctionStrings(std::string(reinterpret_cast<const char*>(f->data), f->size)).empty()) {
      EXPECT_EQ(covered.count(row.file), 1u) << row.file;
    }
  }
}
