// The encryption commands of the main window with their dialogs answered as a user would: files
// encrypted and decrypted back byte for byte, the wrong pass phrase's Retry, Abort and Abort All,
// the delete prompt and setting, the report in the status window or the output window, and the
// dialogs' own checks.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/aui/framemanager.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

#include "DialogProbe.h"
#include "EncryptFile.h"
#include "MainWindowHost.h"
#include "QmTest.h"
#include "commandid.h"
#include "dlgEncryptFile.h"
#include "qmMainLayout.h"
#include "qmOutputRouting.h"

namespace {

const char kPhrase[] = "correct horse battery";

void Press(wxWindow& dialog, int id) {
  wxWindow* button = dialog.FindWindow(id);
  ASSERT_NE(button, nullptr) << id;
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

// Answers the modal windows of one command in order: each step waits for a shown modal window
// of its type, acts on it and is done.
class ModalScript {
 public:
  ModalScript() {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
    timer_.Start(30);
  }
  ~ModalScript() { timer_.Stop(); }
  template <class T>
  ModalScript& Then(std::function<void(T&)> act) {
    steps_.push_back([act] {
      T* window = qmtest::FindShownTop<T>();
      if (!window || !window->IsModal()) return false;
      act(*window);
      return true;
    });
    return *this;
  }
  size_t Done() const { return done_; }

 private:
  void Step() {
    if (busy_ || done_ >= steps_.size()) return;
    busy_ = true;
    if (steps_[done_]()) ++done_;
    busy_ = false;
  }
  wxTimer timer_;
  std::vector<std::function<bool()>> steps_;
  size_t done_ = 0;
  bool busy_ = false;
};

// The encrypt dialog filled in and accepted with OK.
std::function<void(dlgEncryptFile&)> EncryptWith(const std::string& files, const std::string& phrase,
                                                 bool replace = false) {
  return [files, phrase, replace](dlgEncryptFile& d) {
    if (!files.empty()) d.m_fileField->SetValue(wxString::FromUTF8(files));
    d.m_passphraseField->SetValue(wxString::FromUTF8(phrase));
    d.m_confirmField->SetValue(wxString::FromUTF8(phrase));
    d.m_replaceBox->SetValue(replace);
    Press(d, wxID_OK);
  };
}

// The decrypt dialog given a pass phrase (and, when not empty, its files) and a button.
std::function<void(dlgDecryptFile&)> DecryptWith(const std::string& files, const std::string& phrase,
                                                 int button = dlgDecryptFile::kOK) {
  return [files, phrase, button](dlgDecryptFile& d) {
    if (!files.empty()) d.m_fileField->SetValue(wxString::FromUTF8(files));
    d.m_passphraseField->SetValue(wxString::FromUTF8(phrase));
    Press(d, button);
  };
}

std::function<void(EncryptionDeleteFile&)> Answer(int id) {
  return [id](EncryptionDeleteFile& d) { Press(d, id); };
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

class EncryptCommandsTest : public qmtest::MainWindowFixture {
 protected:
  std::string dir;
  std::vector<wxString> messages;

  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("encrypt");
    qmSetEncryptDialogMessageSink([this](const wxString& text) { messages.push_back(text); });
    ASSERT_NE(Open(), nullptr);
  }
  void TearDown() override {
    qmSetEncryptDialogMessageSink(nullptr);
    MainWindowFixture::TearDown();
  }
  qmDocument* OpenFile(const std::string& name, const std::string& bytes) {
    return qmtest::OpenEditorFile(*manager, dir, name, bytes);
  }
  void Command(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(command));
    qmtest::Settle(100);
  }
  // The output pane shown or hidden, so that a run reports there or in the status window.
  void ShowOutput(bool show) {
    frame->GetOutputPage();
    frame->ShowOutputWin(show);
    qmtest::Settle(50);
  }
  wxString OutputText() { return frame->GetOutputPage() ? frame->GetOutputPage()->AllLinesText() : wxString(); }
  wxString StatusText() { return frame->GetEncryptFileStatus()->GetOutputText(); }
};

std::string CopyOfRealFile(const char* path) {
  std::string bytes = qmtest::ReadFile(path);
  return bytes.empty() ? std::string("#include <stdio.h>\n") : bytes;
}

// Every file comes back byte for byte through the two commands: encrypted from its open
// document, its unencrypted file deleted at the prompt, then decrypted beside the encrypted one.
TEST_F(EncryptCommandsTest, EncryptThenDecryptGivesTheOriginalBytes) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty.txt", ""},
      {"one.txt", "x"},
      {"block.txt", std::string(16, 'b')},
      {"block-and-one.bin", std::string(16, 'c') + "\n"},
      {"stdio.h", CopyOfRealFile("/usr/include/stdio.h")},
      {"nuls.bin", std::string("a\0b\0\0c\r\n\xff\xfe", 10)},
  };
  ShowOutput(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/" + c.name;
    ASSERT_NE(OpenFile(c.name, c.bytes), nullptr);
    {
      ModalScript script;
      script.Then<dlgEncryptFile>(EncryptWith("", kPhrase)).Then<EncryptionDeleteFile>(Answer(10888));
      Command(ID_ENCRYPT_FILE);
      EXPECT_EQ(script.Done(), 2u);
    }
    EXPECT_FALSE(Exists(path));
    ASSERT_TRUE(Exists(path + ".qmnc"));
    EXPECT_EQ(qmtest::ReadFile(path + ".qmnc").size(), c.bytes.size() + qmENCRYPT_TRAILER_SIZE);
    EXPECT_TRUE(StatusText().Contains("Encrypting File(s):\n" + std::string(48, '=') + "\n")) << StatusText();
    EXPECT_TRUE(StatusText().EndsWith("Encryption Complete")) << StatusText();
    {
      ModalScript script;
      script.Then<dlgDecryptFile>(DecryptWith(path + ".qmnc", kPhrase));
      Command(ID_DECRYPT_FILE);
      EXPECT_EQ(script.Done(), 1u);
    }
    ASSERT_TRUE(Exists(path));
    EXPECT_EQ(qmtest::ReadFile(path), c.bytes);
    EXPECT_TRUE(StatusText().EndsWith("Decryption Complete")) << StatusText();
    manager->CloseDocuments(true);
    qmtest::Settle(100);
  }
  EXPECT_TRUE(messages.empty());
}

