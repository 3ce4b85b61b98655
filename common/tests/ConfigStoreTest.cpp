// Settings files: whole reads, empty files, stores parsed from bytes and safe writes.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include <wx/fileconf.h>

#include "QmTest.h"
#include "korConfigStore.h"

namespace {

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ConfigStore, ReadsAndCreatesFiles) {
  const std::string dir = qmtest::MakeTempDir("cfgstore");
  std::string bytes = "stale";
  errno = 0;
  EXPECT_FALSE(kor::ReadWholeFile(dir + "/missing", bytes));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(kor::ReadWholeFile(dir, bytes));  // a folder is no file

  EXPECT_TRUE(kor::CreateEmptyFile(dir + "/new"));
  EXPECT_FALSE(kor::CreateEmptyFile(dir + "/new"));  // never over an existing file
  qmtest::WriteFile(dir + "/new", std::string(200000, 'x'));
  ASSERT_TRUE(kor::ReadWholeFile(dir + "/new", bytes));
  EXPECT_EQ(bytes.size(), 200000u);
}

TEST(ConfigStore, ParsesAndWritesBackSafely) {
  const std::string dir = qmtest::MakeTempDir("cfgstore");
  const std::string path = dir + "/app.conf";
  // Values stand as they are; a malformed line and a doubled group do not stop anything.
  const std::string text = "[A]\nk=v $HOME %x\nno equals sign\n[a]\nm=2\n[B]\nn=\xc3\xa9\n";
  qmtest::WriteFile(path, text);
  ::chmod(path.c_str(), 0640);
  std::string bytes;
  ASSERT_TRUE(kor::ReadWholeFile(wxString::FromUTF8(path), bytes));
  bool fixed = false;
  auto store = kor::StoreFromBytes(bytes, "app.conf", [&](wxFileConfig&) { fixed = true; });
  EXPECT_TRUE(fixed);
  EXPECT_EQ(store->Read("A/k", ""), "v $HOME %x");
  EXPECT_EQ(store->Read("B/n", ""), wxString::FromUTF8("\xc3\xa9"));

  store->Write("B/n", "new");
  ASSERT_TRUE(kor::WriteStoreFile(*store, wxString::FromUTF8(path)));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Names(dir), std::vector<std::string>{"app.conf"});  // no temporary file left
  ASSERT_TRUE(kor::ReadWholeFile(wxString::FromUTF8(path), bytes));
  auto back = kor::StoreFromBytes(bytes, "app.conf");
  EXPECT_EQ(back->Read("B/n", ""), "new");
  EXPECT_EQ(back->Read("A/k", ""), "v $HOME %x");

  // A path that cannot be replaced (a folder) fails and leaves everything as it was.
  const std::string folder = dir + "/sub";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  EXPECT_FALSE(kor::WriteStoreFile(*store, wxString::FromUTF8(folder)));
  struct stat fs {};
  ASSERT_EQ(::stat(folder.c_str(), &fs), 0);
  EXPECT_TRUE(S_ISDIR(fs.st_mode));
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"app.conf", "sub"}));
}

}  // namespace

// Bytes that are no UTF-8 come back as they were; a UTF-8 mark is read past.
TEST(ConfigStore, EveryByteSurvivesARoundTrip) {
  const std::string dir = qmtest::MakeTempDir("store");
  const std::string path = dir + "/settings.conf";
  for (const std::string& text : {std::string("[G]\nx=\xff\xfe\ny=caf\xe9 \xc3\xa9 \xf0\x9f\x98\x80\n"),
                                  std::string("[G]\nz=\xed\xa0\x80\x80\n")}) {
    for (const std::string& mark : {std::string(), std::string("\xEF\xBB\xBF")}) {
      auto store = kor::StoreFromBytes(mark + text, wxString::FromUTF8(path));
      ASSERT_TRUE(kor::WriteStoreFile(*store, wxString::FromUTF8(path)));
      EXPECT_EQ(qmtest::ReadFile(path), text);
    }
  }
  // The stand-ins themselves.
  const wxString decoded = kor::DecodeSettingsText("a\xff");
  ASSERT_EQ(decoded.length(), 2u);
  EXPECT_EQ(static_cast<uint32_t>(decoded[1].GetValue()), 0xDC80u + 0xFF);
}

// A kept file never overwrites an earlier one: the next free number is used.
TEST(ConfigStore, KeepAsideNumbersItsNames) {
  const std::string dir = qmtest::MakeTempDir("store");
  const std::string path = dir + "/settings.conf";
  for (int k = 0; k < 3; ++k) {
    qmtest::WriteFile(path, "version " + std::to_string(k) + "\n");
    wxString kept;
    ASSERT_TRUE(kor::KeepAside(wxString::FromUTF8(path), kept));
    EXPECT_EQ(kept, wxString::FromUTF8(path + (k == 0 ? ".old" : ".old." + std::to_string(k))));
  }
  EXPECT_EQ(qmtest::ReadFile(path + ".old"), "version 0\n");
  EXPECT_EQ(qmtest::ReadFile(path + ".old.2"), "version 2\n");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"settings.conf.old", "settings.conf.old.1", "settings.conf.old.2"}));
  wxString kept;
  EXPECT_FALSE(kor::KeepAside(wxString::FromUTF8(dir + "/missing"), kept));
}
