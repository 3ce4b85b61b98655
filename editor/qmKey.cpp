// The key table, the chord processor and the key-map files.
#include "qmKey.h"
#include "korSafeFile.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "qmStr.h"
#include "qmfunc.h"

// ---- Records ------------------------------------------------------------------------------

namespace {

void PutInt32(unsigned char* p, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  p[0] = static_cast<unsigned char>(u);
  p[1] = static_cast<unsigned char>(u >> 8);
  p[2] = static_cast<unsigned char>(u >> 16);
  p[3] = static_cast<unsigned char>(u >> 24);
}

int32_t GetInt32(const unsigned char* p) {
  const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                     (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  return static_cast<int32_t>(u);
}

void PutPress(unsigned char* p, const _wxKeyPress& k) {
  p[0] = k.alt;
  p[1] = k.control;
  p[2] = k.shift;
  p[3] = k.command;
  PutInt32(p + 4, k.key);
}

_wxKeyPress GetPress(const unsigned char* p) {
  _wxKeyPress k;
  k.alt = p[0];
  k.control = p[1];
  k.shift = p[2];
  k.command = p[3];
  k.key = GetInt32(p + 4);
  return k;
}

wxKeyTab* g_applicationTable = nullptr;

int64_t SteadyMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

bool qmKeyPressesMatch(const _wxKeyPress& bound, const _wxKeyPress& pressed) {
  const bool boundCtrl = bound.control || bound.command;
  const bool pressedCtrl = pressed.control || pressed.command;
  return bound.key == pressed.key && (bound.alt != 0) == (pressed.alt != 0) &&
         (bound.shift != 0) == (pressed.shift != 0) && boundCtrl == pressedCtrl;
}

void qmKeyCommandToBytes(const _wxKeyCommand& cmd, unsigned char out[QM_KEY_RECORD_SIZE]) {
  PutPress(out, cmd.first);
  PutPress(out + 8, cmd.second);
  PutInt32(out + 16, cmd.id);
}

_wxKeyCommand qmKeyCommandFromBytes(const unsigned char in[QM_KEY_RECORD_SIZE]) {
  _wxKeyCommand cmd;
  cmd.first = GetPress(in);
  cmd.second = GetPress(in + 8);
  cmd.id = GetInt32(in + 16);
  return cmd;
}

bool qmKeyCommandFromText(const wxString& text, int id, _wxKeyCommand& out) {
  out = _wxKeyCommand();
  out.id = id;
  const std::wstring t = text.ToStdWstring();
  bool alt, control, shift, command;
  int key;
  if (!wxStringToKey(t.c_str(), alt, control, shift, command, key)) return false;
  out.first = {uint8_t(alt), uint8_t(control), uint8_t(shift), uint8_t(command), key};
  const size_t comma = t.find(L',');
  const std::wstring rest = comma == std::wstring::npos ? std::wstring() : t.substr(comma + 1);
  // A second key that cannot be read leaves the binding without one.
  if (comma != std::wstring::npos && wxStringToKey(rest.c_str(), alt, control, shift, command, key))
    out.second = {uint8_t(alt), uint8_t(control), uint8_t(shift), uint8_t(command), key};
  return true;
}

// ---- Timer --------------------------------------------------------------------------------

void wxKeyTimer::Stop() {
  wxTimer::Stop();
  expired = false;
}

void wxKeyTimer::Notify() {
  wxTimer::Stop();
  expired = true;
  if (target && target->IsAlive() && pendingId != 0) target->RunCommand(pendingId);
}

// ---- Table --------------------------------------------------------------------------------

wxKeyTab::wxKeyTab() : m_clock(SteadyMillis) { m_cursor = m_entries.end(); }

wxKeyTab::~wxKeyTab() {
  if (g_applicationTable == this) g_applicationTable = nullptr;
}

wxKeyTab::wxKeyTab(const wxKeyTab& other) : wxKeyTab() { *this = other; }

wxKeyTab& wxKeyTab::operator=(const wxKeyTab& other) {
  if (this == &other) return *this;
  RemoveAll();
  m_delay = other.m_delay;
  for (const _wxKeyCommand& e : other.m_entries) m_entries.push_back(e);
  m_cursor = m_entries.end();
  return *this;
}

void wxKeyTab::StopTimer() {
  if (m_timer) m_timer->Stop();
}

void wxKeyTab::ClearEntries() {
  m_candidates.clear();
  m_entries.clear();
  m_cursor = m_entries.end();
}

bool wxKeyTab::AddKeyCommand(const _wxKeyCommand& cmd, bool replace) {
  if (cmd.id == 0) return false;
  for (_wxKeyCommand& e : m_entries) {
    if (!e.SameKeys(cmd)) continue;
    if (!replace) return false;
    e.id = cmd.id;
    return true;
  }
  try {
    m_entries.push_back(cmd);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool wxKeyTab::RemoveKeyCommand(const _wxKeyCommand& pattern) {
  if (pattern.id == 0 && pattern.first.key == 0) return false;
  bool removed = false;
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    const bool idOk = pattern.id == 0 || it->id == pattern.id;
    const bool firstOk = pattern.first.key == 0 || it->first == pattern.first;
    const bool secondOk = pattern.second.key == 0 || it->second == pattern.second;
    if (idOk && firstOk && secondOk) {
      if (!removed) m_candidates.clear();  // they may point at what goes now
      if (m_cursor == it) ++m_cursor;
      it = m_entries.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  return removed;
}

bool wxKeyTab::RemoveKeyCommandExact(const _wxKeyCommand* entry) {
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (&*it != entry) continue;
    if (m_cursor == it) ++m_cursor;
    // A pending chord must not keep pointing at the entry that goes.
    m_candidates.erase(std::remove(m_candidates.begin(), m_candidates.end(), entry),
                       m_candidates.end());
    m_entries.erase(it);
    return true;
  }
  return false;
}

_wxKeyCommand* wxKeyTab::ShortCut(int id, std::vector<_wxKeyCommand*>* all) {
  if (all) all->clear();
  _wxKeyCommand* first = nullptr;
  for (_wxKeyCommand& e : m_entries) {
    if (e.id != id) continue;
    if (!first) first = &e;
    if (!all) break;
    all->push_back(&e);
  }
  return first;
}

_wxKeyCommand* wxKeyTab::ShortCutByKey(const _wxKeyPress* first, const _wxKeyPress* second) {
  if (!first) return nullptr;
  for (_wxKeyCommand& e : m_entries)
    if (e.first == *first && (!second || e.second == *second)) return &e;
  return nullptr;
}

bool wxKeyTab::InitGetTableItems() {
  m_cursor = m_entries.begin();
  return !m_entries.empty();
}

bool wxKeyTab::GetNextTableItem(_wxKeyCommand*& entry) {
  if (m_cursor == m_entries.end()) return false;
  entry = &*m_cursor;
  ++m_cursor;
  return true;
}

size_t wxKeyTab::GetAcceleratorEntries(std::vector<qmAccelEntry>& out) {
  out.clear();
  for (const _wxKeyCommand& e : m_entries) {
    if (e.second.key != 0) continue;
    qmAccelEntry a;
    a.flags = (e.first.alt ? QM_ACCEL_ALT : 0) | (e.first.control ? QM_ACCEL_RAW_CTRL : 0) |
              (e.first.shift ? QM_ACCEL_SHIFT : 0) | (e.first.command ? QM_ACCEL_CMD : 0);
    a.key = e.first.key;
    a.id = e.id;
    out.push_back(a);
  }
  m_cursor = m_entries.end();
  return out.size();
}

void wxKeyTab::SetApplicationTable(wxKeyTab* table) { g_applicationTable = table; }
wxKeyTab* wxKeyTab::ApplicationTable() { return g_applicationTable; }

bool wxKeyTab::FindCurrentAssignment(const wxString& firstKey, const wxString& secondKey) {
  wxString first = firstKey, second = secondKey;
  first.Replace(" ", "");
  second.Replace(" ", "");
  if (first.empty()) return false;
  _wxKeyCommand wanted;
  bool alt, control, shift, command;
  int key;
  if (!wxStringToKey(first.wc_str(), alt, control, shift, command, key)) return false;
  wanted.first = {uint8_t(alt), uint8_t(control), uint8_t(shift), uint8_t(command), key};
  if (wxStringToKey(second.wc_str(), alt, control, shift, command, key))
    wanted.second = {uint8_t(alt), uint8_t(control), uint8_t(shift), uint8_t(command), key};
  const wxKeyTab& table = g_applicationTable ? *g_applicationTable : *this;
  for (const _wxKeyCommand& e : table.m_entries)
    if (e.SameKeys(wanted)) return e.id != 0;
  return false;
}

size_t wxKeyTab::LoadTable(const wxMemoryBuffer& buffer) {
  ClearEntries();
  const size_t count = buffer.GetDataLen() / QM_KEY_RECORD_SIZE;
  const auto* data = static_cast<const unsigned char*>(buffer.GetData());
  if (count < 1 || !data) return 0;
  for (size_t i = 0; i < count; ++i)
    m_entries.push_back(qmKeyCommandFromBytes(data + i * QM_KEY_RECORD_SIZE));
  m_cursor = m_entries.end();
  return m_entries.size();
}

size_t wxKeyTab::SaveTable(wxMemoryBuffer& buffer) {
  const size_t need = m_entries.size() * QM_KEY_RECORD_SIZE;
  if (buffer.GetBufSize() < need) {
    // Keep whatever data the buffer holds; only its storage grows.
    const size_t len = buffer.GetDataLen();
    void* grown = nullptr;
    try {
      grown = buffer.GetWriteBuf(need + 1024);
    } catch (const std::bad_alloc&) {
      grown = nullptr;
    }
    if (!grown) return 0;
    buffer.UngetWriteBuf(len);
  }
  auto* out = static_cast<unsigned char*>(buffer.GetData());
  if (!out && need) return 0;
  size_t i = 0;
  for (const _wxKeyCommand& e : m_entries) qmKeyCommandToBytes(e, out + QM_KEY_RECORD_SIZE * i++);
  return m_entries.size();
}

void wxKeyTab::RemoveAll() {
  StopTimer();
  ClearEntries();
  m_lastKey = _wxKeyPress();
}

void wxKeyTab::SetClock(std::function<int64_t()> clock) {
  m_clock = clock ? std::move(clock) : std::function<int64_t()>(SteadyMillis);
}

bool wxKeyTab::ProcessKey(const qmKeyInput& in, std::shared_ptr<qmKeyCommandTarget> target) {
  if (!in.keyDown || in.fromTextField || in.keyCode == 0) return false;
  if (in.keyCode == QMK_SHIFT || in.keyCode == QMK_ALT || in.keyCode == QMK_COMMAND ||
      in.keyCode == QMK_RAW_CONTROL)
    return false;

  bool expired = false;
  if (m_timer && m_timer->IsRunning())
    m_timer->Stop();
  else
    expired = m_timer && m_timer->expired;

  m_lastKey = {uint8_t(in.alt), uint8_t(in.control), uint8_t(in.shift), uint8_t(in.command),
               in.keyCode};
  if (expired) m_candidates.clear();
  if (!target) return false;

  const int64_t now = m_clock();
  auto runIfEnabled = [&](int id) {
    if (!target->IsCommandEnabled(id)) return false;
    target->RunCommand(id);
    return true;
  };

  // Second key of a pending chord, pressed in the same window within the delay.
  if (target->Identity() == m_chordWindow && !m_candidates.empty() &&
      now - m_chordStart < m_delay) {
    for (_wxKeyCommand* c : m_candidates) {
      if (!qmKeyPressesMatch(c->second, m_lastKey)) continue;
      const int id = c->id;
      m_candidates.clear();
      runIfEnabled(id);
      return true;
    }
  }

  // First key.
  m_candidates.clear();
  int single = 0;
  for (_wxKeyCommand& e : m_entries) {
    if (!qmKeyPressesMatch(e.first, m_lastKey)) continue;
    if (e.second.key != 0)
      m_candidates.push_back(&e);
    else
      single = e.id;
  }
  if (!m_candidates.empty()) {
    if (single != 0) {
      if (!m_timer) m_timer = std::make_unique<wxKeyTimer>();
      m_timer->target = target;
      m_timer->pendingId = single;
      m_timer->expired = false;
      m_timer->StartOnce(m_delay);
    }
    m_chordWindow = target->Identity();
    m_chordStart = now;
    return true;
  }
  if (single == 0) return false;
  return runIfEnabled(single);
}

// ---- Key-map files ------------------------------------------------------------------------

wxString GetKeymapFilename(const wxString& configDir, int keymap) {
  static const wchar_t* const kSuffix[] = {L"_GNOME", L"_KDE", L"_WIN", L"_EMACS"};
  wxString path = configDir;
  path << "Quillmark";
  if (keymap >= 0 && keymap <= 3) path << kSuffix[keymap];
  path << ".qmk";
  return path;
}

bool wxLoadMemBuf(const wchar_t* path, wxMemoryBuffer& buffer) {
  if (!path || !wxFileName::FileExists(path)) return false;
  wxFile file;
  {
    wxLogNull quiet;
    if (!file.Open(path, wxFile::read)) return false;
  }
  const wxFileOffset length = file.Length();
  if (length <= 0) {
    buffer.SetDataLen(0);
    return true;
  }
  const size_t n = static_cast<size_t>(length);
  void* data = buffer.GetWriteBuf(n + 1024);
  if (!data) return false;
  const ssize_t got = file.Read(data, n);
  buffer.UngetWriteBuf(got == wxInvalidOffset || got < 0 ? 0 : static_cast<size_t>(got));
  return got >= 0 && static_cast<size_t>(got) == n;
}

bool wxSaveMemBuf(const wchar_t* path, wxMemoryBuffer& buffer, bool overwrite) {
  if (!path || !*path) return false;
  const wxString target(path);
  struct stat old;
  const bool exists = ::stat(target.fn_str(), &old) == 0;
  if (exists && !overwrite) return false;

  return kor::WriteFileReplacing(target, buffer.GetData(), buffer.GetDataLen());
}

namespace {
std::function<void(wxKeyTab&)>& KeyTableLoadedHook() {
  static std::function<void(wxKeyTab&)> hook;
  return hook;
}

bool KeyTableLoaded(wxKeyTab& table) {
  if (KeyTableLoadedHook()) KeyTableLoadedHook()(table);
  return true;
}
}  // namespace

void SetKeyTableLoadedHook(std::function<void(wxKeyTab& table)> hook) {
  KeyTableLoadedHook() = std::move(hook);
}

bool LoadKeyTable(wxKeyTab* table, bool defaultsOnly, int keymap, const wxString& configDir) {
  if (!table) return false;
  const qmKeyNamesTranslatedOnce keyNames;
  const wxString path = GetKeymapFilename(configDir, keymap);
  if (!defaultsOnly && wxFileName::FileExists(path)) {
    wxMemoryBuffer buffer(1024);
    if (!wxLoadMemBuf(path.wc_str(), buffer)) return false;
    table->LoadTable(buffer);
    return KeyTableLoaded(*table);
  }
  table->RemoveAll();
  // A key map outside 0 to 4 shares the file of key map 4, and so its defaults too.
  const int column = (keymap >= 0 && keymap <= 4) ? keymap : QM_KEYMAP_MAC;
  size_t added = 0;
  int id = 0;
  const wchar_t* text = L"";
  for (int i = 0; wxGetReStrAcc(i, id, text, column); ++i) {
    if (!text || !*text) continue;
    _wxKeyCommand cmd;
    if (!qmKeyCommandFromText(text, id, cmd)) continue;
    if (table->AddKeyCommand(cmd, true)) ++added;
  }
  return added != 0 && KeyTableLoaded(*table);
}

bool SaveKeyTable(wxKeyTab* table, int keymap, const wxString& configDir) {
  const wxString path = GetKeymapFilename(configDir, keymap);
  if (!table) {
    // No table: the key map goes, so that its defaults apply again.
    struct stat st;
    if (::lstat(path.utf8_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(path.utf8_str()) == 0;
  }
  wxMemoryBuffer buffer(1024);
  const size_t count = table->SaveTable(buffer);
  if (count != table->GetCount()) return false;
  buffer.SetDataLen(count * QM_KEY_RECORD_SIZE);
  return wxSaveMemBuf(path.wc_str(), buffer, true);
}
