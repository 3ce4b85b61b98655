// The template store: both file forms read and written, the factory's choice of form, damaged
// and malformed files, and real texts kept as they are.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QmTest.h"
#include "TemplateFile.h"
#include "qmConfig.h"

namespace {

// Runs the template store against a QMTMPLTE.DAT in a temporary directory made for each test. A
// test writes bytes or flushes a list, then ReadBack drops the shared store and lets the factory
// load the file again, so what is compared has been through the disk. Prompts are collected in
// messages_ instead of being shown, and their number is part of what is checked. The shared store
// and the prompt hook outlive a single test, so both are reset around each one.
class TemplateStore : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = qmtest::MakeTempDir("tmpl");
    qmConfig::Instance()->templateDirectory = wxString::FromUTF8(dir_);
    // A store left from an earlier test would still be handed out by GetInstance, whatever
    // directory is configured now.
    TemplateFile::ForgetInstance();
    TemplateFile::SetPrompt([this](const wxString& text, bool retry) {
      messages_.push_back(text);
      (void)retry;
      // The answer is false whether or not a retry is offered, so a failing read or write is not
      // repeated.
      return false;
    });
  }
  void TearDown() override {
    TemplateFile::ForgetInstance();
    // The hook holds a pointer to this fixture and must be gone before the fixture is.
    TemplateFile::SetPrompt(nullptr);
  }
  std::string Path() const { return dir_ + "/QMTMPLTE.DAT"; }
  TemplateData* Make(int id, const wxString& name, const wxString& data) {
    // The store is given plain pointers while owned_ keeps the objects. Each one is allocated on
    // its own, so the pointers stay valid when the vector grows.
    owned_.push_back(std::make_unique<TemplateData>());
    owned_.back()->SetId(id), owned_.back()->SetName(name), owned_.back()->SetData(data);
    return owned_.back().get();
  }
  // Reads the file through a fresh store of the form the factory picks.
  std::vector<TemplateData*> ReadBack() {
    // Without this the factory would return the store already in memory, and the file would not be
    // read.
    TemplateFile::ForgetInstance();
    TemplateFile* store = TemplateFile::GetInstance(false);
    if (!store) return {};
    // The test takes over the loaded objects, so the returned pointers last until the fixture
    // ends, even after the store is forgotten.
    for (TemplateData* t : store->GetTemplates()) owned_.emplace_back(t);
    return store->GetTemplates();
  }
  std::string dir_;
  std::vector<wxString> messages_;
  std::vector<std::unique_ptr<TemplateData>> owned_;
};

// The name as the marked form reads it back: one character made from the id, then a field of
// exactly 20, cut or filled with blanks. Ids up to 49 give a blank; id 60 with name3 gives the
// character with code 60, name3 and 15 blanks.
wxString TemplatePadded(int id, const wxString& name) {
  wxString field = name.Left(20);
  field.append(20 - field.length(), L' ');
  return wxString(wxUniChar(id <= 49 ? L' ' : static_cast<unsigned>(id))) + field;
}

// Texts no editor made: a licence, CR LF and lone-CR lines, a NUL, a long line, non-ASCII.
std::vector<wxString> TemplateHardTexts() {
  std::string license = qmtest::ReadFile("/usr/share/common-licenses/Apache-2.0").substr(0, 6000);
  std::string crlf, cr;
  // Builds two copies of the same lines, one ending them with CR LF and the other with CR alone,
  // to show that line ends are not converted.
  for (char c : license.substr(0, 800)) {
    if (c == '\n') crlf += "\r\n", cr += "\r";
    else crlf += c, cr += c;
  }
  return {wxString::FromUTF8(license), wxString::FromUTF8(crlf), wxString::FromUTF8(cr),
          wxString("a\0b", 3), wxString(L'x', 70000), wxString::FromUTF8("caf\xC3\xA9 \xE2\x82\xAC ^ & < >"),
          wxString(" \t leading and trailing \t ")};
}

