// Helpers shared by every test program.
#include "QmTest.h"
#include "QmTestEnv.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace qmtest {
namespace {
std::string g_home;
std::atomic<int> g_counter{0};
// The write end of the pipe the home's keeper waits on; open until this process ends.
int g_keeperPipe = -1;

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  ::remove(path);
  return 0;
}

void RemoveTree(const std::string& path) { nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

// The folders MakeTempDir made while the running test ran. A program that runs many tests (the
// GUI suites run all of theirs in one process) would otherwise hold every test's files until
// its end: they go when the next test starts, when the listeners' own ends of the test (which
// may still write a setting into them) have all run. Folders made outside a test (a suite's
// set-up) stay until the home goes.
std::mutex g_testFoldersMutex;
std::vector<std::string> g_testFolders;

class RemoveTestFolders : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    std::vector<std::string> folders;
    {
      std::lock_guard<std::mutex> lock(g_testFoldersMutex);
      folders.swap(g_testFolders);
    }
    if (getenv("QM_KEEP_TEST_HOME")) return;
    for (const std::string& folder : folders) RemoveTree(folder);
  }
};

// Makes the private home in `base`; empty when it cannot be made there.
std::string MakeHomeIn(const std::string& base) {
  std::string tmpl = base + "/qmtest-home-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

// Starts the home's keeper: a process that removes the home once this one has ended, however it
// ends (a crash, the hang watch's exit, a kill at the time limit, a death test's child leaving by
// _exit), where CleanupEnvironment never runs. It waits for the end of a pipe that only this
// process writes (closed on exec, so the programs the tests start do not hold it open), keeps
// none of the files this process was given (ctest reads the output until every writer is
// gone), and is neither a child of this process nor in its process group or session, so that a
// kill of the test's tree or group does not end it first.
void StartHomeKeeper() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  const pid_t child = fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return;
  }
  if (child == 0) {
    if (fork() != 0) _exit(0);
    setsid();
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd) ::dup2(null, fd);
    if (fds[0] != 3) {
      ::dup2(fds[0], 3);
      fds[0] = 3;
    }
    ::close_range(4, ~0U, 0);
    char c;
    for (;;) {
      const ssize_t k = ::read(3, &c, 1);
      if (k == 0 || (k < 0 && errno != EINTR)) break;
    }
    if (!getenv("QM_KEEP_TEST_HOME")) RemoveTree(g_home);
    _exit(0);
  }
  ::close(fds[0]);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
  g_keeperPipe = fds[1];
}
}  // namespace

const std::string& HomeDir() { return g_home; }

std::string MakeTempDir(const std::string& hint) {
  std::string base = g_home.empty() ? std::string("/tmp") : g_home;
  std::string tmpl = base + "/" + hint + "-" + std::to_string(g_counter++) + "-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  if (::testing::UnitTest::GetInstance()->current_test_info()) {
    std::lock_guard<std::mutex> lock(g_testFoldersMutex);
    g_testFolders.push_back(buf.data());
  }
  return std::string(buf.data());
}

void InitEnvironment() {
  // The home goes into the TMPDIR this program was given (a run keeps its homes apart from
  // other runs' that way), else, or when that cannot take it, into /tmp.
  const char* given = getenv("TMPDIR");
  if (given && given[0] == '/') g_home = MakeHomeIn(given);
  if (g_home.empty()) g_home = MakeHomeIn("/tmp");
  if (g_home.empty()) {
    std::perror("mkdtemp");
    std::exit(2);
  }
  StartHomeKeeper();
  ::testing::UnitTest::GetInstance()->listeners().Append(new RemoveTestFolders);
  const std::pair<const char*, const char*> vars[] = {
      {"XDG_CONFIG_HOME", "/.config"}, {"XDG_DATA_HOME", "/.local/share"},
      {"XDG_STATE_HOME", "/.local/state"}, {"XDG_CACHE_HOME", "/.cache"},
      {"XDG_RUNTIME_DIR", "/run"}};
  setenv("HOME", g_home.c_str(), 1);
  for (const auto& v : vars) {
    std::string p = g_home + v.second;
    std::string cmd;
    // create the folder chain
    std::string acc;
    for (size_t i = 1; i <= p.size(); ++i) {
      if (i == p.size() || p[i] == '/') {
        acc = p.substr(0, i);
        ::mkdir(acc.c_str(), 0700);
      }
    }
    setenv(v.first, p.c_str(), 1);
  }
  // Temporary files and folders of the programs under test go below the private home too, so
  // that a test which ends without the program's own clean-up leaves nothing in the system's.
  const std::string temp = g_home + "/tmp";
  ::mkdir(temp.c_str(), 0700);
  setenv("TMPDIR", temp.c_str(), 1);
  unsetenv("XDG_CONFIG_DIRS");
  unsetenv("XDG_DATA_DIRS");
  setenv("LC_ALL", "C.UTF-8", 1);
}

