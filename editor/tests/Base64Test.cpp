// Base64 against the RFC 4648 vectors and the system's base64 program; wrapped text decodes to
// its first line.
#include <gtest/gtest.h>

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