// After a wrong pass phrase the dialog comes back in its incorrect-pass-phrase form; each
// showing's button decides: Retry with the right phrase decrypts, Abort skips the file, Abort
// All stops the run and makes it false. Nothing is written for a skipped file.
TEST_F(EncryptCommandsTest, WrongPassphraseRetriesAbortsOrAbortsAll) {
  struct Case {
    const char* name;
    int button;           // pressed in the incorrect-pass-phrase form
    bool result;          // of qmMain::DecryptFile
    bool written;         // the first file decrypted
    bool secondWritten;   // the file after it
    const char* reported;
  } cases[] = {
      {"retry", 10879, true, true, true, "Decryption Complete"},
      {"abort", 10878, true, false, true, "Abort File decryption by user\n"},
      {"abort all", 10877, false, false, false, "Abort All decryption by user\nDecryption Complete."},
  };
  ShowOutput(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string first = dir + "/first.txt", second = dir + "/second.txt";
    for (const std::string& path : {first, second}) {
      qmtest::WriteFile(path, "secret text of " + path + "\n");
      wxString key = kPhrase, messagesText;
      GetMD5HexString(key);
      ASSERT_TRUE(AES_CTR_Encrypt(key, wxString::FromUTF8(path), 1, false, messagesText));
      ASSERT_EQ(::unlink(path.c_str()), 0);
    }
    ModalScript script;
    script.Then<dlgDecryptFile>(DecryptWith(first + ".qmnc;" + second + ".qmnc", "wrong phrase"));
    script.Then<dlgDecryptFile>([&](dlgDecryptFile& d) {
      EXPECT_EQ(d.GetTitle(), "Decrypt File(s) - Incorrect Password");
      EXPECT_TRUE(d.m_retryButton->IsShown());
      EXPECT_EQ(d.m_okButton->GetLabel(), "Abort");
      EXPECT_EQ(d.m_cancelButton->GetLabel(), "Abort All");
      DecryptWith("", c.button == 10879 ? kPhrase : "wrong phrase", c.button)(d);
    });
    // The second file is tried with the key now in use: the wrong one again after Abort.
    if (c.button == 10878) script.Then<dlgDecryptFile>(DecryptWith("", kPhrase, 10879));
    EXPECT_EQ(frame->DecryptFile(wxString(), true), c.result);
    EXPECT_EQ(script.Done(), c.button == 10878 ? 3u : 2u);
    EXPECT_EQ(Exists(first), c.written);
    EXPECT_EQ(Exists(second), c.secondWritten);
    if (c.written) EXPECT_EQ(qmtest::ReadFile(first), "secret text of " + first + "\n");
    EXPECT_TRUE(StatusText().Contains(c.reported)) << StatusText();
    EXPECT_EQ(qmtest::DirEntries(dir).size(), 2u + c.written + c.secondWritten);  // no temporary left
    manager->CloseDocuments(true);
    qmtest::Settle(100);
    for (const std::string& path : {first, second}) {
      ::unlink(path.c_str());
      ::unlink((path + ".qmnc").c_str());
    }
  }
}

