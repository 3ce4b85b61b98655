// The main window's content-parser service: the parser thread whose events go to the window.
#pragma once
#include <memory>

class qmMain;
class qmMainService;
class qmParseRequestQueue;

// Makes the service; it becomes `queue` unless another queue is already set there, and takes
// itself out of `queue` when it goes.
std::unique_ptr<qmMainService> qmMakeContentParserService(qmMain& main, qmParseRequestQueue*& queue);
