#include "twSessionDetails.h"

#include "twMDIChildFrame.h"

twSessionDetails::twSessionDetails(int mode, twMDIChildFrame* frame) : m_pFrame(frame) {
  m_nCompareMode = mode;
  m_bSetObjects = 0;
}

twSessionDetails::~twSessionDetails() {
  m_pTextModes = nullptr;
  m_pOwnTextModes.reset();
}

void twSessionDetails::InitTextModes() {
  if (!m_pOwnTextModes && m_pFrame) m_pOwnTextModes = twMakeTextController(*m_pFrame);
  if (!m_pTextModes) m_pTextModes = m_pOwnTextModes.get();
}

void twSessionDetails::StringToSession(const wxString& text, int mode) {
  if ((mode < 0 ? m_nCompareMode : mode) == 3) StringToSessionTXT(text);
}

void twSessionDetails::StringToSessionTXT(const wxString& text) {
  struct TabReader : Reader {
    explicit TabReader(twSessionDetails& d) : details(d) {}
    void SetMode(int mode) override {
      if (details.m_pFrame) details.m_pFrame->SetCompareMode(mode);
    }
    void SetObject(int side, const wxString& path) override {
      if (side == 1) details.SetFirstObject(path);
      else if (side == 2) details.SetSecondObject(path);
      else details.SetThirdObject(path);
    }
    twSessionDetails& details;
  } reader(*this);
  ReadSessionString(text, reader);
}

void twSessionDetails::SetFirstObject(const wxString& text) {
  m_strFirstObject = text;
  if (m_pFrame) m_pFrame->m_strFirstObject = text;
  if (!text.empty()) m_bPath1Given = 1;
  CopyStringToFileName(1, text);
}

void twSessionDetails::SetSecondObject(const wxString& text) {
  m_strSecondObject = text;
  if (m_pFrame) m_pFrame->m_strSecondObject = text;
  if (!text.empty()) m_bPath2Given = 1;
  CopyStringToFileName(2, text);
}

void twSessionDetails::SetThirdObject(const wxString& text) {
  m_strThirdObject = text;
  if (!text.empty()) {
    m_nFileCount = 3;
    m_bPath3Given = 1;
  }
  if (m_pFrame) m_pFrame->m_strThirdObject = text;
}
