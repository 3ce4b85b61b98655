// The key table's windowed side: accelerator tables, key events, image strips.
#include "qmKeyGui.h"

#include <wx/accel.h>
#include <wx/bitmap.h>
#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "qmKey.h"
#include "qmfunc.h"

int qmAccelFlagsToToolkit(int flags) {
  int out = wxACCEL_NORMAL;
  if (flags & QM_ACCEL_ALT) out |= wxACCEL_ALT;
  if (flags & QM_ACCEL_RAW_CTRL) out |= wxACCEL_RAW_CTRL;  // the same key as Ctrl on GTK
  if (flags & QM_ACCEL_SHIFT) out |= wxACCEL_SHIFT;
  if (flags & QM_ACCEL_CMD) out |= wxACCEL_CMD;
  return out;
}

void wxKeyTab::GetAcceleratorTable(wxAcceleratorTable& table) {
  std::vector<qmAccelEntry> entries;
  if (GetAcceleratorEntries(entries) == 0) return;
  std::vector<wxAcceleratorEntry> accel;
  accel.reserve(entries.size());
  for (const qmAccelEntry& e : entries)
    accel.emplace_back(qmAccelFlagsToToolkit(e.flags), e.key, e.id);
  table = wxAcceleratorTable(static_cast<int>(accel.size()), accel.data());
}

namespace {

// A window as the chord processor's target; it notices when the window is destroyed.
class WindowKeyTarget : public qmKeyCommandTarget {
 public:
  explicit WindowKeyTarget(wxWindow* w) : m_window(w), m_identity(w) {}
  const void* Identity() const override { return m_identity; }
  bool IsAlive() const override { return m_window && m_window->GetHandle(); }
  bool IsCommandEnabled(int id) override {
    if (!m_window) return false;
    wxUpdateUIEvent ev(id);
    ev.SetEventObject(m_window);
    ev.Enable(true);
    m_window->GetEventHandler()->ProcessEvent(ev);
    return ev.GetEnabled();
  }
  void RunCommand(int id) override {
    if (!m_window) return;
    wxCommandEvent ev(wxEVT_MENU, id);
    ev.SetEventObject(m_window);
    m_window->GetEventHandler()->ProcessEvent(ev);
  }

 private:
  wxWeakRef<wxWindow> m_window;
  const void* m_identity;
};

}  // namespace

bool wxKeyTab::Process(wxKeyEvent& event, wxWindow* window) {
  qmKeyInput in;
  in.keyDown = event.GetEventType() == wxEVT_KEY_DOWN;
  wxObject* source = event.GetEventObject();
  in.fromTextField = dynamic_cast<wxTextCtrl*>(source) || dynamic_cast<wxComboBox*>(source);
  in.keyCode = event.GetKeyCode();
  in.alt = event.AltDown();
  // The Control key is the one control key of this platform; it matches bindings made with
  // either "XCtrl" or "Cmd".
  in.control = event.RawControlDown();
  in.shift = event.ShiftDown();
  in.command = false;
  wxWindow* target = window ? window : dynamic_cast<wxWindow*>(source);
  if (!target) {
    // The last key press is still recorded.
    ProcessKey(in, nullptr);
    return false;
  }
  return ProcessKey(in, std::make_shared<WindowKeyTarget>(target));
}

wxImageList* wxGetMaskedImgList(const void* data, size_t length, const wxColour& mask,
                                wxImageList* list, wxSize* size) {
  if (!data) return nullptr;
  wxMemoryInputStream in(data, length);
  wxImage image;
  {
    wxLogNull quiet;
    if (!image.LoadFile(in, wxBITMAP_TYPE_ANY)) return nullptr;
  }
  wxBitmap bitmap(image);
  if (!bitmap.IsOk()) return nullptr;
  const wxSize cell = size ? *size : wxSize(bitmap.GetHeight(), bitmap.GetHeight());
  if (cell.x <= 0 || cell.y <= 0) return nullptr;
  if (!list) list = new wxImageList(cell.x, cell.y, true, bitmap.GetWidth() / cell.x);
  list->Add(bitmap, mask);
  return list;
}
