// Small helpers of the test programs: an environment variable for one scope, and lines that
// must appear in a text in a given order. Defined in QmTest.cpp.
#pragma once
#include <string>
#include <vector>

namespace qmtest {

// Sets an environment variable (removes it, for a null value) for one scope, and puts back what
// was there before.
class EnvScope {
 public:
  EnvScope(const char* name, const char* value);
  ~EnvScope();
  EnvScope(const EnvScope&) = delete;
  EnvScope& operator=(const EnvScope&) = delete;

 private:
  std::string name_;
  bool had_ = false;
  std::string old_;
};

// The first of `lines` that `text` does not hold after the one before it (each searched from the
// end of the previous find); empty when every line is there in that order.
std::string FirstLineOutOfOrder(const std::string& text, const std::vector<std::string>& lines);

}  // namespace qmtest
