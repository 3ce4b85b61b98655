// The command-style event that worker threads post. The toolkit keeps its command event in
// the GUI library; this one lives in the base library, so that workers of the core libraries
// can post it, and carries the same payload: the event id, an integer, a text, an untyped
// client pointer and a client object. The event owns its client object: the record goes with
// the last copy of the event, also when no handler ever receives it (a worker that ends after
// its receiver went away). Handlers read it and never delete it.
#pragma once
#include <memory>

#include <wx/clntdata.h>
#include <wx/event.h>

namespace kor {

class korCommandEvent : public wxThreadEvent {
 public:
  explicit korCommandEvent(wxEventType type = wxEVT_NULL, int id = wxID_ANY) : wxThreadEvent(type, id) {}
  korCommandEvent(const korCommandEvent& other) = default;

  void SetClientData(void* data) { clientData = data; }
  void* GetClientData() const { return clientData; }
  // Takes ownership of the record.
  void SetClientObject(wxClientData* data) { clientObject.reset(data); }
  wxClientData* GetClientObject() const { return clientObject.get(); }

  // Copies share the record: the toolkit clones a queued event and hands the clone to the
  // handler on the receiving thread.
  wxEvent* Clone() const override { return new korCommandEvent(*this); }

 private:
  void* clientData = nullptr;
  std::shared_ptr<wxClientData> clientObject;
};

}  // namespace kor