void CleanupEnvironment() {
  if (g_home.empty() || getenv("QM_KEEP_TEST_HOME")) return;
  RemoveTree(g_home);
}

RunResult Run(const std::vector<std::string>& argv, const std::string& input) {
  RunResult r;
  if (argv.empty()) return r;
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) return r;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in[0], 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_adddup2(&fa, err[1], 2);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  if (rc != 0) {
    ::close(in[1]);
    ::close(out[0]);
    ::close(err[0]);
    r.err = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
    return r;
  }
  size_t written = 0;
  if (input.empty()) {
    ::close(in[1]);
    in[1] = -1;
  } else {
    fcntl(in[1], F_SETFL, O_NONBLOCK);
  }
  bool outOpen = true, errOpen = true;
  char buf[65536];
  while (outOpen || errOpen) {
    struct pollfd fds[3];
    int n = 0;
    int iOut = -1, iErr = -1, iIn = -1;
    if (outOpen) { fds[n] = {out[0], POLLIN, 0}; iOut = n++; }
    if (errOpen) { fds[n] = {err[0], POLLIN, 0}; iErr = n++; }
    if (in[1] >= 0) { fds[n] = {in[1], POLLOUT, 0}; iIn = n++; }
    if (poll(fds, n, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (iOut >= 0 && fds[iOut].revents) {
      ssize_t k = ::read(out[0], buf, sizeof buf);
      if (k > 0) r.out.append(buf, k); else outOpen = false;
    }
    if (iErr >= 0 && fds[iErr].revents) {
      ssize_t k = ::read(err[0], buf, sizeof buf);
      if (k > 0) r.err.append(buf, k); else errOpen = false;
    }
    if (iIn >= 0 && fds[iIn].revents) {
      ssize_t k = ::write(in[1], input.data() + written, input.size() - written);
      if (k > 0) written += k;
      if (k < 0 && errno != EAGAIN) written = input.size();
      if (written >= input.size()) { ::close(in[1]); in[1] = -1; }
    }
  }
  if (in[1] >= 0) ::close(in[1]);
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

RunResult Shell(const std::string& script) { return Run({"/bin/sh", "-c", script}); }

bool HaveProgram(const std::string& name) {
  return Run({"/bin/sh", "-c", "command -v \"$0\" >/dev/null", name}).exitCode == 0;
}

std::string CachedFile(const std::string& name, const std::function<void(const std::string&)>& make) {
#ifdef QM_TEST_CACHE_DIR
  std::string dir = QM_TEST_CACHE_DIR;
#else
  std::string dir = "/tmp/qmtest-cache";
#endif
  ::mkdir(dir.c_str(), 0700);
  std::string path = dir + "/" + name;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return path;
  std::string tmp = path + ".tmp." + std::to_string(getpid());
  make(tmp);
  if (::rename(tmp.c_str(), path.c_str()) != 0) ::remove(tmp.c_str());
  return path;
}

std::vector<std::wstring> WideEdgeTexts(const std::vector<wchar_t>& edges, wchar_t fill, unsigned seed, int mixes,
                                        int spread) {
  std::vector<std::wstring> texts;
  for (const wchar_t e : edges)
    for (size_t at = 0; at < 40; ++at) {
      std::wstring t(48, fill);
      t[at] = e;
      texts.push_back(t);
    }
  std::mt19937 random(seed);
  for (int n = 0; n < mixes; ++n) {
    std::wstring t(static_cast<size_t>(random() % 70), fill);
    for (wchar_t& c : t)
      if (random() % static_cast<unsigned>(spread) == 0) c = edges[random() % edges.size()];
    texts.push_back(t);
  }
  return texts;
}

long long ForEachStretch(const std::vector<std::wstring>& texts,
                         const std::function<void(const std::wstring&, long long, long long)>& check) {
  long long calls = 0;
  for (const std::wstring& t : texts) {
    const long long length = static_cast<long long>(t.size());
    for (long long from = 0; from <= length; ++from)
      for (const long long to : {length, length - 1, from + 4, from + 15, from + 16, from + 33})
        if (to >= from && to <= length) {
          check(t, from, to);
          ++calls;
        }
  }
  return calls;
}

std::vector<std::string> DirEntries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

NamedLibraries LibrariesTheProgramNames(const std::string& program) {
  const std::string dir = MakeTempDir("libraries");
  const RunResult r = Run({"/bin/sh", "-c",
                           "q=$0; d=$1\n"
                           "LD_BIND_NOW=1 LD_DEBUG=bindings LD_DEBUG_OUTPUT=\"$d/b\" \"$q\" --version >/dev/null 2>&1\n"
                           "own=$(sed -n \"s|.*binding file $q \\[0\\] to \\([^ ]*\\) \\[0\\].*|\\1|p\" \"$d\"/b.* |"
                           " xargs -n1 basename | sort -u)\n"
                           "libs=$(ldd \"$q\" | awk '$3 ~ /^\\// {print $3}')\n"
                           "needed() { readelf -d \"$1\" | sed -n 's/.*(NEEDED).*\\[\\(.*\\)\\]/\\1/p'; }\n"
                           "names=$(needed \"$q\"); echo \"named: $(echo $names | wc -w)\"\n"
                           "for n in $names; do\n"
                           "  echo \"$own\" | grep -qxF \"$n\" && continue\n"
                           "  for l in $libs; do needed \"$l\" | grep -qxF \"$n\" && continue 2; done\n"
                           "  echo \"loaded for nothing: $n\"\n"
                           "done\n",
                           program, dir});
  NamedLibraries result;
  result.report = r.out + r.err;
  if (r.exitCode != 0) return result;
  std::istringstream lines(r.out);
  const std::string namedHead = "named: ", nothingHead = "loaded for nothing: ";
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, namedHead.size(), namedHead) == 0) result.named = std::atoi(line.c_str() + namedHead.size());
    if (line.compare(0, nothingHead.size(), nothingHead) == 0) result.forNothing.push_back(line.substr(nothingHead.size()));
  }
  return result;
}

