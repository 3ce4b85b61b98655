// The window-free rules of a document: the working-copy decision and the large-file prompt, the
// terminator type and byte-order mark of files made by unix2dos, unix2mac and iconv, outside
// changes, the read-only state with its locks and the file's write bits, and titles.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "DocumentFakes.h"
#include "qmDocumentRules.h"
#include "UnicodeConverter.h"

namespace {

class RulesDocument : public TestDocument {
 public:
  bool changeReadOnly = false;
  qmFileEOL defaultEol = qmEOL_LF;
  bool OpenAs(const std::string& path, bool temp, bool ro) {
    return OpenWorkingFile(wxString::FromUTF8(path), qmENCODING_UTF8, 0, qmEOL_LF, temp, ro);
  }

 protected:
  bool ChangeReadOnlySetting() const override { return changeReadOnly; }
  qmFileEOL DefaultEOLSetting() const override { return defaultEol; }
};

const unsigned long long KiB = 1024;

TEST(DocumentRules, WorkingCopyDecisionTable) {
  using W = qmWorkingCopy;
  struct Row {
    int tempFileForEdit, threshold;
    bool dialog;
    unsigned long long size;
    bool runWide;
    bool prompt;
    W decision;
  } rows[] = {
      // every local file gets a copy by default; the prompt comes at 50,000 KiB, not a byte less
      {0, 0, true, 10, false, false, W::Copy},
      {0, 0, true, 50000 * KiB - 1, false, false, W::Copy},
      {0, 0, true, 50000 * KiB, false, true, W::Copy},
      {0, 0, false, 50000 * KiB, false, false, W::Copy},
      {0, 100, true, 100 * KiB, false, true, W::Copy},
      {0, 100, true, 100 * KiB - 1, false, false, W::Copy},
      // the run-wide choice: large files in place, smaller ones still copied, no more prompt
      {0, 0, true, 50000 * KiB, true, false, W::InPlace},
      {0, 0, true, 50000 * KiB - 1, true, false, W::Copy},
      {0, 100, true, 200 * KiB, true, false, W::InPlace},
      // ask above the threshold; threshold 0 asks for every file
      {1, 0, true, 1, false, false, W::Ask},
      {1, 0, true, 0, false, false, W::Ask},
      {1, 100, true, 99 * KiB, false, false, W::Copy},
      {1, 100, true, 100 * KiB, false, false, W::Ask},
      // in place above the threshold; threshold 0: every file without asking
      {2, 0, true, 1, false, false, W::InPlace},
      {2, 100, true, 100 * KiB - 1, false, false, W::Copy},
      {2, 100, true, 100 * KiB, false, false, W::InPlace},
  };
  for (const Row& r : rows) {
    qmTempFileSettings s{r.tempFileForEdit, r.threshold, r.dialog};
    SCOPED_TRACE(testing::Message() << r.tempFileForEdit << " " << r.threshold << " " << r.dialog << " "
                                    << r.size << " " << r.runWide);
    EXPECT_EQ(qmLargeFilePromptDue(s, r.size, r.runWide), r.prompt);
    EXPECT_EQ(qmDecideWorkingCopy(s, r.size, r.runWide), r.decision);
  }
  EXPECT_STREQ(kTempFileQuestion, L"Open file without temporary file?\n(Edits will be permanent.)");
}

TEST(DocumentRules, PromptTexts) {
  EXPECT_EQ(qmLargeFileSizeText(51200000), "48.8 MB");
  EXPECT_EQ(qmTempThresholdText(999), "999 KB");
  EXPECT_EQ(qmTempThresholdText(1000), "1 MB");
  EXPECT_EQ(qmTempThresholdText(1999), "1 MB");
  EXPECT_EQ(qmTempThresholdText(50000), "50 MB");
  EXPECT_EQ(qmTempThresholdText(0), "50 MB");
  EXPECT_EQ(qmTempThresholdText(-3), "50 MB");
}

TEST(DocumentRules, TitlesAndExtensions) {
  const struct {
    const char* title;
    bool remote;
    const char* shown;
  } titles[] = {
      {"", false, ""},
      {"plain", false, "plain"},
      {"/home/a/b.txt", false, "b.txt"},
      {"/a/b|c/d.txt", false, "d.txt"},
      // A local file's own "|" is part of its name; a remote name is cut after the account too.
      {"/home/a/notes|old.txt", false, "notes|old.txt"},
      {"notes|old.txt", false, "notes|old.txt"},
      {"acct|/x/y|z.txt", true, "z.txt"},
      {"acct|page.html", true, "page.html"},
      {"/a/b|c/d.txt", true, "d.txt"},
  };
  for (const auto& t : titles) EXPECT_EQ(qmTitleNameOnly(t.title, t.remote), t.shown) << t.title;
  EXPECT_EQ(qmDocumentExtension("/a/b.cpp"), "cpp");
  EXPECT_EQ(qmDocumentExtension("/a/Makefile"), "Default");
}

// Terminator text of each row; the type the first block gives.
TEST(DocumentRules, TerminatorCounts) {
  struct Row {
    const wchar_t* text;
    qmFileEOL expected;
  } rows[] = {
      {L"a\r\nb\r\nc\r\nd\ne\nf\n", qmEOL_CRLF},    // 3 CR LF + 3 LF
      {L"a\r\nb\r\nc\r\nd\ne\nf\ng\n", qmEOL_LF},   // 3 CR LF + 4 LF
      {L"a\rb\nc\rd", qmEOL_CR},                    // 2 CR against 1 LF
      {L"a\rb\nc\r", qmEOL_LF},                     // the CR before the padding is not seen
      {L"a\rb\n", qmEOL_LF},                        // a tie gives LF
      {L"abc", qmEOL_CR},                           // no terminator: the fallback
  };
  for (const Row& r : rows) {
    std::wstring t = r.text;
    t += L'\0';  // the padding's last character is never looked at
    EXPECT_EQ(qmLineTerminatorsOfText(t.data(), t.size(), qmEOL_CR), r.expected) << std::string(wxString(r.text).utf8_str());
  }
}

struct FileCase {
  const char* name;
  std::string bytes;       // UTF-8 text before the tools run
  std::string script;      // shell commands turning $F into the variant
  qmFileEncoding encoding;
  int bom;
  qmFileEOL eol;
};

TEST(DocumentRules, OpenedVariantsOfTools) {
  const std::string dir = qmtest::MakeTempDir("eol");
  const std::string lines = "eins\nzwei gr\u00fc\u00dfe\ndrei\n";
  const std::string mixed3 = "a\r\nb\r\nc\r\nd\ne\nf\n", mixed4 = mixed3 + "g\n";
  const FileCase cases[] = {
      {"lf", lines, "", qmENCODING_UTF8, 0, qmEOL_LF},
      {"dos", lines, "unix2dos -q \"$F\"", qmENCODING_UTF8, 0, qmEOL_CRLF},
      {"mac", lines, "unix2mac -q \"$F\"", qmENCODING_UTF8, 0, qmEOL_CR},
      {"dosbom", lines, "unix2dos -q -m \"$F\"", qmENCODING_UTF8, 3, qmEOL_CRLF},
      // plain ASCII is not told apart: "Default Open File Encoding"
      {"mixed3", mixed3, "", static_cast<qmFileEncoding>(23), 0, qmEOL_CRLF},
      {"mixed4", mixed4, "", static_cast<qmFileEncoding>(23), 0, qmEOL_LF},
      {"crend", "abc\r", "", static_cast<qmFileEncoding>(23), 0, qmEOL_CR},
      {"u16le", lines, "unix2dos -q \"$F\" && iconv -f UTF-8 -t UTF-16 \"$F\" > \"$F.x\" && mv \"$F.x\" \"$F\"",
       static_cast<qmFileEncoding>(0), 2, qmEOL_CRLF},
      {"u16cr", "abc\r", "iconv -f UTF-8 -t UTF-16 \"$F\" > \"$F.x\" && mv \"$F.x\" \"$F\"",
       static_cast<qmFileEncoding>(0), 2, qmEOL_CR},
      // in UTF-32 a CR at the very end is not seen: the default type
      {"u32cr", "abc\r", "iconv -f UTF-8 -t UTF-32 \"$F\" > \"$F.x\" && mv \"$F.x\" \"$F\"",
       static_cast<qmFileEncoding>(0), 4, qmEOL_CRLF},
      {"u32mac", lines, "unix2mac -q \"$F\" && iconv -f UTF-8 -t UTF-32 \"$F\" > \"$F.x\" && mv \"$F.x\" \"$F\"",
       static_cast<qmFileEncoding>(0), 4, qmEOL_CR},
      {"empty", "", "", static_cast<qmFileEncoding>(23), 0, qmEOL_CRLF},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/" + c.name;
    qmtest::WriteFile(path, c.bytes);
    if (!c.script.empty()) {
      ASSERT_EQ(qmtest::Shell("F='" + path + "'; " + c.script).exitCode, 0);
    }
    RulesDocument doc;
    doc.defaultEol = qmEOL_CRLF;
    ASSERT_TRUE(doc.OpenAs(path, true, false));
    bool hex = false;
    // Detection, with 23 standing for the setting "Default Open File Encoding".
    doc.SettleFileState(static_cast<qmFileEncoding>(1), static_cast<qmFileEncoding>(23), hex);
    EXPECT_FALSE(hex);
    EXPECT_EQ(doc.GetBOMSize(), c.bom);
    EXPECT_EQ(doc.GetEOLType(), c.eol);
    if (c.encoding != 0) {
      EXPECT_EQ(doc.GetEncoding(), c.encoding);
    } else {
      EXPECT_EQ(GetMinCharSize(doc.GetEncoding()), c.bom);
    }
    // A rescan of the working file agrees.
    doc.SetEOLType(qmEOL_LF);
    doc.RescanLineTerminators();
    EXPECT_EQ(doc.GetEOLType(), c.bytes.empty() ? qmEOL_LF : c.eol);
  }
}

TEST(DocumentRules, OutsideChangesAreReportedOnce) {
  const std::string dir = qmtest::MakeTempDir("disk");
  const std::string path = dir + "/user.txt";
  qmtest::WriteFile(path, "one\n");
  RulesDocument doc;
  ASSERT_TRUE(doc.OpenAs(path, false, false));
  doc.SetDiskFileName(wxString::FromUTF8(path));
  doc.RecordDiskFileState();
  EXPECT_FALSE(doc.HasFileChangedOnDisk());
  ASSERT_EQ(qmtest::Shell("printf 'two\\n' >> '" + path + "'").exitCode, 0);
  EXPECT_TRUE(doc.HasFileChangedOnDisk());
  EXPECT_FALSE(doc.HasFileChangedOnDisk());
  // An untitled document never reports.
  ASSERT_EQ(qmtest::Shell("printf 'three\\n' >> '" + path + "'").exitCode, 0);
  doc.SetNew(true);
  EXPECT_FALSE(doc.HasFileChangedOnDisk());
  doc.SetNew(false);
  EXPECT_TRUE(doc.HasFileChangedOnDisk());
}

// Write bits are only meaningful for a user without the right to override them: as root the
// check runs in a child under an unprivileged user id.
TEST(DocumentRules, AttributeChangeIsReportedOnce) {
  if (geteuid() == 0) {
    const char* self = getenv("QM_DOCUMENT_RULES_CHILD");
    if (!self) {
      char exe[4096];
      ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
      ASSERT_GT(n, 0);
      exe[n] = 0;
      const std::string dir = qmtest::MakeTempDir("priv");
      qmtest::RunResult r = qmtest::Shell(
          "chmod 0777 '" + dir + "' && cd '" + dir + "' && QM_DOCUMENT_RULES_CHILD=1 HOME='" + dir +
          "' setpriv --reuid=65534 --regid=65534 --clear-groups '" + exe +
          "' --gtest_filter=DocumentRules.AttributeChangeIsReportedOnce");
      EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
      return;
    }
  }
  const std::string dir = qmtest::MakeTempDir("attr");
  const std::string path = dir + "/user.txt";
  qmtest::WriteFile(path, "x\n");
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  RulesDocument doc;
  ASSERT_TRUE(doc.OpenAs(path, false, false));
  doc.SetDiskFileName(wxString::FromUTF8(path));
  EXPECT_FALSE(doc.HasFileAttributeChangedOnDisk());
  doc.SetReadOnly(true, false);
  ASSERT_EQ(qmtest::Shell("chmod a-w '" + path + "'").exitCode, 0);
  EXPECT_TRUE(doc.HasFileAttributeChangedOnDisk());
  EXPECT_FALSE(doc.HasFileAttributeChangedOnDisk());
  // In place and not writable: stays read-only.
  doc.SetReadOnly(false, false);
  EXPECT_TRUE(doc.IsReadOnly());
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  EXPECT_TRUE(doc.HasFileAttributeChangedOnDisk());
  EXPECT_FALSE(doc.GetLastReadOnlySetting());
}

TEST(DocumentRules, WriteBitsAndLocks) {
  const std::string dir = qmtest::MakeTempDir("bits");
  const std::string path = dir + "/f";
  qmtest::WriteFile(path, "x");
  struct Row {
    mode_t before;
    unsigned type;
    mode_t after;  // with the process's mask cleared of write bits for group and others
  } rows[] = {{0755, 2, 0555}, {0600, 1, 0600}, {0400, 1, 0600}, {0501, 1, 0701}, {0644, 3, 0644}};
  const mode_t mask = kor::ProcessUmask();
  RulesDocument doc;
  for (const Row& r : rows) {
    ASSERT_EQ(chmod(path.c_str(), r.before), 0);
    doc.SetFileAttribute(wxString::FromUTF8(path), r.type);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    mode_t expected = r.after;
    if (r.type == 1) expected = r.before | (0222 & ~mask);
    EXPECT_EQ(st.st_mode & 07777, expected) << std::oct << r.before << " " << r.type;
  }
  // A copy made 0600 stays 0600 whatever the mask allows others.
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  doc.SetFileAttribute(wxString::FromUTF8(path), 1);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0077, mode_t(0077 & (0600 | (0222 & ~mask))));

