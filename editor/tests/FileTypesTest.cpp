// File types: the configuration text round trip, parsing of short, long and damaged texts,
// lookups by extension list and by a file's extension, and the list operations.
#include <gtest/gtest.h>

#include <array>

#include "FileTypes.h"

namespace {

const char* const kDefaultLine =
    "Default::0:2:2:0:Menlo:13:90:76:0:80:0:0:0;14;70;90;90;0;Menlo;0:0;14;70;90;90;0;Menlo;0";

qmFileTypeProvider Provider(std::initializer_list<const char*> texts) {
  wxArrayString a;
  for (auto t : texts) a.push_back(t);
  return qmFileTypeProvider(a);
}

qmFileType Type(const char* extensions) {
  qmFileType t;
  t.extensions = extensions;
  return t;
}

}  // namespace

TEST(FileTypeText, DefaultLineRoundTripsByteExact) {
  qmFileTypeProvider p = Provider({kDefaultLine});
  ASSERT_EQ(p.GetCount(), 1u);
  qmFileType t;
  ASSERT_TRUE(p.GetAt(t, 0));
  EXPECT_EQ(t.extensions, "Default");
  EXPECT_EQ(t.fontFace, "Menlo");
  EXPECT_EQ(t.pointSize, 13);
  EXPECT_EQ(t.weight, 90);
  EXPECT_EQ(t.family, 76);
  ASSERT_TRUE(t.hexFont.ok);
  EXPECT_EQ(t.hexFont.pointSize, 14);
  EXPECT_EQ(t.hexFont.family, 70);
  EXPECT_EQ(t.hexFont.faceName, "Menlo");
  wxArrayString out;
  out.push_back("kept");
  p.GetArrayString(out);
  ASSERT_EQ(out.size(), 2u);  // appended, not cleared
  EXPECT_EQ(out[1], kDefaultLine);
}

TEST(FileTypeText, DefaultsAndFieldForms) {
  EXPECT_EQ(qmFileTypeText().ToString(), "::0:2:2:0:Menlo:13:90:76:0:80:0:0::");
  EXPECT_EQ(qmFileType().ToString(), "::0:2:2:0:Menlo:13:90:76:0:80:0:0::");

  qmFileType t;
  t.extensions = "c cpp h";
  t.autoCompleteFile = wxString::FromUTF8("/home/u/w\xC3\xB6rds:1.txt");  // a colon inside the path
  t.useSpaces = true;
  t.tabStops = "4,8";
  t.indentSpaces = -1;  // negative numbers stay negative
  t.spare2 = true;
  t.columnFont = qmFontDescription::FromText("0;11;76;93;92;1;DejaVu Sans Mono;0");
  const wxString text = t.ToString();
  EXPECT_EQ(text,
            "c cpp h:2F686F6D652F752F77C3B67264733A312E747874:1:4,8:-1:0:Menlo:13:90:76:0:80:0:1::"
            "0;11;76;93;92;1;DejaVu Sans Mono;0");
  qmFileType back;
  qmFileTypeProvider::ParseString(text, back);
  EXPECT_EQ(back.autoCompleteFile, t.autoCompleteFile);
  EXPECT_EQ(back.indentSpaces, -1);
  EXPECT_TRUE(back.spare2);
  EXPECT_FALSE(back.spare1);
  EXPECT_FALSE(back.hexFont.ok);  // empty field: no font
  EXPECT_EQ(back.columnFont, t.columnFont);
  EXPECT_EQ(back.ToString(), text);

  // The text record holds the plain path; only its configuration text is hex.
  const qmFileTypeText asText(t);
  EXPECT_EQ(asText[qmFileTypeText::AutoCompleteFile], t.autoCompleteFile);
  EXPECT_EQ(asText[qmFileTypeText::IndentSpaces], "-1");
  EXPECT_EQ(qmFileType(asText).ToString(), text);
}

