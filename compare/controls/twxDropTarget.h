// Drop targets of the compare frames and the client data of the events a session queues to
// itself. A file dropped on a frame's path combo reaches that frame's panel; only the first file
// of a drop is used, trimmed. The text drop target takes a dropped text as a finished drag of
// the path held in the shared drag state.
#pragma once
#include <wx/arrstr.h>
#include <wx/clntdata.h>
#include <wx/dnd.h>
#include <wx/string.h>

class twxTextCompareFrm;

// What a drop target serves.
enum TARGET_TYPE : int {
  kTwTargetFramePanel = 1,
  kTwTargetLineList = 3,
  kTwTargetPathCombo = 4,
};

// The shared drag state (GUI thread only).
extern wxString strDragDropFilePath;  // the first file of the last file drop, trimmed
extern bool bTreeDragDrop;            // a text drop without "file://": the drag came from inside
extern bool bExternalDragDrop;        // the drag came from outside
extern bool bPlaceDrag;
// Empties the path and clears the flags (a session being set up).
void twResetDragState();

class twxDropTarget : public wxFileDropTarget {
 public:
  explicit twxDropTarget(int frameNumber) : m_nFrame(frameNumber) {}
  ~twxDropTarget() override = default;

  void SetTargetType(TARGET_TYPE type) { m_nTargetType = type; }
  TARGET_TYPE GetTargetType() const { return m_nTargetType; }
  int GetFrame() const { return m_nFrame; }

  // False for an empty list; otherwise the first file, trimmed, goes to the frame's receiver.
  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;
  // Routes the drag path to frame 1 or 2; true.
  bool LoadFileOrFolder(int frameNumber, TARGET_TYPE kind);
  // Hand a copy of the drag path to the receiver of kind `kind` in the active session; true when
  // a session tab was active. Frame 3's hands it to nobody.
  bool LoadForFrame1(TARGET_TYPE kind);
  bool LoadForFrame2(TARGET_TYPE kind);
  bool LoadForFrame3(TARGET_TYPE kind);

 private:
  bool LoadForFrame(int frame, TARGET_TYPE kind);

  TARGET_TYPE m_nTargetType = kTwTargetPathCombo;
  int m_nFrame = 1;
};

class twxTextDropTarget : public wxTextDropTarget {
 public:
  twxTextDropTarget(twxTextCompareFrm* frame, int targetType) : m_pFrame(frame), m_nTargetType(targetType) {}
  ~twxTextDropTarget() override = default;
  // Sets the drag flags from the text ("file://" means outside); for a frame-panel target loads
  // the drag path (not the text), clears the flags and answers true; else false.
  bool OnDropText(wxCoord x, wxCoord y, const wxString& text) override;

 private:
  twxTextCompareFrm* m_pFrame = nullptr;
  int m_nTargetType = kTwTargetFramePanel;
};

// The client data of the cursor-state and Go-state events a session queues to itself.
class ClientDataEx : public wxClientData {
 public:
  ClientDataEx() = default;
  ~ClientDataEx() override;

  int m_nValue = 0;     // the cursor state or the Go state
  bool m_bFlag = false; // the Go event's flag
  // General slots no sender fills.
  wxArrayString* m_pStrings = nullptr;
  int* m_pArrays[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  bool m_bFlag2 = false;
  int m_nValue2 = 0;
  wxString m_str1, m_str2, m_str3;
};