  // Locks: SetReadOnly is refused while locked, unlocking restores the state from before.
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  RulesDocument copy;
  ASSERT_TRUE(copy.OpenAs(path, true, false));
  copy.SetDiskFileName(wxString::FromUTF8(path));
  copy.SetReadOnly(false, false);
  EXPECT_FALSE(copy.LockReadOnly());
  EXPECT_TRUE(copy.IsReadOnly());
  EXPECT_TRUE(copy.IsReadOnlyLocked());
  copy.SetReadOnly(false, false);
  EXPECT_TRUE(copy.IsReadOnly());
  copy.UnlockReadOnly();
  EXPECT_FALSE(copy.IsReadOnly());
  EXPECT_FALSE(copy.IsReadOnlyLocked());
  // With "Change Read Only" the file's write bits follow.
  copy.changeReadOnly = true;
  copy.SetReadOnly(true, true);
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u);
  EXPECT_TRUE(copy.GetLastReadOnlySetting() || geteuid() == 0);
  copy.SetReadOnly(false, true);
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_NE(st.st_mode & 0200, 0u);
}

// The decoded answer: the block and four zero bytes decoded, the text counted; a failed decode
// gives the fallback.
qmFileEOL DecodedTerminators(qmFileEncoding e, const std::string& block, qmFileEOL fallback) {
  std::vector<char> in(block.begin(), block.end());
  in.insert(in.end(), 4, '\0');
  std::vector<wchar_t> out;
  long long consumed = 0, produced = 0;
  if (!ToUnicode(e, in, out, consumed, produced, nullptr)) return fallback;
  return qmLineTerminatorsOfText(out.data(), out.size(), fallback);
}

