// What the main window offers the documents and the script objects: the parent of the
// documents' prompts, the open documents and their views, the output pane and the clipboard.
#pragma once
#include <memory>

class qmMain;
class qmMainWindowLink;
class CommonFuncsHost;

// The links of `main`; each lives as long as the window and is registered by it.
std::unique_ptr<qmMainWindowLink> qmMakeMainDocumentLink(qmMain& main);
std::unique_ptr<CommonFuncsHost> qmMakeMainScriptHost(qmMain& main);
