// The part the loop and GUI test mains share: every test runs inside an active toolkit event
// loop, which qmtest::RunLoopUntil drives.
#pragma once

namespace qmtest {

// Creates the loop, activates it, runs all tests and returns their result. `drainFirst`: each
// turn of RunLoopUntil first dispatches every pending event (the GUI loop).
int RunAllTestsInEventLoop(bool drainFirst);

}  // namespace qmtest