// With the output pane shown the report goes there and the status window is left alone.
TEST_F(EncryptCommandsTest, ShownOutputPaneTakesTheReport) {
  ShowOutput(true);
  frame->GetEncryptFileStatus()->SetTextCtrlValue("before");
  const std::string path = dir + "/report.txt";
  ASSERT_NE(OpenFile("report.txt", "report\n"), nullptr);
  ModalScript script;
  script.Then<dlgEncryptFile>(EncryptWith("", kPhrase)).Then<EncryptionDeleteFile>(Answer(10889));
  Command(ID_ENCRYPT_FILE);
  EXPECT_EQ(script.Done(), 2u);
  const wxString output = OutputText();
  EXPECT_TRUE(output.StartsWith("Encrypting File(s):\r\n" + std::string(48, '=') + "\r\n")) << output;
  EXPECT_TRUE(output.Contains("Encrypted File:" + path + ".qmnc")) << output;
  EXPECT_TRUE(output.Contains("Encryption Complete")) << output;
  EXPECT_EQ(StatusText(), "before");
  EXPECT_FALSE(frame->GetEncryptFileStatus()->IsShown());
  EXPECT_TRUE(Exists(path));  // No at the prompt
}

// The delete prompt deletes what its answers say, in list order, and only files whose encrypted
// twin is complete; the setting deletes every encrypted file without asking and closes it.
TEST_F(EncryptCommandsTest, DeletePromptAndSettingDeleteOnlyEncryptedSources) {
  struct Case {
    const char* name;
    std::vector<int> answers;  // button ids, in order
    std::vector<bool> left;    // each of the three sources afterwards
    bool damageSecondTwin;
  } cases[] = {
      {"no yes yes-to-all", {10889, 10888, 10887}, {true, false, false}, false},
      {"yes to all", {10887}, {false, false, false}, false},
      {"yes no-to-all", {10888, 10890}, {false, true, true}, false},
      {"yes to all over a damaged twin", {10887}, {false, true, false}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wxArrayString sources;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
      const std::string path = dir + "/" + name;
      qmtest::WriteFile(path, std::string("text ") + name);
      wxString key = kPhrase, report;
      GetMD5HexString(key);
      ASSERT_TRUE(AES_CTR_Encrypt(key, wxString::FromUTF8(path), 1, false, report));
      sources.push_back(wxString::FromUTF8(path));
    }
    if (c.damageSecondTwin) ASSERT_EQ(::truncate((dir + "/b.txt.qmnc").c_str(), 100), 0);
    ModalScript script;
    for (int id : c.answers) script.Then<EncryptionDeleteFile>(Answer(id));
    EncryptionDeleteFile prompt(frame);
    prompt.SetFiles(sources);
    prompt.ShowModal();
    EXPECT_EQ(script.Done(), c.answers.size());
    for (size_t i = 0; i < sources.size(); ++i) EXPECT_EQ(Exists(sources[i].utf8_string()), c.left[i]) << i;
  }

  // The setting: the open document of the source closes and the file goes, no prompt.
  qmConfig::Instance()->deleteOriginalFileEncrypt = true;
  ASSERT_NE(OpenFile("open.txt", "open\n"), nullptr);
  ModalScript script;
  script.Then<dlgEncryptFile>(EncryptWith("", kPhrase, true));
  Command(ID_ENCRYPT_FILE);
  EXPECT_EQ(script.Done(), 1u);
  EXPECT_FALSE(Exists(dir + "/open.txt"));
  EXPECT_TRUE(Exists(dir + "/open.txt.qmnc"));
  EXPECT_EQ(manager->GetDocumentByPath(wxString::FromUTF8(dir + "/open.txt"), 2), nullptr);
  qmConfig::Instance()->deleteOriginalFileEncrypt = false;
}

