// Test helpers: a plain line-by-line model of change marks and a walker that checks a chunk
// list's invariants and turns it into the same form.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "LCIChunkList.h"

using MarkModel = std::map<uint32_t, LCInfo>;

// Expands the list into line -> mark, checking gaps, counts and that no two adjacent chunks
// carry equal marks. Adds a failure and returns what it has on a broken invariant.
inline MarkModel Expand(const LCIChunkList& list, std::string* problem = nullptr) {
  MarkModel out;
  uint64_t end = 0;
  bool first = true;
  const LCInfo* prevInfo = nullptr;
  for (const auto& c : list) {
    if (c.count == 0 && problem) *problem = "empty chunk";
    if (!first && c.gap == 0 && problem) *problem = "zero gap";
    if (!first && c.gap == 1 && prevInfo && *prevInfo == c.info && problem)
      *problem = "adjacent chunks with equal marks";
    uint64_t start = first ? c.gap : end + c.gap;
    for (uint64_t l = start; l < start + c.count; ++l) out[uint32_t(l)] = c.info;
    end = start + c.count - 1;
    first = false;
    prevInfo = &c.info;
  }
  return out;
}

// The first line of every chunk, in order.
inline std::map<const LCIChunk*, uint32_t> ChunkStarts(const LCIChunkList& list) {
  std::map<const LCIChunk*, uint32_t> starts;
  uint64_t end = 0;
  bool first = true;
  for (const auto& c : list) {
    uint64_t start = first ? c.gap : end + c.gap;
    starts[&c] = uint32_t(start);
    end = start + c.count - 1;
    first = false;
  }
  return starts;
}

inline std::string Describe(const MarkModel& m) {
  std::string s;
  for (auto& [line, info] : m)
    s += std::to_string(line) + ":" + std::to_string(info.stamp) + (info.saved ? "s " : "u ");
  return s;
}
