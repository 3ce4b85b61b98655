// The view's block comment and Base64 commands sent by id through the view's own binding, as
// the menu sends them, over real files in a frame: block comments wrap the selection or fall
// back to line comments by the language's rules and come off again; Base64 encodes the
// selection's UTF-8 bytes and decodes them back (wrapped blocks whole, what is no Base64 left as
// it is), in LF, CR LF and UTF-16LE files, real files in one piece and in chunks; undo gives
// the file back byte for byte; a read-only document and hex mode are left alone and nothing is
// recorded for them.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BuiltinWordFiles.h"
#include "DocumentHost.h"
#include "Generated/commandid.h"
#include "Generated/EncodingLookup.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "ViewInFrame.h"
#include "../ViewEditFakes.h"
#include "qmDocument.h"
#include "qmLangSyntax.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

class RecordingFrameLink : public qmtest::ViewTestFrameLink {
 public:
  RecordingFrameLink() : ViewTestFrameLink(false, wxSize(600, 400)) {}
  bool IsRecording() const override { return true; }
  void AddGenFunc(int id) override { recorded.push_back(id); }
  std::vector<int> recorded;
};

class ViewBlockCommands : public ::testing::Test {
 protected:
  docfake::Links links;
  RecordingFrameLink frames;
  std::string path;
  qmDocument* doc = nullptr;
  qmView* view = nullptr;
  qmTextCtrl* pane = nullptr;

  // Opens the bytes in `encoding`; `language` (a name of the language table) is the document's.
  void Open(const std::string& bytes, const wxString& language = wxString(), qmFileEncoding encoding = qmENCODING_UTF8) {
    qmtest::CloseViewInFrame(doc, view);
    path = qmtest::MakeTempDir("viewblockcmds") + "/text.txt";
    qmtest::WriteFile(path, bytes);
    qmtest::LoadBuiltinWordFiles("blockcmdwords");
    if (encoding == qmENCODING_UTF8) {
      ASSERT_NO_FATAL_FAILURE(qmtest::OpenViewInFrame(path, frames, wxSize(560, 340), doc, view, pane, [&](qmDocument& d) {
        if (!language.empty()) d.SetSyntaxFileType(qmLangSyntax::LangToFileType(language));
      }));
      return;
    }
    // As OpenViewInFrame, in another encoding.
    qmView::SetFrameLink(&frames);
    doc = new qmDocument;
    doc->openEncoding = encoding;
    ASSERT_TRUE(doc->OnOpenDocument(wxString::FromUTF8(path)));
    ASSERT_EQ(doc->GetEncoding(), encoding);
    if (!language.empty()) doc->SetSyntaxFileType(qmLangSyntax::LangToFileType(language));
    view = new qmView;
    view->SetDocument(doc);
    ASSERT_TRUE(view->OnCreate(doc, 0));
    pane = view->CreateTextCtrl(view->GetChildFrame(), doc, wxSize(560, 340), 0);
    ASSERT_NE(pane, nullptr);
    qmtest::ShowOnScreen(view->GetChildFrame());
    view->GetChildFrame()->SendSizeEvent();
    qmtest::Settle(200);
  }
  void TearDown() override { qmtest::CloseViewInFrame(doc, view); }
  bool Command(int id) { return qmtest::SendViewCommand(view, id); }
  std::string Saved() {
    EXPECT_TRUE(doc->Save());
    return qmtest::ReadFile(path);
  }
};

struct EditCase {
  const char* name;
  const char* language;  // empty: none
  int id;
  std::string in;
  long long anchor, caret;  // file positions of the selection
  std::string want;
};