// The encrypt dialog's checks at OK: each refusal keeps it open with its message; accepted input
// closes it with the list, pass phrase and replace choice as they stood.
TEST_F(EncryptCommandsTest, EncryptDialogRefusesWhatItCannotEncrypt) {
  const std::string file = dir + "/plain.txt", other = dir + "/other.txt";
  qmtest::WriteFile(file, "plain\n");
  qmtest::WriteFile(other, "other\n");
  struct Case {
    std::string files, phrase, confirm;
    const char* message;  // null: accepted
  } cases[] = {
      {file, "12345678", "12345679", "The passphrases you entered do not match. Please try again."},
      {file, "1234567", "1234567", "Please enter at least 8 characters."},
      {dir + "/missing.txt", "12345678", "12345678", nullptr},  // message below
      {file + ";;" + other, "12345678", "12345678", "The item:  is not a file."},
      {dir, "12345678", "12345678", nullptr},  // a folder is no file
      {file + ";", "12345678", "12345678", ""},
      {file + ";" + other, "12345678", "12345678", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    messages.clear();
    std::string expected = c.message ? c.message : "The item: " + c.files + " is not a file.";
    dlgEncryptFile dialog(frame);
    ModalScript script;
    script.Then<dlgEncryptFile>([&](dlgEncryptFile& d) {
      d.m_fileField->SetValue(wxString::FromUTF8(c.files));
      d.m_passphraseField->SetValue(wxString::FromUTF8(c.phrase));
      d.m_confirmField->SetValue(wxString::FromUTF8(c.confirm));
      messages.clear();  // the mismatch noticed while typing
      Press(d, wxID_OK);
    });
    script.Then<dlgEncryptFile>([](dlgEncryptFile& d) { d.EndModal(wxID_CANCEL); });  // still open
    const int result = dialog.ShowModal();
    if (expected.empty()) {
      EXPECT_EQ(result, wxID_OK);
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(dialog.m_files, wxString::FromUTF8(c.files));
      EXPECT_EQ(dialog.m_passphrase, wxString::FromUTF8(c.phrase));
    } else {
      EXPECT_EQ(result, wxID_CANCEL);
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0], wxString::FromUTF8(expected));
    }
  }
}

