// The file-backed output list (see qmListCtrlVirtual.h).
#include "qmListCtrlVirtual.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/strconv.h>
#include <wx/tokenzr.h>

#include <string>
#include <vector>

#include "qmConfig.h"
#include "qmListBox.h"
#include "qmMain.h"
#include "qmMessageBox.h"

namespace {

// The pieces of a text between CR and LF characters, empty ones dropped.
std::vector<wxString> VirtualListPieces(const wxString& text) {
  std::vector<wxString> pieces;
  wxString piece;
  for (wxUniChar c : text) {
    if (c == '\r' || c == '\n') {
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

// UTF-8 read back from a file; bytes that are no UTF-8 (a damaged file) show as octal escapes
// instead of emptying the text.
wxString VirtualListDecode(const char* bytes, size_t size) {
  if (size == 0) return wxString();
  wxString text = wxString::FromUTF8(bytes, size);
  if (text.empty()) text = wxString(bytes, wxMBConvUTF8(wxMBConvUTF8::MAP_INVALID_UTF8_TO_OCTAL), size);
  return text;
}

bool VirtualListNumber(const wxString& field, long long& value) {
  return !field.empty() && field.ToLongLong(&value);
}

}  // namespace

wxBEGIN_EVENT_TABLE(qmListCtrlVirtual, wxListCtrl)
  EVT_LIST_ITEM_ACTIVATED(wxID_ANY, qmListCtrlVirtual::OnListDblClick)
  EVT_LIST_ITEM_RIGHT_CLICK(wxID_ANY, qmListCtrlVirtual::OnListItemRClick)
wxEND_EVENT_TABLE()

qmListCtrlVirtual::qmListCtrlVirtual(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_VIRTUAL | wxLC_REPORT | wxLC_NO_HEADER) {}

qmListCtrlVirtual::~qmListCtrlVirtual() = default;

void qmListCtrlVirtual::OpenPair(const wxString& path, wxFile& writer, wxFile& reader) {
  // The rows may hold anything the user's commands printed: the files are the user's alone.
  writer.Create(path, true, wxS_IRUSR | wxS_IWUSR);
  reader.Open(path, wxFile::read);
  if (!writer.IsOpened() || !reader.IsOpened())
    qmMessageBox(_("Unable to open file ") + path, "Quillmark", wxOK | wxICON_ERROR);
}

void qmListCtrlVirtual::LoadTempOutputFile(const wxString& name) {
  const wxString folder = qmConfig::Instance()->TempPath(true);
  textWriter_ = std::make_unique<wxFile>();
  textReader_ = std::make_unique<wxFile>();
  textPath_ = folder + name + ".txt";
  OpenPair(textPath_, *textWriter_, *textReader_);
  dataWriter_ = std::make_unique<wxFile>();
  dataReader_ = std::make_unique<wxFile>();
  dataPath_ = folder + name + _("_data") + ".txt";
  OpenPair(dataPath_, *dataWriter_, *dataReader_);
}

int qmListCtrlVirtual::Write(const wxString& text, const OUTWINSTRUCT* record) {
  wxString data;
  if (record && (record->flags & qmOUT_KEEP_RECORD))
    data = wxString::Format("%s|%s|%lld|%d|%lld|%u", record->text, record->file, static_cast<long long>(record->line),
                            static_cast<int>(record->column), static_cast<long long>(record->number),
                            static_cast<unsigned>(record->flags));
  if (data.empty()) data = _("No data");
  const std::string dataLine = data.utf8_string() + "\r\n";
  for (const wxString& piece : VirtualListPieces(text)) {
    const std::string bytes = piece.utf8_string();
    if (textWriter_ && textWriter_->IsOpened()) textWriter_->Write(bytes.data(), bytes.size());
    offset_ += static_cast<int64_t>(bytes.size());
    offsets_[rowCount_] = offset_;
    if (dataWriter_ && dataWriter_->IsOpened()) dataWriter_->Write(dataLine.data(), dataLine.size());
    ++rowCount_;
    SetItemCount(rowCount_);
  }
  return 0;
}

void qmListCtrlVirtual::CleanOutPutFile() {
  // Both files made again, empty, under the same name.
  LoadTempOutputFile(wxFileName(textPath_).GetName());
  rowCount_ = 0;
  offset_ = 0;
  offsets_.clear();
  SetItemCount(0);
}

wxString qmListCtrlVirtual::readLine(wxFile& file, long row) const {
  // Offsets are 64-bit: a text file past 2 GB reads as well as a small one.
  const auto end = offsets_.find(row);
  if (row < 0 || end == offsets_.end() || !file.IsOpened()) return wxString();
  const auto before = row > 0 ? offsets_.find(row - 1) : offsets_.end();
  const int64_t start = before != offsets_.end() ? before->second : 0;
  if (end->second <= start || file.Seek(start) == wxInvalidOffset) return wxString();
  std::string bytes(static_cast<size_t>(end->second - start), '\0');
  const ssize_t got = file.Read(bytes.data(), bytes.size());
  if (got <= 0) return wxString();
  return VirtualListDecode(bytes.data(), static_cast<size_t>(got));
}

wxString qmListCtrlVirtual::readData(wxFile& file, long row) {
  if (row < 0 || !file.IsOpened() || file.Seek(0) == wxInvalidOffset) return wxString();
  // Lines end at CR LF; a CR or LF alone belongs to its line.
  std::string line;
  long number = 0;
  char chunk[1024];
  for (;;) {
    const ssize_t got = file.Read(chunk, sizeof chunk);
    if (got <= 0) return wxString();
    for (ssize_t i = 0; i < got; ++i) {
      const char c = chunk[i];
      if (c == '\n' && !line.empty() && line.back() == '\r') {
        if (number == row) {
          line.pop_back();
          return VirtualListDecode(line.data(), line.size());
        }
        ++number;
        line.clear();
      } else if (number == row) {
        line += c;
      } else {
        // Only the row's own line is kept; the end of another line is its CR LF.
        line.assign(1, c);
      }
    }
  }
}

OUTWINSTRUCT* qmListCtrlVirtual::GetOutWinStruct(long row) {
  if (!dataReader_) return nullptr;
  const wxString data = readData(*dataReader_, row);
  if (data.empty() || data == _("No data")) return nullptr;
  const wxArrayString fields = wxStringTokenize(data, "|", wxTOKEN_RET_EMPTY_ALL);
  if (fields.size() < 6) return nullptr;
  // The numbers are the last four fields and the file the one before them; a "|" in a row's
  // text, which is written as it is, stays in the text.
  const size_t n = fields.size();
  long long line = 0, column = 0, position = 0, flags = 0;
  VirtualListNumber(fields[n - 4], line);
  VirtualListNumber(fields[n - 3], column);
  VirtualListNumber(fields[n - 2], position);
  VirtualListNumber(fields[n - 1], flags);
  auto* record = new OUTWINSTRUCT;
  for (size_t i = 0; i + 5 < n; ++i) {
    if (i) record->text << '|';
    record->text << fields[i];
  }
  record->file = fields[n - 5];
  record->line = line;
  record->column = static_cast<int32_t>(column);
  record->number = position;
  record->flags = static_cast<uint32_t>(flags);
  return record;
}

void qmListCtrlVirtual::GetSelectedListItem(wxArrayString& texts) const {
  for (long i = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
       i = GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    texts.Add(textReader_ ? readLine(*textReader_, i) : wxString());
}

wxString qmListCtrlVirtual::OnGetItemText(long item, long column) const {
  (void)column;
  return textReader_ ? readLine(*textReader_, item) : wxString();
}

void qmListCtrlVirtual::OnListDblClick(wxListEvent& event) {
  (void)event;
  const long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (row < 0 || row >= GetItemCount()) return;
  std::unique_ptr<OUTWINSTRUCT> record(GetOutWinStruct(row));
  if (!record) {
    // A row written without a record says so in its data line; a line missing or cut short
    // means the data file was damaged.
    const wxString data = dataReader_ ? readData(*dataReader_, row) : wxString();
    if (data != _("No data"))
      qmMessageBox(wxString::Format(_("The data of output line %ld cannot be read from file %s"), row + 1, dataPath_),
                   "Quillmark", wxOK | wxICON_ERROR);
    return;
  }
  qmOutputJumpToRecord(*record);
}

void qmListCtrlVirtual::OnListItemRClick(wxListEvent& event) {
  (void)event;
  if (qmMain* main = qmWin()) main->HandleOutputWinRClick();
}