TEST_F(ViewBlockCommands, BlockCommentsWrapOrFallBackToLineComments) {
  const std::vector<EditCase> cases = {
      {"add: plain code is wrapped", "C/C++", ID_ADD_BLOCK_COMMENT, "int a;\nint b;\n", 0, 13, "/*int a;\nint b;*/\n"},
      {"add: a selection made upwards", "C/C++", ID_ADD_BLOCK_COMMENT, "x = 1;\n", 6, 0, "/*x = 1;*/\n"},
      {"add: a complete block comment inside gets line comments", "C/C++", ID_ADD_BLOCK_COMMENT,
       "x; /* y */\nz;\n", 0, 13, "//x; /* y */\n//z;\n"},
      {"add: a closer of a comment opened before it on its line gets line comments", "C/C++", ID_ADD_BLOCK_COMMENT,
       "x /* a */ y;\n", 5, 12, "//x /* a */ y;\n"},
      {"add: a closer of a comment opened on an earlier line is not seen", "C/C++", ID_ADD_BLOCK_COMMENT,
       "a; /* b\nc */ d;\n", 8, 15, "a; /* b\n/*c */ d;*/\n"},
      {"add: an opener inside a string is no delimiter", "C/C++", ID_ADD_BLOCK_COMMENT, "s = \"/*\";\n", 0, 9,
       "/*s = \"/*\";*/\n"},
      {"add: an opener inside a line comment is no delimiter", "C/C++", ID_ADD_BLOCK_COMMENT, "a; // /* b\nc;\n", 0,
       13, "/*a; // /* b\nc;*/\n"},
      {"add: no selection gets a line comment", "C/C++", ID_ADD_BLOCK_COMMENT, "a;\nb;\n", 4, 4, "a;\n//b;\n"},
      {"add: nesting comments wrap a comment", "AppleScript", ID_ADD_BLOCK_COMMENT, "a (* x *) b\n", 0, 11,
       "(*a (* x *) b*)\n"},
      {"add: nesting comments, no selection: both at the caret", "AppleScript", ID_ADD_BLOCK_COMMENT, "ab\n", 2, 2,
       "ab(**)\n"},
      {"add: CR LF lines", "C/C++", ID_ADD_BLOCK_COMMENT, "a;\r\nb;\r\n", 0, 6, "/*a;\r\nb;*/\r\n"},
      {"add: XML", "XML", ID_ADD_BLOCK_COMMENT, "<a>\n<b/>\n</a>\n", 4, 8, "<a>\n<!--<b/>-->\n</a>\n"},
      {"add: a language without block comments changes nothing", "Bash", ID_ADD_BLOCK_COMMENT, "echo a\n", 0, 6,
       "echo a\n"},
      {"add: no language changes nothing", "", ID_ADD_BLOCK_COMMENT, "a;\n", 0, 2, "a;\n"},
      {"remove: the delimiters around the selection", "C/C++", ID_REMOVE_BLOCK_COMMENT, "/*int a;\nb;*/\n", 0, 13,
       "int a;\nb;\n"},
      {"remove: a selection made upwards", "C/C++", ID_REMOVE_BLOCK_COMMENT, "x /*y*/ z\n", 7, 2, "x y z\n"},
      {"remove: CR LF lines", "C/C++", ID_REMOVE_BLOCK_COMMENT, "/*a\r\nb*/\r\n", 0, 8, "a\r\nb\r\n"},
      {"remove: not both delimiters: the lines are uncommented", "C/C++", ID_REMOVE_BLOCK_COMMENT, "//a\n/*b*/\n", 0,
       9, "a\n/*b*/\n"},
      {"remove: one delimiter is not both", "C/C++", ID_REMOVE_BLOCK_COMMENT, "/*/\n", 0, 3, "/*/\n"},
      {"remove: XML", "XML", ID_REMOVE_BLOCK_COMMENT, "<!--<b/>-->\n", 0, 11, "<b/>\n"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Open(c.in, wxString::FromUTF8(c.language)));
    view->SetSelectPos(int64_t(c.anchor), int64_t(c.caret), false);
    ASSERT_TRUE(Command(c.id));
    EXPECT_EQ(doc->IsModified(), c.want != c.in);
    EXPECT_EQ(Saved(), c.want);
    if (c.want != c.in) {
      ASSERT_TRUE(Command(ID_EDIT_UNDO));
      EXPECT_EQ(Saved(), c.in);
    }
  }
}