// Opening an encrypted file offers to decrypt it; the decrypt dialog then holds that file fixed
// and, with the right pass phrase, the document opened is the decrypted file.
TEST_F(EncryptCommandsTest, OpeningAnEncryptedFileDecryptsItFirst) {
  const std::string path = dir + "/opened.txt";
  qmtest::WriteFile(path, "opened text\n");
  wxString key = kPhrase, report;
  GetMD5HexString(key);
  ASSERT_TRUE(AES_CTR_Encrypt(key, wxString::FromUTF8(path), 1, false, report));
  ASSERT_EQ(::unlink(path.c_str()), 0);
  ShowOutput(true);
  frame->ClearOutputWindow();
  ModalScript script;
  script.Then<dlgDecryptFile>([&](dlgDecryptFile& d) {
    EXPECT_FALSE(d.m_fileField->IsEnabled());
    EXPECT_FALSE(d.m_browseButton->IsEnabled());
    EXPECT_EQ(d.m_files, wxString::FromUTF8(path + ".qmnc"));
    DecryptWith("", kPhrase)(d);
  });
  EXPECT_TRUE(frame->DecryptFile(wxString::FromUTF8(path + ".qmnc"), false));
  EXPECT_EQ(script.Done(), 1u);
  EXPECT_EQ(qmtest::ReadFile(path), "opened text\n");
  EXPECT_EQ(frame->GetOutputPage()->GetCount(), 0u);
  qmtest::Settle(200);
  EXPECT_EQ(manager->GetDocumentByPath(wxString::FromUTF8(path), 2), nullptr);  // quiet: nothing opened

  // Through the document layer: the question answered Yes, the dialog with the pass phrase, and
  // the document that opens is the decrypted file.
  ASSERT_EQ(::unlink(path.c_str()), 0);
  ModalScript opening;
  opening.Then<wxGenericMessageDialog>([](wxGenericMessageDialog& box) { box.EndModal(wxID_YES); });
  opening.Then<dlgDecryptFile>(DecryptWith("", kPhrase));
  wxDocument* doc = manager->CreateDocument(wxString::FromUTF8(path + ".qmnc"), qmDocManager::kSilent);
  qmtest::Settle(200);
  EXPECT_EQ(opening.Done(), 2u);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetFilename(), wxString::FromUTF8(path));
  EXPECT_EQ(qmtest::ReadFile(path), "opened text\n");
  EXPECT_EQ(frame->GetOutputPage()->GetCount(), 0u);
  manager->CloseDocuments(true);
  qmtest::Settle(100);

  // A renamed encrypted file decrypts to the name in its trailer, and that file opens: not an
  // unrelated file carrying the renamed file's name without ".qmnc", which stays untouched.
  const std::string renamed = dir + "/renamed.txt";
  ASSERT_EQ(::rename((path + ".qmnc").c_str(), (renamed + ".qmnc").c_str()), 0);
  qmtest::WriteFile(renamed, "unrelated\n");
  ASSERT_EQ(::unlink(path.c_str()), 0);
  struct Case {
    const char* name;
    int replaceAnswer;     // to the question about the existing decrypted file (0: not asked)
    const char* existing;  // the decrypted file's text before (null: absent)
    const char* after;     // its text after
  } cases[] = {
      {"absent", 0, nullptr, "opened text\n"},
      {"kept", wxID_NO, "edited since\n", "edited since\n"},
      {"replaced", wxID_YES, "edited since\n", "opened text\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(path.c_str());
    if (c.existing) qmtest::WriteFile(path, c.existing);
    ModalScript renamedOpen;
    renamedOpen.Then<wxGenericMessageDialog>([](wxGenericMessageDialog& box) { box.EndModal(wxID_YES); });
    renamedOpen.Then<dlgDecryptFile>(DecryptWith("", kPhrase));
    const int answer = c.replaceAnswer;
    if (answer)
      renamedOpen.Then<wxGenericMessageDialog>([answer](wxGenericMessageDialog& box) { box.EndModal(answer); });
    wxDocument* opened = manager->CreateDocument(wxString::FromUTF8(renamed + ".qmnc"), qmDocManager::kSilent);
    qmtest::Settle(200);
    EXPECT_EQ(renamedOpen.Done(), answer ? 3u : 2u);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetFilename(), wxString::FromUTF8(path));
    EXPECT_EQ(qmtest::ReadFile(path), c.after);
    EXPECT_EQ(qmtest::ReadFile(renamed), "unrelated\n");
    manager->CloseDocuments(true);
    qmtest::Settle(100);
  }
}

}  // namespace

// A folder the user may not write: the encryption fails with its reason, the source stays and
// is not offered for deletion. Root writes every folder: the suite runs this again as nobody.
TEST(EncryptCommandsUnprivileged, UnwritableFolderKeepsTheSource) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes every folder; run as an ordinary user";
  qmDocManager* manager = nullptr;
  qmMain* frame = qmtest::StartMainWindow(manager);
  ASSERT_NE(frame, nullptr);
  const std::string dir = qmtest::MakeTempDir("locked");
  const std::string path = dir + "/kept.txt";
  ASSERT_NE(qmtest::OpenEditorFile(*manager, dir, "kept.txt", "kept\n"), nullptr);
  ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
  frame->GetOutputPage();
  frame->ShowOutputWin(false);
  {
    ModalScript script;
    script.Then<dlgEncryptFile>(EncryptWith("", kPhrase));
    wxCommandEvent command(wxEVT_MENU, ID_ENCRYPT_FILE);
    command.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(command);
    qmtest::Settle(300);
    EXPECT_EQ(script.Done(), 1u);
    EXPECT_EQ(qmtest::FindShownTop<EncryptionDeleteFile>(), nullptr);
  }
  const wxString status = frame->GetEncryptFileStatus()->GetOutputText();
  EXPECT_TRUE(status.Contains("Could not write " + path + ".qmnc")) << status;
  EXPECT_EQ(qmtest::ReadFile(path), "kept\n");
  EXPECT_FALSE(Exists(path + ".qmnc"));
  ::chmod(dir.c_str(), 0755);
  qmtest::EndMainWindow(manager, frame);
}
