// An output list that keeps its rows on disk: the rows' texts follow one another in a text
// file of the session's temporary folder (where each row ends is held in memory), and their
// records, one line per row ended by CR LF, in a data file beside it:
//   text|file|line|column|position|flags   for a row written with a record to keep (flag 8)
//   No data                                  for any other row (translated)
// Both files are UTF-8 without a byte-order mark. The list offers what an output page offers:
// writing, jumping to a row's file and line, the output menu and the selected texts.
#pragma once
#include <wx/arrstr.h>
#include <wx/file.h>
#include <wx/listctrl.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>

#include "OutputRecords.h"

class qmListCtrlVirtual : public wxListCtrl {
 public:
  qmListCtrlVirtual(wxWindow* parent, wxWindowID id);
  ~qmListCtrlVirtual() override;

  // Makes the two files, empty, named after `name` (name.txt and name_data.txt), and opens
  // them; a file that cannot be opened is said in a message box. Once, before the first Write.
  void LoadTempOutputFile(const wxString& name);
  // Appends the text's lines as rows (CR and LF break lines; empty lines are dropped); the
  // record (may be null) is stored with every one of them when its flags ask to keep it. 0.
  int Write(const wxString& text, const OUTWINSTRUCT* record);
  // Empties both files and the list.
  void CleanOutPutFile();
  // The text of a row, read from `file` (a reader of the text file); empty for a row not written.
  wxString readLine(wxFile& file, long row) const;
  // The data line of a row without its CR LF, read from `file` (a reader of the data file) from
  // its start; empty when the file ends first.
  wxString readData(wxFile& file, long row);
  // The record stored with a row; null when the row has none or its data line is no record.
  // The caller owns it.
  OUTWINSTRUCT* GetOutWinStruct(long row);
  // Appends the texts of the selected rows, top to bottom.
  void GetSelectedListItem(wxArrayString& texts) const;

  const wxString& GetTextPath() const { return textPath_; }
  const wxString& GetDataPath() const { return dataPath_; }
  // Where each row's text ends in the text file, by row.
  const std::map<int64_t, int64_t>& GetOffsets() const { return offsets_; }

 protected:
  wxString OnGetItemText(long item, long column) const override;

 private:
  // Opens `writer` on `path` emptied and `reader` on it; says so when one cannot be opened.
  void OpenPair(const wxString& path, wxFile& writer, wxFile& reader);
  void OnListDblClick(wxListEvent& event);
  void OnListItemRClick(wxListEvent& event);

  std::unique_ptr<wxFile> textWriter_;
  std::unique_ptr<wxFile> dataWriter_;
  mutable std::unique_ptr<wxFile> textReader_;
  std::unique_ptr<wxFile> dataReader_;
  wxString textPath_;
  wxString dataPath_;
  int32_t rowCount_ = 0;
  std::map<int64_t, int64_t> offsets_;
  int64_t offset_ = 0;

  wxDECLARE_EVENT_TABLE();
};
