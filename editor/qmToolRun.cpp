// The shared steps of the outside tools' runs.
#include "qmToolRun.h"

#include <wx/arrstr.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/strconv.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "korChildProcess.h"
#include "qmConfig.h"
#include "qmCtagsRun.h"

namespace {

constexpr size_t kToolBlock = 4096;

// The longest byte sequence of one character in the encodings a document may have.
constexpr size_t kToolLongestChar = 4;

}  // namespace

wxString qmToolProgram(const wxString& name, const char* versionSwitch) {
  return qmFirstAnsweringProgram(qmShippedProgramCandidates(name), versionSwitch);
}

wxString qmToolTempFile(const wxString& prefix) {
  wxFFile file;
  const wxString path = wxFileName::CreateTempFileName(qmConfig::Instance()->TempPath(true) + prefix, &file);
  if (path.empty() || !file.IsOpened()) return wxString();
  file.Close();
  return path;
}

namespace {

// The working file's text written into `copy` in UTF-8; false when it is no text of `conv`.
bool ToolCopyAsUtf8(wxFFile& working, wxFFile& copy, const wxMBConv& conv) {
  qmToolTextDecoder decoder(conv);
  std::wstring text;
  char block[kToolBlock];
  for (bool last = false; !last;) {
    const size_t got = working.Read(block, sizeof block);
    last = got < sizeof block;
    if (!decoder.Feed(block, got, last, text)) return false;
    const std::string utf8 = wxString(text).utf8_string();
    if (copy.Write(utf8.data(), utf8.size()) != utf8.size()) return false;
  }
  return true;
}

}  // namespace

wxString qmToolInputCopy(const wxString& workingFile, const wxString& documentPath, const wxMBConv* textOf) {
  wxFFile copy;
  const wxString prefix = qmConfig::Instance()->TempPath(true) + wxFileName(documentPath).GetName();
  const wxString path = wxFileName::CreateTempFileName(prefix, &copy);
  if (path.empty() || !copy.IsOpened()) return wxString();
  wxFFile working;
  if (!workingFile.empty() && wxFileName::FileExists(workingFile) && working.Open(workingFile, "rb")) {
    bool copied = false;
    if (textOf) {
      copied = ToolCopyAsUtf8(working, copy, *textOf);
      // Otherwise the bytes as they are, from the start again.
      if (!copied) {
        copy.Close();
        if (!working.Seek(0) || !copy.Open(path, "wb")) copied = true;
      }
    }
    char block[kToolBlock];
    size_t got = 0;
    if (!copied)
      while (copy.IsOpened() && (got = working.Read(block, sizeof block)) > 0)
        if (copy.Write(block, got) != got) break;
  }
  copy.Close();
  return path;
}

std::vector<wxString> qmToolFileLines(const wxString& path) {
  std::vector<wxString> lines;
  if (path.empty()) return lines;
  std::ifstream in(path.fn_str(), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  wxString decoded = wxString::FromUTF8(text.data(), text.size());
  if (decoded.empty() && !text.empty()) decoded = wxString(text.data(), wxConvISO8859_1, text.size());
  for (wxString line : wxSplit(decoded, '\n', '\0')) {
    if (line.EndsWith("\r")) line.RemoveLast();
    lines.push_back(line);
  }
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

int qmRunTool(const std::vector<wxString>& argv, std::vector<wxString>* out, std::vector<wxString>* err) {
  if (argv.empty()) return -1;
  std::vector<std::string> args;
  for (const wxString& argument : argv) args.push_back(std::string(argument.fn_str()));
  // The child writes into files of the temporary folder: a pipe read only after the end would
  // stall a program with much to say.
  wxFFile outFile, errFile;
  const wxString temp = qmConfig::Instance()->TempPath(true);
  const wxString outPath = out ? wxFileName::CreateTempFileName(temp + "QMxToolOut", &outFile) : wxString();
  const wxString errPath = err ? wxFileName::CreateTempFileName(temp + "QMxToolErr", &errFile) : wxString();
  kor::ChildOptions capture;
  capture.stdoutFd = outFile.IsOpened() ? fileno(outFile.fp()) : -1;
  capture.stderrFd = errFile.IsOpened() ? fileno(errFile.fp()) : -1;
  capture.quiet = true;
  const pid_t pid = kor::SpawnChild(args, capture);
  const int code = pid >= 0 ? kor::WaitForChild(pid) : -1;
  outFile.Close();
  errFile.Close();
  if (out) *out = qmToolFileLines(outPath);
  if (err) *err = qmToolFileLines(errPath);
  if (!outPath.empty()) wxRemoveFile(outPath);
  if (!errPath.empty()) wxRemoveFile(errPath);
  // A program ended by a signal has an exit code of its own; only a start that failed is -1.
  if (pid < 0) return -1;
  return code < 0 ? 128 : code;
}

bool qmToolTextDecoder::Feed(const char* bytes, size_t length, bool last, std::wstring& text) {
  text.clear();
  pending_.append(bytes, length);
  // The longest start of the bytes that decodes whole; the rest waits for the next block.
  size_t whole = pending_.size();
  size_t units = wxCONV_FAILED;
  for (size_t cut = 0; cut <= kToolLongestChar && cut <= pending_.size(); ++cut) {
    whole = pending_.size() - cut;
    units = whole ? conv_.ToWChar(nullptr, 0, pending_.data(), whole) : 0;
    if (units != wxCONV_FAILED || last) break;
  }
  if (units == wxCONV_FAILED) return false;
  if (heldCR_) text.push_back(L'\r');
  heldCR_ = false;
  if (units > 0) {
    std::wstring part(units, L'\0');
    conv_.ToWChar(&part[0], units, pending_.data(), whole);
    text += part;
  }
  pending_.erase(0, whole);
  if (!started_ && !text.empty()) {
    started_ = true;
    if (text[0] == 0xFEFF) text.erase(0, 1);
  }
  if (!last && !text.empty() && text.back() == L'\r') {
    text.pop_back();
    heldCR_ = true;
  }
  return true;
}

bool qmToolFileDecodes(const wxString& path, const wxMBConv& conv) {
  wxFFile file;
  if (path.empty() || !wxFileName::FileExists(path) || !file.Open(path, "rb")) return false;
  qmToolTextDecoder decoder(conv);
  std::wstring text;
  char block[kToolBlock];
  for (;;) {
    const size_t got = file.Read(block, sizeof block);
    const bool last = got < sizeof block;
    if (!decoder.Feed(block, got, last, text)) return false;
    if (last) return !file.Error();
  }
}