TEST_F(ViewBlockCommands, AddedCommentComesOffAgain) {
  // Wrapped, selected again over the delimiters and taken off: the original bytes.
  const std::string text = "int a;\r\nint b;\r\n";
  ASSERT_NO_FATAL_FAILURE(Open(text, wxT("C/C++")));
  view->SetSelectPos(int64_t(0), int64_t(14), false);
  ASSERT_TRUE(Command(ID_ADD_BLOCK_COMMENT));
  view->SetSelectPos(int64_t(0), int64_t(18), false);
  ASSERT_TRUE(Command(ID_REMOVE_BLOCK_COMMENT));
  EXPECT_EQ(view->ViewData(0).caretPos, 0);
  EXPECT_EQ(Saved(), text);
  EXPECT_EQ(frames.recorded, (std::vector<int>{ID_ADD_BLOCK_COMMENT, ID_REMOVE_BLOCK_COMMENT}));
}

TEST_F(ViewBlockCommands, Utf16FilesTakeTheirDelimitersInTheirEncoding) {
  const struct {
    const char* name;
    int id;
    std::string in;
    long long anchor, caret;
    std::string want;
  } cases[] = {
      {"block comment on", ID_ADD_BLOCK_COMMENT, "ab;\n", 2, 8, "/*ab;*/\n"},
      {"block comment off", ID_REMOVE_BLOCK_COMMENT, "/*ab;*/\n", 2, 16, "ab;\n"},
      {"encode", ID_EDIT_ENCODE64, "abc\n", 2, 8, "YWJj\n"},
      {"decode", ID_EDIT_DECODE64, "x YWJj\n", 6, 14, "x abc\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Open(qmtest::Utf16LeWithBom(c.in), wxT("C/C++"), qmENCODING_UTF16LE));
    view->SetSelectPos(int64_t(c.anchor), int64_t(c.caret), false);
    ASSERT_TRUE(Command(c.id));
    EXPECT_EQ(Saved(), qmtest::Utf16LeWithBom(c.want));
    ASSERT_TRUE(Command(ID_EDIT_UNDO));
    EXPECT_EQ(Saved(), qmtest::Utf16LeWithBom(c.in));
  }
}

TEST_F(ViewBlockCommands, Base64OfTheSelection) {
  const std::vector<EditCase> cases = {
      {"encode: three bytes, no padding", "", ID_EDIT_ENCODE64, "abc\n", 0, 3, "YWJj\n"},
      {"encode: one byte", "", ID_EDIT_ENCODE64, "a\n", 0, 1, "YQ==\n"},
      {"encode: two bytes", "", ID_EDIT_ENCODE64, "xab\n", 1, 3, "xYWI=\n"},
      {"encode: UTF-8 bytes of the text", "", ID_EDIT_ENCODE64, "\xC3\xA9\n", 0, 2, "w6k=\n"},
      {"encode: CR LF inside the selection", "", ID_EDIT_ENCODE64, "a\r\nb\r\n", 0, 4, "YQ0KYg==\r\n"},
      {"encode: a selection made upwards", "", ID_EDIT_ENCODE64, "abc\n", 3, 0, "YWJj\n"},
      {"encode: no selection inserts nothing", "", ID_EDIT_ENCODE64, "abc\n", 1, 1, "abc\n"},
      {"encode: a zero character is its byte", "", ID_EDIT_ENCODE64, std::string("a\0b\n", 4), 0, 3, "YQBi\n"},
      {"encode: a byte that is no character is that byte", "", ID_EDIT_ENCODE64, "a\xFF" "b\n", 0, 3, "Yf9i\n"},
      {"decode: four characters", "", ID_EDIT_DECODE64, "YWJj\n", 0, 4, "abc\n"},
      {"decode: a last group without padding", "", ID_EDIT_DECODE64, "YWI\n", 0, 3, "ab\n"},
      {"decode: to UTF-8 text", "", ID_EDIT_DECODE64, "w6k=\n", 0, 4, "\xC3\xA9\n"},
      {"decode: a block wrapped over lines decodes whole", "", ID_EDIT_DECODE64, "YWJj\nZGVm\n", 0, 9, "abcdef\n"},
      {"decode: wrapped with CR LF", "", ID_EDIT_DECODE64, "YWJj\r\nZGVm\r\n", 0, 10, "abcdef\r\n"},
      {"decode: blanks between the groups", "", ID_EDIT_DECODE64, "x YWJj ZGVm\n", 2, 11, "x abcdef\n"},
      {"decode: bytes that are no text stay bytes", "", ID_EDIT_DECODE64, "a/w==b\n", 1, 5, "a\xFF" "b\n"},
      {"decode: a zero byte is its byte", "", ID_EDIT_DECODE64, "YQBi\n", 0, 4, std::string("a\0b\n", 4)},
      {"decode: a character outside the alphabet leaves the text", "", ID_EDIT_DECODE64, "YWJj*ZGVm\n", 0, 9,
       "YWJj*ZGVm\n"},
      {"decode: text after the padding leaves it", "", ID_EDIT_DECODE64, "YQ==YQ==\n", 0, 8, "YQ==YQ==\n"},
      {"decode: a single character left over leaves it", "", ID_EDIT_DECODE64, "YWJjZ\n", 0, 5, "YWJjZ\n"},
  };
  // Text that is no Base64 is told in a message box.
  qmtest::ModalAnswers answers;
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Open(c.in));
    view->SetSelectPos(int64_t(c.anchor), int64_t(c.caret), false);
    const size_t told = answers.messages.size();
    ASSERT_TRUE(Command(c.id));
    EXPECT_EQ(doc->IsModified(), c.want != c.in);
    EXPECT_EQ(Saved(), c.want);
    const bool refused = c.want == c.in && c.anchor != c.caret;
    ASSERT_EQ(answers.messages.size(), told + (refused ? 1 : 0));
    if (refused) EXPECT_EQ(answers.messages.back(), wxT("The selection is not valid Base64; it was left as it is."));
    if (c.want != c.in) {
      ASSERT_TRUE(Command(ID_EDIT_UNDO));
      EXPECT_EQ(Saved(), c.in);
    }
  }
}

