// A small wrapper over Boost.Regex that compiles one Perl-syntax expression and collects its
// matches in a text, keeping an error code instead of letting exceptions escape.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <boost/regex.hpp>

template <typename charT>
class CNewFind {
 public:
  typedef std::basic_string<charT> string_type;
  typedef typename string_type::const_iterator iterator;
  typedef boost::match_results<iterator> results_type;

  enum { ErrNone = 0, ErrCompile = -200, ErrRuntime = -201, ErrRegex = -202, ErrOther = -1 };

  virtual ~CNewFind() {}

  bool setFindStr(const string_type& text) {
    findStr = text;
    return initRegExp();
  }
  bool initRegExp() {
    try {
      expression.assign(findStr);
      return true;
    } catch (...) {
      lastError = ErrCompile;
      return false;
    }
  }
  void setReplStr(const string_type& text) { replStr = text; }
  string_type getFindStr() const { return findStr; }
  string_type getReplStr() const { return replStr; }
  int getLastError() const { return lastError; }

  bool find(iterator first, iterator last) {
    if (!Usable()) return false;
    return Guarded([&]() {
      results_type what;
      if (!boost::regex_search(first, last, what, expression)) return false;
      matches.push_back(what);
      return true;
    });
  }

  // Matches found before an error stay in the list.
  bool findAll(const string_type& text) {
    if (!Usable()) return false;
    return Guarded([&]() {
      bool found = false;
      boost::regex_iterator<iterator> it(text.begin(), text.end(), expression), end;
      for (; it != end; ++it) {
        matches.push_back(*it);
        found = true;
      }
      return found;
    });
  }

  bool getFirstMatch(results_type& results) {
    current = 0;
    if (matches.empty()) return false;
    results = matches[0];
    return true;
  }
  bool getNextMatch(results_type& results) {
    if (current >= matches.size()) return false;
    ++current;
    if (current >= matches.size()) return false;
    results = matches[current];
    return true;
  }

 private:
  template <typename Body>
  bool Guarded(Body body) {
    try {
      return body();
    } catch (const boost::regex_error&) {
      lastError = ErrRegex;
    } catch (const std::runtime_error&) {
      lastError = ErrRuntime;
    } catch (...) {
      lastError = ErrOther;
    }
    return false;
  }

  // The library would crash matching with an expression that failed to compile; such a search
  // fails as the library's own invalid-expression exception would.
  bool Usable() {
    if (!expression.empty() && expression.status() == 0) return true;
    lastError = ErrOther;
    return false;
  }

  int lastError = ErrNone;
  boost::basic_regex<charT> expression;
  std::vector<results_type> matches;
  size_t current = 0;
  string_type findStr;
  string_type replStr;
};
