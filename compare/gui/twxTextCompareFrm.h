// The panel of one compare frame of a text session, in three kinds: a frame panel (the side's
// path bar with the path combo and the Open, Close, Open from FTP, encoding and browser-view
// tools, over the side's line list and its horizontal scroll bar), the active-line panel (the
// two one-line lists and their scroll bar) and a map panel (one difference-map column). The
// frame panel is where a side's file is chosen: the Open tool, a history entry, a drop, the
// encoding tool; the loading itself is the text compare controller's.
#pragma once
#include "korContainers.h"

class twMDIChildFrame;
class twxAuiToolBar;
class twxComboBox;

// Tool and control ids of a frame panel, by frame number.
struct twFrameIds {
  int open, close, ftp, combo, container, encoding, browser, list, scroll;
};
// Frame 2 and 3 their own; any other number frame 1's (list and scroll bar: 1 and 2 their own,
// any other frame 3's).
twFrameIds twGetFrameIds(int frame);
constexpr int kTwPathBarId = 10005;

class twxTextCompareFrm : public korThemes::korPanel {
 public:
  enum MapMode : int { kLeftScrollable = 1, kLeftScaled = 2, kRightScrollable = 3, kRightScaled = 4 };

  twxTextCompareFrm();
  // A frame panel for side `frameNumber`.
  twxTextCompareFrm(wxWindow* parent, int frameNumber, int id, const wxString& name, const wxPoint& pos,
                    const wxSize& size, long style);
  // The active-line panel (its lists when `withBottomLists`).
  twxTextCompareFrm(wxWindow* parent, bool withBottomLists, int id, const wxString& name, const wxPoint& pos,
                    const wxSize& size, long style);
  // A map panel.
  twxTextCompareFrm(wxWindow* parent, MapMode mode, bool left, int id, const wxString& name, const wxPoint& pos,
                    const wxSize& size, long style);
  ~twxTextCompareFrm() override;

  bool Create(wxWindow* parent, int id, const wxString& name, const wxPoint& pos, const wxSize& size, long style);
  void Init();
  void CreateControls();
  void CreateExtraBottomControl();
  void CreateMapControls(MapMode mode, bool left);

  // ---- Loading and closing ----
  void OpenFileDialog();
  // Trims `path` in place; loads an existing file, warns about anything else.
  void LoadDroppedFile(wxString& path);
  void TryToLoadFTPFile(const wxString& path, const wchar_t* text = nullptr);
  void OnCloseFile();
  void CloseFile();
  void OnOpenFolderClicked(wxCommandEvent& event) { OpenFileDialog(); }
  void OnCloseFolderClicked(wxCommandEvent& event);
  void OnFTPOpenClicked(wxCommandEvent& event) { event.Skip(); }
  void OnFileEncodingButtonClicked(wxCommandEvent& event);
  wxString GetFileName() const;
  void SetFileName(const wxString& path, bool flag);

  // ---- Path combo events (the tab forwards them) ----
  void OnComboTextChanged(wxCommandEvent& event);
  void OnComboFileNameListSelect(wxCommandEvent& event);
  void OnComboKillFocus(wxFocusEvent& event);
  void OnComboEditChange(twMDIChildFrame* session);
  static bool DoesStartsWith(const wxString& text, const wxString& prefix);

  // ---- Tool states ----
  void EnableCloseBtn(int frameNumber, bool enable);
  void SetButtonsStatus(int frameNumber, bool enable);
  void SetButtonsStatus(bool enable) { SetButtonsStatus(m_nFrame, enable); }
  void EnableCodeBtn(int enable);
  void SetAddressBarState(int frameNumber, bool enable);
  // Shows a text format code on the encoding tool: 0..7 their own, -1 keeps, others UTF-8.
  void SetCodeBtnIcon(unsigned code);
  wxString GetCodeButtonTooltipFromImageName(const wxString& imageName) const;
  static void GetButtonsId(int frameNumber, int& open, int& close, int& ftp, int& encoding, int& browser,
                           int* combo = nullptr, int* container = nullptr);

  // ---- Redraw helpers ----
  void ShowLeftList();
  void ShowRightList();
  void ShowBTCtrl();
  void ShowBBCtrl();

  bool ShowToolTips() const { return true; }
  wxString DeterminePrefs(const wxString&) const { return wxString(); }

  // ---- Accessors ----
  int GetFrameNumber() const { return m_nFrame; }
  twxAuiToolBar* GetPathBar() const { return m_pPathBar; }
  twxComboBox* GetPathCombo() const { return m_pCombo; }
  int GetCodeIconId() const { return m_nCodeIconId; }
  bool IsFileLoaded() const { return m_bFileLoaded; }
  void SetFileLoaded(bool loaded) { m_bFileLoaded = loaded; }
  twMDIChildFrame* GetSession() const { return m_pSession; }
  wxSize GetControlSize() const { return m_controlSize; }

 protected:
  // A panel never grows beyond its maximum size: the layout pins frames with minimum = maximum,
  // and they keep that size whatever room their grid cell offers.
  void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

 private:
  // Records a load's result: flag, Close tool, and on success the caption and Go state 2.
  void AfterLoad(bool loaded, bool storeLastUsed, bool encodingFollows);
  bool HasSessionData() const;

  int m_nFrame = 0;
  twxAuiToolBar* m_pPathBar = nullptr;
  twxComboBox* m_pCombo = nullptr;
  wxSize m_controlSize{0, 0};
  int m_nCodeIconId = 30250;
  bool m_bFileLoaded = false;
  unsigned short m_nTypedLength[2] = {0, 0};
  twMDIChildFrame* m_pSession = nullptr;

  wxDECLARE_ABSTRACT_CLASS(twxTextCompareFrm);
};
