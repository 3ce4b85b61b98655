// The command-style event that worker threads post. The toolkit keeps its command event in
// the GUI library; this one lives in the base library, so that workers of the core libraries
// can post it, and carries the same payload: the event id, an integer, a text, an untyped
// client pointer and a client object. As with the toolkit's command event, the client object
// is not owned by the event: the receiver deletes it after handling.
#pragma once
#include <wx/clntdata.h>
#include <wx/event.h>

namespace kor {

class korCommandEvent : public wxThreadEvent {
 public:
  explicit korCommandEvent(wxEventType type = wxEVT_NULL, int id = wxID_ANY) : wxThreadEvent(type, id) {}
  korCommandEvent(const korCommandEvent& other) = default;

  void SetClientData(void* data) { clientData = data; }
  void* GetClientData() const { return clientData; }
  void SetClientObject(wxClientData* data) { clientObject = data; }
  wxClientData* GetClientObject() const { return clientObject; }

  wxEvent* Clone() const override { return new korCommandEvent(*this); }

 private:
  void* clientData = nullptr;
  wxClientData* clientObject = nullptr;
};

}  // namespace kor
