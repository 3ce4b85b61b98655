// The output window: a notebook of two output pages, "1" and "2", followed by pages the main
// window adds (the remote transfer queue). Every write, clear and read goes to the current
// output page: the output page selected last, which stays current while a page that is not an
// output page is selected.
#pragma once
#include <wx/colour.h>
#include <wx/string.h>

#include <cstdint>

#include "OutputRecords.h"
#include "korContainers.h"

class qmListBox;

class qmOutputNotebook : public korThemes::korAuiNotebook {
 public:
  static constexpr int kFirstPageId = 20005;
  static constexpr int kSecondPageId = 20006;

  qmOutputNotebook(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
  ~qmOutputNotebook() override;

  // Writes to the current output page, which takes the record over (null: none); the index of
  // the last row appended, 0 when the text held no line.
  int Write(const wxString& text, OUTWINSTRUCT* record);
  qmListBox* GetCurrentOutputWindow() const;
  void Clear();
  int GetCount() const;
  wxString GetString(uint32_t index) const;
  // The first selected row of the current output page; empty when none is selected.
  wxString GetStringSelection() const;
  bool SetBackgroundColour(const wxColour& colour) override;
  bool SetForegroundColour(const wxColour& colour) override;

  // The output page selected last (0 or 1), shared by every notebook.
  static int lastIndex;

 private:
  qmListBox* OutputPage(size_t index) const;

  wxDECLARE_CLASS(qmOutputNotebook);
  wxDECLARE_EVENT_TABLE();
};
