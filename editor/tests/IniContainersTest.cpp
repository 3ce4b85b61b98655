// The containers under the INI classes: growth of qmArray, node blocks of qmList, and the
// case-blind ordered map with its hash index.
#include <gtest/gtest.h>

#include <string>

#include "qmArray.h"
#include "qmList.h"
#include "wxIniMap.h"

TEST(QmArray, GrowsByAnEighthBoundedOrByTheGivenStep) {
  struct Case {
    int size, growBy, expectedCapacity;
  } cases[] = {
      {10, 0, 14},        // below 32: 4 more
      {100, 0, 112},      // an eighth
      {10000, 0, 11024},  // at most 1024
      {100, 50, 150},     // a fixed step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    qmArray<int, int> a;
    a.SetSize(c.size, c.growBy);
    ASSERT_EQ(a.GetAllocSize(), std::max(c.size, c.growBy));
    a.Add(7);
    EXPECT_EQ(a.GetSize(), c.size + 1);
    EXPECT_EQ(a.GetAllocSize(), c.expectedCapacity);
    EXPECT_EQ(a[c.size], 7);
    EXPECT_EQ(a[0], 0);  // zero-filled
  }
}

TEST(QmArray, SetSizeKeepsElementsAndFillsNewOnes) {
  qmArray<wxString, const wxString&> a;
  a.SetSize(-1);
  EXPECT_EQ(a.GetSize(), 0);
  a.Add("one");
  a.Add("two");
  a.Add("three");
  a.SetSize(1);
  EXPECT_EQ(a.GetSize(), 1);
  a.SetSize(3, -1);  // within the capacity: fresh empty texts, not the old ones
  EXPECT_EQ(a[0], "one");
  EXPECT_TRUE(a[1].empty());
  EXPECT_TRUE(a[2].empty());
  for (int i = 0; i < 100; ++i) a.Add(wxString::Format("%d", i));
  EXPECT_EQ(a[0], "one");
  EXPECT_EQ(a[102], "99");
  a.RemoveAt(0);
  EXPECT_EQ(a[0], "");
  EXPECT_EQ(a.GetSize(), 102);
  a.SetSize(0);
  EXPECT_EQ(a.GetAllocSize(), 0);
  EXPECT_EQ(a.GetData(), nullptr);
}

TEST(QmList, KeepsOrderAcrossBlocksAndReusesNodes) {
  qmList<wxString, const wchar_t*> list;
  std::vector<qmList<wxString, const wchar_t*>::Node*> nodes;
  for (int i = 0; i < 25; ++i) nodes.push_back(list.AddTail(wxString::Format("%d", i).wc_str()));
  EXPECT_EQ(list.GetCount(), 25);
  for (int i = 0; i < 25; i += 2) list.RemoveAt(nodes[i]);
  std::string seen;
  for (auto* n = list.GetHead(); n; n = n->next) seen += n->data.ToStdString() + ",";
  EXPECT_EQ(seen, "1,3,5,7,9,11,13,15,17,19,21,23,");
  EXPECT_EQ(list.GetTail()->data, "23");
  EXPECT_EQ(list.GetHead()->prev, nullptr);
  EXPECT_NE(list.Find(L"13"), nullptr);
  EXPECT_EQ(list.Find(L"12"), nullptr);
  // A freed node is used again.
  auto* reused = list.AddTail(L"x");
  EXPECT_NE(std::find(nodes.begin(), nodes.end(), reused), nodes.end());
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetHead(), nullptr);
  list.AddTail(L"again");
  EXPECT_EQ(list.GetHead()->data, "again");
}

TEST(WxIniMap, KeysMatchWithoutCaseAndKeepTheirFirstSpelling) {
  wxIniMap<wxString, const wchar_t*> map;
  map["Name"] = "first";
  map["NAME"] = "second";
  EXPECT_EQ(map.GetCount(), 1);
  EXPECT_EQ(map.GetStartPosition()->data.key, "Name");
  wxString value;
  ASSERT_TRUE(map.Lookup("name", value));
  EXPECT_EQ(value, "second");
  EXPECT_FALSE(map.Lookup("other"));
  EXPECT_TRUE(map["other"].empty());  // appended with an empty value
  EXPECT_EQ(map.GetCount(), 2);
  EXPECT_TRUE(map.RemoveKey("OTHER"));
  EXPECT_FALSE(map.RemoveKey("other"));
}

TEST(WxIniMap, RenamesInPlaceAndTheFirstOfTwoEqualKeysIsFound) {
  wxIniMap<wxString, const wchar_t*> map;
  map.Append("a", L"1");
  map.Append("b", L"2");
  map.Append("c", L"3");
  EXPECT_TRUE(map.RenameKey("B", "c"));  // no test for an existing key
  EXPECT_FALSE(map.RenameKey("b", "x"));
  std::string order;
  for (auto* n = map.GetStartPosition(); n; n = n->next) order += n->data.key.ToStdString() + n->data.value.ToStdString();
  EXPECT_EQ(order, "a1c2c3");
  wxString value;
  map.Lookup("c", value);
  EXPECT_EQ(value, "2");
  EXPECT_TRUE(map.RemoveKey("c"));  // the first goes; the second is found now
  map.Lookup("C", value);
  EXPECT_EQ(value, "3");
  EXPECT_EQ(map.GetCount(), 2);
}

TEST(WxIniMap, LookupStaysFastOnLargeMaps) {
  wxIniMap<wxString, const wchar_t*> map;
  const int n = 50000;
  for (int i = 0; i < n; ++i) map[wxString::Format("Key%d", i)] = wxString::Format("%d", i);
  // A linear scan per lookup would take minutes here.
  for (int i = 0; i < n; ++i) {
    wxString value;
    ASSERT_TRUE(map.Lookup(wxString::Format("KEY%d", i), value));
    ASSERT_EQ(value, wxString::Format("%d", i));
  }
}
