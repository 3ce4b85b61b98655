// The position hint of replace-all: reads single characters of the working file that lie
// outside replace-all's buffers.
#pragma once

#include <cstdint>
#include <cstring>

#include "LCIReplacePositionHint.h"
#include "qmFile.h"

template <typename T>
class qmxLCIReplacePositionHint : public LCIReplacePositionHint<T> {
 public:
  // One unit at a byte offset of the qmFile `file`: four bytes in the machine's order for wide
  // characters, one byte otherwise; 0 when nothing could be read.
  T ReadChar(void* file, unsigned long long offset) override {
    qmFile* f = static_cast<qmFile*>(file);
    if (!f || f->Seek(static_cast<long long>(offset)) != static_cast<long long>(offset)) return T(0);
    if (sizeof(T) == 1) {
      char c = 0;
      return f->Read(&c, 1) == 1 ? static_cast<T>(c) : T(0);
    }
    uint32_t v = 0;
    if (f->Read(&v, 4) != 4) return T(0);
    return static_cast<T>(v);
  }
};
