// User clipboard buffers: layout (data and a 4-byte zero terminator), kinds, appending,
// and refusals that keep the old contents.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "UserCB.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<uint8_t> WideBytes(const std::wstring& s) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(s.data());
  return std::vector<uint8_t>(p, p + s.size() * 4);
}

std::vector<uint8_t> Terminated(std::vector<uint8_t> v) {
  v.insert(v.end(), 4, 0);
  return v;
}

TEST(UserCB, NewAndClearedBuffersReadAsEmpty) {
  for (unsigned kind : {0u, 1u, 32u}) {
    UserCB cb(kind);
    EXPECT_EQ(cb.kind, kind);
    EXPECT_EQ(cb.GetData(), nullptr);
    char dst[4] = {'q', 'q', 'q', 'q'};
    EXPECT_FALSE(cb.GetDataHere(dst));
    EXPECT_EQ(dst[0], 'q');
    wxString text = "keep";
    EXPECT_FALSE(cb.GetData(text));
    EXPECT_EQ(text, "keep");

    ASSERT_TRUE(cb.SetData(3, "abc"));
    cb.ClearData();
    EXPECT_EQ(cb.kind, 0u);
    EXPECT_TRUE(cb.data.empty());
    EXPECT_EQ(cb.GetData(), nullptr);
  }
}

TEST(UserCB, TextLayoutSetAndAppend) {
  UserCB cb(1);
  ASSERT_TRUE(cb.SetData(wxString("ab")));
  EXPECT_EQ(cb.data, Terminated(WideBytes(L"ab")));
  EXPECT_EQ(cb.data.size(), 12u);
  wxString text;
  ASSERT_TRUE(cb.GetData(text));
  EXPECT_EQ(text, "ab");

  ASSERT_TRUE(cb.AddData(wxString(L"c\u00e9\U0001F600")));
  EXPECT_EQ(cb.data, Terminated(WideBytes(L"abc\u00e9\U0001F600")));
  ASSERT_TRUE(cb.GetData(text));
  EXPECT_EQ(text, wxString(L"abc\u00e9\U0001F600"));

  // Nothing stored for a length of 0, neither by Set nor by Add.
  ASSERT_TRUE(cb.SetData(0, "zz"));
  ASSERT_TRUE(cb.AddData(wxString()));
  EXPECT_EQ(cb.data.size(), 24u);

  // Replacing with a shorter text leaves no tail of the old one.
  ASSERT_TRUE(cb.SetData(wxString("x")));
  EXPECT_EQ(cb.data, Terminated(WideBytes(L"x")));

  // The stored text is also a zero-terminated wide string.
  EXPECT_STREQ(static_cast<const wchar_t*>(cb.GetData()), L"x");
}

TEST(UserCB, AddOnAnEmptyBufferIsSet) {
  UserCB a(1), b(1);
  ASSERT_TRUE(a.AddData(wxString("cd")));
  ASSERT_TRUE(b.SetData(wxString("cd")));
  EXPECT_EQ(a.data, b.data);
  ASSERT_TRUE(a.AddData(wxString("ef")));
  EXPECT_EQ(a.data.size(), 20u);
}

TEST(UserCB, RawBytes) {
  UserCB cb(32);
  ASSERT_TRUE(cb.SetData(3, "\x00\xFF\x10"));
  EXPECT_EQ(cb.data, Terminated(Bytes(std::string("\x00\xFF\x10", 3))));
  wxString text = "old";
  ASSERT_TRUE(cb.GetData(text));  // not text: true with an empty result
  EXPECT_TRUE(text.empty());
  char dst[8] = {};
  ASSERT_TRUE(cb.GetDataHere(dst));
  EXPECT_EQ(std::string(dst, 4), std::string("\x00\xFF\x10\x00", 4));
  ASSERT_TRUE(cb.AddData(2, "\x01\x02"));
  EXPECT_EQ(cb.data, Terminated(Bytes(std::string("\x00\xFF\x10\x01\x02", 5))));
  // Appending the buffer's own bytes.
  ASSERT_TRUE(cb.AddData(5, cb.GetData()));
  EXPECT_EQ(cb.data, Terminated(Bytes(std::string("\x00\xFF\x10\x01\x02\x00\xFF\x10\x01\x02", 10))));
}

TEST(UserCB, TwoGigabytesAreRefusedAndKeepTheOldContents) {
  UserCB cb(32);
  ASSERT_TRUE(cb.SetData(2, "ok"));
  const std::vector<uint8_t> before = cb.data;
  const char probe = 'x';  // never read: the size is refused first
  const size_t cases[] = {size_t(1) << 31, (size_t(1) << 32) + 2, SIZE_MAX, UserCB::kMaxStored - 3};
  for (size_t length : cases) {
    EXPECT_FALSE(cb.SetData(length, &probe)) << length;
    EXPECT_FALSE(cb.AddData(length, &probe)) << length;
    EXPECT_EQ(cb.data, before);
  }
  // Appending that would cross the limit is refused as well.
  EXPECT_FALSE(cb.AddData(UserCB::kMaxStored - 4 - 1, &probe));
  EXPECT_EQ(cb.data, before);
}

TEST(UserCB, OutOfMemoryKeepsTheOldContents) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than the cap allows";
#endif
  // In a child process whose address space cannot hold the new buffer.
  EXPECT_EXIT(
      {
        UserCB cb(1);
        if (!cb.SetData(wxString("ab"))) std::_Exit(3);
        rlimit lim{};
        getrlimit(RLIMIT_AS, &lim);
        lim.rlim_cur = 512u << 20;
        setrlimit(RLIMIT_AS, &lim);
        static const char src[16] = {};
        bool stored = cb.AddData(size_t(1) << 30, src);  // 1 GiB: cannot be had
        wxString text;
        std::_Exit(!stored && cb.GetData(text) && text == "ab" ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