std::string FirstBytes(const char* path, size_t n) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str().substr(0, n);
}

std::string Replaced(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
  return s;
}

// Every encoding the block's terminators are asked for, on files of other makers, their CR LF
// and CR forms, mixtures and bad UTF-8, whole and cut at every place that matters (inside a
// character, between CR and LF): the same answer as decoding the block.
TEST(DocumentRules, TerminatorsOfBlockAsDecoded) {
  std::vector<std::string> files;
  for (const char* path : {"/usr/include/stdio.h", "/usr/include/unistd.h", "/usr/include/wchar.h",
                           "/usr/share/common-licenses/GPL-3", "/usr/share/common-licenses/Artistic"}) {
    const std::string lf = FirstBytes(path, 16384);
    if (lf.empty()) continue;
    files.push_back(lf);
    files.push_back(Replaced(lf, "\n", "\r\n"));
    files.push_back(Replaced(lf, "\n", "\r"));
  }
  ASSERT_GE(files.size(), 9u);
  // Short blocks: a character cut by the end, a CR last, bad sequences before CR and LF, EBCDIC's
  // and Latin-1's line ends (0x25, 0x15, 0x85), mixtures on both sides of the tie.
  std::vector<std::string> blocks = {
      "", "abc", "a\r", "a\r\n", "\r\n\r", "a\n\rb", "\xE2\x82", "x\r\xE2\x82", "\xE2\n\xE2\r\xE2\r\n",
      "\xF0\x9F\r\xF0\x9F\x98\n", "\xED\xA0\x80\r\n\xED\xA0\n", "\xC0\n\xC1\r\x80\r\n\xFF\n\xFE\r",
      "\xEF\xBB\xBFone\r\ntwo\r\n", "a\r\nb\r\nc\nd\r", "a\r\nb\r\nc\nd\n\r", "a\x25" "b\x25" "c\x15\x85",
      "gr\xC3\xBC\xC3\x9F\r\n\xE2\x82\xAC\r\n", std::string("a\0\r\0\n\0", 6)};
  std::mt19937 random(7);
  const char alphabet[] = "a\r\n\x25\x15\x85\xC3\xE2\x82\xAC\xF0\x9F\xED\xA0\x80\xFF";
  for (int i = 0; i < 300; ++i) {
    std::string b;
    for (int n = random() % 24; n > 0; --n) b += alphabet[random() % (sizeof alphabet - 1)];
    blocks.push_back(b);
  }
  for (const std::string& f : files)
    for (size_t cut : {size_t(1), size_t(2), size_t(3)}) {
      const size_t cr = f.find('\r', 100), multi = f.find_first_of("\x80\xBF\xC3\xE2", 100);
      if (cr != std::string::npos) blocks.push_back(f.substr(0, cr + cut));  // ends on the CR, its LF, after
      if (multi != std::string::npos) blocks.push_back(f.substr(0, multi + cut));
    }
  blocks.insert(blocks.end(), files.begin(), files.end());
  // Blocks of nothing but line ends, where one more of a kind turns the answer.
  for (int more : {-1, 1})
    blocks.push_back(std::string(size_t(3000 + more), '\n') + std::string(3000, '\r') + "x");
  blocks.push_back(std::string(16384, '\n'));

  int byteEncodings = 0;
  for (int id = qmENCODING_UTF8; id <= qmENCODING_LAST; ++id) {
    const qmFileEncoding e = static_cast<qmFileEncoding>(id);
    for (const std::string& b : blocks) {
      for (qmFileEOL fallback : {qmEOL_CR, static_cast<qmFileEOL>(9)}) {
        ASSERT_EQ(qmLineTerminatorsOfBlock(e, b.data(), b.size(), fallback), DecodedTerminators(e, b, fallback))
            << "encoding " << id << ", " << b.size() << " bytes: " << b.substr(0, 40);
      }
    }
    byteEncodings += GetMaxCharSize(e) == 1;
  }
  EXPECT_GT(byteEncodings, 20);
}

}  // namespace