TEST_F(ViewBlockCommands, EncodedTextDecodesBackAndAgreesWithTheBase64Program) {
  // Mixed text: ASCII, two-, three- and four-byte UTF-8, a tab and CR LF.
  const std::string text = "int main() {\r\n\treturn 0; // \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\r\n}\r\n";
  ASSERT_NO_FATAL_FAILURE(Open(text));
  const long long end = (long long)text.size();
  view->SetSelectPos(int64_t(0), int64_t(end), false);
  ASSERT_TRUE(Command(ID_EDIT_ENCODE64));
  const std::string encoded = Saved();
  if (qmtest::HaveProgram("base64")) {
    const std::string file = qmtest::MakeTempDir("blockcmdb64") + "/data";
    qmtest::WriteFile(file, text);
    EXPECT_EQ(encoded, qmtest::Run({"base64", "-w0", file}).out);
  }
  view->SetSelectPos(int64_t(0), int64_t(encoded.size()), false);
  ASSERT_TRUE(Command(ID_EDIT_DECODE64));
  EXPECT_EQ(Saved(), text);
}

// Real files through both commands, in one piece and in chunks through the working file (the
// pane's segment made smaller than the selection): the encoding is the base64 program's, it
// decodes back byte for byte, blocks wrapped at 76 columns with LF or CR LF decode whole, each
// command is one undo step, and a block that is no Base64 leaves the file as it was.
class ViewBlockCommandsBase64Files : public ViewBlockCommands {
 protected:
  // Selects the whole text; `chunked`: the segment does not hold it.
  void SelectAll(bool chunked) {
    const long long bom = doc->GetBOMSize();
    if (chunked) {
      doc->UpdateFile();
      view->ViewData(0).segBaseSize = view->ViewData(0).segReadSize = 4000;
      view->Core().NewFilePosOnPane(0, bom, qmScreenTop, true, false, 0);
    }
    const long long end = view->Core().GetFileSizeOnPane(0);
    view->SetSelectPos(int64_t(bom), int64_t(end), false);
    if (chunked) {
      ASSERT_FALSE(view->Core().IsEntireFileInSegmentOnPane(0));
      ASSERT_FALSE(view->Core().IsFileRangeInSegmentOnPane(0, bom, end));
    }
  }
  qmtest::ModalAnswers answers;
  static std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  }
};

