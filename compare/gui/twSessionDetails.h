// The session details of a tab: the session record with the tab it belongs to and the text
// compare controller, which it owns.
#pragma once
#include <memory>

#include "twSessionParts.h"
#include "twSessionRecord.h"

class twMDIChildFrame;

class twSessionDetails : public twSessionRecord {
 public:
  twSessionDetails(int mode, twMDIChildFrame* frame);
  ~twSessionDetails() override;

  // Creates the owned controller once; it becomes the active one when there is none.
  void InitTextModes();
  void SetCompareMode(int mode) { m_nCompareMode = mode; }
  void SetCompareMode(const wxString& text) { m_nCompareMode = twGetSessionType(text, nullptr); }
  int GetCompareMode() const { return m_nCompareMode; }
  // Reads the session string when the mode (the record's own for a negative one) is 3.
  void StringToSession(const wxString& text, int mode);
  void StringToSessionTXT(const wxString& text);

  // The paths handed to the record: stored here and in the tab; a non-empty path marks its side
  // as given. Side 3 sets the file count to 3 and does not fill its path field.
  void SetFirstObject(const wxString& text);
  void SetSecondObject(const wxString& text);
  void SetThirdObject(const wxString& text);
  // Stored ignore-option texts are not applied in this program.
  int SetStructurDataFromTextCompIgnor(const wxString&, int, int) { return 1; }

  twMDIChildFrame* m_pFrame = nullptr;
  twTextController* m_pTextModes = nullptr;  // the active controller, not owned
  std::unique_ptr<twTextController> m_pOwnTextModes;
};
