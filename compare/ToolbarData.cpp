// Toolbar entries and toolbars.
#include "ToolbarData.h"

#include <cstdlib>
#include <utility>

#include "korHelpers.h"
#include "twCmdImageTable.h"
#include "twDefaultToolbars.h"

void CToolbarItem::Initialize() {
  m_strText = m_Command.label;
  const size_t amp = m_strText.find('&');
  if (amp != wxString::npos) m_strText.erase(amp, 1);
  if (m_strText == kSeparatorName) m_bSeparator = true;
  m_nCommandId = std::atoi(m_Command.id.utf8_string().c_str());
  const int n = std::atoi(m_Command.bitmap.utf8_string().c_str());
  m_nImageIndex = n;
  if (n != 0 && !m_bSeparator)
    m_nImageIndex = static_cast<int64_t>(wxCmd2ImgList(n));
  else
    m_bNoImage = true;
}

CToolbarItem CToolbarItem::Separator() {
  CToolbarItem item;
  item.m_bSeparator = true;
  item.m_strText = kSeparatorName;
  return item;
}

CToolbar::CToolbar() : m_strGUID(kor::GenerateUUID()) {}

bool CToolbar::MoveItemUp(unsigned int index) {
  if (m_Items.size() < 2 || index < 1 || index > m_Items.size() - 1) return false;
  std::swap(m_Items[index - 1], m_Items[index]);
  return true;
}

bool CToolbar::MoveItemDown(unsigned int index) {
  if (m_Items.size() < 2 || index > m_Items.size() - 2) return false;
  std::swap(m_Items[index], m_Items[index + 1]);
  return true;
}

bool CToolbar::MoveItemUp(wxString text) {
  if (m_Items.size() < 2) return false;
  for (size_t i = 0; i < m_Items.size(); ++i)
    if (m_Items[i].m_strText == text) return MoveItemUp(static_cast<unsigned>(i));
  return false;
}

bool CToolbar::MoveItemDown(wxString text) {
  if (m_Items.size() < 2) return false;
  for (size_t i = 0; i < m_Items.size(); ++i)
    if (m_Items[i].m_strText == text) return MoveItemDown(static_cast<unsigned>(i));
  return false;
}

bool CToolbar::AddItem(CToolbarItem item, unsigned int position) {
  if (position >= m_Items.size())
    m_Items.push_back(std::move(item));
  else
    m_Items.insert(m_Items.begin() + position, std::move(item));
  return true;
}

bool CToolbar::RemoveItem(unsigned int position) {
  if (m_Items.empty()) return true;
  if (position >= m_Items.size()) return false;
  m_Items.erase(m_Items.begin() + position);
  return true;
}

int CToolbar::FindItem(CToolbarItem item) const {
  for (size_t i = 0; i < m_Items.size(); ++i)
    if (m_Items[i].m_nCommandId == item.m_nCommandId) return static_cast<int>(i);
  return -1;
}

CToolbarMap::iterator CToolbar::FindTBDataItem(CToolbarMap& map, const wxString& name) {
  for (auto it = map.begin(); it != map.end(); ++it)
    if (it->second.m_strName == name) return it;
  return map.end();
}

void AddToolbarToMap(CToolbarMap& map, const CToolbar& toolbar) {
  int key = static_cast<int>(map.size());
  // Keys are 0, 1, 2... ; should a gap have left the count in use, go past the last key.
  if (map.count(key)) key = map.rbegin()->first + 1;
  map[key] = toolbar;
}