TEST_F(ViewBlockCommandsBase64Files, RealFilesEncodeAndDecodeBackInOnePieceAndInChunks) {
  if (!qmtest::HaveProgram("base64")) GTEST_SKIP() << "no base64 program";
  const std::string dir = qmtest::MakeTempDir("blockcmdb64files");
  for (const char* source : {"/usr/bin/ls", "/usr/include/zlib.h"}) {
    const std::string bytes = qmtest::ReadFile(source);
    ASSERT_FALSE(bytes.empty()) << source;
    const std::string copy = dir + "/copy";
    qmtest::WriteFile(copy, bytes);
    const std::string unwrapped = qmtest::Run({"base64", "-w", "0", copy}).out;
    const std::string wrapped = qmtest::Run({"base64", "-w", "76", copy}).out;
    for (bool chunked : {false, true}) {
      SCOPED_TRACE(std::string(source) + (chunked ? ", in chunks" : ", in one piece"));
      ASSERT_NO_FATAL_FAILURE(Open(bytes));
      ASSERT_NO_FATAL_FAILURE(SelectAll(chunked));
      ASSERT_TRUE(Command(ID_EDIT_ENCODE64));
      EXPECT_TRUE(Saved() == unwrapped) << "the base64 program's encoding";
      EXPECT_EQ(view->ViewData(0).caretPos, (long long)unwrapped.size()) << "the caret after the result";
      ASSERT_TRUE(Command(ID_EDIT_UNDO));
      EXPECT_TRUE(Saved() == bytes) << "one undo step gives the bytes back";
      ASSERT_TRUE(Command(ID_EDIT_REDO));
      EXPECT_TRUE(Saved() == unwrapped) << "and redo the encoding";
      ASSERT_NO_FATAL_FAILURE(SelectAll(chunked));
      ASSERT_TRUE(Command(ID_EDIT_DECODE64));
      EXPECT_TRUE(Saved() == bytes) << "decoded back byte for byte";
      for (const std::string& block : {unwrapped, wrapped, WithCrLf(wrapped)}) {
        ASSERT_NO_FATAL_FAILURE(Open(block));
        ASSERT_NO_FATAL_FAILURE(SelectAll(chunked));
        ASSERT_TRUE(Command(ID_EDIT_DECODE64));
        EXPECT_TRUE(Saved() == bytes) << "the whole block decodes";
        ASSERT_TRUE(Command(ID_EDIT_UNDO));
        EXPECT_TRUE(Saved() == block) << "one undo step gives the block back";
      }
      // A character outside the alphabet in the last line: nothing changes.
      std::string broken = wrapped;
      broken[broken.size() - 10] = '*';
      ASSERT_NO_FATAL_FAILURE(Open(broken));
      ASSERT_NO_FATAL_FAILURE(SelectAll(chunked));
      const size_t told = answers.messages.size();
      ASSERT_TRUE(Command(ID_EDIT_DECODE64));
      EXPECT_FALSE(doc->IsModified());
      EXPECT_TRUE(Saved() == broken);
      ASSERT_EQ(answers.messages.size(), told + 1);
      EXPECT_EQ(answers.messages.back(), wxT("The selection is not valid Base64; it was left as it is."));
    }
  }
}