TEST(FileTypeText, ShortLongAndDamagedTexts) {
  const struct { const char* text; const char* rewritten; } cases[] = {
      {"txt", "txt::0:2:2:0:Menlo:13:90:76:0:80:0:0::"},  // only an extension list
      {"a::1:8:8:1:Mono:10:92:75:1:72:1:1:::x:y", "a::1:8:8:1:Mono:10:92:75:1:72:1:1::"},  // 18 pieces
      {"a::x:2:abc:0:Menlo:99999999999:90:76:0:80:0:0::", "a::0:2:2:0:Menlo:13:90:76:0:80:0:0::"},
      {"a::0:2:2:0:Menlo:13:90:76:0:80:0:0:garbage:0;x;1", "a::0:2:2:0:Menlo:13:90:76:0:80:0:0::"},
      {"", "::0:2:2:0:Menlo:13:90:76:0:80:0:0::"},
      {"a:ZZ", "a::0:2:2:0:Menlo:13:90:76:0:80:0:0::"},  // bad hex: empty path
  };
  for (const auto& c : cases) {
    qmFileType t;
    t.pointSize = 55;  // parsing starts from a default record, not from the caller's
    qmFileTypeProvider::ParseString(c.text, t);
    EXPECT_EQ(t.ToString(), c.rewritten) << c.text;
  }
}

