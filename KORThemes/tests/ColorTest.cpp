// Theme colours, fonts, gradients and colour pairs: text forms, arithmetic and XML elements.
#include <gtest/gtest.h>

#include "ColorBgFg.h"
#include "Font.h"
#include "Gradient.h"
#include "ThemeXml.h"

using korThemes::Color;
using korThemes::ColorBgFg;
using korThemes::ColorBgFgAuto;
using korThemes::Font;
using korThemes::Gradient;

namespace {

// One row holds the text to read, the colour it must give and the text printed back. The printed
// text differs from the input for lower-case, short, overlong or malformed forms.
struct ColorCase {
  const char* text;
  Color expected;
  const char* printed;
};

// The digits after the number sign are read as one hexadecimal number, and its low 24 bits are the
// red, green and blue bytes. So "#12345678" drops the leading 12 and gives 345678, while nine
// digits give white and not their low part 456789.
TEST(ThemeColor, TextFormsParseAndPrint) {
  const ColorCase cases[] = {
      {"#FF8000", Color(255, 128, 0), "#FF8000"},
      {"#ff8000", Color(255, 128, 0), "#FF8000"},
      {"#0A0B0C", Color(10, 11, 12), "#0A0B0C"},
      {"FF8000", Color(0, 0, 0), "#000000"},        // no number sign
      {"", Color(0, 0, 0), "#000000"},
      {"#", Color(0, 0, 0), "#000000"},
      {"#xyz", Color(0, 0, 0), "#000000"},          // no digits
      {"#abc", Color(0, 0x0A, 0xBC), "#000ABC"},     // short forms are not expanded
      {"#12345678", Color(0x34, 0x56, 0x78), "#345678"},
      {"#123456789", Color(255, 255, 255), "#FFFFFF"},  // beyond 32 bits
      {"#  20FF40 trailing", Color(0x20, 0xFF, 0x40), "#20FF40"},
      {"#00FF00zz", Color(0, 255, 0), "#00FF00"},
  };
  for (const auto& c : cases) {
    // The constructor reports no failure. Text without a number sign or digits gives black, which
    // looks the same as a real "#000000".
    Color colour(c.text);
    EXPECT_EQ(colour, c.expected) << c.text;
    EXPECT_EQ(colour.GetString(), c.printed) << c.text;
  }
}

// dataIndex names the place a colour is stored in, so it does not travel with the value. A copy
// starts at 0, assignment changes the channels but keeps the target's number, and equality ignores
// it. The compare table in LookupTest.cpp relies on this to keep its slot numbers through loads
// and copies.
TEST(ThemeColor, SlotNumberStaysWithTheStoragePlace) {
  Color slot(1, 2, 3);
  slot.dataIndex = 17;
  Color copy(slot);
  EXPECT_EQ(copy.dataIndex, 0u);
  EXPECT_EQ(copy, slot);
  Color target(9, 9, 9);
  target.dataIndex = 5;
  target = slot;
  EXPECT_EQ(target.dataIndex, 5u);
  EXPECT_EQ(target, Color(1, 2, 3));
  // Even at strength 0, where the channels are unchanged, the result is a new colour and does not
  // carry slot 17.
  EXPECT_EQ(slot.BlendTo(Color(), 0).dataIndex, 0u);
}

// Scaling clamps each channel: 200 * 1.5 = 300 becomes 255, and negative products become 0.
// Fractions are cut, so 255 * 0.5 = 127.5 becomes 127.
TEST(ThemeColor, ScaleBlendAndLightness) {
  Color c(200, 100, 0);
  c *= 1.5f;
  EXPECT_EQ(c, Color(255, 150, 0));
  Color d(200, 100, 50);
  d *= -1.0f;
  EXPECT_EQ(d, Color(0, 0, 0));
  Color e(3, 1, 255);
  e *= 0.5f;  // truncation toward zero
  EXPECT_EQ(e, Color(1, 0, 127));

  // The second argument is the weight of the other colour out of 255. Going from white to black at
  // 192 leaves 255 - 192 = 63. The weights 0 and 255 must give the two end colours exactly, with
  // no rounding loss.
  EXPECT_EQ(Color(0, 0, 0).BlendTo(Color(255, 255, 255), 192), Color(192, 192, 192));
  EXPECT_EQ(Color(255, 255, 255).BlendTo(Color(0, 0, 0), 192), Color(63, 63, 63));
  EXPECT_EQ(Color(10, 20, 30).BlendTo(Color(200, 200, 200), 0), Color(10, 20, 30));
  EXPECT_EQ(Color(10, 20, 30).BlendTo(Color(200, 201, 202), 255), Color(200, 201, 202));
  // Lightness is a percentage taken from the largest channel: 51 of 255 is 20, whatever the
  // smaller channels hold.
  EXPECT_FLOAT_EQ(Color(0, 255, 10).GetLightness(), 100.0f);
  EXPECT_FLOAT_EQ(Color(0, 51, 10).GetLightness(), 20.0f);
}

TEST(ThemeGradient, AverageAndBlend) {
  // Each channel is averaged on its own and rounded down: (10 + 11) / 2 gives 10 and (255 + 254) /
  // 2 gives 254. The sum 509 does not fit in a byte, so it must be formed in a wider type.
  EXPECT_EQ(Gradient(Color(10, 20, 255), Color(11, 21, 254)).Average(), Color(10, 20, 254));
  EXPECT_EQ(Gradient(Color(128, 128, 128), Color(192, 192, 192)).Average(), Color(160, 160, 160));
  const Gradient g(Color(10, 20, 30), Color(40, 50, 60));
  // Both ends are blended towards the same colour, so full strength gives a flat gradient.
  EXPECT_EQ(g.BlendTo(Color(1, 2, 3), 0), g);
  EXPECT_EQ(g.BlendTo(Color(1, 2, 3), 255), Gradient(Color(1, 2, 3), Color(1, 2, 3)));
  EXPECT_EQ(Gradient(), Gradient(Color(0, 0, 0), Color(0, 0, 0)));
}

// A font counts as set when it has both a face and a size other than 0. The style flags play no
// part in that, but they do count in equality.
TEST(ThemeFont, EmptinessAndEquality) {
  Font f;
  EXPECT_TRUE(!f);
  f.face = "Menlo";
  EXPECT_TRUE(!f) << "size 0 is empty";
  f.size = 12;
  EXPECT_TRUE(static_cast<bool>(f));
  Font g;
  g.size = 12;
  EXPECT_TRUE(!g) << "empty face is empty";
  Font h = f;
  EXPECT_EQ(h, f);
  h.underline = true;
  EXPECT_NE(h, f);
}

// Parses a fragment and returns its root element; the document is kept alive by the fixture.
class XmlFragment : public ::testing::Test {
 protected:
  // The returned node belongs to its document and stays valid until the fixture is destroyed. Text
  // that cannot be parsed gives a null node.
  xmlNode* Parse(const std::string& xml) {
    docs_.push_back(korThemes::Str2Xml(xml));
    return docs_.back() ? xmlDocGetRootElement(docs_.back()) : nullptr;
  }
  // Freeing a document also frees the nodes a test has added to it. xmlFreeDoc ignores null, so
  // failed parses need no check.
  ~XmlFragment() override {
    for (xmlDoc* d : docs_) xmlFreeDoc(d);
  }
  // Owns the documents. The newest is last, which the round-trip test uses to print the one it has
  // just changed.
  std::vector<xmlDoc*> docs_;
};

// The element must be a Font, and its category must match if it has one. Only the exact word
// "true" sets a flag. Sizes 1 to 199 are kept and anything outside becomes 0, so such an element
// is accepted yet leaves an empty font. Of "14pt" the leading number 14 is used.
TEST_F(XmlFragment, FontElementRules) {
  struct Case {
    const char* xml;
    bool accepted;
    const char* face;
    bool bold, italic, underline;
    int size;
  };
  const Case cases[] = {
      {"<Font Category='Dockable Windows' Face='Menlo' Bold='true' Size='12'/>", true, "Menlo", true, false, false, 12},
      {"<Font Face='Menlo' Italic='true' Underline='true' Size='199'/>", true, "Menlo", false, true, true, 199},
      {"<Font Category='Dockable Windows' Face='Menlo' Bold='TRUE' Size='200'/>", true, "Menlo", false, false, false, 0},
      {"<Font Category='Dockable Windows' Face='Menlo' Size='0'/>", true, "Menlo", false, false, false, 0},
      {"<Font Category='Dockable Windows' Face='Menlo' Size='-3'/>", true, "Menlo", false, false, false, 0},
      {"<Font Category='Dockable Windows' Face='Menlo' Size='14pt'/>", true, "Menlo", false, false, false, 14},
      {"<Font Category='Other' Face='Menlo' Size='12'/>", false, "Kept", true, true, true, 9},
      {"<Color Category='Dockable Windows' Face='Menlo' Size='12'/>", false, "Kept", true, true, true, 9},
  };
  for (const auto& c : cases) {
    Font f;
    // The font starts with values unlike the defaults. This shows that a refused element changes
    // nothing, and that an accepted one clears the flags it does not mention.
    f.face = "Kept";
    f.bold = f.italic = f.underline = true;
    f.size = 9;
    EXPECT_EQ(f.ParseFromXML(Parse(c.xml), "Dockable Windows"), c.accepted) << c.xml;
    EXPECT_EQ(f.face, c.face) << c.xml;
    EXPECT_EQ(f.bold, c.bold) << c.xml;
    EXPECT_EQ(f.italic, c.italic) << c.xml;
    EXPECT_EQ(f.underline, c.underline) << c.xml;
    EXPECT_EQ(f.size, c.size) << c.xml;
  }
}

// A missing colour reads as black and a missing Auto as true, but an Auto that is present with any
// text other than "true" is false, even when empty. An element of another name gives an empty
// category and the default pair.
TEST_F(XmlFragment, ColorPairReading) {
  struct Case {
    const char* xml;
    const char* category;
    // Background comes first, in the order of the pair constructors, although the XML writes
    // Foreground first. Both are colours, so a swap would still compile.
    Color background, foreground;
    bool autoFlag;
  };
  const Case cases[] = {
      {"<ColorPair Category='Strings' Foreground='#FFFFB0' Background='#FFFFFF' Auto='true'/>", "Strings",
       Color(255, 255, 255), Color(255, 255, 176), true},
      {"<ColorPair Category='Strings' Background='#102030'/>", "Strings", Color(16, 32, 48), Color(), true},
      {"<ColorPair Foreground='#102030'/>", "", Color(), Color(16, 32, 48), true},
      {"<ColorPair Category='X' Auto='TRUE'/>", "X", Color(), Color(), false},
      {"<ColorPair Category='X' Auto='1'/>", "X", Color(), Color(), false},
      {"<ColorPair Category='X' Auto=''/>", "X", Color(), Color(), false},
      {"<Color Category='Strings' Foreground='#FFFFFF' Background='#FFFFFF'/>", "", Color(), Color(), true},
  };
  for (const auto& c : cases) {
    xmlNode* node = Parse(c.xml);
    auto plain = ColorBgFg::ParseFromXML(node);
    auto withFlag = ColorBgFgAuto::ParseFromXML(node);
    EXPECT_EQ(plain.first, c.category) << c.xml;
    EXPECT_EQ(plain.second, ColorBgFg(c.background, c.foreground)) << c.xml;
    EXPECT_EQ(withFlag.first, c.category) << c.xml;
    EXPECT_EQ(withFlag.second, ColorBgFgAuto(c.background, c.foreground, c.autoFlag)) << c.xml;
  }
}

TEST_F(XmlFragment, ColorPairRoundTripKeepsTheFlag) {
  xmlNode* root = Parse("<r/>");
  const ColorBgFgAuto pair(Color(255, 255, 255), Color(255, 255, 176), false);
  // The new element is added under root, so it can be read back directly and also appears when the
  // whole document is printed.
  xmlNode* written = pair.ParseToXML(root, "Strings");
  auto read = ColorBgFgAuto::ParseFromXML(written);
  EXPECT_EQ(read.first, "Strings");
  EXPECT_EQ(read.second, pair);
  EXPECT_NE(read.second, ColorBgFgAuto(pair.background, pair.foreground, true));
  // A plain pair never looks at the flag.
  EXPECT_EQ(static_cast<const ColorBgFg&>(read.second), ColorBgFg(pair.background, pair.foreground));
  // The attribute order is part of the written form. The built-in theme files are compared with
  // such output character for character.
  EXPECT_EQ(korThemes::Xml2Str(docs_.back()).find("<ColorPair Category=\"Strings\" Foreground=\"#FFFFB0\" "
                                                 "Background=\"#FFFFFF\" Auto=\"false\"/>") != std::string::npos,
            true);
}

}  // namespace