TEST_F(ViewBlockCommandsBase64Files, ASelectionInsideTheFileInChunksLeavesTheRestByteForByte) {
  if (!qmtest::HaveProgram("base64")) GTEST_SKIP() << "no base64 program";
  // Two- and three-byte characters, so that chunk ends fall inside characters.
  std::string text;
  for (int i = 0; i < 4000; ++i) text += "\xD0\xBF\xD1\x80\xD0\xB8 \xE2\x82\xAC " + std::to_string(i) + "\n";
  const std::string head = qmtest::ReadFile("/usr/include/zlib.h");
  const std::string tail = "\r\n" + head.substr(0, 5000);
  ASSERT_FALSE(head.empty());
  const std::string copy = qmtest::MakeTempDir("blockcmdb64inside") + "/copy";
  qmtest::WriteFile(copy, text);
  const std::string encoded = qmtest::Run({"base64", "-w", "0", copy}).out;
  const std::string wrapped = qmtest::Run({"base64", "-w", "76", copy}).out;
  const long long from = (long long)head.size();
  for (const auto& way : {std::make_pair(true, text), std::make_pair(false, wrapped)}) {
    const bool encode = way.first;
    SCOPED_TRACE(encode ? "encode" : "decode");
    ASSERT_NO_FATAL_FAILURE(Open(head + way.second + tail));
    doc->UpdateFile();
    view->ViewData(0).segBaseSize = view->ViewData(0).segReadSize = 4000;
    view->Core().NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0);
    view->SetSelectPos(int64_t(from), int64_t(from + (long long)way.second.size()), false);
    ASSERT_FALSE(view->Core().IsFileRangeInSegmentOnPane(0, from, from + (long long)way.second.size()));
    ASSERT_TRUE(Command(encode ? ID_EDIT_ENCODE64 : ID_EDIT_DECODE64));
    EXPECT_TRUE(Saved() == head + (encode ? encoded : text) + tail);
    ASSERT_TRUE(Command(ID_EDIT_UNDO));
    EXPECT_TRUE(Saved() == head + way.second + tail);
  }
}

TEST_F(ViewBlockCommandsBase64Files, Utf16TextGoesThroughItsUtf8BytesInChunks) {
  if (!qmtest::HaveProgram("base64")) GTEST_SKIP() << "no base64 program";
  const std::string text = qmtest::ReadFile("/usr/include/zlib.h");
  ASSERT_FALSE(text.empty());
  ASSERT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x80; }));
  const std::string copy = qmtest::MakeTempDir("blockcmdb64utf16") + "/copy";
  qmtest::WriteFile(copy, text);
  const std::string encoded = qmtest::Run({"base64", "-w", "0", copy}).out;
  ASSERT_NO_FATAL_FAILURE(Open(qmtest::Utf16LeWithBom(text), wxString(), qmENCODING_UTF16LE));
  ASSERT_NO_FATAL_FAILURE(SelectAll(true));
  ASSERT_TRUE(Command(ID_EDIT_ENCODE64));
  EXPECT_TRUE(Saved() == qmtest::Utf16LeWithBom(encoded));
  ASSERT_NO_FATAL_FAILURE(SelectAll(true));
  ASSERT_TRUE(Command(ID_EDIT_DECODE64));
  EXPECT_TRUE(Saved() == qmtest::Utf16LeWithBom(text));
  ASSERT_TRUE(Command(ID_EDIT_UNDO));
  EXPECT_TRUE(Saved() == qmtest::Utf16LeWithBom(encoded));
}

