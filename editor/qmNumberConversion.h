// The number converter's reading and writing of one unsigned 64-bit number, without a window:
// which notation a text is written in, whether it fits, what it reads as in each notation and
// the written forms of a value. The number converter dialog keeps its controls in step with the
// state held here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class qmNumberConversion {
 public:
  // Notation types of the input and output buttons.
  enum { kBinary = 0, kOctal = 1, kDecimal = 2, kHexadecimal = 3 };

  // The leading run of a word that can belong to a number: a "-" in the first place, then the
  // digits, the letters a-f and A-F, and H, h, X, x; the first other character ends it.
  static std::wstring NumberTextOfWord(const std::wstring& word);

  // Detects the notation, removing its markers from `text` in place: 2, 8, 10, 16, or 0 when
  // nothing is left after the removal.
  static int GetNumty(std::wstring& text);
  // Not empty, only "0" and "1", with one "b" or "B" allowed last (then `suffix` is set).
  static bool IsBinary(const std::wstring& text, bool* suffix = nullptr);
  // Not empty, only hexadecimal digits, and at least one of them a letter.
  static bool IsHexadecimal(const std::wstring& text);
  // By the length of the marker-free text in the notation of `radix`.
  static bool IsOutOfRangeNumber(const std::wstring& text, int radix);
  // The readings: the value (0 on failure) and whether the text reads in that notation.
  static bool GetNumberBinary(const std::wstring& text, uint64_t& value);
  static bool GetNumberOctal(const std::wstring& text, uint64_t& value);
  static bool GetNumberDecimal(const std::wstring& text, uint64_t& value);
  static bool GetNumberHexadecimal(const std::wstring& text, uint64_t& value);
  // The value of a hexadecimal or octal digit text (digits of other kinds are skipped).
  static uint64_t Hex2Dec(const std::wstring& text);
  static uint64_t Oct2Dec(const std::wstring& text);
  // The binary digits of the value, most significant first, "0" for zero.
  static std::wstring Dec2Bin(uint64_t value);
  // Every written form of the value in the notation of `outputType`, in list order.
  static std::vector<std::wstring> OutputForms(uint64_t value, int outputType);

  // ---- the dialog's state ----
  std::wstring resultText;
  std::wstring workingText;
  int inputType = kBinary;
  int outputType = kBinary;
  uint64_t binaryValue = 0;
  uint64_t octalValue = 0;
  std::wstring decimalValue;
  std::wstring hexadecimalValue;
  std::wstring inputText;
  std::wstring inputCopy;
  std::wstring message;  // empty, or "Out of range"
  // The input buttons' enabled and checked states and the output buttons' checked states.
  bool inputEnabled[4] = {true, true, true, true};
  bool inputChecked[4] = {};
  bool outputChecked[4] = {};
  // The forms list, its selected entry (-1: none) and the output field.
  std::vector<std::wstring> forms;
  int selectedForm = -1;
  std::wstring outputField;

  explicit qmNumberConversion(const std::wstring& start = std::wstring()) : workingText(start), inputText(start) {}

  // The input field now holds `input` (the output field `output`): reads it again.
  void InputChanged(const std::wstring& input, const std::wstring& output);
  void NumberChanged();
  void UpdateOut();
  void SetInCheck(int type);
  void SetOutCheck(int type);
  // The selected form, or the first when none is selected, becomes the result text; an empty
  // list leaves it as it is.
  void TakeForm();
};
