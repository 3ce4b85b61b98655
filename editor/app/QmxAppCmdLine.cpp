// The command line (filled in below).
#include "QmxApp.h"

const char* const qmProductVersion = "18.00.0.22";

namespace {
const wxCmdLineEntryDesc qmCmdLineEntries[] = {
    {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0}};
}  // namespace

const wxCmdLineEntryDesc* qmCmdLineTable() { return qmCmdLineEntries; }

void QmxApp::OnInitCmdLine(wxCmdLineParser& parser) { parser.SetDesc(qmCmdLineTable()); }
bool QmxApp::OnCmdLineParsed(wxCmdLineParser& parser) { return true; }
