// The output window's side that needs no window: the lines of an output page with the records
// they keep, and the routing of an output batch (qmEVT_OUTPUT) by its flag word to the output
// window, the status text or a result pane.
#pragma once
#include <wx/hashmap.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "OutputRecords.h"
#include "PlainTable.h"

// The lines of one output page. A write splits its text into lines at every CR and every LF and
// drops the empty pieces (a CR LF pair, breaks in a row, breaks at the start or the end of the
// text: an empty text adds no line), and keeps the record with every line it added when the
// record's own flags ask for it (qmOUT_KEEP_RECORD); otherwise the record is dropped. Text is held as UTF-8 in one buffer, and a kept record in a few numbers (its file
// and extra text once per distinct value, its text only where it is not the line's own), so a
// million lines with their records stay small.
class qmOutputLines {
 public:
  // The number of lines added.
  size_t Write(const wxString& text, std::unique_ptr<OUTWINSTRUCT> record) { return Add(text, record.get()); }
  // Writes each line's own text with the line as its record, in order, as Write does for each;
  // `lines` is left empty. The number of page lines added.
  size_t WriteLines(std::vector<OUTWINSTRUCT>& lines);
  // The same for packed lines (left empty): each line's bytes as they are, a line kept wide as
  // WriteLines writes it; the page ends as WriteLines leaves it with their records.
  size_t WritePacked(qmPackedOutputLines& packed);
  void Clear();
  size_t GetCount() const { return starts_.size(); }
  wxString GetString(size_t index) const;
  // The first `most` characters of a line (all of a shorter one), reading no more of it than
  // they take: a line of megabytes gives its start at the cost of the start.
  wxString GetStringStart(size_t index, size_t most) const;
  // The record kept with a line, every field as it was written; none when none was kept.
  std::optional<OUTWINSTRUCT> GetRecord(size_t index) const;
  // Every line followed by CR LF.
  wxString AllLinesText() const;
  // The same as UTF-8 into `out`, when every line written was text of characters (no stand-in,
  // no surrogate): then each line's bytes are its UTF-8 as kept. False, with `out` empty, when
  // a line held a value that is no character: AllLinesText serves then.
  bool AllLinesUtf8(std::string& out) const;

 private:
  // A kept record: the numbers, its file name by its index in `names_`, and its further texts
  // (rare: found lines have neither) in `sides_`. The page line it is kept with is told by
  // `runs_`.
  struct Kept {
    int64_t line = 0;
    int64_t number = 0;
    int32_t column = 0;
    uint32_t flags = 0;
    uint32_t file = 0;       // in names_
    uint32_t side = 0;       // 0: no extra text, the line's own text; else sides_[side - 1]
  };
  struct Side {
    uint32_t extra = 0;      // in names_
    uint32_t text = 0;       // 0: the line's own text; else texts_[text - 1]
  };
  // Lines `line`, `line` + 1, ... keep records `record`, `record` + 1, ... up to the next run's
  // record: a page of found lines, each with its record, is one run.
  struct Run {
    size_t line = 0;
    size_t record = 0;
  };
  // Write with the record left to the caller (null: none); `text` may be the record's own.
  size_t Add(const wxString& text, OUTWINSTRUCT* record);
  bool AddAsciiLine(const wxString& text);
  // Keeps `kept` with line `line`, which has none yet and follows every line that keeps one.
  void KeepWithLine(const Kept& kept, size_t line);
  // The record kept `at`-th, from the nearest mark before it.
  Kept KeptRecord(size_t at) const;
  uint32_t NameIndex(const wxString& name);

  // The three tables of a long search's page grow to many megabytes: each grows in its block.
  qmPlainTable<char> text_;
  bool allCharacters_ = true;  // every write so far was text of characters only
  qmPlainTable<size_t> starts_;  // line i is text_[starts_[i], starts_[i + 1] or end)
  // The kept records in line order (lines are only ever appended), each packed as its change
  // from the record before it: a found line's record mostly differs from the one before only
  // in a few small steps, so a million of them take a few megabytes instead of 32. Every
  // kRecordsPerMark-th record has a mark: where its bytes start and the record before it.
  static constexpr size_t kRecordsPerMark = 64;
  struct Mark {
    size_t at = 0;
    Kept before;
  };
  qmPlainTable<unsigned char> records_;
  qmPlainTable<Mark> marks_;
  size_t recordCount_ = 0;
  Kept lastKept_;  // the last record kept, which the next is packed against
  qmPlainTable<Run> runs_;
  std::vector<wxString> names_;  // file names and extra texts, each once; [0] is empty
  std::unordered_map<wxString, uint32_t, wxStringHash, wxStringEqual> nameIndex_;
  std::vector<wxString> texts_;  // record texts that are not their line's
  std::vector<Side> sides_;
};