// A selection converted in chunks tells its progress after every chunk, up to the whole; a
// cancel after any chunk leaves the file, the document's state and its history as they were,
// and the same conversion run to its end afterwards gives the base64 program's text.
TEST_F(ViewBlockCommandsBase64Files, ChunksTellTheirProgressAndACancelLeavesTheFileAsItWas) {
  if (!qmtest::HaveProgram("base64")) GTEST_SKIP() << "no base64 program";
  const std::string bytes = qmtest::ReadFile("/usr/include/zlib.h");
  ASSERT_GT(bytes.size(), 90000u);
  const std::string copy = qmtest::MakeTempDir("blockcmdb64cancel") + "/copy";
  qmtest::WriteFile(copy, bytes);
  const std::string encoded = qmtest::Run({"base64", "-w", "0", copy}).out;
  const std::string wrapped = qmtest::Run({"base64", "-w", "76", copy}).out;
  // Cancels at report `at` (0: never) and keeps every report.
  struct Reports : ConversionTestCancel {
    int at = 0;
    std::vector<std::pair<long long, long long>> seen;
    bool CancelNow(long long done, long long total) override {
      seen.emplace_back(done, total);
      return at > 0 && int(seen.size()) == at;
    }
  };
  for (const bool encode : {true, false}) {
    SCOPED_TRACE(encode ? "encode" : "decode");
    const std::string in = encode ? bytes : wrapped, out = encode ? encoded : bytes;
    const long long chunk = encode ? 30000 : 40000;
    for (const int at : {1, 2, 0}) {
      SCOPED_TRACE("cancel at report " + std::to_string(at));
      ASSERT_NO_FATAL_FAILURE(Open(in));
      ASSERT_NO_FATAL_FAILURE(SelectAll(true));
      const long long total = (long long)in.size();
      const long long steps = doc->UndoSteps();
      Reports reports;
      reports.at = at;
      qmConversionControl control;
      control.abortable = &reports;
      control.progress = &reports;
      ASSERT_TRUE(view->Core().ConvertBase64OnPane(0, encode, control));
      ASSERT_FALSE(reports.seen.empty());
      for (size_t k = 0; k < reports.seen.size(); ++k) {
        EXPECT_EQ(reports.seen[k].second, total);
        if (k > 0) EXPECT_GT(reports.seen[k].first, reports.seen[k - 1].first);
      }
      if (at > 0) {
        EXPECT_EQ(reports.seen.size(), size_t(at)) << "nothing after the cancel";
        EXPECT_EQ(reports.seen.back().first, std::min(total, chunk * at));
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(doc->UndoSteps(), steps) << "nothing recorded";
        EXPECT_FALSE(doc->IsReadOnly());
        EXPECT_TRUE(Saved() == in) << "the file as it was";
      } else {
        EXPECT_EQ(reports.seen.size(), size_t((total + chunk - 1) / chunk));
        EXPECT_EQ(reports.seen.back().first, total);
        EXPECT_TRUE(Saved() == out);
        ASSERT_TRUE(Command(ID_EDIT_UNDO));
        EXPECT_TRUE(Saved() == in);
      }
    }
  }
  EXPECT_TRUE(answers.messages.empty());
}

TEST_F(ViewBlockCommands, ReadOnlyAndHexModeAreLeftAlone) {
  const int ids[] = {ID_ADD_BLOCK_COMMENT, ID_REMOVE_BLOCK_COMMENT, ID_EDIT_ENCODE64, ID_EDIT_DECODE64};
  const std::string text = "/*YWJj*/\n";
  ASSERT_NO_FATAL_FAILURE(Open(text, wxT("C/C++")));
  doc->SetReadOnly(true, true);
  ASSERT_TRUE(doc->IsReadOnly());
  for (int id : ids) {
    view->SetSelectPos(int64_t(0), int64_t(8), false);
    EXPECT_TRUE(Command(id)) << id;
    EXPECT_FALSE(doc->IsModified()) << id;
  }
  EXPECT_TRUE(frames.recorded.empty()) << "a refused command records nothing";
  doc->SetReadOnly(false, true);
  view->EditHexOnPane(0, true);
  ASSERT_TRUE(view->IsHexMode());
  frames.recorded.clear();  // whatever switching to hex mode records
  for (int id : ids) {
    view->SetSelectPos(int64_t(0), int64_t(8), false);
    EXPECT_TRUE(Command(id)) << id;
    EXPECT_FALSE(doc->IsModified()) << id;
  }
  EXPECT_TRUE(frames.recorded.empty()) << "a refused command records nothing";
  view->EditHexOnPane(0, false);
  EXPECT_EQ(Saved(), text);
}

}  // namespace