TEST_F(TemplateStore, MarkedFormKeepsEveryTextAndFixesTheNameField) {
  // A file that exists in the marked form stays in it.
  qmtest::WriteFile(Path(), "");
  std::vector<TemplateData*> list;
  const std::vector<wxString> texts = TemplateHardTexts();
  // The ids go up in steps of 20, from 0 to 120, so they fall on both sides of 49, where the first
  // character of the name changes.
  for (size_t i = 0; i < texts.size(); ++i) list.push_back(Make(int(i) * 20, "name" + wxString::Format("%zu", i), texts[i]));
  list.push_back(Make(5, "exactly twenty chars", "x"));
  list.push_back(Make(6, "a name much longer than its field", "y"));
  TemplateBinFile store(wxString::FromUTF8(Path()));
  store.SetTemplates(list);
  store.FlushTemplates();
  const std::string bytes = qmtest::ReadFile(Path());
  // Id 0 is stored as a raw zero byte. The length 13 is given because a plain literal would end at
  // that byte: 12 characters of marker and the id.
  EXPECT_EQ(bytes.compare(0, 13, std::string("Template ID:\0", 13)), 0);
  // No separator stands between name and text, as the name field has a fixed width. The literal is
  // split after \x05 because the e of exactly is a hex digit and would join the escape.
  EXPECT_NE(bytes.find("QMTMPNAME~:\x05" "exactly twenty chars" "x:~End Template~:"), std::string::npos);
  EXPECT_FALSE(qmTemplateBytesAreXml(bytes));

  std::vector<TemplateData*> back = ReadBack();
  ASSERT_EQ(back.size(), list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back[i]->GetId(), list[i]->GetId());
    EXPECT_EQ(back[i]->GetName(), TemplatePadded(list[i]->GetId(), list[i]->GetName()));
    // Compared inside EXPECT_TRUE so that a failure does not print a text of 70,000 characters.
    EXPECT_TRUE(back[i]->GetData() == list[i]->GetData());
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_F(TemplateStore, MarkedFilesReadAsThePartsSay) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::pair<int, std::string>> idAndText;
    size_t messages;
  };
  // A record with id 5 and a name field of 4 letters and 16 blanks, left without its end marker so
  // that each case can add bytes to the text first.
  const std::string rec5 = std::string("Template ID:\x05:EndIDQMTMPNAME~:\x05") + "abcd" + std::string(16, ' ') + "body";
  const std::vector<Case> cases = {
      {"no marker at all", "just some text", {}, 0},
      {"text after the last marker", rec5 + ":~End Template~:trailing", {{5, "body"}}, 0},
      {"byte-order mark", "\xEF\xBB\xBF" + rec5 + ":~End Template~:", {{5, "body"}}, 0},
      {"record without markers", "junk:~End Template~:" + rec5 + ":~End Template~:", {{5, "body"}}, 1},
      {"record cut inside its name", "Template ID:\x07:EndIDQMTMPNAME~:\x07" "ab:~End Template~:", {{7, ""}}, 0},
      {"Latin-1 text", rec5 + "\xE9:~End Template~:", {{5, "body\xC3\xA9"}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.clear();
    qmtest::WriteFile(Path(), c.bytes);
    std::vector<TemplateData*> back = ReadBack();
    // Even a file without markers gives a store, just with an empty list; a null store would also
    // make ReadBack return an empty list.
    ASSERT_NE(TemplateFile::GetInstance(false), nullptr);
    ASSERT_EQ(back.size(), c.idAndText.size());
    for (size_t i = 0; i < back.size(); ++i) {
      EXPECT_EQ(back[i]->GetId(), c.idAndText[i].first);
      EXPECT_EQ(back[i]->GetData(), wxString::FromUTF8(c.idAndText[i].second));
    }
    EXPECT_EQ(messages_.size(), c.messages);
  }
  qmtest::WriteFile(Path(), rec5 + ":~End Template~:");
  std::vector<TemplateData*> back = ReadBack();
  ASSERT_EQ(back.size(), 1u);
  // The blank in front comes from id 5, which is not above 49.
  EXPECT_EQ(back[0]->GetName(), " abcd" + wxString(L' ', 16));
}

TEST_F(TemplateStore, XmlFormRoundTripsAndReadsLooseFiles) {
  std::vector<TemplateData*> list;
  const std::vector<wxString> texts = TemplateHardTexts();
  for (size_t i = 0; i < texts.size(); ++i)
    if (TemplateFile::XmlCanHold({Make(0, "", texts[i])})) list.push_back(Make(int(i), "a & b < c", texts[i]));
  ASSERT_EQ(list.size(), texts.size() - 1);  // all but the NUL
  TemplateFile* store = TemplateFile::GetInstance(true);
  store->SetTemplates(list);
  store->FlushTemplates();
  const std::string bytes = qmtest::ReadFile(Path());
  EXPECT_NE(bytes.find("<Name>a &amp; b &lt; c</Name>"), std::string::npos);
  EXPECT_EQ(bytes.find("\xC3"), std::string::npos) << "characters beyond ASCII are references";
  std::vector<TemplateData*> back = ReadBack();
  ASSERT_EQ(back.size(), list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back[i]->GetId(), list[i]->GetId());
    // The XML form keeps the name as it was given, without the extra first character and the
    // padding of the marked form.
    EXPECT_EQ(back[i]->GetName(), list[i]->GetName());
    EXPECT_TRUE(back[i]->GetData() == list[i]->GetData());
  }

  // Element names do not matter: the first child is the name and the second the text. A missing ID
  // and the unreadable x both take the last good one, 4, and a missing second child gives an empty
  // text.
  qmtest::WriteFile(Path(),
                    "<?xml version=\"1.0\"?><X><T ID=\"4\"><a>one</a><b>1</b></T><T><a>two</a></T>"
                    "<T ID=\"x\"><a>three</a><b>3</b></T></X>");
  back = ReadBack();
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[1]->GetId(), 4);
  EXPECT_EQ(back[1]->GetData(), "");
  EXPECT_EQ(back[2]->GetId(), 4);
  EXPECT_EQ(back[2]->GetName(), "three");
}