// The output page shown in the output window.
class qmOutputPage {
 public:
  virtual ~qmOutputPage() = default;
  // Takes the record over (null: a plain line). The index of the last line appended, 0 when the
  // text held no line.
  virtual int Write(const wxString& text, std::unique_ptr<OUTWINSTRUCT> record) = 0;
  // Writes each line's own text with the line as its record, in order; `lines` is left empty.
  virtual void WriteLines(std::vector<OUTWINSTRUCT>& lines);
  // The same for packed lines (left empty); a page without its own writes them as records.
  virtual void WritePacked(qmPackedOutputLines& packed);
  virtual void Clear() = 0;
  virtual size_t GetCount() const = 0;
  virtual wxString GetString(size_t index) const = 0;
  // The texts of the selected lines, top to bottom.
  virtual std::vector<wxString> GetSelectedLines() const = 0;
  // Every line followed by CR LF.
  virtual wxString AllLinesText() const;
  // The same as UTF-8, as qmOutputLines::AllLinesUtf8 gives it; false (`out` empty) where the
  // page cannot give it, and always for a page without its own.
  virtual bool AllLinesUtf8(std::string& out) const;
};

// The selected lines joined by LF, none after the last.
wxString qmOutputSelectedText(const std::vector<wxString>& lines);

// Where a routed batch goes.
class qmOutputTarget {
 public:
  virtual ~qmOutputTarget() = default;
  virtual void WriteToOutput(const wxString& text, std::unique_ptr<OUTWINSTRUCT> record) = 0;
  // The lines of a batch, in order, each with its own text as WriteToOutput takes it; `lines`
  // is left empty.
  virtual void WriteLinesToOutput(std::vector<OUTWINSTRUCT>& lines);
  // The same for packed lines (left empty); a target without its own takes them as records.
  virtual void WritePackedToOutput(qmPackedOutputLines& packed);
  virtual void ClearOutputWindow() = 0;
  // The status message: in the find dialog's status label while it is shown, else in the status
  // bar's message field; cleared in both.
  virtual void SetStatusText(const wxString& text) = 0;
  virtual void ClearStatusText() = 0;
};

// A target without a window: the output window's lines go into one page of lines, the status
// text nowhere. A run without the windows routes its batches into it.
struct qmOutputLinesTarget : qmOutputTarget {
  qmOutputLines page;
  void WriteToOutput(const wxString& text, std::unique_ptr<OUTWINSTRUCT> record) override {
    page.Write(text, std::move(record));
  }
  void WriteLinesToOutput(std::vector<OUTWINSTRUCT>& lines) override { page.WriteLines(lines); }
  void WritePackedToOutput(qmPackedOutputLines& packed) override { page.WritePacked(packed); }
  void ClearOutputWindow() override { page.Clear(); }
  void SetStatusText(const wxString&) override {}
  void ClearStatusText() override {}
};

// The pane a batch is handed on to after the output window had its lines.
enum class qmOutputPane { none, tagsFound, linesList };

// Whether a batch with the flag word `flags` is only written to the output window, so that its
// lines may travel packed.
bool qmOutputWindowOnly(uint32_t flags);

// Queues a line into `packed`: its text (`length` characters) as the bytes an output page keeps
// for it (as UTF-8 when it is one line of characters, else kept wide), its file
// and numbers as its record holds them.
void qmPackOutputLine(qmPackedOutputLines& packed, const wchar_t* text, size_t length, const wxString& file,
                      int64_t line, int32_t column, int64_t number, uint32_t flags);

// Carries out the batch's flag word in the fixed order: output window (qmOUT_WINDOW, with
// qmOUT_CLEAR clearing instead), clear-then-write (qmOUT_CLEAR_THEN_WRITE), then the tags-found
// pane, else the lines list, else the status text (qmOUT_STATUS). Lines written to the output
// window leave the batch, packed ones too. Returns the pane that takes the batch next.
qmOutputPane qmRouteOutput(qmOutputBatch& batch, qmOutputTarget& target);
