#pragma once
// The kit's application object lives for the whole run of the kit's tests,
// as it does for the program.  Its instance lock goes to a temporary file.

class TKitApplication;

namespace KitTestEnvironment {
// The lock file the test run's application object uses.
const char *LockPath();
} // namespace KitTestEnvironment
