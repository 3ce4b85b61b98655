// Expands a project's directory folder and prints the full path of every file it lists.
//   bench_projectexpand PROJECT_FILE ENTRY OUT   (ENTRY a directory entry such as "tree/";
//   the paths go to the file OUT, as the configuration log goes to the standard output)
// The configuration folder comes from XDG_CONFIG_HOME, which the benchmark points at its own
// temporary folder.
#include <cstdio>
#include <string>

#include "BenchConsole.h"
#include "WideUtf8.h"
#include "qmConfig.h"
#include "qmProject.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_projectexpand PROJECT_FILE ENTRY OUT\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[3], "w");
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return 2;
  }
  BenchConsole toolkit;
  qmConfig::Init("", "");
  qmProject* project = qmProject::GetInstance();
  if (!project->OpenProject(wxString::FromUTF8(argv[1]).wc_str(), false)) {
    std::fprintf(stderr, "cannot open the project %s\n", argv[1]);
    return 2;
  }
  qmArray<wxString, const wxString&> files;
  project->ExpandDynFolder(files, L"", wxString::FromUTF8(argv[2]).wc_str(), true, -1, true);
  // Each path as UTF-8 by the encoder the output paths share (the toolkit's bytes in every case).
  std::string line;
  for (int i = 0; i < files.GetCount(); ++i) {
    WideToUtf8(files[i], line);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
  }
  std::fclose(out);
  project->CloseProject(false);
  qmProject::DeleteInstance();
  return 0;
}
