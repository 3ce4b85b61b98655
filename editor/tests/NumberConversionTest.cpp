// The number converter's reading of a text: the notation it is written in, the notations it
// reads in, the value in each written form and the range message; and the number text the view
// takes from the selected word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qmNumberConversion.h"

namespace {

using Forms = std::vector<std::wstring>;

// The forms of the read value in the notation of `output`.
Forms FormsIn(qmNumberConversion state, int output) {
  state.outputType = output;
  state.UpdateOut();
  return state.forms;
}

std::string Enabled(const qmNumberConversion& s) {
  std::string e;
  for (bool b : s.inputEnabled) e += b ? '1' : '0';
  return e;
}

int Checked(const bool (&checked)[4]) {
  for (int i = 0; i < 4; ++i)
    if (checked[i]) return i;
  return -1;
}

}  // namespace

TEST(NumberConversion, ReadsTheTextInItsNotation) {
  const std::wstring ones64(64, L'1');
  const std::wstring ones65(65, L'1');
  const std::wstring sevens = L"1" + std::wstring(21, L'7');
  struct Case {
    const char* name;
    std::wstring input;
    int numty;             // GetNumty
    std::wstring bare;     // the text after marker removal
    int checked;           // the input button checked (-1: none)
    const char* enabled;   // binary, octal, decimal, hexadecimal buttons
    std::wstring decimal;  // the decimal form
    bool outOfRange;
  };
  const Case cases[] = {
      {"0x marker", L"0x1F", 16, L"1F", 3, "0001", L"31", false},
      {"$ marker", L"$1F", 16, L"1F", 3, "0001", L"31", false},
      {"h suffix", L"1Fh", 16, L"1F", 3, "0001", L"31", false},
      {"H suffix", L"1fH", 16, L"1f", 3, "0001", L"31", false},
      {"binary with its suffix", L"1010b", 2, L"1010b", 0, "1001", L"10", false},
      {"a b inside is a hex digit", L"1b1", 16, L"1b1", 3, "0001", L"433", false},
      {"a leading zero is octal", L"017", 8, L"017", 1, "0111", L"15", false},
      {"decimal", L"17", 10, L"17", 2, "0111", L"17", false},
      {"ones and zeros are binary", L"101", 2, L"101", 0, "1111", L"5", false},
      {"zero", L"0", 2, L"0", 0, "1111", L"0", false},
      {"a point: no decimal reading, hex reads what is before it", L"12.5", 10, L"12.5", -1, "0001", L"0", false},
      {"sixty-four ones", ones64, 2, ones64, 0, "1000", L"18446744073709551615", false},
      {"sixty-five ones", ones65, 2, ones65, -1, "0000", L"0", true},
      {"sixteen F digits", L"FFFFFFFFFFFFFFFF", 16, L"FFFFFFFFFFFFFFFF", 3, "0001", L"18446744073709551615",
       false},
      {"seventeen hex digits", L"FFFFFFFFFFFFFFFFF", 16, L"FFFFFFFFFFFFFFFFF", -1, "0000", L"0", true},
      {"twenty digits led by 1 that do not fit", L"19999999999999999999", 10, L"19999999999999999999", -1,
       "0000", L"0", false},
      {"2^64 does not read as decimal", L"18446744073709551616", 10, L"18446744073709551616", -1, "0000", L"0",
       false},
      {"2^64-1 reads as decimal", L"18446744073709551615", 10, L"18446744073709551615", 2, "0010",
       L"18446744073709551615", false},
      {"twenty digits led by 9", L"99999999999999999999", 10, L"99999999999999999999", -1, "0000", L"0", true},
      {"one kind of marker only", L"0x12h", 16, L"12h", 3, "0001", L"18", false},
      {"a marker inside", L"1$2", 16, L"12", 3, "0111", L"18", false},
      {"a sign reads in no notation of its own", L"-42", 10, L"-42", -1, "0001", L"0", false},
      {"not a number", L"qq", 10, L"qq", -1, "0000", L"0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring bare = c.input;
    EXPECT_EQ(qmNumberConversion::GetNumty(bare), c.numty);
    EXPECT_EQ(bare, c.bare);
    qmNumberConversion state(c.input);
    state.InputChanged(c.input, L"");
    EXPECT_EQ(Checked(state.inputChecked), c.checked);
    EXPECT_EQ(Enabled(state), c.enabled);
    EXPECT_EQ(Checked(state.outputChecked), qmNumberConversion::kBinary);
    EXPECT_EQ(FormsIn(state, qmNumberConversion::kDecimal), Forms{c.decimal});
    EXPECT_EQ(state.message, c.outOfRange ? L"Out of range" : L"");
  }
  // The written forms of one value in each notation, in list order.
  qmNumberConversion hex;
  hex.InputChanged(L"0x1F", L"");
  EXPECT_EQ(hex.forms, (Forms{L"11111", L"11111b"}));
  EXPECT_EQ(hex.resultText, L"11111");
  EXPECT_EQ(hex.outputField, L"11111");
  EXPECT_EQ(FormsIn(hex, qmNumberConversion::kOctal), Forms{L"37"});
  EXPECT_EQ(FormsIn(hex, qmNumberConversion::kHexadecimal), (Forms{L"1F", L"0x1F", L"01Fh", L"$1F"}));
  qmNumberConversion big;
  big.InputChanged(L"FFFFFFFFFFFFFFFF", L"");
  EXPECT_EQ(FormsIn(big, qmNumberConversion::kOctal), Forms{sevens});
  qmNumberConversion zero;
  zero.InputChanged(L"0", L"");
  EXPECT_EQ(FormsIn(zero, qmNumberConversion::kHexadecimal), (Forms{L"0", L"0x0", L"00h", L"$0"}));
}

TEST(NumberConversion, TheSameTextReadInAnotherNotation) {
  qmNumberConversion state;
  state.InputChanged(L"101", L"");
  const std::pair<int, const wchar_t*> readings[] = {
      {qmNumberConversion::kBinary, L"5"},
      {qmNumberConversion::kOctal, L"65"},
      {qmNumberConversion::kDecimal, L"101"},
      {qmNumberConversion::kHexadecimal, L"257"},
  };
  for (const auto& r : readings) {
    state.inputType = r.first;
    EXPECT_EQ(FormsIn(state, qmNumberConversion::kDecimal), Forms{r.second}) << r.first;
  }
}

TEST(NumberConversion, EmptyTextsChangeNothing) {
  qmNumberConversion state;
  state.InputChanged(L"0x1F", L"");
  const Forms before = state.forms;
  // Empty, empty after marker removal, empty after trimming.
  for (const wchar_t* text : {L"", L"0x", L" $ "}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
    state.InputChanged(text, state.outputField);
    EXPECT_EQ(state.forms, before);
    EXPECT_EQ(state.inputEnabled[qmNumberConversion::kHexadecimal], true);
  }
  EXPECT_EQ(Enabled(state), "0001");  // the trimmed text read in none of the first three
}

TEST(NumberConversion, TakesTheSelectedFormOrTheFirst) {
  qmNumberConversion state;
  state.outputType = qmNumberConversion::kHexadecimal;
  state.InputChanged(L"31", L"");
  state.selectedForm = 3;
  state.TakeForm();
  EXPECT_EQ(state.resultText, L"$1F");
  state.selectedForm = -1;
  state.TakeForm();
  EXPECT_EQ(state.resultText, L"1F");
  qmNumberConversion none;
  none.resultText = L"kept";
  none.TakeForm();
  EXPECT_EQ(none.resultText, L"kept");
}

TEST(NumberConversion, NumberTextOfTheWord) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"0x1Fz", L"0x1F"}, {L"-42", L"-42"}, {L"a-5", L"a"}, {L"qq", L""},      {L"$1F", L""},
      {L"#FF", L""},       {L"10h,", L"10h"}, {L"", L""},    {L"-", L"-"},       {L"0XABcdx9", L"0XABcdx9"},
  };
  for (const auto& c : cases) EXPECT_EQ(qmNumberConversion::NumberTextOfWord(c.first), c.second) << c.first;
}
