// The Find and Replace dialog between and at its requests: the eight actions, keys, focus,
// enabling and the option boxes that store themselves. Until the dialog sends requests these
// handlers let their events go on, so every change reaches OnModified.
#include "dlgFindandReplace.h"

bool dlgFindandReplace::HighlightAllEnabled() const { return true; }
bool dlgFindandReplace::ListLinesEnabled() const { return true; }
void dlgFindandReplace::EnableWindows() {}
void dlgFindandReplace::FIFRIFStopped() {}
void dlgFindandReplace::InitAccelerators() {}

#define FR_WORK_PASS_ON(handler, EventClass) \
  void dlgFindandReplace::handler(EventClass& event) { event.Skip(); }
FR_WORK_PASS_ON(OnKeyDown, wxKeyEvent)
FR_WORK_PASS_ON(OnSetFocus, wxFocusEvent)
FR_WORK_PASS_ON(OnActivate, wxActivateEvent)
FR_WORK_PASS_ON(OnBtnFindNextClick, wxCommandEvent)
FR_WORK_PASS_ON(OnBtnFindPreviousClick, wxCommandEvent)
FR_WORK_PASS_ON(OnBtnFindCountAllClick, wxCommandEvent)
FR_WORK_PASS_ON(OnBtnReplaceClick, wxCommandEvent)
FR_WORK_PASS_ON(OnBtnReplaceNextClick, wxCommandEvent)
FR_WORK_PASS_ON(OnBtnReplaceAllClick, wxCommandEvent)
FR_WORK_PASS_ON(OnBtnFifFindClick, wxCommandEvent)
FR_WORK_PASS_ON(OnBtnRifClick, wxCommandEvent)
FR_WORK_PASS_ON(OnComboboxFindWhereSelected, wxCommandEvent)
FR_WORK_PASS_ON(OnComboboxFifWhereSelected, wxCommandEvent)
FR_WORK_PASS_ON(OnComboboxReplaceWhereSelected, wxCommandEvent)
FR_WORK_PASS_ON(OnComboboxRifWhereSelected, wxCommandEvent)
FR_WORK_PASS_ON(OnBtnFifBrowseClick, wxCommandEvent)
FR_WORK_PASS_ON(OnBtnRifBrowseClick, wxCommandEvent)
FR_WORK_PASS_ON(OnCheckboxFindMatchcaseClick, wxCommandEvent)
FR_WORK_PASS_ON(OnCheckboxFindMatchwholewordClick, wxCommandEvent)
FR_WORK_PASS_ON(OnCheckboxFindHighlightallClick, wxCommandEvent)
FR_WORK_PASS_ON(OnCheckboxFindListlinesClick, wxCommandEvent)
FR_WORK_PASS_ON(OnCheckboxFindCloseafterClick, wxCommandEvent)
FR_WORK_PASS_ON(OnCheckboxFindSearchcolumnClick, wxCommandEvent)
FR_WORK_PASS_ON(OnCheckboxFindUseregexClick, wxCommandEvent)
FR_WORK_PASS_ON(OnComboboxFindRegexSelected, wxCommandEvent)
FR_WORK_PASS_ON(OnCheckboxReplaceCloseafterClick, wxCommandEvent)
FR_WORK_PASS_ON(OnTxtFindTextUpdated, wxCommandEvent)
FR_WORK_PASS_ON(OnTextCtrlEnter, wxCommandEvent)
FR_WORK_PASS_ON(OnChar, wxKeyEvent)
FR_WORK_PASS_ON(OnCtrlKeyDown, wxKeyEvent)
FR_WORK_PASS_ON(OnCtrlSetFocus, wxFocusEvent)
FR_WORK_PASS_ON(OnKillFocus, wxFocusEvent)
#undef FR_WORK_PASS_ON