std::string BuildTreeDir() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string p(exe, size_t(n > 0 ? n : 0));
  p = p.substr(0, p.rfind('/'));
  return p.substr(0, p.rfind('/'));
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool ReplaceFileByRename(const std::string& path, const std::string& bytes) {
  WriteFile(path + ".other", bytes);
  return ::rename((path + ".other").c_str(), path.c_str()) == 0;
}

unsigned long long InodeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

unsigned long long InodeOf(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? st.st_ino : 0;
}


void RegisterStandInBrowser(const std::string& record, bool append) {
  const std::string data = std::getenv("XDG_DATA_HOME");
  const std::string config = std::getenv("XDG_CONFIG_HOME");
  const std::string script = MakeTempDir("browser") + "/standin-browser";
  WriteFile(script, append ? "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record + "'\n"
                           : "#!/bin/sh\nprintf '%s' \"$1\" > '" + record + ".part'\nmv '" + record + ".part' '" +
                                 record + "'\n");
  chmod(script.c_str(), 0700);
  Shell("mkdir -p '" + data + "/applications' '" + config + "'");
  WriteFile(data + "/applications/twstandin.desktop",
            "[Desktop Entry]\nType=Application\nName=Stand-in Browser\nExec=" + script +
                " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
  WriteFile(config + "/mimeapps.list",
            "[Default Applications]\nx-scheme-handler/http=twstandin.desktop\n"
            "x-scheme-handler/https=twstandin.desktop\n");
}
EnvScope::EnvScope(const char* name, const char* value) : name_(name) {
  const char* old = std::getenv(name);
  had_ = old != nullptr;
  if (had_) old_ = old;
  if (value)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
}

EnvScope::~EnvScope() {
  if (had_)
    ::setenv(name_.c_str(), old_.c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

std::string FirstLineOutOfOrder(const std::string& text, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    const size_t found = text.find(line, at);
    if (found == std::string::npos) return line;
    at = found + line.size();
  }
  return std::string();
}

void RaiseInThreadsAtOnce(int signal, int threads) {
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> raising;
  for (int i = 0; i < threads; ++i)
    raising.emplace_back([&] {
      ++ready;
      while (!go.load()) {
      }
      pthread_kill(pthread_self(), signal);
    });
  while (ready.load() < threads) {
  }
  go = true;
  for (std::thread& t : raising) t.join();
}

}  // namespace qmtest
