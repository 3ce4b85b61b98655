// Answers the modal dialogs a test's commands show: a message box is answered with
// `messageAnswer` (OK unless a test asks for Yes or No) and its text kept; any other dialog goes to `answer`, or without one gets `unanswered` (wxID_NONE shows it
// as the program would).
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

namespace qmtest {

class ModalAnswers : public wxModalDialogHook {
 public:
  explicit ModalAnswers(std::function<int(wxDialog*)> answerOthers = nullptr, int unansweredId = wxID_NONE)
      : answer(std::move(answerOthers)), unanswered(unansweredId) {
    Register();
  }
  ~ModalAnswers() override { Unregister(); }

  std::function<int(wxDialog*)> answer;
  int unanswered;
  int messageAnswer = wxID_OK;
  std::vector<wxString> titles;    // of every dialog, in order
  std::vector<wxString> messages;  // of the message boxes

 protected:
  int Enter(wxDialog* dialog) override {
    titles.push_back(dialog->GetTitle());
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
      messages.push_back(box->GetMessage());
      return messageAnswer;
    }
    return answer ? answer(dialog) : unanswered;
  }
  void Exit(wxDialog*) override {}
};

}  // namespace qmtest