TEST(FileTypeProvider, Match) {
  const qmFileTypeProvider empty;
  EXPECT_EQ(empty.Match("c"), -1);
  EXPECT_TRUE(empty.GetExtensionsArray().empty());

  const qmFileTypeProvider p = Provider({"txt", "c cpp\th", "h hpp", "Default", "xml\r\nhtml"});
  const struct { const char* ext; int index; } cases[] = {
      {"CPP", 1}, {"h", 1},  // the first type listing it wins
      {"hpp", 2}, {"cc", 3}, {"xyz", 3}, {"html", 4}, {"", 3}, {"c cpp", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(p.Match(c.ext), c.index) << c.ext;

  EXPECT_EQ(Provider({"txt", "default"}).Match("xyz"), -1);  // the fallback is exact
  const qmFileTypeProvider both = Provider({"Default txt", "Default"});
  EXPECT_EQ(both.Match("txt"), 0);
  EXPECT_EQ(both.Match("DEFAULT"), 0);
  EXPECT_EQ(both.Match("zzz"), 1);
}

TEST(FileTypeProvider, ListOperations) {
  qmFileTypeProvider p = Provider({"a", "b", "c  cpp"});
  p.Insert(Type("new"), 2);
  EXPECT_EQ(p.GetExtensionsArray(), wxArrayString(4, std::array<wxString, 4>{"new", "a", "b", "c  cpp"}.data()));
  EXPECT_FALSE(p.Remove("c cpp"));  // exact text only
  EXPECT_TRUE(p.Remove("c  cpp"));
  EXPECT_FALSE(p.RemoveAt(3));
  EXPECT_TRUE(p.RemoveAt(0));
  EXPECT_EQ(p.Find("b"), 1);
  EXPECT_EQ(p.Find("B"), -1);

  qmFileType t = Type("untouched");
  EXPECT_FALSE(p.GetAt(t, 2));
  EXPECT_EQ(t.extensions, "untouched");
  EXPECT_FALSE(p.Get(t, "zzz"));
  EXPECT_EQ(t.extensions, "untouched");
  qmFileTypeText text;
  ASSERT_TRUE(p.Get(text, "b"));
  text[qmFileTypeText::Extensions] = "b bb";
  text[qmFileTypeText::WrapColumn] = "120";
  EXPECT_TRUE(p.Replace(text, "b"));
  EXPECT_FALSE(p.Replace(text, "b"));  // the extension list was replaced too
  ASSERT_TRUE(p.Get(t, "b bb"));
  EXPECT_EQ(t.wrapColumn, 120);
  EXPECT_FALSE(p.ReplaceAt(Type("x"), 2));
  EXPECT_TRUE(p.ReplaceAt(Type("x"), 0));
  EXPECT_EQ(p.GetExtensionsArray(), wxArrayString(2, std::array<wxString, 2>{"x", "b bb"}.data()));

  qmFileTypeProvider copy = p;
  copy.Add(Type("more"));
  EXPECT_EQ(p.GetCount(), 2u);
  EXPECT_EQ(copy.GetCount(), 3u);
  copy.Swap(p);
  EXPECT_EQ(p.GetCount(), 3u);
  p = copy;
  EXPECT_EQ(p.GetCount(), 2u);
}

TEST(FileTypeProvider, WritingBackKeepsTheStoredTextOfEveryUnchangedType) {
  // A short text, a damaged one, one with a leading-zero number, and a well-formed one.
  const wxArrayString stored = [] {
    wxArrayString a;
    for (const char* t : {"txt", "a::x:2:abc:0:Menlo:99999999999:90:76:0:80:0:0::", "b::0:2:02:0:Menlo:13:90:76:0:80:0:0::",
                          kDefaultLine})
      a.push_back(t);
    return a;
  }();
  qmFileTypeProvider p(stored);
  wxArrayString out;
  p.GetArrayString(out, stored);
  EXPECT_EQ(out, stored);

  // A changed type is written in full; reordered and removed types do not disturb the others,
  // and appending does not clear what the array already holds.
  qmFileType changed;
  ASSERT_TRUE(p.Get(changed, "a"));
  changed.tabStops = "4";
  ASSERT_TRUE(p.Replace(changed, "a"));
  ASSERT_TRUE(p.Remove("txt"));
  qmFileType moved;
  ASSERT_TRUE(p.Get(moved, "Default"));
  p.Remove("Default");
  p.Insert(moved, 0);
  p.Add(Type("new"));
  wxArrayString out2(1, std::array<wxString, 1>{"kept"}.data());
  p.GetArrayString(out2, stored);
  ASSERT_EQ(out2.size(), 5u);
  EXPECT_EQ(out2[0], "kept");
  EXPECT_EQ(out2[1], kDefaultLine);
  EXPECT_EQ(out2[2], "a::0:4:2:0:Menlo:13:90:76:0:80:0:0::");
  EXPECT_EQ(out2[3], "b::0:2:02:0:Menlo:13:90:76:0:80:0:0::");
  EXPECT_EQ(out2[4], Type("new").ToString());

  // Two types that read alike take one stored text each.
  const wxArrayString twice(2, std::array<wxString, 2>{"d::0:2:2:0:Menlo:13:90:76:0:80:0:0::", "d"}.data());
  wxArrayString out3;
  qmFileTypeProvider(twice).GetArrayString(out3, twice);
  EXPECT_EQ(out3, twice);
}

TEST(FileTypeProvider, TextFontIsTheFontOfTheTextFields) {
  qmFileType t;
  t.fontFace = "DejaVu Sans Mono";
  t.pointSize = 11;
  t.weight = qmFontDescription::kWeightBold;
  t.family = qmFontDescription::kFamilyDefault;
  const qmFontDescription d = t.TextFont();
  EXPECT_TRUE(d.ok);
  EXPECT_EQ(d.faceName, "DejaVu Sans Mono");
  EXPECT_EQ(d.pointSize, 11);
  EXPECT_EQ(d.weight, qmFontDescription::kWeightBold);
  EXPECT_EQ(d.family, qmFontDescription::kFamilyDefault);
  EXPECT_EQ(d.style, qmFontDescription::kStyleNormal);
  EXPECT_FALSE(d.underlined);

  qmFontDescription italic = d;
  italic.faceName = "Liberation Mono";
  italic.pointSize = 15;
  italic.style = qmFontDescription::kStyleItalic;
  italic.underlined = true;
  qmFileType other;
  other.SetTextFont(italic);
  EXPECT_EQ(other.TextFont(), (qmFontDescription{true, 15, qmFontDescription::kFamilyDefault,
                                                  qmFontDescription::kStyleNormal, qmFontDescription::kWeightBold,
                                                  false, "Liberation Mono", 0}));
}
