// Base64 against the RFC 4648 vectors and the system's base64 program; wrapped text decodes to
// its first line. The block encoder and decoder handed text in pieces: the pieces give the
// encoding of the whole, wrapped blocks decode whole, and what is no Base64 is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "QmTest.h"
#include "base64.h"

namespace {
std::string Encode(const std::string& s) {
  return base64_encode(reinterpret_cast<const unsigned char*>(s.data()), static_cast<unsigned>(s.size()));
}
}  // namespace

TEST(Base64, Rfc4648Vectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"},
  };
  for (const auto& v : vectors) {
    EXPECT_EQ(Encode(v.first), v.second) << v.first;
    EXPECT_EQ(base64_decode(v.second), v.first) << v.second;
  }
  EXPECT_EQ(base64_encode(nullptr, 3), "");
}

TEST(Base64, DecodingEdgeCases) {
  const std::pair<const char*, std::string> cases[] = {
      {"YWJj\nYWJj", "abc"},            // a line break ends the text
      {"YWJj\r\nYWJj", "abc"},
      {"YW Jj", "a"},                    // so does a blank: the group before it is cut
      {"YWJj\tYWJj", "abc"},
      {" YWJj", ""},
      {"YWJj*YWJj", "abc"},              // any other character stops
      {"YWJj=YWJj", "abc"},
      {"YQ", "a"},                       // two characters: one byte
      {"YWI", "ab"},                     // three: two bytes
      {"Y", ""},                         // one: nothing
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(base64_decode(c.first), c.second) << c.first;
  const std::string allBytes = [] {
    std::string s;
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
    return s;
  }();
  EXPECT_EQ(base64_decode(Encode(allBytes)), allBytes);
}

TEST(Base64, AgreesWithTheBase64Program) {
  if (!qmtest::HaveProgram("base64")) GTEST_SKIP() << "no base64 program";
  std::mt19937 random(42);
  for (size_t size : {1u, 2u, 3u, 57u, 58u, 1000u, 100001u}) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
    const std::string file = qmtest::MakeTempDir("b64") + "/data";
    qmtest::WriteFile(file, bytes);
    const std::string unwrapped = qmtest::Run({"base64", "-w0", file}).out;
    const std::string wrapped = qmtest::Run({"base64", file}).out;  // lines of 76
    EXPECT_EQ(Encode(bytes), unwrapped);
    EXPECT_EQ(base64_decode(unwrapped), bytes);
    // Wrapped text decodes only its first line (57 bytes in 76 characters).
    EXPECT_EQ(base64_decode(wrapped), bytes.substr(0, 57));
    // And the program decodes ours.
    EXPECT_EQ(qmtest::Run({"base64", "-d"}, Encode(bytes)).out, bytes);
  }
}

namespace {
std::string EncodeInPieces(const std::string& bytes, size_t piece) {
  qmBase64Encoder encoder;
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += piece)
    encoder.Add(bytes.data() + i, std::min(piece, bytes.size() - i), out);
  encoder.Finish(out);
  return out;
}
// The decoding of `text` handed over in pieces; false when it is no Base64.
bool DecodeInPieces(const std::string& text, size_t piece, std::string& out) {
  qmBase64Decoder decoder;
  out.clear();
  for (size_t i = 0; i < text.size(); i += piece)
    if (!decoder.Add(text.data() + i, std::min(piece, text.size() - i), out)) return false;
  return decoder.Finish(out);
}
}  // namespace

TEST(Base64Blocks, PiecesEncodeAsTheWholeWithPaddingOnlyAtTheEnd) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>((i * 37) & 0xFF);
  for (size_t size : {0u, 1u, 2u, 3u, 4u, 5u, 100u, 1000u}) {
    const std::string part = bytes.substr(0, size);
    for (size_t piece : {1u, 2u, 3u, 4u, 5u, 7u, 64u, 1000u}) {
      EXPECT_EQ(EncodeInPieces(part, piece), Encode(part)) << size << " in pieces of " << piece;
    }
  }
}

TEST(Base64Blocks, DecodesWrappedBlocksAndRefusesWhatIsNoBase64) {
  const struct {
    const char* text;
    bool valid;
    std::string bytes;
  } cases[] = {
      {"YWJj\nZGVm\n", true, "abcdef"},        // wrapped with LF
      {"YWJj\r\nZGVm\r\n", true, "abcdef"},    // with CR LF
      {"  YWJj ZG\tVm  ", true, "abcdef"},     // blanks and tabs between the characters
      {"YWJjZA==\n", true, "abcd"},
      {"YWJjZA=\n=", true, "abcd"},            // padding wrapped too
      {"YWJjZGU=", true, "abcde"},
      {"YWJjZA", true, "abcd"},                // a last group without padding
      {"YWJjZGU", true, "abcde"},
      {"", true, ""},
      {"\r\n", true, ""},
      {"YWJjZ", false, ""},                    // a single character left over
      {"YWJjZ===", false, ""},                 // padding after one character of a group
      {"YWJj====", false, ""},                 // padding after none
      {"YWJjZA===", false, ""},                // one "=" too many
      {"YWJjZGU==", false, ""},
      {"YQ==YQ==", false, ""},                 // characters after the padding
      {"YQ==\nx", false, ""},
      {"YW*j", false, ""},                     // a character outside the alphabet
      {"YWJj-_", false, ""},                   // the URL alphabet is not this one
      {"YWJj\x01", false, ""},
  };
  for (const auto& c : cases) {
    for (size_t piece : {1u, 3u, 1000u}) {
      std::string out;
      EXPECT_EQ(DecodeInPieces(c.text, piece, out), c.valid) << c.text << " in pieces of " << piece;
      if (c.valid) EXPECT_EQ(out, c.bytes) << c.text << " in pieces of " << piece;
    }
  }
  // A decoder that failed stays failed until it finishes.
  qmBase64Decoder decoder;
  std::string out;
  EXPECT_FALSE(decoder.Add("Y*", 2, out));
  EXPECT_FALSE(decoder.Add("WJj", 3, out));
  EXPECT_TRUE(decoder.Failed());
  EXPECT_FALSE(decoder.Finish(out));
  EXPECT_FALSE(decoder.Failed());
}

TEST(Base64Blocks, RealFilesAgreeWithTheBase64ProgramWrappedOrNot) {
  if (!qmtest::HaveProgram("base64")) GTEST_SKIP() << "no base64 program";
  const std::string dir = qmtest::MakeTempDir("b64blocks");
  for (const char* source : {"/usr/bin/ls", "/usr/include/zlib.h", "/usr/share/common-licenses/GPL-3"}) {
    SCOPED_TRACE(source);
    const std::string bytes = qmtest::ReadFile(source);
    if (bytes.empty()) continue;
    const std::string file = dir + "/copy";
    qmtest::WriteFile(file, bytes);
    const std::string unwrapped = qmtest::Run({"base64", "-w", "0", file}).out;
    const std::string wrapped = qmtest::Run({"base64", "-w", "76", file}).out;
    ASSERT_FALSE(unwrapped.empty());
    std::string crlf;
    for (char ch : wrapped) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    for (size_t piece : {size_t(1), size_t(4), size_t(30000), size_t(40000), size_t(1) << 24}) {
      EXPECT_EQ(EncodeInPieces(bytes, piece), unwrapped) << piece;
      for (const std::string* text : {&unwrapped, &wrapped, static_cast<const std::string*>(&crlf)}) {
        std::string out;
        EXPECT_TRUE(DecodeInPieces(*text, piece, out)) << piece;
        EXPECT_TRUE(out == bytes) << piece;
      }
    }
  }
}
