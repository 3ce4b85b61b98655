// Helpers shared by every test program: the private HOME, running tools, files and the event loop.
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace qmtest {

// The temporary folder that HOME points at for this test process.
const std::string& HomeDir();

// A fresh, empty folder below HomeDir(). One a test makes is removed as the next test starts
// (and with the home at the end); one made outside a test only with the home.
std::string MakeTempDir(const std::string& hint = "t");

// Folder of the calling test program's data files (<folder>/tests/data) and the source root.
// Inline so that they see the definitions of the test program that calls them.
inline std::string DataDir() {
#ifdef QM_TEST_DATA_DIR
  return QM_TEST_DATA_DIR;
#else
  return std::string();
#endif
}
inline std::string SourceDir() {
#ifdef QM_SOURCE_DIR
  return QM_SOURCE_DIR;
#else
  return std::string();
#endif
}

struct RunResult {
  int exitCode = -1;  // -1 when the program could not be started or was killed by a signal
  std::string out;    // standard output
  std::string err;    // standard error
};
// Runs a program with an argument vector (no shell); stdin from `input`.
RunResult Run(const std::vector<std::string>& argv, const std::string& input = std::string());
// Runs a shell command line written by the test itself (never with outside data).
RunResult Shell(const std::string& script);
bool HaveProgram(const std::string& name);
// Raises `signal` in `threads` new threads at the same moment, each on itself, so that its
// handler runs on all of them at once (as the system may hand a process's signals to any of its
// threads). The threads have ended on return.
void RaiseInThreadsAtOnce(int signal, int threads);

// A large or slow-to-make input shared by all test processes of one build: made once by
// `make(tmpPath)` (which writes the file at tmpPath), then renamed into the build's test
// cache folder as `name`. Put a version in the name when the generator changes.
std::string CachedFile(const std::string& name, const std::function<void(const std::string&)>& make);

std::string ReadFile(const std::string& path);
// The build tree of the running test program (the folder above its bin/): where screenshots go.
std::string BuildTreeDir();
void WriteFile(const std::string& path, const std::string& bytes);
// The bytes of an ASCII text in UTF-16LE after its byte-order mark, each character one unit.
inline std::string Utf16LeWithBom(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) out += c, out += '\0';
  return out;
}
// Puts `bytes` at `path` as another writer replacing a file does: written beside it, then
// renamed over it (a new inode). True when the rename took place.
bool ReplaceFileByRename(const std::string& path, const std::string& bytes);
// The inode number of the file at `path`, or of the file open as `fd`; 0 when there is none.
unsigned long long InodeOf(const std::string& path);
unsigned long long InodeOf(int fd);

// Registers a shell script as the desktop's handler of http and https addresses (in the test's
// XDG folders). It writes each address it gets to `record`: replacing the file (written whole,
// then moved into place) or, with `append`, adding one address a line.
void RegisterStandInBrowser(const std::string& record, bool append);
// Wide texts that a step over many characters at once is compared on with a read of one at a
// time: each of `edges` at each of the places 0 .. 39 of 48 `fill` characters, then `mixes`
// texts of 0 to 69 `fill` characters, about one in `spread` of them an edge, from `seed`.
std::vector<std::wstring> WideEdgeTexts(const std::vector<wchar_t>& edges, wchar_t fill, unsigned seed, int mixes,
                                        int spread);
// Calls `check(text, from, to)` for every text, every start from 0 to its length and the ends
// that meet a step's edges: the text's end, one before it, and from + 4, 15, 16 and 33 where
// they lie within the text. Returns the number of calls.
long long ForEachStretch(const std::vector<std::wstring>& texts,
                         const std::function<void(const std::wstring&, long long, long long)>& check);
// The names in a folder ("." and ".." left out), sorted; empty when it cannot be read.
std::vector<std::string> DirEntries(const std::string& dir);

// The libraries a program names for the loader (its NEEDED entries), as a start that ends at
// "--version" loads them: `named` is their number, `forNothing` those that neither one of the
// program's own symbols binds to (every one bound at the load, as LD_BIND_NOW binds them, so
// that what the start happens to call does not count) nor another library it loads names: the
// libraries that only the program's list would load. `report` is the check's own output.
struct NamedLibraries {
  int named = 0;
  std::vector<std::string> forNothing;
  std::string report;
};
NamedLibraries LibrariesTheProgramNames(const std::string& program);

// Sets up the process environment for tests: private HOME and XDG folders. Called by the mains.
void InitEnvironment();
void CleanupEnvironment();

// Runs the toolkit's event loop (console or GUI, whichever main is linked) until pred() is true
// or the timeout passes. Returns pred()'s last value. Needs the loop or GUI main.
bool RunLoopUntil(const std::function<bool()>& pred,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

}  // namespace qmtest
