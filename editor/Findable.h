// What the editor view offers the in-file search for the ranges it found: each found byte range
// becomes a find target that the view highlights.
#pragma once

class Findable {
 public:
  virtual ~Findable() = default;
  virtual void AddFindTarget(long long start, long long end) = 0;
};
