// The user-interface scale and the folder-compare helpers of the application object.
#include <algorithm>
#include <atomic>

#include "twAppHelpers.h"

namespace {
std::atomic<unsigned int> g_scalePercent{100};
const int kFolderBit = 24;
}  // namespace

unsigned int twAppHelpers::GetScaleFactor() { return g_scalePercent.load(); }
void twAppHelpers::SetScaleFactor(unsigned int percent) { g_scalePercent = percent ? percent : 100; }
int twAppHelpers::TWScale(int length) { return static_cast<int>(length * static_cast<long>(GetScaleFactor()) / 100); }

void twAppHelpers::CreateNumFiles(int a, uint32_t status, int* counts, int sides, int b) {
  if (!counts) return;
  int* half = counts + (((status >> kFolderBit) & 1) ? 30 : 0);
  const bool side0 = sides & 1, side1 = sides & 2, side2 = sides & 4;
  const bool on0 = status & 1, on1 = status & 2, on2 = status & 4;
  if ((side0 || side2) && !on1) ++half[0];
  if (side1 && ((side0 && !on0) || (side2 && !on2))) ++half[1];
  if ((side0 || side2) && !on1 && side1) ++half[2];
  for (int bit = 3; bit <= 23; ++bit) {
    if (!(status & (1u << bit))) continue;
    if (bit >= 18 && bit <= 20 && (a || b)) continue;
    ++half[bit];
  }
  for (int bit = 27; bit <= 29; ++bit)
    if (status & (1u << bit)) ++counts[bit];
}

void twAppHelpers::CopyNumFiles(const int* source, int* target) {
  if (!source || !target) return;
  for (int i = 0; i < 60; ++i) target[i] += source[i];
}

uint32_t twAppHelpers::CreateFolderStatus(const int* counts, int sides, int a, int b) {
  uint32_t status = 1u << kFolderBit;
  if (!counts) return status;
  auto any = [counts](int i) { return counts[i] > 0 || counts[30 + i] > 0; };
  auto anyOf = [&](int first, int last) {
    for (int k = 0; k < 3; ++k)
      if ((sides & (1 << k)) && first + k <= last && any(first + k)) return true;
    return false;
  };
  for (int k = 0; k < 3; ++k) {
    if (!(sides & (1 << k))) continue;
    int bit;
    if (anyOf(21, 23)) bit = 21 + k;
    else if (any(27 + k)) bit = 27 + k;
    else if (any(k) || any(3 + k) || any(6 + k) || any(12 + k) || anyOf(15, 17)) bit = 12 + k;
    else if (anyOf(9, 11) || (k < 2 && a && b)) bit = 9 + k;
    else bit = 18 + k;
    status |= 1u << bit;
  }
  return status;
}

void twAppHelpers::GetDirStatusBitMapID3(int status, int secondStatus, int& image,
                                         int& secondImage, int mode, bool flagA, bool flagB) {
  image = -1;
  secondImage = -1;
  if (mode) {
    image = flagA ? 123 : 121;
    return;
  }
  if (flagB) {
    if ((status == 3 || status == 4) && (secondStatus == 3 || secondStatus == 4)) image = 124;
    else if (IsStatusSameOnEverySide(status) && IsStatusSameOnEverySide(secondStatus)) image = 122;
    else image = flagA ? 123 : 121;
    return;
  }
  // Pairs of statuses 1..21 laid out as a square of ids; the flagA set sits 85 higher.
  if (status < 1 || status > 21 || secondStatus < 1 || secondStatus > 21) return;
  const int id = ((status - 1) * 21 + (secondStatus - 1)) % 85;
  image = flagA ? std::min(id + 85, 120) : id;
}

bool twAppHelpers::IsStatusSameOnEverySide(int status) {
  switch (status) {
    case 1: case 3: case 5: case 6: case 9: case 11: case 16: case 17: case 20: return true;
    default: return false;
  }
}

void twAppHelpers::GetSFAction(wxString& text, int action) {
  switch (action) {
    case 1: text = _("Copy->"); break;
    case 2: text = _("<-Copy"); break;
    case 3: text = _("Delete"); break;
    case 4: text = _("None"); break;
    default: text.clear(); break;
  }
}