TEST_F(TemplateStore, FactoryPicksTheFormAndRefusesWhatItCannotRead) {
  EXPECT_EQ(TemplateFile::GetInstance(false), nullptr) << "no file, no store";
  qmtest::WriteFile(Path(), "Template ID:\x01:EndIDQMTMPNAME~:\x01" "n" + std::string(19, ' ') + "t:~End Template~:");
  TemplateFile* first = TemplateFile::GetInstance(false);
  ASSERT_NE(first, nullptr);
  // The argument counts only when a store is made; while one exists, the same one is returned.
  EXPECT_EQ(TemplateFile::GetInstance(true), first);
  EXPECT_NE(dynamic_cast<TemplateBinFile*>(first), nullptr);

  // Forced to XML over a marked file: the next write replaces it by the XML form.
  TemplateFile::ForgetInstance();
  TemplateFile* xml = TemplateFile::GetInstance(true);
  ASSERT_NE(dynamic_cast<TemplateXMLFile*>(xml), nullptr);
  xml->SetTemplates({Make(0, "n", "t")});
  xml->FlushTemplates();
  EXPECT_TRUE(qmTemplateBytesAreXml(qmtest::ReadFile(Path())));

  const std::vector<std::string> malformed = {
      "<TEMPLATES><Template ID=\"0\"><Name>n</Name>",
      "<?xml version=\"1.0\"?><!DOCTYPE T [<!ENTITY a \"aaaaaaaaaa\">]><T><t><n>&a;</n></t></T>",
  };
  // Elements left open and a document type that declares an entity are both refused, each with a
  // null store and a single message.
  for (const std::string& bytes : malformed) {
    SCOPED_TRACE(bytes);
    messages_.clear();
    qmtest::WriteFile(Path(), bytes);
    TemplateFile::ForgetInstance();
    EXPECT_EQ(TemplateFile::GetInstance(false), nullptr);
    EXPECT_EQ(messages_.size(), 1u);
  }
}

TEST_F(TemplateStore, EachFormHandsWhatItCannotKeepToTheOther) {
  // A text holding the end marker goes in the XML form; one holding a NUL stays marked; one
  // holding both is refused and the file is left as it was.
  qmtest::WriteFile(Path(), "old");
  // Built directly rather than by the factory, so the test decides which form is asked to write
  // first.
  TemplateBinFile marked(wxString::FromUTF8(Path()));
  marked.SetTemplates({Make(1, "n", "a :~End Template~: b")});
  marked.FlushTemplates();
  std::vector<TemplateData*> back = ReadBack();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]->GetData(), "a :~End Template~: b");

  TemplateXMLFile xml(wxString::FromUTF8(Path()));
  // The end marker has 16 characters and the NUL makes 17. The marker rules out the marked form
  // and the NUL rules out XML, so neither can take the text.
  xml.SetTemplates({Make(1, "n", wxString(":~End Template~:\0", 17))});
  messages_.clear();
  // The file still holds the XML written above; the refused flush must leave these bytes alone and
  // report once.
  const std::string before = qmtest::ReadFile(Path());
  xml.FlushTemplates();
  EXPECT_EQ(qmtest::ReadFile(Path()), before);
  EXPECT_EQ(messages_.size(), 1u);
}

}  // namespace
