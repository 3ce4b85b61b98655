// The main window's code-folding service (the folding worker behind qmCodeFoldingRequests).
#pragma once
#include <memory>

class qmMain;
class qmMainService;
class qmCodeFoldingRequests;

// Makes the service; it becomes `requests` unless another service is already set there.
std::unique_ptr<qmMainService> qmMakeCodeFoldingService(qmMain& main, qmCodeFoldingRequests*& requests);
